/*
 * Carries out the links of the two empty-floor panels and the two copy commands behind them. Each
 * panel keeps a weak reference to the drawing tool it was opened for and hands it to its links,
 * which act only while that tool is still held. The whole-floor copy changes the plan on the spot
 * and its link then ends the tool, while the room-by-room copy ends the tools first and queues the
 * copy mode of a new room creator. A switch to another tool queues a close and then a start.
 * QuickDraw's panel is rebuilt on each m_BuildUI, the room creator's is laid out once in its
 * constructor.
 */
#include "ui/toolbars/UITTNewFloor.h"

#include <cmath>
#include <string>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/UndoData.h"
#include "editor/items/RoomShapes.h"
#include "editor/rooms/LidarRoom.h"
#include "editor/rooms/QuickDraw.h"
#include "editor/rooms/QuickDrawFinish.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace Tarvex::editor::ui {

namespace {

constexpr const char* s_newFloorBulletImage = "bullet_small.png";

// Serves the fixed columns of UITTNewFloorWallByWall; QuickDraw's panel gets its bullets from the
// MeasuredStrip instead.
void NewFloorAddBullet(CppUIColumnSet& columns)
{
    columns.m_AddColumnWithPadding(0, 0, 2, 0, 0)->m_AddImage(s_newFloorBulletImage, 5, 5, 0, 0);
}

// The view after a whole-floor copy ended its tool.
void NewFloorAfterCopy(CQVRBaseApp_Edit& app)
{
    app.m_UpdateToolbarAndHint();
    InvalidateWholeView(app);
}

} // namespace

// ---- copying ----------------------------------------------------------------------------------

void CopyWholeFloorToCurrent(CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    if (plan == nullptr)
        return;
    // Read before dialogs are closed and rooms copied, so that m_SetCurrentRoom gets the state
    // from when the command began.
    const bool energyView = app.m_IsEnergyViewOn();
    // This comes before the search for a reference floor, so clicks and dialogs are cleared even
    // when there turns out to be nothing to copy from.
    app.m_ClearClickList();
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor();
    // A null current floor or a null reference floor ends the command here, before the plan is
    // touched or an undo step saved.
    const std::shared_ptr<CFloor> reference = floor ? plan->m_GetReferenceFloor(floor.get()) : nullptr;
    if (!reference)
        return;
    // The order of this loop decides the selection below, which takes the last entry of the
    // floor's list: with A, B and C copied in turn, C becomes current.
    for (const std::shared_ptr<CRoom>& room : GetRoomsToCopy(*reference))
        RoomEditor::m_CopyRoomToFloor(app, *floor, *room);
    // Called once after the loop, not per room, as it works on both floors as a whole.
    roomcreator::FinishRoomsCopiedToFloor(app, *plan, *floor, *reference, plan->m_mapping);
    app.m_RefreshPlan();
    // Nothing copyable leaves the floor empty and the current room as it was.
    if (!floor->m_rooms.empty() && floor->m_rooms.back())
        app.m_SetCurrentRoom(*plan, floor->m_rooms.back(), energyView);
    // A pending fit is carried out only now that the copies are on the floor; without one, no zoom
    // is asked for here.
    if (plan->m_fitPending)
        app.m_ZoomToFit(0, plan->m_fitOptions.m_resetZoom, plan->m_fitOptions.m_recomputeScale,
                        plan->m_fitOptions.m_noExtent);
    app.m_ClearImagePreviews();
    InvalidateWholeView(app);
    // The copies change the plan: marked changed, it is kept for recovery and
    // not closed without the question.
    plan->m_SetPlanChanged();
    // Saved once, after the loop and the selection, so five copied rooms are taken back together;
    // saving inside the loop would leave five steps.
    Undo::m_SaveUndo(app.m_undo, app, "Create room");
}

// Both kinds of tool are ended before the new creator starts, so that two never run side by side.
// From then on the links of the calling panel no longer find their tool held.
void CopyOneOrMoreRoomsToCurrent(CQVRBaseApp_Edit& app)
{
    auto* tools = dynamic_cast<RoomTools*>(&app.m_GetRoomToolServices());
    if (tools == nullptr)
        return;
    if (tools->m_GetRoomCreator())
        tools->m_CloseRoomCreator(app);
    tools->m_SetQuickDraw(nullptr);
    app.m_DeleteNumberPad();
    app.m_UpdateToolbarAndHint();
    // Skipped without a plan or a current room.
    if (CQVRData* plan = app.m_GetData())
        if (const std::shared_ptr<CRoom> room = plan->m_GetCurrentRoom())
            app.m_InitHypers(room);
    InvalidateWholeView(app);
    // The copy mode is queued for exactly the creator just made; if none could be started, nothing
    // is queued.
    if (const std::shared_ptr<roomcreator::RoomCreator> creator = StartRoomCreatorFromScratch(app))
        QueuePanelAction(app, std::make_shared<roomcreator::RoomCreator::CopyRoom>(creator));
}

