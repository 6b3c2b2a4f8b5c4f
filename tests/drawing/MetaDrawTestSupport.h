/*
 * A test makes an item, gives it to a list, adds records and then checks the outcome in one of two
 * ways. Either it replays the list onto the recording surface and compares strings, or it calls
 * Describe and compares the records themselves, with no surface involved. The doubles keep their
 * state in public fields, so a test can set inputs before a call and read results after it. The
 * free functions are inline because several test sources may include this header.
 */
#pragma once
// Shared test doubles for the display-list tests: an item that owns lists,
// a text measurer with a fixed width per character, a drawing surface that
// records the calls it gets, and a readable form of a list's records.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CRealPoint.h"
#include "core/CRealRect.h"
#include "core/ItemDrawTransform.h"
#include "core/TextStyle.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CQVRDrawScreenSaveBase.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "drawing/IMetaDrawItem.h"

namespace tarvex_test
{

// Getters read the fields at the moment of the call, so a change made by a test after the list is
// built is seen at the next query. Setters store the value unchanged, which lets a test check what
// the drawing code wrote back.
class FakeItem : public Tarvex::IMetaDrawItem
{
public:
    CMPoint m_GetDrawOrigin() const override { return position; }
    bool m_IsDrawnOnWall() const override { return onWall; }
    double m_GetDrawWallAngle() const override { return wallAngle; }
    bool m_IsDrawnInRoom() const override { return inRoom; }
    // Dimming needs both the field and a plan kind flag other than 0; the second argument plays no
    // part. With the field set, flag 0 still answers false.
    bool m_IsDimmedOnPlan(int planKindFlag, int) const override { return dimmedOnEnergyPlan && planKindFlag != 0; }
    int32_t m_GetSymbolWidth() const override { return width; }
    void m_SetSymbolWidth(int32_t value) override { width = value; }
    int32_t m_GetSymbolDepth() const override { return depth; }
    void m_SetSymbolDepth(int32_t value) override { depth = value; }
    void m_SetSymbolMinWidth(int32_t value) override { minWidth = value; }
    void m_SetSymbolMeasureDepth(int32_t value) override { measureDepth = value; }
    int32_t m_GetSymbolSpecial() const override { return special; }

    CMPoint position;
    bool onWall = false;
    double wallAngle = 0.0;
    bool inRoom = true;
    bool dimmedOnEnergyPlan = false;
    int32_t width = 0;
    int32_t depth = 0;
    int32_t minWidth = 0;
    // Starts at -1 rather than 0, so a test can tell a depth of 0 that was written from one that
    // was never set.
    int32_t measureDepth = -1;
    int32_t special = 0;
};

// Sets only the three symbol values. Position, wall and room keep their defaults, so the item
// counts as in a room and not on a wall until the test says otherwise.
inline std::shared_ptr<FakeItem> MakeItem(int32_t width, int32_t depth, int32_t special = 0)
{
    auto item = std::make_shared<FakeItem>();
    item->width = width;
    item->depth = depth;
    item->special = special;
    return item;
}

// Without an argument the list has no item, for tests of code that must cope with a missing owner.
// Each list gets a transform of its own, so lists do not share one.
inline std::unique_ptr<CMetaDraw> MakeList(const std::shared_ptr<FakeItem>& item = nullptr)
{
    return std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>());
}

// Every character is `perChar` wide (in the units of the size: size / 10 per
// character by default), the height is the size.
class FixedWidthMeasurer : public CQVRDrawTextMeasurer
{
public:
    // Four characters at size 150 measure 4 * 150 / 10 = 60 wide and 150 high. Fractions are cut
    // off: three characters at size 15 give 4, not 4.5. The length is counted in bytes, so a
    // character stored in several bytes is as wide as that many letters.
    Size m_MeasureText(const std::string& text, const std::string& fontName, double size, bool, bool,
                       bool) override
    {
        // Tests use the counter to prove that text was, or was not, measured, so each measurement
        // has to pass through here.
        ++calls;
        lastFont = fontName;
        lastSize = size;
        return Size{static_cast<int32_t>(text.size() * size / 10.0), static_cast<int32_t>(size)};
    }
    // Ignores the width limit and forwards to m_MeasureText, so it raises the counter and updates
    // the last font and size as well.
    Size m_MeasureTextInWidth(const std::string& text, const std::string& fontName, double size, bool bold,
                              bool italic, bool underline, float) override
    {
        return m_MeasureText(text, fontName, size, bold, italic, underline);
    }
    // Returns the whole text as one line, whatever the width limit and even if it contains line
    // feeds. It neither raises the counter nor changes the last font and size.
    std::vector<Line> m_SplitTextToLines(const std::string& text, const std::string&, double size, bool, bool, bool,
                                         float) override
    {
        return {Line{text, static_cast<float>(text.size() * size / 10.0)}};
    }

