// The leaderboard's figures, run by bench/server.sh:
//   hueroll_server_bench fill DATABASE PLAYERS      fills a store (SQLite folder or postgresql://)
//   hueroll_server_bench reads DATABASE PLAYERS N   p50/p99 of the top 100 and of a rank with
//                                                   neighbours, N of each, in process
//   hueroll_server_bench verify SERVER RUNS WORKERS verified runs a second through a pool of
//                                                   WORKERS verifier processes (RUNS: link texts,
//                                                   one a line)
//   hueroll_server_bench direct RUNS                the same runs in this process, one after
//                                                   another: what the pool's pipes cost
#include "config/SettingsFile.h"
#include "platform/BuildSettings.h"
#include "platform/Log.h"
#include "server/LeaderboardStore.h"
#include "server/PostgresConnection.h"
#include "server/ReplayRunChecker.h"
#include "server/SqliteConnection.h"
#include "server/VerifierPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool IsPostgres(const std::string& database) {
    return database.starts_with("postgres");
}

// SQLite creates a missing database file but not its parent folders, so the folder is made before
// the connection opens.
std::unique_ptr<SqlConnection> Connect(const std::string& database) {
    if (IsPostgres(database)) {
        return std::make_unique<PostgresConnection>(database);
    }
    std::filesystem::create_directories(database);
    return std::make_unique<SqliteConnection>(std::filesystem::path(database) /
                                              "leaderboard.sqlite");
}

// Player i: id i in hex, a score spread over 0..1999 by a multiplicative hash, one run each,
// on the all-time board and today's.
int Fill(const std::string& database, int64_t players) {
    // Opened before the inserts below, which need its tables and create none themselves; the store
    // is not used again here.
    const auto store = LeaderboardStore::Open(database, database);
    auto db = Connect(database);
    const bool pg = IsPostgres(database);
    // Both dialects give 32 lower-case hex digits padded with zeros, the same text as IdOf, so
    // that Reads can find the players: 255 becomes thirty zeros and ff.
    const std::string id = pg ? "lpad(to_hex(i), 32, '0')" : "printf('%032x', i)";
    // Repeatable, so two fills hold the same scores: for i = 1, 2654435761 % 1000003 is 427799,
    // and % 2000 leaves 1799.
    const std::string score = "((i * 2654435761) % 1000003) % 2000";
    // Counts from 1 to $1 inside the database, so no row crosses the connection; the first row
    // comes out even when $1 is below 1.
    const std::string series =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1) ";
    const auto start = Clock::now();
    // One transaction for the whole fill, so that the rows appear together and are not committed
    // statement by statement.
    db->BeginWrite();
    db->Query(series + "INSERT INTO players (id, secret_hash, name) SELECT " + id +
                  ", 'bench', 'player ' || i FROM n",
              {players});
    db->Query(series + "INSERT INTO runs (seq, hash, player_id, score, day, replay) SELECT i, " +
                  id + ", " + id + ", " + score + ", '2026-12-25', 'bench' FROM n",
              {players});
    // The second board's name must equal the day written to the runs. With one run a player, each
    // run is also that player's best, so both boards copy them unfiltered.
    for (const char* board : {"alltime", "2026-12-25"}) {
        db->Query(std::string("INSERT INTO best (board, player_id, score, seq) SELECT '") + board +
                      "', player_id, score, seq FROM runs",
                  {});
        db->Query(std::string("INSERT INTO score_counts (board, score, n) SELECT '") + board +
                      "', score, COUNT(*) FROM runs GROUP BY score",
                  {});
    }
    // The explicit seq values above did not move the sequence; after 1000 players this makes the
    // next number 1001 instead of one already taken.
    if (pg) {
        db->Query("SELECT setval('runs_seq_seq', $1)", {players});
    }
    db->Commit();
    // Refreshes the planner's statistics for the filled tables; its time counts in the figure
    // below.
    if (pg) {
        db->Query("ANALYZE", {});
    }
    std::printf("filled %lld players in %.1f s\n", static_cast<long long>(players),
                std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

std::string IdOf(int64_t i) {
    std::array<char, 33> text{};
    std::snprintf(text.data(), text.size(), "%032llx", static_cast<unsigned long long>(i));
    return text.data();
}

// Times each call alone, in milliseconds. `count` must be at least 1, since the percentiles index
// the sorted times: 200 calls read entries 100 and 198.
template <typename Work> void Report(const char* what, int count, Work work) {
    std::vector<double> times;
    times.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        work(i);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: p50 %.3f ms, p99 %.3f ms (%d calls)\n", what, times[times.size() / 2],
                times[times.size() * 99 / 100], count);
}

