#pragma once

// The room-tool role: the room creator and QuickDraw, as pointer, keyboard
// and frame see them. The room tools fill it (editor/rooms/); every operation
// has a neutral default (no tool running). Set by the composition root
// (CQVRBaseApp_Edit::m_SetRoomToolServices).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"

class CAction;
class CQVRBaseApp_Edit;
class CRoomItem;
class CWall;
class CQVRDrawTextMeasurer;
class CQVRMapping;
class CWall;

namespace Tarvex::mesh {
class MeshEdge;
} // namespace Tarvex::mesh

namespace Tarvex::mesh {
class MeshEdge;
}

namespace Tarvex {
class RoomCalculator;
class Drawing;
} // namespace Tarvex

namespace Tarvex::editor {

class CClickList;
class CurrentCycle;
class DrawDataForFloorInEditor;
struct KeyboardState;

class RoomToolServices {
public:
    RoomToolServices();
    virtual ~RoomToolServices();
    RoomToolServices(const RoomToolServices&) = delete;
    RoomToolServices& operator=(const RoomToolServices&) = delete;

    // ---- input: the room-drawing tools -----------------------------------------
    virtual void m_AddRoomCreatorItems(CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/) { }
    virtual void m_OnRoomCreatorPointer(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/, double /*speed*/,
                                        uint32_t /*tick*/)
    {
    }
    virtual void m_OnRoomCreatorEmptyClick(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/,
                                           const CMPoint& /*pixel*/)
    {
    }
    // A button-less move near the tool's current line needs a redraw.
    virtual bool m_RoomCreatorWantsHoverRedraw(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { return false; }
    virtual CMRect m_GetRoomCreatorBounds(CQVRBaseApp_Edit& /*editor*/) { return CMRect(); }
    virtual void m_UpdateRoomCreator(CQVRBaseApp_Edit& /*editor*/) { }
    virtual bool m_RoomCreatorOnKey(CurrentCycle& /*cycle*/, const KeyboardState& /*key*/) { return false; }
    virtual void m_QuickDrawPress(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { }
    virtual void m_QuickDrawDrag(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { }
    virtual void m_QuickDrawHover(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { }
    virtual void m_QuickDrawRelease(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { }
    virtual bool m_QuickDrawOnKey(CurrentCycle& /*cycle*/, const KeyboardState& /*key*/) { return false; }
    // The action that starts QuickDraw; none until the tool exists.
    virtual std::shared_ptr<CAction> m_MakeQuickDrawStart() { return {}; }
    // A custom layer of the main layer (the room creator's wall chooser)
    // adds its targets; true when nothing else of the plan is added.
    virtual bool m_AddCustomLayerItems(CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/) { return false; }

    // ---- the frame: QuickDraw and the room creator -----------------------------
    virtual void m_PrepareQuickDraw(CQVRBaseApp_Edit& /*app*/) { }
    virtual void m_DrawQuickDraw(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/, bool /*noDialog*/) { }
    // The room creator's step value (-1 in its initial state).
    virtual int32_t m_GetRoomCreatorStep(CQVRBaseApp_Edit& /*app*/) { return -1; }
    virtual void m_PrepareRoomCreatorDraw(CQVRBaseApp_Edit& /*app*/, DrawDataForFloorInEditor* /*floorData*/,
                                          const CQVRMapping& /*mapping*/, bool /*noDialog*/)
    {
    }
    virtual void m_DrawRoomCreator(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/,
                                   CQVRDrawTextMeasurer* /*measurer*/)
    {
    }
    // A custom painter of the floor's sub-layer (the room creator's wall
    // chooser); true when it painted and nothing else of the floor is.
    virtual bool m_DrawCustomLayer(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/) { return false; }

    // ---- the editor's hooks the room tools answer ------------------------------
    // The editor's hooks of the same names forward here.
    virtual bool m_IsRoomCreatorRunning(const CQVRBaseApp_Edit& /*editor*/) const { return false; }
    virtual bool m_IsQuickDrawRunning(const CQVRBaseApp_Edit& /*editor*/) const { return false; }
    virtual void m_CloseRoomCreator(CQVRBaseApp_Edit& /*editor*/) { }
    virtual void m_CloseQuickDraw(CQVRBaseApp_Edit& /*editor*/) { }
    virtual void m_StartQuickDraw(CQVRBaseApp_Edit& /*editor*/) { }
    virtual void m_UndoLastCorner(CQVRBaseApp_Edit& /*editor*/) { }
    virtual void m_StartRoomCreatorFromScratch(CQVRBaseApp_Edit& /*editor*/) { }
    // The wall menu's create-room command: closes the item menu, updates
    // toolbar and hint, then starts a room against the wall at the position
    // (plan units along the wall's line, handed on as given) by the room
    // method last chosen. The piece is the outer-outline edge the command
    // was opened on; it may be empty.
    virtual void m_StartRoomFromWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CWall>& /*wall*/,
                                     int32_t /*position*/, const std::shared_ptr<Tarvex::mesh::MeshEdge>& /*piece*/)
    {
    }
    // The door menu's create-room command: as above, starting from the door
    // at its position along its wall.
    virtual void m_StartRoomFromDoor(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CWall>& /*wall*/,
                                     const std::shared_ptr<CRoomItem>& /*door*/, int32_t /*position*/)
    {
    }
    virtual void m_StartLidarAfterMessage(CQVRBaseApp_Edit& /*editor*/) { }
    // The editor's room calculator; none by default, and the editor then
    // takes its item factory's.
    virtual std::unique_ptr<Tarvex::RoomCalculator> m_CreateRoomCalculator(CQVRBaseApp_Edit& editor);
};

} // namespace Tarvex::editor
