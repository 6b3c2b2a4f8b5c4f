// A whole editor frame: a small fixed plan of two floors, or a room with a
// curved wall or an L-shaped room, opened in the headless editor and painted
// through the Linux drawing surface into a PNG, checked at sample points
// (room fill, wall band, grid, a size label box, no lines across a room).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "GtkTestSupport.h"
#include "core/CurveControl.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/EditorView.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "render/DrawDataInEditor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/FakeItemFactory.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/PlanFixture.h"

using namespace GtkTest;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Two floors: a ground floor of two rooms and a hall, an upper floor of one
// room, with an item on the first room's wall.
nlohmann::json TwoFloorPlan()
{
    tarvex_test::FakePlan p;
    auto ground = p.plan->m_AddFloor(0);
    auto first = p.addRectangle(*ground, 0, 0, 4000, 3000);
    p.addRectangle(*ground, 4000, 0, 3000, 3000);
    p.addRectangle(*ground, 0, 3000, 7000, 1500);
    p.addItem(*first, 6, 500);
    auto upper = p.plan->m_AddFloor(1);
    p.addRectangle(*upper, 0, 0, 4000, 3000);
    ground->m_isMainFloor = true;
    return p.plan->m_SaveDataToJson();
}

// One room of the given corners on the main floor, with the wall of the
// given index curved (none when negative), as a saved plan.
nlohmann::json OneRoomPlan(const std::vector<CMPoint>& corners, int curvedWall)
{
    tarvex_test::FakePlan p;
    auto ground = p.plan->m_AddFloor(0);
    auto room = p.addRoom(*ground, corners);
    if (curvedWall >= 0)
        room->m_walls[static_cast<std::size_t>(curvedWall)]->m_MakeCurved(p.plan->m_mapping, p.plan.get());
    ground->m_isMainFloor = true;
    return p.plan->m_SaveDataToJson();
}

struct PlanFrame : ::testing::Test {
    tarvex_test::FakeItemFactory factory;
    tarvex_test::FakeMeshService fakeMeshes;
    Tarvex::mesh::MeshService meshes;
    std::unique_ptr<tarvex_test::HeadlessEditor> editor;

    PlanFrame()
    {
        tarvex_test::HeadlessOptions options;
        options.clientRect = CMRect(0, 0, kWidth, kHeight);
        editor = std::make_unique<tarvex_test::HeadlessEditor>(options);
        CQVRData& plan = *editor->m_GetData();
        plan.m_services.itemFactory = &factory;
        plan.m_services.meshService = &fakeMeshes;
        factory.plan = &plan;
    }
    ~PlanFrame() override
    {
        // The plan's meshes go with the plan, before the services.
        editor.reset();
    }

    void Open(const nlohmann::json& json = TwoFloorPlan())
    {
        CQVRData& plan = *editor->m_GetData();
        ASSERT_TRUE(editor->m_LoadDataFromJson(plan, json));
        editor->m_AfterInitialLoad();
        plan.m_services.meshService = &meshes;
        Tarvex::RoomCalculator calculator;
        for (const auto& floor : plan.m_floors) {
            floor->m_RecalculateRooms(calculator, false, plan.m_mapping);
            floor->m_heatLossMesh.reset();
            floor->m_mesh.reset();
            floor->m_meshBuilt = false;
            floor->m_RebuildMesh();
        }
        // 10 plan units a pixel, the ground floor's top left at (100, 100).
        plan.m_mapping = MakeMapping(100, 100, 0, 0, 0.1);
        plan.m_currentFloor = plan.m_floors.front();
    }

    CRoom& Room() const { return *editor->m_GetData()->m_floors.front()->m_rooms.front(); }

    // The pixel at a plan point.
    uint32_t PixelAt(const DrawingEditorGtk& surface, const CRealPoint& plan) const
    {
        const CRealPoint screen = editor->m_GetData()->m_mapping.m_PlanToScreenReal(plan);
        return surface.m_GetPixelColour(static_cast<int>(std::floor(screen.m_x)),
                                        static_cast<int>(std::floor(screen.m_y)));
    }

