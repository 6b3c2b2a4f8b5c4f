/*
 * Edits the titles on a floor plan: dragging, clicking, hit testing, layout and drawing, plus the
 * tool that adds another title to a room. A room title is laid out as name lines over detail
 * lines, and the layout stores the height where the details begin. Clicks and hit tests split the
 * title at that height, so they rely on a layout having run before them. The plan view and the
 * energy view each have a drawing list, both filled by one layout routine, and the title's bounds
 * follow the list built last. The add tool queues an action that creates a named area and opens
 * the names dialog for it.
 */
#include "editor/items/TitleEditors.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/PlanClickItems.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/RecreateItemMetaDrawEditor.h"
#include "editor/items/RoomEditor.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemAddTitle.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/Drawing.h"
#include "model/PlanSettings.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

// The base class places the item first; the title is then flagged as moved by the user, whether or
// not the snap changed its position.
void RoomItemTitleEditor::m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan,
                                         const CMPoint& press)
{
    ItemEditorBase::m_SnapPosition(editor, item, plan, press);
    if (auto* title = dynamic_cast<CRoomItemTitle*>(&item))
        title->m_movedByUser = 1;
}

// A press on a room title first makes its named area the room's current one, and this holds even
// when no drag follows.
void RoomItemTitleRoomEditor::m_StartDrag(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                          const CMPoint& plan)
{
    auto* title = dynamic_cast<CRoomItemTitleRoom*>(item.get());
    const std::shared_ptr<CRoom> room = item ? item->m_GetRoom() : nullptr;
    if (!title || !room)
        return;
    if (CNamedArea* area = title->m_GetNamedArea())
        room->m_currentNamedArea = area;
    // While the room's size-checking mode is on, the press only selects the area: the view is
    // redrawn to show it and the base class never starts a drag.
    if (room->m_checkSizesMode != 0) {
        InvalidateWholeView(editor);
        return;
    }
    ItemEditorBase::m_StartDrag(editor, item, plan);
}

// The open-menu flag is ignored because m_FinishMoving decides for itself, from the distance moved
// and the part hit, whether a menu or a dialog opens.
void RoomItemTitleRoomEditor::m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item,
                                        bool /*openMenu*/, const CMPoint& press, const CMPoint& plan)
{
    m_FinishMoving(cycle, item, press, plan);
}

namespace title_editors {

// The title's named area as its room holds it; null once either has gone.
std::shared_ptr<CNamedArea> SharedAreaOf(const CRoomItemTitleRoom& title)
{
    // The title gives only a raw pointer, so the room's list is searched by address for the shared
    // pointer to the same area, which the names dialog needs.
    const CNamedArea* area = title.m_GetNamedArea();
    const std::shared_ptr<CRoom> room = title.m_GetRoom();
    if (!area || !room)
        return nullptr;
    for (const auto& each : room->m_namedAreas)
        if (each.get() == area)
            return each;
    return nullptr;
}

} // namespace title_editors

