#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The games service: sign-in, leaderboard reports and the leaderboard screen.
struct GamesClientConfig {};

class GamesService {
public:
    virtual ~GamesService() = default;
    virtual void Initialise(const GamesClientConfig& config) = 0;
    // Later social calls go to this service.
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboard,
                             std::function<void(bool)> done) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboard) = 0;
};
GamesService& Games();
void SetGames(GamesService* service);
