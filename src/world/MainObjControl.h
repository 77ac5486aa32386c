#pragma once
#include "platform/Engine.h"

class ColorControl;
class BoomControl;
class RoadControl;
class PlayerControl;
class CameraController;
class ColorBlockControl;
class ArrowControl;

// The run scene's registry of its controllers. Runs before every other behaviour of the scene so
// that their creation steps can reach it; the scene fills the seven references.
class MainObjControl : public Behaviour {
public:
    const char* ClassName() const override { return "MainObjControl"; }
    int ExecutionOrder() const override { return -300; }
    void OnCreate() override;

    // The registry of the current run scene; read it at the moment of use, never keep it.
    static MainObjControl* Instant();
    // The registry where the caller cannot go on without one: its absence fails loudly.
    static MainObjControl& Current();

    ColorControl* colorControl = nullptr;
    BoomControl* boomControl = nullptr;
    RoadControl* roadCrt = nullptr;
    PlayerControl* playerCrt = nullptr;
    CameraController* camCrt = nullptr;
    ColorBlockControl* colorBlockCrt = nullptr;
    ArrowControl* arrowCrt = nullptr;

private:
    // Replaced by the next scene's registry; reads empty once this one is destroyed.
    static Ref<MainObjControl> main;
};