// Ends both clicks and drags. A short movement on the title opens the menu or the names dialog; in
// either case the title is then rebuilt and the plan marked as changed.
void RoomItemTitleRoomEditor::m_FinishMoving(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item,
                                             const CMPoint& press, const CMPoint& plan)
{
    auto* title = dynamic_cast<CRoomItemTitleRoom*>(item.get());
    if (!title)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (const std::shared_ptr<CRoom> room = title->m_GetRoom())
        RoomEditor::m_InitHypers(editor, room);
    const CQVRData* data = editor.m_GetData();
    const CQVRMapping mapping = data ? data->m_mapping : CQVRMapping();
    const CMPoint from = mapping.m_PlanToScreen(press);
    const CMPoint to = mapping.m_PlanToScreen(plan);
    // The distance is measured in screen pixels, so the same hand movement counts as a click at
    // any zoom. Both axes must stay below the limit, and the 64-bit subtraction cannot overflow.
    const bool click = std::abs(int64_t(to.m_x) - from.m_x) < s_clickPixels
                       && std::abs(int64_t(to.m_y) - from.m_y) < s_clickPixels;
    const CMRect& rect = title->m_bounds;
    // Four zeros mean the title has no bounds yet, so nothing can be on it. The right and bottom
    // edges are outside.
    const bool onTitle = !(rect.m_left == 0 && rect.m_top == 0 && rect.m_right == 0 && rect.m_bottom == 0)
                         && plan.m_x >= rect.m_left && plan.m_x < rect.m_right && plan.m_y >= rect.m_top
                         && plan.m_y < rect.m_bottom;
    if (click && onTitle) {
        // A negative m_detailLinesTop means there are no detail lines, so the whole title counts
        // as name. Otherwise, with the anchor at y 1000 and the details starting at 56, a click at
        // 1055 hits the name and one at 1056 the details.
        const bool namePart = title->m_detailLinesTop < 0
                              || int64_t(plan.m_y) < int64_t(title->m_absAnchor.m_y) + title->m_detailLinesTop;
        const std::string& description = title->m_description;
        // The names dialog opens only for a click on the name part while the description is empty
        // or starts with a bracket. Any other click on the title queues the item menu.
        const bool forNames = namePart && (description.empty() || description.front() == '(');
        if (!forNames) {
            editor.m_QueueActionWithSource(std::make_shared<ItemEditor::ShowItemMenu>(item),
                                           "RoomItemTitleRoomEditor::m_FinishMoving-ShowMainMenu");
            editor.m_WakeUp();
        } else if (const std::shared_ptr<CNamedArea> area = title_editors::SharedAreaOf(*title)) {
            editor.m_GetDialogServices().m_OpenRoomNamesDialog(editor, area);
        }
    }
    // The cached drawing is dropped before the rebuild, so that nothing laid out for the old
    // position is kept. This runs after a plain click too.
    item->m_ClearCachedDrawing();
    m_RebuildDrawing(editor, item);
    editor.m_SetChanged("Moved title");
}

namespace {

// A rectangle of four zeros stands for "not laid out yet". An empty rectangle anywhere else still
// counts as having bounds.
bool HasNoRectangle(const CMRect& rect)
{
    return rect.m_left == 0 && rect.m_top == 0 && rect.m_right == 0 && rect.m_bottom == 0;
}

// Inside, the right and bottom edges left out.
bool InsidePart(const CMRect& rect, const CMPoint& point)
{
    // Leaving out the far edges gives a point on the line between name and details to the details
    // alone, never to both parts.
    return point.m_x >= rect.m_left && point.m_x < rect.m_right && point.m_y >= rect.m_top && point.m_y < rect.m_bottom;
}

// The sum is made in 64 bits and then clamped, so an anchor near the integer limit cannot wrap
// round. An anchor at y 1000 with details starting at 56 gives 1056.
int32_t SplitY(const CRoomItemTitleRoom& title)
{
    return CMPoint::m_ClampCoordinate(int64_t(title.m_absAnchor.m_y) + title.m_detailLinesTop);
}

} // namespace

// Without bounds the result is an empty rectangle at the anchor, which InsidePart can never hit,
// rather than one at the plan's origin.
CMRect RoomItemTitleRoomEditor::m_GetNamePart(const CRoomItemTitleRoom& title)
{
    const CMRect& rect = title.m_bounds;
    if (HasNoRectangle(rect))
        return CMRect(title.m_absAnchor.m_x, title.m_absAnchor.m_y, title.m_absAnchor.m_x, title.m_absAnchor.m_y);
    return CMRect(rect.m_left, rect.m_top, rect.m_right, SplitY(title));
}

