// The generated plans the benchmarks open, as the editor opens them from a
// file with its own item factory and item editors: every item is made (none
// kept as unread text), each room with its door on its first wall and its
// windows on the next two, of the sizes the editor gives new ones.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/CCommonFile.h"
#include "editor/items/ItemEditors.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "model/json/UnreadRoomItem.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

TEST(GeneratedPlanItems, AnOpenedPlanHasEveryRoomsDoorAndWindowsMade)
{
    tarvex_test::HeadlessEditor editor{tarvex_test::ItemsScene::WithEditorsFactory({})};
    Tarvex::editor::InstallItemEditors(editor);
    const std::string path = CCommonFile::m_CombinePath(editor.m_GetDataFolder(), "Generated.json");
    {
        tarvex_test::GeneratedPlan generated;
        generated.m_Generate(2, 12);
        std::ofstream(path) << generated.plan->m_SaveDataToText();
    }
    ASSERT_TRUE(editor.m_OpenPlanFile(path));
    EXPECT_EQ(editor.m_GetLogText().find("Couldn't create item"), std::string::npos) << editor.m_GetLogText();

    const CQVRData& plan = *editor.m_GetData();
    ASSERT_EQ(plan.m_floors.size(), 2u);
    for (const auto& floor : plan.m_floors) {
        ASSERT_EQ(floor->m_rooms.size(), 12u);
        for (const auto& room : floor->m_rooms) {
            int doors = 0;
            int windows = 0;
            for (const auto& item : room->m_items) {
                EXPECT_FALSE(std::dynamic_pointer_cast<UnreadRoomItem>(item)) << "room " << room->m_id;
                if (std::dynamic_pointer_cast<CRoomItemDoor>(item)) {
                    ++doors;
                    EXPECT_EQ(item->m_GetWall(), room->m_walls[0]);
                    EXPECT_EQ(item->m_size, CRoomItemDoor::s_defaultWidth);
                } else if (std::dynamic_pointer_cast<CRoomItemWindow>(item)) {
                    ++windows;
                    EXPECT_TRUE(item->m_GetWall() == room->m_walls[1] || item->m_GetWall() == room->m_walls[2]);
                    EXPECT_EQ(item->m_size, 1000);
                }
                EXPECT_EQ(item->m_onSide, 500);
            }
            EXPECT_EQ(doors, 1) << "room " << room->m_id;
            EXPECT_EQ(windows, 2) << "room " << room->m_id;
        }
    }
}

} // namespace
