#pragma once

// A colour typed as text in the RGB entry box: an optional leading "#", then
// six hexadecimal digits (red first), or the word "White" or "Black". Any other text is refused, so a slip
// never turns a room black.

#include <optional>
#include <string_view>

namespace Tarvex::editor::ui {

// The colour as 0x00BBGGRR, or nothing when the text is refused.
std::optional<unsigned int> ReadRgbEntry(std::string_view text);

// The refusal shown under the box.
inline constexpr const char* s_rgbEntryRefused = "Please enter six hexadecimal digits, for example #A3DAFF.";

} // namespace Tarvex::editor::ui
