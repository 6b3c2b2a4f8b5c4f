/*
 * Runs the drawing panels shown while QuickDraw or the room creator is active, and supplies the
 * checks that tie a panel to its tool. RoomTools holds the one running tool of each kind; a panel
 * keeps a weak reference, and a tool counts as held only if it is alive and still the one
 * RoomTools names. The links test this when they run, then queue a close followed by the start of
 * the next tool. Cancel asks about the whole plan when that plan is just one empty floor, and
 * otherwise only closes the tool.
 */
#include "ui/toolbars/UITTRoomDrawing.h"

#include <cmath>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/rooms/LidarRoom.h"
#include "editor/rooms/QuickDraw.h"
#include "editor/rooms/QuickDrawFinish.h"
#include "editor/rooms/RoomCreatorChooseWalls.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CppUIElement2.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace Tarvex::editor::ui {

namespace {

// Gives null when the app's services are not a RoomTools, so callers have to test the result
// before use.
RoomTools* RoomDrawingTools(CQVRBaseApp_Edit& app) { return dynamic_cast<RoomTools*>(&app.m_GetRoomToolServices()); }

// Shared by the LiDAR links of both panels here, so the room creator's link also reports under
// QuickDraw's name.
constexpr const char* s_roomDrawingLidarLabel = "UITTQuickDraw::SwitchToLidar::RunAction";

} // namespace

// Turns a plain pointer into a weak reference by comparing it with the QuickDraw that RoomTools
// owns; the pointer is never dereferenced. One that is not running gives an empty reference, which
// HeldQuickDraw later answers with null.
std::weak_ptr<quickdraw::QuickDraw> RunningQuickDraw(CQVRBaseApp_Edit& app, const quickdraw::QuickDraw* quickDraw)
{
    RoomTools* tools = RoomDrawingTools(app);
    if (tools == nullptr || quickDraw == nullptr || tools->m_GetQuickDraw().get() != quickDraw)
        return {};
    return tools->m_GetQuickDraw();
}

// Being alive is not enough. If a panel was made for QuickDraw A and RoomTools now runs B, A may
// still be kept alive elsewhere, yet the result is null, so an old panel cannot act on the new
// tool. The returned pointer keeps the tool alive while the caller uses it.
std::shared_ptr<quickdraw::QuickDraw> HeldQuickDraw(CQVRBaseApp_Edit& app,
                                                    const std::weak_ptr<quickdraw::QuickDraw>& quickDraw)
{
    RoomTools* tools = RoomDrawingTools(app);
    const std::shared_ptr<quickdraw::QuickDraw> held = quickDraw.lock();
    if (tools == nullptr || !held || tools->m_GetQuickDraw() != held)
        return nullptr;
    return held;
}

// The same two conditions as HeldQuickDraw, for the room creator.
std::shared_ptr<roomcreator::RoomCreator> HeldRoomCreator(CQVRBaseApp_Edit& app,
                                                          const std::weak_ptr<roomcreator::RoomCreator>& creator)
{
    RoomTools* tools = RoomDrawingTools(app);
    const std::shared_ptr<roomcreator::RoomCreator> held = creator.lock();
    if (tools == nullptr || !held || tools->m_GetRoomCreator() != held)
        return nullptr;
    return held;
}

// A QuickDraw that has ended counts as not idle, so links that depend on this are disabled as
// well.
bool QuickDrawPanelAction::m_IsIdle() const
{
    const std::shared_ptr<quickdraw::QuickDraw> quickDraw = m_Held();
    return quickDraw && !quickDraw->m_pressed;
}

// Does nothing once the QuickDraw is no longer held. The label goes with the close only, not with
// the question about the plan.
void CancelQuickDrawFromPanel(const QuickDrawPanelAction& action, const char* closeLabel)
{
    CQVRBaseApp_Edit& app = *action.m_app;
    if (!action.m_Held())
        return;
    if (PlanHasOneEmptyFloor(app.m_GetData()))
        QueuePanelAction(app, std::make_shared<UIBottomToolbarCpp::ConfirmAndCancelPlan>(app));
    else
        QueuePanelAction(app, std::make_shared<quickdraw::QuickDrawFinish::CloseQuickDraw>(), closeLabel);
}

