#pragma once
// Text measuring with Pango on its own small Cairo image, at 96 dots per inch.
// Sizes are pixels (absolute font sizes), results the logical extents of the
// text truncated to whole pixels.

#include <cstddef>
#include <string>
#include <vector>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "Platforms/Gtk/CairoHandles.h"

class CQVRDrawTextMeasurerGtk : public CQVRDrawTextMeasurer {
public:
    explicit CQVRDrawTextMeasurerGtk(int dpiY = 96);
    ~CQVRDrawTextMeasurerGtk() override;
    CQVRDrawTextMeasurerGtk(const CQVRDrawTextMeasurerGtk&) = delete;
    CQVRDrawTextMeasurerGtk& operator=(const CQVRDrawTextMeasurerGtk&) = delete;

    Size m_MeasureText(const std::string& text, const std::string& fontName, double size, bool bold, bool italic,
                       bool underline) override;
    Size m_MeasureTextInWidth(const std::string& text, const std::string& fontName, double size, bool bold, bool italic,
                              bool underline, float width) override;
    // Paragraphs split at line feeds (a CR LF counts as one); an empty
    // paragraph between two others gives an empty line, a final line feed
    // adds none. Within a paragraph lines break only at blanks, tabs and the
    // other break characters; a word wider than the maximum gets a line of
    // its own.
    std::vector<Line> m_SplitTextToLines(const std::string& text, const std::string& fontName, double size, bool bold,
                                         bool italic, bool underline, float maxWidth) override;

    // Width of the first n bytes of the text (the whole text when shorter)
    // in the font last set.
    float m_MeasurePrefix(const std::string& text, size_t n);

    // Vertical dots per inch, kept for callers.
    int m_dpiY;

private:
    void m_SetFont(const std::string& fontName, double size, bool bold, bool italic, bool underline);
    void m_SplitParagraph(const std::string& paragraph, float maxWidth, std::vector<Line>& lines);

    CairoSupport::CairoSurface m_surface;
    CairoSupport::CairoContext m_cairo;
    CairoSupport::PangoLayoutHandle m_layout;
};
