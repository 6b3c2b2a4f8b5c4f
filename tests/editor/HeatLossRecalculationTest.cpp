// The recalculation rewrites the heat-loss entries of the edges that start
// a straight side (types after the room rules, equal types merged) and
// keeps what the surveyor typed: a section's length and its wall height
// survive the saved-plan container's writes and an undo in the energy view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/Compression.h"
#include "core/TextHelpers.h"
#include "editor/UndoData.h"
#include "mesh/FloorHeatLossInfo.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "persistence/CTagBuffer.h"
#include "tests/editor/DocumentFixture.h"

namespace heat_loss_recalculation_test {

using nlohmann::json;
using Tarvex::mesh::MeshEdge;
using Tarvex::mesh::MeshEdgeHeatLossSection;

class HeatLossRecalculation : public tarvex_test::DocumentFixture {
protected:
    Tarvex::mesh::MeshService realMeshes;
    std::shared_ptr<MeshEdge> edge;
    int32_t typedStart = 0;

    // The two-room plan on real meshes; the longest straight side's first
    // edge holds a party section, a second one of the same type, a typed
    // heat-loss section with a wall height and a glazed one (heat loss
    // outside a conservatory).
    void Open()
    {
        Plan().m_services.meshService = &realMeshes;
        ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), tarvex_test::TwoRoomPlanJsonWithoutMeshes()));
        editor.m_AfterInitialLoad();
        CFloor& floor = *Plan().m_floors.front();
        auto made = realMeshes.m_MakeFloorHeatLossInfo(floor, nullptr, std::nullopt);
        ASSERT_TRUE(made);
        const auto& info = static_cast<const Tarvex::FloorHeatLossInfo&>(*made);
        double longest = 0.0;
        for (const auto& straight : info.m_straights) {
            auto first = straight->m_edges.front().lock();
            if (first && first->m_GetLength() > longest) {
                longest = first->m_GetLength();
                edge = first;
            }
        }
        ASSERT_TRUE(edge);
        const auto length = static_cast<int32_t>(longest);
        typedStart = 2 * length / 5;
        edge->m_heatLossSections
            = {{0, 1, false, 0}, {length / 5, 1, false, 0}, {typedStart, 0, true, 2600}, {3 * length / 5, 6, false, 0}};
    }

    std::vector<MeshEdgeHeatLossSection> Expected() const { return {{0, 1, false, 0}, {typedStart, 0, true, 2600}}; }

    // Every entry list of the first floor's stored mesh (only the chosen
    // edge holds entries).
    static json EntriesOf(const json& plan)
    {
        json lists = json::array();
        for (const json& stored : plan.at("floors").at(0).at("mesh").at("edges"))
            if (stored.contains("hli"))
                lists.push_back(stored.at("hli"));
        return lists;
    }

    static json Json(const std::vector<MeshEdgeHeatLossSection>& entries)
    {
        json list = json::array();
        for (const auto& entry : entries) {
            json object;
            entry.m_WriteJson(object);
            list.push_back(object);
        }
        return json::array({list});
    }
};

TEST_F(HeatLossRecalculation, TypedLengthAndWallHeightSurviveTwoWritesOfTheContainer)
{
    Open();
    for (int write = 0; write < 2; ++write) {
        const std::string container = editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false);
        const json packed = json::parse(InflateString(CBase64::m_Decode(GetTagValue(container, "qvrfile")).m_data));
        EXPECT_EQ(EntriesOf(packed), Json(Expected())) << "write " << write;
        EXPECT_EQ(edge->m_heatLossSections, Expected()) << "write " << write;
    }
}

TEST_F(HeatLossRecalculation, TypedLengthAndWallHeightSurviveAnUndoInTheEnergyView)
{
    Open();
    editor.m_energyView = true;
    ASSERT_TRUE(Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "Heat loss"));
    MoveFirstWall(-200);
    Tarvex::editor::Undo::m_Undo(editor.m_undo, editor);
    EXPECT_TRUE(editor.m_energyView);
    EXPECT_EQ(FirstWallX(), 0);
    EXPECT_EQ(EntriesOf(Plan().m_SaveDataToJson()), Json(Expected()));
}

} // namespace heat_loss_recalculation_test
