#pragma once
#include "platform/Engine.h"

#include <functional>
#include <span>
#include <string>

// Lives on the leaderboard's name field and hands the typed display name on.
class NameField : public Behaviour {
public:
    const char* ClassName() const override { return "NameField"; }
    std::span<const TextOperation> TextOperations() const override;

    // The end-of-edit listener.
    void SubmitName(const std::string& text);

    std::function<void(const std::string&)> submit;
};
