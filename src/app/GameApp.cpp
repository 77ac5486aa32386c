#include "app/GameApp.h"

#include "app/WindowModule.h"
#include "config/TextFile.h"
#include "engine/MemoryPrefs.h"
#include "headless/HeadlessDriver.h"
#include "local_services/LocalServices.h"
#include "online/CurlTransport.h"
#include "online/RecordedRun.h"
#include "online/RemoteGames.h"
#include "platform/App.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RunTally.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWatch.h"
#include "replay/VerifyCommand.h"
#include "replay/WatchSwitch.h"
#include "scenes/Clips.h"
#include "scenes/Sprites.h"
#include "session/FixedStepClock.h"
#include "session/GameSession.h"
#include "session/GameStartup.h"
#include "store/DataDirLock.h"
#include "store/SqlitePrefs.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>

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

namespace {
// With a server address, the world board in place of the device's own.
// The board's rows play in `watch`.
std::unique_ptr<RemoteGames> OnlineGames(const Options& options, LocalServices& services,
                                         const ReplayRecorder& recorder, SqlitePrefs& prefs,
                                         WatchSwitch& watch) {
    if (options.server.empty()) {
        return nullptr;
    }
    auto online = std::make_unique<RemoteGames>(
        RemoteGames::Dependencies{services.DeviceGames(), services.Store(), services.Overlays(),
                                  services.Store(), std::make_unique<CurlTransport>(options.server),
                                  RecordedRun(recorder), "You", watch.Watcher(), &prefs});
    services.UseGames(*online, [&online = *online] { online.Frame(); });
    return online;
}

void PrintLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        std::printf("%s\n", line.c_str());
    }
}
} // namespace

int GameApp::Run() {
    // Held until the store has closed with the start-up's end; the recorder outlives the
    // session that reports to it, and the online games the services that reach them.
    std::optional<DataDirLock> lock;
    std::optional<ReplayRecorder> recorder;
    std::unique_ptr<RemoteGames> online;
    GameStartup startup(options);
    if (const int code = startup.Prepare(HUEROLL_DEFAULT_SETTINGS); code != 0) {
        return code;
    }
    if (!options.verifyPath.empty()) {
        return VerifyCommand::Run(options.verifyPath);
    }
    if (!options.replayPath.empty()) {
        return Watch(startup);
    }
    // A second instance would overwrite the first one's progress: it does not start.
    lock.emplace(DataDir());
    if (lock->GetStatus() == DataDirLock::Status::TakenByAnother) {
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
    auto store = std::make_unique<SqlitePrefs>(DataDir());
    SqlitePrefs& prefs = *store;
    // Headless runs log due notifications, so that they repeat exactly.
    LocalNotifications::Notifier notifier;
    if (frontend) {
        notifier = [this](const std::string& title, const std::string& text) {
            return frontend->Notify(title, text);
        };
    }
    const bool adsFill = options.ads == AdsMode::Fill;
    LocalServices& services =
        startup.OpenServices(std::move(store), DataDir(), std::move(notifier), adsFill);
    const float step = options.headless ? float(options.dt) : FixedStepClock::kStep;
    recorder.emplace(step, adsFill, &prefs);
    // Each boot of the game (again after a replay watched from the board) has a recorder of its
    // own, in the same place: what reads it keeps reading the latest.
    const auto boot = [&] {
        SetRunTally(&*recorder);
        if (online) {
            startup.Boot(&*recorder, [&online] { return online->StatsLines(); });
        } else {
            startup.Boot(&*recorder);
        }
    };
    WatchSwitch frames(
        startup, services, options,
        [&] {
            recorder.emplace(step, adsFill, &prefs);
            boot();
        },
        step);
    services.WatchBest(frames.Watcher(), &prefs);
    online = OnlineGames(options, services, *recorder, prefs, frames);
    boot();

    int code = 0;
    if (options.headless) {
        App::SetUrlOpener(
            [](std::string_view url) { Log::Write("open url: " + std::string(url)); });
        // Plays nothing.
        HeadlessDriver(step, &startup.Silent()).Run(frames);
    } else {
        code = RunWindowed(frames, prefs, sprites);
    }
    prefs.Flush();
    if (options.stats) {
        PrintLines(frames.Current().StatsLines());
    }
    if (options.dumpPrefs) {
        for (const auto& [key, value] : prefs.All()) {
            // A key from a hand-edited store may hold anything, a NUL or a terminal escape.
            std::printf("%s=%d\n", TextFile::Escape(key).c_str(), value);
        }
    }
    if (!options.recordPath.empty() && !Record(*recorder)) {
        code = 1;
    }
    return code;
}

// The run as it was played, in the window, against a store of its own: nothing on disk changes.
int GameApp::Watch(GameStartup& startup) {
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
    auto prefs = std::make_unique<MemoryPrefs>();
    for (const auto& [key, value] : replay->saved) {
        prefs->SetInt(key, value);
    }
    Random::SetState(replay->generator);
    LocalServices& services = startup.OpenServices(std::move(prefs), {}, {}, replay->adsFill);
    ReplayWatch watch(*replay, services, [] { App::Quit(); });
    startup.Boot(&watch);
    GameSession& session = startup.Session();
    const WindowFrontend::Options window{options.windowWidth, options.windowHeight,
                                         options.fullscreen,  options.screenshotPath,
                                         replay->step,        options.frameRate};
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
    // The viewer ends before the start-up resets the core under it.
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

int GameApp::RunWindowed(FrameSession& session, SqlitePrefs& prefs,
                         std::future<PaintedSprites>& sprites) {
    std::string error;
    const WindowFrontend::Options window{options.windowWidth,   options.windowHeight,
                                         options.fullscreen,    options.screenshotPath,
                                         FixedStepClock::kStep, options.frameRate};
    if (!frontend->Open(window, error)) {
        std::fprintf(stderr, "hueroll: no display available (%s)\n", error.c_str());
        return 1;
    }
    RegisterSprites(sprites.get());
    return frontend->Run(session, Clips::All(), [&prefs] { prefs.Commit(); });
}
