/*
 * Draws from the one generator held by the engine, so seeding it or restoring its state affects
 * all later draws here.
 */
#include "platform/Random.h"

#include "engine/EngineImpl.h"

namespace {
Generator& Shared() {
    return EngineCore::Get().Internals().random;
}
} // namespace

namespace Random {
void Seed(uint64_t seed) {
    Shared().Seed(seed);
}
std::array<uint32_t, 4> State() {
    return Shared().State();
}
void SetState(const std::array<uint32_t, 4>& state) {
    Shared().SetState(state);
}
// 24 random bits over 2^24 - 1 steps, so that both 0 and 1 come out.
float Value() {
    return float(Shared().Next() >> 8) / float((1u << 24) - 1u);
}
float Range(float a, float b) {
    return a + (b - a) * Value();
}
int Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Multiply and shift scale a 32-bit draw to the span, with b excluded: Range(2, 5) on a draw
    // of 2^31 gives 2 + 1 = 3.
    return int(int64_t(a) + int64_t((uint64_t(Shared().Next()) * span) >> 32));
}
} // namespace Random
