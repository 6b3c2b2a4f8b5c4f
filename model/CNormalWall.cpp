/*
 * Works out a room wall's geometry, straight or curved, and keeps its sections and neighbours in
 * step with it. Positions are distances from the wall's start, and the end is taken from the next
 * wall's start, so moving one wall's start also reshapes the wall before it. Sections divide the
 * wall into stretches with their own thickness and opposite wall, and the corner and outline
 * calculation reads those thicknesses. Length changes and moves pass from wall to wall through the
 * neighbour links, which are weak and are locked at each use.
 */
#include "model/CNormalWall.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"

#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/ModelGeometry.h"
#include "model/PlanHost.h"
#include "model/RoomDescriber.h"
#include "model/items/CRoomItem.h"

using namespace Tarvex::model_geometry;

CNormalWall::CNormalWall(const std::shared_ptr<CRoom>& room)
    : CWall(room), m_corner(std::make_unique<CWallCorner>()) { }

std::shared_ptr<CNormalWall> CNormalWall::m_GetNextWall() const
{
    // A neighbour that is gone and one that is not a CNormalWall both come back as null, so
    // callers need one test for the two cases.
    return std::dynamic_pointer_cast<CNormalWall>(m_next.lock());
}

std::shared_ptr<CNormalWall> CNormalWall::m_GetPreviousWall() const
{
    return std::dynamic_pointer_cast<CNormalWall>(m_previous.lock());
}

CMPoint CNormalWall::m_GetEndPoint() const
{
    // The next wall's start decides where this wall ends, even while m_vector still holds an older
    // length or direction. Start plus vector serves only a wall without a next wall.
    if (auto next = m_next.lock())
        return next->m_start;
    return m_start + m_vector;
}

bool CNormalWall::m_AllowsStairs() const
{
    auto room = m_room.lock();
    return room && room->m_isCupboard == 0;
}

bool CNormalWall::m_IsExteriorAt(int32_t position) const { return CWall::m_IsExteriorAt(position); }

CMPoint CNormalWall::m_GetPointAt(int32_t distance) const
{
    if (!m_IsCurved() || m_curvePoints.size() < 2)
        return CWall::m_GetPointAt(distance);
    double remaining = distance;
    if (remaining <= 0)
        return m_curvePoints.front();
    // Walks the curve step by step, using up the distance. With steps of 300 and 400, a distance
    // of 500 passes the first step and ends 200 into the second.
    for (size_t i = 1; i < m_curvePoints.size(); ++i) {
        const CMPoint step = m_curvePoints[i] - m_curvePoints[i - 1];
        const double length = Length(step);
        // Coincident curve points make a step without direction that cannot be scaled, so such a
        // step is passed over.
        if (remaining <= length && length > 0.0)
            return m_curvePoints[i - 1] + ScaledTo(step, remaining);
        remaining -= length;
    }
    // A distance beyond the curve's length ends at its last point.
    return m_curvePoints.back();
}

double CNormalWall::m_GetAngleAt(int32_t position) const
{
    if (!m_IsCurved() || m_curvePoints.size() < 2)
        return CWall::m_GetAngleAt(position);
    double remaining = position;
    for (size_t i = 1; i < m_curvePoints.size(); ++i) {
        const CMPoint step = m_curvePoints[i] - m_curvePoints[i - 1];
        const double length = Length(step);
        // A position on a joint takes the direction of the step before it, and one beyond the
        // curve takes that of the last step.
        if (remaining <= length || i + 1 == m_curvePoints.size())
            return AngleOf(step);
        remaining -= length;
    }
    return CWall::m_GetAngleAt(position);
}

int32_t CNormalWall::m_GetDistanceToPoint(const CMPoint& point) const
{
    if (!m_IsCurved() || m_curvePoints.size() < 2)
        return CWall::m_GetDistanceToPoint(point);
    // A negative value means that no step has been measured yet, as real distances are not below
    // zero.
    double best = -1.0;
    for (size_t i = 1; i < m_curvePoints.size(); ++i) {
        const double d
            = DistanceToSegment(CMLine(m_curvePoints[i - 1], m_curvePoints[i] - m_curvePoints[i - 1]), point);
        if (best < 0.0 || d < best)
            best = d;
    }
    return Clamp32(best);
}