int Reads(const std::string& database, int64_t players, int count) {
    const auto store = LeaderboardStore::Open(database, database);
    // A fixed seed asks for the same players each time; `players` must not exceed the number
    // filled, or some ids would not exist.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> anyone(1, players);
    Report("top 100", count, [&](int) { store->Top(LeaderboardStore::kAllTime, 100); });
    Report("rank with 5 neighbours", count,
           [&](int) { store->Around(LeaderboardStore::kAllTime, IdOf(anyone(random)), 5); });
    return 0;
}

std::vector<std::string> Runs(const std::string& runsFile) {
    std::ifstream in(runsFile);
    std::vector<std::string> runs;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            runs.push_back(line);
        }
    }
    return runs;
}

int Direct(const std::string& runsFile) {
    const std::vector<std::string> runs = Runs(runsFile);
    // The same settings file that Verify hands its workers, so that both modes check runs under
    // the same settings.
    SetBuild(SettingsFile::Load(HUEROLL_DEFAULT_SETTINGS).settings);
    Log::SetSink([](std::string_view) {});
    ReplayRunChecker checker;
    int reproduced = 0;
    const auto start = Clock::now();
    for (const std::string& run : runs) {
        reproduced += checker.Check(run).status == RunCheck::Status::Reproduced ? 1 : 0;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("in process: %zu runs (%d reproduced) in %.2f s: %.1f runs/s\n", runs.size(),
                reproduced, seconds, static_cast<double>(runs.size()) / seconds);
    // A single run that is not reproduced makes the exit status 1.
    return reproduced == static_cast<int>(runs.size()) ? 0 : 1;
}

int Verify(const std::string& server, const std::string& runsFile, int workers) {
    const std::vector<std::string> runs = Runs(runsFile);
    VerifierPool::Config config;
    config.command = {server, "--verify-worker", "--settings", HUEROLL_DEFAULT_SETTINGS};
    config.workers = workers;
    config.runTime = std::chrono::seconds(120);
    VerifierPool pool(config);
    std::atomic<size_t> next{0};
    std::atomic<int> reproduced{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(workers));
    for (int t = 0; t < workers; ++t) {
        threads.emplace_back([&] {
            // Each fetch-and-add hands an index to one thread only, so no run is checked twice.
            // With 3 runs and 2 threads, 0, 1 and 2 are worked, and 3 and 4 end the loops.
            for (size_t i = next++; i < runs.size(); i = next++) {
                if (pool.Check(runs[i]).status == RunCheck::Status::Reproduced) {
                    ++reproduced;
                }
            }
        });
    }
    // The threads hold references to locals, so they must end before the clock is read and the
    // function returns.
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto count = static_cast<double>(runs.size());
    // 400 runs in 10 s with 4 workers print 40 runs/s and 10 per worker, the number to set against
    // Direct's.
    std::printf(
        "%d workers: %zu runs (%d reproduced) in %.2f s: %.1f runs/s, %.1f runs/s per worker\n",
        workers, runs.size(), reproduced.load(), seconds, count / seconds,
        count / seconds / workers);
    return reproduced == static_cast<int>(runs.size()) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The argument count is part of the match, so a known mode with too few or too many falls
    // through to the usage line and status 2.
    if (args.size() == 3 && args[0] == "fill") {
        return Fill(args[1], std::stoll(args[2]));
    }
    if (args.size() == 4 && args[0] == "reads") {
        return Reads(args[1], std::stoll(args[2]), std::stoi(args[3]));
    }
    if (args.size() == 2 && args[0] == "direct") {
        return Direct(args[1]);
    }
    if (args.size() == 4 && args[0] == "verify") {
        return Verify(args[1], args[2], std::stoi(args[3]));
    }
    std::fprintf(stderr, "usage: see bench/ServerBench.cpp\n");
    return 2;
}
