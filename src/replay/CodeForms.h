#pragma once
// What a replay keeps of a text entered into an input field: which accepted form of the promo
// code it was, if any. That is all the game does with such a text, and the code itself stays
// out of replays, which are shared as links and sent to the server.
#include <cstdint>
#include <string>

class CodeForms {
public:
    // 1 to 3: the text is that form of the build's code; 0: any other text.
    static uint16_t FormOf(const std::string& text);
    // The text that stands for a form in this build: the form itself, or one no form is.
    static std::string TextOf(uint16_t form);
};
