// The item dimensions menu on the headless editor: the width, height and
// depth candidates from the standard width, the item's size, the recent
// sizes of its size group (highest id first when there are more than five)
// and the offered sizes; "Common heights...", "Set as default" with its
// greyed state, the rows by item type, and a choice reopening the menu.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/KeyboardState.h"
#include "editor/UiServices.h"
#include "editor/menus/DimensionsMenu.h"
#include "model/CQVRData.h"
#include "model/items/RealItemCreator.h"
#include "tests/editor/menus/ItemMenuScene.h"
#include "ui/NumberPad.h"
#include "ui/UINumberPadCpp.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemMenuScene;
using Rows = std::vector<std::string>;
using MakeItem = std::function<std::shared_ptr<CRoomItem>(Tarvex::RealItemCreator&)>;

struct DimensionsScene : ItemMenuScene {
    DimensionsScene() { plan->m_editInMetresOrFeet = 1; }

    std::shared_ptr<CRoomItem> make(const MakeItem& make, int32_t width, int32_t wallIndex = 2)
    {
        Tarvex::RealItemCreator creator(left->m_walls.at(std::size_t(wallIndex)));
        return place(make(creator), left, 1000, width);
    }
    std::shared_ptr<CRoomItem> single(int32_t width, int32_t wallIndex = 2)
    {
        return make([](auto& c) { return c.m_CreateDoorSingle(0); }, width, wallIndex);
    }
    void openDimensions(const std::shared_ptr<CRoomItem>& item)
    {
        run(std::make_shared<RoomItemDimensionsMenu::OpenDimensionsMenu>(item));
    }
    // The rows from "Width:" up to the first separator.
    Rows widthRows() const
    {
        const Rows all = rows();
        return Rows(all.begin(), std::find(all.begin(), all.end(), "-"));
    }
    // The rows from the title up to the next separator.
    Rows section(const std::string& title) const
    {
        const Rows all = rows();
        const auto from = std::find(all.begin(), all.end(), title);
        return Rows(from, std::find(from, all.end(), "-"));
    }
};

} // namespace

TEST(DimensionsMenu, ASingleDoorsWidthsAmongThePlansDoors)
{
    DimensionsScene scene;
    scene.editor.m_ApplyCommandLine({"singleDoorDimensionsMenuShowsDefault"});
    scene.editor.m_ApplyBaseSettings();
    scene.single(762, 0);
    scene.single(686, 1);
    scene.make([](auto& c) { return c.m_CreateDoorDouble(0); }, 926, 3);
    const auto door = scene.single(838);
    scene.openDimensions(door);
    // Four candidates, ascending; the eleven offered widths stay out.
    EXPECT_EQ(scene.widthRows(), (Rows{"Width:", "( ) 0.686m", "( ) 0.762m", "(o) 0.838m", "( ) 0.926m",
                                       "Enter width...", "Set as default"}));
    EXPECT_EQ(scene.rows().back(), "< Back");
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), door);
}

TEST(DimensionsMenu, MoreThanFiveWidthsKeepTheSeedsAndTheNewestDoors)
{
    DimensionsScene scene;
    // Ids rise in the order made: the newest doors are made last.
    const int32_t widths[] = {600, 650, 700, 750, 800, 900};
    for (std::size_t i = 0; i < 6; ++i)
        scene.make(i % 2 ? MakeItem([](auto& c) { return c.m_CreateDoorDouble(0); })
                         : MakeItem([](auto& c) { return c.m_CreateDoorSingle(0); }),
                   widths[i], int32_t(i % 4));
    scene.lastId = 50; // the edited door is older than all of them
    const auto door = scene.single(838);
    scene.openDimensions(door);
    EXPECT_EQ(scene.widthRows(), (Rows{"Width:", "( ) 0.762m", "(o) 0.838m", "( ) 0.9m", "( ) 0.8m",
                                       "( ) 0.75m", "Enter width..."}));
}

TEST(DimensionsMenu, HeightsBySeedsRecentHeightsAndOfferedOnes)
{
    {
        // A normal window alone: its own width; "Unspecified", its default
        // 600 and the offered heights; no depth rows.
        DimensionsScene scene;
        const auto window = scene.make([](auto& c) { return c.m_CreateWindowNormal(); }, 1200);
        scene.openDimensions(window);
        EXPECT_EQ(scene.rows(), (Rows{"Width:", "(o) 1.2m", "Enter width...", "-", "Height:", "( ) Unspecified",
                                      "(o) 0.6m", "( ) 0.7m", "( ) 0.85m", "( ) Enter height...", "-", "< Back"}));
    }
    {
        // A door without a height: the doors' 0 gives "Unspecified"; the
        // offered heights join the short list.
        DimensionsScene scene;
        const auto door = scene.single(762);
        scene.openDimensions(door);
        EXPECT_EQ(scene.section("Height:"), (Rows{"Height:", "( ) Unspecified", "(o) 1.981m", "( ) 2.032m",
                                                  "( ) 2.04m", "( ) Enter height..."}));
    }
    {
        // Four distinct heights among the doors: no offered heights, and
        // "Common heights..." after the values.
        DimensionsScene scene;
        scene.single(762, 0)->m_actualHeight = 2100;
        scene.single(762, 1)->m_actualHeight = 2200;
        const auto door = scene.single(762);
        scene.openDimensions(door);
        EXPECT_EQ(scene.section("Height:"), (Rows{"Height:", "( ) Unspecified", "(o) 1.981m", "( ) 2.1m",
                                                  "( ) 2.2m", "Common heights...", "( ) Enter height..."}));
        scene.click("Common heights...");
        EXPECT_TRUE(scene.editor.m_itemMenu) << "only a message box";
    }
}

