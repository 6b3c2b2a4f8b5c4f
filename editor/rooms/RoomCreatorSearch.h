#pragma once

// The wall-by-wall room creator's searches of its floor, made on every
// pointer move: the walls whose lines pass near the point (the candidate
// corners and snap directions), the first room with a wall near a point,
// and the candidates already offered near a new one. A walk over the whole
// floor or every candidate on each move would cost more the larger the
// floor; the look-ups here give the answers of those walks, in their order,
// from indexes made once. The floor's index is made again when the plan's
// change record shows the floor changed since it was made.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CMPoint.h"
#include "drawing/CQVRMapping.h"
#include "editor/rooms/RoomCreatorCorners.h"
#include "model/StandardThicknesses.h"

class CFloor;
class CQVRData;
class CRoom;
class CWall;

namespace Tarvex {
class DrawDataForFloor;
class DrawDataForRoom;
} // namespace Tarvex

namespace Tarvex::editor::roomcreator {

class FloorWallSearch {
public:
    // Made over the floor's rooms as they are now.
    explicit FloorWallSearch(const CFloor& floor);

    // Whether the search still answers for the floor: the same floor, with
    // its rooms, and nothing of it marked in the plan's change record since
    // the search was made.
    bool m_Answers(const CFloor& floor) const;

    // CollectFloorSnapSources (floor, roomToSkip, point).
    SnapSources m_CollectFloorSnapSources(const CRoom* roomToSkip, const CMPoint& point) const;
    // The first room of the floor's list that CRoom::m_FindWallNear finds a
    // wall of near the point, with that wall; none when no room does.
    std::pair<std::shared_ptr<CRoom>, std::shared_ptr<CWall>> m_FirstRoomWithWallNear(const CMPoint& point) const;

private:
    // A wall by the positions of its room in the floor's list and of the
    // wall in the room's.
    struct WallPlace {
        uint32_t room = 0;
        uint32_t wall = 0;
        auto operator<=>(const WallPlace&) const = default;
    };
    struct KeyedWall {
        int64_t key = 0;
        WallPlace place;
    };

    const CFloor* m_floor = nullptr;
    std::weak_ptr<const CFloor> m_floorAlive;
    std::vector<std::weak_ptr<CRoom>> m_rooms;
    uint64_t m_madeAt = 0;
    // Walls whose lines are level (keyed by y) or plumb (keyed by x), in
    // ascending keys; every other wall is looked at by each search.
    std::vector<KeyedWall> m_level;
    std::vector<KeyedWall> m_plumb;
    std::vector<WallPlace> m_otherWalls;
    // Rooms (positions in the list) by the cells of a grid that the box of
    // their walls, grown by the near-wall distance, covers; rooms covering
    // many cells, or none, are taken by every look-up.
    int64_t m_cell = 8192;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_roomCells;
    std::vector<uint32_t> m_everyLookUpRooms;
};

// The candidates offered so far (positions in the creator's list, in the
// list's order) by the cells of a grid, so that a new candidate is compared
// only with those that may lie on it or near it.
class CandidateCells {
public:
    // For candidates compared within the distance.
    explicit CandidateCells(int64_t distance);
    void m_File(const CMPoint& position);
    std::size_t m_Filed() const { return m_filed; }
    // The candidates within the reach of the point on both axes, ascending.
    std::vector<uint32_t> m_Near(const CMPoint& point) const;
    // How far each coordinate of a candidate may move while it is compared
    // before m_Near no longer holds every candidate that matters.
    int64_t m_Slack() const { return m_slack; }

private:
    int64_t m_reach = 0;
    int64_t m_slack = 0;
    int64_t m_cell = 1;
    std::size_t m_filed = 0;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
};

// What the creator's paint preparation last made of the floor for: the
// floor shown and its reference floor, the view, the wall thicknesses and
// the energy view, the time in the plan's change record, and the floor's
// draw data whose item records it filled. While all of it holds, the wall
// draw points, the stairs reaching the floor and the item records are as
// that preparation left them.
class PreparedFloorNote {
public:
    struct View {
        std::shared_ptr<CFloor> floor;
        std::shared_ptr<CFloor> reference;
        CQVRMapping mapping;
        StandardThicknesses thicknesses;
        bool energyView = false;
    };

    // The wall draw points and the stairs are as prepared for the view:
    // nothing of the plan was marked since, drawn or stored.
    bool m_HoldsView(const CQVRData& plan, const View& view) const;
    // The floor data is the one whose item records were filled.
    bool m_HoldsRecordsOf(DrawDataForFloor& floorData) const;
    // Notes a preparation for the view and the floor data (none: no records).
    void m_Note(const CQVRData& plan, const View& view, DrawDataForFloor* floorData);

private:
    bool m_noted = false;
    std::weak_ptr<CFloor> m_floor;
    std::weak_ptr<CFloor> m_reference;
    bool m_hadReference = false;
    CQVRMapping m_mapping;
    StandardThicknesses m_thicknesses;
    bool m_energyView = false;
    uint64_t m_at = 0;
    // A record of the floor data's first room, and that room.
    std::weak_ptr<DrawDataForRoom> m_record;
    std::weak_ptr<CRoom> m_recordRoom;
};

} // namespace Tarvex::editor::roomcreator
