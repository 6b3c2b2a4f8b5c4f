/*
 * Paints, hit-tests, refits and prepares the plan's room items by handing each one to the editor
 * object that stands at its type number in a table. InstallItemEditors builds the table, sets it
 * as the app's item editor services and gives the app a painter that shares it. Drawing runs from
 * the painter to the type's editor and, in the base behaviour, on through the meta-item editors
 * that replay the item's display list. A type with an empty table entry is inert: lookups that
 * need an object get one shared do-nothing editor, while painting and clicking test for the empty
 * entry itself. The type editors are shared by the items of their type, so what belongs to one
 * item is kept on the item or the app.
 */
#include "editor/items/ItemEditors.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/IntegerGeometry.h"
#include "drawing/CMetaDraw.h"
#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/InputServices.h"
#include "editor/ItemHandles.h"
#include "editor/PlanClickItems.h"
#include "editor/Tracker.h"
#include "editor/items/EditorWallItemCreators.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditorClasses.h"
#include "editor/items/MarkupItemEditors.h"
#include "editor/items/OpeningEditors.h"
#include "editor/items/RecreateItemMetaDrawEditor.h"
#include "editor/items/RoomEditor.h"
#include "editor/items/RoomsFromOutlines.h"
#include "editor/items/StairsEditors.h"
#include "editor/items/TitleEditors.h"
#include "model/CExtraWall.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "render/ItemPainter.h"

namespace Tarvex::editor {

namespace {

// Items are painted by their editors; items of types without one as the
// plan renderer draws them.
class ItemEditorPainter : public Tarvex::ItemPainter {
public:
    ItemEditorPainter(CQVRBaseApp_Edit& editor, std::shared_ptr<ItemEditors> editors)
        : m_editor(editor), m_editors(std::move(editors))
    {
    }
    void m_DrawItem(Tarvex::Drawing& drawing, const std::shared_ptr<CRoomItem>& item, bool energyView) override
    {
        if (!item)
            return;
        // The table holds the editors for the painter's life.
        RoomItemExtenderEditor* typeEditor = m_editors->m_FindTableEntry(item->m_GetItemType());
        if (typeEditor == nullptr) {
            m_editor.m_DrawItemHighlight(item, drawing, energyView, true);
            return;
        }
        // m_DrawInPlan exists only from ItemEditorBase down. An editor derived straight from
        // RoomItemExtenderEditor is drawn through m_DrawHighlight, which is also what m_DrawInPlan
        // calls by default.
        if (auto* own = dynamic_cast<ItemEditorBase*>(typeEditor))
            own->m_DrawInPlan(m_editor, drawing, item, energyView);
        else
            typeEditor->m_DrawHighlight(m_editor, drawing, item, energyView);
    }

private:
    // A plain reference: the app must outlive the painter, which the app itself holds in
    // m_itemPainter.
    CQVRBaseApp_Edit& m_editor;
    // Shared ownership keeps the raw editor pointer used in m_DrawItem valid even if the app is
    // given other item editor services.
    std::shared_ptr<ItemEditors> m_editors;
};

// Returns the base pointer type so that the entries of the table's initialiser list share one type
// with its nullptr entries.
template <typename Editor> std::shared_ptr<RoomItemExtenderEditor> Make() { return std::make_shared<Editor>(); }

} // namespace

// ---- the base of every editor ------------------------------------------------------------------

void ItemEditorBase::m_FitItemToWall(CQVRBaseApp_Edit& editor, CRoomItem& item, const CQVRMapping& /*mapping*/)
{
    // The mapping is not needed, because fitting works in plan units along the wall. Whether the
    // item could be fitted is dropped here; m_RefitToWall is the call that reports it.
    ItemEditor::m_FitItemToWall(editor, item);
}

void ItemEditorBase::m_FitItemToWallUsingDefault(CQVRBaseApp_Edit& editor, CRoomItem& item,
                                                 const CQVRMapping& /*mapping*/, bool newItem)
{
    ItemEditor::m_FitItemToWallUsingDefault(editor, item, newItem);
}

bool ItemEditorBase::m_RefitToWall(CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    // True means that the item is of a kind that can be fitted, not that it moved: an item already
    // in place also gives true, and m_RefitItemToWall then rebuilds it and marks the plan changed.
    if (!m_CanFitToWall(item))
        return false;
    ItemEditor::m_FitItemToWall(editor, item);
    return true;
}

void ItemEditorBase::m_RebuildDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    // The rebuilder lives for this one call; the new records end up in the item.
    Tarvex::RecreateItemMetaDrawEditor rebuilder(editor);
    rebuilder.m_RecreateForItem(editor.m_GetData(), editor.m_GetItemContext(), item);
}

