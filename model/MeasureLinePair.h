#pragma once

#include <memory>

#include "core/CMPoint.h"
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
};
