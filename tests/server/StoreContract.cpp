// One contract for the store, run against SQLite and PostgreSQL alike.
#include "server/LeaderboardStore.h"
#include "server/PlayerSecret.h"
#include "server/TestPostgres.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

// Each test runs once per backend on a store of its own. Player registers someone, Submit sends a
// run, and Board reads a ranking back as pairs of id and score.
class StoreContract : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "sqlite") {
            folder =
                std::filesystem::temp_directory_path() / ("hueroll-store-" + PlayerSecret::NewId());
            store = LeaderboardStore::Open("", folder);
            return;
        }
        // PostgreSQL from here on: without a database at hand the test is skipped, not failed, and
        // `folder` stays empty, which TearDown reads as nothing to delete.
        std::string why;
        const auto url = TestPostgres::FreshDatabase(why);
        if (!url) {
            GTEST_SKIP() << why;
        }
        store = LeaderboardStore::Open(*url, "");
    }
    void TearDown() override {
        store.reset();
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    std::string Player(const std::string& name = "") {
        const std::string id = PlayerSecret::NewId();
        store->AddPlayer(id, PlayerSecret::Hash("secret of " + id));
        if (!name.empty()) {
            store->SetName(id, name);
        }
        return id;
    }
    SubmitOutcome Submit(const std::string& player, int score,
                         const std::string& day = "2026-12-25") {
        // A new replay text each time, counted from "run 1" within a test, so these calls are not
        // taken for repeats. Tests use the same texts when they look up replays.
        return Submit(player, score, day, "run " + std::to_string(++runs));
    }
    SubmitOutcome Submit(const std::string& player, int score, const std::string& day,
                         const std::string& replay) {
        // The hash comes from the replay text, so the same text means the same run, whoever sends
        // it and on whatever day.
        return store->Submit(RunRecord{player, PlayerSecret::Hash(replay), score, day, replay});
    }
    std::vector<std::pair<std::string, int>> Board(const std::string& board) {
        std::vector<std::pair<std::string, int>> rows;
        int64_t rank = 0;
        for (const BoardRow& row : store->Top(board, 100)) {
            // Checked on each read: ranks run 1, 2, 3 without gaps, also among equal scores.
            EXPECT_EQ(row.rank, ++rank);
            rows.emplace_back(row.id, row.score);
        }
        return rows;
    }

    std::filesystem::path folder;
    std::unique_ptr<LeaderboardStore> store;
    int runs = 0;
};

TEST_P(StoreContract, PlayersKeepOnlyTheHashAndTheirName) {
    const std::string id = Player("Ada");
    const auto found = store->FindPlayer(id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->secretHash, PlayerSecret::Hash("secret of " + id));
    EXPECT_EQ(found->name, "Ada");
    EXPECT_FALSE(store->FindPlayer(PlayerSecret::NewId()));
}

TEST_P(StoreContract, BestOfAllTimeAndOfTheDay) {
    const std::string ada = Player();
    const std::string bob = Player();
    // These are runs 1 to 3. `best` is the all-time one, so ada's 10 on the second day still
    // answers 30.
    EXPECT_EQ(Submit(ada, 30, "2026-12-24").best, 30);
    EXPECT_EQ(Submit(ada, 10, "2026-12-25").best, 30);
    EXPECT_EQ(Submit(bob, 20, "2026-12-25").best, 20);
    // A lower run keeps the all-time best but is the day's best on its own day.
    const std::vector<std::pair<std::string, int>> allTime = {{ada, 30}, {bob, 20}};
    const std::vector<std::pair<std::string, int>> today = {{bob, 20}, {ada, 10}};
    const std::vector<std::pair<std::string, int>> yesterday = {{ada, 30}};
    EXPECT_EQ(Board(LeaderboardStore::kAllTime), allTime);
    EXPECT_EQ(Board("2026-12-25"), today);
    EXPECT_EQ(Board("2026-12-24"), yesterday);
    // A higher run lifts both, and the ranks follow.
    EXPECT_EQ(Submit(bob, 40, "2026-12-25").best, 40);
    EXPECT_EQ(store->Rank(LeaderboardStore::kAllTime, bob), 1);
    EXPECT_EQ(store->Rank(LeaderboardStore::kAllTime, ada), 2);
    EXPECT_EQ(store->Rank("2026-12-24", bob), std::nullopt);
    // Bob's 40 was the fourth submission and replaced his 20. Ada's 10, run 2, still stands for
    // her on the 25th although run 1 is her all-time best.
    EXPECT_EQ(store->Replay(LeaderboardStore::kAllTime, bob), "run 4");
    EXPECT_EQ(store->Replay("2026-12-25", ada), "run 2");
    EXPECT_EQ(store->Replay("2026-12-24", bob), std::nullopt);
}

