/*
 * Encrypts text with AES-CBC and carries the cipher bytes as decimal digits. A string goes through
 * Encrypt and then ByteArrToString; the way back is StrToByteArray, Decrypt and a UTF-8 clean-up.
 * Wrong sizes, bad digits and a failed cipher call end in CipherError. The same key and vector
 * serve each call until Dispose empties them.
 */
#include "foundation/framework/SimpleAES.h"

#include <algorithm>

namespace Plimber::Encryption {
namespace {

// Invalid UTF-8 sequences become U+FFFD, as the text decoder of the record's format expects.
std::string SanitizeUtf8(const engine::Bytes& b) {
    std::string out;
    out.reserve(b.size());
    size_t i = 0;
    while (i < b.size()) {
        const uint8_t c = b[i];
        // The lead byte gives the length: 0x41 is 1, 0xC3 is 2, 0xE2 is 3, 0xF0 is 4; a stray
        // continuation byte such as 0x80 gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= b.size();
        for (size_t k = 1; ok && k < len; ++k)
            ok = (b[i + k] & 0xC0) == 0x80;
        // 0xC0 and 0xC1 could only start overlong forms of ASCII characters.
        if (ok && len == 2) ok = c >= 0xC2;
        if (ok && len == 3) {
            // The last byte's six bits are left out, since the limits tested here fall on
            // multiples of 64.
            const uint32_t cp = ((c & 0x0F) << 12) | ((b[i + 1] & 0x3F) << 6);
            ok = cp >= 0x800 && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok && len == 4) {
            const uint32_t cp = ((c & 0x07) << 18) | ((b[i + 1] & 0x3F) << 12);
            ok = cp >= 0x10000 && cp <= 0x10FFFF;
        }
        if (!ok) {
            out += "\xEF\xBF\xBD";
            // Skipping a single byte lets a valid character right after a broken lead byte still
            // be read.
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char*>(&b[i]), len);
        i += len;
    }
    return out;
}

} // namespace

SimpleAES::SimpleAES(std::string_view key, std::string_view iv)
    : m_key(key.begin(), key.end()), m_iv(iv.begin(), iv.end()) {
    if (m_key.size() != 16 && m_key.size() != 24 && m_key.size() != 32)
        throw CipherError("key must be 16, 24 or 32 bytes");
    if (m_iv.size() != 16) throw CipherError("initialisation vector must be 16 bytes");
}

engine::Bytes SimpleAES::Encrypt(std::string_view text) const {
    std::string error;
    auto out = engine::AesCbc::Encrypt(m_key, m_iv, engine::Bytes(text.begin(), text.end()), error);
    if (!out) throw CipherError(error);
    return *out;
}

std::string SimpleAES::Decrypt(const engine::Bytes& cipher) const {
    std::string error;
    auto out = engine::AesCbc::Decrypt(m_key, m_iv, cipher, error);
    if (!out) throw CipherError(error);
    return SanitizeUtf8(*out);
}

std::string SimpleAES::ByteArrToString(const engine::Bytes& bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (uint8_t b : bytes) {
        // Leading zeros keep each group at three digits: 7 becomes 007.
        out.push_back(static_cast<char>('0' + b / 100));
        out.push_back(static_cast<char>('0' + b / 10 % 10));
        out.push_back(static_cast<char>('0' + b % 10));
    }
    return out;
}

engine::Bytes SimpleAES::StrToByteArray(std::string_view digits) {
    if (digits.empty()) throw CipherError("Invalid string value in StrToByteArray");
    if (digits.size() % 3 != 0) throw CipherError("cipher text length is not a multiple of 3");
    engine::Bytes out;
    out.reserve(digits.size() / 3);
    for (size_t i = 0; i < digits.size(); i += 3) {
        int v = 0;
        for (size_t k = 0; k < 3; ++k) {
            const char c = digits[i + k];
            if (c < '0' || c > '9') throw CipherError("cipher text holds a non-digit");
            v = v * 10 + (c - '0');
        }
        // 999 passes the digit test, but the cast below would wrap it to 231.
        if (v > 255) throw CipherError("cipher text group above 255");
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

void SimpleAES::Dispose() {
    // The fill has to precede clear, which would leave it an empty range.
    std::fill(m_key.begin(), m_key.end(), 0);
    std::fill(m_iv.begin(), m_iv.end(), 0);
    m_key.clear();
    m_iv.clear();
}

} // namespace Plimber::Encryption
