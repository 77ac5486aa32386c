/*
 * Sorts frame times into buckets that are exact at first and then widen with the value, and reads
 * percentiles back from the counts. Bucket and Value must mirror each other, or percentiles come
 * out on the wrong scale.
 */
#include "session/FrameHistogram.h"

#include <algorithm>
#include <cmath>

int FrameHistogram::Bucket(double micros) {
    const double v = std::max(0.0, micros);
    if (v < exactLimit) {
        // 2047.6 rounds to 2048, which would already be the first coarse bucket.
        return std::min(int(std::lround(v)), exactLimit - 1);
    }
    int exponent = 0;
    const double mantissa = std::frexp(v / exactLimit, &exponent); // [0.5, 1), exponent >= 1
    if (exponent > doublings) {
        return exactLimit + doublings * subBuckets - 1;
    }
    // For 3000 us the quotient 1.465 gives exponent 1 and sub 29, so bucket 2077; Value turns that
    // back into 2992.
    const int sub = std::min(int((mantissa * 2.0 - 1.0) * subBuckets), subBuckets - 1);
    return exactLimit + (exponent - 1) * subBuckets + sub;
}

double FrameHistogram::Value(int bucket) {
    if (bucket < exactLimit) {
        return bucket;
    }
    const int doubling = (bucket - exactLimit) / subBuckets;
    const int sub = (bucket - exactLimit) % subBuckets;
    // The middle of the bucket.
    return std::ldexp(double(exactLimit), doubling) * (1.0 + (sub + 0.5) / subBuckets);
}

void FrameHistogram::Add(double micros) {
    ++counts[size_t(Bucket(micros))];
    ++count;
}

double FrameHistogram::Percentile(double p) const {
    if (count == 0) {
        return 0.0;
    }
    // The same rank a sorted list of the samples would give.
    const int64_t rank = std::min(count - 1, int64_t(std::llround(p * double(count - 1))));
    int64_t seen = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        seen += counts[i];
        // The rank counts from 0, so its sample is reached once more than `rank` samples are seen.
        if (seen > rank) {
            return Value(int(i));
        }
    }
    return Value(int(counts.size()) - 1);
}
