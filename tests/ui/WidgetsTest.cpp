// The leaf widgets: texts and captions, images, rectangles, lines and links.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CClickList.h"
#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/UiRecordingDrawing.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor::ui;
using tarvex_test::TestAction;

// The colour 0x102030 appears as 1056816 in the recorded calls, which write colours in decimal.
TextStyle Style(double size, uint8_t paragraph = 0)
{
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = size;
    style.m_colour = 0x102030;
    style.m_paragraph = paragraph;
    return style;
}

class UiWidgets : public tarvex_test::UiFixture {
public:
    // Draws the root's widgets (after its layout) and answers the calls
    // without the panel's own background and frame.
    std::vector<std::string> DrawWidgets(CppUIMain2& root)
    {
        root.m_Layout(editor);
        tarvex_test::UiRecordingDrawing drawing;
        root.m_Draw(editor, drawing, 0, 1, 0);
        std::vector<std::string> calls = drawing.calls;
        // The toolbar style of MakeRoot records two calls before the widgets' own. The root must
        // have a child by now: an empty root records nothing, and erasing two calls would run past
        // the end.
        calls.erase(calls.begin(), calls.begin() + 2);
        return calls;
    }
};

TEST_F(UiWidgets, OneLineIsCentredAndAParagraphRunsFromTheTop)
{
    struct Case {
        std::string text;
        uint8_t paragraph;
        std::string expected;
    };
    // In the first case 4 x 10 pixels are centred in 100 x 50, so the middle is (50,25). In the
    // second the measurer counts six bytes, the line break included, and one line of 10: 47 to 53
    // across and a top of 20. The bottom is 20 + 768 = 788.
    const Case cases[] = {
        {"abcd", 0, "text abcd at (50,25) size 10 font 1 bold 0 centred 1 colour 1056816"},
        // Two lines: a paragraph as tall as the view, from the text's top.
        {"ab\r\ncd", 0, "textInRect ab\r\ncd (47,20)(53,788) colour 1056816"},
        // The paragraph flag: the parent's whole content, whatever the text.
        {"ab", 1, "textInRect ab (0,0)(100,768) colour 1056816"},
    };
    for (const Case& c : cases) {
        auto root = MakeRoot(100, 50, 1, 1);
        auto text = std::make_shared<CppUIText2>(root->m_root.get(), c.text, Style(10, c.paragraph), 0, 0);
        root->m_root->m_children.push_back(text);
        EXPECT_EQ(DrawWidgets(*root), std::vector<std::string>{c.expected}) << c.text;
    }
    // An empty text draws nothing.
    auto root = MakeRoot(100, 50, 1, 1);
    root->m_root->m_children.push_back(std::make_shared<CppUIText2>(root->m_root.get(), "", Style(10), 0, 0));
    // An empty list here means that just the two panel calls were recorded, so the empty text
    // added none.
    EXPECT_TRUE(DrawWidgets(*root).empty());
}

TEST_F(UiWidgets, ParagraphTakesTheContentSizeAndALineItsMeasure)
{
    CppUIText2 line(nullptr, "abcdef", Style(20), 0, 0);
    // The size of 20 makes a byte 2 pixels wide, so six bytes give 12 and the line is 20 high; the
    // content rectangle plays no part.
    EXPECT_EQ(line.m_GetSize(editor, CMRect(0, 0, 300, 200), editor.m_GetTextMeasurer()), (CppUISize{12, 20}));
    CppUIText2 paragraph(nullptr, "abcdef", Style(20, 1), 0, 0);
    // The paragraph takes the content's extent and not its far corner: 300 - 10 = 290 and 200 - 10
    // = 190.
    EXPECT_EQ(paragraph.m_GetSize(editor, CMRect(10, 10, 300, 200), editor.m_GetTextMeasurer()),
              (CppUISize{290, 190}));
}

