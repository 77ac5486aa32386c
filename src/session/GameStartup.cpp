/*
 * Takes a driver's options through Prepare, OpenServices and Boot, each leaving in members what
 * the next one needs. Boot moves the parsed script into the session, so the script serves one
 * boot. The core is given plain pointers to the store and the silent audio, while this object
 * keeps owning them.
 */
#include "session/GameStartup.h"

#include "config/SettingsFile.h"
#include "engine/EngineCore.h"
#include "local_services/LocalServices.h"
#include "platform/Audio.h"
#include "platform/BuildSettings.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "scenes/GameScenes.h"
#include "session/GameSession.h"

#include <cstdio>

GameStartup::GameStartup(Options o) : options(std::move(o)) {}

GameStartup::~GameStartup() {
    EngineCore::Reset();
}

int GameStartup::Prepare(const std::filesystem::path& shipped) {
    const auto settings = SettingsFile::Load(
        options.settingsPath.empty() ? shipped : std::filesystem::path(options.settingsPath));
    if (!settings.Ok()) {
        std::fprintf(stderr, "%s\n", settings.error.c_str());
        return 2;
    }
    SetBuild(settings.settings);
    // Read after the settings are in force, so a bad script returns 2 with the build already set.
    if (!options.scriptPath.empty()) {
        auto loaded = InputScript::Load(options.scriptPath);
        if (!loaded.Ok()) {
            std::fprintf(stderr, "%s\n", loaded.error.c_str());
            return 2;
        }
        script = std::move(loaded.actions);
    }
    if (options.seed) {
        Random::Seed(*options.seed);
    }
    return 0;
}

LocalServices& GameStartup::OpenServices(std::unique_ptr<SavedPrefs> prefs,
                                         const std::filesystem::path& dataDir,
                                         LocalNotifications::Notifier notifier, bool adsFill) {
    store = std::move(prefs);
    // Installed before the services are built, so that preferences are in place by then.
    SetPrefs(store.get());
    services = std::make_unique<LocalServices>(
        LocalServices::Config{dataDir, adsFill, "You", std::move(notifier)});
    return *services;
}

void GameStartup::ReinstallStore() {
    SetPrefs(store.get());
}

void GameStartup::Boot(FrameObserver* observer,
                       std::function<std::vector<std::string>()> moreStats) {
    GameSession::Config config;
    config.services = services.get();
    config.observer = observer;
    config.moreStats = std::move(moreStats);
    config.frames = options.frames;
    config.script = std::move(script);
    config.stats = options.stats;
    // `dieAt`, `autoplayFrom` and `runs` have no effect unless autoplay is on.
    if (options.autoplay) {
        config.autoplay = AutoplayBot::Config{options.dieAt, options.autoplayFrom, options.runs};
    }
    // The session's constructor installs the services, so they are in the core before it boots.
    session = std::make_unique<GameSession>(std::move(config));
    RegisterGameScenes();
    EngineCore::Get().Boot();
    SetAudio(&silent);
}
