#pragma once

// The handles of a curved wall: a line from its base along the handle
// vector and a disc at its tip, green while the handle keeps to its
// reference direction and length, red when it does not.

#include "core/CMPoint.h"
#include "core/CMRect.h"

class CQVRMapping;

namespace Tarvex {
class Drawing;
}

// True when the vector's direction differs from the reference's by more than
// 5 degrees, or when the reference scaled to the vector's length ends more
// than 12 pixels away from it.
bool ExceedsDirectionSnap(const CQVRMapping& mapping, const CMPoint& reference, const CMPoint& vector);

// Draws one handle in pixels with the mapping: the line from the
// base to base + handle (red when off its reference direction, else green),
// and a disc of 12 pixels' radius at its tip (red also when its length is
// more than 11 pixels off the reference's). A zero handle is drawn along the
// reference, green. Returns the disc's rectangle in pixels.
CMRect DrawCurveHandle(Tarvex::Drawing& drawing, const CQVRMapping& mapping, const CMPoint& base, CMPoint handle,
                       const CMPoint& reference);
