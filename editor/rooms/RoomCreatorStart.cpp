// The creator's three preparations (from a start wall, from scratch with the
// default first wall, empty), the start corners at the ends of the start
// wall's usable stretch, and the candidate corners and snap directions
// searched around the pointer on every update.

#include <algorithm>
#include <cmath>

#include "core/Angles.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ItemEditorServices.h"
#include "editor/items/Cupboards.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorSearch.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/CWallSection.h"
#include "model/RoomCalculator.h"
#include "model/items/RecreateItemMetaDraw.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

constexpr double s_sameDirection = 0.08726646259971647; // 5 degrees

// Every room of the floor recalculated with the editor's room calculator.
void RecalculateFloor(CQVRBaseApp_Edit& editor, CFloor& floor, const CQVRMapping& mapping)
{
    if (floor.m_plan == nullptr)
        return;
    const std::unique_ptr<Tarvex::RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    if (calculator)
        floor.m_RecalculateRooms(*calculator, false, mapping);
}

// The point at distance d along the line (axis directions exactly).
CMPoint AlongLine(const CMLine& line, int32_t d)
{
    CMPoint direction = line.m_direction;
    SetVectorLength(direction, d);
    return line.m_origin + direction;
}

} // namespace

std::shared_ptr<CRCChosenCorner> RoomCreator::m_MakeChosenCorner(const CMPoint& point, int32_t t)
{
    return std::make_shared<CRCChosenCorner>(this, point, t);
}

std::shared_ptr<CRCChosenCorner> RoomCreator::m_AddDraggedCorner(const CMPoint& point, int32_t t)
{
    auto corner = m_MakeChosenCorner(point, t);
    corner->m_isDragged = true;
    m_chosenCorners.push_back(corner);
    return corner;
}

// Takes the wall in m_startWall, at m_startPosition, as the new room's first wall; both must be
// set beforehand. The external thickness is set before the floor is recalculated, and the wall's
// corners are read after that, so the lines below come from the recalculated wall. If the start
// wall is gone or is no CNormalWall, it returns before any line, outline or candidate is made.
void RoomCreator::m_PrepareFromStartWall(CQVRBaseApp_Edit& editor, CQVRData& plan, const CQVRMapping& mapping,
                                         int32_t t)
{
    m_chosenCorners.clear();
    m_mapping = mapping;
    plan.m_SetExternalThickness(t);
    m_drawingStarted = true;
    m_firstMove = false;
    m_showDraggerHint = false;
    if (const auto floor = m_floor.lock())
        RecalculateFloor(editor, *floor, m_mapping);
    const auto wall = std::dynamic_pointer_cast<CNormalWall>(m_startWall.lock());
    if (!wall)
        return;
    m_startWallLine = wall->m_GetLine();
    const auto next = wall->m_GetNextWall();
    const CMPoint nextOffset = next ? next->m_thicknessOffsetCorner : wall->m_GetEndPoint();
    const CMPoint from = Midpoint(wall->m_start, wall->m_thicknessOffsetCorner);
    const CMPoint to = Midpoint(wall->m_GetEndPoint(), nextOffset);
    m_startWallCentreLine = CMLine(from, to - from);
    m_CreateStartCorners(false, t);
    m_ComputeStartOutlines(editor, m_mapping, t);
    // Looked up after m_ComputeStartOutlines, which recalculates the floor. Without a section
    // first stays empty, and m_SetStartWallOutline then takes the whole wall line with the
    // fallback.
    const auto section = wall->m_GetSectionAt(m_startPosition);
    const CMLine first = section ? section->m_line : CMLine();
    CMLine second;
    if (section) {
        // The span's far edge: from its far start point along the span.
        second = CMLine(section->m_farStartPoint, section->m_line.m_direction);
    }
    const CMLine fallback(wall->m_thicknessOffsetCorner, nextOffset - wall->m_thicknessOffsetCorner);
    m_SetStartWallOutline(editor, m_mapping, false, first, second, fallback, t);
}

