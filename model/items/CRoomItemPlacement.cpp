// Where an item stands: its wall, its position along the wall and in the
// plan, the bounds of its drawing, mirroring and the size label of openings.

#include "model/items/CRoomItem.h"

#include <cmath>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemSizeLabel.h"

namespace {

// The wall's perpendicular (dy, -dx) scaled to length.
CMPoint WallPerpendicular(const CWall& wall, int32_t length)
{
    CMPoint perpendicular(wall.m_vector.m_y, -wall.m_vector.m_x);
    SetVectorLength(perpendicular, length);
    return perpendicular;
}

// Prefers the thicknesses of the plan the context has open, and falls back on the wall's own plan
// when there is no context or the context has no plan. A null context is therefore allowed.
StandardThicknesses ThicknessesFor(const CWall& wall, Tarvex::ItemContext* context)
{
    if (context) {
        if (CQVRData* data = context->m_GetData())
            return data->m_GetThicknesses();
    }
    return wall.m_GetPlanThicknesses();
}

} // namespace

// The item holds its wall weakly, so the result is null once the wall is destroyed. Methods here
// lock once and test that copy.
std::shared_ptr<CWall> CRoomItem::m_GetWall() const { return m_wall.lock(); }

bool CRoomItem::m_HasWall() const { return m_GetWall() != nullptr; }

void CRoomItem::m_SetWall(const std::shared_ptr<CWall>& wall) { m_wall = wall; }

// Without a wall the answer is 0, which is also a possible position; call m_HasWall first where
// the difference matters.
int32_t CRoomItem::m_GetPositionOnWall(const CMPoint& point) const
{
    auto wall = m_GetWall();
    if (!wall)
        return 0;
    return wall->m_GetLine().m_DistanceAlong(point);
}

double CRoomItem::m_GetWallAngle() const
{
    auto wall = m_GetWall();
    return wall ? wall->m_GetAngleAt(m_onSide) : 0.0;
}

int32_t CRoomItem::m_GetWallThickness(Tarvex::ItemContext* context) const
{
    auto wall = m_GetWall();
    if (!wall)
        return 0;
    return wall->m_GetThicknessAt(m_onSide, ThicknessesFor(*wall, context), this);
}

// A wall item is worked out afresh from m_onSide and m_fromWall. A free item answers with
// m_position, so a changed m_absAnchor has no effect here until m_RecalculatePosition has copied
// it.
CMPoint CRoomItem::m_GetPlacementOrigin() const
{
    if (m_IsWallItem()) {
        // A wall item whose wall is gone keeps the position it had.
        auto wall = m_GetWall();
        if (!wall)
            return m_position;
        CMPoint point = wall->m_GetPointAt(m_onSide);
        if (m_fromWall != 0)
            point += WallPerpendicular(*wall, m_fromWall);
        return point;
    }
    return m_position;
}

void CRoomItem::m_RecalculatePosition()
{
    CMPoint old = m_position;
    if (m_IsWallItem())
        m_position = m_GetPlacementOrigin();
    else
        m_position = m_absAnchor;
    // Parts are rebuilt only when the position really changes; a change that leaves the item where
    // it stands does not trigger a rebuild from here.
    if (m_position != old)
        m_RebuildParts();
}

// Takes a rectangle relative to the item's origin and stores it in plan coordinates. The sums are
// made in 64 bits and then clamped, so a far-off item cannot wrap round.
void CRoomItem::m_PlaceBounds(const CMRect& rect)
{
    CMPoint offset = m_GetPlacementOrigin();
    m_bounds = CMRect(CMPoint::m_ClampCoordinate(int64_t(rect.m_left) + offset.m_x),
                      CMPoint::m_ClampCoordinate(int64_t(rect.m_top) + offset.m_y),
                      CMPoint::m_ClampCoordinate(int64_t(rect.m_right) + offset.m_x),
                      CMPoint::m_ClampCoordinate(int64_t(rect.m_bottom) + offset.m_y));
}

// Fits the item between low and high, narrowing it only when moving it cannot be enough. With low
// 0, high 1000, width 1200 and 600 needed on each side, the width becomes 1200 + 1000 - 1200 =
// 1000 and the position 500. With 300 on each side and a position of 900, the item keeps its width
// and moves to 700.
bool CRoomItem::m_SetPositionAndWidthOnWall(int32_t width, int32_t low, int32_t high, int32_t flag,
                                            Tarvex::ItemContext* context)
{
    // For an item that ignores the limits, these large negative spaces keep the three tests below
    // from firing at ordinary coordinates, so its position stays and only the width is taken over.
    int64_t before = -100000;
    int64_t after = -100000;
    if (!m_IgnoresWallLimits()) {
        before = m_GetSpaceBefore(width, flag, context);
        after = m_GetSpaceAfter(width, flag, context);
    }
    int64_t newWidth = width;
    int64_t position = m_onSide;
    if (before + after > high) {
        // Too wide for the usable range: shrink by the overflow and centre.
        newWidth += high - after - before;
        position = high / 2;
    } else if (position - before < low) {
        position = low + before;
    } else if (position + after > high) {
        position = high - after;
    }
    // A negative m_size keeps its sign: with m_size -900, a fitted width of 800 is stored as -800.
    // This has to read the old m_size before it is overwritten below.
    if (m_size < 0 && newWidth > 0)
        newWidth = -newWidth;
    int32_t newWidth32 = CMPoint::m_ClampCoordinate(newWidth);
    int32_t position32 = CMPoint::m_ClampCoordinate(position);
    // Compares the clamped values, since those are what would be stored. An unchanged item keeps
    // its cached drawing, and the caller learns that from false.
    if (position32 == m_onSide && newWidth32 == m_size)
        return false;
    m_onSide = position32;
    m_size = newWidth32;
    m_ClearCachedDrawing();
    return true;
}

