// The server binary with its verifier processes, real runs, a kill and a database outage.
#include "server/ServerProcess.h"
#include "replay/LinkText.h"
#include "replay/ReplayCodec.h"
#include "server/PlayerSecret.h"
#include "server/TestHttp.h"
#include "server/TestPlayerClient.h"
#include "server/TestPostgres.h"
#include "server/TestReplays.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <signal.h>
#include <thread>

using nlohmann::json;

namespace {

// Only names a path and creates nothing. The fresh id keeps tests, and runs at the same time, out
// of each other's data.
std::string Folder() {
    return (std::filesystem::temp_directory_path() / ("hueroll-srv-" + PlayerSecret::NewId()))
        .string();
}

const std::vector<std::string> kNoLimits = {
    "--requests-per-minute", "0", "--players-per-minute", "0",
    "--scores-per-minute",   "0", "--verifiers",          "4"};

std::vector<std::string> Arguments(const std::vector<std::string>& more) {
    std::vector<std::string> all = kNoLimits;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// The replay with `edit` applied, in link text.
template <typename Edit> std::string Edited(const std::string& link, Edit edit) {
    // `link` has to decode, since both results are dereferenced at once. The claims are not
    // recomputed after `edit`, so changed inputs still carry the old ones, and encoding afresh
    // keeps the link well formed: a refusal is then about its content.
    std::string error;
    const auto bytes = LinkText::Decode(link, error);
    auto replay = ReplayCodec::Decode(*bytes, error);
    edit(*replay);
    return LinkText::Encode(ReplayCodec::Encode(*replay));
}

TEST(ServerProcess, RealRunsCountOnlyWhenTheyReplayToTheirClaims) {
    const std::string data = Folder();
    ServerProcess server(Arguments({"--data", data}));
    const TestPlayerClient ada(server.Port());
    const std::string run = TestReplays::Record(1, 1, 12)[0];
    struct Case {
        const char* what;
        std::string replay;
        int status;
        std::string error;
    };
    // 422 is expected for links that decode but whose run is refused, 400 for text that does not
    // decode to a replay at all.
    const std::vector<Case> cases = {
        {"a higher score", Edited(run, [](Replay& r) { r.claims.score += 5; }), 422,
         "not_reproduced"},
        {"more coins", Edited(run, [](Replay& r) { r.claims.coins += 100; }), 422,
         "not_reproduced"},
        {"an edited saved value",
         Edited(run, [](Replay& r) { r.saved.emplace_back("zz_coins", 99999); }), 422,
         "not_reproduced"},
        {"a changed input", Edited(run, [](Replay& r) { r.inputs.resize(r.inputs.size() / 2); }),
         422, "not_reproduced"},
        {"hours for a few corners", Edited(run, [](Replay& r) { r.steps = 3000000; }), 422,
         "too_long"},
        {"cut short", run.substr(0, run.size() / 2), 400, "bad_replay"},
        {"not base64url", "!!!!", 400, "bad_replay"},
    };
    for (const Case& c : cases) {
        const TestReply reply = ada.Submit(c.replay);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
        EXPECT_EQ(json::parse(reply.body).value("error", ""), c.error) << c.what;
    }
    // Looked at before the honest run goes in, so an empty board shows that none of the refused
    // ones was stored.
    EXPECT_TRUE(json::parse(TestHttp(server.Port()).Send("GET", "/api/boards/alltime").body)["rows"]
                    .empty());
    const TestReply accepted = ada.Submit(run);
    ASSERT_EQ(accepted.status, 200) << accepted.body;
    EXPECT_EQ(json::parse(accepted.body)["score"], 12);
    std::filesystem::remove_all(data);
}

// Six threads submit while the answers are counted; the server is killed in the middle, a second
// one opens the same folder, and first the answered runs, then the whole set, are checked against
// it.
TEST(ServerProcess, AKillMidStreamLosesNoAnsweredRunAndKeepsNoneTwice) {
    const std::string data = Folder();
    const auto runs = TestReplays::Record(100, 40, 3);
    std::vector<std::unique_ptr<TestPlayerClient>> players;
    std::mutex mutex;
    std::set<size_t> answered;
    {
        ServerProcess server(Arguments({"--data", data}));
        for (size_t i = 0; i < runs.size(); ++i) {
            players.push_back(std::make_unique<TestPlayerClient>(server.Port()));
        }
        std::atomic<size_t> next{0};
        std::vector<std::thread> senders;
        for (int t = 0; t < 6; ++t) {
            senders.emplace_back([&] {
                // The shared counter hands each index to one thread. After the kill the remaining
                // indexes are still taken, without a 200, so the threads end by themselves.
                for (size_t i = next++; i < runs.size(); i = next++) {
                    if (players[i]->Submit(runs[i]).status == 200) {
                        // Recorded only after the 200 arrived. A run that was stored while its
                        // answer got lost is not in the set; the second round of submissions
                        // covers it.
                        const std::lock_guard lock(mutex);
                        answered.insert(i);
                    }
                }
            });
        }
        // Twelve answers give the kill something to lose, while runs still to come keep it
        // mid-stream.
        while (true) {
            {
                const std::lock_guard lock(mutex);
                if (answered.size() >= 12) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // SIGKILL leaves the server no chance to flush or close. Kill also waits for the exit, so
        // the old process is gone before another opens the folder.
        server.Kill(SIGKILL);
        for (std::thread& sender : senders) {
            sender.join();
        }
    }
    ASSERT_LT(answered.size(), runs.size()) << "the kill came after the stream";
    ServerProcess again(Arguments({"--data", data}));
    const TestHttp http(again.Port());
    for (const size_t i : answered) {
        const TestReply kept = http.Send("GET", "/api/replays/alltime/" + players[i]->id);
        ASSERT_EQ(kept.status, 200) << "run " << i << " was answered 200 and is gone";
    }
    // Every run sent once more: each lands once, the answered ones change nothing.
    for (size_t i = 0; i < runs.size(); ++i) {
        // The same client keeps its id; only the port moves to the new process.
        players[i]->port = again.Port();
        EXPECT_EQ(players[i]->Submit(runs[i]).status, 200);
    }
    const json rows = json::parse(http.Send("GET", "/api/boards/alltime").body)["rows"];
    std::set<std::string> ids;
    for (const json& row : rows) {
        ids.insert(row["id"].get<std::string>());
    }
    // A lost run would lower both counts, a doubled one would raise the rows but not the ids.
    EXPECT_EQ(rows.size(), runs.size());
    EXPECT_EQ(ids.size(), runs.size());
    std::filesystem::remove_all(data);
}

TEST(ServerProcess, PostgresDownTenSecondsMeans503AndThenRecovery) {
    std::string why;
    // Used only to learn whether PostgreSQL is available here; the database it yields is not used.
    if (!TestPostgres::FreshDatabase(why)) {
        GTEST_SKIP() << why;
    }
    // A cluster of its own: stopping the shared one would fail the other tests.
    const std::string urlFile = Folder() + ".url";
    const std::string script =
        std::string("bash ") + HUEROLL_SOURCE_DIR + "/tests/server/postgres.sh ";
    // The script leaves the cluster's address in the file, which the next lines read.
    ASSERT_EQ(std::system((script + "start " + urlFile).c_str()), 0);
    std::ifstream in(urlFile);
    std::string url;
    std::getline(in, url);
    const auto runs = TestReplays::Record(300, 30, 2);
    {
        ServerProcess server(Arguments({"--database", url}));
        const TestHttp http(server.Port());
        const TestPlayerClient ada(server.Port());
        std::atomic<bool> done{false};
        std::atomic<size_t> next{0};
        std::mutex mutex;
        std::map<int, int> statuses;
        bool retryAfterEveryTime = true;
        std::vector<std::thread> load;
        for (int t = 0; t < 4; ++t) {
            load.emplace_back([&, t] {
                while (!done) {
                    // Threads 0 and 2 read the board, 1 and 3 submit. The index wraps, so runs are
                    // sent again when the list is used up and writing goes on through the outage.
                    const TestReply reply = t % 2 == 0
                                                ? http.Send("GET", "/api/boards/alltime?limit=10")
                                                : ada.Submit(runs[next++ % runs.size()]);
                    const std::lock_guard lock(mutex);
                    ++statuses[reply.status];
                    if (reply.status == 503 && reply.Header("retry-after").empty()) {
                        retryAfterEveryTime = false;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        }
        // A second of normal service first, so that 200s are counted before the pause.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // Expected, not asserted: the load's threads must be joined whatever happens.
        EXPECT_EQ(std::system((script + "pause " + urlFile).c_str()), 0);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        EXPECT_EQ(http.Send("GET", "/api/health").status, 503);
        const int resumed = std::system((script + "resume " + urlFile).c_str());
        EXPECT_EQ(resumed, 0);
        // It recovers by itself: no restart, no request to reconnect.
        int health = 0;
        // At most 50 tries 200 ms apart, so about ten seconds plus the requests' own time. A
        // failed resume skips the loop and leaves health at 0.
        for (int i = 0; resumed == 0 && i < 50 && health != 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            health = http.Send("GET", "/api/health").status;
        }
        done = true;
        for (std::thread& thread : load) {
            thread.join();
        }
        EXPECT_EQ(health, 200);
        EXPECT_TRUE(server.Alive());
        EXPECT_GT(statuses[503], 0);
        EXPECT_GT(statuses[200], 0);
        EXPECT_TRUE(retryAfterEveryTime);
        // TestHttp::Send reports a broken connection as 0, so a dropped request fails here as well
        // as an unexpected error status.
        for (const auto& [status, count] : statuses) {
            EXPECT_TRUE(status == 200 || status == 503) << count << " answers of " << status;
        }
        const TestReply after = ada.Submit(runs[0]);
        EXPECT_EQ(after.status, 200) << after.body;
    }
    // The block above has ended the server, so the cluster stops with no client of this test left.
    std::system((script + "stop " + urlFile).c_str());
}

} // namespace
