// The toolbar base: kinds, the outline round a toolbar and its chain of open
// sub-toolbars, toggling, the bridge and the pointer tracking that closes a
// sub-toolbar, the main row, separators and the growth of kind 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CRealPoint.h"
#include "core/ClipperBridge.h"
#include "editor/CClickList.h"
#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/UiRecordingDrawing.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIToolbar.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor::ui;

// Lists the corners in the order given and does not repeat the first one at the end. SameRing
// compares sizes, so expected rings must follow that convention.
std::vector<CRealPoint> Ring(std::initializer_list<std::pair<double, double>> points)
{
    std::vector<CRealPoint> ring;
    for (const auto& [x, y] : points)
        ring.emplace_back(x, y);
    return ring;
}

// The same closed ring, from any start and in either direction.
bool SameRing(std::vector<CRealPoint> actual, const std::vector<CRealPoint>& expected)
{
    // The corner count is part of the comparison: an extra point on a straight edge or a repeated
    // closing point makes the rings differ, even if they enclose the same area.
    if (actual.size() != expected.size())
        return false;
    // The first pass tries the ring as it came, the second tries it reversed. Two empty rings do
    // not match, because with no starting point to try the inner loop is skipped.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t shift = 0; shift < actual.size(); ++shift) {
            bool same = true;
            for (std::size_t i = 0; i < actual.size() && same; ++i) {
                // The index wraps round, so a shift of 3 on four corners compares 3, 0, 1, 2 with
                // the expected 0, 1, 2, 3. Coordinates must be exactly equal, with no tolerance.
                const CRealPoint& a = actual[(i + shift) % actual.size()];
                same = a.m_x == expected[i].m_x && a.m_y == expected[i].m_y;
            }
            if (same)
                return true;
        }
        std::reverse(actual.begin(), actual.end());
    }
    return false;
}

// For failure messages. The cast drops fractions, so two rings that differ by less than a pixel
// can print alike and still fail SameRing.
std::string RingText(const std::vector<CRealPoint>& ring)
{
    std::string text;
    for (const CRealPoint& p : ring) {
        text += '(';
        text += std::to_string(static_cast<int>(p.m_x));
        text += ',';
        text += std::to_string(static_cast<int>(p.m_y));
        text += ')';
    }
    return text;
}

// A sub-toolbar as the concrete ones are made: its size, alignment (3, 4)
// and a main row with one toolbar button (40 x 40, 10 pixels in).
class TestSubToolbar : public CppUISubToolbar {
public:
    TestSubToolbar(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener, const std::string& name,
                   int32_t width, int32_t height)
        : CppUISubToolbar(app, opener, name, width, height, 3, 4)
    {
        // The button is told that this sub-toolbar contains it, which lets it serve as the opener
        // of a further one. With the sub-toolbar at (100, 60), the margins put it at (110, 70,
        // 150, 110).
        button = m_AddMainRow(app)->m_AddToolbarButton(this, "inner", CppUIButtonStyle(), 40, 40, 1, 1, nullptr, "");
        button->m_margins = CMRect(10, 10, 0, 0);
    }
    std::shared_ptr<UIToolbarButton> button;
};

// The opener field follows the latest MakeToolbar call. A test that makes a second toolbar loses
// the first one's opener unless it keeps its own pointer.
class UiToolbar : public tarvex_test::UiFixture {
public:
    // A kind-0 toolbar of 800 x 60 at the view's top left with one button
    // (40 x 60, from x = 260) in its main row.
    std::shared_ptr<CppUIToolbar> MakeToolbar(int32_t kind = 0, int32_t width = 800)
    {
        CppUIStyle style;
        GetToolbarStyle(style);
        auto toolbar = std::make_shared<CppUIToolbar>(editor, "tt", width, 60, 1, 1, style, kind);
        opener = toolbar->m_AddMainRow(editor)->m_AddToolbarButton(toolbar.get(), "opener", CppUIButtonStyle(), 40, 60,
                                                                   1, 0, nullptr, "");
        // The left margin of 260 puts the button's middle at x = 280, the number from which the
        // sub-toolbar positions in these tests follow: 280 - 180 = 100 to 280 + 180 = 460.
        opener->m_margins = CMRect(260, 0, 0, 0);
        return toolbar;
    }

    // Opens a 360 x 300 sub-toolbar under the opener: (100, 60, 460, 360).
    std::shared_ptr<TestSubToolbar> OpenSub(CppUIToolbar& toolbar, const std::shared_ptr<CppUIElement2>& from,
                                            const std::string& name = "A", int32_t width = 360, int32_t height = 300)
    {
        // The new sub-toolbar is returned whether or not the toggle kept it. Where the name is
        // already open, ask m_GetSubToolbar which one remains. Its rectangle is read after the
        // next m_Layout.
        auto sub = std::make_shared<TestSubToolbar>(editor, from, name, width, height);
        toolbar.m_ToggleSubToolbar(editor, sub);
        return sub;
    }

