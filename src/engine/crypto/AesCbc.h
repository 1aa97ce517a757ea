#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;

// AES in CBC mode with PKCS7 padding. The key size follows the key's length (16, 24 or 32 bytes);
// the vector is 16 bytes. Each call is one message starting from the vector.
class AesCbc {
public:
    static std::optional<Bytes> Encrypt(const Bytes& key, const Bytes& iv, const Bytes& plain, std::string& error);
    // Fails on a wrong key, damaged data or bad padding.
    static std::optional<Bytes> Decrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher, std::string& error);
    // Bytes from the system's secure random source.
    static Bytes RandomBytes(size_t count);
};

} // namespace engine
