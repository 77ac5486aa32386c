#pragma once
#include "platform/Engine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An event whose handlers are bound in the scene: behaviour operations by name, or code.
class UiEvent {
public:
    void Bind(Behaviour& target, std::string operation);
    void Listen(std::function<void()> listener);
    void Clear();
    void Invoke() const;
    // True when bound to "Class.Operation" of a live behaviour.
    bool IsBoundTo(std::string_view classDotOperation) const;
    // "Class.Operation" of each live binding.
    std::vector<std::string> BindingNames() const;

private:
    struct Binding {
        Ref<Behaviour> target;
        std::string operation;
    };
    std::vector<Binding> bindings;
    // Shared so that a listener running can outlive a Clear of the list.
    std::vector<std::shared_ptr<const std::function<void()>>> listeners;
};
