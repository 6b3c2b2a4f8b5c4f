/*
 * Forwards editor events, drawing and toolbar updates to the room tools that are running: the room
 * creator, the wall chooser's custom layer and QuickDraw. The tools are held in shared pointers
 * that may be null, and a forwarded call without its tool does nothing or returns an empty answer.
 * Where a tool's own code may close it, the pointer is first copied into a local so that the
 * object outlives the call. QuickDraw's input and drawing also pass through one check that ends
 * the tool once it no longer matches the plan. Starting a room from a wall or door either begins a
 * scan or installs a new room creator.
 */
#include "editor/rooms/RoomTools.h"

#include <utility>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/rooms/LidarRoom.h"
#include "editor/rooms/QuickDrawDraw.h"
#include "editor/rooms/QuickDrawFinish.h"
#include "editor/rooms/RoomCalculatorEditor.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "editor/rooms/RoomCreatorOnKey.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "mesh/Mesh.h"
#include "model/CQVRData.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex::editor {

RoomTools::RoomTools(std::shared_ptr<roomcreator::RoomToolPanels> panels) { m_SetPanels(std::move(panels)); }

RoomTools::~RoomTools() = default;

// A null argument is replaced by a default RoomToolPanels, so that the toolbar methods can
// dereference m_panels without a test.
void RoomTools::m_SetPanels(std::shared_ptr<roomcreator::RoomToolPanels> panels)
{
    m_panels = panels ? std::move(panels) : std::make_shared<roomcreator::RoomToolPanels>();
}

bool RoomTools::m_IsRoomCreatorRunning(const CQVRBaseApp_Edit& /*editor*/) const { return m_roomCreator != nullptr; }

CMRect RoomTools::m_GetRoomCreatorBounds(CQVRBaseApp_Edit& /*editor*/)
{
    return m_roomCreator ? m_roomCreator->m_GetBounds() : CMRect();
}

// -1 stands for no running creator; otherwise the creator's drag mode is passed on unchanged.
int32_t RoomTools::m_GetRoomCreatorStep(CQVRBaseApp_Edit& /*editor*/)
{
    return m_roomCreator ? m_roomCreator->m_dragMode : -1;
}

void RoomTools::m_CloseRoomCreator(CQVRBaseApp_Edit& editor)
{
    // Held while it closes: the close clears this object's hold.
    if (const auto creator = m_roomCreator)
        roomcreator::RoomCreator::m_CloseRoomCreator(creator, editor);
}

// The local copy keeps the creator alive should the key close it. Without a creator the answer is
// false.
bool RoomTools::m_RoomCreatorOnKey(CurrentCycle& cycle, const KeyboardState& key)
{
    const auto creator = m_roomCreator;
    return creator && roomcreator::RoomCreatorOnKey::KeyUp(cycle.m_GetApp(), *creator, key);
}

std::unique_ptr<Tarvex::RoomCalculator> RoomTools::m_CreateRoomCalculator(CQVRBaseApp_Edit& editor)
{
    return std::make_unique<Tarvex::RoomCalculatorEditor>(editor);
}

void RoomTools::m_AddRoomCreatorItems(CQVRBaseApp_Edit& editor, CClickList& list)
{
    // The plan data is tested as well as the creator because the mapping passed on belongs to it.
    if (const auto creator = m_roomCreator; creator && editor.m_GetData())
        creator->m_AddClickItems(editor, list, editor.m_GetData()->m_mapping);
}

void RoomTools::m_OnRoomCreatorPointer(CQVRBaseApp_Edit& editor, const CMPoint& plan, double speed, uint32_t tick)
{
    if (const auto creator = m_roomCreator; creator && editor.m_GetData())
        creator->m_OnPointerMove(editor, editor.m_GetData()->m_mapping, plan, speed, tick);
}

void RoomTools::m_OnRoomCreatorEmptyClick(CQVRBaseApp_Edit& editor, const CMPoint& plan, const CMPoint& pixel)
{
    if (const auto creator = m_roomCreator)
        creator->m_OnPointerUp(editor, plan, pixel);
}

bool RoomTools::m_RoomCreatorWantsHoverRedraw(CQVRBaseApp_Edit& editor, const CMPoint& plan)
{
    const auto creator = m_roomCreator;
    CQVRData* data = editor.m_GetData();
    return creator && data && creator->m_IsNearLastCorner(data->m_mapping, plan, data->m_GetThicknesses().internal);
}

void RoomTools::m_UpdateRoomCreator(CQVRBaseApp_Edit& editor)
{
    const auto creator = m_roomCreator;
    CQVRData* data = editor.m_GetData();
    if (creator && data)
        creator->m_Update(editor, data->m_mapping, data->m_floors.empty(), data->m_GetThicknesses().internal);
}

