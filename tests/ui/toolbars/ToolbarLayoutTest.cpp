// The layouts of the item toolbars: the main toolbar's columns and height,
// each sub-toolbar's size, rows, cells and placement under its opener, the
// "more" sub-toolbar with and without the SVG option, and the stairs
// chooser with its layouts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/toolbars/ToolbarFixture.h"
#include "ui/toolbars/ToolbarTables.h"
#include "ui/toolbars/UITTSubStairs.h"
#include "ui/toolbars/UITTSubToolbars.h"

namespace {

using namespace Tarvex::editor::ui;
using tarvex_test::ImageOf;
using tarvex_test::Placed;
using tarvex_test::WidgetsOf;

int32_t Width(const CMRect& rect) { return rect.m_right - rect.m_left; }
int32_t Height(const CMRect& rect) { return rect.m_bottom - rect.m_top; }

class MainToolbarLayout : public tarvex_test::ToolbarFixture { };

TEST_F(MainToolbarLayout, FixedGroupsAndTheRestOfTheViewAtSeveralWidths)
{
    // Group 1 shares 332 pixels among six cells, groups 2 and 3 97 among two,
    // group 4 137 among four; one-pixel separators after each group; the
    // last column takes the rest.
    for (const int32_t width : {667, 800, 1024, 1920}) {
        SCOPED_TRACE(width);
        editor.m_clientRect = CMRect(0, 0, width, 768);
        const auto main = ShowMain();
        EXPECT_EQ(main->m_root->m_screenRect, CMRect(0, 0, width, 62));

        std::vector<int32_t> lefts;
        std::vector<int32_t> widths;
        for (const auto& placed : WidgetsOf<CppUIColumn>(*main))
            if (placed.widget->m_width != 0 || placed.rect.m_right == width) {
                lefts.push_back(placed.rect.m_left);
                widths.push_back(Width(placed.rect));
            }
        // Groups, separators and the last column, by their fixed widths.
        EXPECT_EQ(lefts, (std::vector<int32_t>{0, 332, 333, 430, 431, 528, 529, 666, 667}));
        EXPECT_EQ(widths, (std::vector<int32_t>{332, 1, 97, 1, 97, 1, 137, 1, width - 667}));

        // The six cells of group 1 are 55 pixels wide, each button centred
        // in its cell and in the 62-pixel row.
        const auto buttons = WidgetsOf<CppUIToolbarImageButton>(*main);
        ASSERT_EQ(buttons.size(), 14U);
        EXPECT_EQ(buttons[0].rect, CMRect(11, 7, 43, 55));    // doors, 32 wide in 0..55
        EXPECT_EQ(buttons[1].rect, CMRect(57, 7, 107, 55));   // windows, 50 wide in 55..110
        EXPECT_EQ(buttons[2].rect, CMRect(128, 7, 147, 55));  // stairs, 19 wide in 110..165
        EXPECT_EQ(buttons[6].rect, CMRect(346, 7, 367, 55));  // toilets, 21 wide in 333..381
        EXPECT_EQ(buttons[13].rect, CMRect(634, 7, 662, 55)); // fire, 28 wide in the last quarter
    }
}

TEST_F(MainToolbarLayout, HeightIsTheEdgeMarginAndTheButtonRow)
{
    struct Case {
        int32_t layoutMode;
        int32_t height;
        int32_t buttonTop;
    };
    // 0 the desktop; 3 to 6 the tablet layouts, with an 8-pixel margin above
    // the buttons.
    const Case cases[] = {{0, 62, 7}, {1, 62, 7}, {3, 70, 15}, {6, 70, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layoutMode);
        editor.m_layoutMode = c.layoutMode;
        const auto main = ShowMain();
        EXPECT_EQ(Height(main->m_root->m_screenRect), c.height);
        EXPECT_EQ(ButtonShowing(*main, "door_single.png")
                      ? main->m_GetElementRect(ButtonShowing(*main, "door_single.png").get()).m_top
                      : -1,
                  c.buttonTop);
    }
}

TEST_F(MainToolbarLayout, TheViewGrowingLaysTheSameWidgetsOutAgain)
{
    const auto main = ShowMain();
    const auto doors = ButtonShowing(*main, "door_single.png");
    editor.m_clientRect = CMRect(0, 0, 1920, 1080);
    Lay(*main);
    EXPECT_EQ(main->m_root->m_screenRect, CMRect(0, 0, 1920, 62));
    EXPECT_EQ(ButtonShowing(*main, "door_single.png"), doors);
    EXPECT_TRUE(main->m_AllowsAddRoomHint());
    EXPECT_EQ(main->m_kind, 0);
}

// ---- sub-toolbars ---------------------------------------------------------------------

// Each sub-toolbar: its panel, the height of its rows and the cell widths of
// each row.
struct Shape {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t rowHeight;
    std::vector<std::vector<int32_t>> cells;
};

std::vector<Shape> Shapes()
{
    const std::vector<int32_t> two120 = {120, 120};
    const std::vector<int32_t> three120 = {120, 120, 120};
    const std::vector<int32_t> three100 = {100, 100, 100};
    const std::vector<int32_t> five72 = {72, 72, 72, 72, 72};
    const std::vector<int32_t> two200 = {200, 200};
    return {
        {"UITTSubDoorsCpp", 360, 300, 75, {three120, three120, three120, {180, 180}}},
        {"UITTSubCupboardsCpp", 240, 300, 75, {two120, two120, two120, two120}},
        {"UITTSubRadiatorsCpp", 360, 375, 75, {three120, three120, three120, three120, {360}}},
        {"UITTSubFireplacesCpp", 240, 150, 75, {two120, two120}},
        {"UITTSubShowersCpp", 300, 225, 75, {three100, three100, {300}}},
        // Four rows share 225 pixels: the last pixel row stays empty.
        {"UITTSubSinksCpp", 240, 225, 56, {two120, two120, two120, two120}},
        {"UITTSubHobsCpp", 240, 225, 75, {two120, two120, two120}},
        {"UITTSubEPCMenuCpp", 360, 300, 100, {five72, five72, three120}},
        {"UITTSubFireCpp", 240, 300, 75, {two120, two120, two120, two120}},
        {"UITTSubShapesCpp", 360, 300, 100, {five72, five72, five72}},
        {"UITTSubMoreCpp", 300, 150, 75, {three100, three100}},
        {"UITTSubToiletsCpp", 360, 300, 75, {three120, three120, three120, {180, 180}}},
        {"UITTSubWindowsCpp", 240, 225, 75, {two120, two120, {240}}},
        {"UITTSubStairsCpp", 400, 75, 75, {{80, 80, 80, 80, 80}}},
        {"UITTSubStairs1Cpp", 400, 250, 62, {two200, two200, two200, two200}},
        {"UITTSubStairs2Cpp", 400, 250, 62, {two200, two200, two200, two200}},
        {"UITTSubStairs3Cpp", 400, 250, 62, {two200, two200, two200, two200}},
        {"UITTSubStairs4Cpp", 400, 250, 62, {two200, two200, two200, two200}},
    };
}

using Maker = std::function<std::shared_ptr<CppUIToolbar>(CQVRBaseApp_Edit&, const std::shared_ptr<CppUIElement2>&)>;

template <class SubToolbar> Maker MakerOf()
{
    return [](CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener) {
        return std::make_shared<SubToolbar>(app, opener);
    };
}

Maker MakerNamed(const std::string& name)
{
    const std::pair<const char*, Maker> makers[] = {
        {"UITTSubDoorsCpp", MakerOf<UITTSubDoorsCpp>()},
        {"UITTSubCupboardsCpp", MakerOf<UITTSubCupboardsCpp>()},
        {"UITTSubRadiatorsCpp", MakerOf<UITTSubRadiatorsCpp>()},
        {"UITTSubFireplacesCpp", MakerOf<UITTSubFireplacesCpp>()},
        {"UITTSubShowersCpp", MakerOf<UITTSubShowersCpp>()},
        {"UITTSubSinksCpp", MakerOf<UITTSubSinksCpp>()},
        {"UITTSubHobsCpp", MakerOf<UITTSubHobsCpp>()},
        {"UITTSubEPCMenuCpp", MakerOf<UITTSubEPCMenuCpp>()},
        {"UITTSubFireCpp", MakerOf<UITTSubFireCpp>()},
        {"UITTSubShapesCpp", MakerOf<UITTSubShapesCpp>()},
        {"UITTSubMoreCpp", MakerOf<UITTSubMoreCpp>()},
        {"UITTSubToiletsCpp", MakerOf<UITTSubToiletsCpp>()},
        {"UITTSubWindowsCpp", MakerOf<UITTSubWindowsCpp>()},
        {"UITTSubStairsCpp", MakerOf<UITTSubStairsCpp>()},
        {"UITTSubStairs1Cpp", MakerOf<UITTSubStairs1Cpp>()},
        {"UITTSubStairs2Cpp", MakerOf<UITTSubStairs2Cpp>()},
        {"UITTSubStairs3Cpp", MakerOf<UITTSubStairs3Cpp>()},
        {"UITTSubStairs4Cpp", MakerOf<UITTSubStairs4Cpp>()},
    };
    for (const auto& [made, maker] : makers)
        if (name == made)
            return maker;
    ADD_FAILURE() << "no maker for " << name;
    return {};
}

// A 1024 x 60 toolbar with one 40 x 40 opener whose left edge is given.
class SubToolbarLayout : public tarvex_test::ToolbarFixture {
public:
    std::shared_ptr<CppUIToolbar> OpenUnderOpenerAt(const std::string& name, int32_t openerLeft)
    {
        CppUIStyle style;
        GetToolbarStyle(style);
        host = std::make_shared<CppUIToolbar>(editor, "host", 1024, 60, 1, 1, style, 0);
        opener = host->m_AddMainRow(editor)->m_AddToolbarImageButton(
            host.get(), "stairs.png", 40, 40, 1, 1, std::make_shared<ActionForToolbarButton>(), "", false);
        opener->m_margins = CMRect(openerLeft, 0, 0, 0);
        host->m_ToggleSubToolbar(editor, MakerNamed(name)(editor, opener));
        host->m_Layout(editor);
        return host->m_GetSubToolbar();
    }

