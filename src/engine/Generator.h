#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// xoshiro128**: small, fast, and the same sequence on every platform for a seed.
class Generator {
public:
    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
    void Seed(uint64_t seed) {
        // splitmix64 spreads any seed over the whole state.
        for (int i = 0; i < 4; i += 2) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            s[i] = uint32_t(z);
            s[i + 1] = uint32_t(z >> 32);
        }
    }

    // The whole state, for a replay to start where a run started.
    std::array<uint32_t, 4> State() const { return {s[0], s[1], s[2], s[3]}; }
    void SetState(const std::array<uint32_t, 4>& state) {
        for (int i = 0; i < 4; ++i) {
            s[i] = state[std::size_t(i)];
        }
    }

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x13198A2Eu};
};
