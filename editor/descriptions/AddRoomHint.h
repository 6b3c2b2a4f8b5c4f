#pragma once

// The panel at the right of the plan, under the top toolbar, that offers the
// ways of drawing a room while the floor invites one: QuickDraw, wall by
// wall and, where lidar is allowed, a lidar scan. Either two image buttons
// or, with "showNewAddRoomButtons" or "allowLidar", a titled panel of
// coloured buttons (captions in fixed English). It builds its widgets once.

#include <memory>

#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor::ui {

class UIHintAddRoom : public CppUIMain2 {
public:
    explicit UIHintAddRoom(CQVRBaseApp_Edit& app);

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The widgets of the design the editor's switches choose; nothing
    // without a top toolbar or when they are there already.
    void m_BuildWidgets(CQVRBaseApp_Edit& app);

    // Chooses walls to draw a room on; the hint goes.
    class OpenWallByWall : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OpenLidar : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// The maker the UI object calls for the hint.
std::shared_ptr<CppUIMain2> MakeAddRoomHint(CQVRBaseApp_Edit& app);
// Gives the editor's UI object the maker; nothing without the toolkit's UI.
void InstallAddRoomHint(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
