#pragma once
// Token buckets by key (an address or a player id): `burst` requests at once, refilled at
// `perMinute`. Per process: with several processes behind a balancer each keeps its own.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perMinute, double burst);
    // True when `key` may go on now; otherwise `retryAfter` is the whole seconds to wait.
    bool Allow(const std::string& key, int& retryAfter, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0.0;
        Clock::time_point at;
    };
    void Sweep(Clock::time_point now);

    double perSecond = 0.0;
    double burst = 0.0;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};
