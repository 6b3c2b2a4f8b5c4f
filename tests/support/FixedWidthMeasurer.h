#pragma once

// A text measurer whose widths the tests can compute by hand: each byte of
// the text is as wide as a tenth of the size and a line as high as the size,
// or, when made with a character width and line height, always those.

#include <optional>
#include <string>
#include <vector>

#include "drawing/CQVRDrawTextMeasurer.h"

namespace tarvex_test {

class FixedWidthMeasurer : public CQVRDrawTextMeasurer {
public:
    FixedWidthMeasurer() = default;
    FixedWidthMeasurer(int charWidth, int lineHeight) : m_charWidth(charWidth), m_lineHeight(lineHeight) { }

    Size m_MeasureText(const std::string& text, const std::string& fontName, double size, bool bold, bool italic,
                       bool underline) override;
    Size m_MeasureTextInWidth(const std::string& text, const std::string& fontName, double size, bool bold, bool italic,
                              bool underline, float width) override;
    std::vector<Line> m_SplitTextToLines(const std::string& text, const std::string& fontName, double size, bool bold,
                                         bool italic, bool underline, float width) override;

    // The width of the text at the size.
    double m_WidthOf(const std::string& text, double size) const;

    // What the last m_MeasureText call asked for, and how many there were.
    int calls = 0;
    std::string lastFont;
    double lastSize = 0.0;

private:
    std::optional<int> m_charWidth;
    std::optional<int> m_lineHeight;
};

} // namespace tarvex_test
