#pragma once
// Vector and colour types shared by every layer, and the approximate comparisons the game
// relies on.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
// RGBA, each channel 0..1.
using Color = glm::vec4;

// Approximate vector equality: squared length of the difference below 1e-10.
bool ApproxEqual(Vec3 a, Vec3 b);

// Linear interpolation with the fraction clamped to [0, 1]. Inline: routines call them on
// every step.
inline float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (1.0f < t ? 1.0f : t);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Color LerpColor(Color a, Color b, float t) {
    return a + (b - a) * Clamp01(t);
}

// Rotations are Euler angles in degrees (world y up, +z forward, +x right, left-handed),
// applied z, then x, then y.
Quat QuatFromEuler(Vec3 degrees);
// The local turn, under a parent turned `parentWorld`, that sets world Euler angles `degrees`:
// normalize(inverse(parentWorld) * QuatFromEuler(degrees)).
Quat LocalTurnFromEuler(Quat parentWorld, Vec3 degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 EulerFromQuat(Quat q);
// Rotation by `degrees` about `axis`, clockwise seen from the positive end of the axis.
Quat QuatAngleAxis(float degrees, Vec3 axis);

// Coin arithmetic saturates at the 32-bit limits instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b);
