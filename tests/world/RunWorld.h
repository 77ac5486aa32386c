#pragma once
// The real run scene without the screens: registry, road, glass pool, arrows, ball, shatter pool
// and camera, plus a sound player whose clips are named after their kinds and a recording audio
// backend. Nothing here scores or ends a run: tests that reach a corner test use TestGame.
#include "actors/BoomControl.h"
#include "actors/CameraController.h"
#include "actors/PlayerControl.h"
#include "engine/EngineCore.h"
#include "engine/MemoryPrefs.h"
#include "engine/RecordingAudio.h"
#include "world/ArrowControl.h"
#include "world/ColorBlockControl.h"
#include "world/MainObjControl.h"
#include "world/RoadControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class RunWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override { Boot(1); }
    void TearDown() override;

    // A fresh engine with the run scene built and its first frame run.
    void Boot(uint64_t seed);
    static void Frame(float step = kStep) { EngineCore::Get().RunFrame(step); }
    static void Frames(int count);
    // Whole frames of kStep covering `seconds`.
    static void Seconds(float seconds);

    static MainObjControl& Registry() { return *MainObjControl::Instant(); }
    static RoadControl& Road() { return *Registry().roadCrt; }
    static ArrowControl& Arrows() { return *Registry().arrowCrt; }
    static PlayerControl& Player() { return *Registry().playerCrt; }
    static ColorBlockControl& Glass() { return *Registry().colorBlockCrt; }
    static BoomControl& Booms() { return *Registry().boomControl; }
    static CameraController& Cam() { return *Registry().camCrt; }
    static Transform& Ball() { return Player().GetTransform(); }
    static Color BallColor();

    // What the home screen's start does, minus the HUD.
    void StartRun();
    // The ball's isTest: corners are neither tested nor scored, so no screen is needed.
    void StartTestRun();
    int Plays(const std::string& clip) const;

    MemoryPrefs prefs;
    RecordingAudio audio;
};