void CNormalWall::m_AlignItem(const CQVRMapping& mapping, CRoomItem& item, StandardThicknesses /*thicknesses*/)
{
    const int32_t tolerance = mapping.m_PixelsToPlan(3);
    const int32_t length = m_GetLength();
    // m_onSide is the item's middle. An item of size 900 at 460 has its left edge at 10; with a
    // tolerance of 10 or more it moves to 450, flush with the wall's start.
    const int32_t left = item.m_onSide - item.m_size / 2;
    const int32_t right = left + item.m_size;
    if (std::abs(left) <= tolerance && left != 0)
        item.m_onSide -= left;
    else if (std::abs(right - length) <= tolerance && right != length)
        item.m_onSide += length - right;
}

std::shared_ptr<Tarvex::WallItemCreator> CNormalWall::m_CreateWallItemCreator()
{
    auto room = m_room.lock();
    if (!room)
        return nullptr;
    // The room supplies the shared pointer the host needs. A wall that its room does not find gets
    // no creator.
    auto self = room->m_FindWall(this);
    CQVRData* plan = room->m_GetData();
    if (!self || !plan || !plan->m_services.host)
        return nullptr;
    return plan->m_services.host->m_CreateNormalWallItemCreator(self);
}

void CNormalWall::m_AddItemToCounts(RoomDescriptionCounts& counts, CRoomItem& item)
{
    // Only an item that stands within one of the wall's sections counts.
    if (!m_GetSectionAt(item.m_onSide))
        return;
    auto room = m_room.lock();
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    if (plan && plan->m_services.describer)
        plan->m_services.describer->m_AddWallItemToCounts(counts, item);
}

void CNormalWall::m_FitQuadToCorners(int32_t position, int32_t /*width*/, std::array<CMPoint, 4>& corners) const
{
    // Item-local x runs along the wall from the item's position: ends that
    // reach past the wall's start or end are brought back to the corner.
    // In 64 bits: a position read from a plan may be any 32-bit value.
    const int64_t before = -int64_t(position);
    // For a position of 1000 on a wall 4000 long, corner x values are held between -1000 and 3000.
    const int64_t after = int64_t(m_GetLength()) - position;
    for (CMPoint& corner : corners) {
        if (corner.m_x < before)
            corner.m_x = CMPoint::m_ClampCoordinate(before);
        if (corner.m_x > after)
            corner.m_x = CMPoint::m_ClampCoordinate(after);
    }
}

