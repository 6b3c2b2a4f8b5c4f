// Each wall of the room being drawn with what helps to size it: its outline,
// its size label, the blue dimension of the wall being drawn, rulers beside
// straight walls, grey dimension lines back to the first wall, and the two
// legs of a diagonal wall.

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Angles.h"
#include "core/CRealRect.h"
#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/MeasuringRuler.h"
#include "drawing/TextLabel.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorDraw.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

constexpr int kAidGrey = 0x808080;

bool AidIsStraight(const CMLine& line) { return line.m_direction.m_x == 0 || line.m_direction.m_y == 0; }

// Holds only for a direction of exactly (0, 0), as whole numbers below 1 in size are 0. Widening
// to 64 bits first keeps std::abs defined for the smallest 32-bit value, which has no positive
// counterpart.
bool AidIsShort(const CMPoint& direction)
{
    return std::abs(int64_t(direction.m_x)) < 1 && std::abs(int64_t(direction.m_y)) < 1;
}

CRealPoint AidRealPoint(const CMPoint& p) { return CRealPoint(p.m_x, p.m_y); }

// A label of the style with the text centred in the rectangle (pixels).
void AidDrawLabel(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer, double defaultFontSize,
                  const std::string& text, const CMRect& rect, int style)
{
    if (measurer == nullptr)
        return;
    const TextLabel label = MakeTextLabel(*measurer, defaultFontSize, text, rect, false, 11.0);
    DrawTextLabel(drawing, defaultFontSize, false, label, GetLabelColours(style));
}

// The 48 x 20 px rectangle centred on the screen point.
CMRect AidLabelRectAt(const CRealPoint& centre)
{
    const int32_t x = static_cast<int32_t>(std::lround(centre.m_x));
    const int32_t y = static_cast<int32_t>(std::lround(centre.m_y));
    return CMRect(x - 24, y - 10, x + 24, y + 10);
}

// A line between two plan points with a tick across each end reaching 4 px
// to either side, in screen pixels.
void AidDrawDimensionLine(Tarvex::Drawing& drawing, const CRealPoint& from, const CRealPoint& to, int colour)
{
    const CQVRMapping& mapping = drawing.m_mapping;
    const CRealPoint a = mapping.m_PlanToScreenReal(from);
    const CRealPoint b = mapping.m_PlanToScreenReal(to);
    drawing.m_DrawLine(a, b, colour, 1.0F, DashSolid, 1.0F);
    const double dx = b.m_x - a.m_x;
    const double dy = b.m_y - a.m_y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Equal ends give no direction to set ticks across, and the division below would be by zero.
    if (length <= 0)
        return;
    const double nx = -dy / length * 4.0;
    const double ny = dx / length * 4.0;
    for (const CRealPoint& end : {a, b})
        drawing.m_DrawLine(CRealPoint(end.m_x - nx, end.m_y - ny), CRealPoint(end.m_x + nx, end.m_y + ny), colour, 1.0F,
                           DashSolid, 1.0F);
}

// A grey dimension line with a style 4 label of its length at its middle.
void AidDrawMeasuredLine(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer,
                         const RoomCreator::CornerWallArgs& args, const CRealPoint& from, const CRealPoint& to)
{
    AidDrawDimensionLine(drawing, from, to, kAidGrey);
    const double length = std::hypot(to.m_x - from.m_x, to.m_y - from.m_y);
    const CRealPoint middle((from.m_x + to.m_x) / 2.0, (from.m_y + to.m_y) / 2.0);
    AidDrawLabel(drawing, measurer, args.defaultFontSize,
                 FormatMeasurement(static_cast<int32_t>(std::lround(length)), args.unitKind, false),
                 AidLabelRectAt(drawing.m_mapping.m_PlanToScreenReal(middle)), 4);
}

// The crossing of two lines given by point and direction, in doubles;
// empty when they are parallel.
std::optional<CRealPoint> AidCrossing(const CRealPoint& p, const CRealPoint& u, const CRealPoint& q,
                                      const CRealPoint& v)
{
    // Zero for parallel directions, and also when u or v is (0, 0), so a line without a direction
    // gives the empty result and the caller has to supply a substitute.
    const double cross = u.m_x * v.m_y - u.m_y * v.m_x;
    if (std::fabs(cross) < 1e-9)
        return std::nullopt;
    // Crossing both sides with v removes the unknown along v. With p (0, 0), u (1, 0), q (5, 3)
    // and v (0, 2), cross is 2, s is 10 / 2 = 5 and the crossing is (5, 0).
    const double s = ((q.m_x - p.m_x) * v.m_y - (q.m_y - p.m_y) * v.m_x) / cross;
    return CRealPoint(p.m_x + u.m_x * s, p.m_y + u.m_y * s);
}

