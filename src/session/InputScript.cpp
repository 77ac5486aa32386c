/*
 * Turns script text into a list of actions sorted by frame, or into one message about the first
 * bad line. Parse and Load differ only in where the text comes from; both hand their lines to
 * ParseLines, which calls ReadLine for each. The helpers below it return an empty string for
 * success and otherwise the bare problem, to which ParseLines adds the file and line number.
 */
#include "session/InputScript.h"

#include "config/LineReader.h"
#include "config/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace {
// ASCII only and independent of the locale: `Ball_2` passes, `2Ball` and an empty text do not.
bool IsIdentifier(std::string_view text) {
    const auto isWordChar = [](char c) {
        return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= '0' && c <= '9');
    };
    return !text.empty() && !(text[0] >= '0' && text[0] <= '9') &&
           std::all_of(text.begin(), text.end(), isWordChar);
}

// Splits at the first dot; a second one lands in the right half, where it is no word character, so
// `A.B.C` fails, as do `A.` and `.B`.
bool IsTarget(std::string_view text) {
    const size_t dot = text.find('.');
    return dot != std::string_view::npos && IsIdentifier(text.substr(0, dot)) &&
           IsIdentifier(text.substr(dot + 1));
}

// A long storm of actions is a few megabytes; a line holds one action.
constexpr TextFile::Limits kLimits{size_t{32} * 1024 * 1024, 4096};

std::optional<float> ParseFraction(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    // The whole word must be used up, so `0.5x` fails. from_chars also reads `nan`, which neither
    // range test would catch, as comparisons with it are false; isfinite does.
    if (text.empty() || error != std::errc{} || next != end || !std::isfinite(value) ||
        value < 0.0f || value > 1.0f) {
        return std::nullopt;
    }
    return value;
}

// Reads the arguments of one action into `action`; returns what is wrong, or empty.
std::string ReadTap(LineReader& reader, ScriptAction& action) {
    const std::string_view x = reader.Word();
    // A bare `tap` keeps the defaults of ScriptAction, the middle of the window.
    if (x.empty()) {
        return "";
    }
    const std::string_view y = reader.Word();
    if (y.empty()) {
        return "tap takes X and Y, or neither";
    }
    const std::optional<float> fx = ParseFraction(x);
    const std::optional<float> fy = ParseFraction(y);
    // When both are bad, the message names X.
    if (!fx || !fy) {
        return "tap " + std::string(fx ? "Y" : "X") + " expects a number from 0 to 1, got " +
               TextFile::Excerpt(fx ? y : x);
    }
    action.x = *fx;
    action.y = *fy;
    return "";
}

std::string ReadTarget(LineReader& reader, ScriptAction& action, std::string_view name) {
    const std::string_view target = reader.Word();
    if (target.empty()) {
        return std::string(name) + " needs a target Class.Operation";
    }
    if (!IsTarget(target)) {
        return std::string(name) + " target must be Class.Operation, got " +
               TextFile::Excerpt(target);
    }
    // Copied into the action's own string, since the view points into the line.
    action.target = target;
    return "";
}

std::string ReadEnter(LineReader& reader, ScriptAction& action) {
    std::string error = ReadTarget(reader, action, "enter");
    // Read after the target, because the text begins where the target ends. It is read even when
    // the target is bad; the error still goes back.
    action.text = reader.Text();
    return error;
}

std::string ReadAd(LineReader& reader, ScriptAction& action) {
    const std::string_view what = reader.Word();
    // A missing word fails here too, so `ad` alone is an error.
    if (what != "complete" && what != "close") {
        return "ad expects 'complete' or 'close', got " + TextFile::Excerpt(what);
    }
    action.kind = what == "complete" ? ScriptAction::Kind::AdComplete : ScriptAction::Kind::AdClose;
    return "";
}

std::string ReadArguments(std::string_view name, LineReader& reader, ScriptAction& action) {
    if (name == "tap") {
        action.kind = ScriptAction::Kind::Tap;
        return ReadTap(reader, action);
    }
    if (name == "back") {
        action.kind = ScriptAction::Kind::Back;
        return "";
    }
    if (name == "click") {
        action.kind = ScriptAction::Kind::Click;
        return ReadTarget(reader, action, "click");
    }
    if (name == "enter") {
        action.kind = ScriptAction::Kind::Enter;
        return ReadEnter(reader, action);
    }
    if (name == "ad") {
        return ReadAd(reader, action);
    }
    return "unknown action " + TextFile::Excerpt(name);
}

// One line: no action for a blank or comment line, else the action or what is wrong.
std::string ReadLine(std::string_view line, std::optional<ScriptAction>& action) {
    LineReader reader(line);
    const std::string_view frame = reader.Word();
    if (frame.empty()) {
        return "";
    }
    // Filled before the frame is parsed because the number is written straight into it. After an
    // error it stays filled, so the caller must look at the message first.
    action.emplace();
    const char* end = frame.data() + frame.size();
    const auto [next, error] = std::from_chars(frame.data(), end, action->frame);
    // Catches a number too large for 64 bits, trailing characters as in `12a`, and `-3`, which
    // parses but is negative.
    if (error != std::errc{} || next != end || action->frame < 0) {
        return "frame must be a non-negative integer, got " + TextFile::Excerpt(frame);
    }
    const std::string_view name = reader.Word();
    if (name.empty()) {
        return "missing action after the frame number";
    }
    std::string problem = ReadArguments(name, reader, *action);
    // Whatever the action did not use is an error: `5 back now` reports `now`. A problem found
    // earlier is the one kept.
    const std::string_view extra = reader.Word();
    if (problem.empty() && !extra.empty()) {
        problem = "unexpected " + TextFile::Excerpt(extra) + " after " + std::string(name);
    }
    return problem;
}
} // namespace

InputScript::Result InputScript::Parse(std::istream& in, const std::string& fileName) {
    const TextFile::Result file = TextFile::Read(in, fileName, "script", kLimits);
    return file.Ok() ? ParseLines(file.lines, fileName) : Result{{}, file.error};
}

InputScript::Result InputScript::Load(const std::filesystem::path& path) {
    const TextFile::Result file = TextFile::Read(path, "script file", kLimits);
    return file.Ok() ? ParseLines(file.lines, path.string()) : Result{{}, file.error};
}

InputScript::Result InputScript::ParseLines(const std::vector<std::string>& lines,
                                            const std::string& fileName) {
    Result result;
    for (size_t index = 0; index < lines.size(); ++index) {
        std::string_view line = lines[index];
        // Lines ending in CR LF leave a CR behind, which would otherwise become part of an enter's
        // text.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::optional<ScriptAction> action;
        const std::string problem = ReadLine(line, action);
        // The first bad line ends the parse, and the actions read before it are dropped.
        if (!problem.empty()) {
            return {{},
                    std::string("hueroll: ")
                        .append(fileName)
                        .append(":")
                        .append(std::to_string(index + 1))
                        .append(": ")
                        .append(problem)};
        }
        if (action) {
            result.actions.push_back(std::move(*action));
        }
    }
    // Lines may come in any order; those of the same frame keep their order in the file.
    std::stable_sort(
        result.actions.begin(), result.actions.end(),
        [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    return result;
}
