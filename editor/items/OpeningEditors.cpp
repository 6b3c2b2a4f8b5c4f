/*
 * Gives doors and windows their behaviour in the editor: the span offered on a wall, the placing
 * of a new item by click or drag, the handles, the hit tests and the size labels. Most of it works
 * along the wall, with m_onSide as the position and m_size as the width; placing sets these and
 * then calls m_RecalculatePosition, so that the derived position follows. A double door differs in
 * that its position lies a quarter of its width from its start, which several overrides here must
 * agree on. Bay windows keep a click shape when their drawing is recreated, and later hit tests
 * read it.
 */
#include "editor/items/OpeningEditors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"
#include "core/NumberFormat.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/PlacementGeometry.h"
#include "editor/items/RoomEditor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "model/items/openings/LayoutWindow.h"

namespace Tarvex::editor {

using Placement::Clamp;
using Placement::LocalHandles;

namespace {

// Item-local points (x along the wall from the item's origin, y across it)
// as offsets from the item's position, through its draw transform.

// The width centred on the position: the two parts add up to the width.
std::pair<int32_t, int32_t> Centred(int32_t position, int32_t width)
{
    // The end is taken from the start and not from a second half, so an odd width is not cut:
    // position 2000 and width 915 give 1543 to 2458. The 64-bit sums are clamped back to the
    // coordinate range.
    const int64_t start = int64_t(position) - width / 2;
    return {Clamp(start), Clamp(start + width)};
}

// The mean position of press and release, the drag width kept when it is
// no click and exceeds the minimum (else 0, so that the fitting step gives
// the width).
void PlaceByDrag(CQVRBaseApp_Edit& editor, CRoomItem& item, const CWall& wall, const CMPoint& press,
                 const CMPoint& release, int32_t minimum)
{
    item.m_onSide = wall.m_GetMidPosition(press, release);
    const int32_t width = Placement::DragWidth(wall, press, release);
    // The two limits differ at equality: a width equal to the minimum is dropped to 0, while one
    // equal to the click threshold still counts as a drag.
    item.m_size = width > minimum && width >= Placement::ClickThreshold(editor) ? width : 0;
}

} // namespace

// ---- doors ------------------------------------------------------------------------------------

bool RoomItemDoorEditor::m_CanChangeWall(const CRoomItem& item) const
{
    // A door that leads to a room is tied to its wall; a door without such a room, or an item that
    // is no door, may move to another.
    const auto* door = dynamic_cast<const CRoomItemDoor*>(&item);
    return door == nullptr || door->m_GetLeadsToRoom() == nullptr;
}

bool RoomItemDoorEditor::m_IsCentredWithWidth(const CRoomItem& item, int32_t width) const
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    // The width must match exactly; an item without a wall has no middle to compare with and is
    // not centred.
    if (!wall || item.m_size != width)
        return false;
    int64_t middle = wall->m_GetLength() / 2;
    // A door positioned at its first leaf is centred when it stands a quarter of its width before
    // the middle: on a wall of 4000 with width 1600, the expected position is 2000 - 400 = 1600.
    if (const auto* door = dynamic_cast<const CRoomItemDoor*>(&item); door && door->m_IsPositionAtFirstLeaf())
        middle -= width / 4;
    return item.m_onSide == middle;
}

void RoomItemDoorEditor::m_DrawDoorSymbol(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
                                          int32_t width, int32_t thickness, bool isExtraWall, int32_t hitLength,
                                          const StandardThicknesses& thicknesses)
{
    // The loose values are bundled for the door, which draws its own symbol into the list. The
    // double door's override changes just the transform and then comes here.
    Tarvex::DoorDrawArguments arguments;
    arguments.width = width;
    arguments.thickness = thickness;
    arguments.isExtraWall = isExtraWall;
    arguments.hitLength = hitLength;
    arguments.thicknesses = thicknesses;
    door.m_DrawDoorSymbol(list, transform, arguments);
}

std::vector<int32_t> RoomItemDoorEditor::m_GetOfferedWidths() const
{
    return {457, 526, 533, 610, 626, 686, 726, 762, 826, 838, 926};
}

