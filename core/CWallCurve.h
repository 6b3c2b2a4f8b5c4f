#pragma once

// The curve of a curved wall or mesh edge: the two curve controls (control1
// at the wall's start, control2 at its end), whether the curve is controlled
// from the room on the other side of a shared wall, and the sampler, which is
// absent until the curve has been built from lines.

#include "core/CCurves.h"
#include "core/CMLine.h"
#include "core/CurveControl.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

class CWallCurve {
public:
    CurveControl m_control1;
    CurveControl m_control2;
    bool m_controlLinkedCurve = false;
    std::optional<CCurves> m_curves;

    CWallCurve() = default;

    // The curve of the edge line between its neighbouring lines (the
    // previous line ends at the edge's start, the next starts at its end),
    // with the two controls applied to the default control vectors of a
    // wall (CalcDefaultCurveControls).
    CWallCurve(const CMLine& edge, const CMLine& previous, const CMLine& next, const CurveControl& control1,
               const CurveControl& control2);

    // Rebuilds the sampler from the lines with the current controls. An edge
    // without direction leaves no sampler.
    void m_Build(const CMLine& edge, const CMLine& previous, const CMLine& next);

    bool m_HasSampler() const { return m_curves.has_value(); }

    // {"controlLinkedCurve": bool, "curveControl1": {...}, "curveControl2": {...}}
    nlohmann::json m_ToJson() const;
    // Reads the same keys; missing keys keep their current values. The
    // sampler is not stored and must be rebuilt by the owner.
    void m_FromJson(const nlohmann::json& json);
};