// ---- QuickDraw's panel on an empty floor ----------------------------------------------------------

UITTNewFloorQuickDraw::UITTNewFloorQuickDraw(CQVRBaseApp_Edit& app, quickdraw::QuickDraw& quickDraw)
    : TopPanel(app, s_newFloorPanelName), m_quickDraw(&quickDraw), m_quickDrawRef(RunningQuickDraw(app, &quickDraw))
{
    // A first height only: m_Build replaces it with the same row height plus the toolbar's edge
    // margin.
    m_root->m_fixedHeight = s_panelRowHeight;
}

UITTNewFloorQuickDraw::~UITTNewFloorQuickDraw() = default;

// Only the app is used. The layout has to follow the build, because m_Build throws the previous
// layout away.
void UITTNewFloorQuickDraw::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                      CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                      int /*dpi*/)
{
    m_Build(app);
    m_Layout(app);
}

void UITTNewFloorQuickDraw::m_Build(CQVRBaseApp_Edit& app)
{
    // Without this, every rebuild would add one more row to those already there.
    m_ClearLayout();
    const Strings& strings = app.m_GetStringsTable();
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    MeasuredStrip strip(app, *this, *columns);
    const std::string fallback = strings.m_ClickStartTypeSizes();
    // The help text comes from the QuickDraw only while it is still the running one. Going through
    // the weak reference, not m_quickDraw, keeps a panel that outlives its tool from reading a
    // destroyed object; it shows the fallback.
    const std::shared_ptr<quickdraw::QuickDraw> quickDraw = HeldQuickDraw(app, m_quickDrawRef);
    strip.m_AddText(quickDraw ? quickDraw->getToolbarHelpText(app, fallback) : fallback);
    strip.m_AddBullet();
    strip.m_AddText(strings.m_CopyFloor());
    strip.m_AddLink(strings.m_WholeFloor(), std::make_shared<CopyWholeFloor>(app, m_quickDrawRef));
    strip.m_AddText(strings.m_Or());
    strip.m_AddLink(strings.m_ChooseRooms(), std::make_shared<CopyOneOrMoreRooms>(app, m_quickDrawRef));
    strip.m_AddBullet();
    strip.m_AddSwitchGroup("Wall-by-Wall", strings.m_SwitchWallWall(),
                           std::make_shared<SwitchToWallByWall>(app, m_quickDrawRef),
                           std::make_shared<SwitchToLidar>(app, m_quickDrawRef));
    strip.m_AddLink(strings.m_Cancel(), std::make_shared<Cancel>(app, m_quickDrawRef));
    strip.m_Finish();
    m_root->m_fixedHeight = GetToolbarEdgeMargin(app) + s_panelRowHeight;
}

// The close is queued whether or not the copy found a reference floor, so the link ends QuickDraw
// even when no room was copied.
bool UITTNewFloorQuickDraw::CopyWholeFloor::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!m_Held())
        return true;
    CopyWholeFloorToCurrent(app);
    QueuePanelAction(app, std::make_shared<quickdraw::QuickDrawFinish::CloseQuickDraw>());
    NewFloorAfterCopy(app);
    return true;
}

bool UITTNewFloorQuickDraw::CopyOneOrMoreRooms::RunAction(CurrentCycle& cycle)
{
    if (m_Held())
        CopyOneOrMoreRoomsToCurrent(cycle.m_GetApp());
    return true;
}

bool UITTNewFloorQuickDraw::SwitchToLidar::IsEnabled() { return DeviceSupportsLidar(*m_app); }

bool UITTNewFloorQuickDraw::SwitchToLidar::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!m_Held())
        return true;
    QueuePanelAction(app, std::make_shared<quickdraw::QuickDrawFinish::CloseQuickDraw>());
    // The label is the same text that the LiDAR links of UITTQuickDraw and UITTRoomCreator give.
    QueuePanelAction(app, std::make_shared<lidar::LidarRoom::StartLidarAfterMessage>(),
                     "UITTQuickDraw::SwitchToLidar::RunAction");
    app.m_UpdateTopToolbar();
    return true;
}

bool UITTNewFloorQuickDraw::SwitchToWallByWall::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!m_Held())
        return true;
    // Starts from scratch without looking at the floor's rooms, as this panel belongs to an empty
    // floor; the same link in UITTQuickDraw has to choose.
    QueuePanelAction(app, std::make_shared<quickdraw::QuickDrawFinish::CloseQuickDraw>());
    QueuePanelAction(app, std::make_shared<WallByWallStart::StartRoomCreatorFromScratch>());
    app.m_UpdateTopToolbar();
    return true;
}

