/*
 * Takes bytes, text and numbers from a span in order, moving `at` past each. A failure stays in
 * `error`, which every read checks first, Varint and Signed through Byte, so a caller can chain
 * reads and test the last.
 */
#include "replay/ByteReader.h"

bool ByteReader::Fail(const std::string& why) {
    if (error.empty()) {
        error = "replay: " + why + " (at byte " + std::to_string(at) + ")";
    }
    return false;
}

bool ByteReader::Byte(uint8_t& b) {
    if (!error.empty() || Left() < 1) {
        return Fail("ends early");
    }
    b = in[at++];
    return true;
}

bool ByteReader::Text(size_t n, std::string& text) {
    if (!error.empty() || Left() < n) {
        return Fail("ends early");
    }
    text.assign(reinterpret_cast<const char*>(in.data() + at), n);
    at += n;
    return true;
}

bool ByteReader::Varint(uint64_t& v, uint64_t max) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t b = 0;
        if (!Byte(b)) {
            return false;
        }
        // Lowest group first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
        v |= uint64_t(b & 0x7f) << shift;
        if ((b & 0x80) == 0) {
            return v <= max || Fail("a number over its bound " + std::to_string(max));
        }
    }
    return Fail("a number longer than ten bytes");
}

bool ByteReader::Signed(int64_t& v, int64_t min, int64_t max) {
    uint64_t z = 0;
    if (!Varint(z, UINT64_MAX)) {
        return false;
    }
    // Undoes the zigzag: the low bit is the sign, so 3 gives 1 ^ -1 = -2 and 4 gives 2.
    v = int64_t(z >> 1) ^ -int64_t(z & 1);
    return (v >= min && v <= max) || Fail("a number out of its range");
}

bool ByteReader::Fixed(uint64_t& v, int bytes) {
    if (!error.empty() || Left() < size_t(bytes)) {
        return Fail("ends early");
    }
    v = 0;
    for (int i = 0; i < bytes; ++i) {
        v |= uint64_t(in[at++]) << (8 * i);
    }
    return true;
}
