#include "web/WebApp.h"

#include "engine/MemoryPrefs.h"
#include "local_services/LocalServices.h"
#include "mixer/PendingMixer.h"
#include "online/RecordedRun.h"
#include "online/RemoteGames.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RunTally.h"
#include "replay/LinkText.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWatch.h"
#include "replay/WatchSwitch.h"
#include "scenes/Clips.h"
#include "scenes/SpritePainting.h"
#include "session/FixedStepClock.h"
#include "session/GameSession.h"
#include "session/GameStartup.h"
#include "session/StartSteps.h"
#include "store/WebPrefs.h"
#include "web/FetchTransport.h"
#include "web/LocalStorage.h"
#include "web/WebDriver.h"

#include <cstdio>
#include <emscripten.h>
#include <memory>

namespace {
// Packed with the build at this path of the page's file system.
constexpr const char* kSettingsPath = "/data/hueroll.settings";
// The start's work per task: under the 50 ms a page's task may take on a phone four times slower
// than this machine.
constexpr double kSliceMs = 5.0;
// A UI picture's rows painted per piece: a few thousand pixels.
constexpr int kSpriteRows = 16;
// The pieces painted before the renderer's programs are waited for: time for their links.
constexpr int kPiecesWhileLinking = 12;

// The start's exit code for a failure, after its one log line.
int Failed(const std::string& error) {
    std::fprintf(stderr, "hueroll: %s\n", error.c_str());
    return 1;
}

Options WithStats(Options options) {
    // The page may ask for the stats at any moment (two fixed histograms).
    options.stats = true;
    return options;
}
} // namespace

WebApp::WebApp(Options o) : options(WithStats(std::move(o))), steps(emscripten_get_now) {}

WebApp::~WebApp() = default;

void WebApp::Start() {
    startup = std::make_unique<GameStartup>(options);
    steps.Add([this] { return startup->Prepare(kSettingsPath); });
    steps.Add([this] {
        SetUpGame();
        return 0;
    });
    // The store's open and the rest of the game's set-up are a slice each.
    steps.Add([this] {
        if (!watched) {
            SetUpPlay();
        }
        return 0;
    });
    steps.Add([this] { return OpenWindow(); });
    // Painted while the GPU builds the renderer's programs, and then the pipelines of their
    // first draws, which the first frame would otherwise wait for.
    auto painting = std::make_shared<SpritePainting>();
    steps.Add([painting, pieces = kPiecesWhileLinking]() mutable {
        return pieces-- > 0 && painting->PaintSome(kSpriteRows) ? StartSteps::again : 0;
    });
    steps.Add([this] { return FinishWindow(); });
    steps.Add([painting] { return painting->PaintSome(kSpriteRows) ? StartSteps::again : 0; });
    steps.Add([this] {
        StartLoop();
        return 0;
    });
    Continue();
}

void WebApp::Continue() {
    const int code = steps.RunSlice(kSliceMs);
    if (code == StartSteps::again) {
        // clang-format off
        EM_ASM({ Module.huerollSoon(); });
        // clang-format on
        return;
    }
    // clang-format off
    EM_ASM({ if (Module.huerollStarted) Module.huerollStarted($0); }, code);
    // clang-format on
}

void WebApp::SetUpGame() {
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
        OpenPlayStore();
    }
}

int WebApp::OpenWindow() {
    std::string error;
    driver = WebDriver::Open(error);
    return driver ? 0 : Failed(error);
}

int WebApp::FinishWindow() {
    std::string error;
    return driver->FinishRenderer(error) ? 0 : Failed(error);
}

