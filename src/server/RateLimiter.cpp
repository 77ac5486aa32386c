/*
 * Grants or refuses requests by key from token buckets. Allow works under one mutex: it refills
 * the key's bucket for the time since its last call, then takes a token or reports the wait; Sweep
 * runs inside that lock once the table is large.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace {

// Past this many keys the full buckets are forgotten, so that a flood of addresses cannot
// grow the table without end.
constexpr size_t kSweepAt = 100000;

} // namespace

RateLimiter::RateLimiter(double perMinute, double burst)
    : perSecond(perMinute / 60.0), burst(burst) {}

bool RateLimiter::Allow(const std::string& key, int& retryAfter, Clock::time_point now) {
    const std::lock_guard lock(mutex);
    if (buckets.size() >= kSweepAt) {
        Sweep(now);
    }
    auto [found, added] = buckets.try_emplace(key, Bucket{burst, now});
    Bucket& bucket = found->second;
    if (!added) {
        const double seconds = std::chrono::duration<double>(now - bucket.at).count();
        bucket.tokens = std::min(burst, bucket.tokens + seconds * perSecond);
        bucket.at = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    // Rounded up so that a token is there after the wait: at 20 a minute with 0.5 tokens left, 0.5
    // / (1/3) = 1.5 gives 2 seconds.
    retryAfter = std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond)));
    return false;
}

// A full bucket behaves like a new one, so dropping it changes no answer.
void RateLimiter::Sweep(Clock::time_point now) {
    std::erase_if(buckets, [&](const auto& entry) {
        const double seconds = std::chrono::duration<double>(now - entry.second.at).count();
        return entry.second.tokens + seconds * perSecond >= burst;
    });
}
