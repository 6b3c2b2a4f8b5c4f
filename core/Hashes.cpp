#include "core/Hashes.h"

#include "core/NumberFormat.h"
#include "core/Text.h"

#include <charconv>

namespace {

// Fixed values of the digests (see the header).
constexpr std::uint32_t kHashMultiplier = 131;
constexpr std::uint32_t kHashModulus = 65521; // largest prime below 2^16
constexpr int kHashAddend = 3217;
constexpr std::string_view kSaltWord1 = "quietmeadowlanternpebblecascade"; // 31 letters
constexpr std::string_view kSaltWord2 = "harbourthistlecopperwillow";      // 26 letters
constexpr std::string_view kTokenWord = "qv"; // second word of an access token's check digest

std::string Four(int value) { return FormatLastFourDigits(value); }

// The signed 64-bit value of a decimal text, 0 when it does not convert.
std::int64_t ToInt64(std::string_view text)
{
    std::int64_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return 0;
    return value;
}

} // namespace

int HashToFourDigits(std::string_view text)
{
    std::u16string units;
    Text::m_Utf8ToUtf16(text, units);
    std::uint32_t hash = 0;
    for (char16_t unit : units)
        hash = (hash * kHashMultiplier + (static_cast<std::uint32_t>(unit) & 0xFF)) % kHashModulus;
    int result = static_cast<int>(hash % 10000);
    if (result < 1000)
        result += kHashAddend;
    return result;
}

std::string MakeCredentialCode(std::string_view a, std::string_view b)
{
    std::string ab = std::string(a) + "/" + std::string(b);
    std::string ba = std::string(b) + "/" + std::string(a);
    return Four(HashToFourDigits(ab)) + Four(HashToFourDigits(ba));
}

std::string HashIdWithSalts(std::int32_t id, std::string_view word1, std::string_view word2)
{
    std::string a = std::to_string(id);
    std::string s1 = Four(HashToFourDigits(std::string(word1) + a + std::string(word2)));
    // Four digits without a leading zero followed by the id; a negative id
    // does not make a number and counts as 0.
    std::int64_t c = ToInt64(Four(HashToFourDigits(word1)) + a);
    std::int64_t f = HashToFourDigits(s1 + std::string(kSaltWord2));
    std::string d = UInt64ToString(static_cast<std::uint64_t>(c * f));
    int g = HashToFourDigits(s1 + d + std::string(kSaltWord1));
    return s1 + d + Four(g);
}

std::string HashTokenTimeWithSalts(std::int32_t timeNumber, std::string_view randomWord)
{
    return HashIdWithSalts(timeNumber, randomWord, kTokenWord);
}

std::int32_t UnhashIdWithSalts(std::string_view digest)
{
    if (digest.size() < 12)
        return 0;
    std::string_view tail = digest.substr(digest.size() - 4);
    std::string_view head = digest.substr(0, digest.size() - 4);
    if (std::to_string(HashToFourDigits(std::string(head) + std::string(kSaltWord1))) != tail)
        return 0;
    std::string_view s1 = head.substr(0, 4);
    std::int64_t f = HashToFourDigits(std::string(s1) + std::string(kSaltWord2));
    std::int64_t d = ToInt64(head.substr(4));
    std::string q = std::to_string(d / f);
    if (q.size() <= 4)
        return 0;
    return StringToInt(std::string_view(q).substr(4));
}