namespace {

// The list an item is drawn from: its second list in the energy view for
// openings and titles (none: nothing drawn), else its main list.
CMetaDraw* ListToDraw(const CRoomItem& item, bool alternative)
{
    CMetaDraw* list = item.m_GetMetaDraw();
    // The main list is tested first for both views, so an item whose main list is missing or empty
    // draws nothing in the energy view either, even when it has a second list.
    if (list == nullptr || list->m_GetCount() == 0)
        return nullptr;
    // May be null when the second list was not made yet; m_PrepareItem makes it for the energy
    // view. Unlike the main list it is not tested for being empty.
    if (alternative && item.m_IsOpeningOrTitle())
        return item.m_GetSecondMetaDraw();
    return list;
}

// The common path of m_DrawHighlight and m_DrawItem: picks the list, sets its colour marks and
// replays it. The marks are written on the list just before the replay, so the order of these
// steps matters.
bool DrawThroughMetaEditors(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                            bool alternative, bool allRecords, bool inPlan)
{
    if (!item)
        return false;
    CMetaDraw* list = ListToDraw(*item, alternative);
    // The result tells whether the item has a drawing, not whether something was painted. A door
    // with 12 main records but no second list gives true in the energy view though nothing is
    // drawn; an item with an empty main list gives false.
    if (list == nullptr)
        return item->m_GetMetaDraw() != nullptr && item->m_GetMetaDraw()->m_GetCount() > 0;
    // Null when the app's services are of another class. The meta-item editors are then out of
    // reach, and the app's own highlight drawing takes over.
    ItemEditors* editors = FindItemEditors(editor);
    if (editors == nullptr)
        return editor.m_DrawItemHighlight(item, surface, alternative, true);
    // The dragged item and the item whose menu is open draw red; the item
    // the pointer is over draws green when its editor finds the pointer on
    // it.
    bool tracked = false;
    bool hovered = false;
    if (editor.m_state) {
        // Compares object identity by address, so a copy of the dragged item does not count as
        // tracked.
        if (editor.m_state->m_tracker)
            tracked = editor.m_state->m_tracker->m_GetTrackedObject().get() == item.get();
        // The item is not null here, so a menu item that has gone, which locks to null, cannot
        // match it.
        tracked = tracked || editor.m_state->m_menuItem.lock() == item;
        hovered = ItemEditor::m_IsPointerOnItem(editor, *item);
    }
    // Both marks are written on each draw, also when they are 0; otherwise an item would keep its
    // colour after the drag ended or the pointer moved away.
    list->m_selected = tracked ? 1 : 0;
    list->m_secondMark = hovered ? 1 : 0;
    MetaReplayOptions options;
    options.drawEveryRecord = allRecords;
    options.inPlan = inPlan;
    options.planKindFlag = alternative ? 1 : 0;
    // Without a selection in the energy view the value is 0.
    options.planKindValue = editor.m_energyViewSelection.value_or(0);
    const CMRect& bounds = item->m_bounds;
    // The sum is made in 64 bits, as two large coordinates can overflow 32: 2,000,000,000 and
    // 2,100,000,000 add up to 4,100,000,000, while their middle, 2,050,000,000, fits again. The
    // division rounds towards zero, so -3 and 0 give -1.
    options.textScaleCentre = CMPoint(static_cast<int32_t>((int64_t(bounds.m_left) + bounds.m_right) / 2),
                                      static_cast<int32_t>((int64_t(bounds.m_top) + bounds.m_bottom) / 2));
    ReplayThroughMetaEditors(editors->m_GetMetaItemEditors(), surface, *list, editor.m_GetTextMeasurer(), options);
    return true;
}

} // namespace

void ItemEditorBase::m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                     const std::shared_ptr<CRoomItem>& item, bool energyView)
{
    // The energy view draws every record, light grey ones included.
    DrawThroughMetaEditors(editor, surface, item, energyView, energyView, surface.m_transformApplied != 0);
}

