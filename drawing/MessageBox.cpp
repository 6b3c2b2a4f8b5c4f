/*
 * Splits a text into measured lines, places their common rectangle inside the view and draws it as
 * a bordered box with optional pointers. The layout is computed once and then passed to the
 * drawing step, which relies on its line heights and rectangles without measuring again.
 * Coordinates are widened to 64 bits for the arithmetic and clamped when stored, so that extreme
 * points do not wrap round.
 */
#include "drawing/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/CRealRect.h"
#include "core/TextStyle.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"

namespace Tarvex {

namespace {

constexpr int kViewMargin = 6;
constexpr int kBoxPadding = 4;

// The shifts are 64 bits wide because callers pass differences of two coordinates, which may not
// fit in an int32.
CMRect Offset(const CMRect& r, int64_t dx, int64_t dy)
{
    return CMRect(CMPoint::m_ClampCoordinate(r.m_left + dx), CMPoint::m_ClampCoordinate(r.m_top + dy),
                  CMPoint::m_ClampCoordinate(r.m_right + dx), CMPoint::m_ClampCoordinate(r.m_bottom + dy));
}

} // namespace

std::vector<MeasuredLine> SplitAndMeasureLines(Drawing& drawing, const std::string& text, float size)
{
    std::string rest;
    rest.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A carriage return is dropped only in front of a line feed; one standing alone stays part
        // of its line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        rest.push_back(text[i]);
    }

    std::vector<MeasuredLine> lines;
    size_t start = 0;
    // Empty lines inside the text are kept: "a\n\nb" gives "a", "" and "b". An empty text gives no
    // lines at all, and the layout then has a text rectangle of no size.
    while (start < rest.size()) {
        const size_t end = rest.find('\n', start);
        const std::string line = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? rest.size() : end + 1;
        auto measurer = drawing.m_CreateTextMeasurer();
        // The sizes start at zero and stay so when there is no measurer, so the line is kept but
        // takes up no room.
        MeasuredLine measured{line, 0, 0};
        if (measurer) {
            const auto box = measurer->m_MeasureText(line, "Tahoma", size, false, false, false);
            measured.width = box.width;
            measured.height = box.height;
        }
        lines.push_back(std::move(measured));
    }
    return lines;
}

MessageBoxLayout LayoutMessageBox(Drawing& drawing, const std::string& text, const CMPoint& point, float size)
{
    MessageBoxLayout layout;
    layout.lines = SplitAndMeasureLines(drawing, text, size);
    int64_t width = 0;
    int64_t height = 0;
    for (const auto& line : layout.lines) {
        width = std::max<int64_t>(width, line.width);
        height += line.height;
    }
    CMRect r(0, 0, CMPoint::m_ClampCoordinate(width), CMPoint::m_ClampCoordinate(height));
    // The point (0, 0) stands for the view's corner and not for a centre. The text then starts at
    // (4, 4), and the margin rule below moves it on to (6, 6).
    if (point == CMPoint(0, 0))
        r = Offset(r, kBoxPadding, kBoxPadding);
    else
        r = Offset(r, int64_t(point.m_x) - r.m_right / 2, int64_t(point.m_y) - r.m_bottom / 2);

    const CMRect client = drawing.m_GetClientRect();
    // The margin is kept by the text rectangle, so the box, 4 larger on each side, comes within 2
    // pixels of the edge. In a view 100 high, text from 90 to 120 passes the limit of 94 and moves
    // up by 26, to 64 to 94.
    if (r.m_top < kViewMargin)
        r = Offset(r, 0, kViewMargin - int64_t(r.m_top));
    else if (r.m_bottom > int64_t(client.m_bottom) - kViewMargin)
        r = Offset(r, 0, int64_t(client.m_bottom) - kViewMargin - r.m_bottom);
    if (r.m_left < kViewMargin)
        r = Offset(r, kViewMargin - int64_t(r.m_left), 0);
    else if (r.m_right > int64_t(client.m_right) - kViewMargin)
        r = Offset(r, int64_t(client.m_right) - kViewMargin - r.m_right, 0);

    layout.textRect = r;
    layout.boxRect = CMRect(CMPoint::m_ClampCoordinate(int64_t(r.m_left) - kBoxPadding),
                            CMPoint::m_ClampCoordinate(int64_t(r.m_top) - kBoxPadding),
                            CMPoint::m_ClampCoordinate(int64_t(r.m_right) + kBoxPadding),
                            CMPoint::m_ClampCoordinate(int64_t(r.m_bottom) + kBoxPadding));
    return layout;
}

