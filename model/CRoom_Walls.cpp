/*
 * Keeps the walls of a room consistent while they are added, found, merged, reversed and removed.
 * The normal walls form a closed ring in m_walls: a wall runs from its own start to the start of
 * the next, so the neighbour links and m_vector are derived and must be renewed by m_LinkWalls and
 * m_CalcWallVectors after a change. Removal goes through m_RemoveWallAt, which also clears links
 * held elsewhere on the floor; the merging methods first hand the items to a surviving wall. Extra
 * walls sit outside the ring and carry their own far corner.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/SameOwner.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/ModelGeometry.h"
#include "model/PlanItemFactory.h"
#include "model/items/CRoomItem.h"

using namespace Tarvex::model_geometry;

namespace {

// Without a factory a plain wall is made. Callers test the result for null before using it.
std::shared_ptr<CNormalWall> MakeWall(Tarvex::PlanItemFactory* factory, const std::shared_ptr<CRoom>& room)
{
    if (factory)
        return factory->m_CreateNormalWall(room);
    return std::make_shared<CNormalWall>(room);
}

} // namespace

// The wall goes to the end of the ring and the links are renewed, but not the vectors, as its
// start is not set yet. The caller sets m_start and then has the vectors calculated.
std::shared_ptr<CNormalWall> CRoom::m_AppendWall(Tarvex::PlanItemFactory* factory, const std::shared_ptr<CRoom>& room)
{
    auto wall = MakeWall(factory, room);
    if (!wall)
        return nullptr;
    m_walls.push_back(wall);
    m_LinkWalls();
    return wall;
}

// An anchor that is not in m_walls makes the new wall go to the end. The vectors of the new wall
// and the one before it are out of date until m_CalcWallVectors runs.
std::shared_ptr<CNormalWall> CRoom::m_InsertWallAfter(const std::shared_ptr<CWall>& anchor,
                                                      Tarvex::PlanItemFactory* factory, const CMPoint& start)
{
    auto it = std::find(m_walls.begin(), m_walls.end(), anchor);
    auto wall = MakeWall(factory, m_GetShared());
    if (!wall)
        return nullptr;
    wall->m_start = start;
    if (it == m_walls.end())
        m_walls.push_back(wall);
    else
        m_walls.insert(it + 1, wall);
    m_LinkWalls();
    return wall;
}

// The modulo closes the ring, and adding count before subtracting 1 keeps the unsigned index from
// wrapping below zero: with four walls, wall 0 gets (0 + 4 - 1) % 4 = 3 as its previous. A single
// wall is linked to itself, which is why other methods compare a neighbour with the wall.
void CRoom::m_LinkWalls()
{
    const size_t count = m_walls.size();
    for (size_t i = 0; i < count; ++i) {
        m_walls[i]->m_next = m_walls[(i + 1) % count];
        m_walls[i]->m_previous = m_walls[(i + count - 1) % count];
    }
}

// The last wall ends at the start of the first. Starts of (0, 0) and (4000, 0) give the first wall
// the vector (4000, 0); a lone wall gets a zero vector.
void CRoom::m_CalcWallVectors()
{
    const size_t count = m_walls.size();
    for (size_t i = 0; i < count; ++i)
        m_walls[i]->m_vector = m_walls[(i + 1) % count]->m_start - m_walls[i]->m_start;
}

// Extra walls have no successor to end at, so the vector comes from their own far corner.
void CRoom::m_CalcExtraWallVectors()
{
    for (const auto& wall : m_extraWalls)
        wall->m_vector = wall->m_farCorner - wall->m_start;
}

// Turns a plain pointer into the room's shared one, and so also tells whether the wall is in the
// ring. Extra walls are not searched.
std::shared_ptr<CNormalWall> CRoom::m_FindWall(const CWall* wall) const
{
    for (const auto& own : m_walls)
        if (own.get() == wall)
            return own;
    return nullptr;
}

// Negative ids are refused outright, so a wall carrying one cannot be found this way. Normal walls
// come before extra walls if an id occurs in both lists.
std::shared_ptr<CWall> CRoom::m_FindWallById(int32_t id) const
{
    if (id < 0)
        return nullptr;
    for (const auto& wall : m_walls)
        if (wall->m_id == id)
            return wall;
    for (const auto& wall : m_extraWalls)
        if (wall->m_id == id)
            return wall;
    return nullptr;
}

namespace {

// Crossing of two segments, each with one unit of margin around its box.
// Unlike CMLine::m_IntersectSegments the crossing is rounded before the box test.
bool SegmentsMeet(const CMLine& a, const CMLine& b)
{
    CMPoint crossing;
    if (!IntersectLines(a, b, crossing))
        return false;
    auto within = [&crossing](const CMLine& line) {
        CMRect box = CMPolygon({line.m_origin, line.m_GetEnd()}).m_GetBoundingRect();
        // A segment parallel to an axis has a box without thickness, and the rounded crossing
        // could fall just beside it. The margin absorbs that rounding.
        box = CMRect(box.m_left - 1, box.m_top - 1, box.m_right + 1, box.m_bottom + 1);
        return box.m_ContainsPoint(crossing);
    };
    return within(a) && within(b);
}

} // namespace

// Returns the first wall met in list order, normal walls before extra ones, which need not be the
// one nearest to the start of the segment.
std::shared_ptr<CWall> CRoom::m_FindWallCrossingLine(const CMLine& segment) const
{
    for (const auto& wall : m_walls)
        if (SegmentsMeet(CMLine(wall->m_start, wall->m_GetEndPoint() - wall->m_start), segment))
            return wall;
    for (const auto& wall : m_extraWalls)
        if (SegmentsMeet(CMLine(wall->m_start, wall->m_farCorner - wall->m_start), segment))
            return wall;
    return nullptr;
}

// The current wall wins as soon as it is hit, even if another is closer, so the choice does not
// jump where walls overlap: a current wall hit at 80 beats another at 20. Otherwise the smallest
// hit position below 1000 wins, and the earlier wall on a tie.
std::shared_ptr<CWall> CRoom::m_FindWallForPoint(const CMPoint& point, bool withExtraWalls,
                                                 const std::shared_ptr<CWall>& currentWall) const
{
    int32_t best = 1000;
    std::shared_ptr<CWall> found;
    auto examine = [&](const std::shared_ptr<CWall>& wall) {
        const int32_t distance = wall->m_HitTestPosition(point);
        // A negative position means that the wall was not hit. Returning false lets the search go
        // on; only a hit on the current wall ends it.
        if (distance < 0)
            return false;
        if (wall == currentWall) {
            found = wall;
            return true;
        }
        if (distance < best) {
            best = distance;
            found = wall;
        }
        return false;
    };
    for (const auto& wall : m_walls)
        if (examine(wall))
            return found;
    if (withExtraWalls)
        for (const auto& wall : m_extraWalls)
            if (examine(wall))
                return found;
    return found;
}

// Distance is measured to the straight line between the wall's ends. The limit itself is still
// accepted, and on equal distances the later wall replaces the earlier.
std::shared_ptr<CWall> CRoom::m_FindWallNear(const CQVRMapping& /*mapping*/, const CMPoint& point) const
{
    std::shared_ptr<CWall> found;
    double best = s_nearWallLimit;
    for (const auto& wall : m_walls) {
        const double distance = DistanceToSegment(CMLine(wall->m_start, wall->m_GetEndPoint() - wall->m_start), point);
        if (distance <= best) {
            best = distance;
            found = wall;
        }
    }
    return found;
}

