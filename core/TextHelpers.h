#pragma once

// Small text helpers used throughout the program: splitting, trimming, line
// handling, tag search and the address forms used in file names.
//
// Texts are byte strings holding UTF-8. None of these functions throws.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The pieces of text between the occurrences of separator, in order. Empty
// pieces are kept, a trailing separator gives an empty last piece, and there
// is always at least one piece. An empty separator gives the whole text as one
// piece.
std::vector<std::string> SplitString(std::string_view text, std::string_view separator);

// (text before the first separator, text after it); (whole text, "") when the
// separator does not occur (or is empty).
std::pair<std::string, std::string> SplitAtFirst(std::string_view text, std::string_view separator);

// An empty part gives true.
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// Copies without leading / trailing blanks, tabs, CR and LF.
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);

// The text without leading and trailing "\r\n" pairs.
std::string TrimLineBreaks(std::string_view text);

// Takes the first line off source: the text up to the first CR, or, when
// there is no CR, up to the first LF. The line and its break (CR LF counts as
// one break) are removed from source. Without a break the whole source is
// returned and source is left empty.
std::string PopFirstLine(std::string& source);

// 0 when a and b are equal ignoring ASCII letter case, -1 when their lengths
// differ, otherwise -1 or 1 by the first differing letter. This is an
// equality test: it does not order texts and must never be used to sort.
int CompareNoCase(std::string_view a, std::string_view b);

// Leading blanks removed and, for a result of three or more characters, the
// first letter upper-cased.
std::string CapitaliseFirstLetter(std::string_view text);

// "*1*" removed; "*2*" ... "*9*" replaced by "two" ... "nine".
std::string ReplaceCountPlaceholders(std::string_view text);

// Every occurrence of from replaced by to, scanning on after each insertion;
// an empty from leaves the text as it is.
std::string ReplaceAllOf(std::string_view text, std::string_view from, std::string_view to);

// text + "m²" (UTF-8 C2 B2), no blank between; "" stays "".
std::string AppendSquareMetreUnit(std::string_view numberText);

// The text between the first "<tag>" and the "</tag>" that follows it, found
// by plain text search (no XML parsing, no entity decoding); "" when either
// is missing.
std::string ExtractTagValue(std::string_view text, std::string_view tagName);

// The first <address> value with "//" turned into "\r\n" and leading and
// trailing line breaks removed; "" when absent.
std::string GetAddressFromTags(std::string_view text);

// The address in a form fit for a file name (one line, no characters that file
// names cannot hold, never a path); "" for an empty address or "(Untitled)".
std::string AddressToFileName(std::string_view address);

// The value of one hexadecimal digit in either case, -1 for any other character.
int HexDigitValue(char c);

// 0x00BBGGRR from six hex digits red, green, blue in either case; "White"
// gives 0xFFFFFF; any other text (the empty one, another length, a non-hex
// digit) gives 0.
unsigned int ParseColourHex(std::string_view text);

// Position of object in list, -1 when it is not in it.
template <typename T, typename U>
int IndexOfSharedPtr(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<U>& object)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == object)
            return static_cast<int>(i);
    return -1;
}

template <typename T, typename U> int IndexOfSharedPtr(const std::vector<std::shared_ptr<T>>& list, const U* object)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return static_cast<int>(i);
    return -1;
}
