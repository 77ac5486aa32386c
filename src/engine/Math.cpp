#include "platform/Math.h"

#include "engine/PortableMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

bool ApproxEqual(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

namespace {
// The same turns come back frame after frame (the ball's spin, the arrows' quarter turns, the
// Euler angles of every reset): the latest answers are kept, keyed by the arguments' exact
// bits, so that a repeat costs a compare and gives the very same quaternion.
template <size_t N> class TurnMemo {
public:
    using Key = std::array<uint32_t, N>;
    static Key KeyOf(const std::array<float, N>& values) {
        Key key{};
        std::memcpy(key.data(), values.data(), sizeof(values));
        return key;
    }
    const Quat* Find(const Key& key) const {
        const Entry& e = entries[Slot(key)];
        return e.used && e.key == key ? &e.value : nullptr;
    }
    void Keep(const Key& key, Quat value) { entries[Slot(key)] = {key, value, true}; }

private:
    struct Entry {
        Key key;
        Quat value;
        bool used;
    };
    static size_t Slot(const Key& key) {
        static constexpr uint32_t kMix[4] = {0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du, 0x27D4EB2Fu};
        uint32_t mixed = 0;
        for (size_t i = 0; i < N; ++i) {
            mixed ^= key[i] * kMix[i % 4];
        }
        return mixed >> 28;
    }
    std::array<Entry, 16> entries{};
};
thread_local TurnMemo<4> turns;
// Whole Euler sets, apart from single turns: a set's three turns would evict each other.
thread_local TurnMemo<4> eulerTurns;
// World Euler sets under a parent's turn: an arrow's quarter turns under its unit.
thread_local TurnMemo<7> localTurns;
} // namespace

// The left-handed turn by a positive angle has the same matrix as the right-handed formula on
// the same coordinates: y 90 takes +x to -z, x 90 takes +y to +z, z 90 takes +y to -x.
// The half angle's sine and cosine are ours: GLM's angleAxis calls the C library's.
Quat QuatAngleAxis(float degrees, Vec3 axis) {
    const auto key = TurnMemo<4>::KeyOf({degrees, axis.x, axis.y, axis.z});
    if (const Quat* known = turns.Find(key)) {
        return *known;
    }
    float s = 0.0f;
    float c = 0.0f;
    PortableMath::SinCos(glm::radians(degrees) * 0.5f, s, c);
    const Quat turn(c, glm::normalize(axis) * s);
    turns.Keep(key, turn);
    return turn;
}

Quat QuatFromEuler(Vec3 degrees) {
    const auto key = TurnMemo<4>::KeyOf({0.0f, degrees.x, degrees.y, degrees.z});
    if (const Quat* known = eulerTurns.Find(key)) {
        return *known;
    }
    const Quat turn = QuatAngleAxis(degrees.y, {0.0f, 1.0f, 0.0f}) *
                      QuatAngleAxis(degrees.x, {1.0f, 0.0f, 0.0f}) *
                      QuatAngleAxis(degrees.z, {0.0f, 0.0f, 1.0f});
    eulerTurns.Keep(key, turn);
    return turn;
}

Quat LocalTurnFromEuler(Quat parentWorld, Vec3 degrees) {
    const auto key = TurnMemo<7>::KeyOf({parentWorld.w, parentWorld.x, parentWorld.y, parentWorld.z,
                                         degrees.x, degrees.y, degrees.z});
    if (const Quat* known = localTurns.Find(key)) {
        return *known;
    }
    const Quat turn = glm::normalize(glm::inverse(parentWorld) * QuatFromEuler(degrees));
    localTurns.Keep(key, turn);
    return turn;
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // Rounding can land exactly on 360 after the shift.
    return d >= 360.0f ? 0.0f : d;
}
} // namespace

Vec3 EulerFromQuat(Quat q) {
    // R = Ry * Rx * Rz; m[col][row] in GLM.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = PortableMath::Asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = PortableMath::Atan2(m[2][0], m[2][2]);
        z = PortableMath::Atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = PortableMath::Atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return int32_t(sum);
}
