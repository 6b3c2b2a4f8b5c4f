// The click list's one-click offers: the out-of-scale reset behind its
// question, the fine-tune plus and minus buttons and the bump buttons, the
// last two carried out as edge drags by program.

#include <gtest/gtest.h>

#include <optional>

#include "editor/ClickListOffers.h"
#include "editor/PlanClickItems.h"
#include "model/CNormalWall.h"
#include "tests/editor/OfferTestEditor.h"

namespace {

using namespace tarvex_offer_test;
using Tarvex::editor::Bump;
using Tarvex::editor::FineTuneLine;
using Tarvex::editor::OutOfScaleLabel;
using Tarvex::editor::PlanBox;

std::vector<CRealPoint> BoxAround(const CRealPoint& centre, double half)
{
    return {CRealPoint(centre.m_x - half, centre.m_y - half), CRealPoint(centre.m_x + half, centre.m_y - half),
            CRealPoint(centre.m_x + half, centre.m_y + half), CRealPoint(centre.m_x - half, centre.m_y + half)};
}

// ---- the out-of-scale reset -------------------------------------------------------------

struct OutOfScaleFixture : OfferFixture {
    std::shared_ptr<CRoom> room = rectangle(0, 0, 4000, 3000);
    std::shared_ptr<CNormalWall> wall;
    CRealPoint label{4300, 1500};

    explicit OutOfScaleFixture(bool done = false)
    {
        build();
        saveFirstStep();
        wall = room->m_walls[1];
        wall->m_userSize = 5000;
        wall->m_movedTooFar = 1;
        floorRecord().m_outOfScaleLabels.push_back(OutOfScaleLabel{done, BoxAround(label, 200), wall});
    }
};

TEST(OutOfScaleOffer, NoKeepsTheSizeYesResetsIt)
{
    OutOfScaleFixture f;
    f.click(f.pixelOf(f.label));
    auto* alert = f.editor.m_ShownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->m_text, "This wall size is out of scale.\r\n\r\nReset it?");
    EXPECT_EQ(alert->m_kind, 2);
    f.editor.m_AnswerAlert(false);
    EXPECT_EQ(f.wall->m_userSize, 5000);
    EXPECT_EQ(f.wall->m_movedTooFar, 1);
    EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan"}));

    f.click(f.pixelOf(f.label));
    ASSERT_NE(f.editor.m_ShownAlert(), nullptr);
    f.editor.m_AnswerAlert(true);
    EXPECT_EQ(f.wall->m_userSize, 0);
    EXPECT_EQ(f.wall->m_movedTooFar, 0);
    // The reset is an undo step of its own.
    EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan", "Reset wall size"}));
}

TEST(OutOfScaleOffer, AnsweredRecordAndGoneWallOfferNothing)
{
    OutOfScaleFixture answered(true);
    answered.click(answered.pixelOf(answered.label));
    EXPECT_EQ(answered.editor.m_ShownAlert(), nullptr);

    // The wall goes while the question is shown: Yes does nothing.
    OutOfScaleFixture gone;
    gone.click(gone.pixelOf(gone.label));
    ASSERT_NE(gone.editor.m_ShownAlert(), nullptr);
    std::weak_ptr<CNormalWall> watch = gone.wall;
    gone.room->m_walls.erase(gone.room->m_walls.begin() + 1);
    gone.floorRecord().m_outOfScaleLabels.clear();
    gone.wall.reset();
    ASSERT_TRUE(watch.expired());
    gone.editor.m_AnswerAlert(true);
    EXPECT_EQ(gone.undoLabels(), (std::vector<std::string>{"Open plan"}));
}

// ---- the fine-tune buttons -----------------------------------------------------------------

struct FineTuneFixture : OfferFixture {
    std::shared_ptr<CRoom> room = rectangle(0, 0, 4000, 3000);
    std::shared_ptr<MeshEdge> top;
    PlanBox plus{1000, -700, 1200, -500};
    PlanBox minus{1300, -700, 1500, -500};

