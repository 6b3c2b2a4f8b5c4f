/*
 * Holds the token functions to a round trip: CreateQIRTAt makes a token from three ids and a
 * moment, CheckQIRT gives the ids back when the check part fits them, and GetIdsFromQIRT reads
 * them without that check. A token is four parts joined by dashes, the check part first and the
 * ids after it. A failed check or a wrong number of parts reads as an empty QIRTIds. The last test
 * covers the digest beneath, which must give its number back without the words it was made with.
 */
#include "api/AccessToken.h"

#include "core/Hashes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace AccessTokenTest {

// The moment of the given local date and time.
std::time_t LocalMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies; 0 would shift summer
    // moments by an hour where it does.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// The check part holds digits only, so the first dash ends it. A text without a dash comes back
// whole.
std::string CheckPartOf(const std::string& token) { return token.substr(0, token.find('-')); }
std::string IdsTextOf(const std::string& token) { return token.substr(token.find('-') + 1); }

TEST(AccessToken, MadeFromTheIdsAndReadBack)
{
    // The ids go in as 1234, 56, 7 but are written with the third one first, "7-1234-56"; QIRTIds
    // keeps the order of the arguments.
    const std::time_t moment = LocalMoment(2026, 6, 15, 10, 30, 5);
    const std::string token = CreateQIRTAt(1234, 56, 7, moment);
    EXPECT_EQ(IdsTextOf(token), "7-1234-56");
    for (char c : CheckPartOf(token)) {
        EXPECT_TRUE(c >= '0' && c <= '9') << token;
    }
    // Four tie digits and a digest of at least 16 characters.
    EXPECT_GE(CheckPartOf(token).size(), 20u);
    EXPECT_EQ(CheckQIRT(token), (QIRTIds{1234, 56, 7}));
    EXPECT_EQ(GetIdsFromQIRT(token), (QIRTIds{1234, 56, 7}));
    EXPECT_TRUE(IsPathSafeQIRT(token));
    // The tie digits and the digest carry the time number.
    EXPECT_EQ(UnhashIdWithSalts(CheckPartOf(token).substr(4)), QIRTTimeNumber(moment));
}

TEST(AccessToken, EqualWithinASecondAndDifferentInTheCheckPartOnlyAcrossSeconds)
{
    // One moment gives one token however often it is made; a second later the check part differs
    // while the ids text stays.
    const std::time_t moment = LocalMoment(2026, 3, 2, 8, 0, 0);
    EXPECT_EQ(CreateQIRTAt(42, 0, 2, moment), CreateQIRTAt(42, 0, 2, moment));
    const std::string a = CreateQIRTAt(42, 0, 2, moment);
    const std::string b = CreateQIRTAt(42, 0, 2, moment + 1);
    EXPECT_NE(CheckPartOf(a), CheckPartOf(b));
    EXPECT_EQ(IdsTextOf(a), IdsTextOf(b));
    EXPECT_EQ(CheckQIRT(b), (QIRTIds{42, 0, 2}));
    // The time number counts from the local year's start.
    EXPECT_EQ(QIRTTimeNumber(moment + 1) - QIRTTimeNumber(moment), 1);
    // One minute and 40 seconds after the local New Year midnight is 100.
    EXPECT_EQ(QIRTTimeNumber(LocalMoment(2026, 1, 1, 0, 1, 40)), 100);
}

TEST(AccessToken, MadeInTheFirstSecondOfAYearFailsItsCheck)
{
    // Time number 0 is refused by CheckQIRT, though the ids can still be read. One second later
    // the number is 1 and the same ids pass.
    const std::time_t newYear = LocalMoment(2027, 1, 1, 0, 0, 0);
    EXPECT_EQ(QIRTTimeNumber(newYear), 0);
    const std::string token = CreateQIRTAt(42, 9, 3, newYear);
    EXPECT_EQ(CheckQIRT(token), QIRTIds{});
    EXPECT_EQ(GetIdsFromQIRT(token), (QIRTIds{42, 9, 3}));
    EXPECT_EQ(CheckQIRT(CreateQIRTAt(42, 9, 3, newYear + 1)), (QIRTIds{42, 9, 3}));
}

TEST(AccessToken, TokensWithoutFourPartsReadAsNothing)
{
    const std::string genuine = CreateQIRTAt(42, 9, 3, LocalMoment(2026, 5, 5, 5, 5, 5));
    // Too few and too many parts are both refused, by the unchecked reader too. The id -42 is
    // written "3--42-9", and its doubled dash makes five parts with the check part.
    const std::vector<std::string> cases = {
        "",
        "1-2-3",
        genuine + "-4",
        genuine.substr(genuine.find('-') + 1),
        // A negative id adds a part.
        CreateQIRTAt(-42, 9, 3, LocalMoment(2026, 5, 5, 5, 5, 5)),
        CreateQIRTAt(42, -9, 3, LocalMoment(2026, 5, 5, 5, 5, 5)),
        CreateQIRTAt(42, 9, -3, LocalMoment(2026, 5, 5, 5, 5, 5)),
    };
    for (const std::string& token : cases) {
        EXPECT_EQ(CheckQIRT(token), QIRTIds{}) << token;
        EXPECT_EQ(GetIdsFromQIRT(token), QIRTIds{}) << token;
    }
}