// Unlike m_DrawHighlight this lets the caller choose the list and the light grey records
// separately, and replays with inPlan off whatever transform the surface has.
bool ItemEditorBase::m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                const std::shared_ptr<CRoomItem>& item, bool alternative, bool allRecords)
{
    return DrawThroughMetaEditors(editor, surface, item, alternative, allRecords, false);
}

void ItemEditorBase::m_DrawItemMeasurements(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface,
                                            CQVRDrawTextMeasurer* /*measurer*/, bool adding, bool resize)
{
    ItemEditor::m_DrawItemMeasurements(editor, item, surface, adding, resize);
}

void ItemEditorBase::m_DrawDragExtras(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface,
                                      bool newItem, bool resize)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    const CQVRData* plan = editor.m_GetData();
    const int32_t depth = m_GetMeasureDepth(item);
    // A negative depth is how a type's editor says that it has no depth line; 0 passes. The plan
    // is needed for the size format of the label.
    if (!wall || !plan || depth < 0)
        return;
    const CMPoint from = m_GetDepthMeasureOrigin(editor, item, newItem, resize);
    // Turns the wall's direction a quarter. The minus is taken in 64 bits because the lowest
    // 32-bit value has no positive counterpart.
    CMPoint across(wall->m_vector.m_y, CMPoint::m_ClampCoordinate(-int64_t(wall->m_vector.m_x)));
    // A wall of no length has no direction to measure along, and its vector could not be scaled to
    // the depth.
    if (across.m_IsZero())
        return;
    // For a wall vector of (400, 0) the normal is (0, -400), and a depth of 60 makes it (0, -60).
    // Subtracting it from an origin of (100, 0) ends the line at (100, 60).
    SetVectorLength(across, depth);
    const CMPoint to(CMPoint::m_ClampCoordinate(int64_t(from.m_x) - across.m_x),
                     CMPoint::m_ClampCoordinate(int64_t(from.m_y) - across.m_y));
    // Style 4 leaves the line on the two points just worked out; the other styles would shift it
    // off them. Both ends are trimmed by 2.
    ItemEditor::m_DrawMeasureLine(editor, item, surface, from, to, 4, 2, 2, plan->m_GetEditorSizeFormat());
}

// ---- the tables ------------------------------------------------------------------------------------

ItemEditors::ItemEditors()
{
    m_CreateMetaItemEditors();
    m_CreateItemEditors();
}

ItemEditors::~ItemEditors() = default;

void ItemEditors::m_CreateMetaItemEditors() { m_metaItemEditors.m_Create(); }

void ItemEditors::m_CreateItemEditors()
{
    // Kept outside the table so that a missing entry can still be told from an editor. It serves
    // all the types without one, which works because it holds no state.
    m_inert = std::make_shared<InertItemEditor>();
    // The place in this list is the item's type number, so adding or removing an entry in the
    // middle would give all later types the wrong editor. The nullptr entries must stay: they hold
    // the places of their types, and the painter, the click targets and m_IsInert read them as
    // having no editor.
    m_editors = {
        Make<ActionItemEditor>(),                 // 0
        Make<RoomItemAddTitleExtenderEditor>(),   // 1
        Make<RoomItemASHPEditor>(),               // 2
        Make<RoomItemBasinExtenderEditor>(),      // 3
        Make<RoomItemBathExtenderEditor>(),       // 4
        Make<RoomItemCompassEditor>(),            // 5
        Make<RoomItemCupboardNormalEditor>(),     // 6
        Make<RoomItemCupboardRoomEditor>(),       // 7
        Make<RoomItemCustomEditor>(),             // 8
        Make<RoomItemDoorBifoldEditor>(),         // 9
        Make<RoomItemDoorDoubleEditor>(),         // 10
        Make<RoomItemDoorFoldingEditor>(),        // 11
        Make<RoomItemDoorOpeningEditor>(),        // 12
        Make<RoomItemDoorPatioEditor>(),          // 13
        Make<RoomItemDoorSingleEditor>(),         // 14
        Make<RoomItemDoorSlidingEditor>(),        // 15
        Make<RoomItemFireplaceEditor>(),          // 16
        Make<RoomItemGarageDoorEditor>(),         // 17
        Make<RoomItemGSHPEditor>(),               // 18
        Make<RoomItemHobEditor>(),                // 19
        nullptr,                                  // 20 hyper room
        nullptr,                                  // 21 hyper room shape
        nullptr,                                  // 22 size item
        Make<RoomItemLineExtenderEditor>(),       // 23
        Make<RoomItemNoteExtenderEditor>(),       // 24
        Make<RoomItemRadiatorEditor>(),           // 25
        Make<RoomItemShowerEditor>(),             // 26
        Make<RoomItemSinkButlerEditor>(),         // 27
        Make<RoomItemSinkEditor>(),               // 28
        Make<RoomItemSpaceEditor>(),              // 29
        Make<RoomItemSplitterEditor>(),           // 30
        nullptr,                                  // 31 curved stairs
        Make<RoomItemStairsNormalEditor>(),       // 32
        Make<RoomItemStairsSpiralEditor>(),       // 33
        Make<RoomItemSvgEditor>(),                // 34
        Make<RoomItemTitleRoomEditor>(),          // 35
        Make<RoomItemTitleFloorEditor>(),         // 36
        Make<RoomItemToiletEditor>(),             // 37
        Make<RoomItemWallEditor>(),               // 38
        Make<RoomItemWaterCylinderEditor>(),      // 39
        Make<RoomItemWindowAngledBayEditor>(),    // 40
        Make<RoomItemWindowBowEditor>(),          // 41
        Make<RoomItemWindowNormalEditor>(),       // 42
        Make<RoomItemWindowSkylightEditor>(),     // 43
        Make<RoomItemWindowSquareBayEditor>(),    // 44
        Make<RoomItemWorktopEditor>(),            // 45
        Make<RoomItemWorktop2Editor>(),           // 46
    };
}

