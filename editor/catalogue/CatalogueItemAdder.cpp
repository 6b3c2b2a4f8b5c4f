/*
 * Carries the addition of a catalogue item from the pressed button to the finished item on the
 * plan. A click or drag activates the button, and m_AddItemUsingSettings then stores the entry in
 * m_settings, which stays set while the addition runs. A queued StartGhostTracker shows a ghost
 * under the pointer; at release a throwaway probe item finds the wall, a real item is made there
 * and dragged on, and m_DropNewItem settles its measures and ends the addition. Queued actions
 * hold the adder weakly, so it must be owned by a shared_ptr.
 */
#include "editor/catalogue/CatalogueItemAdder.h"

#include <cstdlib>

#include "core/CMLine.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/FrameServices.h"
#include "editor/GhostTracker.h"
#include "editor/PointerEvents.h"
#include "editor/Tracker.h"
#include "editor/UiServices.h"
#include "editor/catalogue/CatalogueTools.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "ui/CppUIElement2.h"

namespace Tarvex::editor {

namespace {

// The first room of the current floor that is no cupboard; none when there
// is none.
std::shared_ptr<CRoom> FirstUsableRoom(CQVRBaseApp_Edit& editor)
{
    CQVRData* data = editor.m_GetData();
    const std::shared_ptr<CFloor> floor = data ? data->m_GetCurrentFloor() : nullptr;
    if (floor)
        for (const auto& room : floor->m_rooms)
            if (room && room->m_isCupboard == 0)
                return room;
    return {};
}

// The first wall in the list serves as the main wall; an empty result tells the caller that no
// probe can be made.
std::shared_ptr<CWall> MainWall(const std::shared_ptr<CRoom>& room)
{
    if (!room || room->m_walls.empty())
        return {};
    return room->m_walls.front();
}

// Both differences at most the distance.
bool WithinPixels(const CMPoint& a, const CMPoint& b, int64_t distance)
{
    // The area is a square, not a circle: with distance 3 a point 3 across and 3 down is still
    // within. Widening before subtracting keeps distant coordinates from overflowing.
    return std::llabs(int64_t(a.m_x) - b.m_x) <= distance && std::llabs(int64_t(a.m_y) - b.m_y) <= distance;
}

// The plan point of the pixel; the pixel itself while the mapping has no
// scale.
CMPoint PixelToPlan(CQVRBaseApp_Edit& editor, const CMPoint& pixel)
{
    CQVRData* data = editor.m_GetData();
    if (!data || data->m_mapping.m_scale == 0)
        return pixel;
    return data->m_mapping.m_ScreenToPlan(pixel);
}

// The reverse of PixelToPlan, with the same fallback: without data or scale the point comes back
// unchanged.
CMPoint PlanToPixel(CQVRBaseApp_Edit& editor, const CMPoint& plan)
{
    CQVRData* data = editor.m_GetData();
    if (!data || data->m_mapping.m_scale == 0)
        return plan;
    return data->m_mapping.m_PlanToScreen(plan);
}

// A view pan in progress is given up, as an addition starts from a button.
void CancelPan(AppState& state)
{
    state.m_panArmed = false;
    state.m_panMoved = false;
}

bool ShiftHeld(const AppState& state) { return (state.m_keyModifiers & 1) != 0; }

} // namespace

// ---- starting ---------------------------------------------------------------------------------

void CatalogueItemAdder::m_SetPressedButton(std::weak_ptr<CQVRObject> button, int32_t phase)
{
    // Held weakly, so the button may go away between the press and the start; m_StartFromButton
    // then finds nothing to activate.
    m_pressedButton = std::move(button);
    m_pressPhase = phase;
}

void CatalogueItemAdder::m_ForgetPressedButton()
{
    m_pressedButton.reset();
    m_pressPhase = 0;
    m_startedByDrag = false;
}

// Tells whether activating the button really began an addition. The activation itself reports
// nothing here, so the start counter, which m_AddItemUsingSettings raises, is compared before and
// after. A start that is only queued for later therefore counts as none.
bool CatalogueItemAdder::m_StartFromButton(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan)
{
    // The lock keeps the button alive while its own activation runs, even if that activation
    // removes it from the interface.
    const std::shared_ptr<CQVRObject> button = m_pressedButton.lock();
    auto* element = dynamic_cast<ui::CppUIElement2*>(button.get());
    if (!element)
        return false;
    const uint64_t starts = m_startCount;
    element->m_Activate(cycle, plan, pixel);
    return m_startCount != starts;
}

void CatalogueItemAdder::m_OnButtonClicked(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CancelPan(*editor.m_state);
    PointerEvents& pointer = editor.m_pointerEvents;
    pointer.m_pressState = PointerEvents::s_idle;
    pointer.m_pressPlanPoint = CMPoint();
    pointer.m_doubleClick = false;
    // Must be cleared before the button is activated, because m_AddItemUsingSettings reads it to
    // decide whether to show the toolbar.
    m_startedByDrag = false;
    // No ghost without an entry: a button that has gone, or whose entry the
    // catalogue lacks, starts nothing.
    if (!m_StartFromButton(cycle, pixel, plan) || !m_settings)
        return;
    // Without the mode flag the ghost appears at the click point straight away. With it, the ghost
    // is left to the distance test in m_AddItemUsingSettings.
    if (!editor.m_HasModeFlag()) {
        editor.m_QueueAction(std::make_shared<StartGhostTracker>(weak_from_this(), m_settings, plan));
        editor.m_WakeUp();
    }
}

// Called for pointer moves while the button is held. Small moves are ignored, the first larger one
// starts the addition, and later ones, now that m_settings is set, steer it as hovers. If the
// start fails, m_settings stays empty and the next move tries again.
void CatalogueItemAdder::m_OnDragFromButton(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    PointerEvents& pointer = editor.m_pointerEvents;
    if (WithinPixels(pixel, pointer.m_pressPixel, s_noMovePixels))
        return;
    if (m_settings) {
        pointer.m_OnMMHover(pixel, plan, cycle);
        // Runs a cycle at once so that the effect of the hover doesn't wait for the next regular
        // one.
        cycle.m_RunCycle();
        return;
    }
    CancelPan(*editor.m_state);
    pointer.m_pressPlanPoint = CMPoint();
    pointer.m_doubleClick = false;
    // Set before the activation so that m_AddItemUsingSettings leaves out the toolbar, which
    // belongs to additions begun by a click.
    m_startedByDrag = true;
    m_StartFromButton(cycle, pixel, plan);
}

void CatalogueItemAdder::m_AddItemUsingSettings(CQVRBaseApp_Edit& editor,
                                                const std::shared_ptr<NewItemSettings>& settings)
{
    // Returns before anything is touched, so a missing entry leaves an addition in progress as it
    // was.
    if (!settings)
        return;
    // This is the sign that m_StartFromButton looks for.
    ++m_startCount;
    m_settings = settings;
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    if (editor.m_state->m_tracker)
        editor.m_ClearTracker();
    // Forgets the measures of an earlier preview. Were m_lastOnSide to stay above 0, m_DropNewItem
    // would give the new item the position, size and depth of the previous one.
    m_lastOnSide = 0;
    m_lastWallId = -1;
    m_previewShown = false;
    editor.m_state->m_ClearHover();
    editor.m_GetClickList().m_Clear();
    editor.m_GetUiServices().m_ReleaseAddRoomHint(editor);

    if (!m_startedByDrag) {
        if (CataloguePanels* panels = m_tools.m_GetPanels())
            if (std::shared_ptr<FramePanel> toolbar = panels->m_MakeAddItemToolbar(editor, settings->m_hints))
                if (FrameUi* ui = editor.m_GetUiServices().m_GetUi(editor))
                    ui->topToolbar = std::move(toolbar);
        InvalidateWholeView(editor);
    }

    const PointerEvents& pointer = editor.m_pointerEvents;
    // Asks for a move of at least s_ghostStartPixels across or down since the press, hence the
    // minus 1 in an inclusive test. An addition by shortcut has no such press to move away from
    // and skips it.
    if (!editor.m_state->m_addingByShortcut
        && WithinPixels(pointer.m_currentPixel, pointer.m_pressPixel, s_ghostStartPixels - 1))
        return;
    // Decides only for shortcuts: others have passed the same distance already. A shortcut under
    // the mode flag must still show that distance here.
    if (!m_IsReadyForGhost(editor))
        return;
    const CMPoint plan = PixelToPlan(editor, pointer.m_currentPixel);
    // The action takes its own hold on the settings, so it can still run after m_settings has been
    // reset or replaced.
    editor.m_QueueActionWithSource(std::make_shared<StartGhostTracker>(weak_from_this(), m_settings, plan),
                                   "ItemAdder::m_AddItemUsingSettings-StartGhostTracker");
    editor.m_WakeUp();
}

bool CatalogueItemAdder::m_IsReadyForGhost(CQVRBaseApp_Edit& editor) const
{
    if (!editor.m_HasModeFlag())
        return true;
    const PointerEvents& pointer = editor.m_pointerEvents;
    return !WithinPixels(pointer.m_currentPixel, pointer.m_pressPixel, s_ghostStartPixels - 1);
}

// Gives an empty pointer for empty settings, so the caller must check before queueing it.
std::shared_ptr<CAction> CatalogueItemAdder::m_MakeStartGhostTracker(const std::shared_ptr<NewItemSettings>& settings,
                                                                     const CMPoint& plan)
{
    if (!settings)
        return {};
    return std::make_shared<StartGhostTracker>(weak_from_this(), settings, plan);
}

bool CatalogueItemAdder::StartGhostTracker::RunAction(CurrentCycle& cycle)
{
    // An adder that has gone makes the action finish without effect; otherwise the lock keeps it
    // alive to the end of the run.
    const std::shared_ptr<CatalogueItemAdder> adder = m_adder.lock();
    if (!adder || !m_settings)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The settings are traced back to their catalogue id because the ghost's image is looked up by
    // id.
    const std::string id = FindCatalogueId(adder->m_tools.m_GetCatalogue(), m_settings.get());
    const int32_t image = adder->m_tools.m_GetImageIndex(id);
    adder->m_previewShown = false;
    auto ghost = std::make_shared<GhostTracker>(editor, m_settings, image);
    editor.m_SetTracker(ghost);
    InvalidateWholeView(editor);
    // Hovers once at the start point, after the tracker is set, so that the ghost has a position
    // before the pointer next moves.
    ghost->m_OnTrackerHover(cycle, m_start);
    if (FrameUi* ui = editor.m_GetUiServices().m_GetUi(editor))
        if (ui->topToolbar && ui->topToolbar->m_GetName() == "tt_main")
            ui->topToolbar.reset();
    return true;
}

// ---- the ghost's picture -------------------------------------------------------------------------

std::shared_ptr<CRoomItem> CatalogueItemAdder::m_CreateItem(CQVRBaseApp_Edit& editor,
                                                            const std::shared_ptr<CRoom>& room, const CMPoint& plan,
                                                            const NewItemSettings& settings)
{
    // No probe without a room and its main wall.
    const std::shared_ptr<CWall> wall = MainWall(room);
    // An empty result is not an error: m_PlaceNewItemAt takes it as no wall found and ends the
    // addition.
    if (!wall || !settings.m_creator)
        return {};
    return settings.m_creator->m_CreateItem(editor, room, wall, plan, settings.m_entrySubNumber, false,
                                            settings.m_text);
}

// Makes an item on the given wall for show and runs the full set-up on it, but doesn't add it to
// the room's items. What lasts is the record of its position, size and depth, which m_DropNewItem
// later copies to the placed item.
std::shared_ptr<CRoomItem> CatalogueItemAdder::m_CreatePreviewItem(CQVRBaseApp_Edit& editor,
                                                                   const std::shared_ptr<CWall>& wall,
                                                                   const CMPoint& plan)
{
    if (!wall || !m_settings || !m_settings->m_creator)
        return {};
    const std::shared_ptr<CRoom> room = wall->m_GetRoom();
    const std::shared_ptr<CRoomItem> item = m_settings->m_creator->m_CreateItem(
        editor, room, wall, plan, m_settings->m_entrySubNumber, false, m_settings->m_text);
    if (!item)
        return {};
    AppState& state = *editor.m_state;
    // Marks an addition for the time of the set-up; it is cleared before returning, so the flag
    // doesn't stay set between previews.
    state.m_addingItem = true;
    item->m_onSide = wall->m_GetLine().m_DistanceAlong(plan);
    editor.m_pointerEvents.m_pressPlanPoint = plan;
    GetItemEditor(editor, *item).m_SetupNewItem(editor, item, m_settings, plan);
    // Lets m_PlaceNewItemAt look for a wall even when the mode flag is off.
    m_previewShown = true;
    // Read after the set-up, which works on the item and may change the values given above.
    m_lastOnSide = item->m_onSide;
    m_lastSize = item->m_size;
    m_lastDepth = item->m_depth;
    state.m_addingItem = false;
    return item;
}

// ---- placing ------------------------------------------------------------------------------------

PlacedItem CatalogueItemAdder::m_PlaceNewItemAt(CQVRBaseApp_Edit& editor, const CMPoint& pixel, const CMPoint& plan,
                                                const std::shared_ptr<NewItemSettings>& settings)
{
    CQVRData* data = editor.m_GetData();
    std::shared_ptr<CWall> found;
    std::shared_ptr<CRoomItem> probe;
    if (data && settings) {
        // Without a room that is no cupboard no probe is made, and the press
        // ends the addition.
        probe = m_CreateItem(editor, FirstUsableRoom(editor), plan, *settings);
        // With neither the mode flag nor a preview, no wall is sought and the addition ends below,
        // even though a probe exists.
        if (probe && (editor.m_HasModeFlag() || m_previewShown)) {
            const CQVRMapping mapping = data->m_mapping;
            found = GetItemEditor(editor, *probe).m_FindWallAt(editor, *probe, data->m_GetCurrentRoom(), mapping,
                                                                plan, pixel);
        }
    }
    if (found) {
        // A wall was found but may still refuse the item. The addition then goes on with its
        // settings kept, unlike the case without a wall, which ends it.
        PlacedItem result = m_PutItemOnWall(editor, *probe, found, plan, settings);
        if (result.placed)
            m_StartNewItemDrag(editor, result.item, plan, settings);
        return result;
    }
    m_EndAddition(editor);
    m_lastWallId = -1;
    return {};
}

// Makes the real item on the wall and adds it to the room. The probe is only asked whether it is a
// wall item; it is not placed itself. Failures after the first check ask for a redraw and report
// nothing placed.
PlacedItem CatalogueItemAdder::m_PutItemOnWall(CQVRBaseApp_Edit& editor, const CRoomItem& probe,
                                               const std::shared_ptr<CWall>& wall, const CMPoint& plan,
                                               const std::shared_ptr<NewItemSettings>& settings)
{
    CQVRData* data = editor.m_GetData();
    const std::shared_ptr<CRoom> room = wall ? wall->m_GetRoom() : nullptr;
    if (!data || !room || !settings || !settings->m_creator)
        return {};
    for (const auto& roomWall : room->m_walls)
        if (roomWall)
            roomWall->m_mark = 0;
    const StandardThicknesses thicknesses = data->m_GetThicknesses();
    const int32_t position = wall->m_GetPositionWithTolerance(plan, thicknesses.internal);
    // Past either end only a wall item is refused: on a wall 3000 long, position 3050 turns away a
    // wall item and lets others through. Both 0 and the full length are accepted.
    if ((position < 0 || position > wall->m_GetLength()) && probe.m_IsWallItem()) {
        InvalidateWholeView(editor);
        return {};
    }
    const std::shared_ptr<CRoomItem> item = settings->m_creator->m_CreateItem(
        editor, room, wall, wall->m_GetPointAt(position), settings->m_entrySubNumber, true, settings->m_text);
    if (!item) {
        InvalidateWholeView(editor);
        return {};
    }
    item->m_onSide = position;
    item->m_SetDefaultSize();
    // From here the room shares ownership and the item is part of the plan, although its drag
    // hasn't begun. Ending the addition later doesn't take it out again.
    room->m_items.push_back(item);
    if (auto* door = dynamic_cast<CRoomItemDoor*>(item.get()))
        if (wall->m_IsPointBeyondThickness(plan, thicknesses))
            door->m_UpdateMainWallLink();
    return {true, item};
}

// Hands the item just placed to a tracker so that it follows the pointer until m_DropNewItem. Its
// text, parts, drawing and fit are brought up to date first, as it will be seen at once.
void CatalogueItemAdder::m_StartNewItemDrag(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                            const CMPoint& plan, const std::shared_ptr<NewItemSettings>& settings)
{
    AppState& state = *editor.m_state;
    editor.m_StartItemTracker(item, plan);
    state.m_addingItem = true;
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, *item);
    // Press point and current point are the same, so the settings are applied as for a drag that
    // hasn't moved.
    typeEditor.m_ApplySettingsText(editor, *item, plan, plan, ShiftHeld(state), settings);
    item->m_RebuildParts();
    typeEditor.m_RebuildDrawing(editor, item);
    if (CQVRData* data = editor.m_GetData())
        typeEditor.m_FitItemToWallUsingDefault(editor, *item, data->m_mapping, true);
    state.m_lastClickTime = static_cast<int32_t>(editor.m_GetTickCount());
    // Placing counts as a click on the item, recorded with its time.
    state.m_lastClickedItem = item;
    // Set once more so that the flag holds when the drag begins, whatever the steps above have
    // left in it.
    state.m_addingItem = true;
    editor.m_layers->m_main.m_SetChanged(0);
    editor.m_layers->m_main.m_SetChanged(2);
    editor.m_layers->m_overlay.m_prepare = true;
    editor.m_layers->m_overlay.m_repaint = true;
}

