// Automatic rooms: the filter of the offers, the offers of a floor, the offer
// beside a wall and the room made from an offer, with its undo step.

#include <gtest/gtest.h>

#include <cmath>

#include "core/RealGeometry.h"
#include "editor/AutoRooms.h"
#include "editor/ClickItem.h"
#include "editor/UndoData.h"
#include "model/CNormalWall.h"
#include "tests/editor/OfferTestEditor.h"

namespace {

using namespace tarvex_offer_test;
using Tarvex::editor::AutoRoom;

std::vector<CRealPoint> Box(double left, double top, double width, double height)
{
    return {CRealPoint(left, top), CRealPoint(left + width, top), CRealPoint(left + width, top + height),
            CRealPoint(left, top + height)};
}

// The box with a fifth corner halfway along its top side.
std::vector<CRealPoint> FiveCornerBox(double width, double height)
{
    return {CRealPoint(0, 0), CRealPoint(width / 2, 0), CRealPoint(width, 0), CRealPoint(width, height),
            CRealPoint(0, height)};
}

TEST(AutoRoomFilter, AreaLimitsAndCornerCounts)
{
    struct Case {
        const char* name;
        std::vector<CRealPoint> outline;
        bool fewer;
        bool offered;
    };
    const Case cases[] = {
        {"0.25 m2 exactly", Box(0, 0, 500, 500), false, false},
        {"just above 0.25 m2", Box(0, 0, 500, 500.01), false, true},
        {"rectangle of 10 m2", Box(0, 0, 5000, 2000), false, true},
        {"rectangle of 10 m2, fewer", Box(0, 0, 5000, 2000), true, false},
        {"five corners, 2.25 m2, fewer", FiveCornerBox(1500, 1500), true, true},
        {"five corners, 2.2 m2, fewer", FiveCornerBox(1500, 2200000.0 / 1500.0), true, false},
        {"five corners, 2.2 m2", FiveCornerBox(1500, 2200000.0 / 1500.0), false, true},
        {"three corners", {CRealPoint(0, 0), CRealPoint(2000, 0), CRealPoint(0, 2000)}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarvex_test::HeadlessEditor editor;
        if (c.fewer)
            editor.m_ApplyCommandLine({"fewerAutoRooms"});
        editor.m_AddAutoRoom(c.outline);
        ASSERT_EQ(editor.m_state->m_autoRooms.size(), c.offered ? 1u : 0u);
        EXPECT_EQ(Tarvex::editor::IsAutoRoomOutlineOffered(c.outline, c.fewer), c.offered);
    }
    // "addBumps" turns the limits of "fewerAutoRooms" on as well.
    tarvex_test::HeadlessEditor editor;
    editor.m_ApplyCommandLine({"addBumps"});
    editor.m_AddAutoRoom(Box(0, 0, 5000, 2000));
    EXPECT_TRUE(editor.m_state->m_autoRooms.empty());
}

TEST(AutoRoomFilter, LabelPointLiesInsideTheOutline)
{
    // A U whose centroid lies in the gap between its arms.
    const std::vector<CRealPoint> u
        = {CRealPoint(0, 0),       CRealPoint(3000, 0),    CRealPoint(3000, 3000), CRealPoint(2000, 3000),
           CRealPoint(2000, 1000), CRealPoint(1000, 1000), CRealPoint(1000, 3000), CRealPoint(0, 3000)};
    const AutoRoom offer(u);
    EXPECT_TRUE(IsPointInRealPolygon(u, offer.m_labelPoint));
    const AutoRoom box(Box(0, 0, 2000, 1000));
    EXPECT_DOUBLE_EQ(box.m_labelPoint.m_x, 1000.0);
    EXPECT_DOUBLE_EQ(box.m_labelPoint.m_y, 500.0);
}

// ---- the offers of a floor ---------------------------------------------------------------

// Floors of rectangles (left, top, width, height), walls 100 apart.
struct FloorCase {
    const char* name;
    std::vector<std::array<int32_t, 4>> rooms;
    bool fewer;
    // The offers' bounding boxes (left, top, right, bottom).
    std::vector<std::array<double, 4>> offers;
};

const std::vector<std::array<int32_t, 4>> kCourtyard
    = {{0, 0, 6200, 2000}, {0, 2100, 2000, 2000}, {4200, 2100, 2000, 2000}, {0, 4200, 6200, 2000}};
const std::vector<std::array<int32_t, 4>> kEll = {{0, 0, 4000, 2000}, {0, 2100, 2000, 2000}};

std::vector<std::array<double, 4>> OfferBoxes(const CQVRBaseApp_Edit& editor, CRealPoint shift = CRealPoint())
{
    std::vector<std::array<double, 4>> boxes;
    for (const auto& offer : editor.m_state->m_autoRooms) {
        const CRealRect box = GetRealBoundingBox(offer->m_outline);
        boxes.push_back(
            {box.m_left - shift.m_x, box.m_top - shift.m_y, box.m_right - shift.m_x, box.m_bottom - shift.m_y});
    }
    return boxes;
}

TEST(AutoRoomOffers, FloorsOfferTheirEnclosedAreasAndPockets)
{
    const FloorCase cases[] = {
        {"a rectangle offers nothing", {{0, 0, 4000, 3000}}, false, {}},
        // The pocket between the outline along the faces' edges (half an
        // internal wall outside the rooms) and its box.
        {"an L offers its missing corner", kEll, false, {{2050, 2050, 4050, 4150}}},
        {"an L offers nothing with fewer rooms (four corners)", kEll, true, {}},
        // The enclosed area between the rooms' edge lines.
        {"a courtyard", kCourtyard, false, {{2050, 2050, 4150, 4150}}},
        {"a courtyard with fewer rooms (four corners)", kCourtyard, true, {}},
    };
    for (const FloorCase& c : cases) {
        SCOPED_TRACE(c.name);
        OfferFixture f;
        if (c.fewer)
            f.editor.m_ApplyCommandLine({"fewerAutoRooms"});
        for (const auto& r : c.rooms)
            f.rectangle(r[0], r[1], r[2], r[3]);
        // The list is replaced, not added to.
        f.editor.m_state->m_autoRooms.push_back(std::make_shared<AutoRoom>(Box(0, 0, 9000, 9000)));
        f.editor.m_FindAutoRooms(f.build());
        const auto boxes = OfferBoxes(f.editor);
        ASSERT_EQ(boxes.size(), c.offers.size());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(boxes[i][k], c.offers[i][k], 0.01) << "offer " << i << " bound " << k;
        for (const auto& offer : f.editor.m_state->m_autoRooms)
            EXPECT_GT(GetRealPolygonSignedArea(offer->m_outline), 0.0);
    }
}

TEST(AutoRoomOffers, FloorFarFromTheOriginOffersTheSame)
{
    // 3 km out on both axes: beyond what the clipping takes in plan
    // coordinates, within what it takes relative to the floor.
    const int32_t far = 3000000;
    OfferFixture f(CMPoint(far, far));
    for (const auto& r : kCourtyard)
        f.rectangle(r[0], r[1], r[2], r[3]);
    f.build();
    // The floor is built where the mesh building works and then moved out.
    f.floor->m_MoveBy(CMPoint(far, far));
    ASSERT_NO_THROW(f.editor.m_FindAutoRooms(*f.floor->m_mesh));
    const auto boxes = OfferBoxes(f.editor, CRealPoint(far, far));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0][0], 2050, 0.01);
    EXPECT_NEAR(boxes[0][3], 4150, 0.01);