std::pair<int32_t, int32_t> RoomItemDoorEditor::m_FreeStretch(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                                              const std::shared_ptr<CRoom>& room,
                                                              int32_t position) const
{
    if (!item.m_GetWall())
        return {0, 0};
    // RoomEditor takes a pointer to a non-const item, hence the cast on an item that is const
    // here.
    return RoomEditor::GetFreeSpanOnWall(editor, room, std::const_pointer_cast<CRoomItem>(item.m_GetShared()),
                                         position);
}

std::pair<int32_t, int32_t> RoomItemDoorEditor::m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                                            const std::shared_ptr<CRoom>& room, int32_t position)
{
    if (!item.m_GetWall())
        return {0, 0};
    const auto [start, end] = m_FreeStretch(editor, item, room, position);
    // The gap decides the width, and the span is then centred on the asked position, not on the
    // gap. If a gap of 1000 to 3000 yields width 826, position 1500 gives 1087 to 1913.
    const int32_t width = m_GetWidthForGap(Clamp(int64_t(end) - start));
    // When no width is found for the gap, the free stretch itself is offered.
    if (width <= 0)
        return {start, end};
    return Centred(position, width);
}

void RoomItemDoorEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                        const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                        bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // A click or a short drag leaves the width at 0 for the later fitting step, so the width must
    // not be relied on straight after this call.
    PlaceByDrag(editor, item, *wall, press, plan, m_GetMinPlacementWidth(item));
    if (auto* door = dynamic_cast<CRoomItemDoor*>(&item)) {
        door->m_hasDoorFrame = true;
        door->m_hasDoorStep = true;
    }
    // Comes last because the derived position depends on the place along the wall set above.
    item.m_RecalculatePosition();
}

std::vector<ItemHandleEntry> RoomItemDoorEditor::m_GetHandles(const CRoomItem& item) const
{
    // The handles sit on the item's own axis, with no minimum distance: at width 0 both fall on
    // the item's origin.
    const int32_t half = item.m_size / 2;
    return LocalHandles(item, {{CMPoint(-half, 0), 0}, {CMPoint(half, 0), 1}});
}

void RoomItemDoorEditor::m_DrawInPlan(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                      const std::shared_ptr<CRoomItem>& item, bool energyView)
{
    // An item that is no door, or a null pointer, fails the cast and goes to the base unfiltered.
    const auto* door = dynamic_cast<const CRoomItemDoor*>(item.get());
    if (!door) {
        ItemEditorBase::m_DrawInPlan(editor, surface, item, energyView);
        return;
    }
    // On the energy plan the door itself decides; the test on the room it leads to applies to the
    // ordinary plan instead.
    if (energyView && !door->m_IsShownOnEpcPlan())
        return;
    if (!energyView) {
        // Doors into the outside, an external room, a house side or a room
        // of extension kind 4 belong to the energy plan only.
        if (const std::shared_ptr<CRoom> leadsTo = door->m_GetLeadsToRoom())
            if (leadsTo->m_extension == 4 || leadsTo->m_outside != 0 || leadsTo->m_isExternal != 0
                || leadsTo->m_IsSide())
                return;
    }
    ItemEditorBase::m_DrawInPlan(editor, surface, item, energyView);
}

void RoomItemDoorEditor::m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                             bool energyView)
{
    // The size label belongs to the energy view; in the ordinary view nothing is prepared here.
    if (energyView && item)
        ItemEditor::m_AddSizeLabel(editor, *item, item->m_GetWall());
}

// ---- the single door ----------------------------------------------------------------------------

int32_t RoomItemDoorSingleEditor::m_GetStoredDefaultWidth(CQVRBaseApp_Edit& editor) const
{
    // Zero stands for no stored width, and m_GetSpanAt then turns to the standard width.
    return editor.m_state ? editor.m_state->m_singleDoorDefaultWidth : 0;
}

void RoomItemDoorSingleEditor::m_SetAsDefaultWidth(CQVRBaseApp_Edit& editor, int32_t width)
{
    // The state holds the value that m_GetStoredDefaultWidth reads back in this session; without a
    // state the width still goes into the settings below.
    if (editor.m_state)
        editor.m_state->m_singleDoorDefaultWidth = width;
    editor.m_settings.m_Set("SingleDoorDefaultWidth", FormatInt("%d", width));
    editor.m_WriteBaseSettings(editor.m_GetSettingsAsText());
}

