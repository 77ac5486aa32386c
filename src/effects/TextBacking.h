#pragma once
// A card behind a text that shows only while the text says something: the help line stands on
// a panel of its own, and no empty card is left when it is cleared.
#include "platform/Engine.h"
#include "platform/Ui.h"

class TextBacking : public Behaviour {
public:
    const char* ClassName() const override { return "TextBacking"; }
    void OnFrame() override;

    Text* text = nullptr;
    Image* card = nullptr;
};
