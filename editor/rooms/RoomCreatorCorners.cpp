/*
 * Gathers the points and directions a new wall can snap to, and answers questions about the
 * corners chosen so far. The collectors walk floors, rooms and walls and return pairs of wall and
 * section index, plus angles; a candidate corner built from such a pair takes its position from
 * CalcAvailableCornerPosition. A click on a candidate goes through m_Choose, which hands the work
 * to the creator holding the corner lists. The lookup functions read the chosen list in drawing
 * order, tell real corners from marked ones, and expect no null entries.
 */
#include "editor/rooms/RoomCreatorCorners.h"

#include <cmath>
#include <cstdlib>

#include "core/SameOwner.h"
#include "core/IntegerGeometry.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/SnapNextCorner.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// A wall runs near a point when its infinite line passes within this.
constexpr int32_t s_nearWallDistance = 4000;
// Diagonal walls of the room being snapped from must be longer than this.
constexpr int32_t s_longDiagonalWall = 1000;
// A section start this close to another section's end is left out.
constexpr double s_sectionJoinDistance = 200.0;
// A point this close to a chosen wall lies on it.
constexpr int32_t s_onChosenWallDistance = 10;

bool IsNear(const CWall& wall, const CMPoint& point)
{
    // The line is endless, so a wall whose body lies far off still counts when its extension
    // passes the point: for a wall from (0, 0) to (3000, 0) the point (20000, 3999) is near and
    // (1500, 4000) is not.
    return wall.m_GetLine().m_DistanceToPoint(point) < s_nearWallDistance;
}

int32_t SectionThickness(const std::shared_ptr<CWallSection>& section, int32_t thickness)
{
    return section ? section->m_GetThickness(StandardThicknesses{thickness, thickness}) : thickness;
}

// The line moved sideways by half the thickness, along (dy, -dx).
CMLine MovedLine(const CMLine& line, int32_t thickness, bool onWallLine)
{
    if (onWallLine)
        return line;
    // For a wall along +x the offset points to -y: direction (5000, 0) gives (0, -5000), shortened
    // to (0, -50) for a thickness of 100. The half is an integer division, so 101 also moves the
    // line by 50.
    CMPoint offset(line.m_direction.m_y, -line.m_direction.m_x);
    SetVectorLength(offset, thickness / 2);
    return CMLine(line.m_origin + offset, line.m_direction);
}

CMPoint Centre(const CNormalWall& wall) { return wall.m_corner ? wall.m_corner->m_centre : wall.m_start; }

CMPoint Base(const CNormalWall& wall, bool onWallLine) { return onWallLine ? wall.m_start : Centre(wall); }

void AppendExteriorSections(const std::shared_ptr<CNormalWall>& wall, SnapSources& sources)
{
    if (wall->m_CountExteriorSections() <= 0)
        return;
    for (size_t j = 0; j < wall->m_sections.size(); ++j)
        if (wall->m_sections[j] && wall->m_sections[j]->m_IsExterior())
            sources.sections.emplace_back(wall, static_cast<int32_t>(j));
}

void CollectFromRoom(const CRoom& room, const CMPoint& point, bool limitLength, SnapSources& sources)
{
    for (const auto& wall : room.m_walls)
        CollectNearWallSources(wall, point, limitLength, sources);
}

} // namespace

void CollectNearWallSources(const std::shared_ptr<CNormalWall>& wall, const CMPoint& point, bool limitLength,
                            SnapSources& sources)
{
    if (!wall || !IsNear(*wall, point))
        return;
    // With the limit on, a diagonal of length 1000 is left out and one of 1001 is taken. Walls
    // running the same way give equal entries, and the duplicates stay in the list.
    if (IsDiagonal(wall->m_vector) && (!limitLength || wall->m_GetLength() > s_longDiagonalWall))
        sources.directions.push_back(SnapDirection{GetVectorAngle(wall->m_vector), 4});
    AppendExteriorSections(wall, sources);
}

CRCCorner::~CRCCorner()
{
    m_creator = nullptr;
    m_wall.reset();
}

CRCAvailableCorner::CRCAvailableCorner(RoomCreator* creator, const std::shared_ptr<CNormalWall>& wall,
                                       int32_t sectionIndex, bool mainEnd, bool reverseEnd, bool onWallLine,
                                       bool noGuide, int32_t thickness)
    : CRCCorner(creator, wall),
      m_sectionIndex(sectionIndex),
      m_isStartWallEnd(mainEnd || reverseEnd),
      m_noGuide(noGuide)
{
    if (wall && sectionIndex >= 0 && static_cast<size_t>(sectionIndex) < wall->m_sections.size())
        m_position = CalcAvailableCornerPosition(*wall, sectionIndex, onWallLine, mainEnd, reverseEnd, thickness);
}

