// The SVG item: its symbol, placement, bounds and JSON.

#include "model/items/ItemJsonMembers.h"
#include "model/items/RoomItemSvg.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "model/items/ItemContext.h"
#include "model/items/ItemJson.h"
#include "model/items/SvgMeta.h"
#include "model/items/SvgSymbol.h"

using nlohmann::json;

// Places a named SVG symbol on the plan. The symbol is looked up in the context's symbol set at
// construction and again when JSON supplies a name. m_EnsureDrawingAndBounds creates the drawing
// list when needed, builds the transform from the symbol's anchor, the rotation and the placement
// origin, and renews the bounds only if that transform has changed or m_placed was cleared.
// Without a symbol the item still keeps and saves its name, but its bounds stay as they are.
RoomItemSvg::RoomItemSvg(const std::shared_ptr<CRoom>& room, CQVRData* document, Tarvex::ItemContext* app,
                         const std::string& name)
    : CRoomItem(room, document, 0), m_svgName(name), m_symbols(app ? app->m_GetSvgSymbols() : nullptr)
{
    if (m_symbols)
        m_symbol = FindSvgSymbol(*m_symbols, m_svgName);
}

// Only the returned value is raised to the minimum; m_size itself stays unchanged.
int32_t RoomItemSvg::m_GetWidth() const { return std::max(m_size, s_minimumSize); }

int32_t RoomItemSvg::m_GetDepth() const { return std::max(m_depth, s_minimumSize); }

// Empty because m_EnsureDrawingAndBounds sets up the list and the bounds.
void RoomItemSvg::m_CreateMetaDraw(Tarvex::ItemContext*, CMetaDraw&, Tarvex::RecreateItemMetaDraw*) { }

Matrix3 RoomItemSvg::m_GetSvgTransform() const
{
    Matrix3 transform;
    if (!m_symbol)
        return transform;
    const CRealPoint& anchor = m_symbol->m_GetAnchor();
    // The order matters: the symbol's anchor is moved to the origin first, so that the rotation
    // turns the symbol about its anchor, and only then does it go to its place.
    transform.m_PreTranslate(-anchor.m_x, -anchor.m_y);
    double angle = m_rotate;
    // The wall's angle is added to the item's own: a rotation of 30 on a wall at 90 gives 120.
    // Other symbols, and items without a wall, use their own rotation alone.
    if (m_symbol->m_GetRotationMode() == SvgRotationMode::WithWall && m_HasWall())
        angle += m_GetWallAngle();
    transform.m_PreRotate(angle);
    const CMPoint position = m_GetPlacementOrigin();
    transform.m_PreTranslate(position.m_x, position.m_y);
    return transform;
}

CMRect RoomItemSvg::m_GetPlacedBounds(const Matrix3& transform) const
{
    if (!m_symbol)
        return m_bounds;
    std::vector<CRealPoint> points = m_symbol->m_GetOutline();
    // A symbol without an outline is bounded by the four corners of its width and height.
    if (points.empty()) {
        const double width = m_symbol->m_GetWidth();
        const double height = m_symbol->m_GetHeight();
        points = {CRealPoint(0.0, 0.0), CRealPoint(width, 0.0), CRealPoint(width, height), CRealPoint(0.0, height)};
    }
    // The limits start at the opposite extremes, so the first point sets all four. lowest() is
    // needed because min() of a double is a tiny positive number, which would be wrong for
    // negative coordinates.
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const CRealPoint& point : points) {
        const CRealPoint placed = transform.m_Apply(point);
        left = std::min(left, placed.m_x);
        top = std::min(top, placed.m_y);
        right = std::max(right, placed.m_x);
        bottom = std::max(bottom, placed.m_y);
    }
    return CMRect(CMPoint::m_TruncateToCoordinate(left), CMPoint::m_TruncateToCoordinate(top),
                  CMPoint::m_TruncateToCoordinate(right), CMPoint::m_TruncateToCoordinate(bottom));
}

int32_t RoomItemSvg::m_EnsureDrawingAndBounds(Tarvex::RecreateItemMetaDraw&, Tarvex::ItemContext* context)
{
    auto* list = dynamic_cast<Tarvex::SvgMeta*>(m_metaDraw.get());
    // A list of another type, or one that belongs to a different item, is replaced too. This
    // happens before the symbol test, so an item without a symbol also has a list.
    if (!list || list->m_GetSvgItem().get() != this) {
        auto self = std::static_pointer_cast<RoomItemSvg>(m_GetShared());
        m_metaDraw = std::make_unique<Tarvex::SvgMeta>(context, self);
    }
    if (!m_symbol)
        return 0;
    const Matrix3 transform = m_GetSvgTransform();
    // The tolerance keeps tiny rounding differences from causing new bounds; m_placed forces the
    // first computation, when there is no earlier transform to compare with.
    if (!m_placed || !transform.m_IsCloseTo(m_transform, 0.001)) {
        m_transform = transform;
        m_placed = true;
        m_bounds = m_GetPlacedBounds(transform);
    }
    return 0;
}

void RoomItemSvg::m_EnsureSecondDrawing(Tarvex::RecreateItemMetaDraw&, Tarvex::ItemContext* context)
{
    if (!m_secondMetaDraw) {
        auto self = std::static_pointer_cast<RoomItemSvg>(m_GetShared());
        m_secondMetaDraw = std::make_unique<Tarvex::SvgMeta>(context, self);
    }
}

void RoomItemSvg::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    members["roomItemSvg"] = json{{"svgName", m_svgName}};
}

void RoomItemSvg::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItem::m_ReadJson(loadContext, object);
    const json* svg = Tarvex::FindClassObject(object, "roomItemSvg");
    if (!svg)
        return;
    if (Tarvex::ReadJsonString(*svg, "svgName", m_svgName)) {
        m_symbol = m_symbols ? FindSvgSymbol(*m_symbols, m_svgName) : nullptr;
        // A new symbol can produce the same transform as the old one, and the comparison would
        // then keep the old symbol's bounds. Clearing the flag forces them to be computed again.
        m_placed = false;
    }
}
