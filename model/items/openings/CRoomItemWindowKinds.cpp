/*
 * Draws the five window kinds and works out their measures. Each drawing method builds a layout
 * from the window's position, size, depth and wall thicknesses, stores the measures on the item,
 * and then appends pens, fills and shapes to the CMetaDraw, with pen and fill set ahead of the
 * shapes they apply to. For the bays, m_CreateMetaDraw also refreshes m_corners, while
 * m_CreateExtraMetaDraw leaves the corners alone and sets m_drawnBayProjection. The bow's added
 * length and floor area are computed from circle geometry, the area using the extra walls already
 * in the room.
 */
#include "model/items/openings/CRoomItemWindowKinds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Angles.h"
#include "core/CRealPoint.h"
#include "core/CWallCurve.h"
#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/CExtraWall.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemTypes.h"
#include "model/items/openings/DoorSymbols.h"
#include "model/items/openings/OpeningTexts.h"
#include "model/items/openings/OpeningCoordinates.h"
#include "model/ModelGeometry.h"

using Tarvex::ItemKind;
using Tarvex::ToInt;

namespace {

using Tarvex::openings::C;
using Tarvex::openings::T;
using Tarvex::openings::P;
using Tarvex::openings::R;

constexpr int32_t s_marker = Tarvex::s_doorMarkerWhite; // shown white by the plan painter
constexpr int32_t s_gap = Tarvex::s_doorKnockOut;
constexpr int32_t s_white = 0xFFFFFF;

void Line(CMetaDraw& list, const ItemDrawTransform& transform, const CMPoint& from, const CMPoint& to)
{
    list.m_Append(MakeMetaItemLine(transform, from, to));
}

// Callers test m_glazed first, so a window with glazing code 0 gets no label.
void Label(CMetaDraw& list, const ItemDrawTransform& transform, const CMPoint& at, int32_t glazed, int32_t height)
{
    list.m_AddText(transform, at, Tarvex::OpeningGlazingLabel(glazed), height, false, false, 0, 64, 1);
}

// The sums are formed in 64 bits so that two large coordinates cannot overflow. Halves are cut
// toward zero: left -500 and right 501 give 0.
CMPoint Centre(const CMRect& rect)
{
    return P((int64_t(rect.m_left) + rect.m_right) / 2, (int64_t(rect.m_top) + rect.m_bottom) / 2);
}

// The line across the opening a bay or bow may show (special 1 solid, any
// other value dashed).
void SpecialLine(CMetaDraw& list, const ItemDrawTransform& transform, int32_t special, int64_t width)
{
    // Returns before the pen is added, so a window without this line leaves the pen in the list
    // unchanged.
    if (special == 0)
        return;
    list.m_AddPen(0, special == 1 ? 0 : 1, 0);
    Line(list, transform, P(width / 2, 0), P(-(width / 2), 0));
}

} // namespace

// ---- normal window -------------------------------------------------------------

CRoomItemWindowNormal::CRoomItemWindowNormal(const std::shared_ptr<CWall>& wall) : CRoomItemWindow(wall, Normal) { }

int32_t CRoomItemWindowNormal::m_GetItemType() const { return ToInt(ItemKind::WindowNormal); }

// With m_GetOwnMeasureRight this marks a span of 20 around the window's middle, whatever its size:
// a window at 2000 gives 1990 and 2010.
int32_t CRoomItemWindowNormal::m_GetOwnMeasureLeft() const { return C(int64_t(m_onSide) - 10); }

int32_t CRoomItemWindowNormal::m_GetOwnMeasureRight() const { return C(int64_t(m_onSide) + 10); }

bool CRoomItemWindowNormal::m_HasHeight() const
{
    // A height of 0 counts as the default 600, so only a negative stored height fails the test
    // below. The wall must also be exterior at the window's own position, as one wall can differ
    // along its length.
    const int32_t height = m_actualHeight != 0 ? m_actualHeight : s_defaultHeight;
    auto wall = m_GetWall();
    return height > 0 && wall && wall->m_IsExteriorAt(m_onSide);
}