CRealPoint AidUnit(double x, double y)
{
    const double length = std::sqrt(x * x + y * y);
    return length > 0 ? CRealPoint(x / length, y / length) : CRealPoint(0, 0);
}

} // namespace

// The line that m_DrawDistanceToReference and the diagonal legs measure back to: the first face of
// the main wall when there is a start wall, otherwise the inner line of the corner
// FirstRealCornerIndex finds. A negative index gives a default line.
CMLine RoomCreator::m_GetReferenceLine() const
{
    if (m_HasStartWall())
        return m_mainWallFaces[0];
    const int32_t first = FirstRealCornerIndex(m_chosenCorners);
    return first >= 0 ? m_chosenCorners[static_cast<size_t>(first)]->m_innerLine : CMLine();
}

// Draws the wall from corner to next in painting order: aids, then the outline over them, then the
// label on top. The wall's direction and n choose the aids; the flags of next decide the outline's
// colour and the kind of label.
void RoomCreator::m_DrawCornerWall(CQVRBaseApp_Edit& /*editor*/, const CRCChosenCorner& corner,
                                   const CRCChosenCorner& previous, const CRCChosenCorner& next, int32_t n,
                                   const CornerWallArgs& args, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer,
                                   bool isReference)
{
    if (corner.m_isAutomatic)
        return;
    const ChosenCorners& corners = m_chosenCorners;
    const int32_t t = args.thickness;
    const int32_t lastReal = LastRealCornerIndex(corners);

    // 1. Measuring aids of the wall being drawn or last finished.
    if (isReference && lastReal >= 0 && corners[static_cast<size_t>(lastReal)]->m_position != m_proposedCorner
        && !args.near) {
        const bool start = m_HasStartWall();
        if (AidIsStraight(corner.m_innerLine)) {
            m_DrawWallRuler(drawing, corner, m_roomSideFlag, t, args.unitKind);
            // The two grey dimensions come in one wall apart, and one wall later without a start
            // wall. With a start wall, n = 2 brings the first and n = 3 both; without one, n = 3
            // brings the first and n = 4 both.
            if ((start && n > 1) || (!start && n > 2))
                m_DrawDistanceToReference(drawing, next.m_innerPoint, m_GetReferenceLine(), args, measurer);
            if ((start && n > 2) || (!start && n > 3))
                m_DrawDistanceFromStartLine(drawing, corner.m_innerLine, m_mainWallFaces[0], args, measurer);
        } else if (args.turn) {
            m_DrawRulerToReference(drawing, corner, t, args.unitKind);
        } else if (corners.size() >= 3 && &corner != corners[static_cast<size_t>(FirstRealCornerIndex(corners))].get()
                   && AidIsStraight(previous.m_innerLine)) {
            // The previous wall must be straight because the legs are laid along and across it.
            // The first real corner is excluded by comparing addresses, so corner must be the
            // element held in m_chosenCorners and not a copy.
            m_DrawDiagonalWallLegs(drawing, corner, previous, measurer, m_GetReferenceLine(), m_roomSideFlag, args);
        }
    }

    // 2. The outline.
    if (!next.m_isAutomatic && !(args.near && next.m_isDragged))
        m_DrawWallOutline(drawing, corner, next.m_isDragged);

    // 3. The size label.
    if (corner.m_length > 200 && !args.typing) {
        // The reference wall after the first gets the blue dimension or, while args.near is set,
        // no label at all; it does not fall through to the plain one. Otherwise a dragged end
        // selects the blue dimension, a fixed end the plain label, and an automatic end nothing.
        if (isReference && n > 1) {
            if (!args.near)
                m_DrawCurrentWallLength(drawing, corner, args, measurer);
        } else if (next.m_isDragged) {
            m_DrawCurrentWallLength(drawing, corner, args, measurer);
        } else if (!next.m_isAutomatic) {
            AidDrawLabel(drawing, measurer, args.defaultFontSize,
                         FormatMeasurement(corner.m_length, args.unitKind, false), corner.m_labelRect, 4);
        }
    }
}

