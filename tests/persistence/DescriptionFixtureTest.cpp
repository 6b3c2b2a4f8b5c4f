// A small plan written in both forms at the versions around each layout
// threshold, compared with the checked-in texts in data/. After a deliberate
// change of the layout, run the test with TARVEX_REWRITE_EXPECTED=1 to
// rewrite them, and read the difference.

#include "persistence/DescriptionXml.h"

#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "persistence/CTagBuffer.h"
#include "tests/support/FakeDescriptionSeams.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using tarvex_test::FakeRoomItem;

// An item that stands for a window or a plain object depending on its window flag. The flag
// switches the export attributes, the glazing text and the draft proofing together, so a single
// class covers both branches of the writer.
class FixtureItem : public FakeRoomItem {
public:
    using FakeRoomItem::FakeRoomItem;
    std::string m_GetScriptName() const override { return script; }
    nlohmann::json m_GetExportAttributes(int32_t version, const std::map<int32_t, int32_t>& numbers) const override
    {
        // A null JSON value stands for "no extra attributes", which is what doors and shelves
        // give.
        if (!window)
            return nullptr;
        // The window number comes from the map the writer passes in, keyed by item id; an item
        // missing from the map gets 0. The note changes at 2025032000, so the expected texts on
        // either side of that version differ here, and its ampersand has to come out escaped.
        auto number = numbers.find(m_id);
        return {{"windowNumber", number == numbers.end() ? 0 : number->second}, {"sillHeight", 0.85},
                {"note", version >= 2025032000 ? "new & shiny" : "old"}};
    }
    std::string m_GetGlazingText(int32_t) const override { return window ? "Double" : ""; }
    int32_t m_GetDraftProofing() const override { return window ? 2 : 0; }
    std::string script = "item";
};

struct FixturePlan : tarvex_test::FakePlan {
    tarvex_test::FakeDescriber describer;
    tarvex_test::FakeDescriptionMeshService services;
    DescriptionSources sources;

