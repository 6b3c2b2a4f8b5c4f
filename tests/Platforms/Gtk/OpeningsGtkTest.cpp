// Every door and window kind drawn in both passes and replayed through the
// Linux drawing surface: the wall behind an opening is knocked out white,
// the symbols are drawn in ink, and the images are kept in the test output
// folder for a person to look at.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "GtkTestSupport.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/MetaDrawReplay.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/ItemContext.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindowKinds.h"

using namespace GtkTest;

namespace {

constexpr int kPale = 0xE0F0E0;
const ItemDrawTransform kIdentity;

class PlanContext : public Tarvex::ItemContext {
public:
    explicit PlanContext(CQVRData* plan) : m_plan(plan) { }
    CQVRData* m_GetData() const override { return m_plan; }

private:
    CQVRData* m_plan;
};

// A room 8000 by 6000 whose walls (no sections: exterior, 200 thick) start
// at (0, 0) and run clockwise on the screen; the plan is drawn at 0.08 pixels
// per unit with the room's centre in the middle of an 800 by 700 image.
struct OpeningsPicture {
    std::shared_ptr<CQVRData> plan = std::make_shared<CQVRData>();
    std::shared_ptr<CFloor> floor = std::make_shared<CFloor>(*plan);
    std::shared_ptr<CRoom> room;
    PlanContext context{plan.get()};
    std::vector<std::shared_ptr<CRoomItem>> items;
    DrawingEditorGtk surface{MakeMapping(400, 350, 4000, 3000, 0.08), 800, 700};

    OpeningsPicture()
    {
        plan->m_floors.push_back(floor);
        floor->m_isMainFloor = true;
        room = std::make_shared<CRoom>(floor, &floor->m_rooms, nullptr, 0);
        floor->m_rooms.push_back(room);
        int32_t id = 1;
        for (const CMPoint& corner : {CMPoint(0, 0), CMPoint(8000, 0), CMPoint(8000, 6000), CMPoint(0, 6000)}) {
            auto wall = std::make_shared<CNormalWall>(room);
            wall->m_id = id++;
            wall->m_start = corner;
            room->m_walls.push_back(wall);
        }
        room->m_LinkWalls();
        room->m_CalcWallVectors();
        surface.m_Clear(kPale);
    }

    template <class Opening>
    std::shared_ptr<Opening> add(std::size_t wall, int32_t onSide, int32_t size, int32_t depth = 600)
    {
        auto item = std::make_shared<Opening>(room->m_walls.at(wall));
        item->m_onSide = onSide;
        item->m_size = size;
        item->m_depth = depth;
        item->m_glazed = 5;
        item->m_RecalculatePosition();
        room->m_items.push_back(item);
        items.push_back(item);
        return item;
    }

    void replay(CMetaDraw& list)
    {
        FixedWidthMeasurer measurer(10, 20);
        Tarvex::PrepareMetaDrawForReplay(list, &measurer, surface.m_mapping, false, false);
        Tarvex::MetaReplayOptions options;
        options.givenColour = Red;
        options.inPlan = false;
        Tarvex::ReplayMetaDraw(surface, list, options);
    }

