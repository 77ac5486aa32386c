#include "headless/HeadlessDriver.h"

#include "engine/RecordingAudio.h"
#include "platform/App.h"
#include "platform/Time.h"

#include <chrono>

void HeadlessDriver::Step(FrameSession& session) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = Time::ThreadCpuSeconds();
    FrameHooks hooks;
    hooks.pollEvents = [&session] {
        InputState& input = EngineCore::Get().Input();
        input.pointerPressed = false;
        input.pointerReleased = false;
        input.backPressed = false;
        session.ApplyInput(input);
    };
    EngineCore::Get().RunFrame(step, hooks);
    if (audio) {
        audio->Advance(step);
    }
    session.AfterFrame((Time::ThreadCpuSeconds() - cpuStart) * 1e6);
    // Nothing to show: the whole frame is our work.
    const auto end = std::chrono::steady_clock::now();
    session.FrameShown(std::chrono::duration<double, std::micro>(end - start).count());
}

void HeadlessDriver::Run(FrameSession& session) {
    while (!session.Done() && !App::QuitRequested()) {
        Step(session);
    }
}
