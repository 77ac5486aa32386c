// The API as the game sees it, in process, with runs judged by a FakeChecker.
#include "server/TestServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include <unistd.h>

using nlohmann::json;

namespace {

// Parsing with exceptions turned off gives a discarded value for a malformed body instead of
// throwing.
json Body(const TestReply& reply) {
    return json::parse(reply.body, nullptr, false);
}

// Built through the JSON library so that quotes or other special characters in the replay text are
// escaped.
std::string ScoreBody(const std::string& replay) {
    return json{{"replay", replay}}.dump();
}

TEST(ServerApi, RegisterNameSubmitAndReadTheBoards) {
    TestServer server;
    const TestHttp http = server.Http();
    const TestReply made = http.Send("POST", "/api/players");
    ASSERT_EQ(made.status, 201);
    const json player = Body(made);
    // The lengths are part of what the game relies on: later requests use ids of 32 characters and
    // secrets of 64.
    EXPECT_EQ(player["id"].get<std::string>().size(), 32u);
    EXPECT_EQ(player["secret"].get<std::string>().size(), 64u);
    EXPECT_EQ(player["name"], "");
    const TestPlayer ada{player["id"], player["secret"]};
    const TestPlayer bob = server.Register();

    const TestReply named =
        http.Send("PUT", "/api/players/me/name", R"({"name":"  Ada L. "})", ada.Auth());
    ASSERT_EQ(named.status, 200);
    // Compares the whole object, so an extra field, such as the secret, would fail the test.
    // Spaces at both ends are dropped and the one inside the name stays.
    EXPECT_EQ(Body(named), (json{{"id", ada.id}, {"name", "Ada L."}}));

    // Bob's lower score goes in first, so Ada's rank of 1 has to come from her score and not from
    // the order of arrival.
    ASSERT_EQ(http.Send("POST", "/api/scores", ScoreBody("ok:20:b"), bob.Auth()).status, 200);
    const TestReply scored = http.Send("POST", "/api/scores", ScoreBody("ok:30:a"), ada.Auth());
    ASSERT_EQ(scored.status, 200);
    // The checker reads the score from the text after "ok:", stopping at the next colon, so
    // "ok:30:a" counts as 30. As the player's first run it is also her best.
    const json expected = {
        {"score", 30}, {"accepted", true}, {"best", 30}, {"rank_alltime", 1}, {"rank_today", 1}};
    EXPECT_EQ(Body(scored), expected);
    // The same run again: the same answer, and nothing changes.
    EXPECT_EQ(Body(http.Send("POST", "/api/scores", ScoreBody("ok:30:a"), ada.Auth())), expected);

    // Both runs were sent just now, so the two boards must hold the same rows.
    for (const std::string board : {"alltime", "today"}) {
        const json top = Body(http.Send("GET", "/api/boards/" + board + "?limit=10"));
        EXPECT_EQ(top["board"], board);
        EXPECT_EQ(top["day"], LeaderboardApi::UtcToday());
        EXPECT_EQ(top["rows"],
                  (json{{{"rank", 1}, {"id", ada.id}, {"name", "Ada L."}, {"score", 30}},
                        {{"rank", 2}, {"id", bob.id}, {"name", ""}, {"score", 20}}}));
        const json around =
            Body(http.Send("GET", "/api/boards/" + board + "/around/" + bob.id + "?n=1"));
        EXPECT_EQ(around["rank"], 2);
        // With n=1 Bob may have one neighbour on each side. He is second of two, so only Ada above
        // him is added.
        EXPECT_EQ(around["rows"].size(), 2u);
        const json replay = Body(http.Send("GET", "/api/replays/" + board + "/" + ada.id));
        EXPECT_EQ(replay["replay"], "ok:30:a");
    }
    // Searches the raw body, so Bob's id must not turn up in any field once the limit leaves just
    // the first row.
    EXPECT_EQ(http.Send("GET", "/api/boards/alltime?limit=1").body.find(bob.id), std::string::npos);
    // A well-formed id that no player has. The board answers it with a null rank and no rows,
    // while the replay request below is a 404.
    const json nobody = Body(http.Send("GET", "/api/boards/today/around/" + std::string(32, 'a')));
    EXPECT_TRUE(nobody["rank"].is_null());
    EXPECT_TRUE(nobody["rows"].empty());
    EXPECT_EQ(http.Send("GET", "/api/replays/alltime/" + std::string(32, 'a')).status, 404);
    EXPECT_EQ(Body(http.Send("GET", "/api/health")), (json{{"ok", true}}));
}

TEST(ServerApi, EveryRefusalHasItsOwnStatusAndStoresNothing) {
    TestServer server;
    const TestHttp http = server.Http();
    const TestPlayer ada = server.Register();
    const TestPlayer eve = server.Register();
    // Eve's run has to be stored before the table is run: the case "another's run" sends the same
    // text as Ada and must meet it.
    ASSERT_EQ(http.Send("POST", "/api/scores", ScoreBody("ok:10:taken"), eve.Auth()).status, 200);
    // Has the right length and form, so it is refused by comparison with Ada's real secret and not
    // for its format.
    const auto wrongSecret = TestPlayer{ada.id, std::string(64, 'f')}.Auth();
    struct Case {
        const char* what;
        std::string method;
        std::string target;
        std::string body;
        std::map<std::string, std::string> headers;
        int status;
        std::string error;
    };
    // Each row changes one thing in an otherwise plausible request. Sizes come in steps: a name of
    // 900 characters is still read and refused as a name with 400, while one of 5000 exceeds the
    // size allowed for that body and gets 413. The scores route gets its 413 from a body of
    // 600000. "1e3" shows that a limit must be written in plain digits.
    const std::vector<Case> cases = {
        {"no secret", "POST", "/api/scores", ScoreBody("ok:50:x"), {}, 401, "unauthorized"},
        {"wrong secret", "POST", "/api/scores", ScoreBody("ok:50:x"), wrongSecret, 401,
         "unauthorized"},
        {"not hex",
         "POST",
         "/api/scores",
         ScoreBody("ok:50:x"),
         {{"Authorization", "Bearer x:y"}},
         401,
         "unauthorized"},
        {"malformed JSON", "POST", "/api/scores", "{\"replay\":", ada.Auth(), 400, "bad_json"},
        {"replay not text", "POST", "/api/scores", R"({"replay":5})", ada.Auth(), 400, "bad_json"},
        {"malformed replay", "POST", "/api/scores", ScoreBody("bad!"), ada.Auth(), 400,
         "bad_replay"},
        {"forged score", "POST", "/api/scores", ScoreBody("wrong"), ada.Auth(), 422,
         "not_reproduced"},
        {"runs too long", "POST", "/api/scores", ScoreBody("long"), ada.Auth(), 422, "too_long"},
        {"another's run", "POST", "/api/scores", ScoreBody("ok:10:taken"), ada.Auth(), 409,
         "taken"},
        {"body too large", "POST", "/api/scores", ScoreBody(std::string(600000, 'a')), ada.Auth(),
         413, "too_large"},
        {"control character", "PUT", "/api/players/me/name", R"({"name":"Ada\u0007"})", ada.Auth(),
         400, "bad_name"},
        {"newline", "PUT", "/api/players/me/name", R"({"name":"A\nB"})", ada.Auth(), 400,
         "bad_name"},
        {"too long", "PUT", "/api/players/me/name", json{{"name", std::string(21, 'a')}}.dump(),
         ada.Auth(), 400, "bad_name"},
        {"thousands", "PUT", "/api/players/me/name", json{{"name", std::string(900, 'a')}}.dump(),
         ada.Auth(), 400, "bad_name"},
        {"name body over its limit", "PUT", "/api/players/me/name",
         json{{"name", std::string(5000, 'a')}}.dump(), ada.Auth(), 413, "too_large"},
        {"blank", "PUT", "/api/players/me/name", R"({"name":"   "})", ada.Auth(), 400, "bad_name"},
        {"symbols", "PUT", "/api/players/me/name", R"({"name":"<b>"})", ada.Auth(), 400,
         "bad_name"},
        {"name wrong secret", "PUT", "/api/players/me/name", R"({"name":"Mallory"})", wrongSecret,
         401, "unauthorized"},
        {"limit over 100", "GET", "/api/boards/alltime?limit=101", "", {}, 400, "bad_request"},
        {"limit not a number", "GET", "/api/boards/alltime?limit=1e3", "", {}, 400, "bad_request"},
        {"n over 10",
         "GET",
         "/api/boards/today/around/" + ada.id + "?n=11",
         "",
         {},
         400,
         "bad_request"},
        {"unknown board", "GET", "/api/boards/weekly", "", {}, 404, "not_found"},
        {"unknown path", "GET", "/api/players", "", {}, 404, "not_found"},
    };
    // The cases share one server and run in order, so a refusal that stored something would be
    // seen in the checks after the loop.
    for (const Case& c : cases) {
        const TestReply reply = http.Send(c.method, c.target, c.body, c.headers);
        EXPECT_EQ(reply.status, c.status) << c.what;
        const json body = Body(reply);
        // The default stands in when the field is absent, so a reply without an error code fails
        // the comparison under the name of its case.
        EXPECT_EQ(body.value("error", ""), c.error) << c.what;
        EXPECT_FALSE(body.value("message", "").empty()) << c.what;
    }
    // Only Eve's run is on the board, and Ada kept her empty name.
    const json top = Body(http.Send("GET", "/api/boards/alltime"));
    ASSERT_EQ(top["rows"].size(), 1u);
    EXPECT_EQ(top["rows"][0]["id"], eve.id);
    // With n=0 no neighbours are asked for, so the first row is Eve's own.
    const json around = Body(http.Send("GET", "/api/boards/alltime/around/" + eve.id + "?n=0"));
    EXPECT_EQ(around["rows"][0]["name"], "");
}

TEST(ServerApi, RateLimitsPerPlayerAndPerAddress) {
    ServerOptions options = TestServer::Options();
    options.limits.scoresPerPlayer = 1;
    // The burst is what may be used at once: three scores for each player, and below it two new
    // players from one address. The next request is refused until the allowance has grown back.
    options.limits.scoreBurst = 3;
    options.limits.playersPerAddress = 1;
    options.limits.playerBurst = 2;
    TestServer server(options);
    const TestHttp http = server.Http();
    const TestPlayer ada = server.Register();
    const TestPlayer bob = server.Register();
    // Ada and Bob have used up the burst of two, and the test's requests share one address, so
    // this registration is the first over the limit.
    const TestReply third = http.Send("POST", "/api/players");
    EXPECT_EQ(third.status, 429);
    // The header must hold a number of at least 1; a 0 would invite the client to try again at
    // once.
    EXPECT_GE(std::stoi(third.Header("retry-after")), 1);
    // The number at the end makes each text a different run, so these are three new submissions
    // and not one sent again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(
            http.Send("POST", "/api/scores", ScoreBody("ok:1:" + std::to_string(i)), ada.Auth())
                .status,
            200);
    }
    const TestReply limited = http.Send("POST", "/api/scores", ScoreBody("ok:1:x"), ada.Auth());
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(Body(limited)["error"], "rate_limited");
    EXPECT_GE(std::stoi(limited.Header("retry-after")), 1);
    // The limit is Ada's: Bob still submits, and the refused run was never checked.
    EXPECT_EQ(http.Send("POST", "/api/scores", ScoreBody("ok:1:y"), bob.Auth()).status, 200);
    // Three runs of Ada's and one of Bob's make 4. Had the limit been applied after the check, the
    // refused run would make it 5.
    EXPECT_EQ(server.checker.calls, 4);
}