std::pair<int32_t, int32_t> RoomItemDoorSingleEditor::m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                                                  const std::shared_ptr<CRoom>& room,
                                                                  int32_t position)
{
    // The stored width comes first, then the standard width, then the free stretch. A negative
    // stored width skips the standard one, as just zero is replaced. A width found this way is
    // used without asking the wall: 762 at position 2000 gives 1619 to 2381.
    int32_t width = m_GetStoredDefaultWidth(editor);
    if (width == 0)
        width = m_GetStandardWidth();
    if (width <= 0) {
        if (!item.m_GetWall())
            return {0, 0};
        return m_FreeStretch(editor, item, room, position);
    }
    return Centred(position, width);
}

void RoomItemDoorSingleEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& /*press*/,
                                              const CMPoint& plan,
                                              const std::shared_ptr<NewItemSettings>& /*settings*/, bool mirror)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // The release point alone places the door; the press is ignored and the width is left as it
    // was, since a single door is not sized by the drag that places it.
    item.m_onSide = item.m_GetPositionOnWall(plan);
    item.m_isMirrorImage = mirror ? 1 : 0;
    // Releasing beyond the wall's thickness puts the door on the outer side, releasing short of
    // that on the inner one.
    item.m_isOuter = wall->m_IsPointBeyondThickness(plan, Placement::Thicknesses(editor)) ? 1 : 0;
    item.m_RecalculatePosition();
}

std::vector<ItemHandleEntry> RoomItemDoorSingleEditor::m_GetHandles(const CRoomItem& item) const
{
    // Keeps the two width handles apart on a narrow door: with width 400 and a symbol minimum of
    // 600 they stand at -300 and 300. The symbol's own minimum wins over the general fitting
    // minimum when it is set.
    const int32_t minimum = item.m_symbolMinWidth > 0 ? item.m_symbolMinWidth : m_GetMinFitWidth(item);
    const int32_t half = std::max(item.m_size, minimum) / 2;
    const int32_t depth = item.m_depth;
    // The width handles lie half the depth to one side of the axis, and the third handle, kind 6,
    // the full depth to the other, so the third can't coincide with them while the depth is not 0.
    return LocalHandles(item,
                        {{CMPoint(-half, depth / 2), 0}, {CMPoint(half, depth / 2), 1}, {CMPoint(0, -depth), 6}});
}

// ---- the double door ----------------------------------------------------------------------------

void RoomItemDoorDoubleEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                              const CMPoint& plan,
                                              const std::shared_ptr<NewItemSettings>& /*settings*/, bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // The middle of the drag becomes the position and the width is not touched; the shift to the
    // first leaf is made separately in m_AfterSetup.
    item.m_onSide = wall->m_GetMidPosition(press, plan);
    item.m_isOuter = wall->m_IsPointBeyondThickness(plan, Placement::Thicknesses(editor)) ? 1 : 0;
    item.m_RecalculatePosition();
}

std::vector<ItemHandleEntry> RoomItemDoorDoubleEditor::m_GetHandles(const CRoomItem& item) const
{
    const int32_t leaf = item.m_size < 250 ? 250 : item.m_size / 2;
    const int32_t depth = item.m_depth / 2;
    // The handles stand at the ends given by m_GetWallSpan, as seen from a position in the first
    // leaf: width 1600 gives leaves of 800 and handles at -400 and 1200.
    return LocalHandles(item, {{CMPoint(-leaf / 2, depth), 0}, {CMPoint(Clamp(3 * int64_t(leaf) / 2), depth), 1}});
}

int32_t RoomItemDoorDoubleEditor::m_DecreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth)
{
    // The old width is saved before m_size changes, because the new position needs both. A door
    // already narrower than the minimum grows to it.
    const int64_t old = item.m_size;
    const int64_t width = std::max<int64_t>(old - distance, minWidth);
    item.m_size = Clamp(width);
    // Keeps the far end, three quarters of the width past the position, where it was. At position
    // 1000, reducing width 1600 by 400 gives 1000 + 1200 - 900 = 1300; the far end stays at 2200
    // while the start moves from 600 to 1000.
    item.m_onSide = Clamp(int64_t(item.m_onSide) + 3 * old / 4 - 3 * width / 4);
    item.m_RecalculatePosition();
    // Returns the distance from the new position to the far end, 900 in that example, not the new
    // width.
    return Clamp(3 * width / 4);
}

