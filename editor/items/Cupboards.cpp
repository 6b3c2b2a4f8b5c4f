/*
 * Builds a new room against the far side of a wall and fits it to the walls around it.
 * m_CreateCupboardRoom drives the whole change: it makes an empty room on the host's floor, lets
 * m_BuildRoomAgainstWall give it walls, then takes over thickness and curve from the host wall and
 * joins the room into the mesh. Fitting sends probe lines out from the new room and turns their
 * hits into wall starts for MoveWallTo. The fitting functions pick walls by index and give up on a
 * room with fewer than four. Width is fitted before depth, because squaring the room resets its
 * depth.
 */
#include "editor/items/Cupboards.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/Angles.h"
#include "core/CurveControl.h"
#include "core/IntegerGeometry.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/FloorWallsRecalculation.h"
#include "editor/items/RoomsFromOutlines.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/RoomCalculator.h"

namespace Tarvex::editor {

namespace {

// Angles agree within this (the single-precision 0.01).
constexpr double kAngleTolerance = static_cast<double>(0.01f);
constexpr double kQuarterTurn = std::numbers::pi / 2.0;
constexpr double kThreeQuarterTurns = 3.0 * std::numbers::pi / 2.0;

// Walls no further from their previous wall's start than this stay put.
constexpr int32_t kAdjoiningWallDistance = 500;
// The number of steps a moved wall's shift is carried along the walls after it.
constexpr int kPropagateSteps = 9;
// Only an inner line strictly shorter than this has its width fitted.
constexpr int32_t kWidthFitLimit = 1500;
constexpr int32_t kNeighbourFloorMinimum = 1500;
constexpr int32_t kNeighbourFloorPreference = 500;
// Added to the second wall's length when a probe of that length finds no box.
constexpr int32_t kRectangleProbeExtension = 2000;
// The width probes run this far inside the first wall's line, beside it and not on it.
constexpr int32_t kWidthProbeInset = 80;
constexpr int32_t kWidthProbeLength = 10000;
constexpr int32_t kWidthProbeReach = 1000;

// The difference is normalised before it is compared, so whole turns drop out: from 270 degrees by
// 90 to 0 gives -360, which counts as equal.
bool Turns(double from, double to, double by) { return std::fabs(NormaliseAngle(to - (from + by))) < kAngleTolerance; }

// Exactly one component must be zero, so a zero vector is not along an axis.
bool IsAlongAxis(const CMPoint& vector) { return (vector.m_x == 0) != (vector.m_y == 0); }

// For a wall's vector this points into the room and keeps the length: (3000, 0) becomes (0, 3000).
// The outward side used further down is the opposite turn, (y, -x).
CMPoint QuarterTurn(const CMPoint& vector) { return CMPoint(-vector.m_y, vector.m_x); }

void Shorten(CMLine& line, int32_t by) { SetVectorLength(line.m_direction, line.m_Length() - by); }

// The end stays where it is, because the length shrinks by as much as the start advances: a line
// of 1000 moved by 100 starts 100 further on and is 900 long.
void MoveStartForward(CMLine& line, int32_t by)
{
    CMPoint step = line.m_direction;
    SetVectorLength(step, by);
    line.m_origin = line.m_origin + step;
    Shorten(line, by);
}

int32_t InternalThickness(const CQVRData& plan) { return plan.m_GetThicknesses().internal; }

// Moves the wall's start to the point unless that lies within 499 of its
// previous wall's start; the shift is carried along the following walls.
bool MoveWallTo(CNormalWall& wall, const CMPoint& point)
{
    if (!wall.m_IsFarFromPreviousWall(point))
        return false;
    const CMPoint shift = wall.m_MoveTo(point);
    // A zero shift is reported as no move, so callers do not square or snap a room that has not
    // changed.
    if (shift.m_IsZero())
        return false;
    if (auto next = wall.m_GetNextWall())
        next->m_PropagateMove(std::static_pointer_cast<CWall>(wall.shared_from_this()), shift, kPropagateSteps);
    return true;
}

// The start for the wall that puts its outer face (its line moved across by
// the internal thickness) through the point.
CMPoint StartWithOuterFaceThrough(const CNormalWall& wall, const CMPoint& point, int32_t thickness)
{
    // Example: a wall from (0, 0) along +x with thickness 100 has its outer face at y = -100. For
    // the point (400, -350) the offset is (0, -250), so the start becomes (0, -250) and the face
    // lies at y = -350. The start moves only across the wall, never along it.
    CMPoint across(wall.m_vector.m_y, -wall.m_vector.m_x);
    SetVectorLength(across, thickness);
    const CMLine face(wall.m_start + across, wall.m_vector);
    return wall.m_start + face.m_OffsetFromLine(point);
}

CMPoint ToPoint(const SnapPoint& hit) { return CMPoint(hit.x, hit.y); }

// The floor next to this one towards the main floor: the next in the plan's
// list when the floor lies at or before the first main floor, else the one
// before it. None on the main floor.
std::shared_ptr<CFloor> FloorTowardsMain(const CQVRData& plan, const CFloor& floor)
{
    if (floor.m_isMainFloor)
        return nullptr;
    std::size_t at = plan.m_floors.size();
    std::size_t main = plan.m_floors.size();
    for (std::size_t i = 0; i < plan.m_floors.size(); ++i) {
        if (plan.m_floors[i].get() == &floor)
            at = i;
        // The first main floor in the list counts. Without one, main stays at the list's size, so
        // each floor leads to the next and the last to none.
        if (main == plan.m_floors.size() && plan.m_floors[i] && plan.m_floors[i]->m_isMainFloor)
            main = i;
    }
    if (at == plan.m_floors.size())
        return nullptr;
    // In a list A, main, C this gives the main floor for A, and the return below gives it for C.
    if (at <= main)
        return at + 1 < plan.m_floors.size() ? plan.m_floors[at + 1] : nullptr;
    return at > 0 ? plan.m_floors[at - 1] : nullptr;
}

CMPoint Rounded(const CRealPoint& point)
{
    return CMPoint(static_cast<int32_t>(std::lround(point.m_x)), static_cast<int32_t>(std::lround(point.m_y)));
}

// The marked wall takes the host wall's curve mirrored: the host's control
// vectors, second first, made into controls against its own defaults.
void MirrorHostCurve(CNormalWall& host, CNormalWall& marked, int32_t thickness)
{
    if (!host.m_curve)
        return;
    // A curve's controls are relative to the wall's default controls, so they are first turned
    // into vectors with the host's defaults and then back into controls with the marked wall's
    // own.
    const auto defaults = host.m_GetDefaultCurveControls();
    const CMPoint first = host.m_curve->m_control1.m_Apply(Rounded(defaults.first));
    const CMPoint second = host.m_curve->m_control2.m_Apply(Rounded(defaults.second));
    const auto own = marked.m_GetDefaultCurveControls();
    // First and second change places because the new room's wall runs the opposite way along the
    // host wall.
    marked.m_UpdateFromNeighbours(CurveControl::m_FromVectors(second, Rounded(own.first)),
                                  CurveControl::m_FromVectors(first, Rounded(own.second)),
                                  StandardThicknesses{thickness, thickness});
    // The host's shape and points are worked out again once the marked wall has its curve.
    host.m_CalcCurveShape();
    host.m_CalcCurvePoints(thickness);
}

} // namespace

CMLine GetWallInnerLine(const CNormalWall& wall, int32_t thickness)
{
    CMLine line = wall.m_GetLine();
    const double own = wall.m_GetAngleAt(0);
    // The two cuts are independent. A wall of 4000 cut by 100 at both ends gives a line that
    // starts 100 along and is 3800 long.
    if (const auto next = wall.m_GetNextWall(); next && Turns(own, next->m_GetAngleAt(0), kThreeQuarterTurns))
        Shorten(line, thickness);
    if (const auto previous = wall.m_GetPreviousWall(); previous && Turns(own, previous->m_GetAngleAt(0), kQuarterTurn))
        MoveStartForward(line, thickness);
    return line;
}

CMLine GetWallInnerLineAt(const CNormalWall& wall, int32_t position, StandardThicknesses thicknesses)
{
    const auto section = wall.m_GetSectionAt(position);
    const auto previous = section ? section->m_previous.lock() : nullptr;
    const auto next = section ? section->m_next.lock() : nullptr;
    // A section at either end of the wall lacks a neighbour on one side, so the whole wall's line
    // is used, with the internal thickness in place of the section's own.
    if (!previous || !next)
        return GetWallInnerLine(wall, thicknesses.internal);
    CMLine line = section->m_line;
    const int32_t d = section->m_GetThickness(thicknesses);
    const double own = GetVectorAngle(line.m_direction);
    // A neighbour of no length has no direction to compare, so it cuts nothing.
    if (!next->m_line.m_direction.m_IsZero()
        && Turns(own, GetVectorAngle(next->m_line.m_direction), kThreeQuarterTurns))
        Shorten(line, d);
    if (!previous->m_line.m_direction.m_IsZero()
        && Turns(own, GetVectorAngle(previous->m_line.m_direction), kQuarterTurn))
        MoveStartForward(line, d);
    return line;
}

std::pair<std::shared_ptr<CWall>, CMPoint> SnapToAxisWall(const std::shared_ptr<CWall>& candidate, const CMLine& line,
                                                          int32_t distance, StandardThicknesses thicknesses)
{
    // Failure is an empty wall together with the line's own start, so the point can be used either
    // way.
    if (!candidate || !IsAlongAxis(line.m_direction) || !IsAlongAxis(candidate->m_vector))
        return {nullptr, line.m_origin};
    const bool horizontal = line.m_direction.m_y == 0;
    if (horizontal != (candidate->m_vector.m_y == 0))
        return {nullptr, line.m_origin};
    const bool sameWay = horizontal ? (line.m_direction.m_x > 0) == (candidate->m_vector.m_x > 0)
                                    : (line.m_direction.m_y > 0) == (candidate->m_vector.m_y > 0);
    CMPoint across = candidate->m_start;
    if (!sameWay) {
        // Back to back: the candidate's outer face.
        const int32_t thickness
            = candidate->m_sections.empty() ? 0 : candidate->m_sections.front()->m_GetThickness(thicknesses);
        CMPoint out(candidate->m_vector.m_y, -candidate->m_vector.m_x);
        // A negative thickness counts as none, so the outer face is never placed inside the
        // candidate's room. Example: a candidate running left at y = 700 with thickness 100 has
        // its outer face at y = 800.
        SetVectorLength(out, std::max(thickness, 0));
        across = across + out;
    }
    // Only the distance across the axis counts, not how far apart the two lie along it. With a
    // line at y = 1000 and a face at y = 800 the gap is 200, which a distance of 500 accepts and a
    // distance of 200 refuses.
    const int32_t gap = horizontal ? std::abs(line.m_origin.m_y - across.m_y) : std::abs(line.m_origin.m_x - across.m_x);
    if (gap >= distance)
        return {nullptr, line.m_origin};
    const CMPoint point = horizontal ? CMPoint(line.m_origin.m_x, across.m_y) : CMPoint(across.m_x, line.m_origin.m_y);
    return {candidate, point};
}

void MakeSquareOnFirstWall(CRoom& room, CQVRData& plan)
{
    // The vectors have to be brought up to date first, since the starts may just have moved and
    // the first wall's vector sets both the width and the depth below.
    room.m_CalcWallVectors();
    if (room.m_walls.size() < 4)
        return;
    const CMPoint side = room.m_walls[0]->m_vector;
    // With the first wall's vector (3000, 0) and the second wall starting at (3000, 0), the third
    // starts at (3000, 3000) and the fourth at (0, 3000). Any earlier depth is lost, so fit the
    // depth only after this.
    room.m_walls[2]->m_start = room.m_walls[1]->m_start + QuarterTurn(side);
    room.m_walls[3]->m_start = room.m_walls[2]->m_start - side;
    room.m_RecalculateAll(&plan, plan.m_mapping);
}

} // namespace Tarvex::editor