// Starts at the same SplitY where the name part ends, so the two parts meet without a gap or an
// overlap.
CMRect RoomItemTitleRoomEditor::m_GetDetailPart(const CRoomItemTitleRoom& title)
{
    const CMRect& rect = title.m_bounds;
    if (HasNoRectangle(rect))
        return CMRect(title.m_absAnchor.m_x, title.m_absAnchor.m_y, title.m_absAnchor.m_x, title.m_absAnchor.m_y);
    return CMRect(rect.m_left, SplitY(title), rect.m_right, rect.m_bottom);
}

// Parts 10 and 11 are the numbers AddRoomTitleTargets registers for the name and the details, so
// the two must change together. Part -1 asks for the whole title; any other number misses.
std::optional<bool> RoomItemTitleRoomEditor::m_HitTest(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item,
                                                       const CQVRMapping& /*mapping*/, const CMPoint& plan,
                                                       int32_t part)
{
    const auto* title = dynamic_cast<const CRoomItemTitleRoom*>(&item);
    if (!title)
        return false;
    if (part == 10)
        return InsidePart(m_GetNamePart(*title), plan);
    if (part == 11)
        return InsidePart(m_GetDetailPart(*title), plan);
    if (part == -1)
        return !HasNoRectangle(title->m_bounds) && title->m_bounds.m_ContainsPoint(plan);
    return false;
}

// Each title goes into the click list twice, once per part, with the rectangles as they are at
// this moment. They are copies of the layout's result, so the titles must be laid out before the
// list is filled. Areas without a room title are skipped.
void AddRoomTitleTargets(CClickList& list, const CRoom& room)
{
    for (const auto& area : room.m_namedAreas) {
        const auto title = area ? std::dynamic_pointer_cast<CRoomItemTitleRoom>(area->m_titleItem) : nullptr;
        if (!title)
            continue;
        list.m_AddItem(std::make_unique<RoomItemClickItem>(title, RoomItemTitleRoomEditor::m_GetNamePart(*title), 10));
        list.m_AddItem(
            std::make_unique<RoomItemClickItem>(title, RoomItemTitleRoomEditor::m_GetDetailPart(*title), 11));
    }
}

// Brings the title's lists and bounds up to date before a frame is drawn. The plan view needs only
// its own list; the energy view needs that list to exist and its second list made afresh.
void RoomItemTitleRoomEditor::m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                                  bool energyView)
{
    auto* title = dynamic_cast<CRoomItemTitleRoom*>(item.get());
    if (!title)
        return;
    if (!energyView) {
        m_BuildTitleDrawing(editor, *title);
        return;
    }
    // The plan's own list is the one a title is drawn by at all (the energy
    // view's list is drawn in its place): a title whose drawings were
    // dropped in the energy view (its room moved to another part, a section
    // of its walls given another type) gets it back here.
    if (const CMetaDraw* own = title->m_GetMetaDraw(); !own || own->m_GetCount() == 0)
        m_BuildTitleDrawing(editor, *title);
    // The second list made again through the rebuild, which asks
    // m_ForwardToItem for the energy-view text.
    Tarvex::RecreateItemMetaDrawEditor rebuilder(editor);
    rebuilder.m_NewMetaDraw(editor.m_GetItemContext(), item, editor.m_GetItemContext());
    // The energy view's lines can differ from the plan's, so the bounds are taken again from the
    // list that will be shown. Without this, hit tests and the frame would use the size of the
    // plan view's text.
    if (CMetaDraw* list = title->m_GetSecondMetaDraw(); list && list->m_GetCount() > 0)
        title->m_PlaceBounds(list->m_CalculateBounds(editor.m_GetTextMeasurer()));
}

void RoomItemTitleRoomEditor::m_ForwardToItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                              const CQVRMapping& mapping, CMetaDraw& list,
                                              Tarvex::ItemContext* context)
{
    auto* title = dynamic_cast<CRoomItemTitleRoom*>(item.get());
    if (!title) {
        RoomItemTitleEditor::m_ForwardToItem(editor, item, mapping, list, context);
        return;
    }
    // The energy-view text is always asked for here, since this path fills the second list;
    // m_BuildTitleDrawing asks for the plan text. If the title has lost its room or area, the list
    // gets no lines.
    m_LayOutTitle(editor, *title, list, true);
}

