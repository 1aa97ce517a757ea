/*
 * Encrypts and decrypts whole byte buffers through OpenSSL's EVP interface, with one routine
 * serving both directions. It checks the key and vector lengths, then runs init, update and final
 * in that order and trims the output to the bytes written. Failures return nullopt with a message
 * in the caller's error string, which success leaves untouched.
 */
#include "engine/crypto/AesCbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace engine {
namespace {

const EVP_CIPHER* CipherFor(size_t keyBytes) {
    switch (keyBytes) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

// Reports the oldest queued OpenSSL error and drops the rest, so that they can't surface in a
// later, unrelated message.
std::string OpenSslError(const char* what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return what;
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return std::string(what) + ": " + buf;
}

std::optional<Bytes> Run(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in, std::string& error) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (!cipher) {
        error = "AES key must be 16, 24 or 32 bytes, not " + std::to_string(key.size());
        return std::nullopt;
    }
    if (iv.size() != 16) {
        error = "AES vector must be 16 bytes, not " + std::to_string(iv.size());
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        error = OpenSslError("cipher set-up failed");
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes in give 32 out, and 32
    // give 48.
    Bytes out(in.size() + 16);
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1) {
        error = OpenSslError("cipher update failed");
        return std::nullopt;
    }
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) {
        error = OpenSslError(encrypt ? "final block failed" : "bad padding or wrong key");
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

} // namespace

std::optional<Bytes> AesCbc::Encrypt(const Bytes& key, const Bytes& iv, const Bytes& plain, std::string& error) {
    return Run(true, key, iv, plain, error);
}

std::optional<Bytes> AesCbc::Decrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher, std::string& error) {
    return Run(false, key, iv, cipher, error);
}

Bytes AesCbc::RandomBytes(size_t count) {
    Bytes b(count);
    // An empty result for a nonzero count means failure, so callers must check the size.
    if (count > 0 && RAND_bytes(b.data(), static_cast<int>(count)) != 1) b.clear();
    return b;
}

} // namespace engine
