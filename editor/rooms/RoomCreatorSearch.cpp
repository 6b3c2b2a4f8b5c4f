/*
 * Answers which walls, rooms or candidate corners lie near a point, using sorted keys and grid
 * cells. A FloorWallSearch files a floor's walls and rooms once, in its constructor; its two
 * look-ups then pick more places than needed, put them back in list order and leave the exact test
 * to CollectNearWallSources or CRoom::m_FindWallNear. As it stores positions and weak room
 * pointers, callers ask m_Answers first and make a new search when that fails. CandidateCells does
 * the same for points filed one by one, while PreparedFloorNote compares a noted view and change
 * time with the present ones.
 */
#include "editor/rooms/RoomCreatorSearch.h"

#include <algorithm>
#include <cstdlib>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/PlanChangeRecord.h"
#include "render/DrawData.h"

namespace Tarvex::editor::roomcreator {

namespace creatorsearch {

// A wall line passes near a point within this (IsNear of the collectors);
// one more for the rounding of the distance.
constexpr int64_t s_lineReach = 4000 + 2;
// CRoom::m_FindWallNear's limit, and one more for rounding.
constexpr int64_t s_roomReach = CRoom::s_nearWallLimit + 2;
// A room whose box covers more cells than this is taken by every look-up.
constexpr int64_t s_manyCells = 64;

// With a cell of 8192, -1 gives -(8192 / 8192) = -1 and -8193 gives -2. Plain division would put
// -1 into cell 0 together with 1.
int64_t CellOf(int64_t coordinate, int64_t cell)
{
    // Rounded down, also below zero.
    return coordinate >= 0 ? coordinate / cell : -((-coordinate + cell - 1) / cell);
}

uint64_t CellKey(int64_t column, int64_t row)
{
    // The row is narrowed to 32 bits first: a row of -1 widened straight to 64 would set the upper
    // half too and flip the column's bits.
    return (static_cast<uint64_t>(column) << 32) ^ static_cast<uint64_t>(static_cast<uint32_t>(row));
}

bool SameView(const CQVRMapping& a, const CQVRMapping& b)
{
    return a.m_deviceOrigin == b.m_deviceOrigin && a.m_planCentre == b.m_planCentre && a.m_fitScale == b.m_fitScale
        && a.m_zoomFactor == b.m_zoomFactor && a.m_effectiveScale == b.m_effectiveScale && a.m_scale == b.m_scale;
}

uint64_t FloorStampNow(const CFloor& floor)
{
    const CQVRData* plan = floor.m_GetData();
    return plan ? plan->m_changes.m_Now() : 0;
}

} // namespace creatorsearch

using namespace creatorsearch;

FloorWallSearch::FloorWallSearch(const CFloor& floor) : m_floor(&floor), m_madeAt(FloorStampNow(floor))
{
    m_rooms.reserve(floor.m_rooms.size());
    for (uint32_t r = 0; r < floor.m_rooms.size(); ++r) {
        const auto& room = floor.m_rooms[r];
        // Null rooms are kept as well, so that a position here equals the position in the floor's
        // list, which WallPlace and the grid store.
        m_rooms.push_back(room);
        if (!room)
            continue;
        bool boxed = false;
        int64_t left = 0;
        int64_t top = 0;
        int64_t right = 0;
        int64_t bottom = 0;
        for (uint32_t w = 0; w < room->m_walls.size(); ++w) {
            const auto& wall = room->m_walls[w];
            if (!wall) {
                m_otherWalls.push_back(WallPlace{r, w});
                continue;
            }
            const CMLine line = wall->m_GetLine();
            // Only an exactly level or plumb line can be keyed by one coordinate; sloping lines
            // and lines without length go to the common list.
            if (line.m_direction.m_y == 0 && line.m_direction.m_x != 0)
                m_level.push_back(KeyedWall{line.m_origin.m_y, WallPlace{r, w}});
            else if (line.m_direction.m_x == 0 && line.m_direction.m_y != 0)
                m_plumb.push_back(KeyedWall{line.m_origin.m_x, WallPlace{r, w}});
            else
                m_otherWalls.push_back(WallPlace{r, w});
            for (const CMPoint& end : {wall->m_start, wall->m_GetEndPoint()}) {
                if (!boxed) {
                    left = right = end.m_x;
                    top = bottom = end.m_y;
                    boxed = true;
                }
                left = std::min<int64_t>(left, end.m_x);
                right = std::max<int64_t>(right, end.m_x);
                top = std::min<int64_t>(top, end.m_y);
                bottom = std::max<int64_t>(bottom, end.m_y);
            }
        }
        if (!boxed)
            continue;
        // The box is grown here, at filing, so that a look-up needs only the one cell that holds
        // its point.
        const int64_t c0 = CellOf(left - s_roomReach, m_cell);
        const int64_t c1 = CellOf(right + s_roomReach, m_cell);
        const int64_t r0 = CellOf(top - s_roomReach, m_cell);
        const int64_t r1 = CellOf(bottom + s_roomReach, m_cell);
        // Eight by eight cells, 64, still go into the grid; nine by eight, 72, go to the common
        // list.
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > s_manyCells) {
            m_everyLookUpRooms.push_back(r);
            continue;
        }
        for (int64_t c = c0; c <= c1; ++c)
            for (int64_t row = r0; row <= r1; ++row)
                m_roomCells[CellKey(c, row)].push_back(r);
    }
    const auto byKey = [](const KeyedWall& a, const KeyedWall& b) { return a.key < b.key; };
    std::stable_sort(m_level.begin(), m_level.end(), byKey);
    std::stable_sort(m_plumb.begin(), m_plumb.end(), byKey);
}

