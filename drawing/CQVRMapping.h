#pragma once

#include <cstdint>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMPolygon.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"

// The plan-to-device mapping: a scale and two offsets, no rotation and no
// axis flip (plan y runs the same way as screen y).
//
// The plan document owns the live mapping; drawing surfaces and drawing
// routines keep copies. A new mapping maps plan units one to one onto pixels,
// which is what geometry computed without a view uses.
class CQVRMapping {
public:
    static constexpr int64_t s_unitScale = 100000;

    // Device point at which the plan centre is drawn.
    CMPoint m_deviceOrigin;
    // Plan point shown at the device origin.
    CMPoint m_planCentre;
    // Pixels per plan unit at which the extent fits the plan area.
    double m_fitScale = 1.0;
    // The user's zoom relative to the fit; 1.0 means fitted.
    double m_zoomFactor = 1.0;
    // m_fitScale * m_zoomFactor.
    double m_effectiveScale = 1.0;
    // Pixels per 100000 plan units; every conversion uses this value.
    int64_t m_scale = s_unitScale;

    CQVRMapping() = default;
    CQVRMapping(const CQVRMapping&) = default;
    CQVRMapping& operator=(const CQVRMapping&) = default;
    virtual ~CQVRMapping() = default;

    // Sets the fit scale and zoom factor and derives the other two scales.
    void m_SetScales(double fitScale, double zoomFactor);

    CMPoint m_PlanToScreen(const CMPoint& plan) const;
    // Corners converted one by one; not reordered, not normalised.
    CMRect m_PlanToScreenRect(const CMRect& plan) const;
    CRealPoint m_PlanToScreenReal(const CMPoint& plan) const;
    CRealPoint m_PlanToScreenReal(const CRealPoint& plan) const;
    std::vector<CRealPoint> m_PlanPolygonToScreen(const CMPolygon& polygon) const;

    // The pixel point unchanged when the scale is 0.
    CMPoint m_ScreenToPlan(const CMPoint& pixel) const;
    CMRect m_ScreenToPlanRect(const CMRect& pixels) const;
    CRealPoint m_ScreenToPlanReal(const CMPoint& pixel) const;

    // n pixels as plan units: n * 100000 / scale, truncated; 0 when the scale is 0.
    int32_t m_PixelsToPlan(int64_t pixels) const;
    double m_PixelsToPlanReal(double pixels) const;
};
