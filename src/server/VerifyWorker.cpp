/*
 * Serves one run after another over a pair of pipes and holds both ends of the answer's JSON
 * format. Run reads a link, has the checker judge it and writes the encoded result before reading
 * again, so answers keep the order of the links. Decode is the inverse of Encode, so a field added
 * to one belongs in the other.
 */
#include "server/VerifyWorker.h"

#include "server/FramePipe.h"

#include <nlohmann/json.hpp>

int VerifyWorker::Run(RunChecker& checker, int in, int out) {
    for (;;) {
        const auto link = FramePipe::Read(in, kMaxMessage, std::nullopt);
        // No further message is the normal end, 0; an answer that cannot be written ends the
        // process with 1.
        if (!link) {
            return 0;
        }
        if (!FramePipe::Write(out, Encode(checker.Check(*link)))) {
            return 1;
        }
    }
}

std::string VerifyWorker::Encode(const RunCheck& check) {
    const nlohmann::json json = {{"status", static_cast<int>(check.status)},
                                 {"score", check.score},
                                 {"hash", check.hash},
                                 {"replay", check.replay},
                                 {"message", check.message}};
    // Messages quote parts of hostile input: bad UTF-8 is replaced, not thrown on.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<RunCheck> VerifyWorker::Decode(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    RunCheck check;
    try {
        // A missing status becomes -1 and is refused below, while the other fields fall back to 0
        // or empty text.
        const int status = json.value("status", -1);
        if (status < 0 || status > static_cast<int>(RunCheck::Status::Busy)) {
            return std::nullopt;
        }
        check.status = static_cast<RunCheck::Status>(status);
        check.score = json.value("score", 0);
        check.hash = json.value("hash", "");
        check.replay = json.value("replay", "");
        check.message = json.value("message", "");
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return check;
}