// Sets up a wall 100 thick, with faces at x 2000 and 2100 and its centre at 2050. The corners run
// b (2050, -950), a (2050, 50), c (-50, 50), so a is the bend, 1000 from b and 2100 from c.
// Positions lie on the centre lines and the inner points on the room's faces, hence (2000, 0) for
// a. The main and reverse corners must already exist, as they are only moved.
void RoomCreator::m_StartWithDefaultWall(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t)
{
    m_chosenCorners.clear();
    m_mapping = mapping;
    m_startWallLine = CMLine(2100, 0, 0, -2000);
    m_startWallCentreLine = CMLine(2050, 50, 0, -2100);
    auto a = m_MakeChosenCorner(CMPoint(2050, 50), t);
    a->m_innerPoint = CMPoint(2000, 0);
    auto b = m_MakeChosenCorner(CMPoint(2050, -950), t);
    b->m_isAutomatic = true;
    auto c = m_MakeChosenCorner(CMPoint(-50, 50), t);
    c->m_innerPoint = CMPoint(0, 0);
    m_chosenCorners = {b, a, c};
    m_mainCorner->m_position = a->m_position;
    m_reverseCorner->m_position = b->m_position;
    m_draggerPosition = a->m_position;
    m_pointer = a->m_position;
    m_AfterCornersChanged(editor, m_mapping, t);
    // With the face from (2100, 0) to (2100, -2000) the outline becomes (2100, 0), (2100, -2000),
    // (2000, -2100), (2000, 100): both ends are cut at 45 degrees.
    const CMLine side(2000, 100, 0, -2200);
    m_SetStartWallOutline(editor, m_mapping, true, CMLine(2100, 0, 0, -2000), side, side, t);
}

void RoomCreator::m_Restart(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t)
{
    m_chosenCorners.clear();
    m_availableCorners.clear();
    m_mapping = mapping;
    m_drawingStarted = true;
    m_roomSideFlag = true;
    m_angleSnapAllowed = false;
    m_copyRoomBelow = false;
    m_currentWallLength = 0;
    m_dragMode = -1;
    // The corners are shared, so someone may still hold the old ones; cutting the link keeps a
    // replaced corner from reaching back into this creator.
    m_mainCorner->m_creator = nullptr;
    m_reverseCorner->m_creator = nullptr;
    m_mainCorner = std::make_shared<CRCAvailableCorner>(this, nullptr, 0, true, false, false, false, t);
    m_reverseCorner = std::make_shared<CRCAvailableCorner>(this, nullptr, 0, false, true, false, false, t);
    // Cleared before the outline is set, because m_SetStartWallOutline falls back on
    // m_startWallLine when its first line is empty and searches for candidates around that line's
    // middle.
    m_startWallLine = CMLine();
    m_startWallCentreLine = CMLine();
    m_reverseStartLine = CMLine();
    m_mainWall = CMLine();
    m_mainWallFaces = {};
    m_snap = CornerSnap();
    m_lastSnap = CornerSnap();
    m_SetStartWallOutline(editor, m_mapping, false, CMLine(), CMLine(), CMLine(), t);
}

