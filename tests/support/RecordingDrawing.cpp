/*
 * Turns drawing calls into lines of text appended to one shared list, and paints nothing. Calls of
 * which only a name and one colour are kept go through a common helper; those that keep geometry
 * or style build their line in a stream of their own. Polygon calls may also keep their points,
 * for tests that need more than the count in the text. The screen saves made here write into the
 * same list, so their lines fall in order among the drawing calls.
 */
#include "tests/support/RecordingDrawing.h"

#include <locale>
#include <sstream>

#include "tests/support/DisplayListText.h"
#include "tests/support/FixedWidthMeasurer.h"

namespace tarvex_test {

// There is no Skia surface behind the recorder, so code that asks for one has to cope with null.
std::shared_ptr<void> RecordingDrawing::m_GetSkiaSurface() { return nullptr; }

// A fixed figure, so that what a caller works out from it does not vary with the display of the
// machine running the test.
int RecordingDrawing::m_GetDpiY() { return 96; }

void RecordingDrawing::m_DrawRotatedText(CQVRBaseApp_Edit*, const CRealPoint& point, const std::string& text,
                                         const TextStyle& style, double angle)
{
    std::ostringstream out;
    // A new stream takes the global locale, which could write 1.5 as "1,5" or group the digits of
    // a colour. The classic locale keeps the recorded text the same under any locale, so that
    // tests can compare it exactly.
    out.imbue(std::locale::classic());
    // The text "Hall" at (5,7), size 12, angle 90 and colour 0 gives "rotatedText Hall at (5,7)
    // size 12 angle 90 colour 0".
    out << "rotatedText " << text << " at " << PointText(point.m_x, point.m_y) << " size " << style.m_size << " angle "
        << angle << " colour " << style.m_colour;
    calls.push_back(out.str());
}

void RecordingDrawing::m_DrawTextSkia(CQVRBaseApp_Edit*, const CRealPoint&, const std::string& text, const TextStyle&,
                                      double, float, int)
{
    // Only the text is kept; a test cannot check position, style or angle through this line.
    calls.push_back("textSkia " + text);
}

void RecordingDrawing::m_FillPie(const CRealRect&, float, float, int colour, float) { Add("fillPie", colour); }

void RecordingDrawing::m_DrawArc(const CRealRect&, float, float, int colour, float, float) { Add("arc", colour); }

void RecordingDrawing::m_DrawBezier(const CRealPoint&, const CRealPoint&, const CRealPoint&, const CRealPoint&,
                                    int colour, float, float)
{
    Add("bezier", colour);
}

void RecordingDrawing::m_FillBezierRegion(const std::vector<Tarvex::BezierSegment>&,
                                          const std::vector<std::vector<Tarvex::BezierSegment>>&, int colour, float)
{
    Add("fillBezierRegion", colour);
}

void RecordingDrawing::m_DrawBezierShape(const std::vector<Tarvex::BezierSegment>&, int penColour, float, float, int,
                                         float)
{
    Add("bezierShape", penColour);
}

void RecordingDrawing::m_DrawArcShape(const CRealRect&, float, float, const CRealPoint&, const CRealPoint&,
                                      int fillColour, float, int penColour, float, float)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Written out here because Add has room for one colour only; fill 1 and pen 2 give "arcShape
    // fill 1 pen 2".
    out << "arcShape fill " << fillColour << " pen " << penColour;
    calls.push_back(out.str());
}

// Clipping leaves no line and gives back no state object, so later calls are recorded in full even
// where they lie outside the rectangle.
std::unique_ptr<Tarvex::IDrawState> RecordingDrawing::m_ClipToRect(const CMRect&) { return nullptr; }

std::unique_ptr<CQVRDrawTextMeasurer> RecordingDrawing::m_CreateTextMeasurer()
{
    return std::make_unique<FixedWidthMeasurer>();
}

// Keeps the colour but not the rectangle; a test that needs the corners has to look at calls drawn
// through m_FillRectangle, which writes them.
void RecordingDrawing::m_FillRect(const CRealRect&, int colour, float) { Add("fillRect", colour); }

void RecordingDrawing::m_DrawRect(const CRealRect&, float, int colour, float) { Add("drawRect", colour); }

void RecordingDrawing::m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float, int dashKind,
                                  float width)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Numbers streamed here keep the default six significant digits: a width of 1.2345678 is
    // recorded as 1.23457, so smaller differences do not show.
    out << "line " << PointText(from.m_x, from.m_y) << "-" << PointText(to.m_x, to.m_y) << " colour " << colour
        << " dash " << dashKind << " width " << width;
    calls.push_back(out.str());
}

void RecordingDrawing::m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style,
                                         int centred)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "text " << text << " at " << PointText(point.m_x, point.m_y) << " size " << style.m_size << " font "
        << style.m_fontId << " bold " << style.m_weight << " centred " << centred << " colour " << style.m_colour;
    // The suffix is added only when the style asks for it, so a plain text's line ends with its
    // colour.
    if (style.m_underline)
        out << " underlined";
    calls.push_back(out.str());
}

void RecordingDrawing::m_FillTextBackground(const CRealPoint& point, const std::string& text, const TextStyle&,
                                            int centred, int colour)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "textBackground " << text << " at " << PointText(point.m_x, point.m_y) << " centred " << centred
        << " colour " << colour;
    calls.push_back(out.str());
}

bool RecordingDrawing::m_DrawImage(int, const CMRect&, bool, bool)
{
    // The request is recorded even though the result is false, so a test can still count images.
    calls.push_back("image");
    return false;
}

void RecordingDrawing::m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                                         float)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "drawPolygon " << points.size() << " colour " << colour << " dash " << dashKind << " width " << width;
    calls.push_back(out.str());
    // The line holds only the number of points, so the points themselves are kept here. Outlines
    // also go into polygons, which keeps them all, while lastPolygon is overwritten by the next
    // outline or fill.
    lastPolygon = points;
    polygons.push_back(points);
}

