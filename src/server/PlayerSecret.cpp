/*
 * Makes random ids and secrets as hex text and checks a given secret against a stored digest. The
 * bytes come from OpenSSL's generator, and a failure there throws, so the zeroed buffer is never
 * turned into an id or secret.
 */
#include "server/PlayerSecret.h"

#include "server/HexDigest.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace {

std::string Hex(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(count * 2, '0');
    for (size_t i = 0; i < count; ++i) {
        // High half first: 0xa3 becomes "a3".
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return text;
}

template <size_t N> std::string RandomHex() {
    std::array<unsigned char, N> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the system's random generator failed");
    }
    std::string text = Hex(bytes.data(), bytes.size());
    // A plain fill of a buffer that is not read again could be optimised away; this call is not.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return text;
}

} // namespace

std::string PlayerSecret::NewId() {
    return RandomHex<16>();
}

std::string PlayerSecret::NewSecret() {
    return RandomHex<32>();
}

std::string PlayerSecret::Hash(std::string_view secret) {
    return HexDigest::Sha256(secret);
}

bool PlayerSecret::Matches(std::string_view secret, std::string_view storedHash) {
    const std::string hash = Hash(secret);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must match
    // first.
    return hash.size() == storedHash.size() &&
           CRYPTO_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

bool PlayerSecret::IsHex(std::string_view text, size_t length) {
    if (text.size() != length) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}
