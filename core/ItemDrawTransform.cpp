#include "core/ItemDrawTransform.h"

#include "core/Angles.h"
#include "core/IntegerGeometry.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kSkipTurn = 0.01;

// The lowest int32 cannot be negated; it is read as the integer geometry's
// substitute value instead.
int32_t ReadCoordinate(int32_t value)
{
    return value == std::numeric_limits<int32_t>::min() ? CMPoint::s_overflowValue : value;
}

void TurnUnlessTiny(CMPoint& v, double angle)
{
    if (std::fabs(NormaliseAngle(angle)) < kSkipTurn)
        return;
    RotateVector(v, angle);
}

} // namespace

ItemDrawTransform::ItemDrawTransform(int32_t itemId, bool isWallItem, bool isOuter, bool isMirrorImage,
                                     double wallAngle, int32_t wallThickness, const CMPoint& position)
    : m_itemId(itemId),
      m_itemFlag(1),
      m_isWallItem(isWallItem ? 1 : 0),
      m_isOuter(isOuter ? 1 : 0),
      m_isMirrorImage(isMirrorImage ? 1 : 0),
      m_wallAngle(wallAngle),
      m_wallThickness(isWallItem ? wallThickness : 0),
      m_position(position)
{
}

CMPoint ItemDrawTransform::m_TransformPoint(const CMPoint& point) const
{
    CMPoint p(ReadCoordinate(point.m_x), ReadCoordinate(point.m_y));
    TurnUnlessTiny(p, m_angle1);
    if ((m_isMirrorImage != 0) != (m_mirrorX != 0))
        p.m_x = CMPoint::m_ClampCoordinate(-int64_t(p.m_x));
    if (m_mirrorY != 0)
        p.m_y = CMPoint::m_ClampCoordinate(-int64_t(p.m_y));
    p += m_offset;
    TurnUnlessTiny(p, m_angle2);
    if (m_isWallItem != 0) {
        // The position lies on the wall's line, which is its inner face
        // (the room's outline); the outer face is the thickness beyond it.
        // y = 0 is the face on the item's side: the inner face, or the outer
        // face with y running outwards.
        const int64_t y = p.m_y;
        p.m_y = CMPoint::m_ClampCoordinate(m_isOuter != 0 ? -y - m_wallThickness : y);
        TurnUnlessTiny(p, m_wallAngle);
    }
    return p;
}

CMQuad ItemDrawTransform::m_TransformRect(const CMRect& rect) const
{
    return CMQuad(
        m_TransformPoint(CMPoint(rect.m_left, rect.m_top)), m_TransformPoint(CMPoint(rect.m_right, rect.m_top)),
        m_TransformPoint(CMPoint(rect.m_right, rect.m_bottom)), m_TransformPoint(CMPoint(rect.m_left, rect.m_bottom)));
}
