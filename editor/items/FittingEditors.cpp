/*
 * Turns mouse actions in the plan editor into the geometry of fittings on a wall, and tells the
 * editor where each can be gripped. A placement reads press and release against the wall line,
 * writes m_onSide, m_size and, for some kinds, m_depth, and ends with m_RecalculatePosition.
 * Handles are given in the item's own frame, x along the wall and y into the room; kinds 0 and 1
 * mark the two ends. For most items m_onSide is the middle, for the worktop its start, and the
 * arithmetic differs accordingly. What must last through a drag is stored on the item, not in the
 * editor.
 */
#include "editor/items/FittingEditors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/CMLine.h"
#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/symbols/CCustomMetaDraw.h"
#include "editor/AppState.h"
#include "editor/ItemHandles.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/OpeningEditors.h"
#include "editor/items/PlacementGeometry.h"
#include "editor/items/RoomEditor.h"
#include "model/CExtraWall.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "model/items/fittings/CRoomItemWorktop.h"
#include "model/items/WallItemCreator.h"
#include "model/items/openings/CRoomItemDoor.h"

namespace Tarvex::editor {

using Placement::Clamp;
using Placement::LocalHandles;

namespace {


// Computes in 64 bits, so a position near the integer limits is clamped instead of wrapping.
// Position 1000 with half 250 gives 750 to 1250, and half 0 gives an empty span at the position.
// The wall's ends are not considered, so a position of 100 gives a start of -150.
std::pair<int32_t, int32_t> AroundPosition(int32_t position, int32_t half)
{
    return {Clamp(int64_t(position) - half), Clamp(int64_t(position) + half)};
}

// The item's own minimum when positive, else the editor's fitting minimum.
int32_t OwnMinimum(const RoomItemExtenderEditor& editor, const CRoomItem& item)
{
    return item.m_symbolMinWidth > 0 ? item.m_symbolMinWidth : editor.m_GetMinFitWidth(item);
}

// The point's offset from the wall line along the wall's normal (y into the
// room of the item-local frame).
int32_t AcrossWall(const CWall& wall, const CMPoint& point) { return Tarvex::editor::GetOffsetAlongItemNormal(wall.m_GetLine(), point); }

// Looks only at movement along the wall. A drag straight into the room therefore still counts as a
// click, and a caller that cares about depth has to measure across the wall as well.
bool IsClick(CQVRBaseApp_Edit& editor, const CWall& wall, const CMPoint& press, const CMPoint& release)
{
    return std::llabs(Placement::DragAlong(wall, press, release)) < Placement::ClickThreshold(editor);
}

} // namespace

// ---- garage doors and radiators -------------------------------------------------------------

std::vector<ItemHandleEntry> RoomItemGarageDoorEditor::m_GetHandles(const CRoomItem& item) const
{
    // Handles are spread over the larger of the real width and the minimum, so a very narrow item
    // still has two ends to grip: size 300 with a minimum of 700 puts them at -350 and 350.
    const int32_t half = std::max(item.m_size, OwnMinimum(*this, item)) / 2;
    // The handle of kind 6 has a negative y, which places it on the far side of the wall line, as
    // far out as the item is deep.
    return LocalHandles(item, {{CMPoint(-half, item.m_depth / 2), 0},
                               {CMPoint(half, item.m_depth / 2), 1},
                               {CMPoint(0, -item.m_depth), 6}});
}

std::vector<ItemHandleEntry> RoomItemRadiatorEditor::m_GetHandles(const CRoomItem& item) const
{
    // Same spread of the ends as for the garage door, but without a handle of kind 6.
    const int32_t half = std::max(item.m_size, OwnMinimum(*this, item)) / 2;
    return LocalHandles(item, {{CMPoint(-half, item.m_depth / 2), 0}, {CMPoint(half, item.m_depth / 2), 1}});
}

void RoomItemRadiatorEditor::m_PlaceNewItem(CQVRBaseApp_Edit& /*editor*/, CRoomItem& item, const CMPoint& press,
                                            const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                            bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // A drag shorter than the minimum is not raised to that minimum but replaced by 500. The
    // symbol's own minimum takes precedence over the editor's placement minimum when it is
    // positive.
    const int32_t width = Placement::DragWidth(*wall, press, plan);
    item.m_onSide = wall->m_GetMidPosition(press, plan);
    const int32_t minimum = item.m_symbolMinWidth > 0 ? item.m_symbolMinWidth : m_GetMinPlacementWidth(item);
    item.m_size = width < minimum ? 500 : width;
    item.m_RecalculatePosition();
}

// The cached drawing was made with the values from before the menu change, so it has to go.
void RoomItemRadiatorEditor::m_AfterMenuChange(CRoomItem& item) const { item.m_ClearCachedDrawing(); }

void RoomItemRadiatorEditor::m_PrepareForDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                                 bool energyView)
{
    // The size label belongs to the energy view alone; in the ordinary view nothing is added.
    if (energyView && item)
        ItemEditor::m_AddSizeLabel(editor, *item, item->m_GetWall());
}

// ---- the fireplace -------------------------------------------------------------------------------

namespace {

// Either field is enough: the flag, or a chimney width above zero. m_PlaceNewItem sets the flag
// when the width alone was given, so both agree afterwards.
bool HasChimney(const CRoomItemFireplace& fireplace) { return fireplace.m_hasChimney != 0 || fireplace.m_chimney > 0; }

} // namespace

