#pragma once
#include "platform/Engine.h"
#include "platform/UiEvent.h"

// Click = press and release over the same button. Its graphic is the Image on its object.
class UiButton : public Component {
public:
    bool interactable = true;
    UiEvent onClick;
};