    // One frame of the editor on a new surface.
    std::unique_ptr<DrawingEditorGtk> Paint()
    {
        tarvex_test::HeadlessCycle cycle(*editor, false);
        DrawingEditorGtk::Settings settings;
        settings.clientRect = CMRect(0, 0, kWidth, kHeight);
        auto surface = std::make_unique<DrawingEditorGtk>(&cycle, editor->m_GetData()->m_mapping, kWidth, kHeight,
                                                          nullptr, nullptr, settings);
        for (auto& sub : editor->m_layers->m_main.m_subLayers)
            sub.prepare = sub.repaint = sub.clickList = true;
        auto measurer = surface->m_CreateTextMeasurer();
        cycle.m_DrawFrame(*surface, *measurer);
        EXPECT_TRUE(surface->m_IsHealthy());
        return surface;
    }
};

TEST_F(PlanFrame, TheGroundFloorIsPaintedWithRoomsWallsGridAndLabels)
{
    Open();
    auto surface = Paint();
    KeepArtefact(*surface, "plan-frame-ground-floor");

    // Inside the first room, away from its labels: the room's floor.
    const uint32_t room = surface->m_GetPixelColour(100 + 150, 100 + 200);
    // The room's white floor, not the view's grey background.
    EXPECT_EQ(room, 0xFFFFFFu);
    // Far outside the plan: the background or a grid line, both grey.
    const uint32_t outside = surface->m_GetPixelColour(kWidth - 20, kHeight - 20);
    EXPECT_NE(outside, 0xFFFFFFu);
    EXPECT_EQ(outside & 0xFF, (outside >> 8) & 0xFF);
    // A grid line is darker than the plain background beside it.
    bool gridSeen = false;
    for (int x = kWidth - 100; x < kWidth - 2 && !gridSeen; ++x)
        gridSeen = surface->m_GetPixelColour(x, kHeight - 20) != surface->m_GetPixelColour(kWidth - 100, kHeight - 5)
            && surface->m_GetPixelColour(x, kHeight - 20) != 0xC8C8C8u;
    EXPECT_TRUE(gridSeen);
    // The outside wall's band on the first room's left: not the room's white,
    // not the background.
    bool bandSeen = false;
    for (int x = 100 - 40; x <= 100 && !bandSeen; ++x) {
        const uint32_t colour = surface->m_GetPixelColour(x, 100 + 150);
        bandSeen = colour != 0xFFFFFFu && colour != 0xC8C8C8u && colour != outside;
    }
    EXPECT_TRUE(bandSeen);
    // The current room's side labels are boxes in the label colour.
    ASSERT_TRUE(editor->m_drawData);
    const auto floorData = std::dynamic_pointer_cast<Tarvex::editor::DrawDataForFloorInEditor>(
        editor->m_drawData->m_GetDrawDataForFloor(editor->m_GetData()->m_floors.front()));
    ASSERT_TRUE(floorData);
    ASSERT_FALSE(floorData->m_runLabels.empty());
    const auto& box = floorData->m_runLabels.front().rect;
    const CQVRMapping& mapping = editor->m_GetData()->m_mapping;
    const CRealPoint topLeft = mapping.m_PlanToScreenReal(CRealPoint(box[0], box[1]));
    const CRealPoint bottomRight = mapping.m_PlanToScreenReal(CRealPoint(box[2], box[3]));
    // Just inside the box's left edge, half way down: the translucent blue
    // of the label over the white floor.
    const uint32_t label = surface->m_GetPixelColour(static_cast<int>(topLeft.m_x) + 2,
                                                     static_cast<int>((topLeft.m_y + bottomRight.m_y) / 2));
    EXPECT_GT((label >> 16) & 0xFF, label & 0xFF);
    EXPECT_NE(label, 0xFFFFFFu);
}