// Has no tool of its own to check, as it is queued after QuickDraw's close. Without a RoomTools
// nothing is opened and the result is still true.
bool OpenWallByWall::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    if (RoomTools* tools = RoomDrawingTools(app)) {
        tools->m_SetWallChooser(std::make_shared<RoomCreatorChooseWalls>(app));
        app.m_SetPlanLayerChanged();
        InvalidateWholeView(app);
    }
    return true;
}

// ---- QuickDraw's panel --------------------------------------------------------------------------

UITTQuickDraw::UITTQuickDraw(CQVRBaseApp_Edit& app, quickdraw::QuickDraw& quickDraw)
    : TopPanel(app, s_quickDrawPanelName), m_quickDraw(&quickDraw), m_quickDrawRef(RunningQuickDraw(app, &quickDraw))
{
}

UITTQuickDraw::~UITTQuickDraw() = default;

// Build first, then layout: the build clears what the last layout arranged.
void UITTQuickDraw::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                              CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                              int /*dpi*/)
{
    m_Build(app);
    m_Layout(app);
}

void UITTQuickDraw::m_Build(CQVRBaseApp_Edit& app)
{
    m_ClearLayout();
    const Strings& strings = app.m_GetStringsTable();
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    MeasuredStrip strip(app, *this, *columns);
    const std::string fallback = strings.m_ClickHoldStartTypeSizes();
    // Looked up anew on each rebuild, so the hint follows the QuickDraw's state and falls back to
    // the fixed text once the tool has ended.
    const std::shared_ptr<quickdraw::QuickDraw> quickDraw = HeldQuickDraw(app, m_quickDrawRef);
    strip.m_AddText(quickDraw ? quickDraw->getToolbarHelpText(app, fallback) : fallback);
    strip.m_AddBullet();
    strip.m_AddSwitchGroup("Wall-by-Wall", strings.m_SwitchWallWall(),
                           std::make_shared<SwitchToWallByWall>(app, m_quickDrawRef),
                           std::make_shared<SwitchToLidar>(app, m_quickDrawRef));
    strip.m_AddLink(strings.m_Cancel(), std::make_shared<Cancel>(app, m_quickDrawRef));
    strip.m_Finish();
    // Follows the text size, rounded to the nearest whole number: a size of 13.6 gives 14 + 18 =
    // 32, plus the edge margin.
    m_root->m_fixedHeight
        = GetToolbarEdgeMargin(app) + static_cast<int32_t>(std::lround(m_GetNormalTextStyle().m_size)) + 18;
}

// Switching is held back during a press, so the tool is not closed in the middle of a drag; the
// device must support LiDAR too.
bool UITTQuickDraw::SwitchToLidar::IsEnabled() { return m_IsIdle() && DeviceSupportsLidar(*m_app); }

bool UITTQuickDraw::SwitchToLidar::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!m_Held())
        return true;
    QueuePanelAction(app, std::make_shared<quickdraw::QuickDrawFinish::CloseQuickDraw>(), s_roomDrawingLidarLabel);
    QueuePanelAction(app, std::make_shared<lidar::LidarRoom::StartLidarAfterMessage>(), s_roomDrawingLidarLabel);
    return true;
}

bool UITTQuickDraw::SwitchToWallByWall::IsEnabled() { return m_IsIdle(); }

bool UITTQuickDraw::SwitchToWallByWall::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!m_Held())
        return true;
    QueuePanelAction(app, std::make_shared<quickdraw::QuickDrawFinish::CloseQuickDraw>(),
                     "UITTQuickDraw::SwitchToWallByWall::RunAction-1");
    // A floor with rooms has walls to start from, so the wall chooser opens; an empty floor, a
    // missing floor or a missing plan leads to a creator from scratch. The choice is made now, at
    // the click, not when the queued action runs.
    const CQVRData* plan = app.m_GetData();
    const std::shared_ptr<CFloor> floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    std::shared_ptr<CAction> next;
    if (floor && !floor->m_rooms.empty())
        next = std::make_shared<OpenWallByWall>();
    else
        next = std::make_shared<WallByWallStart::StartRoomCreatorFromScratch>();
    QueuePanelAction(app, std::move(next), "UITTQuickDraw::SwitchToWallByWall::RunAction-2");
    app.m_UpdateTopToolbar();
    return true;
}