void RoomCreator::m_DrawWallOutline(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, bool dragged) const
{
    if (AidIsShort(corner.m_innerLine.m_direction))
        return;
    const CQVRMapping& mapping = drawing.m_mapping;
    CMPoint crossing;
    // Where the inner and outer lines cross, the four corners would form a bow tie instead of a
    // wall, so only the inner line is drawn. The crossing point itself is not used.
    if (corner.m_innerLine.m_IntersectSegments(corner.m_outerLine, crossing, 1)) {
        drawing.m_DrawLine(mapping.m_PlanToScreenReal(corner.m_innerLine.m_origin),
                           mapping.m_PlanToScreenReal(corner.m_innerLine.m_GetEnd()), 0x2020A0, 1.0F, DashSolid, 3.0F);
        return;
    }
    const std::vector<CRealPoint> points{mapping.m_PlanToScreenReal(corner.m_innerLine.m_origin),
                                         mapping.m_PlanToScreenReal(corner.m_outerLine.m_origin),
                                         mapping.m_PlanToScreenReal(corner.m_outerLine.m_GetEnd()),
                                         mapping.m_PlanToScreenReal(corner.m_innerLine.m_GetEnd())};
    // The fill goes first, otherwise it would cover the inner half of the border.
    drawing.m_FillPolygonSkia(points, dragged ? 0xE02222 : 0x2B2B1A, 0, 1.0F);
    drawing.m_DrawPolygonSkia(points, 0x000000, DashSolid, 1.0F, 1.0F);
}

void RoomCreator::m_DrawCurrentWallLength(Tarvex::Drawing& drawing, const CRCChosenCorner& corner,
                                          const CornerWallArgs& args, CQVRDrawTextMeasurer* measurer) const
{
    const CQVRMapping& mapping = drawing.m_mapping;
    const CMLine& line = corner.m_innerLine;
    const CRealPoint along = AidUnit(line.m_direction.m_x, line.m_direction.m_y);
    // Against the normal (dy, -dx): (-dy, dx).
    const double side = mapping.m_PixelsToPlanReal(10);
    // Pulls the line in by 2 px at both ends. With 10 plan units to a pixel, a wall from (0, 0) to
    // (1000, 0) gets side 100 and shorten 20, and so a line from (20, 100) to (980, 100).
    const double shorten = mapping.m_PixelsToPlanReal(2);
    const CRealPoint offset(-along.m_y * side, along.m_x * side);
    const CRealPoint from(line.m_origin.m_x + offset.m_x + along.m_x * shorten,
                          line.m_origin.m_y + offset.m_y + along.m_y * shorten);
    const CMPoint end = line.m_GetEnd();
    const CRealPoint to(end.m_x + offset.m_x - along.m_x * shorten, end.m_y + offset.m_y - along.m_y * shorten);
    AidDrawDimensionLine(drawing, from, to, 0xFF4040);

    // The label keeps its rectangle's size, centred on the dimension line.
    const CMRect& rect = corner.m_labelRect;
    const CRealPoint labelPlan
        = mapping.m_ScreenToPlanReal(CMPoint(static_cast<int32_t>((int64_t(rect.m_left) + rect.m_right) / 2),
                                             static_cast<int32_t>((int64_t(rect.m_top) + rect.m_bottom) / 2)));
    // How far along the dimension line the label's centre lies: the label moves straight across
    // onto the line and keeps its place lengthwise. For the line from (20, 100) to (980, 100), a
    // centre at (500, -40) gives s = 480 and lands on (500, 100).
    const double s = (labelPlan.m_x - from.m_x) * along.m_x + (labelPlan.m_y - from.m_y) * along.m_y;
    const CRealPoint centre
        = mapping.m_PlanToScreenReal(CRealPoint(from.m_x + along.m_x * s, from.m_y + along.m_y * s));
    const int32_t width = rect.m_right - rect.m_left;
    const int32_t height = rect.m_bottom - rect.m_top;
    const int32_t left = static_cast<int32_t>(std::lround(centre.m_x)) - width / 2;
    const int32_t top = static_cast<int32_t>(std::lround(centre.m_y)) - height / 2;
    AidDrawLabel(drawing, measurer, args.defaultFontSize, FormatMeasurement(corner.m_length, args.unitKind, false),
                 CMRect(left, top, left + width, top + height), 1);
}