namespace {

// The curved layout of a normal window on its curved wall; nothing when the
// wall is not one of its room's curved walls with a sampler.
std::optional<Tarvex::LayoutWindowNormalCurved> CurvedLayout(const CRoomItemWindowNormal& window,
                                                             Tarvex::ItemContext* context)
{
    auto wall = window.m_GetWall();
    auto room = window.m_GetRoom();
    // The wall is looked up again through the room, so one that the room no longer lists gives no
    // layout.
    auto listed = room && wall ? room->m_FindWall(wall.get()) : nullptr;
    // The curve and its sampler are tested here because the layout call below dereferences both
    // m_curve and m_curves.
    if (!listed || !listed->m_curve || !listed->m_curve->m_HasSampler())
        return std::nullopt;
    return Tarvex::LayoutWindowNormalCurved(listed.get(), window.m_onSide, window.m_size,
                                            window.m_GetWallThickness(context), listed->m_GetLength(),
                                            *listed->m_curve->m_curves, listed->m_GetPointAt(window.m_onSide));
}

} // namespace

void CRoomItemWindowNormal::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                                             Tarvex::RecreateItemMetaDraw*)
{
    // Holds a shared pointer to the window until the method returns, so the window outlives the
    // drawing even if its other owners let go meanwhile. The other drawing methods here open the
    // same way.
    auto self = m_GetShared();
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    // A window in the plane of its wall has no depth to measure and stores -1; the bays store a
    // depth taken from their projection instead.
    m_measureDepth = -1;
    auto wall = m_GetWall();
    const int32_t thickness = m_GetWallThickness(app);
    if (wall && wall->m_IsCurved()) {
        auto layout = CurvedLayout(*this, app);
        if (!layout)
            return;
        // Stored before the test for an opening, so the measures match the layout even when
        // nothing is drawn.
        m_measureLeft = layout->m_start;
        m_measureSize = layout->m_width;
        if (!layout->m_hasOpening)
            return;
        // The curved layout brings its own transform and its points are relative to that. Drawing
        // them with the item's transform would put them in the wrong place.
        const ItemDrawTransform& own = layout->m_transform;
        drawing.m_AddPen(0, 0, 0);
        drawing.m_SetFill(1, s_white);
        drawing.m_AddPolygon(own, layout->m_cutOut.m_GetPoints());
        drawing.m_SetFill(0, s_white);
        drawing.m_AddPolygon(own, layout->m_frame.m_GetPoints());
        // A jamb whose two ends coincide has no length and is left out; the right one is treated
        // alike.
        if (layout->m_leftJamb[0] != layout->m_leftJamb[1])
            Line(drawing, own, layout->m_leftJamb[0], layout->m_leftJamb[1]);
        if (layout->m_rightJamb[0] != layout->m_rightJamb[1])
            Line(drawing, own, layout->m_rightJamb[0], layout->m_rightJamb[1]);
        return;
    }
    // A window without a wall arrives here too, as only an existing curved wall takes the branch
    // above; the layout then receives a null wall. m_ReachesWallEnd tells it whether the window
    // runs up to the end of its wall.
    const Tarvex::LayoutWindowNormalStraight layout(wall.get(), m_onSide, m_size, m_depth, thickness,
                                                    m_GetExternalThickness(app), m_ReachesWallEnd());
    m_measureLeft = layout.m_start;
    m_measureSize = layout.m_width;
    drawing.m_AddPen(0, 0, 0);
    drawing.m_SetFill(1, s_white);
    // The layout may come without a usable cut-out, and fewer than two points are not drawn.
    if (layout.m_cutOut.m_GetCount() > 1)
        drawing.m_AddPolygon(transform, layout.m_cutOut.m_GetPoints());
    if (!layout.m_leftJamb.m_IsEmpty())
        drawing.m_AddRect(transform, layout.m_leftJamb);
    if (!layout.m_rightJamb.m_IsEmpty())
        drawing.m_AddRect(transform, layout.m_rightJamb);
    drawing.m_AddPolygon(transform, layout.m_frame.m_GetPoints());
    Line(drawing, transform, layout.m_glassLine[0], layout.m_glassLine[1]);
}

