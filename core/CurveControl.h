#pragma once

// The user's adjustment of one end of a curved wall: a turn (radDirection)
// and a size factor (nSize) applied to the default control vector of that
// end. (0, 1) is neutral.

#include "core/CMPoint.h"
#include "core/CRealPoint.h"

#include <nlohmann/json_fwd.hpp>

class CurveControl {
public:
    double m_radDirection = 0.0;
    double m_nSize = 1.0;

    CurveControl() = default;
    CurveControl(double radDirection, double nSize) : m_radDirection(radDirection), m_nSize(nSize) { }

    friend bool operator==(const CurveControl&, const CurveControl&) = default;

    // Turn and size both neutral within 0.01.
    bool m_IsNeutral() const;

    // The edge vector turned by radDirection and scaled by nSize (length
    // truncated); unchanged when the control is neutral.
    CMPoint m_Apply(const CMPoint& edgeVector) const;

    // Double-precision form of m_Apply: the vector turned by radDirection and
    // scaled to its own length times nSize; unchanged when |nSize - 1| < 0.01
    // and the normalised turn is below 0.01 (as a float).
    CRealPoint m_ApplyReal(const CRealPoint& vector) const;

    // The control that maps the edge vector onto the control vector: the
    // difference of their directions and the ratio of their lengths (ratios
    // within 0.01 of 1 become 1). A zero edge vector gives the neutral control.
    static CurveControl m_FromVectors(const CMPoint& controlVector, const CMPoint& edgeVector);

    // {"nSize": ..., "radDirection": ...}
    nlohmann::json m_ToJson() const;
    // Missing keys keep the neutral values; non-numbers throw std::runtime_error.
    void m_FromJson(const nlohmann::json& json);
};
