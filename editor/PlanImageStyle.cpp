/*
 * Reads a style settings text into the plain values of a PlanImageStyle, and maps font numbers to
 * families and area types to colour groups. Reading starts from the struct's defaults, lets the
 * scheme replace colours, then takes the remaining keys one by one. Numbers beyond their range are
 * brought back into it, by clamping or by a fixed substitute, so a bad setting does not stop the
 * image.
 */
#include "editor/PlanImageStyle.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "editor/StyleSettings.h"

namespace Tarvex::editor {

namespace {

// A number key; the default when the key is absent or empty.
uint32_t NumberOr(std::string_view text, std::string_view key, uint32_t fallback)
{
    const std::string value = GetStyleSetting(text, key);
    return value.empty() ? fallback : StringToUInt(value);
}

// A colour key; the fallback when the key is absent or empty.
uint32_t ColourOr(std::string_view text, std::string_view key, uint32_t fallback)
{
    const std::string value = GetStyleSetting(text, key);
    // The mask drops the top byte and keeps the 0x00BBGGRR form.
    return value.empty() ? fallback : (ParseColourHex(value) & 0xFFFFFF);
}

} // namespace

std::string PlanImageFontFamily(uint32_t font)
{
    // Each face of the list, then the installed face of the same design the
    // font system falls back to.
    switch (font) {
    case 2: return "Comic Sans MS,Comic Neue,URW Gothic";
    case 3: return "Georgia,DejaVu Serif";
    case 4: return "Impact,Liberation Sans Narrow";
    case 5: return "Lucida Sans,DejaVu Sans";
    case 6: return "Palatino,P052";
    case 7: return "Tahoma,DejaVu Sans Condensed";
    case 8: return "Times New Roman,Liberation Serif";
    case 9: return "Trebuchet MS,URW Bookman";
    case 10: return "Verdana,DejaVu Sans";
    // Font 1 has no case of its own and lands here, as do 0 and numbers above 10.
    default: return "Arial,Liberation Sans";
    }
}

std::size_t RoomColourGroup(int32_t areaType, bool cupboard)
{
    // Tested before the type, so a cupboard gets group 6 whatever its area type is.
    if (cupboard)
        return 6;
    switch (areaType) {
    case 6: return 0;          // receptions
    case 7: return 1;          // kitchens
    case 1: return 2;          // bedrooms
    case 0: return 3;          // halls
    case 2: case 3: case 5: return 4; // bathrooms
    case 8: return 5;          // conservatories
    case 4: return 7;          // garages
    default: return 8;         // other types
    }
}

PlanImageStyle ReadPlanImageStyle(std::string_view text)
{
    PlanImageStyle style;
    style.m_scheme = StringToUInt(GetStyleSetting(text, "fc"));
    switch (style.m_scheme) {
    case 0:
        // Black walls, gold floors, a gold heading.
        style.m_floorColour = 0xC8EEFA;
        // Blue is the high byte: red B0, green 8A, blue 2A.
        style.m_headingColour = 0x2A8AB0;
        break;
    case 6:
    case 7:
        style.m_roomColours = true;
        for (std::size_t i = 0; i < style.m_roomColourList.size(); ++i)
            style.m_roomColourList[i] = style.m_scheme == 7 ? m_GetRoomTypeColour(text, i) : m_GetPatchworkColour(text, i);
        break;
    case 8:
        style.m_floorColour = ColourOr(text, "cfc", 0xFFFFFF);
        // Must be read before the outline and the item lines, which fall back to this fill when
        // their own keys are absent or empty.
        style.m_wallFill = m_GetWallFillColour(text) & 0xFFFFFF;
        style.m_wallOutline = ColourOr(text, "cwo", style.m_wallFill);
        style.m_itemFill = m_GetItemFillColour(text) & 0xFFFFFF;
        style.m_itemLines = ColourOr(text, "cfl", style.m_wallFill);
        break;
    default:
        // Black and white, and the numbers no page offers.
        break;
    }
    style.m_transparent = GetStyleSetting(text, "trn") == "1";
    style.m_wallBevel = NumberOr(text, "wb", 0) != 0;
    // Clamped, so 7 is drawn as 3, the longest shadow.
    style.m_itemShadow = std::min<uint32_t>(NumberOr(text, "is", 0), 3);
    style.m_wallShadowDirection = NumberOr(text, "wsd", 0);
    // Directions are kinds, not amounts: an unknown one turns the shadow off instead of becoming
    // the nearest.
    if (style.m_wallShadowDirection > 2)
        style.m_wallShadowDirection = 0;
    style.m_wallShadowLength = std::min<uint32_t>(NumberOr(text, "wss", 1), 2);
    style.m_wallShadowDepth = std::min<uint32_t>(NumberOr(text, "wsl", 2), 4);
    style.m_logoType = GetStyleSettingLgt(text);
    // An unknown type still shows the logo, as solid.
    if (style.m_logoType > 2)
        style.m_logoType = 1;
    style.m_logoPercent = NumberOr(text, "lgp", 0);
    // Needs the settled logo type. A logo that is on with no size gets 8000, which is 80 percent;
    // one that is off keeps 0. The cap below turns 12000 into 10000, the full 100 percent.
    if (style.m_logoType != 0 && style.m_logoPercent == 0)
        style.m_logoPercent = 8000;
    style.m_logoPercent = std::min<uint32_t>(style.m_logoPercent, 10000);
    style.m_logoPlacement = NumberOr(text, "lgo", 0) == 1 ? 1 : 0;
    style.m_logoLayer = NumberOr(text, "lgz", 0) == 1 ? 1 : 0;
    // The number is kept as read, even where the family falls back to Arial.
    style.m_font = NumberOr(text, "tf", 0);
    style.m_fontFamily = PlanImageFontFamily(style.m_font);
    // This switch is the letter "x"; "1" does not set it.
    style.m_capitals = GetStyleSetting(text, "ac") == "x";
    // This key and the next hide their text: zero shows it, another number removes it.
    style.m_roomNames = StringToInt(GetStyleSetting(text, "hrn")) == 0;
    style.m_roomSizes = StringToInt(GetStyleSetting(text, "hm")) == 0;
    style.m_address = GetStyleSetting(text, "ad") == "1";
    style.m_squareArea = NumberOr(text, "sa", 0);
    // An unknown value shows the area in both places, under the floors and in the footer.
    if (style.m_squareArea > 3)
        style.m_squareArea = 0;
    return style;
}

} // namespace Tarvex::editor
