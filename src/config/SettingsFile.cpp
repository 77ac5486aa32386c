/*
 * Turns a settings file or an open stream into BuildSettings. TextFile reads and splits the text
 * within kLimits, then ParseLines feeds the lines in order to one SettingsParser and asks it last
 * for missing keys. The first error ends the work and is the one returned.
 */
#include "config/SettingsFile.h"

#include "config/SettingsParser.h"
#include "config/TextFile.h"

namespace {
// A settings file is a few hundred bytes; anything far larger is not one.
constexpr TextFile::Limits kLimits{size_t{64} * 1024, 4096};
} // namespace

SettingsFile::Result SettingsFile::Load(const std::filesystem::path& path) {
    const TextFile::Result file = TextFile::Read(path, "settings file", kLimits);
    return file.Ok() ? ParseLines(file.lines, path.string()) : Result{{}, file.error};
}

SettingsFile::Result SettingsFile::Parse(std::istream& in, const std::string& fileName) {
    const TextFile::Result file = TextFile::Read(in, fileName, "settings file", kLimits);
    return file.Ok() ? ParseLines(file.lines, fileName) : Result{{}, file.error};
}

SettingsFile::Result SettingsFile::ParseLines(const std::vector<std::string>& lines,
                                              const std::string& fileName) {
    Result result;
    SettingsParser parser(fileName);
    for (size_t index = 0; result.Ok() && index < lines.size(); ++index) {
        result.error = parser.Line(lines[index], int(index + 1), result.settings);
    }
    if (result.Ok()) {
        result.error = parser.Missing();
    }
    // Lines before the failing one may already have filled fields, so they are reset: a failed
    // result carries default settings, not half a file.
    if (!result.Ok()) {
        result.settings = BuildSettings{};
    }
    return result;
}