// The pressed button is forgotten only on success; after a failure it and its phase are kept.
bool CatalogueItemAdder::m_PlaceAtRelease(CQVRBaseApp_Edit& editor, const CMPoint& plan, const CMPoint& pixel)
{
    if (!m_PlaceNewItemAt(editor, pixel, plan, m_settings).placed)
        return false;
    m_pressedButton.reset();
    m_pressPhase = 0;
    return true;
}

// Finishes the item held by the tracker. The order matters: the drag's result is applied while
// m_settings still exists, then the recorded or attached measures, then the fit to the wall, and
// the tracker is cleared last.
void CatalogueItemAdder::m_DropNewItem(CurrentCycle& cycle, const CMPoint& press, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    AppState& state = *editor.m_state;
    // This copy keeps the tracker alive throughout, as its start position is still needed below.
    const std::shared_ptr<Tracker> tracker = state.m_tracker;
    const std::shared_ptr<CRoomItem> item
        = tracker ? std::dynamic_pointer_cast<CRoomItem>(tracker->m_GetTrackedObject()) : nullptr;
    CQVRData* data = editor.m_GetData();
    if (!item || !data) {
        // Nothing held: the addition ends with nothing placed.
        state.m_addingItem = false;
        m_EndAddition(editor);
        return;
    }
    // Left empty for items that aren't wall items; they skip the hiding of wall sizes further
    // down.
    const std::shared_ptr<CRoom> room = item->m_IsWallItem() ? item->m_GetRoom() : nullptr;
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, *item);
    const CQVRMapping& mapping = data->m_mapping;
    if (!editor.m_pointerEvents.m_doubleClick) {
        typeEditor.m_ApplySettingsText(editor, *item, press, plan, ShiftHeld(state), m_settings);
        typeEditor.m_OnDragEnded(editor, *item, tracker->m_GetStartPosition());
        // Under the mode flag, a release close to the press counts as a click rather than a drag,
        // so the item is set up afresh at that point.
        if (editor.m_HasModeFlag()
            && WithinPixels(PlanToPixel(editor, plan), editor.m_pointerEvents.m_pressPixel, s_noMovePixels))
            typeEditor.m_SetupNewItem(editor, item, m_settings, plan);
    }
    state.m_addingItem = false;
    m_settings.reset();
    // A preview's measures win over those the drag left: recorded values of 1200, 900 and 100
    // become the item's position, size and depth. Position 0 counts as no record, and then only an
    // item without a size is attached to a wall.
    if (m_lastOnSide > 0) {
        item->m_onSide = m_lastOnSide;
        item->m_size = m_lastSize;
        item->m_depth = m_lastDepth;
    } else if (item->m_size == 0) {
        typeEditor.m_AttachToWall(editor, item, room, mapping, true);
    }
    typeEditor.m_FitItemToWall(editor, *item, mapping);
    // Only 0 is turned into 1; another value already there is kept.
    if (room && room->m_hideWallSizes == 0)
        room->m_hideWallSizes = 1;
    typeEditor.m_OnMoved(cycle, item, true, press, plan);
    item->m_RebuildParts();
    editor.m_ClearTracker();
    editor.m_UpdateToolbarAndHint();
    InvalidateWholeView(editor);
}

// ---- ending -------------------------------------------------------------------------------------

void CatalogueItemAdder::m_EndAddition(CQVRBaseApp_Edit& editor)
{
    // Drops the settings first, so that no addition counts as running while the toolbar and hint
    // are updated.
    m_settings.reset();
    m_lastWallId = -1;
    editor.m_UpdateToolbarAndHint();
    editor.m_ClearTracker();
    InvalidateWholeView(editor);
}

std::shared_ptr<CAction> CatalogueItemAdder::m_MakeCancelAddingItem()
{
    return std::make_shared<CancelAddingItem>(weak_from_this());
}

bool CatalogueItemAdder::CancelAddingItem::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Only the settings need the adder; the tracker and the toolbar are cleared even when it has
    // gone.
    if (const std::shared_ptr<CatalogueItemAdder> adder = m_adder.lock())
        adder->m_settings.reset();
    editor.m_ClearTracker();
    editor.m_UpdateToolbarAndHint();
    return true;
}

} // namespace Tarvex::editor
