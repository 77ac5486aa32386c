#pragma once
// The leaderboard API of hueroll-server: the requests the game sends and what it reads from
// the answers. Answers that are not what the API promises read as nothing.
#include "online/HttpTransport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PlayerCredentials {
    std::string id;
    std::string secret;
    std::string name;
};

struct BoardRow {
    int64_t rank = 0;
    std::string id;
    std::string name;
    int64_t score = 0;
};

struct GlobalBoard {
    std::vector<BoardRow> rows;
    // The UTC day the server counts as today.
    std::string day;
};

class ServerApi {
public:
    enum class Board { AllTime, Today };

    static HttpRequest Register();
    static HttpRequest SetName(const PlayerCredentials& player, const std::string& name);
    static HttpRequest Submit(const PlayerCredentials& player, const std::string& replay);
    static HttpRequest Top(Board board, int limit);
    static HttpRequest Around(Board board, const std::string& playerId, int neighbours);
    // The replay of a player's best on `board`.
    static HttpRequest ReplayOf(Board board, const std::string& playerId);

    static std::optional<PlayerCredentials> ReadPlayer(const std::string& body);
    // The name a name change ended with (the server trims it).
    static std::optional<std::string> ReadName(const std::string& body);
    static std::optional<GlobalBoard> ReadBoard(const std::string& body);
    // The replay's link text.
    static std::optional<std::string> ReadReplay(const std::string& body);
    // The server's message of an error answer, for the player's eyes; empty when none.
    static std::string ErrorMessage(const std::string& body);
    // Ids and secrets as the server makes them: lowercase hex of the given length.
    static bool IsHex(const std::string& text, size_t length);
};
