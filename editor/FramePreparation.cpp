#include "editor/FramePreparation.h"

#include <cmath>
#include <cstdint>

#include "core/RealGeometry.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorView.h"
#include "editor/FrameServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/RoomPreparation.h"
#include "editor/RoomToolServices.h"
#include "editor/ToolbarServices.h"
#include "editor/Tracker.h"
#include "editor/UiServices.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex::editor {

namespace {

// The toolbars' sub-layer of the main layer.
constexpr int s_toolbarSubLayer = 5;

void BuildPanel(PrepareToDraw& prepare, CQVRBaseApp_Edit& app, FramePanel& panel, int first, int second, int third)
{
    panel.m_BuildUI(app, prepare, app.m_GetClientRect(), app.m_GetTextMeasurer(), first, second, third,
                    app.m_GetUiServices().m_GetScreenDpi(app));
}

std::shared_ptr<DrawDataForFloorInEditor> FloorDataFor(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor)
{
    if (!app.m_drawData || !floor)
        return {};
    return std::dynamic_pointer_cast<DrawDataForFloorInEditor>(app.m_drawData->m_GetDrawDataForFloor(floor));
}

void CheckNumberPad(CQVRBaseApp_Edit& app)
{
    FrameUi* ui = app.m_GetUiServices().m_GetUi(app);
    if (ui && ui->numberPad)
        app.m_GetUiServices().m_CheckNumberPad(app);
}

// The panel under the key, or a new one made and kept under it (with the
// second reference the toolkit holds) when there is none or it was made for
// another links mode.
std::shared_ptr<FramePanel> TakeLinksPanel(CQVRBaseApp_Edit& app, FrameUi& ui, int32_t key, const std::string& name,
                                           int32_t first, bool checkMode, int32_t mode)
{
    const auto found = ui.panels.find(key);
    std::shared_ptr<FramePanel> panel = found != ui.panels.end() ? found->second : nullptr;
    if (panel && (!checkMode || panel->m_GetLinksMode() == mode))
        return panel;
    panel = app.m_GetToolbarServices().m_MakeLinksPanel(app, name, 100, 44, first, 5);
    if (!panel)
        return panel;
    ui.panels[key] = panel;
    (key == FrameUi::s_bottomRightLinksKey ? ui.bottomRightLinks : ui.energyLinks) = panel;
    return panel;
}

// Whether the draw data holds a record of the (live) floor.
bool HasRecordOfFloor(const DrawDataInEditor& drawData, const CFloor* floor)
{
    if (!floor)
        return false;
    for (const auto& record : drawData.m_floors)
        if (record && record->m_floor.lock().get() == floor)
            return true;
    return false;
}

// A frame under a drag whose picture of the plan is held, asked for by the
// overlay alone (a drag move): the plan is neither prepared nor painted
// again, and every change of what the main layer shows sets its first flag,
// so the plan's draw data of the preparation before still stands for it.
// Only what the drag moves is prepared again; the tree and its item numbers
// are kept. Any first flag of the main layer, a plan or floor of its own, or
// the end of the drag (which drops the picture) makes the tree anew.
bool OnlyTheDragNeedsPreparing(const CQVRBaseApp_Edit& app, const CFloor* floor)
{
    return app.m_state->m_tracker && app.m_state->m_trackerDrawing && !app.m_layers->m_main.m_IsChanged1()
        && app.m_drawData && HasRecordOfFloor(*app.m_drawData, floor);
}

// The key of a full frame's preparation. A drag, a drawing tool and the
// compass edit read the rooms as they move or prepare only part of them; the
// energy view prepares every room but adds its own labels to the tree, so a
// plan-mode frame after it may keep its rooms (the record marks everything
// drawn when the view turns) but a frame in it keeps none.
PreparedFrameKey DescribePreparedFrame(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor)
{
    PreparedFrameKey key;
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return key;
    key.preparedEveryRoom = floor && !app.m_state->m_tracker && !app.m_state->m_trackerDrawing
        && !app.m_state->m_editingCompass && !app.m_IsRoomCreatorRunning() && !app.m_IsQuickDrawRunning();
    key.mayKeep = key.preparedEveryRoom && !app.m_IsEnergyViewOn();
    key.plan = app.m_GetDataShared();
    key.planAddress = app.m_GetDataShared().get();
    const std::shared_ptr<CRoom> room = plan->m_GetCurrentRoom();
    key.currentRoom = room;
    key.currentRoomAddress = room.get();
    key.client = app.m_GetClientRect();
    key.sizeFormat = plan->m_GetEditorSizeFormat();
    key.thicknesses = plan->m_GetThicknesses().m_Pack();
    key.preparedAt = plan->m_changes.m_Now();
    return key;
}

} // namespace

