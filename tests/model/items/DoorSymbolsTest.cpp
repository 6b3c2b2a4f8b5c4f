// Door symbols: the jamb and fit of a door, the single and double leaf
// layouts, and the records each door kind's drawer appends.

#include <gtest/gtest.h>

#include "OpeningTestSupport.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/DoorSymbols.h"
#include "model/items/openings/LayoutDoorBifold.h"

using namespace openingtest;
using tarvex_test::Describe;
using tarvex_test::P;
using tarvex_test::R;

namespace {

Tarvex::DoorDrawArguments Arguments(int32_t width, int32_t thickness)
{
    Tarvex::DoorDrawArguments arguments;
    arguments.width = width;
    arguments.thickness = thickness;
    return arguments;
}

std::vector<std::string> DrawWith(CRoomItemDoor& door, Tarvex::MetaDrawDoor& drawer,
                                  const Tarvex::DoorDrawArguments& arguments)
{
    auto list = NewList();
    drawer.Draw(door, *list, ItemDrawTransform(), arguments);
    return Describe(*list);
}

} // namespace

TEST(DoorSwing, FitsBetweenTheWallsEndsWithItsJambs)
{
    OpeningRoom f;
    auto wall = std::make_shared<itemtest::AngledWall>(f.room);
    wall->m_vector = CMPoint(2000, 0);
    CRoomItemDoorSingle door(wall);
    const StandardThicknesses thicknesses;
    struct Case {
        int32_t position;
        bool fits;
    } cases[] = {{549, false}, {550, true}, {1000, true}, {1450, true}, {1451, false}};
    for (const Case& c : cases) {
        const Tarvex::DoorSwing swing = Tarvex::ComputeDoorSwing(door, 900, c.position, true, false, thicknesses);
        EXPECT_EQ(swing.jamb, 100);
        EXPECT_EQ(swing.fits, c.fits) << c.position;
    }
    // Without a frame the jamb is a quarter of the frame's.
    EXPECT_EQ(Tarvex::ComputeDoorSwing(door, 900, 1000, false, false, thicknesses).jamb, 25);
    // A double door's reference point is its first leaf's middle: 450 leaves
    // reach 675 to the right of it.
    EXPECT_TRUE(Tarvex::ComputeDoorDoubleSwing(door, 450, 1225, true, false, thicknesses).fits);
    EXPECT_FALSE(Tarvex::ComputeDoorDoubleSwing(door, 450, 1226, true, false, thicknesses).fits);
}

TEST(DoorSingleLayout, FrameAndJambsFollowTheWall)
{
    OpeningRoom f;
    auto& door = *f.Add<CRoomItemDoorSingle>(0, 2000, 800);
    StandardThicknesses thicknesses;

    // An exterior wall of 200: frame 100 deep, centred in the wall.
    Tarvex::DoorSingleLayout layout;
    Tarvex::ComputeDoorSingleLayout(layout, door, 800, true, false, thicknesses);
    EXPECT_EQ(P(layout.hinge), "(400,-150)");
    EXPECT_EQ(P(layout.closedEnd), "(-400,-150)");
    EXPECT_EQ(P(layout.openEnd), "(400,650)");
    EXPECT_EQ(R(layout.cutOut), "(-500,-204,500,0)");
    EXPECT_EQ(R(layout.leftJamb), "(-500,-150,-400,-50)");
    EXPECT_EQ(R(layout.rightJamb), "(400,-150,500,-50)");
    EXPECT_EQ(R(layout.step), "(-500,-283,500,-150)");

    // A thin internal wall (on a free wall, which is never exterior): the
    // frame is nine tenths of it.
    thicknesses.internal = 75;
    Tarvex::DoorSingleLayout thin;
    Tarvex::ComputeDoorSingleLayout(thin, door, 800, true, true, thicknesses);
    EXPECT_EQ(R(thin.leftJamb), "(-467,-71,-400,-4)");
    EXPECT_EQ(R(thin.cutOut), "(-467,-87,467,0)");

    // Without a frame: jamb 25, the band stays 100 deep.
    Tarvex::DoorSingleLayout bare;
    Tarvex::ComputeDoorSingleLayout(bare, door, 800, false, false, StandardThicknesses{});
    EXPECT_EQ(R(bare.cutOut), "(-425,-204,425,0)");
    EXPECT_EQ(R(bare.leftJamb), "(-425,-150,-400,-50)");
}

