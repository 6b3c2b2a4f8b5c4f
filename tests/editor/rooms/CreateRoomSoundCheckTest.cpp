// "Create room" checks the joined mesh through the record of the faces its
// last passing check found (MeshSoundRecord), which looks again only at the
// faces that changed: on generated floors, every check a series of creates
// makes (and the floor's mesh built anew now and then, which takes the
// record over) answers as the check of every face.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "editor/rooms/RoomCreatorFinish.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "mesh/MeshSoundRecord.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"

namespace CreateRoomSoundCheckTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using Scene = tarvex_test::RealMeshCreatorScene;

// The mesh geometry's service, whose validity check also runs the check of
// every face and compares.
struct ComparingMeshService : Tarvex::mesh::MeshService {
    int compared = 0;
    int valid = 0;
    int throughRecord = 0;
    bool m_IsValid(const Tarvex::mesh::Mesh& mesh) override
    {
        const bool local = MeshService::m_IsValid(mesh);
        const bool whole = mesh.m_IsValidByWholeCheck();
        EXPECT_EQ(local, whole);
        ++compared;
        valid += whole ? 1 : 0;
        throughRecord += mesh.m_soundRecord && mesh.m_soundRecord->m_GetLastLook().answered ? 1 : 0;
        return local;
    }
};

// Rooms of 4000 x 3000 on a grid of cells 4100 x 3100 apart (some left
// empty, a second block apart from the first), then rooms made in the gaps,
// beside the floor and over rooms, whole cells and parts, on the cell or a
// little off it, against none, one or several neighbours, in either block.
TEST(CreateRoomSoundCheck, EveryCheckOfASeriesOfCreatesAnswersAsTheCheckOfEveryFace)
{
    constexpr int kColumns = 5;
    constexpr int kRows = 4;
    constexpr int kSecondBlock = kColumns + 2;
    ComparingMeshService service;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::set<std::pair<int, int>> taken;
        Scene s;
        s.plan->m_services.meshService = &service;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns + kSecondBlock; ++column) {
                const bool inFirst = column < kColumns;
                const bool inSecond = column >= kSecondBlock && column < kSecondBlock + 2 && row < 2;
                if ((inFirst || inSecond) && random() % 5 < 3) {
                    taken.emplace(column, row);
                    s.addRectangle(column * 4100, row * 3100, 4000, 3000);
                }
            }
        if (taken.empty()) {
            taken.emplace(0, 0);
            s.addRectangle(0, 0, 4000, 3000);
        }
        s.buildMesh();
        Undo::m_SaveUndo(s.editor.m_undo, s.editor, "Initial load");
        for (int step = 0; step < 10; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const bool second = random() % 4 == 0;
            const int column = second ? kSecondBlock - 1 + static_cast<int>(random() % 4)
                                      : static_cast<int>(random() % (kColumns + 1));
            const int row = static_cast<int>(random() % (kRows + 1));
            // Now and then a room over a taken cell, which the check finds
            // overlapping when the join leaves it so.
            if (!taken.emplace(column, row).second && random() % 3 != 0)
                continue;
            const auto off = [&random] {
                static const int32_t offsets[] = {0, 0, 0, 0, -40, -20, 20, 40};
                return offsets[random() % 8];
            };
            const int32_t x0 = column * 4100 - 50 + off();
            const int32_t y0 = row * 3100 - 50 + off();
            const int32_t x1 = column * 4100 - 50 + (random() % 2 == 0 ? 4100 : 2100) + off();
            const int32_t y1 = row * 3100 - 50 + (random() % 2 == 0 ? 3100 : 1100) + off();
            const auto held = s.layOut({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
            RoomCreatorFinish::CreateRoom(s.editor, *held);
            RoomCreator::m_CloseRoomCreator(held, s.editor);
            s.editor.m_RunScheduledPasses();
            // The floor's mesh built anew from its rooms, taking over the
            // record, as other edits do.
            if (random() % 3 == 0)
                s.floor->m_RebuildMeshKeepingData();
        }
    }
    EXPECT_GT(service.compared, 150);
    EXPECT_GT(service.throughRecord, 100);
}

} // namespace CreateRoomSoundCheckTest
