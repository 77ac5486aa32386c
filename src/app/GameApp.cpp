#include "app/GameApp.h"

#include "app/WindowModule.h"
#include "config/SettingsFile.h"
#include "config/TextFile.h"
#include "engine/EngineCore.h"
#include "engine/MemoryPrefs.h"
#include "engine/RecordingAudio.h"
#include "headless/HeadlessDriver.h"
#include "local_services/LocalServices.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/BuildSettings.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/RunTally.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWatch.h"
#include "replay/VerifyCommand.h"
#include "scenes/Clips.h"
#include "scenes/GameScenes.h"
#include "scenes/Sprites.h"
#include "session/FixedStepClock.h"
#include "session/GameSession.h"
#include "session/InputScript.h"
#include "store/DataDirLock.h"
#include "store/SqlitePrefs.h"

#include <cstdio>
#include <cstdlib>
#include <future>

GameApp::GameApp(Options options) : options(std::move(options)) {}

GameApp::~GameApp() = default;

std::filesystem::path GameApp::DataDir() const {
    if (!options.dataDir.empty()) {
        return options.dataDir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "hueroll";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "hueroll";
}

std::filesystem::path GameApp::SettingsPath() const {
    return options.settingsPath.empty() ? std::filesystem::path(HUEROLL_DEFAULT_SETTINGS)
                                        : std::filesystem::path(options.settingsPath);
}

namespace {
GameSession::Config SessionConfig(const Options& options, std::vector<ScriptAction> script,
                                  LocalServices& services, FrameObserver& recorder) {
    GameSession::Config config;
    config.services = &services;
    config.observer = &recorder;
    config.frames = options.frames;
    config.script = std::move(script);
    config.stats = options.stats;
    if (options.autoplay) {
        config.autoplay = AutoplayBot::Config{options.dieAt, options.autoplayFrom, options.runs};
    }
    return config;
}

void PrintLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        std::printf("%s\n", line.c_str());
    }
}
} // namespace

int GameApp::Run() {
    const auto settings = SettingsFile::Load(SettingsPath());
    if (!settings.Ok()) {
        std::fprintf(stderr, "%s\n", settings.error.c_str());
        return 2;
    }
    SetBuild(settings.settings);
    if (!options.verifyPath.empty()) {
        return VerifyCommand::Run(options.verifyPath);
    }
    std::vector<ScriptAction> script;
    if (!options.scriptPath.empty()) {
        auto loaded = InputScript::Load(options.scriptPath);
        if (!loaded.Ok()) {
            std::fprintf(stderr, "%s\n", loaded.error.c_str());
            return 2;
        }
        script = std::move(loaded.actions);
    }
    if (!options.replayPath.empty()) {
        return Watch(std::move(script));
    }
    if (options.seed) {
        Random::Seed(*options.seed);
    }

    // A second instance would overwrite the first one's progress: it does not start.
    const DataDirLock lock(DataDir());
    if (lock.GetStatus() == DataDirLock::Status::TakenByAnother) {
        std::fprintf(stderr,
                     "hueroll: the data folder %s is in use by another instance of the game\n",
                     DataDir().c_str());
        return 1;
    }
    // The UI pictures are painted while the window opens (after the module's load, which the
    // painting's page faults would slow down).
    std::future<PaintedSprites> sprites;
    if (!options.headless) {
        std::string error;
        frontend = WindowModule::Load(error);
        if (!frontend) {
            std::fprintf(stderr, "hueroll: cannot open a window without its module (%s)\n",
                         error.c_str());
            return 1;
        }
        sprites = std::async(std::launch::async, PaintSprites);
    }
    SqlitePrefs prefs(DataDir());
    SetPrefs(&prefs);
    // Headless runs log due notifications, so that they repeat exactly.
    LocalServices::Config serviceConfig{DataDir(), options.ads == AdsMode::Fill, "You", {}};
    if (frontend) {
        serviceConfig.notifier = [this](const std::string& title, const std::string& text) {
            return frontend->Notify(title, text);
        };
    }
    LocalServices services(std::move(serviceConfig));
    ReplayRecorder recorder(options.headless ? float(options.dt) : FixedStepClock::kStep,
                            options.ads == AdsMode::Fill, &prefs);
    GameSession session(SessionConfig(options, std::move(script), services, recorder));
    SetRunTally(&recorder);
    RegisterGameScenes();
    EngineCore::Get().Boot();

    int code = 0;
    // Plays nothing: headless, and in a window without an audio device.
    RecordingAudio silent;
    SetAudio(&silent);
    if (options.headless) {
        App::SetUrlOpener(
            [](std::string_view url) { Log::Write("open url: " + std::string(url)); });
        HeadlessDriver(float(options.dt), &silent).Run(session);
    } else {
        code = RunWindowed(session, prefs, sprites);
    }
    prefs.Flush();
    if (options.stats) {
        PrintLines(session.StatsLines());
    }
    if (options.dumpPrefs) {
        for (const auto& [key, value] : prefs.All()) {
            // A key from a hand-edited store may hold anything, a NUL or a terminal escape.
            std::printf("%s=%d\n", TextFile::Escape(key).c_str(), value);
        }
    }
    if (!options.recordPath.empty() && !Record(recorder)) {
        code = 1;
    }
    // Objects release their voices and may touch the store as they go: the core drops the
    // services only after its objects, and before any of them is freed here.
    EngineCore::Reset();
    return code;
}

