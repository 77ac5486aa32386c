#pragma once
// The verifier process: reads runs from its standard input, answers on its standard output,
// one at a time, until its input closes.
#include "server/RunChecker.h"

#include <optional>
#include <string>

class VerifyWorker {
public:
    // Twice the codec's bound: link text is a third longer than the bytes.
    static constexpr size_t kMaxMessage = 2u << 20;

    static int Run(RunChecker& checker, int in, int out);
    static std::string Encode(const RunCheck& check);
    static std::optional<RunCheck> Decode(const std::string& text);
};
