#include "model/items/stairs/CRoomItemStairsSpiral.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/OldLoader_RoomItem_Interface.h"

namespace {

// Angles whose size is below this are not applied to the drawing.
constexpr double kNoTurn = 0.01;

CMPoint Turned(CMPoint point, double angle)
{
    RotateVector(point, angle);
    return point;
}

int32_t TopVectorComponent(int32_t value)
{
    return value == std::numeric_limits<int32_t>::min() ? CMPoint::s_overflowValue : value;
}

} // namespace

CRoomItemStairsSpiral::CRoomItemStairsSpiral(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItemStairs(room, document, subType)
{
}

void CRoomItemStairsSpiral::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    members["roomItemStairsSpiral"] = {
        {"spiralBottom", m_spiralBottom},
        {"spiralTop", m_spiralTop},
        {"stairwell", Tarvex::StairwellSidesToJson(m_stairwell)},
    };
}

void CRoomItemStairsSpiral::m_ReadJson(CQVRData* loadContext, const nlohmann::json& json)
{
    CRoomItem::m_ReadJson(loadContext, json);
    if (const nlohmann::json* spiral = Tarvex::FindClassObject(json, "roomItemStairsSpiral")) {
        Tarvex::ReadJsonDouble(*spiral, "spiralBottom", m_spiralBottom);
        Tarvex::ReadJsonDouble(*spiral, "spiralTop", m_spiralTop);
        Tarvex::StairwellSidesFromJson(*spiral, m_stairwell);
    }
    m_AddToFloorStairs();
}

void CRoomItemStairsSpiral::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader)
{
    loader.m_ReadStairsSpiral(*this);
    m_AddToFloorStairs();
}

ItemDrawTransform CRoomItemStairsSpiral::m_GetDrawTransform(Tarvex::ItemContext* context) const
{
    return m_GetDrawTransform(context, false);
}

ItemDrawTransform CRoomItemStairsSpiral::m_GetDrawTransform(Tarvex::ItemContext* context, bool forReachedFloor) const
{
    // The base transform already carries rotate in its first angle.
    ItemDrawTransform transform = CRoomItemStairs::m_GetDrawTransform(context);
    double spiral = forReachedFloor ? m_spiralTop : m_spiralBottom;
    if (std::fabs(NormaliseAngle(spiral)) >= kNoTurn)
        transform.m_angle2 = NormaliseAngle(transform.m_angle2 + spiral);
    return transform;
}

CMLine CRoomItemStairsSpiral::m_GetTopLine() const
{
    return CMLine(m_absAnchor + m_topLineOffset, m_topLineVector);
}

void CRoomItemStairsSpiral::m_CreateMetaDraw(Tarvex::ItemContext* context, CMetaDraw& drawing,
                                             Tarvex::RecreateItemMetaDraw*)
{
    // A display list links to the item it shows, weakly: the spiral must be
    // owned by a shared pointer to be drawn (std::bad_weak_ptr otherwise).
    m_GetShared();
    const bool forReachedFloor = &drawing == m_reachedFloorDrawing.get();
    const ItemDrawTransform transform = m_GetDrawTransform(context, forReachedFloor);
    if (m_size < s_minRadius)
        m_size = s_minRadius;
    const int32_t e = m_size;
    const int32_t h = e / 2;
    const int32_t t = e / 10;
    const CMPoint centre(0, 0);
    const CMPoint north(0, -e), east(e, 0), south(0, e), west(-e, 0);

    drawing.m_AddPen(0, 0);
    drawing.m_SetFill(1, 0xFFFFFF);

    // The outer circle over the three quarters the treads cover.
    drawing.m_AddArc(transform, north, east, centre, 0);
    drawing.m_AddArc(transform, east, south, centre, 0);
    drawing.m_AddArc(transform, south, west, centre, 0);

    // Nine treads of 30 degrees from north through east and south to west;
    // the quarter from west back to north stays open.
    drawing.m_Append(MakeMetaItemLine(transform, north, centre));
    for (const CMPoint& quarter : {north, east, south}) {
        if (quarter != north)
            drawing.m_Append(MakeMetaItemLine(transform, centre, quarter));
        drawing.m_Append(MakeMetaItemLine(transform, centre, Turned(quarter, kPi / 6)));
        drawing.m_Append(MakeMetaItemLine(transform, centre, Turned(quarter, kPi / 3)));
    }
    drawing.m_Append(MakeMetaItemLine(transform, west, centre));

    drawing.m_SetFill(0, 0xFFFFFF);

    // The walking line at half the radius, ending in an arrowhead.
    drawing.m_AddArc(transform, Turned(CMPoint(0, -h), kPi / 12), CMPoint(h, 0), centre, 0);
    drawing.m_AddArc(transform, CMPoint(h, 0), CMPoint(0, h), centre, 0);
    drawing.m_AddArc(transform, CMPoint(0, h), CMPoint(-h, 0), centre, 0);
    drawing.m_Append(MakeMetaItemLine(transform, CMPoint(-h, -t), CMPoint(-h, 0)));

    drawing.m_SetFill(1, 0);
    drawing.m_StartPolygon(3);
    drawing.m_SetCurrentPoint(CMPoint(-h, -2 * t));
    drawing.m_LineTo(transform, CMPoint(-h + t, -t));
    drawing.m_LineTo(transform, CMPoint(-h - t, -t));
    drawing.m_EndPolygon(transform);

    // The top line: the edge of the quarter spiralTop points to.
    const double top = NormaliseAnglePositive(m_spiralTop);
    if (std::fabs(NormaliseAngle(top)) < kNoTurn) {
        m_topLineOffset = west;
        m_topLineVector = east;
    } else if (std::fabs(top - kPi / 2) < kNoTurn) {
        m_topLineOffset = north;
        m_topLineVector = south;
    } else if (std::fabs(top - kPi) < kNoTurn) {
        m_topLineOffset = east;
        m_topLineVector = west;
    } else {
        m_topLineOffset = south;
        m_topLineVector = north;
    }
    m_topLineVector = CMPoint(TopVectorComponent(m_topLineVector.m_x), TopVectorComponent(m_topLineVector.m_y));

    // Later records start from the usual pen and fill.
    drawing.m_AddPen(0, 0);
    drawing.m_SetFill(1, 0xFFFFFF);
}
