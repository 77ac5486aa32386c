#pragma once
#include "desktop/DesktopNotifier.h"
#include "desktop/WindowFrontend.h"

class PendingMixer;
class WindowDriver;

// The window front end on SDL2, GLES 3.0, SDL_mixer and the desktop's notification service.
class DesktopFrontend : public WindowFrontend {
public:
    DesktopFrontend();
    ~DesktopFrontend() override;

    bool Notify(const std::string& title, const std::string& text) override;
    bool Open(const Options& options, std::string& error) override;
    int Run(FrameSession& session, std::vector<std::shared_ptr<const AudioClip>> clips,
            std::function<void()> commitStore) override;

private:
    DesktopNotifier notifier;
    std::string screenshotPath;
    // Outlive the engine's objects, which release their voices as they go.
    std::unique_ptr<WindowDriver> window;
    std::unique_ptr<PendingMixer> mixer;
};
