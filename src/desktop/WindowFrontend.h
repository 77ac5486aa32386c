#pragma once
// What the game binary asks of its window: the window with its renderer, the audio device and
// the desktop's notifications. Their libraries load only with the module that implements this,
// which the binary opens when it shows a window, so a headless run maps none of them.
#include "platform/Audio.h"
#include "session/FixedStepClock.h"
#include "session/FrameSession.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class WindowFrontend {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        // With a path, the last frame is saved there as PNG, at the window's full resolution.
        std::string screenshotPath;
        // The simulation step (a replay's own when watching one).
        float step = FixedStepClock::kStep;
        // Frames a second to pace at; 0: the game's own target.
        int frameRate = 0;
    };

    virtual ~WindowFrontend() = default;

    // False when it could not be shown.
    virtual bool Notify(const std::string& title, const std::string& text) = 0;
    // False, with `error` saying why, when there is no display or no GLES 3.0 context.
    virtual bool Open(const Options& options, std::string& error) = 0;
    // Opens the audio device for `clips` while the first frames are drawn, and runs frames
    // until the session is done or the app quits; `commitStore` runs as the app leaves the
    // foreground. The process exit code.
    virtual int Run(FrameSession& session, std::vector<std::shared_ptr<const AudioClip>> clips,
                    std::function<void()> commitStore) = 0;
};

// The module's entry point, looked up by this name: a new front end, owned by the caller.
extern "C" WindowFrontend* HuerollWindowFrontend();
