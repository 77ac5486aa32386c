#pragma once
// Reads what ByteWriter writes, within bounds: every read checks what is left and each number
// its range, and the first failure keeps its line ("replay: why (at byte N)") and fails every
// read after it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> in) : in(in) {}

    // False, keeping the first failure's line.
    bool Fail(const std::string& why);
    size_t Left() const { return in.size() - at; }
    // Moves to `offset` (at most the length).
    void Seek(size_t offset) { at = offset < in.size() ? offset : in.size(); }
    bool Byte(uint8_t& b);
    // `n` bytes as text.
    bool Text(size_t n, std::string& text);
    bool Varint(uint64_t& v, uint64_t max);
    bool Signed(int64_t& v, int64_t min, int64_t max);
    bool Fixed(uint64_t& v, int bytes);
    const std::string& Error() const { return error; }

private:
    std::span<const uint8_t> in;
    size_t at = 0;
    std::string error;
};
