/*
 * Rebuilds the recorded start in a reset process, runs the session headless for the replay's step
 * count, and sets the resulting claims beside the recorded ones. Preferences, audio, services and
 * the tally listener are locals whose addresses are handed out, so they must outlive the run.
 */
#include "replay/ReplayVerifier.h"

#include "engine/MemoryPrefs.h"
#include "engine/RecordingAudio.h"
#include "headless/HeadlessDriver.h"
#include "local_services/LocalServices.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/RunTally.h"
#include "replay/ReplayDigest.h"
#include "replay/ReplayPlayer.h"
#include "scenes/GameScenes.h"
#include "session/GameSession.h"

ReplayVerdict ReplayVerifier::Verify(const Replay& replay, const Limits& limits) {
    ReplayVerdict verdict;
    verdict.claimed = replay.claims;
    // Refused before any reset, so a replay that is too long leaves the process as it was.
    if (replay.steps > limits.maxSteps) {
        verdict.error = "replay: " + std::to_string(replay.steps) + " steps, over the bound of " +
                        std::to_string(limits.maxSteps);
        return verdict;
    }
    EngineCore::Reset();
    App::ResetQuit();
    ResetGameProcessState();
    MemoryPrefs prefs;
    for (const auto& [key, value] : replay.saved) {
        prefs.SetInt(key, value);
    }
    SetPrefs(&prefs);
    RecordingAudio silent;
    SetAudio(&silent);
    {
        LocalServices services({{}, replay.adsFill, "You", {}});
        ReplayPlayer player(replay, services);
        GameSession::Config config;
        config.services = &services;
        config.frames = replay.steps;
        config.observer = &player;
        GameSession session(std::move(config));
        SetRunTally(&player);
        RegisterGameScenes();
        // Set before Boot, so that draws made from the boot onwards come from the recorded state.
        Random::SetState(replay.generator);
        EngineCore::Get().Boot();
        HeadlessDriver(replay.step, &silent).Run(session);
        verdict.stepsRun = uint32_t(EngineCore::Get().FrameCount());
        verdict.tallied = player.Claims().has_value();
        // The fallback is computed even when the player has claims, so it needs the session and
        // the scene objects still there, ahead of the reset below.
        verdict.simulated = player.Claims().value_or(ReplayDigest::Claims(session));
        EngineCore::Reset();
    }
    ResetGameProcessState();
    return verdict;
}
