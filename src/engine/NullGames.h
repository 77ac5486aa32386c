/*
 * Ignores requests or answers them with false, calling the callback before the request itself
 * returns.
 */
#pragma once
#include "platform/Games.h"

#include <cstdint>
#include <functional>
#include <string>

// Signed out for good: every request reports failure at once.
class NullGames : public GamesService {
public:
    void Initialise(const GamesClientConfig&) override {}
    void Activate() override {}
    void Authenticate(std::function<void(bool)> done) override { Fail(done); }
    void ReportScore(int64_t, const std::string&, std::function<void(bool)> done) override {
        Fail(done);
    }
    void ShowLeaderboard(const std::string&) override {}

private:
    static void Fail(const std::function<void(bool)>& done) {
        // Calling an empty std::function throws bad_function_call, so a request made without a
        // callback stops here.
        if (done) {
            done(false);
        }
    }
};
