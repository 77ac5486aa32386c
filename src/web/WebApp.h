#pragma once
// The game in a browser page: options from the page's address, the store in the browser's
// storage, sound through SDL_mixer on the page's audio context, the loop on animation frames.
#include "config/CommandLine.h"
#include "session/StartSteps.h"

#include <memory>
#include <string>

class GameStartup;
class ReplayRecorder;
class ReplayWatch;
class WebPrefs;
struct Replay;
class LocalServices;
class LocalStorage;
class PendingMixer;
class RemoteGames;
class WatchSwitch;
class WebDriver;

class WebApp {
public:
    explicit WebApp(Options options);
    ~WebApp();
    // Boots the game in short tasks and then hands the loop to the browser. The page hears of
    // the outcome (Module.huerollStarted): 0, or the exit code after one log line on failure (2
    // for a bad settings file, as on the desktop; the page then shows its message).
    void Start();
    // The start's next slice, in a task the page queued (Module.huerollSoon).
    void Continue();

    WebDriver* Driver() const { return driver.get(); }
    // The session's "key: value" lines, for the page's tests and figures.
    std::string Stats() const;
    // The replay of the session's latest run in link text; empty before the first game over.
    std::string LastReplayLink() const;
    // The same, when that run made a new best score; else empty.
    std::string NewBestLink() const;
    // From the page at a gesture: the sound device may open now (the page's audio may start only
    // from one).
    void OpenSound();

private:
    // The replay the page was opened with, if any, and the game for it or the player's.
    void SetUpGame();
    // The window and its renderer, which FinishWindow waits for: 0, or the exit code after one
    // log line.
    int OpenWindow();
    int FinishWindow();
    // Sound, the page's lifecycle and the loop on animation frames.
    void StartLoop();
    // The game as usual, recorded, on the browser's store: the store and the services on it
    // first, the rest in the next slice.
    void OpenPlayStore();
    void SetUpPlay();
    // A replay the page was opened with (#replay=...), against a store of its own.
    void SetUpWatch();
    // The game's session on the recorder, at the start and after a replay from the board.
    void BootPlay();
    // Some of the clips' synthesis, between frames; true while some is left.
    bool MakeSomeSound();

    Options options;
    // Members go in reverse: the window first, then the engine's objects with the start-up
    // (releasing their voices into the mixer, which outlives them), then the storage.
    std::unique_ptr<LocalStorage> storage;
    // The browser's store while playing; none while watching.
    WebPrefs* prefs = nullptr;
    // The start-up's services while playing, from OpenPlayStore.
    LocalServices* playServices = nullptr;
    std::unique_ptr<Replay> watched;
    std::unique_ptr<PendingMixer> mixer;
    // Outlive the session that reports to them.
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<ReplayWatch> watch;
    // The online games while playing; they outlive the services that reach them.
    std::unique_ptr<RemoteGames> online;
    std::unique_ptr<GameStartup> startup;
    // While playing: the frames the driver runs, the game's or a replay's from the board.
    std::unique_ptr<WatchSwitch> frames;
    std::unique_ptr<WebDriver> driver;
    StartSteps steps;
};