// The run as it was played, in the window, against a store of its own: nothing on disk changes.
int GameApp::Watch(std::vector<ScriptAction> script) {
    std::string error;
    const auto replay = ReplayFile::Load(options.replayPath, error);
    if (!replay) {
        std::fprintf(stderr, "hueroll: %s\n", error.c_str());
        return 2;
    }
    frontend = WindowModule::Load(error);
    if (!frontend) {
        std::fprintf(stderr, "hueroll: cannot open a window without its module (%s)\n",
                     error.c_str());
        return 1;
    }
    auto sprites = std::async(std::launch::async, PaintSprites);
    MemoryPrefs prefs;
    for (const auto& [key, value] : replay->saved) {
        prefs.SetInt(key, value);
    }
    SetPrefs(&prefs);
    Random::SetState(replay->generator);
    LocalServices services({{}, replay->adsFill, "You", {}});
    ReplayWatch watch(*replay, services, [] { App::Quit(); });
    GameSession session(SessionConfig(options, std::move(script), services, watch));
    RegisterGameScenes();
    EngineCore::Get().Boot();
    RecordingAudio silent;
    SetAudio(&silent);
    const WindowFrontend::Options window{options.windowWidth, options.windowHeight,
                                         options.fullscreen, options.screenshotPath, replay->step};
    int code = 0;
    if (!frontend->Open(window, error)) {
        std::fprintf(stderr, "hueroll: no display available (%s)\n", error.c_str());
        code = 1;
    } else {
        RegisterSprites(sprites.get());
        code = frontend->Run(session, Clips::All(), [] {});
    }
    if (options.stats) {
        PrintLines(session.StatsLines());
    }
    EngineCore::Reset();
    return code;
}

bool GameApp::Record(const ReplayRecorder& recorder) const {
    if (!recorder.Last()) {
        std::fprintf(stderr, "hueroll: no run ended, so no replay for %s\n",
                     options.recordPath.c_str());
        return false;
    }
    std::string error;
    if (!ReplayFile::Save(options.recordPath, *recorder.Last(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

int GameApp::RunWindowed(GameSession& session, SqlitePrefs& prefs,
                         std::future<PaintedSprites>& sprites) {
    std::string error;
    const WindowFrontend::Options window{options.windowWidth, options.windowHeight,
                                         options.fullscreen, options.screenshotPath};
    if (!frontend->Open(window, error)) {
        std::fprintf(stderr, "hueroll: no display available (%s)\n", error.c_str());
        return 1;
    }
    RegisterSprites(sprites.get());
    return frontend->Run(session, Clips::All(), [&prefs] { prefs.Commit(); });
}
