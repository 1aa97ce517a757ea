#pragma once

#include "engine/crypto/AesCbc.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Plimber::Encryption {

// Raised for cipher text that is not well-formed digits, a wrong key or damaged data.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// AES-CBC with PKCS7 over UTF-8 text; the cipher bytes are written as three decimal digits each,
// so the result can live in an ordinary preference string.
class SimpleAES {
public:
    SimpleAES(std::string_view key, std::string_view iv);
    ~SimpleAES() { Dispose(); }
    SimpleAES(const SimpleAES&) = delete;
    SimpleAES& operator=(const SimpleAES&) = delete;

    const engine::Bytes& key() const { return m_key; }
    const engine::Bytes& iv() const { return m_iv; }
    std::string keyString() const { return std::string(m_key.begin(), m_key.end()); }
    std::string ivString() const { return std::string(m_iv.begin(), m_iv.end()); }

    std::string EncryptToString(std::string_view text) const { return ByteArrToString(Encrypt(text)); }
    engine::Bytes Encrypt(std::string_view text) const;
    std::string DecryptString(std::string_view digits) const { return Decrypt(StrToByteArray(digits)); }
    std::string Decrypt(const engine::Bytes& cipher) const;

    static std::string ByteArrToString(const engine::Bytes& bytes);
    // Exactly three ASCII digits per byte, each group 0..255; anything else throws CipherError.
    static engine::Bytes StrToByteArray(std::string_view digits);

    static engine::Bytes GenerateEncryptionKey() { return engine::AesCbc::RandomBytes(32); }
    static engine::Bytes GenerateEncryptionVector() { return engine::AesCbc::RandomBytes(16); }

    // Wipes the key material.
    void Dispose();
    void Dispose(bool disposing) {
        if (disposing) Dispose();
    }

private:
    engine::Bytes m_key;
    engine::Bytes m_iv;
};

// Kept for the framework's callers; holds nothing.
class KestleEnc {
public:
    KestleEnc() = default;
};

} // namespace Plimber::Encryption
