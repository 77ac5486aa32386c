/*
 * Animates a UI object's scale and graphic alpha between timed keys. Play rewinds and enlists the
 * animation with the engine, AdvanceAnimations steps the enlisted ones whose objects are active,
 * and Advance clears the playing flag at the last key, which gets the entry erased.
 */
#include "platform/UiAnimation.h"

#include "engine/EngineImpl.h"

#include <algorithm>

void UiAnimation::Play() {
    playing = !keys.empty();
    time = 0.0f;
    auto& playingList = EngineCore::Get().Internals().playingAnimations;
    // A replay while still listed must not add a second entry, or the animation would be stepped
    // twice a frame.
    if (playing && std::find(playingList.begin(), playingList.end(), this) == playingList.end()) {
        playingList.push_back(this);
    }
    Advance(0.0f);
}

void UiAnimation::Advance(float step) {
    if (!playing) {
        return;
    }
    time += step;
    const AnimationKey* a = &keys.front();
    const AnimationKey* b = &keys.back();
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        if (time >= keys[i].time && time <= keys[i + 1].time) {
            a = &keys[i];
            b = &keys[i + 1];
            break;
        }
    }
    // Keys at 0 and 0.2 with time 0.05 give t = 0.25. A single key has span 0 and takes t = 1,
    // avoiding a division by zero.
    const float span = b->time - a->time;
    const float t =
        time >= keys.back().time ? 1.0f : (span > 0.0f ? (time - a->time) / span : 1.0f);
    GetTransform().SetLocalScale(Lerp(a->scale, b->scale, t));
    if (auto* g = Owner().Get<Graphic>()) {
        g->color.a = Lerp(a->alpha, b->alpha, t);
    }
    if (time >= keys.back().time) {
        playing = false;
    }
}

void EngineCore::Impl::AdvanceAnimations() {
    // By index: an animation's step may start another.
    for (size_t i = 0; i < playingAnimations.size(); ++i) {
        UiAnimation* a = playingAnimations[i];
        // Only the first animation of an object is the engine's to advance.
        if (a->Playing() && a->Owner().ActiveInHierarchy() && a->Owner().Get<UiAnimation>() == a) {
            a->Advance(a->unscaledTime ? unscaledStep : step);
        }
    }
    // Erasing waits until the loop is done so that its indices stay valid.
    std::erase_if(playingAnimations, [](const UiAnimation* a) { return !a->Playing(); });
}
