/*
 * Registers a new player over HTTP as it is built and keeps the id and secret from the reply; each
 * submission then sends both as its bearer credentials.
 */
#pragma once
// A registered player that submits runs, as the game would.
#include "server/TestHttp.h"

#include <nlohmann/json.hpp>

#include <string>

struct TestPlayerClient {
    explicit TestPlayerClient(uint16_t port) : port(port) {
        // A reply that is not JSON, or lacks either key, throws here, so a finished client has
        // both.
        const auto made = nlohmann::json::parse(TestHttp(port).Send("POST", "/api/players").body);
        id = made.at("id");
        secret = made.at("secret");
    }
    TestReply Submit(const std::string& replay) const {
        return TestHttp(port).Send("POST", "/api/scores", nlohmann::json{{"replay", replay}}.dump(),
                                   {{"Authorization", "Bearer " + id + ":" + secret}});
    }

    uint16_t port = 0;
    std::string id;
    std::string secret;
};