void CRCAvailableCorner::m_Choose(CQVRBaseApp_Edit& editor, const CMPoint& point, int32_t thickness)
{
    if (m_creator == nullptr || editor.m_GetData() == nullptr)
        return;
    // The steps below may drop this corner from the creator's lists.
    const auto keepAlive = weak_from_this().lock();
    RoomCreator& creator = *m_creator;
    const CQVRMapping mapping = editor.m_GetData()->m_mapping;
    ChosenCorners& chosen = creator.m_chosenCorners;
    if (!m_picked) {
        // Set before the creator is called, so that a list of offered corners made during that
        // call already leaves this one out.
        m_picked = true;
        creator.m_suppressedSnaps.clear();
        creator.m_snap.kind = 0;
        if (CountRealCorners(chosen) == 0) {
            creator.m_OnFirstTap(editor, point, std::static_pointer_cast<CRCAvailableCorner>(keepAlive));
            return;
        }
        // While an end is being dragged, its position is the base of the snap and not the click
        // point; without a dragged entry the click point serves.
        const int32_t dragged = DraggedCornerIndex(chosen);
        const CMPoint from = dragged >= 0 ? chosen[static_cast<size_t>(dragged)]->m_position : point;
        const CornerSnap snap = SnapNextCorner(creator, mapping, from, LastRealCornerIndex(chosen), thickness);
        creator.m_CloseRoomAt(editor, snap.point);
        return;
    }
    // Exact equality is needed: if the last entry lies elsewhere, the list is merely recomputed
    // and the corner stays picked. After a removal m_picked is cleared, so the next click counts
    // as a first one.
    if (CountRealCorners(chosen) > 0 && !chosen.empty() && chosen.back()->m_position == point) {
        chosen.pop_back();
        creator.m_AfterCornersChanged(editor, mapping, thickness);
        m_picked = false;
    } else {
        creator.m_AfterCornersChanged(editor, mapping, thickness);
    }
}

CRCChosenCorner::CRCChosenCorner(RoomCreator* creator, const CMPoint& position, int32_t thickness)
    : CRCCorner(creator, std::weak_ptr<CWall>()),
      m_position(position),
      m_innerPoint(position),
      m_outerPoint(position),
      m_pointerPosition(position),
      m_thickness(thickness)
{
}

bool CornerSnap::m_Matches(const CRCCorner* other, int32_t otherKind) const
{
    if (kind != otherKind)
        return false;
    // A null lock() can mean that no target was set or that the target has been destroyed.
    // Comparing ownership with an empty pointer tells them apart, since an expired weak_ptr still
    // shares its old control block. After m_Release the target is empty again, so the record then
    // matches a snap without a target.
    const std::weak_ptr<CRCCorner> none;
    const bool madeWithoutTarget = SameOwner(target, none);
    if (madeWithoutTarget)
        return other == nullptr;
    const auto held = target.lock();
    return held != nullptr && held.get() == other;
}

bool IsSnapSuppressed(const std::vector<CornerSnap>& suppressed, const CRCCorner* target, int32_t kind)
{
    for (const CornerSnap& snap : suppressed)
        if (snap.m_Matches(target, kind))
            return true;
    return false;
}

// For the entries automatic, real, real, dragged this gives 2, FirstRealCornerIndex 1,
// LastRealCornerIndex 2 and DraggedCornerIndex 3.
int32_t CountRealCorners(const ChosenCorners& corners)
{
    int32_t count = 0;
    for (const auto& corner : corners)
        if (corner->m_IsReal())
            ++count;
    return count;
}

int32_t FirstRealCornerIndex(const ChosenCorners& corners)
{
    for (size_t i = 0; i < corners.size(); ++i)
        if (corners[i]->m_IsReal())
            return static_cast<int32_t>(i);
    return -1;
}

int32_t LastRealCornerIndex(const ChosenCorners& corners)
{
    for (size_t i = corners.size(); i > 0; --i)
        if (corners[i - 1]->m_IsReal())
            return static_cast<int32_t>(i - 1);
    return -1;
}

int32_t DraggedCornerIndex(const ChosenCorners& corners)
{
    const size_t count = corners.size();
    if (count == 0)
        return -1;
    if (corners[count - 1]->m_isDragged)
        return static_cast<int32_t>(count - 1);
    // Real, dragged, automatic gives 1. A dragged entry further back is not looked for, so
    // dragged, real gives -1.
    if (count >= 2 && corners[count - 1]->m_isAutomatic && corners[count - 2]->m_isDragged)
        return static_cast<int32_t>(count - 2);
    return -1;
}

