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

TEST(MeshPlanRoundTrip, EachKindOfBrokenStoredMeshOpensRebuiltFromTheRooms)
{
    RoundTripSource source;
    tarvex_test::ExpectTextAsTree(*source.plan);
    const json written = source.plan->m_SaveDataToJson();
    const json& mesh = written.at("floors").at(0).at("mesh");
    struct Case {
        const char* name;
        json::json_pointer at;
        json value;
    };
    const std::string vertices = mesh.at("vertices").get<std::string>();
    const std::size_t edgeCount = mesh.at("edges").size();
    for (const Case& c : {
             Case{"a vertex entry of two parts", json::json_pointer("/vertices"), "5,5 " + vertices},
             Case{"an edge without start vertex", json::json_pointer("/edges/2/start"), 100000},
             Case{"a ring that runs out of the list", json::json_pointer("/edges/0/next"), edgeCount},
             Case{"a ring that never comes back", json::json_pointer("/edges/1/next"), 1},
             Case{"a face without a first edge", json::json_pointer("/faces/0/edge"), edgeCount},
         }) {
        json broken = written;
        broken["floors"][0]["mesh"][c.at] = c.value;
        RealMeshPlan target;
        target.plan->m_LoadDataFromJson(broken);
        EXPECT_EQ(target.plan->m_loadIssue, "KnownLoadIssue-MeshRebuiltFromRooms(0)") << c.name;
        ASSERT_EQ(target.plan->m_floors.size(), 1u);
        const CFloor& floor = *target.plan->m_floors.front();
        EXPECT_EQ(floor.m_rooms.size(), 3u) << c.name;
        EXPECT_EQ(floor.m_mesh->m_faces.size(), 3u) << c.name;
        EXPECT_EQ(CheckMeshInvariants(*floor.m_mesh), "") << c.name;
    }
}

} // namespace
} // namespace tarvex_test
