/*
 * Checks that CompressString writes a zlib stream which InflateString turns back into the same
 * bytes, and that unusable input ends in std::runtime_error rather than partial output. An empty
 * string maps to an empty string in both directions, without any stream. InflateString also takes
 * a limit on the output size, and it stops at the end of the stream whatever follows.
 */
#include "core/Compression.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Of every 64 bytes, 40 repeat the letters a to g and 24 are pseudo-random, mixing data that packs
// well with data that hardly packs. The fixed seed and wrapping unsigned arithmetic give the same
// bytes on each run.
std::string Sample(std::size_t size)
{
    std::string text;
    text.reserve(size);
    unsigned int state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        text += static_cast<char>((i % 64 < 40) ? 'a' + (i % 7) : (state >> 16) & 0xFF);
    }
    return text;
}

TEST(CompressString, ZlibStreamThatInflatesBack)
{
    EXPECT_EQ(CompressString(""), "");
    // 32768 and 32769 straddle zlib's 32 KiB window.
    for (std::size_t size : {1u, 100u, 32768u, 32769u, 200000u}) {
        std::string bytes = Sample(size);
        std::string packed = CompressString(bytes);
        ASSERT_GE(packed.size(), 6u);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78u); // zlib header
        // The two header bytes, read as one big-endian number, must divide by 31: 0x789C is 30876,
        // or 31 x 996.
        EXPECT_EQ(((static_cast<unsigned char>(packed[0]) << 8) | static_cast<unsigned char>(packed[1])) % 31, 0);
        EXPECT_EQ(InflateString(packed), bytes) << size;
        EXPECT_EQ(InflateString(CompressString(bytes, 1)), bytes) << size;
    }
}

TEST(CompressString, BadLevelFailsToStart)
{
    try {
        CompressString("abc", 42);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to initialize zlib");
    }
}

TEST(InflateString, CorruptTruncatedAndOversizedStreamsFail)
{
    std::string packed = CompressString(Sample(5000));
    EXPECT_EQ(InflateString(""), "");

    std::string truncated = packed.substr(0, packed.size() / 2);
    EXPECT_THROW(InflateString(truncated), std::runtime_error);

    std::string corrupt = packed;
    // The low four bits name the method; 2 is not deflate, which is 8.
    corrupt[0] = 0x12;
    EXPECT_THROW(InflateString(corrupt), std::runtime_error);

    std::string flipped = packed;
    // The data still decodes in full, so only the checksum comparison can catch this.
    flipped[packed.size() - 1] ^= 0x55; // Adler-32 trailer
    EXPECT_THROW(InflateString(flipped), std::runtime_error);

    EXPECT_THROW(InflateString("not zlib at all"), std::runtime_error);

    // A small stream of zeros that would inflate past the cap.
    std::string zeros = CompressString(std::string(1 << 20, '\0'));
    EXPECT_LT(zeros.size(), 5000u);
    try {
        InflateString(zeros, 100000);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("more than 100000 bytes"), std::string::npos);
    }
    // The default limit must leave room for at least 1 MiB.
    EXPECT_EQ(InflateString(zeros).size(), std::size_t(1) << 20);
}

TEST(InflateString, IgnoresBytesAfterTheStream)
{
    std::string packed = CompressString("hello");
    EXPECT_EQ(InflateString(packed + "trailing"), "hello");
}

} // namespace
