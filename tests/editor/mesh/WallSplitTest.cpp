// Splitting a wall at a point: the room's walls and wall items, the floor
// mesh, and the press that asks for it.

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/UndoData.h"
#include "editor/MeshEditorServices.h"
#include "editor/items/WallSplit.h"
#include "editor/mesh/MeshEditor.h"
#include "editor/rooms/SplitEdgeMenu.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/FakeRoomItem.h"
#include "tests/support/MeshInvariants.h"

namespace {

// Two rooms side by side sharing a wall, on a real floor mesh, in a headless
// editor whose mesh-editor role is the mesh editor. The left room's first
// wall runs from (0, 0) to (3000, 0) and is an outside wall.
struct SplitScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<CRoom> left, right;

    // The shared wall is as thick as the gap between the rooms.
    explicit SplitScene(int32_t gap = 100)
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        Tarvex::editor::InstallMeshEditor(editor);
        left = rectangle(0, 0, 3000, 2000);
        right = rectangle(3000 + gap, 0, 3000, 2000);
        build();
        plan->m_saved = true;
    }
    ~SplitScene() { editor.m_data.reset(); }
    SplitScene(const SplitScene&) = delete;
    SplitScene& operator=(const SplitScene&) = delete;

    std::shared_ptr<CNormalWall> top() const { return left->m_walls[0]; }
    // The start of the mesh edge that stands for the top wall.
    CMPoint topEdgeStart()
    {
        for (const auto& edge : mesh().m_edges)
            if (edge->m_wall.lock() == top())
                return CMPoint(static_cast<int32_t>(edge->m_GetStartPoint().m_x),
                               static_cast<int32_t>(edge->m_GetStartPoint().m_y));
        ADD_FAILURE() << "no edge for the top wall";
        return CMPoint();
    }
    void expectMeshSound(const std::string& label)
    {
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(mesh()), "") << label;
        EXPECT_TRUE(mesh().m_IsValid()) << label;
    }
};

TEST(WallSplit, SplitsOnlyWhereBothPiecesKeepTheEndMargin)
{
    struct Case {
        int32_t at;
        bool splits;
    };
    for (const Case c : {Case{200, false}, Case{249, false}, Case{250, true}, Case{1000, true}, Case{2750, true},
                         Case{2751, false}}) {
        SplitScene scene;
        const std::string label = "at " + std::to_string(c.at);
        ASSERT_EQ(scene.top()->m_start, CMPoint(0, 0)) << label;
        ASSERT_EQ(scene.top()->m_vector, CMPoint(3000, 0)) << label;
        const auto wall = scene.top();
        const size_t walls = scene.left->m_walls.size();
        const size_t edges = scene.mesh().m_edges.size();
        EXPECT_EQ(Tarvex::editor::SplitWallAtPosition(scene.editor, wall, CMPoint(c.at, 40), false), c.splits)
            << label;
        EXPECT_EQ(scene.left->m_walls.size(), walls + (c.splits ? 1 : 0)) << label;
        EXPECT_EQ(scene.mesh().m_edges.size(), edges + (c.splits ? 1 : 0)) << label;
        if (c.splits) {
            EXPECT_EQ(wall->m_GetLength(), c.at) << label;
            EXPECT_EQ(scene.left->m_walls[1]->m_start, CMPoint(c.at, 0)) << label;
            EXPECT_EQ(scene.left->m_walls[1]->m_GetLength(), 3000 - c.at) << label;
            // Each piece of the split edge stands for its own wall.
            for (const auto& w : {wall, scene.left->m_walls[1]}) {
                int linked = 0;
                for (const auto& edge : scene.mesh().m_edges)
                    linked += edge->m_wall.lock() == w ? 1 : 0;
                EXPECT_EQ(linked, 1) << label;
            }
        } else {
            EXPECT_EQ(wall->m_GetLength(), 3000) << label;
        }
        scene.expectMeshSound(label);
    }
}

