/*
 * Turns a style settings text into the selections and enabled flags the style pages draw, and maps
 * saved styles to drop-down texts and back. Each reader looks its keys up again in the text it is
 * given and keeps nothing between calls, so a result is only as fresh as that text. Small helpers
 * set what an absent value means, and some fields are derived from others read before them, so the
 * order inside a reader matters. The logo functions recognise an image by its first bytes, build
 * the upload's JSON body and work out from that same body how large a file may be.
 */
#include "ui/styles/StyleChoices.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "editor/StyleSettings.h"

namespace Tarvex::editor::ui {

namespace style_choices {

uint32_t UIntOf(std::string_view style, std::string_view key) { return StringToUInt(GetStyleSetting(style, key)); }

// A key whose empty or missing value reads as the default.
uint32_t UIntOr(std::string_view style, std::string_view key, uint32_t fallback)
{
    // Only an empty value takes the fallback. A stored "0" is a choice of its own, so "wsl"
    // holding 0 gives 0 and not the default 2.
    const std::string value = GetStyleSetting(style, key);
    return value.empty() ? fallback : StringToUInt(value);
}

bool IsDefaultEntry(const CustomerAndStyleInfo& entry) { return entry.m_name.empty() && entry.m_email.empty(); }

} // namespace style_choices

using namespace style_choices;

std::vector<std::string> StyleDropDownItems(const CustomerAndStyleList& list, const std::string& defaultText,
                                            const std::string& newText)
{
    std::vector<std::string> names;
    // Null entries, entries without a name and entries with an e-mail are left out. Two styles of
    // the same name both appear, and StyleIdForText then gives the id of the first in list order
    // for either.
    for (const auto& entry : list)
        if (entry && !entry->m_name.empty() && entry->m_email.empty())
            names.push_back(entry->m_name);
    // std::string compares bytes as unsigned chars: upper case before lower
    // case, UTF-8 letters after ASCII.
    std::sort(names.begin(), names.end());
    // The two fixed texts are put in front after the sort, so they stay first whatever the saved
    // names are.
    std::vector<std::string> items{defaultText, newText};
    items.insert(items.end(), names.begin(), names.end());
    return items;
}

std::string StyleDropDownText(const CustomerAndStyleList& list, int32_t id, const std::string& defaultText)
{
    // The first entry with the id decides, and its e-mail is not looked at here, unlike in the
    // list of names above.
    for (const auto& entry : list)
        if (entry && entry->m_id == id)
            return entry->m_name.empty() ? defaultText : entry->m_name;
    return defaultText;
}

int32_t StyleIdForText(const CustomerAndStyleList& list, const std::string& text, const std::string& defaultText)
{
    // Found before the text is looked at, because it answers the default text and is also the
    // fallback for a name that is not in the list.
    int32_t defaultId = 0;
    for (const auto& entry : list)
        if (entry && IsDefaultEntry(*entry)) {
            defaultId = entry->m_id;
            break;
        }
    // Tested before the names, so the default text wins over a saved style that has the same name.
    if (text == defaultText)
        return defaultId;
    for (const auto& entry : list)
        if (entry && entry->m_email.empty() && entry->m_name == text)
            return entry->m_id;
    return defaultId;
}

int32_t SelectedColourScheme(std::string_view style)
{
    const uint32_t scheme = UIntOf(style, "fc");
    // Only values with a button pass, so 2 to 5 or 9 give -1. Checking while still unsigned also
    // means that the cast below never meets a number too large for int32_t.
    switch (scheme) {
    case 0:
    case 1:
    case 6:
    case 7:
    case 8:
        return static_cast<int32_t>(scheme);
    default:
        return -1;
    }
}

uint32_t GetWallShadowDirection(std::string_view style) { return UIntOf(style, "wsd"); }

uint32_t GetWallShadowLightness(std::string_view style) { return UIntOr(style, "wsl", 2); }

ShadowChoices ReadShadowChoices(std::string_view style)
{
    ShadowChoices choices;
    choices.direction = GetWallShadowDirection(style);
    choices.length = UIntOr(style, "wss", 1);
    choices.depth = GetWallShadowLightness(style);
    choices.items = UIntOf(style, "is");
    // Follows the direction just read. With none of the four keys set the result is direction 0,
    // length 1, depth 2, items 0 and the wall rows disabled.
    choices.wallRowsEnabled = choices.direction != 0;
    return choices;
}

LogoChoices ReadLogoChoices(std::string_view style, bool hasLogo)
{
    LogoChoices choices;
    choices.type = UIntOf(style, "lgt");
    choices.placement = UIntOf(style, "lgo");
    choices.layer = UIntOf(style, "lgz");
    choices.size = UIntOf(style, "lgp");
    choices.typeEnabled = hasLogo;
    // The flags build on each other: placement and size need a logo and a type other than 0, and
    // the layer also needs placement 0. With a logo, type 1 and placement 2, everything but the
    // layer row is enabled.
    choices.placementEnabled = hasLogo && choices.type != 0;
    choices.sizeEnabled = choices.placementEnabled;
    choices.layerEnabled = choices.placementEnabled && choices.placement == 0;
    // The stored size is a hundred times the link's percentage: 5000 makes the 50 link white,
    // while 5500 matches no link and leaves 0.
    for (int32_t percent = 10; percent <= 100; percent += 10)
        if (static_cast<uint32_t>(percent) * 100 == choices.size)
            choices.whiteSizeLink = percent;
    return choices;
}

bool IsLogoImage(std::string_view firstBytes)
{
    static constexpr std::string_view png("\x89PNG\r\n\x1a\n", 8);
    static constexpr std::string_view jpeg("\xff\xd8\xff", 3);
    // substr cuts to what is there, so a file shorter than a signature, even an empty one,
    // compares unequal and is refused without reading past its end.
    return firstBytes.substr(0, png.size()) == png || firstBytes.substr(0, jpeg.size()) == jpeg;
}

nlohmann::json LogoUploadJson(int32_t accountCustomerId, std::string_view bytes)
{
    // Pairs that begin with a string make nlohmann build an object here, not an array.
    return nlohmann::json{{"accountCustomerId", accountCustomerId}, {"logo", Base64EncodeString(bytes)}};
}

std::string LogoUploadBody(int32_t accountCustomerId, std::string_view bytes)
{
    return LogoUploadJson(accountCustomerId, bytes).dump();
}

std::size_t LogoFileLimit(int32_t accountCustomerId)
{
    // The body around an empty logo; base64 text needs no escaping, so every
    // three bytes of the file add four characters.
    const std::size_t around = LogoUploadBody(accountCustomerId, std::string_view()).size();
    if (around >= s_logoBodyLimit)
        return 0;
    // Dividing first keeps only whole groups of four characters. For a one-digit id the empty body
    // is 33 characters, so (4194304 - 33) / 4 * 3 = 3145701 bytes, whose body has 4194301
    // characters. A longer id lowers the limit.
    return (s_logoBodyLimit - around) / 4 * 3;
}

MoreOptionChoices ReadMoreOptionChoices(std::string_view style, int32_t imageFormat)
{
    MoreOptionChoices choices;
    choices.bevel = UIntOf(style, "wb");
    choices.transparent = GetStyleSetting(style, "trn") == "1";
    // Independent of the stored choice, so transparent can be true while the format does not offer
    // it.
    choices.transparencyAvailable = imageFormat == 1;
    return choices;
}

TextChoices ReadTextChoices(std::string_view style)
{
    TextChoices choices;
    choices.allCaps = GetStyleSetting(style, "ac") == "x";
    // "hrn" and "hm" are stored the other way round: 0 means shown and any other number hidden.
    choices.showRoomNames = StringToInt(GetStyleSetting(style, "hrn")) == 0;
    choices.showRoomSizes = StringToInt(GetStyleSetting(style, "hm")) == 0;
    choices.showAddress = GetStyleSetting(style, "ad") == "1";
    choices.squareArea = UIntOf(style, "sa");
    return choices;
}

CustomColours ReadCustomColours(std::string_view style)
{
    CustomColours colours;
    const auto colourOf = [&](std::string_view key, unsigned int absent) {
        const std::string value = GetStyleSetting(style, key);
        return value.empty() ? absent : ParseColourHex(value);
    };
    // Must be read before the outline and the item lines, which take this colour when their own
    // key is empty or missing.
    colours.wallFill = m_GetWallFillColour(style);
    colours.floor = colourOf("cfc", 0xFFFFFF);
    colours.wallOutline = colourOf("cwo", colours.wallFill);
    colours.itemFill = m_GetItemFillColour(style);
    colours.itemLines = colourOf("cfl", colours.wallFill);
    return colours;
}

bool HasCustomColours(std::string_view style)
{
    const auto settings = ParseStyleSettings(style);
    for (const char* key : {"cfc", "cwf", "cwo", "cfl", "iwc"})
        if (settings.count(key) != 0)
            return true;
    return false;
}

} // namespace Tarvex::editor::ui