std::pair<int32_t, int32_t> RoomItemDoorDoubleEditor::m_GetWallSpan(const CRoomItem& item) const
{
    // One quarter lies before the position and three quarters after it: position 1300 and width
    // 1200 give 1000 to 2200. m_DecreaseWidth and m_GetHandles use the same split, so a change
    // here must be made there too.
    const int64_t start = int64_t(item.m_onSide) - item.m_size / 4;
    return {Clamp(start), Clamp(start + item.m_size)};
}

void RoomItemDoorDoubleEditor::m_AfterSetup(CRoomItem& item, const StandardThicknesses& /*thicknesses*/)
{
    // Turns a position in the middle of the door into one in the middle of its first leaf: 2000
    // with width 1600 becomes 1600, and the span is then 1200 to 2800, still centred on 2000. It
    // must run once per setup, since a second call would shift the door by another quarter.
    item.m_onSide = Clamp(int64_t(item.m_onSide) - item.m_size / 4);
}

void RoomItemDoorDoubleEditor::m_DrawDoorSymbol(CRoomItemDoor& door, CMetaDraw& list,
                                                const ItemDrawTransform& transform, int32_t width, int32_t thickness,
                                                bool isExtraWall, int32_t hitLength,
                                                const StandardThicknesses& thicknesses)
{
    // A quarter of the width back along the wall, in the door's own frame
    // (the transform's offset comes before the wall's turn).
    ItemDrawTransform moved = transform;
    // With width 1600 the symbol moves back by 400. The shift is made on a copy, as the caller's
    // transform is const.
    moved.m_offset = moved.m_offset - CMPoint(width / 4, 0);
    RoomItemDoorEditor::m_DrawDoorSymbol(door, list, moved, width, thickness, isExtraWall, hitLength, thicknesses);
}

// ---- windows ------------------------------------------------------------------------------------

std::pair<int32_t, int32_t> RoomItemWindowEditor::m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                                              const std::shared_ptr<CRoom>& room, int32_t position)
{
    if (!item.m_GetWall())
        return {0, 0};
    const auto [start, end] = RoomEditor::GetFreeSpanOnWall(
        editor, room, std::const_pointer_cast<CRoomItem>(item.m_GetShared()), position);
    // A stretch of up to 2500 is filled from end to end, whatever the position; from 2501 on the
    // window takes the width of its kind, centred on the position.
    if (int64_t(end) - start <= 2500)
        return {start, end};
    return Centred(position, m_GetKindWidth());
}

void RoomItemWindowEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                          const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                          bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // As with doors, a click leaves the width at 0 to be fitted later, while the position is
    // already set.
    PlaceByDrag(editor, item, *wall, press, plan, m_GetMinPlacementWidth(item));
    item.m_RecalculatePosition();
}

void RoomItemWindowEditor::m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                               bool energyView)
{
    if (energyView && item)
        ItemEditor::m_AddSizeLabel(editor, *item, item->m_GetWall());
}

std::vector<ItemHandleEntry> RoomItemWindowEditor::m_GetHandles(const CRoomItem& item) const
{
    // Below a width of 300 the handles stay at -150 and 150, so they can still be told apart on a
    // tiny window.
    const int32_t half = std::max(item.m_size, 300) / 2;
    return LocalHandles(item, {{CMPoint(-half, 0), 0}, {CMPoint(half, 0), 1}});
}

