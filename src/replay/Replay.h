#pragma once
// One recorded session of the game, from its first frame to the game over of its last run:
// everything the simulation depends on, and what the run claims. The byte form is in
// ReplayCodec; docs/replay.md describes it.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the game gave at the game over: the verifier compares these.
struct ReplayClaims {
    int32_t score = 0;
    // Scored corners since the session's first frame.
    int64_t corners = 0;
    int32_t coins = 0;
    // ReplayDigest of the whole state at the game over.
    uint64_t digest = 0;

    bool operator==(const ReplayClaims&) const = default;
};

// One change of the platform input, applied in phase 2 of the simulation step `step`
// (the engine's frame count, 1 for the first frame).
struct ReplayInput {
    // AdWatched and AdClosed: the shown full-screen ad ended so (a script's doing). Entered: an
    // input field's edit ended.
    enum class Kind : uint8_t { Press, Release, Back, Resize, AdWatched, AdClosed, Entered };
    static constexpr uint8_t kKinds = 7;
    // Entered: the field's place among the engine's input fields, at most this.
    static constexpr uint16_t kMaxField = 255;
    // Entered: which accepted form of the promo code the text was (1 to 3), or 0 for any other
    // text. The code itself is never kept: replays are shared as links.
    static constexpr uint16_t kCodeForms = 3;
    uint32_t step = 0;
    Kind kind = Kind::Press;
    // Press and Release: the pointer on a grid of 256 x 256 cells over the window, column from
    // the left and row from the bottom. Resize: the window's size in pixels. Entered: the field
    // and the form of the code.
    uint16_t x = 0;
    uint16_t y = 0;

    bool operator==(const ReplayInput&) const = default;

    // The grid cell of a pointer coordinate, and the coordinate a cell stands for: the
    // recorder moves the live pointer there, so the run it plays and the one it keeps agree.
    static uint16_t CellOf(float pixels, float size) {
        const float cell = pixels / size * 256.0f;
        return cell <= 0.0f ? 0 : cell >= 255.0f ? 255 : uint16_t(cell);
    }
    static float CentreOf(uint16_t cell, float size) {
        return (float(cell) + 0.5f) * size / 256.0f;
    }
};

struct Replay {
    // The byte format, and the simulation whose results the claims are.
    static constexpr uint32_t kFormatVersion = 1;
    // 2: a control takes presses over at least a finger's size, sideways as well.
    static constexpr uint32_t kSimulationVersion = 2;
    static constexpr const char* kSimulationName = "hueroll";

    uint32_t formatVersion = kFormatVersion;
    uint32_t simulationVersion = kSimulationVersion;
    // The shared generator's state before the first frame.
    std::array<uint32_t, 4> generator{};
    // The fixed simulation step, seconds.
    float step = 1.0f / 60.0f;
    // The local ad service fills its requests (else it never does).
    bool adsFill = true;
    // Every saved value as the session found it, sorted by key.
    std::vector<std::pair<std::string, int32_t>> saved;
    // In step order.
    std::vector<ReplayInput> inputs;
    // Steps run, the last one being the game over's.
    uint32_t steps = 0;
    ReplayClaims claims;

    bool operator==(const Replay&) const = default;
};