// Returns the nearest wall with its distance, or null and -1 if none is close enough. The point
// must project onto the wall's length, extended at both ends by the allowance.
std::pair<std::shared_ptr<CWall>, int32_t>
CRoom::m_FindWallNearPoint(const CQVRMapping& /*mapping*/, const CMPoint& point, int32_t allowance, int32_t limit) const
{
    std::pair<std::shared_ptr<CWall>, int32_t> result{nullptr, limit};
    auto examine = [&](const std::shared_ptr<CWall>& wall) {
        const double along = AlongReal(wall->m_GetLine(), point);
        if (along < -allowance || along > wall->m_GetLength() + allowance)
            return;
        const int32_t distance = wall->m_GetDistanceToPoint(point);
        // The first wall may lie exactly at the limit, but a later one must be strictly nearer.
        // With a limit of 200, a wall at 200 is taken, a second at 200 is not, and one at 150
        // replaces the first.
        if (distance <= result.second && (!result.first || distance < result.second)) {
            result.first = wall;
            result.second = distance;
        }
    };
    for (const auto& wall : m_walls)
        examine(wall);
    for (const auto& wall : m_extraWalls)
        examine(wall);
    if (!result.first)
        result.second = -1;
    return result;
}

// Accepts a hit no deeper than the wall's internal thickness and returns the first such wall;
// extra walls are not considered.
std::shared_ptr<CWall> CRoom::m_FindWallAtPoint(const CMPoint& point) const
{
    for (const auto& wall : m_walls) {
        const int32_t distance = wall->m_HitTestPosition(point);
        if (distance >= 0 && distance <= wall->m_GetInternalThickness())
            return wall;
    }
    return nullptr;
}

