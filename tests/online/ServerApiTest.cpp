/*
 * Checks how API text is read and written, with no server involved: answer bodies are parsed into
 * players, boards, replays and error messages, and calls are turned into requests whose path, body
 * and authorisation are compared literally. A reader gives nothing at all, not a half-filled
 * value, when a field it needs is missing or of the wrong type. The id and secret below serve both
 * directions, as parsed fields and as the parts of a request.
 */
#include "online/ServerApi.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// ReadPlayer takes an id of 32 characters and a secret of 64. The letter's case counts too: 32
// capital A's are refused below.
const std::string kId(32, 'a');
const std::string kSecret(64, '0');
} // namespace

TEST(ServerApiTest, AnswersThatAreNotWhatTheApiPromisesReadAsNothing) {
    const std::string good = R"({"id":")" + kId + R"(","secret":")" + kSecret + R"(","name":""})";
    ASSERT_TRUE(ServerApi::ReadPlayer(good).has_value());
    EXPECT_EQ(ServerApi::ReadPlayer(good)->secret, kSecret);
    const std::string badPlayers[] = {
        "",
        "not json",
        "[]",
        R"({"id":")" + kId + R"("})",
        // An id that would change the path it goes into, a short secret, a wrong type.
        R"({"id":"../../x","secret":")" + kSecret + R"("})",
        R"({"id":")" + kId + R"(","secret":"abc"})",
        R"({"id":")" + kId + R"(","secret":)" + std::string(64, '1') + "}",
        R"({"id":")" + std::string(32, 'A') + R"(","secret":")" + kSecret + R"("})",
    };
    for (const std::string& body : badPlayers) {
        EXPECT_FALSE(ServerApi::ReadPlayer(body).has_value()) << body;
    }

    const auto board = ServerApi::ReadBoard(
        R"({"board":"today","day":"2026-12-25","rows":[{"rank":1,"id":"x","name":"A","score":5}]})");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->day, "2026-12-25");
    ASSERT_EQ(board->rows.size(), 1u);
    EXPECT_EQ(board->rows[0].score, 5);
    const char* badBoards[] = {
        R"({"board":"today"})",
        R"({"rows":{}})",
        R"({"rows":[{"rank":1,"id":"x","name":"A"}]})",
        R"({"rows":[{"rank":"1","id":"x","name":"A","score":5}]})",
        R"({"rows":[7]})",
        R"({"rows":[)",
    };
    // One bad row refuses the whole board: a row without a score, a rank given as text or a bare
    // number in place of a row leaves no partial list.
    for (const char* body : badBoards) {
        EXPECT_FALSE(ServerApi::ReadBoard(body).has_value()) << body;
    }
    EXPECT_EQ(ServerApi::ErrorMessage(R"({"error":"bad_name","message":"Too long"})"), "Too long");
    EXPECT_EQ(ServerApi::ErrorMessage("<html>"), "");
    EXPECT_EQ(ServerApi::ReadReplay(R"({"replay":"AbC-_"})"), "AbC-_");
    EXPECT_FALSE(ServerApi::ReadReplay(R"({"replay":7})").has_value());
}

TEST(ServerApiTest, RequestsCarryTheirBodyAndAuthorisationAsTheApiSays) {
    const PlayerCredentials player{kId, kSecret, ""};
    const HttpRequest name = ServerApi::SetName(player, "Zed \"x\"");
    EXPECT_EQ(name.method, "PUT");
    EXPECT_EQ(name.path, "/api/players/me/name");
    EXPECT_EQ(name.body, R"({"name":"Zed \"x\""})");
    EXPECT_EQ(name.authorization, "Bearer " + kId + ":" + kSecret);
    EXPECT_EQ(ServerApi::Submit(player, "AbC-_").body, R"({"replay":"AbC-_"})");
    // The limit is capped, so 500 goes out as 100. The count of 0 in the next request is sent as
    // it is, not dropped.
    EXPECT_EQ(ServerApi::Top(ServerApi::Board::Today, 500).path, "/api/boards/today?limit=100");
    EXPECT_EQ(ServerApi::Around(ServerApi::Board::AllTime, kId, 0).path,
              "/api/boards/alltime/around/" + kId + "?n=0");
    EXPECT_EQ(ServerApi::ReplayOf(ServerApi::Board::Today, kId).path, "/api/replays/today/" + kId);
    // A row's id from the server's answer goes into the path only as the server makes ids.
    EXPECT_EQ(ServerApi::ReplayOf(ServerApi::Board::AllTime, "../players").path,
              "/api/replays/alltime/0");
    // Text that is not UTF-8 goes out replaced rather than failing.
    EXPECT_FALSE(ServerApi::SetName(player, "\xff").body.empty());
}
