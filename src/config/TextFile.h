#pragma once
#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// The small text files the game is given (the settings file, input scripts), read whole and
// safely: regular files only (a FIFO or a device would block or never end), within a size and
// a line-length limit. A UTF-8 byte-order mark at the start is dropped; a '\r' before each
// '\n' is kept for the parser to trim.
class TextFile {
public:
    struct Limits {
        size_t maxBytes;
        size_t maxLineBytes;
    };
    // Either the lines (error empty) or one line: "hueroll: FILE[:LINE]: what is wrong".
    struct Result {
        std::vector<std::string> lines;
        std::string error;
        bool Ok() const { return error.empty(); }
    };

    // `kind` names the file in messages ("settings file", "script").
    static Result Read(const std::filesystem::path& path, std::string_view kind, Limits limits);
    // The same checks on an open stream; `fileName` only names it in messages.
    static Result Read(std::istream& in, const std::string& fileName, std::string_view kind,
                       Limits limits);
    // The same checks on text already in memory.
    static Result Split(std::string_view text, const std::string& fileName, Limits limits);

    // `text` with every byte that is not printable ASCII written as an escape (\n, \t, \xNN),
    // and the backslash and the quote doubled as \\ and \'.
    static std::string Escape(std::string_view text);
    // A short escaped excerpt in quotes, for error messages: at most 40 bytes of `text`,
    // followed by "..." when there was more.
    static std::string Excerpt(std::string_view text);
};
