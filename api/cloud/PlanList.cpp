/*
 * Turns one JSON object of a plan list into a PlanListEntry, and a local time stamp into the short
 * age text shown beside a plan. The entry reader goes through typed helpers that answer false for
 * a missing key, a wrong type or a number out of range, so it can stop at the first one. The age
 * text cuts the stamp into digit groups, lets the C library turn local time into seconds, and
 * compares in 100 ns ticks. No state is kept between calls.
 */
#include "api/cloud/PlanList.h"

#include <cmath>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/DateTime.h"

namespace Tarvex::editor::api {

// Named, not anonymous: the library's files are compiled together in batches.
namespace plan_list {

// Writes value only on success, so the entry's default stays when the key is refused.
bool ReadInt(const nlohmann::json& element, const char* key, int32_t& value)
{
    const auto it = element.find(key);
    if (it == element.end())
        return false;
    if (it->is_number_integer()) {
        // The library stores unsigned numbers apart from signed ones. Read as int64_t,
        // 18446744073709551615 would turn into -1 and pass the range check.
        if (it->is_number_unsigned()) {
            const auto number = it->get<uint64_t>();
            if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return false;
            value = static_cast<int32_t>(number);
            return true;
        }
        const auto number = it->get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return false;
        value = static_cast<int32_t>(number);
        return true;
    }
    if (it->is_number_float()) {
        const double number = std::trunc(it->get<double>());
        // Written as a negated "in range" test so that NaN, which fails every comparison, is
        // refused too; casting such a value to int32_t would be undefined. Cutting comes first, so
        // 2147483647.9 is accepted as 2147483647.
        if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()))
            return false;
        value = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

bool ReadText(const nlohmann::json& element, const char* key, std::string& value)
{
    const auto it = element.find(key);
    if (it == element.end() || !it->is_string())
        return false;
    value = it->get<std::string>();
    return true;
}

// The digits of the text at [from, from + count) as a number; -1 when one
// is not a digit.
int Digits(const std::string& text, std::size_t from, std::size_t count)
{
    // Does not check the text's length: the caller must make sure the range lies inside it. With
    // at most four digits the int cannot overflow.
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;

} // namespace plan_list

bool ReadPlanListEntry(PlanListEntry& entry, const nlohmann::json& element)
{
    using namespace plan_list;
    if (!element.is_object())
        return false;
    if (!ReadInt(element, "planID", entry.planID) || !ReadText(element, "qirt", entry.qirt)
        || !ReadText(element, "address", entry.address))
        return false;
    // Needs planID to be read already: an empty address with planID 42 becomes "(No address. ID
    // 42)".
    if (entry.address.empty())
        entry.address = "(No address. ID " + std::to_string(entry.planID) + ")";
    if (!ReadText(element, "postcode", entry.postcode) || !ReadText(element, "created", entry.created)
        || !ReadText(element, "modified", entry.modified) || !ReadInt(element, "source", entry.source)
        || !ReadText(element, "theirRef", entry.theirRef))
        return false;
    if (entry.theirRef == "0")
        entry.theirRef.clear();
    // The holding account only when the reply names it; 0 otherwise.
    if (element.contains("planAccountID") && !ReadInt(element, "planAccountID", entry.planAccountID))
        return false;
    return true;
}

std::string FormatPlanAgeAt(const std::string& stamp, int64_t nowTicks)
{
    using namespace plan_list;
    // The exact length makes the fixed offsets below valid: "20240305143000" splits into 2024, 3,
    // 5, 14, 30 and 0.
    if (stamp.size() != 14)
        return {};
    const int year = Digits(stamp, 0, 4);
    const int month = Digits(stamp, 4, 2);
    const int day = Digits(stamp, 6, 2);
    const int hour = Digits(stamp, 8, 2);
    const int minute = Digits(stamp, 10, 2);
    const int second = Digits(stamp, 12, 2);
    // The ranges the pattern's fields take.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 60)
        return {};
    std::tm broken{};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second;
    // Lets mktime work out whether daylight saving applied on that date; a fixed 0 would move
    // summer stamps by an hour where clocks change.
    broken.tm_isdst = -1;
    // A day that the month lacks passes the range check and is rolled over here: 31 April becomes
    // 1 May. Failure is reported as -1, which the test below catches together with times before
    // 1970.
    const std::time_t seconds = std::mktime(&broken);
    if (seconds < 0)
        return {};
    const int64_t then = static_cast<int64_t>(seconds) * kTicksPerSecond;
    // A stamp in the future is "Just now" too.
    const int64_t age = nowTicks - then;
    if (age < kTicksPerMinute)
        return "Just now";
    // Whole division drops the rest, so 60 to 119 seconds both give 1 minute and 3599 seconds give
    // 59.
    const int64_t minutes = age / kTicksPerMinute;
    if (minutes == 1)
        return "1 min ago";
    if (minutes < 60)
        return std::to_string(minutes) + " mins ago";
    const int64_t hours = age / kTicksPerHour;
    if (hours == 1)
        return "1 hour ago";
    if (hours < 24)
        return std::to_string(hours) + " hours ago";
    return FormatTime(then, "%e %b %Y");
}

std::string FormatPlanAge(const std::string& stamp) { return FormatPlanAgeAt(stamp, CurrentTicks()); }

} // namespace Tarvex::editor::api
