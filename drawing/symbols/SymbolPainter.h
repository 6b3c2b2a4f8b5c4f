#pragma once
// The small drawing vocabulary the plan symbols are written in: every call
// appends records to the list through the appending operations of
// CMetaDraw, passing item-local points through the item's transform.
// Internal to the symbol sources.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "drawing/CMetaDraw.h"

namespace Tarvex::symbols {

constexpr int32_t kWhite = 0xFFFFFF;
// The near-black fill of the "_black" shapes.
constexpr int32_t kNearBlack = 0x010101;

class SymbolPainter {
public:
    SymbolPainter(CMetaDraw& list, const ItemDrawTransform& transform) : m_list(list), m_transform(transform) { }

    // A pen record (width 0); style 1 dashes rectangle outlines, style 3
    // leaves them out.
    void pen(int32_t colour, int32_t style = 0) { m_list.m_AddPen(colour, style, 0); }
    void fill(int32_t colour) { m_list.m_SetFill(1, colour); }
    void fillOff(int32_t colour) { m_list.m_SetFill(0, colour); }
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        m_list.m_Append(MakeMetaItemLine(m_transform, CMPoint(x1, y1), CMPoint(x2, y2)));
    }
    void rect(int32_t l, int32_t t, int32_t r, int32_t b) { m_list.m_AddRect(m_transform, CMRect(l, t, r, b)); }
    void circle(int32_t l, int32_t t, int32_t r, int32_t b) { m_list.m_AddCircle(m_transform, CMRect(l, t, r, b)); }
    void ellipse(int32_t l, int32_t t, int32_t r, int32_t b) { m_list.m_AddEllipse(m_transform, CMRect(l, t, r, b)); }
    // An arc from p to q about c; direction 0 runs by increasing angle.
    void arc(int32_t px, int32_t py, int32_t qx, int32_t qy, int32_t cx, int32_t cy, int32_t direction)
    {
        m_list.m_AddArc(m_transform, CMPoint(px, py), CMPoint(qx, qy), CMPoint(cx, cy), direction);
    }
    // A closed polygon with room for its own number of points.
    void polygon(std::initializer_list<CMPoint> points) { polygon(std::vector<CMPoint>(points)); }
    void polygon(const std::vector<CMPoint>& points)
    {
        if (points.empty())
            return;
        m_list.m_StartPolygon(static_cast<int32_t>(points.size()));
        m_list.m_SetCurrentPoint(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            m_list.m_LineTo(m_transform, points[i]);
        m_list.m_EndPolygon(m_transform);
    }
    void flaggedPolygon(const std::vector<MetaFlaggedPoint>& points)
    {
        m_list.m_AddFlaggedPolygon(m_transform, points);
    }
    // A symbol text: bold, centred on the point, ink colour, placement 6,
    // style value 32.
    void text(const std::string& text, int32_t x, int32_t y, int32_t height)
    {
        m_list.m_AddText(m_transform, CMPoint(x, y), text, height, true, false, 0, CMetaItemText::s_placementCentred,
                         32);
    }

private:
    CMetaDraw& m_list;
    const ItemDrawTransform& m_transform;
};

// Sizes are drawn within a kilometre either way, so that the drawing
// arithmetic stays within 32 bits whatever size a plan file gives an item;
// the item keeps its own values.
constexpr int32_t kLargestDrawnSize = 1000000;

inline int32_t Drawable(int32_t size)
{
    return size > kLargestDrawnSize ? kLargestDrawnSize : (size < -kLargestDrawnSize ? -kLargestDrawnSize : size);
}

inline int32_t DrawnWidth(const Tarvex::IMetaDrawItem& item) { return Drawable(item.m_GetSymbolWidth()); }

inline int32_t DrawnDepth(const Tarvex::IMetaDrawItem& item) { return Drawable(item.m_GetSymbolDepth()); }

// Size-rule helpers: the item keeps the values they write; they return the
// value to draw with.
inline int32_t RaiseWidth(Tarvex::IMetaDrawItem& item, int32_t least)
{
    if (item.m_GetSymbolWidth() < least)
        item.m_SetSymbolWidth(least);
    return DrawnWidth(item);
}

inline int32_t RaiseDepth(Tarvex::IMetaDrawItem& item, int32_t least)
{
    if (item.m_GetSymbolDepth() < least)
        item.m_SetSymbolDepth(least);
    return DrawnDepth(item);
}

inline int32_t CapWidth(Tarvex::IMetaDrawItem& item, int32_t most)
{
    if (item.m_GetSymbolWidth() > most)
        item.m_SetSymbolWidth(most);
    return DrawnWidth(item);
}

inline int32_t ClampDepth(Tarvex::IMetaDrawItem& item, int32_t least, int32_t most)
{
    int32_t depth = item.m_GetSymbolDepth();
    if (depth < least)
        depth = least;
    if (depth > most)
        depth = most;
    item.m_SetSymbolDepth(depth);
    return depth;
}

inline bool IsSpecial(const Tarvex::IMetaDrawItem& item) { return item.m_GetSymbolSpecial() == 1; }

} // namespace Tarvex::symbols
