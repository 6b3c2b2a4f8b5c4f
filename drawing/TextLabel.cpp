/*
 * Lays out small boxed labels in pixels and paints them later onto a drawing. The two Make
 * functions measure the texts and store a frame and text boxes in a TextLabel; DrawTextLabel reads
 * that label back and needs no measurer. Painting uses just the centres of the text boxes, so both
 * sides halve coordinates in the same way. The label does not store the bold flag given to
 * MakeTextLabel, so the caller passes it again when drawing.
 */
#include "drawing/TextLabel.h"

#include "core/CRealRect.h"
#include "core/TextStyle.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"

namespace Tarvex {

namespace {

// Sizes below the smallest float step count as "none given".
constexpr double kSmallestSize = 1.1920928955078125e-7;

// Negative sizes take the default too, while NaN fails the comparison and passes through. The
// round trip through float yields the same value that DrawTextLabel computes for captions.
double SizeOrDefault(double size, double defaultFontSize)
{
    return size < kSmallestSize ? static_cast<double>(static_cast<float>(defaultFontSize)) : size;
}

// Adds in 64 bits because two large int32_t edges could overflow before the halving. The division
// truncates toward zero: edges 10 and 15 give 12, edges -3 and 0 give -1.
CRealPoint CentreOf(const CMRect& rect)
{
    return CRealPoint(static_cast<double>((int64_t(rect.m_left) + rect.m_right) / 2),
                      static_cast<double>((int64_t(rect.m_top) + rect.m_bottom) / 2));
}

} // namespace

// Each row reads fill, border, text, alpha. Red sits in the lowest byte, so 0x0000FF in style 6 is
// full red.
LabelColours GetLabelColours(int style)
{
    switch (style) {
    case 0:
        return LabelColours{0x000080, 0x000000, 0xFFFFFF, 255};
    case 1:
        return LabelColours{0x800000, 0x000000, 0xFFFFFF, 255};
    case 2:
        return LabelColours{0x008000, 0x000000, 0xFFFFFF, 255};
    case 3:
        return LabelColours{0x808080, 0x404040, 0xFFFFFF, 255};
    case 5:
        return LabelColours{0xAD5129, 0x010000, 0xFFFFFF, 100};
    case 6:
        return LabelColours{0x0000FF, 0x010000, 0xFFFFFF, 150};
    default:
        return LabelColours{0xFFFFFF, 0x808080, 0x808080, 255};
    }
}

TextLabel MakeTextLabel(CQVRDrawTextMeasurer& measurer, double defaultFontSize, const std::string& text,
                        const CMRect& rect, bool bold, double fontSize)
{
    TextLabel label;
    label.fontSize = SizeOrDefault(fontSize, defaultFontSize);
    label.text = text;
    label.frame = rect;
    const auto size = measurer.m_MeasureText(text, "Tahoma", label.fontSize, bold, false, false);
    const int32_t cx = static_cast<int32_t>((int64_t(rect.m_left) + rect.m_right) / 2);
    const int32_t cy = static_cast<int32_t>((int64_t(rect.m_top) + rect.m_bottom) / 2);
    // Equal halves on both sides keep cx and cy the exact centre even for odd sizes: a width of 31
    // gives cx - 15 to cx + 15.
    label.textBox = CMRect(cx - size.width / 2, cy - size.height / 2, cx + size.width / 2, cy + size.height / 2);
    return label;
}

TextLabel MakeTwoLineLabel(CQVRDrawTextMeasurer& measurer, double defaultFontSize, const std::string& value,
                           const std::string& caption, const CMRect& rect, double fontSize)
{
    TextLabel label;
    label.fontSize = SizeOrDefault(fontSize, defaultFontSize);
    const int32_t cx = static_cast<int32_t>((int64_t(rect.m_left) + rect.m_right) / 2);
    const int32_t cy = static_cast<int32_t>((int64_t(rect.m_top) + rect.m_bottom) / 2);
    label.text = value;
    label.secondText = caption;
    label.frame = rect;

    const auto captionSize = measurer.m_MeasureText(caption, "Tahoma", label.fontSize, false, false, false);
    const int32_t grow = captionSize.height / 2 + 2;
    label.frame.m_top -= grow;
    label.frame.m_bottom += grow;
    const int64_t width = label.frame.m_Width();
    if (captionSize.width + 4 > width) {
        // The whole shortfall goes on each side, so the centre stays put: a caption 60 wide in a
        // frame 50 wide gives 14, and the frame becomes 78 wide.
        const int32_t extra = static_cast<int32_t>(captionSize.width + 4 - width);
        label.frame.m_left -= extra;
        label.frame.m_right += extra;
    }

    const auto valueSize = measurer.m_MeasureText(value, "Tahoma", label.fontSize, false, false, false);
    label.textBox = CMRect(cx - valueSize.width / 2, cy - 2 * (valueSize.height / 2), cx + valueSize.width / 2,
                           cy + valueSize.height / 2);
    // With cy at 100, a value height of 14 starts the caption at 86 + 14 = 100, and a height of 13
    // at 88 + 13 = 101.
    const int32_t top = label.textBox.m_top + valueSize.height;
    label.secondTextBox = CMRect(cx - captionSize.width / 2, top, cx + captionSize.width / 2, top + captionSize.height);
    return label;
}

CMRect DrawTextLabel(Drawing& drawing, double defaultFontSize, bool bold, const TextLabel& label,
                     const LabelColours& colours)
{
    const CRealRect frame(label.frame.m_left, label.frame.m_top, label.frame.m_right, label.frame.m_bottom);
    if (colours.alpha == 255) {
        drawing.m_FillRectangle(frame, colours.fill, 1.0f);
        drawing.m_DrawRectangle(frame, colours.border, DashSolid, 1.0f, 1.0f);
    } else {
        drawing.m_FillRectangle(frame, colours.fill, static_cast<float>(colours.alpha) / 255.0f);
    }

    TextStyle style;
    style.m_fontId = 0;
    style.m_size = label.fontSize;
    style.m_weight = bold ? 1 : 0;
    style.m_colour = static_cast<uint32_t>(colours.text);
    const CRealPoint centre = CentreOf(label.textBox);
    drawing.m_DrawTextAtPoint(centre, label.text, style, 1);

    if (!label.secondText.empty()) {
        // The copy keeps the font and colour of the main text; resetting the weight confines bold
        // to the main text.
        TextStyle captionStyle = style;
        captionStyle.m_size = static_cast<double>(static_cast<float>(defaultFontSize));
        captionStyle.m_weight = 0;
        captionStyle.m_underline = 1;
        const CRealPoint captionCentre = CentreOf(label.secondTextBox);
        drawing.m_DrawTextAtPoint(captionCentre, label.secondText, captionStyle, 1);
    }
    return label.frame;
}

} // namespace Tarvex