TEST_F(UiWidgets, CaptionsTurnToTheDisabledColourAndUnderlineWhileHovered)
{
    struct Case {
        bool enabled;
        bool hovered;
        std::string expected;
    };
    // The disabled colour 12632256 is 0xC0C0C0 and takes the place of the style's own colour;
    // hovering keeps the colour and adds the underline.
    const Case cases[] = {
        {true, false, "text Go at (50,25) size 10 font 1 bold 0 centred 1 colour 1056816"},
        {false, false, "text Go at (50,25) size 10 font 1 bold 0 centred 1 colour 12632256"},
        {true, true, "text Go at (50,25) size 10 font 1 bold 0 centred 1 colour 1056816 underlined"},
    };
    for (const Case& c : cases) {
        auto root = MakeRoot(100, 50, 1, 1);
        auto action = std::make_shared<TestAction>();
        action->enabled = c.enabled;
        auto link = std::make_shared<CppUIHyperlink2>(root->m_root.get(), "Go", Style(10), 0, 0, action, "");
        root->m_root->m_children.push_back(link);
        // Has to be set before the draw, which works out the hover from it. The caption is 2 x 10
        // pixels around (50,25), so that point hits it, and (900,900) lies outside the panel.
        editor.m_pointerEvents.m_currentPixel = c.hovered ? CMPoint(50, 25) : CMPoint(900, 900);
        EXPECT_EQ(DrawWidgets(*root), std::vector<std::string>{c.expected}) << c.enabled << c.hovered;
        // Drawing also records the hovered widget in the UI object, through a weak reference that
        // does not keep the link alive.
        EXPECT_EQ(ui->m_hoveredElement.lock() == link, c.hovered);
    }
}

// A container that reports itself disabled (as a greyed row of a dialog).
class DisabledContainer : public CppUIContainer {
public:
    using CppUIContainer::CppUIContainer;
    // Answers false with no action behind it, which separates a disabled parent from a disabled
    // clickable in the test below.
    bool m_IsEnabled(CQVRBaseApp_Edit&) override { return false; }
};

TEST_F(UiWidgets, ImagesAreGreyedWhileTheirClickableOrParentIsDisabled)
{
    struct Case {
        bool clickable;
        bool enabled;
        bool greyed;
    };
    // Greyed is the opposite of enabled in all four cases, whichever kind of parent holds the
    // image.
    const Case cases[] = {{true, true, false}, {true, false, true}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        auto root = MakeRoot(100, 50, 1, 1);
        std::shared_ptr<CppUIContainer> parent;
        // A clickable is disabled through its action and a plain container through its override,
        // so the image has to ask its parent and cannot rely on an action being there.
        if (c.clickable) {
            auto action = std::make_shared<TestAction>();
            action->enabled = c.enabled;
            parent = std::make_shared<CppUIClickableElement2>(root->m_root.get(), action, "", 40, 20, 1, 1,
                                                              CMRect());
        } else if (c.enabled) {
            parent = std::make_shared<CppUIContainer>(root->m_root.get(), root->m_root.get(), 1, 1, 40, 20, CMRect());
        } else {
            parent = std::make_shared<DisabledContainer>(root->m_root.get(), root->m_root.get(), 1, 1, 40, 20,
                                                         CMRect());
        }
        root->m_root->m_children.push_back(parent);
        auto image = std::make_shared<CppUIImage2>(parent.get(), "tick.png", 12, 12, 1, 1);
        parent->m_children.push_back(image);
        const std::string expected = std::string("imageByName tick.png (0,0)(12,12) fit 1 greyed ") +
                                     (c.greyed ? "1" : "0");
        EXPECT_EQ(DrawWidgets(*root), std::vector<std::string>{expected}) << c.clickable << c.enabled;
    }
    // A name that is a path is never opened.
    auto root = MakeRoot(100, 50, 1, 1);
    auto image = std::make_shared<CppUIImage2>(root->m_root.get(), "../secret.png", 12, 12, 1, 1);
    root->m_root->m_children.push_back(image);
    EXPECT_TRUE(DrawWidgets(*root).empty());
}