// Makes the main corner from the section at m_startPosition and the reverse corner from the end of
// the exterior stretch that follows. With refit and exactly two real corners, the ends are then
// fitted to the wall between those two. With more than two real corners, or without a start wall,
// nothing changes.
void RoomCreator::m_CreateStartCorners(bool refit, int32_t t)
{
    ChosenCorners& corners = m_chosenCorners;
    if (CountRealCorners(corners) > 2)
        return;
    const auto wall = std::dynamic_pointer_cast<CNormalWall>(m_startWall.lock());
    if (!wall)
        return;
    const auto section = wall->m_GetSectionAt(m_startPosition);
    const int32_t index = section ? section->m_index : 0;
    m_mainCorner->m_creator = nullptr;
    m_reverseCorner->m_creator = nullptr;
    m_mainCorner = std::make_shared<CRCAvailableCorner>(this, wall, index, true, false, false, false, t);
    std::shared_ptr<CRCAvailableCorner> reverse;
    // The linked section decides the far end: on the same wall it is the last of an unbroken
    // exterior run, on another wall the linked section itself, and without a usable link section 0
    // of the next wall.
    const auto linked = section ? section->m_nextExterior.lock() : nullptr;
    if (linked) {
        const auto linkedWall = std::dynamic_pointer_cast<CNormalWall>(linked->m_wall.lock());
        if (linkedWall == wall) {
            // The run of exterior sections that follows on the start wall.
            int32_t last = index;
            // With index 1, sections 2 and 3 exterior and 4 not, last becomes 3.
            for (size_t i = static_cast<size_t>(index) + 1; i < wall->m_sections.size(); ++i) {
                if (!wall->m_sections[i] || !wall->m_sections[i]->m_IsExterior())
                    break;
                last = static_cast<int32_t>(i);
            }
            reverse = std::make_shared<CRCAvailableCorner>(this, wall, last, false, true, false, false, t);
        } else if (linkedWall) {
            reverse = std::make_shared<CRCAvailableCorner>(this, linkedWall, linked->m_index, false, true, false,
                                                           false, t);
        }
    }
    if (!reverse)
        reverse = std::make_shared<CRCAvailableCorner>(this, wall->m_GetNextWall(), 0, false, true, false, false, t);
    m_reverseCorner = reverse;
    if (!corners.empty() && corners.back()->m_onStartWall)
        corners.back()->m_onStartWall = false;
    if (!refit || CountRealCorners(corners) != 2)
        return;
    const size_t qi = static_cast<size_t>(FirstRealCornerIndex(corners));
    CRCChosenCorner& q = *corners[qi];
    const CRCChosenCorner& n = *corners[qi + 1 >= corners.size() ? 0 : qi + 1];
    // A copy of the stretch before any move, so moving the main corner does not shift the origin
    // from which the reverse corner's distance is measured.
    const CMLine stretch(m_mainCorner->m_position, m_reverseCorner->m_position - m_mainCorner->m_position);
    const double qOff = OffsetFromLine(stretch, q.m_position);
    const double nOff = OffsetFromLine(stretch, n.m_position);
    const int32_t qAlong = stretch.m_DistanceAlong(q.m_position);
    const int32_t nAlong = stretch.m_DistanceAlong(n.m_position);
    const int32_t mainAlong = stretch.m_DistanceAlong(m_mainCorner->m_position);
    const int32_t reverseAlong = stretch.m_DistanceAlong(m_reverseCorner->m_position);
    q.m_onStartWall = false;
    auto moveOnto = [&](std::shared_ptr<CRCAvailableCorner>& corner, int32_t d, bool mainEnd) {
        corner->m_creator = nullptr;
        corner = std::make_shared<CRCAvailableCorner>(this, nullptr, 0, mainEnd, !mainEnd, false, false, t);
        corner->m_position = AlongLine(stretch, d);
    };
    // q sits on the main end. With t 100, a stretch from (0, 0) to (5000, 0) and n at (3000, 40),
    // the offset of 40 is below t, so the reverse corner moves to (3000, 0). With n at (3000, 400)
    // both ends stay and q is not marked as on the start wall.
    if (q.m_position == m_mainCorner->m_position && nAlong > mainAlong) {
        if (nOff >= t)
            return;
        moveOnto(m_reverseCorner, nAlong, false);
        q.m_onStartWall = true;
    } else if (q.m_position == m_reverseCorner->m_position && nAlong < reverseAlong) {
        if (nOff >= t)
            return;
        moveOnto(m_mainCorner, nAlong, true);
        q.m_onStartWall = true;
    } else if (qOff < t && nOff < t) {
        // Also reached when q is on an end but n lies beyond it: with q at 0 on the main end and n
        // at -500, the main corner goes to -500 and the reverse corner to 0. Taking the smaller
        // distance for the main corner keeps the two in order along the line.
        moveOnto(m_mainCorner, std::min(qAlong, nAlong), true);
        moveOnto(m_reverseCorner, std::max(qAlong, nAlong), false);
        q.m_onStartWall = true;
    }
}