void WebApp::StartLoop() {
    // The device opens at the page's first gesture (before it, the page's audio could not
    // start), and the loop starts there from its beginning; until then the voices are recorded
    // and the clips made between frames.
    mixer = std::make_unique<PendingMixer>();
    SetAudio(mixer.get());
    driver->SetEachFrame([this] { mixer->Poll(); });
    driver->SetIdle([this] { return MakeSomeSound(); });
    if (watched) {
        driver->SetStep(watched->step);
    }
    driver->SetLifecycle(
        [this] {
            if (prefs) {
                prefs->Commit();
            }
            mixer->Pause(true);
            Log::Write("app: background");
        },
        [this] {
            mixer->Pause(false);
            Log::Write("app: foreground");
        });
    if (frames) {
        driver->Start(*frames);
    } else {
        driver->Start(startup->Session());
    }
}

void WebApp::OpenPlayStore() {
    storage = std::make_unique<LocalStorage>();
    auto store = std::make_unique<WebPrefs>(*storage);
    prefs = store.get();
    // The services' leaderboard and reminders stay in memory: the page has no file to keep them
    // in. Due reminders are logged.
    playServices = &startup->OpenServices(std::move(store), {}, {}, options.ads == AdsMode::Fill);
}

void WebApp::SetUpPlay() {
    LocalServices& services = *playServices;
    const bool adsFill = options.ads == AdsMode::Fill;
    recorder = std::make_unique<ReplayRecorder>(FixedStepClock::kStep, adsFill, prefs);
    // After a replay watched from the board, the game starts again with a recorder of its own,
    // in the same place: what reads it keeps reading the latest.
    frames = std::make_unique<WatchSwitch>(
        *startup, services, options,
        [this, adsFill] {
            *recorder = ReplayRecorder(FixedStepClock::kStep, adsFill, prefs);
            BootPlay();
        },
        FixedStepClock::kStep);
    // The world board of the server that serves the page; the waiting runs and the account
    // are kept in the page's storage.
    online = std::make_unique<RemoteGames>(
        RemoteGames::Dependencies{services.DeviceGames(), services.Store(), services.Overlays(),
                                  *storage, std::make_unique<FetchTransport>(),
                                  RecordedRun(*recorder), "You", frames->Watcher(), prefs});
    services.UseGames(*online, [&online = *online] { online.Frame(); });
    BootPlay();
}

void WebApp::BootPlay() {
    SetRunTally(recorder.get());
    startup->Boot(recorder.get(), [this] { return online->StatsLines(); });
}

// The browser's store is never opened: watching changes no saved value. A tap or the back
// gesture ends it: the page opens again without the replay, on the player's own game.
void WebApp::SetUpWatch() {
    auto store = std::make_unique<MemoryPrefs>();
    for (const auto& [key, value] : watched->saved) {
        store->SetInt(key, value);
    }
    Random::SetState(watched->generator);
    LocalServices& services = startup->OpenServices(std::move(store), {}, {}, watched->adsFill);
    watch = std::make_unique<ReplayWatch>(*watched, services, [] {
        // clang-format off
        EM_ASM({ location.replace(location.pathname + location.search); });
        // clang-format on
    });
    startup->Boot(watch.get());
}

void WebApp::OpenSound() {
    if (mixer) {
        mixer->Open();
    }
}

bool WebApp::MakeSomeSound() {
    // A few milliseconds of synthesis at a time, well inside what a page may hold its thread;
    // a one-shot clip is one piece.
    constexpr double sliceMs = 4.0;
    constexpr std::size_t samples = 2048;
    const double start = emscripten_get_now();
    for (const auto& clip : Clips::All()) {
        while (!clip->Made()) {
            if (emscripten_get_now() - start > sliceMs) {
                return true;
            }
            clip->MakeSome(samples);
        }
    }
    return false;
}

std::string WebApp::Stats() const {
    std::string text;
    if (startup && startup->Booted()) {
        const GameSession& session = frames ? frames->Current() : startup->Session();
        for (const std::string& line : session.StatsLines()) {
            text += line + "\n";
        }
        if (frames) {
            text += std::string("watching: ") + (frames->Watching() ? "yes" : "no") + "\n";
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
