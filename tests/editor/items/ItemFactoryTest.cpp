// The editor's item factory and its wall item creators on the headless
// editor: what is made on which wall, by type number, and with which
// starting values.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/items/EditorWallItemCreators.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "model/Measures.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemTypes.h"
#include "model/items/RoomItemLine.h"
#include "model/items/fittings/CRoomItemCompass.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "tests/editor/items/ItemsTestScene.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;

// The scene puts a factory over the headless editor and two walls under it: the room's first
// outline wall and a free wall listed in the room's m_extraWalls. Tests pass type and subtype
// numbers to make() or call the factory directly, then read back the kind, the starting values and
// the lists that creation changed, such as the floor's stairs.
struct FactoryScene : ItemsScene {
    // The base scene is constructed before this member, so editor already exists when the factory
    // binds to it.
    ItemFactoryForTarvex factory{editor};
    std::shared_ptr<CNormalWall> wall;
    std::shared_ptr<CExtraWall> freeWall;

    FactoryScene()
    {
        wall = room->m_walls.front();
        freeWall = std::make_shared<CExtraWall>(room);
        freeWall->m_start = CMPoint(1000, 1000);
        // The vector counts from the start point, so the wall runs from (1000, 1000) to (3000,
        // 1000). The points (1200, 1000) and (1500, 1000) used below therefore lie on it.
        freeWall->m_vector = CMPoint(2000, 0);
        room->m_extraWalls.push_back(freeWall);
    }
    // Takes no point, so callers check kinds and starting values here, not positions. A null
    // result means the wall refuses that type.
    std::shared_ptr<CRoomItem> make(int32_t type, int32_t subType, const std::shared_ptr<CWall>& on,
                                    const std::string& name = {})
    {
        return factory.m_CreateWallItem(editor.m_GetItemContext(), type, subType, name, on);
    }
};

// A missing item reads as 0 instead of being dereferenced, so a refused creation fails its
// comparison with a nonzero kind and the loop goes on to the next row.
int32_t KindOf(const std::shared_ptr<CRoomItem>& item) { return item ? item->m_GetItemType() : 0; }

} // namespace

TEST(ItemFactory, PositionAlongTheWallFromThePoint)
{
    FactoryScene scene;
    // Only the distance along the wall survives: the first wall runs along y = 0, so x becomes
    // m_onSide and y is dropped. Positions before the wall's start are not clamped, so (-300, 200)
    // gives -300.
    const struct {
        CMPoint point;
        int32_t position;
    } cases[] = {{{-300, 200}, -300}, {{0, -50}, 0}, {{2500, 400}, 2500}};
    for (const auto& c : cases) {
        auto item = scene.factory.m_CreateItemOnWall(scene.editor.m_GetItemContext(), 2, 0, "", scene.wall, c.point);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->m_onSide, c.position) << c.point.m_x;
    }
}

TEST(ItemFactory, TheSplitterStandsOnlyOnOutlineWalls)
{
    FactoryScene scene;
    auto context = scene.editor.m_GetItemContext();
    EXPECT_TRUE(scene.factory.m_CreateItemOnWall(context, 25, 0, "", scene.wall, CMPoint(1200, 0)));
    // The point lies on the free wall itself, so the refusal comes from the kind of wall and not
    // from a point that misses it.
    EXPECT_FALSE(scene.factory.m_CreateItemOnWall(context, 25, 0, "", scene.freeWall, CMPoint(1200, 1000)));
}

TEST(ItemFactory, TypeNumbersAndSubtypes)
{
    FactoryScene scene;
    using Tarvex::ItemKind;
    // Windows and doors treat unknown subtypes differently. A window subtype outside 1 to 4, such
    // as 5 or -1, falls back to WindowNormal, while a door subtype outside 0 to 6, such as 7 or
    // -1, makes nothing.
    const struct {
        int32_t type;
        int32_t subType;
        ItemKind kind; // ItemKind::AddTitle here stands for "nothing made"
    } cases[] = {
        {0, 0, ItemKind::WindowNormal},     {0, 5, ItemKind::WindowNormal},       {0, -1, ItemKind::WindowNormal},
        {0, 1, ItemKind::WindowSquareBay},  {0, 2, ItemKind::WindowAngledBay},    {0, 3, ItemKind::WindowBow},
        {0, 4, ItemKind::WindowSkylight},   {6, 0, ItemKind::DoorSingle},         {6, 1, ItemKind::DoorDouble},
        {6, 2, ItemKind::DoorPatio},        {6, 3, ItemKind::DoorOpening},        {6, 4, ItemKind::DoorSliding},
        {6, 5, ItemKind::DoorFolding},      {6, 6, ItemKind::DoorBifold},         {6, 7, ItemKind::AddTitle},
        {6, -1, ItemKind::AddTitle},        {1, 0, ItemKind::Fireplace},          {7, 0, ItemKind::GarageDoor},
        {15, 0, ItemKind::Worktop},         {32, 0, ItemKind::Worktop2},          {45, 0, ItemKind::ASHP},
        {47, 0, ItemKind::GSHP},            {48, 0, ItemKind::WaterCylinder},     {46, 0, ItemKind::Line},
        {44, 0, ItemKind::Note},            {5, 0, ItemKind::AddTitle},           {8, 0, ItemKind::AddTitle},
        {16, 0, ItemKind::AddTitle},        {19, 0, ItemKind::AddTitle},          {27, 0, ItemKind::AddTitle},
        {39, 0, ItemKind::AddTitle},        {49, 0, ItemKind::AddTitle},          {-1, 0, ItemKind::AddTitle},
    };
    for (const auto& c : cases) {
        const auto item = scene.make(c.type, c.subType, scene.wall);
        // Since AddTitle marks a refusal here, a row cannot use it to expect a real item of that
        // kind.
        if (c.kind == ItemKind::AddTitle)
            EXPECT_FALSE(item) << c.type << "/" << c.subType;
        else
            EXPECT_EQ(KindOf(item), Tarvex::ToInt(c.kind)) << c.type << "/" << c.subType;
    }
}