namespace Tarvex::editor::RoomEditor {

bool m_FitCupboardWidth(CQVRData& plan, const std::shared_ptr<CRoom>& room, const CMPoint& doorPoint)
{
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!floor || room->m_walls.size() < 4)
        return false;
    const auto& first = room->m_walls[0];
    const auto& second = room->m_walls[1];
    const auto& last = room->m_walls.back();
    const CMLine firstLine = first->m_GetLine();
    const int32_t thickness = InternalThickness(plan);
    // The door's point dropped at a right angle onto the first wall's line. Both width probes
    // start from here, one towards each side wall.
    const CMPoint foot = doorPoint - firstLine.m_OffsetFromLine(doorPoint);
    CMPoint inset = QuarterTurn(first->m_vector);
    SetVectorLength(inset, kWidthProbeInset);
    const CMPoint probe = foot + inset;
    CMPoint ahead = first->m_vector;
    SetVectorLength(ahead, kWidthProbeLength);
    bool moved = false;

    if (const SnapPoint hit = floor->m_FindSnapPoint(CMLine(probe, ahead), room.get(), false, 0); hit.found) {
        const CMPoint start = StartWithOuterFaceThrough(*second, ToPoint(hit), thickness);
        // With a first wall of 2000, the second wall may start up to just under 3000 along it. A
        // wall hit beyond that is ignored, and the box probe is not tried in its place.
        if (firstLine.m_DistanceAlong(start) < CMLine(CMPoint(), first->m_vector).m_Length() + kWidthProbeReach)
            moved = MoveWallTo(*second, start) || moved;
    } else if (const SnapPoint box
               = floor->m_FindSnapPoint(CMLine(foot, firstLine.m_GetEnd() - foot), room.get(), true, 0);
               box.found) {
        // The probe runs on the first wall's line, where the second wall starts, so the hit itself
        // can serve as the new start.
        moved = MoveWallTo(*second, ToPoint(box)) || moved;
    }
    // The same search the other way, for the last wall. No reach limit applies here beyond the
    // probe's own length.
    if (const SnapPoint hit = floor->m_FindSnapPoint(CMLine(probe, CMPoint() - ahead), room.get(), false, 0);
        hit.found) {
        moved = MoveWallTo(*last, StartWithOuterFaceThrough(*last, ToPoint(hit), thickness)) || moved;
    } else if (const SnapPoint box
               = floor->m_FindSnapPoint(CMLine(foot, first->m_start - foot), room.get(), true, 0);
               box.found) {
        // The last wall does not start on the probe's line, so it is moved across until its own
        // line passes through the hit. No thickness is added, unlike for a wall hit.
        moved = MoveWallTo(*last, last->m_start + last->m_GetLine().m_OffsetFromLine(ToPoint(box))) || moved;
    }
    // Moving one side changes the width only, so the far walls are placed anew from the first
    // wall.
    if (moved)
        MakeSquareOnFirstWall(*room, plan);
    return moved;
}

