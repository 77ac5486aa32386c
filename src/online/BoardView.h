#pragma once
// What the global leaderboard overlay shows, filled in by the online games service as the
// server's answers come; the overlay redraws when `version` moves.
#include "online/ServerApi.h"
#include "store/ServiceStore.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct BoardView {
    enum class Source { Loading, Global, Device };

    Source source = Source::Loading;
    GlobalBoard allTime;
    GlobalBoard today;
    // The player's own row on each board, for when it lies below the rows shown.
    std::optional<BoardRow> mineAllTime;
    std::optional<BoardRow> mineToday;
    // Marks the player's rows.
    std::string playerId;
    // This device's board, when the server is out of reach.
    std::vector<ServiceStore::Score> device;
    std::string devicePlayer;
    std::string name;
    // The answer to the last name the player gave (the server's own message on a refusal).
    std::string nameMessage;
    int version = 0;
    // The name the player typed, on the field's end of edit.
    std::function<void(const std::string&)> submitName;
    // Plays a row's run: a player's best on a world board, or this device's best. None: the
    // rows cannot be watched here.
    std::function<void(ServerApi::Board, const std::string& playerId)> watchGlobal;
    std::function<void()> watchDevice;
    // This device's best has a replay: the player's row on the device's board can be watched.
    bool deviceReplay = false;
    // Why the row picked last does not play yet, or not at all; empty when nothing is said.
    std::string watchMessage;
};