std::pair<int32_t, int32_t> RoomItemFireplaceEditor::m_GetSpanAt(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item,
                                                                 const std::shared_ptr<CRoom>& /*room*/,
                                                                 int32_t position)
{
    const auto* fireplace = dynamic_cast<const CRoomItemFireplace*>(&item);
    // With a hearth the span reaches 625 to either side, so position 2000 gives 1375 to 2625.
    // Without one, or for an item that is no fireplace, it shrinks to the position itself.
    return AroundPosition(position, fireplace && fireplace->m_hasHearth != 0 ? 625 : 0);
}

void RoomItemFireplaceEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                             const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                             bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    auto* fireplace = dynamic_cast<CRoomItemFireplace*>(&item);
    if (!wall || !fireplace)
        return;
    // The answer is kept in a local because m_chimney, one of the two fields it depends on, is
    // overwritten below.
    const bool chimney = HasChimney(*fireplace);
    if (chimney)
        fireplace->m_hasChimney = 1;
    // Twice the external wall thickness, the difference between the chimney's width and the size
    // of a fireplace without hearth. The same amount is used again when a handle is dragged, so
    // the two places must stay in step.
    const int64_t c = 2 * int64_t(Placement::Thicknesses(editor).external);
    item.m_onSide = wall->m_GetMidPosition(press, plan);
    if (IsClick(editor, *wall, press, plan)) {
        // With an external thickness of 300, c is 600: a click gives size 1450 and chimney 1200.
        item.m_size = Clamp(c + 850);
        fireplace->m_chimney = chimney ? Clamp(c + 600) : 0;
    } else {
        // A drag of 2000 with c at 600 gives size 2000 and chimney 2000 + 600 - 650 = 1950; the
        // chimney does not start below 1000.
        const int64_t width = Placement::DragWidth(*wall, press, plan);
        item.m_size = Clamp(width);
        fireplace->m_chimney = chimney ? Clamp(std::max<int64_t>(1000, width + c - 650)) : 0;
    }
    // Without a hearth the size follows from the chimney and replaces the one set above, so this
    // must come after both branches. Chimney 1200 and c 600 leave 600; with no chimney the
    // difference is negative and the size becomes 100.
    if (fireplace->m_hasHearth == 0)
        item.m_size = Clamp(std::max<int64_t>(int64_t(fireplace->m_chimney) - c, 100));
    item.m_RecalculatePosition();
}

std::vector<ItemHandleEntry> RoomItemFireplaceEditor::m_GetHandles(const CRoomItem& item) const
{
    const auto* fireplace = dynamic_cast<const CRoomItemFireplace*>(&item);
    // The handles sit on the hearth only when there is one wider than 250. Otherwise they move to
    // the chimney's ends at y 250, so chimney 1200 puts them at x -600 and 600. An item that fails
    // the cast uses its own size and depth, which also keeps the null pointer from being read.
    const bool hearthShown = fireplace && fireplace->m_hasHearth != 0 && item.m_size > 250;
    const int32_t x = hearthShown || !fireplace ? item.m_size : fireplace->m_chimney;
    const int32_t y = hearthShown || !fireplace ? item.m_depth : 500;
    return LocalHandles(item, {{CMPoint(-x / 2, y / 2), 0}, {CMPoint(x / 2, y / 2), 1}});
}

void RoomItemFireplaceEditor::m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan)
{
    const std::shared_ptr<CRoomItem> item = handle.m_item.lock();
    auto* fireplace = dynamic_cast<CRoomItemFireplace*>(item.get());
    const std::shared_ptr<CWall> wall = item ? item->m_GetWall() : nullptr;
    if (!fireplace || !wall) {
        ItemEditorBase::m_OnHandleDrag(editor, handle, plan);
        return;
    }
    // Two ways follow. Without a hearth the end handles change the chimney and the size is derived
    // from it; in all other cases the base class resizes the item and the chimney is adjusted
    // afterwards.
    const int64_t c = 2 * int64_t(Placement::Thicknesses(editor).external);
    if (fireplace->m_hasHearth == 0 && (handle.m_kind == 0 || handle.m_kind == 1)) {
        // The breast grows towards the dragged end; the other end stays.
        const CMLine line = wall->m_GetLine();
        // Distance along the wall from where the handle stands now to the pointer, so it is the
        // step still to be made and not the whole drag since the press.
        const int64_t moved
            = int64_t(line.m_DistanceAlong(plan)) - line.m_DistanceAlong(item->m_position + handle.m_offset);
        // Kind 0 is the end at the lower wall position unless the item is mirrored, when the two
        // ends swap. Pulling the low end towards the wall's start gives a negative movement but
        // widens the chimney, hence the change of sign below.
        const bool lowEnd = (handle.m_kind == 0) != (item->m_isMirrorImage != 0);
        const int64_t change = lowEnd ? -moved : moved;
        const int64_t old = fireplace->m_chimney;
        // The middle moves by half of the width really gained, after the minimum has been applied,
        // which is what holds the other end still. Example with c 600: chimney 1200, low end
        // pulled 100 outwards, gives width 1300, m_onSide 50 lower and size 700.
        const int64_t width = std::max<int64_t>(old + change, m_GetMinWidthFor(*item));
        fireplace->m_chimney = Clamp(width);
        item->m_onSide = Clamp(int64_t(item->m_onSide) + (lowEnd ? -(width - old) : (width - old)) / 2);
        item->m_size = Clamp(std::max<int64_t>(width - c, 100));
        // The item is fitted before the drawing is rebuilt, so that the drawing shows the size and
        // place that remain after fitting.
        item->m_ClearCachedDrawing();
        ItemEditor::m_FitItemAfterResize(editor, *item);
        m_RebuildDrawing(editor, item);
        return;
    }
    // Both values are read before the base class handles the drag, since that call changes m_size
    // and the chimney is corrected by the difference.
    const int64_t oldSize = item->m_size;
    const int64_t oldChimney = fireplace->m_chimney;
    ItemEditorBase::m_OnHandleDrag(editor, handle, plan);
    const int64_t size = item->m_size;
    if (oldSize >= 500 && size < 500) {
        item->m_size = 500;
        fireplace->m_chimney = Clamp(oldChimney - oldSize + 500);
    } else if (oldChimney > 0) {
        const int64_t chimney = size + oldChimney - oldSize;
        if (chimney < 1000) {
            fireplace->m_chimney = 1000;
            item->m_size = Clamp(oldSize);
        } else {
            // The chimney takes part in the resize by the same amount: size 1450 to 1650 turns a
            // chimney of 1200 into 1400.
            fireplace->m_chimney = Clamp(chimney);
        }
    }
    // The fields may have changed again after the base class finished, so the drawing is dropped
    // and rebuilt once more.
    item->m_ClearCachedDrawing();
    m_RebuildDrawing(editor, item);
}