    int calls = 0;
    std::string lastFont;
    double lastSize = 0.0;
};

// Relies on default stream formatting: whole numbers print without decimals, as in (100,50), and
// values are rounded to six significant digits. Expected strings have to be written in that form.
inline std::string PointText(double x, double y)
{
    std::ostringstream out;
    out << "(" << x << "," << y << ")";
    return out.str();
}

// A surface that records each call as one line of text.
class RecordingDrawing : public Tarvex::Drawing
{
public:
    // Grows in call order until a test clears it, so the index of an entry also proves the drawing
    // order.
    std::vector<std::string> calls;

    std::shared_ptr<void> m_GetSkiaSurface() override { return nullptr; }
    int m_GetDpiY() override { return 96; }
    void m_DrawRotatedText(CQVRBaseApp_Edit*, const CRealPoint& point, const std::string& text,
                           const TextStyle& style, double angle) override
    {
        // The angle is printed as it was passed, in the unit the caller uses, and the font and
        // weight are left out.
        std::ostringstream out;
        out << "rotatedText " << text << " at " << PointText(point.m_x, point.m_y) << " size " << style.m_size
            << " angle " << angle << " colour " << style.m_colour;
        calls.push_back(out.str());
    }
    void m_DrawTextSkia(CQVRBaseApp_Edit*, const CRealPoint&, const std::string& text, const TextStyle&, double, float,
                        int) override
    {
        calls.push_back("textSkia " + text);
    }
    // Calls that go through Add record only their name and colour. A test can count them or check
    // their order, but their geometry does not appear in the text.
    void m_FillPie(const CRealRect&, float, float, int colour, float) override { Add("fillPie", colour); }
    void m_DrawArc(const CRealRect&, float, float, int colour, float, float) override { Add("arc", colour); }
    void m_DrawBezier(const CRealPoint&, const CRealPoint&, const CRealPoint&, const CRealPoint&, int colour, float,
                      float) override
    {
        Add("bezier", colour);
    }
    void m_FillBezierRegion(const std::vector<Tarvex::BezierSegment>&,
                            const std::vector<std::vector<Tarvex::BezierSegment>>&, int colour, float) override
    {
        Add("fillBezierRegion", colour);
    }
    void m_DrawBezierShape(const std::vector<Tarvex::BezierSegment>&, int penColour, float, float, int, float) override
    {
        Add("bezierShape", penColour);
    }
    void m_DrawArcShape(const CRealRect&, float, float, const CRealPoint&, const CRealPoint&, int fillColour, float,
                        int penColour, float, float) override
    {
        // Both colours are written because one call carries fill and outline together.
        std::ostringstream out;
        out << "arcShape fill " << fillColour << " pen " << penColour;
        calls.push_back(out.str());
    }
    // Clipping leaves no trace in the calls, and the caller gets a null state to hold, so nothing
    // is restored when it goes away.
    std::unique_ptr<Tarvex::IDrawState> m_ClipToRect(const CMRect&) override { return nullptr; }
    std::unique_ptr<CQVRDrawTextMeasurer> m_CreateTextMeasurer() override
    {
        // Each request gives a new measurer whose counters start at 0. A test that wants to read
        // the counters has to pass in a measurer of its own.
        return std::make_unique<FixedWidthMeasurer>();
    }
    void m_FillRect(const CRealRect&, int colour, float) override { Add("fillRect", colour); }
    void m_DrawRect(const CRealRect&, float, int colour, float) override { Add("drawRect", colour); }
    void m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float, int dashKind, float width) override
    {
        // Records all the values that decide how a line looks except the opacity, since line tests
        // compare complete strings such as "line (0,0)-(10,0) colour 0 dash 0 width 5".
        std::ostringstream out;
        out << "line " << PointText(from.m_x, from.m_y) << "-" << PointText(to.m_x, to.m_y) << " colour " << colour
            << " dash " << dashKind << " width " << width;
        calls.push_back(out.str());
    }
    void m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style,
                           int centred) override
    {
        std::ostringstream out;
        out << "text " << text << " at " << PointText(point.m_x, point.m_y) << " size " << style.m_size << " font "
            << style.m_fontId << " bold " << style.m_weight << " centred " << centred << " colour " << style.m_colour;
        calls.push_back(out.str());
    }
    void m_FillTextBackground(const CRealPoint&, const std::string& text, const TextStyle&, int, int) override
    {
        calls.push_back("textBackground " + text);
    }
    bool m_DrawImage(int, const CMRect&, bool, bool) override
    {
        calls.push_back("image");
        // Returns false each time, so a caller that checks the result takes the branch for false.
        return false;
    }
    void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                           float) override
    {
        std::ostringstream out;
        // The text holds the number of points but not the points; those are kept in lastPolygon.
        out << "drawPolygon " << points.size() << " colour " << colour << " dash " << dashKind << " width " << width;
        calls.push_back(out.str());
        // Overwritten by each outline and each plain fill. After a fill followed by its outline it
        // holds the points of the outline. The variants with holes, texture, gradient or arc flags
        // leave it as it was.
        lastPolygon = points;
    }
    void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int, float) override
    {
        std::ostringstream out;
        out << "fillPolygon " << points.size() << " colour " << colour;
        calls.push_back(out.str());
        lastPolygon = points;
    }
    void m_FillPolygonWithHoles(const std::vector<CRealPoint>&, const std::vector<std::vector<CRealPoint>>&,
                                int colour, int, float) override
    {
        Add("fillPolygonWithHoles", colour);
    }
    void m_FillPolygonTextured(const std::vector<CRealPoint>&, int) override { calls.push_back("textured"); }
    void m_FillPolygon(const std::vector<CRealPoint>&, const std::vector<bool>&, int colour, float) override
    {
        Add("fillArcPolygon", colour);
    }
    void m_DrawPolygon(const std::vector<CRealPoint>&, const std::vector<bool>&, int colour, float) override
    {
        Add("drawArcPolygon", colour);
    }
    void m_DrawRectangle(const CRealRect&, int colour, int, float, float) override { Add("drawRectangle", colour); }
    void m_FillRectangle(const CRealRect&, int colour, float) override { Add("fillRectangle", colour); }
    void m_FillEllipse(const CRealRect& rect, int colour, float) override
    {
        std::ostringstream out;
        // The two corners stand side by side without a separator, as in (0,0)(100,100).
        out << "fillEllipse " << PointText(rect.m_left, rect.m_top) << PointText(rect.m_right, rect.m_bottom)
            << " colour " << colour;
        calls.push_back(out.str());
    }
    void m_DrawEllipse(const CRealRect& rect, double, int colour, float) override
    {
        std::ostringstream out;
        out << "drawEllipse " << PointText(rect.m_left, rect.m_top) << PointText(rect.m_right, rect.m_bottom)
            << " colour " << colour;
        calls.push_back(out.str());
    }
    void m_FillRoundRect(const CRealRect&, float, int colour, float, int) override { Add("fillRoundRect", colour); }
    void m_DrawRoundRect(const CRealRect&, float, int colour, float, int) override { Add("drawRoundRect", colour); }
    std::unique_ptr<CQVRDrawScreenSaveBase> m_CreateScreenSave() override { return nullptr; }
    // Transforms are neither recorded nor applied, so calls made under one show their coordinates
    // exactly as passed in.
    void m_SetRotatedTransform(const CMPoint&, const CRealPoint&, double) override {}
    void m_DrawTextInRect(const CRealRect&, const std::string& text, const TextStyle&, int) override
    {
        calls.push_back("textInRect " + text);
    }
    void m_ResetTransform() override {}
    void m_SetScaleTransform() override {}
    void m_FillPolygonGradient(const std::vector<CRealPoint>&, const CRealPoint&, const CRealPoint&, int colour, int,
                               int, int) override
    {
        Add("gradient", colour);
    }
    void m_FillRectGradient(const CMRect&, int colour, int, bool) override { Add("rectGradient", colour); }
    // A fixed size keeps any layout that depends on the view the same in each run.
    CMRect m_GetClientRect() const override { return CMRect(0, 0, 640, 480); }

    // Number of calls whose text starts with the prefix.
    int m_Count(const std::string& prefix) const
    {
        // The match is on plain text, not on whole names: "fillRect" also counts calls named
        // fillRectangle and fillRectGradient-like names that share the start. Add the following
        // space, as in "fillRect ", to count a single kind.
        int n = 0;
        for (const auto& call : calls)
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // Empty until the first polygon arrives. Clearing the call list does not reset it, so points
    // from an earlier replay can still be here.
    std::vector<CRealPoint> lastPolygon;

private:
    void Add(const char* name, int colour)
    {
        std::ostringstream out;
        out << name << " colour " << colour;
        calls.push_back(out.str());
    }
};

