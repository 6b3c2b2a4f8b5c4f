/*
 * Turns display lists and their coordinates into short strings that a test can compare whole.
 * Describe walks the records in order, picks the concrete record type from the kind and writes a
 * line with the help of P and R, while a flag carried from record to record folds a polygon's
 * start, lines and end into one entry. Each stream is set to the classic locale, so a global
 * locale can't put digit grouping or a decimal comma into the numbers.
 */
#include "tests/support/DisplayListText.h"

#include <cstddef>
#include <locale>
#include <sstream>

namespace tarvex_test {

// Doubles are printed at the stream's default of six significant digits: 0.5 gives "(0.5," but
// 1234567 gives "(1.23457e+06,", so close large values can read the same.
std::string PointText(double x, double y)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "(" << x << "," << y << ")";
    return out.str();
}

std::string P(const CMPoint& p)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "(" << p.m_x << "," << p.m_y << ")";
    return out.str();
}

std::string R(const CMRect& r)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "(" << r.m_left << "," << r.m_top << "," << r.m_right << "," << r.m_bottom << ")";
    return out.str();
}

std::vector<std::string> Describe(const CMetaDraw& list)
{
    std::vector<std::string> lines;
    bool inPolygon = false;
    for (const auto& record : list.m_GetItems()) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        // Each cast below relies on the kind matching the record's class, as static_cast checks
        // nothing at run time.
        switch (record->m_GetKind()) {
        case MetaKindPen: {
            const auto& pen = static_cast<const CMetaItemPen&>(*record);
            out << "pen " << pen.m_colour;
            // Zero style and width are left out, so a plain pen reads "pen 255" and one with style
            // 2 and width 3 reads "pen 255 style 2 width 3".
            if (pen.m_style != 0)
                out << " style " << pen.m_style;
            if (pen.m_width != 0)
                out << " width " << pen.m_width;
            break;
        }
        case MetaKindFill: {
            const auto& fill = static_cast<const CMetaItemFill&>(*record);
            out << (fill.m_fill ? "fill " : "fill off ") << fill.m_colour;
            break;
        }
        case MetaKindStartPolygon: {
            const auto& start = static_cast<const CMetaItemStartPolygon&>(*record);
            out << "polygon";
            const auto& points = start.m_polygon.m_points;
            // Leaves out the last stored point, so five points give five minus one vertices.
            // Comparing i + 1 keeps an empty list from wrapping size() - 1 round to a huge number.
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                out << " " << P(points[i]);
            inPolygon = true;
            break;
        }
        case MetaKindEndPolygon:
            inPolygon = false;
            // Goes on to the next record, past the push_back, so the end adds no line of its own.
            continue;
        case MetaKindLine: {
            // The vertices already stand for these lines. Other kinds inside a polygon, such as a
            // pen, still get an entry.
            if (inPolygon)
                continue;
            const auto& line = static_cast<const CMetaItemLine&>(*record);
            out << "line " << P(line.m_start) << "-" << P(line.m_end);
            break;
        }
        case MetaKindRect: {
            const auto& rect = static_cast<const CMetaItemRect&>(*record);
            // Only the bounds are written, so two different quads with equal bounds read alike.
            out << "rect " << R(rect.m_quad.m_GetBoundingRect());
            break;
        }
        case MetaKindCircle:
            out << "circle " << R(static_cast<const CMetaItemCircle&>(*record).m_square);
            break;
        case MetaKindEllipse:
            out << "ellipse " << R(static_cast<const CMetaItemEllipse&>(*record).m_rect);
            break;
        case MetaKindArc: {
            const auto& arc = static_cast<const CMetaItemArc&>(*record);
            out << "arc " << P(arc.m_first) << "->" << P(arc.m_second) << " about " << P(arc.m_centre) << " dir "
                << arc.m_direction;
            if (arc.m_shape != 0)
                out << " shape";
            break;
        }
        case MetaKindText: {
            const auto& text = static_cast<const CMetaItemText&>(*record);
            out << "text \"" << text.m_text << "\" at " << P(text.m_position) << " h " << text.m_height;
            break;
        }
        case MetaKindHitPoly:
            out << "hit polygon";
            break;
        default:
            out << "kind " << record->m_GetKind();
            break;
        }
        lines.push_back(out.str());
    }
    return lines;
}

} // namespace tarvex_test
