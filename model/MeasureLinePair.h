#pragma once

#include <memory>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "model/CMeasureLine.h"

// The width and the length measure line of a named area.
class MeasureLinePair {
public:
    MeasureLinePair();

    std::unique_ptr<CMeasureLine> m_width;
    std::unique_ptr<CMeasureLine> m_length;

    // Pixels within which two labels are pushed apart.
    static constexpr int s_labelSeparationPixels = 50;
    // Puts each line's label at its centre; when the two labels lie within
    // 50 pixels of each other they are pushed apart along the line joining them
    // (away from the active point's label first).
    void m_UpdateLabelPositions(const CMPoint& activePoint, const CQVRMapping& mapping, int flag);

    // Lays the pair across the rectangle's centre: the width line along the
    // angle (radians), the length line a quarter turn further. Each end point
    // moves straight across onto its guide through the centre (with the
    // offset flag, guides 50 pixels off the centre, so that the lines clear
    // the title). A line whose ends coincide first gets ends 1000 either
    // side of the centre; ends that land less than 100 apart are pushed
    // 1000 apart each way.
    void m_PlaceInRect(const CQVRMapping& mapping, const CMRect& rect, double angle, bool offset);
    // The same across the point.
    void m_PlaceAtPoint(const CQVRMapping& mapping, const CMPoint& point, double angle, bool offset);
};
