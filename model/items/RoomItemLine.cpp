// The free line item: its end offset, handles, bounds, shapes and JSON.

#include "model/items/ItemJsonMembers.h"
#include "model/items/RoomItemLine.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/PointJson.h"
#include "core/RealGeometry.h"
#include "drawing/ArrowHead.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/AnnotationJson.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemJson.h"
#include "model/items/OldLoader_RoomItem_Interface.h"

using nlohmann::json;

namespace Tarvex {

namespace {

// The mapping the plan is drawn with: the application's plan, else the plan
// of the item's room.
const CQVRMapping* PlanMapping(ItemContext* context, const CRoomItem& item)
{
    // A context that has no document counts like no context at all: the item's room is asked next.
    // Null comes back only when neither leads to a document.
    CQVRData* data = context ? context->m_GetData() : nullptr;
    if (!data) {
        if (auto room = item.m_GetRoom())
            data = room->m_GetData();
    }
    return data ? &data->m_mapping : nullptr;
}

} // namespace

RoomItemLine::RoomItemLine(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItem(room, document, subType)
{
    // Running the default offset (0, 1500) through the setter makes m_size start at 1500, the
    // line's length, instead of whatever the base constructor left there.
    m_SetEndFromAnchor(m_endFromAnchor);
}

double RoomItemLine::m_PixelSize(const CQVRMapping& mapping)
{
    // Prevents a division by zero. With a pixel of 0 the pixel-based minimum sizes elsewhere
    // vanish and the style's thickness alone decides. At scale 10000 one pixel is 10 plan units.
    if (mapping.m_scale == 0)
        return 0.0;
    return 100000.0 / static_cast<double>(mapping.m_scale);
}

void RoomItemLine::m_SetEndFromAnchor(const CMPoint& offset)
{
    m_endFromAnchor = offset;
    // The length is computed in double so that squaring large offsets cannot overflow; (300, 400)
    // gives 500. The limit below matters because a long diagonal can exceed int32_t, and
    // converting such a value would be undefined.
    const double length = std::hypot(static_cast<double>(offset.m_x), static_cast<double>(offset.m_y));
    m_size = static_cast<int32_t>(std::min(length, static_cast<double>(INT32_MAX)));
}

CMRect RoomItemLine::m_HandleRectAt(const CQVRMapping& mapping, const CMPoint& centre) const
{
    const double pixel = m_PixelSize(mapping);
    // The half side is twice the thickness but at least 16 pixels, so a handle stays large enough
    // to grab when zoomed out. With 10 plan units to a pixel, a thickness of 50 gives 160 and a
    // thickness of 100 gives 200.
    const double half = std::max({2.0 * std::max(static_cast<double>(m_style.thickness), pixel), 10.0 * pixel,
                                  16.0 * pixel});
    const auto edge = [](double value) { return CMPoint::m_TruncateToCoordinate(value); };
    const CMRect plan(edge(centre.m_x - half), edge(centre.m_y - half), edge(centre.m_x + half),
                      edge(centre.m_y + half));
    return mapping.m_PlanToScreenRect(plan);
}

CMRect RoomItemLine::m_GetStartHandleRect(const CQVRMapping& mapping) const
{
    return m_HandleRectAt(mapping, m_absAnchor);
}

CMRect RoomItemLine::m_GetEndHandleRect(const CQVRMapping& mapping) const
{
    return m_HandleRectAt(mapping, m_absAnchor + m_endFromAnchor);
}

CMRect RoomItemLine::m_GetHandlesRect(const CQVRMapping& mapping) const
{
    return m_GetStartHandleRect(mapping).m_UnionWith(m_GetEndHandleRect(mapping));
}

void RoomItemLine::m_UpdateBounds(const CQVRMapping& mapping)
{
    // The handles have a minimum size in pixels, so the plan bounds change with the scale and must
    // be computed again for each new mapping. They cover the handle squares too, not just the
    // line.
    m_bounds = mapping.m_ScreenToPlanRect(m_GetHandlesRect(mapping));
}

CRealPoint RoomItemLine::m_GetReferencePoint() const
{
    const CRealPoint start(m_absAnchor.m_x, m_absAnchor.m_y);
    const CRealPoint offset(m_endFromAnchor.m_x, m_endFromAnchor.m_y);
    if (m_style.arrows == 3 || m_style.arrows == 4)
        return start + ScaledRealVector(offset, offset.m_Length() / 4.0);
    return start + offset * 0.5;
}

std::vector<CRealPoint> RoomItemLine::m_BuildBodyPolygon(const LineStyle& style, double pixel,
                                                         const CRealPoint& direction, const CRealPoint& start,
                                                         const CRealPoint& end)
{
    // At least one pixel wide, so a thin line does not vanish at a small scale.
    const double thickness = std::max(static_cast<double>(style.thickness), pixel);
    // m_BuildShapes computes the same head size; change both together, or the body will be
    // shortened by an amount that no longer fits the heads.
    const double head = std::max(2.0 * thickness, 10.0 * pixel);
    CRealPoint s = start;
    CRealPoint e = end;
    if (style.arrows == 2) {
        // Each end moves inwards by a quarter of the head size, so the body stops short of the
        // arrow tips. With thickness 10 and pixel 10 the head is 100 and each end moves by 25.
        const CRealPoint k = ScaledRealVector(direction, head / 4.0);
        s = start + k;
        e = end - k;
    }
    const CRealPoint u = ScaledRealVector(direction, thickness / 2.0);
    // u runs half the thickness along the line and p is u turned by a right angle. For direction
    // (1, 0) and thickness 20 they are (10, 0) and (0, -10), so the band reaches its full width 10
    // units in from each end and tapers to a point at s and e.
    const CRealPoint p(u.m_y, -u.m_x);
    return {s, s + u + p, e - u + p, e, e - u - p, s + u - p};
}

LineShapes RoomItemLine::m_BuildShapes(const LineStyle& style, const CQVRMapping& mapping, const CRealPoint& direction,
                                       const CRealPoint& start, const CRealPoint& end)
{
    const double pixel = m_PixelSize(mapping);
    const double thickness = std::max(static_cast<double>(style.thickness), pixel);
    const double head = std::max(2.0 * thickness, 10.0 * pixel);

    LineShapes shapes;
    shapes.body = m_BuildBodyPolygon(style, pixel, direction, start, end);
    // A head at the end gets the reversed direction and a head at the start the forward one, so
    // the two mirror each other.
    const CRealPoint back = -direction;
    const CRealPoint middle = (start + end) * 0.5;
    // Style 1 fills only secondHead and style 3 only firstHead, so neither list can be assumed to
    // be filled when the other is. A value outside 1 to 4 leaves both empty and draws a plain
    // line.
    switch (style.arrows) {
    case 1:
        shapes.secondHead = MakeArrowHead(end, back, head);
        break;
    case 2:
        shapes.firstHead = MakeArrowHead(start, direction, head);
        shapes.secondHead = MakeArrowHead(end, back, head);
        break;
    case 3:
        shapes.firstHead = MakeArrowHead(middle, back, head);
        break;
    case 4: {
        // The two heads sit half a head size apart, a quarter to each side of the middle: with a
        // head of 100, 25 before it and 25 after it.
        const CRealPoint k = ScaledRealVector(direction, head / 4.0);
        shapes.firstHead = MakeArrowHead(middle - k, back, head);
        shapes.secondHead = MakeArrowHead(middle + k, back, head);
        break;
    }
    default:
        break;
    }
    return shapes;
}

void RoomItemLine::m_DrawLine(const LineStyle& style, Drawing& surface, const CRealPoint& direction,
                              const CRealPoint& start, const CRealPoint& end)
{
    const CQVRMapping mapping = surface.m_mapping;
    const LineShapes shapes = m_BuildShapes(style, mapping, direction, start, end);
    const int colour = static_cast<int>(style.colour);
    for (const auto* shape : {&shapes.body, &shapes.firstHead, &shapes.secondHead}) {
        if (!shape->empty())
            surface.m_FillPolygonSkia(*shape, colour, 1, 1.0f);
    }
}

void RoomItemLine::m_CreateMetaDraw(ItemContext* app, CMetaDraw&, RecreateItemMetaDraw*)
{
    // The line draws itself through m_DrawLine; its list stays without
    // records and only keeps the bounds current.
    if (const CQVRMapping* mapping = PlanMapping(app, *this))
        m_UpdateBounds(*mapping);
}

void RoomItemLine::m_PrepareForMapping(ItemContext*, const CQVRMapping& mapping) { m_UpdateBounds(mapping); }

void RoomItemLine::m_SetDefaultSize()
{
    // The base call has to come first: it may set m_size, which the next line then replaces with
    // the length.
    CRoomItem::m_SetDefaultSize();
    m_SetEndFromAnchor(m_endFromAnchor);
}

void RoomItemLine::m_LoadFromArchive(OldLoader_RoomItem_Interface& loader) { loader.m_ReadLine(*this); }

void RoomItemLine::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    json line = json::object();
    line["arrows"] = m_style.arrows;
    line["colour"] = m_style.colour;
    line["endFromAnchor"] = PointToJsonCxCy(m_endFromAnchor);
    line["fromZ"] = m_fromZ;
    line["hopOverOtherLines"] = m_style.hopOverOtherLines;
    line["version"] = s_jsonVersion;
    line["showOnEPCPlan"] = m_style.showOnEPCPlan;
    line["showOnMarketingPlan"] = m_style.showOnMarketingPlan;
    line["showSize"] = m_style.showSize;
    line["thickness"] = m_style.thickness;
    line["toZ"] = m_toZ;
    line["type"] = m_style.type;
    line["underWalls"] = m_style.underWalls;
    members["line"] = std::move(line);
}

void RoomItemLine::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItem::m_ReadJson(loadContext, object);
    const json* line = FindClassObject(object, "line");
    // Without a "line" object the style, end offset and heights keep their present values; the
    // base members have already been read by then.
    if (!line)
        return;
    ReadJsonInt(*line, "arrows", m_style.arrows);
    ReadJsonColour(*line, "colour", m_style.colour);
    ReadJsonCxCy(*line, "endFromAnchor", m_endFromAnchor);
    ReadJsonInt(*line, "fromZ", m_fromZ);
    ReadJsonBool(*line, "hopOverOtherLines", m_style.hopOverOtherLines);
    ReadJsonBool(*line, "showOnEPCPlan", m_style.showOnEPCPlan);
    ReadJsonBool(*line, "showOnMarketingPlan", m_style.showOnMarketingPlan);
    ReadJsonBool(*line, "showSize", m_style.showSize);
    ReadJsonInt(*line, "thickness", m_style.thickness);
    ReadJsonInt(*line, "toZ", m_toZ);
    ReadJsonInt(*line, "type", m_style.type);
    ReadJsonBool(*line, "underWalls", m_style.underWalls);
}

} // namespace Tarvex
