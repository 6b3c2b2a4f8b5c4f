// SVG items as the editor opens them: from a plan file, from an undo
// snapshot and from an auto-save, each item finds its symbol in the editor's
// table and its editor draws the symbol's shapes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CCommonFile.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/MarkupItemEditors.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/RoomItemSvg.h"
#include "model/items/SvgSymbol.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;

// One 4000 x 3000 room with a "fire-door" item in the middle of its top wall.
nlohmann::json SignPlanJson()
{
    tarvex_test::FakePlan p;
    auto floor = p.plan->m_AddFloor(0);
    auto room = p.addRectangle(*floor, 0, 0, 4000, 3000);
    auto sign = std::make_shared<RoomItemSvg>(room, p.plan.get(), nullptr, "fire-door");
    sign->m_id = p.plan->m_TakeItemId();
    sign->m_SetWall(room->m_walls.front());
    sign->m_onSide = 2000;
    sign->m_size = 637;
    sign->m_depth = 641;
    room->m_items.push_back(sign);
    nlohmann::json plan = p.plan->m_SaveDataToJson();
    for (auto& stored : plan["floors"])
        stored.erase("mesh");
    return plan;
}

std::shared_ptr<RoomItemSvg> OpenSign(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    if (!plan)
        return nullptr;
    for (const auto& floor : plan->m_floors)
        for (const auto& room : floor->m_rooms)
            for (const auto& item : room->m_items)
                if (auto sign = std::dynamic_pointer_cast<RoomItemSvg>(item))
                    return sign;
    return nullptr;
}

// The shapes drawn for the plan's sign through its editor.
int DrawnShapes(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<RoomItemSvg> sign = OpenSign(editor);
    if (!sign || !sign->m_GetSymbol())
        return 0;
    tarvex_test::RecordingDrawing surface;
    surface.m_SetMapping(editor.m_GetData()->m_mapping);
    GetItemEditor(editor, *sign).m_DrawHighlight(editor, surface, sign, false);
    return surface.m_Count("bezierShape") + surface.m_Count("fillBezierRegion");
}

TEST(SvgItemsOpened, FromAPlanFileAnUndoSnapshotAndAnAutoSave)
{
    // The editor's own plan, read through the editor's own item factory.
    struct {
        tarvex_test::HeadlessEditor editor{ItemsScene::WithEditorsFactory({})};
    } scene;
    InstallItemEditors(scene.editor);
    const std::string path = CCommonFile::m_CombinePath(scene.editor.m_GetDataFolder(), "Sign.json");
    std::ofstream(path) << SignPlanJson().dump();
    ASSERT_TRUE(scene.editor.m_OpenPlanFile(path));
    const int shapes = DrawnShapes(scene.editor);
    EXPECT_GT(shapes, 0) << "opened from the plan file";
    const std::shared_ptr<RoomItemSvg> opened = OpenSign(scene.editor);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->m_GetSymbol(), FindSvgSymbol(*scene.editor.m_GetSvgSymbols(), "fire-door"));

    // A change, then its undo: the plan is read back from the snapshot.
    scene.editor.m_RunEvent([&](CurrentCycle&) {
        OpenSign(scene.editor)->m_onSide = 1500;
        scene.editor.m_SetChanged("Move item");
    });
    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    ASSERT_TRUE(OpenSign(scene.editor));
    EXPECT_NE(OpenSign(scene.editor), opened) << "a new item, read from the snapshot";
    EXPECT_EQ(OpenSign(scene.editor)->m_onSide, 2000);
    EXPECT_EQ(DrawnShapes(scene.editor), shapes) << "opened from an undo snapshot";

    // The newest auto-save file, opened as a recovery opens it.
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(scene.editor.m_GetDataFolder()))
        if (entry.path().extension() == ".autosave"
            && (newest.empty() || entry.last_write_time() > std::filesystem::last_write_time(newest)))
            newest = entry.path();
    ASSERT_FALSE(newest.empty()) << "the change was auto-saved";
    std::ifstream file(newest, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    scene.editor.m_OpenAutoSave(newest.filename().string(), bytes.str());
    EXPECT_EQ(DrawnShapes(scene.editor), shapes) << "opened from an auto-save";
}

} // namespace