// The first case that fits returns: an end of the start wall, the first section at the wall's
// corner, a stretch shared with another wall, a later section, and the wall's start as the last
// resort. With onWallLine the lines being crossed are the walls' own, otherwise they are moved by
// half a thickness.
CMPoint CalcAvailableCornerPosition(const CNormalWall& wall, int32_t sectionIndex, bool onWallLine, bool mainEnd,
                                    bool reverseEnd, int32_t thickness)
{
    if (sectionIndex < 0 || static_cast<size_t>(sectionIndex) >= wall.m_sections.size())
        return CMPoint();
    const std::shared_ptr<CWallSection>& section = wall.m_sections[static_cast<size_t>(sectionIndex)];
    if (!section)
        return Base(wall, onWallLine);
    const std::shared_ptr<CWallSection> opposite = section->m_opposite.lock();
    const std::shared_ptr<CWall> oppositeWall = opposite ? opposite->m_wall.lock() : nullptr;
    const std::shared_ptr<CNormalWall> previous = wall.m_GetPreviousWall();
    const std::shared_ptr<CWallSection> last
        = previous && !previous->m_sections.empty() ? previous->m_sections.back() : nullptr;
    const int32_t sectionThickness = SectionThickness(section, thickness);
    const int32_t lastThickness = SectionThickness(last, thickness);

    if (opposite && (mainEnd || reverseEnd)) {
        // Both sections belong to the same wall, so there is no second line to cross: the main end
        // is where this wall starts, the reverse end where the next wall starts.
        if (oppositeWall.get() == &wall) {
            if (mainEnd)
                return Base(wall, onWallLine);
            const std::shared_ptr<CNormalWall> next = wall.m_GetNextWall();
            return next ? Centre(*next) : Centre(wall);
        }
        if (IsParallel(section->m_line.m_direction, opposite->m_line.m_direction))
            return Centre(wall);
        return MovedLine(section->m_line, sectionThickness, onWallLine)
            .m_Intersect(MovedLine(opposite->m_line, SectionThickness(opposite, thickness), onWallLine));
    }
    // Crossing the two moved lines gives the mitred corner: a wall from (0, 0) along (5000, 0) and
    // a previous one arriving along (0, -4000), both 100 thick, move to y = -50 and x = -50 and
    // meet at (-50, -50). Two exterior sections skip this case.
    if (sectionIndex == 0 && previous && !(section->m_IsExterior() && last && last->m_IsExterior()))
        return MovedLine(wall.m_GetLine(), sectionThickness, onWallLine)
            .m_Intersect(MovedLine(previous->m_GetLine(), lastThickness, onWallLine));
    if (opposite && oppositeWall && oppositeWall.get() != &wall) {
        // A stretch shared with another wall: the corner where it begins,
        // on the wall's line moved by half the section's thickness, square
        // across from the section's start. (The opposite section runs along
        // the same line, so it cannot be crossed with it.)
        const CMLine line = wall.m_GetLine();
        // For a wall along +x from (0, 0), 100 thick, with the section starting at (2000, 0), the
        // lines y = -50 and x = 2000 cross at (2000, -50).
        return MovedLine(line, sectionThickness, onWallLine)
            .m_Intersect(CMLine(section->m_line.m_origin, Perpendicular(line.m_direction)));
    }
    if (sectionIndex > 0) {
        const auto& before = wall.m_sections[static_cast<size_t>(sectionIndex - 1)];
        // If the section before names another normal wall, that wall's base is the corner. The
        // cast gives null for a wall of a different class, and the section's own start is used
        // instead.
        const auto across = before ? std::dynamic_pointer_cast<CNormalWall>(before->m_otherWall.lock()) : nullptr;
        if (across)
            return Base(*across, onWallLine);
        return section->m_line.m_origin;
    }
    return Base(wall, onWallLine);
}

SnapSources CollectRoomSnapSources(const CRoom& room, const CMPoint& point)
{
    SnapSources sources;
    CollectFromRoom(room, point, true, sources);
    return sources;
}

SnapSources CollectFloorSnapSources(const CFloor& floor, const CRoom* roomToSkip, const CMPoint& point)
{
    SnapSources sources;
    for (const auto& room : floor.m_rooms)
        if (room && room.get() != roomToSkip)
            CollectFromRoom(*room, point, false, sources);
    return sources;
}