void CNormalWall::m_CalcCorners(StandardThicknesses thicknesses)
{
    const CMPoint ownOffset = m_GetThicknessOffsetAt(0, thicknesses);
    m_offsetStartCorner = m_start + ownOffset;
    m_innerStartPoint = m_start;
    m_thicknessOffsetCorner = m_offsetStartCorner;
    if (auto previous = m_GetPreviousWall()) {
        // The previous wall's thickness is read at its far end, where the two walls meet, because
        // its sections may differ in thickness along it.
        const CMPoint previousOffset = previous->m_GetThicknessOffsetAt(previous->m_GetLength(), thicknesses);
        const CMLine ownFar(m_start + ownOffset, m_vector);
        const CMLine previousFar(previous->m_start + previousOffset, previous->m_vector);
        CMPoint crossing;
        // Where the two far faces cross, the crossing replaces the square offset set above;
        // without a crossing that offset stays as the outer corner.
        if (IntersectLines(ownFar, previousFar, crossing))
            m_thicknessOffsetCorner = crossing;
    }
    m_outerStartCorner = m_thicknessOffsetCorner;
    // The sum is made in double, so two large 32-bit coordinates cannot overflow before they are
    // halved.
    m_corner->m_centre = CMPoint(Clamp32((double(m_start.m_x) + m_outerStartCorner.m_x) / 2.0),
                                 Clamp32((double(m_start.m_y) + m_outerStartCorner.m_y) / 2.0));
    m_corner->m_size = m_GetThicknessAt(0, thicknesses);
    // The band polygon of the wall.
    if (m_IsCurved()) {
        // A curved wall leaves its outline to m_UpdateCurve; the straight band below would cut
        // across the curve.
        m_UpdateCurve(thicknesses);
        m_cachedThickness = -1;
        return;
    }
    m_outline.m_Clear();
    const int32_t length = m_GetLength();
    const CMPoint end = m_GetEndPoint();
    m_outline.m_SetPoint(0, m_start);
    m_outline.m_SetPoint(1, end);
    m_outline.m_SetPoint(2, end + m_GetThicknessOffsetAt(length, thicknesses));
    // The far face, back from the end: where the thickness changes between
    // sections (a stretch shared with another room beside an outside one)
    // the face steps at the sections' meeting point, so that each stretch
    // keeps its own thickness along it instead of the face slanting from
    // the end's thickness to the start's.
    std::vector<int32_t> meetings;
    for (const auto& section : m_sections)
        if (section)
            for (const int32_t position : {section->m_start, section->m_end})
                if (position > 0 && position < length)
                    meetings.push_back(position);
    std::sort(meetings.begin(), meetings.end());
    meetings.erase(std::unique(meetings.begin(), meetings.end()), meetings.end());
    for (auto it = meetings.rbegin(); it != meetings.rend(); ++it) {
        const int32_t position = *it;
        // Thickness is sampled one unit to each side, since the meeting point itself belongs to
        // both stretches. With 100 up to 1500 and 300 beyond it, the samples at 1501 and 1499 give
        // 300 and 100.
        const int32_t after = m_GetThicknessAt(std::min(length, position + 1), thicknesses);
        const int32_t before = m_GetThicknessAt(std::max(0, position - 1), thicknesses);
        if (after == before)
            continue;
        const CMPoint point = m_GetPointAt(position);
        // The outline is running back towards the start here, so the point for the later stretch
        // must come first; the other order would make the polygon cross itself.
        m_outline.m_SetPoint(m_outline.m_GetCount(), point + m_GetOutwardNormal(after));
        m_outline.m_SetPoint(m_outline.m_GetCount(), point + m_GetOutwardNormal(before));
    }
    m_outline.m_SetPoint(m_outline.m_GetCount(), m_thicknessOffsetCorner);
    m_cachedThickness = -1;
}

int32_t CNormalWall::m_CountExteriorSections() const
{
    int32_t count = 0;
    for (const auto& section : m_sections)
        if (section->m_HasNoWallOnOtherSide())
            ++count;
    return count;
}

std::shared_ptr<CWallSection> CNormalWall::m_CreateSection(const std::shared_ptr<CWall>& owner,
                                                           const std::shared_ptr<CWall>& otherWall, int32_t start,
                                                           int32_t end) const
{
    // The index is the place the section takes if it is appended next. The section is neither
    // added to the list nor linked to its neighbours here.
    auto section = std::make_shared<CWallSection>(owner, static_cast<int32_t>(m_sections.size()));
    section->m_start = start;
    section->m_end = end;
    section->m_otherWall = otherWall;
    return section;
}

double CNormalWall::m_GetCornerAngle() const
{
    auto previous = m_previous.lock();
    const double previousAngle = previous ? AngleOf(previous->m_vector) : AngleOf(m_vector);
    // A wall that runs straight on from the previous one gives half a turn, as does a wall without
    // a previous one. Directions of 0 and then 90 degrees give 90.
    return NormaliseAngleNoSnap(previousAngle - AngleOf(m_vector) + kPi);
}

int32_t CNormalWall::m_GetCornerLimit() const
{
    int32_t shorter = m_GetLength();
    if (auto next = m_next.lock())
        shorter = std::min(shorter, next->m_GetLength());
    // Walls of 3000 and 1200 give 400. With a third at most taken at each end, two corners on the
    // same wall cannot meet.
    return shorter / 3;
}

CMPoint CNormalWall::m_GetInnerEndPoint() const
{
    // When the last section faces another wall, that wall's start is the answer, not this wall's
    // own end.
    if (!m_sections.empty())
        if (auto linked = m_sections.back()->m_otherWall.lock())
            return linked->m_start;
    return m_GetEndPoint();
}

CMLine CNormalWall::m_GetInternalLine() const
{
    // The wall line runs along the room's inner face, so it meets the inner
    // faces of the previous and next walls at the wall's own ends.
    return CMLine(m_start, m_GetEndPoint() - m_start);
}