TEST(WallSplit, WallItemsFromTheSplitPointOnMoveToTheNewWall)
{
    struct Case {
        int32_t onSide;
        bool moves;
        int32_t after;
    };
    for (const Case c : {Case{1200, true, 200}, Case{1000, true, 0}, Case{900, false, 900}, Case{3000, true, 2000}}) {
        SplitScene scene;
        const auto wall = scene.top();
        auto item = scene.addItem(*scene.left, 0, c.onSide);
        ASSERT_EQ(item->m_wall.lock(), wall);
        ASSERT_TRUE(Tarvex::editor::SplitWallAtPosition(scene.editor, wall, CMPoint(1000, 0), false));
        const std::string label = "onSide " + std::to_string(c.onSide);
        EXPECT_EQ(item->m_wall.lock(), c.moves ? std::shared_ptr<CWall>(scene.left->m_walls[1]) : std::shared_ptr<CWall>(wall))
            << label;
        EXPECT_EQ(item->m_onSide, c.after) << label;
    }
}

TEST(WallSplit, ASplitOfAWallWhoseRoomHasGoneChangesNothing)
{
    SplitScene scene;
    const auto wall = scene.top();
    scene.floor->m_rooms.erase(scene.floor->m_rooms.begin());
    scene.left.reset();
    EXPECT_FALSE(Tarvex::editor::SplitWallAtPosition(scene.editor, wall, CMPoint(1000, 0), false));
}

// A wall shared with another room is split only through both rooms: the
// split of one room's side changes nothing.
TEST(WallSplit, OneRoomsSideOfASharedWallIsLeftWhole)
{
    SplitScene scene;
    const auto shared = scene.left->m_walls[1];
    ASSERT_EQ(shared->m_start, CMPoint(3000, 0));
    const size_t edges = scene.mesh().m_edges.size();
    EXPECT_FALSE(Tarvex::editor::SplitWallAtPosition(scene.editor, shared, CMPoint(3000, 1000), false));
    EXPECT_EQ(scene.left->m_walls.size(), 4u);
    EXPECT_EQ(shared->m_GetLength(), 2000);
    EXPECT_EQ(scene.mesh().m_edges.size(), edges);
    scene.expectMeshSound("shared");
}

// The press beside a wall: how far from the outside wall, and where along it.
TEST(WallSplit, APressSplitsTheOutsideWallUnderItAndMarksOneUndoStep)
{
    struct Case {
        const char* name;
        CMPoint press;
        bool taken;
        bool splits;
    };
    // Offsets from the start of the top wall's mesh edge, which runs along x.
    for (const Case c : {Case{"98 beside", CMPoint(1500, -98), true, true},
                         Case{"100 beside", CMPoint(1500, -100), false, false},
                         Case{"200 from the corner", CMPoint(200, -20), true, false},
                         Case{"on the corner", CMPoint(0, 0), false, false},
                         Case{"inside the room", CMPoint(1500, 1000), false, false}}) {
        SplitScene scene;
        const CMPoint press = scene.topEdgeStart() + c.press;
        const size_t walls = scene.left->m_walls.size();
        scene.editor.m_pendingUndoLabel.clear();
        EXPECT_EQ(scene.editor.m_GetMeshEditorServices().m_SplitWallAt(scene.editor, press), c.taken) << c.name;
        EXPECT_EQ(scene.left->m_walls.size(), walls + (c.splits ? 1 : 0)) << c.name;
        EXPECT_EQ(scene.editor.m_pendingUndoLabel, c.splits ? "Split wall" : "") << c.name;
        EXPECT_EQ(scene.plan->m_saved, !c.splits) << c.name;
        scene.expectMeshSound(c.name);
    }
}

