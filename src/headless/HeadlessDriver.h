#pragma once
#include "session/FrameSession.h"

class RecordingAudio;

// Runs frames at a fixed step with no window, GL or audio device until the session is done
// or the game quits. The UI is laid out (for hit tests) but not drawn.
class HeadlessDriver {
public:
    HeadlessDriver(float step, RecordingAudio* audio) : step(step), audio(audio) {}
    // One frame: platform input is only what the session adds.
    void Step(FrameSession& session);
    void Run(FrameSession& session);

private:
    float step;
    RecordingAudio* audio;
};
