#pragma once
#include <string_view>

// Words of one line. A '#' ends the line, except in Text().
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest(line) {}

    // Next word, or empty at the end of the line or at a comment.
    std::string_view Word();
    // The rest of the line after one separating blank, verbatim; empty when no blank follows.
    std::string_view Text();

private:
    std::string_view rest;
};