bool m_FitRoomToSurroundings(CQVRData& plan, const std::shared_ptr<CRoom>& room, const CMPoint& doorPoint,
                             bool fitWidth)
{
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!floor || room->m_walls.size() < 4)
        return false;
    // The width comes first: m_FitCupboardWidth squares the room after a move, which would undo a
    // depth fitted earlier.
    bool moved = fitWidth && m_FitCupboardWidth(plan, room, doorPoint);
    // These are references into the room's wall list, so nothing below may add or remove walls
    // while they are in use.
    const auto& first = room->m_walls[0];
    const auto& side = room->m_walls[1];
    const auto& far = room->m_walls[2];
    const auto& back = room->m_walls[3];
    const int32_t thickness = InternalThickness(plan);

    // Depth along the second wall: a wall of this floor, or of the floor
    // towards the main floor (not nearer than 1500), the nearer preferred
    // unless this floor's lies within 500 of it.
    const CMLine sideLine = side->m_GetLine();
    const SnapPoint here = floor->m_FindSnapPoint(sideLine, room.get(), false, 0);
    SnapPoint there;
    if (const auto other = FloorTowardsMain(plan, *floor))
        there = other->m_FindSnapPoint(sideLine, room.get(), false, kNeighbourFloorMinimum);
    SnapPoint wallHit = here;
    // Example: with this floor's wall at 3000, a neighbouring floor's wall at 2600 is passed over
    // (2500 <= 2600), while one at 2400 wins. Without a hit on this floor, the other floor's is
    // taken as it is.
    if (there.found && !(here.found
                         && sideLine.m_DistanceAlong(ToPoint(here)) - kNeighbourFloorPreference
                                <= sideLine.m_DistanceAlong(ToPoint(there))))
        wallHit = there;
    if (wallHit.found) {
        moved = MoveWallTo(*far, StartWithOuterFaceThrough(*far, ToPoint(wallHit), thickness)) || moved;
    } else {
        // Boxes are tried only when no wall was hit, first within the present depth and then up to
        // 2000 beyond it. The hit lies on the second wall's line, so it becomes the far wall's
        // start directly.
        SnapPoint box = floor->m_FindSnapPoint(sideLine, room.get(), true, 0);
        if (!box.found) {
            CMPoint longer = side->m_vector;
            SetVectorLength(longer, CMLine(CMPoint(), longer).m_Length() + kRectangleProbeExtension);
            box = floor->m_FindSnapPoint(CMLine(side->m_start, longer), room.get(), true, 0);
        }
        if (box.found)
            moved = MoveWallTo(*far, ToPoint(box)) || moved;
    }

    // Depth back along the fourth wall: only ever shallower after a wall hit.
    const SnapPoint behind
        = floor->m_FindSnapPoint(CMLine(back->m_GetEndPoint(), CMPoint() - back->m_vector), room.get(), false, 0);
    if (behind.found) {
        const CMPoint start = StartWithOuterFaceThrough(*far, ToPoint(behind), thickness);
        const CMLine firstLine = first->m_GetLine();
        const bool shallower = firstLine.m_DistanceToPoint(start) < firstLine.m_DistanceToPoint(far->m_start);
        // After a wall hit that set the depth to 2500, a hit behind giving 2200 is taken and one
        // giving 2800 is not. Without a wall hit, this result replaces even a depth taken from a
        // box.
        if (!wallHit.found || shallower)
            moved = MoveWallTo(*far, start) || moved;
    }
    return moved;
}

