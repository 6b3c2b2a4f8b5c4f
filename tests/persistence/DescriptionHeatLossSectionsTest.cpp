/*
 * Writes the description of a one-room plan whose mesh and heat-loss sections come from the real
 * mesh service instead of prepared pieces. The test builds the mesh, splits one outer edge into
 * two sections, hangs an item over the second and searches the XML for the resulting lengths and
 * ids.
 */
#include "mesh/MeshService.h"
#include "model/RoomCalculator.h"
#include "persistence/CTagBuffer.h"
#include "persistence/DescriptionXml.h"
#include "tests/support/FakeDescriptionSeams.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarvex_test {
namespace description_heat_loss_sections_test {

// A plan whose floor holds a real mesh: the description reaches the floor's
// heat-loss sections through the mesh geometry's own service.
struct RealMeshDescriptionPlan {
    // Must stay above fake, which is given its address and is destroyed before it.
    Tarvex::mesh::MeshService service;
    FakePlan fake{&service};
    FakeDescriber describer;
    DescriptionSources sources;
    std::shared_ptr<CFloor> floor;

    RealMeshDescriptionPlan()
    {
        fake.plan->m_services.describer = &describer;
        sources.programVersion = "9.6.4.0";
        floor = fake.plan->m_AddFloor(0);
    }

    std::string write()
    {
        CTagBuffer buffer;
        WriteDescriptionXml(buffer, sources, *fake.plan, "2025.05.26.0", false);
        return buffer.m_TakeText();
    }
};

TEST(DescriptionHeatLossSections, WallsListTheirSectionsAndItemsTheSectionUnderThem)
{
    RealMeshDescriptionPlan plan;
    auto room = plan.fake.addRectangle(*plan.floor, 0, 0, 5000, 4000);
    room->m_namedAreas.front()->m_roomType = 1;
    Tarvex::RoomCalculator calculator;
    plan.floor->m_RecalculateRooms(calculator, false, plan.fake.plan->m_mapping);
    plan.floor->m_RebuildMesh();
    // The corners lie 50 outside the room's rectangle, because the mesh runs along the outer faces
    // of the walls. The edge can only be looked up once the mesh has been rebuilt.
    auto bottom = FindEdge(*plan.floor->m_mesh, {-50, -50}, {5050, -50});
    ASSERT_TRUE(bottom);
    // Each section begins with its start and type: heat loss from 0, party wall from 2000. On the
    // room's 5000 side that gives the lengths 2000 and 3000 expected below.
    bottom->m_heatLossSections = {{0, 0, false, 0}, {2000, 1, false, 0}};
    auto item = std::make_shared<FakeRoomItem>(room, plan.fake.plan.get());
    item->m_id = plan.fake.plan->m_TakeItemId();
    item->m_wall = bottom->m_wall.lock();
    const CRealPoint start = CRealPoint::m_FromIntPoint(item->m_GetWall()->m_GetPointAt(0));
    // m_onSide counts from the wall's start, whichever end that is. From the right end, 1000 is
    // again 4000 from the left, so both cases lie past the boundary at 2000.
    item->m_onSide = start.m_x < 1.0 ? 4000 : 1000; // 4000 from the left: on the party wall
    room->m_items.push_back(item);

    const std::string xml = plan.write();
    EXPECT_NE(xml.find("<HEATLOSS type=\"heat_loss\" length=\"2000\" heatLossId=\"0\" />"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<HEATLOSS type=\"party\" length=\"3000\" heatLossId=\"2\" />"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<HEATLOSS type=\"heat_loss\" length=\"4000\" heatLossId=\"1\" />"), std::string::npos) << xml;
    EXPECT_NE(xml.find("heatLossId=\"2\" heatLossType=\"Party Wall\""), std::string::npos) << xml;
}

} // namespace description_heat_loss_sections_test
} // namespace tarvex_test