// ---- hobs, showers, sinks, spaces, toilets, free walls ------------------------------------

std::vector<ItemHandleEntry> RoomItemHobEditor::m_GetHandles(const CRoomItem& item) const
{
    // Width and depth come from the item's own getters here, not from m_size and m_depth. For 600
    // by 500 the handles are at (-300, 250), (300, 250) and (0, 500); kind 6 stays a fixed 400
    // behind the wall line whatever the depth.
    const int32_t w = item.m_GetWidth();
    const int32_t d = item.m_GetDepth();
    return LocalHandles(item, {{CMPoint(-w / 2, d / 2), 0}, {CMPoint(w / 2, d / 2), 1}, {CMPoint(0, d), 2},
                               {CMPoint(0, -400), 6}});
}

int32_t RoomItemShowerEditor::m_GetMeasureDepth(const CRoomItem& item) const { return item.m_depth; }

bool RoomItemShowerEditor::m_MirrorsInFarHalf(const CRoomItem& item) const
{
    // Decided by the symbol name alone, which must match exactly; showers with another symbol
    // answer false.
    return item.m_scriptName == "corner_shower";
}

namespace {

// The sink's minimum widths (placed, resized) by its symbol name.
std::pair<int32_t, int32_t> SinkMinimums(const CRoomItem& item)
{
    // The first number is used by m_GetMinPlacementWidth and the second by m_GetMinWidthFor, so a
    // new sink may start wider than it can later be made: "sink" is placed at 1000 or more but may
    // shrink to 700. Names must match exactly; unknown ones get 100 for both.
    if (item.m_scriptName == "sink")
        return {1000, 700};
    if (item.m_scriptName == "sink_drain")
        return {1000, 800};
    if (item.m_scriptName == "sink_dbl_drain")
        return {1400, 1300};
    if (item.m_scriptName == "sink_dbl_end_drain")
        return {1400, 1100};
    return {100, 100};
}

} // namespace

int32_t RoomItemSinkEditor::m_GetMinPlacementWidth(const CRoomItem& item) const { return SinkMinimums(item).first; }

int32_t RoomItemSinkEditor::m_GetMinWidthFor(const CRoomItem& item) const { return SinkMinimums(item).second; }

void RoomItemSinkEditor::m_PlaceNewItem(CQVRBaseApp_Edit& /*editor*/, CRoomItem& item, const CMPoint& press,
                                        const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                        bool mirror)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // Dragging towards the wall's start flips the requested mirroring. A forward drag, or no
    // movement at all, keeps the mirror argument as given; a backward drag with mirror true gives
    // an unmirrored sink.
    item.m_isMirrorImage = ((Placement::DragAlong(*wall, press, plan) < 0) != mirror) ? 1 : 0;
    item.m_onSide = wall->m_GetMidPosition(press, plan);
    // Widens a short drag up to a minimum, with the symbol's own minimum replacing the editor's,
    // even when it is smaller. A "sink" dragged over 600 becomes 1000, but 800 if its symbol asks
    // for 800. m_onSide remains the middle of the drag.
    int32_t width = Placement::DragWidth(*wall, press, plan);
    if (item.m_symbolMinWidth > 0)
        width = std::max(width, item.m_symbolMinWidth);
    else if (m_GetMinPlacementWidth(item) > 0)
        width = std::max(width, m_GetMinPlacementWidth(item));
    item.m_size = width;
    item.m_RecalculatePosition();
}

void RoomItemSinkButlerEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& /*press*/,
                                              const CMPoint& plan,
                                              const std::shared_ptr<NewItemSettings>& /*settings*/, bool /*mirror*/)
{
    if (!item.m_GetWall())
        return;
    // A butler sink has the size of its symbol, so the press point and the drag's length play no
    // part and it is centred where the button is released. Without a symbol both measures become
    // 0.
    const CCustomMetaDraw* symbol = Placement::FindItemSymbol(editor, item);
    item.m_size = symbol ? symbol->m_GetDefaultWidth() : 0;
    item.m_depth = symbol ? symbol->m_GetDefaultLength() : 0;
    item.m_onSide = item.m_GetPositionOnWall(plan);
    item.m_RecalculatePosition();
}

int32_t RoomItemSpaceEditor::m_GetMeasureDepth(const CRoomItem& item) const { return item.m_depth; }

std::pair<int32_t, int32_t> RoomItemSpaceEditor::m_GetSpanAt(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/,
                                                             const std::shared_ptr<CRoom>& /*room*/, int32_t position)
{
    return AroundPosition(position, 250);
}