// The press on the wall the two rooms share splits both rooms' edges at the
// same point, each new piece the twin of the other room's edge, and keeps
// the wall's custom thickness.
TEST(WallSplit, APressOnASharedWallSplitsBothRoomsEdges)
{
    struct Case {
        const char* name;
        double along; // from the start of the left room's edge
        bool splits;
    };
    for (const Case c : {Case{"middle", 1000, true}, Case{"200 from the end", 200, false}}) {
        SplitScene scene(160);
        scene.left->m_walls[1]->m_sections.front()->m_customThickness = 160;
        scene.right->m_walls[3]->m_sections.front()->m_customThickness = 160;
        scene.build();
        const auto before = scene.left->m_walls[1]->m_start;
        std::shared_ptr<Tarvex::mesh::MeshEdge> shared;
        for (const auto& edge : scene.mesh().m_edges)
            if (edge->m_GetOpposite() && edge->m_GetFace()->m_room.lock() == scene.left)
                shared = edge;
        ASSERT_TRUE(shared) << c.name;
        const CRealPoint at
            = shared->m_GetStartPoint() + shared->m_GetVector() * (c.along / shared->m_GetLength());
        const size_t edges = scene.mesh().m_edges.size();
        scene.editor.m_pendingUndoLabel.clear();
        EXPECT_TRUE(scene.editor.m_GetMeshEditorServices().m_SplitWallAt(
            scene.editor, CMPoint(static_cast<int32_t>(at.m_x), static_cast<int32_t>(at.m_y))))
            << c.name;
        EXPECT_EQ(scene.mesh().m_edges.size(), edges + (c.splits ? 2 : 0)) << c.name;
        EXPECT_EQ(scene.editor.m_pendingUndoLabel, c.splits ? "Split wall" : "") << c.name;
        int twins = 0;
        for (const auto& edge : scene.mesh().m_edges)
            if (const auto opposite = edge->m_GetOpposite()) {
                EXPECT_EQ(opposite->m_GetOpposite(), edge) << c.name;
                twins += edge->m_GetFace()->m_room.lock() == scene.left ? 1 : 0;
            }
        EXPECT_EQ(twins, c.splits ? 2 : 1) << c.name;
        // The shared wall stays where it was, shared and as thick.
        EXPECT_EQ(scene.left->m_walls[1]->m_start, before) << c.name;
        EXPECT_EQ(scene.left->m_walls[1]->m_GetRoomAcross(1000), scene.right) << c.name;
        for (const auto& section : scene.left->m_walls[1]->m_sections)
            EXPECT_EQ(section->m_customThickness, 160) << c.name;
        scene.expectMeshSound(c.name);
    }
}

// A split is an undo step of its own: an edit before it and one after it
// are taken back one at a time. Reopened from its snapshot, the split wall is
// one wall again (one wall per straight side) whose mesh edge keeps the split
// point, straight on the edge's line, as a section boundary.
TEST(WallSplit, ASplitIsOneUndoStepBetweenTheEditsAroundIt)
{
    SplitScene scene;
    scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) { scene.editor.m_SetChanged("Start"); });
    // An edit that leaves the walls alone: the right room's ceiling rises.
    auto raiseCeiling = [&](int32_t by) {
        scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) {
            scene.plan->m_floors.front()->m_rooms.back()->m_ceilingHeight += by;
            scene.editor.m_SetChanged("Ceiling height");
        });
    };
    auto ceiling = [&] { return scene.plan->m_floors.front()->m_rooms.back()->m_ceilingHeight; };
    const int32_t start = ceiling();
    auto leftWalls = [&] { return scene.plan->m_floors.front()->m_rooms.front()->m_walls.size(); };
    raiseCeiling(100);
    scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) {
        EXPECT_TRUE(scene.editor.m_GetMeshEditorServices().m_SplitWallAt(scene.editor, CMPoint(1500, -98)));
    });
    ASSERT_EQ(leftWalls(), 5u);
    raiseCeiling(100);
    EXPECT_EQ(ceiling(), start + 200);
    // Counted on the mesh of the plan as it now stands: an undo reopens the
    // plan with floors of its own.
    auto splitPoints = [&] {
        std::size_t count = 0;
        for (const auto& vertex : scene.plan->m_floors.front()->m_mesh->m_vertices)
            count += std::fabs(vertex->m_point.m_x - 1500) < 0.5 && std::fabs(vertex->m_point.m_y + 50) < 0.5 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(splitPoints(), 1u);
    Tarvex::editor::Undo::m_Undo(scene.editor.m_undo, scene.editor);
    EXPECT_EQ(ceiling(), start + 100);
    EXPECT_EQ(leftWalls(), 4u);
    EXPECT_EQ(splitPoints(), 1u);
    EXPECT_EQ(scene.plan->m_floors.front()->m_rooms.front()->m_walls[0]->m_sections.size(), 2u);
    Tarvex::editor::Undo::m_Undo(scene.editor.m_undo, scene.editor);
    EXPECT_EQ(leftWalls(), 4u);
    EXPECT_EQ(splitPoints(), 0u);
    EXPECT_EQ(ceiling(), start + 100);
}