TEST(DoorSingleDrawer, StepOnlyForAnInwardDoorOnTheMainFloorsOutside)
{
    OpeningRoom f;
    auto& door = *f.Add<CRoomItemDoorSingle>(0, 2000, 800);
    Tarvex::MetaDrawDoorSingle drawer;
    struct Case {
        bool exterior, mainFloor, outer, step;
        int steps;
    } cases[] = {
        {true, true, false, true, 1},  {false, true, false, true, 0}, {true, false, false, true, 0},
        {true, true, false, false, 0}, {true, true, true, true, 0},
    };
    for (const Case& c : cases) {
        door.m_isOuter = c.outer ? 1 : 0;
        door.m_hasDoorStep = c.step;
        Tarvex::DoorDrawArguments arguments = Arguments(800, 200);
        arguments.exterior = c.exterior;
        arguments.mainFloor = c.mainFloor;
        const auto records = DrawWith(door, drawer, arguments);
        EXPECT_EQ(std::count(records.begin(), records.end(), "rect (-500,-283,500,-150)"), c.steps);
        // The outward door masks its swing with a triangle.
        EXPECT_EQ(Count(records, "polygon"), c.outer ? 1 : 0);
    }
    door.m_isOuter = 0;
    door.m_hasDoorStep = false;
    const std::vector<std::string> expected = {
        "pen 458752 width 1",   "fill 458752",       "rect (-500,-204,500,0)",
        "pen 0",                "fill 524288",       "arc (-400,-150)->(400,650) about (400,-150) dir 1",
        "fill 65536",           "line (400,650)-(400,-150)",
        "fill 16777215",        "rect (-500,-150,-400,-50)", "rect (400,-150,500,-50)", "fill 65536"};
    EXPECT_EQ(DrawWith(door, drawer, Arguments(800, 200)), expected);
}

TEST(DoorDoubleDrawer, LeavesAndTheSimplifiedOutline)
{
    OpeningRoom f;
    auto& door = *f.Add<CRoomItemDoorDouble>(0, 1500, 1500);
    door.m_onSide = 1234;
    Tarvex::MetaDrawDoorDouble drawer;

    // Leaves of half the width, the symbol from -375 to 1125 about the first
    // leaf's middle; the drawer marks the measure's left end.
    auto records = DrawWith(door, drawer, Arguments(1500, 200));
    EXPECT_EQ(door.m_measureLeft, 1234);
    EXPECT_EQ(records[2], "rect (-475,-204,1225,0)");
    EXPECT_EQ(Count(records, "arc (375,-150)->(-375,600) about (-375,-150) dir 0"), 1);
    EXPECT_EQ(Count(records, "arc (375,-150)->(1125,600) about (1125,-150) dir 1"), 1);

    // A door narrower than 250 is drawn with two leaves of 250.
    records = DrawWith(door, drawer, Arguments(200, 200));
    EXPECT_EQ(records[2], "rect (-225,-204,475,0)");

    // The energy plan's drawing: cut-out, dotted arcs and leaves, nothing else.
    Tarvex::DoorDrawArguments simplified = Arguments(1500, 200);
    simplified.simplified = true;
    const std::vector<std::string> outline = {"pen 458752",
                                              "fill 458752",
                                              "rect (-475,-204,1225,0)",
                                              "pen 0 style 2",
                                              "fill off 16777215",
                                              "arc (375,-150)->(-375,600) about (-375,-150) dir 0",
                                              "arc (375,-150)->(1125,600) about (1125,-150) dir 1",
                                              "line (-375,600)-(-375,-150)",
                                              "line (1125,600)-(1125,-150)"};
    EXPECT_EQ(DrawWith(door, drawer, simplified), outline);
}

