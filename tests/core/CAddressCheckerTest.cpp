/*
 * Checks the address rules on literal texts: the length of an address's first line, the postcode
 * forms by country and the placing of the space in a UK postcode. Tables hold the cases for the
 * last two.
 */
#include "core/CAddressChecker.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressChecker, FirstLineNeedsMoreThanThreeCharacters)
{
    EXPECT_FALSE(CAddressChecker::m_IsAddressOK(""));
    // The first line "1 A" has three characters, one too few, and the town on the next line does
    // not count. "12 A" below has four and passes.
    EXPECT_FALSE(CAddressChecker::m_IsAddressOK("1 A\r\nTown"));
    EXPECT_TRUE(CAddressChecker::m_IsAddressOK("12 A\r\n"));
    EXPECT_TRUE(CAddressChecker::m_IsAddressOK("1 High Street"));
    // Characters, not bytes: "Ö 1" is three characters in four bytes.
    EXPECT_FALSE(CAddressChecker::m_IsAddressOK("\xC3\x96 1\r\nTown"));
}

TEST(AddressChecker, PostcodeFormsByCountry)
{
    struct Case {
        const char* postcode;
        const char* country;
        bool ok;
    };
    // Case and outer spaces are ignored for GB, and the inner space may be missing but not
    // doubled. A country without a rule here, such as FR or none, accepts what it is given.
    const Case cases[] = {
        {"SW1A 1AA", "GB", true}, {"sw1a1aa", "GB", true}, {" M1 1AE ", "GB", true},   {"EC1A1BB", "gb", true},
        {"B33 8TH", "GB", true},  {"CR2 6XH", "GB", true}, {"ABC", "GB", false},       {"SW1A  1AA", "GB", false},
        {"", "GB", false},        {"12345", "US", true},   {"12345-6789", "US", true}, {"1234", "US", false},
        {"K1A 0B1", "CA", true},  {"k1a0b1", "CA", true},  {"K1A-0B1", "CA", false},   {"2000", "AU", true},
        {"200", "AU", false},     {"6011", "NZ", true},    {"60111", "NZ", false},     {"anything", "FR", true},
        {"anything", "", true},   {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAddressChecker::m_IsPostcodeOK(c.postcode, c.country), c.ok) << c.postcode << " " << c.country;
}

TEST(FormatUKPostcode, InsertsTheSpace)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The space goes before the last three characters, so M11AE becomes M1 1AE. Text that is no
    // postcode keeps its form, and outer spaces are dropped.
    const Case cases[] = {
        {"sw1a1aa", "sw1a 1aa"}, {" EC1A1BB ", "EC1A 1BB"}, {"M11AE", "M1 1AE"},
        {"ABC", "ABC"},          {"B338TH", "B33 8TH"},     {"W1A0AX", "W1A 0AX"},
        {"CR26XH", "CR2 6XH"},   {"SW1A 1AA", "SW1A 1AA"},  {"  ", ""},
        {"1234567", "1234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatUKPostcode(c.in), c.out) << c.in;
}

} // namespace
