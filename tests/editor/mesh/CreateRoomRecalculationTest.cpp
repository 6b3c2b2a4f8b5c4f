// "Create room" recalculates the rooms it can change, not the whole floor:
// after a create, every room of the floor (walls, corners, sections, their
// links and geometry) is what the whole floor's recalculation, run until
// nothing changes, gives.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "editor/items/FloorWallsRecalculation.h"
#include "editor/items/RoomsFromOutlines.h"
#include "model/RoomCalculator.h"
#include "editor/mesh/MeshEditor.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/RoomCreatorFinish.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "model/CFloor.h"
#include "model/PlanChangeRecord.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "model/CWallCorner.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"

namespace CreateRoomRecalculationTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;

// The program's mesh editor, or one that recalculates the whole floor where
// the program's recalculates the rooms an edit can change.
struct WholeFloorMeshEditor : MeshEditor {
    void m_RecalculateRoomsAround(CQVRBaseApp_Edit& editor, const Tarvex::FloorRoomsState&) override
    {
        m_RecalculateRooms(editor);
    }
};

struct Scene : tarvex_test::RealMeshCreatorScene {
    explicit Scene(bool wholeFloor = false)
    {
        if (wholeFloor)
            editor.m_SetMeshEditorServices(std::make_shared<WholeFloorMeshEditor>());
        else
            Tarvex::editor::InstallMeshEditor(editor);
    }
};

std::string Point(const CMPoint& p) { return "(" + std::to_string(p.m_x) + " " + std::to_string(p.m_y) + ")"; }

// Where a wall is: its room's id and its place in the room.
std::string WallName(const std::shared_ptr<CWall>& wall)
{
    if (!wall)
        return "-";
    const auto room = wall->m_GetRoom();
    if (!room)
        return "?";
    for (size_t i = 0; i < room->m_walls.size(); ++i)
        if (room->m_walls[i] == wall)
            return std::to_string(room->m_id) + "." + std::to_string(i);
    return "?";
}

std::string SectionName(const std::shared_ptr<CWallSection>& section)
{
    if (!section)
        return "-";
    const auto wall = section->m_wall.lock();
    if (!wall)
        return "?";
    for (size_t i = 0; i < wall->m_sections.size(); ++i)
        if (wall->m_sections[i] == section)
            return WallName(wall) + "/" + std::to_string(i);
    return "?";
}

// Every room of the floor as lines: each wall's place, corners and band,
// each section's span, what lies across, its links and geometry.
std::vector<std::string> DescribeRooms(const CFloor& floor)
{
    std::vector<std::string> lines;
    for (const auto& room : floor.m_rooms) {
        const std::string id = std::to_string(room->m_id);
        lines.push_back(id + " dimensioned " + std::to_string(room->m_dimensionedWalls.size()));
        for (const auto& wall : room->m_walls) {
            std::string line = WallName(wall) + " " + Point(wall->m_start) + Point(wall->m_vector) + " corners "
                + Point(wall->m_offsetStartCorner);
            if (const auto normal = std::dynamic_pointer_cast<CNormalWall>(wall)) {
                line += Point(normal->m_outerStartCorner) + Point(normal->m_thicknessOffsetCorner)
                    + Point(normal->m_innerStartPoint);
                if (normal->m_corner)
                    line += " corner " + Point(normal->m_corner->m_centre) + std::to_string(normal->m_corner->m_size);
                line += " band";
                for (const CMPoint& point : normal->m_outline.m_GetPoints())
                    line += Point(point);
            }
            lines.push_back(line);
            for (const auto& section : wall->m_sections) {
                lines.push_back(SectionName(section) + " " + std::to_string(section->m_start) + "-"
                                + std::to_string(section->m_end) + " across " + WallName(section->m_otherWall.lock())
                                + " thickness " + std::to_string(section->m_customThickness) + " type "
                                + std::to_string(section->m_wallType) + " opposite "
                                + SectionName(section->m_opposite.lock()) + " next "
                                + SectionName(section->m_nextExterior.lock()) + " at " + Point(section->m_startPoint)
                                + Point(section->m_farStartPoint) + " rect "
                                + Point({section->m_rect.m_left, section->m_rect.m_top})
                                + Point({section->m_rect.m_right, section->m_rect.m_bottom}));
            }
        }
    }
    return lines;
}

