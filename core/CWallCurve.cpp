/*
 * Holds two curve controls and derives a sampler from them and three neighbouring lines. Only the
 * controls and the linked flag go to JSON, so after m_FromJson an existing sampler still reflects
 * the earlier controls until m_Build runs again.
 */
#include "core/CWallCurve.h"

#include "core/CRealLine.h"
#include "core/DefaultCurveControls.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// Converts straight to double, without the single-precision step of CRealPoint::m_FromIntPoint.
CRealLine ToReal(const CMLine& line)
{
    return CRealLine(line.m_origin.m_x, line.m_origin.m_y, line.m_direction.m_x, line.m_direction.m_y);
}

} // namespace

CWallCurve::CWallCurve(const CMLine& edge, const CMLine& previous, const CMLine& next, const CurveControl& control1,
                       const CurveControl& control2)
    : m_control1(control1), m_control2(control2)
{
    // Runs after the initialiser list because m_Build reads both controls.
    m_Build(edge, previous, next);
}

void CWallCurve::m_Build(const CMLine& edge, const CMLine& previous, const CMLine& next)
{
    // Dropping the sampler here keeps a curve built from an earlier edge from living on.
    if (edge.m_IsNull()) {
        m_curves.reset();
        return;
    }
    const CRealLine chord = ToReal(edge);
    const auto [default1, default2] = CalcDefaultCurveControls(edge, previous, next);
    const CMPoint control1 = m_control1.m_Apply(default1);
    const CMPoint control2 = m_control2.m_Apply(default2);
    // The sampler takes both end points first, then the two control points; emplace replaces any
    // earlier sampler.
    m_curves.emplace(chord.m_origin, chord.m_GetEnd(), CRealPoint(control1.m_x, control1.m_y),
                     CRealPoint(control2.m_x, control2.m_y));
}

nlohmann::json CWallCurve::m_ToJson() const
{
    nlohmann::json json = nlohmann::json::object();
    json["controlLinkedCurve"] = m_controlLinkedCurve;
    json["curveControl1"] = m_control1.m_ToJson();
    json["curveControl2"] = m_control2.m_ToJson();
    return json;
}

void CWallCurve::m_FromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw std::runtime_error("CWallCurve::m_FromJson - curve is not an object");
    // Works on copies, so an exception from any key leaves the curve unchanged, and a missing key
    // keeps its current value.
    CurveControl control1 = m_control1;
    CurveControl control2 = m_control2;
    bool linked = m_controlLinkedCurve;
    if (const auto found = json.find("curveControl1"); found != json.end())
        control1.m_FromJson(*found);
    if (const auto found = json.find("curveControl2"); found != json.end())
        control2.m_FromJson(*found);
    if (const auto found = json.find("controlLinkedCurve"); found != json.end()) {
        if (found->is_boolean())
            linked = found->get<bool>();
        else if (found->is_number())
            linked = found->get<double>() != 0.0;
        else
            throw std::runtime_error("CWallCurve::m_FromJson - \"controlLinkedCurve\" is not true or false");
    }
    m_control1 = control1;
    m_control2 = control2;
    m_controlLinkedCurve = linked;
}
