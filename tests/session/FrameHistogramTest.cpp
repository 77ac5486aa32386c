#include "session/FrameHistogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The rank a sorted list of the samples gives, as the stats have always reported.
double SortedPercentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t k = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[k];
}
} // namespace

TEST(FrameHistogramTest, EmptyReportsZero) {
    FrameHistogram h;
    EXPECT_EQ(h.Percentile(0.5), 0.0);
    EXPECT_EQ(h.Count(), 0);
}

TEST(FrameHistogramTest, PercentilesMatchASortedListWithinTheBucketResolution) {
    struct Case {
        const char* name;
        std::vector<double> values;
    };
    std::vector<double> wide;
    for (int i = 0; i < 5000; ++i) {
        // Spread over five decades, as a windowed run's frames with stalls are.
        wide.push_back(std::pow(10.0, 1.0 + 4.0 * double((i * 7919) % 5000) / 5000.0));
    }
    const Case cases[] = {
        {"microseconds", {3, 9, 4, 4, 28, 5, 6, 4, 3, 16, 4, 5}},
        {"one value", {16667}},
        {"wide", wide},
        {"past the last bucket", {1e12, 5.0, 1e12}},
    };
    for (const Case& c : cases) {
        FrameHistogram h;
        for (const double v : c.values) {
            h.Add(v);
        }
        for (const double p : {0.0, 0.5, 0.99, 1.0}) {
            const double want = SortedPercentile(c.values, p);
            const double got = h.Percentile(p);
            // Exact to the microsecond below 2048 us, within 1.6 % above (the last bucket only
            // says "very long").
            const double tolerance = want < FrameHistogram::exactLimit ? 0.5 : want / 64.0;
            if (want < 1e10) {
                EXPECT_NEAR(got, want, tolerance) << c.name << " p" << p;
            } else {
                EXPECT_GT(got, 1e9) << c.name << " p" << p;
            }
        }
        EXPECT_EQ(h.Count(), int64_t(c.values.size())) << c.name;
    }
}

TEST(FrameHistogramTest, NegativeTimesCountAsZero) {
    FrameHistogram h;
    h.Add(-5.0);
    EXPECT_EQ(h.Percentile(1.0), 0.0);
}