// Collects every normal wall that reports a hit, so a point at a corner can yield more than one.
std::vector<std::shared_ptr<CWall>> CRoom::m_FindWallsAt(const CQVRMapping& mapping, const CMPoint& point) const
{
    std::vector<std::shared_ptr<CWall>> walls;
    for (const auto& wall : m_walls)
        if (wall->m_HitTest(mapping, point, CWall::s_hitPartWall))
            walls.push_back(wall);
    return walls;
}

// Finds walls running opposite to the angle, taking the direction at half length so that a curved
// wall is judged by its middle. For angle 0, a wall at pi qualifies, as pi - (0 + pi) is 0. Walls
// whose single section is exterior are left out.
std::vector<std::shared_ptr<CNormalWall>> CRoom::m_GetOpposedWalls(double angle, const CWall* leaveOut) const
{
    std::vector<std::shared_ptr<CNormalWall>> walls;
    for (const auto& wall : m_walls) {
        if (wall.get() == leaveOut)
            continue;
        if (wall->m_sections.size() == 1 && wall->m_sections.front()->m_IsExterior())
            continue;
        const double direction = wall->m_GetAngleAt(wall->m_GetLength() / 2);
        if (std::fabs(NormaliseAngle(direction - (angle + kPi))) < 1e-6)
            walls.push_back(wall);
    }
    return walls;
}

// Hands over the wall items placed from d up to length, both included, and measures their position
// from d. With d = 1500, an item at 2100 moves to 600 on the other wall, while one at 1400 stays.
void CRoom::m_MoveWallItems(const std::shared_ptr<CWall>& from, const std::shared_ptr<CWall>& to, int32_t d,
                            int32_t length)
{
    for (const auto& item : m_items) {
        if (!item || item->m_wall.lock() != from || !item->m_IsWallItem())
            continue;
        if (item->m_onSide >= d && item->m_onSide <= length) {
            item->m_wall = to;
            item->m_onSide -= d;
            item->m_ClearCachedDrawing();
        }
    }
}

