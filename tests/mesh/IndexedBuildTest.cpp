// The floor mesh build with its edge index against the same build walking
// the mesh's whole lists (the reference): on generated plans and on floors of
// rooms of random sizes and gaps, both must give the same mesh edge for edge
// (positions, links, offsets, wall sections) and leave the rooms alike.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/RoomCalculator.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/RealPlanServices.h"
#include "tests/support/SeedStep.h"

namespace tarvex_test {
namespace {

using Tarvex::mesh::Mesh;

std::string Bits(double value) { return std::to_string(std::bit_cast<uint64_t>(value)); }

std::string PointText(const CRealPoint& point) { return Bits(point.m_x) + "," + Bits(point.m_y); }

// A wall section as its room, wall and section positions on the floor.
std::string SectionText(const CFloor& floor, const std::shared_ptr<CWallSection>& section)
{
    if (!section)
        return "-";
    for (std::size_t r = 0; r < floor.m_rooms.size(); ++r)
        for (std::size_t w = 0; w < floor.m_rooms[r]->m_walls.size(); ++w) {
            const auto& sections = floor.m_rooms[r]->m_walls[w]->m_sections;
            for (std::size_t s = 0; s < sections.size(); ++s)
                if (sections[s] == section)
                    return std::to_string(r) + "/" + std::to_string(w) + "/" + std::to_string(s);
        }
    return "?";
}

std::string WallText(const CFloor& floor, const std::shared_ptr<CWall>& wall)
{
    if (!wall)
        return "-";
    for (std::size_t r = 0; r < floor.m_rooms.size(); ++r)
        for (std::size_t w = 0; w < floor.m_rooms[r]->m_walls.size(); ++w)
            if (floor.m_rooms[r]->m_walls[w] == wall)
                return std::to_string(r) + "/" + std::to_string(w);
    return "?";
}

std::string RoomText(const CFloor& floor, const std::shared_ptr<CRoom>& room)
{
    for (std::size_t r = 0; r < floor.m_rooms.size(); ++r)
        if (floor.m_rooms[r] == room)
            return std::to_string(r);
    return room ? "?" : "-";
}

// The mesh as lines of list positions and exact coordinates.
std::string DescribeMesh(const Mesh& mesh, const CFloor& floor)
{
    std::string text;
    for (const auto& vertex : mesh.m_vertices)
        text += std::string("v ") + PointText(vertex->m_point) + " "
            + std::to_string(mesh.m_IndexOfEdge(vertex->m_edge.lock().get())) + "\n";
    for (const auto& edge : mesh.m_edges) {
        auto face = edge->m_GetFace();
        text += std::string("e ") + std::to_string(mesh.m_IndexOfVertex(edge->m_start)) + " "
            + std::to_string(mesh.m_IndexOfEdge(edge->m_GetNext().get())) + " "
            + std::to_string(mesh.m_IndexOfEdge(edge->m_GetOpposite().get())) + " "
            + std::to_string(mesh.m_IndexOfFace(face.get())) + " " + Bits(edge->m_innerOffset) + " "
            + Bits(edge->m_outerOffset) + " " + WallText(floor, edge->m_wall.lock()) + " "
            + SectionText(floor, edge->m_wallSection.lock()) + "\n";
    }
    for (const auto& face : mesh.m_faces) {
        text += std::string("f ") + RoomText(floor, face->m_room.lock()) + " "
            + std::to_string(mesh.m_IndexOfEdge(face->m_edge.lock().get()));
        for (const auto& point : face->m_polygon)
            text += std::string(" ") + PointText(point);
        text += "\n";
    }
    for (const auto& outline : mesh.m_outlines) {
        text += "o";
        for (const auto& point : outline.m_outerCorners)
            text += std::string(" ") + PointText(point);
        text += "\n";
    }
    return text;
}

// The first line where two descriptions differ, with its number.
std::string FirstDifference(const std::string& indexed, const std::string& reference)
{
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < std::min(indexed.size(), reference.size()); ++i) {
        if (indexed[i] != reference[i]) {
            const auto endOf
                = [&](const std::string& text) { return text.substr(start, text.find('\n', start) - start); };
            return std::string("line ") + std::to_string(line) + ": indexed \"" + endOf(indexed) + "\", reference \""
                + endOf(reference) + "\"";
        }
        if (indexed[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    return indexed.size() == reference.size() ? "" : "the descriptions differ in length";
}

// Builds the two floors' meshes, one each way, and compares the meshes and
// then the floors' rooms as written.
void ExpectSameBuild(CFloor& indexedFloor, CFloor& referenceFloor, StandardThicknesses thicknesses,
                     const std::string& label)
{
    const auto indexed = Tarvex::mesh::BuildMeshFromFloor(indexedFloor, thicknesses);
    const auto reference = Tarvex::mesh::BuildMeshFromFloorWalkingLists(referenceFloor, thicknesses);
    ASSERT_TRUE(indexed && reference) << label;
    EXPECT_EQ(indexed->m_searchIndex, nullptr) << label;
    EXPECT_EQ(FirstDifference(DescribeMesh(*indexed, indexedFloor), DescribeMesh(*reference, referenceFloor)), "")
        << label;
    EXPECT_EQ(indexedFloor.m_WriteJson().dump(), referenceFloor.m_WriteJson().dump()) << label;
}

TEST(IndexedMeshBuild, GeneratedPlansGiveTheReferenceMesh)
{
    Tarvex::test_support::PlanShapes shapes;
    shapes.adjoiningRooms = true;
    shapes.smallTurns = true;
    shapes.oddThicknesses = true;
    for (uint32_t seed = 0; seed < 60; seed += SeedStep()) {
        const nlohmann::json file = Tarvex::test_support::GeneratePlanJson(seed, shapes);
        RealPlanServices servicesA, servicesB;
        auto a = std::make_shared<CQVRData>(servicesA.services);
        auto b = std::make_shared<CQVRData>(servicesB.services);
        try {
            a->m_LoadDataFromJson(file);
            b->m_LoadDataFromJson(file);
        } catch (const std::exception&) {
            continue;
        }
        ASSERT_EQ(a->m_floors.size(), b->m_floors.size());
        for (std::size_t f = 0; f < a->m_floors.size(); ++f)
            ExpectSameBuild(*a->m_floors[f], *b->m_floors[f], a->m_GetThicknesses(),
                            std::string("seed ") + std::to_string(seed) + " floor " + std::to_string(f));
    }
}

// Rooms in rows, each a rectangle or an L of random size, a random gap from
// its neighbours (nothing, a thin wall's width, a little more) and a random
// shift off the row, so that walls are shared in part, split and slightly
// apart.
void AddRandomRooms(RealMeshPlan& plan, uint32_t seed, int rooms)
{
    std::mt19937 random(seed);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int32_t x = 0;
    int32_t y = 0;
    int32_t rowHeight = 0;
    for (int r = 0; r < rooms; ++r) {
        const int32_t width = pick(15, 60) * 100;
        const int32_t height = pick(15, 50) * 100;
        const int32_t top = y + pick(0, 3) * pick(0, 400);
        if (pick(0, 2) == 0) {
            const int32_t notchX = x + width - pick(5, 10) * 100;
            const int32_t notchY = top + height - pick(5, 10) * 100;
            plan.addRoom(*plan.floor,
                         {{x, top},
                          {x + width, top},
                          {x + width, notchY},
                          {notchX, notchY},
                          {notchX, top + height},
                          {x, top + height}});
        } else {
            plan.rectangle(x, top, width, height);
        }
        rowHeight = std::max(rowHeight, top - y + height);
        x += width + std::vector<int32_t>{0, 100, 100, 100, 130, 250}[static_cast<std::size_t>(pick(0, 5))];
        if ((r + 1) % 5 == 0) {
            x = pick(0, 4) * 100;
            y += rowHeight + std::vector<int32_t>{100, 100, 150}[static_cast<std::size_t>(pick(0, 2))];
            rowHeight = 0;
        }
    }
    Tarvex::RoomCalculator calculator;
    plan.floor->m_RecalculateRooms(calculator, false, plan.plan->m_mapping);
}

// The two builds compared, then a second build of each over the first one's
// mesh, as a recalculation does, compared again.
void ExpectSameBuildAndRebuild(RealMeshPlan& indexed, RealMeshPlan& reference, const std::string& label)
{
    ExpectSameBuild(*indexed.floor, *reference.floor, indexed.plan->m_GetThicknesses(), label);
    indexed.floor->m_mesh = Tarvex::mesh::BuildMeshFromFloor(*indexed.floor, indexed.plan->m_GetThicknesses());
    reference.floor->m_mesh
        = Tarvex::mesh::BuildMeshFromFloorWalkingLists(*reference.floor, reference.plan->m_GetThicknesses());
    ExpectSameBuild(*indexed.floor, *reference.floor, indexed.plan->m_GetThicknesses(), label + " rebuilt");
}

TEST(IndexedMeshBuild, FloorsOfRandomRoomsGiveTheReferenceMesh)
{
    for (uint32_t seed = 1; seed <= 16; seed += SeedStep()) {
        RealMeshPlan indexed, reference;
        const int rooms = 8 + static_cast<int>(seed % 4) * 6;
        AddRandomRooms(indexed, seed, rooms);
        AddRandomRooms(reference, seed, rooms);
        ExpectSameBuildAndRebuild(indexed, reference, std::string("seed ") + std::to_string(seed));
    }
}


// Two rooms side by side, the second's near wall a gap away from the first's
// (the faces' edges lie half the internal thickness, 50, out from the rooms'
// walls, so a gap of 100 makes them meet), leaning off it (its far end moved
// away by the lean), and shifted along it: the near edges run back along each
// other at the edges of the opposite search's reaches (the along searches'
// 90, the passing searches' 99 and a half) and of its direction tolerances (one and five degrees for a wall
// pair's vertex candidates, a slope ratio within a tenth for the along and
// passing searches). The index's build must find what the walk finds.
TEST(IndexedMeshBuild, WallsRunningBackAlongNeighboursAtTheSearchReachesGiveTheReferenceMesh)
{
    // Leans over the wall's 3000 height: none, about one, two and a half,
    // under and over five, and eight degrees.
    const int32_t leans[] = {0, 52, 131, 257, 268, 422};
    const int32_t gaps[] = {40, 100, 160, 189, 191, 199, 200, 205};
    // Shifted so that the near edges lie side by side along most of their
    // length, along part of it, or along ten units and a unit only.
    const int32_t shifts[] = {0, 150, 1200, 3090, 3099};
    for (int32_t lean : leans)
        for (int32_t gap : gaps)
            for (int32_t shift : shifts) {
                RealMeshPlan indexed, reference;
                for (RealMeshPlan* plan : {&indexed, &reference}) {
                    plan->rectangle(0, 0, 4000, 3000);
                    const int32_t near = 4000 + gap;
                    plan->addRoom(*plan->floor,
                                  {{near, shift},
                                   {near + 4000, shift},
                                   {near + 4000, shift + 3000},
                                   {near + lean, shift + 3000}});
                    Tarvex::RoomCalculator calculator;
                    plan->floor->m_RecalculateRooms(calculator, false, plan->plan->m_mapping);
                }
                ExpectSameBuildAndRebuild(indexed, reference,
                                          "lean " + std::to_string(lean) + " gap " + std::to_string(gap) + " shift "
                                              + std::to_string(shift));
            }
}

// Rows of rooms running across the far edge of the crossing range, so that
// the rooms beyond it cannot be meshed, with the random rooms above mixed
// in at random places of the room list: the build leaving out together the
// rooms the reference leaves out one build at a time must give its mesh and
// rooms.
void AddRoomsAcrossTheCrossingRange(RealMeshPlan& plan, uint32_t seed, int rooms)
{
    std::mt19937 random(seed);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int32_t firstRow = 1000000 - pick(1, 3) * 5100;
    for (int r = 0; r < rooms; ++r) {
        const int32_t x = (r % 4) * 5000;
        const int32_t y = firstRow + (r / 4) * pick(5000, 5100);
        plan.rectangle(x, y, 5000, 5000);
    }
    // Near rooms, moved to random places of the list.
    const int nearRooms = pick(2, 6);
    for (int r = 0; r < nearRooms; ++r) {
        plan.rectangle(r * 4100, 0, 4000, 3000);
        const auto moved = plan.floor->m_rooms.back();
        plan.floor->m_rooms.pop_back();
        plan.floor->m_rooms.insert(plan.floor->m_rooms.begin() + pick(0, static_cast<int>(plan.floor->m_rooms.size())),
                                   moved);
    }
    Tarvex::RoomCalculator calculator;
    plan.floor->m_RecalculateRooms(calculator, false, plan.plan->m_mapping);
}

TEST(IndexedMeshBuild, RoomsBeyondTheCrossingRangeAreLeftOutAsByTheReference)
{
    int floorsWithRoomsLeftOut = 0;
    for (uint32_t seed = 1; seed <= 12; seed += SeedStep()) {
        RealMeshPlan indexed, reference;
        const int rooms = 8 + static_cast<int>(seed % 3) * 8;
        AddRoomsAcrossTheCrossingRange(indexed, seed, rooms);
        AddRoomsAcrossTheCrossingRange(reference, seed, rooms);
        ExpectSameBuildAndRebuild(indexed, reference, std::string("seed ") + std::to_string(seed));
        if (indexed.floor->m_mesh->m_faces.size() + 1 < indexed.floor->m_rooms.size())
            ++floorsWithRoomsLeftOut;
    }
    EXPECT_GE(floorsWithRoomsLeftOut, SeedStep() == 1 ? 6 : 1);
}

// The grouping against the one searching the queue of rooms, on floors of
// random rooms (some listed in a shuffled order) and on generated plans.
std::string GroupsText(const CFloor& floor, const std::vector<std::vector<std::shared_ptr<CRoom>>>& groups)
{
    std::string text;
    for (const auto& group : groups) {
        for (const auto& room : group)
            text += RoomText(floor, room) + " ";
        text += "|";
    }
    return text;
}

TEST(IndexedMeshBuild, GroupingGivesTheQueueWalksGroups)
{
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        RealMeshPlan plan;
        AddRandomRooms(plan, seed, 10 + static_cast<int>(seed % 5) * 7);
        if (seed % 2 == 0) {
            std::mt19937 random(seed);
            std::shuffle(plan.floor->m_rooms.begin(), plan.floor->m_rooms.end(), random);
        }
        if (seed % 3 == 0)
            // A room listed twice.
            plan.floor->m_rooms.push_back(plan.floor->m_rooms[seed % plan.floor->m_rooms.size()]);
        const auto groups = Tarvex::mesh::GroupConnectedRooms(*plan.floor);
        EXPECT_GT(groups.size(), 0u);
        EXPECT_EQ(GroupsText(*plan.floor, groups),
                  GroupsText(*plan.floor, Tarvex::mesh::GroupConnectedRoomsWalkingQueue(*plan.floor)))
            << "seed " << seed;
    }
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace {

// Rows of eight rooms of eight walls a wall apart (the shape of the build
// benchmark), the rows starting at the given row number, so that rows from
// about the 196th run beyond the range in which wall lines cross.
void AddRowsOfRooms(RealMeshPlan& plan, int firstRow, int rows)
{
    for (int r = 0; r < rows * 8; ++r) {
        const int32_t x = (r % 8) * 5100;
        const int32_t y = (r / 8 + firstRow) * 5100;
        plan.addRoom(*plan.floor, NotchedRoomCorners(x, y));
    }
    Tarvex::RoomCalculator calculator;
    plan.floor->m_RecalculateRooms(calculator, false, plan.plan->m_mapping);
}

// Each matched section names the wall of its edge's opposite edge, whatever
// the order in which the faces were matched.
std::string SectionsNotNamingTheOppositeWall(const Mesh& mesh, const CFloor& floor)
{
    std::string text;
    for (const auto& edge : mesh.m_edges) {
        const auto section = edge->m_wallSection.lock();
        if (!section)
            continue;
        const auto opposite = edge->m_GetOpposite();
        const auto expected = opposite ? opposite->m_wall.lock() : nullptr;
        if (section->m_otherWall.lock() != expected)
            text += SectionText(floor, section) + " names " + WallText(floor, section->m_otherWall.lock())
                + " instead of " + WallText(floor, expected) + "\n";
    }
    return text;
}

} // namespace

TEST(IndexedMeshBuild, RoomsBesideRoomsLeftOutKeepTheirNeighboursWalls)
{
    // Rows 193 to 195 are meshed, rows 196 to 199 are left out; leaving them
    // out one by one reorders the rooms' faces, and a section whose
    // neighbour's edge was split by its corner used to lose its other-side
    // wall when its face was matched before the neighbour's.
    RealMeshPlan indexed, reference;
    AddRowsOfRooms(indexed, 193, 7);
    AddRowsOfRooms(reference, 193, 7);
    ExpectSameBuild(*indexed.floor, *reference.floor, indexed.plan->m_GetThicknesses(), "rows 193 to 199");
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        indexed.floor->m_RebuildMesh();
        const auto& mesh = *indexed.floor->m_mesh;
        EXPECT_EQ(mesh.m_faces.size(), 24u) << rebuild;
        EXPECT_EQ(SectionsNotNamingTheOppositeWall(mesh, *indexed.floor), "") << rebuild;
    }
}

} // namespace tarvex_test
