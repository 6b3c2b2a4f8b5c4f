/*
 * Measures text and breaks it into lines with a single Pango layout that lives as long as the
 * object. Each public measuring call first puts its font on that layout, then its text, and reads
 * the size back in Pango units. Splitting goes from paragraphs to words and measures ever longer
 * prefixes with the font set at its start. Because the layout is shared, font and width set by one
 * call stay until the next one changes them.
 */
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include "Platforms/Gtk/PangoText.h"

CQVRDrawTextMeasurerGtk::CQVRDrawTextMeasurerGtk(int dpiY) : m_dpiY(dpiY)
{
    // Nothing is drawn on this image; one pixel is enough to get the cairo context that the layout
    // is made from.
    m_surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    m_cairo.reset(cairo_create(m_surface.get()));
    m_layout.reset(pango_cairo_create_layout(m_cairo.get()));
    pango_cairo_context_set_resolution(pango_layout_get_context(m_layout.get()), 96.0);
    // A layout does not notice changes to its context by itself; without this call it could go on
    // using the earlier resolution.
    pango_layout_context_changed(m_layout.get());
}

// The layout, the context and the image are released by their handles, in
// that order.
CQVRDrawTextMeasurerGtk::~CQVRDrawTextMeasurerGtk() = default;

void CQVRDrawTextMeasurerGtk::m_SetFont(const std::string& fontName, double size, bool bold, bool italic,
                                        bool underline)
{
    PangoText::SetLayoutFont(m_layout.get(), fontName, size, bold, italic, underline);
    // -1 turns wrapping off, so a width left from an earlier measurement cannot affect this one.
    pango_layout_set_width(m_layout.get(), -1);
}

CQVRDrawTextMeasurer::Size CQVRDrawTextMeasurerGtk::m_MeasureText(const std::string& text, const std::string& fontName,
                                                                  double size, bool bold, bool italic, bool underline)
{
    m_SetFont(fontName, size, bold, italic, underline);
    PangoText::SetLayoutText(m_layout.get(), text);
    int width = 0;
    int height = 0;
    pango_layout_get_size(m_layout.get(), &width, &height);
    // Whole pixels, rounded down: with 1024 units to the pixel, 1535 units give 1. m_MeasurePrefix
    // keeps the fraction, since its result is compared with a maximum width.
    return Size{width / PANGO_SCALE, height / PANGO_SCALE};
}

CQVRDrawTextMeasurer::Size CQVRDrawTextMeasurerGtk::m_MeasureTextInWidth(const std::string& text,
                                                                         const std::string& fontName, double size,
                                                                         bool bold, bool italic, bool underline,
                                                                         float width)
{
    m_SetFont(fontName, size, bold, italic, underline);
    // Has to follow m_SetFont, which resets the width. WORD_CHAR breaks inside a word only when
    // the word is too long for a line.
    pango_layout_set_width(m_layout.get(), PangoText::LayoutWidth(width));
    pango_layout_set_wrap(m_layout.get(), PANGO_WRAP_WORD_CHAR);
    PangoText::SetLayoutText(m_layout.get(), text);
    int w = 0;
    int h = 0;
    pango_layout_get_size(m_layout.get(), &w, &h);
    pango_layout_set_width(m_layout.get(), -1);
    return Size{w / PANGO_SCALE, h / PANGO_SCALE};
}

float CQVRDrawTextMeasurerGtk::m_MeasurePrefix(const std::string& text, size_t n)
{
    // n counts bytes. The splitting code passes the place of an ASCII break or the full length, so
    // no UTF-8 character is cut in two.
    PangoText::SetLayoutText(m_layout.get(), n < text.size() ? text.substr(0, n) : text);
    int width = 0;
    int height = 0;
    pango_layout_get_size(m_layout.get(), &width, &height);
    return static_cast<float>(width) / PANGO_SCALE;
}

namespace {
// Every byte of a multi-byte UTF-8 character is 0x80 or more and matches none of these, so a
// no-break space does not end a line.
bool IsBreakCharacter(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

size_t FindBreak(const std::string& s, size_t from)
{
    for (size_t i = from; i < s.size(); ++i) {
        if (IsBreakCharacter(s[i]))
            return i;
    }
    return std::string::npos;
}
} // namespace

// Greedy filling. Say "aa" is 20 wide, "aa bb" 45, "aa bb cc" 70 and the maximum 50: the first two
// breaks fit and move p to 3 and 6, the whole text does not, so "aa bb" goes out with width 45 and
// "cc" follows as the last line. m_SetFont must have run before.
void CQVRDrawTextMeasurerGtk::m_SplitParagraph(const std::string& paragraph, float maxWidth, std::vector<Line>& lines)
{
    std::string s = paragraph;
    size_t p = 0;      // where the search for the next break starts
    float fitting = 0; // width of the words that fit so far
    while (!s.empty()) {
        const size_t b = FindBreak(s, p);
        if (b != std::string::npos) {
            const float w = m_MeasurePrefix(s, b);
            if (w <= maxWidth) {
                fitting = w;
                p = b + 1;
                continue;
            }
            // An accepted break sets p to at least 1, so 0 means that nothing has fitted yet.
            if (p == 0) {
                // The line's first word alone is wider than the maximum: it
                // goes on a line of its own.
                lines.push_back(Line{s.substr(0, b), w});
                s = s.substr(b + 1);
            } else {
                // p - 1 is the last break that fitted; that character is dropped, and the next
                // line starts with the word that was too much.
                lines.push_back(Line{s.substr(0, p - 1), fitting});
                s = s.substr(p);
            }
            p = 0;
            fitting = 0;
            continue;
        }
        float w = m_MeasurePrefix(s, s.size());
        if (w > maxWidth && p > 0) {
            lines.push_back(Line{s.substr(0, p - 1), fitting});
            s = s.substr(p);
            // The old width belonged to the longer text. What is left is one word, which is kept
            // whole even if it is too wide.
            w = m_MeasurePrefix(s, s.size());
        }
        lines.push_back(Line{s, w});
        break;
    }
}

std::vector<CQVRDrawTextMeasurer::Line> CQVRDrawTextMeasurerGtk::m_SplitTextToLines(const std::string& text,
                                                                                    const std::string& fontName,
                                                                                    double size, bool bold, bool italic,
                                                                                    bool underline, float maxWidth)
{
    std::vector<Line> lines;
    const std::vector<std::string> paragraphs = PangoText::SplitParagraphs(text);
    // Once is enough for all paragraphs, as m_SplitParagraph changes only the layout's text.
    m_SetFont(fontName, size, bold, italic, underline);
    for (const std::string& paragraph : paragraphs) {
        if (paragraph.empty()) {
            // A blank line between paragraphs keeps its place.
            if (paragraphs.size() > 1)
                lines.push_back(Line{std::string(), 0.0f});
            continue;
        }
        m_SplitParagraph(paragraph, maxWidth, lines);
    }
    return lines;
}
