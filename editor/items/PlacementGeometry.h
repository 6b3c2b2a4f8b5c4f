#pragma once

// Small measures the item editors take of a placing gesture: the click
// threshold of six screen pixels in plan units, positions of the press and
// the release along an item's wall, and sizes clamped to plan coordinates.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/ItemDrawTransform.h"
#include "editor/ItemDragServices.h"
#include "model/items/CRoomItem.h"
#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "model/CQVRData.h"
#include "model/CWall.h"

class CCustomMetaDraw;

namespace Tarvex::editor::Placement {

// A size or position worked out in 64 bits, held to the 32-bit range (never
// the coordinate overflow mark: a span's ends keep their order).
inline int32_t Clamp(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The plan's mapping, or a neutral one without a plan.
inline CQVRMapping PlanMapping(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    return plan ? plan->m_mapping : CQVRMapping();
}

// k screen pixels in plan units at the mapping's scale (0 without a scale).
inline int32_t PixelsToPlan(const CQVRMapping& mapping, int64_t pixels)
{
    return mapping.m_scale > 0 ? CMPoint::m_ClampCoordinate(pixels * CQVRMapping::s_unitScale / mapping.m_scale) : 0;
}

// A press and release closer than this along the wall is a click.
inline int32_t ClickThreshold(CQVRBaseApp_Edit& editor) { return PixelsToPlan(PlanMapping(editor), 6); }

// The plan's standard thicknesses (the defaults without a plan).
inline StandardThicknesses Thicknesses(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    return plan ? plan->m_GetThicknesses() : StandardThicknesses();
}

// Signed distance along the wall line from the press to the release.
inline int64_t DragAlong(const CWall& wall, const CMPoint& press, const CMPoint& release)
{
    const CMLine line = wall.m_GetLine();
    return int64_t(line.m_DistanceAlong(release)) - line.m_DistanceAlong(press);
}

// The drag width: the distance along the wall between the two positions.
inline int32_t DragWidth(const CWall& wall, const CMPoint& press, const CMPoint& release)
{
    return Clamp(std::llabs(DragAlong(wall, press, release)));
}


// Item-local points (x along the wall from the item's origin, y across it)
// as handle offsets from the item's position, through its draw transform.
inline std::vector<ItemHandleEntry> LocalHandles(const CRoomItem& item,
                                                 std::initializer_list<std::pair<CMPoint, int32_t>> points)
{
    const ItemDrawTransform transform = item.m_GetDrawTransform(nullptr);
    std::vector<ItemHandleEntry> entries;
    for (const auto& [point, kind] : points)
        entries.push_back({transform.m_TransformPoint(point), kind});
    return entries;
}

// The plan symbol of the item's symbol name; null when it has none.
const CCustomMetaDraw* FindItemSymbol(CQVRBaseApp_Edit& editor, const CRoomItem& item);

} // namespace Tarvex::editor::Placement
