// "Create room" calculates the mesh's geometry again only for the faces the
// join and the settling after it reached (and the faces across them), and
// looks for invalid edges only on those faces: after every create, on
// generated floors, the faces' polygons, the edges' outline and curve points,
// the outlines of the blocks and the square-area groups are exactly what a
// whole pass over the mesh gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/RoomCreatorFinish.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"
#include "tests/support/MeshDerivedData.h"

namespace CreateRoomLocalGeometryTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using Scene = tarvex_test::RealMeshCreatorScene;
using tarvex_test::ExpectAsTheWholePassGives;

// A room laid out from scratch with its corners on the walls' centre lines
// (x0, y0) to (x1, y1).
std::shared_ptr<RoomCreator> LayOutAt(Scene& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return s.layOut({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// On generated floors (rooms of 4000 x 3000 on a grid of cells 4100 x 3100
// apart, some cells left empty, a second block of rooms apart from the
// first, some rooms external and some in a square-area group of their own),
// rooms are made in the gaps and beside the floor, whole cells and parts of
// cells, on the cell or a little off it, against none, one or several
// neighbours, in either block: after
// each create the derived data are those of the whole passes.
TEST(CreateRoomLocalGeometry, AfterEachCreateTheMeshsGeometryAndOutlinesAreThoseOfTheWholePasses)
{
    constexpr int kColumns = 5;
    constexpr int kRows = 4;
    // The second block's cells start here (a gap of two cells between).
    constexpr int kSecondBlock = kColumns + 2;
    int compared = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::set<std::pair<int, int>> taken;
        Scene s;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns + kSecondBlock; ++column) {
                const bool inFirst = column < kColumns;
                const bool inSecond = column >= kSecondBlock && column < kSecondBlock + 2 && row < 2;
                if ((inFirst || inSecond) && random() % 5 < 3) {
                    taken.emplace(column, row);
                    const auto room = s.addRectangle(column * 4100, row * 3100, 4000, 3000);
                    if (random() % 8 == 0)
                        room->m_isExternal = 1;
                    if (random() % 6 == 0)
                        room->m_squareAreaGroup = 2;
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
            // A free cell inside either block or one beside it, the whole
            // cell or its left half, its full depth or 1000.
            const bool second = random() % 4 == 0;
            const int column = second ? kSecondBlock - 1 + static_cast<int>(random() % 4)
                                      : static_cast<int>(random() % (kColumns + 1));
            const int row = static_cast<int>(random() % (kRows + 1));
            if (!taken.emplace(column, row).second)
                continue;
            // Some rooms are laid a little off the cell: their corners take
            // the neighbours' vertices near them and move them onto
            // themselves, which changes the faces at those vertices too.
            const auto off = [&random] {
                static const int32_t offsets[] = {0, 0, 0, 0, -40, -20, 20, 40};
                return offsets[random() % 8];
            };
            const int32_t x0 = column * 4100 - 50 + off();
            const int32_t y0 = row * 3100 - 50 + off();
            const int32_t x1 = column * 4100 - 50 + (random() % 2 == 0 ? 4100 : 2100) + off();
            const int32_t y1 = row * 3100 - 50 + (random() % 2 == 0 ? 3100 : 1100) + off();
            const auto held = LayOutAt(s, x0, y0, x1, y1);
            RoomCreatorFinish::CreateRoom(s.editor, *held);
            if (s.floor->m_mesh) {
                ++compared;
                ExpectAsTheWholePassGives(*s.floor->m_mesh);
            }
            RoomCreator::m_CloseRoomCreator(held, s.editor);
            s.editor.m_RunScheduledPasses();
        }
    }
    EXPECT_GT(compared, 100);
}

} // namespace CreateRoomLocalGeometryTest
