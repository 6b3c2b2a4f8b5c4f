/*
 * Takes the length through std::hypot, which avoids overflow in the intermediate squares.
 */
#include "core/CRealPoint.h"

#include <cmath>

double CRealPoint::m_Length() const { return std::hypot(m_x, m_y); }