std::pair<std::shared_ptr<CWall>, CMPoint> m_FindAdjoiningWall(const CRoom& room,
                                                               const std::shared_ptr<CNormalWall>& wall,
                                                               const CMLine& line, int32_t distance,
                                                               bool ownLinkFirst)
{
    if (!wall)
        return {nullptr, line.m_origin};
    // The linked wall comes back with the line's start, so a caller passing the wall's own line
    // leaves the wall where it stands.
    if (ownLinkFirst)
        for (const auto& section : wall->m_sections)
            if (auto across = section ? section->m_otherWall.lock() : nullptr)
                return {across, line.m_origin};
    const CQVRData* plan = room.m_GetData();
    const CFloor* floor = room.m_GetFloor();
    if (!plan || !floor)
        return {nullptr, line.m_origin};
    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    // A wall without sections counts as having thickness 0, while candidates without sections are
    // skipped below.
    const int32_t own = wall->m_sections.empty() ? 0 : wall->m_sections.front()->m_GetThickness(thicknesses);
    // A copy of the list, so the other floor's rooms can be appended without changing this floor.
    std::vector<std::shared_ptr<CRoom>> rooms = floor->m_rooms;
    if (const auto before = plan->m_GetAdjacentFloor(floor, true))
        rooms.insert(rooms.end(), before->m_rooms.begin(), before->m_rooms.end());
    for (const auto& other : rooms)
        for (const auto& candidate : other ? other->m_walls : std::vector<std::shared_ptr<CNormalWall>>{}) {
            // Only the wall itself is left out; other walls of its own room can be taken. The
            // first match in list order wins, not the nearest, so rooms of this floor go before
            // those of the other.
            if (candidate == wall || candidate->m_sections.empty()
                || candidate->m_sections.front()->m_GetThickness(thicknesses) != own)
                continue;
            if (auto hit = SnapToAxisWall(candidate, line, distance, thicknesses); hit.first)
                return hit;
        }
    return {nullptr, line.m_origin};
}