namespace {

// Whether the link names the wall: the same owner, told without locking the
// link (the wall is alive, so a link sharing its owner is to it and an
// expired one never shares it). A floor's walls are all looked at for each
// wall that goes, so the test stays cheap. Without a wall, the links that
// name none.
template <typename T> bool RoomWallLinkNames(const std::weak_ptr<T>& link, const std::shared_ptr<CWall>& wall)
{
    if (!wall)
        return link.expired();
    return SameOwner(link, wall);
}

template <typename T, typename U> bool RoomWallListHolds(const std::vector<std::shared_ptr<T>>& list, const U* item)
{
    return std::any_of(list.begin(), list.end(), [item](const std::shared_ptr<T>& held) { return held.get() == item; });
}

// Whether a look at the sections of the walls of the floor's rooms (and
// sides, when asked) finds the section: its wall holds it, the wall's room
// holds the wall and the floor holds the room.
bool RoomWallSectionInFloor(const CWallSection& section, const CFloor& floor, bool withSides)
{
    const auto wall = section.m_wall.lock();
    const auto room = wall ? wall->m_GetRoom() : nullptr;
    if (!room || !RoomWallListHolds(wall->m_sections, &section) || !RoomWallListHolds(room->m_walls, wall.get()))
        return false;
    return RoomWallListHolds(floor.m_rooms, room.get()) || (withSides && RoomWallListHolds(floor.m_sides, room.get()));
}

// CRoom::m_DropReferencesTo for every room of the floor (and side, when
// asked). The sections whose link names the wall come from the wall's list;
// when each of them is found in the floor, only they and the rooms' own
// wall links are looked at, else every room is.
void DropFloorReferencesTo(CFloor& floor, const std::shared_ptr<CWall>& wall, bool withSides)
{
    // The list is copied, so the loop below stays valid even if resetting a section's link changes
    // the wall's own list.
    const std::vector<CWallSection*> naming = wall ? wall->m_sectionsNamingThis : std::vector<CWallSection*>();
    // An empty list passes this test, which leaves only the rooms' own links to look at. A null
    // wall does not pass, so the full search runs and drops expired links.
    const bool listed = wall && std::all_of(naming.begin(), naming.end(), [&](const CWallSection* section) {
        return RoomWallSectionInFloor(*section, floor, withSides);
    });
    if (!listed) {
        for (const auto& room : floor.m_rooms)
            room->m_DropReferencesTo(wall);
        if (withSides)
            for (const auto& room : floor.m_sides)
                room->m_DropReferencesTo(wall);
        return;
    }
    for (CWallSection* section : naming) {
        section->m_otherWall.reset();
        section->m_opposite.reset();
    }
    for (const auto& room : floor.m_rooms)
        room->m_DropMarkedWallLinksTo(wall);
    if (withSides)
        for (const auto& room : floor.m_sides)
            room->m_DropMarkedWallLinksTo(wall);
}

} // namespace

// Split off so that the quick path of DropFloorReferencesTo can clear these two links without
// going through the sections.
void CRoom::m_DropMarkedWallLinksTo(const std::shared_ptr<CWall>& wall)
{
    if (RoomWallLinkNames(m_mainWall, wall))
        m_mainWall.reset();
    if (RoomWallLinkNames(m_markedWall, wall))
        m_markedWall.reset();
}

// Covers this room alone. The other wall and the opposite are reset together, so no section keeps
// one half of the pair.
void CRoom::m_DropReferencesTo(const std::shared_ptr<CWall>& wall)
{
    for (const auto& own : m_walls)
        for (const auto& section : own->m_sections)
            if (RoomWallLinkNames(section->m_otherWall.m_GetLink(), wall)) {
                section->m_otherWall.reset();
                section->m_opposite.reset();
            }
    m_DropMarkedWallLinksTo(wall);
}

// Takes the wall out of the ring, joins its neighbours and clears the links to it across the floor
// and its sides, or in this room alone if it has no floor. Items are not moved and vectors are not
// renewed, so callers must see to both. An index out of range is ignored.
void CRoom::m_RemoveWallAt(size_t index)
{
    if (index >= m_walls.size())
        return;
    // This reference keeps the wall alive after the erase, as the search for links to it needs a
    // living wall.
    auto wall = m_walls[index];
    m_walls.erase(m_walls.begin() + static_cast<std::ptrdiff_t>(index));
    m_LinkWalls();
    if (CFloor* floor = m_GetFloor()) {
        DropFloorReferencesTo(*floor, wall, true);
    } else {
        m_DropReferencesTo(wall);
    }
}

// The position along the wall is left unchanged. That suits the callers here, which use it for
// walls of zero length, where the wall and its successor start at the same point.
void CRoom::m_MoveItemsToNextWall(size_t index)
{
    if (index >= m_walls.size() || m_walls.size() < 2)
        return;
    auto wall = m_walls[index];
    auto next = m_walls[(index + 1) % m_walls.size()];
    for (const auto& item : m_items) {
        if (item && item->m_wall.lock() == wall) {
            item->m_wall = next;
            item->m_ClearCachedDrawing();
        }
    }
}

