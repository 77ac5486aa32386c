#pragma once
// The JSON API under /api/: players, scores as replays, boards and their replays. Each refusal
// has its own status and error code; docs/server.md lists them with the rate limits.
#include "server/BoardCache.h"
#include "server/HttpServer.h"
#include "server/LeaderboardStore.h"
#include "server/RateLimiter.h"
#include "server/RunChecker.h"

#include <functional>
#include <optional>
#include <string>

class LeaderboardApi {
public:
    struct Limits {
        // Per minute, and the burst allowed at once; 0 per minute: no limit.
        double requestsPerAddress = 1200.0;
        double requestBurst = 200.0;
        double playersPerAddress = 10.0;
        double playerBurst = 20.0;
        double scoresPerPlayer = 20.0;
        double scoreBurst = 10.0;
    };
    static constexpr size_t kMaxScoreBody = size_t{512} * 1024;
    static constexpr size_t kMaxNameBody = 1024;
    // Seconds a client waits before trying again when the database is out of reach.
    static constexpr int kRetryAfter = 5;

    // `today` gives the current UTC day as "YYYY-MM-DD".
    LeaderboardApi(LeaderboardStore& store, RunChecker& checker, Limits limits,
                   std::function<std::string()> today);

    // The largest body this request may send.
    static size_t BodyLimit(const HttpRequest& header);
    // The answer to a request under /api/, or nothing for any other path.
    std::optional<HttpResponse> Answer(const HttpRequest& request, const std::string& address);
    static std::string UtcToday();

private:
    HttpResponse Route(const HttpRequest& request, const std::string& address);
    HttpResponse Register(const HttpRequest& request, const std::string& address);
    HttpResponse Rename(const HttpRequest& request);
    HttpResponse SubmitScore(const HttpRequest& request);
    HttpResponse Board(const HttpRequest& request, const std::string& board,
                       const std::string& player);
    HttpResponse Replay(const HttpRequest& request, const std::string& board,
                        const std::string& player);
    HttpResponse Health(const HttpRequest& request);
    // The player the Authorization header proves, or nothing.
    std::optional<PlayerRecord> Authorized(const HttpRequest& request);
    // "alltime" or today's day; nothing for an unknown board.
    std::optional<std::string> BoardKey(const std::string& name) const;

    LeaderboardStore& store;
    RunChecker& checker;
    Limits limits;
    std::function<std::string()> today;
    RateLimiter addressLimiter;
    RateLimiter playerLimiter;
    RateLimiter scoreLimiter;
    BoardCache tops;
};