// The second drawing of the window: a plain shape with a glazing label instead of jambs and glass
// lines. It writes the same measure fields as m_CreateMetaDraw, so they hold the values of
// whichever ran last.
void CRoomItemWindowNormal::m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing)
{
    auto self = m_GetShared();
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    auto wall = m_GetWall();
    const int64_t t = m_GetWallThickness(app);
    const int32_t height = Tarvex::OpeningTextHeight(m_GetPlan(app));
    if (wall && wall->m_IsCurved()) {
        auto layout = CurvedLayout(*this, app);
        if (!layout)
            return;
        m_measureLeft = layout->m_start;
        m_measureSize = layout->m_width;
        if (!layout->m_hasOpening)
            return;
        const ItemDrawTransform& own = layout->m_transform;
        drawing.m_AddPen(0, 0, 0);
        drawing.m_SetFill(1, s_white);
        drawing.m_AddPolygon(own, layout->m_cutOut.m_GetPoints());
        // The label hangs on point 18 of the cut-out, so the polygon needs at least 19 points;
        // with fewer the label is dropped and the shape stays.
        if (m_glazed != 0 && layout->m_cutOut.m_GetCount() >= 19) {
            // Swapping the wall vector's parts and negating one gives a perpendicular. A wall
            // along (3000, 0) gives (0, -3000), which is cut to the wall's thickness, so the label
            // stands one thickness off the cut-out.
            CMPoint across(wall->m_vector.m_y, C(-int64_t(wall->m_vector.m_x)));
            SetVectorLength(across, C(t));
            Label(drawing, own, layout->m_cutOut.m_GetPoint(18) + across, m_glazed,
                  static_cast<int32_t>(2 * int64_t(height) / 3));
        }
        return;
    }
    m_measureDepth = -1;
    // A window narrower than 300 is drawn 300 wide so that it stays visible; m_size itself is not
    // changed.
    const int64_t w = std::max(m_size, 300);
    // A thickness of 300 gives -(150 + 200) = -350, so the box runs from there to 0. Negative y is
    // the outer side.
    const int64_t y0 = -(t / 2 + 2 * t / 3);
    // Taking w - w / 2 for the right side keeps an odd width whole: 301 runs from -150 to 151.
    const CMRect rect = R(-(w / 2), y0, w - w / 2, 0);
    drawing.m_AddPen(0, 2, 0);
    drawing.m_SetFill(1, s_white);
    drawing.m_AddRect(transform, rect);
    // The label moves outward by a quarter of the thickness: for a thickness of 300 the box's
    // centre is at y -175 and the label at -250. Its text has two thirds of the plan's text
    // height.
    if (m_glazed != 0)
        Label(drawing, transform, Centre(rect) - P(0, t / 4), m_glazed, static_cast<int32_t>(2 * int64_t(height) / 3));
}

// ---- square bay ----------------------------------------------------------------

CRoomItemWindowSquareBay::CRoomItemWindowSquareBay(const std::shared_ptr<CWall>& wall)
    : CRoomItemWindow(wall, SquareBay)
{
}

int32_t CRoomItemWindowSquareBay::m_GetItemType() const { return ToInt(ItemKind::WindowSquareBay); }

bool CRoomItemWindowSquareBay::m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory)
{
    return m_CreateBayWalls(app, factory);
}

namespace {

// Both drawings and the corner list get their layout here, so the minimum size of 300 and minimum
// depth of 250 apply to them alike. A depth of -1, as m_SetDefaultSize leaves it, is laid out as
// 250.
Tarvex::LayoutWindowSquareBay SquareLayout(const CRoomItemWindow& window, int32_t external)
{
    auto wall = window.m_GetWall();
    const bool exterior = wall && wall->m_IsExteriorAt(window.m_onSide);
    return Tarvex::LayoutWindowSquareBay(window.m_onSide, std::max(window.m_size, 300), std::max(window.m_depth, 250),
                                         external, exterior);
}

} // namespace

// Replaces the whole list. m_CreateBayWalls depends on this before it places walls, and
// m_DrawBayFromLayout calls it after drawing.
void CRoomItemWindowSquareBay::m_UpdateBayCorners(Tarvex::ItemContext* context)
{
    m_corners = SquareLayout(*this, m_GetExternalThickness(context)).m_GetOutlinePoints();
}

