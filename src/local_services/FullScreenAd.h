#pragma once
#include "local_services/Overlay.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <functional>
#include <string>

// An interstitial, a rewarded video or a placement ad: a full-screen overlay that plays for its
// time with a countdown and a close control, then ends by itself as watched. Closing is
// possible once `closableAfter` seconds have played (the close control or the back key).
class FullScreenAd : public Overlay {
public:
    struct Look {
        std::string headline;
        // Under the countdown; empty for none.
        std::string note;
        float seconds = 5.0f;
        float closableAfter = 0.0f;
        bool rewarded = false;
    };
    // `ended` is told whether the ad was watched to its end.
    FullScreenAd(const Look& look, int sortOrder, std::function<void(bool watched)> ended);

    bool Frame(const OverlayInput& input, float unscaledStep) override;
    bool EndAd(bool watched) override;

private:
    void Build(int sortOrder);
    void ShowTime();
    void Finish(bool watched);

    Look look;
    std::function<void(bool)> ended;
    float played = 0.0f;
    int shownSeconds = -1;
    bool closePressed = false;
    bool finished = false;

    SceneObject* closeControl = nullptr;
    SceneObject* closeWait = nullptr;
    Text* waitText = nullptr;
    Text* countdown = nullptr;
    Image* progress = nullptr;
    RectTransform* rollingBall = nullptr;
};
