/*
 * Checks the engine's sine, cosine, arc sine and arc tangent against the C library. The sweeps
 * compute each reference in double and fold the error of every sample into one worst figure, which
 * is judged once at the end against a single last place. Zeros, infinities and NaN, where an error
 * in last places says little, get exact or near comparisons of their own.
 */
#include "engine/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Units in the last place of a float between ours and the C library's (computed in double,
// then rounded): our own double arithmetic rounded once to float is within one of it.
double UlpsApart(float ours, double reference) {
    // Equality is tested after rounding, but the error below is taken from the unrounded
    // reference. A neighbour of the rounded value can therefore still pass if the true value lies
    // between the two.
    const float ref = float(reference);
    if (ours == ref) {
        return 0.0;
    }
    const float ulp =
        std::nextafter(std::abs(ref), std::numeric_limits<float>::infinity()) - std::abs(ref);
    return std::abs(double(ours) - reference) / double(ulp);
}
} // namespace

TEST(PortableMath, SineAndCosineAgreeWithTheLibraryToALastPlace) {
    double worst = 0.0;
    for (int i = -200000; i <= 200000; ++i) {
        // Steps of 0.0005 cover about -100 to 100 densely, and every seventh sample is stretched
        // twentyfold to reach nearly 2000 either way.
        const float x = float(i) * 0.0005f * float(i % 7 == 0 ? 20 : 1);
        float s = 0.0f;
        float c = 0.0f;
        PortableMath::SinCos(x, s, c);
        // Near a zero the last place shrinks without end: there the error counts against 1.
        const double sr = std::sin(double(x));
        const double cr = std::cos(double(x));
        // The factor 1e7 makes the shared limit of 1.0 mean an absolute error of 1e-7 here.
        worst = std::max(worst, std::abs(sr) < 1e-3 ? std::abs(s - sr) * 1e7 : UlpsApart(s, sr));
        worst = std::max(worst, std::abs(cr) < 1e-3 ? std::abs(c - cr) * 1e7 : UlpsApart(c, cr));
        ASSERT_EQ(s, PortableMath::Sin(x));
        ASSERT_EQ(c, PortableMath::Cos(x));
    }
    EXPECT_LE(worst, 1.0);
    EXPECT_EQ(PortableMath::Sin(0.0f), 0.0f);
    EXPECT_EQ(PortableMath::Cos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(PortableMath::Sin(std::numeric_limits<float>::infinity())));
}

TEST(PortableMath, ArcSineAndArcTangentAgreeWithTheLibraryToALastPlace) {
    double worst = 0.0;
    for (int i = -100000; i <= 100000; ++i) {
        const float x = float(i) / 100000.0f;
        const double r = std::asin(double(x));
        worst = std::max(worst, std::abs(r) < 1e-3 ? std::abs(PortableMath::Asin(x) - r) * 1e7
                                                   : UlpsApart(PortableMath::Asin(x), r));
    }
    for (int i = -300; i <= 300; ++i) {
        // Steps of 7 from -300 pass from -6 to 1, so x is never zero here; the axis cases are in
        // the next test.
        for (int j = -300; j <= 300; j += 7) {
            const float y = float(i) * 0.37f;
            const float x = float(j) * 0.29f;
            const double r = std::atan2(double(y), double(x));
            const float ours = PortableMath::Atan2(y, x);
            worst =
                std::max(worst, std::abs(r) < 1e-3 ? std::abs(ours - r) * 1e7 : UlpsApart(ours, r));
        }
    }
    EXPECT_LE(worst, 1.0);
    EXPECT_TRUE(std::isnan(PortableMath::Asin(1.5f)));
}

TEST(PortableMath, ArcTangentOfZerosAndInfinitiesFollowsTheLibrary) {
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[][2] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f},
                              {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {-0.0f, -1.0f},
                              {inf, 1.0f},  {1.0f, inf},   {1.0f, -inf},  {-1.0f, -inf},
                              {inf, inf},   {-inf, -inf},  {inf, -inf},   {-0.0f, inf}};
    for (const auto& [y, x] : cases) {
        const float ours = PortableMath::Atan2(y, x);
        const float library = std::atan2(y, x);
        EXPECT_NEAR(ours, library, 1e-6f) << y << ", " << x;
        // A near comparison takes -0 and 0 as equal, so the sign is checked apart.
        EXPECT_EQ(std::signbit(ours), std::signbit(library)) << y << ", " << x;
    }
    EXPECT_TRUE(std::isnan(PortableMath::Atan2(std::nanf(""), 1.0f)));
}