void CRoomItemWindowSquareBay::m_DrawBayFromLayout(CMetaDraw& list, const ItemDrawTransform& transform,
                                                   const Tarvex::LayoutWindowSquareBay& layout,
                                                   Tarvex::ItemContext* context)
{
    // The opening goes in first, with pen and fill in the marker colour, and the black and white
    // frame follows it.
    list.m_AddPen(s_marker, 0, 0);
    list.m_SetFill(1, s_marker);
    list.m_AddRect(transform, layout.m_opening);
    list.m_AddPen(0, 0, 0);
    list.m_SetFill(1, s_white);
    // The outer points followed by the inner ones form a single polygon, so the frame is filled as
    // a band and not as two separate shapes.
    std::vector<CMPoint> outline(std::begin(layout.m_outer), std::end(layout.m_outer));
    outline.insert(outline.end(), std::begin(layout.m_inner), std::end(layout.m_inner));
    list.m_AddPolygon(transform, outline);
    for (const CMRect& frame : layout.m_frames)
        list.m_AddRect(transform, frame);
    for (const auto& glass : layout.m_glassLines)
        Line(list, transform, glass[0], glass[1]);
    // Any value other than 0 draws the same line here, unlike SpecialLine, which chooses between
    // solid and dashed.
    if (m_special != 0) {
        list.m_AddPen(0, 0, 0);
        Line(list, transform, layout.m_innerWallLine[0], layout.m_innerWallLine[1]);
    }
    // Brings m_corners in line with what was just drawn. The context has to be the one used for
    // the layout, or the external thickness could differ.
    m_UpdateBayCorners(context);
}

void CRoomItemWindowSquareBay::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                                                Tarvex::RecreateItemMetaDraw*)
{
    auto self = m_GetShared();
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    const int64_t e = m_GetExternalThickness(app);
    const int64_t d = std::max(m_depth, 250);
    const int64_t w = std::max(m_size, 300);
    // With external thickness 300, depth 600, size 1500 and position 2000, the depth is 450, the
    // left edge 1400 and the width 1200. The measured span, 1400 to 2600, is thus centred on the
    // window and half a thickness in from each side.
    m_measureDepth = C(d - e / 2);
    m_measureLeft = C(m_onSide + e / 2 - w / 2);
    // Twice the halved thickness, not the thickness itself, so an odd value takes the same whole
    // amount off both sides: 301 takes off 300.
    m_measureSize = C(w - 2 * (e / 2));
    m_DrawBayFromLayout(drawing, transform, SquareLayout(*this, C(e)), app);
}

// Draws the opening and the frame's outline with a label, without the separate frames and glass
// lines. m_corners is not refreshed here, so it keeps the state of the last m_UpdateBayCorners.
void CRoomItemWindowSquareBay::m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing)
{
    auto self = m_GetShared();
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    const int64_t e = m_GetExternalThickness(app);
    const int64_t t = m_GetWallThickness(app);
    const int64_t w = std::max(m_size, 300);
    const int64_t d = std::max(m_depth, 250);
    const int32_t height = Tarvex::OpeningTextHeight(m_GetPlan(app));
    // Takes off the full wall thickness, where m_CreateMetaDraw takes off half the external one;
    // depth 600 and thickness 300 give 300 here.
    m_measureDepth = C(d - t);
    m_measureLeft = C(m_onSide - w / 2 + e / 2);
    m_measureSize = C(w - 2 * (e / 2));
    const Tarvex::LayoutWindowSquareBay layout = SquareLayout(*this, C(e));
    drawing.m_AddPen(s_marker, 0, 0);
    drawing.m_SetFill(1, s_marker);
    drawing.m_AddRect(transform, layout.m_opening);
    drawing.m_AddPen(0, 2, 0);
    drawing.m_SetFill(1, s_white);
    std::vector<CMPoint> outline(std::begin(layout.m_outer), std::end(layout.m_outer));
    outline.insert(outline.end(), std::begin(layout.m_inner), std::end(layout.m_inner));
    drawing.m_AddPolygon(transform, outline);
    if (m_glazed != 0) {
        // The box is centred across the opening. With external thickness 300 and depth 600 it runs
        // from y -450 to 155, so its centre is at -147; the label is then raised by half its
        // height.
        const CMPoint centre = Centre(R(-(w / 2) + e / 2, e / 2 - d, w / 2 - e / 2, e / 2 + 5));
        Label(drawing, transform, centre - CMPoint(0, height / 2), m_glazed, height);
    }
    // Kept for m_GetBayProjection. Multiplying before dividing keeps the precision: depth 600 and
    // external thickness 300 give 600 + 200 = 800.
    m_drawnBayProjection = C(d + 2 * e / 3);
}

// ---- angled bay ----------------------------------------------------------------

CRoomItemWindowAngledBay::CRoomItemWindowAngledBay(const std::shared_ptr<CWall>& wall)
    : CRoomItemWindow(wall, AngledBay)
{
}

