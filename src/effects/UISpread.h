#pragma once
// A delayed grow-and-fade on scaled time: after `delayStart`, uniform scale and opacity go from
// their "from" to their "to" values over `Duration`; when `repeating` it then plays back the
// other way, and so on.
#include "platform/Engine.h"
#include "platform/Ui.h"

class UISpread : public Behaviour {
public:
    const char* ClassName() const override { return "UISpread"; }
    std::span<const NamedOperation> Operations() const override;
    void OnFirstFrame() override;
    void OnFrame() override;

    bool DoneAnimate() const { return t >= Duration; }
    // Freezes the animation where it is.
    void StopAction();
    // Starts again from the delay.
    void Reset();
    // The graphic keeps its r, g, b.
    void SetOpacity(float opacity);
    bool EnableAnimating() const { return enableAnimating; }
    void EnableAnimating(bool value) { enableAnimating = value; }

    float Duration = 0.6f;
    // The running clock: the delay first, then the animation.
    float t = 0.0f;
    float delayStart = 0.0f;
    float fromScale = 1.0f;
    float toScale = 1.0f;
    float fromOpacity = 1.0f;
    float toOpacity = 1.0f;
    bool repeating = false;
    // The UI graphic on this object, found on set-up.
    Graphic* image = nullptr;
    bool enableAnimating = true;
    Vec3 frSc{1.0f};
    Vec3 toSc{1.0f};
    // The start delay is over.
    bool starting = false;

private:
    void SetUp();
    void Advance(float step);
};
