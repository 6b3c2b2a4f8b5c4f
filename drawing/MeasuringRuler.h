#pragma once

// Two overlays that show lengths while geometry is dragged: a ruler laid
// along a line of the plan (graduated ticks with labels at every metre or
// foot) and a scale of length values along a line on the screen (minor
// ticks every step, labelled major ticks every fifth step). Both draw at
// once and keep nothing; the surface's unit setting chooses metres or feet
// and inches.

#include <optional>
#include <string>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CRealPoint.h"

class CQVRMapping;

namespace Tarvex {

class Drawing;

// The ruler from the line's start to its end, ticks on the side of
// (vector.y, -vector.x). The tick whose label equals the text is emphasised
// (2 wide, dark red), and, when a point is given, a line joins it to its
// foot on the ruler (dark red when a tick was emphasised).
void DrawMeasuringRuler(Drawing& drawing, const CQVRMapping& mapping, const CMLine& line, const std::string& text,
                        const std::optional<CMPoint>& point);

// The scale from start along direction, 50 steps of pixelsPerStep device
// units long; each step adds step to the value, starting at firstValue.
// Ticks reach along tick (minor ones 4 long); the tick of the current
// value is green and 2 wide. A step length that is not a positive finite
// number (or makes the scale longer than a double holds), or values that are
// not finite, draw nothing.
void DrawLengthScale(Drawing& drawing, const CRealPoint& start, const CRealPoint& direction, double step,
                     double pixelsPerStep, double firstValue, const CRealPoint& tick, int current);

} // namespace Tarvex