TEST_F(PlanFrame, TheUpperFloorShowsTheGroundFloorsFootprintInGrey)
{
    Open();
    editor->m_GetData()->m_currentFloor = editor->m_GetData()->m_floors.back();
    auto surface = Paint();
    KeepArtefact(*surface, "plan-frame-upper-floor");
    // Under the hall of the ground floor, which the upper floor does not
    // cover: the footprint's grey.
    EXPECT_EQ(surface->m_GetPixelColour(100 + 350, 100 + 400), 0xBEBEBEu);
    // Inside the upper room: its own floor.
    EXPECT_EQ(surface->m_GetPixelColour(100 + 150, 100 + 200), 0xFFFFFFu);
}

// The darkest colour channel of the pixels around a point of the surface.
int DarkestAround(const DrawingEditorGtk& surface, const CRealPoint& screen)
{
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t colour = surface.m_GetPixelColour(static_cast<int>(std::lround(screen.m_x)) + dx,
                                                             static_cast<int>(std::lround(screen.m_y)) + dy);
            for (int shift : {0, 8, 16})
                darkest = std::min(darkest, static_cast<int>((colour >> shift) & 0xFF));
        }
    return darkest;
}

TEST_F(PlanFrame, ACurvedWallIsItsBandAndTheFloorFollowsTheCurve)
{
    // A 4 x 3 m room whose right wall bulges out by about 1.6 m.
    Open(OneRoomPlan({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, 1));
    const CNormalWall& curved = *Room().m_walls[1];
    ASSERT_TRUE(curved.m_IsCurved());
    ASSERT_EQ(curved.m_curvePoints.size(), 15u);
    const CMPoint apex = curved.m_curvePoints[7];
    ASSERT_GT(apex.m_x, 5000);
    auto surface = Paint();
    KeepArtefact(*surface, "plan-frame-curved-wall");

    struct Sample {
        const char* where;
        CRealPoint plan;
        uint32_t colour;
    };
    const double apexX = apex.m_x;
    const Sample samples[] = {
        {"inside the room, on the room's side of the chord", {3900, 700}, 0xFFFFFFu},
        {"inside the room, just past the chord", {4100, 700}, 0xFFFFFFu},
        {"inside the room, near the curve's apex", {apexX - 150, 1500}, 0xFFFFFFu},
        {"on the curved wall's band at its apex", {apexX + 100, 1500}, 0x000000u},
        {"on the straight left wall's band", {-100, 1500}, 0x000000u},
    };
    for (const Sample& sample : samples)
        EXPECT_EQ(PixelAt(*surface, sample.plan), sample.colour) << sample.where;
    // Past the band: the view's background, neither floor nor wall.
    const uint32_t beyond = PixelAt(*surface, {apexX + 400, 1500});
    EXPECT_NE(beyond, 0xFFFFFFu);
    EXPECT_NE(beyond, 0x000000u);
}

TEST_F(PlanFrame, AnLShapedRoomShowsOneOutlineAndNoDiagonals)
{
    Open(OneRoomPlan({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}}, -1));
    const CRoom& room = Room();
    const std::vector<CMPoint> outline = room.m_GetOutline();
    ASSERT_EQ(outline.size(), 6u);
    // The sides of the outline; every other side of a convex piece is a
    // diagonal across the room.
    auto isOutlineSide = [&](const CRealPoint& a, const CRealPoint& b) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const CRealPoint p(outline[i].m_x, outline[i].m_y);
            const CRealPoint q(outline[(i + 1) % outline.size()].m_x, outline[(i + 1) % outline.size()].m_y);
            if ((p == a && q == b) || (p == b && q == a))
                return true;
        }
        return false;
    };
    std::vector<std::pair<CRealPoint, CRealPoint>> diagonals;
    for (const auto& piece : room.m_polygonPieces)
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const CRealPoint& a = piece[i];
            const CRealPoint& b = piece[(i + 1) % piece.size()];
            // A diagonal between two pieces is met twice, once each way.
            const bool seen = std::find(diagonals.begin(), diagonals.end(), std::make_pair(b, a)) != diagonals.end();
            if (!isOutlineSide(a, b) && !seen)
                diagonals.emplace_back(a, b);
        }
    ASSERT_FALSE(diagonals.empty());

    auto surface = Paint();
    KeepArtefact(*surface, "plan-frame-l-shaped-room");
    const CQVRMapping& mapping = editor->m_GetData()->m_mapping;
    for (const auto& [from, to] : diagonals)
        for (int step = 2; step <= 8; ++step) {
            const double t = step / 10.0;
            const CRealPoint plan(from.m_x + (to.m_x - from.m_x) * t, from.m_y + (to.m_y - from.m_y) * t);
            EXPECT_GE(DarkestAround(*surface, mapping.m_PlanToScreenReal(plan)), 0xF0)
                << "(" << plan.m_x << ", " << plan.m_y << ")";
        }
    // The outline itself is still there: the band of the inner corner's wall.
    EXPECT_EQ(PixelAt(*surface, {2100, 3500}), 0x000000u);
}

} // namespace

