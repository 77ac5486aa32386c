#include "headless/HeadlessDriver.h"

#include "engine/RecordingAudio.h"
#include "platform/App.h"

#include <chrono>

void HeadlessDriver::Step(FrameSession& session) {
    // No clock when no one keeps the times: a verification runs a hundred thousand frames.
    const bool timed = session.KeepsTimes();
    const auto start =
        timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    FrameHooks hooks;
    hooks.pollEvents = [&session] { session.ApplyInputAlone(); };
    EngineCore::Get().RunFrame(step, hooks);
    if (audio) {
        audio->Advance(step);
    }
    const auto end = timed ? std::chrono::steady_clock::now() : start;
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