std::vector<ItemHandleEntry> RoomItemSpaceEditor::m_GetHandles(const CRoomItem& item) const
{
    // Unlike the hob, kind 6 follows the depth, lying as far behind the wall line as the space
    // reaches into the room.
    const int32_t w = std::max(item.m_size, OwnMinimum(*this, item));
    const int32_t d = item.m_depth;
    return LocalHandles(item, {{CMPoint(-w / 2, d / 2), 0}, {CMPoint(w / 2, d / 2), 1}, {CMPoint(0, d), 2},
                               {CMPoint(0, -d), 6}});
}

std::pair<int32_t, int32_t> RoomItemToiletEditor::m_GetSpanAt(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/,
                                                              const std::shared_ptr<CRoom>& /*room*/, int32_t position)
{
    return AroundPosition(position, 250);
}

std::vector<ItemHandleEntry> RoomItemToiletEditor::m_GetHandles(const CRoomItem& item) const
{
    // No end or depth handles are offered, so a toilet cannot be resized by its handles.
    return LocalHandles(item, {{CMPoint(0, -400), 6}});
}

int32_t RoomItemWallEditor::m_GetMeasureDepth(const CRoomItem& item) const { return item.m_depth; }

std::pair<int32_t, int32_t> RoomItemWallEditor::m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& /*item*/,
                                                            const std::shared_ptr<CRoom>& /*room*/, int32_t position)
{
    // The span is as wide as an internal wall is thick. Halving drops a remainder: thickness 75 at
    // position 1000 gives 963 to 1037.
    return AroundPosition(position, Placement::Thicknesses(editor).internal / 2);
}

void RoomItemWallEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                        const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                        bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // For this item m_size is the thickness of the wall and m_depth its length into the room. That
    // is why the drag along the wall never sets m_size.
    item.m_onSide = item.m_GetPositionOnWall(plan);
    item.m_size = Placement::Thicknesses(editor).internal;
    // IsClick ignores movement into the room, which is the usual direction for this item, so that
    // direction is tested separately. Only when both are short is the length 500; otherwise it is
    // the offset of the release from the wall line: pressed at 100 and released at 1500 gives
    // 1500, not 1400.
    const bool across = std::llabs(int64_t(MeasureDragAcrossItem(wall->m_GetLine(), press, plan)))
        >= Placement::ClickThreshold(editor);
    item.m_depth = IsClick(editor, *wall, press, plan) && !across ? 500 : AcrossWall(*wall, plan);
    item.m_RecalculatePosition();
}

std::vector<ItemHandleEntry> RoomItemWallEditor::m_GetHandles(const CRoomItem& item) const
{
    const int32_t w = item.m_size;
    // The length counts as at least 200 here, and the two side handles sit at different depths, so
    // they do not crowd together on a thin wall. A depth of 120 gives handles at y 0, 100 and 200.
    const int32_t e = std::max(item.m_depth, 200);
    return LocalHandles(item, {{CMPoint(-w / 2, 0), 0}, {CMPoint(w / 2, e / 2), 1}, {CMPoint(0, e), 2},
                               {CMPoint(0, -400), 6}});
}

// ---- the worktop ----------------------------------------------------------------------------------

int32_t RoomItemWorktop2Editor::m_GetMeasureDepth(const CRoomItem& item) const { return item.m_GetDepth(); }

CMPoint RoomItemWorktop2Editor::m_GetDepthMeasureOrigin(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item,
                                                        bool newItem, bool resize)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return item.m_position;
    // Measures over the larger of the item's width and the minimum for the current mode, and
    // starts from the middle of that span: left 1000 and measured size 800 give 1400 along the
    // wall. The point is then set off the wall by m_fromWall. Without a wall the item's position
    // has to do.
    const int32_t measured = std::max(std::abs(item.m_size), m_GetMinWidthForMode(item, newItem, resize));
    const int64_t along = int64_t(item.m_GetMeasureLeft(measured)) + item.m_GetMeasureSize(measured) / 2;
    return PointOffWall(*wall, CMPoint::m_ClampCoordinate(along), item.m_fromWall);
}

void RoomItemWorktop2Editor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                            const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                            bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    const CMLine line = wall->m_GetLine();
    const int32_t a = line.m_DistanceAlong(press);
    const int32_t b = line.m_DistanceAlong(plan);
    const bool click = IsClick(editor, *wall, press, plan);
    // m_onSide is the worktop's start, so a drag uses the lower of its two ends whichever way it
    // went, and a click uses the press.
    item.m_onSide = click ? a : std::min(a, b);
    const int32_t length = Placement::DragWidth(*wall, press, plan);
    // 0 means that the drag gave no usable width: it was a click, or no longer than the placement
    // minimum. When m_AttachToWall finds a free span it writes a width of its own.
    item.m_size = !click && length > m_GetMinPlacementWidth(item) ? length : 0;
    // Depth is the distance dragged across the wall, provided that is 100 or more and the release
    // lies at least 200 off the wall. Pressed at 50 and released at 650 gives 600; pressed at 300
    // and released at 150 gives 200. A smaller movement gives 500.
    const int64_t across = std::llabs(int64_t(MeasureDragAcrossItem(line, press, plan)));
    if (across > 99)
        item.m_depth = AcrossWall(*wall, plan) > 199 ? Clamp(across) : 200;
    else
        item.m_depth = 500;
    if (!click) {
        // The fit takes the depth as an argument, so the depth has to be settled first. A worktop
        // standing off the wall is not fitted to it and takes the width it reports itself.
        if (item.m_fromWall != 0) {
            item.m_size = item.m_GetWidth();
        } else {
            const auto [start, width] = wall->m_FitSpanAtStart(item.m_onSide, item.m_size, item.m_depth);
            item.m_onSide = start;
            item.m_size = width;
        }
    }
    item.m_RecalculatePosition();
}