std::shared_ptr<RoomItemExtenderEditor> ItemEditors::m_GetTableEntry(int32_t type) const
{
    // The test for negative numbers must come before the cast below, which would turn -1 into a
    // huge index. A number out of range gives the same empty result as a nullptr entry, so callers
    // handle one case.
    if (type < 0 || type >= s_typeCount)
        return {};
    return m_editors[std::size_t(type)];
}

std::shared_ptr<RoomItemExtenderEditor> ItemEditors::m_GetEditorForType(int32_t type) const
{
    // Not null once the tables are made: type 14 gives the single door's editor, while type 20 (an
    // empty entry) and type -1 (out of range) both give the inert one.
    if (auto entry = m_GetTableEntry(type))
        return entry;
    return m_inert;
}

// Must ask the table and not m_GetEditorForType, which would hide the empty entry behind the inert
// object.
bool ItemEditors::m_IsInert(const CRoomItem& item) const { return m_FindTableEntry(item.m_GetItemType()) == nullptr; }

const RoomItemExtenderEditor& ItemEditors::m_GetInertEditor() const { return *m_inert; }

// ---- the role ------------------------------------------------------------------------------------------

RoomItemExtenderEditor& ItemEditors::m_GetItemEditor(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item)
{
    // The shared pointer returned by the lookup ends with this statement, but the reference stays
    // valid because the table or m_inert still owns the editor.
    return *m_GetEditorForType(item.m_GetItemType());
}

// Collects the room's items with their click order, sorts them and adds them lowest order first.
// The room and the app's state must exist, as neither is tested.
void ItemEditors::m_AddRoomItemTargets(CQVRBaseApp_Edit& editor, CClickList& list, const std::shared_ptr<CRoom>& room)
{
    std::shared_ptr<CQVRObject> tracked;
    if (editor.m_state->m_tracker)
        tracked = editor.m_state->m_tracker->m_GetTrackedObject();
    // The room's own entries: adding the targets leaves its list as it is.
    std::vector<std::pair<int32_t, const std::shared_ptr<CRoomItem>*>> ordered;
    ordered.reserve(room->m_items.size());
    for (const auto& item : room->m_items) {
        // The item being dragged is left out, so that during its own drag it is not offered as a
        // target.
        if (!item || (tracked && tracked.get() == item.get()))
            continue;
        // Items without an editor of their own (inert) get no target.
        const RoomItemExtenderEditor* typeEditor = m_FindTableEntry(item->m_GetItemType());
        if (typeEditor == nullptr)
            continue;
        ordered.emplace_back(typeEditor->m_GetClickOrder(*item), &item);
    }
    // A room lists a few items: a stable insertion sort, without the
    // buffer a stable sort takes.
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        // A copy, because the shifting below overwrites this slot.
        const auto entry = ordered[i];
        std::size_t j = i;
        // Strictly less, so items of equal order keep their order in the room: orders 50, 10, 50,
        // 10 for items A, B, C, D come out as B, D, A, C.
        for (; j > 0 && entry.first < ordered[j - 1].first; --j)
            ordered[j] = ordered[j - 1];
        ordered[j] = entry;
    }
    for (const auto& [order, item] : ordered)
        list.m_AddRoomItemTarget(*item);
}