void RoomTools::m_StartRoomCreatorFromScratch(CQVRBaseApp_Edit& editor) { StartRoomCreatorFromScratch(editor); }

void RoomTools::m_UndoLastCorner(CQVRBaseApp_Edit& editor)
{
    if (const auto creator = m_roomCreator)
        creator->m_UndoLastCorner(editor);
}

void RoomTools::m_PrepareRoomCreatorDraw(CQVRBaseApp_Edit& app, DrawDataForFloorInEditor* floorData,
                                         const CQVRMapping& mapping, bool noDialog)
{
    if (const auto creator = m_roomCreator)
        creator->m_PrepareForDrawing(app, floorData, mapping, noDialog);
}

void RoomTools::m_DrawRoomCreator(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer)
{
    if (const auto creator = m_roomCreator)
        creator->m_Draw(app, drawing, measurer, !app.m_IsDialogOpen());
}

bool RoomTools::m_AddCustomLayerItems(CQVRBaseApp_Edit& editor, CClickList& list)
{
    const auto chooser = m_wallChooser;
    return chooser && chooser->m_AddClickItems(editor, list);
}

bool RoomTools::m_DrawCustomLayer(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    const auto chooser = m_wallChooser;
    return chooser && chooser->m_DrawLayer(app, drawing);
}

// With m_lastRoomMethod at 2 a scan is started and no room creator is made. Otherwise
// RoomCreator::m_CreateFromWall makes one, and it is installed only if it is not null. The item
// menu is closed on both paths.
void RoomTools::m_StartRoomFromWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall, int32_t position,
                                    const std::shared_ptr<Tarvex::mesh::MeshEdge>& piece)
{
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    if (editor.m_state && editor.m_state->m_lastRoomMethod == 2) {
        // The scan starts from the room across the wall at the position.
        lidar::StartLidarAfterMessageFor(editor, wall ? wall->m_GetRoomOnOtherSideAt(position) : nullptr);
        return;
    }
    // The piece is optional and holds its section weakly, so the creator is given a null section
    // when there is no piece or its section is gone.
    const auto section = piece ? piece->m_wallSection.lock() : nullptr;
    if (auto creator
        = roomcreator::RoomCreator::m_CreateFromWall(editor, wall, position, section, editor.m_HasModeFlag()))
        InstallRoomCreator(editor, std::move(creator));
}

// Follows m_StartRoomFromWall, with the door passed on in place of a mesh piece's section. On the
// scan path the door is not used, only the wall and the position.
void RoomTools::m_StartRoomFromDoor(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall,
                                    const std::shared_ptr<CRoomItem>& door, int32_t position)
{
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    if (editor.m_state && editor.m_state->m_lastRoomMethod == 2) {
        lidar::StartLidarAfterMessageFor(editor, wall ? wall->m_GetRoomOnOtherSideAt(position) : nullptr);
        return;
    }
    if (auto creator = roomcreator::RoomCreator::m_CreateFromDoor(editor, wall, door, position, editor.m_HasModeFlag()))
        InstallRoomCreator(editor, std::move(creator));
}

void RoomTools::m_StartLidarAfterMessage(CQVRBaseApp_Edit& editor) { lidar::StartLidarAfterMessageFor(editor, {}); }

// Replaces this object's hold on the creator, and a null argument drops it. Ownership is shared,
// so a creator still held by a running call outlives the change.
void RoomTools::m_SetRoomCreator(std::shared_ptr<roomcreator::RoomCreator> creator)
{
    m_roomCreator = std::move(creator);
}

void RoomTools::m_UpdateRoomCreatorToolbar(CQVRBaseApp_Edit& editor)
{
    // The creator may be closed while its toolbar is made: keep it alive.
    if (const auto creator = m_roomCreator)
        creator->m_UpdateToolbar(editor, *m_panels);
}

// ---- QuickDraw ------------------------------------------------------------------------

namespace {

// The sub-layer of the main layer that holds the toolbars.
constexpr size_t kQuickDrawToolbarSubLayer = 5;

CRealPoint QuickDrawPlanPoint(const CMPoint& plan)
{
    return CRealPoint(static_cast<double>(plan.m_x), static_cast<double>(plan.m_y));
}

} // namespace

bool RoomTools::m_IsQuickDrawRunning(const CQVRBaseApp_Edit& /*editor*/) const { return m_quickDraw != nullptr; }

void RoomTools::m_StartQuickDraw(CQVRBaseApp_Edit& editor) { quickdraw::StartQuickDrawTool(editor); }

void RoomTools::m_CloseQuickDraw(CQVRBaseApp_Edit& editor) { quickdraw::CloseQuickDrawTool(editor); }

