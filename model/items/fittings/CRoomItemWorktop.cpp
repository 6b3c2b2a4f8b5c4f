/*
 * Builds the outlines of two kinds of worktop and draws each as one filled polygon through
 * DrawClosedOutline. The first derives a rectangle, an L or a U from its width, depth and size2.
 * The second starts from four corners that its wall may adjust; m_BuildCorners supplies them both
 * to the drawing and to m_GetPlanPolygon, from which the plan points, the hit test and the snapped
 * outline are taken. Both are measured from m_onSide, since local x = 0 is their left end.
 */
#include "model/items/fittings/CRoomItemWorktop.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/CRealPoint.h"
#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/CWall.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/WallItemConstruction.h"
#include "model/items/fittings/FittingDrawing.h"

using nlohmann::json;
using Tarvex::DocumentOfWall;
using Tarvex::RoomOfWall;
using Tarvex::fittings::LocalPoint;

namespace {

// One closed polygon through the points.
void DrawClosedOutline(CMetaDraw& drawing, const ItemDrawTransform& transform, const std::vector<CMPoint>& points)
{
    // An empty list has no front point to start from, so nothing is drawn.
    if (points.empty())
        return;
    drawing.m_AddPen(0, 0);
    drawing.m_SetFill(1, 0xffffff);
    // The count includes the return to the first point: an L of 6 points announces 7.
    drawing.m_StartPolygon(static_cast<int32_t>(points.size()) + 1);
    drawing.m_SetCurrentPoint(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        drawing.m_LineTo(transform, points[i]);
    drawing.m_LineTo(transform, points.front());
    drawing.m_EndPolygon(transform);
}

bool NearlyEqual(int32_t a, int32_t b)
{
    // Equal values give false, as there is nothing to snap. The subtraction is in 64 bits so that
    // far-apart coordinates cannot overflow.
    const int64_t difference = std::llabs(int64_t(a) - b);
    return difference == 1 || difference == 2;
}

} // namespace

// ---- worktop along a wall -------------------------------------------------------

CRoomItemWorktop::CRoomItemWorktop(const std::shared_ptr<CWall>& wall)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), 0)
{
    m_SetWall(wall);
}

int32_t CRoomItemWorktop::m_GetWidth() const { return std::max(m_size, 500); }

int32_t CRoomItemWorktop::m_GetDepth() const { return std::max(m_depth, 200); }

void CRoomItemWorktop::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader)
{
    loader.m_ReadWorktop(*this);
}

void CRoomItemWorktop::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    members["roomItemWorktop"] = {{"size2", m_size2}};
}

void CRoomItemWorktop::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItem::m_ReadJson(loadContext, object);
    if (const json* worktop = Tarvex::FindClassObject(object, "roomItemWorktop"))
        Tarvex::ReadJsonInt(*worktop, "size2", m_size2);
}

std::vector<CMPoint> CRoomItemWorktop::m_GetShapePoints() const
{
    const int64_t w = m_GetWidth();
    const int64_t depth = m_GetDepth();
    const int64_t raw = m_depth;
    // Legs are at most 500 deep, while depth is how far the corner leg reaches out. With width
    // 3000 and m_depth 1500, h is 500 and the inner corner of the L lies at (2500, 500).
    const int64_t h = std::min<int64_t>(raw, 500);
    const int64_t g = m_size2;
    // Up to 400 the worktop is a plain strip, and size2 has no effect.
    if (raw <= 400)
        return {LocalPoint(0, 0), LocalPoint(w, 0), LocalPoint(w, h), LocalPoint(0, h)};
    // The third leg must end between the start and the inner side of the corner leg; otherwise the
    // shape is an L. With width 3000 and m_depth 1500, a size2 of 1000 gives a U whose last leg
    // lies between y 1000 and 1500 and runs back to x 1000.
    if (g > 0 && g < w - h) {
        // U: along the wall, out at the far end, and back towards the start
        // as far as size2.
        return {LocalPoint(0, 0),     LocalPoint(w, 0),         LocalPoint(w, depth),     LocalPoint(g, depth),
                LocalPoint(g, depth - h), LocalPoint(w - h, depth - h), LocalPoint(w - h, h), LocalPoint(0, h)};
    }
    return {LocalPoint(0, 0),         LocalPoint(w, 0), LocalPoint(w, depth), LocalPoint(w - h, depth),
            LocalPoint(w - h, h), LocalPoint(0, h)};
}

void CRoomItemWorktop::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    DrawClosedOutline(drawing, m_GetDrawTransform(app), m_GetShapePoints());
    m_measureLeft = m_onSide;
    m_measureSize = m_GetWidth();
}

// ---- four-cornered worktop ----------------------------------------------------------

CRoomItemWorktop2::CRoomItemWorktop2(const std::shared_ptr<CWall>& wall)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), 0)
{
    m_SetWall(wall);
}

int32_t CRoomItemWorktop2::m_GetWidth() const { return std::max(m_size, 500); }

int32_t CRoomItemWorktop2::m_GetDepth() const
{
    // Very small depths, zero and negative ones included, jump to 500, and the next ones are
    // raised to 200: 0 gives 500, 150 gives 200, 650 stays.
    if (m_depth < 100)
        return 500;
    if (m_depth < 200)
        return 200;
    return m_depth;
}

