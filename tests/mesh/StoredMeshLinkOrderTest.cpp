// Opening a plan whose floors store their meshes links each mesh without
// recalculating the rooms where they then stand, because the floor's
// recalculation that follows does the same again; so does the settling of
// the rooms on a mesh the reader builds. The reference here opens
// the same plans with that recalculation in the link (the service's plain
// after-load step); both must give the same plan: the same written text, the
// same mesh (links, offsets, face polygons, outlines) and the same rooms,
// walls and sections with everything derived from them. The link calculates
// the mesh's geometry before the walls follow the edges and not after: the
// linked mesh's geometry must be what calculating it again gives. It takes
// each face's ring and runs once for its rounds of rebuilding the room's
// walls from them: the rebuilds must leave every face's ring and runs.

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "mesh/RoomWallsFromFace.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/RealPlanServices.h"

namespace tarvex_test {
namespace {

using Tarvex::mesh::Mesh;

// Links each stored mesh with the rooms recalculated on it at once.
class LinkRecalculatingService : public Tarvex::mesh::MeshService {
public:
    bool m_LinkStoredMesh(CFloor& floor, bool& roomsLeftToCaller) override
    {
        roomsLeftToCaller = false;
        return m_AfterLoadMeshFromJson(floor);
    }
    bool m_SettleBuiltMeshForRecalculation(CFloor& floor, bool& roomsLeftToCaller) override
    {
        roomsLeftToCaller = false;
        return m_SettleBuiltMesh(floor);
    }
};

// The service as the reader uses it, counting the links (and settlings on
// built meshes) that left the rooms'
// recalculation to the reader, and checking that the linked mesh's geometry
// is what calculating it again gives.
class CountingService : public Tarvex::mesh::MeshService {
public:
    int roomsLeft = 0;
    std::string geometryChanged;

    bool m_LinkStoredMesh(CFloor& floor, bool& roomsLeftToCaller) override;
    bool m_SettleBuiltMeshForRecalculation(CFloor& floor, bool& roomsLeftToCaller) override
    {
        const bool settled = MeshService::m_SettleBuiltMeshForRecalculation(floor, roomsLeftToCaller);
        roomsLeftAfterBuild += settled && roomsLeftToCaller;
        return settled;
    }
    int roomsLeftAfterBuild = 0;
};

// A space and the piece (appended one by one: GCC 12 warns falsely of
// overlapping copies for " " + piece).
void AddLinkOrderPiece(std::string& text, const std::string& piece)
{
    text += ' ';
    text += piece;
}

std::string LinkOrderBits(double value) { return std::to_string(std::bit_cast<uint64_t>(value)); }

std::string LinkOrderPoint(const CRealPoint& point)
{
    return LinkOrderBits(point.m_x) + "," + LinkOrderBits(point.m_y);
}

std::string LinkOrderPoint(const CMPoint& point) { return std::to_string(point.m_x) + "," + std::to_string(point.m_y); }

std::string LinkOrderRect(const CMRect& rect)
{
    return std::to_string(rect.m_left) + "," + std::to_string(rect.m_top) + "," + std::to_string(rect.m_right) + ","
        + std::to_string(rect.m_bottom);
}

// Rooms, walls and sections named by their places in the floor's lists.
struct FloorPlaces {
    const CFloor& floor;

    template <typename Find> std::string m_Find(const Find& find) const
    {
        int list = 0;
        for (const auto* rooms : {&floor.m_rooms, &floor.m_sides}) {
            for (std::size_t r = 0; r < rooms->size(); ++r) {
                const auto& walls = (*rooms)[r]->m_walls;
                for (std::size_t w = 0; w < walls.size(); ++w) {
                    const std::string place = std::to_string(list) + "/" + std::to_string(r) + "/" + std::to_string(w);
                    if (std::string found = find(*walls[w], place); !found.empty())
                        return found;
                }
            }
            ++list;
        }
        return "?";
    }

