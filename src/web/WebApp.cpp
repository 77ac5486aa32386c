#include "web/WebApp.h"

#include "config/SettingsFile.h"
#include "engine/MemoryPrefs.h"
#include "engine/RecordingAudio.h"
#include "local_services/LocalServices.h"
#include "mixer/MixerAudio.h"
#include "platform/Audio.h"
#include "platform/BuildSettings.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RunTally.h"
#include "replay/LinkText.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWatch.h"
#include "scenes/GameScenes.h"
#include "scenes/Sprites.h"
#include "session/FixedStepClock.h"
#include "session/GameSession.h"
#include "store/WebPrefs.h"
#include "web/LocalStorage.h"
#include "web/WebDriver.h"

#include <emscripten.h>

#include <cstdio>

namespace {
// Packed with the build at this path of the page's file system.
constexpr const char* kSettingsPath = "/data/hueroll.settings";

GameSession::Config SessionConfig(const Options& options, LocalServices& services,
                                  FrameObserver& recorder) {
    GameSession::Config config;
    config.services = &services;
    config.observer = &recorder;
    config.frames = options.frames;
    // The page may ask for the stats at any moment (two fixed histograms).
    config.stats = true;
    if (options.autoplay) {
        config.autoplay = AutoplayBot::Config{options.dieAt, options.autoplayFrom, options.runs};
    }
    return config;
}
} // namespace

WebApp::WebApp(Options o) : options(std::move(o)) {}

WebApp::~WebApp() {
    driver.reset();
    // Drops the installed services with the objects, before the members that own them go.
    EngineCore::Reset();
}

int WebApp::Start() {
    const auto settings = SettingsFile::Load(kSettingsPath);
    if (!settings.Ok()) {
        std::fprintf(stderr, "%s\n", settings.error.c_str());
        return 1;
    }
    SetBuild(settings.settings);
    if (options.seed) {
        Random::Seed(*options.seed);
    }
    if (!options.replayPath.empty()) {
        std::string error;
        if (auto replay = ReplayFile::Load(options.replayPath, error)) {
            watched = std::make_unique<Replay>(std::move(*replay));
        } else {
            Log::Write("hueroll: " + error + "; the game starts as usual");
        }
    }
    if (watched) {
        SetUpWatch();
    } else {
        SetUpPlay();
    }
    RegisterGameScenes();
    EngineCore::Get().Boot();
    silent = std::make_unique<RecordingAudio>();
    SetAudio(silent.get());

    std::string error;
    driver = WebDriver::Open(error);
    if (!driver) {
        std::fprintf(stderr, "hueroll: %s\n", error.c_str());
        return 1;
    }
    RegisterSprites();
    // The page's audio context starts suspended; SDL resumes it on the first tap or key, and
    // the mixer has not run before then, so the loop starts from its beginning.
    mixer = MixerAudio::Open();
    if (mixer) {
        SetAudio(mixer.get());
    }
    if (watched) {
        driver->SetStep(watched->step);
    }
    driver->SetLifecycle(
        [this] {
            if (prefs) {
                prefs->Commit();
            }
            if (mixer) {
                mixer->Pause(true);
            }
            Log::Write("app: background");
        },
        [this] {
            if (mixer) {
                mixer->Pause(false);
            }
            Log::Write("app: foreground");
        });
    driver->Start(*session);
    return 0;
}

void WebApp::SetUpPlay() {
    storage = std::make_unique<LocalStorage>();
    prefs = std::make_unique<WebPrefs>(*storage);
    SetPrefs(prefs.get());
    // The services' leaderboard and reminders stay in memory: the page has no file to keep them
    // in. Due reminders are logged.
    services = std::make_unique<LocalServices>(
        LocalServices::Config{{}, options.ads == AdsMode::Fill, "You", {}});
    recorder = std::make_unique<ReplayRecorder>(FixedStepClock::kStep, options.ads == AdsMode::Fill,
                                                prefs.get());
    session = std::make_unique<GameSession>(SessionConfig(options, *services, *recorder));
    SetRunTally(recorder.get());
}

// The browser's store is never opened: watching changes no saved value. A tap or the back
// gesture ends it: the page opens again without the replay, on the player's own game.
void WebApp::SetUpWatch() {
    watchPrefs = std::make_unique<MemoryPrefs>();
    for (const auto& [key, value] : watched->saved) {
        watchPrefs->SetInt(key, value);
    }
    SetPrefs(watchPrefs.get());
    Random::SetState(watched->generator);
    services =
        std::make_unique<LocalServices>(LocalServices::Config{{}, watched->adsFill, "You", {}});
    watch = std::make_unique<ReplayWatch>(*watched, *services, [] {
        // clang-format off
        EM_ASM({ location.replace(location.pathname + location.search); });
        // clang-format on
    });
    session = std::make_unique<GameSession>(SessionConfig(options, *services, *watch));
}

std::string WebApp::Stats() const {
    std::string text;
    if (session) {
        for (const std::string& line : session->StatsLines()) {
            text += line + "\n";
        }
    }
    return text;
}

std::string WebApp::LastReplayLink() const {
    if (!recorder || !recorder->Last()) {
        return "";
    }
    return LinkText::Encode(ReplayCodec::Encode(*recorder->Last()));
}

std::string WebApp::NewBestLink() const {
    return recorder && recorder->LastWasBest() ? LastReplayLink() : std::string();
}
