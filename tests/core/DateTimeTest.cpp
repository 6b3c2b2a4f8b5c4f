#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Runs a test in UTC so local times are predictable.
class UtcTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            m_previous = tz, m_hadTz = true;
        setenv("TZ", "UTC", 1);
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
    bool m_hadTz = false;
};

constexpr std::int64_t kTicksPerSecond = 10000000;

TEST_F(UtcTime, FormatsTicksSince1970)
{
    // 2025-05-26 13:45:07 UTC.
    std::int64_t ticks = INT64_C(1748267107) * kTicksPerSecond + 9999999;
    EXPECT_EQ(FormatTimestamp(ticks), "20250526134507");
    EXPECT_EQ(FormatTime(ticks, "%H:%M:%S"), "13:45:07");
    EXPECT_EQ(FormatTime(ticks, "%e %b %Y"), "26 May 2025");
    EXPECT_EQ(FormatTimestamp(0), "19700101000000");
}

TEST_F(UtcTime, NothingBefore1970)
{
    EXPECT_EQ(FormatTime(-1, "%Y"), "");
    EXPECT_EQ(FormatTimestamp(-kTicksPerSecond * 86400), "");
    EXPECT_EQ(FormatTime(12345, ""), "");
}

TEST(LocalTimeString, HasTheLogLayout)
{
    std::string text = GetLocalTimeString();
    ASSERT_EQ(text.size(), 17u);
    EXPECT_EQ(text[8], ' ');
    EXPECT_EQ(text[11], ':');
    EXPECT_EQ(text[14], ':');
    EXPECT_GT(CurrentTicks(), INT64_C(1700000000) * kTicksPerSecond);
}

} // namespace
