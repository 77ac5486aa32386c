/*
 * Checks the reader of timed input scripts, which turns lines of a frame number and an action into
 * a list sorted by frame, or into one error line and no actions. Most tests pass text through
 * ParseText and compare the whole list with one built by Action and Tap. The last goes through a
 * real file, to cover loading and a missing path.
 */
#include "session/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Readable failures for action comparisons.
void PrintTo(const ScriptAction& a, std::ostream* out) {
    *out << "{frame " << a.frame << " kind " << static_cast<int>(a.kind) << " at " << a.x << ","
         << a.y << " target '" << a.target << "' text '" << a.text << "'}";
}

namespace {
using Kind = ScriptAction::Kind;

InputScript::Result ParseText(const std::string& text) {
    std::istringstream in(text);
    // The name stands in for a file path and comes back in error messages, as in "test.script:3".
    return InputScript::Parse(in, "test.script");
}

// Leaves the coordinates at their defaults, so an action other than a tap matches only if the
// parser leaves them alone too.
ScriptAction Action(int64_t frame, Kind kind, std::string target = "", std::string text = "") {
    ScriptAction action;
    action.frame = frame;
    action.kind = kind;
    action.target = std::move(target);
    action.text = std::move(text);
    return action;
}

// Coordinates are fractions of the screen from 0 to 1, not pixels.
ScriptAction Tap(int64_t frame, float x, float y) {
    ScriptAction action = Action(frame, Kind::Tap);
    action.x = x;
    action.y = y;
    return action;
}

TEST(InputScriptTest, EveryActionWithCommentsAndBlankLines) {
    const InputScript::Result result = ParseText("# start a run, then lose it\n"
                                                 "\n"
                                                 "10 tap\n"
                                                 "  12\ttap 0.25 1 # near the bottom left\n"
                                                 "13 tap 0 .5\r\n"
                                                 "20 back#no blank before the comment\n"
                                                 "30 click StartGameScript.DisplayText\n"
                                                 "40 ad complete\n"
                                                 "41 ad   close   # closed early\n"
                                                 "0 click SkinChanger.Cube\n");
    ASSERT_TRUE(result.Ok()) << result.error;
    // In frame order, so the click on frame 0 comes first although it was written last. A bare tap
    // means the middle, 0.5 by 0.5. Tabs, repeated blanks, a Windows line end and a comment joined
    // to the word "back" make no difference.
    const std::vector<ScriptAction> expected = {
        Action(0, Kind::Click, "SkinChanger.Cube"),
        Tap(10, 0.5f, 0.5f),
        Tap(12, 0.25f, 1.0f),
        Tap(13, 0.0f, 0.5f),
        Action(20, Kind::Back),
        Action(30, Kind::Click, "StartGameScript.DisplayText"),
        Action(40, Kind::AdComplete),
        Action(41, Kind::AdClose),
    };
    EXPECT_EQ(result.actions, expected);
}

TEST(InputScriptTest, EnterKeepsTheRestOfTheLineVerbatim) {
    const InputScript::Result result =
        ParseText("5 enter CodeField.OnEndEdit glass run 500\n"
                  "6 enter CodeField.OnEndEdit  two  spaces, # and a hash  \n"
                  "7 enter CodeField.OnEndEdit\n"
                  "8 enter CodeField.OnEndEdit \n"
                  "9 enter CodeField.OnEndEdit\ttabbed\r\n");
    ASSERT_TRUE(result.Ok()) << result.error;
    const std::vector<ScriptAction> expected = {
        Action(5, Kind::Enter, "CodeField.OnEndEdit", "glass run 500"),
        Action(6, Kind::Enter, "CodeField.OnEndEdit", " two  spaces, # and a hash  "),
        Action(7, Kind::Enter, "CodeField.OnEndEdit", ""),
        Action(8, Kind::Enter, "CodeField.OnEndEdit", ""),
        Action(9, Kind::Enter, "CodeField.OnEndEdit", "tabbed"),
    };
    EXPECT_EQ(result.actions, expected);
}

TEST(InputScriptTest, SortsByFrameKeepingTheOrderWithinAFrame) {
    // Enough lines that a sort which is not stable shuffles equal frames.
    constexpr int kLines = 60;
    constexpr int kFrames = 4;
    const auto frameOf = [](int line) { return (kFrames - 1) - (line * 3) % kFrames; };
    std::string text;
    for (int line = 0; line < kLines; ++line) {
        text += std::to_string(frameOf(line)) + " click A.Line" + std::to_string(line) + "\n";
    }
    const InputScript::Result result = ParseText(text);
    ASSERT_TRUE(result.Ok()) << result.error;
    std::vector<ScriptAction> expected;
    // Collects each frame's lines in the order written, which gives the stable order without
    // relying on a sort.
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int line = 0; line < kLines; ++line) {
            if (frameOf(line) == frame) {
                expected.push_back(Action(frame, Kind::Click, "A.Line" + std::to_string(line)));
            }
        }
    }
    EXPECT_EQ(result.actions, expected);
}