int32_t CRoomItemWindowAngledBay::m_GetItemType() const { return ToInt(ItemKind::WindowAngledBay); }

bool CRoomItemWindowAngledBay::m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory)
{
    return m_CreateBayWalls(app, factory);
}

// Size and depth are passed as stored, without the lower limits that SquareLayout applies. The
// arguments must stay the same as in the two drawing methods, or walls made from these corners
// would not fit the drawn bay.
void CRoomItemWindowAngledBay::m_UpdateBayCorners(Tarvex::ItemContext* context)
{
    m_corners = Tarvex::LayoutWindowAngledBay(m_onSide, m_size, m_depth, m_GetWallThickness(context),
                                              m_GetExternalThickness(context))
                    .m_GetOutlinePoints();
}

namespace {

// Runs along the outer edge from left to right and back along the inner edge from right to left.
// The order matters: listing the inner points the other way would make the polygon cross itself.
std::vector<CMPoint> AngledFrame(const Tarvex::LayoutWindowAngledBay& l)
{
    return {l.m_outerLeftBase,  l.m_outerLeftFront,  l.m_outerRightFront, l.m_outerRightBase,
            l.m_innerRightBase, l.m_innerRightFront, l.m_innerLeftFront,  l.m_innerLeftBase};
}

} // namespace

void CRoomItemWindowAngledBay::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                                                Tarvex::RecreateItemMetaDraw*)
{
    auto self = m_GetShared();
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    const Tarvex::LayoutWindowAngledBay l(m_onSide, m_size, m_depth, m_GetWallThickness(app),
                                          m_GetExternalThickness(app));
    // Taken from the layout being drawn, which saves building a second one through
    // m_UpdateBayCorners.
    m_corners = l.m_GetOutlinePoints();
    // The measure lies 30 beyond the projection, so a projection of 600 gives 630;
    // m_CreateExtraMetaDraw stores the bare 600.
    m_measureDepth = C(int64_t(l.m_projection) + 30);
    m_measureLeft = C(m_onSide - l.m_width / 2);
    m_measureSize = l.m_width;
    // The order goes from the background up: the cut-out in the wall, the bay's area in the marker
    // colour, the white frame, and last the lines on it. Moving a filled shape to the end would
    // hide lines.
    drawing.m_AddPen(s_gap, 0, 0);
    drawing.m_SetFill(1, s_gap);
    drawing.m_AddRect(transform, l.m_cutOut);
    drawing.m_AddPen(s_marker, 0, 0);
    drawing.m_SetFill(1, s_marker);
    drawing.m_AddPolygon(transform, l.m_polygon.m_GetPoints());
    drawing.m_AddPen(0, 0, 0);
    drawing.m_SetFill(1, s_white);
    drawing.m_AddPolygon(transform, AngledFrame(l));
    // Two open runs follow the frame from the left base over the front to the right base, one
    // through its centre and one at its quarter.
    Line(drawing, transform, l.m_centreLeftBase, l.m_centreLeftFront);
    Line(drawing, transform, l.m_centreLeftFront, l.m_centreRightFront);
    Line(drawing, transform, l.m_centreRightFront, l.m_centreRightBase);
    Line(drawing, transform, l.m_quarterLeftBase, l.m_quarterLeftFront);
    Line(drawing, transform, l.m_quarterLeftFront, l.m_quarterRightFront);
    Line(drawing, transform, l.m_quarterRightFront, l.m_quarterRightBase);
    // The glazing bars at the bay's four corners and across its front.
    Line(drawing, transform, l.m_leftBarOuter, l.m_leftBarInner);
    Line(drawing, transform, l.m_rightBarOuter, l.m_rightBarInner);
    Line(drawing, transform, l.m_frontLeftBarOuter, l.m_frontLeftBarInner);
    Line(drawing, transform, l.m_frontRightBarOuter, l.m_frontRightBarInner);
    Line(drawing, transform, l.m_leftEighthBase, l.m_leftBarMiddle);
    Line(drawing, transform, l.m_rightEighthBase, l.m_rightBarMiddle);
    Line(drawing, transform, l.m_frontLeftBarMiddle, l.m_frontRightBarMiddle);
    // Comes last and adds its own pen, so nothing drawn before it is affected.
    SpecialLine(drawing, transform, m_special, l.m_width);
}