// Tokens written by hand from one check part, so the cases hold in every time
// zone.
TEST(AccessToken, ChangedOrRespeltIdsFailTheCheckButReadAsWritten)
{
    // The unchanged token has to pass first, so that each failure below comes from the changed ids
    // alone.
    const std::string checkPart = MakeQIRTCheckPart("3-42-9", 123456, 777);
    ASSERT_TRUE(CheckQIRTCheckPart(checkPart, "3-42-9"));
    ASSERT_EQ(CheckQIRT(checkPart + "-3-42-9"), (QIRTIds{42, 9, 3}));
    struct Case {
        std::string idsText;
        QIRTIds written;
    };
    // The first three cases change an id, the others only its spelling. "03-42-9" still reads as
    // 3, 42 and 9 but fails, because the check covers the text and not the numbers.
    const Case cases[] = {
        {"4-42-9", {42, 9, 4}},  {"3-43-9", {43, 9, 3}},  {"3-42-10", {42, 10, 3}},
        {"03-42-9", {42, 9, 3}}, {"3-042-9", {42, 9, 3}}, {"3-42-09", {42, 9, 3}},
        {"3-+42-9", {42, 9, 3}},
    };
    for (const Case& c : cases) {
        const std::string token = checkPart + "-" + c.idsText;
        EXPECT_EQ(CheckQIRT(token), QIRTIds{}) << token;
        EXPECT_EQ(GetIdsFromQIRT(token), c.written) << token;
    }
    // An altered check part fails as well.
    std::string altered = checkPart;
    // Index 6 lies in the digest, behind the four tie digits. A 9 becomes 0, so the character
    // stays a digit and still differs.
    altered[6] = altered[6] == '9' ? '0' : static_cast<char>(altered[6] + 1);
    EXPECT_EQ(CheckQIRT(altered + "-3-42-9"), QIRTIds{});
}

TEST(AccessToken, WithoutAPositiveAccountIdReturnedUnchecked)
{
    struct Case {
        std::string token;
        QIRTIds ids;
    };
    // A part that is no number reads as 0. In "x-5-abc-7" the account id is therefore 0, and
    // CheckQIRT returns the same ids as GetIdsFromQIRT whatever the check part holds.
    const Case cases[] = {
        {"garbage-5-0-7", {0, 7, 5}},
        {"-5--7", {0, 7, 5}},
        {"x-5-abc-7", {0, 7, 5}},
        {"1-2-Auto-3", {0, 3, 2}},
        {"---", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckQIRT(c.token), c.ids) << c.token;
        EXPECT_EQ(GetIdsFromQIRT(c.token), c.ids) << c.token;
    }
}

TEST(AccessToken, ShortCheckPartsAndShortDigestsFail)
{
    const std::string checkPart = MakeQIRTCheckPart("3-42-9", 5000, 1);
    // Lengths 0 and 1 end within the tie digits; 5, 6 and 15 leave 1, 2 and 11 characters of
    // digest.
    for (std::size_t length : {0u, 1u, 5u, 6u, 15u}) {
        const std::string shortPart = checkPart.substr(0, length);
        EXPECT_FALSE(CheckQIRTCheckPart(shortPart, "3-42-9")) << shortPart;
        EXPECT_EQ(CheckQIRT(shortPart + "-3-42-9"), QIRTIds{}) << shortPart;
    }
    // Tie digits and a digest of 11 characters: one below the reader's minimum.
    EXPECT_FALSE(CheckQIRTCheckPart(checkPart.substr(0, 4) + checkPart.substr(4, 11), "3-42-9"));
    EXPECT_TRUE(CheckQIRTCheckPart(checkPart, "3-42-9"));
}

TEST(AccessToken, PathSafeTokens)
{
    // Only the form counts: empty text, or four groups of ASCII digits with single dashes between
    // them. "1-2-3-4" passes although its check part is a single digit.
    const std::string genuine = CreateQIRTAt(42, 9, 3, LocalMoment(2026, 5, 5, 5, 5, 5));
    EXPECT_TRUE(IsPathSafeQIRT(""));
    EXPECT_TRUE(IsPathSafeQIRT(genuine));
    EXPECT_TRUE(IsPathSafeQIRT("1-2-3-4"));
    for (const char* bad : {"1-2-3", "1-2-3-4-5", "1-2--4", "-1-2-3", "1-2-3-", "1-2-3-4/../x", "1-2-3-4?a=b",
                            "1-2-3-a", "1-2-3-4 ", "\xd9\xa1-2-3-4", "1-2-3-+4"})
        EXPECT_FALSE(IsPathSafeQIRT(bad)) << bad;
}

TEST(UnhashIdWithSalts, GivesBackEveryIdWithoutTheWords)
{
    // The fixed ids sit where the number of decimal digits grows, around the 16-bit limit and at
    // the 32-bit maximum.
    std::vector<std::int32_t> ids = {0, 1, 2, 9, 10, 99, 100, 999, 1000, 9999, 10000, 65535, 65536,
                                     std::numeric_limits<std::int32_t>::max() - 1,
                                     std::numeric_limits<std::int32_t>::max()};
    // Sampled across the whole range.
    for (std::int64_t id = 12345; id < std::numeric_limits<std::int32_t>::max(); id += 7654321)
        ids.push_back(static_cast<std::int32_t>(id));
    const std::pair<std::string, std::string> words[] = {{"", ""}, {"32767", "qv"}, {"0", "x"}, {"word", "other"}};
    for (std::int32_t id : ids) {
        for (const auto& [word1, word2] : words) {
            const std::string digest = HashIdWithSalts(id, word1, word2);
            ASSERT_EQ(UnhashIdWithSalts(digest), id) << digest;
        }
        // Digests of token times are read by the same function, which is how the first test gets
        // the time number out of a token.
        EXPECT_EQ(UnhashIdWithSalts(HashTokenTimeWithSalts(id, "12")), id);
    }
}

} // namespace AccessTokenTest