// Takes a screen pixel and its own part numbers, 2 for the name and 4 for the details, unlike the
// 10 and 11 of m_HitTest.
bool RoomItemTitleRoomEditor::m_HitTestPart(const CRoomItem& item, const CQVRMapping& mapping, const CMPoint& pixel,
                                            int32_t part) const
{
    const auto* title = dynamic_cast<const CRoomItemTitleRoom*>(&item);
    if (!title || (part != 2 && part != 4))
        return false;
    const CMRect plan = part == 2 ? m_GetNamePart(*title) : m_GetDetailPart(*title);
    const CMPoint topLeft = mapping.m_PlanToScreen(CMPoint(plan.m_left, plan.m_top));
    const CMPoint bottomRight = mapping.m_PlanToScreen(CMPoint(plan.m_right, plan.m_bottom));
    // The mapped corners are normalised first, because InsidePart misses every point when left and
    // right, or top and bottom, are swapped.
    return InsidePart(CMRect(topLeft.m_x, topLeft.m_y, bottomRight.m_x, bottomRight.m_y).m_Normalised(), pixel);
}

// The plan view is left to the base class. The energy view draws the item here and then puts a
// grey frame round the title of a habitable room, provided its second list has content and its
// bounds are set.
void RoomItemTitleRoomEditor::m_DrawInPlan(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                           const std::shared_ptr<CRoomItem>& item, bool energyView)
{
    const std::shared_ptr<CRoom> room = item ? item->m_GetRoom() : nullptr;
    if (!energyView) {
        RoomItemTitleEditor::m_DrawInPlan(editor, surface, item, energyView);
        return;
    }
    // Lines the view does not emphasise show only on the current room's
    // title.
    const CQVRData* plan = editor.m_GetData();
    m_DrawItem(editor, surface, item, true, room && plan && plan->m_GetCurrentRoom() == room);
    const CMetaDraw* list = item ? item->m_GetSecondMetaDraw() : nullptr;
    if (!energyView || !room || room->m_IsHabitable() != 1 || !list || list->m_GetCount() == 0
        || HasNoRectangle(item->m_bounds))
        return;
    const CMRect& bounds = item->m_bounds;
    // The frame stands 125 plan units outside the bounds on every side: bounds from 1000 to 2000
    // give a frame from 875 to 2125.
    CRealRect frame(double(bounds.m_left) - 125.0, double(bounds.m_top) - 125.0, double(bounds.m_right) + 125.0,
                    double(bounds.m_bottom) + 125.0);
    double width = 1.0;
    // When the surface already applies the plan transform, the frame stays in plan units and only
    // the line width is converted, so it still shows as one pixel. Otherwise the frame itself is
    // mapped to the screen and the width stays 1.
    if (surface.m_transformApplied != 0) {
        width = surface.m_mapping.m_PixelsToPlanReal(1.0);
    } else {
        const CRealPoint topLeft = surface.m_mapping.m_PlanToScreenReal(CRealPoint(frame.m_left, frame.m_top));
        const CRealPoint bottomRight
            = surface.m_mapping.m_PlanToScreenReal(CRealPoint(frame.m_right, frame.m_bottom));
        frame = CRealRect(topLeft.m_x, topLeft.m_y, bottomRight.m_x, bottomRight.m_y);
    }
    surface.m_DrawRectangle(frame, 0xC0C0C0, Tarvex::DashSolid, static_cast<float>(width), 1.0f);
}

