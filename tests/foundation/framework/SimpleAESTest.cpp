/*
 * Checks AES encryption of text into a string of decimal digits and back. Bytes are encrypted in
 * blocks of 16 and written as three digits each, so lengths come in multiples of 48. Decryption
 * first has to undo the digits, and both steps report malformed input as a CipherError.
 */
#include "foundation/framework/SimpleAES.h"

#include <gtest/gtest.h>

using Plimber::Encryption::CipherError;
using Plimber::Encryption::SimpleAES;

TEST(SimpleAES, DigitFormAndLengths) {
    // Every byte takes three digits with leading zeros, 7 becoming 007, so the string can be split
    // again without separators.
    EXPECT_EQ(SimpleAES::ByteArrToString({7, 42, 255, 0}), "007042255000");
    EXPECT_EQ(SimpleAES::StrToByteArray("007042255000"), (engine::Bytes{7, 42, 255, 0}));
    SimpleAES aes("0123456789abcdef", "0123456789abcdef");
    const std::string empty = aes.EncryptToString("");
    // Padding always adds at least one byte, so an empty text still fills a block: 16 * 3 = 48
    // digits.
    EXPECT_EQ(empty.size(), 48u);
    // The text is exactly one block long, so the padding takes a second one: 32 * 3 = 96 digits.
    EXPECT_EQ(aes.EncryptToString("sixteen bytes!!!").size(), 96u);
    EXPECT_EQ(aes.DecryptString(empty), "");
    for (char c : empty)
        EXPECT_TRUE(c >= '0' && c <= '9');
}

TEST(SimpleAES, RoundTripAnyText) {
    SimpleAES aes("0123456789abcdef", "fedcba9876543210");
    // The samples cover plain text, characters of several bytes and a long text: 1000 bytes pad to
    // 1008, which gives 3024 digits or 63 groups of 48.
    for (std::string text :
         {std::string("{\"currency\":[250,50]}"), std::string("Ação, été, ¿qué? ☺"), std::string(1000, 'x')}) {
        const std::string digits = aes.EncryptToString(text);
        EXPECT_EQ(digits.size() % 48, 0u);
        EXPECT_EQ(aes.DecryptString(digits), text);
        // Every text is its own message from the vector: the same text gives the same digits.
        EXPECT_EQ(aes.EncryptToString(text), digits);
    }
}

TEST(SimpleAES, MalformedCipherTextIsACleanError) {
    SimpleAES aes("0123456789abcdef", "0123456789abcdef");
    const std::string good = aes.EncryptToString("secret progress");
    const std::vector<std::string> bad = {
        "",                                       // empty
        good.substr(0, good.size() - 1),          // not a multiple of 3
        good.substr(0, good.size() - 3),          // not a whole block
        "25" + std::string("6") + good.substr(3), // a group above 255
        "0a0" + good.substr(3),                   // not digits
        " 12" + good.substr(3),                   // a blank is no digit
    };
    for (const auto& digits : bad)
        EXPECT_THROW(aes.DecryptString(digits), CipherError) << digits.substr(0, 12);
    try {
        SimpleAES::StrToByteArray("");
        FAIL();
    } catch (const CipherError& e) {
        EXPECT_STREQ(e.what(), "Invalid string value in StrToByteArray");
    }
    SimpleAES other("fedcba9876543210", "0123456789abcdef");
    // A wrong key mostly shows as broken padding, which throws, but by chance the padding can look
    // valid and yield other text. Starting at true lets both outcomes pass.
    bool failedOrDiffers = true;
    try {
        failedOrDiffers = other.DecryptString(good) != "secret progress";
    } catch (const CipherError&) {
    }
    EXPECT_TRUE(failedOrDiffers);
    // The key length is checked at construction, before there is anything to encrypt.
    EXPECT_THROW(SimpleAES("short", "0123456789abcdef"), CipherError);
}