TEST(ServerApi, SlowAndTruncatedRequestsAreCutOff) {
    TestServer server;
    const TestHttp http = server.Http();
    bool closed = false;
    // A header that never ends, and a body shorter than it says: both past their deadlines.
    const std::string slowHeader =
        http.Raw("GET /api/health HTTP/1.1\r\nHost: x\r\n", 3000, closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(slowHeader, "");
    // Promises 100 bytes and sends 4, so the server is left waiting for the other 96.
    const std::string shortBody = http.Raw(
        "POST /api/players/me/name HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"na", 3000,
        closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(shortBody, "");
    // The blank line completes this request, so the server need not wait for a deadline and can
    // answer it with a 400.
    const std::string garbage = http.Raw("\x01\x02 nonsense\r\n\r\n", 3000, closed);
    EXPECT_TRUE(garbage.starts_with("HTTP/1.1 400")) << garbage;
    // After three broken connections the server must still serve an ordinary request.
    EXPECT_EQ(http.Send("GET", "/api/health").status, 200);
}

TEST(ServerApi, NoSecretInAnyLogLine) {
    const std::string log =
        std::filesystem::temp_directory_path() / ("hueroll-log-" + PlayerSecret::NewId());
    // Keeps a second descriptor for the real stderr, so that it can be put back after the capture.
    const int saved = dup(2);
    FILE* sink = std::fopen(log.c_str(), "w");
    ASSERT_NE(sink, nullptr);
    // Redirects descriptor 2 itself, not one stream, so whatever the in-process server writes to
    // stderr lands in the file, from any of its threads.
    dup2(fileno(sink), 2);
    std::vector<std::string> secrets;
    {
        // Lives in its own block so that the server is destroyed while stderr still points at the
        // file, and lines written during its shutdown are captured too.
        TestServer server;
        const TestHttp http = server.Http();
        const TestPlayer ada = server.Register();
        secrets.push_back(ada.secret);
        http.Send("PUT", "/api/players/me/name", R"({"name":"Ada"})", ada.Auth());
        http.Send("POST", "/api/scores", ScoreBody("ok:3:a"), ada.Auth());
        // Refused with 422, which gives the log the line that is looked for below.
        http.Send("POST", "/api/scores", ScoreBody("wrong"), ada.Auth());
        // A wrong secret takes the refusal path, and that path must not print what it was given
        // either.
        http.Send("POST", "/api/scores", ScoreBody("ok:3:b"),
                  TestPlayer{ada.id, std::string(64, 'e')}.Auth());
        secrets.push_back(std::string(64, 'e'));
    }
    // Has to come before the descriptor is restored; text still buffered would otherwise go to the
    // real stderr and be missing from the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(sink);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    // Proves that the log was captured. Without it an empty file would pass the checks below.
    EXPECT_NE(text.find("POST /api/scores 422"), std::string::npos) << text;
    for (const std::string& secret : secrets) {
        EXPECT_EQ(text.find(secret), std::string::npos) << text;
        // The hash of a secret must stay out of the log just as the secret itself must.
        EXPECT_EQ(text.find(PlayerSecret::Hash(secret)), std::string::npos) << text;
    }
}

} // namespace
