#pragma once

// An integer polygon: its points in order and their bounding box.
//
// In plan JSON a polygon is an object whose "mpts" text holds every point as
// "x,y", the points separated by blanks ("0,0 4000,0 4000,3000").

#include "core/CMPoint.h"
#include "core/CMRect.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class CMPolygon {
public:
    std::vector<CMPoint> m_points;
    // Bounding box of the points set so far; minimum above maximum while the
    // polygon has never had a point.
    int32_t m_minX = std::numeric_limits<int32_t>::max();
    int32_t m_minY = std::numeric_limits<int32_t>::max();
    int32_t m_maxX = std::numeric_limits<int32_t>::min();
    int32_t m_maxY = std::numeric_limits<int32_t>::min();

    CMPolygon() = default;
    explicit CMPolygon(const std::vector<CMPoint>& points);

    // Equal points in the same order; the bounding box is derived state.
    friend bool operator==(const CMPolygon& a, const CMPolygon& b) { return a.m_points == b.m_points; }

    std::size_t m_GetCount() const { return m_points.size(); }
    bool m_IsEmpty() const { return m_points.empty(); }
    const CMPoint& m_GetPoint(std::size_t index) const { return m_points.at(index); }
    const std::vector<CMPoint>& m_GetPoints() const { return m_points; }

    // Sets point index, appending when index equals the count, and widens the
    // bounding box. An index beyond the count throws std::out_of_range.
    void m_SetPoint(std::size_t index, const CMPoint& point);

    // Removes every point and resets the bounding box.
    void m_Clear();

    // The bounding box as a rectangle; the empty rectangle for no points.
    CMRect m_GetBoundingRect() const;

    // True when the signs of the turns at the vertices sum to 0 or more;
    // true for up to two points.
    bool m_HasPositiveWinding() const;

    nlohmann::json m_ToJson() const;
    // Replaces the points with those of the "mpts" text. A missing key gives
    // an empty polygon; a malformed text throws std::runtime_error.
    void m_FromJson(const nlohmann::json& json);
};