bool UITTQuickDraw::Cancel::RunAction(CurrentCycle& /*cycle*/)
{
    CancelQuickDrawFromPanel(*this, "UITTQuickDraw::Cancel::RunAction");
    return true;
}

// ---- the room creator's panel ----------------------------------------------------------------------

UITTRoomCreator::UITTRoomCreator(CQVRBaseApp_Edit& app, roomcreator::RoomCreator& creator)
    : TopPanel(app, s_roomCreatorPanelName, 450), m_creator(&creator), m_creatorRef(creator.weak_from_this())
{
    // Laid out once, since these texts do not change while corners are drawn. As weak_from_this is
    // used, the creator must already belong to a shared_ptr, or the links would find nothing held.
    const Strings& strings = app.m_GetStringsTable();
    const std::shared_ptr<CppUIColumnSet> columns = m_AddFrameRow(app);
    MeasuredStrip strip(app, *this, *columns);
    strip.m_AddLink(strings.m_UndoLastCorner(), std::make_shared<UndoLastCorner>(app, m_creatorRef));
    strip.m_AddBullet();
    strip.m_AddSwitchGroup("QuickDraw", strings.m_SwitchQuickDraw(),
                           std::make_shared<SwitchToQuickDraw>(app, m_creatorRef),
                           std::make_shared<SwitchToLidar>(app, m_creatorRef));
    strip.m_AddLink(strings.m_Cancel(), std::make_shared<Cancel>(app, m_creatorRef), 2, false, "Esc");
    strip.m_Finish();
}

UITTRoomCreator::~UITTRoomCreator() = default;

// Works on the creator directly instead of queueing, because the tool goes on running; the local
// shared pointer keeps it alive during the call.
bool UITTRoomCreator::UndoLastCorner::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<roomcreator::RoomCreator> creator = m_Held())
        creator->m_UndoLastCorner(cycle.m_GetApp());
    return true;
}

bool UITTRoomCreator::SwitchToLidar::IsEnabled() { return DeviceSupportsLidar(*m_app); }

bool UITTRoomCreator::SwitchToLidar::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<roomcreator::RoomCreator> creator = m_Held();
    if (!creator)
        return true;
    // Only the start carries the LiDAR label here, while QuickDraw's link puts it on both actions.
    QueuePanelAction(app, std::make_shared<roomcreator::RoomCreator::CloseRoomCreator>(creator));
    QueuePanelAction(app, std::make_shared<lidar::LidarRoom::StartLidarAfterMessage>(), s_roomDrawingLidarLabel);
    return true;
}

// The close is queued ahead of QuickDraw's start and names this creator, so the old tool is given
// up before the new one begins.
bool UITTRoomCreator::SwitchToQuickDraw::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<roomcreator::RoomCreator> creator = m_Held();
    if (!creator)
        return true;
    QueuePanelAction(app, std::make_shared<roomcreator::RoomCreator::CloseRoomCreator>(creator));
    QueuePanelAction(app, std::make_shared<quickdraw::QuickDrawStart>(),
                     "UITTRoomCreator::SwitchToQuickDraw::RunAction-2");
    return true;
}

bool UITTRoomCreator::Cancel::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<roomcreator::RoomCreator> creator = m_Held();
    if (!creator)
        return true;
    // The same choice as in CancelQuickDrawFromPanel, but here the label goes with the question
    // and the plain close has none.
    if (PlanHasOneEmptyFloor(app.m_GetData()))
        QueuePanelAction(app, std::make_shared<UIBottomToolbarCpp::ConfirmAndCancelPlan>(app),
                         "UITTRoomCreator::Cancel::RunAction");
    else
        QueuePanelAction(app, std::make_shared<roomcreator::RoomCreator::CloseRoomCreator>(creator));
    return true;
}

} // namespace Tarvex::editor::ui
