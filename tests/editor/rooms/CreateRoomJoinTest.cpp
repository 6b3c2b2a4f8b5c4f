// "Create room" joins the new room into the floor's mesh instead of building
// the mesh again: the mesh (with every heat-loss section of its edges) is
// the one a build from the rooms gives, the floor keeps its mesh object, the
// change record names the new room, the rooms across its walls and the
// floor (not everything), and a join that leaves no sound mesh falls back
// to the build.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/NumberFormat.h"
#include "editor/ExactEdits.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/RoomCreatorFinish.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "mesh/MeshSearchIndex.h"
#include "model/CFloor.h"
#include "model/PlanChangeRecord.h"
#include "model/json/PlanJson.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"

namespace CreateRoomJoinTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using JoinScene = tarvex_test::RealMeshCreatorScene;

std::string Number(double value) { return FormatDecimalPlaces(value, 1); }

// The mesh as a sorted list of its edges, each with its face's room, its
// ends, its opposite's room and its heat-loss sections: equal for two
// meshes that hold the same faces, links and sections in any order.
std::vector<std::string> DescribeMesh(const Tarvex::mesh::Mesh& mesh)
{
    std::vector<std::string> lines;
    for (const auto& edge : mesh.m_edges) {
        const auto face = edge->m_GetFace();
        const auto room = face ? face->m_room.lock() : nullptr;
        const auto opposite = edge->m_GetOpposite();
        const auto across = opposite && opposite->m_GetFace() ? opposite->m_GetFace()->m_room.lock() : nullptr;
        std::string line = "room ";
        line += room ? std::to_string(room->m_id) : std::string("-");
        line += " (" + Number(edge->m_GetStartPoint().m_x) + ", " + Number(edge->m_GetStartPoint().m_y) + ") to ("
            + Number(edge->m_GetEndPoint().m_x) + ", " + Number(edge->m_GetEndPoint().m_y) + ") across ";
        line += across ? std::to_string(across->m_id) : std::string("-");
        for (const auto& section : edge->m_heatLossSections) {
            line += " [" + std::to_string(section.m_start) + " " + std::to_string(section.m_heatLossType) + " "
                + std::to_string(section.m_hasUserSetSize ? 1 : 0) + " " + std::to_string(section.m_wallHeight) + "]";
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A floor of rooms of 4000 x 3000 inside at the given cells (column, row),
// an internal wall's thickness apart, their mesh built, every edge given heat-loss sections of its own, and the plan
// as loaded the first undo step.
void BuildFloor(JoinScene& s, const std::vector<std::pair<int, int>>& cells)
{
    for (const auto& [column, row] : cells)
        s.addRectangle(column * 4100, row * 3100, 4000, 3000);
    s.buildMesh();
    int32_t type = 1;
    for (const auto& edge : s.floor->m_mesh->m_edges) {
        edge->m_heatLossSections = {{0, type % 5, false, 0}, {200, (type + 2) % 5, true, 2400 + type}};
        ++type;
    }
    Undo::m_SaveUndo(s.editor.m_undo, s.editor, "Initial load");
}

// A room 1000 deep below the room's lower wall, along the whole wall, its
// corners laid on the walls' centre lines as the creator leaves them, made
// by "Create room"; the creator is closed and the undo step taken.
std::shared_ptr<RoomCreator> LayOutBelow(JoinScene& s, const std::shared_ptr<CRoom>& room)
{
    const auto wall = room->m_walls[2];
    const CMPoint right = wall->m_start + CMPoint(50, 50);
    const CMPoint left = wall->m_start + wall->m_vector + CMPoint(-50, 50);
    return s.layOut({left, right, right + CMPoint(0, 1100), left + CMPoint(0, 1100)});
}

void Create(JoinScene& s, const std::shared_ptr<RoomCreator>& held)
{
    RoomCreatorFinish::CreateRoom(s.editor, *held);
    RoomCreator::m_CloseRoomCreator(held, s.editor);
    s.editor.m_RunScheduledPasses();
}

void CreateBelow(JoinScene& s, const std::shared_ptr<CRoom>& room) { Create(s, LayOutBelow(s, room)); }

struct FloorCase {
    const char* name;
    std::vector<std::pair<int, int>> cells;
    // The index of the room below which the new room is made.
    size_t below;
};

const FloorCase s_floors[] = {
    {"one room", {{0, 0}}, 0},
    {"the middle of a row of three", {{0, 0}, {1, 0}, {2, 0}}, 1},
    {"into the corner of an L: two rooms across", {{0, 0}, {1, 0}, {0, 1}}, 1},
    {"between two rooms below a row", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}, 1},
    {"the end of a row of eight with a room below its neighbour",
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {6, 1}},
     7},
};

// After a create on a floor of `before` rooms: one room more, the step
// "Create room", the floor still on its mesh object (joined), sound, and the
// same as the mesh a build from the rooms gives, heat-loss sections taken
// over.
void ExpectJoinedAsABuildGives(JoinScene& s, const std::shared_ptr<Tarvex::mesh::Mesh>& mesh, size_t before)
{
    ASSERT_EQ(s.floor->m_rooms.size(), before + 1);
    ASSERT_EQ(s.topUndoLabel(), "Create room");
    EXPECT_EQ(s.floor->m_mesh, mesh);
    ASSERT_TRUE(s.floor->m_mesh->m_IsValid());
    const std::vector<std::string> joined = DescribeMesh(*s.floor->m_mesh);
    s.floor->m_RebuildMeshKeepingData();
    ASSERT_NE(s.floor->m_mesh, mesh);
    EXPECT_EQ(joined, DescribeMesh(*s.floor->m_mesh));
}

TEST(CreateRoomJoin, TheJoinedMeshIsTheOneABuildFromTheRoomsGivesWithItsHeatLossSections)
{
    for (const FloorCase& floorCase : s_floors) {
        SCOPED_TRACE(floorCase.name);
        JoinScene s;
        BuildFloor(s, floorCase.cells);
        const auto mesh = s.floor->m_mesh;
        CreateBelow(s, s.floor->m_rooms[floorCase.below]);
        ExpectJoinedAsABuildGives(s, mesh, floorCase.cells.size());
    }
}

// A room laid out from scratch with the corners given on the walls' centre
// lines (x0, y0) to (x1, y1), in the creator returned.
std::shared_ptr<RoomCreator> LayOutAt(JoinScene& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return s.layOut({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// That room made by "Create room"; the creator is closed and the undo step
// taken.
void CreateAt(JoinScene& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) { Create(s, LayOutAt(s, x0, y0, x1, y1)); }

struct JoinCase {
    const char* name;
    std::vector<std::pair<int, int>> cells;
    // The new room's corners on the walls' centre lines.
    int32_t x0, y0, x1, y1;
};

// Cells are 4100 x 3100 apart: a room's walls' centre lines lie 50 outside
// its inside (-50 and 4050 across, -50 and 3050 down for the first cell).
const JoinCase s_joins[] = {
    {"touching one room along its whole wall", {{0, 0}}, -50, 3050, 4050, 4150},
    {"sharing part of one room's wall", {{0, 0}}, -50, 3050, 2050, 4150},
    {"sharing part of the walls of two rooms", {{0, 0}, {1, 0}}, 2050, 3050, 6150, 4150},
    {"touching one room at a corner only", {{0, 0}}, 4050, 3050, 8150, 6150},
    {"in a gap open to one side: three rooms around", {{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, 4050, -50, 8150, 3050},
    {"in a gap closed all round: four rooms across and four at its corners",
     {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
     4050,
     3050,
     8150,
     6150},
    {"under a whole row of three rooms", {{0, 0}, {1, 0}, {2, 0}}, -50, 3050, 12250, 4150},
};

// The joins of the table keep one index of the floor's edges through the
// join, the merge of straight joints and the opposites passes: the mesh is
// the one a build from the rooms gives, edge for edge.
TEST(CreateRoomJoin, EachJoinOfTheTableGivesTheMeshOfABuildFromTheRooms)
{
    for (const JoinCase& join : s_joins) {
        SCOPED_TRACE(join.name);
        JoinScene s;
        BuildFloor(s, join.cells);
        const auto mesh = s.floor->m_mesh;
        CreateAt(s, join.x0, join.y0, join.x1, join.y1);
        ExpectJoinedAsABuildGives(s, mesh, join.cells.size());
    }
}

TEST(CreateRoomJoin, TheRecordNamesTheNewRoomTheRoomsAcrossItAndTheFloorNotEverything)
{
    JoinScene s;
    // A row of three and a room far off on the same floor, and a room on
    // the floor above.
    BuildFloor(s, {{0, 0}, {1, 0}, {2, 0}, {0, 5}});
    const auto upper = s.plan->m_AddFloor(1);
    const std::shared_ptr<CRoom> upstairs = s.addRectangle(0, 0, 4000, 3000, upper.get());
    s.plan->m_currentFloor = s.floor;
    const std::shared_ptr<CRoom> left = s.floor->m_rooms[0];
    const std::shared_ptr<CRoom> above = s.floor->m_rooms[1];
    const std::shared_ptr<CRoom> far = s.floor->m_rooms[3];
    Tarvex::PlanChangeRecord& changes = s.plan->m_changes;
    const auto held = LayOutBelow(s, above);
    const auto since = changes.m_Now();
    Create(s, held);
    ASSERT_EQ(s.floor->m_rooms.size(), 5u);
    ASSERT_EQ(s.topUndoLabel(), "Create room");
    const std::shared_ptr<CRoom> made = s.newestRoom();
    constexpr auto stored = Tarvex::ChangeKind::Stored;
    // The floor (its room list and mesh), so each of its rooms asks again.
    EXPECT_TRUE(changes.m_FloorChangedSince(*s.floor, since, stored));
    EXPECT_TRUE(changes.m_RoomChangedSince(*made, since, stored));
    // Marked one by one: the new room and the room whose wall it joins.
    EXPECT_GT(made->m_changeStamps.stored, since);
    EXPECT_GT(above->m_changeStamps.stored, since);
    EXPECT_LE(left->m_changeStamps.stored, since);
    EXPECT_LE(far->m_changeStamps.stored, since);
    // Not everything: the floor above did not change.
    EXPECT_FALSE(changes.m_FloorChangedSince(*upper, since, stored));
    EXPECT_FALSE(changes.m_RoomChangedSince(*upstairs, since, stored));
    // The next recalculation keeps the joined mesh.
    const auto mesh = s.floor->m_mesh;
    EXPECT_TRUE(s.floor->m_MeshMatchesRooms());
    s.plan->m_RecalculatePlan(s.plan->m_mapping, false);
    EXPECT_EQ(s.floor->m_mesh, mesh);
}

TEST(CreateRoomJoin, AJoinThatLeavesNoSoundMeshOrIsRefusedBuildsTheMeshAgain)
{
    struct Row {
        const char* name;
        bool invalid;
        bool refused;
        bool joined;
    } rows[] = {
        {"a sound join is kept", false, false, true},
        {"a mesh that is not sound is built again", true, false, false},
        {"a join refused by the caller is built again", false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        JoinScene s;
        BuildFloor(s, {{0, 0}});
        // A room joined as "Create room" makes it, not yet kept or built.
        const auto room = s.addRectangle(0, 3100, 4000, 1000);
        s.recalculateFloor();
        ASSERT_TRUE(Tarvex::mesh::AddRoomToFloorMesh(room, s.plan->m_GetThicknesses()));
        const auto mesh = s.floor->m_mesh;
        s.meshService.invalid = row.invalid;
        const auto since = s.plan->m_changes.m_Now();
        EXPECT_EQ(JoinOrRebuildFloorMesh(*s.plan, *s.floor, *room, row.refused), row.joined);
        s.meshService.invalid = false;
        EXPECT_EQ(s.floor->m_mesh == mesh, row.joined);
        EXPECT_TRUE(s.plan->m_changes.m_RoomChangedSince(*room, since, Tarvex::ChangeKind::Stored));
        EXPECT_TRUE(s.plan->m_changes.m_FloorChangedSince(*s.floor, since, Tarvex::ChangeKind::Stored));
        ASSERT_TRUE(s.floor->m_mesh);
        EXPECT_TRUE(s.floor->m_mesh->m_FindFaceForRoom(room.get()));
    }
}

// The note of the floor's rooms made afresh, every room written again.
std::string NoteOfEveryRoom(CFloor& floor)
{
    CFloor::MeshSourceNote note(floor);
    std::string text;
    Tarvex::plan_json::WriteProblems problems;
    for (const auto* list : {&floor.m_rooms, &floor.m_sides}) {
        note.m_BeginList();
        for (const auto& room : *list) {
            if (!room) {
                note.m_AddMissingRoom();
                continue;
            }
            text.clear();
            EXPECT_TRUE(Tarvex::plan_json::WriteRoomText(*room, text, problems));
            note.m_AddRoom(*room, text);
        }
    }
    return note.m_Finish().stored;
}

// "Create room" notes the joined mesh by writing again only the rooms the
// change record marked, taking the digest the others kept. On generated
// floors (rooms on a grid of cells, some left empty), rooms are made in the
// gaps and beside the floor, whole cells and parts of cells, sharing walls
// with none, one or several rooms, between edits of single rooms marked
// one by one, edits that mark everything, changes of the standard
// thicknesses and recalculations of the plan: after each, the note is the
// one a description of every room gives.
TEST(CreateRoomJoin, TheNoteOfAJoinedMeshIsTheOneWritingEveryRoomAgainGives)
{
    constexpr int kColumns = 6;
    constexpr int kRows = 4;
    int joins = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::vector<std::pair<int, int>> cells;
        std::set<std::pair<int, int>> taken;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                if (random() % 5 < 3) {
                    cells.emplace_back(column, row);
                    taken.emplace(column, row);
                }
        if (cells.empty()) {
            cells.emplace_back(0, 0);
            taken.emplace(0, 0);
        }
        JoinScene s;
        BuildFloor(s, cells);
        for (int step = 0; step < 8; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const auto& rooms = s.floor->m_rooms;
            const std::shared_ptr<CRoom> some = rooms[random() % rooms.size()];
            switch (random() % 7) {
            case 0: {
                // A stored field of one room, marked by the edit.
                const Tarvex::PlanChangeRecord::ExactEdit exact(s.plan->m_changes);
                some->m_ceilingHeight += 10;
                MarkRoomsChanged(*s.plan, {some.get()});
                break;
            }
            case 1:
                // An edit that marks everything.
                some->m_ceilingHeight += 10;
                s.plan->m_SetPlanChanged();
                break;
            case 2:
                s.plan->m_RecalculatePlan(s.plan->m_mapping, false);
                break;
            case 3:
                // Another external thickness, which marks nothing.
                s.plan->m_SetExternalThickness(s.plan->m_GetThicknesses().external == 200 ? 250 : 200);
                break;
            default: {
                // A room in a free cell (inside the grid or one beside it),
                // the whole cell or its left half, its full depth or 1000.
                const int column = static_cast<int>(random() % (kColumns + 1));
                const int row = static_cast<int>(random() % (kRows + 1));
                if (!taken.emplace(column, row).second)
                    break;
                const int32_t x0 = column * 4100 - 50;
                const int32_t y0 = row * 3100 - 50;
                const int32_t x1 = x0 + (random() % 2 == 0 ? 4100 : 2100);
                const int32_t y1 = y0 + (random() % 2 == 0 ? 3100 : 1100);
                const auto mesh = s.floor->m_mesh;
                const size_t before = rooms.size();
                const auto held = LayOutAt(s, x0, y0, x1, y1);
                RoomCreatorFinish::CreateRoom(s.editor, *held);
                // The note as "Create room" left it, before the creator's
                // close recalculates the floor again.
                const std::string noted = s.floor->m_meshSource.stored;
                const bool made = rooms.size() == before + 1;
                if (made && s.floor->m_mesh == mesh) {
                    ++joins;
                    EXPECT_EQ(NoteOfEveryRoom(*s.floor), noted);
                }
                RoomCreator::m_CloseRoomCreator(held, s.editor);
                s.editor.m_RunScheduledPasses();
                break;
            }
            }
        }
    }
    // Most rooms were joined into the mesh, not built into a new one.
    EXPECT_GT(joins, 40);
}

// The meshes after each of a run of "Create room"s on a generated floor:
// rooms on a grid of cells, some left empty, and a second group of rooms
// apart from the first; the new rooms in gaps, beside the floor and beside
// the second group, whole cells and parts of cells, against none, one or
// several rooms. Each entry: joined or built again, and the mesh.
std::vector<std::string> MeshesAfterCreates(unsigned seed)
{
    constexpr int kColumns = 5;
    constexpr int kRows = 4;
    std::mt19937 random(seed);
    std::vector<std::pair<int, int>> cells;
    std::set<std::pair<int, int>> taken;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (random() % 5 < 3 && taken.emplace(column, row).second)
                cells.emplace_back(column, row);
    for (const auto& cell : {std::pair<int, int>{9, 1}, std::pair<int, int>{10, 1}})
        if (taken.emplace(cell).second)
            cells.push_back(cell);
    JoinScene s;
    BuildFloor(s, cells);
    std::vector<std::string> meshes;
    for (int step = 0; step < 6; ++step) {
        int column = static_cast<int>(random() % (kColumns + 1));
        const int row = static_cast<int>(random() % (kRows + 1));
        if (step % 3 == 2)
            column = 9 + static_cast<int>(random() % 3);
        if (!taken.emplace(column, row).second)
            continue;
        const int32_t x0 = column * 4100 - 50;
        const int32_t y0 = row * 3100 - 50;
        const int32_t x1 = x0 + (random() % 2 == 0 ? 4100 : 2100);
        const int32_t y1 = y0 + (random() % 2 == 0 ? 3100 : 1100);
        const auto mesh = s.floor->m_mesh;
        CreateAt(s, x0, y0, x1, y1);
        std::string text = s.floor->m_mesh == mesh ? "joined\n" : "built\n";
        for (const std::string& line : DescribeMesh(*s.floor->m_mesh))
            text += line + "\n";
        meshes.push_back(text);
    }
    return meshes;
}

// Each edit takes the index the last one kept aside and refreshes it: the
// meshes are those of edits that each make an index of the whole mesh.
TEST(CreateRoomJoin, JoinsWithTheIndexKeptAsideGiveTheMeshesOfJoinsWithIndexesMadeAgain)
{
    int joins = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Tarvex::mesh::MeshSearchIndex::SetKeepingAside(false);
        const std::vector<std::string> made = MeshesAfterCreates(seed);
        Tarvex::mesh::MeshSearchIndex::SetKeepingAside(true);
        const std::vector<std::string> kept = MeshesAfterCreates(seed);
        ASSERT_EQ(kept.size(), made.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i], made[i]) << "create " << i;
            joins += kept[i].starts_with("joined") ? 1 : 0;
        }
    }
    EXPECT_GT(joins, 30);
}

} // namespace CreateRoomJoinTest