CMPolygon CRoomItemWorktop2::m_BuildCorners() const
{
    const int32_t w = m_GetWidth();
    const int32_t d = m_GetDepth();
    // A, B, C, E: far end on the wall, start on the wall, start at depth, far
    // end at depth.
    std::array<CMPoint, 4> corners = {CMPoint(w, 0), CMPoint(0, 0), CMPoint(0, d), CMPoint(w, d)};
    // The fit works on the corners before the polygon is made. A worktop away from its wall, or
    // without one, keeps the plain rectangle.
    if (m_fromWall == 0) {
        if (auto wall = m_GetWall())
            wall->m_FitQuadToCorners(m_onSide, w, corners);
    }
    return CMPolygon(std::vector<CMPoint>(corners.begin(), corners.end()));
}

void CRoomItemWorktop2::m_GetPlanPolygon(Tarvex::ItemContext* context, CMPolygon& polygon) const
{
    // The corners are rebuilt from the item's current state, so the outline
    // is right whether or not the item has been drawn since it changed.
    const CMPolygon corners = m_BuildCorners();
    // The wall's thickness goes into the transform only for a wall item; any other gets 0.
    const bool wallItem = m_IsWallItem();
    const ItemDrawTransform transform(m_id, wallItem, m_isOuter != 0, m_isMirrorImage != 0, m_GetWallAngle(),
                                      wallItem ? m_GetWallThickness(context) : 0, m_position);
    // The caller's polygon may hold older points. After clearing, each point is set at the index
    // equal to the current size, which appends it.
    polygon.m_Clear();
    for (const CMPoint& corner : corners.m_points)
        polygon.m_SetPoint(polygon.m_points.size(), transform.m_TransformPoint(corner) + m_position);
}

std::vector<CRealPoint> CRoomItemWorktop2::m_GetPlanPoints(Tarvex::ItemContext* app) const
{
    CMPolygon polygon;
    m_GetPlanPolygon(app, polygon);
    std::vector<CRealPoint> points;
    points.reserve(polygon.m_points.size());
    // A float holds every whole number exactly only up to 16777216, so larger coordinates may be
    // rounded.
    for (const CMPoint& point : polygon.m_points)
        points.emplace_back(static_cast<float>(point.m_x), static_cast<float>(point.m_y));
    return points;
}

bool CRoomItemWorktop2::m_HitTestPolygon(Tarvex::ItemContext* context, const CMPoint& point) const
{
    CMPolygon polygon;
    m_GetPlanPolygon(context, polygon);
    if (polygon.m_IsEmpty())
        return false;
    // The test ray is ten times the box's width plus height, long enough to end outside the
    // polygon from a point within it: a 3000 by 600 box gives 36000. The sum is made in 64 bits
    // and capped to the 32-bit range.
    const int64_t span = (int64_t(polygon.m_maxX) - polygon.m_minX) + (int64_t(polygon.m_maxY) - polygon.m_minY);
    const int32_t ray = static_cast<int32_t>(std::clamp<int64_t>(10 * span, 0, INT32_MAX));
    return IsPointInsideOrOnPolygon(polygon.m_points, point, false, ray);
}

void CRoomItemWorktop2::m_DropPolygonDrawing() { m_ClearCachedDrawing(); }

void CRoomItemWorktop2::m_CollectSnappedPolygon(Tarvex::ItemContext* context, std::vector<CMPolygon>& list) const
{
    CMPolygon polygon;
    m_GetPlanPolygon(context, polygon);
    std::vector<CMPoint> points = polygon.m_points;
    if (!points.empty()) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = 0; j < points.size(); ++j) {
                if (i == j)
                    continue;
                // x and y are compared separately, and corner j takes the value of corner i: with
                // x at 100 and 102, the 102 becomes 100, after which the two are equal and no
                // longer match.
                if (NearlyEqual(points[i].m_x, points[j].m_x))
                    points[j].m_x = points[i].m_x;
                if (NearlyEqual(points[i].m_y, points[j].m_y))
                    points[j].m_y = points[i].m_y;
            }
        }
        // Polygons already in the list are only read, so the order of the calls decides whose
        // coordinates win. A changed coordinate is used at once in the comparisons that follow.
        for (CMPoint& point : points) {
            for (const CMPolygon& listed : list) {
                for (const CMPoint& other : listed.m_points) {
                    if (NearlyEqual(point.m_x, other.m_x))
                        point.m_x = other.m_x;
                    if (NearlyEqual(point.m_y, other.m_y))
                        point.m_y = other.m_y;
                }
            }
        }
    }
    // Appended even when it has no points, so each call adds one entry.
    list.push_back(CMPolygon(points));
}

int32_t CRoomItemWorktop2::m_Mirror(bool acrossWall)
{
    CRoomItem::m_Mirror(acrossWall);
    // The sum is made in 64 bits and then brought into coordinate range: if the base leaves onSide
    // at 1000, a size of 2000 gives 3000.
    m_onSide = CMPoint::m_ClampCoordinate(int64_t(m_onSide) + m_size);
    return m_size;
}

void CRoomItemWorktop2::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                                         Tarvex::RecreateItemMetaDraw*)
{
    // m_GetPlanPolygon does not read this copy but builds its own corners, so the copy need not be
    // current between drawings.
    m_polygon = m_BuildCorners();
    DrawClosedOutline(drawing, m_GetDrawTransform(app), m_polygon.m_points);
    m_measureLeft = m_onSide;
    m_measureSize = m_GetWidth();
}
