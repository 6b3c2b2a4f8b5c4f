/*
 * Answers text measurements by arithmetic on the byte count. m_WidthOf supplies the width that
 * m_MeasureText and m_SplitTextToLines report, while m_MeasureTextInWidth hands over to
 * m_MeasureText and so also updates the call record.
 */
#include "tests/support/FixedWidthMeasurer.h"

namespace tarvex_test {

double FixedWidthMeasurer::m_WidthOf(const std::string& text, double size) const
{
    // Three bytes at size 12 are about 3.6 wide: m_MeasureText cuts that to 3, while
    // m_SplitTextToLines keeps the fraction. A character of two UTF-8 bytes counts twice.
    const double perChar = m_charWidth ? static_cast<double>(*m_charWidth) : size / 10.0;
    return static_cast<double>(text.size()) * perChar;
}

CQVRDrawTextMeasurer::Size FixedWidthMeasurer::m_MeasureText(const std::string& text, const std::string& fontName,
                                                             double size, bool, bool, bool)
{
    ++calls;
    lastFont = fontName;
    lastSize = size;
    const int32_t height = m_lineHeight ? *m_lineHeight : static_cast<int32_t>(size);
    return Size{static_cast<int32_t>(m_WidthOf(text, size)), height};
}

CQVRDrawTextMeasurer::Size FixedWidthMeasurer::m_MeasureTextInWidth(const std::string& text,
                                                                    const std::string& fontName, double size, bool bold,
                                                                    bool italic, bool underline, float)
{
    return m_MeasureText(text, fontName, size, bold, italic, underline);
}

std::vector<CQVRDrawTextMeasurer::Line> FixedWidthMeasurer::m_SplitTextToLines(const std::string& text,
                                                                               const std::string&, double size, bool,
                                                                               bool, bool, float)
{
    // The width limit is ignored, so even an empty text gives exactly one line, and calls is not
    // raised.
    return {Line{text, static_cast<float>(m_WidthOf(text, size))}};
}

} // namespace tarvex_test
