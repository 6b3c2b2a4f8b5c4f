/*
 * Joins and tests rectangles on normalised copies, treating the all-zero rectangle as absent.
 */
#include "core/CMRect.h"

#include <algorithm>

CMRect CMRect::m_Normalised() const
{
    return CMRect(std::min(m_left, m_right), std::min(m_top, m_bottom), std::max(m_left, m_right),
                  std::max(m_top, m_bottom));
}

bool CMRect::m_ContainsPoint(const CMPoint& point) const
{
    // Without this test the all-zero rectangle would contain the point (0,0).
    if (m_IsEmpty())
        return false;
    const CMRect r = m_Normalised();
    return point.m_x >= r.m_left && point.m_x <= r.m_right && point.m_y >= r.m_top && point.m_y <= r.m_bottom;
}

CMRect CMRect::m_UnionWith(const CMRect& other) const
{
    // An empty rectangle must not take part in the minimums: joined to (100,100,200,200) it would
    // pull the left and top to 0.
    if (other.m_IsEmpty())
        return *this;
    if (m_IsEmpty())
        return other.m_Normalised();
    const CMRect a = m_Normalised();
    const CMRect b = other.m_Normalised();
    return CMRect(std::min(a.m_left, b.m_left), std::min(a.m_top, b.m_top), std::max(a.m_right, b.m_right),
                  std::max(a.m_bottom, b.m_bottom));
}

void CMRect::m_Union(const CMRect& other) { *this = m_UnionWith(other); }
