/*
 * Animates positions, scales, angles and opacities one frame at a time, as coroutines that wait on
 * NextFrame between writes. Most follow one path: watch the target, read its starting value,
 * interpolate by elapsed / duration until elapsed passes the duration, then finish. The start
 * value is read when the routine runs, not when it is built. The position moves write before
 * adding the frame's step, so their first write is the start itself; the fades, scales, turns and
 * anchor moves add the step first. Nothing keeps two routines from writing the same property, so
 * the caller must avoid that.
 */
#include "effects/EffectControl.h"

#include "platform/Random.h"
#include "platform/Time.h"

#include <cmath>

namespace {
Color WithAlpha(Color color, float alpha) {
    return Color(color.r, color.g, color.b, alpha);
}

// Opacity of the graphic on obj from `fromAlpha` to `toAlpha` on unscaled time, keeping the
// r, g, b it had on the first step.
Routine FadeGraphic(SceneObject& obj, float duration, float fromAlpha, float toAlpha) {
    co_await Watch(obj);
    Graphic& graphic = *obj.Get<Graphic>();
    const Color color = graphic.color;
    graphic.color = WithAlpha(color, fromAlpha);
    float elapsed = 0.0f;
    while (elapsed <= duration) {
        // The step is added before the write, so the first value shown is already under way: from
        // 0 to 1 over 0.5 s with a 0.1 s step, it is 0.2.
        elapsed += Time::UnscaledStep();
        graphic.color = WithAlpha(color, Lerp(fromAlpha, toAlpha, elapsed / duration));
        co_await NextFrame{};
    }
    // The last pass ran with elapsed beyond duration; this write settles the opacity on the exact
    // target.
    graphic.color = WithAlpha(color, toAlpha);
}

// Local scale (s, 1, 1) with s from `fromX` to `toX` on unscaled time.
Routine ScaleWidth(SceneObject& obj, float duration, float fromX, float toX) {
    co_await Watch(obj);
    Transform& trans = obj.GetTransform();
    trans.SetLocalScale(Vec3(fromX, 1.0f, 1.0f));
    float elapsed = 0.0f;
    while (elapsed <= duration) {
        elapsed += Time::UnscaledStep();
        const float s = Lerp(fromX, toX, elapsed / duration);
        trans.SetLocalScale(Vec3(s, 1.0f, 1.0f));
        co_await NextFrame{};
    }
    trans.SetLocalScale(Vec3(toX, 1.0f, 1.0f));
}

// x^4 from products, the same on every build (the C library's pow may differ in the last
// bit); x^2 is exact in double, so only the last product rounds.
float Fourth(float x) {
    // A float has 24 significant bits, so its square needs at most 48 of the 53 a double holds.
    const double square = double(x) * double(x);
    return float(square * square);
}
} // namespace

Routine EffectControl::WaitForRealSeconds(float time) {
    // The deadline is summed in double, so a short wait is not rounded away once the clock has
    // grown large.
    const double start = Time::RealTimeSinceStartup();
    while (Time::RealTimeSinceStartup() < start + double(time)) {
        co_await NextFrame{};
    }
}

Routine EffectControl::MoveLocal(SceneObject& obj, Vec3 to, float duration, Callback0 fn) {
    co_await Watch(obj);
    Transform& trans = obj.GetTransform();
    float elapsed = 0.0f;
    const Vec3 from = trans.LocalPosition();
    // An object found inactive only ends the loop: the code below still writes the target and
    // calls fn, so whatever is chained on fn goes ahead.
    while (elapsed <= duration && obj.ActiveInHierarchy()) {
        trans.SetLocalPosition(Lerp(from, to, elapsed / duration));
        elapsed += Time::Step();
        co_await NextFrame{};
    }
    trans.SetLocalPosition(to);
    if (fn) {
        fn();
    }
}

Routine EffectControl::MoveLocalWaiter(SceneObject& obj, Vec3 to, float duration, float time) {
    co_await Watch(obj);
    co_await WaitSeconds(time);
    Transform& trans = obj.GetTransform();
    float elapsed = 0.0f;
    // Read after the delay, so a move made during the wait shifts the starting point instead of
    // being undone.
    const Vec3 from = trans.LocalPosition();
    while (elapsed <= duration) {
        const float t = elapsed / duration;
        // y is read back each frame, which lets MoveLocalSpecial, which writes only a new y, run
        // on the same object at the same time.
        const float y = trans.LocalPosition().y;
        trans.SetLocalPosition(Vec3(Lerp(from.x, to.x, t), y, Lerp(from.z, to.z, t)));
        elapsed += Time::Step();
        co_await NextFrame{};
    }
    trans.SetLocalPosition(Vec3(to.x, trans.LocalPosition().y, to.z));
}

