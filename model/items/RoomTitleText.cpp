#include "model/items/RoomTitleText.h"

#include "core/TextHelpers.h"

namespace {

// Bytes of a well-formed UTF-8 sequence starting at the position; 1 for a
// byte that starts none, so that stray bytes count as characters of their
// own.
std::size_t SequenceBytes(std::string_view text, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// Bytes of the first character of a non-empty text: its UTF-8 sequence and
// any combining accents (U+0300 to U+036F) after it, so that "a" followed by
// a combining grave is one letter, as "\xC3\xA0" is.
std::size_t FirstCharacterBytes(std::string_view text)
{
    std::size_t used = SequenceBytes(text, 0);
    while (used + 1 < text.size()) {
        const unsigned char first = static_cast<unsigned char>(text[used]);
        const unsigned char second = static_cast<unsigned char>(text[used + 1]);
        const bool combining = (first == 0xCC && second >= 0x80 && second <= 0xBF)
            || (first == 0xCD && second >= 0x80 && second <= 0xAF);
        if (!combining)
            break;
        used += 2;
    }
    return used;
}

} // namespace

std::string RemoveFirstCrLf(const std::string& text)
{
    std::string result = text;
    std::size_t at = result.find("\r\n");
    if (at != std::string::npos)
        result.erase(at, 2);
    return result;
}

std::vector<std::string> SplitTitleNameLines(const std::string& name)
{
    std::vector<std::string> lines;
    if (name.empty())
        return lines;
    std::string text = TrimLeft(name + " ");
    while (!text.empty()) {
        std::string line;
        std::size_t blank = text.find(' ');
        if (blank == std::string::npos) {
            line = text;
            text.clear();
        } else {
            line = text.substr(0, blank);
            text = TrimLeft(std::string_view(text).substr(blank + 1));
        }
        // A one-letter word stays with the word before it; a letter is one
        // character, however many bytes it takes.
        if (!text.empty() && text[0] != ' ') {
            const std::size_t letter = FirstCharacterBytes(text);
            if (letter < text.size() && text[letter] == ' ') {
                line += ' ';
                line += text.substr(0, letter);
                text = TrimLeft(std::string_view(text).substr(letter + 1));
            }
        }
        std::size_t underscore = line.find('_');
        if (underscore != std::string::npos)
            line[underscore] = ' ';
        lines.push_back(line);
    }
    return lines;
}

RoomTypeChoice ParseRoomTypeKey(const std::string& key)
{
    static const struct {
        const char* key;
        int32_t areaType;
    } kAreaTypes[] = {
        {"Hall", 0}, {"Bedroom", 1},   {"Bathroom", 2}, {"ShowerRoom", 3},   {"Garage", 4},
        {"WC", 5},   {"Reception", 6}, {"Kitchen", 7},  {"Conservatory", 8}, {"OtherRoom", 13},
    };

    RoomTypeChoice choice;
    std::string typeKey = key;
    std::size_t slash = key.find('/');
    if (slash == std::string::npos) {
        choice.habitable = -1;
    } else {
        typeKey = key.substr(0, slash);
        std::string habitability = key.substr(slash + 1);
        if (CompareNoCase(habitability, "habitable") == 0)
            choice.habitable = 1;
        else if (CompareNoCase(habitability, "nonhabitable") == 0)
            choice.habitable = 0;
    }
    for (const auto& entry : kAreaTypes) {
        if (typeKey == entry.key) {
            choice.areaType = entry.areaType;
            break;
        }
    }
    return choice;
}