    // The offer is clicked and the room made, out there too.
    f.saveFirstStep();
    const auto offer = f.editor.m_state->m_autoRooms.front();
    ASSERT_NO_THROW(f.click(f.pixelOf(offer->m_labelPoint)));
    ASSERT_EQ(f.services->createdOutlines.size(), 1u);
    EXPECT_NEAR(f.services->createdOutlines[0][0].m_x, offer->m_outline[0].m_x, 0.001);
    EXPECT_NEAR(f.services->createdOutlines[0][0].m_y, offer->m_outline[0].m_y, 0.001);
}

TEST(AutoRoomOffers, BlockTooWideForTheClippingOffersNothing)
{
    OfferFixture f;
    // 4.5 km long: its far corners lie beyond the clipping's range from any
    // point of it.
    f.rectangle(0, 0, 4500000, 2000);
    f.editor.m_state->m_autoRooms.push_back(std::make_shared<AutoRoom>(Box(0, 0, 9000, 9000)));
    ASSERT_NO_THROW(f.editor.m_FindAutoRooms(f.build()));
    EXPECT_TRUE(f.editor.m_state->m_autoRooms.empty());
}

// ---- the offer beside a wall ---------------------------------------------------------------

TEST(AutoRoomOffers, WallOfferRectangle)
{
    struct Case {
        const char* name;
        int32_t width;
        // The wall's length along x and the expected depth; 0: nothing.
        double depth;
        bool neighbour;
    };
    const Case cases[] = {
        {"as deep as a short wall is long", 1400, 1500, false},
        {"never deeper than 2000", 4900, 2000, false},
        {"nothing where a room adjoins", 1400, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferFixture f;
        auto room = f.rectangle(0, 0, c.width, 3000);
        if (c.neighbour)
            f.rectangle(0, -3100, c.width, 3000);
        f.build();
        // The top wall: its edge runs along the wall's outer line, 50 out.
        const std::shared_ptr<CWall> top = room->m_walls.front();
        const auto outline = Tarvex::editor::GetWallAutoRoomOutline(*top, top->m_GetLength() / 2);
        if (c.depth == 0) {
            EXPECT_TRUE(outline.empty());
            continue;
        }
        ASSERT_EQ(outline.size(), 4u);
        const CRealRect box = GetRealBoundingBox(outline);
        EXPECT_NEAR(box.m_right - box.m_left, c.width + 100, 0.01);
        EXPECT_NEAR(box.m_bottom - box.m_top, c.depth, 0.01);
        // Away from the room: above its top edge line.
        EXPECT_NEAR(box.m_bottom, -50, 0.01);
        EXPECT_GT(std::fabs(GetRealPolygonSignedArea(outline)), 0.0);
    }
}

// ---- creating the room ---------------------------------------------------------------------

struct CourtyardFixture : OfferFixture {
    CourtyardFixture()
    {
        for (const auto& r : kCourtyard)
            rectangle(r[0], r[1], r[2], r[3]);
        editor.m_FindAutoRooms(build());
        saveFirstStep();
    }
    std::shared_ptr<AutoRoom> offer() { return editor.m_state->m_autoRooms.at(0); }
};

TEST(AutoRoomCreation, ClickOnTheOfferCreatesTheRoom)
{
    CourtyardFixture f;
    ASSERT_EQ(f.editor.m_state->m_autoRooms.size(), 1u);
    const auto offer = f.offer();
    f.click(f.pixelOf(offer->m_labelPoint));

    ASSERT_EQ(f.services->createdOutlines.size(), 1u);
    EXPECT_EQ(f.services->createdOutlines[0].size(), offer->m_outline.size());
    // The walls' corners lie half an internal wall inside the outline, with
    // no typed sizes.
    const double area = GetRealPolygonSignedArea(offer->m_outline);
    const double inner = GetRealPolygonSignedArea(f.services->createdWallCorners[0]);
    EXPECT_NEAR(inner, (std::sqrt(area) - 100) * (std::sqrt(area) - 100), 1.0);
    EXPECT_EQ(f.services->createdUserSizes[0], std::vector<int32_t>(4, 0));

    auto floor = f.plan.m_GetCurrentFloor();
    ASSERT_EQ(floor->m_rooms.size(), 5u);
    EXPECT_EQ(f.plan.m_GetCurrentRoom(), floor->m_rooms.back());
    EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan", "Create room"}));
    EXPECT_TRUE(f.editor.m_testMessages.empty());
}

TEST(AutoRoomCreation, InvalidResultIsSavedThenTakenBack)
{
    CourtyardFixture f;
    f.meshService.forceInvalid = true;
    // The action's run, without the pass that would run what it queues.
    {
        tarvex_test::HeadlessCycle cycle(f.editor, false);
        AutoRoom::OnClickAutoRoom action(f.offer());
        EXPECT_TRUE(action.RunAction(cycle));
    }
    std::vector<std::shared_ptr<CAction>> queued;
    std::shared_ptr<CAction> action;
    while (f.editor.m_actionQueue->m_TryPopFront(action))
        queued.push_back(action);
    ASSERT_EQ(queued.size(), 2u);
    auto* snapshot = dynamic_cast<Tarvex::editor::Undo::SaveUndo*>(queued[0].get());
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->m_label, "Create room");
    EXPECT_EQ(queued[0]->m_source, "AutoRoom::OnClickAutoRoom::RunAction-SaveUndo");
    EXPECT_NE(dynamic_cast<Tarvex::editor::Undo::UndoStep*>(queued[1].get()), nullptr);
    EXPECT_EQ(queued[1]->m_source, "AutoRoom::OnClickAutoRoom::RunAction-Undo");
    EXPECT_EQ(f.editor.m_testMessages,
              (std::vector<std::string>{"AutoRoom is invalid. See debug output for details."}));
    EXPECT_EQ(f.plan.m_GetCurrentFloor()->m_rooms.size(), 5u);

    // The pass saves the step and takes it back: the plan is as before.
    f.meshService.forceInvalid = false;
    for (const auto& a : queued)
        f.editor.m_actionQueue->m_Push(a);
    f.editor.m_WakeUp();
    f.editor.m_RunScheduledPasses();
    EXPECT_EQ(f.plan.m_GetCurrentFloor()->m_rooms.size(), 4u);
    EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan"}));
}

TEST(AutoRoomCreation, NothingWithoutARoomEditorOrWhileADragLasts)
{
    CourtyardFixture f;
    const auto offer = f.offer();
    f.services->plan = nullptr;
    f.click(f.pixelOf(offer->m_labelPoint));
    EXPECT_EQ(f.plan.m_GetCurrentFloor()->m_rooms.size(), 4u);
    EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan"}));

    // An edit refused while a tracker is active.
    f.services->plan = &f.fake;
    f.editor.m_SetTracker(std::make_shared<TestEdgeDrag>(nullptr, CMPoint()));
    tarvex_test::HeadlessCycle cycle(f.editor, false);
    AutoRoom::OnClickAutoRoom(offer).RunAction(cycle);
    EXPECT_EQ(f.services->createdOutlines.size(), 1u);
}

} // namespace
