#pragma once
// The top rows of each board, kept for a second: the board everyone reads changes far less
// often than it is read. Per process and short-lived, so no other process needs it; a process
// forgets it at once when it stores a run itself.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class BoardCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLife{1000};

    std::optional<std::string> Find(const std::string& key, Clock::time_point now = Clock::now());
    void Keep(const std::string& key, std::string body, Clock::time_point now = Clock::now());
    void Forget();

private:
    struct Entry {
        Clock::time_point at;
        std::string body;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};