TEST_F(UiWidgets, RectanglesLieRelativeToTheirParentsContent)
{
    struct Case {
        CMRect rect;
        CMRect padding;
        bool exactFill;
        CMRect expected;
    };
    const CMRect content(100, 100, 300, 200);
    // The rectangle is moved by the content's corner and then shrunk by the padding, given as
    // left, top, right, bottom. In the second case 110 to 160 becomes 111 to 157, and 105 to 125
    // becomes 107 to 121. In the third the content's width of 200 starts from 110, so the right
    // edge is 310, beyond the content.
    const Case cases[] = {
        {CMRect(10, 5, 60, 25), CMRect(), false, CMRect(110, 105, 160, 125)},
        {CMRect(10, 5, 60, 25), CMRect(1, 2, 3, 4), false, CMRect(111, 107, 157, 121)},
        // A zero width or height takes the content's.
        {CMRect(10, 5, 10, 25), CMRect(), false, CMRect(110, 105, 310, 125)},
        {CMRect(), CMRect(4, 4, 4, 4), false, CMRect(104, 104, 296, 196)},
        {CMRect(), CMRect(4, 4, 4, 4), true, CMRect(100, 100, 300, 200)},
    };
    for (const Case& c : cases) {
        CppUIRectangle rectangle(nullptr, c.rect, 0, 1.0, 0, 0, false, c.padding, 0);
        // Set after construction, as the constructor does not take it. It makes a filling
        // rectangle ignore its padding.
        rectangle.m_exactFill = c.exactFill;
        EXPECT_EQ(rectangle.m_CalcRect(editor, content, nullptr), c.expected);
    }
    CppUIRectangle sized(nullptr, CMRect(0, 0, 50, 20), 0, 1.0, 0, 0, false, CMRect(1, 2, 3, 4), 0);
    // A sized rectangle counts from the corner of the given area: the right edge is 10 + 50 - 3 =
    // 57 and the bottom 10 + 20 - 4 = 26.
    EXPECT_EQ(sized.m_GetContentRect(CMRect(10, 10, 200, 200)), CMRect(11, 12, 57, 26));
    CppUIRectangle filling(nullptr, CMRect(), 0, 1.0, 0, 0, false, CMRect(1, 2, 3, 4), 0);
    // An empty rectangle fills the given area, so the padding comes off the far corner: 200 - 3 =
    // 197 and 200 - 4 = 196.
    EXPECT_EQ(filling.m_GetContentRect(CMRect(10, 10, 200, 200)), CMRect(11, 12, 197, 196));
}

TEST_F(UiWidgets, RectanglesFillOpaqueUnlessShadowed)
{
    struct Case {
        bool shadow;
        int32_t corners;
        int32_t border;
        std::vector<std::string> expected;
    };
    // Each rectangle is made with an opacity of 0.5, but only the shadowed one is drawn with it;
    // the others are drawn with 1. Corners above 0 select the rounded calls, and a border above 0
    // adds a frame after the fill.
    const Case cases[] = {
        {false, 0, 0, {"fillRectangle colour 255 (0,0)(50,20) opacity 1"}},
        {true, 3, 0, {"shadowRoundRect colour 255 (0,0)(50,20) opacity 0.5 corners 1"}},
        {false, 2, 2,
         {"fillRoundRect colour 255 (0,0)(50,20) opacity 1 corners 2",
          "drawRoundRect colour 65280 (0,0)(50,20) width 2 corners 2"}},
        {false, 0, 1,
         {"fillRectangle colour 255 (0,0)(50,20) opacity 1",
          "drawRectangle colour 65280 (0,0)(50,20) dash 0 width 1"}},
    };
    for (const Case& c : cases) {
        auto root = MakeRoot(100, 50, 1, 1);
        root->m_root->m_children.push_back(std::make_shared<CppUIRectangle>(
            root->m_root.get(), CMRect(0, 0, 50, 20), 0xFF, 0.5, 0x00FF00, c.border, c.shadow, CMRect(), c.corners));
        EXPECT_EQ(DrawWidgets(*root), c.expected);
    }
    // Direction 1 is drawn with vertical 0; both 0 and 2 are drawn with vertical 1.
    for (int32_t direction : {0, 1, 2}) {
        auto root = MakeRoot(100, 50, 1, 1);
        root->m_root->m_children.push_back(std::make_shared<CppUIGradientRectangle>(
            root->m_root.get(), CMRect(0, 0, 50, 20), 0xFF, 0xFF00, direction, CMRect()));
        EXPECT_EQ(DrawWidgets(*root),
                  std::vector<std::string>{std::string("rectGradient 255 65280 (0,0)(50,20) vertical ") +
                                           (direction == 1 ? "0" : "1")});
    }
}