Routine EffectControl::Move(SceneObject& obj, Vec3 to, float duration, Callback0 fn) {
    co_await Watch(obj);
    Transform& trans = obj.GetTransform();
    float elapsed = 0.0f;
    const Vec3 from = trans.Position();
    // With duration 0.4 and a 0.25 s step, the writes are at 0, then 0.25 / 0.4 = 0.625 of the
    // way; 0.5 then fails the test and the end write lands on the target.
    while (elapsed <= duration) {
        trans.SetPosition(Lerp(from, to, elapsed / duration));
        elapsed += Time::Step();
        co_await NextFrame{};
    }
    trans.SetPosition(to);
    if (fn) {
        fn();
    }
}

// The legs are held by value in the coroutine, which uses them as its own working state: clearing
// a leg's obj marks it finished.
Routine EffectControl::MoveTogether(Legs legs) {
    size_t count = 0;
    while (count < legs.size() && legs[count].obj) {
        co_await Watch(*legs[count].obj);
        ++count;
    }
    std::array<Vec3, std::tuple_size_v<Legs>> from{};
    std::array<float, std::tuple_size_v<Legs>> elapsed{};
    // The starts are read together before a leg moves, so no leg's motion or callback can shift
    // another's starting point.
    for (size_t i = 0; i < count; ++i) {
        from[i] = legs[i].obj->GetTransform().Position();
    }
    size_t moving = count;
    while (moving > 0) {
        for (size_t i = 0; i < count; ++i) {
            Leg& leg = legs[i];
            if (!leg.obj) {
                continue;
            }
            Transform& trans = leg.obj->GetTransform();
            // With a 0.25 s step, a 0.2 s leg ends in the second frame and a 0.4 s leg in the
            // third, each on its own elapsed time.
            if (elapsed[i] <= leg.duration) {
                trans.SetPosition(Lerp(from[i], leg.to, elapsed[i] / leg.duration));
                elapsed[i] += Time::Step();
                continue;
            }
            trans.SetPosition(leg.to);
            // The leg is marked finished and counted off before its callback runs, so it is
            // neither moved nor called again.
            leg.obj = nullptr;
            --moving;
            if (leg.fn) {
                leg.fn();
            }
        }
        // No wait follows the last leg's end, so the routine finishes in the same frame as that
        // leg's callback.
        if (moving > 0) {
            co_await NextFrame{};
        }
    }
}

Routine EffectControl::MoveAnchor(RectTransform& rec, Vec2 to, float duration, Callback0 fn) {
    co_await Watch(rec.Owner());
    float elapsed = 0.0f;
    const Vec2 from = rec.anchoredPosition;
    while (elapsed <= duration) {
        elapsed += Time::Step();
        // The pass that takes elapsed past duration makes the final write; unlike the SceneObject
        // overload, no separate end write follows.
        rec.anchoredPosition = Lerp(from, to, elapsed / duration);
        co_await NextFrame{};
    }
    if (fn) {
        fn();
    }
}

Routine EffectControl::Scale(Transform& trans, Vec3 to, float duration, Callback0 fn) {
    co_await Watch(trans.Owner());
    float elapsed = 0.0f;
    const Vec3 from = trans.LocalScale();
    while (elapsed <= duration) {
        elapsed += Time::Step();
        // If elapsed ends at 0.42 for a duration of 0.4, the ratio is 1.05 and the ease gives
        // 0.99995, which is the scale that stays.
        trans.SetLocalScale(Lerp(from, to, quartEaseInOut(elapsed / duration)));
        co_await NextFrame{};
    }
    if (fn) {
        fn();
    }
}

Routine EffectControl::FadeOut(Image& image, float duration, Callback0 fn) {
    co_await Watch(image.Owner());
    float elapsed = 0.0f;
    while (elapsed <= duration) {
        elapsed += Time::Step();
        image.color = WithAlpha(image.color, Lerp(1.0f, 0.0f, elapsed / duration));
        co_await NextFrame{};
    }
    if (fn) {
        fn();
    }
}

Routine EffectControl::DeActive(SceneObject& obj, float duration, Callback0 fn) {
    co_await Watch(obj);
    co_await WaitSeconds(duration);
    // Deactivated first, so fn already finds the object inactive.
    obj.SetActive(false);
    if (fn) {
        fn();
    }
}

