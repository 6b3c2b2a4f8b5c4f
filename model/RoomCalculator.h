#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/ModelForward.h"
#include "model/StandardThicknesses.h"

namespace Tarvex {

class FloorWallIndex;

// Recalculates rooms and floors after their walls changed. The base builds
// the wall sections from the walls of neighbouring rooms; the editor's room
// calculator derives from it.
class RoomCalculator {
public:
    RoomCalculator();
    virtual ~RoomCalculator();
    RoomCalculator(const RoomCalculator&) = delete;
    RoomCalculator& operator=(const RoomCalculator&) = delete;

    // While a floor pass is open, the section search of the floor's walls
    // looks up the walls near each wall in an index of the floor's walls
    // made when the pass opened, instead of checking every wall of the
    // floor. The walls must keep their places and rooms while it is open
    // (rebuilding sections does not move them); a wall found moved sends the
    // rest of the pass back to checking every wall. Closing the pass puts
    // back the one open before it.
    class FloorPass {
    public:
        ~FloorPass();
        FloorPass(const FloorPass&) = delete;
        FloorPass& operator=(const FloorPass&) = delete;

    private:
        friend class RoomCalculator;
        FloorPass(RoomCalculator& calculator, std::unique_ptr<FloorWallIndex> previous);
        RoomCalculator& m_calculator;
        std::unique_ptr<FloorWallIndex> m_previous;
    };
    [[nodiscard]] FloorPass m_OpenFloorPass(const CFloor& floor);
    // The same for a pass over some rooms of the floor: the index holds the
    // walls of the rooms given (in floor order), which must hold every wall
    // that can share a span with a wall of a room calculated in the pass.
    [[nodiscard]] FloorPass m_OpenFloorPass(const CFloor& floor, const std::vector<std::shared_ptr<CRoom>>& rooms);

    // Runs the room's fixed recalculation.
    virtual void m_RecalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping, int flag);
    virtual void m_AfterRoomChanged(CRoom& room);
    // Rebuilds each wall's sections and section rectangles (an external room
    // uses an external thickness of 100) and drops the cached drawings of
    // items not drawn from a built-in symbol. The room's sections-changed
    // flag is set when a wall's sections changed and cleared otherwise.
    virtual void m_CalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping);
    // Recalculates every room of the floor (only the plain rooms, not house
    // sides, outside, external or not-applicable rooms, when the flag is
    // set, as the energy view asks), reconnects walls and marks the floor
    // calculated.
    virtual void m_CalculateFloor(CFloor& floor, const CQVRMapping& mapping, int plainRoomsOnly);
    // The same after an edit of the given rooms, for the rooms it can change
    // (CFloor::m_RecalculateRoomsAround), on a floor whose other rooms are
    // as the whole floor's recalculation leaves them. Returns the rooms
    // recalculated or relinked.
    virtual std::vector<std::shared_ptr<CRoom>>
    m_CalculateRoomsAround(CFloor& floor, const std::vector<const CRoom*>& changed, const CQVRMapping& mapping);

    // The thicknesses the room's sections are measured with.
    static StandardThicknesses m_ThicknessesForRoom(const CRoom& room, StandardThicknesses plan);

protected:
    // The index of the open floor pass for the room's floor, or null.
    FloorWallIndex* m_FloorIndexFor(const CRoom& room) const;

private:
    std::unique_ptr<FloorWallIndex> m_floorIndex;
};

// The rooms of a floor as the room calculation sees them (their walls'
// places and objects, their sections and what they name, the standard
// thicknesses), to find which rooms an edit changed.
class FloorRoomsState {
public:
    explicit FloorRoomsState(const CFloor& floor);
    // The rooms of the floor that are new or differ from when the state was
    // taken; false when the whole floor is to be calculated (another floor,
    // a room left the floor or changed its place in the list, or the
    // standard thicknesses changed).
    bool m_ChangedRooms(const CFloor& floor, std::vector<const CRoom*>& changed) const;

private:
    const CFloor* m_floor;
    std::vector<std::pair<const CRoom*, uint64_t>> m_rooms; // in floor order
    StandardThicknesses m_thicknesses;
};

// Marks in the plan's change record, as changes of their stored form, the
// rooms of the floor that differ from the state taken (every room of the
// floor when that cannot be told), and the floor when any was marked; true
// when it marked any. For passes that change rooms' sections without an
// edit to mark them, so that what was noted of the rooms stays true.
bool MarkRoomsChangedSince(CFloor& floor, const FloorRoomsState& before);

// Finds the spans the wall shares with walls of the floor's other rooms and
// rebuilds its sections (keeping custom thicknesses where a span stays);
// true when the sections changed.
bool CalculateWallSections(const std::shared_ptr<CNormalWall>& wall, CQVRData* plan, const CQVRMapping& mapping,
                           int flag);
// The same, looking up the walls near the wall in the index of its floor
// (null: every wall of the floor is checked). The results are the same.
bool CalculateWallSections(const std::shared_ptr<CNormalWall>& wall, CQVRData* plan, const CQVRMapping& mapping,
                           int flag, FloorWallIndex* index);

// The floor's rooms recalculated where their walls now stand (after they
// were moved onto a mesh): every room's wall vectors first, so that each
// room's section search sees the others in place, then each room whose walls
// changed since its last calculation, with the floor's wall index, through
// the plan's room calculator.
void RecalculateRoomsWhereTheyStand(CFloor& floor);

} // namespace Tarvex
