#pragma once

#include <memory>
#include <utility>

#include "core/CMPoint.h"
#include "core/CMLine.h"
#include "core/CMRect.h"
#include "model/CMeasureLine.h"

// The width and the length measure line of a named area.
class MeasureLinePair {
public:
    MeasureLinePair();

    std::unique_ptr<CMeasureLine> m_width;
    std::unique_ptr<CMeasureLine> m_length;

    // Sets the label positions (the handles) of the four end points. Each
    // line's label segment runs between its ends moved inwards: by 2 pixels
    // first when the inset flag is set, then by 10 plan units at the end that
    // is the hovered object and by 8 at every other end. When the midpoints
    // of the two lines lie less than 50 pixels apart, the width line's
    // labels are first moved 50 pixels along the length line, away from its
    // middle. The hovered object may be anything or null.
    void m_UpdateLabelPositions(const CQVRObject* hovered, const CQVRMapping& mapping, int inset);

    // The width and length lines as drawn (from point to to point): the
    // width line moved 50 pixels along the length line when their midpoints
    // lie less than 50 pixels apart, as for the labels. Both empty when a
    // line or point is missing.
    std::pair<CMLine, CMLine> m_GetDrawnLines(const CQVRMapping& mapping) const;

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