// Removes the corner at the end of the wall: the wall passed in stays and the next one is taken
// out, its items moving over. On a wall 3000 long, an item at 500 on the next wall ends up at
// 3500. At least four walls are required, so three remain.
bool CRoom::m_DeleteWall(const std::shared_ptr<CWall>& wall)
{
    if (m_walls.size() < 4)
        return false;
    auto it = std::find(m_walls.begin(), m_walls.end(), wall);
    if (it == m_walls.end())
        return false;
    auto next = wall->m_next.lock();
    if (!next || next == wall)
        return false;
    // The length comes from the start points and not from m_vector, so it holds even if the
    // vectors are out of date.
    const int32_t length = Clamp32(Length(next->m_start - wall->m_start));
    for (const auto& item : m_items) {
        if (item && item->m_wall.lock() == next) {
            item->m_wall = wall;
            item->m_onSide += length;
            item->m_ClearCachedDrawing();
        }
    }
    m_RemoveWallAt(static_cast<size_t>(std::find(m_walls.begin(), m_walls.end(), next) - m_walls.begin()));
    m_CalcWallVectors();
    return true;
}

// The counterpart of m_DeleteWall: the wall passed in takes over the start of the previous one,
// which is removed. If the previous wall is 2000 long, an item at 300 moves to 2300, while items
// of the previous wall keep their position because the start is the same.
bool CRoom::m_MergePreviousWall(const std::shared_ptr<CWall>& wall)
{
    if (m_walls.size() < 4)
        return false;
    if (std::find(m_walls.begin(), m_walls.end(), wall) == m_walls.end())
        return false;
    auto previous = wall->m_previous.lock();
    if (!previous || previous == wall)
        return false;
    const int32_t length = Clamp32(Length(wall->m_start - previous->m_start));
    for (const auto& item : m_items) {
        if (!item)
            continue;
        if (item->m_wall.lock() == wall) {
            item->m_onSide += length;
            item->m_ClearCachedDrawing();
        } else if (item->m_wall.lock() == previous) {
            item->m_wall = wall;
            item->m_ClearCachedDrawing();
        }
    }
    // The start may change only now, since the length used to shift the items was measured from
    // the old one.
    wall->m_start = previous->m_start;
    m_RemoveWallAt(static_cast<size_t>(std::find(m_walls.begin(), m_walls.end(), previous) - m_walls.begin()));
    m_CalcWallVectors();
    return true;
}

// Replaces the walls by a square on the given side vector. A corner of (0, 0) and a side of (4000,
// 0) give starts at (0, 0), (4000, 0), (4000, 4000) and (0, 4000). A side parallel to an axis and
// shorter than 500 is lengthened to 500; a zero side is left as it is.
void CRoom::m_MakeSquareRoom(CQVRData* plan, const CQVRMapping& mapping, const CMPoint& corner, CMPoint side,
                             const std::shared_ptr<CRoom>& room)
{
    if (IsAxisParallel(side) && !side.m_IsZero() && Length(side) < 500.0)
        side = ScaledTo(side, 500);
    const CMPoint turned(-side.m_y, side.m_x);
    m_RemoveAllWalls();
    Tarvex::PlanItemFactory* factory = plan ? plan->m_services.itemFactory : nullptr;
    const CMPoint corners[4] = {corner, corner + side, corner + side + turned, corner + turned};
    for (const CMPoint& start : corners)
        if (auto wall = m_AppendWall(factory, room))
            wall->m_start = start;
    // Removing the old walls cleared the mark, so it is set again on the first new wall.
    if (!m_walls.empty())
        m_markedWall = m_walls.front();
    m_RecalculateAll(plan, mapping);
}

// Stops at three walls even if one of them still has no length. Returns the number of walls left.
int32_t CRoom::m_RemoveZeroLengthWalls(CQVRData* /*plan*/, const CQVRMapping& /*mapping*/)
{
    m_CalcWallVectors();
    for (size_t i = 0; i < m_walls.size() && m_walls.size() > 3;) {
        if (m_walls[i]->m_vector.m_IsZero()) {
            m_MoveItemsToNextWall(i);
            m_RemoveWallAt(i);
            // The index stays put after a removal because the following wall has moved into this
            // place.
            m_CalcWallVectors();
        } else {
            ++i;
        }
    }
    return static_cast<int32_t>(m_walls.size());
}

