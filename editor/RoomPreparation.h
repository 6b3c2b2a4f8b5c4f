#pragma once

// The rooms, walls, stairs, items, named-area titles and free walls of a
// floor brought up to date for the frame (the members of the editor that do
// the rest are declared with it).

#include <memory>

#include "model/RoomDrawingPreparer.h"

class CFloor;
class CQVRBaseApp_Edit;
class CQVRObject;
class CRoom;

namespace Tarvex {
class DrawDataForRoom;
}

namespace Tarvex::editor {

// What a floor asks of the editor while it prepares its rooms, and what
// makes a free wall's display list.
class EditorRoomDrawingPreparer : public Tarvex::RoomDrawingPreparer {
public:
    // Without prepareItems, m_PrepareRoom makes the room's record but leaves
    // its items to a later pass of the same frame.
    explicit EditorRoomDrawingPreparer(CQVRBaseApp_Edit& app, bool prepareItems = true);

    // The room's outline (its walls' drawing corners and its drawing
    // rectangle on screen) and, with draw data, its record and (unless left
    // to a later pass) its items.
    void m_PrepareRoom(const std::shared_ptr<CFloor>& floor, const std::shared_ptr<CRoom>& room) override;
    // Not while the frame may keep the rooms of the frame before: an
    // unchanged room keeps its walls' drawing corners.
    bool m_ReadsRoomWalls() const override;
    // The wall band as a filled and outlined polygon.
    std::shared_ptr<CMetaDraw> m_DrawExtraWall(const CExtraWall& wall) override;

private:
    CQVRBaseApp_Edit& m_app;
    bool m_prepareItems = true;
};

// Whether the frame keeps what the frame before prepared for the room: the
// frame is made for what the one before was (see PreparedFrameKey), the room
// is not the current one and the change record has nothing of it, its floor
// or the whole plan drawn since then.
bool KeepsPreparedRoom(const CQVRBaseApp_Edit& app, const CRoom& room);

// The object the active tracker drags; empty without a tracker.
std::shared_ptr<CQVRObject> GetTrackedObject(const CQVRBaseApp_Edit& app);

// Lays out the titles of the room's named areas (none for a house side); a
// title whose centre has left its room's rectangle, grown by 100 for each
// text line beyond the first, goes back to its automatic place.
void PrepareNamedAreaTitles(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room, DrawDataForRoom& roomData);

// The drawing corners of every wall of the floor's rooms but one.
void RepositionItemsInOtherRooms(CFloor& floor, const CRoom* skip);

} // namespace Tarvex::editor