void CRoomItemWindowAngledBay::m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing)
{
    auto self = m_GetShared();
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    const int64_t t = m_GetWallThickness(app);
    const int64_t e = m_GetExternalThickness(app);
    const Tarvex::LayoutWindowAngledBay l(m_onSide, m_size, m_depth, C(t), C(e));
    const int32_t height = Tarvex::OpeningTextHeight(m_GetPlan(app));
    m_measureDepth = l.m_projection;
    m_measureLeft = C(m_onSide - l.m_width / 2);
    m_measureSize = l.m_width;
    drawing.m_AddPen(s_gap, 0, 0);
    drawing.m_SetFill(1, s_gap);
    drawing.m_AddRect(transform, l.m_cutOut);
    drawing.m_AddPen(0, 2, 0);
    drawing.m_SetFill(1, s_white);
    drawing.m_AddPolygon(transform, AngledFrame(l));
    SpecialLine(drawing, transform, m_special, l.m_width);
    if (m_glazed != 0)
        Label(drawing, transform, Centre(l.m_cutOut) - CMPoint(0, height), m_glazed, height);
    // For an external thickness of 300 this is about 106. With projection 600 and wall thickness
    // 300 the stored value is then 600 + 150 + 300 - 106, about 944.
    const int64_t k = T(double(e) / (2.0 * std::numbers::sqrt2));
    m_drawnBayProjection = C(int64_t(l.m_projection) + t / 2 + e - k);
}

// ---- bow -----------------------------------------------------------------------

CRoomItemWindowBow::CRoomItemWindowBow(const std::shared_ptr<CWall>& wall) : CRoomItemWindow(wall, Bow) { }

int32_t CRoomItemWindowBow::m_GetItemType() const { return ToInt(ItemKind::WindowBow); }

bool CRoomItemWindowBow::m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory)
{
    return m_CreateBayWalls(app, factory);
}

// The one place where a bow's layout is built, so the drawings and the corner list start from the
// same inputs.
Tarvex::LayoutWindowBow CRoomItemWindowBow::m_MakeLayout(Tarvex::ItemContext* context) const
{
    return Tarvex::LayoutWindowBow(m_onSide, m_size, m_depth, m_GetWallThickness(context),
                                   m_GetExternalThickness(context));
}

void CRoomItemWindowBow::m_UpdateBayCorners(Tarvex::ItemContext* context)
{
    m_corners = m_MakeLayout(context).m_GetOutlinePoints();
}

// Also updates the item: the three measures and m_corners come from the layout passed in, so a
// layout made for other values would leave the window with the wrong corners.
void CRoomItemWindowBow::m_DrawBowFromLayout(CMetaDraw& list, const ItemDrawTransform& transform,
                                             const Tarvex::LayoutWindowBow& layout)
{
    m_measureLeft = layout.m_start;
    m_measureSize = layout.m_width;
    m_measureDepth = layout.m_projection;
    m_corners = layout.m_GetOutlinePoints();
    list.m_AddPen(s_marker, 3, 1);
    list.m_SetFill(1, s_marker);
    // The band is filled first and its two arcs are drawn after it, so they stay visible. Both
    // arcs share one centre, which keeps the band equally wide. The opening follows with the
    // knock-out colour.
    list.m_AddPolygon(transform, layout.m_band);
    list.m_AddPen(0, 0, 0);
    list.m_SetFill(0, s_white);
    list.m_AddArc(transform, layout.m_outerLeft, layout.m_outerRight, layout.m_centre, 0);
    list.m_AddPen(0, 0, 0);
    list.m_SetFill(0, s_white);
    list.m_AddArc(transform, layout.m_innerLeft, layout.m_innerRight, layout.m_centre, 0);
    list.m_AddPen(s_gap, 0, 0);
    list.m_SetFill(1, s_gap);
    list.m_AddRect(transform, layout.m_opening);
    SpecialLine(list, transform, m_special, layout.m_width);
}

void CRoomItemWindowBow::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    auto self = m_GetShared();
    m_DrawBowFromLayout(drawing, m_GetDrawTransform(app), m_MakeLayout(app));
}

