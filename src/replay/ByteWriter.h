/*
 * Each call appends to `out`, which Take moves out to the caller.
 */
#pragma once
// Little-endian bytes, LEB128 varints and zigzag-coded signed varints, appended.
#include <cstdint>
#include <string_view>
#include <vector>

class ByteWriter {
public:
    void Byte(uint8_t b) { out.push_back(b); }
    void Bytes(std::string_view text);
    void Varint(uint64_t v);
    // Zigzag keeps small negatives short: -2 becomes 3 and 2 becomes 4.
    void Signed(int64_t v) { Varint((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    void Fixed(uint64_t v, int bytes);
    std::vector<uint8_t> Take() { return std::move(out); }

private:
    std::vector<uint8_t> out;
};