    explicit FineTuneFixture(bool switchOn = true)
    {
        if (switchOn)
            editor.m_ApplyCommandLine({"fineTunePlusMinus"});
        // The room's top edge runs along +x on the wall's outer line.
        top = EdgeBetween(build(), CRealPoint(-50, -50), CRealPoint(4050, -50));
        saveFirstStep();
        FineTuneLine line;
        line.wall = room->m_walls.front();
        line.edge = top;
        line.plusButton = plus;
        line.minusButton = minus;
        line.secondRoom = room;
        line.line = CRealLine(CRealPoint(-50, -300), CRealPoint(4100, 0));
        floorRecord().m_fineTuneLines.push_back(line);
    }
    CMPoint centreOf(const PlanBox& box) const
    {
        return pixelOf(CRealPoint((box[0] + box[2]) / 2, (box[1] + box[3]) / 2));
    }
};

TEST(FineTuneButtons, PlusAndMinusMoveTheEdgeByTen)
{
    struct Case {
        const char* name;
        bool plus;
        // Plus moves along (dy, -dx): toward -y for an edge along +x.
        double y;
    };
    for (const Case& c : {Case{"plus", true, -60.0}, Case{"minus", false, -40.0}}) {
        SCOPED_TRACE(c.name);
        FineTuneFixture f;
        ASSERT_NE(f.top, nullptr);
        f.click(f.centreOf(c.plus ? f.plus : f.minus));

        auto drag = f.services->lastDrag;
        ASSERT_NE(drag, nullptr);
        // Pressed at the edge's midpoint (2000, -50), moved and released at
        // the target.
        ASSERT_EQ(f.services->dragPixels.size(), 1u);
        EXPECT_EQ(f.services->dragPixels[0], f.pixelOf(CRealPoint(2000, -50)));
        EXPECT_TRUE(drag->touchHoldCleared);
        ASSERT_EQ(drag->moveTargets.size(), 1u);
        EXPECT_DOUBLE_EQ(drag->moveTargets[0].m_x, 2000.0);
        EXPECT_DOUBLE_EQ(drag->moveTargets[0].m_y, c.y);
        EXPECT_EQ(drag->releases, (std::vector<CMPoint>{CMPoint(2000, static_cast<int32_t>(c.y))}));
        EXPECT_DOUBLE_EQ(f.top->m_GetStartPoint().m_y, c.y);
        EXPECT_DOUBLE_EQ(f.top->m_GetEndPoint().m_y, c.y);
        EXPECT_DOUBLE_EQ(f.top->m_GetStartPoint().m_x, -50.0);
        EXPECT_EQ(f.editor.m_state->m_tracker, nullptr);
        EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan", "Drag edge"}));

        // The line being worked keeps its buttons; the frames that follow
        // know it again by the room across its wall.
        ASSERT_NE(f.editor.m_state->m_fineTune, nullptr);
        EXPECT_EQ(f.editor.m_state->m_fineTune->wall.lock(), f.room->m_walls.front());
        EXPECT_EQ(f.editor.m_state->m_fineTune->plusButton, f.plus);
        EXPECT_EQ(f.editor.m_state->m_fineTune->minusButton, f.minus);
        EXPECT_EQ(f.editor.m_state->m_fineTune->secondRoom.lock(), f.room);
        EXPECT_TRUE(f.editor.m_state->m_fineTune->firstRoom.expired());
        EXPECT_DOUBLE_EQ(f.editor.m_state->m_fineTune->line.m_origin.m_y, -300.0);
    }
}

TEST(FineTuneButtons, NoButtonsWithoutTheSwitchOrTheirEdge)
{
    FineTuneFixture off(false);
    off.click(off.centreOf(off.plus));
    EXPECT_EQ(off.services->lastDrag, nullptr);

    FineTuneFixture rebuilt;
    // A new mesh: the record's edge (still held here) is no longer the
    // floor's, and its vertices have gone with the old mesh.
    rebuilt.build();
    rebuilt.click(rebuilt.centreOf(rebuilt.plus));
    EXPECT_EQ(rebuilt.services->lastDrag, nullptr);

    // Without a mesh editor the click changes nothing.
    FineTuneFixture bare;
    bare.editor.m_SetInputServices(std::make_shared<Tarvex::editor::InputServices>());
    bare.editor.m_SetMeshEditorServices(std::make_shared<Tarvex::editor::MeshEditorServices>());
    bare.click(bare.centreOf(bare.plus));
    EXPECT_DOUBLE_EQ(bare.top->m_GetStartPoint().m_y, -50.0);
    EXPECT_EQ(bare.editor.m_state->m_tracker, nullptr);
}

