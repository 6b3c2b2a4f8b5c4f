#pragma once

#include <memory>

#include "model/ModelForward.h"
#include "model/StandardThicknesses.h"

namespace Tarvex {

// Recalculates rooms and floors after their walls changed. The base builds
// the wall sections from the walls of neighbouring rooms; the editor's room
// calculator derives from it.
class RoomCalculator {
public:
    virtual ~RoomCalculator() = default;

    // Runs the room's fixed recalculation.
    virtual void m_RecalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping, int flag);
    virtual void m_AfterRoomChanged(CRoom& room);
    // Rebuilds each wall's sections and section rectangles (an external room
    // uses an external thickness of 100) and drops the cached drawings of
    // items not drawn from a built-in symbol.
    virtual void m_CalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping);
    // Recalculates every room of the floor, reconnects walls and marks the
    // floor calculated.
    virtual void m_CalculateFloor(CFloor& floor, const CQVRMapping& mapping, int flag);

    // The thicknesses the room's sections are measured with.
    static StandardThicknesses m_ThicknessesForRoom(const CRoom& room, StandardThicknesses plan);
};

// Finds the spans the wall shares with walls of the floor's other rooms and
// rebuilds its sections (keeping custom thicknesses where a span stays);
// true when the sections changed.
bool CalculateWallSections(const std::shared_ptr<CNormalWall>& wall, CQVRData* plan, const CQVRMapping& mapping,
                           int flag);

} // namespace Tarvex
