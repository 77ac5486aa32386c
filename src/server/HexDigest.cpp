/*
 * Hashes the bytes in one call and spells the digest as 64 lowercase hex characters.
 */
#include "server/HexDigest.h"

#include <openssl/sha.h>

#include <array>

std::string HexDigest::Sha256(std::string_view bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const unsigned char byte : digest) {
        // The high half comes first: 0x3f gives 3, then f.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}
