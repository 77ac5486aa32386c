/*
 * Joins the window driver, the mixer and the notifier into one front end. Open has to succeed
 * before Run, which uses the window unchecked. Run makes the mixer, registers it as the audio
 * output and gives the driver callbacks that pause, resume and poll it while the frames run.
 */
#include "desktop/DesktopFrontend.h"

#include "desktop/WindowDriver.h"
#include "mixer/PendingMixer.h"
#include "platform/Audio.h"

DesktopFrontend::DesktopFrontend() = default;

// Defined here because the header only declares WindowDriver and PendingMixer, and unique_ptr
// needs the complete types to delete them.
DesktopFrontend::~DesktopFrontend() = default;

bool DesktopFrontend::Notify(const std::string& title, const std::string& text) {
    return notifier.Show(title, text);
}

bool DesktopFrontend::Open(const Options& options, std::string& error) {
    screenshotPath = options.screenshotPath;
    // A screenshot is taken at the window's full resolution.
    window = WindowDriver::Open({options.width, options.height, options.fullscreen,
                                 screenshotPath.empty(), options.frameRate},
                                error);
    if (window) {
        window->SetStep(options.step);
    }
    return window != nullptr;
}

int DesktopFrontend::Run(FrameSession& session, std::vector<std::shared_ptr<const AudioClip>> clips,
                         std::function<void()> commitStore) {
    // The device opens (and the clips are made) while the first frames are drawn.
    mixer = std::make_unique<PendingMixer>(std::move(clips));
    SetAudio(mixer.get());
    window->SetLifecycle(
        [this, commitStore = std::move(commitStore)] {
            commitStore();
            mixer->Pause(true);
        },
        [this] { mixer->Pause(false); });
    window->SetEachFrame([this] { mixer->Poll(); });
    return window->Run(session, screenshotPath);
}

WindowFrontend* HuerollWindowFrontend() {
    return new DesktopFrontend();
}
