// Doors, a cupboard, bays and a fireplace drawn by their editors while they
// are edited: the edited item and its handles in red on the recording
// surface (the records matter: the colour tells the edited item from the
// others), then the same frame replayed through the Linux drawing surface
// into a PNG image kept in the test output folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GtkTestSupport.h"
#include "editor/AppState.h"
#include "editor/ItemHandles.h"
#include "editor/items/ItemEditorClasses.h"
#include "render/ItemPainter.h"
#include "model/items/RealItemCreator.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/support/RecordingDrawing.h"

using namespace GtkTest;

namespace {

constexpr int kBackground = 0xF8F8F8;
// The edited item's colour (blue-green-red, red in the low byte).
constexpr int kEditedRed = 0x0000FF;

struct EditedScene : tarvex_test::ItemsScene {
    std::vector<std::shared_ptr<CRoomItem>> items;

    template <typename Make>
    std::shared_ptr<CRoomItem> add(std::size_t wall, int32_t onSide, int32_t size, int32_t depth, Make make)
    {
        Tarvex::RealItemCreator creator(room->m_walls.at(wall));
        std::shared_ptr<CRoomItem> item = make(creator);
        item->m_onSide = onSide;
        item->m_size = size;
        item->m_depth = depth;
        item->m_RecalculatePosition();
        room->m_items.push_back(item);
        Tarvex::editor::GetItemEditor(editor, *item).m_RebuildDrawing(editor, item);
        items.push_back(item);
        return item;
    }
    // Every item through the editor's painter, the edited one last with its
    // handles, as the frame shows them.
    void draw(Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& edited)
    {
        editor.m_state->m_menuItem = edited;
        for (const auto& item : items)
            if (item != edited)
                editor.m_GetItemPainter().m_DrawItem(surface, item, false);
        editor.m_GetItemEditorServices().m_DrawSelectedItem(editor, surface, edited, nullptr);
    }
};

int CountColour(const std::vector<std::string>& calls, int colour)
{
    const std::string wanted = "colour " + std::to_string(colour);
    return int(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.size() >= wanted.size() && call.compare(call.size() - wanted.size(), wanted.size(), wanted) == 0;
    }));
}

} // namespace

TEST(EditedItemsDrawing, EachEditedItemIsRedWithItsHandlesAndTheFrameIsKeptAsAnImage)
{
    EditedScene scene;
    const auto door = scene.add(0, 1000, 800, 800, [](auto& c) { return c.m_CreateDoorSingle(0); });
    const auto twin = scene.add(0, 2400, 1524, 762, [](auto& c) { return c.m_CreateDoorDouble(1); });
    const auto bay = scene.add(2, 2000, 2000, 600, [](auto& c) { return c.m_CreateWindowAngledBay(); });
    const auto cupboard = scene.add(1, 1500, 900, 600, [](auto& c) { return c.m_CreateCupboardNormal(-1); });
    const auto fireplace = scene.add(3, 1500, 1250, 500, [](auto& c) {
        auto item = c.m_CreateFireplace(0);
        if (auto* f = dynamic_cast<CRoomItemFireplace*>(item.get())) {
            f->m_hasHearth = f->m_hasChimney = 1;
            f->m_chimney = 1000;
        }
        return item;
    });
    for (const auto& item : scene.items)
        Tarvex::editor::GetItemEditor(scene.editor, *item).m_RebuildDrawing(scene.editor, item);

    const struct {
        const char* name;
        std::shared_ptr<CRoomItem> item;
    } edited[] = {{"single door", door}, {"double door", twin}, {"angled bay", bay}, {"cupboard", cupboard},
                  {"fireplace", fireplace}};
    for (const auto& e : edited) {
        // Not edited: nothing of it is red.
        tarvex_test::RecordingDrawing quiet;
        scene.editor.m_GetItemPainter().m_DrawItem(quiet, e.item, false);
        EXPECT_FALSE(quiet.calls.empty()) << e.name << " is drawn";
        EXPECT_EQ(CountColour(quiet.calls, kEditedRed), 0) << e.name;
        // Edited: drawn red, and its handles over it.
        tarvex_test::RecordingDrawing recording;
        scene.draw(recording, e.item);
        EXPECT_GT(CountColour(recording.calls, kEditedRed), 0) << e.name;
        EXPECT_FALSE(Tarvex::editor::GetItemHandles(scene.editor)
                         .m_FindHandle(*e.item, Tarvex::editor::GetItemEditor(scene.editor, *e.item)
                                                    .m_GetHandles(*e.item)
                                                    .front()
                                                    .m_kind)
                         == nullptr)
            << e.name;

        // The same frame on the Linux surface, one image per edited item.
        DrawingEditorGtk surface(scene.plan.m_mapping, 600, 500);
        surface.m_Clear(kBackground);
        scene.draw(surface, e.item);
        ASSERT_TRUE(surface.m_IsHealthy()) << e.name;
        int marked = 0;
        for (int y = 0; y < 500; y += 2)
            for (int x = 0; x < 600; x += 2)
                marked += surface.m_GetPixelColour(x, y) != static_cast<uint32_t>(kBackground) ? 1 : 0;
        EXPECT_GT(marked, 50) << e.name;
        std::string name = std::string("edited-") + e.name;
        std::replace(name.begin(), name.end(), ' ', '-');
        KeepArtefact(surface, name);
    }
}
