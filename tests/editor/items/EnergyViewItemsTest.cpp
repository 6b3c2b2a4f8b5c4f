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

} // namespace
