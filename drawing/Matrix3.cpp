// The 3 x 3 placement matrix.

#include "drawing/Matrix3.h"

#include <cmath>

#include "core/RealGeometry.h"

Matrix3::Matrix3() { SetIdentityMatrix3(m_elements); }

void Matrix3::m_PreMultiply(const Matrix3& a)
{
    // The product is gathered apart from m_elements because each row of the result reads all the
    // rows of the old matrix; writing in place would mix new values into later sums.
    std::array<double, 9> result{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += a.m_At(i, k) * m_At(k, j);
            result[static_cast<std::size_t>(i * 3 + j)] = sum;
        }
    }
    m_elements = result;
}

void Matrix3::m_PreRotate(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m_PreMultiply(Matrix3({c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0}));
}

// Order matters: a quarter turn followed by a translation of (5, 0) takes (1, 0) to (0, 1) and
// then to (5, 1), while the reverse order gives (0, 6).
void Matrix3::m_PreTranslate(double dx, double dy) { m_PreMultiply(Matrix3({1.0, 0.0, dx, 0.0, 1.0, dy, 0.0, 0.0, 1.0})); }

CRealPoint Matrix3::m_Apply(const CRealPoint& point) const
{
    return CRealPoint(m_At(0, 0) * point.m_x + m_At(0, 1) * point.m_y + m_At(0, 2),
                      m_At(1, 0) * point.m_x + m_At(1, 1) * point.m_y + m_At(1, 2));
}

bool Matrix3::m_IsCloseTo(const Matrix3& other, double tolerance) const
{
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (std::fabs(m_elements[i] - other.m_elements[i]) > tolerance)
            return false;
    }
    return true;
}