void RoomItemWindowEditor::m_DrawDragExtras(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                           Tarvex::Drawing& surface, bool newItem, bool resize)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    const CQVRData* plan = editor.m_GetData();
    // A kind whose measuring depth is 0 or less gets no depth line, and without plan data there is
    // no size format to label it with.
    const int32_t depth = m_GetMeasureDepth(item);
    if (!wall || !plan || depth <= 0)
        return;
    // A negative width counts by its size, and the result is raised to the minimum of the current
    // mode, so the line starts from the middle of the opening as wide as that minimum requires.
    const int64_t width = std::max<int64_t>(std::abs(int64_t(item.m_size)),
                                            ItemEditor::m_GetMinWidthForMode(editor, item, newItem, resize));
    const CMPoint from = wall->m_GetPointAt(Clamp(int64_t(item.m_onSide) - width / 2));
    const CMPoint to = wall->m_GetPointAt(Clamp(int64_t(item.m_onSide) - width / 2 + width));
    const CMPoint middle(Clamp((int64_t(from.m_x) + to.m_x) / 2), Clamp((int64_t(from.m_y) + to.m_y) / 2));
    // Square to the wall, to the outside where a bay stands.
    CMPoint out = wall->m_GetOutwardNormal(depth);
    ItemEditor::m_DrawMeasureLine(editor, item, surface, middle, middle + out, 4, 2, 2,
                                  plan->m_GetEditorSizeFormat());
}

void RoomItemWindowBayEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                             const CMPoint& plan, const std::shared_ptr<NewItemSettings>& settings,
                                             bool mirror)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // Width and position come from the general window placing; the depth, which that leaves alone,
    // is worked out below.
    RoomItemWindowEditor::m_PlaceNewItem(editor, item, press, plan, settings, mirror);
    // The wall thickness plus 200 serves both as the default depth and as the least depth a drag
    // can set.
    const int64_t allowance = int64_t(item.m_GetWallThickness(editor.m_GetItemContext())) + 200;
    const int64_t across = MeasureDragAcrossItem(wall->m_GetLine(), press, plan);
    const bool dragged = std::llabs(Placement::DragAlong(*wall, press, plan)) >= Placement::ClickThreshold(editor);
    // The drag sets the depth when it runs to the non-positive side, reaches the allowance and is
    // no click along the wall. With a wall of 300 the allowance is 500: -800 across gives 800,
    // while -400 or 800 across gives 500.
    item.m_depth = across <= 0 && std::llabs(across) >= allowance && dragged ? Clamp(std::llabs(across))
                                                                            : Clamp(allowance);
    // Repeated because the depth has changed since the general placing recalculated the position.
    item.m_RecalculatePosition();
}

bool RoomItemWindowBayEditor::m_HitTestWithinBounds(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item, int32_t part,
                                        const CMPoint& plan) const
{
    // The bay's shape matters to the general part -1; for other parts the bounds are enough.
    if (part != -1)
        return true;
    const auto* window = dynamic_cast<const CRoomItemWindow*>(&item);
    // Until m_RecreateDrawing has kept a shape there is nothing finer to test, and the bounds
    // decide.
    if (window == nullptr || !window->m_bayClickShape.drawn)
        return true;
    return !m_IsInBay(window->m_bayClickShape, plan - item.m_GetDrawOrigin());
}

void RoomItemWindowBayEditor::m_RecreateDrawing(CQVRBaseApp_Edit& editor, CRoomItem& item, CMetaDraw& /*list*/)
{
    auto* window = dynamic_cast<CRoomItemWindow*>(&item);
    // The quad needs four corners; with fewer the window keeps the shape from its previous
    // drawing.
    if (window == nullptr || window->m_corners.size() < 4)
        return;
    const ItemDrawTransform transform = item.m_GetDrawTransform(editor.m_GetItemContext());
    // Starting from an empty shape keeps outline points or arc data of an earlier size from
    // lingering; the finished shape replaces the old one as a whole.
    BayClickShape shape;
    // The corners as the window drew them: along the wall from its start,
    // which the layout's item-local x measures from the window's position.
    for (std::size_t k = 0; k < 4; ++k)
        shape.quad.m_corners[k] = transform.m_TransformPoint(
            CMPoint(Clamp(int64_t(window->m_corners[k].m_x) - item.m_onSide), window->m_corners[k].m_y));
    // Lets the kind add what the four corners can't describe: an outline for the angled bay, an
    // arc for the bow.
    m_KeepKindShape(editor, item, transform, shape);
    shape.drawn = true;
    window->m_bayClickShape = std::move(shape);
}