// Builds the plan view's list. The new list replaces the old one only after the layout succeeds,
// so a title without a room, area or plan keeps the drawing it had.
void RoomItemTitleRoomEditor::m_BuildTitleDrawing(CQVRBaseApp_Edit& editor, CRoomItemTitleRoom& title)
{
    const std::shared_ptr<CRoomItem> self = title.m_GetShared();
    if (!self)
        return;
    auto list = std::make_unique<CMetaDraw>(editor.m_GetItemContext(), self, std::make_unique<ItemDrawTransform>());
    if (!m_LayOutTitle(editor, title, *list, false))
        return;
    // The list is drawn about the title's position: its rectangle in the
    // plan is the list's own moved there.
    title.m_PlaceBounds(list->m_CalculateBounds(editor.m_GetTextMeasurer()));
    // The list is handed over last, because its bounds have to be measured while it is still held
    // here.
    title.m_SetMetaDraw(std::move(list));
}

// Fills the list with the title's lines for one of the two views. It also changes the title
// itself: the anchor, the position and m_detailLinesTop all come from the latest call, whichever
// view it was for. It returns false, with nothing changed, when the room, the area or the plan is
// gone.
bool RoomItemTitleRoomEditor::m_LayOutTitle(CQVRBaseApp_Edit& editor, CRoomItemTitleRoom& title, CMetaDraw& list,
                                            bool energyView)
{
    const std::shared_ptr<CRoom> room = title.m_GetRoom();
    CNamedArea* area = title.m_GetNamedArea();
    CQVRData* plan = editor.m_GetData();
    if (!room || !area || !plan)
        return false;
    // The lines, then the anchor placed in the area's title rectangle.
    const RoomTitleSettings settings = MakeRoomTitleSettings(*plan, &editor.m_GetStringsTable());
    std::string nameText;
    std::vector<std::string> nameLines;
    std::vector<std::string> detailLines;
    title.m_BuildTitleLines(nameText, settings, nameLines, detailLines, energyView);
    // A single blank line stands in when there is no text at all, so the loop below still has a
    // line to add.
    if (nameLines.empty() && detailLines.empty())
        nameLines.push_back(" ");
    // The title is drawn at its position, which follows the anchor placed
    // here; left behind, it would keep the title where its anchor stood
    // before (as read from a file or an undo snapshot, or before a turn).
    if (!area->m_titleRect.m_IsEmpty())
        title.m_PlaceAnchor(*room, area->m_titleRect);
    title.m_RecalculatePosition();

    // Heights: the plan's base title height, or its preset's sizes; the
    // title's own size scales both.
    const PlanSettings& sizes = plan->m_settings;
    const std::size_t preset = static_cast<std::size_t>(sizes.m_GetFontSizeIndex());
    int64_t nameHeight = sizes.baseTextHeight > 0 ? sizes.baseTextHeight : sizes.nameSizes[preset];
    // A base height above 0 overrides the preset for both sizes: 120 gives names of 120 and
    // details of 100.
    int64_t detailHeight = sizes.baseTextHeight > 0 ? sizes.baseTextHeight * 5 / 6 : sizes.detailSizes[preset];
    // The details are scaled before nameHeight is overwritten, because the ratio needs the old
    // value. With heights 120 and 100, a custom size of 180 gives details of 100 * 180 / 120 = 150
    // and names of 180. The test on nameHeight prevents a division by zero.
    if (title.m_customTitleSize > 0 && nameHeight > 0) {
        detailHeight = detailHeight * title.m_customTitleSize / nameHeight;
        nameHeight = title.m_customTitleSize;
    }

    // Emphasis of the name (A) and of the details (B) for the view.
    bool emphasised = title.m_IsTitleShown();
    bool detailsShown = false;
    // In the energy view the name is also emphasised when the room's first area has type 0 or the
    // room has an extension. Details are emphasised for every room in the roof, and elsewhere only
    // for habitable rooms that are not external.
    if (energyView) {
        const CNamedArea* first = room->m_namedAreas.empty() ? nullptr : room->m_namedAreas.front().get();
        emphasised = emphasised || (first && first->m_roomType == 0) || room->m_extension != 0;
        if (room->m_isRoomInRoof != 0)
            detailsShown = true;
        else
            detailsShown = room->m_isExternal == 0 && room->m_IsHabitable() == 1;
    } else {
        const bool metres = sizes.floorPlanShowsMetres;
        const bool feet = sizes.floorPlanShowsFeet;
        // In the plan view at least one unit must be switched on before the area's own settings
        // can bring the details out.
        detailsShown = (metres || feet) && (area->m_showSizeOnFloorPlan == 1 || area->m_ShowsSize(metres, feet));
    }
    const std::shared_ptr<CQVRObject> hovered = editor.m_state ? editor.m_state->m_hoverItem.lock() : nullptr;
    // The title under the pointer skips both shortenings below, so hovering over it reveals its
    // full text.
    if (hovered.get() != &title) {
        const CMRect& bounds = room->m_bounds;
        // A name without emphasis shrinks to dots in a room less than 1800 wide: 1799 is
        // shortened, 1800 is not.
        if (!emphasised && int64_t(bounds.m_right) - bounds.m_left < 1800)
            nameLines = {"..."};
        // Estimates the title's lower end from the name lines left after the step above. An anchor
        // at 1000, one name line of 120 and two detail lines of 100 end at 1320; with the room's
        // bottom at 1600 and a thickness of 100 the limit is 1200, so details without emphasis
        // become the short mark.
        const int64_t bottom = int64_t(title.m_absAnchor.m_y) + nameHeight * int64_t(nameLines.size())
                               + detailHeight * int64_t(detailLines.size());
        if (!detailsShown && !detailLines.empty()
            && bottom > int64_t(bounds.m_bottom) - 4 * int64_t(plan->m_GetThicknesses().external))
            detailLines = {"?m"};
    }

    const ItemDrawTransform transform = title.m_GetDrawTransform(editor.m_GetItemContext());
    const auto clamp = [](int64_t value) { return CMPoint::m_ClampCoordinate(value); };
    int64_t y = 0;
    // Text is placed relative to the title's own position, so y starts at 0. Each line moves it on
    // by its height plus 1, and the details carry on from where the names stop.
    for (const std::string& line : nameLines) {
        list.m_AddText(transform, CMPoint(0, clamp(y)), line, clamp(nameHeight), true, false,
                       emphasised ? 0 : 131072, 6, 2);
        y += nameHeight + 1;
    }
    // Reset on every layout, so a title that has lost its detail lines does not keep an old split;
    // m_FinishMoving reads -1 as "name only".
    title.m_detailLinesTop = -1;
    if (!detailLines.empty()) {
        // The split lies above the first detail line by half its height plus an eighth of the name
        // height. One name line of 120 leaves y at 121, and with details of 100 the split is -50 +
        // 121 - 15 = 56.
        title.m_detailLinesTop = clamp(-detailHeight / 2 + y - nameHeight / 8);
        for (const std::string& line : detailLines) {
            list.m_AddText(transform, CMPoint(0, clamp(y)), line, clamp(detailHeight), false, energyView,
                           detailsShown ? 0 : 131072, 6, 4);
            y += detailHeight + 1;
        }
    }
    return true;
}

