#pragma once
// Frame times in a fixed number of buckets, so a run of any length keeps the same memory:
// whole microseconds up to `exactLimit`, then 64 buckets per doubling (under 1.6 % apart).
#include <array>
#include <cstdint>

class FrameHistogram {
public:
    void Add(double micros);
    // The value at fraction `p` (0..1) of the samples, at its bucket's resolution; 0 when empty.
    double Percentile(double p) const;
    int64_t Count() const { return count; }

    static constexpr int exactLimit = 2048;
    static constexpr int subBuckets = 64;
    // Doublings above `exactLimit` up to about 2^31 us (35 minutes); longer frames share the last.
    static constexpr int doublings = 20;

private:
    static int Bucket(double micros);
    static double Value(int bucket);

    std::array<uint32_t, exactLimit + doublings * subBuckets> counts{};
    int64_t count = 0;
};
