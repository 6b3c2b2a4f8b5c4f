// The open item menu's targets in the click list: its rows and its
// background.

#include <gtest/gtest.h>

#include "drawing/CQVRMapping.h"
#include "editor/CClickList.h"
#include "editor/HandleClickItems.h"
#include "editor/InputServices.h"
#include "editor/UiServices.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"

namespace {

using namespace Tarvex::editor;

// Checks which target a pixel reaches when the item menu's rectangles overlap. MenuServices hands
// the editor a TestMenuPanel, whose rectangles join the click list, and MenuScene sets up the
// plan, paints once and then offers lookups through targetAt() and whole clicks through click().
// The rows count their clicks and keep the pixels they are asked about. Tests reset the panel's
// shared pointers to see how targets already in the list behave once their row or menu is gone.
class TestRow : public CItemMenuBar {
public:
    bool HitTest(CQVRBaseApp_Edit&, const CMPoint& pixel) override
    {
        tested.push_back(pixel);
        return true;
    }
    bool m_OnClick(CQVRBaseApp_Edit&) override
    {
        ++clicks;
        return true;
    }
    std::vector<CMPoint> tested;
    int clicks = 0;
};

// A menu of two rows, 40 pixels high with a gap of 10 between them, as the
// item menu lays its targets out: the menu's own target first.
class TestMenuPanel : public ClickTargetSource {
public:
    // The pixel (700, 120) lies in the menu's rectangle and in the first row's, and the tests
    // expect the row there, so a target added later must win over the menu's. At y = 145, between
    // 140 and 150, the menu's rectangle alone remains.
    void m_AddClickItems(CQVRBaseApp_Edit&, CClickList& list) override
    {
        list.m_AddItem(std::make_unique<ItemMenuClickItem>(menu, CMRect(600, 100, 800, 200)));
        // A row that a test has reset gets no target when the list is built again.
        if (first)
            list.m_AddItem(std::make_unique<MenuTextClickItem>(first, CMRect(600, 100, 800, 140)));
        list.m_AddItem(std::make_unique<MenuTextClickItem>(second, CMRect(600, 150, 800, 190)));
    }
    std::shared_ptr<CQVRObject> menu = std::make_shared<CQVRObject>();
    std::shared_ptr<TestRow> first = std::make_shared<TestRow>();
    std::shared_ptr<TestRow> second = std::make_shared<TestRow>();
};

class MenuServices : public Tarvex::editor::UiServices {
public:
    std::vector<ClickTargetSource*> m_GetPanels(CQVRBaseApp_Edit&) override { return {&panel}; }
    TestMenuPanel panel;
};

struct MenuScene {
    // Members are destroyed in reverse order, so the editor goes before the fixture that holds the
    // plan.
    tarvex_test::PlanFixture fixture;
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<MenuServices> services = std::make_shared<MenuServices>();

    MenuScene()
    {
        // The host comes from the plan the editor started with, so it must be copied before the
        // next line replaces that plan.
        fixture.plan->m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = fixture.plan;
        fixture.plan->m_documentOpen = 1;
        fixture.plan->m_currentFloor = fixture.floor;
        editor.m_RunEvent();
        fixture.plan->m_mapping.m_SetScales(0.1, 1.0);
        fixture.plan->m_mapping.m_deviceOrigin = CMPoint(100, 100);
        editor.m_SetUiServices(services);
        fixture.addRectangle(0, 0, 4000, 3000);
        repaint();
    }
    ~MenuScene()
    {
        editor.m_data.reset();
        // The plan can outlive the editor, so it must not keep a pointer to the editor's host.
        fixture.plan->m_services.host = nullptr;
    }
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    void repaint()
    {
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }
    std::shared_ptr<ClickItem> targetAt(const CMPoint& pixel)
    {
        return editor.m_GetClickList().m_FindItemAt(editor, nullptr, fixture.plan->m_mapping, pixel);
    }
    void click(const CMPoint& pixel)
    {
        editor.m_PointerPress(pixel);
        editor.m_PointerRelease(pixel);
        repaint();
    }
};

TEST(MenuTargets, RowsAreClickedAndTheGapHitsTheMenu)
{
    MenuScene s;
    TestMenuPanel& menu = s.services->panel;
    s.click(CMPoint(700, 120));
    EXPECT_EQ(menu.first->clicks, 1);
    EXPECT_EQ(menu.second->clicks, 0);
    ASSERT_FALSE(menu.first->tested.empty());
    EXPECT_EQ(menu.first->tested.back(), CMPoint(700, 120)) << "the pixel after its round trip";

    auto gap = s.targetAt(CMPoint(700, 145));
    ASSERT_TRUE(gap);
    EXPECT_TRUE(gap->m_IsInMenu(menu.menu.get()));
    EXPECT_FALSE(gap->m_IsForMenuRow(menu.first.get()));
    s.click(CMPoint(700, 145));
    // The sum is still 1 from the first click, so the click in the gap reached neither row.
    EXPECT_EQ(menu.first->clicks + menu.second->clicks, 1);

    auto row = s.targetAt(CMPoint(700, 160));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->m_IsForMenuRow(menu.second.get()));
    EXPECT_FALSE(row->m_IsInMenu(menu.menu.get()));
}

TEST(MenuTargets, AGoneRowOrMenuAnswersFalse)
{
    MenuScene s;
    TestMenuPanel& menu = s.services->panel;
    auto row = s.targetAt(CMPoint(700, 120));
    ASSERT_TRUE(row);
    menu.first.reset();
    EXPECT_FALSE(row->m_HitTestExact(s.editor, nullptr, s.fixture.plan->m_mapping, CMPoint(700, 120)));
    // A gone row reads as null, yet it must not count as a match for a null query.
    EXPECT_FALSE(row->m_IsForMenuRow(nullptr));
    // The press now falls on the menu's background.
    auto found = s.targetAt(CMPoint(700, 120));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->m_IsInMenu(menu.menu.get()));
    menu.menu.reset();
    EXPECT_FALSE(found->m_HitTestExact(s.editor, nullptr, s.fixture.plan->m_mapping, CMPoint(700, 120)));
}

} // namespace
