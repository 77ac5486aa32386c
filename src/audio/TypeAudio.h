#pragma once
#include <cstdint>

// The sound kinds the game can play; stored as a 32-bit integer.
enum class TypeAudio : int32_t {
    SoundMove = 0,
    SoundRotate = 1,
    SoundScore = 2,
    SoundClick = 3,
    SoundLose = 4,
    SoundBG = 5,
    SoundStop = 6,
    SoundDown = 7,
    SoundWaterDrop = 8
};