    // The toolbar laid out with the sub-toolbar open under its opener.
    std::pair<std::shared_ptr<CppUIToolbar>, std::shared_ptr<TestSubToolbar>> LaidOutWithSubOpen()
    {
        // Order matters: the first layout gives the opener its rectangle, and the second places
        // the sub-toolbar under it and takes it into the outline.
        auto toolbar = MakeToolbar();
        toolbar->m_Layout(editor);
        auto sub = OpenSub(*toolbar, opener);
        toolbar->m_Layout(editor);
        return {toolbar, sub};
    }

    // A strong reference that keeps the button alive when its row is removed. Two tests depend on
    // this: one moves the button to a new row, the other lets go of it on purpose.
    std::shared_ptr<UIToolbarButton> opener;
};

TEST_F(UiToolbar, OutlineIsTheFrameAloneOrOnePolygonRoundTheChain)
{
    auto toolbar = MakeToolbar();
    toolbar->m_Layout(editor);
    ASSERT_EQ(toolbar->m_root->m_screenRect, CMRect(0, 0, 800, 60));
    ASSERT_EQ(toolbar->m_GetElementRect(opener.get()), CMRect(260, 0, 300, 60));
    // Top-left, top-right, bottom-right, bottom-left, in that order.
    const auto frameOnly = Ring({{-1, -1}, {800, -1}, {800, 60}, {-1, 60}});
    // The frame reaches one pixel out at the left and top, hence -1, while 800 and 60 are the
    // rectangle's right and bottom edges, which already lie just outside its pixels.
    const auto& outline = toolbar->m_GetOutlinePoints();
    ASSERT_EQ(outline.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        // Compared index by index, not with SameRing: for a lone toolbar the starting corner and
        // the direction are fixed as well.
        EXPECT_EQ(outline[i].m_x, frameOnly[i].m_x) << i;
        EXPECT_EQ(outline[i].m_y, frameOnly[i].m_y) << i;
    }

    auto sub = OpenSub(*toolbar, opener);
    toolbar->m_Layout(editor);
    ASSERT_EQ(sub->m_root->m_screenRect, CMRect(100, 60, 460, 360));
    // The sub-toolbar's frame is (99, 59) to (460, 360), so it overlaps the toolbar's frame in the
    // strip from y = 59 to 60 and the two unite. The toolbar's bottom edge is cut at x = 460 and x
    // = 99, which makes eight corners.
    const auto united = Ring({{-1, -1}, {800, -1}, {800, 60}, {460, 60}, {460, 360}, {99, 360}, {99, 60}, {-1, 60}});
    EXPECT_TRUE(SameRing(toolbar->m_GetOutlinePoints(), united)) << RingText(toolbar->m_GetOutlinePoints());
    // A sub-toolbar keeps no outline of its own.
    EXPECT_TRUE(sub->m_GetOutlinePoints().empty());
}

TEST_F(UiToolbar, DegenerateFramesLeaveTheToolbarsOwnFrameAsOutline)
{
    auto [toolbar, sub] = LaidOutWithSubOpen();
    // Frames one pixel square unite to nothing once cleaned.
    toolbar->m_root->m_screenRect = CMRect(10, 10, 10, 10);
    // Both rectangles are set by hand with no layout afterwards. Each is empty, and its frame, one
    // pixel out at left and top, becomes (9, 9) to (10, 10).
    sub->m_root->m_screenRect = CMRect(10, 10, 10, 10);
    const auto frame = Ring({{9, 9}, {10, 9}, {10, 10}, {9, 10}});
    // Checks the premise: the cleaned union must hold no real polygon, or the expectation below
    // would not exercise the fallback.
    for (const auto& polygon : UnionRealPolygonsCleaned({frame, frame}, 1415.0))
        ASSERT_LT(polygon.size(), 3U);
    // m_GetOutline has to work from the rectangles as they stand now. The answer is the toolbar's
    // own four corners, not an empty ring.
    EXPECT_TRUE(SameRing(toolbar->m_GetOutline(), Ring({{9, 9}, {10, 9}, {10, 10}, {9, 10}})))
        << RingText(toolbar->m_GetOutline());
}