// Has RoomEditor build a helper room against the start wall to learn the outlines. The helper is
// then taken off the floor before the recalculation, so the other rooms are worked out without it.
// Without a floor, start wall or plan, the outlines and extent are left empty.
void RoomCreator::m_ComputeStartOutlines(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t)
{
    m_startOutlines.clear();
    m_startOutlinesExtent = CMRect();
    const auto floor = m_floor.lock();
    const auto wall = std::dynamic_pointer_cast<CNormalWall>(m_startWall.lock());
    CQVRData* plan = editor.m_GetData();
    if (!floor || !wall || plan == nullptr)
        return;
    const auto room = floor->m_NewRoom();
    room->m_CalcBounds();
    m_startOutlinesExtent = room->m_bounds;
    const auto outlines = RoomEditor::m_BuildRoomAgainstWall(*plan, wall, room, m_startPosition, t);
    auto& rooms = floor->m_rooms;
    rooms.erase(std::remove(rooms.begin(), rooms.end(), room), rooms.end());
    RecalculateFloor(editor, *floor, mapping);
    for (const auto& outline : outlines)
        m_startOutlines.emplace_back(outline);
}

void RoomCreator::m_SetStartWallOutline(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, bool force,
                                        const CMLine& first, const CMLine& second, const CMLine& fallback, int32_t t)
{
    if (CQVRData* plan = editor.m_GetData()) {
        const auto redrawer = editor.m_GetItemEditorServices().m_CreateRecreateItemMetaDraw(editor);
        if (redrawer)
            for (const auto& floor : plan->m_floors)
                for (const auto& room : floor->m_rooms)
                    room->m_RefreshItemDrawings(mapping, plan->m_GetThicknesses().external, *redrawer);
    }
    CMLine edge = first;
    CMLine other = second;
    if (first.m_direction.m_IsZero()) {
        edge = m_startWallLine;
        other = fallback;
    }
    // The second line is entered from its end back to its origin: both lines run the same way, and
    // the other order would make the outline cross itself.
    m_startWallOutline = CMPolygon(std::vector<CMPoint>{edge.m_origin, edge.m_GetEnd(), other.m_GetEnd(), other.m_origin});
    const CMPoint middle = m_startWallLine.m_origin
        + CMPoint(m_startWallLine.m_direction.m_x / 2, m_startWallLine.m_direction.m_y / 2);
    m_ComputeAvailableCorners(editor, middle, t);
    m_Update(editor, mapping, force, t);
}

// The reference lasts only until a later call finds the search out of date and replaces it, so use
// it at once and do not store it.
const FloorWallSearch& RoomCreator::m_FloorSearch(const CFloor& floor) const
{
    if (!m_floorSearch || !m_floorSearch->m_Answers(floor))
        m_floorSearch = std::make_shared<FloorWallSearch>(floor);
    return *m_floorSearch;
}

