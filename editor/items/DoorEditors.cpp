/*
 * Works out where a door's drag handles lie and which stretch of wall a new single door covers.
 * Each editor picks points in the door's own coordinates, and DoorHandles carries them through the
 * item's draw transform, pairing each with its handle kind. Kinds 0 and 1 are the two ends along
 * the wall.
 */
#include <algorithm>

#include "core/ItemDrawTransform.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/ItemEditorClasses.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

namespace {

// Door-local points (x along the wall from the door's origin, y across it)
// as offsets from the door's position, through its draw transform.
std::vector<ItemHandleEntry> DoorHandles(const CRoomItem& item,
                                         std::initializer_list<std::pair<CMPoint, int32_t>> points)
{
    const ItemDrawTransform transform = item.m_GetDrawTransform(nullptr);
    std::vector<ItemHandleEntry> entries;
    for (const auto& [point, kind] : points)
        entries.push_back({transform.m_TransformPoint(point), kind});
    return entries;
}

} // namespace

std::vector<ItemHandleEntry> RoomItemDoorEditor::m_GetHandles(const CRoomItem& item) const
{
    const int32_t half = item.m_size / 2;
    return DoorHandles(item, {{CMPoint(-half, 0), 0}, {CMPoint(half, 0), 1}});
}

std::vector<ItemHandleEntry> RoomItemDoorDoubleEditor::m_GetHandles(const CRoomItem& item) const
{
    // The origin is the middle of the first leaf, not of the door. A size of 1524 gives leaves of
    // 762 and handles at -381 and 1143, which are 1524 apart.
    const int32_t leaf = item.m_size < 250 ? 250 : item.m_size / 2;
    const int32_t depth = item.m_depth / 2;
    return DoorHandles(item, {{CMPoint(-leaf / 2, depth), 0}, {CMPoint(3 * leaf / 2, depth), 1}});
}

std::vector<ItemHandleEntry> RoomItemDoorSingleEditor::m_GetHandles(const CRoomItem& item) const
{
    const int32_t minimum = item.m_symbolMinWidth > 0 ? item.m_symbolMinWidth : m_GetMinFitWidth(item);
    // A door narrower than its minimum gets handles as wide as the minimum: size 700 with minimum
    // 800 gives -400 and 400.
    const int32_t half = std::max(item.m_size, minimum) / 2;
    const int32_t depth = item.m_depth;
    return DoorHandles(item, {{CMPoint(-half, depth / 2), 0}, {CMPoint(half, depth / 2), 1}, {CMPoint(0, -depth), 6}});
}

std::pair<int32_t, int32_t> RoomItemDoorSingleEditor::m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& /*item*/,
                                                                   const std::shared_ptr<CRoom>& /*room*/,
                                                                   int32_t position)
{
    int32_t width = editor.m_state->m_singleDoorDefaultWidth;
    if (width <= 0)
        width = s_standardWidth;
    // Worked out in 64 bits, so a position near the coordinate limits is clamped and does not
    // overflow. Adding the full width to the start keeps odd widths whole: 763 at position 1000
    // gives 619 to 1382.
    const int64_t start = int64_t(position) - width / 2;
    return {CMPoint::m_ClampCoordinate(start), CMPoint::m_ClampCoordinate(start + width)};
}

} // namespace Tarvex::editor
