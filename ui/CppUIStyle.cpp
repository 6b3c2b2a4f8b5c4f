/*
 * Builds the ready-made looks of the UI from constant tables. Fill spreads one StyleRow over a
 * CppUIStyle, with MakeText and MakeButtons turning the nested rows into text styles and button
 * sets. The getters at the end differ in the row they name, write into the caller's record and
 * return that same reference. Apart from the tables, the CppUIButtonStyle constructor derives a
 * disabled fill from the fill itself.
 */
#include "ui/CppUIStyle.h"

namespace Tarvex::editor::ui {

namespace {

// Every text of the records is in font 1 without italic, underline or
// paragraph.
struct TextRow {
    // Rows are initialised by position, so this order must match the braces below: {16, 1,
    // 0xFFFFFF} is size 16, weight 1, white.
    double size;
    int32_t weight;
    uint32_t colour;
};

TextStyle MakeText(const TextRow& row)
{
    // Italic, underline and paragraph are not written here; they come from TextStyle's own
    // defaults.
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = row.size;
    style.m_weight = row.weight;
    style.m_colour = row.colour;
    return style;
}

// A button set: captions are bold, fills opaque, frames 1 wide with all
// corners rounded.
struct ButtonRow {
    // Several neighbours share one type, so a swapped pair in an initialiser still compiles; keep
    // the order in step with the constants.
    double captionSize;
    uint32_t captionColour;
    int32_t fill;
    int32_t disabledFill;
    int32_t frame;
    int32_t disabledCaption;
    int32_t width;
    int32_t height;
};

CppUIButtonSet MakeButtons(const ButtonRow& row)
{
    CppUIButtonSet set;
    set.m_captionStyle = MakeText({row.captionSize, 1, row.captionColour});
    set.m_look.m_fillColour = row.fill;
    set.m_look.m_disabledFillColour = row.disabledFill;
    set.m_look.m_opacity = 255;
    set.m_look.m_frameColour = row.frame;
    set.m_look.m_frameWidth = 1;
    set.m_look.m_cornerKind = 1;
    set.m_disabledCaptionColour = row.disabledCaption;
    set.m_width = row.width;
    set.m_height = row.height;
    return set;
}

struct StyleRow {
    TextRow normal, title, link, heading;
    int32_t background;
    int32_t backgroundKind;
    int32_t frameColour;
    int32_t frameWidth;
    uint8_t frameFlag;
    int32_t cornerKind;
    ButtonRow normalButtons, selectedButtons;
    int32_t controlFrameColour, controlFrameWidth, controlTextColour, controlBackground;
};

constexpr ButtonRow s_darkButtons{12, 0xFFFFFF, 0x1F1F1F, 0x0F0F0F, 0x3C3C3C, 0x404040, 80, 35};
constexpr ButtonRow s_darkSelected{12, 0xFFFFFF, 0x505050, 0x282828, 0xC0C0C0, 0x404040, 80, 35};
constexpr ButtonRow s_lightButtons{12, 0x000000, 0xC8C8C8, 0x646464, 0x3C3C3C, 0xC0C0C0, 80, 35};
// The light set with only its fill changed: the disabled fill stays.
constexpr ButtonRow s_lightSelected{12, 0x000000, 0xE1E1E1, 0x646464, 0x3C3C3C, 0xC0C0C0, 80, 35};
// The disabled fill is the fill halved per channel and truncated: 0x67, 0x44, 0x46 become 0x33,
// 0x22, 0x23.
constexpr ButtonRow s_creationButtons{11, 0xFFFFFF, 0x674446, 0x332223, 0xA0A0A0, 0x404040, 60, 20};

constexpr StyleRow s_dialog{{12, 0, 0xC0C0C0}, {16, 1, 0xFFFFFF}, {12, 0, 0xA0D752}, {14, 1, 0xC0C0C0},
                            0x141414, 0, 0x646464, 2, 1, 1, s_darkButtons, s_darkSelected,
                            0x000000, 0, 0xFCFCFC, 0x292929};
constexpr StyleRow s_lightDialog{{12, 0, 0x000000}, {16, 1, 0x000000}, {12, 0, 0xFF0000}, {14, 1, 0x000000},
                                 0xFAFAFA, 0, 0x646464, 2, 1, 1, s_lightButtons, s_lightSelected,
                                 0x000000, 1, 0x000000, 0xFFFFFF};
// The same button set is given twice, so selected buttons look like normal ones; corner kind 3
// rounds the bottom corners of the panel.
constexpr StyleRow s_creationToolbar{{12, 0, 0x000000}, {16, 1, 0x000000}, {12, 0, 0xFF0000}, {14, 1, 0x000000},
                                     0x83FBF7, 0, 0xAED4D3, 1, 1, 3, s_creationButtons, s_creationButtons,
                                     0x000000, 1, 0x000000, 0xFFFFFF};
// Background kind 3 is neither the plain fill nor a gradient, so no background is painted, and
// frame width 0 leaves out the frame.
constexpr StyleRow s_messageDialog{{12, 0, 0x000000}, {16, 1, 0x000000}, {12, 0, 0xFF0000}, {14, 1, 0xC0C0C0},
                                   0xFFFFFF, 3, 0xFFFFFF, 0, 0, 0, s_creationButtons, s_creationButtons,
                                   0x000000, 1, 0x000000, 0xFFFFFF};
constexpr StyleRow s_toolbar{{12, 0, 0x000000}, {16, 1, 0x000000}, {12, 0, 0xFF0000}, {14, 1, 0x000000},
                             0xBFBFBF, 0, 0xA0A0A0, 1, 0, 0, s_lightButtons, s_lightSelected,
                             0x000000, 1, 0x000000, 0xFFFFFF};

// Assigns each member of CppUIStyle, so a record that held another look keeps nothing of it. A new
// member needs a line here too.
CppUIStyle& Fill(CppUIStyle& style, const StyleRow& row)
{
    style.m_normalTextStyle = MakeText(row.normal);
    style.m_titleTextStyle = MakeText(row.title);
    style.m_linkTextStyle = MakeText(row.link);
    style.m_headingTextStyle = MakeText(row.heading);
    style.m_textRowHeight = 20;
    style.m_backgroundColour1 = row.background;
    // Both ends get the same colour, so even a gradient kind would show a single tone.
    style.m_backgroundColour2 = row.background;
    style.m_backgroundOpacity = 1.0;
    style.m_backgroundKind = row.backgroundKind;
    style.m_frameColour = row.frameColour;
    style.m_frameWidth = row.frameWidth;
    style.m_frameFlag = row.frameFlag;
    style.m_normalButtons = MakeButtons(row.normalButtons);
    style.m_selectedButtons = MakeButtons(row.selectedButtons);
    style.m_controlFrameColour = row.controlFrameColour;
    style.m_controlFrameWidth = row.controlFrameWidth;
    style.m_controlTextColour = row.controlTextColour;
    style.m_controlBackgroundColour = row.controlBackground;
    style.m_panelCornerKind = row.cornerKind;
    return style;
}

int32_t HalveChannels(int32_t colour)
{
    int32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t channel = (colour >> shift) & 0xFF;
        // Halving each channel apart keeps a low bit from sliding into the next one: 0xE1 is 225,
        // 112.5 truncates to 112, or 0x70. The byte above the three channels comes out as 0.
        result |= static_cast<int32_t>(channel * 0.5) << shift;
    }
    return result;
}

} // namespace