bool RoomItemWindowBayEditor::m_IsInBay(const BayClickShape& shape, const CMPoint& offset) const
{
    // The quad is the part shared by the bay kinds; the angled bay and the bow ask this first and
    // then test their own shape. The offset is measured from the item's draw origin, not from the
    // plan's.
    return shape.quad.m_ContainsPoint(offset);
}

namespace {

int32_t ExternalThickness(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    // Without plan data the standard thickness stands in, so a layout can still be built.
    return plan ? plan->m_GetThicknesses().external : StandardThicknesses().external;
}

} // namespace

void RoomItemWindowAngledBayEditor::m_KeepKindShape(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                                    const ItemDrawTransform& transform, BayClickShape& shape) const
{
    const LayoutWindowAngledBay layout(item.m_onSide, item.m_size, item.m_depth,
                                       item.m_GetWallThickness(editor.m_GetItemContext()), ExternalThickness(editor));
    // The layout's points are already local to the item, so unlike the window's corners they are
    // transformed without taking m_onSide off.
    const std::vector<CMPoint>& points = layout.m_polygon.m_GetPoints();
    for (std::size_t k = 0; k < points.size(); ++k)
        shape.outline.m_SetPoint(k, transform.m_TransformPoint(points[k]));
}

bool RoomItemWindowAngledBayEditor::m_IsInBay(const BayClickShape& shape, const CMPoint& offset) const
{
    if (RoomItemWindowBayEditor::m_IsInBay(shape, offset))
        return true;
    // Fewer than three points enclose no area, as when no outline was kept.
    if (shape.outline.m_GetCount() < 3)
        return false;
    const CMRect box = shape.outline.m_GetBoundingRect();
    // The ray must end well outside the outline for the inside test to hold, so its length is
    // taken from the bounding box: 2000 by 600 gives 26000.
    const int64_t ray = 10 * (box.m_Width() + box.m_Height());
    return IsPointInsideOrOnPolygon(shape.outline.m_GetPoints(), offset, true, Clamp(ray));
}

void RoomItemWindowBowEditor::m_KeepKindShape(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                              const ItemDrawTransform& transform, BayClickShape& shape) const
{
    const LayoutWindowBow layout(item.m_onSide, item.m_size, item.m_depth,
                                 item.m_GetWallThickness(editor.m_GetItemContext()), ExternalThickness(editor));
    // Both ends and the centre go through the same transform, which keeps them in one frame for
    // the arc tests. An odd number of mirrors gives direction 1, and two mirrors cancel out to 0.
    shape.arcStart = transform.m_TransformPoint(layout.m_innerLeft);
    shape.arcEnd = transform.m_TransformPoint(layout.m_innerRight);
    shape.arcCentre = transform.m_TransformPoint(layout.m_centre);
    // The layout's arc runs by increasing angle; each flip of the drawing
    // reverses it.
    shape.arcDirection = transform.m_CountMirrors() % 2;
    // m_HitTest compares this with the pointer's width to decide whether the frame is too thin to
    // aim at.
    shape.bandThickness = layout.m_frameGap;
}

bool RoomItemWindowBowEditor::m_IsInBay(const BayClickShape& shape, const CMPoint& offset) const
{
    // The quad covers the straight part of the bay and the arc the curved part, so a point in
    // either counts.
    return RoomItemWindowBayEditor::m_IsInBay(shape, offset)
        || ArcContainsPoint(shape.arcStart, shape.arcEnd, shape.arcCentre, shape.arcDirection, offset);
}

