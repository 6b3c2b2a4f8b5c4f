// The add-room hint on the headless editor with a top toolbar: the image
// design and the new design with and without lidar, its sizes on a large
// screen, built once, and each button starting its tool.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/descriptions/AddRoomHint.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/rooms/QuickDrawFinish.h"
#include "editor/rooms/RoomTools.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"

namespace AddRoomHintTest {

using namespace Tarvex::editor;

// Both constants index the editor's m_featureSwitches. A test sets the switches before it calls
// Hint(), because that call picks the design while building the widgets and a second build adds no
// children.
constexpr std::size_t kNewButtonsSwitch = 3;
constexpr std::size_t kLidarSwitch = 11;

struct HintScene : tarvex_test::ItemsScene {
    // The member initialiser of tools has run before this body starts, so the editor is handed a
    // real object at once, while shell is still null until the first line fills it. The toolbar
    // goes in last but is needed: with no top toolbar m_BuildWidgets leaves the root empty.
    HintScene()
    {
        shell = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor.m_SetUiServices(shell);
        editor.m_SetRoomToolServices(tools);
        shell->m_SetTopToolbar(editor, std::make_shared<ui::CppUIMain2>(editor, "toolbar", 400, 50, 0, 1,
                                                                         ui::CppUIStyle()));
        InstallDescriptions(editor);
    }
    // Makes a fresh hint on each call and does not hand it to the shell. The factory result is
    // cast down because the tests read members of UIHintAddRoom; a factory returning another type
    // would give null here and crash on the next line.
    std::shared_ptr<ui::UIHintAddRoom> Hint()
    {
        auto hint = std::dynamic_pointer_cast<ui::UIHintAddRoom>(ui::MakeAddRoomHint(editor));
        hint->m_BuildWidgets(editor);
        return hint;
    }
    // Which of the captions and images the hint shows.
    static std::vector<std::string> Shown(ui::UIHintAddRoom& hint)
    {
        // The result follows the order of the two lists below, captions before images, and not the
        // order of the widgets. The expected vectors in the tests have to be written in that same
        // order.
        std::vector<std::string> found;
        for (const char* caption : {"LiDAR Lumivane", "QuickDraw", "Wall-by-Wall", "Add a Room"})
            if (hint.m_root->m_FindText(caption))
                found.push_back(caption);
        for (const char* image : {"quickdraw.png", "wallbywall.png"})
            if (hint.m_FindImage(image))
                found.push_back(image);
        return found;
    }