// A floor title dropped where it is not clear of the rooms goes back to the anchor it had when the
// drag began. The position is recalculated from that anchor before the base class finishes the
// move.
void RoomItemTitleFloorEditor::m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu,
                                         const CMPoint& press, const CMPoint& plan)
{
    auto* title = dynamic_cast<CRoomItemTitleFloor*>(item.get());
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The bounds are those the frames drawn during the drag gave the title.
    if (title && title->m_floor && !title->m_floor->m_IsTitleClearOfRooms()) {
        title->m_absAnchor = editor.m_state->m_itemDragStart;
        title->m_RecalculatePosition();
        InvalidateWholeView(editor);
    }
    ItemEditorBase::m_OnMoved(cycle, item, openMenu, press, plan);
}

// ---- the add-title tool ------------------------------------------------------

void RoomItemAddTitleExtenderEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item,
                                                    const CMPoint& press, const CMPoint& plan,
                                                    const std::shared_ptr<NewItemSettings>& settings,
                                                    bool mirror)
{
    if (!dynamic_cast<CRoomItemAddTitle*>(&item)) {
        ActionItemEditor::m_PlaceNewItem(editor, item, press, plan, settings, mirror);
        return;
    }
    // The tool's item stands where the button was pressed; the release point plays no part. Other
    // items take the base class's placement.
    item.m_absAnchor = press;
}

