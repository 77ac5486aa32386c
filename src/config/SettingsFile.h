#pragma once
#include "platform/BuildSettings.h"

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

// The settings file of the build: one `key = value` a line, '#' to the end of a line is a
// comment (so a value cannot hold '#'), blanks around keys and values are trimmed, blank
// lines are skipped. Every key is required, once; any other key is an error, and so is a
// control byte in a value. A UTF-8 byte-order mark may start the file.
class SettingsFile {
public:
    // Either settings (error empty) or one line naming the file and, where there is one, the
    // line: "hueroll: FILE:LINE: what is wrong".
    struct Result {
        BuildSettings settings;
        std::string error;
        bool Ok() const { return error.empty(); }
    };

    static Result Load(const std::filesystem::path& path);
    // fileName only names the source in messages.
    static Result Parse(std::istream& in, const std::string& fileName);

private:
    static Result ParseLines(const std::vector<std::string>& lines, const std::string& fileName);
};
