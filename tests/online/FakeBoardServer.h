#pragma once
// A small stand-in of the leaderboard server on a loopback port, in the test's process: the
// API's players, names, scores, boards and their replays, with a replay "run-SCORE-TAG" worth
// SCORE. It can
// go away and come back on the same port, to be out of reach in between.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class FakeBoardServer {
public:
    FakeBoardServer();
    ~FakeBoardServer();

    void Start();
    void Stop();
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

    // What reached it.
    int Registrations() const;
    int Submissions() const;
    // Runs it kept, each once.
    int Runs() const;
    // Seen in any request's Authorization header: a player's secret is known to it.
    std::vector<std::string> Secrets() const;
    // A player made on the server side (another device), with its best and that run's replay.
    void AddPlayer(const std::string& name, int64_t best, const std::string& replay = "");

private:
    struct Player {
        std::string secret;
        std::string name;
        int64_t best = -1;
        int order = 0;
        std::string replay;
    };
    void Routes(httplib::Server& server);
    std::string Authorised(const std::string& header) const;
    std::string BoardJson(const std::string& board, const std::string& around) const;

    mutable std::mutex mutex;
    std::map<std::string, Player> players;
    std::set<std::string> runs;
    int registrations = 0;
    int submissions = 0;
    int order = 0;
    int port = 0;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
};