void ItemEditors::m_AddPlanTargets(PlanTargetStep step, CQVRBaseApp_Edit& /*editor*/, CClickList& list,
                                   CFloor& /*floor*/, const std::shared_ptr<CRoom>& currentRoom,
                                   DrawDataForFloor* /*floorData*/)
{
    // The other steps add nothing here, and without a current room this one adds nothing either.
    if (step == PlanTargetStep::RoomTitleTargets && currentRoom)
        AddRoomTitleTargets(list, *currentRoom);
}

// Answers whether the plan point hits the item, going from the most special rule to the most
// general. The first rule that gives an answer ends the search.
bool ItemEditors::m_CanPlaceAt(CQVRBaseApp_Edit& editor, const CRoomItem& item, int32_t part,
                               CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping, const CMPoint& plan)
{
    if (m_IsInert(item))
        return false;
    // Goes by the item's class and not its type number. For these stairs the outline test alone
    // decides, so neither the part nor m_HitTest is asked.
    if (const auto* stairs = dynamic_cast<const Tarvex::RoomItemStairsNormal*>(&item))
        return HitTestNormalStairs(*stairs, plan);
    auto* typeEditor = dynamic_cast<ItemEditorBase*>(m_GetEditorForType(item.m_GetItemType()).get());
    // An optional holding false is an answer too and ends the test as a miss. Only an empty one
    // goes on to the common rule.
    if (typeEditor)
        if (const std::optional<bool> hit = typeEditor->m_HitTest(editor, item, mapping, plan, part))
            return *hit;
    if (!ItemEditorServices::m_CanPlaceAt(editor, item, part, measurer, mapping, plan))
        return false;
    // The type's editor can only narrow a hit of the common rule, not turn a miss into a hit,
    // since a miss has already returned.
    return typeEditor == nullptr || typeEditor->m_HitTestWithinBounds(editor, item, part, plan);
}

bool ItemEditors::m_RefitItemToWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return false;
    RoomItemExtenderEditor& typeEditor = m_GetItemEditor(editor, *item);
    // An item that cannot be fitted leaves here with its drawing, its menu and the plan's changed
    // state untouched.
    if (!typeEditor.m_RefitToWall(editor, *item))
        return false;
    // The old drawing shows the item at its former place and width, so it is dropped after the fit
    // and made anew before the menu reopens.
    item->m_ClearCachedDrawing();
    typeEditor.m_RebuildDrawing(editor, item);
    ItemEditor::ReopenItemMenuFloating(editor, item);
    editor.m_SetChanged("Move item");
    return true;
}

void ItemEditors::m_PrepareItem(CQVRBaseApp_Edit& app, const std::shared_ptr<DrawDataForItem>& drawData,
                                const std::shared_ptr<CRoomItem>& item, bool energyView, int highlight)
{
    // The shared preparation comes first, since m_PrepareForDrawing below counts on the display
    // list being there. It is also called for a null item; only the steps after it need one.
    ItemEditorServices::m_PrepareItem(app, drawData, item, energyView, highlight);
    if (!item)
        return;
    // The energy view draws openings and titles from their second list,
    // made here when they have none.
    if (energyView && item->m_IsOpeningOrTitle() && app.m_GetSymbolList()) {
        Tarvex::RecreateItemMetaDrawEditor rebuilder(app);
        item->m_EnsureSecondDrawing(rebuilder, app.m_GetItemContext());
    }
    // Runs last so that a type's own layout sees both lists ready. The inert editor passes the
    // cast as well, but its inherited m_PrepareForDrawing does nothing.
    if (auto* typeEditor = dynamic_cast<ItemEditorBase*>(m_GetEditorForType(item->m_GetItemType()).get()))
        typeEditor->m_PrepareForDrawing(app, item, energyView);
}

