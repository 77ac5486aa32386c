/*
 * Computes screen rectangles for UI objects by recursing up the parents to a canvas, then applying
 * each RectTransform on the way back down. Nothing is cached, so each Layout call repeats the
 * walk.
 */
#include "platform/RectTransform.h"

#include "engine/UiLayout.h"

bool RectTransform::ScreenRect::Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

LayoutFrame LayoutOf(const SceneObject& o, Vec2 screen) {
    // A canvas ends the walk, so its own parents have no effect on the layout.
    if (const auto* canvas = o.Get<Canvas>()) {
        LayoutFrame root;
        root.rect.min = {0.0f, 0.0f};
        root.rect.max = screen;
        root.rect.pivot = screen * 0.5f;
        root.unit = Vec2(canvas->ScaleFactor(screen));
        return root;
    }
    const Transform* parentT = o.GetTransform().Parent();
    LayoutFrame frame = parentT ? LayoutOf(parentT->Owner(), screen) : LayoutFrame{};
    const auto* rt = o.Get<RectTransform>();
    if (!rt) {
        return frame;
    }
    const Vec2 pMin = frame.rect.min;
    const Vec2 pSize = frame.rect.max - frame.rect.min;
    const Vec2 aMin = pMin + pSize * rt->anchorMin;
    const Vec2 aMax = pMin + pSize * rt->anchorMax;
    // Anchors 0 and 1 in a parent 200 wide span 200, so a sizeDelta of -20 at unit 2 leaves 160.
    // With equal anchors the span is 0 and sizeDelta alone sets the size.
    const Vec2 size = (aMax - aMin) + rt->sizeDelta * frame.unit;
    const Vec2 pivot = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition * frame.unit;
    const Vec3 scale = o.GetTransform().LocalScale();
    const Vec2 s2{scale.x, scale.y};
    // Scales about the pivot: size 100, pivot 0.5 placed at 50 and scale 2 give min -50 and max
    // 150.
    const Vec2 min = pivot - size * rt->pivot * s2;
    LayoutFrame out;
    out.rect.min = min;
    out.rect.max = min + size * s2;
    out.rect.pivot = pivot;
    out.rect.angle = frame.rect.angle + o.GetTransform().LocalEulerAngles().z;
    out.unit = frame.unit * s2;
    return out;
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Fill() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    anchoredPosition = Vec2(0.0f);
    sizeDelta = Vec2(0.0f);
}

RectTransform::ScreenRect RectTransform::Layout(Vec2 screen) const {
    return LayoutOf(Owner(), screen).rect;
}
