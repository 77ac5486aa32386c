#include "web/WebApp.h"

#include "mixer/MixerAudio.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "scenes/Sprites.h"
#include "session/GameSession.h"
#include "session/GameStartup.h"
#include "store/WebPrefs.h"
#include "web/LocalStorage.h"
#include "web/WebDriver.h"

#include <cstdio>

namespace {
// Packed with the build at this path of the page's file system.
constexpr const char* kSettingsPath = "/data/hueroll.settings";

Options WithStats(Options options) {
    // The page may ask for the stats at any moment (two fixed histograms).
    options.stats = true;
    return options;
}
} // namespace

WebApp::WebApp(Options o) : options(WithStats(std::move(o))) {}

WebApp::~WebApp() = default;

int WebApp::Start() {
    startup = std::make_unique<GameStartup>(options);
    if (const int code = startup->Prepare(kSettingsPath); code != 0) {
        return code;
    }
    storage = std::make_unique<LocalStorage>();
    auto store = std::make_unique<WebPrefs>(*storage);
    WebPrefs& prefs = *store;
    // The services' leaderboard and reminders stay in memory: the page has no file to keep them
    // in. Due reminders are logged.
    startup->Boot(std::move(store), {}, {});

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
    driver->SetLifecycle(
        [this, &prefs] {
            prefs.Commit();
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
    driver->Start(startup->Session());
    return 0;
}

std::string WebApp::Stats() const {
    std::string text;
    if (startup && startup->Booted()) {
        for (const std::string& line : startup->Session().StatsLines()) {
            text += line + "\n";
        }
    }
    return text;
}
