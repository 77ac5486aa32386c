#pragma once
// SHA-256 as lowercase hex: secrets, runs and file tags are all named by it.
#include <string>
#include <string_view>

class HexDigest {
public:
    static std::string Sha256(std::string_view bytes);
};
