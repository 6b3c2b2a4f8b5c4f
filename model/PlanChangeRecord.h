#pragma once

// The plan's record of what its edits changed, so that a later step can ask
// "did this room (or floor) change since I last looked?" instead of looking
// at every room again.
//
// The record keeps a clock that every mark moves on. A mark stamps the room
// or floor it names with the new time (a room's mark stamps its floor's
// "a room of it changed" too); a mark of everything stamps the plan. A step
// keeps the time at which it last looked (m_Now) and later asks whether a
// room, a floor or anything changed since then. A stamp is never taken back,
// so a step never reads as unchanged what changed after it looked.
//
// Two kinds of change are kept apart: the plan's stored form (rooms, walls,
// sections, items, a floor's room list or mesh), which is also what is drawn,
// and the drawing alone (the view's scale and place, the floor shown, the
// energy view). A stored change is always a drawing change too.
//
// Where the record cannot tell what an edit changed, everything is marked:
// the plan's "changed" note (CQVRData::m_SetPlanChanged and the editor's
// undo label) marks everything stored, unless the edit runs inside an
// ExactEdit, which promises that it marked each room and floor it changed.
// Replacing the plan (open, reload, undo) marks everything and carries the
// clock on; the view is compared with the one last noted (m_NoteView) and
// marks everything drawn when the floor shown, the mapping or the energy
// view differ.

#include <cstdint>
#include <memory>

#include "drawing/CQVRMapping.h"

class CFloor;
class CRoom;

namespace Tarvex {

enum class ChangeKind : std::uint8_t {
    // The stored form (and so the drawing too).
    Stored,
    // Only what is drawn.
    Drawing,
};

// The times at which a room or floor was last marked, one per kind.
struct ChangeStamps {
    std::uint64_t stored = 0;
    std::uint64_t drawing = 0;

    std::uint64_t m_Of(ChangeKind kind) const { return kind == ChangeKind::Stored ? stored : drawing; }
    // Stamps the time for the kind (a stored change is a drawing change too).
    void m_Stamp(ChangeKind kind, std::uint64_t now)
    {
        drawing = now;
        if (kind == ChangeKind::Stored)
            stored = now;
    }
};

class PlanChangeRecord {
public:
    using Stamp = std::uint64_t;

    // The time of the last mark; a step keeps it as the time it looked.
    Stamp m_Now() const { return m_clock; }

    // The room changed (its walls, sections, items, flags or drawing).
    void m_MarkRoom(CRoom& room, ChangeKind kind);
    // The floor itself changed: its room list, mesh, title or house sides.
    void m_MarkFloor(CFloor& floor, ChangeKind kind);
    void m_MarkEverything(ChangeKind kind);

    bool m_RoomChangedSince(const CRoom& room, Stamp since, ChangeKind kind) const;
    // The room itself or everything; a mark of its floor alone (the room
    // list, the mesh) does not count. For a step that knows each edit that
    // changes a room's stored form marks the room (or everything).
    bool m_RoomItselfChangedSince(const CRoom& room, Stamp since, ChangeKind kind) const;
    // The floor itself, any room marked with it, or everything.
    bool m_FloorChangedSince(const CFloor& floor, Stamp since, ChangeKind kind) const;
    // The floor itself (its room list, mesh, title or house sides) or
    // everything; a mark of one of its rooms alone does not count.
    bool m_FloorItselfChangedSince(const CFloor& floor, Stamp since, ChangeKind kind) const;
    // Anything at all (any room, floor or everything).
    bool m_AnythingChangedSince(Stamp since, ChangeKind kind) const;

    // The plan's "changed" note: everything stored unless an exact edit is
    // open (see ExactEdit).
    void m_NoteUnexplainedChange();

    // While one lives, the edit promises to mark every room and floor it
    // changes, so the plan's "changed" note marks nothing more.
    class ExactEdit {
    public:
        explicit ExactEdit(PlanChangeRecord& record) : m_record(record) { ++m_record.m_exactEdits; }
        ~ExactEdit() { --m_record.m_exactEdits; }
        ExactEdit(const ExactEdit&) = delete;
        ExactEdit& operator=(const ExactEdit&) = delete;

    private:
        PlanChangeRecord& m_record;
    };

    // Compares the view about to be drawn with the one noted last and marks
    // everything drawn when they differ (another floor, another mapping, the
    // energy view turned); the first note marks everything drawn.
    void m_NoteView(const std::shared_ptr<const CFloor>& floor, const CQVRMapping& mapping, bool energyView);

    // The plan was replaced by one read afresh, whose record this is: the
    // clock goes on from the later of the two and everything is marked, so a
    // time kept from the replaced plan never reads the new rooms as unchanged.
    void m_ContinueAfter(const PlanChangeRecord& replaced);

private:
    Stamp m_Tick() { return ++m_clock; }

    Stamp m_clock = 0;
    ChangeStamps m_everything;
    ChangeStamps m_anything;
    int m_exactEdits = 0;

    bool m_viewNoted = false;
    std::weak_ptr<const CFloor> m_viewFloor;
    const CFloor* m_viewFloorAddress = nullptr;
    CQVRMapping m_viewMapping;
    bool m_viewEnergy = false;
};

} // namespace Tarvex