// For an item on a wall only the movement along the wall counts, so dragging straight away from
// the wall never passes the threshold. Free items, and wall items that have lost their wall, use
// the straight distance. A distance equal to the threshold is not beyond it.
bool CRoomItem::m_HasMovedBeyond(const CMPoint& from, const CMPoint& to, int32_t threshold) const
{
    if (m_IsWallItem()) {
        if (auto wall = m_GetWall()) {
            CMLine line = wall->m_GetLine();
            int64_t moved = int64_t(line.m_DistanceAlong(to)) - line.m_DistanceAlong(from);
            return std::llabs(moved) > threshold;
        }
    }
    double dx = double(to.m_x) - from.m_x;
    double dy = double(to.m_y) - from.m_y;
    return std::sqrt(dx * dx + dy * dy) > threshold;
}

// Measures the position from the wall's other end: on a wall of 4000, position 1000 becomes 3000.
// Without a wall nothing changes.
void CRoomItem::m_MirrorAlongWall()
{
    auto wall = m_GetWall();
    if (!wall)
        return;
    m_onSide = CMPoint::m_ClampCoordinate(int64_t(wall->m_GetRealSize()) - m_onSide);
    if (!wall->m_IsNormalWall())
        m_absAnchor.m_x = CMPoint::m_ClampCoordinate(-int64_t(m_absAnchor.m_x));
}

// Each call flips one anchor coordinate and toggles the mirror flag. Mirroring once each way
// therefore negates both coordinates but brings the flag back to where it was. Returns the new
// flag.
int32_t CRoomItem::m_Mirror(bool acrossWall)
{
    if (acrossWall)
        m_absAnchor.m_y = CMPoint::m_ClampCoordinate(-int64_t(m_absAnchor.m_y));
    else
        m_absAnchor.m_x = CMPoint::m_ClampCoordinate(-int64_t(m_absAnchor.m_x));
    m_isMirrorImage = m_isMirrorImage ? 0 : 1;
    return m_isMirrorImage;
}

bool CRoomItem::m_IsPlainWallItem() const
{
    // The angle is normalised first so that full turns do not count as rotation, and a tiny
    // remainder is still taken as none.
    return m_IsWallItem() && m_fromWall == 0 && std::fabs(NormaliseAngle(m_rotate)) < 0.009999999776482582;
}

ItemSizeLabel CRoomItem::m_BuildDimensionsLabel(const CQVRMapping& mapping, Tarvex::ItemContext* context,
                                                const std::shared_ptr<CWall>& wall,
                                                const std::map<int32_t, int32_t>& idTexts) const
{
    ItemSizeLabel label;
    label.wall = wall;

    int32_t height = m_GetActualHeight();
    int32_t width = m_size;
    int32_t openingSize = m_GetOpeningSize(width);
    // The area is width times height divided by a million: 900 by 2000 gives 1.8. The product is
    // made in double, so large sizes do not overflow 32 bits. The two escaped bytes are the UTF-8
    // form of the superscript two.
    label.text = m_GetTextForId(idTexts) + FormatMetresTwoDecimals(openingSize, true) + " x "
        + FormatMetresTwoDecimals(height, true) + " (" + FormatTwoDecimals(double(width) * double(height) / 1000000.0)
        + "m\xC2\xB2)";
    label.textHeight = 133.5;
    // Without a wall the label carries only its text and text height; the position, leader and
    // angle stay at their defaults.
    if (!wall)
        return label;

    CRealPoint perpendicular(wall->m_vector.m_y, -wall->m_vector.m_x);
    CRealPoint offset = perpendicular;
    SetRealVectorLength(offset, 400.0);
    // Turns the 400 long offset by 20 degrees, so the leader leaves the wall at a slant.
    RotateRealVector(offset, 0.3490658503988659);

    // The point on the wall's face at the item.
    CMPoint wallPoint = wall->m_GetPointAt(m_onSide);
    CRealPoint toFace = perpendicular;
    SetRealVectorLength(toFace, wall->m_GetThicknessAt(m_onSide, ThicknessesFor(*wall, context), this) / 2.0);
    CRealPoint facePoint(wallPoint.m_x + toFace.m_x, wallPoint.m_y + toFace.m_y);

    CRealPoint start = m_AdjustLabelPoint(mapping, facePoint);
    label.leaderStart = start;
    // Subtracting start makes the leader end at facePoint + offset wherever m_AdjustLabelPoint has
    // put its beginning. It must be computed before offset is lengthened below.
    label.leaderVector = facePoint + offset - start;

    // Adds half the text height (133.5 / 2) in the same direction, so the text position lies
    // 466.75 from the face, just past the leader's end.
    SetRealVectorLength(offset, offset.m_Length() + 66.75);
    label.position = facePoint + offset;

    double angle = wall->m_GetAngleAt(m_onSide);
    // Text that would read upside down is turned by half a turn: a wall at 120 degrees gives a
    // label at 300. Exactly 90 and 270 degrees are left alone.
    if (angle > kPi / 2 && angle < 3 * kPi / 2)
        angle = NormaliseAnglePositive(angle + kPi);
    label.angle = angle;
    return label;
}
