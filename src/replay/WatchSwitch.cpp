#include "replay/WatchSwitch.h"

#include "engine/MemoryPrefs.h"
#include "local_services/LocalServices.h"
#include "platform/Audio.h"
#include "platform/CoreLocal.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Random.h"
#include "replay/ReplayCodec.h"
#include "session/GameSession.h"

namespace {
Options ForReplays(Options options) {
    options.frames.reset();
    options.autoplay = false;
    return options;
}
} // namespace

WatchSwitch::WatchSwitch(GameStartup& startup, LocalServices& services, const Options& options,
                         std::function<void()> boot, float step)
    : game(startup), gameServices(services), watchOptions(ForReplays(options)),
      bootGame(std::move(boot)), step(step) {}

// A replay still showing goes before the game's start-up resets the core under it.
WatchSwitch::~WatchSwitch() {
    if (watching) {
        watching->startup.reset();
    }
}

std::string WatchSwitch::Watch(std::span<const uint8_t> bytes, std::function<void()> back) {
    std::string error;
    auto replay = ReplayCodec::Decode(bytes, error);
    if (!replay) {
        Log::Write("watch: " + error);
        return "This run cannot be played back";
    }
    // Its inputs are numbered in steps of its own length: at another, the run would differ.
    if (replay->step != step) {
        Log::Write("watch: the replay's step is not this game's");
        return "This run was recorded at another speed";
    }
    if (!picked && !watching) {
        picked = std::make_unique<Watched>();
        picked->replay = std::move(*replay);
        picked->back = std::move(back);
    }
    return "";
}

GameSession& WatchSwitch::Current() {
    return watching ? watching->startup->Session() : game.Session();
}

void WatchSwitch::ApplyInput(InputState& input) {
    Current().ApplyInput(input);
}

void WatchSwitch::AfterFrame(double workMicros) {
    Current().AfterFrame(workMicros);
    if (watching && watching->ended) {
        End();
    } else if (picked) {
        Begin();
    }
}

void WatchSwitch::Drawn(bool momentMoved) {
    Current().Drawn(momentMoved);
}

void WatchSwitch::FrameShown(double frameMicros) {
    Current().FrameShown(frameMicros);
}

bool WatchSwitch::Done() const {
    return !watching && game.Session().Done();
}

bool WatchSwitch::KeepsTimes() const {
    return game.Session().KeepsTimes();
}

// As `--replay` plays one: the replay's generator and saved values, services in memory.
void WatchSwitch::Begin() {
    watching = std::move(picked);
    gameCore = CoreGeneration();
    AudioBackend& audio = Audio();
    // The board closes as if the player had closed it, and the game's objects go while its
    // store is still the one they reach.
    gameServices.CloseOverlays();
    EngineCore::Reset();
    Random::SetState(watching->replay.generator);
    auto store = std::make_unique<MemoryPrefs>();
    for (const auto& [key, value] : watching->replay.saved) {
        store->SetInt(key, value);
    }
    watching->startup = std::make_unique<GameStartup>(watchOptions);
    LocalServices& services =
        watching->startup->OpenServices(std::move(store), {}, {}, watching->replay.adsFill);
    Watched& shown = *watching;
    watching->watch =
        std::make_unique<ReplayWatch>(watching->replay, services, [&shown] { shown.ended = true; });
    watching->startup->Boot(watching->watch.get());
    SetAudio(&audio);
    Log::Write("watch: a replay from the board");
}

void WatchSwitch::End() {
    AudioBackend& audio = Audio();
    const std::unique_ptr<Watched> ended = std::move(watching);
    // Its start-up resets the core first, while its viewer and store are still there.
    ended->startup.reset();
    // The game's state of this start (the n-th game over's ads) goes on as it was.
    ContinueCore(gameCore);
    game.ReinstallStore();
    bootGame();
    SetAudio(&audio);
    // Once the boot's scene is in: overlays are kept across loads, not built before them.
    if (ended->back) {
        MainThread::Post(std::move(ended->back));
    }
}
