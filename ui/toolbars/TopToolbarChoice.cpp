/*
 * Keeps the top toolbar in step with the editor's state and supplies mode panels to the tools
 * below the toolbars. UpdateTopToolbar settles the current room first, then lets a running room
 * tool refresh its own panel, and otherwise compares the name of the toolbar on show with the one
 * the state calls for. The panel makers work in the other direction: InstallModePanels hands them
 * to the room and catalogue tools, which call them through their interfaces when they need a
 * panel.
 */
#include "ui/toolbars/TopToolbarChoice.h"

#include <string>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "ui/CQVRIfcUI.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"
#include "ui/toolbars/UITTModePanels.h"
#include "ui/toolbars/UITTNewFloor.h"
#include "ui/toolbars/UITTRoomDrawing.h"
#include "ui/toolbars/UITopToolbarCpp.h"

namespace Tarvex::editor::ui {

namespace {

// Feature switch 5: "keepScaleAfterQuickDraw" (also "fineTunePlusMinus").
constexpr std::size_t s_choiceKeepScaleSwitch = 5;
// Only recognised here, never made: UpdateTopToolbar leaves this toolbar up where it would
// otherwise put the main one.
constexpr const char* s_choiceAddressToolbarName = "UITopToolbarAddress";

// Null when the editor's room tool services are of another class, so each caller checks the
// result.
RoomTools* ChoiceRoomTools(CQVRBaseApp_Edit& app) { return dynamic_cast<RoomTools*>(&app.m_GetRoomToolServices()); }

void ChoiceMakeFirstRoomCurrent(CQVRBaseApp_Edit& app, CQVRData& plan, CFloor& floor)
{
    if (plan.m_GetCurrentRoom() || floor.m_rooms.empty())
        return;
    // The floor's room is a weak pointer, so lock() is empty both when none was set and when the
    // room is gone. The feature switch suppresses only this default; a room the floor still
    // remembers becomes current either way.
    if (!app.m_HasFeature(s_choiceKeepScaleSwitch) && !floor.m_currentRoom.lock())
        floor.m_currentRoom = floor.m_rooms.front();
    // Locked anew, because the default may just have been set, or may have been skipped and left
    // the pointer empty.
    if (const std::shared_ptr<CRoom> room = floor.m_currentRoom.lock())
        plan.m_SetCurrentRoom(room);
}

} // namespace

void UpdateTopToolbar(CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    if (plan == nullptr || !app.m_IsPlanOpen())
        return;
    const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor();
    // Not before the plan is prepared for drawing: a current room fixes the
    // view where the first fit puts it, and the window's own size is known
    // only by then.
    if (floor && plan->m_preparedForDrawing)
        ChoiceMakeFirstRoomCurrent(app, *plan, *floor);
    // Returns even when the room tools are not found, so the choice below never replaces the panel
    // of a running tool. The same holds for QuickDraw, which is asked second.
    if (app.m_IsRoomCreatorRunning()) {
        if (RoomTools* tools = ChoiceRoomTools(app))
            tools->m_UpdateRoomCreatorToolbar(app);
        return;
    }
    if (app.m_IsQuickDrawRunning()) {
        if (RoomTools* tools = ChoiceRoomTools(app))
            tools->m_UpdateQuickDrawToolbar(app);
        return;
    }
    // Tested after the running tools, so they still refresh their panels while the dialog is open,
    // and the current room has been settled by then.
    if (app.m_state->m_3dFlooringOpen)
        return;
    CQVRIfcUI* ui = GetEditorUi(app);
    if (ui == nullptr)
        return;
    // The toolbar on show is the frame's: a tool may have put one there of
    // its own.
    const FrameUi* frame = ui->m_GetUi(app);
    // Empty without a frame or a toolbar on it, which spares the comparisons below a null check.
    const std::string shown = frame && frame->topToolbar ? frame->topToolbar->m_GetName() : std::string();
    // Read only now, since ChoiceMakeFirstRoomCurrent may have changed it above.
    const std::shared_ptr<CRoom> room = plan->m_GetCurrentRoom();
    std::shared_ptr<CppUIMain2> wanted;
    // Each state is tested in the outer chain and the name inside its branch. Joined into one
    // condition, a compass panel already on show would fail the test, fall through to a later
    // branch and be replaced by another toolbar.
    if (app.m_state->m_editingCompass) {
        if (shown != s_compassPanelName)
            wanted = std::make_shared<UITTCompass>(app);
    } else if (app.m_IsEnergyViewOn()) {
        if (shown != s_energyViewPanelName)
            wanted = std::make_shared<UITTFloorViewEnergy>(app);
    } else if (floor && floor->m_rooms.empty()) {
        if (shown != s_emptyFloorPanelName)
            wanted = std::make_shared<UITTEmptyFloor>(app);
    } else if (room && room->m_checkSizesMode != 0) {
        if (shown != s_checkSizesPanelName)
            wanted = std::make_shared<UITTCheckSizes>(app, room);
    } else if (shown != s_mainToolbarName && shown != s_choiceAddressToolbarName) {
        // Also reached without a current floor, provided no earlier branch applies.
        wanted = std::make_shared<UITopToolbarCpp>(app);
    }
    // Still null when the right toolbar is on show, which then stays untouched.
    if (wanted)
        ui->m_ReplaceTopToolbar(app, std::move(wanted));
}

// ---- the panel makers ------------------------------------------------------------------------

std::shared_ptr<FramePanel> ToolbarRoomToolPanels::m_MakeRoomCreatorToolbar(CQVRBaseApp_Edit& editor,
                                                                            roomcreator::RoomCreator& creator,
                                                                            roomcreator::RoomCreatorToolbar toolbar)
{
    switch (toolbar) {
    case roomcreator::RoomCreatorToolbar::copyRoomBelow:
        return std::make_shared<UITTCopyRoomBelow>(editor, creator);
    case roomcreator::RoomCreatorToolbar::newFloorWallByWall:
        return std::make_shared<UITTNewFloorWallByWall>(editor, creator);
    case roomcreator::RoomCreatorToolbar::roomCreator:
        // Leaves the switch for the common return below, which also serves a value outside the
        // named ones.
        break;
    }
    return std::make_shared<UITTRoomCreator>(editor, creator);
}

std::shared_ptr<FramePanel>
ToolbarRoomToolPanels::m_MakeQuickDrawToolbar(CQVRBaseApp_Edit& editor, quickdraw::QuickDraw& quickDraw, bool newFloor)
{
    if (newFloor)
        return std::make_shared<UITTNewFloorQuickDraw>(editor, quickDraw);
    return std::make_shared<UITTQuickDraw>(editor, quickDraw);
}

std::shared_ptr<CAction> ToolbarRoomToolPanels::m_MakeConfirmAndCancelPlan(std::shared_ptr<CAction> followUp)
{
    // The caller passes no editor here, unlike in the other makers, which is why the class stores
    // a pointer to it. That editor must still exist when this is called.
    return std::make_shared<UIBottomToolbarCpp::ConfirmAndCancelPlan>(*m_app, std::move(followUp));
}

std::shared_ptr<FramePanel> ToolbarCataloguePanels::m_MakeAddItemToolbar(CQVRBaseApp_Edit& editor,
                                                                         const std::vector<std::string>& hints)
{
    return std::make_shared<UITTAddItem>(editor, hints);
}

void InstallModePanels(CQVRBaseApp_Edit& app)
{
    // The two tools are looked up separately, so the absence of one does not keep the panels from
    // the other. The makers go to the objects found now; services installed later would not have
    // them, so this has to follow their installation.
    if (RoomTools* tools = ChoiceRoomTools(app))
        tools->m_SetPanels(std::make_shared<ToolbarRoomToolPanels>(app));
    if (auto* catalogue = dynamic_cast<CatalogueTools*>(&app.m_GetCatalogueServices()))
        catalogue->m_SetPanels(std::make_shared<ToolbarCataloguePanels>());
}

} // namespace Tarvex::editor::ui
