/*
 * Offers SubmitName as a text operation and passes its text to `submit` when set.
 */
#include "online/NameField.h"

std::span<const TextOperation> NameField::TextOperations() const {
    static const TextOperation ops[] = {HUEROLL_TEXT_OPERATION(NameField, SubmitName)};
    return ops;
}

void NameField::SubmitName(const std::string& text) {
    if (submit) {
        submit(text);
    }
}
