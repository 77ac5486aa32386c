#pragma once
#include "config/CommandLine.h"
#include "scenes/Sprites.h"

#include <filesystem>
#include <future>
#include <memory>

class FrameSession;
class GameStartup;
class ReplayRecorder;
class SqlitePrefs;
class WindowFrontend;

// Sets up the store, the services and the scenes from the options, runs the chosen driver,
// and prints what --stats and --dump-prefs ask for at exit.
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    // The process exit code.
    int Run();

private:
    std::filesystem::path DataDir() const;
    // --replay: watch a recorded run in the window, against a store of its own.
    int Watch(GameStartup& startup);
    // --record: the last run's replay to its file; false, with a line, when there is none.
    bool Record(const ReplayRecorder& recorder) const;
    int RunWindowed(FrameSession& session, SqlitePrefs& prefs,
                    std::future<PaintedSprites>& sprites);

    Options options;
    // Outlives the engine's objects, which release their voices as they go.
    std::unique_ptr<WindowFrontend> frontend;
};
