// The style records: every value of the five looks and the two button sets,
// and the two rules that derive values (the disabled fill of a button style,
// the selected sets that keep the normal set's disabled fill).

#include <gtest/gtest.h>

#include "ui/CppUIStyle.h"

namespace {

using namespace Tarvex::editor::ui;

// The three text values that vary between looks. ExpectText checks the rest as constants (font id
// 1, no italic, underline or paragraph), so a look that needs another value there must first gain
// a field here.
struct TextRow {
    double size;
    int32_t weight;
    uint32_t colour;
};

// What one button set is compared with. Opacity 255, frame width 1, corner kind 1 and caption
// weight 1 are common to the tables below, so ExpectSet holds them itself.
struct SetRow {
    double captionSize;
    uint32_t captionColour;
    // Rows are filled by position, and five neighbouring numbers here are colours, so a swapped
    // pair still compiles. s_creation reads: fill 0x674446, disabled fill 0x332223, frame
    // 0xA0A0A0, disabled caption 0x404040, then 60 by 20.
    int32_t fill, disabledFill, frame, disabledCaption, width, height;
};

struct StyleCase {
    const char* name;
    CppUIStyle& (*fill)(CppUIStyle&);
    TextRow normal, title, link, heading;
    // One background value serves two fields of the record: both background colours are compared
    // with it.
    int32_t background, backgroundKind, frameColour, frameWidth;
    uint8_t frameFlag;
    int32_t cornerKind;
    SetRow normalSet, selectedSet;
    int32_t controlFrameColour, controlFrameWidth, controlTextColour, controlBackground;
};

constexpr SetRow s_dark{12, 0xFFFFFF, 0x1F1F1F, 0x0F0F0F, 0x3C3C3C, 0x404040, 80, 35};
// The disabled fill here is half of this set's own fill, 0x50 to 0x28 in each channel, and differs
// from the 0x0F0F0F of s_dark. The light pair below shares one disabled fill instead.
constexpr SetRow s_darkSelected{12, 0xFFFFFF, 0x505050, 0x282828, 0xC0C0C0, 0x404040, 80, 35};
constexpr SetRow s_light{12, 0x000000, 0xC8C8C8, 0x646464, 0x3C3C3C, 0xC0C0C0, 80, 35};
// 0x64 is half of the normal fill's 0xC8. Half of this set's own 0xE1 would be 0x70.
constexpr SetRow s_lightSelected{12, 0x000000, 0xE1E1E1, 0x646464, 0x3C3C3C, 0xC0C0C0, 80, 35};
constexpr SetRow s_creation{11, 0xFFFFFF, 0x674446, 0x332223, 0xA0A0A0, 0x404040, 60, 20};

// The corner kind stands before the two sets, although the test compares it last. The four control
// values close a row: frame colour, frame width, text colour, background.
const StyleCase s_cases[] = {
    {"dialog", GetDialogStyle, {12, 0, 0xC0C0C0}, {16, 1, 0xFFFFFF}, {12, 0, 0xA0D752}, {14, 1, 0xC0C0C0},
     0x141414, 0, 0x646464, 2, 1, 1, s_dark, s_darkSelected, 0x000000, 0, 0xFCFCFC, 0x292929},
    {"light dialog", GetLightDialogStyle, {12, 0, 0}, {16, 1, 0}, {12, 0, 0xFF0000}, {14, 1, 0},
     0xFAFAFA, 0, 0x646464, 2, 1, 1, s_light, s_lightSelected, 0, 1, 0, 0xFFFFFF},
    {"creation toolbar", GetCreationToolbarStyle, {12, 0, 0}, {16, 1, 0}, {12, 0, 0xFF0000}, {14, 1, 0},
     0x83FBF7, 0, 0xAED4D3, 1, 1, 3, s_creation, s_creation, 0, 1, 0, 0xFFFFFF},
    {"message dialog", GetMessageDialogStyle, {12, 0, 0}, {16, 1, 0}, {12, 0, 0xFF0000}, {14, 1, 0xC0C0C0},
     0xFFFFFF, 3, 0xFFFFFF, 0, 0, 0, s_creation, s_creation, 0, 1, 0, 0xFFFFFF},
    {"toolbar", GetToolbarStyle, {12, 0, 0}, {16, 1, 0}, {12, 0, 0xFF0000}, {14, 1, 0},
     0xBFBFBF, 0, 0xA0A0A0, 1, 0, 0, s_light, s_lightSelected, 0, 1, 0, 0xFFFFFF},
};

void ExpectText(const TextStyle& style, const TextRow& row, const std::string& what)
{
    EXPECT_EQ(style.m_fontId, 1) << what;
    EXPECT_EQ(style.m_size, row.size) << what;
    EXPECT_EQ(style.m_weight, row.weight) << what;
    EXPECT_EQ(style.m_colour, row.colour) << what;
    EXPECT_EQ(style.m_italic, 0) << what;
    EXPECT_EQ(style.m_underline, 0) << what;
    EXPECT_EQ(style.m_paragraph, 0) << what;
}

void ExpectSet(const CppUIButtonSet& set, const SetRow& row, const std::string& what)
{
    // The caption goes through the same text check, with its weight fixed at 1 and a suffix that
    // tells a caption failure from one of the set itself.
    ExpectText(set.m_captionStyle, {row.captionSize, 1, row.captionColour}, what + " caption");
    EXPECT_EQ(set.m_look.m_fillColour, row.fill) << what;
    EXPECT_EQ(set.m_look.m_disabledFillColour, row.disabledFill) << what;
    EXPECT_EQ(set.m_look.m_opacity, 255) << what;
    EXPECT_EQ(set.m_look.m_frameColour, row.frame) << what;
    EXPECT_EQ(set.m_look.m_frameWidth, 1) << what;
    EXPECT_EQ(set.m_look.m_cornerKind, 1) << what;
    EXPECT_EQ(set.m_disabledCaptionColour, row.disabledCaption) << what;
    EXPECT_EQ(set.m_width, row.width) << what;
    EXPECT_EQ(set.m_height, row.height) << what;
}

TEST(UiStyles, EveryRecordHoldsItsTable)
{
    for (const StyleCase& c : s_cases) {
        CppUIStyle style;
        // Every value is written, whatever the record held before.
        style.m_textRowHeight = 99;
        // The two colours are compared with one table value, so a fill function that wrote just
        // the first would leave 0x123456 here and fail.
        style.m_backgroundColour2 = 0x123456;
        style.m_backgroundOpacity = 0.25;
        // Compares addresses: the fill function must hand back the caller's own record, not a
        // copy.
        EXPECT_EQ(&c.fill(style), &style) << c.name;
        ExpectText(style.m_normalTextStyle, c.normal, std::string(c.name) + " normal");
        ExpectText(style.m_titleTextStyle, c.title, std::string(c.name) + " title");
        ExpectText(style.m_linkTextStyle, c.link, std::string(c.name) + " link");
        ExpectText(style.m_headingTextStyle, c.heading, std::string(c.name) + " heading");
        EXPECT_EQ(style.m_textRowHeight, 20) << c.name;
        EXPECT_EQ(style.m_backgroundColour1, c.background) << c.name;
        EXPECT_EQ(style.m_backgroundColour2, c.background) << c.name;
        EXPECT_EQ(style.m_backgroundOpacity, 1.0) << c.name;
        EXPECT_EQ(style.m_backgroundKind, c.backgroundKind) << c.name;
        EXPECT_EQ(style.m_frameColour, c.frameColour) << c.name;
        EXPECT_EQ(style.m_frameWidth, c.frameWidth) << c.name;
        EXPECT_EQ(style.m_frameFlag, c.frameFlag) << c.name;
        ExpectSet(style.m_normalButtons, c.normalSet, std::string(c.name) + " normal set");
        ExpectSet(style.m_selectedButtons, c.selectedSet, std::string(c.name) + " selected set");
        EXPECT_EQ(style.m_controlFrameColour, c.controlFrameColour) << c.name;
        EXPECT_EQ(style.m_controlFrameWidth, c.controlFrameWidth) << c.name;
        EXPECT_EQ(style.m_controlTextColour, c.controlTextColour) << c.name;
        EXPECT_EQ(style.m_controlBackgroundColour, c.controlBackground) << c.name;
        EXPECT_EQ(style.m_panelCornerKind, c.cornerKind) << c.name;
    }
}

TEST(UiStyles, SingleButtonSetsAreTheNormalSetsOfTheirRecords)
{
    CppUIButtonSet set;
    EXPECT_EQ(&GetToolbarBaseStyle(set), &set);
    ExpectSet(set, s_light, "toolbar base");
    // Filled over the toolbar values without a reset, so a colour that this call left unwritten
    // would still show the light set.
    GetDarkButtonStyle(set);
    ExpectSet(set, s_dark, "dark buttons");
}

TEST(UiStyles, ButtonStyleHalvesEachChannelOfTheFillForTheDisabledFill)
{
    struct Case {
        int32_t fill;
        int32_t disabled;
    };
    // Channels are halved apart and rounded down: 0x67, 0x44, 0x46 give 0x33, 0x22, 0x23, and 0xFF
    // gives 0x7F. Halving 0x010101 as one number would give 0x008080, with bits carried into the
    // next channel; the row expects 0.
    const Case cases[] = {{0x674446, 0x332223}, {0xFFFFFF, 0x7F7F7F}, {0x010101, 0x000000}, {0, 0},
                          {0xC8C8C8, 0x646464}};
    for (const Case& c : cases) {
        // Width 2 and corner kind 4 differ from each other, so exchanged arguments would be
        // noticed.
        const CppUIButtonStyle look(c.fill, 0x3C3C3C, 2, 4);
        EXPECT_EQ(look.m_disabledFillColour, c.disabled) << c.fill;
        EXPECT_EQ(look.m_opacity, 255);
        EXPECT_EQ(look.m_frameColour, 0x3C3C3C);
        EXPECT_EQ(look.m_frameWidth, 2);
        EXPECT_EQ(look.m_cornerKind, 4);
    }
    // The selected sets are not made this way: they keep the normal set's
    // disabled fill, not half of their own fill.
    CppUIStyle light;
    GetLightDialogStyle(light);
    EXPECT_EQ(light.m_selectedButtons.m_look.m_disabledFillColour, 0x646464);
    EXPECT_NE(CppUIButtonStyle(0xE1E1E1, 0, 1, 1).m_disabledFillColour, 0x646464);
}

} // namespace
