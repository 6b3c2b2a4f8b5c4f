#pragma once

// A press on a room's fill that is not yet decided: the pointer's movement
// turns it into a pan, a release without movement into a tap on the room,
// and holding still (through the room move's own timer) into a room move.
// The room move supplies the tap and the timer; this record is what pointer
// handling keeps and resolves.

#include <memory>

#include "core/CMPoint.h"

class CQVRBaseApp_Edit;
class CRoom;

namespace Tarvex::editor {

class RoomHitByUser : public std::enable_shared_from_this<RoomHitByUser> {
public:
    RoomHitByUser(const std::shared_ptr<CRoom>& room, const std::shared_ptr<CRoom>& currentRoom,
                  const CMPoint& planPoint, bool itemMenuOpen)
        : m_room(room), m_currentRoom(currentRoom), m_planPoint(planPoint), m_itemMenuOpen(itemMenuOpen)
    {
    }
    virtual ~RoomHitByUser() = default;

    RoomHitByUser(const RoomHitByUser&) = delete;
    RoomHitByUser& operator=(const RoomHitByUser&) = delete;

    // The release of a press that did not move: the room is still alive. A
    // first tap selects the room, a second one opens its menu.
    virtual void m_OnRoomTrackerUp(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                   const CMPoint& pressPixel, const CMPoint& releasePixel);
    // Whether holding the press still may turn it into a room move.
    bool m_OffersRoomMove(CQVRBaseApp_Edit& editor) const;
    // Asks for the press timer (1000 ms) when the press offers a move.
    void m_StartPressTimer(CQVRBaseApp_Edit& editor);
    // The timer came while the press is still held: the room move starts, or
    // the message that only brand-new rooms move is shown.
    void m_StartRoomTracker(CQVRBaseApp_Edit& editor);

    std::weak_ptr<CRoom> m_room;
    std::weak_ptr<CRoom> m_currentRoom;
    CMPoint m_planPoint;
    bool m_itemMenuOpen = false;
};

} // namespace Tarvex::editor