// The whole floor's recalculation, again until the rooms stay as they are.
std::vector<std::string> SettledByWholePasses(Scene& s)
{
    std::vector<std::string> now = DescribeRooms(*s.floor);
    for (int pass = 0; pass < 6; ++pass) {
        RecalculateWallsAndRooms(s.editor, *s.plan, *s.floor);
        std::vector<std::string> next = DescribeRooms(*s.floor);
        if (next == now)
            return now;
        now = std::move(next);
    }
    ADD_FAILURE() << "the whole passes did not settle";
    return now;
}

void ExpectSameLines(const std::vector<std::string>& made, const std::vector<std::string>& whole)
{
    EXPECT_EQ(made.size(), whole.size());
    int shown = 0;
    for (size_t i = 0; i < std::min(made.size(), whole.size()) && shown < 12; ++i)
        if (made[i] != whole[i]) {
            ADD_FAILURE() << "create: " << made[i] << "\nwhole: " << whole[i];
            ++shown;
        }
}

// A room laid out from scratch with the corners given on the walls' centre
// lines (x0, y0) to (x1, y1), in the creator returned.
std::shared_ptr<RoomCreator> LayOutAt(Scene& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return s.layOut({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Rooms 4000 x 3000 on a grid of cells 4100 x 3100, some cells left empty,
// their mesh built and the floor recalculated until it settles (as the
// creator's close leaves it); the cells taken.
std::set<std::pair<int, int>> GeneratedFloor(Scene& s, std::mt19937& random, int columns, int rows)
{
    std::set<std::pair<int, int>> taken;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (random() % 5 < 3 || taken.empty()) {
                s.addRectangle(column * 4100, row * 3100, 4000, 3000);
                taken.emplace(column, row);
            }
    s.buildMesh();
    SettledByWholePasses(s);
    Undo::m_SaveUndo(s.editor.m_undo, s.editor, "Initial load");
    return taken;
}

// A new room's corners on the walls' centre lines.
struct NewRoom {
    int32_t x0, y0, x1, y1;
};

// In a free cell (inside the grid or one beside it): the whole cell, its
// left part, its upper part, or a room below a room along its whole wall
// (touching that room's neighbours at their corners).
bool PickNewRoom(std::mt19937& random, std::set<std::pair<int, int>>& taken, int columns, int rows, NewRoom& room)
{
    const int column = static_cast<int>(random() % (columns + 1));
    const int row = static_cast<int>(random() % (rows + 1));
    if (!taken.emplace(column, row).second)
        return false;
    room.x0 = column * 4100 - 50;
    room.y0 = row * 3100 - 50;
    room.x1 = room.x0 + (random() % 3 == 0 ? 2100 : 4100);
    room.y1 = room.y0 + (random() % 2 == 0 ? 3100 : 1100);
    return true;
}

// The twins of each generated floor get the same new rooms, one after the
// other, each made from its corners as "Create room" makes it; one floor is
// calculated around the rooms the create changed (in the build of the room
// and after it, as "Create room" does), the other whole. The rooms are the
// same, and each step is followed by the whole passes (as the creator's
// close does).
TEST(CreateRoomRecalculation, ACalculationAroundTheChangedRoomsGivesTheRoomsOfTheWholeFloorsCalculation)
{
    constexpr int kColumns = 6;
    constexpr int kRows = 4;
    int compared = 0;
    int around = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 randomA(seed);
        std::mt19937 randomB(seed);
        Scene a;
        Scene b(true);
        auto takenA = GeneratedFloor(a, randomA, kColumns, kRows);
        auto takenB = GeneratedFloor(b, randomB, kColumns, kRows);
        ASSERT_EQ(DescribeRooms(*a.floor), DescribeRooms(*b.floor));
        for (int step = 0; step < 8; ++step) {
            NewRoom room{};
            NewRoom same{};
            const bool picked = PickNewRoom(randomA, takenA, kColumns, kRows, room);
            ASSERT_EQ(picked, PickNewRoom(randomB, takenB, kColumns, kRows, same));
            if (!picked)
                continue;
            SCOPED_TRACE("room " + std::to_string(room.x0) + " " + std::to_string(room.y0) + " "
                         + std::to_string(room.x1) + " " + std::to_string(room.y1));
            const auto specs = LayOutAt(a, room.x0, room.y0, room.x1, room.y1)->m_GetWallSpecs();
            const Tarvex::FloorRoomsState before(*a.floor);
            ASSERT_TRUE(RoomEditor::m_CreateRoomFromWallCorners(a.editor, *a.floor, nullptr, specs));
            ASSERT_TRUE(RoomEditor::m_CreateRoomFromWallCorners(b.editor, *b.floor, nullptr, specs));
            std::vector<const CRoom*> changed;
            ASSERT_TRUE(before.m_ChangedRooms(*a.floor, changed));
            const auto calculatorA = a.editor.m_CreateRoomCalculator();
            const auto touched = calculatorA->m_CalculateRoomsAround(*a.floor, changed, a.plan->m_mapping);
            b.editor.m_CreateRoomCalculator()->m_CalculateFloor(*b.floor, b.plan->m_mapping, 0);
            ExpectSameLines(DescribeRooms(*a.floor), DescribeRooms(*b.floor));
            ++compared;
            around += touched.size() < a.floor->m_rooms.size() ? 1 : 0;
            const auto settledA = SettledByWholePasses(a);
            ExpectSameLines(settledA, SettledByWholePasses(b));
        }
    }
    EXPECT_GT(compared, 60);
    // Most were calculated around the new room, not over the whole floor.
    EXPECT_GT(around, compared / 2);
}

// After "Create room", the creator's close and the undo step, the rooms are
// those the whole floor's passes give.
TEST(CreateRoomRecalculation, TheRoomsAfterACreateAndTheCloseAreThoseTheWholeFloorsPassesGive)
{
    constexpr int kColumns = 6;
    constexpr int kRows = 4;
    int creates = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Scene s;
        auto taken = GeneratedFloor(s, random, kColumns, kRows);
        for (int step = 0; step < 6; ++step) {
            NewRoom room{};
            if (!PickNewRoom(random, taken, kColumns, kRows, room))
                continue;
            const size_t before = s.floor->m_rooms.size();
            const auto held = LayOutAt(s, room.x0, room.y0, room.x1, room.y1);
            RoomCreatorFinish::CreateRoom(s.editor, *held);
            creates += s.floor->m_rooms.size() == before + 1 ? 1 : 0;
            RoomCreator::m_CloseRoomCreator(held, s.editor);
            s.editor.m_RunScheduledPasses();
            const auto closed = DescribeRooms(*s.floor);
            ExpectSameLines(closed, SettledByWholePasses(s));
        }
    }
    EXPECT_GT(creates, 25);
}

// The create notes the floor's mesh as matching the rooms it joined; the
// creator's close recalculates the floor, which can end the sections of the
// rooms across the new room elsewhere. The note stays true through the close:
// compared afresh with the rooms (as the next edit that marks the floor
// compares them), the mesh still matches and is kept, not built again.
TEST(CreateRoomRecalculation, TheMeshNoteOfACreateStaysTrueThroughTheClose)
{
    constexpr int kColumns = 6;
    constexpr int kRows = 4;
    int creates = 0;
    int changedByClose = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Scene s;
        auto taken = GeneratedFloor(s, random, kColumns, kRows);
        for (int step = 0; step < 6; ++step) {
            NewRoom room{};
            if (!PickNewRoom(random, taken, kColumns, kRows, room))
                continue;
            SCOPED_TRACE("room " + std::to_string(room.x0) + " " + std::to_string(room.y0));
            const size_t before = s.floor->m_rooms.size();
            const auto held = LayOutAt(s, room.x0, room.y0, room.x1, room.y1);
            RoomCreatorFinish::CreateRoom(s.editor, *held);
            if (s.floor->m_rooms.size() != before + 1)
                continue;
            ++creates;
            const auto created = DescribeRooms(*s.floor);
            RoomCreator::m_CloseRoomCreator(held, s.editor);
            s.editor.m_RunScheduledPasses();
            changedByClose += DescribeRooms(*s.floor) != created ? 1 : 0;
            const auto* mesh = s.floor->m_mesh.get();
            ASSERT_TRUE(s.floor->m_MeshMatchesRooms());
            s.plan->m_changes.m_MarkFloor(*s.floor, Tarvex::ChangeKind::Stored);
            EXPECT_TRUE(s.floor->m_MeshMatchesRooms());
            EXPECT_FALSE(s.floor->m_RebuildMeshIfRoomsChanged());
            EXPECT_EQ(s.floor->m_mesh.get(), mesh);
        }
    }
    EXPECT_GT(creates, 25);
    // The close changed rooms in a good part of the creates.
    EXPECT_GT(changedByClose, 5);
}

} // namespace CreateRoomRecalculationTest