    std::string m_Wall(const CWall* wall) const
    {
        if (!wall)
            return "-";
        return m_Find([wall](const CWall& each, const std::string& place) { return &each == wall ? place : ""; });
    }

    std::string m_Section(const CWallSection* section) const
    {
        if (!section)
            return "-";
        return m_Find([section](const CWall& each, const std::string& place) {
            for (std::size_t s = 0; s < each.m_sections.size(); ++s)
                if (each.m_sections[s].get() == section)
                    return place + "/" + std::to_string(s);
            return std::string();
        });
    }
};

std::string DescribeLinkedMesh(const Mesh& mesh, const FloorPlaces& places)
{
    std::string text;
    for (const auto& vertex : mesh.m_vertices)
        text += "v " + LinkOrderPoint(vertex->m_point) + "\n";
    for (const auto& edge : mesh.m_edges) {
        text += "e " + std::to_string(mesh.m_IndexOfVertex(edge->m_start)) + " "
            + std::to_string(mesh.m_IndexOfEdge(edge->m_GetNext().get())) + " "
            + std::to_string(mesh.m_IndexOfEdge(edge->m_GetOpposite().get())) + " "
            + std::to_string(mesh.m_IndexOfFace(edge->m_GetFace().get())) + " " + LinkOrderBits(edge->m_innerOffset)
            + " " + LinkOrderBits(edge->m_outerOffset) + " " + places.m_Wall(edge->m_wall.lock().get()) + " "
            + places.m_Section(edge->m_wallSection.lock().get());
        for (const auto& point : edge->m_outlinePoints)
            AddLinkOrderPiece(text, LinkOrderPoint(point));
        text += "\n";
    }
    for (const auto& face : mesh.m_faces) {
        text += "f";
        for (const auto& point : face->m_polygon)
            AddLinkOrderPiece(text, LinkOrderPoint(point));
        text += "\n";
    }
    for (const auto& outline : mesh.m_outlines) {
        text += "o";
        for (const auto& point : outline.m_outerCorners)
            AddLinkOrderPiece(text, LinkOrderPoint(point));
        text += "\n";
    }
    for (const auto& [group, outline] : mesh.m_squareAreaGroups) {
        text += "g " + std::to_string(group) + " " + LinkOrderBits(outline.m_area);
        for (const auto& polygon : outline.m_polygons)
            for (const auto& point : polygon)
                AddLinkOrderPiece(text, LinkOrderPoint(point));
        text += "\n";
    }
    return text;
}

// Every room's derived state but its sections-changed flag, which tells only
// whether the room's last calculation changed its sections: the reference
// calculates rooms twice, the second time with nothing left to change.
std::string DescribeLinkedRooms(const FloorPlaces& places)
{
    std::string text;
    for (const auto* rooms : {&places.floor.m_rooms, &places.floor.m_sides})
        for (const auto& room : *rooms) {
            text += "r " + std::to_string(room->m_id) + " " + LinkOrderRect(room->m_bounds) + " "
                + LinkOrderBits(room->m_mainAngle) + " " + std::to_string(room->m_wallSignature) + " "
                + std::to_string(room->m_shapeHash) + "\n";
            for (const auto& wall : room->m_walls) {
                text += " w " + LinkOrderPoint(wall->m_start) + " " + LinkOrderPoint(wall->m_vector) + "\n";
                for (const auto& section : wall->m_sections)
                    text += "  s " + std::to_string(section->m_start) + "-" + std::to_string(section->m_end) + " t"
                        + std::to_string(section->m_customThickness) + " k" + std::to_string(section->m_wallType) + " o"
                        + places.m_Wall(section->m_otherWall.lock().get()) + " x"
                        + places.m_Section(section->m_opposite.lock().get()) + " n"
                        + places.m_Section(section->m_nextExterior.lock().get()) + " "
                        + LinkOrderPoint(section->m_line.m_origin) + " " + LinkOrderPoint(section->m_line.m_direction)
                        + " " + LinkOrderPoint(section->m_startPoint) + " " + LinkOrderPoint(section->m_farStartPoint)
                        + " " + LinkOrderRect(section->m_rect) + "\n";
            }
        }
    return text;
}

std::string DescribeOpenedPlan(CQVRData& plan)
{
    std::string text = plan.m_loadIssue + "\n" + plan.m_SaveDataToText() + "\n";
    for (const auto& floor : plan.m_floors) {
        const FloorPlaces places{*floor};
        text += "floor\n" + DescribeLinkedRooms(places);
        if (floor->m_mesh)
            text += DescribeLinkedMesh(*floor->m_mesh, places);
    }
    return text;
}

// The first line where the two descriptions differ.
std::string FirstDifferentLine(const std::string& opened, const std::string& reference)
{
    std::size_t start = 0;
    for (std::size_t line = 1;; ++line) {
        const std::size_t a = opened.find('\n', start);
        const std::size_t b = reference.find('\n', start);
        const std::string left = opened.substr(start, a == std::string::npos ? std::string::npos : a - start);
        const std::string right = reference.substr(start, b == std::string::npos ? std::string::npos : b - start);
        if (left != right || a != b)
            return "line " + std::to_string(line) + ": opened \"" + left.substr(0, 300) + "\", reference \""
                + right.substr(0, 300) + "\"";
        if (a == std::string::npos)
            return "";
        start = a + 1;
    }
}

bool CountingService::m_LinkStoredMesh(CFloor& floor, bool& roomsLeftToCaller)
{
    const bool linked = MeshService::m_LinkStoredMesh(floor, roomsLeftToCaller);
    roomsLeft += linked && roomsLeftToCaller;
    if (linked && floor.m_mesh && geometryChanged.empty()) {
        const FloorPlaces places{floor};
        const std::string before = DescribeLinkedMesh(*floor.m_mesh, places);
        floor.m_mesh->m_CalculateGeometry(Tarvex::mesh::UsableThicknesses(floor.m_plan->m_GetThicknesses()).first);
        const std::string after = DescribeLinkedMesh(*floor.m_mesh, places);
        if (after != before)
            geometryChanged = FirstDifferentLine(before, after);
    }
    return linked;
}

// The plan of a seed with each floor's mesh stored (but on every fifth seed,
// whose meshes the reader builds); on every fourth seed one room is left
// with two walls, which the reader takes out after linking.
nlohmann::json StoredMeshPlanOfSeed(uint32_t seed)
{
    nlohmann::json plan = Tarvex::test_support::GeneratePlanJson(seed, Tarvex::test_support::PlanShapes::All());
    if (seed % 2 == 1)
        // Every room in the first square-area group and none left out of
        // the heat loss: the floors whose rooms the reader recalculates once.
        for (auto& floor : plan["floors"]) {
            floor.erase("sides");
            if (auto rooms = floor.find("rooms"); rooms != floor.end() && rooms->is_array())
                for (auto& room : *rooms) {
                    room["squareAreaGroup"] = 1;
                    for (const char* key : {"extension", "outside", "isExternal"})
                        room[key] = 0;
                }
        }
    if (seed % 5 == 1)
        return plan;
    StoreBuiltMeshes(plan);
    Tarvex::test_support::AddStoredMeshData(plan, seed, Tarvex::test_support::PlanShapes::All());
    if (seed % 4 == 3)
        for (auto& floor : plan["floors"])
            if (auto rooms = floor.find("rooms"); rooms != floor.end() && rooms->is_array() && !rooms->empty()) {
                auto& room = (*rooms)[seed % rooms->size()];
                if (auto walls = room.find("walls"); walls != room.end() && walls->is_array() && walls->size() > 2)
                    walls->erase(walls->begin() + 2, walls->end());
                break;
            }
    return plan;
}

TEST(StoredMeshLinkOrder, RoomsRecalculatedOnceGiveThePlanOfTheLinkThatRecalculatesThem)
{
    RealPlanServices opened;
    CountingService counting;
    opened.services.meshService = &counting;
    RealPlanServices reference;
    LinkRecalculatingService recalculating;
    reference.services.meshService = &recalculating;
    int linked = 0;
    for (uint32_t seed = 0; seed < 120; ++seed) {
        const nlohmann::json file = StoredMeshPlanOfSeed(seed);
        const std::string text = file.dump();
        auto plan = std::make_shared<CQVRData>(opened.services);
        auto expected = std::make_shared<CQVRData>(reference.services);
        std::string error;
        std::string expectedError;
        try {
            plan->m_LoadDataFromText(text);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        try {
            expected->m_LoadDataFromText(text);
        } catch (const std::exception& failure) {
            expectedError = failure.what();
        }
        ASSERT_EQ(error, expectedError) << "seed " << seed;
        if (!error.empty())
            continue;
        linked += plan->m_loadIssue.find("MeshRebuiltFromRooms") == std::string::npos;
        ASSERT_EQ(FirstDifferentLine(DescribeOpenedPlan(*plan), DescribeOpenedPlan(*expected)), "") << "seed " << seed;
    }
    // Most plans link their stored meshes, and many floors leave the rooms
    // to the reader (not those with square-area groups leaving rooms out).
    EXPECT_GT(linked, 60);
    EXPECT_GT(counting.roomsLeft, 40);
    EXPECT_GT(counting.roomsLeftAfterBuild, 10);
    EXPECT_EQ(counting.geometryChanged, "");
}

// Each face's ring and runs as list positions of their edges.
std::string DescribeRingsAndRuns(const Mesh& mesh)
{
    std::string text;
    for (const auto& face : mesh.m_faces) {
        text += "ring";
        for (const auto& edge : face->m_GetEdges())
            AddLinkOrderPiece(text, std::to_string(mesh.m_IndexOfEdge(edge.get())));
        for (const auto& run : Tarvex::mesh::LockedEdgeRuns(*face)) {
            text += " |";
            for (const auto& edge : run)
                AddLinkOrderPiece(text, std::to_string(mesh.m_IndexOfEdge(edge.get())));
        }
        text += "\n";
    }
    return text;
}

TEST(StoredMeshLinkOrder, RebuildingRoomWallsFromFacesLeavesTheRingsAndRuns)
{
    RealPlanServices services;
    int rebuilt = 0;
    for (uint32_t seed = 0; seed < 60; ++seed) {
        auto plan = std::make_shared<CQVRData>(services.services);
        try {
            plan->m_LoadDataFromText(StoredMeshPlanOfSeed(seed).dump());
        } catch (const std::exception&) {
            continue;
        }
        for (const auto& floor : plan->m_floors) {
            if (!floor->m_mesh)
                continue;
            const Mesh& mesh = *floor->m_mesh;
            // Walls moved off their faces and edges without their sections
            // (every third without its wall), so that the rebuilds have work.
            for (const auto& room : floor->m_rooms)
                for (const auto& wall : room->m_walls)
                    wall->m_start = wall->m_start + CMPoint(7, -5);
            for (std::size_t e = 0; e < mesh.m_edges.size(); ++e) {
                mesh.m_edges[e]->m_wallSection.reset();
                if (e % 3 == 0)
                    mesh.m_edges[e]->m_wall.reset();
            }
            const std::string before = DescribeRingsAndRuns(mesh);
            for (int round = 0; round < 3; ++round)
                for (const auto& face : mesh.m_faces)
                    rebuilt += Tarvex::mesh::RebuildRoomWallsFromFace(*plan, *face);
            ASSERT_EQ(DescribeRingsAndRuns(mesh), before) << "seed " << seed;
        }
    }
    EXPECT_GT(rebuilt, 100);
}

} // namespace
} // namespace tarvex_test
