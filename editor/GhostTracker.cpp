/*
 * Tracks a catalogue item from the hover to the release of the pointer. Each hover with plan data
 * recomputes m_ghostItem, and the drawing methods branch on it: with a ghost, the item's type
 * editor registers and draws it, otherwise the entry's icon is drawn at m_iconPoint. The release
 * does not read the ghost. It offers the point to the click targets first, then asks the item
 * adder afresh whether the item can be placed there.
 */
#include "editor/GhostTracker.h"

#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/ItemDragServices.h"
#include "editor/ToolbarServices.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

GhostTracker::GhostTracker(CQVRBaseApp_Edit& editor, const std::shared_ptr<NewItemSettings>& settings,
                           int32_t iconIndex)
    : m_editor(editor), m_iconIndex(iconIndex), m_settings(settings)
{
    // Without settings both numbers stay 0 and m_MakeGhostItem gives up at its first test, so the
    // tracker can then only show the icon.
    if (settings) {
        m_entryNumber = settings->m_entryNumber;
        m_entrySubNumber = settings->m_entrySubNumber;
    }
    m_heldBottomToolbar = editor.m_GetToolbarServices().m_TakeBottomToolbar(editor);
}

GhostTracker::~GhostTracker()
{
    // The toolbar goes back through m_editor, a plain reference, so the editor must outlive this
    // tracker. When nothing was taken there is nothing to give back.
    if (m_heldBottomToolbar)
        m_editor.m_GetToolbarServices().m_GiveBackBottomToolbar(m_editor, std::move(m_heldBottomToolbar));
}

bool GhostTracker::m_OnTrackerHover(CurrentCycle& cycle, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* data = editor.m_GetData();
    if (!data)
        return true;
    // The new item is made in the first room of the floor that is no
    // cupboard.
    std::shared_ptr<CRoom> room;
    // Without a floor, or with cupboards only, the room stays empty and is still passed on. The
    // wall search below uses the current room instead.
    if (const std::shared_ptr<CFloor> floor = data->m_GetCurrentFloor())
        for (const auto& candidate : floor->m_rooms)
            if (candidate && candidate->m_isCupboard == 0) {
                room = candidate;
                break;
            }
    const CMPoint pixel = data->m_mapping.m_PlanToScreen(plan);
    // This call serves only to find the wall: the item it creates is not handed back, and the
    // ghost that is shown is made separately by the adder below.
    const std::shared_ptr<CWall> wall = m_MakeGhostItem(editor, data->m_GetCurrentRoom(), plan, pixel, room);
    MarkDragOverlayChanged(editor);
    ItemAdder* adder = editor.m_GetCatalogueServices().m_GetItemAdder(editor);
    if (wall && adder)
        m_ghostItem = adder->m_MakeItemOnWall(editor, wall, plan);
    else
        m_ghostItem.reset();
    // Testing the ghost rather than the wall also covers an adder that returned no item for the
    // wall. While a ghost exists the icon point keeps its old value.
    if (!m_ghostItem)
        m_iconPoint = pixel;
    return true;
}

std::shared_ptr<CWall> GhostTracker::m_MakeGhostItem(CQVRBaseApp_Edit& editor,
                                                     const std::shared_ptr<CRoom>& currentRoom, const CMPoint& plan,
                                                     const CMPoint& pixel, const std::shared_ptr<CRoom>& room)
{
    if (m_entryNumber == s_iconOnlyEntry || !m_settings)
        return {};
    ItemAdder* adder = editor.m_GetCatalogueServices().m_GetItemAdder(editor);
    CQVRData* data = editor.m_GetData();
    if (!adder || !data)
        return {};
    // A trial item is needed because the wall search belongs to the item's type editor, and that
    // editor is looked up from an item.
    const std::shared_ptr<CRoomItem> item = adder->m_CreateItem(editor, room, plan, *m_settings);
    if (!item)
        return {};
    const CQVRMapping mapping = data->m_mapping;
    return GetItemEditor(editor, *item).m_FindWallAt(editor, *item, currentRoom, mapping, plan, pixel);
}

bool GhostTracker::OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const CMPoint pixel = mapping.m_PlanToScreen(plan);
    // A target under the pointer wins over the plan, because this test comes before the adder is
    // asked.
    if (editor.m_pointerEvents.m_ClickAt(cycle, pixel))
        return true;
    ItemAdder* adder = editor.m_GetCatalogueServices().m_GetItemAdder(editor);
    if (adder && adder->m_TryPlaceItem(editor, pixel, plan)) {
        adder->m_DropNewItem(cycle, plan, plan);
        return true;
    }
    // The cancel is queued, not run here. An adder that offers no cancel action leaves the queue
    // as it was.
    if (adder)
        if (std::shared_ptr<CAction> cancel = adder->m_MakeCancelAddingItem()) {
            editor.m_QueueActionWithSource(std::move(cancel),
                                           "GhostTracker::OnTrackerMouseUp-ItemAdder::CancelAddingItem");
            editor.m_WakeUp();
        }
    return true;
}

void GhostTracker::m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                                 bool energyView, CClickList& /*clickList*/)
{
    if (!m_ghostItem) {
        m_DrawGhostIcon(editor, surface, m_iconPoint);
        return;
    }
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, *m_ghostItem);
    if (typeEditor.m_DrawsGhostAsHighlight())
        typeEditor.m_DrawHighlight(editor, surface, m_ghostItem, energyView);
    else
        typeEditor.m_DrawItem(editor, surface, m_ghostItem, energyView, false);
    // The measurements come after the item, so they lie on top of it. The flags mark the item as
    // being added and not as the second one.
    typeEditor.m_DrawItemMeasurements(editor, *m_ghostItem, surface, measurer, true, false);
}

void GhostTracker::m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& /*drawData*/)
{
    if (m_ghostItem)
        GetItemEditor(editor, *m_ghostItem).m_RegisterWithRoom(editor, m_ghostItem, energyView);
}

void GhostTracker::m_DrawGhostIcon(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const CMPoint& pixel)
{
    // A negative index, the member's default, stands for no icon.
    if (m_iconIndex < 0)
        return;
    const CMPoint size = editor.m_GetCatalogueServices().m_GetImageSize(editor, m_iconIndex);
    if (size.m_x <= 0 || size.m_y <= 0)
        return;
    // Centres the icon in 64-bit arithmetic, then clamps each edge. With the pointer at x 100 and
    // a width of 25, left is 100 - 12 = 88 and right is 113.
    const int64_t left = int64_t(pixel.m_x) - size.m_x / 2;
    const int64_t top = int64_t(pixel.m_y) - size.m_y / 2;
    surface.m_DrawImage(m_iconIndex,
                        CMRect(CMPoint::m_ClampCoordinate(left), CMPoint::m_ClampCoordinate(top),
                               CMPoint::m_ClampCoordinate(left + size.m_x), CMPoint::m_ClampCoordinate(top + size.m_y)),
                        false, false);
}

} // namespace Tarvex::editor