void CRoomItemWindowBow::m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing)
{
    auto self = m_GetShared();
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    const Tarvex::LayoutWindowBow layout = m_MakeLayout(app);
    const int32_t height = Tarvex::OpeningTextHeight(m_GetPlan(app));
    m_measureLeft = layout.m_start;
    m_measureSize = layout.m_width;
    m_measureDepth = layout.m_projection;
    drawing.m_AddPen(0, 2, 0);
    drawing.m_SetFill(0, s_white);
    drawing.m_AddArc(transform, layout.m_outerLeft, layout.m_outerRight, layout.m_centre, 0);
    drawing.m_AddPen(s_marker, 3, 1);
    drawing.m_SetFill(1, s_marker);
    // The band is added twice: here filled in the marker colour, and below with another pen and
    // fill mode 0 for its outline.
    drawing.m_AddPolygon(transform, layout.m_band);
    drawing.m_AddPen(0, 2, 0);
    drawing.m_SetFill(0, s_white);
    drawing.m_AddPolygon(transform, layout.m_band);
    drawing.m_AddPen(s_gap, 0, 0);
    drawing.m_SetFill(1, s_gap);
    drawing.m_AddRect(transform, layout.m_opening);
    // Half the outer apex's y puts the label midway between the wall line and the bow's outermost
    // point: an apex at -600 gives -300.
    if (m_glazed != 0)
        Label(drawing, transform, P(0, int64_t(layout.m_outerApex.m_y) / 2), m_glazed, height);
    m_drawnBayProjection = C(int64_t(m_GetWallThickness(app)) + layout.m_projection);
}

// The length of the bow's arc less the window's size, that is, how much longer the wall becomes by
// following the bow. It uses size and depth only, so it works before any bay walls exist.
int32_t CRoomItemWindowBow::m_GetAddedWallLength() const
{
    const int64_t w = std::max(m_size, 300);
    const int64_t d = std::max(m_depth, 250);
    const double halfWidth = double(w) / 2.0;
    // The distance from the circle's centre to the chord. A chord of 2000 and depth 500 give a
    // radius of (1000000 + 250000) / 1000 = 1250, and 1250 - 500 = 750.
    const int64_t h = int64_t(T((halfWidth * halfWidth + double(d) * double(d)) / (2.0 * double(d)))) - d;
    const int64_t k = w / 2;
    double angle = 0.0;
    // The centre is on the chord or past it, so the bow is at least half a circle deep and is
    // measured as exactly half a circle. Width 1000 and depth 800 give radius 500 and an arc of
    // about 1570.
    if (h <= 0)
        angle = std::numbers::pi / 2;
    else if (h == k)
        angle = std::numbers::pi / 4;
    else
        angle = static_cast<double>(std::atan2(static_cast<float>(k), static_cast<float>(h)));
    const int64_t positive = std::max<int64_t>(h, 0);
    const int64_t radius = T(std::sqrt(double(k) * double(k) + double(positive) * double(positive)));
    // The angle is half the arc's sweep, hence the factor 2. Continuing with half width 1000 and
    // distance 750, the angle is about 0.927, the arc about 2318 and the result 318 for a window
    // of size 2000.
    const int64_t extent = int64_t(T(2.0 * double(radius) * angle)) - m_size;
    return extent < 0 ? 0 : C(extent);
}