void FramePreparer::m_Prepare(CQVRBaseApp_Edit& app, Tracker& /*tracker*/,
                              const std::shared_ptr<DrawDataForFloorInEditor>& floorData)
{
    // While the picture beneath the drag is held, the plan is not prepared.
    if (app.m_state->m_trackerDrawing)
        return;
    PrepareFrameForMode(*this, app, app.m_GetTextMeasurer(), floorData);
}

void FramePreparer::m_PrepareElement(CQVRBaseApp_Edit& app, Tracker& tracker)
{
    if (app.m_drawData)
        tracker.m_PrepareDraw(app, app.m_IsEnergyViewOn(), *app.m_drawData);
}

bool IsAnyDialogOpen(CQVRBaseApp_Edit& app)
{
    FrameUi* ui = app.m_GetUiServices().m_GetUi(app);
    return (ui && !ui->dialogs.empty()) || app.m_IsDialogOpen();
}

void PrepareFrame(PrepareToDraw& prepare, CQVRBaseApp_Edit& app)
{
    CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer();
    const bool energyView = app.m_IsEnergyViewOn();
    app.m_EnsureCurrentRoom();
    CQVRData* plan = app.m_GetData();
    if (plan && app.m_IsPlanOpen() && OnlyTheDragNeedsPreparing(app, plan->m_GetCurrentFloor().get())) {
        const std::shared_ptr<Tracker> tracker = app.m_state->m_tracker;
        // The drag may move the plan beneath its picture without a mark: the
        // frame after it prepares every room again.
        if (auto* tree = dynamic_cast<DrawDataInEditor*>(app.m_drawData.get()))
            tree->m_preparedFor.preparedEveryRoom = false;
        prepare.m_PrepareElement(app, *tracker);
        return;
    }
    // The tree of the frame before, asked below whether its rooms may be kept.
    const std::shared_ptr<DrawDataInEditor> previous = std::dynamic_pointer_cast<DrawDataInEditor>(app.m_drawData);
    app.m_drawData.reset();

    if (!plan || !app.m_IsPlanOpen()) {
        PrepareToolbarsAndLinks(prepare, app, 0);
        PrepareDialogs(prepare, app, 0);
        if (app.m_itemMenu)
            app.m_PrepareItemMenu();
        return;
    }

    const auto tree = std::make_shared<DrawDataInEditor>(*plan);
    app.m_drawData = tree;
    const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor();
    // Another floor, scale, place or the energy view changes everything drawn.
    plan->m_changes.m_NoteView(floor, plan->m_mapping, energyView);
    tree->m_preparedFor = DescribePreparedFrame(app, floor);
    if (previous && previous->m_preparedFor.m_Allows(tree->m_preparedFor)) {
        tree->m_keepRoomsUnchangedSince = previous->m_preparedFor.preparedAt;
        tree->m_frameBefore = previous;
        if (floor)
            tree->m_keptRooms.reserve(floor->m_rooms.size());
    }
    const std::shared_ptr<DrawDataForFloorInEditor> floorData = FloorDataFor(app, floor);

    // The tracker may end while it prepares; keep it for the two calls.
    if (const std::shared_ptr<Tracker> tracker = app.m_state->m_tracker) {
        prepare.m_Prepare(app, *tracker, floorData);
        prepare.m_PrepareElement(app, *tracker);
        return;
    }
    if (energyView && floor && !floor->m_heatLossMesh)
        floor->m_UpdateHeatLossMesh();
    PrepareFrameForMode(prepare, app, measurer, floorData);
    tree->m_frameBefore.reset();
}

void PrepareFloorForImage(CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return;
    plan->m_SetCurrentRoom(nullptr);
    app.m_drawData = std::make_shared<DrawDataInEditor>(*plan);
    app.m_PreparePlanFloor(FloorDataFor(app, plan->m_GetCurrentFloor()));
}

