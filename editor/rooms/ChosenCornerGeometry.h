#pragma once

// The geometry every corner of the room being drawn carries for the wall that
// starts at it, recomputed after every change of the corner list in this
// order: wall vectors, face points, face lines and outer points, size label
// rectangles, drag line. Also the corner list as outlines and wall specs, and
// the two helpers that place the grabbers.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CMPolygon.h"
#include "core/CRealPoint.h"
#include "editor/rooms/RoomCreatorCorners.h"

class CQVRMapping;

namespace Tarvex::editor::roomcreator {

// What the out-direction of the last wall needs of the creator.
struct LastWallContext {
    int32_t thickness = 0;
    bool roomSide = true;
    bool hasStartWall = false;
    // The room's first wall.
    CMLine firstWall;
    CMLine startWallCentreLine;
    // The end of the start wall the room began at (-1 none).
    int32_t whichEnd = -1;
};

// Every entry's wall vector: the next entry's position minus its own.
void UpdateChosenWallVectors(ChosenCorners& corners);

// The face points of every entry that is not automatic.
void UpdateChosenCornerPoints(ChosenCorners& corners, const LastWallContext& context);

// The direction (length 2000) of a wall leaving the last entry that is not
// automatic, which has no next wall yet.
CMPoint CalcLastWallOutDirection(const ChosenCorners& corners, size_t entry, size_t previous,
                                 const LastWallContext& context);

// Inner lines and shown lengths, then the outer points and outer lines.
void CalcChosenFaceLines(ChosenCorners& corners, int32_t thickness, bool lastAtProposed, const CMLine& startWallLine,
                         int32_t whichEnd, bool roomSide);
void CalcChosenOuterPoints(ChosenCorners& corners, bool roomSide);

// The size label rectangles; the length of the wall being drawn and whether
// its label is placed at its end.
std::pair<int32_t, bool> CalcChosenLabelRects(ChosenCorners& corners, const CQVRMapping& mapping, bool lastAtProposed,
                                              bool turnBeyondRightAngle);

// Inner points of the entries that are not automatic.
std::vector<CRealPoint> GetChosenInnerPoints(const ChosenCorners& corners);
// The real corners' inner points.
CMPolygon GetChosenInnerPolygon(const ChosenCorners& corners);
// Copies of the real corners in positive winding order, each with the typed
// length of the wall that starts at it.
std::vector<std::pair<CRCChosenCorner, int32_t>> GetRoomCornersInOrder(const ChosenCorners& corners);

// The midpoint between p + v and its foot on the line through q along v.
CMPoint MidpointToLineProjection(const CMPoint& p, const CMPoint& q, const CMPoint& v);

} // namespace Tarvex::editor::roomcreator
