// Text sizes kept from frame to frame: measured once per text and font,
// forgotten when the scale changes, never more than the limit.

#include <gtest/gtest.h>

#include <string>

#include "drawing/KeptTextMeasures.h"
#include "tests/support/FixedWidthMeasurer.h"

namespace {

using tarvex_test::FixedWidthMeasurer;

TEST(KeptTextMeasures, EachTextIsMeasuredOncePerFontUntilTheScaleChanges)
{
    FixedWidthMeasurer beneath;
    FixedWidthMeasurer reference;
    KeptTextMeasures kept(beneath);
    kept.m_SetScale(1000);
    const auto first = kept.m_MeasureText("3.20", "Arial", 110.0, false, false, false);
    const auto again = kept.m_MeasureText("3.20", "Arial", 110.0, false, false, false);
    EXPECT_EQ(beneath.calls, 1);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.height, first.height);
    EXPECT_EQ(first.width, reference.m_MeasureText("3.20", "Arial", 110.0, false, false, false).width);

    // Anything that tells the font or the text apart is measured on its own.
    struct Case {
        const char* what;
        std::string text;
        std::string font;
        double size;
        bool bold, italic, underline;
    };
    const Case cases[] = {
        {"another text", "3.25", "Arial", 110.0, false, false, false},
        {"another font", "3.20", "Courier New", 110.0, false, false, false},
        {"another size", "3.20", "Arial", 55.0, false, false, false},
        {"bold", "3.20", "Arial", 110.0, true, false, false},
        {"italic", "3.20", "Arial", 110.0, false, true, false},
        {"underlined", "3.20", "Arial", 110.0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = beneath.calls;
        const auto size = kept.m_MeasureText(c.text, c.font, c.size, c.bold, c.italic, c.underline);
        EXPECT_EQ(beneath.calls, before + 1);
        kept.m_MeasureText(c.text, c.font, c.size, c.bold, c.italic, c.underline);
        EXPECT_EQ(beneath.calls, before + 1);
        EXPECT_EQ(size.width, reference.m_MeasureText(c.text, c.font, c.size, c.bold, c.italic, c.underline).width);
    }
    EXPECT_EQ(kept.m_GetKeptCount(), 7u);

    // The same scale again keeps them; a new one measures again.
    kept.m_SetScale(1000);
    kept.m_MeasureText("3.20", "Arial", 110.0, false, false, false);
    EXPECT_EQ(kept.m_GetKeptCount(), 7u);
    const int before = beneath.calls;
    kept.m_SetScale(2000);
    EXPECT_EQ(kept.m_GetKeptCount(), 0u);
    kept.m_MeasureText("3.20", "Arial", 110.0, false, false, false);
    EXPECT_EQ(beneath.calls, before + 1);
}

TEST(KeptTextMeasures, TheListStartsAgainBeyondItsLimitAndWrappedTextsAreNotKept)
{
    FixedWidthMeasurer beneath;
    KeptTextMeasures kept(beneath);
    for (std::size_t i = 0; i <= KeptTextMeasures::s_maxKept; ++i)
        kept.m_MeasureText("label " + std::to_string(i), "Arial", 11.0, false, false, false);
    EXPECT_EQ(kept.m_GetKeptCount(), 1u);

    // Each wrapped measure goes to the measurer beneath (which counts it as
    // a measure of its own).
    const int before = beneath.calls;
    kept.m_MeasureTextInWidth("two words", "Arial", 11.0, false, false, false, 30.0f);
    kept.m_MeasureTextInWidth("two words", "Arial", 11.0, false, false, false, 30.0f);
    kept.m_SplitTextToLines("two words", "Arial", 11.0, false, false, false, 30.0f);
    EXPECT_EQ(kept.m_GetKeptCount(), 1u);
    EXPECT_EQ(beneath.calls, before + 2);
    EXPECT_EQ(kept.m_SplitTextToLines("two words", "Arial", 11.0, false, false, false, 30.0f).size(),
              beneath.m_SplitTextToLines("two words", "Arial", 11.0, false, false, false, 30.0f).size());
}

} // namespace