inline std::string P(const CMPoint& p)
{
    std::ostringstream out;
    out << "(" << p.m_x << "," << p.m_y << ")";
    return out.str();
}

// Prints the four edges in the order left, top, right, bottom, not as a position and a size.
inline std::string R(const CMRect& r)
{
    std::ostringstream out;
    out << "(" << r.m_left << "," << r.m_top << "," << r.m_right << "," << r.m_bottom << ")";
    return out.str();
}

// One line per record, a polygon (start, lines, end) collapsed to one line
// with its vertices.
inline std::vector<std::string> Describe(const CMetaDraw& list)
{
    std::vector<std::string> lines;
    // True between the start and end records of a polygon. It carries over from one record to the
    // next, so the result depends on walking the list in order.
    bool inPolygon = false;
    for (const auto& record : list.m_GetItems())
    {
        std::ostringstream out;
        switch (record->m_GetKind())
        {
        case MetaKindPen:
        {
            // The casts in this switch are unchecked: they rely on each record reporting the kind
            // that belongs to its class.
            const auto& pen = static_cast<const CMetaItemPen&>(*record);
            out << "pen " << pen.m_colour;
            // Style and width are printed only when they are not 0, so a plain black pen reads
            // "pen 0" and one with style 2 reads "pen 0 style 2".
            if (pen.m_style != 0)
                out << " style " << pen.m_style;
            if (pen.m_width != 0)
                out << " width " << pen.m_width;
            break;
        }
        case MetaKindFill:
        {
            const auto& fill = static_cast<const CMetaItemFill&>(*record);
            // The colour is printed even when filling is off, which keeps a change of colour
            // visible in the comparison.
            out << (fill.m_fill ? "fill " : "fill off ") << fill.m_colour;
            break;
        }
        case MetaKindStartPolygon:
        {
            const auto& start = static_cast<const CMetaItemStartPolygon&>(*record);
            out << "polygon";
            const auto& points = start.m_polygon.m_points;
            // Leaves out the last stored point: four points, the last repeating the first to close
            // a triangle, print as three vertices. Writing i + 1 < size also keeps an empty
            // polygon out of the loop, where size - 1 would wrap round to a huge unsigned number.
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                out << " " << P(points[i]);
            inPolygon = true;
            break;
        }
        case MetaKindEndPolygon:
            inPolygon = false;
            // Inside the switch, continue goes on with the next record of the loop and so skips
            // the push_back below. Using break here would add an empty line to the result.
            continue;
        case MetaKindLine:
        {
            // Lines between the start and end records are the sides of the polygon, whose vertices
            // are already printed. Only a line outside a polygon gets an entry.
            if (inPolygon)
                continue;
            const auto& line = static_cast<const CMetaItemLine&>(*record);
            out << "line " << P(line.m_start) << "-" << P(line.m_end);
            break;
        }
        case MetaKindRect:
        {
            const auto& rect = static_cast<const CMetaItemRect&>(*record);
            // Prints the bounding rectangle of the four corners, so a turned rectangle shows its
            // outer extent and not its angle.
            out << "rect " << R(rect.m_quad.m_GetBoundingRect());
            break;
        }
        case MetaKindCircle:
            out << "circle " << R(static_cast<const CMetaItemCircle&>(*record).m_square);
            break;
        case MetaKindEllipse:
            out << "ellipse " << R(static_cast<const CMetaItemEllipse&>(*record).m_rect);
            break;
        case MetaKindArc:
        {
            const auto& arc = static_cast<const CMetaItemArc&>(*record);
            out << "arc " << P(arc.m_first) << "->" << P(arc.m_second) << " about " << P(arc.m_centre) << " dir "
                << arc.m_direction;
            // Separates an arc drawn as a closed shape from a plain arc with the same three points
            // and direction.
            if (arc.m_shape != 0)
                out << " shape";
            break;
        }
        case MetaKindText:
        {
            const auto& text = static_cast<const CMetaItemText&>(*record);
            // Only the text, position and height appear. Font, colour and placement code have to
            // be checked on the record itself.
            out << "text \"" << text.m_text << "\" at " << P(text.m_position) << " h " << text.m_height;
            break;
        }
        case MetaKindHitPoly:
            out << "hit polygon";
            break;
        default:
            // A kind without a case of its own still gives one line with its number, so an
            // unexpected record shows up in a comparison and is not dropped.
            out << "kind " << record->m_GetKind();
            break;
        }
        lines.push_back(out.str());
    }
    return lines;
}

} // namespace tarvex_test