void m_SnapMarkedWallNeighbours(CQVRData& plan, const std::shared_ptr<CRoom>& room)
{
    if (!room)
        return;
    plan.m_wallsChanged = 1;
    room->m_AdjustWalls(&plan, plan.m_mapping);
    room->m_RecalculateAll(&plan, plan.m_mapping);
    // The main wall stands in when no wall is marked.
    const auto marked = room->m_markedWall.lock() ? room->m_markedWall.lock() : room->m_mainWall.lock();
    if (!marked)
        return;
    const auto next = marked->m_GetNextWall();
    // The three walls are picked before the loop, so the recalculation inside it does not change
    // which ones are visited. In a room of four walls they are all but the marked one.
    for (const auto& wall : {marked->m_GetPreviousWall(), next, next ? next->m_GetNextWall() : nullptr}) {
        if (!wall || wall->m_sections.size() != 1 || !wall->m_sections.front()->m_IsExterior())
            continue;
        const auto found = m_FindAdjoiningWall(*room, wall, wall->m_GetLine(), kAdjoiningWallDistance, true);
        if (!found.first)
            continue;
        MoveWallTo(*wall, found.second);
        // Done after each wall, so the next one is measured against the room as it now stands.
        room->m_AdjustWalls(&plan, plan.m_mapping);
        room->m_RecalculateAll(&plan, plan.m_mapping);
    }
}