void RoomItemWorktop2Editor::m_MoveToPoint(CRoomItem& item, const CMPoint& plan, const CMPoint& press)
{
    auto* worktop = dynamic_cast<CRoomItemWorktop2*>(&item);
    if (!worktop || !item.m_GetWall()) {
        ItemEditorBase::m_MoveToPoint(item, plan, press);
        return;
    }
    // The start is saved on the first move of a drag, and each move is worked out from it and the
    // fixed press point. Saved start 1000, press at 1200 and pointer at 1500 give 1300. Adding to
    // the current m_onSide instead would count the same distance again with each mouse move.
    if (!worktop->m_startSaved) {
        worktop->m_savedStart = item.m_onSide;
        worktop->m_startSaved = true;
    }
    item.m_onSide
        = Clamp(int64_t(worktop->m_savedStart) + item.m_GetPositionOnWall(plan) - item.m_GetPositionOnWall(press));
    item.m_RecalculatePosition();
}

void RoomItemWorktop2Editor::m_OnDragEnded(CQVRBaseApp_Edit& /*editor*/, CRoomItem& item, const CMPoint& /*start*/)
{
    // Clears the mark so that the next drag saves its own start; if it stayed set, the worktop
    // would jump back to where the previous drag began.
    if (auto* worktop = dynamic_cast<CRoomItemWorktop2*>(&item))
        worktop->m_startSaved = false;
}

int32_t RoomItemWorktop2Editor::m_DecreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth)
{
    // Since m_onSide is the start, narrowing here works from the start's side. Start 1000 and
    // width 600 reduced by 100 become 1100 and 500, with the end still at 1600. The returned width
    // is the one reached after the minimum.
    item.m_onSide = Clamp(int64_t(item.m_onSide) + distance);
    item.m_size = Clamp(std::max<int64_t>(int64_t(item.m_size) - distance, minWidth));
    item.m_RecalculatePosition();
    return item.m_size;
}

int32_t RoomItemWorktop2Editor::m_IncreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth)
{
    // The start stays and the end moves out: start 1000 and width 600 increased by 100 now end at
    // 1700. The minimum may widen it further, so callers should use the returned width.
    item.m_size = Clamp(std::max<int64_t>(int64_t(item.m_size) + distance, minWidth));
    item.m_RecalculatePosition();
    return item.m_size;
}

std::pair<int32_t, int32_t> RoomItemWorktop2Editor::m_GetWallSpan(const CRoomItem& item) const
{
    // The span runs from the start, not to both sides of a middle: 1000 with size 600 covers 1000
    // to 1600.
    return {item.m_onSide, Clamp(int64_t(item.m_onSide) + item.m_size)};
}

void RoomItemWorktop2Editor::m_AttachToWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                            const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping,
                                            bool newItem)
{
    if (!item)
        return;
    // The span is looked up from the present start, before that is overwritten. A result of 0 and
    // 0 means there is none, and the worktop stays as it was. Otherwise it first takes the whole
    // span, so 400 to 2400 gives start 400 and size 2000, and is then fitted to the wall.
    const auto [start, end] = RoomEditor::GetFreeSpanOnWall(editor, room, item, item->m_onSide);
    if (start == 0 && end == 0)
        return;
    item->m_ClearCachedDrawing();
    item->m_size = Clamp(int64_t(end) - start);
    item->m_onSide = start;
    item->m_RecalculatePosition();
    m_FitItemToWallUsingDefault(editor, *item, mapping, newItem);
}

void RoomItemWorktop2Editor::m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                            const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan)
{
    // The base set-up comes first because the attachment reads the item's room and start.
    ItemEditorBase::m_SetupNewItem(editor, item, settings, plan);
    if (item)
        m_AttachToWall(editor, item, item->m_GetRoom(), Placement::PlanMapping(editor), true);
}

std::vector<ItemHandleEntry> RoomItemWorktop2Editor::m_GetHandles(const CRoomItem& item) const
{
    // x counts from the worktop's start, so the ends are 0 and the full width: 1200 by 600 gives
    // (0, 300), (1200, 300) and (600, 600).
    const int32_t w = item.m_GetWidth();
    const int32_t d = item.m_GetDepth();
    return LocalHandles(item, {{CMPoint(0, d / 2), 0}, {CMPoint(w, d / 2), 1}, {CMPoint(w / 2, d), 2}});
}

// ---- cupboards ---------------------------------------------------------------------------------------

RoomItemCupboardNormalEditor::DoorKindValues RoomItemCupboardNormalEditor::KindValues(int32_t doorKind)
{
    // Measures that depend on the cupboard's door kind: the least fitting width, the half span
    // around a position and the allowance added to the door's own minimum. They are filled in by
    // position, so reordering the members of DoorKindValues would silently exchange them. Kinds
    // not listed share the last row.
    switch (doorKind) {
    case 0:
        return {370, 390, 70, 140};
    case 1:
        return {670, 390, 70, 140};
    case 5:
        return {700, 450, 100, 200};
    default:
        return {760, 570, 160, 320};
    }
}

namespace {

int32_t DoorKindOf(const CRoomItem& item)
{
    // Anything that is not a cupboard is treated as door kind 0, so the callers need no check of
    // their own.
    const auto* cupboard = dynamic_cast<const CRoomItemCupboard*>(&item);
    return cupboard ? cupboard->m_doorSubType : 0;
}

} // namespace

int32_t RoomItemCupboardNormalEditor::m_GetMinFitWidth(const CRoomItem& item) const
{
    return KindValues(DoorKindOf(item)).minFit;
}

int32_t RoomItemCupboardNormalEditor::m_GetMeasureDepth(const CRoomItem& item) const { return item.m_depth; }

