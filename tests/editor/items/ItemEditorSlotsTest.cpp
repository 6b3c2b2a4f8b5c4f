// The item editors' slots that the frame, the drags and the rebuilds ask:
// where an item's depth line starts and the line itself, the item's centre,
// the part hit test behind the hovered colour, and the alternative list an
// item's editor fills. A 4000 x 3000 room whose top wall runs from (0, 0) to
// (4000, 0), 100 pixels per 1000 plan units, plan (0, 0) at pixel (100, 100).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "core/ItemDrawTransform.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditorClasses.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/RecreateItemMetaDrawEditor.h"
#include "editor/items/TitleEditors.h"
#include "model/CNamedArea.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "render/ItemPainter.h"
#include "tests/editor/items/EditorsTestItems.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::AddRealItem;
using tarvex_test::EditorOf;
using tarvex_test::ItemsScene;
using Make = std::shared_ptr<CRoomItem> (*)(Tarvex::RealItemCreator&);

std::shared_ptr<CRoomItem> Shower(Tarvex::RealItemCreator& c) { return c.m_CreateShower(0); }
std::shared_ptr<CRoomItem> Worktop(Tarvex::RealItemCreator& c) { return c.m_CreateWorktop2(); }
std::shared_ptr<CRoomItem> Door(Tarvex::RealItemCreator& c) { return c.m_CreateDoorSingle(0); }

// Calls that draw in the green of a dimension line (0x008000).
int DimensionLines(const tarvex_test::RecordingDrawing& surface)
{
    int green = 0;
    for (const std::string& call : surface.calls)
        if (call.rfind("line", 0) == 0 && call.find("colour 32768") != std::string::npos)
            ++green;
    return green;
}

// Calls in the hovered green (0x00C000).
int HoveredGreenCalls(const tarvex_test::RecordingDrawing& surface)
{
    int green = 0;
    for (const std::string& call : surface.calls)
        if (call.find(" 49152") != std::string::npos)
            ++green;
    return green;
}

// The depth line starts past the item's measured stretch by two internal
// walls (100 each) on the wall, moved across it by the item's offset, for
// the width the mode measures; a worktop's starts in its middle.
TEST(ItemEditorSlots, TheDepthLineStartsPastTheItemOrInAWorktopsMiddle)
{
    const struct {
        const char* name;
        Make make;
        int32_t onSide;
        int32_t size;
        int32_t fromWall;
        int32_t ownMinimum;
        bool newItem;
        CMPoint origin;
    } cases[] = {
        {"flush", Shower, 2000, 800, 0, 0, false, CMPoint(2600, 0)},
        {"detached into the room", Shower, 2000, 800, -300, 0, false, CMPoint(2600, 300)},
        {"narrower than its own minimum", Shower, 2000, 100, 0, 700, true, CMPoint(2550, 0)},
        {"worktop", Worktop, 1000, 1500, 0, 0, false, CMPoint(1000, 0)},
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto item = AddRealItem(scene, scene.room, 0, c.onSide, c.make);
        ASSERT_TRUE(item) << c.name;
        item->m_size = c.size;
        item->m_fromWall = c.fromWall;
        item->m_symbolMinWidth = c.ownMinimum;
        item->m_RecalculatePosition();
        EXPECT_EQ(EditorOf(scene, *item).m_GetDepthMeasureOrigin(scene.editor, *item, c.newItem, false), c.origin)
            << c.name;
    }
}

// While dragged, an item whose measure depth is 0 or more shows a fourth
// dimension line: from the depth line's start into the room by the depth.
TEST(ItemEditorSlots, AMeasuredDepthAddsTheDepthLineToTheDimensionLines)
{
    ItemsScene scene;
    const auto shower = AddRealItem(scene, scene.room, 0, 2000, Shower);
    shower->m_size = 800;
    shower->m_depth = 600;
    shower->m_RecalculatePosition();
    ASSERT_EQ(EditorOf(scene, *shower).m_GetMeasureDepth(*shower), 600);
    tarvex_test::RecordingDrawing surface;
    surface.m_mapping = scene.plan.m_mapping;
    EditorOf(scene, *shower).m_DrawItemMeasurements(scene.editor, *shower, surface, nullptr, false, false);
    EXPECT_EQ(DimensionLines(surface), 12) << "four lines with two end marks each";
    // The depth line itself, not moved off: from (2600, 0) down to 600,
    // less its two-pixel end trim.
    const bool found = std::any_of(surface.calls.begin(), surface.calls.end(), [](const std::string& call) {
        return call.rfind("line (360,100)-(360,158) colour 32768", 0) == 0;
    });
    EXPECT_TRUE(found);
}

TEST(ItemEditorSlots, TheCentreIsTheMiddleOfTheBounds)
{
    ItemsScene scene;
    const auto shower = AddRealItem(scene, scene.room, 0, 2000, Shower);
    shower->m_bounds = CMRect(1000, -101, 2001, 600);
    EXPECT_EQ(EditorOf(scene, *shower).m_GetCentre(*shower), CMPoint(1500, 249));
}

