/*
 * Formats ticks of 100 ns counted from 1970 as local time, using strftime-style patterns. The
 * fixture sets the process's time zone to UTC and restores it afterwards, which makes the expected
 * texts exact. Names and layouts must stay those of the C locale even when the process runs under
 * another one. Times before 1970 give an empty string.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <ctime>

namespace {

// Runs a test in UTC so local times are predictable.
class UtcTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied because the setenv below may invalidate the pointer from getenv.
        if (const char* tz = std::getenv("TZ"))
            m_previous = tz, m_hadTz = true;
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the changed TZ; setting the variable alone need not affect
        // later conversions.
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string m_previous;
    // Tells an unset TZ from an empty one, so that TearDown removes the variable only if it was
    // absent.
    bool m_hadTz = false;
};

constexpr std::int64_t kTicksPerSecond = 10000000;

TEST_F(UtcTime, FormatsTicksSince1970)
{
    // 2025-05-26 13:45:07 UTC.
    std::int64_t ticks = INT64_C(1748267107) * kTicksPerSecond + 9999999;
    // The ticks are one short of the next second, and the fraction is dropped, so this reads 07
    // and not 08.
    EXPECT_EQ(FormatTimestamp(ticks), "20250526134507");
    EXPECT_EQ(FormatTime(ticks, "%H:%M:%S"), "13:45:07");
    EXPECT_EQ(FormatTime(ticks, "%e %b %Y"), "26 May 2025");
    EXPECT_EQ(FormatTimestamp(0), "19700101000000");
}

// Month and day names are English whatever the session's locale.
TEST_F(UtcTime, NamesAreEnglishUnderAGermanLocale)
{
    std::string previous = "C";
    // Later setlocale calls may overwrite the returned text, hence the copy.
    if (const char* current = std::setlocale(LC_ALL, nullptr))
        previous = current;
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    // 2025-05-26 13:45:07 UTC, a Monday; 2025-03-04 in the morning.
    const std::int64_t may = INT64_C(1748267107) * kTicksPerSecond;
    const std::int64_t march = INT64_C(1741078800) * kTicksPerSecond;
    const std::string texts[]
        = {FormatTime(may, "%e %b %Y"), FormatTime(may, "%a %A %B %h"), FormatTime(march, "%e %b %Y"),
           FormatTime(may, "%I %p"),    FormatTime(may, "%x %X"),       FormatTime(may, "%c")};
    // The locale is process-wide, so it is put back once the texts are collected and before any
    // check runs.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(texts[0], "26 May 2025");
    EXPECT_EQ(texts[1], "Mon Monday May May");
    EXPECT_EQ(texts[2], " 4 Mar 2025");
    EXPECT_EQ(texts[3], "01 PM");
    EXPECT_EQ(texts[4], "05/26/25 13:45:07");
    EXPECT_EQ(texts[5], "Mon May 26 13:45:07 2025");
}

TEST_F(UtcTime, NothingBefore1970)
{
    // Dividing -1 by the ticks per second gives 0, a valid time, so the sign has to be tested on
    // the ticks themselves.
    EXPECT_EQ(FormatTime(-1, "%Y"), "");
    EXPECT_EQ(FormatTimestamp(-kTicksPerSecond * 86400), "");
    EXPECT_EQ(FormatTime(12345, ""), "");
}

TEST(LocalTimeString, HasTheLogLayout)
{
    std::string text = GetLocalTimeString();
    // Eight characters of date, a space and HH:MM:SS make 17; the checks below index into them.
    ASSERT_EQ(text.size(), 17u);
    EXPECT_EQ(text[8], ' ');
    EXPECT_EQ(text[11], ':');
    EXPECT_EQ(text[14], ':');
    // A count in seconds or milliseconds would fall far below this bound.
    EXPECT_GT(CurrentTicks(), INT64_C(1700000000) * kTicksPerSecond);
}

} // namespace