// The rooms' walls (start and vector) and the floor mesh's vertices of a
// plan's first floor, to compare a plan with the plan read back.
struct SplitPlanShape {
    std::vector<std::vector<std::pair<CMPoint, CMPoint>>> walls;
    std::set<std::pair<double, double>> vertices;
    bool operator==(const SplitPlanShape&) const = default;
};

SplitPlanShape ShapeOf(const CQVRData& plan)
{
    SplitPlanShape shape;
    const auto& floor = *plan.m_floors.front();
    for (const auto& room : floor.m_rooms) {
        shape.walls.emplace_back();
        for (const auto& wall : room->m_walls)
            shape.walls.back().emplace_back(wall->m_start, wall->m_vector);
    }
    for (const auto& vertex : floor.m_mesh->m_vertices)
        shape.vertices.emplace(vertex->m_point.m_x, vertex->m_point.m_y);
    return shape;
}

// Every edge of the floor mesh stands for a section of its own of a wall of
// its face's room, and every wall has as many sections as edges stand for it.
void ExpectEdgesHoldTheirOwnSections(const CQVRData& plan, const std::string& label)
{
    const auto& floor = *plan.m_floors.front();
    std::set<const CWallSection*> held;
    for (const auto& edge : floor.m_mesh->m_edges) {
        const auto section = edge->m_wallSection.lock();
        ASSERT_TRUE(section) << label;
        EXPECT_TRUE(held.insert(section.get()).second) << label;
    }
    size_t sections = 0;
    for (const auto& room : floor.m_rooms)
        for (const auto& wall : room->m_walls)
            sections += wall->m_sections.size();
    EXPECT_EQ(sections, held.size()) << label;
}

// A split of the wall the two rooms share is kept when the plan is read back,
// from its written text and from the undo snapshot: the split point stays in
// the mesh, each room's side of the wall has a section for each piece, and
// the walls stand where they stood.
TEST(WallSplit, ASharedWallSplitIsKeptWhenThePlanIsReadBack)
{
    for (const bool fromUndo : {false, true}) {
        const std::string label = fromUndo ? "undo snapshot" : "plan text";
        SplitScene scene;
        scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) { scene.editor.m_SetChanged("Start"); });
        const size_t vertices = scene.mesh().m_vertices.size();
        scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) {
            EXPECT_TRUE(scene.editor.m_GetMeshEditorServices().m_SplitWallAt(scene.editor, CMPoint(3050, 1000)));
        });
        ASSERT_EQ(scene.mesh().m_vertices.size(), vertices + 1) << label;
        const SplitPlanShape split = ShapeOf(*scene.plan);
        EXPECT_EQ(split.vertices.count({3050.0, 1000.0}), 1u) << label;
        const auto check = [&](const CQVRData& read) {
            EXPECT_TRUE(ShapeOf(read) == split) << label;
            ExpectEdgesHoldTheirOwnSections(read, label);
            // The shared wall is the left room's second and the right room's
            // fourth.
            const auto& rooms = read.m_floors.front()->m_rooms;
            for (const auto& room : rooms)
                for (size_t i = 0; i < room->m_walls.size(); ++i)
                    EXPECT_EQ(room->m_walls[i]->m_sections.size(), i == (room == rooms.front() ? 1u : 3u) ? 2u : 1u)
                        << label << " wall " << i;
        };
        if (fromUndo) {
            // An edit after the split taken back reads the snapshot that
            // holds the split.
            scene.editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) {
                scene.plan->m_floors.front()->m_rooms.back()->m_ceilingHeight += 100;
                scene.editor.m_SetChanged("Ceiling height");
            });
            Tarvex::editor::Undo::m_Undo(scene.editor.m_undo, scene.editor);
            check(*scene.plan);
        } else {
            tarvex_test::RealMeshPlan read;
            read.plan->m_LoadDataFromJson(scene.plan->m_SaveDataToJson());
            check(*read.plan);
        }
    }
}