bool FloorWallSearch::m_Answers(const CFloor& floor) const
{
    if (&floor != m_floor || floor.m_rooms.size() != m_rooms.size())
        return false;
    const CQVRData* plan = floor.m_GetData();
    if (plan == nullptr || plan->m_changes.m_FloorChangedSince(floor, m_madeAt, ChangeKind::Stored))
        return false;
    // The same room objects, first and last (a list replaced whole).
    return m_rooms.empty()
        || (m_rooms.front().lock() == floor.m_rooms.front() && m_rooms.back().lock() == floor.m_rooms.back());
}

SnapSources FloorWallSearch::m_CollectFloorSnapSources(const CRoom* roomToSkip, const CMPoint& point) const
{
    std::vector<WallPlace> places = m_otherWalls;
    const auto window = [&places](const std::vector<KeyedWall>& walls, int64_t at) {
        // Both ends count: for a point at y 10000 the level walls with keys 5998 to 14002 are
        // taken. The search needs the ascending order made in the constructor.
        auto it = std::lower_bound(walls.begin(), walls.end(), at - s_lineReach,
                                   [](const KeyedWall& wall, int64_t key) { return wall.key < key; });
        for (; it != walls.end() && it->key <= at + s_lineReach; ++it)
            places.push_back(it->place);
    };
    window(m_level, point.m_y);
    window(m_plumb, point.m_x);
    // Three groups were joined; sorting by room, then wall, brings back the order of a walk over
    // the floor, in which the sources are collected.
    std::sort(places.begin(), places.end());
    SnapSources sources;
    for (const WallPlace& place : places) {
        const auto room = m_rooms[place.room].lock();
        if (!room || room.get() == roomToSkip || place.wall >= room->m_walls.size())
            continue;
        CollectNearWallSources(room->m_walls[place.wall], point, false, sources);
    }
    return sources;
}

