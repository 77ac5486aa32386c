#include "engine/PortableMath.h"

#include <cmath>

namespace {
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;
// pi / 2 in two parts: the first has trailing zero bits, so k * kHalfPiHigh is exact for the
// quadrant counts a float angle can have (|k| < 2^20) and the reduction loses nothing.
constexpr double kHalfPiHigh = 1.5707963267341256141662597656;
constexpr double kHalfPiLow = 6.077100506506192601e-11;

// Taylor series about 0 for |r| <= pi / 4, summed by Horner's rule; the first term left out is
// below 1e-16. The coefficients are 1/n! with alternating signs, folded by the compiler.
double SinSeries(double r) {
    constexpr double c[] = {
        -1.0 / 6.0,        1.0 / 120.0,        -1.0 / 5040.0,         1.0 / 362880.0,
        -1.0 / 39916800.0, 1.0 / 6227020800.0, -1.0 / 1307674368000.0};
    const double r2 = r * r;
    double sum = c[6];
    for (int i = 5; i >= 0; --i) {
        sum = sum * r2 + c[i];
    }
    return r + r * r2 * sum;
}

double CosSeries(double r) {
    constexpr double c[] = {
        -1.0 / 2.0,       1.0 / 24.0,        -1.0 / 720.0,         1.0 / 40320.0,
        -1.0 / 3628800.0, 1.0 / 479001600.0, -1.0 / 87178291200.0, 1.0 / 20922789888000.0};
    const double r2 = r * r;
    double sum = c[7];
    for (int i = 6; i >= 0; --i) {
        sum = sum * r2 + c[i];
    }
    return 1.0 + r2 * sum;
}

void Reduce(double x, double& sine, double& cosine) {
    const double k = std::nearbyint(x / kHalfPi);
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const double s = SinSeries(r);
    const double c = CosSeries(r);
    switch (int(std::fmod(k, 4.0) + 4.0) % 4) {
    case 0:
        sine = s;
        cosine = c;
        break;
    case 1:
        sine = c;
        cosine = -s;
        break;
    case 2:
        sine = -s;
        cosine = -c;
        break;
    default:
        sine = -c;
        cosine = s;
        break;
    }
}

// atan for x >= 0: two halvings of the angle (atan x = 2 atan(x / (1 + sqrt(1 + x^2)))) bring
// any argument under tan(pi/16), where the odd series is below 1e-16 after eleven terms.
double AtanPositive(double x) {
    constexpr double c[] = {1.0,        -1.0 / 3.0,  1.0 / 5.0,  -1.0 / 7.0,
                            1.0 / 9.0,  -1.0 / 11.0, 1.0 / 13.0, -1.0 / 15.0,
                            1.0 / 17.0, -1.0 / 19.0, 1.0 / 21.0, -1.0 / 23.0};
    bool inverted = false;
    if (x > 1.0) {
        x = 1.0 / x;
        inverted = true;
    }
    for (int i = 0; i < 2; ++i) {
        x = x / (1.0 + std::sqrt(1.0 + x * x));
    }
    const double x2 = x * x;
    double sum = c[11];
    for (int i = 10; i >= 0; --i) {
        sum = sum * x2 + c[i];
    }
    const double angle = 4.0 * x * sum;
    return inverted ? kHalfPi - angle : angle;
}
} // namespace

namespace PortableMath {
void SinCos(float radians, float& sine, float& cosine) {
    if (!std::isfinite(radians)) {
        sine = cosine = std::nanf("");
        return;
    }
    double s = 0.0;
    double c = 0.0;
    Reduce(double(radians), s, c);
    sine = float(s);
    cosine = float(c);
}

float Sin(float radians) {
    float s = 0.0f;
    float c = 0.0f;
    SinCos(radians, s, c);
    return s;
}

float Cos(float radians) {
    float s = 0.0f;
    float c = 0.0f;
    SinCos(radians, s, c);
    return c;
}

float Asin(float x) {
    if (!(x >= -1.0f && x <= 1.0f)) {
        return std::nanf("");
    }
    const double d = double(x);
    // 1 - x^2 as (1 - x)(1 + x): exact near the ends, where the square would cancel.
    return Atan2(float(d), float(std::sqrt((1.0 - d) * (1.0 + d))));
}

float Atan2(float y, float x) {
    if (std::isnan(y) || std::isnan(x)) {
        return std::nanf("");
    }
    const double dy = double(y);
    const double dx = double(x);
    if (dx == 0.0 && dy == 0.0) {
        // As the C library: the signs pick 0, pi or their negatives.
        const double base = std::signbit(x) ? kPi : 0.0;
        return float(std::signbit(y) ? -base : base);
    }
    if (std::isinf(dx) || std::isinf(dy)) {
        const double fx = std::isinf(dx) ? (dx > 0 ? 1.0 : -1.0) : 0.0;
        const double fy = std::isinf(dy) ? (dy > 0 ? 1.0 : -1.0) : std::copysign(0.0, dy);
        return fx == 0.0 ? float(fy * kHalfPi) : Atan2(float(fy), float(fx));
    }
    const double ax = std::abs(dx);
    const double ay = std::abs(dy);
    double angle = ax >= ay ? AtanPositive(ay / ax) : kHalfPi - AtanPositive(ax / ay);
    if (dx < 0.0) {
        angle = kPi - angle;
    }
    return float(std::signbit(y) ? -angle : angle);
}
} // namespace PortableMath
