#include "platform/UiEvent.h"

#include "engine/BindingName.h"

#include <algorithm>

void UiEvent::Bind(Behaviour& target, std::string operation) {
    bindings.push_back({Ref<Behaviour>(&target), std::move(operation)});
}
void UiEvent::Listen(std::function<void()> listener) {
    listeners.push_back(std::make_shared<std::function<void()>>(std::move(listener)));
}
void UiEvent::Clear() {
    bindings.clear();
    listeners.clear();
}
// By index, over the handlers there were when the event fired: a handler may bind, listen or
// clear, and the lists move under it.
void UiEvent::Invoke() const {
    const size_t boundCount = bindings.size();
    for (size_t i = 0; i < boundCount && i < bindings.size(); ++i) {
        // The name is read before the call: the list may change during it.
        if (Behaviour* target = bindings[i].target.Get()) {
            target->CallByName(bindings[i].operation);
        }
    }
    const size_t listenerCount = listeners.size();
    for (size_t i = 0; i < listenerCount && i < listeners.size(); ++i) {
        // Held while it runs: the listener may clear the list it sits in.
        const std::shared_ptr<const std::function<void()>> listener = listeners[i];
        (*listener)();
    }
}
bool UiEvent::IsBoundTo(std::string_view classDotOperation) const {
    return std::any_of(bindings.begin(), bindings.end(), [&](const Binding& b) {
        const Behaviour* target = b.target.Get();
        return target && BindingMatches(*target, b.operation, classDotOperation);
    });
}
std::vector<std::string> UiEvent::BindingNames() const {
    std::vector<std::string> names;
    for (const auto& b : bindings) {
        if (const Behaviour* target = b.target.Get()) {
            names.push_back(BindingName(*target, b.operation));
        }
    }
    return names;
}