int32_t RoomItemCupboardRoomEditor::m_GetMeasureDepth(const CRoomItem& item) const { return item.m_depth; }

int32_t RoomItemCupboardNormalEditor::m_GetMinWidthFor(const CRoomItem& item) const
{
    // The door standing in the middle of the cupboard's three walls counts
    // only while it is the standard door: the width that fits its front,
    // centred on it.
    const auto* cupboard = dynamic_cast<const CRoomItemCupboardNormal*>(&item);
    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    if (!cupboard || !room)
        return 500;
    // The list is used by position: with exactly three walls, index 1 is the one in the middle
    // that carries the door. Any other number means the usual arrangement is not there, and the
    // plain minimum of 500 applies.
    const auto walls = room->m_GetExtraWallsAttachedTo(&item);
    if (walls.size() != 3 || !walls[1])
        return 500;
    const std::shared_ptr<CRoomItem> door = room->m_FindItemOnWall(walls[1].get());
    if (!door || !dynamic_cast<const CRoomItemDoor*>(door.get()))
        return 500;
    // The door counts as standard only if its width and its place both equal what is computed
    // here. Once either has been changed, the minimum falls back to 500.
    const int32_t fitted = cupboard->m_GetDoorWidthFor(walls[1], walls[1]->m_GetLength(), cupboard->m_doorSubType);
    // When the door's position refers to its first leaf, the expected place is a quarter of the
    // door's width before the wall's middle, the centre of the first of two equal leaves. For a
    // wall of 2000 and a door of 800 that is 800 instead of 1000.
    const int64_t middle = walls[1]->m_GetLength() / 2
        - (dynamic_cast<const CRoomItemDoor&>(*door).m_IsPositionAtFirstLeaf() ? fitted / 4 : 0);
    if (fitted <= 0 || door->m_size != fitted || door->m_onSide != middle)
        return 500;
    // A door without a minimum of its own yields 0, which is different from the fallback of 500.
    const int32_t own = door->m_GetMinWidth();
    return own <= 0 ? 0 : Clamp(int64_t(own) + KindValues(cupboard->m_doorSubType).allowance);
}

std::pair<int32_t, int32_t> RoomItemCupboardNormalEditor::m_GetSpanAt(CQVRBaseApp_Edit& /*editor*/,
                                                                      const CRoomItem& item,
                                                                      const std::shared_ptr<CRoom>& /*room*/,
                                                                      int32_t position)
{
    return AroundPosition(position, KindValues(DoorKindOf(item)).halfSpan);
}

void RoomItemCupboardNormalEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                                  const CMPoint& plan,
                                                  const std::shared_ptr<NewItemSettings>& /*settings*/,
                                                  bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // A click leaves m_onSide alone and keeps a size of 200 or more that the item already has.
    if (IsClick(editor, *wall, press, plan)) {
        if (item.m_size < 200) {
            item.m_size = 200;
            item.m_depth = 500;
        }
    } else {
        const int64_t length = wall->m_GetLength();
        // Both ends are held within the wall, and the middle is taken over at least 200. On a wall
        // of 3000, a drag from 2500 to 3400 is centred at 2750; one from 1000 to 1050 is centred
        // at 1100, as if it had reached 1200.
        const int64_t p = std::clamp<int64_t>(item.m_GetPositionOnWall(press), 0, length);
        const int64_t q = std::clamp<int64_t>(item.m_GetPositionOnWall(plan), 0, length);
        const int64_t lo = std::min(p, q);
        const int64_t hi = std::max(p, q);
        item.m_onSide = Clamp((lo + std::max(hi, lo + 200)) / 2);
        item.m_size = Placement::DragWidth(*wall, press, plan);
        item.m_depth = AcrossWall(*wall, plan);
    }
    // Applies to clicks and drags alike, so a shallow drag still gives a cupboard 500 deep.
    item.m_depth = std::max(item.m_depth, 500);
    item.m_RecalculatePosition();
}

std::vector<ItemHandleEntry> RoomItemCupboardNormalEditor::m_GetHandles(const CRoomItem& item) const
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    // The side walls stand outside m_size, so the end handles lie one wall thickness further out:
    // size 1200 and thickness 100 put them at -700 and 700. An item without a wall uses the
    // standard thickness.
    const int64_t t = wall ? wall->m_GetPlanThicknesses().internal : StandardThicknesses().internal;
    const int64_t h = item.m_size / 2;
    const int32_t d = item.m_depth;
    return LocalHandles(item, {{CMPoint(Clamp(-t - h), d / 2), 0},
                               {CMPoint(Clamp(t + h), d / 2), 1},
                               {CMPoint(0, Clamp(d + t / 2)), 2}});
}

void RoomItemCupboardNormalEditor::m_AdaptToRoom(CRoomItem& item, const StandardThicknesses& /*thicknesses*/)
{
    // An attached wall id of -1 means that the cupboard is not built into walls, and then there is
    // nothing to update.
    if (auto* cupboard = dynamic_cast<CRoomItemCupboardNormal*>(&item); cupboard && cupboard->m_GetAttachedWallId() != -1)
        cupboard->m_UpdateAttachedWalls();
}

