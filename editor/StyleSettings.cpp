/*
 * Reads and rewrites style settings text by parsing it into a sorted map on every call, so nothing
 * is kept between calls. The colour readers look up one key and turn its hex text into a number,
 * or use a built-in default. Changing a setting parses the text, edits the map and writes it out
 * again, which also drops other keys that hold their default value.
 */
#include "editor/StyleSettings.h"

#include <array>
#include <vector>

#include "core/NumberFormat.h"
#include "core/TextHelpers.h"

namespace Tarvex::editor {

namespace {

// Red in the low byte: fdedd5 is 0xD5EDFD.
constexpr std::array<unsigned int, s_roomColourCount> s_roomTypeDefaults = {
    0xD5EDFD, 0xEDD5FD, 0x9BFBD5, 0xFCC7E7, 0xFDEDD5, 0xA3DAFF, 0xD5FDDC, 0xDBDBDB, 0xFFFFFF};
// The first five colours match the room-type list; the last four are black, the same result as an
// index past the end.
constexpr std::array<unsigned int, s_roomColourCount> s_patchworkDefaults = {
    0xD5EDFD, 0xEDD5FD, 0x9BFBD5, 0xFCC7E7, 0xFDEDD5, 0, 0, 0, 0};

// Decides which entries the writer leaves out: "wsl=0" is kept because its default is 2, while
// "fc=0" is dropped.
bool IsDefaultValue(const std::string& key, const std::string& value)
{
    if (key == "wsl")
        return value == "2";
    if (key == "wss")
        return value == "1";
    return value == "0";
}

// Both schemes share "rgc", so only the fallback differs. With three colours in the list, index 2
// reads the third and index 5 gives the fallback.
unsigned int ListColour(std::string_view style2d, std::size_t index, unsigned int fallback)
{
    const std::string list = GetStyleSetting(style2d, "rgc");
    if (list.empty())
        return fallback;
    const std::vector<std::string> pieces = SplitString(list, ",");
    if (index < pieces.size())
        return ParseColourHex(pieces[index]);
    return fallback;
}

} // namespace

std::map<std::string, std::string> ParseStyleSettings(std::string_view text)
{
    std::map<std::string, std::string> settings;
    for (const std::string& piece : SplitString(text, ";")) {
        auto [key, value] = SplitAtFirst(piece, "=");
        if (!key.empty())
            settings[std::move(key)] = std::move(value);
    }
    return settings;
}

std::string GetStyleSetting(std::string_view text, std::string_view key)
{
    const auto settings = ParseStyleSettings(text);
    const auto found = settings.find(std::string(key));
    return found == settings.end() ? std::string() : found->second;
}

std::string SetStyleSetting(std::string_view text, std::string_view key, std::string_view value)
{
    auto settings = ParseStyleSettings(text);
    const std::string keyText(key);
    if (!value.empty())
        settings[keyText] = std::string(value);
    else
        settings.erase(keyText);
    // Runs for an empty value too, so removing "fc" also clears the custom colours.
    if (key == "fc" && value != "8")
        for (const char* custom : {"cfc", "cwf", "cwo", "cfl", "iwc"})
            settings.erase(custom);
    // Every entry is written with a leading ";" and the first one is cut off at the end: setting
    // "fc" to "3" in "wsl=2;fc=8;cfc=ff8000" builds ";fc=3" and returns "fc=3".
    std::string out;
    for (const auto& [entryKey, entryValue] : settings) {
        if (IsDefaultValue(entryKey, entryValue))
            continue;
        out += ';';
        out += entryKey;
        out += '=';
        out += entryValue;
    }
    if (out.empty())
        return ";";
    return out.substr(1);
}

uint32_t GetStyleSettingLgt(std::string_view text)
{
    return StringToUInt(GetStyleSetting(text, "lgt"));
}

unsigned int m_GetWallFillColour(std::string_view style2d)
{
    const std::string value = GetStyleSetting(style2d, "cwf");
    return value.empty() ? 0U : ParseColourHex(value);
}

unsigned int m_GetItemFillColour(std::string_view style2d)
{
    const std::string value = GetStyleSetting(style2d, "iwc");
    return value.empty() ? 0xFFFFFFU : ParseColourHex(value);
}

unsigned int m_GetPatchworkColour(std::string_view style2d, std::size_t index)
{
    return ListColour(style2d, index, DefaultPatchworkColour(index));
}

unsigned int m_GetRoomTypeColour(std::string_view style2d, std::size_t index)
{
    return ListColour(style2d, index, DefaultRoomTypeColour(index));
}

unsigned int DefaultRoomTypeColour(std::size_t index)
{
    return index < s_roomColourCount ? s_roomTypeDefaults[index] : 0U;
}

unsigned int DefaultPatchworkColour(std::size_t index)
{
    return index < s_roomColourCount ? s_patchworkDefaults[index] : 0U;
}

} // namespace Tarvex::editor
