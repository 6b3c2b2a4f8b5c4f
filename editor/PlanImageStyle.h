#pragma once

// What a 2D style settings text asks a plan image to look like, read once
// into plain values for the painter: the colours of the chosen scheme, the
// shadows, the logo, the font and which texts are shown.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tarvex::editor {

struct PlanImageStyle {
    // The scheme number ("fc"): 0 black and gold, 1 black and white,
    // 6 patchwork, 7 by room type, 8 custom; any other is drawn as 1.
    uint32_t m_scheme = 0;
    // Colours 0x00BBGGRR.
    uint32_t m_floorColour = 0xFFFFFF;
    uint32_t m_wallFill = 0x000000;
    uint32_t m_wallOutline = 0x000000;
    uint32_t m_itemFill = 0xFFFFFF;
    uint32_t m_itemLines = 0x000000;
    uint32_t m_textColour = 0x000000;
    // The heading's colour (gold in the black-and-gold scheme).
    uint32_t m_headingColour = 0x000000;
    // The nine room colours of the patchwork (first five used) or room-type
    // scheme; only read when m_roomColours is set.
    bool m_roomColours = false;
    std::array<uint32_t, 9> m_roomColourList{};
    // Transparent background (PNG).
    bool m_transparent = false;
    // Bevelled walls.
    bool m_wallBevel = false;
    // Item shadows: 0 off, 1 short, 2 medium, 3 long.
    uint32_t m_itemShadow = 0;
    // Wall shadows: direction 0 none, 1 right, 2 down; length 0..2; depth 0..4.
    uint32_t m_wallShadowDirection = 0;
    uint32_t m_wallShadowLength = 1;
    uint32_t m_wallShadowDepth = 2;
    // Logo: type 0 off, 1 solid, 2 translucent; size in hundredths of a
    // percent of the smallest floor; placement 0 each floor, 1 once on the
    // whole image; layer 0 under the walls, 1 over them.
    uint32_t m_logoType = 0;
    uint32_t m_logoPercent = 0;
    uint32_t m_logoPlacement = 0;
    uint32_t m_logoLayer = 0;
    // The font's number and its family name.
    uint32_t m_font = 0;
    std::string m_fontFamily;
    // Texts.
    bool m_capitals = false;
    bool m_roomNames = true;
    bool m_roomSizes = true;
    bool m_address = false;
    // Square area: 0 under each floor and as a total line at the foot,
    // 1 under each floor, 2 nowhere, 3 only the total at the foot.
    uint32_t m_squareArea = 0;

    bool m_AreaUnderFloors() const { return m_squareArea == 0 || m_squareArea == 1; }
    bool m_AreaInFooter() const { return m_squareArea == 0 || m_squareArea == 3; }
};

// The font family drawn for a font number of the font list; the Arial
// family for numbers the list does not have.
std::string PlanImageFontFamily(uint32_t font);

// The room-colour group (0..8, the order of the stored colour list) of a
// room of the area type, or a cupboard.
std::size_t RoomColourGroup(int32_t areaType, bool cupboard);

PlanImageStyle ReadPlanImageStyle(std::string_view styleText);

} // namespace Tarvex::editor