    std::shared_ptr<CppUIToolbar> host;
    std::shared_ptr<CppUIToolbarImageButton> opener;
};

TEST_F(SubToolbarLayout, PanelRowsAndCellsOfEverySubToolbar)
{
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const auto sub = OpenUnderOpenerAt(shape.name, 480);
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->m_name, shape.name);
        EXPECT_EQ(sub->m_kind, 1);
        const CMRect panel = sub->m_root->m_screenRect;
        EXPECT_EQ(Width(panel), shape.width);
        EXPECT_EQ(Height(panel), shape.height);

        const auto rows = WidgetsOf<CppUIRow>(*sub);
        ASSERT_EQ(rows.size(), shape.cells.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            EXPECT_EQ(rows[row].rect.m_top, panel.m_top + static_cast<int32_t>(row) * shape.rowHeight);
            EXPECT_EQ(Height(rows[row].rect), shape.rowHeight);
            std::vector<int32_t> cells;
            for (const auto& column : WidgetsOf<CppUIColumn>(*sub))
                if (column.rect.m_top == rows[row].rect.m_top)
                    cells.push_back(Width(column.rect));
            EXPECT_EQ(cells, shape.cells[row]) << "row " << row + 1;
        }
        // Every button centred in its cell at its icon size.
        for (const auto& button : WidgetsOf<CppUIToolbarImageButton>(*sub)) {
            const CMRect cell = sub->m_GetElementRect(button.widget->m_parent);
            const int32_t offCentre = (button.rect.m_left + button.rect.m_right) - (cell.m_left + cell.m_right);
            EXPECT_LE(std::abs(offCentre), 1) << ImageOf(*button.widget);
            EXPECT_EQ(Width(button.rect), button.widget->m_fixedWidth);
            EXPECT_EQ(Height(button.rect), button.widget->m_fixedHeight);
        }
    }
}

