#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mesh/Mesh.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "tests/mesh/RealMeshPlan.h"

#include "tests/support/PlanTextCheck.h"

namespace tarvex_test {
namespace {

using nlohmann::json;
using Tarvex::mesh::Mesh;
using Tarvex::mesh::MeshEdge;

// Two rooms side by side with a thicker wall between them, a third room
// across both with a curved outside wall, and heat-loss sections with wall
// heights on an outside edge.
struct RoundTripSource : RealMeshPlan {
    std::shared_ptr<CRoom> left, right, wide;

    RoundTripSource()
    {
        left = rectangle(0, 0, 3000, 2000);
        right = rectangle(3100, 0, 2000, 2000);
        wide = rectangle(0, 2100, 5100, 1500);
        build();
        left->m_walls[1]->m_sections.front()->m_SetCustomThickness(160);
        auto curved = wide->m_walls[2];
        curved->m_MakeCurved(plan->m_mapping, plan.get());
        floor->m_RebuildMesh();
        auto outside = left->m_walls[0]->m_GetMeshEdgeAt(1000);
        outside->m_heatLossSections = {{0, 0, false, 2400}, {1200, 6, true, 2300}};
    }
};

// What a plan holds that the mesh must keep: per room its walls with their
// sections (span, custom thickness, other room), and per edge its heat-loss
// sections.
std::string Describe(const CFloor& floor)
{
    std::string text;
    for (const auto& room : floor.m_rooms) {
        text += "room " + std::to_string(room->m_id) + ":";
        for (const auto& wall : room->m_walls) {
            text += " wall" + std::string(wall->m_IsCurved() ? "(curved)" : "") + "[";
            for (const auto& section : wall->m_sections) {
                auto other = section->m_otherWall.lock();
                auto otherRoom = other ? other->m_GetRoom() : nullptr;
                text += std::to_string(section->m_start) + "-" + std::to_string(section->m_end) + " t"
                    + std::to_string(section->m_customThickness) + " r"
                    + (otherRoom ? std::to_string(otherRoom->m_id) : std::string("-")) + ";";
            }
            text += "]";
        }
        text += "\n";
    }
    const Mesh& mesh = *floor.m_mesh;
    int opposites = 0;
    for (const auto& edge : mesh.m_edges) {
        opposites += edge->m_GetOpposite() != nullptr;
        for (const auto& section : edge->m_heatLossSections)
            text += "hli " + std::to_string(section.m_start) + "/" + std::to_string(section.m_heatLossType) + "/"
                + std::to_string(section.m_wallHeight) + "\n";
    }
    text += "opposites " + std::to_string(opposites) + "\n";
    return text;
}

TEST(MeshPlanRoundTrip, APlanWithStoredMeshesComesBackWhole)
{
    // The built rooms do not yet stand on their edges (a thicker shared wall
    // moves the wall faces); one load settles them.
    RoundTripSource source;
    RealMeshPlan settled;
    settled.plan->m_LoadDataFromJson(source.plan->m_SaveDataToJson());
    EXPECT_EQ(settled.plan->m_loadIssue, "");
    tarvex_test::ExpectTextAsTree(*settled.plan);
    const json written = settled.plan->m_SaveDataToJson();
    ASSERT_TRUE(written.is_object());
    const std::string before = Describe(*settled.plan->m_floors.front());

    RealMeshPlan target;
    target.plan->m_LoadDataFromJson(written);
    EXPECT_EQ(target.plan->m_loadIssue, "");
    ASSERT_EQ(target.plan->m_floors.size(), 1u);
    const CFloor& floor = *target.plan->m_floors.front();
    EXPECT_EQ(Describe(floor), before);
    EXPECT_EQ(CheckMeshInvariants(*floor.m_mesh), "");
    for (const auto& edge : floor.m_mesh->m_edges)
        if (auto wall = edge->m_wall.lock()) {
            auto section = edge->m_wallSection.lock();
            ASSERT_TRUE(section) << "edge " << floor.m_mesh->m_IndexOfEdge(edge.get());
            EXPECT_NE(std::find(wall->m_sections.begin(), wall->m_sections.end(), section), wall->m_sections.end());
        }
    const json again = target.plan->m_SaveDataToJson();
    EXPECT_EQ(json::diff(written, again), json::array());
}

// Per room its id, walls (id and start) and items (id, wall and place).
std::string DescribeRooms(const CFloor& floor)
{
    std::string text;
    for (const auto& room : floor.m_rooms) {
        text += "room " + std::to_string(room->m_id) + ":";
        for (const auto& wall : room->m_walls)
            text += " w" + std::to_string(wall->m_id) + "@" + std::to_string(wall->m_start.m_x) + ","
                + std::to_string(wall->m_start.m_y);
        for (const auto& item : room->m_items) {
            auto wall = item->m_wall.lock();
            text += " i" + std::to_string(item->m_id) + "@" + (wall ? std::to_string(wall->m_id) : std::string("-"))
                + "+" + std::to_string(item->m_onSide);
        }
        text += "\n";
    }
    return text;
}

// A stored mesh that cannot be read or linked, or that fails the ring and
// face checks, is dropped and built again from the rooms: the plan opens as
// it opens without a stored mesh, with every room, wall and item, and reads
// back as it was written.
TEST(MeshPlanRoundTrip, EachKindOfBrokenStoredMeshOpensRebuiltFromTheRooms)
{
    RoundTripSource source;
    source.addItem(*source.left, 7, 800);
    source.addItem(*source.wide, 6, 1500);
    tarvex_test::ExpectTextAsTree(*source.plan);
    const json written = source.plan->m_SaveDataToJson();
    const json& mesh = written.at("floors").at(0).at("mesh");

    // What the rooms give without any stored mesh.
    json withoutMesh = written;
    withoutMesh["floors"][0].erase("mesh");
    RealMeshPlan plain;
    plain.plan->m_LoadDataFromJson(withoutMesh);
    ASSERT_EQ(plain.plan->m_loadIssue, "");
    const std::string rooms = DescribeRooms(*plain.plan->m_floors.front());
    ASSERT_EQ(plain.plan->m_floors.front()->m_rooms.size(), 3u);
    json expected = plain.plan->m_SaveDataToJson();

    struct Case {
        const char* name;
        std::function<void(json&)> damage;
    };
    const std::string vertices = mesh.at("vertices").get<std::string>();
    const std::size_t edgeCount = mesh.at("edges").size();
    const std::size_t faceCount = mesh.at("faces").size();
    auto set = [](const char* pointer, json value) {
        return [pointer, value](json& m) { m[json::json_pointer(pointer)] = value; };
    };
    auto firstCorner = [&vertices](const std::string& x) {
        return [x, rest = vertices.substr(vertices.find(','))](json& m) { m["vertices"] = x + rest; };
    };
    const Case cases[] = {
        {"a vertex entry of two parts", set("/vertices", "5,5 " + vertices)},
        {"the stand-in mesh of a single vertex", [](json& m) { m = json{{"vertices", "0,0,0"}}; }},
        {"no edge list", [](json& m) { m.erase("edges"); }},
        {"no face list", [](json& m) { m.erase("faces"); }},
        {"an empty edge list", set("/edges", json::array())},
        {"an empty face list", set("/faces", json::array())},
        {"edges that are no list", set("/edges", 3)},
        {"an edge without start vertex", set("/edges/2/start", 100000)},
        {"an edge whose face lies beyond the list", set("/edges/2/face", faceCount + 1)},
        {"an opposite beyond the list", set("/edges/2/opp", edgeCount + 4)},
        {"a vertex whose edge lies beyond the list",
         [&](json& m) {
             const std::size_t edge = vertices.rfind(',', vertices.find(' ')) + 1;
             m["vertices"] = vertices.substr(0, edge) + std::to_string(edgeCount + 1) + vertices.substr(vertices.find(' '));
         }},
        {"a ring that runs out of the list", set("/edges/0/next", edgeCount)},
        {"a ring that never comes back", set("/edges/1/next", 1)},
        {"an edge that is its own next", set("/edges/0/next", 0)},
        {"an edge that is its own opposite", set("/edges/0/opp", 0)},
        {"a ring that skips an edge", [](json& m) { m["edges"][0]["next"] = m["edges"][m["edges"][0]["next"].get<int>()]["next"]; }},
        {"a face without a first edge", set("/faces/0/edge", edgeCount)},
        {"a room without a face", set("/faces/0/room", -1)},
        {"a face of a room that is not there", set("/faces/1/room", 3)},
        {"two faces of one room", set("/faces/1/room", mesh.at("faces").at(0).at("room"))},
        {"a corner at 1e308", firstCorner("1e308")},
        {"a corner that is not a number", firstCorner("nan")},
        {"a corner at infinity", firstCorner("inf")},
        {"a corner beyond the plan's range", firstCorner("100000001")},
        {"a corner far from the rooms", firstCorner("-90000000")},
    };
    for (const Case& c : cases) {
        json broken = written;
        c.damage(broken["floors"][0]["mesh"]);
        RealMeshPlan target;
        try {
            target.plan->m_LoadDataFromJson(broken);
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.name << ": the plan did not open: " << error.what();
            continue;
        }
        EXPECT_EQ(target.plan->m_loadIssue, "KnownLoadIssue-MeshRebuiltFromRooms(0)") << c.name;
        EXPECT_EQ(target.plan->m_loadIssueCount, 1) << c.name;
        ASSERT_EQ(target.plan->m_floors.size(), 1u) << c.name;
        const CFloor& floor = *target.plan->m_floors.front();
        EXPECT_EQ(DescribeRooms(floor), rooms) << c.name;
        ASSERT_NE(floor.m_mesh, nullptr) << c.name;
        EXPECT_EQ(floor.m_mesh->m_faces.size(), 3u) << c.name;
        EXPECT_EQ(CheckMeshInvariants(*floor.m_mesh), "") << c.name;
        const json opened = target.plan->m_SaveDataToJson();
        EXPECT_EQ(json::diff(expected, opened), json::array()) << c.name;
        RealMeshPlan again;
        again.plan->m_LoadDataFromJson(opened);
        EXPECT_EQ(again.plan->m_loadIssue, "") << c.name;
        EXPECT_EQ(json::diff(opened, again.plan->m_SaveDataToJson()), json::array()) << c.name;
    }
}

// A room the build cannot hold (all its walls on one line) has no face. A
// built mesh is still settled on the other rooms, while a stored mesh
// without the room's face is refused before any room changes; a plan written
// with such a mesh opens again as it was written.
TEST(MeshPlanRoundTrip, ARoomTheBuildCannotHoldHasNoFaceInABuiltMeshOnly)
{
    RealMeshPlan plan;
    plan.rectangle(0, 0, 3000, 2000);
    plan.rectangle(3100, 0, 2000, 2000);
    plan.addRoom(*plan.floor, {{0, 8000}, {1000, 8000}, {2000, 8000}});
    plan.build();
    ASSERT_EQ(plan.mesh().m_faces.size(), 2u);
    EXPECT_TRUE(Tarvex::mesh::AfterLoadMeshFromJson(*plan.floor, false));
    const std::string rooms = DescribeRooms(*plan.floor);
    EXPECT_FALSE(Tarvex::mesh::AfterLoadMeshFromJson(*plan.floor));
    EXPECT_EQ(DescribeRooms(*plan.floor), rooms);

    RealMeshPlan opened;
    opened.plan->m_LoadDataFromJson(plan.plan->m_SaveDataToJson());
    ASSERT_EQ(opened.plan->m_floors.front()->m_rooms.size(), 3u);
    const json written = opened.plan->m_SaveDataToJson();
    RealMeshPlan again;
    again.plan->m_LoadDataFromJson(written);
    EXPECT_EQ(again.plan->m_loadIssue.find("KnownLoadIssue-MeshRebuiltFromRooms(0)"), 0u) << again.plan->m_loadIssue;
    ASSERT_EQ(again.plan->m_floors.front()->m_rooms.size(), 3u);
    EXPECT_EQ(json::diff(written, again.plan->m_SaveDataToJson()), json::array());
}

} // namespace
} // namespace tarvex_test
