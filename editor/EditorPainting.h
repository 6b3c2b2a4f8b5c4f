#pragma once

// What the editor hands the room, item and wall painters: its painters, the
// wall spans of the interaction state, the energy-view flag, the dragged and
// the hovered object; and the editor's answers to applying an edited mesh to
// rooms (refitting a room's items, rebuilding its named areas).

#include <memory>

#include "mesh/RoomFromFace.h"
#include "render/RoomPainting.h"

class CQVRBaseApp_Edit;
class CQVRMapping;
class CRoom;
class CRoomItem;

namespace Tarvex::editor {

// The paint context of the editor's current state. The pointers stay valid
// while the editor's state and painters do.
RoomPaintContext MakeRoomPaintContext(CQVRBaseApp_Edit& editor);

// The item the active tracker drags; null when none or not an item.
std::shared_ptr<CRoomItem> GetDraggedItem(CQVRBaseApp_Edit& editor);

// The editor's side of applying an edited mesh to its rooms.
class EditorRoomUpdateHost : public mesh::RoomUpdateHost {
public:
    explicit EditorRoomUpdateHost(CQVRBaseApp_Edit& editor) : m_editor(editor) { }

    // Takes the item out of its room's item list and puts it into the
    // room's, with its extra walls and the items standing on them.
    void m_MoveItemToRoom(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room) override;
    void m_AdaptRoomItemsToRoom(const std::shared_ptr<CRoom>& room) override;
    void RecreateRoomNamedAreas(const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping, bool flag) override;
    void m_RefreshPlan() override;
    // Through the mesh-editor role.
    void m_RecalculateRooms() override;
    void m_FindAutoRooms(const mesh::Mesh& mesh) override;
    // Through the item-editor role.
    bool m_CheckItemsWithinWalls(const std::shared_ptr<CRoom>& room) override;
    // Through the item's editor.
    int32_t m_GetDistanceOnWall(CRoomItem& item, const CRealLine& line) override;
    std::pair<int32_t, int32_t> m_GetWallSpan(const CRoomItem& item) override;
    int32_t m_GetMinWidth(const CRoomItem& item) override;
    bool m_IsOnWallLine(const CRoomItem& item, const CRealLine& edgeLine, const CRealLine& span) override;
    void m_FitItemToWall(CRoomItem& item) override;

private:
    CQVRBaseApp_Edit& m_editor;
};

} // namespace Tarvex::editor

// Rebuilds the drawing of every named area of the room for the mapping.
void RecreateRoomNamedAreas(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping,
                            bool flag);
