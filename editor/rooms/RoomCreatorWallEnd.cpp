// Whether the wall just drawn may end where it ends: not inside a room, not
// on a wall two rooms share, and, on the open face of a room, not within 30
// degrees of that wall nor onto a wall of another thickness.

#include <cmath>
#include <cstdlib>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/CWallSection.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// Half of b - a added to a, the half truncated towards zero; a difference
// beyond 32 bits counts as 100000.
int32_t HalfWay(int32_t a, int32_t b)
{
    // The subtraction runs in 64 bits because two 32-bit coordinates can differ by more than 32
    // bits hold. From 10 to 5 the difference is -5, its half -2, and the result 8.
    int64_t difference = int64_t(b) - a;
    if (difference > INT32_MAX || difference < INT32_MIN)
        difference = 100000;
    return CMPoint::m_ClampCoordinate(int64_t(a) + difference / 2);
}

// The 30-degree rule against one wall at the point.
bool IsAngleAllowedAgainst(const CWall& wall, const CMPoint& vector, double offset, const CMPoint& point)
{
    // The rule covers only the wall's interior: a point at its start or end, or beyond, is allowed
    // at whatever angle.
    const int32_t s = wall.m_GetLine().m_DistanceAlong(point);
    if (s < 1 || s >= wall.m_GetLength())
        return true;
    // An offset of kPi reverses the wall's direction. Only one sense along the wall is restricted:
    // against a wall at 90 degrees with offset 0, a vector at 110 is refused, while 125 and 270
    // pass.
    const double difference = NormaliseAngle(GetVectorAngle(vector) - (wall.m_GetAngleAt(0) + offset));
    return std::fabs(difference) >= kPi / 6;
}

bool HasEvenThickness(const CWall& wall)
{
    for (size_t i = 1; i < wall.m_sections.size(); ++i)
        if (wall.m_sections[i - 1] && wall.m_sections[i]
            && wall.m_sections[i - 1]->m_customThickness != wall.m_sections[i]->m_customThickness)
            return false;
    return true;
}

} // namespace

bool RoomCreator::m_IsWallEndClear(const CRCChosenCorner& endCorner, const CRCChosenCorner& startCorner,
                                   bool sideFlag, int32_t t) const
{
    CMPoint end = endCorner.m_position;
    // With an outer line present, the point tested is the middle of the wall's end: inner (1000,
    // 0) and outer (1000, 100) give (1000, 50). Without one, the corner's own position is used.
    if (startCorner.m_outerLine.m_Length() >= 1) {
        const CMPoint inner = startCorner.m_innerLine.m_GetEnd();
        const CMPoint outer = startCorner.m_outerLine.m_GetEnd();
        end = CMPoint(HalfWay(inner.m_x, outer.m_x), HalfWay(inner.m_y, outer.m_y));
    }
    const auto floor = m_floor.lock();
    if (floor) {
        for (const auto& room : floor->m_rooms)
            if (room->m_IsPointInsideOutline(end))
                return false;
        for (const auto& room : floor->m_rooms)
            if (room->m_IsPointOnSharedWall(end))
                return false;
    }
    // The angle and thickness rules below need a floor and more than one real corner; before that,
    // passing the room tests above is enough.
    if (m_chosenCorners.empty() || CountRealCorners(m_chosenCorners) <= 1 || !floor)
        return true;
    for (const auto& room : floor->m_rooms)
        if (room->m_IsPointOnOpenWall(end))
            return m_IsWallEndAngleAllowed(startCorner, sideFlag, end) && m_HasSameThicknessAlongStartWall(end, t);
    return true;
}

bool RoomCreator::m_IsWallEndAngleAllowed(const CRCChosenCorner& corner, bool sideFlag, const CMPoint& point) const
{
    const CMPoint v = corner.m_wallVector;
    const double offset = sideFlag ? 0.0 : kPi;
    const auto floor = m_floor.lock();
    if (!floor)
        return true;
    const auto walls = floor->m_FindWallsAtPoint(point);
    if (walls.empty())
        return true;
    if (walls.size() == 1)
        return IsAngleAllowedAgainst(*walls.front(), v, offset, point);
    // Several walls meet here, so none alone gives the angle. A step of 100 units back along the
    // drawn wall may find a single wall to test; if not, even thickness of the walls at the point
    // is all that is asked.
    const CMPoint back = point + Scaled(v, -100);
    const auto atBack = floor->m_FindWallsAtPoint(back);
    if (atBack.size() == 1)
        return IsAngleAllowedAgainst(*atBack.front(), v, offset, back);
    for (const auto& wall : walls)
        if (!HasEvenThickness(*wall))
            return false;
    return true;
}

bool RoomCreator::m_HasSameThicknessAlongStartWall(const CMPoint& point, int32_t t) const
{
    const auto start = m_startWall.lock();
    if (!start)
        return true;
    const auto room = start->m_GetRoom();
    const CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (floor == nullptr)
        return true;
    const CMLine startLine = start->m_GetLine();
    // Both standard values are t, so a difference found below comes from the sections and not from
    // which standard value applies.
    const StandardThicknesses thicknesses{t, t};
    const auto startSection = start->m_GetSectionAt(startLine.m_DistanceAlong(m_mainCorner->m_position));
    for (const auto& wall : floor->m_FindWallsAtPoint(point)) {
        if (wall == start || !IsParallel(wall->m_vector, start->m_vector))
            continue;
        // Only walls in line with the start wall are compared; a parallel wall beside it has a
        // non-zero offset and is passed over.
        if (OffsetFromLine(startLine, wall->m_start) != 0)
            continue;
        const auto section = wall->m_GetSectionAt(wall->m_GetLine().m_DistanceAlong(point));
        if (section && startSection
            && section->m_GetThickness(thicknesses) != startSection->m_GetThickness(thicknesses))
            return false;
    }
    return true;
}

} // namespace Tarvex::editor::roomcreator
