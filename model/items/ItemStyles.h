#pragma once

// The style blocks of lines and notes: what the line and note menus change
// and what the editor remembers from the last one changed, so that the next
// new line or note looks the same. Kept apart from the item classes so that
// the editor's state can hold them without the item headers.

#include <cstdint>

namespace Tarvex {

// How a line looks; the line editor hands the last one used to the next new
// line.
struct LineStyle {
    uint32_t colour = 0x404040;
    // Plan units.
    int32_t thickness = 20;
    // 0 none, 1 at the end, 2 at both ends, 3 one in the middle, 4 two in
    // the middle.
    int32_t arrows = 2;
    // Carried in the plan file; no drawing reads it.
    int32_t type = 3;
    bool showOnMarketingPlan = true;
    bool showOnEPCPlan = true;
    // Carried in the plan file; no drawing reads them.
    bool underWalls = false;
    bool hopOverOtherLines = false;
    // The editor labels the line with its length.
    bool showSize = true;

    friend bool operator==(const LineStyle&, const LineStyle&) = default;
};

// How a note looks: its text size (plan units), colours (stored
// blue-green-red), the box's opacity (255 opaque) and the plans it shows on.
struct NoteStyle {
    float textSize = 190.0f;
    uint32_t textColour = 0x000000;
    uint32_t boxColour = 0x8AD451;
    uint32_t borderColour = 0x000000;
    uint32_t arrowColour = 0x8AD451;
    uint8_t backgroundAlpha = 255;
    int32_t boxStyle = 0;
    int32_t noteType = 0;
    bool showOnMarketingPlan = true;
    bool showOnEPCPlan = true;

    friend bool operator==(const NoteStyle&, const NoteStyle&) = default;
};

} // namespace Tarvex
