#pragma once
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <functional>

// The full-screen fade that covers every screen change: it darkens, runs its callback at full
// cover and clears again, on unscaled time so it also runs while the game is paused.
class FaderControl : public Behaviour {
public:
    using Callback0 = std::function<void()>;

    const char* ClassName() const override { return "FaderControl"; }

    // Starts a fade of its own; `fn` (may be empty) runs once at full cover. Neither cancels
    // nor queues other fades.
    void Fade(Callback0 fn);
    void Reset();

    // Scene settings: the image drawn above every screen (its rgb is kept) and the length of
    // each half of the fade in unscaled seconds.
    Image* image = nullptr;
    float durationFade = 0.2f;

private:
    Routine StartFade(Callback0 fn);
    void SetActive(bool isActive);
    void SetAlpha(Color color, float alpha);
};
