#pragma once
// What the online games service keeps on the device, as two text items of the game's store
// (the desktop's services file, the page's storage): the player's id and secret, and the runs
// waiting to reach the server, oldest first, with the last run added. Every change is written
// at once.
#include "online/ServerApi.h"

#include <optional>
#include <string>
#include <vector>

class PrefsStorage;

class OnlineStore {
public:
    // At most this many runs wait; a new one beyond it pushes out the oldest.
    static constexpr size_t kMaxPending = 64;

    explicit OnlineStore(PrefsStorage& storage);

    std::optional<PlayerCredentials> Player() const { return player; }
    void SetPlayer(const PlayerCredentials& credentials);
    // The server no longer knows the player: the next sign-in makes a new one.
    void ClearPlayer();

    const std::vector<std::string>& Pending() const { return pending; }
    // False when the same run already waits or was the last one added (every game over
    // reports the best again, and a run is sent once).
    bool AddPending(const std::string& replay);
    // Takes `replay` off the list (the server has it, or refused it for good).
    void RemovePending(const std::string& replay);

private:
    void WritePending();

    PrefsStorage& storage;
    std::optional<PlayerCredentials> player;
    std::vector<std::string> pending;
    std::string lastAdded;
};