std::shared_ptr<CRoomItem> RoomItemCupboardNormalEditor::m_CreateCupboardDoor(CRoomItem& cupboard,
                                                                              const std::shared_ptr<CRoom>& owner,
                                                                              int32_t width) const
{
    const std::shared_ptr<CWall> wall = cupboard.m_GetWall();
    if (!wall)
        return {};
    // The door is made by the creator of the cupboard's own wall, so a kind which that wall
    // refuses comes back empty and is passed on as such. The caller holds the door through the
    // returned pointer; m_RecreateDrawing needs it just for the length of the drawing.
    const std::shared_ptr<Tarvex::WallItemCreator> creator = wall->m_CreateItemCreator();
    if (!creator)
        return {};
    const int32_t kind = DoorKindOf(cupboard);
    std::shared_ptr<CRoomItem> door = creator->m_CreateWallItem(kind);
    if (!door)
        return {};
    door->m_room = owner;
    door->m_SetWall(wall);
    door->m_size = width;
    door->m_subType = kind;
    // The wall's creator may have given the door a frame and a step, as the editor's creators do
    // for single doors. A cupboard door has neither, so they are taken away after creation.
    if (auto* asDoor = dynamic_cast<CRoomItemDoor*>(door.get())) {
        asDoor->m_hasDoorFrame = false;
        asDoor->m_hasDoorStep = false;
    }
    door->m_ClearCachedDrawing();
    return door;
}

void RoomItemCupboardNormalEditor::m_RecreateDrawing(CQVRBaseApp_Edit& editor, CRoomItem& item, CMetaDraw& list)
{
    auto* cupboard = dynamic_cast<CRoomItemCupboardNormal*>(&item);
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!cupboard || !wall)
        return;
    const int64_t t = Placement::Thicknesses(editor).internal;
    // A cupboard that is under 500 in both width and depth is drawn 500 wide. If only one of them
    // is small, the real width is kept.
    const int64_t w = item.m_size < 500 && item.m_depth < 500 ? 500 : item.m_size;
    const int64_t h = w / 2;
    const int64_t d = item.m_depth;
    cupboard->m_UpdateCorners(Clamp(t));
    const ItemDrawTransform transform = item.m_GetDrawTransform(editor.m_GetItemContext());
    const auto point = [](int64_t x, int64_t y) { return CMPoint(Clamp(x), Clamp(y)); };
    if (cupboard->m_GetAttachedWallId() != -1) {
        // Built into its walls: the walls' outline only.
        list.m_AddPen(0, 0, 1);
        list.m_SetFill(0, 0);
        // The outer rectangle includes the walls and the inner one is the clear space. With t 100,
        // width 1200 and depth 600 the outer runs from -700 to 700 and -100 to 600, the inner from
        // -600 to 600 and 0 to 500.
        list.m_AddRect(transform, CMRect(Clamp(-t - h), Clamp(-t), Clamp(t + h), Clamp(d)));
        list.m_AddRect(transform, CMRect(Clamp(-h), 0, Clamp(h), Clamp(d - t)));
        return;
    }
    // The model's fitting rule keeps the kind's side margin beside the door.
    const int64_t fitted = cupboard->m_GetDoorWidthFor(wall, Clamp(w + 2 * t), cupboard->m_doorSubType);
    list.m_AddPen(0, 0, 1);
    if (fitted < 1) {
        // No door fits: two arrows pointing out of the cupboard.
        const int64_t m = d / 2;
        // One list of points serves both arrows: side mirrors x, and the offsets count outwards
        // from the cupboard's side. With h at 250 the tips are at -650 and 650.
        for (const int64_t side : {int64_t(-1), int64_t(1)}) {
            const auto x = [&](int64_t offset) { return side * (h + offset); };
            list.m_AddPolygon(transform, {point(x(0), m + 80), point(x(240), m + 80), point(x(240), m + 160),
                                          point(x(400), m), point(x(240), m - 120), point(x(240), m - 40),
                                          point(x(0), m - 40)});
        }
        return;
    }
    // What the door leaves over is split evenly between the two sides: width 1200 and door 800
    // leave 200 each, and the opening between them is again 800.
    const int64_t s = (w - fitted) / 2;
    list.m_SetFill(1, 0);
    // Each side is one L-shaped piece: the side wall of thickness t, then a return along the front
    // that ends where the door begins. The next polygon is its mirror image.
    list.m_AddPolygon(transform, {point(-t - h, 0), point(-t - h, d), point(s - h, d), point(s - h, d - t),
                                  point(-h, d - t), point(-h, 0)});
    list.m_AddPolygon(transform, {point(t + h, 0), point(t + h, d), point(h - s, d), point(h - s, d - t),
                                  point(h, d - t), point(h, 0)});
    list.m_SetFill(0, 0);
    const std::shared_ptr<CRoomItem> door = m_CreateCupboardDoor(item, item.m_GetRoom(), Clamp(fitted));
    auto* asDoor = dynamic_cast<CRoomItemDoor*>(door.get());
    if (!asDoor)
        return;
    // The door is drawn with the width it reports itself, which need not be the fitted width it
    // was created with.
    door->m_size = door->m_GetWidth();
    auto* doorEditor = dynamic_cast<RoomItemDoorEditor*>(&GetItemEditor(editor, *door));
    if (!doorEditor)
        return;
    // The door lies in the cupboard's front, the depth away from the wall.
    ItemDrawTransform doorTransform = transform;
    // A turn within 1.2e-7 of zero counts as none. The change is made to a copy, so the transform
    // used for the cupboard's walls stays untouched.
    if (std::fabs(item.m_rotate) > 1.2e-7)
        doorTransform.m_angle1 += item.m_rotate;
    // The transform's offset is taken in the item's own frame (x along the
    // wall, y into the room), before the wall's turn.
    doorTransform.m_offset = doorTransform.m_offset + CMPoint(0, Clamp(d));
    const CQVRData* plan = editor.m_GetData();
    // Falls back to the unit scale when there is no plan or its scale is not positive, since the
    // scale is the divisor in the call below.
    const int64_t scale = plan && plan->m_mapping.m_scale > 0 ? plan->m_mapping.m_scale : CQVRMapping::s_unitScale;
    doorEditor->m_DrawDoorSymbol(*asDoor, list, doorTransform, door->m_size, Clamp(t), false,
                                 Clamp(2000000 / scale), Placement::Thicknesses(editor));
}