TEST(ItemFactory, DoorsOnACupboardsOutlineWallAndFreeWall)
{
    FactoryScene scene;
    // Both walls belong to this room, so the flag alone does not rule out a door: the outline wall
    // refuses it and the free wall still takes it.
    scene.room->m_isCupboard = 1;
    EXPECT_FALSE(scene.make(6, 0, scene.wall)) << "an outline wall of a cupboard room takes no door";
    EXPECT_EQ(KindOf(scene.make(6, 0, scene.freeWall)), Tarvex::ToInt(Tarvex::ItemKind::DoorSingle));
}

TEST(WallItemCreators, StairsInACupboardRoom)
{
    FactoryScene scene;
    scene.room->m_isCupboard = 1;
    EXPECT_FALSE(scene.make(3, 0, scene.wall));
    EXPECT_FALSE(scene.make(37, 0, scene.wall));
    // Checked before the curved stairs are made, because a refused item that had been listed would
    // leave an entry here even after the item itself was gone.
    EXPECT_TRUE(scene.fixture.floor->m_stairs.empty()) << "refused stairs are not listed";
    const auto curved = scene.make(38, 0, scene.wall);
    ASSERT_TRUE(curved);
    ASSERT_EQ(scene.fixture.floor->m_stairs.size(), 1u);
    // The floor lists stairs by weak pointer, so the local shared pointer must stay alive for
    // lock() to return the item.
    EXPECT_EQ(scene.fixture.floor->m_stairs.front().lock(), curved);

    // The same type 3 on the same wall succeeds once the flag is cleared, which shows that the
    // room's state is read at each creation. The new stairs go to the end of the list.
    scene.room->m_isCupboard = 0;
    const auto normal = scene.make(3, 0, scene.wall);
    ASSERT_TRUE(normal);
    EXPECT_EQ(scene.fixture.floor->m_stairs.back().lock(), normal);
}

