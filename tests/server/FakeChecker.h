#pragma once
// Runs judged by their text, for the API's tests: "ok:SCORE:ANY" reproduces with SCORE,
// "bad..." is malformed, "wrong..." does not reproduce, "long..." runs too long. The real
// verifier is tested through the server binary (ServerProcess tests).
#include "server/PlayerSecret.h"
#include "server/RunChecker.h"

#include <atomic>
#include <string>

class FakeChecker : public RunChecker {
public:
    RunCheck Check(std::string_view link) override {
        ++calls;
        RunCheck check;
        check.replay = std::string(link);
        check.hash = PlayerSecret::Hash(link);
        if (link.starts_with("ok:")) {
            check.status = RunCheck::Status::Reproduced;
            check.score = std::stoi(std::string(link.substr(3)));
        } else if (link.starts_with("wrong")) {
            check.status = RunCheck::Status::NotReproduced;
            check.message = "replaying the run gives a score of 1, not 99";
        } else if (link.starts_with("long")) {
            check.status = RunCheck::Status::TooLong;
            check.message = "the run takes 99999 steps; its claims allow 100";
        } else {
            check.message = "not base64url";
        }
        return check;
    }
    std::atomic<int> calls{0};
};
