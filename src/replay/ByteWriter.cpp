#include "replay/ByteWriter.h"

void ByteWriter::Varint(uint64_t v) {
    while (v >= 0x80) {
        out.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

void ByteWriter::Fixed(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(uint8_t(v >> (8 * i)));
    }
}

// Byte by byte: GCC 12 at -O3 takes an insert at the end of a fresh vector for an overflow.
void ByteWriter::Bytes(std::string_view text) {
    for (const char c : text) {
        out.push_back(uint8_t(c));
    }
}