TEST(DoorFoldingDrawer, FoldsOfAtLeast200BetweenTheJambs)
{
    OpeningRoom f;
    auto& door = *f.Add<CRoomItemDoorFolding>(0, 2000, 1380);
    Tarvex::MetaDrawDoorFolding drawer;
    struct Case {
        int32_t width;
        int lines;
        std::string firstFold;
    } cases[] = {
        {1380, 12, "line (-600,-150)-(-500,-50)"}, // six folds of 200, base -100 - 50
        {1379, 10, "line (-599,-159)-(-479,-40)"}, // five folds of 239.6
        {379, 0, ""},                              // narrower than one fold
    };
    for (const Case& c : cases) {
        const auto records = DrawWith(door, drawer, Arguments(c.width, 200));
        EXPECT_EQ(Count(records, "line"), c.lines) << c.width;
        if (c.lines > 0) {
            EXPECT_EQ(Count(records, c.firstFold), 1) << c.width;
        }
    }
}

TEST(DoorPlainDrawers, OpeningPatioAndSliding)
{
    OpeningRoom f;
    auto& door = *f.Add<CRoomItemDoorOpening>(0, 2000, 1000);
    Tarvex::MetaDrawDoorOpening opening;
    EXPECT_EQ(DrawWith(door, opening, Arguments(1000, 200)),
              (std::vector<std::string>{"pen 458752", "fill 458752", "rect (-500,-204,500,0)"}));

    Tarvex::MetaDrawDoorPatio patio;
    const auto records = DrawWith(door, patio, Arguments(1200, 120));
    // No knock-out; the panes sit a sixth of the wall in from opposite faces.
    EXPECT_EQ(Count(records, "fill 458752"), 0);
    EXPECT_EQ(records[6], "rect (-460,-100,0,0)");
    EXPECT_EQ(records.back(), "rect (0,-120,460,-20)");

    Tarvex::MetaDrawDoorSliding sliding;
    EXPECT_EQ(DrawWith(door, sliding, Arguments(1000, 200)),
              (std::vector<std::string>{"pen 458752", "fill 458752", "rect (-500,-204,500,0)", "pen 0",
                                        "fill 16777215", "rect (-500,-152,50,-102)", "rect (-50,-102,500,-52)"}));
}

