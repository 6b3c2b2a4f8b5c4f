#pragma once

// Small boxed texts drawn over the plan (wall lengths while a room is drawn,
// heat-loss lengths, mesh edge sizes, number-pad previews): laid out once in
// pixels, drawn later in one of a few colour schemes. Layout always measures
// in "Tahoma".

#include <cstdint>
#include <string>

#include "core/CMRect.h"

class CQVRDrawTextMeasurer;

namespace Tarvex {

class Drawing;

struct TextLabel {
    // Size handed to the measurer and to the surface.
    double fontSize = 0.0;
    std::string text;
    // Where the main text is centred (pixels).
    CMRect textBox;
    // The caption under the value; empty for one-text labels.
    std::string secondText;
    CMRect secondTextBox;
    // The filled and outlined rectangle of the label.
    CMRect frame;
};

struct LabelColours {
    int fill = 0xFFFFFF;
    int border = 0x808080;
    int text = 0x808080;
    // 255 is opaque; a label that is not opaque gets no outline.
    std::uint8_t alpha = 255;
};

// The colours of a label style: 0 dark red, 1 navy, 2 green, 3 grey, 5 and 6
// translucent blue and red; 4 and every other number white with grey text.
LabelColours GetLabelColours(int style);

// One text centred in the rectangle. A font size below the smallest float
// step (0 included) takes the default size, the UI size of plan labels.
TextLabel MakeTextLabel(CQVRDrawTextMeasurer& measurer, double defaultFontSize, const std::string& text,
                        const CMRect& rect, bool bold, double fontSize);

// A value with a caption under it, both centred on the rectangle's centre;
// the frame grows to hold the caption.
TextLabel MakeTwoLineLabel(CQVRDrawTextMeasurer& measurer, double defaultFontSize, const std::string& value,
                           const std::string& caption, const CMRect& rect, double fontSize);

// Fills (and, when opaque, outlines) the frame and draws the texts centred on
// their boxes; the caption is underlined at the default size. Returns the
// frame.
CMRect DrawTextLabel(Drawing& drawing, double defaultFontSize, bool bold, const TextLabel& label,
                     const LabelColours& colours);

} // namespace Tarvex
