/*
 * Checks typed addresses and postcodes by their shape only; no lookup tells whether they exist.
 * Postcodes are compared with small letter-and-digit patterns chosen by country code. The UK
 * patterns are stored without the space, and both the check and the formatter rely on that one
 * table.
 */
#include "core/CAddressChecker.h"

#include "core/TextHelpers.h"

#include <array>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Pattern letters: 'A' a letter, '9' a digit, ' ' a blank, '-' a hyphen.
bool MatchesForm(std::string_view text, std::string_view form)
{
    if (text.size() != form.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char f = form[i];
        char c = text[i];
        // Any pattern character other than 'A' and '9' must match itself, which is how blanks and
        // hyphens are required.
        bool ok = f == 'A' ? IsLetter(c) : f == '9' ? IsDigit(c) : c == f;
        if (!ok)
            return false;
    }
    return true;
}

constexpr std::array<std::string_view, 6> kUkFormsWithoutSpace
    = {"A99AA", "A999AA", "A9A9AA", "AA99AA", "AA999AA", "AA9A9AA"};

bool IsUkPostcodeWithoutSpace(std::string_view text)
{
    for (std::string_view form : kUkFormsWithoutSpace)
        if (MatchesForm(text, form))
            return true;
    return false;
}

bool IsUkPostcode(std::string_view text)
{
    if (IsUkPostcodeWithoutSpace(text))
        return true;
    std::size_t blank = text.find(' ');
    // Exactly three characters must follow the first blank: "SW1A 1AA" has it at 4 and size 8,
    // while "SW1 A1AA" has it at 3 and fails.
    if (blank == std::string_view::npos || blank + 4 != text.size())
        return false;
    std::string joined = std::string(text.substr(0, blank)) + std::string(text.substr(blank + 1));
    return IsUkPostcodeWithoutSpace(joined);
}

std::string Upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::size_t CountCharacters(std::string_view utf8)
{
    std::size_t count = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte accented letter counts once.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

bool CAddressChecker::m_IsAddressOK(std::string_view address)
{
    // Without a line break, find gives npos and substr then takes the whole address.
    std::size_t end = address.find("\r\n");
    std::string_view firstLine = address.substr(0, end);
    return CountCharacters(firstLine) > 3;
}

bool CAddressChecker::m_IsPostcodeOK(std::string_view postcode, std::string_view countryCode)
{
    std::string code = Upper(countryCode);
    std::string trimmed = TrimRight(TrimLeft(postcode));
    if (code == "GB")
        return IsUkPostcode(trimmed);
    if (code == "US")
        return MatchesForm(trimmed, "99999") || MatchesForm(trimmed, "99999-9999");
    if (code == "CA")
        return MatchesForm(trimmed, "A9A 9A9") || MatchesForm(trimmed, "A9A9A9");
    if (code == "AU" || code == "NZ")
        return MatchesForm(trimmed, "9999");
    return true;
}

std::string FormatUKPostcode(std::string_view postcode)
{
    std::string_view text = postcode;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string result(text);
    // Text that already has its space matches no form, so it never gets a second one. The shortest
    // form has five characters, which keeps the insert position valid: "M11AE" becomes "M1 1AE".
    if (IsUkPostcodeWithoutSpace(result))
        result.insert(result.size() - 3, 1, ' ');
    return result;
}