bool RoomItemAddTitleExtenderEditor::m_CanChangeWall(const CRoomItem& item) const
{
    return !dynamic_cast<const CRoomItemAddTitle*>(&item) && ActionItemEditor::m_CanChangeWall(item);
}

// Dropping the tool on a room makes that room current and queues AddTitle, so the title is created
// when the queue runs and not inside the move. Without a room or a plan nothing is queued.
void RoomItemAddTitleExtenderEditor::m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item,
                                               bool openMenu, const CMPoint& press, const CMPoint& plan)
{
    ItemEditorBase::m_OnMoved(cycle, item, openMenu, press, plan);
    if (!dynamic_cast<CRoomItemAddTitle*>(item.get()))
        return;
    const std::shared_ptr<CRoom> room = item->m_GetRoom();
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* data = editor.m_GetData();
    if (!room || !data)
        return;
    editor.m_SetCurrentRoom(*data, room, false);
    editor.m_QueueAction(std::make_shared<AddTitle>(room));
    editor.m_WakeUp();
}

// Every path returns true, including those that add nothing. The room is held weakly, so one
// deleted while the action waited in the queue simply ends it.
bool AddTitle::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room || room->m_namedAreas.empty() || !room->m_namedAreas.front())
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // A further title is allowed only once the room's first area has a title given by the user.
    // Until then the menu is closed, an alert is queued and no area is created.
    if (!room->m_namedAreas.front()->m_HasUserTitle()) {
        editor.m_CloseItemMenu();
        editor.m_UpdateToolbarAndHint();
        editor.m_QueueActionWithSource(
            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(editor.m_GetStringsTable().m_AddRoomTitleMustFirst(), 1),
            "RoomItemAddTitleExtenderEditor::m_cmd_AddTitle-MustChooseMainName");
        editor.m_WakeUp();
        return true;
    }
    CQVRData* data = editor.m_GetData();
    const std::shared_ptr<CNamedArea> area
        = room->m_AddNamedArea(data ? data->m_services.itemFactory : nullptr, 14, "");
    if (!area)
        return true;
    if (const std::shared_ptr<CRoomItem>& title = area->m_titleItem) {
        // The new title goes to where the pointer is when the action runs, which may differ from
        // the point where the tool was pressed. With a scale of 0 there is no usable mapping from
        // pixels, so the anchor is left alone.
        if (data && data->m_mapping.m_scale != 0)
            title->m_absAnchor = data->m_mapping.m_ScreenToPlan(editor.m_pointerEvents.m_currentPixel);
        // Marked just as a dragged title is in m_SnapPosition, since its place came from the
        // user's pointer.
        if (auto* placed = dynamic_cast<CRoomItemTitle*>(title.get()))
            placed->m_movedByUser = 1;
        title->m_ClearCachedDrawing();
        RoomEditor::m_SetRoomName(*title, "", "");
    }
    // The new area becomes current before the dialog opens. It already belongs to the room by
    // then, so the dialog edits an existing area and does not create one.
    room->m_currentNamedArea = area.get();
    editor.m_GetDialogServices().m_OpenRoomNamesDialog(editor, area);
    InvalidateWholeView(editor);
    return true;
}

} // namespace Tarvex::editor