bool UITTNewFloorQuickDraw::Cancel::RunAction(CurrentCycle& /*cycle*/)
{
    // The shared helper decides between asking about the whole plan and just closing QuickDraw;
    // null means that the close carries no label.
    CancelQuickDrawFromPanel(*this, nullptr);
    return true;
}

// ---- the room creator's panel on an empty floor ----------------------------------------------------

UITTNewFloorWallByWall::UITTNewFloorWallByWall(CQVRBaseApp_Edit& app, roomcreator::RoomCreator& creator)
    : TopPanel(app, s_newFloorPanelName), m_creator(&creator), m_creatorRef(creator.weak_from_this())
{
    // The creator must already be owned by a shared_ptr when the panel is made: otherwise
    // weak_from_this gives an empty reference and the links find no creator to act on.
    const Strings& strings = app.m_GetStringsTable();
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    columns->m_AddColumn(150)->m_AddTextCentred(strings.m_ChooseStartPoint2());
    NewFloorAddBullet(*columns);
    // The four texts inside take 64 + 67 + 16 + 85 = 232 of these 240, which leaves 8 for the
    // empty columns on both sides. A longer text needs its own column and this one widened
    // together.
    const std::shared_ptr<CppUIColumnSet> copy = columns->m_AddColumn(240)->m_AddColumnSet();
    copy->m_AddColumn(0);
    copy->m_AddColumn(64)->m_AddTextCentred(strings.m_CopyFloor());
    copy->m_AddColumn(67)->m_AddHyperlinkDefaultStyle(strings.m_WholeFloor(), 0, 0,
                                                      std::make_shared<CopyWholeFloor>(app, m_creatorRef));
    copy->m_AddColumn(16)->m_AddTextCentred(strings.m_Or());
    copy->m_AddColumn(85)->m_AddHyperlinkDefaultStyle(strings.m_ChooseRooms(), 0, 0,
                                                      std::make_shared<CopyOneOrMoreRooms>(app, m_creatorRef));
    copy->m_AddColumn(0);
    NewFloorAddBullet(*columns);
    columns->m_AddColumn(130)->m_AddHyperlinkDefaultStyle(strings.m_SwitchQuickDraw(), 0, 0,
                                                          std::make_shared<SwitchToQuickDraw>(app, m_creatorRef));
    NewFloorAddBullet(*columns);
    columns->m_AddColumn(40)->m_AddHyperlink(strings.m_Cancel(), m_GetLinkTextStyle(), 0, 0,
                                             std::make_shared<Cancel>(app, m_creatorRef), "Esc");
}

UITTNewFloorWallByWall::~UITTNewFloorWallByWall() = default;

// The shared pointer taken before the copy keeps the creator alive until it is closed. Unlike
// QuickDraw's link, this one closes the tool directly, so the toolbar is updated with the creator
// already gone.
bool UITTNewFloorWallByWall::CopyWholeFloor::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<roomcreator::RoomCreator> creator = m_Held();
    if (!creator)
        return true;
    CopyWholeFloorToCurrent(app);
    roomcreator::RoomCreator::m_CloseRoomCreator(creator, app);
    NewFloorAfterCopy(app);
    return true;
}

bool UITTNewFloorWallByWall::CopyOneOrMoreRooms::RunAction(CurrentCycle& cycle)
{
    if (m_Held())
        CopyOneOrMoreRoomsToCurrent(cycle.m_GetApp());
    return true;
}

bool UITTNewFloorWallByWall::SwitchToQuickDraw::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<roomcreator::RoomCreator> creator = m_Held();
    if (!creator)
        return true;
    // The close is given this very creator, so it does not depend on which tool is running when
    // the action is carried out.
    QueuePanelAction(app, std::make_shared<roomcreator::RoomCreator::CloseRoomCreator>(creator));
    QueuePanelAction(app, std::make_shared<quickdraw::QuickDrawStart>());
    return true;
}

bool UITTNewFloorWallByWall::Cancel::RunAction(CurrentCycle& cycle)
{
    if (m_Held())
        QueuePanelAction(cycle.m_GetApp(), std::make_shared<CloseWallbyWall>(*m_app, m_creator));
    return true;
}

// Checks the creator again, since it may have ended between the Cancel that queued this and now.
// The toolbar and hint are updated after the close, so they are chosen without the creator.
bool UITTNewFloorWallByWall::CloseWallbyWall::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<roomcreator::RoomCreator> creator = m_Held();
    if (!creator)
        return true;
    roomcreator::RoomCreator::m_CloseRoomCreator(creator, app);
    app.m_UpdateToolbarAndHint();
    InvalidateWholeView(app);
    return true;
}

} // namespace Tarvex::editor::ui
