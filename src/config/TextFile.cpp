/*
 * Reads a whole text file or stream into memory and cuts it into lines. Both Read overloads gather
 * the bytes and pass them to Split, which checks the limits, drops the byte-order mark and numbers
 * the line in its errors. The overload for a path first turns away whatever is not a regular file.
 * Escape and Excerpt make pieces of the input printable for messages.
 */
#include "config/TextFile.h"

#include "config/Descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kExcerptBytes = 40;

std::string Problem(const std::string& fileName, std::string_view what) {
    return "hueroll: " + fileName + ": " + std::string(what);
}

// Reads at most `limit` + 1 bytes, so that a larger file shows itself; false on a read error.
bool ReadUpTo(int fd, size_t limit, std::string& text) {
    char buffer[65536];
    // With <= a file of exactly `limit` bytes gets one more read, which finds its end, while a
    // longer one grows past the limit and can be told apart by its size.
    while (text.size() <= limit) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before it got any data, so it is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, size_t(n));
    }
    return true;
}
} // namespace

TextFile::Result TextFile::Read(const std::filesystem::path& path, std::string_view kind,
                                Limits limits) {
    const std::string fileName = path.string();
    const std::string kindText(kind);
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        return {{},
                Problem(fileName,
                        errno == ENOENT ? "no such " + kindText : "cannot open the " + kindText)};
    }
    struct stat info {};
    // Asked of the open descriptor rather than the path, so the answer is about the very file that
    // is read below.
    if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {{},
                Problem(fileName, S_ISDIR(info.st_mode)
                                      ? "is a directory, not a " + kindText
                                      : "is not a regular file, so not a " + kindText)};
    }
    if (size_t(info.st_size) > limits.maxBytes) {
        return {{},
                Problem(fileName, "is larger than " + std::to_string(limits.maxBytes) +
                                      " bytes; too large for a " + kindText)};
    }
    std::string text;
    if (!ReadUpTo(file.Get(), limits.maxBytes, text)) {
        return {{}, Problem(fileName, "cannot read the " + kindText)};
    }
    // The size from fstat is not enough: the file may grow before it is read, and files under
    // /proc report 0 bytes yet have content.
    if (text.size() > limits.maxBytes) {
        return {{},
                Problem(fileName, "is larger than " + std::to_string(limits.maxBytes) +
                                      " bytes; too large for a " + kindText)};
    }
    return Split(text, fileName, limits);
}

TextFile::Result TextFile::Read(std::istream& in, const std::string& fileName,
                                std::string_view kind, Limits limits) {
    std::string text;
    std::string chunk(65536, '\0');
    // A short last chunk sets failbit but still has a gcount above 0, so it is kept; the next read
    // extracts nothing and ends the loop. That is why only bad() counts as an error afterwards.
    while (text.size() <= limits.maxBytes &&
           in.read(chunk.data(), std::streamsize(chunk.size())).gcount() > 0) {
        text.append(chunk.data(), size_t(in.gcount()));
    }
    if (in.bad()) {
        return {{}, Problem(fileName, "cannot read the " + std::string(kind))};
    }
    return Split(text, fileName, limits);
}

TextFile::Result TextFile::Split(std::string_view text, const std::string& fileName,
                                 Limits limits) {
    Result result;
    if (text.size() > limits.maxBytes) {
        return {{},
                Problem(fileName, "is larger than " + std::to_string(limits.maxBytes) + " bytes")};
    }
    // The mark counts toward maxBytes, checked above, but not toward the length of the first line.
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    // A newline ends a line rather than starting another: "a\nb" and "a\nb\n" both give two lines,
    // while "a\n\n" gives "a" and an empty one. Empty text gives no lines and no error.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (line.size() > limits.maxLineBytes) {
            return {{},
                    Problem(fileName + ":" + std::to_string(result.lines.size() + 1),
                            "line longer than " + std::to_string(limits.maxLineBytes) + " bytes")};
        }
        result.lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return result;
}

std::string TextFile::Escape(std::string_view text) {
    constexpr const char* kHex = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            escaped += {'\\', c};
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte >= 0x7f) {
            // One hex digit for each half of the byte: 0xC3 gives 12 and 3, so \xc3. The unsigned
            // copy keeps both indices within 0 to 15.
            escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string TextFile::Excerpt(std::string_view text) {
    // The limit counts bytes before escaping, so 40 bytes that each become \xNN fill 160
    // characters. Cutting first also keeps an escape from being split.
    const bool cut = text.size() > kExcerptBytes;
    return "'" + Escape(text.substr(0, kExcerptBytes)) + "'" + (cut ? "..." : "");
}
