/*
 * Moves one message at a time as a four-byte length, lowest byte first, followed by that many
 * bytes. Write and Read both rest on loops that carry on after partial transfers and interrupted
 * calls. When Read returns nothing, the pipe may stand in the middle of a message, so a further
 * Read could take body bytes for a length.
 */
#include "server/FramePipe.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, char* data, size_t size, const FramePipe::Deadline& deadline) {
    while (size > 0) {
        int wait = -1;
        if (deadline) {
            // Worked out anew each round, so the deadline covers the whole transfer, not each
            // piece; under one millisecond left counts as passed.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            wait = static_cast<int>(left.count());
        }
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, wait);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t n = read(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool FramePipe::Write(int fd, std::string_view message) {
    const auto size = static_cast<uint32_t>(message.size());
    // A length of 300 is 0x12c and goes out as 2c 01 00 00.
    const std::array<char, 4> head = {
        static_cast<char>(size & 0xff), static_cast<char>((size >> 8) & 0xff),
        static_cast<char>((size >> 16) & 0xff), static_cast<char>(size >> 24)};
    return WriteAll(fd, head.data(), head.size()) && WriteAll(fd, message.data(), message.size());
}

std::optional<std::string> FramePipe::Read(int fd, size_t maxBytes, Deadline deadline) {
    std::array<char, 4> head{};
    if (!ReadAll(fd, head.data(), head.size(), deadline)) {
        return std::nullopt;
    }
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) {
        // Without the unsigned cast, a byte from 0x80 up could turn negative and set all the
        // higher bits.
        size = (size << 8) | static_cast<unsigned char>(head[static_cast<size_t>(i)]);
    }
    // Checked before the string is allocated, since the prefix alone could ask for almost 4 GiB.
    if (size > maxBytes) {
        return std::nullopt;
    }
    std::string message(size, '\0');
    if (!ReadAll(fd, message.data(), size, deadline)) {
        return std::nullopt;
    }
    return message;
}
