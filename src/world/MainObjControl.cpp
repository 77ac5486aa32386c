#include "world/MainObjControl.h"

#include "platform/Assert.h"
#include "platform/Time.h"

Ref<MainObjControl> MainObjControl::main;

void MainObjControl::OnCreate() {
    Time::SetTargetFrameRate(60);
    // Also clears a pause that was on when the scene was reloaded.
    Time::SetScale(1.0f);
    main = Ref<MainObjControl>(this);
}

MainObjControl* MainObjControl::Instant() {
    return main.Get();
}

MainObjControl& MainObjControl::Current() {
    MainObjControl* registry = main.Get();
    HUEROLL_ASSERT(registry, "no run scene registry");
    return *registry;
}