CppUIButtonStyle::CppUIButtonStyle(int32_t fillColour, int32_t frameColour, int32_t frameWidth, int32_t cornerKind)
    : m_fillColour(fillColour), m_disabledFillColour(HalveChannels(fillColour)), m_opacity(255),
      m_frameColour(frameColour), m_frameWidth(frameWidth), m_cornerKind(cornerKind)
{
}

CppUIStyle& GetDialogStyle(CppUIStyle& style) { return Fill(style, s_dialog); }
CppUIStyle& GetLightDialogStyle(CppUIStyle& style) { return Fill(style, s_lightDialog); }
CppUIStyle& GetCreationToolbarStyle(CppUIStyle& style) { return Fill(style, s_creationToolbar); }
CppUIStyle& GetMessageDialogStyle(CppUIStyle& style) { return Fill(style, s_messageDialog); }
CppUIStyle& GetToolbarStyle(CppUIStyle& style) { return Fill(style, s_toolbar); }

// Gives the same normal buttons as the full toolbar record, for callers that need no panel style.
CppUIButtonSet& GetToolbarBaseStyle(CppUIButtonSet& set)
{
    set = MakeButtons(s_lightButtons);
    return set;
}

CppUIButtonSet& GetDarkButtonStyle(CppUIButtonSet& set)
{
    set = MakeButtons(s_darkButtons);
    return set;
}

} // namespace Tarvex::editor::ui