void m_CopySectionThickness(const CNormalWall& wall, const std::shared_ptr<CRoom>& room, int32_t position)
{
    const auto section = wall.m_GetSectionAt(position);
    const auto opposite = section ? section->m_GetOppositeSection() : nullptr;
    // A section across that belongs to some other room is left alone.
    if (opposite && opposite->m_GetRoom() == room)
        opposite->m_SetCustomThickness(section->m_customThickness);
}

std::vector<std::vector<CMPoint>> m_BuildRoomAgainstWall(CQVRData& plan, const std::shared_ptr<CNormalWall>& heldWall,
                                                         const std::shared_ptr<CRoom>& heldRoom, int32_t position,
                                                         int32_t thickness)
{
    // Held here: the caller may pass entries of the lists the merge changes.
    const std::shared_ptr<CNormalWall> wall = heldWall;
    const std::shared_ptr<CRoom> room = heldRoom;
    const auto host = wall ? wall->m_GetRoom() : nullptr;
    const std::shared_ptr<CFloor> floor = room ? room->m_floor.lock() : nullptr;
    if (!host || !floor)
        return {};
    const StandardThicknesses pair{thickness, thickness};
    // The inner line and the corner are taken before the merge below, which changes the host's
    // walls and with them what a position along this wall refers to.
    const CMLine inner = GetWallInnerLineAt(*wall, position, pair);
    const CMPoint corner = inner.m_GetEnd() + wall->m_GetThicknessOffsetAt(position, pair);
    // A host wall running on in line with a neighbour is one wall.
    if (host->m_walls.size() >= 4) {
        const auto previous = wall->m_GetPreviousWall();
        const auto next = wall->m_GetNextWall();
        if (previous && IsSameDirection(wall->m_vector, previous->m_vector))
            host->m_MergePreviousWall(wall);
        else if (next && IsSameDirection(wall->m_vector, next->m_vector))
            host->m_DeleteWall(wall);
    }
    // The new room starts at the far side of the inner line's end and runs back along it. The
    // reversed direction puts its inside away from the host: for a host wall along +x, the quarter
    // turn of the new first wall points to -y.
    room->m_MakeSquareRoom(&plan, plan.m_mapping, corner, CMPoint() - inner.m_direction, room);
    // m_SnapMarkedWallNeighbours falls back on the main wall, so the room needs one before it is
    // fitted.
    if (!room->m_mainWall.lock() && !room->m_walls.empty())
        room->m_mainWall = room->m_walls.front();
    if (IsAlongAxis(inner.m_direction) && host->m_outside == 0) {
        // The neighbours are asked for again, since the merge may have changed them. It joins one
        // neighbour at most, so the wall can still run on in line, and then the width is left as
        // built.
        const auto previous = wall->m_GetPreviousWall();
        const auto next = wall->m_GetNextWall();
        const bool continues = (previous && IsSameDirection(wall->m_vector, previous->m_vector))
            || (next && IsSameDirection(wall->m_vector, next->m_vector));
        const bool fitWidth = !continues && inner.m_Length() < kWidthFitLimit;
        // Side walls are snapped only when fitting moved something.
        if (m_FitRoomToSurroundings(plan, room, wall->m_GetPointAt(position), fitWidth))
            m_SnapMarkedWallNeighbours(plan, room);
    }
    room->m_AdjustWalls(&plan, plan.m_mapping);
    for (const auto& other : floor->m_rooms)
        if (other != room)
            other->m_Recalculate(&plan, plan.m_mapping);
    for (const auto& each : floor->m_rooms)
        each->m_UpdateDimensionedWalls(plan.m_mapping);
    // Each pass goes over all the rooms before the next begins, so walls are reconnected only when
    // the floor's rooms have been recalculated.
    for (const auto& each : floor->m_rooms)
        each->m_ReconnectWalls();
    return {room->m_GetOutline()};
}

