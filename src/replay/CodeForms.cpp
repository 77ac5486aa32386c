/*
 * Matches a text against the build's three promo codes and back; a form is the code's index in
 * Forms plus one.
 */
#include "replay/CodeForms.h"

#include "platform/BuildSettings.h"

#include <array>

namespace {
std::array<const std::string*, 3> Forms() {
    const BuildSettings& build = Build();
    return {&build.promoCode1, &build.promoCode2, &build.promoCode3};
}
} // namespace

uint16_t CodeForms::FormOf(const std::string& text) {
    const auto forms = Forms();
    for (size_t i = 0; i < forms.size(); ++i) {
        // An empty form accepts nothing.
        if (!forms[i]->empty() && text == *forms[i]) {
            return uint16_t(i + 1);
        }
    }
    return 0;
}

std::string CodeForms::TextOf(uint16_t form) {
    const auto forms = Forms();
    // Form 0 or one past the last gives an empty text, which FormOf maps to 0.
    return form >= 1 && form <= forms.size() ? *forms[form - 1] : std::string();
}