    // A base is constructed before the members, so FakePlan receives the address of services
    // before that object exists. It can keep the pointer, but must not call through it during
    // construction.
    FixturePlan() : FakePlan(&services)
    {
        plan->m_services.describer = &describer;
        sources.programVersion = "9.6.4.0";
        CQVRData& p = *plan;
        p.m_address = "1 High Street\r\nLittle Hampton";
        p.m_town = "Hampton";
        p.m_postCode = "HA1 1AA";
        p.m_price = "250000";
        p.m_propertyType = "Semi-detached <house>";
        p.m_theirReference = "REF-42";
        p.m_title = "1 High Street";
        p.m_coreSignature = "sig";
        p.m_savedUsingSerial = "SERIAL-1";
        p.m_installationId = "INSTALL-1";
        // The first number repeats the array index; the second and third are the construction and
        // insulation codes. Index 3 is the alternative wall, which is written apart from the
        // extensions proper.
        p.m_extensions[0] = ExtensionInfo{0, 4, 2, 3, 0};
        p.m_extensions[1] = ExtensionInfo{1, 5, 4, 1, 0};
        p.m_extensions[3] = ExtensionInfo{3, 3, 3, 0, 0};
        describer.bullets = {"Two bedrooms", "Garden to the front"};

        auto ground = p.m_AddFloor(0);
        auto first = p.m_AddFloor(1);
        ground->m_isMainFloor = true;
        first->m_isMainFloor = false;
        first->m_floorIDForXML = 1;

        auto hall = named(*ground, 0, 0, 3000, 4000, "Hall", 39);
        auto lounge = named(*ground, 3000, 0, 5000, 4000, "Lounge", 56);
        lounge->m_lightsStandard = 2;
        lounge->m_lightsLowEnergy = 3;
        lounge->m_ceilingHeight = 2400;
        lounge->m_priority = 1;
        auto kitchen = named(*ground, 8000, 0, 3000, 4000, "Kitchen", 45);
        kitchen->m_extension = 1;
        kitchen->m_userSizeAndShape = "L-shaped 3.0m x 4.0m";

        auto window = item(lounge, 1000, true, "window_normal");
        window->m_size = 1200;
        window->m_depth = 100;
        auto door = item(hall, 500, false, "door_single", 2);
        door->m_size = 800;
        door->m_tags = "{front door}{oak}[hidden]";
        // Markers are looked up by item type and sub type. The door is made with sub type 2 while
        // the window and the shelf keep 0, so this text reaches the door alone. By the rules in
        // the KindText test it becomes "front_door".
        describer.markers[{door->m_GetItemType(), door->m_GetSubType()}] = " Front Door*p ";
        describer.contents[lounge->m_id] = "Fireplace, bay window";

        // The position in m_sides decides which side of the house a room describes: index 0 is the
        // front and index 3 the rear. The rooms must therefore be pushed in this order.
        for (int side = 0; side < 4; ++side) {
            auto sideRoom = named(*ground, side * 4000, 20000, 3000, 3000, "Side", 0);
            // named() leaves the new room in the floor's room list. It has to be taken out, or the
            // side would also be written as an ordinary room of the floor.
            ground->m_rooms.erase(std::remove(ground->m_rooms.begin(), ground->m_rooms.end(), sideRoom),
                                  ground->m_rooms.end());
            ground->m_sides.push_back(sideRoom);
        }
        describer.blocks[ground->m_sides[0]->m_id] = "Lawned front garden";
        describer.descriptionTexts[ground->m_sides[0]->m_id] = "Lawn, path";
        auto garden = named(*ground, 0, 30000, 6000, 5000, "Front Garden", 0);
        garden->m_outside = 1;
        // Ties the garden to side 0, so it is described together with the front of the house.
        garden->m_describeWithSide = 0;

        auto bedroom = named(*first, 0, 0, 4000, 4000, "Bedroom", 1);
        auto shelf = item(bedroom, 300, false, "shelf");
        shelf->m_size = 600;
        auto radiator = std::make_shared<CRoomItemRadiator>(bedroom, plan.get(), 8);
        // Items take their ids from the plan as they are made. Adding or moving an item in this
        // constructor can shift the ids in the expected texts, even where nothing else about the
        // layout changes.
        radiator->m_id = plan->m_TakeItemId();
        radiator->m_columnCount = 3;
        bedroom->m_items.push_back(radiator);
        auto attached = std::make_shared<tarvex_test::NoteItem>(lounge, plan.get());
        attached->m_id = plan->m_TakeItemId();
        attached->text = "Sash <painted> shut";
        // The note is tied to the window by id, so the window must have taken its id before this
        // line. The second note gets no target and belongs to the room as a whole.
        attached->target = window->m_id;
        lounge->m_items.push_back(attached);
        auto loose = std::make_shared<tarvex_test::NoteItem>(lounge, plan.get());
        loose->m_id = plan->m_TakeItemId();
        loose->text = "Check the damp";
        lounge->m_items.push_back(loose);

        ground->m_mesh = mesh(ground.get(), {{hall, 0, 0, 3000, 4000}, {lounge, 3000, 0, 5000, 4000},
                                              {kitchen, 8000, 0, 3000, 4000}});
        first->m_mesh = mesh(first.get(), {{bedroom, 0, 0, 4000, 4000}});
        // The heat-loss mesh is the very same object as the floor's mesh. The pieces below are
        // keyed by edge address, so a separate but equal mesh would not match them.
        services.heatLossMeshes[ground.get()] = ground->m_mesh;
        services.heatLossMeshes[first.get()] = first->m_mesh;

        auto loungeFace = ground->m_mesh->m_FindFaceForRoom(lounge.get());
        auto edges = loungeFace->m_GetEdges();
        // The piece holds type 0 (heat loss), a length of 5000 and the id 11. The raw pointer used
        // as key stays valid because the floor's mesh keeps its edges alive.
        services.pieces[edges.front().get()] = {Tarvex::EdgeHeatLossPiece{0, 5000, 11, {}, {}}};
        services.itemPieces[window->m_id] = Tarvex::EdgeHeatLossPiece{0, 5000, 11, {}, {}};
        services.glazingGaps[window->m_id] = "16mm";

        tarvex_test::FakeFloorHeatLoss whole;
        whole.alternativeWallArea = 6000000;
        // The key without an extension number holds the figures for the whole floor; the one with
        // 0 below holds those of the main house.
        services.infos[{ground.get(), std::nullopt}] = whole;
        tarvex_test::FakeFloorHeatLoss mainHouse;
        mainHouse.alternativeWallArea = 6000000;
        // Window area first, then door area, in square millimetres. By the sums in
        // AlternativeWallAreasAndPerimeters, 6.00 less 1.00 leaves a net wall of 5.00 square
        // metres, and the heat-loss length is 2500 + 1200 = 3700.
        mainHouse.openingAreas[0] = {1000000, 0};
        mainHouse.alternativeWallLength = 2500;
        mainHouse.openingsByType[0] = 1200;
        services.infos[{ground.get(), 0}] = mainHouse;
    }