Routine EffectControl::StartShakeGO(SceneObject& obj, float shakeRange, float duration) {
    co_await Watch(obj);
    Transform& trans = obj.GetTransform();
    float shakeTimeCounter = 0.0f;
    const Vec3 start = trans.Position();
    while (shakeTimeCounter < duration) {
        shakeTimeCounter += Time::UnscaledStep();
        // Three separate statements fix the order of the random draws; as arguments of one call
        // their order would be up to the compiler.
        const float randX = RandomShakeRange(shakeRange);
        const float randY = RandomShakeRange(shakeRange);
        const float randZ = RandomShakeRange(shakeRange);
        // Each offset is taken from the start, not from the last position, so the jitter cannot
        // drift; movement by others during the shake is overwritten.
        trans.SetPosition(start + Vec3(randX, randY, randZ));
        co_await NextFrame{};
    }
    trans.SetPosition(start);
}

Routine EffectControl::MoveLocalSpecial(SceneObject& obj, Vec3 to, float duration) {
    co_await Watch(obj);
    Transform& trans = obj.GetTransform();
    float elapsed = 0.0f;
    const float from = trans.LocalPosition().y;
    while (elapsed <= duration) {
        Vec3 current = trans.LocalPosition();
        current.y = Lerp(from, to.y, elapsed / duration);
        trans.SetLocalPosition(current);
        elapsed += Time::Step();
        co_await NextFrame{};
    }
    Vec3 current = trans.LocalPosition();
    current.y = to.y;
    trans.SetLocalPosition(current);
}

Routine EffectControl::RotateLocalZ(SceneObject& obj, Vec3 to, float duration) {
    co_await Watch(obj);
    Transform& trans = obj.GetTransform();
    float elapsed = 0.0f;
    const Vec3 from = trans.LocalEulerAngles();
    while (elapsed <= duration) {
        elapsed += Time::Step();
        // Going from 350 to 10 passes through 180 at the halfway point instead of crossing 0.
        trans.SetLocalEulerAngles(Lerp(from, to, elapsed / duration));
        co_await NextFrame{};
    }
    trans.SetLocalEulerAngles(to);
}

Routine EffectControl::FadeOutCanvas(SceneObject& obj, float duration) {
    // This is a plain function returning FadeGraphic's routine, so it adds no coroutine of its
    // own; the other canvas wrappers do the same.
    return FadeGraphic(obj, duration, 1.0f, 0.0f);
}

Routine EffectControl::FadeInCanvas(SceneObject& obj, float duration) {
    return FadeGraphic(obj, duration, 0.0f, 1.0f);
}

Routine EffectControl::FadeInCanvasTo(SceneObject& obj, float duration, float a) {
    return FadeGraphic(obj, duration, 0.0f, a);
}

Routine EffectControl::MoveAnchor(SceneObject& obj, Vec2 to, float duration) {
    co_await Watch(obj);
    // The object must carry a RectTransform, which is looked up once and used for the whole move.
    RectTransform& rec = *obj.Get<RectTransform>();
    float elapsed = 0.0f;
    const Vec2 from = rec.anchoredPosition;
    while (elapsed <= duration) {
        elapsed += Time::Step();
        rec.anchoredPosition = Lerp(from, to, elapsed / duration);
        co_await NextFrame{};
    }
    rec.anchoredPosition = to;
}

Routine EffectControl::ScaleInCanvas(SceneObject& obj, float duration) {
    return ScaleWidth(obj, duration, 0.0f, 1.0f);
}

Routine EffectControl::ScaleOutCanvas(SceneObject& obj, float duration) {
    return ScaleWidth(obj, duration, 1.0f, 0.0f);
}

// Takes effect at once and needs a Graphic on the object. It stops no routine: a fade still
// running on that graphic sets the opacity again at its next step.
void EffectControl::FadeOutCanvasNow(SceneObject& obj) {
    obj.Get<Graphic>()->color.a = 0.0f;
}

void EffectControl::FadeInCanvasNow(SceneObject& obj) {
    obj.Get<Graphic>()->color.a = 1.0f;
}

void EffectControl::MoveAnchorNow(SceneObject& obj, Vec2 to) {
    obj.Get<RectTransform>()->anchoredPosition = to;
}

void EffectControl::ScaleCanvasNow(SceneObject& obj, float toScale) {
    obj.GetTransform().SetLocalScale(Vec3(toScale, 1.0f, 1.0f));
}

// The first half is x^4 / 2 and the second is its mirror image: 0.25 gives 0.5 * 0.5^4 = 0.03125,
// and 0.75 gives 0.96875.
float EffectControl::quartEaseInOut(float time) {
    const float x = 2.0f * time;
    if (x < 1.0f) {
        return 0.5f * Fourth(x);
    }
    const float y = x - 2.0f;
    return -0.5f * (Fourth(y) - 2.0f);
}

float EffectControl::RandomShakeRange(float range) {
    // A negative range is accepted; the absolute value keeps the lower bound below the upper.
    const float r = std::abs(range);
    return Random::Range(-r, r);
}