// How a plan's first floor links its walls' sections and its mesh edges,
// named by place (room, wall, section) so that a plan read back compares
// with the one written: each section's other-side wall, and for each mesh
// edge (by its end points) the section it stands for. Problems found on the
// way (an edge without a section, or with one that no wall of its face's
// room holds) are listed.
struct SplitSectionLinks {
    using Place = std::vector<int>;
    std::vector<std::vector<size_t>> sectionCounts;
    std::map<Place, Place> otherWalls;
    std::map<std::vector<long>, Place> edgeSections;
    std::vector<std::string> problems;
    bool operator==(const SplitSectionLinks&) const = default;
};

SplitSectionLinks SplitSectionLinksOf(const CQVRData& plan)
{
    SplitSectionLinks links;
    const auto& floor = *plan.m_floors.front();
    std::map<const CWall*, SplitSectionLinks::Place> walls;
    std::map<const CWallSection*, SplitSectionLinks::Place> sections;
    for (size_t r = 0; r < floor.m_rooms.size(); ++r) {
        const auto& room = *floor.m_rooms[r];
        links.sectionCounts.emplace_back();
        for (size_t w = 0; w < room.m_walls.size(); ++w) {
            const auto& wall = room.m_walls[w];
            walls[wall.get()] = {static_cast<int>(r), static_cast<int>(w)};
            links.sectionCounts.back().push_back(wall->m_sections.size());
            for (size_t s = 0; s < wall->m_sections.size(); ++s)
                sections[wall->m_sections[s].get()] = {static_cast<int>(r), static_cast<int>(w), static_cast<int>(s)};
        }
    }
    for (const auto& [section, place] : sections) {
        const auto other = section->m_otherWall.lock();
        const auto found = other ? walls.find(other.get()) : walls.end();
        links.otherWalls[place] = found == walls.end() ? SplitSectionLinks::Place{} : found->second;
        if (other && found == walls.end())
            links.problems.push_back("a section's other wall is no wall of the floor");
    }
    for (const auto& edge : floor.m_mesh->m_edges) {
        const std::vector<long> ends = {std::lround(edge->m_GetStartPoint().m_x),
                                        std::lround(edge->m_GetStartPoint().m_y),
                                        std::lround(edge->m_GetEndPoint().m_x), std::lround(edge->m_GetEndPoint().m_y)};
        const auto section = edge->m_wallSection.lock();
        const auto found = section ? sections.find(section.get()) : sections.end();
        if (found == sections.end()) {
            links.problems.push_back(section ? "an edge's section is in no wall" : "an edge has no section");
            links.edgeSections[ends] = {};
            continue;
        }
        links.edgeSections[ends] = found->second;
        const auto room = edge->m_GetFace() ? edge->m_GetFace()->m_room.lock() : nullptr;
        if (!room || room != floor.m_rooms[static_cast<size_t>(found->second[0])])
            links.problems.push_back("an edge's section belongs to another room");
    }
    return links;
}

std::string DescribeSplitLinks(const SplitSectionLinks& links)
{
    // Appended piece by piece: a literal joined to a number's text trips a
    // false overlap warning of some compilers.
    std::string text;
    auto addPlace = [&](const SplitSectionLinks::Place& p) {
        text += '(';
        for (const int i : p) {
            text += std::to_string(i);
            text += ' ';
        }
        text += ')';
    };
    for (const auto& counts : links.sectionCounts) {
        text += "sections:";
        for (const size_t n : counts) {
            text += ' ';
            text += std::to_string(n);
        }
        text += '\n';
    }
    for (const auto& [section, other] : links.otherWalls) {
        text += "section ";
        addPlace(section);
        text += " other wall ";
        addPlace(other);
        text += '\n';
    }
    for (const auto& [ends, section] : links.edgeSections) {
        text += "edge";
        for (size_t i = 0; i < ends.size(); ++i) {
            text += i == 2 ? " > " : (i == 0 ? " " : ",");
            text += std::to_string(ends[i]);
        }
        text += " section ";
        addPlace(section);
        text += '\n';
    }
    for (const auto& problem : links.problems) {
        text += problem;
        text += '\n';
    }
    return text;
}