TEST_F(UiWidgets, LinesRunAlongTheLongerSide)
{
    struct Case {
        CMRect parent;
        std::string expected;
    };
    // The wider parent gives a horizontal line and the taller one a vertical line. With equal
    // sides, as in 10 x 10, the line is vertical.
    const Case cases[] = {
        {CMRect(0, 0, 200, 1), "line (0,0)-(200,0) colour 255 dash 0 width 0"},
        {CMRect(0, 0, 1, 40), "line (0,0)-(0,40) colour 255 dash 0 width 0"},
        {CMRect(0, 0, 10, 10), "line (0,0)-(0,10) colour 255 dash 0 width 0"},
    };
    for (const Case& c : cases) {
        auto root = MakeRoot(c.parent.m_right, c.parent.m_bottom, 1, 1);
        // The empty rectangle makes the line take the size of the root, which is how the parent's
        // shape reaches it.
        root->m_root->m_children.push_back(std::make_shared<CppUILine>(root->m_root.get(), CMRect(), 0xFF, 0));
        EXPECT_EQ(DrawWidgets(*root), std::vector<std::string>{c.expected});
    }
    CppUILine placed(nullptr, CMRect(5, 6, 5, 7), 0, 1);
    // A zero width takes the content's 200, so the line runs from 105 to 305; the height of 1 is
    // kept, which gives 106 to 107.
    EXPECT_EQ(placed.m_CalcRect(editor, CMRect(100, 100, 300, 200), nullptr), CMRect(105, 106, 305, 107));
}

TEST_F(UiWidgets, LinkIsAsLargeAsItsTextAndItsTargetGrowsByTheMargin)
{
    auto root = MakeRoot(300, 100, 1, 1);
    auto action = std::make_shared<TestAction>();
    auto link = std::make_shared<CppUIHyperlink2>(root->m_root.get(), "More", Style(20), 1, 1, action, "M");
    link->m_margins = CMRect(10, 10, 0, 0);
    // The caption has the same margins as the link, yet the link's rectangle starts at 10 and is 8
    // wide, so they are not counted twice.
    link->m_caption->m_margins = CMRect(10, 10, 0, 0);
    link->m_verticalHitMargin = 6;
    link->m_name = "more";
    root->m_root->m_children.push_back(link);
    root->m_Layout(editor);
    // Four bytes of 2 pixels and a line of 20, placed at the margin of 10, reach to 18 and 30.
    EXPECT_EQ(root->m_GetElementRect(link.get()), CMRect(10, 10, 18, 30));
    EXPECT_EQ(link->GetRect(editor, CMPoint()), CMRect(10, 10, 18, 30));
    EXPECT_EQ(root->m_FindByName("more"), link.get());
    EXPECT_EQ(root->m_root->m_FindText("More"), link->m_caption.get());
    Tarvex::editor::CClickList list;
    root->m_AddClickItems(editor, list);
    // The panel's own target, then the link's.
    ASSERT_EQ(list.m_GetItems().size(), 2U);
    // The hit margin of 6 widens the target upwards and downwards, from 10 to 4 and from 30 to 36.
    // The sides stay as they are, and so does the element's own rectangle checked above.
    EXPECT_EQ(list.m_GetItems()[1]->m_GetRect(CQVRMapping()), CMRect(10, 4, 18, 36));
    // Asked at any point, the link answers its own rectangle.
    EXPECT_EQ(link->GetRectAt(editor, CMPoint(200, 90)), CMRect(10, 10, 18, 30));
}

} // namespace