    std::shared_ptr<CRoom> named(CFloor& floor, int32_t left, int32_t top, int32_t width, int32_t height,
                                 const std::string& name, int32_t roomType)
    {
        auto room = addRectangle(floor, left, top, width, height);
        CNamedArea* area = room->m_GetMainArea();
        auto title = std::make_shared<CRoomItemTitleRoom>(area, room, plan.get());
        title->m_description = name;
        area->m_titleItem = title;
        area->m_roomType = roomType;
        return room;
    }

    std::shared_ptr<FixtureItem> item(const std::shared_ptr<CRoom>& room, int32_t onSide, bool isWindow,
                                      const char* script, int32_t subType = 0)
    {
        auto made = std::make_shared<FixtureItem>(room, plan.get(), subType);
        made->m_id = plan->m_TakeItemId();
        // Each item made here hangs on the first wall of its room, so the room needs at least one
        // wall.
        made->m_wall = room->m_walls.front();
        made->m_onSide = onSide;
        made->window = isWindow;
        made->script = script;
        room->m_items.push_back(made);
        return made;
    }

    struct FaceSpec {
        std::shared_ptr<CRoom> room;
        double left, top, width, height;
    };
    // Builds one face per entry. The rectangles are passed in again instead of being read from the
    // rooms, so they must be kept equal to the sizes given to named() above. The room's walls are
    // handed over in their own order, to be matched with the edges of the face.
    static std::shared_ptr<Tarvex::mesh::Mesh> mesh(CFloor* floor, const std::vector<FaceSpec>& faces)
    {
        tarvex_test::TestMeshBuilder builder(floor);
        for (const FaceSpec& f : faces) {
            auto corners = tarvex_test::RectangleCorners(f.left, f.top, f.width, f.height);
            std::vector<std::shared_ptr<CWall>> walls(f.room->m_walls.begin(), f.room->m_walls.end());
            builder.addFace(corners, f.room, walls)->m_polygon = corners;
        }
        return std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
    }

    std::string write(const std::string& version, bool shortForm)
    {
        CTagBuffer buffer;
        WriteDescriptionXml(buffer, sources, *plan, version, shortForm);
        return buffer.m_TakeText();
    }
};

// With the variable set, whatever its value, the text is first written out and then read back, so
// a rewriting run passes by construction and proves nothing about the layout. Binary mode on both
// streams keeps the \r\n line ends as they are.
void CompareWithExpected(const std::string& text, const std::string& name)
{
    const std::string path = std::string(TARVEX_TEST_DATA_DIR) + "/" + name;
    if (std::getenv("TARVEX_REWRITE_EXPECTED")) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str()) << name;
}

TEST(DescriptionFixture, BothFormsAroundEachThreshold)
{
    FixturePlan plan;
    CompareWithExpected(plan.write("2025.05.26.0", true), "description-short.xml");
    // The versions come in pairs, the last one before a threshold and the first one at it, so each
    // change of layout shows as the difference between two neighbouring texts. The same plan
    // serves all the writes, which must therefore leave it unchanged.
    for (const char* version : {"2024.11.25.99", "2024.11.26.0", "2025.03.19.99", "2025.03.20.0", "2025.05.25.99",
                                "2025.05.26.0"})
        CompareWithExpected(plan.write(version, false), std::string("description-") + version + ".xml");
}

} // namespace
