#include "skins/CodeField.h"

#include "platform/BuildSettings.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"

namespace {
constexpr int32_t codeReward = 500;

// Exact, case-sensitive, untrimmed; an empty form in the settings accepts nothing.
bool Accepted(const std::string& text) {
    const BuildSettings& build = Build();
    for (const std::string* form : {&build.promoCode1, &build.promoCode2, &build.promoCode3}) {
        if (!form->empty() && text == *form) {
            return true;
        }
    }
    return false;
}
} // namespace

std::span<const TextOperation> CodeField::TextOperations() const {
    static const TextOperation ops[] = {HUEROLL_TEXT_OPERATION(CodeField, SubmitName)};
    return ops;
}

void CodeField::OnFirstFrame() {
    // A new event with this one listener: whatever the scene bound before is dropped.
    InputField* field = Owner().Get<InputField>();
    field->onEndEdit = TextEvent{};
    field->onEndEdit.Bind(*this, "SubmitName");
}

void CodeField::SubmitName(const std::string& text) {
    if (Prefs().GetInt("code") == 0 && Accepted(text)) {
        Prefs().SetInt("coins", SaturatingAdd(Prefs().GetInt("coins"), codeReward));
        Prefs().SetInt("code", 1);
    }
}
