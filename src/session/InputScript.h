#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

// One line of an input script: `FRAME ACTION [ARGS]`.
struct ScriptAction {
    enum class Kind { Tap, Back, Click, Enter, AdComplete, AdClose };

    int64_t frame = 0;
    Kind kind = Kind::Tap;
    // Tap position as fractions of the window, x from the left and y from the TOP (the input
    // layer's pointer positions are y up, so the player flips y).
    float x = 0.5f;
    float y = 0.5f;
    // "Class.Operation" for click and enter.
    std::string target;
    // Enter only: the rest of the line after the one blank that follows the target, verbatim.
    std::string text;

    bool operator==(const ScriptAction&) const = default;
};

// Parser of input scripts. Lines:
//   FRAME tap [X Y]            X, Y in [0, 1]
//   FRAME back
//   FRAME click Class.Operation
//   FRAME enter Class.Operation TEXT
//   FRAME ad complete | FRAME ad close
// FRAME is a non-negative integer. '#' starts a comment to the end of the line, except inside
// an enter's TEXT, which is kept whole ('#', inner and trailing blanks included).
class InputScript {
public:
    // Either the actions, stably sorted by frame (error empty), or one line naming the bad
    // line: "hueroll: FILE:LINE: what is wrong".
    struct Result {
        std::vector<ScriptAction> actions;
        std::string error;
        bool Ok() const { return error.empty(); }
    };

    // fileName only names the source in messages.
    static Result Parse(std::istream& in, const std::string& fileName);
    // A regular file within the size and line limits; a UTF-8 byte-order mark may start it.
    static Result Load(const std::filesystem::path& path);

private:
    static Result ParseLines(const std::vector<std::string>& lines, const std::string& fileName);
};