std::shared_ptr<CRoom> m_CreateCupboardRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& heldWall,
                                            int32_t position)
{
    const std::shared_ptr<CNormalWall> wall = heldWall;
    const auto host = wall ? wall->m_GetRoom() : nullptr;
    CQVRData* plan = host ? host->m_GetData() : nullptr;
    const std::shared_ptr<CFloor> floor = host ? host->m_floor.lock() : nullptr;
    // Everything is checked before m_NewRoom, so a refusal here leaves no empty room on the floor.
    if (!plan || !floor || !host->m_FindWall(wall.get()))
        return nullptr;
    const int32_t thickness = InternalThickness(*plan);
    const auto room = floor->m_NewRoom();
    if (!room)
        return nullptr;
    room->m_outside = host->m_outside;
    // Both 2400 and -2400 give -2400; the minus sign marks a height that was taken over.
    room->m_ceilingHeight = -std::abs(host->m_ceilingHeight);
    m_BuildRoomAgainstWall(*plan, wall, room, position, thickness);
    RecalculateWallsAndRooms(editor, *plan, *floor);
    // This follows the link from the host's section to the one across, so it has to come after the
    // walls are recalculated.
    m_CopySectionThickness(*wall, room, position);
    if (wall->m_IsCurved())
        if (const auto marked = room->m_markedWall.lock() ? room->m_markedWall.lock() : room->m_mainWall.lock())
            MirrorHostCurve(*wall, *marked, thickness);
    // The new room: current, recalculated, joined into the floor's mesh with
    // the faces around it settled.
    floor->m_currentRoom = room;
    editor.m_SetCurrentRoom(*plan, room, false);
    const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    // The room is recalculated before its outline goes into the floor's mesh.
    calculator->m_RecalculateRoom(*room, plan, plan->m_mapping, 0);
    // Without a face for the room there is nothing to settle, and the room is still kept and
    // returned.
    if (const auto face = mesh::AddRoomToFloorMesh(room, plan->m_GetThicknesses()))
        m_SettleMeshAfterFaceChange(editor, plan->m_GetThicknesses(), *face);
    if (plan->m_fitPending)
        editor.m_ZoomToFit(0, plan->m_fitOptions.m_resetZoom, plan->m_fitOptions.m_recomputeScale,
                           plan->m_fitOptions.m_noExtent);
    editor.m_RefreshPlan();
    return room;
}

} // namespace Tarvex::editor::RoomEditor
