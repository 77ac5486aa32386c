#pragma once
#include "platform/Engine.h"

// Something the UI draws. Only active, enabled raycast targets catch the pointer.
class Graphic : public Component {
public:
    static constexpr Kind kKind = kGraphic;
    Graphic() : Component(kGraphic) {}

    Color color{1.0f};
    bool enabled = true;
    bool raycastTarget = true;
    void SetAlpha(float alpha) { color.a = alpha; }
};
