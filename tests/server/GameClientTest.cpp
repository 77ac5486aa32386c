// The game binary against the server binary: a real run, recorded by the game, sent by its
// online games service, verified by the server, kept once however often the game restarts.
#include "server/PlayerSecret.h"
#include "server/ServerProcess.h"
#include "server/TestHttp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using nlohmann::json;

namespace {
std::string Game(const std::string& args) {
    const std::string command = std::string(HUEROLL_BINARY) + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && fgets(buffer.data(), int(buffer.size()), pipe.get())) {
        out += buffer.data();
    }
    return out;
}

json Board(const TestHttp& http) {
    const TestReply reply = http.Send("GET", "/api/boards/alltime");
    return reply.status == 200 ? json::parse(reply.body, nullptr, false) : json();
}
} // namespace

TEST(GameClientTest, TheGamesBestRunReachesTheBoardOnceAcrossRestarts) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("hueroll-client-" + PlayerSecret::NewId());
    const auto data = folder / "server";
    const auto game = folder / "game";
    std::filesystem::create_directories(data);
    ServerProcess server(
        {"--data", data.string(), "--requests-per-minute", "0", "--verifiers", "2"});
    const TestHttp http(server.Port());
    const std::string online =
        "--headless --server http://127.0.0.1:" + std::to_string(server.Port()) + " --data-dir " +
        game.string();

    // The run is played once; a headless run may end before the answers come, and the next
    // start sends whatever still waits. Bounded: a few starts.
    const std::string played = Game(online + " --autoplay --die-at 3 --frames 3000 --stats");
    ASSERT_NE(played.find("score: 3"), std::string::npos) << played;
    json board;
    for (int start = 0; start < 8; ++start) {
        board = Board(http);
        if (board.is_object() && !board["rows"].empty()) {
            break;
        }
        Game(online + " --frames 20000");
    }
    ASSERT_TRUE(board.is_object());
    ASSERT_EQ(board["rows"].size(), 1u) << board.dump();
    EXPECT_EQ(board["rows"][0]["score"], 3);

    // Later starts send nothing again, and sign in as the same player.
    const std::string later = Game(online + " --frames 20000 --stats");
    EXPECT_NE(later.find("online_pending: 0"), std::string::npos) << later;
    const json again = Board(http);
    ASSERT_EQ(again["rows"].size(), 1u) << again.dump();
    EXPECT_EQ(again["rows"][0]["id"], board["rows"][0]["id"]);
    std::filesystem::remove_all(folder);
}
