/*
 * Checks the digit-only hashes of texts and ids. The four-digit text hash is the base: the
 * credential code joins two of them, taken over both orders of its parts. Id digests are tested as
 * a pair of functions, where a digest made with two words must give back its id without them and
 * an altered one must give 0.
 */
#include "core/Hashes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace {

TEST(HashToFourDigits, AlwaysFourDigitsAndStable)
{
    std::set<int> seen;
    // The escapes are UTF-8 bytes: accented letters, a character beyond U+FFFF that needs two
    // UTF-16 units, and a byte that cannot occur in UTF-8.
    for (const char* text : {"", "a", "b", "hello", "\xC3\xA9t\xC3\xA9", "\xF0\x9F\x8F\xA0", "bad\xFF", "x/y"}) {
        int value = HashToFourDigits(text);
        EXPECT_GE(value, 1000) << text;
        EXPECT_LE(value, 9999) << text;
        EXPECT_EQ(HashToFourDigits(text), value);
        seen.insert(value);
    }
    // Collisions are possible with only 9000 values, so not all eight texts need to differ.
    EXPECT_GT(seen.size(), 5u);
    // Invalid UTF-8 is skipped, so it hashes like the text without it.
    EXPECT_EQ(HashToFourDigits("ab\xFF"
                               "c"),
              HashToFourDigits("abc"));
    // Only the low eight bits of each UTF-16 unit count: U+0141 and U+0041.
    EXPECT_EQ(HashToFourDigits("\xC5\x81"), HashToFourDigits("A"));
}

TEST(MakeCredentialCode, EightDigitsFromBothOrders)
{
    std::string code = MakeCredentialCode("me@example.com", "secret");
    ASSERT_EQ(code.size(), 8u);
    for (char c : code)
        EXPECT_TRUE(c >= '0' && c <= '9');
    // Cutting at four works because every hash is at least 1000 and so has no missing leading
    // digit.
    EXPECT_EQ(code.substr(0, 4), std::to_string(HashToFourDigits("me@example.com/secret")));
    EXPECT_EQ(code.substr(4), std::to_string(HashToFourDigits("secret/me@example.com")));
    EXPECT_NE(MakeCredentialCode("me@example.com", "secret"), MakeCredentialCode("me@example.com", "Secret"));
}

TEST(HashIdWithSalts, RoundTripsEveryKindOfId)
{
    const std::int32_t ids[] = {0, 1, 7, 999, 123456, 2000000000, std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t id : ids) {
        for (auto [w1, w2] : {std::pair{"", ""}, std::pair{"12345", "pv"}, std::pair{"word", "preview"}}) {
            std::string digest = HashIdWithSalts(id, w1, w2);
            EXPECT_GE(digest.size(), 16u) << id;
            for (char c : digest)
                EXPECT_TRUE(c >= '0' && c <= '9') << digest;
            // The words are not passed back in: the digest alone must yield the id.
            EXPECT_EQ(UnhashIdWithSalts(digest), id) << digest;
        }
    }
}

TEST(UnhashIdWithSalts, RejectsShortOrAlteredDigests)
{
    // The id is not 0, because 0 is also the answer for a rejected digest.
    std::string digest = HashIdWithSalts(4242, "w1", "w2");
    EXPECT_EQ(UnhashIdWithSalts(digest.substr(0, 11)), 0);
    EXPECT_EQ(UnhashIdWithSalts(""), 0);
    std::string altered = digest;
    // The changed character stays a digit, so the rejection has to come from its value.
    altered[5] = altered[5] == '9' ? '8' : static_cast<char>(altered[5] + 1);
    EXPECT_EQ(UnhashIdWithSalts(altered), 0);
    EXPECT_EQ(UnhashIdWithSalts("abcdefghijklmnop"), 0);
    // Different words give different digests of the same id.
    EXPECT_NE(HashIdWithSalts(4242, "w1", "w2"), HashIdWithSalts(4242, "w1", "w3"));
}

} // namespace