std::shared_ptr<CAction> RoomTools::m_MakeQuickDrawStart() { return std::make_shared<quickdraw::QuickDrawStart>(); }

// The gate for QuickDraw's pointer, key and drawing methods: hands out the tool only while it
// still matches the plan, and ends it otherwise. The returned pointer keeps the tool alive through
// the caller's handler, even if that handler ends it. m_UpdateQuickDrawToolbar reads m_quickDraw
// directly and does not make this check.
std::shared_ptr<quickdraw::QuickDraw> RoomTools::m_ActiveQuickDraw(CQVRBaseApp_Edit& editor)
{
    auto quickDraw = m_quickDraw;
    if (!quickDraw)
        return nullptr;
    if (!quickDraw->m_IsStillCurrent(editor)) {
        // The floor or its mesh changed under the tool: its pointers are
        // not touched again.
        quickdraw::EndQuickDrawTool(editor);
        return nullptr;
    }
    return quickDraw;
}

void RoomTools::m_QuickDrawPress(CQVRBaseApp_Edit& editor, const CMPoint& plan)
{
    if (const auto quickDraw = m_ActiveQuickDraw(editor))
        quickDraw->OnMouseDown(editor, QuickDrawPlanPoint(plan));
}

void RoomTools::m_QuickDrawDrag(CQVRBaseApp_Edit& editor, const CMPoint& plan)
{
    if (const auto quickDraw = m_ActiveQuickDraw(editor))
        quickDraw->OnMouseDrag(editor, QuickDrawPlanPoint(plan));
}

void RoomTools::m_QuickDrawHover(CQVRBaseApp_Edit& editor, const CMPoint& plan)
{
    if (const auto quickDraw = m_ActiveQuickDraw(editor))
        quickDraw->OnMouseMove(editor, QuickDrawPlanPoint(plan));
}

void RoomTools::m_QuickDrawRelease(CQVRBaseApp_Edit& editor, const CMPoint& plan)
{
    if (const auto quickDraw = m_ActiveQuickDraw(editor))
        quickDraw->OnMouseUp(editor, QuickDrawPlanPoint(plan));
}

// Returns false without passing the key on when no tool is running or when the check has just
// ended it.
bool RoomTools::m_QuickDrawOnKey(CurrentCycle& cycle, const KeyboardState& key)
{
    const auto quickDraw = m_ActiveQuickDraw(cycle.m_GetApp());
    return quickDraw && quickDraw->OnKey(cycle.m_GetApp(), key);
}

void RoomTools::m_PrepareQuickDraw(CQVRBaseApp_Edit& app)
{
    if (const auto quickDraw = m_ActiveQuickDraw(app))
        quickdraw::PrepareQuickDrawDrawData(app, *quickDraw);
}

void RoomTools::m_DrawQuickDraw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, bool /*noDialog*/)
{
    if (const auto quickDraw = m_ActiveQuickDraw(app)) {
        // m_pressed picks the drawing of a drag in progress over the hover drawing. The check
        // above runs on each draw, so a tool that no longer matches the plan is ended rather than
        // drawn.
        if (quickDraw->m_pressed)
            quickdraw::DrawQuickDrawDrag(app, *quickDraw, drawing);
        else
            quickdraw::DrawQuickDrawHover(app, *quickDraw, drawing);
    }
}

void RoomTools::m_UpdateQuickDrawToolbar(CQVRBaseApp_Edit& editor)
{
    const auto quickDraw = m_quickDraw;
    CQVRData* plan = editor.m_GetData();
    FrameUi* ui = editor.m_GetUiServices().m_GetUi(editor);
    if (!quickDraw || plan == nullptr || ui == nullptr)
        return;
    const auto floor = plan->m_GetCurrentFloor();
    // True when the plan has at least two floors and the current one has no rooms yet; an absent
    // current floor gives false.
    const bool newFloor = plan->m_floors.size() >= 2 && floor && floor->m_rooms.empty();
    std::shared_ptr<FramePanel> toolbar = m_panels->m_MakeQuickDrawToolbar(editor, *quickDraw, newFloor);
    // Toolbars are told apart by name: when one of the same name is already up, the new one is
    // discarded, so repeated calls do not clear the click list or prepare the layer again.
    if (!toolbar || (ui->topToolbar && ui->topToolbar->m_GetName() == toolbar->m_GetName()))
        return;
    // Marks the toolbar sub-layer to be prepared again, as its content is about to change.
    if (editor.m_layers)
        editor.m_layers->m_main.m_subLayers[kQuickDrawToolbarSubLayer].prepare = true;
    // Entries made for the old toolbar would otherwise outlast it, since the toolbar is replaced
    // next.
    editor.m_ClearClickList();
    ui->topToolbar = std::move(toolbar);
}

} // namespace Tarvex::editor
