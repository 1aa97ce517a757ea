/*
 * Checks AES-CBC encryption against a published answer, then round trips and rejected input.
 * Encrypt and Decrypt give a result that tests false on failure and take an error string, so a
 * result is tested before it is dereferenced.
 */
#include "engine/crypto/AesCbc.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
} // namespace

TEST(AesCbc, KnownAnswerAes128) {
    // NIST SP 800-38A F.2.1, first block.
    const Bytes key = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
    // The vector's IV is the bytes 0 to 15 in order.
    Bytes iv(16);
    for (int i = 0; i < 16; ++i)
        iv[i] = static_cast<uint8_t>(i);
    const Bytes plain = {0x6b, 0xc1, 0xbe, 0xe2, 0x2e, 0x40, 0x9f, 0x96,
                         0xe9, 0x3d, 0x7e, 0x11, 0x73, 0x93, 0x17, 0x2a};
    const Bytes expect = {0x76, 0x49, 0xab, 0xac, 0x81, 0x19, 0xb2, 0x46,
                          0xce, 0xe9, 0x8e, 0x9b, 0x12, 0xe9, 0x19, 0x7d};
    std::string error;
    auto out = AesCbc::Encrypt(key, iv, plain, error);
    ASSERT_TRUE(out) << error;
    ASSERT_EQ(out->size(), 32u); // one block of PKCS7 padding follows a whole block
    // The padding block is left out, since the expected bytes cover one block.
    EXPECT_EQ(Bytes(out->begin(), out->begin() + 16), expect);
}

TEST(AesCbc, RoundTripAndFailures) {
    std::string error;
    // The three key lengths select AES-128, AES-192 and AES-256.
    for (size_t keyLen : {16u, 24u, 32u}) {
        const Bytes key(keyLen, 0x41), iv(16, 0x42);
        auto c = AesCbc::Encrypt(key, iv, B("hello"), error);
        ASSERT_TRUE(c) << error;
        auto p = AesCbc::Decrypt(key, iv, *c, error);
        ASSERT_TRUE(p) << error;
        EXPECT_EQ(*p, B("hello"));
    }
    const Bytes key(16, 1), iv(16, 2);
    auto c = AesCbc::Encrypt(key, iv, B("some profile text"), error);
    ASSERT_TRUE(c);
    // A wrong key fails on the padding, or at worst gives other bytes; never the text.
    auto wrong = AesCbc::Decrypt(Bytes(16, 9), iv, *c, error);
    EXPECT_TRUE(!wrong || *wrong != B("some profile text"));
    // The 17-byte text pads to 32 bytes; cutting one leaves 31, which is not a whole number of
    // blocks.
    Bytes cut(c->begin(), c->end() - 1);
    EXPECT_FALSE(AesCbc::Decrypt(key, iv, cut, error));
    // A 15-byte key and an 8-byte IV are refused, not stretched to fit.
    EXPECT_FALSE(AesCbc::Encrypt(Bytes(15, 1), iv, B("x"), error));
    EXPECT_FALSE(AesCbc::Encrypt(key, Bytes(8, 1), B("x"), error));
    EXPECT_EQ(AesCbc::RandomBytes(32).size(), 32u);
}
