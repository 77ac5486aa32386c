#pragma once
#include "platform/Engine.h"

// Shows the bottom banner on its first frame; the game never hides, reloads or destroys it.
class AdScript : public Behaviour {
public:
    const char* ClassName() const override { return "AdScript"; }
    void OnFirstFrame() override;

private:
    void showBannerAd();
};
