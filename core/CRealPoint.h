#pragma once

// A point, or a vector, of two doubles in plan units. Mesh vertices, edge
// ends and real polygon points are CRealPoints.
//
// Integer plan points become CRealPoints by way of single precision
// (m_FromIntPoint), as the heat-loss and mesh geometry have always done, so
// results stay the same on every machine.

#include "core/CMPoint.h"

class CRealPoint {
public:
    double m_x = 0.0;
    double m_y = 0.0;

    constexpr CRealPoint() = default;
    constexpr CRealPoint(double x, double y) : m_x(x), m_y(y) { }
    constexpr CRealPoint(const CRealPoint& other) = default;
    virtual ~CRealPoint() = default;

    virtual CRealPoint& operator=(const CRealPoint& other)
    {
        m_x = other.m_x;
        m_y = other.m_y;
        return *this;
    }

    static CRealPoint m_FromIntPoint(const CMPoint& point)
    {
        return CRealPoint(static_cast<double>(static_cast<float>(point.m_x)),
                          static_cast<double>(static_cast<float>(point.m_y)));
    }

    bool operator==(const CRealPoint& other) const { return m_x == other.m_x && m_y == other.m_y; }

    CRealPoint operator+(const CRealPoint& other) const { return CRealPoint(m_x + other.m_x, m_y + other.m_y); }
    CRealPoint operator-(const CRealPoint& other) const { return CRealPoint(m_x - other.m_x, m_y - other.m_y); }
    CRealPoint operator-() const { return CRealPoint(-m_x, -m_y); }
    CRealPoint operator*(double factor) const { return CRealPoint(m_x * factor, m_y * factor); }
    CRealPoint& operator+=(const CRealPoint& other)
    {
        m_x += other.m_x;
        m_y += other.m_y;
        return *this;
    }
    CRealPoint& operator-=(const CRealPoint& other)
    {
        m_x -= other.m_x;
        m_y -= other.m_y;
        return *this;
    }

    // Length of the point read as a vector.
    double m_Length() const;
};