void RecordingDrawing::m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int, float)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "fillPolygon " << points.size() << " colour " << colour;
    calls.push_back(out.str());
    // Fills replace lastPolygon but are not added to polygons, so a fill followed by an outline of
    // another shape leaves the fill's points nowhere.
    lastPolygon = points;
}

void RecordingDrawing::m_FillPolygonWithHoles(const std::vector<CRealPoint>&,
                                              const std::vector<std::vector<CRealPoint>>&, int colour, int, float)
{
    Add("fillPolygonWithHoles", colour);
}

void RecordingDrawing::m_FillPolygonTextured(const std::vector<CRealPoint>&, int) { calls.push_back("textured"); }

void RecordingDrawing::m_FillPolygon(const std::vector<CRealPoint>&, const std::vector<bool>&, int colour, float)
{
    Add("fillArcPolygon", colour);
}

void RecordingDrawing::m_DrawPolygon(const std::vector<CRealPoint>&, const std::vector<bool>&, int colour, float)
{
    Add("drawArcPolygon", colour);
}

void RecordingDrawing::m_DrawRectangle(const CRealRect& rect, int colour, int dashKind, float width, float)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The two corners follow each other with no separator: a rectangle from (0,0) to (10,5) in
    // colour 255, dash 0 and width 1 gives "drawRectangle colour 255 (0,0)(10,5) dash 0 width 1".
    out << "drawRectangle colour " << colour << " " << PointText(rect.m_left, rect.m_top)
        << PointText(rect.m_right, rect.m_bottom) << " dash " << dashKind << " width " << width;
    calls.push_back(out.str());
}

void RecordingDrawing::m_FillRectangle(const CRealRect& rect, int colour, float opacity)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "fillRectangle colour " << colour << " " << PointText(rect.m_left, rect.m_top)
        << PointText(rect.m_right, rect.m_bottom) << " opacity " << opacity;
    calls.push_back(out.str());
}

void RecordingDrawing::m_FillEllipse(const CRealRect& rect, int colour, float)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "fillEllipse " << PointText(rect.m_left, rect.m_top) << PointText(rect.m_right, rect.m_bottom) << " colour "
        << colour;
    calls.push_back(out.str());
}

void RecordingDrawing::m_DrawEllipse(const CRealRect& rect, double, int colour, float)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "drawEllipse " << PointText(rect.m_left, rect.m_top) << PointText(rect.m_right, rect.m_bottom) << " colour "
        << colour;
    calls.push_back(out.str());
}

void RecordingDrawing::m_FillRoundRect(const CRealRect&, float, int colour, float, int)
{
    Add("fillRoundRect", colour);
}

void RecordingDrawing::m_DrawRoundRect(const CRealRect&, float, int colour, float, int)
{
    Add("drawRoundRect", colour);
}

namespace {

// Records each save and restore on the surface it is given; a restore before
// any save fails, as a real save's does.
class RecordingScreenSave : public CQVRDrawScreenSaveBase {
public:
    Status m_SaveScreen(Tarvex::Drawing& drawing) override
    {
        // A surface of another class is not recorded, but the save still counts as made.
        if (auto* recording = dynamic_cast<RecordingDrawing*>(&drawing))
            recording->calls.push_back("saveScreen");
        m_saved = true;
        return Status::Ok;
    }
    Status m_RestoreScreen(Tarvex::Drawing& drawing) override
    {
        // The flag belongs to this save object, not to the surface, and is not cleared by a
        // restore, so one save allows several restores.
        if (!m_saved)
            return Status::InvalidParameter;
        if (auto* recording = dynamic_cast<RecordingDrawing*>(&drawing))
            recording->calls.push_back("restoreScreen");
        return Status::Ok;
    }

private:
    bool m_saved = false;
};

} // namespace

std::unique_ptr<CQVRDrawScreenSaveBase> RecordingDrawing::m_CreateScreenSave()
{
    // Creating a save is recorded apart from using it, so a test can tell a save that was made but
    // not used.
    calls.push_back("createScreenSave");
    return std::make_unique<RecordingScreenSave>();
}

// Transforms are neither recorded nor applied: coordinates in later lines are the ones the caller
// passed, before any rotation or scale.
void RecordingDrawing::m_SetRotatedTransform(const CMPoint&, const CRealPoint&, double) { }

void RecordingDrawing::m_DrawTextInRect(const CRealRect&, const std::string& text, const TextStyle&, int)
{
    calls.push_back("textInRect " + text);
}

void RecordingDrawing::m_ResetTransform() { }

void RecordingDrawing::m_SetScaleTransform() { }

void RecordingDrawing::m_FillPolygonGradient(const std::vector<CRealPoint>&, const CRealPoint&, const CRealPoint&,
                                             int colour, int, int, int)
{
    Add("gradient", colour);
}

void RecordingDrawing::m_FillRectGradient(const CMRect&, int colour, int, bool) { Add("rectGradient", colour); }

CMRect RecordingDrawing::m_GetClientRect() const { return clientRect; }

int RecordingDrawing::m_Count(const std::string& prefix) const
{
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the line. Longer names
    // that begin alike count too: "fillRect" also counts "fillRectangle" and
    // "fillRectGradient"-like names if they start so, while "fillRect " with a space counts
    // m_FillRect alone. An empty prefix counts every line.
    for (const auto& call : calls)
        n += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void RecordingDrawing::Add(const char* name, int colour)
{
    // Gives lines such as "fillPie colour 255", in the same locale as the longer ones.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << name << " colour " << colour;
    calls.push_back(out.str());
}

} // namespace tarvex_test
