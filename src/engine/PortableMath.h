#pragma once
// Sine, cosine, arc sine and arc tangent computed from additions, products, quotients and
// square roots only, which IEEE 754 rounds the same way on every build: the C libraries of
// the desktop and the browser may differ in the last bit, and a rotation that differs in one
// bit is a replay that does not repeat. Accurate to about one unit in the last place of a
// float.
namespace PortableMath {
float Sin(float radians);
float Cos(float radians);
// Both at once, for one reduction of the angle.
void SinCos(float radians, float& sine, float& cosine);
float Asin(float x);
float Atan2(float y, float x);
} // namespace PortableMath
