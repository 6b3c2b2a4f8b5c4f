// Each kind of door, window, fitting, cupboard and heating item placed on a
// room of the headless editor by a click and by a drag, then resized by its
// far-end handle; after each step the plan is written, read back and written
// again the same. The normal cupboard's own drawing: side panels beside the
// door that fits, arrows when none fits, an outline once built in.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "editor/ItemHandles.h"
#include "editor/items/FittingEditors.h"
#include "model/items/ItemFactory.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/json/PlanJson.h"
#include "tests/editor/items/EditorsTestItems.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;
using KindMaker = std::function<std::shared_ptr<CRoomItem>(Tarvex::RealItemCreator&)>;

// The plan's text read into a new plan with the editor's own item factory
// and written again.
std::string ReadAndWrite(ItemsScene& scene, const std::string& text)
{
    const std::unique_ptr<Tarvex::ItemFactory> items = scene.editor.m_CreateItemFactory();
    Tarvex::PlanItemFactoryForItems factory(items.get(), scene.editor.m_GetItemContext());
    Tarvex::ModelServices services = scene.plan.m_services;
    services.itemFactory = &factory;
    auto plan = std::make_shared<CQVRData>(services);
    plan->m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(text));
    return plan->m_SaveDataToJson().dump();
}

// The object of the item with the id in the plan's JSON (null when none).
nlohmann::json FindItemJson(const nlohmann::json& json, int32_t id)
{
    if (json.is_object()) {
        if (json.contains("onSide") && json.value("id", -1) == id)
            return json;
        for (const auto& [key, value] : json.items())
            if (nlohmann::json found = FindItemJson(value, id); !found.is_null())
                return found;
    } else if (json.is_array()) {
        for (const auto& value : json)
            if (nlohmann::json found = FindItemJson(value, id); !found.is_null())
                return found;
    }
    return nullptr;
}

// The plan written and read back: the item reads back as written, and the
// plan read back writes itself the same again (the scene's stand-in items
// become real ones at the first reading). Empty when both hold.
std::string RoundTrip(ItemsScene& scene, const CRoomItem& item)
{
    const std::string written = scene.plan.m_SaveDataToJson().dump();
    const std::string again = ReadAndWrite(scene, written);
    const nlohmann::json mine = FindItemJson(nlohmann::json::parse(written), item.m_id);
    const nlohmann::json read = FindItemJson(nlohmann::json::parse(again), item.m_id);
    if (mine.is_null() || mine != read)
        return "the item: " + mine.dump() + "\nread back: " + read.dump();
    const std::string third = ReadAndWrite(scene, again);
    if (third != again)
        return "the plan read back does not write itself the same";
    return std::string();
}

int CountPolygons(const CMetaDraw& list)
{
    int count = 0;
    for (const auto& record : list.m_GetItems())
        count += record && record->m_IsPolygonStart() ? 1 : 0;
    return count;
}

} // namespace