bool CNormalWall::m_IsFarFromPreviousWall(const CMPoint& point) const
{
    auto previous = m_previous.lock();
    if (!previous)
        return true;
    // The distance is taken to the previous wall's start, not to the nearest point along it.
    return Length(point - previous->m_start) > 499.0;
}

bool CNormalWall::m_IsSharedWithOneWall() const
{
    if (m_sections.size() != 1 || m_CountExteriorSections() != 0)
        return false;
    auto other = std::dynamic_pointer_cast<CNormalWall>(m_sections.front()->m_otherWall.lock());
    // Both walls must be undivided and without exterior sections; a long wall shared by several
    // rooms fails on its section count.
    return other && other->m_sections.size() == 1 && other->m_CountExteriorSections() == 0;
}

bool CNormalWall::m_FindRoomToCopy(int /*mode*/, int32_t position) const
{
    if (!IsAxisParallel(m_vector) || m_vector.m_IsZero())
        return false;
    auto room = m_room.lock();
    if (!room)
        return false;
    CFloor* floor = room->m_GetFloor();
    CQVRData* plan = room->m_GetData();
    if (!floor || !plan || floor->m_isMainFloor)
        return false;
    auto reference = plan->m_GetReferenceFloor(floor);
    if (!reference)
        return false;
    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    // The probe lies one unit past an internal wall's thickness on the outward side: with a
    // thickness of 100 it is 101 away from the wall line.
    const CMPoint probe = m_GetPointAt(position) + m_GetOutwardNormal(thicknesses.internal + 1);
    for (const auto& other : reference->m_rooms)
        if (other->m_IsPointInside(probe))
            return true;
    return false;
}

bool CNormalWall::m_MergeSections()
{
    bool merged = false;
    for (size_t i = 1; i < m_sections.size();) {
        auto& previous = m_sections[i - 1];
        auto& current = m_sections[i];
        // Two sections without a living opposite wall compare equal here, so adjoining exterior
        // stretches merge when their thickness and type agree.
        const bool sameKind = previous->m_otherWall.lock() == current->m_otherWall.lock()
            && previous->m_customThickness == current->m_customThickness && previous->m_wallType == current->m_wallType;
        if (sameKind) {
            previous->m_end = current->m_end;
            // The index stays put after a removal, so the lengthened section is compared with its
            // new neighbour and three alike in a row become one.
            m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
        } else {
            ++i;
        }
    }
    // Indexes and links are renewed even when nothing merged, so a call also puts a list in order
    // after sections were added.
    for (size_t i = 0; i < m_sections.size(); ++i) {
        m_sections[i]->m_index = static_cast<int32_t>(i);
        m_sections[i]->m_previous = i > 0 ? m_sections[i - 1] : nullptr;
        m_sections[i]->m_next = i + 1 < m_sections.size() ? m_sections[i + 1] : nullptr;
    }
    if (merged) {
        m_cachedThickness = -1;
        // Recalculation waits until the links are whole again, and is left out when no section was
        // merged.
        if (auto room = m_room.lock())
            if (CQVRData* plan = room->m_GetData())
                room->m_Recalculate(plan, plan->m_mapping);
    }
    return merged;
}

CMPoint CNormalWall::m_MoveTo(const CMPoint& point)
{
    const CMPoint shift = point - m_start;
    m_start = point;
    // An axis-parallel wall moves as a whole by taking the next wall's start along. Any other wall
    // keeps its end and only its start moves. m_vector is not changed in either case.
    if (IsAxisParallel(m_vector))
        if (auto next = m_next.lock())
            next->m_start += shift;
    return shift;
}

