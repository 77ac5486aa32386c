#include "server/BoardCache.h"

std::optional<std::string> BoardCache::Find(const std::string& key, Clock::time_point now) {
    const std::lock_guard lock(mutex);
    const auto found = entries.find(key);
    if (found == entries.end() || now - found->second.at >= kLife) {
        return std::nullopt;
    }
    return found->second.body;
}

void BoardCache::Keep(const std::string& key, std::string body, Clock::time_point now) {
    const std::lock_guard lock(mutex);
    // Keys are a board and a limit: a few hundred at most, and today's replace yesterday's.
    if (entries.size() > 1000) {
        entries.clear();
    }
    entries[key] = Entry{now, std::move(body)};
}

void BoardCache::Forget() {
    const std::lock_guard lock(mutex);
    entries.clear();
}
