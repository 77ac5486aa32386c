#pragma once
#include "platform/Engine.h"

#include <span>
#include <string>

// The promotional code: lives on the object of a text input field and pays 500 coins once per
// installation for an exact accepted form of the code.
class CodeField : public Behaviour {
public:
    const char* ClassName() const override { return "CodeField"; }
    std::span<const TextOperation> TextOperations() const override;
    void OnFirstFrame() override;

    // The end-of-edit listener: any text is safe here.
    void SubmitName(const std::string& text);
};