TEST(DimensionsMenu, DepthRowsOnlyForTypesWithADepth)
{
    const struct {
        const char* name;
        MakeItem make;
        bool height;
        bool depth;
    } cases[] = {
        {"skylight", [](auto& c) { return c.m_CreateWindowSkylight(); }, false, true},
        {"radiator", [](auto& c) { return c.m_CreateRadiator(1); }, true, true},
        {"garage door", [](auto& c) { return c.m_CreateGarageDoor(); }, true, true},
        {"patio door", [](auto& c) { return c.m_CreateDoorPatio(0); }, true, false},
    };
    for (const auto& c : cases) {
        DimensionsScene scene;
        const auto item = scene.make(c.make, 1000);
        item->m_depth = 400;
        scene.openDimensions(item);
        const Rows rows = scene.rows();
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "Height:"), c.height ? 1 : 0) << c.name;
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "Depth:"), c.depth ? 1 : 0) << c.name;
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "-"), 1 + (c.height ? 1 : 0) + (c.depth ? 1 : 0)) << c.name;
        if (c.depth) {
            EXPECT_EQ(scene.section("Depth:"), (Rows{"Depth:", "(o) 0.4m", "( ) Enter depth..."})) << c.name;
        }
    }
}

TEST(DimensionsMenu, AChoiceIsRecordedAndTheMenuOpensAgain)
{
    DimensionsScene scene;
    scene.single(686, 0);
    const auto door = scene.single(762);
    scene.openDimensions(door);
    scene.click("( ) 0.686m");
    EXPECT_EQ(door->m_size, 686);
    EXPECT_EQ(scene.widthRows(), (Rows{"Width:", "(o) 0.686m", "( ) 0.762m", "Enter width..."}));
    scene.click("( ) 2.032m");
    EXPECT_EQ(door->m_actualHeight, 2032);
    EXPECT_EQ(scene.undoLabels(), (Rows{"Item-ChangeWidthViaMenu", "Item-ChangeHeightViaMenu"}));
    scene.click("< Back");
    EXPECT_EQ(scene.rows().back(), "Delete") << "the door's main menu";
}

TEST(DimensionsMenu, SetAsDefaultIsGreyedForTheStoredDefaultWidth)
{
    DimensionsScene scene;
    scene.editor.m_ApplyCommandLine({"singleDoorDimensionsMenuShowsDefault"});
    // As start-up leaves it without a "SingleDoorDefaultWidth" setting.
    scene.editor.m_ApplyBaseSettings();
    ASSERT_EQ(scene.editor.m_state->m_singleDoorDefaultWidth, 0);
    const auto door = scene.single(762);
    const auto other = scene.single(762, 0);
    scene.openDimensions(door);
    // No stored default yet: offered even at the standard width.
    EXPECT_EQ(scene.widthRows().back(), "Set as default");
    scene.click("Set as default");
    EXPECT_EQ(scene.editor.m_settings.m_Get("SingleDoorDefaultWidth"), "762");
    EXPECT_EQ(scene.widthRows().back(), "(off) Set as default");
    scene.openDimensions(other);
    EXPECT_EQ(scene.widthRows().back(), "(off) Set as default");

    // Without the switch the row is not there; a double door never has it.
    DimensionsScene plain;
    plain.openDimensions(plain.single(762));
    EXPECT_EQ(plain.widthRows().back(), "Enter width...");
    plain.editor.m_ApplyCommandLine({"singleDoorDimensionsMenuShowsDefault"});
    plain.openDimensions(plain.make([](auto& c) { return c.m_CreateDoorDouble(0); }, 1524, 0));
    EXPECT_EQ(plain.widthRows().back(), "Enter width...");
}

TEST(DimensionsMenu, TheNumberPadsOpenTheMenuAgainAfterEnter)
{
    const struct {
        const char* row;
        int kind;
        int32_t CRoomItem::*field;
        int32_t value;
    } cases[] = {
        {"( ) Enter depth...", 2, &CRoomItem::m_depth, 550},
        {"( ) Enter height...", 3, &CRoomItem::m_actualHeight, 550},
        {"Enter width...", 4, &CRoomItem::m_size, 550},
    };
    for (const auto& c : cases) {
        DimensionsScene scene;
        const auto radiator = scene.make([](auto& m) { return m.m_CreateRadiator(1); }, 1000, 0);
        scene.openDimensions(radiator);
        scene.click(c.row);
        EXPECT_FALSE(scene.editor.m_itemMenu) << c.row;
        ASSERT_NE(scene.ui->m_GetNumberPadModel(), nullptr) << c.row;
        EXPECT_EQ(scene.ui->m_GetNumberPadModel()->m_GetKind(), c.kind) << c.row;
        for (const char key : std::string("0.55")) {
            tarvex_test::HeadlessCycle cycle(scene.editor, false);
            scene.editor.m_GetUiServices().m_NumberPadOnKey(cycle, KeyboardState(KeyboardState::Character, uint16_t(key), 0));
        }
        {
            tarvex_test::HeadlessCycle cycle(scene.editor, false);
            scene.editor.m_GetUiServices().m_NumberPadOnKey(cycle, KeyboardState(KeyboardState::Enter, 0, 0));
        }
        scene.editor.m_RunEvent();
        scene.editor.m_RunScheduledPasses();
        EXPECT_EQ((*radiator).*(c.field), c.value) << c.row;
        ASSERT_FALSE(scene.rows().empty()) << c.row;
        EXPECT_EQ(scene.rows().front(), "Width:") << c.row << ": the dimensions menu again";
    }
}