void PrepareFrameForMode(PrepareToDraw& prepare, CQVRBaseApp_Edit& app, CQVRDrawTextMeasurer* /*measurer*/,
                         const std::shared_ptr<DrawDataForFloorInEditor>& floorData)
{
    const bool energyView = app.m_IsEnergyViewOn();
    if (app.m_state->m_editingCompass) {
        PrepareCompassEditing(prepare, app);
    } else if (energyView) {
        if (floorData)
            app.m_PrepareEnergyView(*floorData);
        PrepareToolbarsAndLinks(prepare, app, 1);
        CheckNumberPad(app);
        PrepareDialogs(prepare, app, 1);
    } else if (app.m_IsRoomCreatorRunning()) {
        PrepareRoomCreator(prepare, app);
    } else if (app.m_IsQuickDrawRunning()) {
        PrepareToolbarsAndLinks(prepare, app, 0);
        app.m_GetRoomToolServices().m_PrepareQuickDraw(app);
    } else {
        app.m_PreparePlanFloor(floorData);
        PrepareToolbarsAndLinks(prepare, app, 0);
        PrepareDialogs(prepare, app, 0);
        CheckNumberPad(app);
    }

    // In every mode: the dialogs (a second time in the energy view and in
    // plan mode), the item menu and the label of its automatic room.
    PrepareDialogs(prepare, app, energyView ? 1 : 0);

    if (!app.m_itemMenu)
        return;
    app.m_PrepareItemMenu();
    const std::shared_ptr<AutoRoom> offer = app.m_state->m_menuAutoRoom;
    CQVRData* plan = app.m_GetData();
    if (!app.m_itemMenu || !offer || !plan)
        return;
    const CRealPoint pixel = plan->m_mapping.m_PlanToScreenReal(offer->m_labelPoint);
    const double x = std::round(pixel.m_x);
    const double y = std::round(pixel.m_y);
    const CMRect menu = app.m_GetItemMenuServices().m_GetItemMenuRect(app);
    if (x >= menu.m_left && x < menu.m_right && y >= menu.m_top && y < menu.m_bottom)
        offer->m_labelPoint = FindAutoRoomLabelPoint(app, menu);
}

void PrepareToolbarsAndLinks(PrepareToDraw& prepare, CQVRBaseApp_Edit& app, int flag)
{
    FrameUi* ui = app.m_GetUiServices().m_GetUi(app);
    if (!ui)
        return;
    LayerMain::SubLayer& toolbars = app.m_layers->m_main.m_subLayers[s_toolbarSubLayer];
    if (toolbars.prepare) {
        if (ui->bottomToolbar) {
            BuildPanel(prepare, app, *ui->bottomToolbar, 0, 1, flag);
            if (app.m_GetUiServices().m_ShowBottomRightLinks(app))
                if (const auto links
                    = TakeLinksPanel(app, *ui, FrameUi::s_bottomRightLinksKey, "UIBottomRightLinks", 2, false, 0))
                    BuildPanel(prepare, app, *links, 0, 1, flag);
            const int32_t mode = app.m_GetUiServices().m_GetEpcLinksMode(app);
            if (mode != 0)
                if (const auto links = TakeLinksPanel(app, *ui, FrameUi::s_energyLinksKey, "UIEpcLinks", 0, true, mode))
                    BuildPanel(prepare, app, *links, 0, 1, flag);
        }
        if (ui->topToolbar)
            BuildPanel(prepare, app, *ui->topToolbar, 0, 1, flag);
        if (ui->numberPad && ui->topToolbar && ui->bottomToolbar)
            BuildPanel(prepare, app, *ui->numberPad, 0, 1, flag);
        toolbars.prepare = false;
    }
    if (ui->addRoomHint)
        BuildPanel(prepare, app, *ui->addRoomHint, 0, 1, flag);
}

std::vector<std::shared_ptr<FramePanel>> CollectDialogsToPrepare(CQVRBaseApp_Edit& app)
{
    std::vector<std::shared_ptr<FramePanel>> kept;
    FrameUi* ui = app.m_GetUiServices().m_GetUi(app);
    if (!ui)
        return kept;
    std::vector<CMRect> seen;
    for (auto it = ui->dialogs.rbegin(); it != ui->dialogs.rend(); ++it) {
        const std::shared_ptr<FramePanel>& dialog = *it;
        if (!dialog)
            continue;
        if (dialog->m_IsOpaque()) {
            const CMRect rect = dialog->m_GetScreenRect();
            bool covered = false;
            if (!rect.m_IsEmpty())
                for (const CMRect& above : seen)
                    if (rect.m_left >= above.m_left && rect.m_top >= above.m_top && rect.m_right <= above.m_right
                        && rect.m_bottom <= above.m_bottom) {
                        covered = true;
                        break;
                    }
            seen.push_back(rect);
            if (covered)
                continue;
        }
        kept.push_back(dialog);
    }
    return kept;
}

void PrepareDialogs(PrepareToDraw& prepare, CQVRBaseApp_Edit& app, int flag)
{
    for (const auto& dialog : CollectDialogsToPrepare(app))
        BuildPanel(prepare, app, *dialog, 1, 1, flag);
}

CRealPoint FindAutoRoomLabelPoint(CQVRBaseApp_Edit& app, const CMRect& menuRect)
{
    const std::shared_ptr<AutoRoom> offer = app.m_state->m_menuAutoRoom;
    CQVRData* plan = app.m_GetData();
    if (!offer)
        return CRealPoint();
    if (!plan)
        return offer->m_labelPoint;
    const int32_t cx = static_cast<int32_t>((int64_t(menuRect.m_left) + menuRect.m_right) / 2);
    const int32_t cy = static_cast<int32_t>((int64_t(menuRect.m_top) + menuRect.m_bottom) / 2);
    const CMPoint candidates[] = {
        CMPoint(cx, menuRect.m_top - 30),
        CMPoint(cx, menuRect.m_bottom + 30),
        CMPoint(menuRect.m_right + 30, cy),
        CMPoint(menuRect.m_left - 30, cy),
    };
    for (const CMPoint& pixel : candidates) {
        const CRealPoint point = plan->m_mapping.m_ScreenToPlanReal(pixel);
        if (IsPointInRealPolygon(offer->m_outline, point))
            return point;
    }
    return offer->m_labelPoint;
}

