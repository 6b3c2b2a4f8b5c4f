#pragma once

// Message boxes drawn on the plan: a text split into lines, measured, boxed,
// kept inside the view and optionally joined by pointer lines to the points
// it refers to. Laid out and drawn in device pixels: callers map plan points
// to the view first. A caller lays a box out, draws its pointers, then draws
// the box over their starts.

#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"

namespace Tarvex {

class Drawing;

struct MeasuredLine {
    std::string text;
    int width = 0;
    int height = 0;
};

struct MessageBoxLayout {
    std::vector<MeasuredLine> lines;
    CMRect textRect;
    // The text rectangle grown by 4 on every side.
    CMRect boxRect;
};

// The text's lines ("\r\n" and "\n" end a line; a final line feed adds no
// empty line), each measured in "Tahoma" at the size.
std::vector<MeasuredLine> SplitAndMeasureLines(Drawing& drawing, const std::string& text, float size);

// The box centred on the point (at (4, 4) for the point (0, 0)), then moved
// to keep 6 pixels from the view's edges; the top and left edges win when
// the box is larger than the view.
MessageBoxLayout LayoutMessageBox(Drawing& drawing, const std::string& text, const CMPoint& point, float size);

// A white box with a border in the colour and a grey shadow, and the lines
// in black.
void DrawMessageBox(Drawing& drawing, int colour, const MessageBoxLayout& layout, float size);

// A 3-pixel line from the middle of the box side facing the target: to the
// target with a dot on it (radius -1), or stopping the radius short of it
// with a ring of that radius round it. A target inside the box gets none.
void DrawMessagePointer(Drawing& drawing, const CMRect& box, const CMPoint& target, int radius, int colour);

} // namespace Tarvex
