/*
 * Writes each drawing call as one line of text and appends it to calls, so tests can compare whole
 * sequences as strings. Out supplies the stream and Box the corner points, which keeps numbers and
 * rectangles in the same form across the methods. Arguments left unnamed, such as the radius and
 * the text alignment, do not reach the text, so a change in them alone goes unnoticed.
 */
#include "tests/ui/support/UiRecordingDrawing.h"

#include <locale>
#include <sstream>

#include "tests/support/DisplayListText.h"

namespace tarvex_test {

namespace {

std::ostringstream Out()
{
    std::ostringstream out;
    // A new stream takes the global locale; the classic one keeps the decimal point and leaves out
    // digit grouping on any machine.
    out.imbue(std::locale::classic());
    return out;
}

std::string Box(const CRealRect& rect)
{
    return PointText(rect.m_left, rect.m_top) + PointText(rect.m_right, rect.m_bottom);
}

} // namespace

void UiRecordingDrawing::m_FillRoundRect(const CRealRect& rect, float, int colour, float opacity, int corners)
{
    auto out = Out();
    out << "fillRoundRect colour " << colour << " " << Box(rect) << " opacity " << opacity << " corners " << corners;
    calls.push_back(out.str());
}

void UiRecordingDrawing::m_FillRoundRectWithShadow(const CRealRect& rect, float, int colour, float opacity,
                                                   int corners)
{
    auto out = Out();
    out << "shadowRoundRect colour " << colour << " " << Box(rect) << " opacity " << opacity << " corners "
        << corners;
    calls.push_back(out.str());
}

void UiRecordingDrawing::m_DrawRoundRect(const CRealRect& rect, float, int colour, float width, int corners)
{
    auto out = Out();
    out << "drawRoundRect colour " << colour << " " << Box(rect) << " width " << width << " corners " << corners;
    calls.push_back(out.str());
}

void UiRecordingDrawing::m_FillRectGradient(const CMRect& rect, int colour1, int colour2, bool vertical)
{
    auto out = Out();
    // The integer rectangle is converted so that Box can write it; the flag prints as 0 or 1.
    out << "rectGradient " << colour1 << " " << colour2 << " "
        << Box(CRealRect(rect.m_left, rect.m_top, rect.m_right, rect.m_bottom)) << " vertical " << vertical;
    calls.push_back(out.str());
}

void UiRecordingDrawing::m_DrawTextInRect(const CRealRect& rect, const std::string& text, const TextStyle& style,
                                          int)
{
    auto out = Out();
    out << "textInRect " << text << " " << Box(rect) << " colour " << style.m_colour;
    if (style.m_underline)
        out << " underlined";
    calls.push_back(out.str());
}

bool UiRecordingDrawing::m_DrawImageByNameInRect(const std::string& name, const CMRect& rect, bool fit, bool faded)
{
    auto out = Out();
    out << "imageByName " << name << " " << Box(CRealRect(rect.m_left, rect.m_top, rect.m_right, rect.m_bottom))
        << " fit " << fit << " greyed " << faded;
    calls.push_back(out.str());
    // Reports success for any name, so the caller goes on as if the image had been drawn.
    return true;
}

} // namespace tarvex_test
