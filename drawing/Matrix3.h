#pragma once

// A 3 x 3 affine transform of the plane, rows first, acting on points as
// columns: x' = m00 x + m01 y + m02, y' = m10 x + m11 y + m12. The third row
// is 0, 0, 1 for every matrix the program builds.
//
// A placement is built by starting from the identity and pre-multiplying the
// steps in the order in which they act on a point, so that the step added
// last acts last.

#include <array>

#include "core/CRealPoint.h"

class Matrix3 {
public:
    // The identity.
    Matrix3();
    explicit Matrix3(const std::array<double, 9>& elements) : m_elements(elements) { }

    // Replaces this matrix M by A x M (A acts after M).
    void m_PreMultiply(const Matrix3& a);
    // Replaces M by R x M, R the counter-clockwise turn by the angle
    // (radians) in a frame with y up: [[cos, -sin, 0], [sin, cos, 0], [0, 0, 1]].
    void m_PreRotate(double angle);
    // Replaces M by T x M, T the translation by (dx, dy).
    void m_PreTranslate(double dx, double dy);

    // The point mapped through the matrix.
    CRealPoint m_Apply(const CRealPoint& point) const;

    double m_At(int row, int column) const { return m_elements[static_cast<std::size_t>(row * 3 + column)]; }
    const std::array<double, 9>& m_GetElements() const { return m_elements; }

    // True when no element differs from the other's by more than the tolerance.
    bool m_IsCloseTo(const Matrix3& other, double tolerance) const;

private:
    std::array<double, 9> m_elements;
};
