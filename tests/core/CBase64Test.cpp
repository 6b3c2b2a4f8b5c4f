/*
 * Checks Base64 in both directions and the reading of a whole file as Base64. The encoder is
 * compared with fixed texts, the decoder with fixed texts and with the encoder's own output. A
 * decoded result carries its bytes, a valid flag and, after an error, the position where decoding
 * stopped.
 */
#include "core/CBase64.h"

#include "core/CCommonFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Base64Encode, PaddingByRemainder)
{
    struct Case {
        std::string bytes;
        const char* text;
    };
    // The last row covers both special digits: the bits of 00 FF FE split into 0, 15, 63 and 62,
    // which are A, P, / and +.
    const Case cases[] = {
        {"", ""},        {"A", "QQ=="},          {"AB", "QUI="},
        {"ABC", "QUJD"}, {"foobar", "Zm9vYmFy"}, {std::string("\x00\xFF\xFE", 3), "AP/+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CBase64::m_Encode(c.bytes.data(), c.bytes.size()), c.text);
        EXPECT_EQ(Base64EncodeString(c.bytes), c.text);
    }
    // The 1000 bytes make 1336 characters, long enough to show that no line breaks are put in.
    std::string longText(1000, 'x');
    EXPECT_EQ(Base64EncodeString(longText).find('\n'), std::string::npos);
}

TEST(Base64Decode, SkipsWhiteSpaceAndStopsAtPadding)
{
    struct Case {
        const char* text;
        std::string bytes;
    };
    // Missing padding is accepted, and what follows the padding is ignored: QQ==QUJD gives A
    // alone.
    const Case cases[] = {
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"Zm9v\r\nYmFy", "foobar"},
        {" Zm\t9v YmFy ", "foobar"},
        {"QQ==QUJD", "A"},
        {"", ""},
        {"QQ", "A"},
        {"QUI", "AB"},
        {"AP/+", std::string("\x00\xFF\xFE", 3)},
    };
    for (const Case& c : cases) {
        CBase64::Decoded decoded = CBase64::m_Decode(c.text);
        EXPECT_TRUE(decoded.m_valid) << c.text;
        EXPECT_EQ(decoded.m_data, c.bytes) << c.text;
    }
}

TEST(Base64Decode, ReportsTheFirstBadCharacter)
{
    CBase64::Decoded decoded = CBase64::m_Decode("QUJD*QUJD");
    EXPECT_FALSE(decoded.m_valid);
    EXPECT_EQ(decoded.m_errorAt, 4u);
    EXPECT_EQ(decoded.m_data, "ABC");

    // The fifth character stands alone in its group and holds 6 bits, less than a byte, so it is
    // the error, at index 4. The whole group before it is kept.
    decoded = CBase64::m_Decode("QUJDQ");
    EXPECT_FALSE(decoded.m_valid);
    EXPECT_EQ(decoded.m_errorAt, 4u);
    EXPECT_EQ(decoded.m_data, "ABC");

    // The explicit length carries the zero byte into the decoder, which has to report it at index
    // 2 instead of ending there.
    decoded = CBase64::m_Decode(std::string_view("QU\0JD", 5));
    EXPECT_FALSE(decoded.m_valid);
    EXPECT_EQ(decoded.m_errorAt, 2u);
}

TEST(Base64, RoundTripsEveryByte)
{
    std::string bytes;
    // As 7 and 256 share no factor, i * 7 passes through all 256 byte values before it repeats.
    // The 769 bytes are three such rounds and one byte more.
    for (int i = 0; i < 256 * 3 + 1; ++i)
        bytes += static_cast<char>(i * 7);
    for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 255u, 769u}) {
        std::string part = bytes.substr(0, n);
        CBase64::Decoded decoded = CBase64::m_Decode(Base64EncodeString(part));
        EXPECT_TRUE(decoded.m_valid);
        EXPECT_EQ(decoded.m_data, part);
    }
}

TEST(ReadFileAsBase64, WholeFileOrFalse)
{
    std::string folder = std::string(TARVEX_TEST_OUTPUT_DIR) + "/base64";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/three.bin";
    ASSERT_EQ(CCommonFile::m_AddToTextFile(path, "ABC", true), "");
    EXPECT_EQ(ReadFileAsBase64(path), std::make_pair(std::string("QUJD"), true));
    EXPECT_EQ(ReadFileAsBase64(folder + "/missing.bin"), std::make_pair(std::string(), false));
}

} // namespace