TEST_P(StoreContract, TheSameRunTwiceChangesNothingAndBelongsToOnePlayer) {
    const std::string ada = Player();
    const std::string eve = Player();
    EXPECT_EQ(Submit(ada, 50, "2026-12-25", "the run").kind, SubmitOutcome::Kind::Stored);
    const auto before = Board(LeaderboardStore::kAllTime);
    // Another day makes no difference: the run is known by its hash, so nothing appears on the
    // 26th either.
    const SubmitOutcome again = Submit(ada, 50, "2026-12-26", "the run");
    EXPECT_EQ(again.kind, SubmitOutcome::Kind::Repeated);
    EXPECT_EQ(again.best, 50);
    // Someone else's copy of the run is not theirs.
    EXPECT_EQ(Submit(eve, 50, "2026-12-25", "the run").kind, SubmitOutcome::Kind::OtherPlayer);
    EXPECT_EQ(Board(LeaderboardStore::kAllTime), before);
    EXPECT_TRUE(Board("2026-12-26").empty());
}

TEST_P(StoreContract, TiesRankTheEarlierSubmissionFirst) {
    const std::string first = Player();
    const std::string second = Player();
    const std::string third = Player();
    // The two sevens tie, and `first` leads because its run came in before `third`'s. `second` was
    // sent before both, yet its 5 stays last: time counts only between equal scores.
    Submit(second, 5);
    Submit(first, 7);
    Submit(third, 7);
    const std::vector<std::pair<std::string, int>> expected = {{first, 7}, {third, 7}, {second, 5}};
    EXPECT_EQ(Board(LeaderboardStore::kAllTime), expected);
    EXPECT_EQ(store->Rank(LeaderboardStore::kAllTime, third), 2);
}

TEST_P(StoreContract, AroundGivesNeighboursWithTheirRanks) {
    std::vector<std::string> players;
    // Players go in best first. Integer division gives players 0 and 1 a score of 100, 2 and 3 get
    // 99, and 10 and 11 get 95; with ties going to the earlier one, player i has rank i + 1.
    for (int i = 0; i < 12; ++i) {
        players.push_back(Player("p" + std::to_string(i)));
        // Scores 0, 0, 1, 1, ... so that ties sit on both sides of a player.
        Submit(players.back(), 100 - i / 2);
    }
    struct Case {
        int player;
        int n;
        std::vector<int> rows;
    };
    // Rows are player indexes, up to n on each side of the player. At an end the window is cut,
    // not shifted: player 11 with n 2 gets 9, 10 and 11, three rows instead of five.
    const std::vector<Case> cases = {
        {5, 2, {3, 4, 5, 6, 7}},
        {0, 3, {0, 1, 2, 3}},
        {11, 2, {9, 10, 11}},
        {6, 0, {6}},
        {4, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        const BoardWindow window =
            store->Around(LeaderboardStore::kAllTime, players[static_cast<size_t>(c.player)], c.n);
        EXPECT_EQ(window.rank, c.player + 1);
        std::vector<int> got;
        for (const BoardRow& row : window.rows) {
            const auto at = std::find(players.begin(), players.end(), row.id) - players.begin();
            EXPECT_EQ(row.rank, at + 1) << "player " << c.player;
            EXPECT_EQ(row.name, "p" + std::to_string(at));
            got.push_back(static_cast<int>(at));
        }
        EXPECT_EQ(got, c.rows) << "player " << c.player << " n " << c.n;
    }
    const BoardWindow absent = store->Around(LeaderboardStore::kAllTime, PlayerSecret::NewId(), 5);
    EXPECT_FALSE(absent.rank);
    EXPECT_TRUE(absent.rows.empty());
}

TEST_P(StoreContract, ConcurrentSubmissionsAllLandWithDistinctRanks) {
    constexpr int kPlayers = 24;
    std::vector<std::string> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(Player());
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // Thread t takes players t, t + 8 and t + 16, so no player is shared between threads
            // and each one's two runs arrive in order.
            for (int i = t; i < kPlayers; i += 8) {
                // Two runs each, the second higher: every raise races the others' counts.
                for (int run = 0; run < 2; ++run) {
                    const std::string replay =
                        players[static_cast<size_t>(i)] + std::to_string(run);
                    // Scores are 0 to 4 in the first run and 10 to 14 in the second: player 7
                    // sends 2, then 12. Twenty-four players on five final scores make many ties.
                    store->Submit(RunRecord{players[static_cast<size_t>(i)],
                                            PlayerSecret::Hash(replay), i % 5 + run * 10,
                                            "2026-12-25", replay});
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_EQ(Board(LeaderboardStore::kAllTime).size(), static_cast<size_t>(kPlayers));
    std::vector<int64_t> ranks;
    for (const std::string& player : players) {
        // A missing rank becomes 0, which sorts to the front and fails the comparison with 1.
        // Sorted, the ranks must be exactly 1 to 24, so two players sharing one would show.
        ranks.push_back(store->Rank(LeaderboardStore::kAllTime, player).value_or(0));
    }
    std::sort(ranks.begin(), ranks.end());
    for (int i = 0; i < kPlayers; ++i) {
        EXPECT_EQ(ranks[static_cast<size_t>(i)], i + 1);
    }
}

// The parameter picks the backend in SetUp and also ends the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace
