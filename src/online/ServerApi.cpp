/*
 * Builds the requests for the game's server and reads the JSON of its answers, without sending
 * anything or keeping state between calls. A request carries its method, path, JSON body and,
 * where the server must know the player, a bearer line. Every reader goes through Parse first and
 * then picks fields by key and type, so a body that is not a JSON object ends as nullopt, or as an
 * empty string from ErrorMessage.
 */
#include "online/ServerApi.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace {
// Shared by ReadPlayer and PathId, so an id accepted at sign-in also passes the check when it goes
// into a path.
constexpr size_t kIdChars = 32;
constexpr size_t kSecretChars = 64;

const char* BoardName(ServerApi::Board board) {
    return board == ServerApi::Board::AllTime ? "alltime" : "today";
}

// The colon splits the two parts without doubt as long as both are hex, which ReadPlayer checks.
std::string Bearer(const PlayerCredentials& player) {
    return "Bearer " + player.id + ":" + player.secret;
}

// Text that is not UTF-8 is replaced, not thrown on.
std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Parsing without exceptions: the web build catches none.
json Parse(const std::string& body) {
    // With exceptions off, malformed text gives a discarded value; that is no object either, so
    // callers need to test only for null.
    json value = json::parse(body, nullptr, false);
    return value.is_object() ? value : json();
}

std::optional<std::string> String(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<int64_t> Integer(const json& object, const char* key) {
    const auto it = object.find(key);
    // The JSON type must be an integer: 12 is read, while 12.0 and "12" count as absent.
    if (it == object.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<int64_t>();
}

// An id goes into a path only as the server could have made it.
std::string PathId(const std::string& playerId) {
    // The fallback is one character where an id has 32, so it can match no player, and text
    // holding a slash or question mark never reaches the path.
    return ServerApi::IsHex(playerId, kIdChars) ? playerId : "0";
}

std::optional<BoardRow> ReadRow(const json& row) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    const auto rank = Integer(row, "rank");
    const auto id = String(row, "id");
    const auto name = String(row, "name");
    const auto score = Integer(row, "score");
    if (!rank || !id || !name || !score) {
        return std::nullopt;
    }
    return BoardRow{*rank, *id, *name, *score};
}
} // namespace

HttpRequest ServerApi::Register() {
    // Sent without a bearer line, since the credentials come only with its answer.
    return {"POST", "/api/players", "", "", 0.0};
}

HttpRequest ServerApi::SetName(const PlayerCredentials& player, const std::string& name) {
    return {"PUT", "/api/players/me/name", Dump(json{{"name", name}}), Bearer(player), 0.0};
}

HttpRequest ServerApi::Submit(const PlayerCredentials& player, const std::string& replay) {
    return {"POST", "/api/scores", Dump(json{{"replay", replay}}), Bearer(player), 0.0};
}

// A limit of 500 asks for 100 rows and a limit of 0 for one.
HttpRequest ServerApi::Top(Board board, int limit) {
    return {"GET",
            std::string("/api/boards/") + BoardName(board) +
                "?limit=" + std::to_string(std::clamp(limit, 1, 100)),
            "", "", 0.0};
}

HttpRequest ServerApi::Around(Board board, const std::string& playerId, int neighbours) {
    return {"GET",
            std::string("/api/boards/") + BoardName(board) + "/around/" + PathId(playerId) +
                "?n=" + std::to_string(std::clamp(neighbours, 0, 10)),
            "", "", 0.0};
}

HttpRequest ServerApi::ReplayOf(Board board, const std::string& playerId) {
    return {"GET", std::string("/api/replays/") + BoardName(board) + "/" + PathId(playerId), "", "",
            0.0};
}

std::optional<PlayerCredentials> ServerApi::ReadPlayer(const std::string& body) {
    const json value = Parse(body);
    if (value.is_null()) {
        return std::nullopt;
    }
    const auto id = String(value, "id");
    const auto secret = String(value, "secret");
    // Id and secret are both required in exact form, but a missing name is accepted and becomes
    // empty.
    if (!id || !secret || !IsHex(*id, kIdChars) || !IsHex(*secret, kSecretChars)) {
        return std::nullopt;
    }
    return PlayerCredentials{*id, *secret, String(value, "name").value_or("")};
}

std::optional<std::string> ServerApi::ReadName(const std::string& body) {
    const json value = Parse(body);
    return value.is_null() ? std::nullopt : String(value, "name");
}

std::optional<GlobalBoard> ServerApi::ReadBoard(const std::string& body) {
    const json value = Parse(body);
    // A null value must not be searched for rows; end() only fills the variable, and the next line
    // tests null before it looks at the iterator.
    const auto rows = value.is_null() ? value.end() : value.find("rows");
    if (value.is_null() || rows == value.end() || !rows->is_array()) {
        return std::nullopt;
    }
    GlobalBoard board;
    board.day = String(value, "day").value_or("");
    for (const json& row : *rows) {
        const auto read = ReadRow(row);
        if (!read) {
            // One unreadable row rejects the whole board, so a caller never shows a list with
            // gaps. An empty array still gives a board, with no rows.
            return std::nullopt;
        }
        board.rows.push_back(*read);
    }
    return board;
}

std::optional<std::string> ServerApi::ReadReplay(const std::string& body) {
    const json value = Parse(body);
    return value.is_null() ? std::nullopt : String(value, "replay");
}

std::string ServerApi::ErrorMessage(const std::string& body) {
    const json value = Parse(body);
    return value.is_null() ? "" : String(value, "message").value_or("");
}

bool ServerApi::IsHex(const std::string& text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}
