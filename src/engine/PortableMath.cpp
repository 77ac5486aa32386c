#include "engine/PortableMath.h"

#include <cmath>

namespace {
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;
// pi / 2 in two parts: the first has trailing zero bits, so k * kHalfPiHigh is exact for the
// quadrant counts a float angle can have (|k| < 2^20) and the reduction loses nothing.
constexpr double kHalfPiHigh = 1.5707963267341256141662597656;
constexpr double kHalfPiLow = 6.077100506506192601e-11;

// Taylor series about 0 for |r| <= pi / 4, to far below a float's last place.
double SinSeries(double r) {
    const double r2 = r * r;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 8; ++n) {
        term *= -r2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double CosSeries(double r) {
    const double r2 = r * r;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 8; ++n) {
        term *= -r2 / double((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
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
// any argument under tan(pi/8), where the odd series converges fast.
double AtanPositive(double x) {
    bool inverted = false;
    if (x > 1.0) {
        x = 1.0 / x;
        inverted = true;
    }
    for (int i = 0; i < 2; ++i) {
        x = x / (1.0 + std::sqrt(1.0 + x * x));
    }
    const double x2 = x * x;
    double power = x;
    double sum = x;
    for (int n = 1; n <= 12; ++n) {
        power *= -x2;
        sum += power / double(2 * n + 1);
    }
    sum *= 4.0;
    return inverted ? kHalfPi - sum : sum;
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