struct BadCase {
    const char* line;
    // Only the part after the file name and line number, which the loop puts in front.
    const char* error;
};

TEST(InputScriptTest, BadLinesGiveOneLineNamingFileAndLine) {
    // Action names are case-sensitive, so "TAP" is unknown. Comments are cut before the action is
    // looked for, so "5 # tap" has none. A target needs exactly one dot with text on both sides.
    const BadCase cases[] = {
        {"5 jump", "unknown action 'jump'"},
        {"5 TAP", "unknown action 'TAP'"},
        {"x tap", "frame must be a non-negative integer, got 'x'"},
        {"-3 tap", "frame must be a non-negative integer, got '-3'"},
        {"1.5 tap", "frame must be a non-negative integer, got '1.5'"},
        {"99999999999999999999 tap",
         "frame must be a non-negative integer, got '99999999999999999999'"},
        {"5", "missing action after the frame number"},
        {"5 # tap", "missing action after the frame number"},
        {"5 tap 0.5", "tap takes X and Y, or neither"},
        {"5 tap 1.5 0.5", "tap X expects a number from 0 to 1, got '1.5'"},
        {"5 tap 0.5 -0.1", "tap Y expects a number from 0 to 1, got '-0.1'"},
        {"5 tap 0.5 nan", "tap Y expects a number from 0 to 1, got 'nan'"},
        {"5 tap left top", "tap X expects a number from 0 to 1, got 'left'"},
        {"5 tap 0.5 0.5 0.5", "unexpected '0.5' after tap"},
        {"5 back now", "unexpected 'now' after back"},
        {"5 click", "click needs a target Class.Operation"},
        {"5 click # nothing", "click needs a target Class.Operation"},
        {"5 click StartGame", "click target must be Class.Operation, got 'StartGame'"},
        {"5 click .Cube", "click target must be Class.Operation, got '.Cube'"},
        {"5 click SkinChanger.", "click target must be Class.Operation, got 'SkinChanger.'"},
        {"5 click A.B.C", "click target must be Class.Operation, got 'A.B.C'"},
        {"5 click A.B extra", "unexpected 'extra' after click"},
        {"5 enter", "enter needs a target Class.Operation"},
        {"5 enter code 123", "enter target must be Class.Operation, got 'code'"},
        {"5 ad", "ad expects 'complete' or 'close', got ''"},
        {"5 ad skip", "ad expects 'complete' or 'close', got 'skip'"},
        {"5 ad close now", "unexpected 'now' after ad"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line is the third, after a comment and a good action.
        const InputScript::Result result =
            ParseText(std::string("# header\n1 tap\n") + c.line + "\n9 back\n");
        EXPECT_FALSE(result.Ok());
        // The tap on the second line was good, yet it must not be handed over: a script is taken
        // whole or not at all.
        EXPECT_TRUE(result.actions.empty());
        // The comment line counts, so the number is 3, as an editor would show it.
        EXPECT_EQ(result.error, std::string("hueroll: test.script:3: ") + c.error);
    }
}

TEST(InputScriptTest, LoadReadsAFileAndNamesAMissingOne) {
    // The process id keeps test processes running side by side from sharing one file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("hueroll-script-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << "2 back\n1 enter Field.Done a b\n";
    const InputScript::Result loaded = InputScript::Load(path);
    // Removed before the first assertion, so a failure leaves no file behind. The same path then
    // serves as the missing file below.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const std::vector<ScriptAction> expected = {
        Action(1, Kind::Enter, "Field.Done", "a b"),
        Action(2, Kind::Back),
    };
    EXPECT_EQ(loaded.actions, expected);

    const InputScript::Result missing = InputScript::Load(path);
    // No line number here, since no line was read.
    EXPECT_EQ(missing.error, "hueroll: " + path.string() + ": no such script file");
}
} // namespace
