#pragma once
// The start-up every driver shares, in its order: the build's settings, the input script and
// the seed; then, in the store the driver opens, the services, the session, the scenes, the
// boot, and silent audio until the driver has a device. A driver adds only what is its own (the
// data folder's lock and the window on the desktop; the page's storage, loop and mixer).
#include "config/CommandLine.h"
#include "engine/RecordingAudio.h"
#include "local_services/LocalNotifications.h"
#include "session/InputScript.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FrameObserver;
class GameSession;
class LocalServices;
class SavedPrefs;

class GameStartup {
public:
    explicit GameStartup(Options options);
    // Resets the engine core first: its objects release their voices and may touch the store as
    // they go, and it drops the services, before any of what they reach is freed.
    ~GameStartup();
    GameStartup(const GameStartup&) = delete;
    GameStartup& operator=(const GameStartup&) = delete;

    // The settings file (--settings, else the one `shipped` with the game), the input script
    // and the seed: 0, or the process exit code (2) after one line on stderr naming the bad file.
    int Prepare(const std::filesystem::path& shipped);
    // Takes the store; the services keep their data in `dataDir` (in memory when empty) and
    // show due notifications through `notifier` (logged when it has none). `adsFill`: the
    // options' ad mode unless a watched replay gives its own.
    LocalServices& OpenServices(std::unique_ptr<SavedPrefs> store,
                                const std::filesystem::path& dataDir,
                                LocalNotifications::Notifier notifier, bool adsFill);
    // The session (watched by `observer`, a recorder or a replay's player), the scenes, the boot.
    // `moreStats`: lines the session's stats end with (the online games').
    void Boot(FrameObserver* observer,
              std::function<std::vector<std::string>()> moreStats = nullptr);

    // The store into a core that was reset since it opened (a replay watched in between).
    void ReinstallStore();

    bool Booted() const { return session != nullptr; }
    GameSession& Session() { return *session; }
    RecordingAudio& Silent() { return silent; }

private:
    Options options;
    std::vector<ScriptAction> script;
    std::unique_ptr<SavedPrefs> store;
    std::unique_ptr<LocalServices> services;
    std::unique_ptr<GameSession> session;
    RecordingAudio silent;
};
