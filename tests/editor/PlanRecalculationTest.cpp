// The plan's recalculation on real floor meshes: the heat-loss sections that
// only the meshes hold survive the saved-plan container and an undo in the
// energy view, and a floor whose rooms did not change keeps its mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/Compression.h"
#include "core/TextHelpers.h"
#include "editor/UndoData.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "persistence/CTagBuffer.h"
#include "tests/editor/DocumentFixture.h"

namespace {

using nlohmann::json;
using tarvex_test::DocumentFixture;

// The mesh geometry's own service, counting the floor meshes it builds.
class CountingMeshService : public Tarvex::mesh::MeshService {
public:
    int builds = 0;
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildMeshFromFloor(CFloor& floor, StandardThicknesses thicknesses) override
    {
        ++builds;
        return MeshService::m_BuildMeshFromFloor(floor, thicknesses);
    }
};

class PlanRecalculation : public DocumentFixture {
protected:
    CountingMeshService realMeshes;

    // The two-room plan (a shared wall, the rest outside walls), its meshes
    // built from the rooms by the real service, every edge given heat-loss
    // sections of its own.
    void OpenWithHeatLossSections()
    {
        Plan().m_services.meshService = &realMeshes;
        ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), tarvex_test::TwoRoomPlanJsonWithoutMeshes()));
        editor.m_AfterInitialLoad();
        const auto& mesh = *Plan().m_floors.front()->m_mesh;
        ASSERT_GE(mesh.m_edges.size(), 8u);
        bool shared = false;
        bool outside = false;
        int32_t n = 0;
        for (const auto& edge : mesh.m_edges) {
            (edge->m_GetOpposite() ? shared : outside) = true;
            edge->m_heatLossSections = {{0, 1 + n % 4, n % 2 == 0, 2400 + n}, {300, 5, true, 0}};
            ++n;
        }
        ASSERT_TRUE(shared && outside);
        expected = SectionsOf(Plan().m_SaveDataToJson());
        ASSERT_EQ(expected.size(), mesh.m_edges.size());
    }

    // Each edge's stored sections of the first floor's mesh, sorted: a
    // rebuilt mesh may list its edges in another order.
    static std::vector<std::string> SectionsOf(const json& plan)
    {
        std::vector<std::string> sections;
        for (const json& edge : plan.at("floors").at(0).at("mesh").at("edges"))
            if (edge.contains("hli"))
                sections.push_back(edge.at("hli").dump());
        std::sort(sections.begin(), sections.end());
        return sections;
    }

    std::vector<std::string> expected;
};

TEST_F(PlanRecalculation, TheContainerKeepsEveryHeatLossSection)
{
    OpenWithHeatLossSections();
    const std::string container = editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false);
    const json packed = json::parse(InflateString(CBase64::m_Decode(GetTagValue(container, "qvrfile")).m_data));
    EXPECT_EQ(SectionsOf(packed), expected);
    EXPECT_EQ(SectionsOf(Plan().m_SaveDataToJson()), expected);

    // Reopened from the container's plan.
    tarvex_test::DocumentEditor other;
    UseFakeItems(other);
    CountingMeshService otherMeshes;
    other.m_GetData()->m_services.meshService = &otherMeshes;
    ASSERT_TRUE(other.m_LoadDataFromJson(*other.m_GetData(), packed));
    EXPECT_EQ(SectionsOf(other.m_GetData()->m_SaveDataToJson()), expected);
    factory.plan = &Plan();
}

TEST_F(PlanRecalculation, SavingTwiceRebuildsNoUnchangedFloor)
{
    OpenWithHeatLossSections();
    const auto mesh = Plan().m_floors.front()->m_mesh;
    const int builds = realMeshes.builds;
    for (int save = 0; save < 2; ++save)
        editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false);
    EXPECT_EQ(realMeshes.builds, builds);
    EXPECT_EQ(Plan().m_floors.front()->m_mesh, mesh);

    // A floor whose room changed is built again, once; the walls that did
    // not move keep their sections (the moved wall and its neighbour are
    // new sections).
    MoveFirstWall(-200);
    editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false);
    EXPECT_EQ(realMeshes.builds, builds + 1);
    EXPECT_NE(Plan().m_floors.front()->m_mesh, mesh);
    const std::vector<std::string> rebuilt = SectionsOf(Plan().m_SaveDataToJson());
    EXPECT_GE(rebuilt.size(), expected.size() - 2);
    EXPECT_TRUE(std::includes(expected.begin(), expected.end(), rebuilt.begin(), rebuilt.end()));
    editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false);
    EXPECT_EQ(realMeshes.builds, builds + 1);
}

TEST_F(PlanRecalculation, UndoInTheEnergyViewKeepsEveryHeatLossSection)
{
    OpenWithHeatLossSections();
    editor.m_energyView = true;
    ASSERT_TRUE(Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "Heat loss"));
    MoveFirstWall(-200);
    ASSERT_GE(UndoCount(), 3u);
    Tarvex::editor::Undo::m_Undo(editor.m_undo, editor);
    EXPECT_TRUE(editor.m_energyView);
    EXPECT_EQ(FirstWallX(), 0);
    EXPECT_EQ(SectionsOf(Plan().m_SaveDataToJson()), expected);
}

} // namespace