// Removes walls of zero length and joins straight walls that continue in exactly the same
// direction. The full recalculation runs only if something was removed.
bool CRoom::m_RemoveDegenerateWalls(CQVRData* plan, const CQVRMapping& mapping)
{
    if (m_walls.size() < 4)
        return false;
    bool removed = false;
    m_CalcWallVectors();
    for (size_t i = 0; i < m_walls.size() && m_walls.size() > 3;) {
        const auto& wall = m_walls[i];
        const auto& next = m_walls[(i + 1) % m_walls.size()];
        // Vectors (2000, 0) and (1000, 0) have cross product 0 and a positive dot product, so they
        // are joined. With (-1000, 0) the dot product is negative: the wall doubles back and both
        // stay.
        const bool collinear = !wall->m_IsCurved() && !next->m_IsCurved() && Cross(wall->m_vector, next->m_vector) == 0
            && Dot(wall->m_vector, next->m_vector) > 0;
        if (wall->m_vector.m_IsZero()) {
            m_MoveItemsToNextWall(i);
            m_RemoveWallAt(i);
        } else if (collinear) {
            // The next wall takes over from this wall's start.
            auto keep = next;
            // The copy is needed because next refers to an element of m_walls, and the merge
            // erases from that vector.
            m_MergePreviousWall(keep);
        } else {
            ++i;
            continue;
        }
        m_CalcWallVectors();
        removed = true;
    }
    if (removed)
        m_Recalculate(plan, mapping);
    return removed;
}

// More tolerant than m_RemoveDegenerateWalls: the walls need only head roughly the same way, with
// this wall's start within 10 units of the next wall's line. A wall from (0, 0) to (2000, 5)
// followed by one to (4000, 5) is merged, the distance being 5. The recalculation at the end runs
// even if nothing was merged.
void CRoom::m_MergeCollinearWalls(CQVRData* plan, const CQVRMapping& mapping)
{
    m_CalcWallVectors();
    bool merged = true;
    while (merged && m_walls.size() >= 4) {
        merged = false;
        for (size_t i = 0; i < m_walls.size(); ++i) {
            auto wall = m_walls[i];
            auto next = m_walls[(i + 1) % m_walls.size()];
            if (wall->m_IsCurved() || next->m_IsCurved() || next->m_vector.m_IsZero())
                continue;
            if (Dot(wall->m_vector, next->m_vector) <= 0)
                continue;
            if (next->m_GetLine().m_DistanceToPoint(wall->m_start) > 10)
                continue;
            if (m_MergePreviousWall(next)) {
                // A merge changes the indices and vectors, so the scan starts again from the first
                // wall.
                merged = true;
                break;
            }
        }
    }
    m_Recalculate(plan, mapping);
}

// Removal from the back keeps the remaining indices unchanged. The final reset also clears a mark
// on a wall that was not in the ring.
void CRoom::m_RemoveAllWalls()
{
    while (!m_walls.empty())
        m_RemoveWallAt(m_walls.size() - 1);
    m_markedWall.reset();
}

