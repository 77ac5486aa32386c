#pragma once
// The plain press-zoom button: the zoom without a click action.
#include "effects/OnClickButton.h"

class Button : public OnClickButton {
public:
    const char* ClassName() const override { return "Button"; }
    void ClickedButton() override;
};