namespace {

double ArcRadius(const BayClickShape& shape)
{
    // Measured at the arc's start, on the understanding that its end lies equally far from the
    // centre. The subtraction is done in double, where large coordinates can't overflow.
    return std::hypot(double(shape.arcStart.m_x) - shape.arcCentre.m_x, double(shape.arcStart.m_y) - shape.arcCentre.m_y);
}

// The bow's arc moved out to the radius, with the same centre and sweep.
bool InArcSegmentOfRadius(const BayClickShape& shape, double radius, const CMPoint& offset)
{
    const double current = ArcRadius(shape);
    // A radius of 0 or less holds no point, which lets m_HitTest ask for an inner edge that would
    // fall past the centre; a zero current radius would also divide by zero below.
    if (radius <= 0.0 || current <= 0.0)
        return false;
    const auto moved = [&](const CMPoint& end) {
        const CMPoint v = end - shape.arcCentre;
        // Scales an end's distance from the centre: from radius 1000 to 1100, an end at (600, 800)
        // from the centre moves to (660, 880).
        const double f = radius / current;
        return shape.arcCentre + CMPoint(Clamp(std::llround(v.m_x * f)), Clamp(std::llround(v.m_y * f)));
    };
    return ArcContainsPoint(moved(shape.arcStart), moved(shape.arcEnd), shape.arcCentre, shape.arcDirection, offset);
}

} // namespace

std::optional<bool> RoomItemWindowBowEditor::m_HitTest(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item,
                                                       const CQVRMapping& mapping, const CMPoint& plan, int32_t part)
{
    const auto* window = dynamic_cast<const CRoomItemWindow*>(&item);
    // An empty result means no verdict from here, neither hit nor miss; that covers other parts
    // and a window whose shape has not been kept yet.
    if (part != -1 || window == nullptr || !window->m_bayClickShape.drawn)
        return std::nullopt;
    const BayClickShape& shape = window->m_bayClickShape;
    // The width of 20 pixels is converted to plan units, so it grows as the plan is zoomed out,
    // and the same frame may be thick enough at one scale and too thin at another.
    const int32_t band = Placement::PixelsToPlan(mapping, 20);
    if (shape.bandThickness >= band)
        return std::nullopt;
    // Too thin to aim at: a band of the pointer's width along the middle of
    // the frame, and nothing else.
    const CMPoint offset = plan - item.m_GetDrawOrigin();
    const double middle = ArcRadius(shape) + shape.bandThickness / 2.0;
    // Inside the outer edge but not the inner one: radius 1000, thickness 60 and a band of 200
    // give a middle of 1030 and accept distances from 930 to 1130.
    return InArcSegmentOfRadius(shape, middle + band / 2.0, offset)
        && !InArcSegmentOfRadius(shape, middle - band / 2.0, offset);
}

std::vector<ItemHandleEntry> RoomItemWindowBayEditor::m_GetHandles(const CRoomItem& item) const
{
    // The angled bay's layout: its width (at least 1000) and projection (at
    // least 250, at most 7/16 of the width).
    const int32_t width = std::max(item.m_size, 1000);
    // The minimum width of 1000 also keeps the upper limit, then 437, above the lower one of 250;
    // std::clamp requires that order, and widths below 572 would break it. With width 1600 and
    // depth 900 the limit is 700, so the handle stands at -700.
    const int32_t projection = std::clamp<int32_t>(item.m_depth, 250, Clamp(7 * int64_t(width) / 16));
    const int32_t half = width / 2;
    return LocalHandles(item, {{CMPoint(-half, 0), 0}, {CMPoint(half, 0), 1}, {CMPoint(0, -projection), 2}});
}

std::vector<ItemHandleEntry> RoomItemWindowSquareBayEditor::m_GetHandles(const CRoomItem& item) const
{
    const int64_t half = std::max(item.m_size, 300) / 2;
    const int64_t thickness = item.m_GetWallThickness(nullptr);
    const int32_t projection = std::max(item.m_depth, 250);
    // The width handles are set in by half the wall thickness from the ends: width 2000 and
    // thickness 300 give -850 and 850.
    return LocalHandles(item, {{CMPoint(Clamp(thickness / 2 - half), 0), 0},
                               {CMPoint(Clamp(half - thickness / 2), 0), 1},
                               {CMPoint(0, -projection), 2}});
}

std::vector<ItemHandleEntry> RoomItemWindowBowEditor::m_GetHandles(const CRoomItem& item) const
{
    const int32_t half = std::max(item.m_size, 1000) / 2;
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    // No editor is passed in here, so the thickness comes through the item's wall, or from the
    // standard values when it has none.
    const int32_t external = wall ? wall->m_GetPlanThicknesses().external : StandardThicknesses().external;
    return LocalHandles(item, {{CMPoint(-half, 0), 0}, {CMPoint(half, 0), 1}, {CMPoint(0, external / 3), 2}});
}

