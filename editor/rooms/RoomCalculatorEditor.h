#pragma once

// The editor's room calculator: the model's recalculation of a room or a
// floor, and with it the rest of the floor, the rooms' items, named areas and
// dimensioned walls, so that what the user sees follows every wall change.
// Made on the stack for one operation, or handed out by the editor
// (CQVRBaseApp_Edit::m_CreateRoomCalculator).

#include "model/RoomCalculator.h"

class CQVRBaseApp_Edit;

namespace Tarvex {

class RoomCalculatorEditor : public RoomCalculator {
public:
    explicit RoomCalculatorEditor(CQVRBaseApp_Edit& editor) : m_editor(&editor) { }

    // The room fully, the other rooms of its floor, then the floor pass with
    // a second calculator, the walls reconnected and the dimensioned walls
    // updated; flag: plain rooms only in the floor pass.
    void m_RecalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping, int flag) override;
    // Refits the room's items and rebuilds its named areas with the plan's
    // mapping.
    void m_AfterRoomChanged(CRoom& room) override;
    // The model's room calculation, then every item of the room loses its
    // cached drawing (also those drawn from a script).
    void m_CalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping) override;
    // The model's floor calculation, then the dimensioned walls of every room.
    void m_CalculateFloor(CFloor& floor, const CQVRMapping& mapping, int flag) override;
    std::vector<std::shared_ptr<CRoom>> m_CalculateRoomsAround(CFloor& floor, const std::vector<const CRoom*>& changed,
                                                               const CQVRMapping& mapping) override;

private:
    CQVRBaseApp_Edit* m_editor;
};

} // namespace Tarvex