// Rebuilds the candidates and snap directions for one point. The order of the sources is their
// rank, since an earlier candidate pulls a later one into line or makes it drop, and
// m_AddSnapDirection stops at four: chosen walls come first, then the start wall, its room and the
// other rooms of that floor. The reference floor comes last and gives corners only.
void RoomCreator::m_ComputeAvailableCorners(CQVRBaseApp_Edit& editor, const CMPoint& point, int32_t t)
{
    // The candidates offered so far, by place, while they are gathered.
    CandidateCells cells(int64_t(t) + 900);
    // m_candidateCells points at a local object. This guard clears the member on every way out, an
    // exception included, so that no later m_AddAvailableCorner follows a dead pointer.
    struct Filing {
        CandidateCells*& held;
        ~Filing() { held = nullptr; }
    } filing{m_candidateCells};
    m_candidateCells = &cells;
    editor.m_ClearClickList();
    if (editor.m_state)
        editor.m_state->m_ClearHover();
    for (const auto& corner : m_availableCorners)
        if (corner != m_mainCorner && corner != m_reverseCorner)
            corner->m_creator = nullptr;
    m_availableCorners.clear();
    m_snapDirections.clear();
    bool chosenDirections = false;
    if (!m_chosenCorners.empty()) {
        const int32_t firstReal = FirstRealCornerIndex(m_chosenCorners);
        const CRCChosenCorner* skip = firstReal >= 0 ? m_chosenCorners[static_cast<size_t>(firstReal)].get() : nullptr;
        for (const SnapDirection& direction : CollectChosenWallDirections(m_chosenCorners, skip)) {
            m_AddSnapDirection(direction.angle, direction.kind);
            chosenDirections = true;
        }
    }
    const auto startWall = std::dynamic_pointer_cast<CNormalWall>(m_startWall.lock());
    if (startWall) {
        if (IsDiagonal(m_startWallLine.m_direction))
            m_AddSnapDirection(GetVectorAngle(m_startWallLine.m_direction), 2);
        // These two skip the comparison and are filed at once, as positions 0 and 1. A push
        // without its filing would put the grid out of step with the list, and
        // m_AddAvailableCorner would stop using it.
        m_availableCorners.push_back(m_mainCorner);
        cells.m_File(m_mainCorner->m_position);
        m_availableCorners.push_back(m_reverseCorner);
        cells.m_File(m_reverseCorner->m_position);
        if (const auto room = startWall->m_GetRoom()) {
            const SnapSources own = CollectRoomSnapSources(*room, point);
            for (const SnapDirection& direction : own.directions)
                m_AddSnapDirection(direction.angle, direction.kind);
            m_AddAvailableCornersFrom(own.sections, point, false, false, false, t);
            if (const CFloor* floor = room->m_GetFloor()) {
                const SnapSources others = m_FloorSearch(*floor).m_CollectFloorSnapSources(room.get(), point);
                for (const SnapDirection& direction : others.directions)
                    m_AddSnapDirection(direction.angle, direction.kind);
                m_AddAvailableCornersFrom(others.sections, point, false, false, false, t);
            }
        }
    }
    const auto floor = m_floor.lock();
    CQVRData* plan = editor.m_GetData();
    const auto reference = floor && plan ? plan->m_GetReferenceFloor(floor.get()) : nullptr;
    if (reference && plan) {
        RecalculateFloor(editor, *reference, plan->m_mapping);
        const bool empty = !startWall && m_chosenCorners.empty();
        const bool nearOnly = CountRealCorners(m_chosenCorners) > 0;
        const SnapSources exterior = CollectExteriorSectionCorners(*reference, nearOnly, point, empty);
        m_AddAvailableCornersFrom(exterior.sections, point, empty, empty, true, t);
        const SnapSources stairs = CollectStairRoomCorners(*reference, nearOnly, point);
        m_AddAvailableCornersFrom(stairs.sections, point, empty, empty, true, t);
    }
    // Added directly, past the limit of four and the test for near doubles, so the 45 degree
    // direction is there whenever the chosen walls give none.
    if (!chosenDirections)
        m_snapDirections.push_back(SnapDirection{kPi / 4, 1});
}

void RoomCreator::m_AddAvailableCornersFrom(
    const std::vector<std::pair<std::shared_ptr<CNormalWall>, int32_t>>& sections, const CMPoint& point,
    bool startEnd, bool onWallLine, bool noGuide, int32_t t)
{
    for (const auto& [wall, index] : sections)
        m_AddAvailableCorner(point, wall, index, startEnd, onWallLine, noGuide, t);
}