// Integer thirds of the width: 1800 gives 600, as for the bow, while the square bay takes half,
// 900.
int32_t RoomItemWindowAngledBayEditor::m_GetDefaultDepth(const CRoomItem& item) const { return item.m_size / 3; }

int32_t RoomItemWindowBowEditor::m_GetDefaultDepth(const CRoomItem& item) const { return item.m_size / 3; }

int32_t RoomItemWindowSquareBayEditor::m_GetDefaultDepth(const CRoomItem& item) const { return item.m_size / 2; }

int32_t RoomItemWindowSkylightEditor::m_GetMeasureDepth(const CRoomItem& item) const { return item.m_depth; }

int32_t RoomItemWindowSkylightEditor::m_GetDepthValue(const CRoomItem& item) const { return item.m_depth; }

std::pair<int32_t, int32_t> RoomItemWindowSkylightEditor::m_GetSpanAt(CQVRBaseApp_Edit& /*editor*/,
                                                                      const CRoomItem& /*item*/,
                                                                      const std::shared_ptr<CRoom>& /*room*/,
                                                                      int32_t position)
{
    // Neither the wall nor its free stretch is consulted, as a skylight may lie away from the
    // wall: position 2400 gives 1900 to 2900. The width matches the one a click places.
    return Centred(position, 1000);
}

void RoomItemWindowSkylightEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                                  const CMPoint& plan,
                                                  const std::shared_ptr<NewItemSettings>& /*settings*/,
                                                  bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    item.m_size = Placement::DragWidth(*wall, press, plan);
    item.m_onSide = wall->m_GetMidPosition(press, plan);
    item.m_absAnchor = press;
    item.m_RecalculatePosition();
    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    const bool onWall = wall->m_HitTest(Placement::PlanMapping(editor), press, CWall::s_hitPartWall);
    // The distance is stored negative for a press inside the room and off the wall; a press on the
    // wall, or outside the room, puts the skylight at the wall with 0.
    item.m_fromWall = !onWall && room && room->m_IsPointInside(press) ? -wall->m_GetDistanceToPoint(press) : 0;
    // The test looks at movement along the wall, so a drag straight away from it also counts as a
    // click and gives 1000 by 1000.
    if (std::llabs(Placement::DragAlong(*wall, press, plan)) < Placement::ClickThreshold(editor)) {
        item.m_size = 1000;
        item.m_depth = 1000;
    } else {
        // The depth is the difference between the two distances from the wall: a press at 500 and
        // a release at 1700 give 1200. The stored distance is negative, hence its absolute value.
        item.m_depth = Clamp(std::llabs(int64_t(wall->m_GetDistanceToPoint(plan)) - std::llabs(int64_t(item.m_fromWall))));
        item.m_size = Placement::DragWidth(*wall, press, plan);
    }
    // Needed again because size, depth and distance from the wall have changed since the first
    // recalculation.
    item.m_RecalculatePosition();
}

std::vector<ItemHandleEntry> RoomItemWindowSkylightEditor::m_GetHandles(const CRoomItem& item) const
{
    const int32_t half = item.m_size / 2;
    // The depth handle lies on the positive side of the axis, opposite to the bay's projection
    // handle, and follows the depth without a minimum.
    return LocalHandles(item, {{CMPoint(-half, 0), 0}, {CMPoint(half, 0), 1}, {CMPoint(0, item.m_depth), 2}});
}

void RoomItemWindowSkylightEditor::m_PrepareForDrawing(CQVRBaseApp_Edit& editor,
                                                       const std::shared_ptr<CRoomItem>& item, bool energyView)
{
    if (!energyView || !item)
        return;
    // The label goes to the room wall nearest the skylight's centre, which need not be the wall it
    // is attached to; that one serves when no nearest wall is found.
    std::shared_ptr<CWall> wall = ItemEditor::m_FindNearestRoomWall(*item, m_GetCentre(*item));
    if (!wall)
        wall = item->m_GetWall();
    ItemEditor::m_AddSizeLabel(editor, *item, wall);
}

} // namespace Tarvex::editor
