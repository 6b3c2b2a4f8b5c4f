#pragma once
// Colour codes of display lists and the colours they are drawn in.
//
// Pens, fills and texts of a display list carry logical codes in the
// 0x00BBGGRR layout, resolved only when the list is replayed:
//   0x000000  black ink (grey 0x808080 where the item is dimmed on the plan)
//   0xFFFFFF  white
//   0x010101  the colour the replay is given for the item
//   0x020000  light grey 0xC0C0C0
//   0x010000, 0x070000, 0x080000  markers: white while the item belongs to a
//             room, else black
//   anything else black.
// A selected list draws every code but the white ones in red, a list with
// the second mark in green.

#include <cstdint>

class CMetaDraw;

namespace MetaColour {
constexpr int32_t Black = 0x000000;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Given = 0x010101;
constexpr int32_t LightGrey = 0x020000;
constexpr int32_t Marker1 = 0x010000;
constexpr int32_t Marker7 = 0x070000;
constexpr int32_t Marker8 = 0x080000;

constexpr int32_t DrawnGrey = 0x808080;
constexpr int32_t DrawnLightGrey = 0xC0C0C0;
constexpr int32_t DrawnSelected = 0x0000FF;
constexpr int32_t DrawnSecondMark = 0x00C000;
} // namespace MetaColour

// What a code depends on besides itself.
struct MetaColourContext {
    // The owning item belongs to a room.
    bool inRoom = false;
    // Ink (code 0) is drawn grey on the plan being drawn.
    bool dimmed = false;
    bool selected = false;
    bool secondMark = false;
    // The colour given for the item (code 0x010101).
    int32_t givenColour = 0;
};

int32_t ResolveMetaColourCode(int32_t code, const MetaColourContext& context);

// The colour of a code of the list: its marks, and its item's room and
// dimming on the plan kind (planKindFlag set: the energy plan, with
// planKindValue); a list without a live item counts as outside any room.
int32_t ResolveMetaColour(const CMetaDraw& list, int32_t code, int32_t givenColour, int planKindFlag,
                          int planKindValue);
