/*
 * Prepares a room's content for output: sorts items for export, rebuilds item drawings, writes
 * wall lengths as text, settles the 3D flooring type and places the measure lines of a named area.
 * The methods read the room's own walls, items and bounds, and reach defaults and services through
 * the floor and the plan data. Measures are placed against the walls as they stand, so wall
 * positions have to be final before m_PlaceMeasures runs.
 */
#include <cmath>

#include "core/NumberFormat.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "drawing/CQVRMapping.h"
#include "model/CRoom.h"
#include "model/FloorMeshService.h"
#include "model/ModelGeometry.h"
#include "model/items/CRoomItem.h"
#include "model/items/RecreateItemMetaDraw.h"

using namespace Tarvex::model_geometry;

namespace {

constexpr int32_t kRadiatorTypeCode = 2;
constexpr int32_t kNoteTypeCode = 44;

} // namespace

RoomExportItems CRoom::m_CollectItemsForExport() const
{
    RoomExportItems record;
    for (const auto& item : m_items) {
        if (!item)
            continue;
        // An item lands in at most one list and keeps its order from m_items; other type codes are
        // left out.
        const int32_t code = item->m_GetItemTypeCode();
        if (code == kRadiatorTypeCode)
            record.radiators.push_back(item);
        else if (code == kNoteTypeCode)
            record.notes.push_back(item);
    }
    return record;
}

void CRoom::m_RefreshItemDrawings(const CQVRMapping& mapping, int32_t externalThickness,
                                  Tarvex::RecreateItemMetaDraw& redrawer)
{
    if (m_bounds.m_IsEmpty())
        m_CalcBounds();
    const CMRect grown(m_bounds.m_left - externalThickness, m_bounds.m_top - externalThickness,
                       m_bounds.m_right + externalThickness, m_bounds.m_bottom + externalThickness);
    m_drawRect = mapping.m_PlanToScreenRect(grown);
    // The loop runs over a copy, so its iterators stay valid and the items stay alive even if
    // m_items changes during redrawing.
    const auto items = m_items;
    for (const auto& item : items) {
        if (!item)
            continue;
        item->m_ClearCachedDrawing();
        redrawer.m_RecreateForItem(m_GetData(), nullptr, item);
    }
}

void CRoom::m_RebuildWithItem(const CQVRMapping& mapping)
{
    // Walls attached to bay windows are updated first, so that the recalculation below already
    // works with their new positions.
    for (const auto& item : m_items)
        if (item && item->m_IsBayWindow())
            item->m_UpdateAttachedWalls();
    m_RecalculateAll(m_GetData(), mapping);
}

std::string CRoom::m_GetWallsText() const
{
    std::string text;
    for (const auto& wall : m_walls) {
        if (!text.empty())
            text += ", ";
        // Lengths are divided by 1000 and given two decimals: walls of 4000 and 3250 become
        // "4.00m, 3.25m".
        text += FormatDouble("%.2f", wall->m_GetLength() / 1000.0) + "m";
    }
    return text;
}

// A type of -1 means not set, and the search goes from the room to its floor and then to the plan.
// A found value of 1 is kept and other values become 2, so a room with -1 on a floor with 3 yields
// 2.
int32_t CRoom::m_GetFlooringFor3d() const
{
    int32_t type = m_flooringTypeFor3d;
    if (type == -1)
        if (CFloor* floor = m_GetFloor())
            type = floor->m_defaultFlooringTypeFor3d;
    if (type == -1)
        if (CQVRData* plan = m_GetData())
            type = plan->m_defaultFlooringTypeFor3d;
    if (type == -1)
        return -1;
    return type == 1 ? 1 : 2;
}

void CRoom::m_RemoveEdgesWithoutWall()
{
    CFloor* floor = m_GetFloor();
    CQVRData* plan = m_GetData();
    if (floor && floor->m_mesh && plan && plan->m_services.meshService)
        plan->m_services.meshService->m_RemoveEdgesWithoutWall(*floor->m_mesh);
}

void CRoom::m_PlaceMeasures(CNamedArea& area, const CQVRMapping& mapping, int kind)
{
    Tarvex::Measures* measures = kind == 2 ? area.m_plusMeasures.get() : area.m_mainMeasures.get();
    if (!measures || m_walls.empty())
        return;
    const CMRect& title = area.m_titleRect;
    // Coordinates are added in 64 bits before halving, because the sum of two large 32-bit values
    // could overflow.
    const CMPoint centre = title.m_IsEmpty()
        ? CMPoint(static_cast<int32_t>((int64_t(m_bounds.m_left) + m_bounds.m_right) / 2),
                  static_cast<int32_t>((int64_t(m_bounds.m_top) + m_bounds.m_bottom) / 2))
        : CMPoint(static_cast<int32_t>((int64_t(title.m_left) + title.m_right) / 2),
                  static_cast<int32_t>((int64_t(title.m_top) + title.m_bottom) / 2));
    const double angle = m_mainAngle;
    // Directions are integer vectors about 1000 long, which keeps the angle precise enough: angle
    // 0 gives across (1000, 0) and along (0, 1000).
    const CMPoint across(Clamp32(std::cos(angle) * 1000.0), Clamp32(std::sin(angle) * 1000.0));
    const CMPoint along(-across.m_y, across.m_x);
    // From the centre both ways to the nearest wall crossing.
    auto place = [&](CMeasureLine& line, const CMPoint& direction) {
        auto nearest = [&](const CMPoint& towards, CMeasurePoint& end) {
            double best = -1.0;
            for (const auto& wall : m_walls) {
                CMPoint crossing;
                if (!IntersectLines(CMLine(centre, towards), wall->m_GetLine(), crossing))
                    continue;
                // The crossing may lie on the extension of the wall's line, so it counts only
                // within one unit of the wall itself.
                const CMLine segment(wall->m_start, wall->m_GetEndPoint() - wall->m_start);
                if (DistanceToSegment(segment, crossing) > 1.0)
                    continue;
                const double distance = AlongReal(CMLine(centre, towards), crossing);
                // A negative distance lies behind the centre and belongs to the opposite search.
                // On equal distances the earlier wall stays; with no accepted crossing the end
                // keeps its former point and wall.
                if (distance < 0.0 || (best >= 0.0 && distance >= best))
                    continue;
                best = distance;
                end.m_measurePoint = crossing;
                end.m_wall = wall;
            }
        };
        nearest(-direction, *line.m_from);
        nearest(direction, *line.m_to);
        line.m_CalcSize();
    };
    place(*measures->m_lines.m_width, across);
    place(*measures->m_lines.m_length, along);
    measures->m_lines.m_UpdateLabelPositions(nullptr, mapping, 0);
}
