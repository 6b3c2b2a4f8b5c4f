/*
 * Answers whether a room, a floor or the plan changed after a given time by comparing counter
 * values. Each mark advances the one clock and writes the new value into the stamps of what it
 * marks and into m_anything; the queries only read those stamps. A replaced plan, a changed view
 * and an unexplained change all go through m_MarkEverything, so no room has to be visited for
 * them.
 */
#include "model/PlanChangeRecord.h"

#include <algorithm>

#include "model/CFloor.h"
#include "model/CRoom.h"

namespace Tarvex {

namespace PlanChangeRecordDetail {

bool SameMapping(const CQVRMapping& a, const CQVRMapping& b)
{
    return a.m_deviceOrigin.m_x == b.m_deviceOrigin.m_x && a.m_deviceOrigin.m_y == b.m_deviceOrigin.m_y
        && a.m_planCentre.m_x == b.m_planCentre.m_x && a.m_planCentre.m_y == b.m_planCentre.m_y
        && a.m_fitScale == b.m_fitScale && a.m_zoomFactor == b.m_zoomFactor
        && a.m_effectiveScale == b.m_effectiveScale && a.m_scale == b.m_scale;
}

} // namespace PlanChangeRecordDetail

void PlanChangeRecord::m_MarkRoom(CRoom& room, ChangeKind kind)
{
    const Stamp now = m_Tick();
    room.m_changeStamps.m_Stamp(kind, now);
    m_anything.m_Stamp(kind, now);
    // With a floor at hand its m_roomChangeStamps move but its m_changeStamps do not, so marking
    // one room does not make its neighbours read as changed.
    if (CFloor* floor = room.m_GetFloor())
        floor->m_roomChangeStamps.m_Stamp(kind, now);
    else
        // A room outside any floor: no floor can be told, so all are.
        m_everything.m_Stamp(kind, now);
}

void PlanChangeRecord::m_MarkFloor(CFloor& floor, ChangeKind kind)
{
    const Stamp now = m_Tick();
    floor.m_changeStamps.m_Stamp(kind, now);
    m_anything.m_Stamp(kind, now);
}

void PlanChangeRecord::m_MarkEverything(ChangeKind kind)
{
    const Stamp now = m_Tick();
    m_everything.m_Stamp(kind, now);
    m_anything.m_Stamp(kind, now);
}

bool PlanChangeRecord::m_RoomChangedSince(const CRoom& room, Stamp since, ChangeKind kind) const
{
    // The comparison is strict: after a look at time 7 the next mark carries 8 and is seen, while
    // a mark at 7 counts as already known.
    if (m_everything.m_Of(kind) > since || room.m_changeStamps.m_Of(kind) > since)
        return true;
    // A change of the floor's mesh or room list is a change of its rooms'
    // shared walls and numbering too.
    const CFloor* floor = room.m_GetFloor();
    // A room without a floor reads as changed on every call.
    return !floor || floor->m_changeStamps.m_Of(kind) > since;
}

bool PlanChangeRecord::m_RoomItselfChangedSince(const CRoom& room, Stamp since, ChangeKind kind) const
{
    return m_everything.m_Of(kind) > since || room.m_changeStamps.m_Of(kind) > since;
}

bool PlanChangeRecord::m_FloorChangedSince(const CFloor& floor, Stamp since, ChangeKind kind) const
{
    return m_everything.m_Of(kind) > since || floor.m_changeStamps.m_Of(kind) > since
        || floor.m_roomChangeStamps.m_Of(kind) > since;
}

bool PlanChangeRecord::m_FloorItselfChangedSince(const CFloor& floor, Stamp since, ChangeKind kind) const
{
    return m_everything.m_Of(kind) > since || floor.m_changeStamps.m_Of(kind) > since;
}

bool PlanChangeRecord::m_AnythingChangedSince(Stamp since, ChangeKind kind) const
{
    return m_anything.m_Of(kind) > since;
}

void PlanChangeRecord::m_NoteUnexplainedChange()
{
    // Exact edits can nest; the note marks again only once the last one has ended and the count is
    // back at 0.
    if (m_exactEdits == 0)
        m_MarkEverything(ChangeKind::Stored);
}

void PlanChangeRecord::m_NoteView(const std::shared_ptr<const CFloor>& floor, const CQVRMapping& mapping,
                                  bool energyView)
{
    // The floor is compared by address and by life: a floor made where a
    // removed one stood is another floor.
    const bool sameFloor = m_viewNoted && m_viewFloorAddress == floor.get()
        && (floor ? m_viewFloor.lock() == floor : m_viewFloor.expired());
    const bool same = sameFloor && m_viewEnergy == energyView
        && PlanChangeRecordDetail::SameMapping(m_viewMapping, mapping);
    // An unchanged view must leave the clock alone, or each redraw would make everything drawn
    // read as changed.
    if (same)
        return;
    m_viewNoted = true;
    m_viewFloor = floor;
    m_viewFloorAddress = floor.get();
    m_viewMapping = mapping;
    m_viewEnergy = energyView;
    m_MarkEverything(ChangeKind::Drawing);
}

void PlanChangeRecord::m_ContinueAfter(const PlanChangeRecord& replaced)
{
    // With clocks 3 and 40 this gives 40 and the mark below stamps 41, so a time of 40 kept from
    // the replaced plan still reads as older.
    m_clock = std::max(m_clock, replaced.m_clock);
    m_exactEdits = replaced.m_exactEdits;
    m_MarkEverything(ChangeKind::Stored);
    // The view is noted afresh against the new floors.
    m_viewNoted = false;
    m_viewFloor.reset();
    m_viewFloorAddress = nullptr;
}

} // namespace Tarvex
