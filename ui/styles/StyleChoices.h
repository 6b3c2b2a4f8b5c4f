#pragma once

// What the style pages show for a style settings text: the choice each row
// selects and which rows can be used, read from the text alone (and the
// has-logo flag or the image format where a row depends on them). Each page
// builds its buttons from these readings, so they are the one place where a
// stored value becomes a selection. Also the saved styles' drop-down texts
// and the check of a logo file's first bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/CustomerAndStyleInfo.h"

namespace Tarvex::editor::ui {

// ---- the saved styles ------------------------------------------------------------------

// The drop-down's texts: the default style's text, the new style's text, then
// the names of the saved styles (a name and no e-mail) in byte order.
std::vector<std::string> StyleDropDownItems(const CustomerAndStyleList& list, const std::string& defaultText,
                                            const std::string& newText);
// The text shown for the chosen id: the name of its entry, or the default
// style's text when no entry has the id or its name is empty.
std::string StyleDropDownText(const CustomerAndStyleList& list, int32_t id, const std::string& defaultText);
// The id a drop-down text stands for: the default style's text gives the id
// of the first entry without name and e-mail (0 when none); any other text
// the first saved style of that name (the default style's id when none).
int32_t StyleIdForText(const CustomerAndStyleList& list, const std::string& text, const std::string& defaultText);

// ---- colour scheme ---------------------------------------------------------------------

// The "fc" value whose button is highlighted: 1, 0, 6, 7 or 8; -1 for any
// other value (a missing key reads as 0).
int32_t SelectedColourScheme(std::string_view style);

// ---- shadows ---------------------------------------------------------------------------

// "wsd": 0 when missing or not a number.
uint32_t GetWallShadowDirection(std::string_view style);
// "wsl": 2 when missing or empty.
uint32_t GetWallShadowLightness(std::string_view style);
struct ShadowChoices {
    uint32_t direction = 0;
    // "wss": 1 when missing or empty.
    uint32_t length = 1;
    uint32_t depth = 2;
    uint32_t items = 0;
    // The length and depth rows work only while walls cast shadows.
    bool wallRowsEnabled = false;
};
ShadowChoices ReadShadowChoices(std::string_view style);

// ---- logo --------------------------------------------------------------------------------

struct LogoChoices {
    uint32_t type = 0;
    uint32_t placement = 0;
    uint32_t layer = 0;
    uint32_t size = 0;
    bool typeEnabled = false;
    bool placementEnabled = false;
    bool layerEnabled = false;
    bool sizeEnabled = false;
    // The size link drawn white (10 to 100); 0 when none matches.
    int32_t whiteSizeLink = 0;
};
LogoChoices ReadLogoChoices(std::string_view style, bool hasLogo);

// Whether the bytes begin as a PNG or a JPEG file does.
bool IsLogoImage(std::string_view firstBytes);
// The most characters a logo upload's body may have.
inline constexpr std::size_t s_logoBodyLimit = 0x400000;
// The upload's body for the id and the file's bytes, and its text (compact
// JSON).
nlohmann::json LogoUploadJson(int32_t accountCustomerId, std::string_view bytes);
std::string LogoUploadBody(int32_t accountCustomerId, std::string_view bytes);
// The largest file whose upload body for the id stays within the limit.
std::size_t LogoFileLimit(int32_t accountCustomerId);

// ---- more options ------------------------------------------------------------------------

struct MoreOptionChoices {
    // "wb": 0 or 2 select a button; any other value none.
    uint32_t bevel = 0;
    // "trn" exactly "1".
    bool transparent = false;
    // Only PNG images (format 1) can be transparent.
    bool transparencyAvailable = false;
};
MoreOptionChoices ReadMoreOptionChoices(std::string_view style, int32_t imageFormat);

// ---- text options ------------------------------------------------------------------------

struct TextChoices {
    bool allCaps = false;
    bool showRoomNames = true;
    bool showRoomSizes = true;
    bool showAddress = false;
    // "sa": 0 both, 1 floors, 2 none, 3 footer; other numbers select none.
    uint32_t squareArea = 0;
};
TextChoices ReadTextChoices(std::string_view style);

// ---- custom colours ----------------------------------------------------------------------

struct CustomColours {
    unsigned int floor = 0xFFFFFF;
    unsigned int wallFill = 0;
    unsigned int wallOutline = 0;
    unsigned int itemFill = 0xFFFFFF;
    unsigned int itemLines = 0;
};
// The colours the page shows (0x00BBGGRR): each key's colour, or its stand-in
// when absent (floor white, outline and lines the wall fill, item fill
// white).
CustomColours ReadCustomColours(std::string_view style);
// Whether any of the five custom colour keys is set.
bool HasCustomColours(std::string_view style);

} // namespace Tarvex::editor::ui