void RoomCreator::m_DrawWallRuler(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, bool roomSide, int32_t t,
                                  int unitKind) const
{
    const CMLine& line = corner.m_innerLine;
    const int32_t away = PixelsAsPlan(drawing.m_mapping, 50) + (roomSide ? t : 0);
    const CMPoint origin = line.m_origin + Scaled(Perpendicular(line.m_direction), away);
    const int32_t length = line.m_Length();
    // Whole steps of 4000 plus 8000, so the ruler overshoots the wall by 4001 to 8000 units and
    // changes length only when the wall passes a multiple of 4000: 3999 gives 8000, 5300 gives
    // 12000.
    const CMLine ruler(origin, Scaled(line.m_direction, (length / 4000) * 4000 + 8000));
    DrawMeasuringRuler(drawing, drawing.m_mapping, ruler, FormatMeasurement(corner.m_length, unitKind, false),
                       line.m_GetEnd());
}

void RoomCreator::m_DrawRulerToReference(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, int32_t t,
                                         int unitKind) const
{
    const int32_t open = DraggedCornerIndex(m_chosenCorners);
    if (open < 0)
        return;
    const CMPoint e = corner.m_innerLine.m_GetEnd();
    // Where a line through the wall's end, in the dragged corner's direction, meets the first face
    // of the main wall. The ruler shows the distance from there to the end, not the length of the
    // diagonal wall.
    const CMPoint q
        = CMLine(e, m_chosenCorners[static_cast<size_t>(open)]->m_wallVector).m_Intersect(m_mainWallFaces[0]);
    const int32_t l = static_cast<int32_t>(std::lround(Distance(q, e)));
    const int32_t away = t * (m_roomSideFlag ? 2 : 1) + PixelsAsPlan(drawing.m_mapping, 50);
    // Subtracting the perpendicular of q - e equals adding that of e - q, so the ruler lies on the
    // same side of its own direction as in m_DrawWallRuler. It starts beside q and runs towards e.
    const CMPoint start = q - Scaled(Perpendicular(q - e), away);
    const CMLine ruler(start, Scaled(e - q, (l / 4000) * 4000 + 8000));
    DrawMeasuringRuler(drawing, drawing.m_mapping, ruler, FormatMeasurement(l, unitKind, false), q);
}

void RoomCreator::m_DrawDistanceToReference(Tarvex::Drawing& drawing, const CMPoint& point, const CMLine& reference,
                                            const CornerWallArgs& args, CQVRDrawTextMeasurer* measurer) const
{
    const CQVRMapping& mapping = drawing.m_mapping;
    const CRealPoint dir(reference.m_direction.m_x, reference.m_direction.m_y);
    const CRealPoint normal(dir.m_y, -dir.m_x);
    const CRealPoint o = AidRealPoint(reference.m_origin);
    const CRealPoint p = AidRealPoint(point);
    // k lies on the normal through the reference's origin, level with the point, so the distance
    // is the part of the gap that runs along the reference line. With o (0, 0), dir (1000, 0) and
    // p (3000, -2000), k is (0, -2000) and the distance 3000. Only a zero reference direction
    // gives no crossing, and o then stands in.
    const CRealPoint k = AidCrossing(o, normal, p, dir).value_or(o);
    const CRealPoint unitNormal = AidUnit(normal.m_x, normal.m_y);
    const CRealPoint m(unitNormal.m_x * 2.0 * args.thickness, unitNormal.m_y * 2.0 * args.thickness);
    const CRealPoint km(k.m_x + m.m_x, k.m_y + m.m_y);
    drawing.m_DrawLine(mapping.m_PlanToScreenReal(o), mapping.m_PlanToScreenReal(km), kAidGrey, 1.0F, DashDashes, 1.0F);
    const double distance = std::hypot(p.m_x - k.m_x, p.m_y - k.m_y);
    // A distance of 20 px or less on screen gets no measured line, while the dashed line is still
    // drawn.
    if (PlanAsPixels(mapping, distance) > 20)
        AidDrawMeasuredLine(drawing, measurer, args, km, CRealPoint(p.m_x + m.m_x, p.m_y + m.m_y));
}