void PrepareCompassEditing(PrepareToDraw& prepare, CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    const bool energyView = app.m_IsEnergyViewOn();
    const std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    const std::shared_ptr<DrawDataForFloorInEditor> floorData = FloorDataFor(app, floor);
    if (floor && floorData) {
        app.m_RefreshStairsReachingFloor(*floor);
        app.m_PrepareAllRooms(*floorData, *floor, energyView);
    }
    PrepareToolbarsAndLinks(prepare, app, energyView ? 1 : 0);

    FrameUi* ui = app.m_GetUiServices().m_GetUi(app);
    if (!ui || !ui->editedCompass || !app.m_drawData)
        return;
    app.m_drawData->m_extraItem = std::make_shared<DrawDataForItem>(ui->editedCompass);
    app.m_GetItemEditorServices().m_PrepareItem(app, app.m_drawData->m_extraItem, ui->editedCompass, energyView, 1);
}

void PrepareRoomCreator(PrepareToDraw& prepare, CQVRBaseApp_Edit& app)
{
    PrepareToolbarsAndLinks(prepare, app, 0);
    if (app.m_GetRoomToolServices().m_GetRoomCreatorStep(app) == -1)
        CheckNumberPad(app);
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return;
    const auto floorData = FloorDataFor(app, plan->m_GetCurrentFloor());
    app.m_GetRoomToolServices().m_PrepareRoomCreatorDraw(app, floorData.get(), plan->m_mapping, !IsAnyDialogOpen(app));
}

} // namespace Tarvex::editor

using Tarvex::editor::FrameServices;

void CQVRBaseApp_Edit::m_EnsureCurrentRoom()
{
    if (!m_IsPlanOpen())
        return;
    const std::shared_ptr<CFloor> floor = m_data->m_GetCurrentFloor();
    if (!floor || floor->m_rooms.empty())
        return;
    if (!floor->m_currentRoom.lock())
        floor->m_currentRoom = floor->m_rooms.front();
    if (!m_data->m_GetCurrentRoom())
        if (const std::shared_ptr<CRoom> room = floor->m_currentRoom.lock())
            m_data->m_SetCurrentRoom(room);
}

void CQVRBaseApp_Edit::m_PrepareItemMenu()
{
    if (!m_GetItemMenuServices().m_IsItemMenuValid(*this)) {
        m_itemMenu.reset();
        return;
    }
    if (m_GetItemMenuServices().m_GetItemMenuRowCount(*this) >= 1)
        m_GetItemMenuServices().m_LayoutItemMenu(*this);
}

void CQVRBaseApp_Edit::m_PreparePlanFloor(const std::shared_ptr<Tarvex::editor::DrawDataForFloorInEditor>& floorData)
{
    CQVRData* plan = m_GetData();
    const std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor || !floorData)
        return;
    // The current floor's preparation below prepares every room's items
    // again after the stairs reaching the floor are refreshed. Without such
    // stairs nothing changes the items between the two passes (an item's
    // drawing is kept once made and its parts are rebuilt from the plan), so
    // the rooms' pass leaves the items to it.
    const bool itemsPreparedLater
        = !floor->m_rooms.empty() && plan->m_GetStairsReachingFloor(floor.get()).empty();
    Tarvex::editor::EditorRoomDrawingPreparer preparer(*this, !itemsPreparedLater);
    // Preparing the rooms placed every wall's drawing corners.
    const bool wallsPlaced = floor->m_PrepareRoomsForDrawing(preparer);
    if (!floor->m_rooms.empty()) {
        m_PrepareFloorTitle(*floor, false, *floorData);
        m_PrepareCurrentFloor(*floorData, wallsPlaced);
    } else {
        m_PrepareAllRooms(*floorData, *floor, false);
    }
    if (m_IsRoomCreatorRunning() || m_IsQuickDrawRunning())
        return;
    if (plan->m_GetMainFloor() != floor || !plan->m_compass || !m_drawData)
        return;
    if (!m_drawData->m_extraItem)
        m_drawData->m_extraItem = std::make_shared<Tarvex::DrawDataForItem>(plan->m_compass);
    m_GetItemEditorServices().m_PrepareItem(*this, m_drawData->m_extraItem, plan->m_compass, m_IsEnergyViewOn(), 1);
}
