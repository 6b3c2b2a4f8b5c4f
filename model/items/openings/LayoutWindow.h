#pragma once

// Window layouts: short-lived values that turn a window's position, width,
// projection and the thicknesses involved into the points, rectangles and
// polygons its drawing, outline and click areas are made of.
//
// Layout coordinates are item-local: x along the wall with 0 at the window's
// position (onSide), y = 0 on the wall's face on the room's side, the wall
// between -t and 0 and bays reaching out towards negative y. The outline
// lists of the bays alone are in wall coordinates (x from the wall's start).
// Halving truncates towards zero; products with fractions and roots are
// worked out in double precision and truncated.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMPolygon.h"
#include "core/CMRect.h"
#include "core/ItemDrawTransform.h"

class CCurves;
class CWall;

namespace Tarvex {

class LayoutWindow {
public:
    virtual ~LayoutWindow() = default;
    // The bay's four outline corners in wall coordinates; empty for the
    // normal windows.
    virtual std::vector<CMPoint> m_GetOutlinePoints() const = 0;
};

class LayoutWindowNormal : public LayoutWindow {
public:
    // The window starts at the wall's start and a normal window on the
    // room's previous wall reaches that wall's end: the two meet in a mitre.
    static bool m_MeetsWindowAtStart(const CWall* wall, int32_t start);
};

// A normal window on the room's wall after this one starts at that wall's
// start (and both walls' plans use the same external thickness).
bool NextWallStartsWithNormalWindow(const CWall& wall);

class LayoutWindowBow : public LayoutWindow {
public:
    LayoutWindowBow(int32_t position, int32_t width, int32_t projection, int32_t thickness, int32_t external);
    std::vector<CMPoint> m_GetOutlinePoints() const override { return m_outline; }

    int32_t m_start = 0;
    int32_t m_width = 0;
    int32_t m_projection = 0;
    int32_t m_innerStart = 0;
    int32_t m_innerWidth = 0;
    int32_t m_innerDepth = 0;
    int32_t m_frameGap = 0;
    CMPoint m_outerLeft;
    CMPoint m_outerRight;
    CMPoint m_centre;
    CMPoint m_innerLeft;
    CMPoint m_innerRight;
    CMRect m_opening;
    // The arc's apex on the outer face, and the band between the outer face
    // and the inner arc (outer face left to right, inner arc back).
    CMPoint m_outerApex;
    std::vector<CMPoint> m_band;
    std::vector<CMPoint> m_outline;
};

class LayoutWindowAngledBay : public LayoutWindow {
public:
    LayoutWindowAngledBay(int32_t position, int32_t width, int32_t projection, int32_t thickness, int32_t external);
    std::vector<CMPoint> m_GetOutlinePoints() const override { return m_outline; }

    int32_t m_width = 0;
    int32_t m_projection = 0;
    int32_t m_frontY = 0;
    CMRect m_cutOut;
    CMPoint m_innerLeftBase, m_innerLeftFront, m_innerRightFront, m_innerRightBase;
    CMPoint m_openingRight, m_openingLeft;
    CMPoint m_outerLeftBase, m_outerLeftFront, m_outerRightFront, m_outerRightBase;
    CMPoint m_centreLeftBase, m_centreLeftFront, m_centreRightFront, m_centreRightBase;
    CMPoint m_quarterLeftBase, m_quarterLeftFront, m_quarterRightFront, m_quarterRightBase;
    CMPoint m_leftBarOuter, m_leftBarInner, m_leftEighthBase, m_leftBarMiddle;
    CMPoint m_rightBarOuter, m_rightBarInner, m_rightEighthBase, m_rightBarMiddle;
    CMPoint m_frontLeftBarOuter, m_frontLeftBarInner, m_frontRightBarOuter, m_frontRightBarInner;
    CMPoint m_frontLeftBarMiddle, m_frontRightBarMiddle;
    CMPolygon m_polygon;
    std::vector<CMPoint> m_outline;
};

class LayoutWindowSquareBay : public LayoutWindow {
public:
    LayoutWindowSquareBay(int32_t position, int32_t width, int32_t projection, int32_t external, bool exterior);
    std::vector<CMPoint> m_GetOutlinePoints() const override { return m_outline; }

    CMPoint m_outer[4];
    CMPoint m_inner[4];
    // Left base post, left front post, right front post, right base post,
    // left side frame, front frame, right side frame.
    CMRect m_frames[7];
    CMPoint m_glassLines[3][2];
    CMRect m_opening;
    CMPoint m_wallLine[2];
    CMPoint m_innerWallLine[2];
    CMPoint m_frontPoint;
    std::vector<CMPoint> m_outline;
};

class LayoutWindowNormalStraight : public LayoutWindowNormal {
public:
    LayoutWindowNormalStraight(const CWall* wall, int32_t position, int32_t width, int32_t depth, int32_t thickness,
                               int32_t external, bool reachesWallEnd);
    std::vector<CMPoint> m_GetOutlinePoints() const override { return {}; }

    int32_t m_start = 0;
    int32_t m_width = 0;
    CMPolygon m_cutOut;
    CMRect m_leftJamb;
    CMRect m_rightJamb;
    CMPolygon m_frame;
    CMPoint m_glassLine[2];
};

class LayoutWindowNormalCurved : public LayoutWindowNormal {
public:
    LayoutWindowNormalCurved(const CWall* wall, int32_t position, int32_t width, int32_t thickness, int32_t wallLength,
                             const CCurves& curves, const CMPoint& pointOnWall);
    std::vector<CMPoint> m_GetOutlinePoints() const override { return {}; }

    int32_t m_start = 0;
    int32_t m_width = 0;
    // Maps the layout's plan coordinates to offsets from the window's point.
    ItemDrawTransform m_transform;
    // The window covers at least one sample of the curve.
    bool m_hasOpening = false;
    CMPolygon m_cutOut;
    CMPolygon m_frame;
    CMPoint m_leftJamb[2];
    CMPoint m_rightJamb[2];
    CMPoint m_firstPoint;
    CMPoint m_lastPoint;
};

// The point lies within the arc's circular segment: no farther from the
// centre than the start, within the sweep from start to end (by increasing
// angle for direction 0, decreasing for 1) and beyond the chord.
bool ArcContainsPoint(const CMPoint& start, const CMPoint& end, const CMPoint& centre, int32_t direction,
                      const CMPoint& point);

} // namespace Tarvex
