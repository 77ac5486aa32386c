/*
 * Plays the leaderboard server for tests: an HTTP server on the loopback address that keeps
 * everything in memory. Start builds a new httplib server, fills in its routes and runs it on a
 * thread of its own, and Stop ends and joins that thread. Players, runs and counters belong to the
 * outer object, so they outlast a stop and restart on the same port. Handlers run on the server's
 * threads while a test reads the results, so both sides take one mutex. Authorised and BoardJson
 * don't lock it themselves and need a caller that holds it.
 */
#include "FakeBoardServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <regex>

using nlohmann::json;

namespace {
// Adds one digit per turn, so 32 characters carry 128 random bits. The digits are lower case
// because the routes accept ids only as [0-9a-f]+.
std::string Hex(size_t chars) {
    static std::mt19937_64 random{std::random_device{}()};
    std::string text;
    while (text.size() < chars) {
        text += "0123456789abcdef"[random() % 16];
    }
    return text;
}

void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// Returns nothing, which lets a handler write `return Error(...)` to answer and leave in one step.
void Error(httplib::Response& response, int status, const std::string& code,
           const std::string& message) {
    Answer(response, status, {{"error", code}, {"message", message}});
}
} // namespace

FakeBoardServer::FakeBoardServer() {
    // A free port, kept for every restart; closed until Start, so that nothing answers there.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks the system to choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // bind doesn't report the port it chose, so it is read back from the socket, in network byte
    // order.
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    close(probe);
}

FakeBoardServer::~FakeBoardServer() {
    // Destroying a thread that is still joinable would end the process. Stop does nothing if the
    // server isn't running.
    Stop();
}

void FakeBoardServer::Start() {
    server = std::make_unique<httplib::Server>();
    // Routes are in place before the port opens, so even the first request finds its handler.
    Routes(*server);
    server->bind_to_port("127.0.0.1", port);
    // listen_after_bind blocks until the server is stopped, hence the separate thread.
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FakeBoardServer::Stop() {
    if (server) {
        // The order matters: stop makes the listening call return, join waits for the thread to
        // leave the server, and only then is the server destroyed.
        server->stop();
        thread.join();
        server.reset();
    }
}

int FakeBoardServer::Registrations() const {
    const std::lock_guard lock(mutex);
    return registrations;
}

// Counts every post to the scores route, refused ones included; Runs covers only replays that
// passed the checks.
int FakeBoardServer::Submissions() const {
    const std::lock_guard lock(mutex);
    return submissions;
}

int FakeBoardServer::Runs() const {
    const std::lock_guard lock(mutex);
    return int(runs.size());
}

std::vector<std::string> FakeBoardServer::Secrets() const {
    const std::lock_guard lock(mutex);
    std::vector<std::string> secrets;
    for (const auto& [id, player] : players) {
        secrets.push_back(player.secret);
    }
    return secrets;
}

// The replay is stored unchecked, so a test can plant one that won't play. Registrations doesn't
// count these players.
void FakeBoardServer::AddPlayer(const std::string& name, int64_t best, const std::string& replay) {
    const std::lock_guard lock(mutex);
    players[Hex(32)] = {Hex(64), name, best, ++order, replay};
}

// Expects "Bearer id:secret" and returns the id, or an empty string if the form, the id or the
// secret is wrong. For "Bearer ab12:cd" the colon is at 11, so the id is the 4 characters from 7
// and the secret starts at 12.
std::string FakeBoardServer::Authorised(const std::string& header) const {
    const std::string prefix = "Bearer ";
    const size_t colon = header.find(':');
    if (header.rfind(prefix, 0) != 0 || colon == std::string::npos) {
        return "";
    }
    const std::string id = header.substr(prefix.size(), colon - prefix.size());
    const auto it = players.find(id);
    return it != players.end() && it->second.secret == header.substr(colon + 1) ? id : "";
}

// With `around` empty, gives all ranked players and a null rank; otherwise just that player's row
// and rank. `board` is only echoed, so both boards rank alike.
std::string FakeBoardServer::BoardJson(const std::string& board, const std::string& around) const {
    std::vector<std::pair<std::string, const Player*>> ranked;
    for (const auto& [id, player] : players) {
        // A best of -1 marks a player who has registered but not scored yet.
        if (player.best >= 0) {
            ranked.emplace_back(id, &player);
        }
    }
    // Higher scores come first; on a tie, the player who was added earlier.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second->best != b.second->best ? a.second->best > b.second->best
                                                : a.second->order < b.second->order;
    });
    json rows = json::array();
    json rank = nullptr;
    for (size_t i = 0; i < ranked.size(); ++i) {
        // The rank is taken from the full list before filtering, so a lone row still shows its
        // true place.
        const json row = {{"rank", i + 1},
                          {"id", ranked[i].first},
                          {"name", ranked[i].second->name},
                          {"score", ranked[i].second->best}};
        if (around.empty() || ranked[i].first == around) {
            rows.push_back(row);
            rank = around.empty() ? rank : json(i + 1);
        }
    }
    return json{{"board", board}, {"day", "2026-12-25"}, {"rank", rank}, {"rows", rows}}.dump();
}

