/*
 * Checks how a text style turns its stored numbers into a font description and passes it to a
 * caller's measuring callback. The font id is resolved through a name provider, or through
 * built-in names when the provider is null. The lambdas copy what they receive into locals, so the
 * test sees the resolved font as well as the returned size.
 */
#include "core/TextStyle.h"

#include <gtest/gtest.h>

namespace {

TEST(TextStyle, MeasuresThroughTheEditorsFontNames)
{
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = 12.5;
    style.m_weight = 1;
    style.m_colour = 0x00332211;
    style.m_italic = 1;

    // Underline starts as true so that the later false proves the callback ran and wrote it.
    std::string seenFont;
    bool seenBold = false, seenItalic = false, seenUnderline = true;
    TextMeasureFunction measure = [&](std::string_view text, const FontSpec& font) {
        seenFont = font.m_fontName;
        seenBold = font.m_IsBold();
        seenItalic = font.m_italic;
        seenUnderline = font.m_underline;
        return std::make_pair(static_cast<int>(text.size() * font.m_size), 10);
    };
    FontNameProvider names = [](std::int32_t id) { return "Font" + std::to_string(id); };
    // Four characters at size 12.5 give a width of 4 * 12.5 = 50.
    EXPECT_EQ(style.m_MeasureText(names, measure, "abcd"), std::make_pair(50, 10));
    EXPECT_EQ(seenFont, "Font1");
    EXPECT_TRUE(seenBold);
    EXPECT_TRUE(seenItalic);
    EXPECT_FALSE(seenUnderline);

    style.m_weight = 700; // only 1 means bold
    style.m_MeasureText(nullptr, measure, "x");
    EXPECT_FALSE(seenBold);
    EXPECT_EQ(seenFont, "Arial");
    // A null measuring callback gives a zero size.
    EXPECT_EQ(style.m_MeasureText(names, nullptr, "x"), std::make_pair(0, 0));
}

TEST(TextStyle, FontSpecCarriesEveryField)
{
    TextStyle style{3, 9.0, 0, 0x00FF0000, 0, 1, 1};
    TextStyle copy = style;
    copy.m_size = 20;
    EXPECT_EQ(style.m_size, 9.0);
    EXPECT_EQ(copy.m_size, 20.0);
    FontSpec spec = style.m_ToFontSpec(nullptr);
    EXPECT_EQ(spec.m_fontName, "Courier New");
    EXPECT_EQ(spec.m_size, 9.0);
    EXPECT_EQ(spec.m_weight, 0);
    EXPECT_EQ(spec.m_colour, 0x00FF0000u);
    EXPECT_FALSE(spec.m_italic);
    EXPECT_TRUE(spec.m_underline);
    EXPECT_EQ(TextStyle::m_StandardFontName(0), "Tahoma");
    EXPECT_EQ(TextStyle::m_StandardFontName(2), "Segoe UI");
    EXPECT_EQ(TextStyle::m_StandardFontName(9), "");
}

} // namespace
