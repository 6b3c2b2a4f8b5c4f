#pragma once
// Text measuring as the layout code sees it: the size of one line, the size of
// a text wrapped to a width and the lines a text breaks into. Each platform
// measures with its own text engine; tests use a measurer with a fixed width
// per character.

#include <cstdint>
#include <string>
#include <vector>

class CQVRDrawTextMeasurer {
public:
    // Width and height in whole pixels, truncated.
    struct Size {
        int32_t width = 0;
        int32_t height = 0;
    };

    // One line of a split text with its measured width.
    struct Line {
        std::string text;
        float width = 0.0f;
    };

    virtual ~CQVRDrawTextMeasurer() = default;

    // The box of the text on one line, nothing wrapped. Texts are UTF-8; the
    // size is in pixels.
    virtual Size m_MeasureText(const std::string& text, const std::string& fontName, double size, bool bold,
                               bool italic, bool underline)
        = 0;

    // The box of the text wrapped at the width.
    virtual Size m_MeasureTextInWidth(const std::string& text, const std::string& fontName, double size, bool bold,
                                      bool italic, bool underline, float width)
        = 0;

    // The lines the text breaks into at the width; a word is never split and
    // a word wider than the width stands on a line of its own.
    virtual std::vector<Line> m_SplitTextToLines(const std::string& text, const std::string& fontName, double size,
                                                 bool bold, bool italic, bool underline, float maxWidth)
        = 0;

    // The text unchanged when it fits the width, else the longest beginning
    // of it followed by the ellipsis that fits. Texts of three characters or fewer
    // are never shortened, and a text of which not even one character fits
    // with the ellipsis is returned unchanged.
    std::string m_FitTextToWidth(const std::string& text, const std::string& fontName, double size, bool bold,
                                 const std::string& ellipsis, int maxWidth);
};
