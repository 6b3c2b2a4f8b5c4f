#pragma once

#include <cstdint>
#include <vector>

#include "core/CMPoint.h"

// The corner record an outline wall keeps for its start corner.
//
// m_centre is the corner on the centre line of the wall band (midway between
// the wall's start and its outer corner) and m_size the corner's size, both
// set by CNormalWall::m_CalcCorners. m_points holds extra corner points that
// the drawing code may hang on the corner; empty when made.
class CWallCorner {
public:
    CWallCorner() = default;
    CWallCorner(const CWallCorner&) = default;
    CWallCorner& operator=(const CWallCorner&) = default;
    virtual ~CWallCorner() = default;

    CMPoint m_centre;
    int32_t m_size = 0;
    std::vector<CMPoint> m_points;

    int32_t m_GetCount() const { return static_cast<int32_t>(m_points.size()); }
};
