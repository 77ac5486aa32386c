/*
 * Builds and tears down the scene that the world tests share, and gives them helpers to step time,
 * start a run and count sounds. Boot resets the engine and the global state around it, seeds the
 * random numbers, loads the scene and runs one frame. The sound player is added last. TearDown
 * puts the engine, camera, log and state back for the next test.
 */
#include "world/RunWorld.h"

#include "audio/MainAudio.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "scenes/MainScene.h"
#include "world/MainState.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
std::shared_ptr<const AudioClip> NamedClip(const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(441, 0.0f);
    return clip;
}

Template SoundPlayer() {
    return Template([](Transform* parent) -> SceneObject& {
        SceneObject& o = Objects::Create("Sound", parent);
        MainAudio& player = o.Add<MainAudio>();
        player.listInputAudio = {{TypeAudio::SoundScore, NamedClip("score")},
                                 {TypeAudio::SoundDown, NamedClip("down")},
                                 {TypeAudio::SoundStop, NamedClip("stop")},
                                 {TypeAudio::SoundBG, NamedClip("bg")}};
        return o;
    });
}
} // namespace

void RunWorld::Boot(uint64_t seed) {
    EngineCore::Reset();
    // A test may call Boot again, so values stored by the earlier run are dropped here.
    prefs = MemoryPrefs();
    SetPrefs(&prefs);
    SetAudio(&audio);
    Log::SetSink([](std::string_view) {});
    MainState::SetState(MainState::State::Home);
    // Seeded before the scene is built, so the same seed gives the same road.
    Random::Seed(seed);
    Scenes::Register("MainScene", BuildMainScene);
    EngineCore::Get().Boot();
    Frame();
    audio.ClearEvents();
    // After the load, so that it is not swept away with the old scene.
    Objects::Spawn(SoundPlayer());
}

void RunWorld::TearDown() {
    EngineCore::Reset();
    Camera::SetMain(nullptr);
    Log::SetSink({});
    MainState::SetState(MainState::State::Home);
}

void RunWorld::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

void RunWorld::Seconds(float seconds) {
    // The small subtraction absorbs rounding: 0.2 s is 12 frames, and a quotient a hair above 12
    // would otherwise round up to 13.
    Frames(int(std::ceil(seconds / kStep - 1e-3f)));
}

Color RunWorld::BallColor() {
    return Player().playerMat->GetColor("_Color");
}

void RunWorld::StartRun() {
    MainState::SetState(MainState::State::Ingame);
    Player().StartRoutine(Player().Go());
    Cam().allow = true;
}

void RunWorld::StartTestRun() {
    // Set before the run starts, so Go sees the flag from its first step.
    Player().isTest = true;
    StartRun();
}

int RunWorld::Plays(const std::string& clip) const {
    const auto& events = audio.Events();
    return int(std::count_if(events.begin(), events.end(), [&](const RecordingAudio::Event& e) {
        return e.kind == RecordingAudio::EventKind::Play && e.clip == clip;
    }));
}