    std::shared_ptr<RoomTools> tools = std::make_shared<RoomTools>();
    std::shared_ptr<ui::CQVRIfcUI> shell;
};

TEST(AddRoomHint, EachDesignShowsItsButtons)
{
    // The image design appears with both switches off. Lidar alone is enough to bring the new
    // design, so the third row expects the same four captions as the fourth.
    const struct {
        bool newButtons;
        bool lidar;
        std::vector<std::string> buttons;
    } cases[] = {
        {false, false, {"quickdraw.png", "wallbywall.png"}},
        {true, false, {"QuickDraw", "Wall-by-Wall", "Add a Room"}},
        {false, true, {"LiDAR Lumivane", "QuickDraw", "Wall-by-Wall", "Add a Room"}},
        {true, true, {"LiDAR Lumivane", "QuickDraw", "Wall-by-Wall", "Add a Room"}},
    };
    for (const auto& c : cases) {
        HintScene scene;
        scene.editor.m_featureSwitches[kNewButtonsSwitch] = c.newButtons;
        scene.editor.m_featureSwitches[kLidarSwitch] = c.lidar;
        const auto hint = scene.Hint();
        EXPECT_EQ(hint->m_name, "hint_addroom");
        EXPECT_EQ(HintScene::Shown(*hint), c.buttons) << c.newButtons << c.lidar;
        // Built once.
        const std::size_t children = hint->m_root->m_ChildList().size();
        // A second call must return without adding to the root; otherwise the buttons would stand
        // there twice and the count taken above would grow.
        hint->m_BuildWidgets(scene.editor);
        EXPECT_EQ(hint->m_root->m_ChildList().size(), children);
    }
}

TEST(AddRoomHint, TheNewDesignGrowsByHalfOnALargeScreen)
{
    // H = 2p + 2 + f with p = 6 s and f 12 or 15; the root is two buttons,
    // two spacers of 8 s, the title, the toolbar's bottom and 36 high.
    const struct {
        bool large;
        // With s = 1 a button is 2 * 6 + 2 + 12 = 26 high, giving 52 + 16 + 12 + 36 = 116. With s
        // = 1.5 it is 2 * 9 + 2 + 15 = 35, giving 70 + 24 + 15 + 36 = 145. The toolbar's bottom is
        // added in the check.
        int32_t height;
    } cases[] = {
        {false, 2 * 26 + 2 * 8 + 12 + 36},
        {true, 2 * 35 + 2 * 12 + 15 + 36},
    };
    for (const auto& c : cases) {
        HintScene scene;
        scene.editor.m_featureSwitches[kNewButtonsSwitch] = true;
        // The window is 1280 by 800 in both cases, so the touch mode alone makes the difference in
        // size.
        scene.editor.m_touchMode = c.large;
        scene.editor.m_clientRect = CMRect(0, 0, 1280, 800);
        // Read from the shell instead of assumed, so the expected height stays right if the
        // scene's toolbar changes its place or size.
        const int32_t toolbarBottom = scene.shell->m_GetTopToolbar()->m_GetScreenRect().m_bottom;
        const auto hint = scene.Hint();
        EXPECT_EQ(hint->m_root->m_fixedHeight, c.height + toolbarBottom) << c.large;
        EXPECT_GT(hint->m_root->m_fixedWidth, 32);
    }
}

// The new design's panel, laid out: as much room above its title as below
// its last button, on a small and a large screen, with and without lidar.
TEST(AddRoomHint, TheNewDesignsButtonsStandInTheMiddleOfItsPanel)
{
    for (const bool large : {false, true})
        for (const bool lidar : {false, true}) {
            HintScene scene;
            scene.editor.m_featureSwitches[kNewButtonsSwitch] = true;
            scene.editor.m_featureSwitches[kLidarSwitch] = lidar;
            scene.editor.m_touchMode = large;
            scene.editor.m_clientRect = CMRect(0, 0, 1280, 800);
            const auto hint = scene.Hint();
            // Building makes the widgets; the rectangles compared below are taken from the list
            // after this layout pass.
            hint->m_Layout(scene.editor);
            CMRect panel;
            CMRect title;
            CMRect last;
            for (const auto& entry : *hint->m_GetLayoutList()) {
                // The list holds weak references. An expired one locks to null, fails the three
                // casts and is passed over.
                const std::shared_ptr<ui::CppUIElement2> widget = entry.element.lock();
                if (dynamic_cast<ui::CppUIRectangle*>(widget.get()))
                    panel = entry.rect;
                else if (auto* text = dynamic_cast<ui::CppUIText2*>(widget.get()); text && text->m_text == "Add a Room")
                    title = entry.rect;
                else if (dynamic_cast<ui::CppUIButton*>(widget.get()))
                    last = entry.rect;
            }
            // These two stop the test if the panel or a button was not found, or if the last
            // button does not end below the title, since the margins would then mean nothing.
            ASSERT_GT(panel.m_bottom, panel.m_top) << large << lidar;
            ASSERT_GT(last.m_bottom, title.m_bottom) << large << lidar;
            const int32_t above = title.m_top - panel.m_top;
            const int32_t below = panel.m_bottom - last.m_bottom;
            EXPECT_GT(above, 0) << large << lidar;
            // One unit of slack lets an odd remainder split unevenly, such as 7 above and 8 below.
            EXPECT_NEAR(above, below, 1) << large << lidar;
        }
}

TEST(AddRoomHint, WithoutATopToolbarNothingIsBuilt)
{
    // The plain ItemsScene is used because HintScene's constructor would install a toolbar. The
    // shell itself is still set, so the toolbar is the one thing lacking.
    tarvex_test::ItemsScene scene;
    auto shell = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
    scene.editor.m_SetUiServices(shell);
    auto hint = std::make_shared<ui::UIHintAddRoom>(scene.editor);
    hint->m_BuildWidgets(scene.editor);
    EXPECT_TRUE(hint->m_root->m_ChildList().empty());
}

TEST(AddRoomHint, WallByWallChoosesWallsAndTheHintGoes)
{
    HintScene scene;
    ui::InstallAddRoomHint(scene.editor);
    ASSERT_TRUE(scene.shell->m_makeAddRoomHint);
    scene.shell->m_SetAddRoomHint(scene.shell->m_makeAddRoomHint(scene.editor));
    // Makes sure a hint is up before the command runs; without this the null check at the end
    // would also pass if no hint had ever been set.
    ASSERT_NE(scene.shell->m_GetUi(scene.editor)->addRoomHint, nullptr);
    scene.run(std::make_shared<ui::UIHintAddRoom::OpenWallByWall>());
    EXPECT_NE(scene.tools->m_GetWallChooser(), nullptr);
    EXPECT_EQ(scene.shell->m_GetUi(scene.editor)->addRoomHint, nullptr);
}

TEST(AddRoomHint, QuickDrawAndLidarStartTheirTools)
{
    HintScene scene;
    scene.run(std::make_shared<Tarvex::editor::quickdraw::QuickDrawStart>());
    EXPECT_NE(scene.tools->m_GetQuickDraw(), nullptr);

    // A second scene keeps the quick-draw tool started above from touching the lidar run.
    HintScene lidar;
    lidar.run(std::make_shared<ui::UIHintAddRoom::OpenLidar>());
    // The scans are counted after the clock has moved on, so the test does not promise that one is
    // listed as soon as run returns. Exactly one is expected, so starting twice would fail.
    lidar.editor.m_AdvanceClock(5000);
    EXPECT_EQ(lidar.editor.m_lidarScans.size(), 1U);
}

} // namespace AddRoomHintTest
