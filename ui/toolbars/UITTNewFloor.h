#pragma once

// The drawing panels of a still empty floor of a plan with several floors
// (both named "UITTRoomAdderNewFloor"): besides the drawing commands they
// offer to start the floor from its neighbouring floor towards the main
// floor, the whole floor at once or room by room.

#include <memory>

#include "ui/toolbars/UITTRoomDrawing.h"

namespace Tarvex::editor::ui {

inline constexpr const char* s_newFloorPanelName = "UITTRoomAdderNewFloor";

// Copies every copyable room of the reference floor onto the current floor
// in one undo step "Create room" (nothing, and no step, without a reference
// floor); the last room copied becomes current. The tool is ended after.
void CopyWholeFloorToCurrent(CQVRBaseApp_Edit& app);
// Ends the running drawing tool and the number pad and starts a room
// creator that copies the rooms the user taps.
void CopyOneOrMoreRoomsToCurrent(CQVRBaseApp_Edit& app);

// QuickDraw on an empty floor: rebuilt with QuickDraw's hint whenever the
// toolkit rebuilds it; as wide as its texts.
class UITTNewFloorQuickDraw : public TopPanel {
public:
    UITTNewFloorQuickDraw(CQVRBaseApp_Edit& app, quickdraw::QuickDraw& quickDraw);
    ~UITTNewFloorQuickDraw() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_Build(CQVRBaseApp_Edit& app);

    quickdraw::QuickDraw* m_quickDraw = nullptr;
    std::weak_ptr<quickdraw::QuickDraw> m_quickDrawRef;

    class CopyWholeFloor : public QuickDrawPanelAction {
    public:
        using QuickDrawPanelAction::QuickDrawPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class CopyOneOrMoreRooms : public QuickDrawPanelAction {
    public:
        using QuickDrawPanelAction::QuickDrawPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class SwitchToLidar : public QuickDrawPanelAction {
    public:
        using QuickDrawPanelAction::QuickDrawPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
    };
    class SwitchToWallByWall : public QuickDrawPanelAction {
    public:
        using QuickDrawPanelAction::QuickDrawPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class Cancel : public QuickDrawPanelAction {
    public:
        using QuickDrawPanelAction::QuickDrawPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// The room creator on an empty floor before its first corner: fixed
// columns, 650 pixels wide whatever the language; no LiDAR link.
class UITTNewFloorWallByWall : public TopPanel {
public:
    UITTNewFloorWallByWall(CQVRBaseApp_Edit& app, roomcreator::RoomCreator& creator);
    ~UITTNewFloorWallByWall() override;

    roomcreator::RoomCreator* m_creator = nullptr;
    std::weak_ptr<roomcreator::RoomCreator> m_creatorRef;

    class CopyWholeFloor : public RoomCreatorPanelAction {
    public:
        using RoomCreatorPanelAction::RoomCreatorPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class CopyOneOrMoreRooms : public RoomCreatorPanelAction {
    public:
        using RoomCreatorPanelAction::RoomCreatorPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class SwitchToQuickDraw : public RoomCreatorPanelAction {
    public:
        using RoomCreatorPanelAction::RoomCreatorPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Esc: queues CloseWallbyWall; it never asks to cancel the plan.
    class Cancel : public RoomCreatorPanelAction {
    public:
        using RoomCreatorPanelAction::RoomCreatorPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
    class CloseWallbyWall : public RoomCreatorPanelAction {
    public:
        using RoomCreatorPanelAction::RoomCreatorPanelAction;
        bool RunAction(CurrentCycle& cycle) override;
    };
};

} // namespace Tarvex::editor::ui