// A room with a curved wall whose stored adjustments are in force, read with
// the real mesh service as a plan file is opened: the room's floor reaches the
// wall's band along the whole curve, whatever the adjustments; adjustments far
// outside the range a plan allows (those of a generated plan, which once
// painted a dark lens over the room) leave the wall on its default curve.
TEST_F(PlanFrame, AStoredCurveShapesTheWallsBandAndTheRoomsFloorAlike)
{
    struct Case {
        const char* what;
        CurveControl control1, control2;
        bool kept;
    };
    const Case cases[] = {
        {"larger sizes", {0, 1.8}, {0, 1.8}, true},
        {"turned ends", {0.5, 1.3}, {-0.5, 1.3}, true},
        {"a generated plan's sizes and turns", {1.0556640625, 1125.548828125}, {-0.896484375, 724.0009765625},
         false},
    };
    for (const Case& c : cases) {
        nlohmann::json json = OneRoomPlan({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, 1);
        json["floors"][0].erase("mesh");
        json["floors"][0]["rooms"][0]["walls"][1]["curvedLine"]
            = {{"controlLinkedCurve", false},
               {"curveControl1", c.control1.m_ToJson()},
               {"curveControl2", c.control2.m_ToJson()}};
        editor = std::make_unique<tarvex_test::HeadlessEditor>([] {
            tarvex_test::HeadlessOptions options;
            options.clientRect = CMRect(0, 0, kWidth, kHeight);
            return options;
        }());
        CQVRData& plan = *editor->m_GetData();
        plan.m_services.itemFactory = &factory;
        plan.m_services.meshService = &meshes;
        factory.plan = &plan;
        ASSERT_TRUE(editor->m_LoadDataFromJson(plan, json)) << c.what;
        editor->m_AfterInitialLoad();
        plan.m_mapping = MakeMapping(100, 100, 0, 0, 0.1);
        plan.m_currentFloor = plan.m_floors.front();

        const CNormalWall& curved = *Room().m_walls[1];
        ASSERT_TRUE(curved.m_IsCurved()) << c.what;
        EXPECT_EQ(curved.m_curve->m_control1.m_nSize, c.kept ? c.control1.m_nSize : 1.0) << c.what;
        ASSERT_EQ(curved.m_curvePoints.size(), 15u) << c.what;
        auto surface = Paint();
        KeepArtefact(*surface, std::string("plan-frame-stored-curve-") + std::to_string(&c - cases));
        // Along the curve: the floor just inside it, the wall's black band
        // just outside it (the band lies on the room's outer side).
        for (const std::size_t at : {4u, 7u, 10u}) {
            const CRealPoint point(curved.m_curvePoints[at].m_x, curved.m_curvePoints[at].m_y);
            EXPECT_EQ(PixelAt(*surface, point - CRealPoint(150, 0)), 0xFFFFFFu) << c.what << ", inside point " << at;
            EXPECT_EQ(PixelAt(*surface, point + CRealPoint(100, 0)), 0x000000u) << c.what << ", band at point " << at;
        }
        // No dark lens: black covers the wall bands only, a small part of
        // the room's area.
        int black = 0;
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2)
                black += surface->m_GetPixelColour(x, y) == 0x000000u;
        EXPECT_LT(black, kWidth * kHeight / 4 / 10) << c.what;
    }
}