void RoomCreator::m_DrawDistanceFromStartLine(Tarvex::Drawing& drawing, const CMLine& wall, const CMLine& line,
                                              const CornerWallArgs& args, CQVRDrawTextMeasurer* measurer) const
{
    const bool parallel = IsParallel(wall.m_direction, line.m_direction);
    const CRealPoint along = AidUnit(wall.m_direction.m_x, wall.m_direction.m_y);
    const CRealPoint lineAlong = AidUnit(line.m_direction.m_x, line.m_direction.m_y);
    const CMPoint end = wall.m_GetEnd();
    // The dimension stands 200 units clear of the wall: before its start when the wall is parallel
    // to the line, otherwise beyond its end along the line. With the line along (1, 0) through (0,
    // 0), a parallel wall from (5000, -3000) to (2000, -3000) gives s = (5200, -3000), f = (5200,
    // 0) and a label of 3000 units.
    const CRealPoint s = parallel ? CRealPoint(wall.m_origin.m_x - along.m_x * 200, wall.m_origin.m_y - along.m_y * 200)
                                  : CRealPoint(end.m_x + lineAlong.m_x * 200, end.m_y + lineAlong.m_y * 200);
    const CRealPoint dir(line.m_direction.m_x, line.m_direction.m_y);
    const CRealPoint f = AidCrossing(AidRealPoint(line.m_origin), dir, s, CRealPoint(dir.m_y, -dir.m_x))
                             .value_or(AidRealPoint(line.m_origin));
    if (PlanAsPixels(drawing.m_mapping, std::hypot(s.m_x - f.m_x, s.m_y - f.m_y)) > 20)
        AidDrawMeasuredLine(drawing, measurer, args, f, s);
}

