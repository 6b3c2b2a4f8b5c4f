// The energy view as the item editors prepare and draw it: the size labels
// of doors, windows and radiators in the frame's item labels, the radiators'
// light grey, the room titles' energy lines and the frames of habitable
// rooms' titles.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/TitleEditors.h"
#include "model/CNamedArea.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "render/DrawDataInEditor.h"
#include "render/ItemPainter.h"
#include "tests/editor/items/EditorsTestItems.h"
#include "tests/support/DisplayListText.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::AddRealItem;
using tarvex_test::ItemsScene;

// The texts of the frame's item labels once the energy view of the scene's
// floor is prepared.
std::vector<std::string> EnergyViewLabels(ItemsScene& scene)
{
    scene.editor.m_SetEnergyView(true);
    scene.editor.m_drawData = std::make_shared<DrawDataInEditor>(scene.plan);
    const auto floorData = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(
        scene.editor.m_drawData->m_GetDrawDataForFloor(scene.plan.m_GetCurrentFloor()));
    std::vector<std::string> texts;
    if (!floorData)
        return texts;
    scene.editor.m_PrepareEnergyView(*floorData);
    for (const auto& label : scene.editor.m_drawData->m_itemLabels)
        texts.push_back(label.text);
    return texts;
}

TEST(EnergyViewItems, OpeningsAndRadiatorsWithASizeGetTheirLabelBesideThem)
{
    using Make = std::shared_ptr<CRoomItem> (*)(Tarvex::RealItemCreator&);
    const struct {
        const char* name;
        Make make;
        int32_t width;
        int32_t height;
        const char* label; // empty: none
    } cases[] = {
        {"single door", [](Tarvex::RealItemCreator& c) { return c.m_CreateDoorSingle(0); }, 900, 0,
         "0.90m x 1.98m (1.78m\xC2\xB2)"},
        {"door of no width", [](Tarvex::RealItemCreator& c) { return c.m_CreateDoorPatio(2); }, 0, 2000, ""},
        {"normal window", [](Tarvex::RealItemCreator& c) { return c.m_CreateWindowNormal(); }, 1200, 1000,
         "W1: 1.20m x 1.00m (1.20m\xC2\xB2)"},
        {"angled bay", [](Tarvex::RealItemCreator& c) { return c.m_CreateWindowAngledBay(); }, 2000, 1000, ""},
        {"radiator with a height", [](Tarvex::RealItemCreator& c) { return c.m_CreateRadiator(0); }, 600, 500,
         "0.60m x 0.50m (0.30m\xC2\xB2)"},
        {"radiator without one", [](Tarvex::RealItemCreator& c) { return c.m_CreateRadiator(0); }, 600, 0, ""},
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto item = AddRealItem(scene, scene.room, 0, 2000, c.make);
        ASSERT_TRUE(item) << c.name;
        item->m_size = c.width;
        item->m_actualHeight = c.height;
        const std::vector<std::string> labels = EnergyViewLabels(scene);
        if (*c.label == '\0')
            EXPECT_TRUE(labels.empty()) << c.name << ": " << (labels.empty() ? "" : labels.front());
        else
            EXPECT_EQ(labels, std::vector<std::string>{c.label}) << c.name;
    }
}

// Radiators draw light grey on the energy view and in the plan's own
// colours on the plan, the switch of views drawing them afresh.
TEST(EnergyViewItems, RadiatorsAreLightGreyOnTheEnergyView)
{
    ItemsScene scene;
    const auto radiator
        = AddRealItem(scene, scene.room, 0, 2000, [](Tarvex::RealItemCreator& c) { return c.m_CreateRadiator(0); });
    radiator->m_size = 600;
    radiator->m_RecalculatePosition();
    for (const bool energyView : {false, true, false}) {
        scene.editor.m_SetEnergyView(energyView);
        scene.editor.m_GetItemEditorServices().m_PrepareItem(scene.editor, nullptr, radiator, energyView, 1);
        tarvex_test::RecordingDrawing surface;
        surface.m_mapping = scene.plan.m_mapping;
        scene.editor.m_GetItemPainter().m_DrawItem(surface, radiator, energyView);
        // Pens and lines: light grey, or the plan's own colours.
        int grey = 0;
        int other = 0;
        for (const std::string& call : surface.calls) {
            if (call.rfind("fill", 0) == 0)
                continue;
            (call.find("colour 12632256") != std::string::npos ? grey : other) += 1;
        }
        EXPECT_EQ(grey > 0, energyView) << energyView;
        EXPECT_EQ(other > 0, !energyView) << energyView;
    }
}

// On the energy view a room title shows its energy lines in italics under
// its name, and the title of a habitable room is framed in light grey 125
// plan units around it; other rooms' titles are not.
TEST(EnergyViewItems, TitlesShowTheirEnergyLinesAndHabitableRoomsAreFramed)
{
    for (const int32_t habitable : {1, 0}) {
        ItemsScene scene;
        auto area = scene.room->m_namedAreas.front();
        const auto title = scene.editor.m_CreateItemFactory()->m_CreateRoomTitle(area.get());
        area->m_titleItem = title;
        scene.room->m_habitable = habitable;
        scene.room->m_heated = 0;
        scene.editor.m_SetEnergyView(true);
        scene.editor.m_GetItemEditorServices().m_PrepareItem(scene.editor, nullptr, title, true, 1);
        std::vector<std::string> italics;
        if (const CMetaDraw* list = title->m_GetSecondMetaDraw())
            for (const auto& record : list->m_GetItems())
                if (const auto* text = dynamic_cast<const CMetaItemText*>(record.get()); text && text->m_italic)
                    italics.push_back(text->m_text);
        EXPECT_EQ(italics, habitable ? std::vector<std::string>{"habitable"} : std::vector<std::string>{})
            << habitable;

        tarvex_test::RecordingDrawing surface;
        surface.m_mapping = scene.plan.m_mapping;
        scene.editor.m_GetItemPainter().m_DrawItem(surface, title, true);
        const auto frames = std::count_if(surface.calls.begin(), surface.calls.end(), [](const std::string& call) {
            return call.rfind("drawRectangle colour 12632256", 0) == 0;
        });
        EXPECT_EQ(frames, habitable) << habitable;
        if (habitable) {
            // 125 plan units are 12.5 pixels outside the title's bounds.
            const CMRect& b = title->m_bounds;
            const CRealPoint topLeft = scene.plan.m_mapping.m_PlanToScreenReal(CMPoint(b.m_left - 125, b.m_top - 125));
            const auto frame = std::find_if(surface.calls.begin(), surface.calls.end(), [](const std::string& call) {
                return call.rfind("drawRectangle colour 12632256", 0) == 0;
            });
            ASSERT_NE(frame, surface.calls.end());
            EXPECT_NE(frame->find(tarvex_test::PointText(topLeft.m_x, topLeft.m_y)), std::string::npos) << *frame;
        }
    }
}

} // namespace
