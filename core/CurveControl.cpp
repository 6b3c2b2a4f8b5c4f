/*
 * Turns and scales an edge vector by a stored adjustment, and derives such an adjustment from two
 * vectors. m_Apply works in whole units and m_ApplyReal in doubles; both return their input
 * untouched within a small neutral band, which spares it any rounding. m_FromVectors is the
 * reverse of m_Apply, up to rounding and that band.
 */
#include "core/CurveControl.h"

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "core/RealGeometry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr double kNeutral = 0.01;
// The same limit as held in single precision.
constexpr double kNeutralTurnAsFloat = 0.009999999776482582;

double ReadDouble(const nlohmann::json& json, const char* key, double fallback)
{
    const auto found = json.find(key);
    if (found == json.end())
        return fallback;
    if (found->is_number())
        return found->get<double>();
    // true and false count as 1 and 0; any other value that is present, null included, ends in the
    // throw.
    if (found->is_boolean())
        return found->get<bool>() ? 1.0 : 0.0;
    throw std::runtime_error(std::string("CurveControl::m_FromJson - \"") + key + "\" is not a number");
}

} // namespace

bool CurveControl::m_IsNeutral() const
{
    return std::fabs(m_nSize - 1.0) < kNeutral && std::fabs(NormaliseAngle(m_radDirection)) < kNeutral;
}

CMPoint CurveControl::m_Apply(const CMPoint& edgeVector) const
{
    if (m_IsNeutral())
        return edgeVector;
    // The length is taken before the turn, so rounding in RotateVector cannot change it. An edge
    // of (300, 400) with size 1.5 gives 750.
    const double length = std::hypot(double(edgeVector.m_x), double(edgeVector.m_y)) * m_nSize;
    CMPoint v = edgeVector;
    RotateVector(v, m_radDirection);
    const double truncated = std::trunc(length);
    // Casting a double outside the int32_t range is undefined, so the range is tested first. NaN
    // fails both comparisons and takes the substitute too.
    SetVectorLength(v,
                    truncated >= -2147483648.0 && truncated < 2147483648.0 ? static_cast<int32_t>(truncated)
                                                                           : CMPoint::s_overflowValue);
    return v;
}

CRealPoint CurveControl::m_ApplyReal(const CRealPoint& vector) const
{
    // The turn limit lies about 2e-10 below the one in m_IsNeutral, so a turn between the two is
    // neutral there but applied here.
    if (std::fabs(m_nSize - 1.0) < kNeutral && std::fabs(NormaliseAngle(m_radDirection)) < kNeutralTurnAsFloat)
        return vector;
    const double length = vector.m_Length() * m_nSize;
    CRealPoint v = vector;
    RotateRealVector(v, m_radDirection);
    SetRealVectorLength(v, length);
    return v;
}

CurveControl CurveControl::m_FromVectors(const CMPoint& controlVector, const CMPoint& edgeVector)
{
    const double edgeLength = std::hypot(double(edgeVector.m_x), double(edgeVector.m_y));
    if (edgeLength == 0.0)
        return CurveControl();
    const double controlLength = std::hypot(double(controlVector.m_x), double(controlVector.m_y));
    double ratio = controlLength / edgeLength;
    if (std::fabs(ratio - 1.0) < kNeutral)
        ratio = 1.0;
    const double turn = NormaliseAngle(GetVectorAngle(controlVector) - GetVectorAngle(edgeVector));
    return CurveControl(turn, ratio);
}

nlohmann::json CurveControl::m_ToJson() const
{
    return nlohmann::json{{"nSize", m_nSize}, {"radDirection", m_radDirection}};
}

void CurveControl::m_FromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw std::runtime_error("CurveControl::m_FromJson - curve control is not an object");
    // Both values are read before either is stored, so a throw leaves the object as it was. A
    // missing key keeps the member's present value, which is the neutral one only in a fresh
    // object.
    const double radDirection = ReadDouble(json, "radDirection", m_radDirection);
    const double nSize = ReadDouble(json, "nSize", m_nSize);
    m_radDirection = radDirection;
    m_nSize = nSize;
}
