#pragma once

// What keeps a room consistent for the user after its walls or sizes
// changed: the check that every wall item still stands on its wall (with the
// offer to delete those that do not), the question whether edited size
// arrows should be checked again, the refresh after a title or size change,
// the free stretch of a wall a wall item may take, and the actions the
// prompts and menus queue. Prompts are queued, never shown at once.

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/CAction.h"

class CNamedArea;
class CQVRBaseApp_Edit;
class CRoom;
class CRoomItem;

namespace Tarvex::editor::RoomEditor {

// The item still lies on its wall: an item off its wall or not on a wall
// passes; a wall item passes while -size/2 < position < length + size/2
// (size/2 truncated), so while any part of it is on the wall.
bool m_IsWithinWall(const CRoomItem& item);

// True when every item of the room passes; otherwise the open item menu is
// closed, the offer to delete the items outside is queued (Yes deletes
// them, No takes the last edit back) and the answer is false.
bool m_CheckItemsWithinWalls(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room);

// After a change of the room's shape or size: the bottom-right links are
// laid out again and, when the user had edited the room's size arrows, the
// question whether to check the sizes now is queued. The question is not
// asked while an alert is on show or waiting, nor while one asked before is
// still queued, so that one change never asks twice.
void m_InitHypers(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room);

// After a title or size change: the click list, the hyper question, the
// current room, a pending refit of the view, the toolbar and a full redraw.
void m_RefreshRoomAfterChange(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room);

// The stretch (low, high) of its wall the wall item may take around the
// position: bounded by the other wall items of the room on the same wall
// that keep a clearance to it, and by the wall's ends less its editor's end
// clearance. (0, 0) for an item that is not on a wall.
std::pair<int32_t, int32_t> GetFreeSpanOnWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                              const std::shared_ptr<CRoomItem>& item, int32_t position);

// Deletes the room's items that no longer lie on their walls; nothing once
// the room has gone.
class DeleteItemsOutside : public CAction {
public:
    explicit DeleteItemsOutside(const std::shared_ptr<CRoom>& room) : m_room(room) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoom> m_room;
};

// After a wall's size was set: the room is calculated again and the plan
// refreshed; nothing once the room has gone.
class AfterWallChange : public CAction {
public:
    explicit AfterWallChange(const std::shared_ptr<CRoom>& room) : m_room(room) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoom> m_room;
};

// Opens the description of the area's first hyper of the kind; nothing
// when the area has gone or holds none.
class DescribeHyper : public CAction {
public:
    DescribeHyper(const std::shared_ptr<CNamedArea>& area, int32_t kind) : m_area(area), m_kind(kind) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CNamedArea> m_area;
    int32_t m_kind = 0;
};

} // namespace Tarvex::editor::RoomEditor