// The legs of a diagonal wall that follows a straight one. Placement rule:
// each leg's dimension line runs parallel to its leg on the side away from
// the two walls (the side opposite the centre of their outline corners; the
// side the room-side flag selects when that centre lies on the leg's line).
// Its distance from the leg is the larger of its base (first leg 40 px after
// an inward turn, 10 px after an outward one; second leg 10 px) and the
// farthest any outline corner of the two walls reaches to that side, plus
// 30 px and half the label's size across the line. Line, ticks and label so
// keep at least 26 px from both wall outlines in every orientation. The third
// line continues the first leg's line to the reference line.
void RoomCreator::m_DrawDiagonalWallLegs(Tarvex::Drawing& drawing, const CRCChosenCorner& corner,
                                         const CRCChosenCorner& previous, CQVRDrawTextMeasurer* measurer,
                                         const CMLine& reference, bool roomSide, const CornerWallArgs& args) const
{
    const CQVRMapping& mapping = drawing.m_mapping;
    const CMLine& p = previous.m_innerLine;
    const CMLine& c = corner.m_innerLine;
    const double pAngle = GetVectorAngle(p.m_direction);
    const double cAngle = GetVectorAngle(c.m_direction);
    // The turn from the previous wall to this one as a positive angle, with the flag choosing the
    // sense. Wall angles of 0 and 45 degrees give 315 with the flag set, which is outward, and 45
    // without it, which is inward.
    const double turnAngle = NormaliseAnglePositive(roomSide ? pAngle - cAngle : cAngle - pAngle);
    const bool outward = turnAngle >= kPi;

    const CRealPoint pDir(p.m_direction.m_x, p.m_direction.m_y);
    const CRealPoint pNormal(pDir.m_y, -pDir.m_x);
    const CRealPoint origin = AidRealPoint(p.m_origin);
    const CRealPoint end = AidRealPoint(c.m_GetEnd());
    // k is the right-angled corner between the legs. For a previous wall from (0, 0) to (1000, 0)
    // and an end at (1500, -500), an outward turn puts k at (1500, 0), so the first leg runs along
    // the previous wall; an inward turn puts it at (0, -500), so the first leg runs across it.
    const CRealPoint k = outward ? AidCrossing(origin, pDir, end, pNormal).value_or(origin)
                                 : AidCrossing(origin, pNormal, end, pDir).value_or(origin);

    // The outline corners of both walls.
    std::vector<CRealPoint> walls;
    for (const CRCChosenCorner* each : {&previous, &corner})
        for (const CMLine* face : {&each->m_innerLine, &each->m_outerLine}) {
            walls.push_back(AidRealPoint(face->m_origin));
            walls.push_back(AidRealPoint(face->m_GetEnd()));
        }
    CRealPoint centre(0, 0);
    for (const CRealPoint& w : walls) {
        centre.m_x += w.m_x / static_cast<double>(walls.size());
        centre.m_y += w.m_y / static_cast<double>(walls.size());
    }
    const double roomSign = roomSide ? 1.0 : -1.0;

    // The offset line of a leg a-b: returns its two ends.
    const auto placeLeg = [&](const CRealPoint& a, const CRealPoint& b, double basePixels) {
        const CRealPoint u = AidUnit(b.m_x - a.m_x, b.m_y - a.m_y);
        CRealPoint normal(u.m_y, -u.m_x);
        // A leg whose ends coincide has no direction, so the previous wall's normal is used and
        // the offset still has a side to go to.
        if (u.m_x == 0 && u.m_y == 0)
            normal = AidUnit(pNormal.m_x, pNormal.m_y);
        // The signed distance of the centre from the leg's line, positive on the normal's side, so
        // the opposite sign leads away from the walls. Within 1e-6 the centre counts as on the
        // line, which keeps rounding noise from flipping the side.
        const double centreSide = (centre.m_x - a.m_x) * normal.m_x + (centre.m_y - a.m_y) * normal.m_y;
        double sign = centreSide > 1e-6 ? -1.0 : centreSide < -1e-6 ? 1.0 : roomSign;
        CRealPoint away(normal.m_x * sign, normal.m_y * sign);
        // Starting at 0 keeps reach from going negative when the walls lie wholly on the other
        // side.
        double reach = 0;
        for (const CRealPoint& w : walls)
            reach = std::max(reach, (w.m_x - a.m_x) * away.m_x + (w.m_y - a.m_y) * away.m_y);
        // Half the 48 x 20 px label across the line.
        const double halfLabel = std::fabs(away.m_x) * 24 + std::fabs(away.m_y) * 10;
        // For a vertical leg, away is (1, 0) or (-1, 0) and halfLabel is 24 px; with 10 plan units
        // to a pixel and a reach of 200, the distance is 200 + 540 = 740 units.
        const double distance
            = std::max(mapping.m_PixelsToPlanReal(basePixels), reach + mapping.m_PixelsToPlanReal(30 + halfLabel));
        // Both ends move by the same vector, so the offset line keeps the leg's length and its
        // label the true measure.
        const CRealPoint shift(away.m_x * distance, away.m_y * distance);
        return std::pair<CRealPoint, CRealPoint>(CRealPoint(a.m_x + shift.m_x, a.m_y + shift.m_y),
                                                 CRealPoint(b.m_x + shift.m_x, b.m_y + shift.m_y));
    };

    const auto first = placeLeg(origin, k, outward ? 10 : 40);
    const auto second = placeLeg(k, end, 10);
    AidDrawMeasuredLine(drawing, measurer, args, first.first, first.second);
    AidDrawMeasuredLine(drawing, measurer, args, second.first, second.second);

    // The first leg's line carried on to the reference line.
    const CRealPoint legDir(first.second.m_x - first.first.m_x, first.second.m_y - first.first.m_y);
    if (legDir.m_x == 0 && legDir.m_y == 0)
        return;
    const CRealPoint rDir(reference.m_direction.m_x, reference.m_direction.m_y);
    const CRealPoint rOrigin = AidRealPoint(reference.m_origin);
    // When the reference lies outside the leg, continuing from the nearer end makes the third line
    // cover just the gap instead of running over the first leg's line. On a tie the first end is
    // taken.
    const auto nearerEnd = [&](const CRealPoint& point) {
        const double toFirst = std::hypot(point.m_x - first.first.m_x, point.m_y - first.first.m_y);
        const double toSecond = std::hypot(point.m_x - first.second.m_x, point.m_y - first.second.m_y);
        return toFirst <= toSecond ? first.first : first.second;
    };
    // A first leg's line from (0, 400) to (1500, 400) and a reference line along x = -2000 cross
    // at (-2000, 400), so the third line runs to (0, 400) and reads 2000.
    if (const auto crossing = AidCrossing(first.first, legDir, rOrigin, rDir)) {
        AidDrawMeasuredLine(drawing, measurer, args, *crossing, nearerEnd(*crossing));
    } else {
        const CRealPoint u = AidUnit(legDir.m_x, legDir.m_y);
        // Parallel lines have no crossing, so the reference's origin is dropped squarely onto the
        // leg's line and the gap is measured from there.
        const double s = (rOrigin.m_x - first.first.m_x) * u.m_x + (rOrigin.m_y - first.first.m_y) * u.m_y;
        const CRealPoint square(first.first.m_x + u.m_x * s, first.first.m_y + u.m_y * s);
        const CRealPoint to = nearerEnd(square);
        // A gap as long as the reference line or longer is not drawn. A zero reference direction
        // also ends up here and, with length 0, draws nothing.
        if (std::hypot(to.m_x - square.m_x, to.m_y - square.m_y) < std::hypot(rDir.m_x, rDir.m_y))
            AidDrawMeasuredLine(drawing, measurer, args, square, to);
    }
}

} // namespace Tarvex::editor::roomcreator
