#pragma once

// The view operations on the plan's mapping that need the plan itself: the
// extent to fit for a floor, and keeping a room in view. They change the
// mapping's plan centre only.

#include <cstdint>
#include <memory>

#include "core/CMRect.h"

class CFloor;
class CQVRData;
class CQVRMapping;
class CRoom;

namespace Tarvex::editor {

// Doubles the rectangle about its centre (halves truncated); returns half
// the height.
int32_t GrowExtent(CMRect& extent);

// The extent to fit for a floor: the given extent joined with the extent of
// the floor's reference floor; doubled with grow; the fixed frame
// (-2500, -3000, 2500, 2000) with fixed. At a zoom factor of 1 the plan
// centre moves to the result's centre.
CMRect CalcExtent(CQVRMapping& mapping, const CMRect& given, const CQVRData& plan, const CFloor* floor, bool grow,
                  bool fixed);

// The margins in pixels the view keeps between what it holds in sight and
// the plan area's edges: above and below, and at the sides.
inline constexpr int32_t s_keepInViewMarginY = 52;
inline constexpr int32_t s_keepInViewMarginX = 37;

// The shift in pixels (x, y) that brings a rectangle on screen within the
// plan area less the keep-in-view margins; (0, 0) when it is within.
// A side beyond the area's top (left) is brought in before one beyond its
// bottom (right).
CMPoint ShiftToKeepInView(const CMRect& pixels, const CMRect& area);

// Moves the plan centre so that the room's floor, or failing that the room
// itself, stays within the view: the view rectangle and the plan area are in
// pixels. Nothing changes for a view under 320 x 350 pixels.
void KeepRoomInView(CQVRMapping& mapping, CRoom& room, bool force, const CMRect& view, const CMRect& area);

} // namespace Tarvex::editor
