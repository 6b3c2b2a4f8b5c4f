#pragma once

// The room creator's drawing pieces that stand on their own: the handle
// bands, the invalid-corner mark, the dragger's arrow, the keyframe
// animations, the per-corner pass and the angle labels of a dragged
// diagonal wall. All draw in device pixels through the surface's mapping.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/CMPoint.h"
#include "core/CRealPoint.h"
#include "editor/rooms/RoomCreator.h"

class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CQVRMapping;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor::roomcreator {

// N device pixels as plan units (0 when the scale is 0), and a plan length
// in device pixels.
int32_t PixelsAsPlan(const CQVRMapping& mapping, int64_t pixels);
double PlanAsPixels(const CQVRMapping& mapping, double length);

// The value of a keyframe track at t ms, keyframes 250 ms apart, linear
// between them; ended is set (and the last value given) once t reaches the
// last keyframe.
double KeyframeValue(const std::vector<double>& keyframes, uint32_t t, bool& ended);

// The band from the segment a-b along v, its far edge square to v, filled
// with a gradient of 0xC04030 from 150/255 at b - t (along -v) to 0 at the
// far edge. Returns the middle of the far edge (plan units).
CMPoint DrawNextWallBand(Tarvex::Drawing& drawing, const CMPoint& a, const CMPoint& b, const CMPoint& v, int32_t t);
// The band across the corner's drag line, away from its wall vector, w
// wide; nothing when the wall vector is zero or the entry before has a
// diagonal wall.
void DrawReverseWallBand(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, const CRCChosenCorner& before,
                         int32_t width, int32_t t);
// A red square with a cross at the corner, or at the middle of the end of
// the wall across its thickness.
void DrawInvalidCornerMark(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, const CRCChosenCorner& wall);
// The dragger's double arrow: 14 points scaled, turned to the direction
// (cosine, sine) and moved to the centre (device pixels).
std::vector<CRealPoint> MakeDoubleArrow(const CRealPoint& centre, double scale, double cosine, double sine);

// False without a real corner; else whether the last real corner lies at the
// creator's proposed corner.
bool IsLastCornerAtProposed(const ChosenCorners& corners, const RoomCreator& creator);
// Draws every entry's wall with the creator's per-corner drawing, telling
// the reference corner; returns the number of entries drawn.
size_t DrawChosenCornerWalls(const ChosenCorners& corners, CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing,
                             CQVRDrawTextMeasurer* measurer, RoomCreator& creator,
                             const RoomCreator::CornerWallArgs& args);
// The angle a dragged diagonal wall makes with the wall before it and its
// supplement, as two labels at the corner it starts from; returns the number
// of entries visited.
size_t DrawDraggedCornerAngles(const ChosenCorners& corners, CQVRBaseApp_Edit& editor, const RoomCreator& creator,
                               Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer, int32_t thickness,
                               const CQVRMapping& mapping);
// The angle texts of a corner: the angle between the directions (radians,
// folded into 0..pi) and its supplement, "45.0°" with a full stop.
std::pair<std::string, std::string> CornerAngleTexts(double directionAngle, double referenceAngle);

} // namespace Tarvex::editor::roomcreator