// ---- bumps ---------------------------------------------------------------------------------

struct BumpFixture : OfferFixture {
    std::shared_ptr<CRoom> room = rectangle(0, 0, 6000, 3000);
    std::shared_ptr<MeshEdge> top;
    std::shared_ptr<Bump> bump = std::make_shared<Bump>();

    // A bump 500 deep on the top edge (-50, -50) to (6050, -50) between x0
    // and x3.
    BumpFixture(int kind, double x0, double x3, bool switchOn = true)
    {
        if (switchOn)
            editor.m_ApplyCommandLine({"addBumps"});
        top = EdgeBetween(build(), CRealPoint(-50, -50), CRealPoint(6050, -50));
        saveFirstStep();
        plan.m_SetCurrentRoom(room);
        bump->kind = kind;
        bump->corners = {CRealPoint(x0, -50), CRealPoint(x0, -550), CRealPoint(x3, -550), CRealPoint(x3, -50)};
        bump->edge = top;
        roomRecord(room).m_bumps.push_back(bump);
    }
    CMPoint button() const { return pixelOf((bump->corners[0] + bump->corners[2]) * 0.5); }
};

TEST(BumpButtons, EachKindSplitsTheWallAndPushesItsPieceOut)
{
    struct Case {
        const char* name;
        int kind;
        double x0;
        double x3;
        std::vector<CMPoint> splits;
        // The piece pushed out, and the wall's corners that stay.
        CRealPoint movedFrom;
        CRealPoint movedTo;
        std::vector<CRealPoint> kept;
    };
    const Case cases[] = {
        {"at the start", 0, -50, 1950, {CMPoint(1950, -50)}, {-50, -550}, {1950, -550}, {{6050, -50}}},
        {"inside",
         1,
         1950,
         3950,
         {CMPoint(3950, -50), CMPoint(1950, -50)},
         {1950, -550},
         {3950, -550},
         {{-50, -50}, {6050, -50}}},
        {"at the end", 2, 4050, 6050, {CMPoint(4050, -50)}, {4050, -550}, {6050, -550}, {{-50, -50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BumpFixture f(c.kind, c.x0, c.x3);
        ASSERT_NE(f.top, nullptr);
        f.click(f.button());
        EXPECT_EQ(f.services->splitPoints, c.splits);
        ASSERT_NE(f.services->lastDrag, nullptr);
        const auto& mesh = *f.floor->m_mesh;
        EXPECT_NE(EdgeBetween(mesh, c.movedFrom, c.movedTo), nullptr);
        for (const CRealPoint& corner : c.kept)
            EXPECT_NE(mesh.m_FindVertexNear(corner, 0.5), nullptr) << corner.m_x;
        EXPECT_EQ(f.editor.m_state->m_tracker, nullptr);
        EXPECT_EQ(f.undoLabels(), (std::vector<std::string>{"Open plan", "Drag edge"}));
    }
}

TEST(BumpButtons, ButtonSizeAndRefusedOrMissingOffers)
{
    // At 0.1 pixel per plan unit the button is 320 plan units square.
    {
        BumpFixture f(0, -50, 1950);
        Tarvex::editor::CClickList::BumpClickItem item(f.bump, f.plan.m_mapping);
        EXPECT_EQ(item.m_planRect, CMRect(790, -460, 1110, -140));
        EXPECT_EQ(item.m_GetKind(), 0);
        EXPECT_EQ(item.m_GetObject(), f.top.get());
    }
    // A split that does not happen leaves the wall alone: the whole edge is
    // not dragged instead.
    {
        BumpFixture f(1, 1950, 3950);
        f.services->refuseSplits = true;
        f.click(f.button());
        EXPECT_EQ(f.services->lastDrag, nullptr);
        EXPECT_NE(EdgeBetween(*f.floor->m_mesh, CRealPoint(-50, -50), CRealPoint(6050, -50)), nullptr);
    }
    // A split that throws, or one that makes the mesh anew (the edge to move
    // is then no longer the floor's): nothing is dragged and nothing thrown.
    for (bool throws : {true, false}) {
        BumpFixture f(0, -50, 1950);
        f.services->splitFails = throws;
        f.services->splitRebuildsMesh = !throws;
        ASSERT_NO_THROW(f.click(f.button()));
        EXPECT_EQ(f.services->splitPoints.size(), 1u);
        EXPECT_EQ(f.services->lastDrag, nullptr);
        EXPECT_EQ(f.editor.m_state->m_tracker, nullptr);
    }
    // The offer outlives a rebuild of the mesh: its edge, which it still
    // holds, has lost its vertices with the old mesh and is left alone.
    {
        BumpFixture f(0, -50, 1950);
        f.build();
        f.click(f.button());
        EXPECT_TRUE(f.services->splitPoints.empty());
        EXPECT_EQ(f.services->lastDrag, nullptr);
    }
    // No buttons without the switch, nor for a room that is not current.
    {
        BumpFixture f(0, -50, 1950, false);
        f.click(f.button());
        EXPECT_TRUE(f.services->splitPoints.empty());
    }
    {
        BumpFixture f(0, -50, 1950);
        f.plan.m_SetCurrentRoom(nullptr);
        f.click(f.button());
        EXPECT_TRUE(f.services->splitPoints.empty());
    }
}

} // namespace

namespace {

// Later targets lie on top: the bump buttons under everything of the plan,
// the reset offers over the rooms, the fine-tune buttons over all.
TEST(OfferTargets, EachOfferAtItsPlaceInTheList)
{
    BumpFixture f(0, -50, 1950);
    f.editor.m_ApplyCommandLine({"fineTunePlusMinus"});
    f.floorRecord().m_outOfScaleLabels.push_back(
        OutOfScaleLabel{false, BoxAround(CRealPoint(3000, 1500), 200), f.room->m_walls[1]});
    FineTuneLine line;
    line.wall = f.room->m_walls.front();
    line.edge = f.top;
    line.plusButton = {1000, -700, 1200, -500};
    line.minusButton = {1300, -700, 1500, -500};
    f.floorRecord().m_fineTuneLines.push_back(line);
    f.rebuildTargets();

    const auto& items = f.editor.m_GetClickList().m_GetItems();
    auto indexOf = [&](auto predicate) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (predicate(*items[i]))
                return static_cast<int>(i);
        return -1;
    };
    using List = Tarvex::editor::CClickList;
    const int bump = indexOf([](const auto& item) { return dynamic_cast<const List::BumpClickItem*>(&item); });
    const int fill
        = indexOf([](const auto& item) { return dynamic_cast<const Tarvex::editor::RoomFillClickItem*>(&item); });
    const int reset = indexOf([](const auto& item) {
        auto* offer = dynamic_cast<const Tarvex::editor::ClickItemMetricWithAction*>(&item);
        return offer && dynamic_cast<const CQVRBaseApp_Edit::CreateAlertBox*>(offer->m_action.get());
    });
    ASSERT_GE(bump, 0);
    ASSERT_GE(fill, 0);
    ASSERT_GE(reset, 0);
    EXPECT_LT(bump, fill);
    EXPECT_GT(reset, fill);
    ASSERT_GE(items.size(), 2u);
    auto* plus = dynamic_cast<const List::FineTuneLinesPlusMinusItem*>(items[items.size() - 2].get());
    auto* minus = dynamic_cast<const List::FineTuneLinesPlusMinusItem*>(items.back().get());
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(plus->m_step, 10);
    EXPECT_EQ(minus->m_step, -10);
    EXPECT_EQ(plus->m_GetKind(), 1);
}

} // namespace
