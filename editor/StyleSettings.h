#pragma once

// The style settings text: an image style's options as "key=value" pieces
// joined by ";" (for example "fc=8;cfc=ff8000"), kept in each image save
// format and sent to the render service as the style. These functions read
// and change it; every change writes the canonical form (keys in byte order,
// default values left out, ";" for a text without entries).
//
// The colour readers give colours as 0x00BBGGRR (red in the low byte).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Tarvex::editor {

// Pieces split at ";", each at its first "=" (a piece without "=" is a key
// with an empty value; an empty key is skipped); a later key wins.
std::map<std::string, std::string> ParseStyleSettings(std::string_view text);

// The key's value; "" when absent (an empty value looks the same).
std::string GetStyleSetting(std::string_view text, std::string_view key);

// The text with key set to value (an empty value removes the key) in
// canonical form. Setting "fc" to anything but "8" removes the custom colours
// "cfc", "cwf", "cwo", "cfl" and "iwc", which only the custom scheme uses.
std::string SetStyleSetting(std::string_view text, std::string_view key, std::string_view value);

// The chosen logo's number: "lgt" as "0x" and hex digits or decimal; 0 when
// absent or not a number.
uint32_t GetStyleSettingLgt(std::string_view text);

// Colours of a 2D style text with their built-in defaults: the wall fill
// ("cwf", black when absent or empty), the item fill ("iwc", white), and
// entry index (0 to 8) of the room colour list "rgc" for the patchwork and
// room-type schemes (the scheme's default where the list is absent or too
// short; an empty entry is black).
unsigned int m_GetWallFillColour(std::string_view style2d);
unsigned int m_GetItemFillColour(std::string_view style2d);
unsigned int m_GetPatchworkColour(std::string_view style2d, std::size_t index);
unsigned int m_GetRoomTypeColour(std::string_view style2d, std::size_t index);

// The number of entries in the room colour lists.
inline constexpr std::size_t s_roomColourCount = 9;
// The built-in lists as 0x00BBGGRR.
unsigned int DefaultRoomTypeColour(std::size_t index);
unsigned int DefaultPatchworkColour(std::size_t index);

} // namespace Tarvex::editor
