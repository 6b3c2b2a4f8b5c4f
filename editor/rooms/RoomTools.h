#pragma once

// The room tools as the editor sees them: the object that fills the editor's
// room-tool role. One per editor; it owns the editor's room creator (none
// while no room is drawn wall by wall) and hands out the editor's room
// calculator.

#include <cstdint>
#include <memory>
#include <utility>

#include "editor/RoomToolServices.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorChooseWalls.h"
#include "editor/rooms/QuickDraw.h"

class CRoom;

namespace Tarvex::editor {

class RoomTools : public RoomToolServices {
public:
    // The panels make the creator's top toolbars; none when not given.
    explicit RoomTools(std::shared_ptr<roomcreator::RoomToolPanels> panels = {});
    ~RoomTools() override;

    bool m_IsRoomCreatorRunning(const CQVRBaseApp_Edit& editor) const override;
    CMRect m_GetRoomCreatorBounds(CQVRBaseApp_Edit& editor) override;
    int32_t m_GetRoomCreatorStep(CQVRBaseApp_Edit& editor) override;
    // Discards the room being drawn, tidies the view and destroys the
    // creator (RoomCreator::m_CloseRoomCreator).
    void m_CloseRoomCreator(CQVRBaseApp_Edit& editor) override;
    // The running creator's keys (RoomCreatorOnKey::KeyUp).
    bool m_RoomCreatorOnKey(CurrentCycle& cycle, const KeyboardState& key) override;
    std::unique_ptr<Tarvex::RoomCalculator> m_CreateRoomCalculator(CQVRBaseApp_Edit& editor) override;
    void m_AddRoomCreatorItems(CQVRBaseApp_Edit& editor, CClickList& list) override;
    void m_OnRoomCreatorPointer(CQVRBaseApp_Edit& editor, const CMPoint& plan, double speed, uint32_t tick) override;
    void m_OnRoomCreatorEmptyClick(CQVRBaseApp_Edit& editor, const CMPoint& plan, const CMPoint& pixel) override;
    bool m_RoomCreatorWantsHoverRedraw(CQVRBaseApp_Edit& editor, const CMPoint& plan) override;
    void m_UpdateRoomCreator(CQVRBaseApp_Edit& editor) override;
    void m_StartRoomCreatorFromScratch(CQVRBaseApp_Edit& editor) override;
    void m_UndoLastCorner(CQVRBaseApp_Edit& editor) override;
    void m_PrepareRoomCreatorDraw(CQVRBaseApp_Edit& app, DrawDataForFloorInEditor* floorData,
                                  const CQVRMapping& mapping, bool noDialog) override;
    void m_DrawRoomCreator(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer) override;
    void m_StartRoomFromWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall, int32_t position,
                             const std::shared_ptr<Tarvex::mesh::MeshEdge>& piece) override;
    void m_StartRoomFromDoor(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall,
                             const std::shared_ptr<CRoomItem>& door, int32_t position) override;
    // QuickDraw: every entry first checks that the floor it began on still
    // holds the same mesh, and ends the tool otherwise.
    bool m_IsQuickDrawRunning(const CQVRBaseApp_Edit& editor) const override;
    void m_StartQuickDraw(CQVRBaseApp_Edit& editor) override;
    void m_CloseQuickDraw(CQVRBaseApp_Edit& editor) override;
    std::shared_ptr<CAction> m_MakeQuickDrawStart() override;
    void m_QuickDrawPress(CQVRBaseApp_Edit& editor, const CMPoint& plan) override;
    void m_QuickDrawDrag(CQVRBaseApp_Edit& editor, const CMPoint& plan) override;
    void m_QuickDrawHover(CQVRBaseApp_Edit& editor, const CMPoint& plan) override;
    void m_QuickDrawRelease(CQVRBaseApp_Edit& editor, const CMPoint& plan) override;
    bool m_QuickDrawOnKey(CurrentCycle& cycle, const KeyboardState& key) override;
    void m_PrepareQuickDraw(CQVRBaseApp_Edit& app) override;
    void m_DrawQuickDraw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, bool noDialog) override;

    // The running QuickDraw, or null.
    const std::shared_ptr<quickdraw::QuickDraw>& m_GetQuickDraw() const { return m_quickDraw; }
    void m_SetQuickDraw(std::shared_ptr<quickdraw::QuickDraw> quickDraw) { m_quickDraw = std::move(quickDraw); }
    // The running QuickDraw while its floor and mesh are still the plan's;
    // otherwise the tool ends and null is returned.
    std::shared_ptr<quickdraw::QuickDraw> m_ActiveQuickDraw(CQVRBaseApp_Edit& editor);
    // Installs QuickDraw's top toolbar unless the one on show has its name.
    void m_UpdateQuickDrawToolbar(CQVRBaseApp_Edit& editor);

    // The message "Starting Lidar..." and the scan 500 ms later, from no room.
    void m_StartLidarAfterMessage(CQVRBaseApp_Edit& editor) override;
    // The room of the lidar record (the room the last scan started from).
    const std::weak_ptr<CRoom>& m_GetLidarRoom() const { return m_lidarRoom; }
    void m_SetLidarRoom(std::weak_ptr<CRoom> room) { m_lidarRoom = std::move(room); }

    // The wall chooser's targets stand for the whole plan while it is open.
    bool m_AddCustomLayerItems(CQVRBaseApp_Edit& editor, CClickList& list) override;
    // The wall chooser draws the floor in its own style while it is open.
    bool m_DrawCustomLayer(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing) override;

    // The open choice of a start wall; none when no choice is open.
    const std::shared_ptr<RoomCreatorChooseWalls>& m_GetWallChooser() const { return m_wallChooser; }
    void m_SetWallChooser(std::shared_ptr<RoomCreatorChooseWalls> chooser) { m_wallChooser = std::move(chooser); }

    // The creator running now, or null.
    const std::shared_ptr<roomcreator::RoomCreator>& m_GetRoomCreator() const { return m_roomCreator; }
    // Holds the creator in place of the one held before, which goes.
    void m_SetRoomCreator(std::shared_ptr<roomcreator::RoomCreator> creator);
    // The running creator's choice of top toolbar; nothing without one.
    void m_UpdateRoomCreatorToolbar(CQVRBaseApp_Edit& editor);

    roomcreator::RoomToolPanels& m_GetPanels() { return *m_panels; }
    void m_SetPanels(std::shared_ptr<roomcreator::RoomToolPanels> panels);

private:
    std::shared_ptr<roomcreator::RoomToolPanels> m_panels;
    // Actions hold the creator weakly; this is its only owner.
    std::shared_ptr<roomcreator::RoomCreator> m_roomCreator;
    std::shared_ptr<RoomCreatorChooseWalls> m_wallChooser;
    // Held while an entry runs, which may end the tool.
    std::shared_ptr<quickdraw::QuickDraw> m_quickDraw;
    std::weak_ptr<CRoom> m_lidarRoom;
};

} // namespace Tarvex::editor