void CNormalWall::m_PropagateMove(const std::shared_ptr<CWall>& stopWall, const CMPoint& shift, int stepLimit)
{
    auto room = m_room.lock();
    if (!room)
        return;
    const bool anyFree = std::any_of(room->m_walls.begin(), room->m_walls.end(),
                                     [](const auto& wall) { return wall->m_userSize < 1; });
    // If every wall of the room has a user size, none is free to change its length, so the move is
    // not passed on.
    if (!anyFree)
        return;
    // A straight wall at right angles to the shift moves as a whole, taking
    // the next wall's start along; a wall along the shift absorbs it.
    std::shared_ptr<CWall> wall = std::static_pointer_cast<CWall>(shared_from_this());
    for (int step = 0; wall && step < stepLimit; ++step) {
        // For a shift of (200, 0), a wall along (0, 3000) has a dot product of 0 and is carried
        // along; a wall along (2000, 0) ends the walk and takes up the change in length.
        if (wall == stopWall || !IsAxisParallel(wall->m_vector) || Dot(wall->m_vector, shift) != 0)
            break;
        auto next = wall->m_next.lock();
        if (!next || next == stopWall || next.get() == this)
            break;
        // The caller has already moved this wall's own start, so the shifting begins with the wall
        // after it. Only starts change here, not vectors.
        next->m_start += shift;
        wall = next;
    }
}

void CNormalWall::m_ResetUserSize()
{
    // A size of 0 makes the wall count as free in m_PropagateMove.
    m_userSize = 0;
    m_wallSizeType = 0;
    if (auto room = m_room.lock())
        room->m_UpdateWallUserSizes();
}

void CNormalWall::m_SetLength(const CMPoint& extentCentre, int32_t length, int32_t /*internalThickness*/)
{
    const int32_t current = m_GetLength();
    if (!IsAxisParallel(m_vector) || m_vector.m_IsZero()) {
        // A diagonal wall is only flagged when it is drawn far off its size.
        m_movedTooFar = std::abs(int64_t(current) - length) > 200 ? 1 : 0;
        return;
    }
    if (current == length)
        return;
    m_movedTooFar = 0;
    const CMPoint newVector = ScaledTo(m_vector, length);
    // Lengthening (3000, 0) to 3200 gives a shift of (200, 0).
    const CMPoint shift = newVector - m_vector;
    auto next = m_GetNextWall();
    auto previous = m_GetPreviousWall();
    // Move the end that lies farther from the plan's centre, when its
    // neighbour can follow (a straight neighbour at an angle to this wall).
    auto canFollow = [this](const std::shared_ptr<CNormalWall>& neighbour) {
        return neighbour && IsAxisParallel(neighbour->m_vector) && Cross(neighbour->m_vector, m_vector) != 0;
    };
    const CMPoint end = m_GetEndPoint();
    const bool endFarther = Length(end - extentCentre) >= Length(m_start - extentCentre);
    // On equal distances the end moves. If the preferred end has no neighbour that can follow, the
    // other end is tried.
    const bool moveEnd = canFollow(next) && (endFarther || !canFollow(previous));
    if (moveEnd) {
        next->m_start += shift;
        m_vector = newVector;
        // This wall is the stop wall, so the walk round the room cannot come back and move it. The
        // neighbour's wall count bounds the steps.
        next->m_PropagateMove(std::static_pointer_cast<CWall>(shared_from_this()), shift,
                              static_cast<int>(next->m_room.lock() ? next->m_room.lock()->m_walls.size() : 0));
    } else if (canFollow(previous)) {
        // The start moves against the shift while the next wall's start stays, so the wall grows
        // backwards from a fixed end.
        m_start -= shift;
        m_vector = newVector;
    } else {
        m_movedTooFar = 1;
    }
}

void CNormalWall::m_RelinkItems()
{
    auto room = m_room.lock();
    auto next = m_next.lock();
    if (!room || !next)
        return;
    const int32_t length = m_GetLength();
    for (const auto& item : room->m_items) {
        if (!item || item->m_wall.lock().get() != this || !item->m_IsWallItem())
            continue;
        // An item at 3500 on a wall 3000 long lands at 500 on the next wall. It moves on by one
        // wall per call, so an item still too far along needs the same call on that next wall.
        if (item->m_onSide > length) {
            item->m_onSide -= length;
            item->m_wall = next;
            item->m_ClearCachedDrawing();
        }
    }
}

bool CNormalWall::m_CanCreateRoomBeside() const
{
    if (!m_IsCurved())
        return true;
    const auto previous = m_GetPreviousWall();
    const auto next = m_GetNextWall();
    if (!previous || !next)
        return true;
    // The absolute value makes a turn to either side count alike between the neighbours'
    // directions.
    return std::fabs(NormaliseAngle(GetVectorAngle(next->m_vector) - GetVectorAngle(previous->m_vector)))
        < 2.356194490192345;
}