SnapSources CollectExteriorSectionCorners(const CFloor& floor, bool nearOnly, const CMPoint& point, bool creatorIsEmpty)
{
    // From scratch, a section that starts just short of where another ends
    // would offer two candidates side by side: only the end is kept.
    std::vector<CMPoint> ends;
    // The ends matter just for a floor-wide search from scratch; otherwise the list stays empty
    // and no section is skipped below.
    if (creatorIsEmpty && !nearOnly)
        for (const auto& room : floor.m_rooms)
            for (const auto& wall : room->m_walls)
                for (const auto& section : wall->m_sections)
                    if (section && section->m_IsExterior())
                        ends.push_back(section->m_line.m_GetEnd());
    SnapSources sources;
    for (const auto& room : floor.m_rooms) {
        for (const auto& wall : room->m_walls) {
            if (!wall || (nearOnly && !IsNear(*wall, point)))
                continue;
            for (size_t j = 0; j < wall->m_sections.size(); ++j) {
                const auto& section = wall->m_sections[j];
                if (!section || !section->m_IsExterior())
                    continue;
                const CMPoint start = section->m_line.m_origin;
                bool skip = false;
                // A start 150 from an end is dropped, one 200 away is kept, and one exactly on an
                // end is kept because both share that point. The section's own end is in the list
                // too, so a section shorter than 200 is dropped.
                for (const CMPoint& end : ends)
                    if (!(end == start) && Distance(end, start) < s_sectionJoinDistance) {
                        skip = true;
                        break;
                    }
                if (!skip)
                    sources.sections.emplace_back(wall, static_cast<int32_t>(j));
            }
        }
    }
    return sources;
}

std::vector<std::pair<std::shared_ptr<CNormalWall>, int32_t>>
CollectLinkedSectionCorners(const CRoom& room, bool nearOnly, const CMPoint& point)
{
    std::vector<std::pair<std::shared_ptr<CNormalWall>, int32_t>> pairs;
    for (const auto& wall : room.m_walls) {
        if (!wall || (nearOnly && !IsNear(*wall, point)))
            continue;
        // The lock is the test here: a link to a section that has been destroyed no longer counts.
        for (size_t j = 0; j < wall->m_sections.size(); ++j)
            if (wall->m_sections[j] && wall->m_sections[j]->m_opposite.lock())
                pairs.emplace_back(wall, static_cast<int32_t>(j));
    }
    return pairs;
}

SnapSources CollectStairRoomCorners(const CFloor& floor, bool nearOnly, const CMPoint& point)
{
    SnapSources sources;
    if (floor.m_plan == nullptr)
        return sources;
    for (const auto& stair : floor.m_plan->m_GetStairsReachingFloor(&floor)) {
        const std::shared_ptr<CRoom> room = stair ? stair->m_GetRoom() : nullptr;
        if (!room)
            continue;
        const auto pairs = CollectLinkedSectionCorners(*room, nearOnly, point);
        sources.sections.insert(sources.sections.end(), pairs.begin(), pairs.end());
    }
    return sources;
}

std::vector<SnapDirection> CollectChosenWallDirections(const ChosenCorners& corners, const CRCChosenCorner* skip)
{
    std::vector<SnapDirection> directions;
    // The ring includes the wall from the last corner back to the first. Passing skip drops the
    // wall leaving that corner, but not the one arriving at it.
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& corner = corners[i];
        const auto& next = corners[NextInRing(i, corners.size())];
        if (corner.get() == skip || !corner->m_IsReal() || !next->m_IsReal())
            continue;
        const CMPoint vector = next->m_position - corner->m_position;
        if (IsDiagonal(vector))
            directions.push_back(SnapDirection{GetVectorAngle(vector), 4});
    }
    return directions;
}

std::vector<int32_t> ListShownAvailableCorners(const AvailableCorners& available, const ChosenCorners& chosen, bool all)
{
    std::vector<int32_t> shown;
    for (size_t i = 0; i < available.size(); ++i) {
        const auto& corner = available[i];
        // The answer holds positions in the available list, which the drawing uses to tell entry 0
        // from the others; it goes stale when that list is rebuilt.
        if (corner->m_picked || (!all && !corner->m_isStartWallEnd) || IsOnChosenWalls(chosen, corner->m_position))
            continue;
        shown.push_back(static_cast<int32_t>(i));
    }
    return shown;
}

bool IsOnChosenWalls(const ChosenCorners& chosen, const CMPoint& point)
{
    if (chosen.size() < 2)
        return false;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const auto& from = chosen[i];
        const auto& to = chosen[NextInRing(i, chosen.size())];
        if (!from->m_IsReal() || !to->m_IsReal())
            continue;
        const CMLine segment(from->m_position, to->m_position - from->m_position);
        double offset = 0.0;
        if (segment.m_direction.m_x == 0)
            offset = std::fabs(double(point.m_x) - from->m_position.m_x);
        else if (segment.m_direction.m_y == 0)
            offset = std::fabs(double(point.m_y) - from->m_position.m_y);
        else
            offset = segment.m_DistanceToPoint(point);
        if (offset >= s_onChosenWallDistance)
            continue;
        // The offset alone would accept the wall's extension, so the distance along it is checked
        // too. On a wall from (0, 0) to (3000, 0) the point (1500, 9) lies on the wall, while
        // (1500, 10) and (3200, 0) do not.
        const int32_t along = segment.m_DistanceAlong(point);
        if (along >= 0 && along <= segment.m_Length())
            return true;
    }
    return false;
}

} // namespace Tarvex::editor::roomcreator
