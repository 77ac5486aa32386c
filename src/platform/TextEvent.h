#pragma once
#include "platform/Engine.h"

#include <string>
#include <string_view>
#include <vector>

// An event that hands the text of an input field to operations bound by name.
class TextEvent {
public:
    void Bind(Behaviour& target, std::string operation);
    void Clear();
    void Invoke(const std::string& text) const;
    bool IsBoundTo(std::string_view classDotOperation) const;

private:
    struct Binding {
        Ref<Behaviour> target;
        std::string operation;
    };
    std::vector<Binding> bindings;
};
