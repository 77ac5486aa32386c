/*
 * Calls operations by name on bound behaviours, handing each the same text. A binding whose target
 * is gone stays in the list but is skipped, both when invoking and when matching names.
 */
#include "platform/TextEvent.h"

#include "engine/BindingName.h"

#include <algorithm>

void TextEvent::Bind(Behaviour& target, std::string operation) {
    bindings.push_back({Ref<Behaviour>(&target), std::move(operation)});
}
void TextEvent::Clear() {
    bindings.clear();
}
void TextEvent::Invoke(const std::string& text) const {
    const size_t boundCount = bindings.size();
    // The first bound leaves bindings added during a call for the next Invoke; the second ends the
    // loop if a call clears the list.
    for (size_t i = 0; i < boundCount && i < bindings.size(); ++i) {
        if (Behaviour* target = bindings[i].target.Get()) {
            target->CallByName(bindings[i].operation, text);
        }
    }
}
bool TextEvent::IsBoundTo(std::string_view classDotOperation) const {
    return std::any_of(bindings.begin(), bindings.end(), [&](const Binding& b) {
        const Behaviour* target = b.target.Get();
        return target && BindingMatches(*target, b.operation, classDotOperation);
    });
}