void FakeBoardServer::Routes(httplib::Server& s) {
    s.Post("/api/players", [this](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        ++registrations;
        const std::string id = Hex(32);
        // No name, score or replay yet: the player stays off the boards, and asking for their
        // replay gives 404.
        players[id] = {Hex(64), "", -1, ++order, ""};
        Answer(response, 201, {{"id", id}, {"secret", players[id].secret}, {"name", ""}});
    });
    s.Put("/api/players/me/name",
          [this](const httplib::Request& request, httplib::Response& response) {
              const std::lock_guard lock(mutex);
              const std::string id = Authorised(request.get_header_value("Authorization"));
              // With exceptions off, bad JSON yields a value that is not an object; the name then
              // stays empty and fails the pattern below.
              const json body = json::parse(request.body, nullptr, false);
              const std::string name = body.is_object() ? body.value("name", "") : "";
              if (id.empty()) {
                  return Error(response, 401, "unauthorized", "Sign in first");
              }
              if (!std::regex_match(name, std::regex("[A-Za-z0-9 ._-]{1,20}"))) {
                  return Error(response, 400, "bad_name", "Names are 1 to 20 letters or digits");
              }
              players[id].name = name;
              Answer(response, 200, {{"id", id}, {"name", name}});
          });
    s.Post("/api/scores", [this](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        ++submissions;
        const std::string id = Authorised(request.get_header_value("Authorization"));
        const json body = json::parse(request.body, nullptr, false);
        const std::string replay = body.is_object() ? body.value("replay", "") : "";
        std::smatch match;
        if (id.empty()) {
            return Error(response, 401, "unauthorized", "Sign in first");
        }
        // The score is read from the replay text itself: "run-12-abc" scores 12.
        if (!std::regex_match(replay, match, std::regex("run-([0-9]+)-.*"))) {
            return Error(response, 400, "bad_replay", "Not a replay");
        }
        runs.insert(replay);
        // Authorised has found this id, so the lookup can't add a player.
        Player& player = players[id];
        const int64_t score = std::stoll(match[1]);
        // An equal score keeps the earlier replay. Since best starts at -1, a first score of 0
        // counts too.
        if (score > player.best) {
            player.best = score;
            player.replay = replay;
        }
        // A weaker run is accepted as well: after a best of 12, a run of 9 answers score 9 and
        // best 12. Both ranks are constants.
        Answer(response, 200,
               {{"score", score},
                {"accepted", true},
                {"best", player.best},
                {"rank_alltime", 1},
                {"rank_today", 1}});
    });
    s.Get(R"(/api/boards/(alltime|today))",
          [this](const httplib::Request& request, httplib::Response& response) {
              const std::lock_guard lock(mutex);
              response.set_content(BoardJson(request.matches[1], ""), "application/json");
          });
    s.Get(R"(/api/replays/(alltime|today)/([0-9a-f]+))",
          [this](const httplib::Request& request, httplib::Response& response) {
              const std::lock_guard lock(mutex);
              const auto it = players.find(request.matches[2]);
              // An unknown player and one without a replay get the same answer.
              if (it == players.end() || it->second.replay.empty()) {
                  return Error(response, 404, "not_found", "No replay");
              }
              Answer(response, 200, {{"replay", it->second.replay}});
          });
    s.Get(R"(/api/boards/(alltime|today)/around/([0-9a-f]+))",
          [this](const httplib::Request& request, httplib::Response& response) {
              const std::lock_guard lock(mutex);
              // An id without a score still gets a normal answer, with a null rank and no rows.
              response.set_content(BoardJson(request.matches[1], request.matches[2]),
                                   "application/json");
          });
}
