/*
 * Sets the card's flag from the text every frame, so both pointers must be set beforehand.
 */
#include "effects/TextBacking.h"

void TextBacking::OnFrame() {
    card->enabled = !text->text.empty();
}