// ---- custom symbols -------------------------------------------------------------------------------

void RoomItemCustomEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                          const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                          bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    const CCustomMetaDraw* symbol = Placement::FindItemSymbol(editor, item);
    if (!wall || !symbol)
        return;
    const int32_t defaultWidth = symbol->m_GetDefaultWidth() < 1 ? 0 : symbol->m_GetDefaultWidth();
    const int64_t along = std::llabs(Placement::DragAlong(*wall, press, plan));
    // A drag shorter than the placement minimum is treated as a click too, and the test for 0
    // covers a threshold of 0. Clicks and symbols of fixed size take the default width, centred at
    // the release; other drags are centred between press and release.
    const bool click = along < Placement::ClickThreshold(editor) || along == 0 || along < m_GetMinPlacementWidth(item);
    if (symbol->m_IsFixedSize() || click) {
        item.m_size = defaultWidth;
        item.m_onSide = item.m_GetPositionOnWall(plan);
    } else {
        item.m_size = Clamp(along);
        item.m_onSide = wall->m_GetMidPosition(press, plan);
    }
    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    // The symbol stands free in the room only if it need not be flush, the press missed the wall
    // itself and it lies inside the room. The press then becomes the anchor; in any other case the
    // offset from the wall is reset to 0.
    const bool onWall = wall->m_HitTest(Placement::PlanMapping(editor), press, CWall::s_hitPartWall);
    if (!symbol->m_IsFlushOnWall() && !onWall && room && room->m_IsPointInside(press)) {
        item.m_fromWall = -wall->m_GetDistanceToPoint(press);
        item.m_absAnchor = press;
        item.m_RecalculatePosition();
    } else {
        item.m_fromWall = 0;
    }
    const int64_t across = MeasureDragAcrossItem(wall->m_GetLine(), press, plan);
    // The depth is measured from where the symbol starts, so m_fromWall must be set before this.
    // Pressed at distance 500, m_fromWall is -500; released at 1300, the depth is 1300 - 500 =
    // 800. A short drag or a symbol of fixed depth takes the default length.
    if (symbol->m_IsFixedDepth() || std::llabs(across) < Placement::ClickThreshold(editor) || across == 0)
        item.m_depth = symbol->m_GetDefaultLength();
    else
        item.m_depth
            = Clamp(std::llabs(int64_t(wall->m_GetDistanceToPoint(plan)) - std::llabs(int64_t(item.m_fromWall))));
    // Needed again even after the call above, because the depth has been set since.
    item.m_RecalculatePosition();
}

void RoomItemCustomEditor::m_OnSettingsApplied(CRoomItem& item, const std::shared_ptr<NewItemSettings>& /*settings*/)
{
    // Whatever the settings left in m_wallFill is discarded, so a custom symbol begins with 0.
    if (auto* custom = dynamic_cast<CRoomItemCustom*>(&item))
        custom->m_wallFill = 0;
}

// ---- heat pumps -------------------------------------------------------------------------------------

void RoomItemHeatPumpEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                            const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                            bool /*mirror*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // A drag has to reach both the click threshold and the placement minimum to set the width;
    // otherwise the pump is 500 wide and centred at the release.
    const int64_t along = std::llabs(Placement::DragAlong(*wall, press, plan));
    if (along >= Placement::ClickThreshold(editor) && along != 0 && along >= m_GetMinPlacementWidth(item)) {
        item.m_size = Clamp(along);
        item.m_onSide = wall->m_GetMidPosition(press, plan);
    } else {
        item.m_size = 500;
        item.m_onSide = item.m_GetPositionOnWall(plan);
    }
    // Pressed on the outer half of the wall's thickness: the pump stands
    // outside. The mark is never cleared here.
    const CMLine line = wall->m_GetLine();
    // The wall's vector turned by a right angle and given the length of the wall's thickness. Laid
    // from the middle of the wall line, it makes a scale across the wall on which the press can be
    // read. The sign is changed in 64 bits, where it cannot overflow.
    CMPoint normal(wall->m_vector.m_y, Clamp(-int64_t(wall->m_vector.m_x)));
    SetVectorLength(normal, wall->m_GetInternalThickness());
    const CMPoint middle = line.m_origin + CMPoint(wall->m_vector.m_x / 2, wall->m_vector.m_y / 2);
    const CMLine across(middle, normal);
    // The length is taken from the rounded vector, which may differ slightly from the thickness
    // asked for. Doubling the distance avoids halving an odd length: at 300, a press from 150
    // onwards counts as outer. A zero vector is excluded because 0 >= 0 would otherwise mark the
    // pump.
    const int64_t length = std::llround(std::hypot(double(normal.m_x), double(normal.m_y)));
    if (!normal.m_IsZero() && 2 * int64_t(across.m_DistanceAlong(press)) >= length)
        item.m_isOuter = 1;
    item.m_fromWall = 0;
    const int64_t drag = MeasureDragAcrossItem(line, press, plan);
    // A drag too short across the wall gives a depth of 500. A longer one takes the distance of
    // the release from the wall, wherever the press was, since the pump stands directly at the
    // wall.
    item.m_depth = std::llabs(drag) < Placement::ClickThreshold(editor) || drag == 0
        ? 500
        : wall->m_GetDistanceToPoint(plan);
    item.m_RecalculatePosition();
}

} // namespace Tarvex::editor