TEST_F(SubToolbarLayout, PlacedUnderTheOpenerAndKeptInsideTheView)
{
    // The opener is 40 wide at the left edge given, 40 high from the top.
    struct Case {
        int32_t openerLeft;
        // Where a panel of the width is expected: centred, or at an edge.
        std::function<int32_t(int32_t width)> left;
    };
    const Case cases[] = {
        {0, [](int32_t) { return 0; }},
        {480, [](int32_t width) { return 500 - width / 2; }},
        {980, [](int32_t width) { return 1024 - width; }},
    };
    for (const Shape& shape : Shapes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shape.name) + " under an opener at " + std::to_string(c.openerLeft));
            const auto sub = OpenUnderOpenerAt(shape.name, c.openerLeft);
            ASSERT_TRUE(sub);
            const CMRect panel = sub->m_root->m_screenRect;
            EXPECT_EQ(panel.m_top, 40);
            // The T-shaped layouts open at the view's left edge.
            const int32_t left = std::string(shape.name) == "UITTSubStairs4Cpp" ? 0 : c.left(shape.width);
            EXPECT_EQ(panel.m_left, left);
        }
    }
}

TEST_F(SubToolbarLayout, MoreHasItsSvgRowOnlyWithTheOption)
{
    struct Case {
        bool svg;
        std::size_t rows;
        int32_t rowHeight;
        std::size_t buttons;
    };
    const Case cases[] = {{false, 2, 75, 6}, {true, 3, 50, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        editor.m_featureSwitches[s_svgItemsOptionFlag] = c.svg;
        const auto more = OpenUnderOpenerAt("UITTSubMoreCpp", 480);
        const auto rows = WidgetsOf<CppUIRow>(*more);
        ASSERT_EQ(rows.size(), c.rows);
        for (const auto& row : rows)
            EXPECT_EQ(Height(row.rect), c.rowHeight);
        const auto buttons = WidgetsOf<CppUIToolbarImageButton>(*more);
        ASSERT_EQ(buttons.size(), c.buttons);
        EXPECT_EQ(ImageOf(*buttons.back().widget), c.svg ? "temp.png" : "lineimage.png");
        if (c.svg) {
            // Alone in its row, centred in the full width.
            EXPECT_EQ(buttons.back().rect.m_left, more->m_root->m_screenRect.m_left + 126);
        }
    }
}

// The stairs chooser opened from the main toolbar, then a layouts
// sub-toolbar from each of its group buttons.
TEST_F(SubToolbarLayout, ChooserUnderTheStairsButtonAndItsLayoutsUnderTheirGroups)
{
    const auto main = ShowMain();
    const auto chooser = OpenFromMain(*main, "stairs.png");
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->m_name, "UITTSubStairsCpp");
    // Centred under the stairs button (centre 137): clamped at the view's
    // left edge; its top on the button's bottom.
    EXPECT_EQ(chooser->m_root->m_screenRect, CMRect(0, 55, 400, 130));

    const auto buttons = WidgetsOf<CppUIToolbarImageButton>(*chooser);
    ASSERT_EQ(buttons.size(), 5U);
    // 19 x 48 and four 48 x 48 icons, each centred in an 80-pixel cell.
    const CMRect expected[] = {CMRect(30, 68, 49, 116), CMRect(96, 68, 144, 116), CMRect(176, 68, 224, 116),
                               CMRect(256, 68, 304, 116), CMRect(336, 68, 384, 116)};
    for (std::size_t cell = 0; cell < buttons.size(); ++cell)
        EXPECT_EQ(buttons[cell].rect, expected[cell]) << cell;

    struct Case {
        const char* image;
        const char* opens;
        CMRect panel;
    };
    editor.m_clientRect = CMRect(0, 0, 1024, 768);
    const Case cases[] = {
        {"stairs.png", "UITTSubStairs1Cpp", CMRect(0, 116, 400, 366)},
        {"stairsrearrightmenu.png", "UITTSubStairs2Cpp", CMRect(0, 116, 400, 366)},
        {"stairsrearright2menu.png", "UITTSubStairs3Cpp", CMRect(0, 116, 400, 366)},
        {"stairstshape.png", "UITTSubStairs4Cpp", CMRect(0, 116, 400, 366)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        // The chooser's own stairs button, not the main toolbar's.
        RunButton(*main, ButtonShowing(*chooser, c.image));
        ASSERT_EQ(main->m_GetSubToolbar(), chooser);
        const auto layouts = chooser->m_GetSubToolbar();
        ASSERT_TRUE(layouts);
        EXPECT_EQ(layouts->m_name, c.opens);
        EXPECT_EQ(layouts->m_root->m_screenRect, c.panel);
        EXPECT_EQ(layouts->m_GetOpener(), ButtonShowing(*chooser, c.image));
    }
}

} // namespace
