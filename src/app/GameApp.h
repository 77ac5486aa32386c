#pragma once
#include "app/CommandLine.h"

#include <filesystem>

// Sets up the store, the services and the scenes from the options, runs the chosen driver,
// and prints what --stats and --dump-prefs ask for at exit.
class GameApp {
public:
    explicit GameApp(Options options) : options(std::move(options)) {}
    // The process exit code.
    int Run();

private:
    std::filesystem::path DataDir() const;
    std::filesystem::path SettingsPath() const;
    int RunWindowed(class GameSession& session, class SqlitePrefs& prefs);

    Options options;
};
