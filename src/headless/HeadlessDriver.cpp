#include "headless/HeadlessDriver.h"

#include "engine/RecordingAudio.h"
#include "platform/App.h"

#include <chrono>

void HeadlessDriver::Step(FrameSession& session) {
    const auto start = std::chrono::steady_clock::now();
    FrameHooks hooks;
    hooks.pollEvents = [&session] { session.ApplyInputAlone(); };
    EngineCore::Get().RunFrame(step, hooks);
    if (audio) {
        audio->Advance(step);
    }
    const auto end = std::chrono::steady_clock::now();
    const double micros = std::chrono::duration<double, std::micro>(end - start).count();
    session.AfterFrame(micros);
    // Nothing to show: the whole frame is our work.
    session.FrameShown(micros);
}

void HeadlessDriver::Run(FrameSession& session) {
    while (!session.Done() && !App::QuitRequested()) {
        Step(session);
    }
}
