/*
 * Keeps a point list and its bounding box in step. The constructor and the JSON reader both add
 * points through m_SetPoint, which widens the box as it stores. The reader fills a separate
 * polygon and assigns it only once the whole text has parsed, so an exception leaves this polygon
 * unchanged.
 */
#include "core/CMPolygon.h"

#include "core/IntegerGeometry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

CMPolygon::CMPolygon(const std::vector<CMPoint>& points)
{
    for (const CMPoint& p : points)
        m_SetPoint(m_points.size(), p);
}

void CMPolygon::m_SetPoint(std::size_t index, const CMPoint& point)
{
    if (index > m_points.size())
        throw std::out_of_range("CMPolygon::m_SetPoint - index " + std::to_string(index) + " beyond "
                                + std::to_string(m_points.size()) + " points");
    if (index == m_points.size())
        m_points.push_back(point);
    else
        m_points[index] = point;
    // The box only grows: replacing (10,0) by (5,0) leaves m_maxX at 10. The reversed start limits
    // let the first point set all four sides.
    m_minX = std::min(m_minX, point.m_x);
    m_minY = std::min(m_minY, point.m_y);
    m_maxX = std::max(m_maxX, point.m_x);
    m_maxY = std::max(m_maxY, point.m_y);
}

// Assigning a fresh polygon also restores the reversed limits; clearing m_points alone would keep
// the old box.
void CMPolygon::m_Clear() { *this = CMPolygon(); }

CMRect CMPolygon::m_GetBoundingRect() const
{
    if (m_minX > m_maxX || m_minY > m_maxY)
        return CMRect();
    return CMRect(m_minX, m_minY, m_maxX, m_maxY);
}

bool CMPolygon::m_HasPositiveWinding() const
{
    const std::size_t n = m_points.size();
    if (n <= 2)
        return true;
    int sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0: with n =
        // 4 it gives 3, the last point.
        const CMPoint& prev = m_points[(i + n - 1) % n];
        const CMPoint& cur = m_points[i];
        const CMPoint& next = m_points[(i + 1) % n];
        sum += CrossProductSign(prev, cur, next);
    }
    // Reflex vertices only lower the sum: an L-shape has five turns one way and one the other,
    // giving 4 or -4.
    return sum >= 0;
}

nlohmann::json CMPolygon::m_ToJson() const
{
    std::string text;
    for (const CMPoint& p : m_points) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(p.m_x);
        text += ',';
        text += std::to_string(p.m_y);
    }
    nlohmann::json json = nlohmann::json::object();
    json["mpts"] = text;
    return json;
}

namespace {

[[noreturn]] void ThrowBadPoints(const std::string& text)
{
    throw std::runtime_error("CMPolygon::m_FromJson - invalid \"mpts\" text: " + text.substr(0, 80));
}

int32_t ParseCoordinate(const char* first, const char* last, const std::string& text)
{
    // std::from_chars accepts a minus sign but no plus, so a plus is stepped over here.
    if (first != last && *first == '+')
        ++first;
    int32_t value = 0;
    const auto result = std::from_chars(first, last, value);
    // The number must fill the whole range: "12a" and "1.5" stop early, and a value beyond int32
    // sets ec.
    if (first == last || result.ec != std::errc() || result.ptr != last)
        ThrowBadPoints(text);
    return value;
}

} // namespace

void CMPolygon::m_FromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw std::runtime_error("CMPolygon::m_FromJson - polygon is not an object");
    CMPolygon polygon;
    const auto found = json.find("mpts");
    if (found != json.end()) {
        if (!found->is_string())
            throw std::runtime_error("CMPolygon::m_FromJson - \"mpts\" is not a text");
        const std::string& text = found->get_ref<const std::string&>();
        const char* p = text.data();
        const char* end = p + text.size();
        auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (p != end) {
            if (isBlank(*p)) {
                ++p;
                continue;
            }
            const char* start = p;
            while (p != end && !isBlank(*p))
                ++p;
            // Splits at the first comma; in "1,2,3" the second part "2,3" then fails in
            // ParseCoordinate.
            const char* comma = std::find(start, p, ',');
            if (comma == p)
                ThrowBadPoints(text);
            const int32_t x = ParseCoordinate(start, comma, text);
            const int32_t y = ParseCoordinate(comma + 1, p, text);
            polygon.m_SetPoint(polygon.m_points.size(), CMPoint(x, y));
        }
    }
    *this = std::move(polygon);
}