// Turns the direction of the ring without moving the room: walls start at their former ends, and
// sections and items are mirrored along them. Ends and lengths are gathered beforehand, because
// they could no longer be read reliably once starts have changed.
void CRoom::m_ReverseWalls()
{
    const size_t count = m_walls.size();
    std::vector<CMPoint> ends;
    std::vector<int32_t> lengths;
    for (const auto& wall : m_walls) {
        ends.push_back(wall->m_GetEndPoint());
        lengths.push_back(wall->m_GetLength());
    }
    for (size_t i = 0; i < count; ++i) {
        m_walls[i]->m_start = ends[i];
        for (const auto& section : m_walls[i]->m_sections) {
            // On a wall 4000 long, a section from 500 to 1500 becomes 2500 to 3500. The new start
            // is held back because the next line still needs the old one.
            const int32_t start = lengths[i] - section->m_end;
            section->m_end = lengths[i] - section->m_start;
            section->m_start = start;
        }
        // Mirroring puts the sections in descending order, so the list is reversed and m_index is
        // renumbered to match.
        std::reverse(m_walls[i]->m_sections.begin(), m_walls[i]->m_sections.end());
        for (size_t s = 0; s < m_walls[i]->m_sections.size(); ++s)
            m_walls[i]->m_sections[s]->m_index = static_cast<int32_t>(s);
    }
    for (const auto& item : m_items) {
        if (!item || !item->m_IsWallItem())
            continue;
        auto wall = item->m_wall.lock();
        auto it = std::find(m_walls.begin(), m_walls.end(), wall);
        // An item at 1000 on a wall of 4000 moves to 3000. Items on extra walls are not found here
        // and stay as they are.
        if (it != m_walls.end())
            item->m_onSide = lengths[static_cast<size_t>(it - m_walls.begin())] - item->m_onSide;
    }
    std::reverse(m_walls.begin(), m_walls.end());
    m_LinkWalls();
    m_CalcWallVectors();
}