// Offers one corner made from a wall section. It is dropped when the main wall or a chosen wall
// cuts the straight way from the point to it, or when it lands on an earlier candidate. A corner
// within t of the main wall skips the first test. Dropped candidates lose their creator link.
void RoomCreator::m_AddAvailableCorner(const CMPoint& point, const std::shared_ptr<CNormalWall>& wall,
                                       int32_t index, bool startEnd, bool onWallLine, bool noGuide, int32_t t)
{
    auto candidate = std::make_shared<CRCAvailableCorner>(this, wall, index, startEnd, false, onWallLine, noGuide, t);
    CMPoint& c = candidate->m_position;
    if (OffsetFromLine(m_mainWall, c) > t) {
        const CMLine segment(point, c - point);
        CMPoint crossing;
        bool blocked = !m_mainWall.m_IsNull() && segment.m_IntersectSegments(m_mainWall, crossing, 1);
        const size_t count = m_chosenCorners.size();
        for (size_t i = 0; i < count && !blocked; ++i) {
            const CRCChosenCorner& corner = *m_chosenCorners[i];
            // An inner line blocks only between two real corners; the last corner's neighbour is
            // the first.
            if (!corner.m_IsReal() || !m_chosenCorners[i + 1 >= count ? 0 : i + 1]->m_IsReal())
                continue;
            blocked = !corner.m_innerLine.m_IsNull() && segment.m_IntersectSegments(corner.m_innerLine, crossing, 1);
        }
        if (blocked) {
            candidate->m_creator = nullptr;
            return;
        }
    }
    // Compared with the candidates offered so far, in their order: one near
    // is aligned with, one on it drops the new one.
    const auto onOrAligned = [&c, t](const CMPoint& e) {
        // With t 100 and an existing corner at (5000, 3000), a new one at (5060, 3400) is about
        // 404 away, below 1000, so x becomes 5000 while y stays. One at (5060, 3050) moves on both
        // axes, lands on the existing corner and is dropped.
        bool drop = c == e;
        if (!drop && Distance(c, e) < t + 900) {
            if (std::abs(int64_t(c.m_x) - e.m_x) < 100)
                c.m_x = e.m_x;
            if (std::abs(int64_t(c.m_y) - e.m_y) < 100)
                c.m_y = e.m_y;
            drop = c == e;
        }
        return drop;
    };
    const CMPoint unaligned = c;
    bool drop = false;
    bool compared = false;
    // A few are compared with faster one by one.
    constexpr std::size_t s_fewCandidates = 32;
    // The grid hands back positions in m_availableCorners, so it is used only while both hold the
    // same number.
    if (m_candidateCells != nullptr && m_candidateCells->m_Filed() == m_availableCorners.size()
        && m_availableCorners.size() >= s_fewCandidates) {
        // Only those filed near it, while its alignment keeps it near where
        // it was; otherwise with every one.
        compared = true;
        const int64_t slack = m_candidateCells->m_Slack();
        for (const uint32_t i : m_candidateCells->m_Near(unaligned)) {
            drop = onOrAligned(m_availableCorners[i]->m_position);
            if (drop)
                break;
            // m_Near searched around the unaligned place with 1000 to spare. One alignment moves
            // an axis by at most 99, so it takes at least eleven to drift that far. Beyond that a
            // corner that now matters may not be in the answer, so the alignment is undone and
            // every corner is compared from the start.
            if (std::abs(int64_t(c.m_x) - unaligned.m_x) >= slack || std::abs(int64_t(c.m_y) - unaligned.m_y) >= slack) {
                compared = false;
                c = unaligned;
                break;
            }
        }
    }
    if (!compared)
        for (const auto& existing : m_availableCorners)
            if ((drop = onOrAligned(existing->m_position)))
                break;
    if (drop) {
        candidate->m_creator = nullptr;
        return;
    }
    m_availableCorners.push_back(candidate);
    // The aligned place is filed, since later corners are compared with that one. If the grid
    // already lags behind the list it is left so, and the full comparison is used.
    if (m_candidateCells != nullptr && m_candidateCells->m_Filed() + 1 == m_availableCorners.size())
        m_candidateCells->m_File(c);
}

// Angles are folded into a quarter turn, so a wall, its reverse and its perpendiculars count as
// one direction: 200 degrees becomes 110, then 20. With 20 already held, 23 is less than 5 away
// and is ignored, while 26 is added.
void RoomCreator::m_AddSnapDirection(double angle, int32_t kind)
{
    if (m_snapDirections.size() >= 4)
        return;
    double a = NormaliseAnglePositive(angle);
    while (a > kPi / 2)
        a -= kPi / 2;
    for (const SnapDirection& existing : m_snapDirections)
        if (std::fabs(existing.angle - a) < s_sameDirection)
            return;
    m_snapDirections.push_back(SnapDirection{a, kind});
}

} // namespace Tarvex::editor::roomcreator