// Right after a split of the shared wall, in the same session, the rooms'
// walls, sections and the mesh edges' links to them are those the plan read
// back from its written text has: each room's side of the shared wall has a
// section for each piece, every edge stands for a section of a wall of its
// face's room, and each section across the split names the other room's
// wall.
TEST(WallSplit, ASharedWallSplitLinksAsThePlanReadBackDoes)
{
    struct Case {
        const char* name;
        int32_t gap;
        CMPoint press;
    };
    for (const Case c : {Case{"thin wall, middle", 100, CMPoint(3050, 1000)},
                         Case{"thin wall, near the start", 100, CMPoint(3050, 300)},
                         Case{"thick wall", 160, CMPoint(3080, 1400)}}) {
        SplitScene scene(c.gap);
        ASSERT_TRUE(scene.editor.m_GetMeshEditorServices().m_SplitWallAt(scene.editor, c.press)) << c.name;
        const SplitSectionLinks split = SplitSectionLinksOf(*scene.plan);
        EXPECT_EQ(split.problems, std::vector<std::string>()) << c.name;
        ASSERT_EQ(split.sectionCounts.size(), 2u) << c.name;
        EXPECT_EQ(split.sectionCounts[0][1], 2u) << c.name;
        EXPECT_EQ(split.sectionCounts[1][3], 2u) << c.name;
        const auto otherWall = [&](const SplitSectionLinks::Place& section) {
            const auto found = split.otherWalls.find(section);
            return found == split.otherWalls.end() ? SplitSectionLinks::Place{-1} : found->second;
        };
        for (const int s : {0, 1}) {
            EXPECT_EQ(otherWall({0, 1, s}), (SplitSectionLinks::Place{1, 3})) << c.name << " section " << s;
            EXPECT_EQ(otherWall({1, 3, s}), (SplitSectionLinks::Place{0, 1})) << c.name << " section " << s;
        }
        scene.expectMeshSound(c.name);

        tarvex_test::RealMeshPlan read;
        read.plan->m_LoadDataFromJson(scene.plan->m_SaveDataToJson());
        const SplitSectionLinks readBack = SplitSectionLinksOf(*read.plan);
        EXPECT_TRUE(split == readBack) << c.name << "\nin session:\n"
                                       << DescribeSplitLinks(split) << "read back:\n"
                                       << DescribeSplitLinks(readBack);
        EXPECT_EQ(tarvex_test::CheckMeshInvariants(*read.plan->m_floors.front()->m_mesh), "") << c.name;
    }
}


// A split of an outside wall read back from the plan's text: the room's top
// side still runs along y 0 from (0, 0) to (3000, 0), the split point stays
// in the mesh on the edge's line, and it is a split point (straight through).
TEST(WallSplit, AnOutsideWallSplitIsKeptStraightWhenThePlanIsReadBack)
{
    SplitScene scene;
    scene.addItem(*scene.left, 0, 2000);
    ASSERT_TRUE(scene.editor.m_GetMeshEditorServices().m_SplitWallAt(scene.editor, CMPoint(1500, -98)));
    tarvex_test::RealMeshPlan read;
    read.plan->m_LoadDataFromJson(scene.plan->m_SaveDataToJson());
    const auto room = read.plan->m_floors.front()->m_rooms.front();
    for (const auto& wall : room->m_walls)
        if (std::abs(wall->m_vector.m_x) > std::abs(wall->m_vector.m_y) && wall->m_start.m_y < 1000) {
            EXPECT_EQ(wall->m_start.m_y, 0);
            EXPECT_EQ(wall->m_GetEndPoint().m_y, 0);
        }
    EXPECT_EQ(room->m_walls.front()->m_start, CMPoint(0, 0));
    auto& mesh = *read.plan->m_floors.front()->m_mesh;
    std::shared_ptr<Tarvex::mesh::MeshVertex> split;
    for (const auto& vertex : mesh.m_vertices)
        if (vertex->m_point.m_x == 1500)
            split = vertex;
    ASSERT_TRUE(split);
    EXPECT_EQ(split->m_point.m_y, -50);
    std::vector<Tarvex::mesh::MeshFace*> faces;
    for (const auto& edge : mesh.m_edges)
        if (edge->m_GetStartPoint().m_x == 1500)
            faces.push_back(edge->m_GetFace().get());
    EXPECT_TRUE(Tarvex::editor::IsStraightThroughVertex(faces, *split));
    EXPECT_EQ(room->m_items.size(), 1u);
    EXPECT_EQ(room->m_items.front()->m_onSide + (room->m_items.front()->m_wall.lock() == room->m_walls.front() ? 0 : 1500), 2000);
}

} // namespace
