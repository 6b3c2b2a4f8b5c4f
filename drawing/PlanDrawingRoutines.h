#pragma once

// Drawing routines several painters share: guide lines across the ends of a
// segment, double-headed dimension arrows (in pixels or in plan units), the
// length label of a vector and the visibility test of a rectangle.

#include "core/CMLine.h"
#include "core/CMRect.h"
#include "core/CRealLine.h"
#include "drawing/TextLabel.h"

class CQVRDrawTextMeasurer;
class CQVRMapping;

namespace Tarvex {

class Drawing;

// True when the rectangle overlaps the client rectangle (touching counts).
bool IsRectVisible(const CMRect& client, const CMRect& rect);

// Two dashed guide lines, 20000 plan units long, across the segment through
// its start and its end, mapped to pixels.
void DrawEndPerpendiculars(Drawing& drawing, const CQVRMapping& mapping, int colour, const CMLine& segment);

// A solid line with an arrow head at each end, drawn in pixels; the heads
// are 8 pixels deep.
void DrawDimensionArrow(Drawing& drawing, const CQVRMapping& mapping, const CMLine& segment, int colour);

// A grey line with an arrow head at each end, drawn in plan units on a
// surface whose transform maps plan units to pixels; 2 pixels wide, heads 8
// pixels deep.
void DrawPlanArrow(Drawing& drawing, const CQVRMapping& mapping, const CRealLine& segment);

// The length of the vector, formatted for the unit kind, in a label centred
// on the vector's middle, drawn in plan units (the surface's mapping gives
// the scale) so that it reads as a 12-pixel text. Nothing is drawn while the
// surface's scale is not positive.
void DrawLengthLabel(CQVRDrawTextMeasurer& measurer, double defaultFontSize, Drawing& drawing, int unitKind,
                     const CRealLine& vector, const LabelColours& colours);

} // namespace Tarvex
