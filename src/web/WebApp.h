#pragma once
// The game in a browser page: options from the page's address, the store in the browser's
// storage, sound through SDL_mixer on the page's audio context, the loop on animation frames.
#include "config/CommandLine.h"

#include <memory>
#include <string>

class GameSession;
class LocalServices;
class LocalStorage;
class MixerAudio;
class RecordingAudio;
class MemoryPrefs;
struct Replay;
class ReplayRecorder;
class ReplayWatch;
class WebDriver;
class WebPrefs;

class WebApp {
public:
    explicit WebApp(Options options);
    ~WebApp();
    // Boots the game and hands the loop to the browser; 0, or 1 after one log line on failure
    // (the page then shows its message).
    int Start();

    WebDriver* Driver() const { return driver.get(); }
    // The session's "key: value" lines, for the page's tests and figures.
    std::string Stats() const;
    // The replay of the session's latest run in link text; empty before the first game over.
    std::string LastReplayLink() const;
    // The same, when that run made a new best score; else empty.
    std::string NewBestLink() const;

private:
    // The game as usual, recorded, on the browser's store.
    void SetUpPlay();
    // A replay the page was opened with (#replay=...), against a store of its own.
    void SetUpWatch();

    Options options;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<WebPrefs> prefs;
    std::unique_ptr<LocalServices> services;
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<Replay> watched;
    std::unique_ptr<MemoryPrefs> watchPrefs;
    std::unique_ptr<ReplayWatch> watch;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<RecordingAudio> silent;
    std::unique_ptr<WebDriver> driver;
    std::unique_ptr<MixerAudio> mixer;
};