TEST(DoorBifold, PanelChainsSplitTheWidthByTheirCounts)
{
    OpeningRoom f;
    auto& door = *f.Add<RoomItemDoorBifold>(0, 2000, 1800);
    EXPECT_EQ(door.m_leftPanels, 2u);
    EXPECT_EQ(door.m_rightPanels, 0u);
    Tarvex::MetaDrawDoorBifold drawer(&door);

    // Counts 2 and 0 with a frame in a 100 wall: frames 80 wide and 80 deep
    // (0.8 of the wall), all 1640 of the width on the left.
    auto records = DrawWith(door, drawer, Arguments(1800, 100));
    EXPECT_EQ(records[2], "rect (-900,-104,900,0)");
    EXPECT_EQ(Count(records, "polygon"), 1);
    EXPECT_EQ(Count(records, "rect (-900,-90,-820,-10)"), 1);
    EXPECT_EQ(Count(records, "rect (820,-90,900,-10)"), 1);

    Tarvex::LayoutDoorBifold layout;
    layout.m_leftFrame = CMRect(-900, -90, -820, -10);
    layout.m_LayOutLeftTwo(1640, 1640, 100, 50);
    ASSERT_EQ(layout.m_leftRibs.size(), 3u);
    // Two panels end back on the wall's middle at x0 + 0.8 A.
    const CMLine& far = layout.m_leftRibs.back();
    EXPECT_NEAR((far.m_origin.m_x + far.m_GetEnd().m_x) / 2, -820 + 1312, 1);
    EXPECT_EQ(layout.m_GetLeftOutline().m_GetCount(), 6u);
    EXPECT_TRUE(layout.m_GetRightOutline().m_IsEmpty());

    // Three panels end 0.6 of a panel into the room.
    Tarvex::LayoutDoorBifold three;
    three.m_LayOutRightThree(1500, 1500, 100, 50);
    ASSERT_EQ(three.m_rightRibs.size(), 4u);
    const CMLine& end = three.m_rightRibs.back();
    EXPECT_NEAR((end.m_origin.m_y + end.m_GetEnd().m_y) / 2, -50 + 300, 1);
    EXPECT_NEAR((end.m_origin.m_x + end.m_GetEnd().m_x) / 2, 750 - 3 * 400, 1);

    struct Case {
        uint32_t left, right;
        int polygons;
    } cases[] = {{1, 1, 2}, {3, 2, 2}, {4, 1, 1}, {0, 0, 0}, {4294967295u, 1, 1}, {7, 9, 0}};
    for (const Case& c : cases) {
        door.m_leftPanels = c.left;
        door.m_rightPanels = c.right;
        records = DrawWith(door, drawer, Arguments(1800, 100));
        EXPECT_EQ(Count(records, "polygon"), c.polygons) << c.left << " " << c.right;
        // The cut-out and both frames are drawn whatever the counts.
        EXPECT_EQ(Count(records, "rect"), 3) << c.left << " " << c.right;
    }
}

TEST(DoorBifold, HitOutlinesOnlyWhenTwentyPixelsExceedAPanel)
{
    OpeningRoom f;
    auto& door = *f.Add<RoomItemDoorBifold>(0, 2000, 1800);
    door.m_rightPanels = 1;
    Tarvex::MetaDrawDoorBifold drawer(&door);
    for (int32_t hit : {0, 50, 51, 400}) {
        Tarvex::DoorDrawArguments arguments = Arguments(1800, 100);
        arguments.hitLength = hit;
        EXPECT_EQ(Count(DrawWith(door, drawer, arguments), "hit polygon"), hit > 50 ? 2 : 0) << hit;
    }
}

TEST(DoorGlazingCalculators, LabelPointsByKind)
{
    OpeningRoom f;
    auto& door = *f.Add<CRoomItemDoorDouble>(0, 2000, 1000);
    const StandardThicknesses thicknesses;
    struct Case {
        const Tarvex::MetaDrawGlazingDoor* calculator;
        int32_t outer;
        std::string point;
    };
    Tarvex::MetaDrawGlazingDoorSingle single;
    Tarvex::MetaDrawGlazingDoorDouble twin;
    Tarvex::MetaDrawGlazingDoorPatio patio;
    Tarvex::MetaDrawGlazingDoorFoldingSliding folding;
    Tarvex::MetaDrawGlazingDoorOpening opening;
    const Case cases[] = {
        {&single, 0, "(50,-40)"}, {&single, 1, "(50,160)"},   {&twin, 0, "(250,200)"}, {&twin, 1, "(250,320)"},
        {&patio, 1, "(0,-160)"},  {&folding, 0, "(0,40)"},    {&folding, 1, "(0,190)"}, {&opening, 1, "(0,0)"},
    };
    for (const Case& c : cases) {
        door.m_isOuter = c.outer;
        EXPECT_EQ(P(c.calculator->m_GetGlazing(door, 120, 200, thicknesses)), c.point);
    }
    door.m_size = 600;
    door.m_isOuter = 0;
    EXPECT_EQ(P(twin.m_GetGlazing(door, 120, 200, thicknesses)), "(150,200)");
}