TEST(WallItemCreators, EachKindOnAFreeWall)
{
    FactoryScene scene;
    const struct {
        int32_t type;
        int32_t subType;
        bool made;
    } cases[] = {
        {3, 0, false},  {37, 0, false}, {38, 0, false}, {4, 0, false},  {28, 0, false}, {15, 0, false},
        {32, 0, false}, {45, 0, false}, {47, 0, false}, {46, 0, false}, {48, 0, false}, {0, 0, true},
        {0, 2, true},   {6, 0, true},   {6, 1, true},   {1, 0, true},   {2, 0, true},   {9, 0, true},
        {10, 1, true},  {11, 0, true},  {12, 0, true},  {13, 0, true},  {14, 0, true},  {17, 0, true},
        {18, 0, true},  {31, 0, true},  {44, 0, true},  {7, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene.make(c.type, c.subType, scene.freeWall) != nullptr, c.made) << c.type << "/" << c.subType;
    EXPECT_FALSE(scene.factory.m_CreateItemOnWall(scene.editor.m_GetItemContext(), 25, 0, "", scene.freeWall,
                                                  CMPoint(1500, 1000)));
    // Types 3, 37 and 38 were all refused above, and none of them may leave an entry behind.
    EXPECT_TRUE(scene.fixture.floor->m_stairs.empty());
    // These two are asked of the creator directly rather than through a type number.
    EditorExtraWallItemCreator creator(scene.editor, scene.freeWall);
    EXPECT_FALSE(creator.m_CreateAddTitle(0));
    EXPECT_FALSE(creator.m_CreateReserved());
}

TEST(WallItemCreators, DoorFramesAndSteps)
{
    // On an outline wall only the value "0" turns the frame off; an absent or empty setting counts
    // as on. A door on a free wall gets no frame even with "1". The step is there in every row.
    const struct {
        const char* setting; // null: absent
        bool freeWall;
        bool frame;
    } cases[] = {
        {nullptr, false, true}, {"", false, true},   {"1", false, true},  {"0", false, false},
        {"1", true, false},     {nullptr, true, false},
    };
    for (const auto& c : cases) {
        for (const int32_t kind : {0, 1}) {
            // A fresh scene for each door keeps settings apart: the "0" of the fourth row would
            // otherwise still be set in the last row, which needs it absent.
            FactoryScene scene;
            if (c.setting)
                scene.editor.m_settings["DoorFrames"] = c.setting;
            // The cast gives both branches a common type, since pointers to the two wall classes
            // do not convert to each other.
            const auto item = scene.make(6, kind, c.freeWall ? std::shared_ptr<CWall>(scene.freeWall) : scene.wall);
            // The cast yields null both for a refused item and for one of another class, so the
            // one assertion below covers both.
            const auto* door = dynamic_cast<const CRoomItemDoor*>(item.get());
            ASSERT_NE(door, nullptr);
            EXPECT_EQ(door->m_hasDoorFrame, c.frame) << (c.setting ? c.setting : "(absent)") << c.freeWall << kind;
            EXPECT_TRUE(door->m_hasDoorStep);
        }
    }
}

TEST(WallItemCreators, DoorWidths)
{
    // A single door takes the stored default width, or 762 when that is 0, and its depth equals
    // its width. A double door ignores the stored value: it is 1524 wide, twice 762, and its depth
    // is half of that, so a stored 900 changes only the single door.
    const struct {
        int32_t storedDefault;
        int32_t kind;
        int32_t size;
        int32_t depth;
    } cases[] = {{0, 0, 762, 762}, {900, 0, 900, 900}, {0, 1, 1524, 762}, {900, 1, 1524, 762}};
    for (const auto& c : cases) {
        FactoryScene scene;
        // Has to be set before the door is made, because the width is fixed at creation.
        scene.editor.m_state->m_singleDoorDefaultWidth = c.storedDefault;
        const auto door = scene.make(6, c.kind, scene.wall);
        ASSERT_TRUE(door);
        EXPECT_EQ(door->m_size, c.size) << c.storedDefault << "/" << c.kind;
        EXPECT_EQ(door->m_depth, c.depth) << c.storedDefault << "/" << c.kind;
    }
}

TEST(WallItemCreators, CylinderHeatPumpAndLineValues)
{
    FactoryScene scene;
    const auto cylinder = scene.make(48, 0, scene.wall);
    const auto pump = scene.make(45, 0, scene.wall);
    const auto line = scene.make(46, 0, scene.wall);
    ASSERT_TRUE(cylinder && pump && line);
    // Subtype 0 was requested, yet the cylinder starts at -1, while the heat pump below keeps its
    // 0.
    EXPECT_EQ(cylinder->m_subType, -1);
    EXPECT_EQ(cylinder->m_showOnPlanType, 2);
    EXPECT_EQ(pump->m_subType, 0);
    EXPECT_EQ(pump->m_showOnPlanType, 2);
    EXPECT_EQ(line->m_showOnPlanType, 1);
    // The cast is unchecked and relies on type 46 making a Line, which the type number table above
    // covers.
    const auto& style = static_cast<const Tarvex::RoomItemLine&>(*line).m_style;
    EXPECT_TRUE(style.showOnMarketingPlan);
    EXPECT_TRUE(style.showOnEPCPlan);
    EXPECT_EQ(style.colour, 0x404040u);
}

TEST(WallItemCreators, AButlerSinkKeepsItsSymbolName)
{
    FactoryScene scene;
    // Both sinks use type 13 and subtype 0, so the symbol name alone decides between SinkButler
    // and Sink.
    const auto butler = scene.make(13, 0, scene.wall, "sink_butler");
    const auto plain = scene.make(13, 0, scene.wall);
    ASSERT_TRUE(butler && plain);
    EXPECT_EQ(butler->m_scriptName, "sink_butler");
    EXPECT_EQ(KindOf(butler), Tarvex::ToInt(Tarvex::ItemKind::SinkButler));
    EXPECT_EQ(KindOf(plain), Tarvex::ToInt(Tarvex::ItemKind::Sink));
}

TEST(WallItemCreators, FreeWorktopsAreListedByTheirRoom)
{
    FactoryScene scene;
    // Counted beforehand so that the check holds whatever the scene already attached. The test
    // adds nothing itself: making the worktop is what lists it.
    const size_t before = scene.room->m_attachedObjects.size();
    const auto worktop = scene.make(32, 0, scene.wall);
    ASSERT_TRUE(worktop);
    EXPECT_EQ(scene.room->m_attachedObjects.size(), before + 1);
}

TEST(ItemFactory, RoomColoursFollowTheFloorsRoomCount)
{
    FactoryScene scene;
    auto floor = scene.fixture.floor;
    // Fills the floor up to six rooms. Each rectangle starts at 5000 times the current count and
    // is 4000 wide, which leaves a gap of 1000 between neighbours.
    while (floor->m_rooms.size() < 6)
        scene.fixture.addRectangle(int32_t(floor->m_rooms.size()) * 5000, 0, 4000, 3000);
    // The index is the number of rooms already on the floor and is stored unwrapped, while the
    // colour wraps after seven palette entries: index 7 uses entry 0 and index 8 uses entry 1.
    const struct {
        int32_t index;
        uint32_t colour;
    } expected[] = {{6, CRoom::s_palette[6]}, {7, CRoom::s_palette[0]}, {8, CRoom::s_palette[1]}};
    for (const auto& e : expected) {
        auto room = scene.factory.m_CreateRoom(floor);
        ASSERT_TRUE(room);
        EXPECT_EQ(room->m_colorRoomFill, e.index);
        EXPECT_EQ(room->m_fillColour, e.colour);
        ASSERT_TRUE(room->m_shapeItem);
        EXPECT_EQ(room->m_shapeItem->m_GetRoom(), room);
        // The factory does not list the room itself. Without this step the count would stay at six
        // and the next round would get index 6 again.
        floor->m_rooms.push_back(room);
    }
}

TEST(ItemFactory, ItemIdsTakenByRoomsAndMeasures)
{
    FactoryScene scene;
    // Taking an id uses it up, so the next one handed out is first + 1. The later checks count on
    // from there, and any extra id taken in between would shift them.
    const int32_t first = scene.plan.m_TakeItemId();
    auto room = scene.factory.m_CreateRoom(scene.fixture.floor);
    ASSERT_TRUE(room && room->m_shapeItem);
    EXPECT_EQ(room->m_shapeItem->m_id, first + 1) << "the shape takes one id";
    ASSERT_FALSE(scene.room->m_namedAreas.empty());
    // The factory gets a plain pointer, yet the measures end up with a weak link to the very area
    // the room owns.
    auto measures = scene.factory.m_CreateMeasures(scene.room->m_namedAreas.front().get());
    ASSERT_TRUE(measures);
    EXPECT_EQ(measures->m_widthItem->m_id, first + 2) << "the width item first";
    EXPECT_EQ(measures->m_lengthItem->m_id, first + 3);
    EXPECT_EQ(measures->m_area.lock(), scene.room->m_namedAreas.front());
    EXPECT_EQ(static_cast<const CRoomItemHyper&>(*measures->m_widthItem).m_hyperKind, 18);
}

TEST(ItemFactory, WallsTitlesAndTheCompass)
{
    FactoryScene scene;
    auto wall = scene.factory.m_CreateNormalWall(scene.room, CMPoint(120, -40));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->m_start, CMPoint(120, -40));
    // A new wall has a start but no length yet.
    EXPECT_TRUE(wall->m_vector.m_IsZero());
    EXPECT_TRUE(scene.factory.m_CreateWall(scene.room));
    auto compass = scene.factory.m_CreateCompass(&scene.plan);
    ASSERT_TRUE(compass);
    EXPECT_EQ(compass->m_size, 500);
    EXPECT_TRUE(scene.factory.m_CreateFloorTitle(scene.fixture.floor.get()));
    auto area = scene.room->m_namedAreas.front();
    auto title = scene.factory.m_CreateRoomTitle(area.get());
    ASSERT_TRUE(title);
    // The title was given only the area and finds the room through it.
    EXPECT_EQ(title->m_GetRoom(), scene.room);
    // The one number passed in ends up in both m_hyperKind and m_subType.
    auto hyper = scene.factory.m_CreateHyperRoom(scene.room, 7);
    ASSERT_TRUE(hyper);
    EXPECT_EQ(hyper->m_hyperKind, 7);
    EXPECT_EQ(hyper->m_subType, 7);
}

TEST(ItemFactory, TheEditorHandsOutItsOwnFactory)
{
    ItemsScene scene;
    const auto factory = scene.editor.m_CreateItemFactory();
    auto* own = dynamic_cast<ItemFactoryForTarvex*>(factory.get());
    ASSERT_NE(own, nullptr);
    // Comparing addresses shows that the factory refers to this very editor.
    EXPECT_EQ(&own->m_editor, &scene.editor);
    // Walls make their items through the editor's creators.
    EXPECT_TRUE(std::dynamic_pointer_cast<EditorNormalWallItemCreator>(
        scene.room->m_walls.front()->m_CreateWallItemCreator()));
}