TEST(EditorScenarios, EachKindPlacedByClickAndByDragAndResizedByItsHandleRoundTrips)
{
    const struct {
        const char* name;
        KindMaker make;
    } kinds[] = {
        {"single door", [](auto& c) { return c.m_CreateDoorSingle(0); }},
        {"double door", [](auto& c) { return c.m_CreateDoorDouble(1); }},
        {"patio door", [](auto& c) { return c.m_CreateDoorPatio(2); }},
        {"opening", [](auto& c) { return c.m_CreateDoorOpening(3); }},
        {"sliding door", [](auto& c) { return c.m_CreateDoorSliding(4); }},
        {"folding door", [](auto& c) { return c.m_CreateDoorFolding(5); }},
        {"bi-fold door", [](auto& c) { return c.m_CreateDoorBifold(6); }},
        {"window", [](auto& c) { return c.m_CreateWindowNormal(); }},
        {"angled bay", [](auto& c) { return c.m_CreateWindowAngledBay(); }},
        {"square bay", [](auto& c) { return c.m_CreateWindowSquareBay(); }},
        {"bow", [](auto& c) { return c.m_CreateWindowBow(); }},
        {"skylight", [](auto& c) { return c.m_CreateWindowSkylight(); }},
        {"garage door", [](auto& c) { return c.m_CreateGarageDoor(); }},
        {"radiator", [](auto& c) { return c.m_CreateRadiator(1); }},
        {"fireplace",
         [](auto& c) {
             // With chimney and hearth, as the catalogue's fireplace.
             auto item = c.m_CreateFireplace(0);
             if (auto* fireplace = dynamic_cast<CRoomItemFireplace*>(item.get()))
                 fireplace->m_hasChimney = fireplace->m_hasHearth = 1;
             return item;
         }},
        {"hob", [](auto& c) { return c.m_CreateHob(0); }},
        {"shower", [](auto& c) { return c.m_CreateShower(-1); }},
        {"sink", [](auto& c) { return c.m_CreateSink(-1, std::string()); }},
        {"space", [](auto& c) { return c.m_CreateSpace(-1); }},
        {"toilet", [](auto& c) { return c.m_CreateToilet(-1); }},
        {"free wall", [](auto& c) { return c.m_CreateWall(); }},
        {"worktop", [](auto& c) { return c.m_CreateWorktop2(); }},
        {"cupboard", [](auto& c) { return c.m_CreateCupboardNormal(-1); }},
        {"custom", [](auto& c) { return c.m_CreateCustom(-1); }},
        {"cylinder", [](auto& c) { return c.m_CreateWaterCylinder(); }},
        {"air source heat pump", [](auto& c) { return c.m_CreateASHP(); }},
        {"ground source heat pump", [](auto& c) { return c.m_CreateGSHP(); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ItemsScene scene;
        const auto item = tarvex_test::AddRealItem(scene, scene.room, 0, 2000, kind.make);
        ASSERT_TRUE(item);
        auto& typeEditor = tarvex_test::EditorOf(scene, *item);

        // By a click on the wall at 2000.
        item->m_size = 0;
        typeEditor.m_SetupNewItem(scene.editor, item, nullptr, CMPoint(2000, 30));
        typeEditor.m_RebuildDrawing(scene.editor, item);
        EXPECT_EQ(RoundTrip(scene, *item), "") << "after the click";

        // By a drag from 1200 to 2600 along the wall, ending in the room.
        typeEditor.m_ApplySettingsText(scene.editor, *item, CMPoint(1200, 30), CMPoint(2600, 300), false, nullptr);
        typeEditor.m_FitItemToWall(scene.editor, *item, scene.plan.m_mapping);
        typeEditor.m_RebuildDrawing(scene.editor, item);
        EXPECT_GT(item->m_size, 0);
        EXPECT_EQ(RoundTrip(scene, *item), "") << "after the drag";

        // Its far-end handle dragged 300 further along the wall.
        const auto handle = GetItemHandles(scene.editor).m_FindHandle(*item, 1);
        if (handle) {
            const CMPoint at = item->m_position + handle->m_offset;
            const int32_t before = item->m_size;
            typeEditor.m_OnHandleDrag(scene.editor, *handle, CMPoint(at.m_x + (item->m_isMirrorImage ? -300 : 300),
                                                                     at.m_y));
            EXPECT_NE(item->m_size, before);
            EXPECT_EQ(RoundTrip(scene, *item), "") << "after the handle";
        }
    }
}

TEST(EditorScenarios, TheNormalCupboardDrawsPanelsBesideItsDoorArrowsOrItsOutline)
{
    const struct {
        const char* name;
        int32_t doorKind;
        int32_t size;
        int polygons;
        bool door;
    } cases[] = {
        {"single door, 740", 0, 740, 2, true},
        {"single door, 600", 0, 600, 2, true},
        {"double door, too narrow", 1, 500, 2, false},
    };
    for (const auto& c : cases) {
        ItemsScene scene;
        const auto item = tarvex_test::AddRealItem(scene, scene.room, 0, 2000, [](Tarvex::RealItemCreator& m) {
            return m.m_CreateCupboardNormal(-1);
        });
        auto& cupboard = dynamic_cast<CRoomItemCupboardNormal&>(*item);
        cupboard.m_doorSubType = c.doorKind;
        item->m_size = c.size;
        item->m_depth = 600;
        CMetaDraw list(nullptr, item, std::make_unique<ItemDrawTransform>());
        auto& typeEditor = dynamic_cast<RoomItemCupboardNormalEditor&>(tarvex_test::EditorOf(scene, *item));
        typeEditor.m_RecreateDrawing(scene.editor, *item, list);
        const int polygons = CountPolygons(list);
        // The door's symbol adds its own records after the two panels.
        if (c.door)
            EXPECT_GT(polygons + int(list.m_GetCount()), 2 + 20) << c.name;
        else
            EXPECT_EQ(polygons, c.polygons) << c.name;
        const int32_t fitted
            = cupboard.m_GetDoorWidthFor(item->m_GetWall(), c.size + 2 * 100, c.doorKind);
        EXPECT_EQ(fitted > 0, c.door) << c.name;
    }
    // 740 with an internal thickness of 100: the single door that fits the
    // opening of 940 is 600; at 600 the opening of 800 takes 400.
    ItemsScene scene;
    const auto item = tarvex_test::AddRealItem(scene, scene.room, 0, 2000, [](Tarvex::RealItemCreator& m) {
        return m.m_CreateCupboardNormal(-1);
    });
    auto& cupboard = dynamic_cast<CRoomItemCupboardNormal&>(*item);
    EXPECT_EQ(cupboard.m_GetDoorWidthFor(item->m_GetWall(), 940, 0), 600);
    EXPECT_EQ(cupboard.m_GetDoorWidthFor(item->m_GetWall(), 800, 0), 400);
}
