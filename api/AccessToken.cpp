#include "api/AccessToken.h"

#include "core/Hashes.h"
#include "core/NumberFormat.h"
#include "core/TextHelpers.h"

#include <cstdlib>
#include <vector>

namespace {

std::string Decimal(std::int32_t value) { return std::to_string(value); }

// The ids of a token split into its parts; all 0 unless there are four.
bool ReadParts(std::string_view token, std::vector<std::string>& parts, QIRTIds& ids)
{
    parts = SplitString(token, "-");
    if (parts.size() != 4)
        return false;
    ids.thirdId = StringToInt(parts[1]);
    ids.accountId = StringToInt(parts[2]);
    ids.planId = StringToInt(parts[3]);
    return true;
}

} // namespace

std::int32_t QIRTTimeNumber(std::time_t now)
{
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return 0;
    // The start of the same local year, keeping the daylight-saving flag of
    // the moment itself.
    local.tm_sec = 0;
    local.tm_min = 0;
    local.tm_hour = 0;
    local.tm_mday = 1;
    local.tm_mon = 0;
    const std::time_t yearStart = std::mktime(&local);
    if (yearStart == static_cast<std::time_t>(-1))
        return 0;
    return static_cast<std::int32_t>(now - yearStart);
}

std::string MakeQIRTCheckPart(std::string_view idsText, std::int32_t timeNumber, std::int32_t randomNumber)
{
    const std::string tie = FormatLastFourDigits(HashToFourDigits(Decimal(timeNumber) + std::string(idsText)));
    return tie + HashTokenTimeWithSalts(timeNumber, Decimal(randomNumber));
}

bool CheckQIRTCheckPart(std::string_view checkPart, std::string_view idsText)
{
    if (checkPart.size() < 6)
        return false;
    const std::int32_t timeNumber = UnhashIdWithSalts(checkPart.substr(4));
    if (timeNumber <= 0)
        return false;
    return Decimal(HashToFourDigits(Decimal(timeNumber) + std::string(idsText))) == checkPart.substr(0, 4);
}

std::string CreateQIRTAt(std::int32_t accountId, std::int32_t planId, std::int32_t thirdId, std::time_t now)
{
    const std::string idsText = Decimal(thirdId) + "-" + Decimal(accountId) + "-" + Decimal(planId);
    // The random number is drawn from a generator seeded with the second, so
    // tokens of one second are equal; a generator of its own keeps this free
    // of the process-wide one, which request threads may use at the same time.
    unsigned int seed = static_cast<unsigned int>(now);
    const std::int32_t randomNumber = rand_r(&seed) % 32768;
    return MakeQIRTCheckPart(idsText, QIRTTimeNumber(now), randomNumber) + "-" + idsText;
}

std::string CreateQIRT(std::int32_t accountId, std::int32_t planId, std::int32_t thirdId)
{
    return CreateQIRTAt(accountId, planId, thirdId, std::time(nullptr));
}

QIRTIds GetIdsFromQIRT(std::string_view token)
{
    std::vector<std::string> parts;
    QIRTIds ids;
    if (!ReadParts(token, parts, ids))
        return {};
    return ids;
}

QIRTIds CheckQIRT(std::string_view token)
{
    std::vector<std::string> parts;
    QIRTIds ids;
    if (!ReadParts(token, parts, ids))
        return {};
    if (ids.accountId > 0) {
        // The ids text exactly as written: a changed spelling is a changed token.
        const std::string idsText = parts[1] + "-" + parts[2] + "-" + parts[3];
        if (!CheckQIRTCheckPart(parts[0], idsText))
            return {};
    }
    return ids;
}

bool IsPathSafeQIRT(std::string_view token)
{
    if (token.empty())
        return true;
    int runs = 0;
    std::size_t runLength = 0;
    for (char c : token) {
        if (c >= '0' && c <= '9') {
            ++runLength;
        } else if (c == '-' && runLength > 0) {
            ++runs;
            runLength = 0;
        } else {
            return false;
        }
    }
    return runLength > 0 && runs == 3;
}