// Works for normal and extra walls and returns whether the wall was in either list. The items on
// it are taken out first and kept alive until the method returns, so none is destroyed while the
// lists are being changed.
bool CRoom::m_RemoveWallWithItems(const std::shared_ptr<CWall>& wall)
{
    std::vector<std::shared_ptr<CRoomItem>> removed;
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (*it && (*it)->m_wall.lock() == wall) {
            removed.push_back(*it);
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    bool takenOut = false;
    auto it = std::find(m_walls.begin(), m_walls.end(), wall);
    if (it != m_walls.end()) {
        m_RemoveWallAt(static_cast<size_t>(it - m_walls.begin()));
        takenOut = true;
    } else {
        auto extra = std::find(m_extraWalls.begin(), m_extraWalls.end(), wall);
        if (extra != m_extraWalls.end()) {
            m_extraWalls.erase(extra);
            takenOut = true;
        }
    }
    // An extra wall is merely erased from its list above, so links to it are cleared here.
    if (CFloor* floor = m_GetFloor())
        DropFloorReferencesTo(*floor, wall, false);
    return takenOut;
}

void CRoom::m_RemoveWallCurves()
{
    for (const auto& wall : m_walls)
        wall->m_RemoveCurveData();
}

// Moves the two corners of the marked wall to where its line crosses those of its neighbours. The
// request flag is cleared before the checks, so it is used up even if the marked wall no longer
// exists. Returns true if a corner moved.
bool CRoom::m_ReconnectWalls()
{
    if (m_reconnectMarkedWall == 0)
        return false;
    m_reconnectMarkedWall = 0;
    auto marked = m_markedWall.lock();
    if (!marked)
        return false;
    auto previous = marked->m_previous.lock();
    auto next = marked->m_next.lock();
    bool changed = false;
    CMPoint crossing;
    // If the lines do not cross, the corner stays where it is.
    if (previous && previous != marked && IntersectLines(previous->m_GetLine(), marked->m_GetLine(), crossing)
        && !(crossing == marked->m_start)) {
        marked->m_start = crossing;
        changed = true;
    }
    if (next && next != marked) {
        auto afterNext = next->m_next.lock();
        // The direction is taken from the current start points where possible, because the vectors
        // are renewed only at the end.
        const CMLine nextLine(next->m_start, afterNext ? afterNext->m_start - next->m_start : next->m_vector);
        if (IntersectLines(marked->m_GetLine(), nextLine, crossing) && !(crossing == next->m_start)) {
            next->m_start = crossing;
            changed = true;
        }
    }
    if (changed)
        m_CalcWallVectors();
    return changed;
}

// Moving a corner also changes the following wall, which may then need straightening itself, so
// passes repeat until one finds nothing. The wall count limits them and guarantees an end.
void CRoom::m_AdjustWalls(CQVRData* plan, const CQVRMapping& mapping)
{
    // The adjustment of one wall straightens a wall that is off an axis by at
    // most two units (a rounding trace of the drawing tools) by moving the
    // next wall's start.
    m_CalcWallVectors();
    bool changed = false;
    for (size_t pass = 0; pass < m_walls.size(); ++pass) {
        bool more = false;
        for (const auto& wall : m_walls) {
            auto next = wall->m_next.lock();
            if (!next || wall->m_IsCurved())
                continue;
            const CMPoint v = wall->m_vector;
            const int32_t ax = std::abs(v.m_x);
            const int32_t ay = std::abs(v.m_y);
            // A vector of (2, 3000) qualifies: the next start takes this wall's x, leaving (0,
            // 3000). A vector of (2, 2) does not, as neither part exceeds two units and there is
            // no main direction to keep.
            if (ax != 0 && ay != 0 && (ax <= 2 || ay <= 2) && std::max(ax, ay) > 2) {
                if (ax <= 2)
                    next->m_start.m_x = wall->m_start.m_x;
                else
                    next->m_start.m_y = wall->m_start.m_y;
                more = true;
                changed = true;
            }
        }
        m_CalcWallVectors();
        if (!more)
            break;
    }
    // Moved corners can leave walls without length or in line with each other, and these are
    // cleaned up here.
    if (changed)
        m_RemoveDegenerateWalls(plan, mapping);
}

// The wall is added without position or links; the caller sets its start and far corner, after
// which m_CalcExtraWallVectors can derive the vector.
std::shared_ptr<CExtraWall> CRoom::m_CreateExtraWall(Tarvex::PlanItemFactory* factory)
{
    auto room = m_GetShared();
    auto wall = factory ? factory->m_CreateExtraWall(room) : std::make_shared<CExtraWall>(room);
    if (wall)
        m_extraWalls.push_back(wall);
    return wall;
}

std::vector<std::shared_ptr<CExtraWall>> CRoom::m_GetExtraWallsAttachedTo(const CRoomItem* item) const
{
    std::vector<std::shared_ptr<CExtraWall>> walls;
    for (const auto& wall : m_extraWalls)
        if (wall->m_IsAttachedTo(item))
            walls.push_back(wall);
    return walls;
}

// ---- typed sizes the drawing no longer matches -------------------------------------------

namespace {

// A typed length more than this far from the drawn length is out of step.
constexpr int64_t kMovedTooFarLimit = 400;

// Judges only sizes typed by the user, not deduced ones, on walls that have a length. A typed 4000
// against a drawn 3590 differs by 410 and is flagged; against 3600 it differs by exactly 400 and
// is not.
bool IsMovedTooFar(const CNormalWall& wall)
{
    if (wall.m_userSize <= 0 || wall.m_deducedSize != 0 || wall.m_vector.m_IsZero())
        return false;
    const int64_t length = wall.m_GetRealSize();
    return std::llabs(int64_t(wall.m_userSize) - length) > kMovedTooFarLimit;
}

// Broader than the test above, since a deduced size counts too. Null is accepted, so callers can
// pass a missing neighbour.
bool HasGivenSize(const CNormalWall* wall) { return wall && (wall->m_userSize > 0 || wall->m_deducedSize != 0); }

} // namespace

std::pair<bool, bool> CRoom::m_TestCornerWallSizes(const CNormalWall& previous, const CNormalWall& next)
{
    return {IsMovedTooFar(previous), IsMovedTooFar(next)};
}

// Visits each wall and tests the two walls beside it, writing the result to those neighbours and
// not to the wall itself. If neither neighbour has a given size, their flags keep their former
// values on that visit.
void CRoom::m_FlagChangedWallSizes()
{
    for (const std::shared_ptr<CNormalWall>& wall : m_walls) {
        if (!wall)
            continue;
        const std::shared_ptr<CNormalWall> previous = wall->m_GetPreviousWall();
        const std::shared_ptr<CNormalWall> next = wall->m_GetNextWall();
        if (!HasGivenSize(previous.get()) && !HasGivenSize(next.get()))
            continue;
        if (!previous || !next)
            continue;
        const auto [previousFlag, nextFlag] = m_TestCornerWallSizes(*previous, *next);
        previous->m_movedTooFar = previousFlag ? 1 : 0;
        next->m_movedTooFar = nextFlag ? 1 : 0;
    }
}