// An item draws in the hovered green only while it is the hovered item and
// its editor finds the pointer on it as a whole; a room title is found on
// its name or detail part, never as a whole.
TEST(ItemEditorSlots, OnlyTheHoveredItemOnWhichThePointerIsDrawsGreen)
{
    ItemsScene scene;
    const auto door = AddRealItem(scene, scene.room, 0, 2000, Door);
    door->m_size = 900;
    door->m_RecalculatePosition();
    auto area = scene.room->m_namedAreas.front();
    const auto title = scene.editor.m_CreateItemFactory()->m_CreateRoomTitle(area.get());
    area->m_titleItem = title;
    title->m_description = "Kitchen";
    area->m_titleText = title->m_description;
    area->m_showTitleOnFloorPlan = 1;
    title->m_absAnchor = CMPoint(1000, 1000);
    scene.editor.m_GetItemEditorServices().m_PrepareItem(scene.editor, nullptr, door, false, 0);
    scene.editor.m_GetItemEditorServices().m_PrepareItem(scene.editor, nullptr, title, false, 0);
    const struct {
        const char* name;
        std::shared_ptr<CRoomItem> hovered;
        std::shared_ptr<CRoomItem> drawn;
        bool green;
    } cases[] = {
        {"nothing hovered", nullptr, door, false},
        {"another item hovered", title, door, false},
        {"the door hovered", door, door, true},
        {"the title hovered", title, title, false},
    };
    for (const auto& c : cases) {
        scene.editor.m_state->m_hoverItem = c.hovered;
        tarvex_test::RecordingDrawing surface;
        surface.m_mapping = scene.plan.m_mapping;
        scene.editor.m_GetItemPainter().m_DrawItem(surface, c.drawn, false);
        EXPECT_FALSE(surface.calls.empty()) << c.name;
        EXPECT_EQ(HoveredGreenCalls(surface) > 0, c.green) << c.name;
    }

    // The title's parts on the screen: its name part above where its
    // details start, its detail part below, right and bottom edges left out.
    auto& typed = static_cast<CRoomItemTitleRoom&>(*title);
    title->m_absAnchor = CMPoint(1000, 1000);
    title->m_bounds = CMRect(1000, 1000, 2000, 1600);
    typed.m_detailLinesTop = 300;
    const RoomItemExtenderEditor& titleEditor = EditorOf(scene, *title);
    const CQVRMapping& mapping = scene.plan.m_mapping;
    const struct {
        CMPoint pixel;
        bool name;
        bool detail;
    } points[] = {{CMPoint(200, 200), true, false},
                  {CMPoint(299, 229), true, false},
                  {CMPoint(250, 230), false, true},
                  {CMPoint(250, 260), false, false},
                  {CMPoint(300, 210), false, false}};
    for (const auto& p : points) {
        EXPECT_EQ(titleEditor.m_HitTestPart(*title, mapping, p.pixel, 2), p.name) << p.pixel.m_x << "," << p.pixel.m_y;
        EXPECT_EQ(titleEditor.m_HitTestPart(*title, mapping, p.pixel, 4), p.detail)
            << p.pixel.m_x << "," << p.pixel.m_y;
        EXPECT_FALSE(titleEditor.m_HitTestPart(*title, mapping, p.pixel, -1));
    }
}

// The alternative list is filled by the item's editor: a door draws its own
// (the same records as the item draws further), a room title writes its
// energy-view lines.
TEST(ItemEditorSlots, TheAlternativeListIsWhatTheItemsEditorForwards)
{
    ItemsScene scene;
    const auto door = AddRealItem(scene, scene.room, 0, 2000, Door);
    door->m_size = 900;
    door->m_RecalculatePosition();
    Tarvex::RecreateItemMetaDrawEditor rebuilder(scene.editor);
    rebuilder.m_NewMetaDraw(scene.editor.m_GetItemContext(), door, scene.editor.m_GetItemContext());
    ASSERT_TRUE(door->m_GetSecondMetaDraw());
    CMetaDraw further(scene.editor.m_GetItemContext(), door, std::make_unique<ItemDrawTransform>());
    door->m_DrawFurther(scene.editor.m_GetItemContext(), scene.plan.m_mapping, further);
    EXPECT_GT(further.m_GetCount(), 0u);
    EXPECT_GE(door->m_GetSecondMetaDraw()->m_GetCount(), further.m_GetCount());

    auto area = scene.room->m_namedAreas.front();
    const auto title = scene.editor.m_CreateItemFactory()->m_CreateRoomTitle(area.get());
    area->m_titleItem = title;
    scene.room->m_habitable = 1;
    rebuilder.m_NewMetaDraw(scene.editor.m_GetItemContext(), title, scene.editor.m_GetItemContext());
    ASSERT_TRUE(title->m_GetSecondMetaDraw());
    std::vector<std::string> texts;
    for (const auto& record : title->m_GetSecondMetaDraw()->m_GetItems())
        if (const auto* text = dynamic_cast<const CMetaItemText*>(record.get()))
            texts.push_back(text->m_text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "habitable"), texts.end());
}

} // namespace