std::pair<std::shared_ptr<CRoom>, std::shared_ptr<CWall>>
FloorWallSearch::m_FirstRoomWithWallNear(const CMPoint& point) const
{
    std::vector<uint32_t> rooms = m_everyLookUpRooms;
    const auto found = m_roomCells.find(CellKey(CellOf(point.m_x, m_cell), CellOf(point.m_y, m_cell)));
    if (found != m_roomCells.end())
        rooms.insert(rooms.end(), found->second.begin(), found->second.end());
    // The first room in the floor's list wins, so the common rooms and the cell's rooms are merged
    // by position before the test. No room comes twice, as the constructor files it in only one of
    // the two.
    std::sort(rooms.begin(), rooms.end());
    const CQVRMapping mapping;
    for (const uint32_t index : rooms) {
        const auto room = m_rooms[index].lock();
        if (!room)
            continue;
        if (auto wall = room->m_FindWallNear(mapping, point))
            return {room, std::move(wall)};
    }
    return {nullptr, nullptr};
}

bool PreparedFloorNote::m_HoldsView(const CQVRData& plan, const View& view) const
{
    if (!m_noted || !view.floor || m_floor.lock() != view.floor)
        return false;
    // An expired reference and no reference both lock to null. The flag tells them apart, so a
    // view without one does not match a note whose reference floor has gone.
    if (m_hadReference != (view.reference != nullptr) || m_reference.lock() != view.reference)
        return false;
    if (!SameView(m_mapping, view.mapping) || m_thicknesses.internal != view.thicknesses.internal
        || m_thicknesses.external != view.thicknesses.external || m_energyView != view.energyView)
        return false;
    return !plan.m_changes.m_AnythingChangedSince(m_at, ChangeKind::Drawing);
}

bool PreparedFloorNote::m_HoldsRecordsOf(DrawDataForFloor& floorData) const
{
    const auto room = m_recordRoom.lock();
    const auto record = m_record.lock();
    return room && record && floorData.m_GetDrawDataForRoom(room) == record;
}

void PreparedFloorNote::m_Note(const CQVRData& plan, const View& view, DrawDataForFloor* floorData)
{
    m_noted = true;
    m_floor = view.floor;
    m_reference = view.reference;
    m_hadReference = view.reference != nullptr;
    m_mapping = view.mapping;
    m_thicknesses = view.thicknesses;
    m_energyView = view.energyView;
    m_at = plan.m_changes.m_Now();
    // Cleared before the early return, so a note without floor data cannot keep an earlier one's
    // records.
    m_record.reset();
    m_recordRoom.reset();
    if (floorData == nullptr || !view.floor)
        return;
    for (const auto& room : view.floor->m_rooms)
        if (room) {
            m_recordRoom = room;
            m_record = floorData->m_GetDrawDataForRoom(room);
            break;
        }
}

// Members are set in the order of their declaration, and m_cell needs the first two. A distance of
// 1000 gives a reach of 1001 and a cell of 2001; a negative distance counts as 0, so the cell
// stays above zero.
CandidateCells::CandidateCells(int64_t distance)
    : m_reach(std::max<int64_t>(distance, 0) + 1), m_slack(1000), m_cell(m_reach + m_slack)
{
}

void CandidateCells::m_File(const CMPoint& position)
{
    // The running count is what gets stored, so corners must be filed in the same order as they
    // join the creator's list.
    m_cells[CellKey(CellOf(position.m_x, m_cell), CellOf(position.m_y, m_cell))].push_back(
        static_cast<uint32_t>(m_filed));
    ++m_filed;
}

std::vector<uint32_t> CandidateCells::m_Near(const CMPoint& point) const
{
    std::vector<uint32_t> near;
    // This equals the cell size, so three columns by three rows are read. Some of the result may
    // lie farther off than the reach; the caller still has to measure.
    const int64_t reach = m_reach + m_slack;
    for (int64_t c = CellOf(int64_t(point.m_x) - reach, m_cell); c <= CellOf(int64_t(point.m_x) + reach, m_cell); ++c)
        for (int64_t r = CellOf(int64_t(point.m_y) - reach, m_cell); r <= CellOf(int64_t(point.m_y) + reach, m_cell);
             ++r) {
            const auto found = m_cells.find(CellKey(c, r));
            if (found != m_cells.end())
                near.insert(near.end(), found->second.begin(), found->second.end());
        }
    std::sort(near.begin(), near.end());
    return near;
}

} // namespace Tarvex::editor::roomcreator