int64_t CRoomItemWindowBow::m_GetAddedFloorArea() const
{
    // The outline comes from the room's extra walls. Until all three exist there are fewer than
    // four points and the added area is 0.
    const std::vector<CMPoint> points = m_CollectBayOutline();
    if (points.size() < 4)
        return 0;
    const CMPoint& p0 = points[0];
    const CMPoint& p3 = points[3];
    const int64_t w = std::max(m_size, 1000);
    int64_t d = std::max(m_depth, 250);
    // A depth above half the width would describe more than half a circle, so it is held there:
    // width 2000 allows at most 1000.
    if (d > w / 2)
        d = w / 2;
    const int64_t t = m_GetWallThickness(nullptr);
    const int64_t radius = T((double(w) / 2.0 * double(w) / 2.0 + double(d) * double(d)) / (2.0 * double(d)));
    // The circle's centre relative to the window, before the wall's rotation. Width 2000, depth
    // 500 and thickness 300 give radius 1250 and an offset of 1250 - 500 - 300 = 450.
    CMPoint offset = P(0, radius - d - t);
    const double wallAngle = m_GetWallAngle();
    if (std::fabs(wallAngle) > 1.1920928955078125e-7)
        RotateVector(offset, wallAngle);
    const CMPoint centre = m_position + offset;

    const CMPoint r0 = p0 - centre;
    // The radius used for the area is measured from the centre to the first wall's real start
    // point, so it follows the walls as they stand and not the computed circle.
    const double r = std::sqrt(double(r0.m_x) * r0.m_x + double(r0.m_y) * r0.m_y);
    // Made positive so that the sweep from p0 to p3 is counted in one direction even when the two
    // angles lie on either side of zero. The order of the points decides which of the two arcs is
    // meant.
    const double sweep = NormaliseAnglePositive(GetVectorAngle(p3 - centre) - GetVectorAngle(r0));
    const double sector = std::trunc(r * r * sweep / 2.0);

    auto wall = m_GetWall();
    CMPoint normal = wall ? CMPoint(wall->m_vector.m_y, C(-int64_t(wall->m_vector.m_x))) : CMPoint();
    // A null context makes m_GetExternalThickness use the plan of the window's own room.
    SetVectorLength(normal, m_GetExternalThickness(nullptr));
    // The strip between the line p0 to p3 and its copy shifted against the normal, as wide as the
    // external thickness: a line of 2000 and thickness 300 give 600000.
    const int64_t strip = Tarvex::model_geometry::DoubleArea({p0 - normal, p0, p3, p3 - normal}) / 2;
    // Held to the 64-bit range: a sector of a corrupt bow is not an area.
    const double limit = 9.0e18;
    int64_t area = std::isfinite(sector) && std::fabs(sector) < limit ? static_cast<int64_t>(sector) : 0;
    area += strip;
    if (sweep < std::numbers::pi / 2)
        area -= Tarvex::model_geometry::DoubleArea({centre, p0, p3}) / 2;
    return area;
}

// ---- skylight --------------------------------------------------------------------

CRoomItemWindowSkylight::CRoomItemWindowSkylight(const std::shared_ptr<CWall>& wall)
    : CRoomItemWindow(wall, Skylight)
{
}

int32_t CRoomItemWindowSkylight::m_GetItemType() const { return ToInt(ItemKind::WindowSkylight); }

// A skylight lies flat on the plan, so without a positive height of its own its depth serves as
// the second dimension, as it does in SkylightRect.
int32_t CRoomItemWindowSkylight::m_GetActualHeight() const { return m_actualHeight > 0 ? m_actualHeight : m_depth; }

// Ignores the mapping and the suggested point and keeps the label in the middle of the item's
// bounds. Working in doubles preserves halves: 0 and 5 give 2.5.
CRealPoint CRoomItemWindowSkylight::m_AdjustLabelPoint(const CQVRMapping&, const CRealPoint&) const
{
    return CRealPoint((double(m_bounds.m_left) + m_bounds.m_right) / 2.0,
                      (double(m_bounds.m_top) + m_bounds.m_bottom) / 2.0);
}

namespace {

// Centred on the window's position across its width, but starting at y 0 and running m_depth from
// there. An odd size is kept whole: 1001 runs from -500 to 501.
CMRect SkylightRect(const CRoomItem& item)
{
    const int64_t size = item.m_size;
    return R(-(size / 2), 0, size - size / 2, item.m_depth);
}

} // namespace

void CRoomItemWindowSkylight::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                                               Tarvex::RecreateItemMetaDraw*)
{
    auto self = m_GetShared();
    m_measureDepth = -1;
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    drawing.m_AddPen(0, 1, 0);
    drawing.m_SetFill(0, s_white);
    drawing.m_AddRect(transform, SkylightRect(*this));
    // No shape follows here; the plain pen is put back so that the rectangle's pen does not carry
    // over to whatever is appended next.
    drawing.m_AddPen(0, 0, 0);
}

void CRoomItemWindowSkylight::m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing)
{
    auto self = m_GetShared();
    m_measureDepth = -1;
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    const CMRect rect = SkylightRect(*this);
    drawing.m_AddPen(0, 1, 0);
    drawing.m_SetFill(0, s_white);
    drawing.m_AddRect(transform, rect);
    // Changes the pen after the rectangle whether or not a label follows, so the list ends in the
    // same pen state with and without glazing.
    drawing.m_AddPen(0, 2, 0);
    if (m_glazed != 0)
        Label(drawing, transform, Centre(rect), m_glazed, Tarvex::OpeningTextHeight(m_GetPlan(app)));
}
