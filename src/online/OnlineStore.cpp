/*
 * Holds the player, the waiting runs and the last run added in memory, each with a JSON copy under
 * its own storage item. The constructor reads them back, and each change rewrites the items it
 * touches; a failed write is logged and the memory copy stands.
 */
#include "online/OnlineStore.h"

#include "platform/Log.h"
#include "store/PrefsStorage.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace {
constexpr const char* kPlayerItem = "online.player";
constexpr const char* kPendingItem = "online.pending";
constexpr const char* kLastItem = "online.last";

json Read(const PrefsStorage& storage, const char* item) {
    const auto text = storage.Read(item);
    // Without exceptions, broken text parses to a discarded value. That is no object, string or
    // array, so the constructor treats it like a missing item.
    return text ? json::parse(*text, nullptr, false) : json();
}

void Write(PrefsStorage& storage, const char* item, const json& value) {
    if (!storage.Write(item, value.dump(-1, ' ', false, json::error_handler_t::replace))) {
        Log::Write(std::string("online: cannot keep ") + item + " in the store");
    }
}
} // namespace

OnlineStore::OnlineStore(PrefsStorage& storage) : storage(storage) {
    const json saved = Read(storage, kPlayerItem);
    if (saved.is_object()) {
        player = ServerApi::ReadPlayer(saved.dump());
    }
    const json last = Read(storage, kLastItem);
    lastAdded = last.is_string() ? last.get<std::string>() : "";
    const json list = Read(storage, kPendingItem);
    if (list.is_array()) {
        for (const json& entry : list) {
            if (entry.is_string()) {
                pending.push_back(entry.get<std::string>());
            }
        }
    }
}

void OnlineStore::SetPlayer(const PlayerCredentials& credentials) {
    player = credentials;
    Write(storage, kPlayerItem,
          json{{"id", credentials.id}, {"secret", credentials.secret}, {"name", credentials.name}});
}

void OnlineStore::ClearPlayer() {
    player.reset();
    // Stored as JSON null, which the constructor does not take for a player.
    Write(storage, kPlayerItem, json());
}

bool OnlineStore::AddPending(const std::string& replay) {
    // `lastAdded` catches a run that was already delivered and so has left `pending`.
    if (replay == lastAdded || std::find(pending.begin(), pending.end(), replay) != pending.end()) {
        return false;
    }
    if (pending.size() == kMaxPending) {
        Log::Write("online: too many runs waiting for the server; the oldest is dropped");
        pending.erase(pending.begin());
    }
    pending.push_back(replay);
    WritePending();
    lastAdded = replay;
    Write(storage, kLastItem, json(replay));
    return true;
}

void OnlineStore::RemovePending(const std::string& replay) {
    // Looked up by value: AddPending may have pushed the run out while it was being sent, and then
    // there is nothing to remove.
    const auto it = std::find(pending.begin(), pending.end(), replay);
    if (it != pending.end()) {
        pending.erase(it);
        WritePending();
    }
}

void OnlineStore::WritePending() {
    Write(storage, kPendingItem, json(pending));
}