void ItemEditors::m_RefreshStairs(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& stairs)
{
    if (!stairs)
        return;
    // Chosen by the editor's class. Curved stairs (31) have an empty entry and so get the inert
    // editor, which is no stairs editor: they take the shared service's way.
    if (auto* stairsEditor = dynamic_cast<RoomItemStairsEditor*>(m_GetEditorForType(stairs->m_GetItemType()).get()))
        stairsEditor->m_RefreshForOtherFloor(app, stairs);
    else
        ItemEditorServices::m_RefreshStairs(app, stairs);
}

void ItemEditors::m_DrawSelectedItem(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing,
                                     const std::shared_ptr<CRoomItem>& item,
                                     const std::shared_ptr<CQVRObject>& /*hovered*/)
{
    if (!item)
        return;
    // Uses the app's painter, so the selected item looks as it does in the plan. The handles are
    // drawn afterwards to lie on top of it; an inert item has none.
    app.m_GetItemPainter().m_DrawItem(drawing, item, app.m_IsEnergyViewOn());
    if (!m_IsInert(*item))
        GetItemHandles(app).m_DrawHandles(app, *item, drawing, nullptr);
}

std::shared_ptr<CRoomItem> ItemEditors::m_GetSelectedItem(CQVRBaseApp_Edit& app)
{
    // The selected item is the one whose menu is open. It is held weakly, so the result is null
    // once the item has gone, as it is for an app without state.
    return app.m_state ? app.m_state->m_menuItem.lock() : nullptr;
}

std::unique_ptr<Tarvex::RecreateItemMetaDraw> ItemEditors::m_CreateRecreateItemMetaDraw(CQVRBaseApp_Edit& app)
{
    return std::make_unique<Tarvex::RecreateItemMetaDrawEditor>(app);
}

void ItemEditors::m_RefitItemToRoom(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& item)
{
    // The thicknesses come from the plan, so nothing can be adapted without one.
    if (!item || !app.m_GetData())
        return;
    m_GetItemEditor(app, *item).m_AdaptToRoom(*item, app.m_GetData()->m_GetThicknesses());
}

std::shared_ptr<CRoom> ItemEditors::m_CreateRoomFromOutline(CQVRBaseApp_Edit& editor, CFloor& floor,
                                                           const CQVRMapping& /*mapping*/,
                                                           const std::vector<CRealPoint>& outline,
                                                           const std::vector<CRealPoint>& wallCorners,
                                                           const std::vector<int32_t>& userSizes)
{
    // The room is built from the plan coordinates of the outline and wall corners, so the mapping
    // is not passed on.
    return RoomEditor::m_CreateRoomFromOutline(editor, floor, outline, wallCorners, userSizes);
}

bool ItemEditors::m_CheckItemsWithinWalls(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    return RoomEditor::m_CheckItemsWithinWalls(editor, room);
}

void ItemEditors::m_InitHypers(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    RoomEditor::m_InitHypers(editor, room);
}

std::shared_ptr<Tarvex::WallItemCreator>
ItemEditors::m_CreateNormalWallItemCreator(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall)
{
    // A null wall gives an empty pointer in place of a creator, so callers must test the result
    // before using it.
    if (!wall)
        return {};
    return std::make_shared<EditorNormalWallItemCreator>(editor, wall);
}

std::shared_ptr<Tarvex::WallItemCreator>
ItemEditors::m_CreateExtraWallItemCreator(CQVRBaseApp_Edit& editor, const std::shared_ptr<CExtraWall>& wall)
{
    if (!wall)
        return {};
    return std::make_shared<EditorExtraWallItemCreator>(editor, wall);
}

ItemEditors* FindItemEditors(CQVRBaseApp_Edit& editor)
{
    // The cast is made on a pointer so that services of another class give null; on a reference it
    // would throw. Callers have to test the result.
    return dynamic_cast<ItemEditors*>(&editor.m_GetItemEditorServices());
}

std::shared_ptr<ItemEditors> InstallItemEditors(CQVRBaseApp_Edit& editor)
{
    auto editors = std::make_shared<ItemEditors>();
    editor.m_SetItemEditorServices(editors);
    // The painter gets the same object that was just set as services, so painting and hit testing
    // use one table and agree on which types are inert. A separate table would also split the
    // meta-item editors.
    editor.m_itemPainter = std::make_shared<ItemEditorPainter>(editor, editors);
    return editors;
}

} // namespace Tarvex::editor