TEST_F(UiToolbar, KindDecidesFrameRectangleOutlineAndFrame)
{
    struct Case {
        int32_t kind;
        CMRect frame;
        bool outline;
        int rectangles;
        int polygons;
    };
    // Kind 0 keeps an outline and draws it as one polygon. Kinds 1 and 2 keep none and draw a
    // rectangle, and kind 2 differs from kind 1 in that its frame does not reach out to -1.
    const Case cases[] = {
        {0, CMRect(-1, -1, 800, 60), true, 0, 1},
        {1, CMRect(-1, -1, 800, 60), false, 1, 0},
        {2, CMRect(0, 0, 800, 60), false, 1, 0},
    };
    for (const Case& c : cases) {
        auto toolbar = MakeToolbar(c.kind);
        toolbar->m_Layout(editor);
        EXPECT_EQ(toolbar->m_GetFrameRect(), c.frame) << c.kind;
        EXPECT_EQ(!toolbar->m_GetOutlinePoints().empty(), c.outline) << c.kind;
        tarvex_test::UiRecordingDrawing drawing;
        toolbar->m_Draw(editor, drawing, 0, 1, 0);
        // Counts the recorded calls that begin with the prefix: rfind with position 0 can match at
        // the very start and nowhere else.
        const auto count = [&](const std::string& prefix) {
            return std::count_if(drawing.calls.begin(), drawing.calls.end(),
                                 [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(count("drawRectangle"), c.rectangles) << c.kind;
        EXPECT_EQ(count("drawPolygon"), c.polygons) << c.kind;
        if (c.polygons != 0) {
            // The number after the call's name is the corner count. The space behind it keeps a
            // count such as 40 from passing as 4.
            EXPECT_EQ(drawing.calls.back().rfind("drawPolygon 4 ", 0), 0U) << drawing.calls.back();
        }
    }
}

TEST_F(UiToolbar, OutlineIsDrawnLastOverTheChainAndSubToolbarsDrawNoFrame)
{
    auto toolbar = MakeToolbar();
    toolbar->m_Layout(editor);
    OpenSub(*toolbar, opener);
    toolbar->m_Layout(editor);
    tarvex_test::UiRecordingDrawing drawing;
    toolbar->m_Draw(editor, drawing, 0, 1, 0);
    ASSERT_FALSE(drawing.calls.empty());
    // Eight is the corner count of the toolbar and sub-toolbar united, so one polygon goes round
    // both.
    EXPECT_EQ(drawing.calls.back().rfind("drawPolygon 8 ", 0), 0U) << drawing.calls.back();
    // A toolbar of kind 1 draws a rectangle when it stands alone. The sub-toolbar is of kind 1
    // too, yet as part of the chain it must add none.
    EXPECT_EQ(std::count_if(drawing.calls.begin(), drawing.calls.end(),
                            [](const std::string& call) { return call.rfind("drawRectangle", 0) == 0; }),
              0);
    // The sub-toolbar's background panel is drawn after the toolbar's.
    const auto subPanel = std::find_if(drawing.calls.begin(), drawing.calls.end(), [](const std::string& call) {
        return call.find("(100,60)(460,360)") != std::string::npos;
    });
    EXPECT_NE(subPanel, drawing.calls.end());
}

TEST_F(UiToolbar, TogglingKeepsOrClosesBySameNameAndModeFlag)
{
    struct Case {
        bool touch;
        std::string second;
        // "first", "second" or "none" stays open.
        std::string open;
    };
    // The same name asked for again keeps the open sub-toolbar in pointer mode, where hovering
    // repeats the request, and closes it in touch mode, where a second tap means close. Another
    // name replaces it in both modes.
    const Case cases[] = {{false, "A", "first"}, {true, "A", "none"}, {false, "B", "second"}, {true, "B", "second"}};
    for (const Case& c : cases) {
        editor.m_touchMode = c.touch;
        auto toolbar = MakeToolbar();
        toolbar->m_Layout(editor);
        editor.m_pendingRepaint = {};
        auto first = OpenSub(*toolbar, opener, "A");
        EXPECT_TRUE(editor.m_pendingRepaint.m_full);
        EXPECT_EQ(toolbar->m_GetSubToolbar(), first);
        // Cleared between the two toggles, so that the flag read below belongs to the second. A
        // full repaint is expected there even where the first sub-toolbar stays.
        editor.m_pendingRepaint = {};
        auto second = OpenSub(*toolbar, opener, c.second);
        EXPECT_TRUE(editor.m_pendingRepaint.m_full);
        // Both objects may carry the name A, so the result is told by identity: the pointer must
        // be that of the object first opened, not of its equal.
        const std::shared_ptr<CppUIToolbar> expected = c.open == "first" ? std::shared_ptr<CppUIToolbar>(first)
            : c.open == "second"                                         ? std::shared_ptr<CppUIToolbar>(second)
                                                                         : nullptr;
        EXPECT_EQ(toolbar->m_GetSubToolbar(), expected) << c.touch << c.second;
    }
}

TEST_F(UiToolbar, BridgeJoinsTheOpenersMiddleToTheNearEdge)
{
    struct Case {
        std::string where;
        CMRect sub;
        CMRect opener;
        std::vector<CMPoint> bridge;
    };
    // The bridge starts at half the opener's height, (0 + 60) / 2 = 30 or (700 + 760) / 2 = 730,
    // and widens to the full near edge of the sub-toolbar. When the sub-toolbar spans the opener's
    // height or lies level with it, there is no near edge and the bridge is empty. The order of
    // the corners is compared too.
    const Case cases[] = {
        {"below",
         CMRect(100, 60, 460, 360),
         CMRect(260, 0, 300, 60),
         {CMPoint(260, 30), CMPoint(300, 30), CMPoint(460, 60), CMPoint(100, 60)}},
        {"above",
         CMRect(100, 400, 460, 701),
         CMRect(260, 700, 300, 760),
         {CMPoint(100, 701), CMPoint(460, 701), CMPoint(300, 730), CMPoint(260, 730)}},
        {"across", CMRect(100, -10, 460, 800), CMRect(260, 0, 300, 60), {}},
        {"level", CMRect(100, 0, 460, 60), CMRect(260, 0, 300, 60), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSubToolbarBridge(c.sub, c.opener), c.bridge) << c.where;
}

TEST_F(UiToolbar, PointerKeepsTheSubToolbarOverItsOpenerTheBridgeAndItself)
{
    struct Case {
        CMPoint point;
        bool stays;
    };
    // The bridge's sides run from (260, 30) to (100, 60) and from (300, 30) to (460, 60). At y =
    // 55 the left side is at about 127, so 200 is inside; at y = 40 it is at about 207, so 200 is
    // outside. At y = 35 the right side is at about 327, which admits 320 and refuses 340.
    const Case cases[] = {
        {CMPoint(280, 30), true},   // the opener's middle
        {CMPoint(280, 59), true},   // straight down, still on the opener
        {CMPoint(200, 55), true},   // on a slant inside the bridge
        {CMPoint(320, 35), true},   // inside the bridge, right of the opener
        {CMPoint(459, 359), true},  // the sub-toolbar's last pixel
        {CMPoint(200, 40), false},  // sideways between the two, left
        {CMPoint(340, 35), false},  // sideways between the two, right
        {CMPoint(460, 200), false}, // its right edge is outside
        {CMPoint(500, 500), false},
    };
    for (const Case& c : cases) {
        // Built anew for each point, because tracking a point outside closes the sub-toolbar and
        // would spoil the next row.
        auto [toolbar, sub] = LaidOutWithSubOpen();
        EXPECT_EQ(toolbar->m_ContainsPoint(c.point), c.stays) << c.point.m_x << "," << c.point.m_y;
        editor.m_pendingRepaint = {};
        // The result tells whether something was closed, and a full repaint is asked for in just
        // those cases. A pointer that stays inside costs no redraw.
        EXPECT_EQ(toolbar->m_TrackPointer(editor, c.point), !c.stays);
        EXPECT_EQ(toolbar->m_GetSubToolbar() != nullptr, c.stays) << c.point.m_x << "," << c.point.m_y;
        EXPECT_EQ(editor.m_pendingRepaint.m_full, !c.stays);
    }
    // Nothing open: nothing contains the point and nothing closes.
    auto toolbar = MakeToolbar();
    toolbar->m_Layout(editor);
    // The point lies on the opener itself. m_ContainsPoint speaks of what holds an open
    // sub-toolbar, not of the toolbar's own area.
    EXPECT_FALSE(toolbar->m_ContainsPoint(CMPoint(280, 30)));
    EXPECT_FALSE(toolbar->m_TrackPointer(editor, CMPoint(280, 30)));
}

TEST_F(UiToolbar, OpenerFollowsEachNewLayoutAndPlacement)
{
    auto toolbar = MakeToolbar();
    toolbar->m_Layout(editor);
    OpenSub(*toolbar, opener);
    toolbar->m_Layout(editor);
    // At y = 5 the point is above the bridge, which begins at y = 30, and above the sub-toolbar,
    // so the opener's rectangle alone can hold it. The later points at y = 5 rest on the same
    // fact.
    EXPECT_TRUE(toolbar->m_ContainsPoint(CMPoint(265, 5)));
    // The opener moves: its old place no longer holds the sub-toolbar.
    opener->m_margins = CMRect(500, 0, 0, 0);
    toolbar->m_ClearLayout();
    // This drops the old row. The button outlives it through the fixture's pointer, and the open
    // sub-toolbar can still find its opener.
    toolbar->m_root->m_children.clear();
    auto moved = toolbar->m_AddMainRow(editor);
    moved->m_children.push_back(opener);
    // The button is put into the row by hand, so its parent has to be set by hand as well;
    // otherwise it would still refer to the row just removed.
    opener->m_parent = moved.get();
    toolbar->m_Layout(editor);
    ASSERT_EQ(toolbar->m_GetElementRect(opener.get()), CMRect(500, 0, 540, 60));
    EXPECT_FALSE(toolbar->m_ContainsPoint(CMPoint(265, 5)));
    EXPECT_TRUE(toolbar->m_ContainsPoint(CMPoint(505, 5)));
    // The whole toolbar placed elsewhere (the view grew): so is the opener.
    editor.m_clientRect = CMRect(0, 0, 1024, 768);
    toolbar->m_root->m_horizontalMode = 2;
    toolbar->m_Layout(editor);
    // The toolbar now sits at the right of the 1024 pixel view: 1024 - 800 = 224, and 224 + 500 =
    // 724.
    ASSERT_EQ(toolbar->m_GetElementRect(opener.get()), CMRect(724, 0, 764, 60));
    EXPECT_FALSE(toolbar->m_ContainsPoint(CMPoint(505, 5)));
    EXPECT_TRUE(toolbar->m_ContainsPoint(CMPoint(730, 5)));
}

TEST_F(UiToolbar, DeepestSubToolbarClosesFirst)
{
    auto toolbar = MakeToolbar();
    toolbar->m_Layout(editor);
    auto first = OpenSub(*toolbar, opener, "A");
    toolbar->m_Layout(editor);
    // From the first sub-toolbar's button (110, 70, 150, 110): (80, 110, 180, 210).
    auto second = OpenSub(*first, first->button, "B", 100, 100);
    toolbar->m_Layout(editor);
    ASSERT_EQ(first->m_GetElementRect(first->button.get()), CMRect(110, 70, 150, 110));
    // Centred under the inner button: its middle is x = 130, so 100 pixels of width run from 80 to
    // 180, starting at the button's bottom edge, 110.
    ASSERT_EQ(second->m_root->m_screenRect, CMRect(80, 110, 180, 210));
    // The outline runs round the whole chain.
    EXPECT_GT(toolbar->m_GetOutlinePoints().size(), 8U) << RingText(toolbar->m_GetOutlinePoints());

    // On the second one: both stay.
    EXPECT_FALSE(toolbar->m_TrackPointer(editor, CMPoint(90, 200)));
    // x = 90 is outside the first sub-toolbar, so the first stays open solely because the one it
    // opened holds the pointer.
    EXPECT_EQ(first->m_GetSubToolbar(), second);
    // In the first, off the second and its bridge: only the second closes.
    EXPECT_TRUE(toolbar->m_TrackPointer(editor, CMPoint(400, 300)));
    // A single call closed one level although the chain had two: the first sub-toolbar contains
    // (400, 300) and remains.
    EXPECT_EQ(toolbar->m_GetSubToolbar(), first);
    EXPECT_EQ(first->m_GetSubToolbar(), nullptr);
    // Off everything: the first closes too.
    EXPECT_TRUE(toolbar->m_TrackPointer(editor, CMPoint(700, 500)));
    EXPECT_EQ(toolbar->m_GetSubToolbar(), nullptr);

    // A deeper sub-toolbar holds the whole chain open, whatever lies between.
    first = OpenSub(*toolbar, opener, "A");
    toolbar->m_Layout(editor);
    second = OpenSub(*first, first->button, "B", 100, 100);
    toolbar->m_Layout(editor);
    // Moved by hand, with no new layout, to a place that touches neither the toolbar, the first
    // sub-toolbar nor a bridge. The point asked for next can be held by this rectangle alone.
    second->m_root->m_screenRect = CMRect(600, 600, 700, 700);
    EXPECT_TRUE(toolbar->m_ContainsPoint(CMPoint(650, 650)));
}

TEST_F(UiToolbar, SubToolbarWhoseOpenerIsGoneStaysAndTracksItsOwnRectangle)
{
    auto [toolbar, sub] = LaidOutWithSubOpen();
    // The opener goes (its row is emptied); no new layout.
    toolbar->m_root->m_children.clear();
    // The fixture's pointer is the remaining owner once the row is gone. Without this reset the
    // opener would live on and m_GetOpener would still return it.
    opener.reset();
    // A sub-toolbar does not own its opener, so the pointer expires. The owner of the sub-toolbar
    // is the toolbar, which is why it stays open.
    EXPECT_EQ(sub->m_GetOpener(), nullptr);
    EXPECT_EQ(toolbar->m_GetSubToolbar(), sub);
    EXPECT_TRUE(toolbar->m_ContainsPoint(CMPoint(200, 200)));
    // Where the opener and the bridge were, the sub-toolbar no longer holds.
    EXPECT_FALSE(toolbar->m_ContainsPoint(CMPoint(280, 30)));
    // y = 55 is above the sub-toolbar's top edge at 60. With the opener alive the bridge would
    // contain this point; without it there is no bridge to build.
    EXPECT_FALSE(toolbar->m_ContainsPoint(CMPoint(200, 55)));
}

// The rectangle a toolbar button answers depends on the point it is asked about: an open
// sub-toolbar under that point yields an empty rectangle, and the button's place is unchanged for
// other points.
TEST_F(UiToolbar, ToolbarButtonsAnswerNoRectangleWhereASubToolbarLies)
{
    auto [toolbar, sub] = LaidOutWithSubOpen();
    struct Case {
        CppUIElement2* button;
        CMPoint point;
        CMRect expected;
    };
    const Case cases[] = {
        // The opener, the point on it: its own rectangle.
        {opener.get(), CMPoint(280, 30), CMRect(260, 0, 300, 60)},
        // The opener, the point on the open sub-toolbar: none.
        {opener.get(), CMPoint(200, 200), CMRect()},
        // A button of the sub-toolbar, the point on its sub-toolbar: none.
        {sub->button.get(), CMPoint(200, 200), CMRect()},
        // The same button, the point elsewhere: its own rectangle.
        {sub->button.get(), CMPoint(700, 700), CMRect(110, 70, 150, 110)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.button->GetRect(editor, c.point), c.expected) << c.point.m_x << "," << c.point.m_y;
}

TEST_F(UiToolbar, ChainIsSearchedAndClickedTogether)
{
    auto [toolbar, sub] = LaidOutWithSubOpen();
    // Both searches start at the top toolbar. The name inner exists just in the sub-toolbar, so
    // finding it shows that the search goes down the chain.
    EXPECT_EQ(toolbar->m_FindByName("inner"), sub->button.get());
    EXPECT_EQ(toolbar->m_FindByName("opener"), opener.get());
    Tarvex::editor::CClickList list;
    toolbar->m_AddClickItems(editor, list);
    // The toolbar's panel and the opener first, then the sub-toolbar's
    // panel, its background button and its button.
    ASSERT_EQ(list.m_GetItems().size(), 5U);
    EXPECT_NE(dynamic_cast<const CppUIPanelClickItem*>(list.m_GetItems()[0].get()), nullptr);
    // A cast to a reference throws when the type is wrong, so an item of another kind fails the
    // test here instead of leading to a null pointer.
    EXPECT_EQ(dynamic_cast<const Tarvex::editor::ClickItemPixels&>(*list.m_GetItems()[1]).m_rect,
              CMRect(260, 0, 300, 60));
    EXPECT_NE(dynamic_cast<const CppUIPanelClickItem*>(list.m_GetItems()[2].get()), nullptr);
    EXPECT_EQ(dynamic_cast<const Tarvex::editor::ClickItemPixels&>(*list.m_GetItems()[4]).m_rect,
              CMRect(110, 70, 150, 110));
}

TEST_F(UiToolbar, SubToolbarPaintsItsBackgroundButtonUnderEverything)
{
    auto toolbar = MakeToolbar();
    // No layout is needed: the background button is a child from construction on, made before the
    // main row that TestSubToolbar adds, and is therefore the first child.
    auto sub = OpenSub(*toolbar, opener);
    ASSERT_FALSE(sub->m_root->m_children.empty());
    auto* background = dynamic_cast<CppUIButton*>(sub->m_root->m_children.front().get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->m_look.m_fillColour, sub->m_GetStyle().m_backgroundColour1);
    EXPECT_EQ(background->m_look.m_frameColour, sub->m_GetStyle().m_backgroundColour1);
    // With no frame, full opacity and no action, the button is a plain filled area in the
    // background colour, as large as the sub-toolbar.
    EXPECT_EQ(background->m_look.m_frameWidth, 0);
    EXPECT_EQ(background->m_look.m_opacity, 255);
    // The outer brackets are needed because a macro would take the commas inside the braces as
    // separators between its arguments.
    EXPECT_EQ((CppUISize{background->m_fixedWidth, background->m_fixedHeight}), (CppUISize{360, 300}));
    EXPECT_EQ(background->m_action, nullptr);
    EXPECT_EQ(sub->m_kind, 1);
    EXPECT_EQ(sub->m_root->m_horizontalMode, 3);
    EXPECT_EQ(sub->m_root->m_verticalMode, 4);
}

TEST_F(UiToolbar, MainRowHasTheEdgeMarginSpacerOnOrdinaryToolbarsOnly)
{
    struct Case {
        int32_t kind;
        int32_t layoutMode;
        std::vector<int32_t> rows;
    };
    // The heights are listed from top to bottom, so {8, 0} is an 8 pixel spacer above the main
    // row. On kind 0 the layout modes 3 and 6 have it while 0 and 7 do not; kinds 1 and 2 are
    // tried with modes 4 and 5 and have none.
    const Case cases[] = {{0, 3, {8, 0}}, {0, 0, {0}}, {1, 4, {0}}, {2, 5, {0}}, {0, 6, {8, 0}}, {0, 7, {0}}};
    for (const Case& c : cases) {
        // Set before the main row is added, since the choice of a spacer is made while the row set
        // is built.
        editor.m_layoutMode = c.layoutMode;
        CppUIStyle style;
        GetToolbarStyle(style);
        CppUIToolbar toolbar(editor, "t", 800, 60, 1, 1, style, c.kind);
        auto row = toolbar.m_AddMainRow(editor);
        auto* rows = dynamic_cast<CppUIRowSet*>(toolbar.m_root->m_children.back().get());
        ASSERT_NE(rows, nullptr);
        std::vector<int32_t> heights;
        for (const auto& each : rows->m_rows)
            heights.push_back(each->m_height);
        EXPECT_EQ(heights, c.rows) << c.kind << " " << c.layoutMode;
        // The row handed back is the last one, below the spacer if there is one. Callers add their
        // buttons to it and need not know about the spacer.
        EXPECT_EQ(rows->m_rows.back(), row);
    }
}

TEST_F(UiToolbar, SeparatorColumnIsAOnePixelGreyLineShortAtBothEnds)
{
    auto toolbar = MakeToolbar();
    auto columns = toolbar->m_root->m_AddColumnSet();
    columns->m_AddColumn(100);
    toolbar->m_AddSeparatorColumn(*columns);
    columns->m_AddColumn(100);
    // The separator is a column of its own between its neighbours, so it shifts the index of those
    // added after it.
    ASSERT_EQ(columns->m_columns.size(), 3U);
    const auto& separator = columns->m_columns[1];
    EXPECT_EQ(separator->m_width, 1);
    // The padding of 8 at top and bottom is what shortens the line; the line element itself knows
    // nothing of it.
    EXPECT_EQ(separator->m_padding, CMRect(0, 8, 0, 8));
    ASSERT_EQ(separator->m_children.size(), 1U);
    auto* line = dynamic_cast<CppUILine*>(separator->m_children[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_colour, 0x969696);
    EXPECT_EQ(line->m_width, 0);
}

TEST_F(UiToolbar, KindTwoGrowsOnLargeTouchScreensWithTheOption)
{
    struct Case {
        int32_t kind;
        bool touch;
        bool larger;
        double textSize;
        int32_t inset;
    };
    // The text grows from 12 to 18 when kind 2, touch and the option come together. The inset
    // needs kind 2 and touch: 9 without the option, 16 with it. Without touch, the option changes
    // neither.
    const Case cases[] = {
        {2, true, true, 18.0, 16}, {2, true, false, 12.0, 9}, {2, false, true, 12.0, 0},
        {0, true, true, 12.0, 0},  {1, true, true, 12.0, 0},
    };
    for (const Case& c : cases) {
        editor.m_touchMode = c.touch;
        editor.m_featureSwitches[10] = c.larger;
        auto toolbar = MakeToolbar(c.kind);
        EXPECT_EQ(toolbar->m_GetNormalTextStyle().m_size, c.textSize) << c.kind << c.touch << c.larger;
        EXPECT_EQ(toolbar->m_GetLinkTextStyle().m_size, c.textSize) << c.kind << c.touch << c.larger;
        EXPECT_EQ(toolbar->m_GetExtraInset(), c.inset) << c.kind << c.touch << c.larger;
    }
    // A small touch screen keeps the size but has the inset.
    editor.m_touchMode = true;
    editor.m_featureSwitches[10] = true;
    // The view size is the one condition changed from the first row of the table. The text falls
    // back to 12 while the inset stays at 16, so the two follow different rules.
    editor.m_clientRect = CMRect(0, 0, 1000, 700);
    auto small = MakeToolbar(2);
    EXPECT_EQ(small->m_GetNormalTextStyle().m_size, 12.0);
    EXPECT_EQ(small->m_GetExtraInset(), 16);
}

TEST_F(UiToolbar, AddRoomHintIsNotAllowedByTheBase) { EXPECT_FALSE(MakeToolbar()->m_AllowsAddRoomHint()); }

// An editor whose energy view is on or off.
class EnergyViewEditor : public tarvex_test::HeadlessEditor {
public:
    using HeadlessEditor::HeadlessEditor;
    // Answers from a plain field, so the test can choose the view without setting up what the
    // energy view needs.
    bool m_IsEnergyViewOn() override { return energyView; }
    bool energyView = false;
};

TEST(UiToolbarViewSwitch, ImageSwitchesToTheOtherViewInTheLanguage)
{
    struct Case {
        int32_t language;
        bool energyView;
        std::string image;
    };
    const Case cases[] = {
        {0, false, "switch_to_epc_view.png"},
        {0, true, "switch_to_std_view.png"},
        {1, false, "switch_to_epc_view_german.png"},
        {1, true, "switch_to_std_view_german.png"},
    };
    for (const Case& c : cases) {
        tarvex_test::HeadlessOptions options;
        // The language has to be in the options before the editor is constructed, whereas the
        // energy view is a field and may be set afterwards.
        options.language = c.language;
        EnergyViewEditor editor(options);
        editor.energyView = c.energyView;
        EXPECT_EQ(GetEpcViewSwitchImage(editor), c.image) << c.language << c.energyView;
    }
}

// The UI object's role operations over both toolbars.
TEST_F(UiToolbar, RoleClosesTheSubToolbarsThePointerLeftAndAllOnRequest)
{
    auto top = MakeToolbar();
    ui->m_SetTopToolbar(editor, top);
    top->m_Layout(editor);
    // The opener field still belongs to the top toolbar, because the bottom one is built by hand
    // below and keeps its button in rotate.
    OpenSub(*top, opener);
    top->m_Layout(editor);

    CppUIStyle style;
    GetToolbarStyle(style);
    auto bottom = std::make_shared<CppUIToolbar>(editor, "bottom", 800, 60, 1, 2, style, 0);
    auto rotate = bottom->m_AddMainRow(editor)->m_AddToolbarButton(bottom.get(), "rotate", CppUIButtonStyle(), 40, 60,
                                                                   1, 0, nullptr, "");
    rotate->m_margins = CMRect(260, 0, 0, 0);
    ui->m_SetBottomToolbar(editor, bottom);
    bottom->m_Layout(editor);
    // Vertical mode 2 puts the toolbar at the bottom of the view: 768 - 60 = 708.
    ASSERT_EQ(bottom->m_GetElementRect(rotate.get()), CMRect(260, 708, 300, 768));
    // Above its opener: (100, 409, 460, 709).
    auto sub = std::make_shared<CppUISubToolbar>(editor, rotate, "R", 360, 300, 3, 3);
    bottom->m_ToggleSubToolbar(editor, sub);
    bottom->m_Layout(editor);
    // The bottom edge, 709, overlaps the opener's first pixel row, and 709 - 300 = 409 gives the
    // top.
    ASSERT_EQ(sub->m_root->m_screenRect, CMRect(100, 409, 460, 709));

    Tarvex::editor::UiServices& role = editor.m_GetUiServices();
    // On the top sub-toolbar: the bottom one closes (it is off its own).
    EXPECT_TRUE(role.m_CheckSubToolbarHover(editor, CMPoint(200, 200)));
    EXPECT_NE(top->m_GetSubToolbar(), nullptr);
    // Each toolbar judges the pointer against its own chain. Being over the top sub-toolbar does
    // not hold the bottom one open, so one call can close one and keep the other.
    EXPECT_EQ(bottom->m_GetSubToolbar(), nullptr);
    // Nothing closes while the pointer stays.
    EXPECT_FALSE(role.m_CheckSubToolbarHover(editor, CMPoint(200, 200)));
    // On the bottom one (opened again): the top one closes, the bottom stays.
    bottom->m_ToggleSubToolbar(editor, std::make_shared<CppUISubToolbar>(editor, rotate, "R", 360, 300, 3, 3));
    bottom->m_Layout(editor);
    // y = 500 is below the top sub-toolbar, which ends at 360, and inside the bottom one, which
    // runs from 409 to 709.
    EXPECT_TRUE(role.m_CheckSubToolbarHover(editor, CMPoint(200, 500)));
    EXPECT_EQ(top->m_GetSubToolbar(), nullptr);
    EXPECT_NE(bottom->m_GetSubToolbar(), nullptr);
    // Closing on request closes both.
    OpenSub(*top, opener);
    // Both sub-toolbars are open at this point, and the top one was opened without a layout after
    // it. Closing on request asks for no pointer position.
    role.m_CloseSubToolbars(editor);
    EXPECT_EQ(top->m_GetSubToolbar(), nullptr);
    EXPECT_EQ(bottom->m_GetSubToolbar(), nullptr);
    // Toolbars that are plain UI roots, or none, are left alone.
    ui->m_SetTopToolbar(editor, MakeRoot(100, 20));
    ui->m_SetBottomToolbar(editor, nullptr);
    EXPECT_FALSE(role.m_CheckSubToolbarHover(editor, CMPoint(1, 1)));
    // There is nothing to compare afterwards. The call must simply get past a root that is no
    // toolbar and an empty bottom slot.
    role.m_CloseSubToolbars(editor);
}

} // namespace
