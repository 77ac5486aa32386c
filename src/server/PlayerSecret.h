#pragma once
// Player ids and secrets: random from the system's generator, the secret kept only as a hash
// and compared in constant time.
#include <string>
#include <string_view>

class PlayerSecret {
public:
    // 32 lowercase hex characters (128 bits).
    static std::string NewId();
    // 64 lowercase hex characters (256 bits).
    static std::string NewSecret();
    // Hex SHA-256. The secret has 256 bits of entropy, so a plain hash is enough: there is no
    // small space of guesses for a slow hash to protect.
    static std::string Hash(std::string_view secret);
    // The secret's hash against the stored one, in time independent of where they differ.
    static bool Matches(std::string_view secret, std::string_view storedHash);
    static bool IsHex(std::string_view text, size_t length);
};