    // The walls as light grey bands 200 wide either side of their lines,
    // then every item's drawing of the pass.
    void draw(bool second)
    {
        auto walls = std::make_unique<CMetaDraw>(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
        walls->m_AddPen(0x000000);
        walls->m_SetFill(1, 0x020000);
        walls->m_AddRect(kIdentity, CMRect(-200, -200, 8200, 200));
        walls->m_AddRect(kIdentity, CMRect(-200, 5800, 8200, 6200));
        walls->m_AddRect(kIdentity, CMRect(-200, -200, 200, 6200));
        walls->m_AddRect(kIdentity, CMRect(7800, -200, 8200, 6200));
        replay(*walls);
        for (const auto& item : items) {
            CMetaDraw list(nullptr, item, std::make_unique<ItemDrawTransform>());
            if (second)
                item->m_CreateExtraMetaDraw(&context, list);
            else
                item->m_CreateMetaDraw(&context, list, nullptr);
            ASSERT_GT(list.m_GetCount(), 0u) << item->m_GetItemType();
            replay(list);
        }
        EXPECT_TRUE(surface.m_IsHealthy());
    }

    // Device pixel of a plan point.
    uint32_t at(int32_t x, int32_t y) const
    {
        return surface.m_GetPixelColour(400 + (x - 4000) * 8 / 100, 350 + (y - 3000) * 8 / 100);
    }
    // Pixels of the colour along the plan segment from one point to another.
    int count(CMPoint from, CMPoint to, uint32_t colour) const
    {
        int found = 0;
        for (int i = 0; i <= 50; ++i) {
            const int32_t x = from.m_x + (to.m_x - from.m_x) * i / 50;
            const int32_t y = from.m_y + (to.m_y - from.m_y) * i / 50;
            if (at(x, y) == colour)
                ++found;
        }
        return found;
    }
    int dark(CMPoint from, CMPoint to) const
    {
        int found = 0;
        for (int i = 0; i <= 50; ++i) {
            const int32_t x = from.m_x + (to.m_x - from.m_x) * i / 50;
            const int32_t y = from.m_y + (to.m_y - from.m_y) * i / 50;
            if ((at(x, y) & 0xFF) < 0xA0)
                ++found;
        }
        return found;
    }
};

} // namespace

TEST(OpeningsGtk, DoorKindsInBothPasses)
{
    for (bool second : {false, true}) {
        OpeningsPicture picture;
        picture.add<CRoomItemDoorSingle>(0, 1000, 900);
        picture.add<CRoomItemDoorDouble>(0, 2500, 1400);
        picture.add<CRoomItemDoorPatio>(0, 5000, 1600);
        picture.add<CRoomItemDoorOpening>(0, 7000, 900);
        picture.add<CRoomItemDoorSliding>(2, 1500, 1600);
        picture.add<CRoomItemDoorFolding>(2, 4000, 1400);
        auto bifold = picture.add<RoomItemDoorBifold>(2, 6300, 1800);
        bifold->m_rightPanels = 1;
        picture.draw(second);
        KeepArtefact(picture.surface, second ? "openings-doors-energy" : "openings-doors");

        // The wall across each knocked-out opening shows white; the patio
        // door fills its opening white too; a plain stretch of wall stays
        // grey.
        for (int32_t x : {1000, 7000})
            EXPECT_GT(picture.count({x, -200}, {x, 200}, 0xFFFFFFu), 0) << x;
        EXPECT_EQ(picture.count({6200, -200}, {6200, 200}, 0xFFFFFFu), 0);
        EXPECT_GT(picture.count({6200, -200}, {6200, 200}, 0xC0C0C0u), 0);
        // The single door's leaf stands across the room side of the wall.
        EXPECT_GT(picture.dark({1300, 300}, {1600, 900}) + picture.dark({500, 300}, {700, 900}), 0) << second;
    }
}

TEST(OpeningsGtk, WindowKindsInBothPasses)
{
    for (bool second : {false, true}) {
        OpeningsPicture picture;
        picture.add<CRoomItemWindowNormal>(0, 1200, 1200);
        picture.add<CRoomItemWindowSquareBay>(0, 4000, 2000, 700);
        picture.add<CRoomItemWindowAngledBay>(2, 2000, 2000, 600);
        picture.add<CRoomItemWindowBow>(2, 5500, 2000, 500);
        picture.add<CRoomItemWindowSkylight>(1, 3000, 1000, 800);
        picture.draw(second);
        KeepArtefact(picture.surface, second ? "openings-windows-energy" : "openings-windows");

        // Ink on the normal window's opening, and none on a plain wall.
        EXPECT_GT(picture.dark({600, -200}, {1800, 200}) + picture.dark({1200, -250}, {1200, 250}), 0) << second;
        EXPECT_EQ(picture.dark({6500, -150}, {7500, 150}), 0);
    }
}