// The size should be the one the layout was made with, since the lines advance by the heights
// measured then.
void DrawMessageBox(Drawing& drawing, int colour, const MessageBoxLayout& layout, float size)
{
    const CMRect& b = layout.boxRect;
    const CRealRect box(b.m_left, b.m_top, b.m_right, b.m_bottom);
    drawing.m_FillRectangle(box, 0xFFFFFF, 1.0f);
    drawing.m_DrawRectangle(box, colour, DashSolid, 2.0f, 1.0f);
    // The shadow is two strips 2 pixels wide outside the box, shifted by 2. For a box from (10,
    // 10) to (110, 50) they are (12, 50) to (112, 52) and (110, 12) to (112, 52).
    drawing.m_FillRectangle(CRealRect(box.m_left + 2, box.m_bottom, box.m_right + 2, box.m_bottom + 2), 0x808080, 1.0f);
    drawing.m_FillRectangle(CRealRect(box.m_right, box.m_top + 2, box.m_right + 2, box.m_bottom + 2), 0x808080, 1.0f);

    TextStyle style;
    style.m_fontId = 0;
    style.m_size = size;
    style.m_colour = 0;
    double y = layout.textRect.m_top;
    for (const auto& line : layout.lines) {
        const CRealPoint at(layout.textRect.m_left, y);
        drawing.m_FillTextBackground(at, line.text, style, 0, 0xFFFFFF);
        drawing.m_DrawTextAtPoint(at, line.text, style, 0);
        y += line.height;
    }
}

void DrawMessagePointer(Drawing& drawing, const CMRect& box, const CMPoint& target, int radius, int colour)
{
    const int64_t x = target.m_x;
    const int64_t y = target.m_y;
    // Distance from the target to the box in each direction, 0 where the target lies within the
    // box's span. Both are 0 for a target inside or on the edge.
    const int64_t dv = y < box.m_top ? box.m_top - y : (y > box.m_bottom ? y - box.m_bottom : 0);
    const int64_t dh = x < box.m_left ? box.m_left - x : (x > box.m_right ? x - box.m_right : 0);
    if (dv == 0 && dh == 0)
        return;
    CMPoint start;
    // The line leaves from the side with the larger distance, and a tie goes to the left or right
    // side. For a box from (0, 0) to (100, 40) and a target at (130, 100), dv is 60 and dh is 30,
    // so it starts at (50, 40).
    if (dv > dh)
        start = CMPoint(static_cast<int32_t>((int64_t(box.m_left) + box.m_right) / 2),
                        y < box.m_top ? box.m_top : box.m_bottom);
    else
        start = CMPoint(x < box.m_left ? box.m_left : box.m_right,
                        static_cast<int32_t>((int64_t(box.m_top) + box.m_bottom) / 2));
    if (start.m_x <= -9999)
        return;

    CMPoint end = target;
    if (radius != -1) {
        const CMPoint v = target - start;
        const double length = std::sqrt(double(v.m_x) * v.m_x + double(v.m_y) * v.m_y);
        // The length left once the ring's radius is taken off. From (0, 0) to (300, 400) with
        // radius 10 this is 490, and the line ends at (294, 392).
        const int64_t t = static_cast<int64_t>(length) - radius;
        // Upright and level lines are handled in integers, so that the coordinate that does not
        // change stays exact.
        if (v.m_x == 0)
            end = CMPoint(start.m_x, CMPoint::m_ClampCoordinate(start.m_y + (v.m_y > 0 ? t : -t)));
        else if (v.m_y == 0)
            end = CMPoint(CMPoint::m_ClampCoordinate(start.m_x + (v.m_x > 0 ? t : -t)), start.m_y);
        else
            end = CMPoint(CMPoint::m_TruncateToCoordinate(start.m_x + double(t) * v.m_x / length),
                          CMPoint::m_TruncateToCoordinate(start.m_y + double(t) * v.m_y / length));
    }
    drawing.m_DrawLine(CRealPoint(start.m_x, start.m_y), CRealPoint(end.m_x, end.m_y), colour, 1.0f, DashSolid, 3.0f);

    // The dot has a fixed radius of 4. A ring uses the given radius, the same one the line was
    // shortened by, so that the two meet.
    const double c = radius == -1 ? 4.0 : radius;
    const CRealRect square(double(x) - c, double(y) - c, double(x) + c, double(y) + c);
    if (radius == -1)
        drawing.m_FillEllipse(square, colour, 1.0f);
    else
        drawing.m_DrawEllipse(square, 3.0, colour, 1.0f);
}

} // namespace Tarvex
