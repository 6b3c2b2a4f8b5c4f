// The editing targets the mesh editor adds to the click list (the measuring
// points and size labels of a room in measure mode, one per mesh vertex) and
// the measuring lines it draws.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/CQVRMapping.h"
#include "editor/CClickList.h"
#include "editor/InputServices.h"
#include "editor/MeasureTracker.h"
#include "editor/PlanClickItems.h"
#include "editor/mesh/MeasureLines.h"
#include "editor/mesh/MeshDragVertex.h"
#include "editor/mesh/MeshEditor.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CRoom.h"
#include "model/Measures.h"
#include "model/items/CRoomItemSize.h"
#include "render/DrawDataInEditor.h"
#include "mesh/Mesh.h"
#include "tests/editor/mesh/MeshEditorScene.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using namespace Tarvex::editor;

// A room of 4000 x 3000 with its main measures placed, open in a headless
// editor with the mesh editor: 10 plan units to the pixel, plan (0, 0) at
// pixel (100, 100).
struct MeasureLinesScene : tarvex_test::MeshEditorScene {
    std::shared_ptr<CRoom> room;
    std::shared_ptr<CNamedArea> area;

    MeasureLinesScene()
    {
        room = rectangle(0, 0, 4000, 3000);
        build();
        area = room->m_namedAreas.empty() ? room->m_AddNamedArea(&factory, 0, "Room") : room->m_namedAreas[0];
        room->m_PlaceMeasures(*area, plan->m_mapping, 1);
    }

    MeasureLinePair& lines() { return area->m_mainMeasures->m_lines; }
    static void set(CMeasureLine& line, const CMPoint& from, const CMPoint& to)
    {
        line.m_from->m_measurePoint = from;
        line.m_to->m_measurePoint = to;
    }
};

// A vertex target spans 100 plan units each way, in touch mode at least 20
// pixels.
TEST(MeshEditingTargets, VertexTargetSizes)
{
    const struct {
        const char* name;
        int64_t scale; // 20 pixels are 2000000 / scale plan units
        bool touch;
        int32_t half;
    } cases[] = {
        {"20 pixels are 80 units, touch", 25000, true, 100},
        {"20 pixels are 80 units", 25000, false, 100},
        {"20 pixels are 400 units, touch", 5000, true, 400},
        {"20 pixels are 400 units", 5000, false, 100},
        {"scale 0, touch", 0, true, 100},
    };
    for (const auto& c : cases) {
        CQVRMapping mapping;
        mapping.m_scale = c.scale;
        const CMRect rect = clicklist::VertexClickRect(CRealPoint(1000.4, -2000.6), mapping, c.touch);
        EXPECT_EQ(rect.m_left, 1000 - c.half) << c.name;
        EXPECT_EQ(rect.m_right, 1000 + c.half) << c.name;
        EXPECT_EQ(rect.m_top, -2001 - c.half) << c.name;
        EXPECT_EQ(rect.m_bottom, -2001 + c.half) << c.name;
    }
}

// A line of size 0 whose points the user never moved shows the title's
// width or height; a moved one shows its own size, even 0.
TEST(MeshEditingTargets, ShownMeasureSize)
{
    const struct {
        const char* name;
        int32_t size;
        bool modified;
        int32_t shown;
    } cases[] = {
        {"zero, never moved", 0, false, 3200},
        {"zero, moved", 0, true, 0},
        {"measured", 2500, false, 2500},
        {"measured and moved", 2500, true, 2500},
    };
    for (const auto& c : cases) {
        CMeasureLine line;
        line.m_size = c.size;
        line.m_to->m_isModified = c.modified ? 1 : 0;
        EXPECT_EQ(GetShownMeasureSize(line, 3200), c.shown) << c.name;
    }
    EXPECT_EQ(MakeSizeAndCaption(2500, 1, "").second, "...");
    EXPECT_EQ(MakeSizeAndCaption(2500, 1, "Width").second, "Width");
}

// Both ends on two different walls: the line's colour; one wall for both, or
// an end on none: grey.
TEST(MeshEditingTargets, MeasureLineColours)
{
    MeasureLinesScene s;
    const auto& walls = s.room->m_walls;
    ASSERT_GE(walls.size(), 2u);
    const struct {
        const char* name;
        std::shared_ptr<CWall> from;
        std::shared_ptr<CWall> to;
        int colour;
    } cases[] = {
        {"two walls", walls[0], walls[1], 0x0000C0},
        {"the same wall", walls[0], walls[0], 0x808080},
        {"an end on no wall", walls[0], nullptr, 0x808080},
    };
    for (const auto& c : cases) {
        CMeasureLine line;
        line.m_from->m_wall = c.from;
        line.m_to->m_wall = c.to;
        EXPECT_EQ(GetMeasureLineColour(line, 0x0000C0), c.colour) << c.name;
    }
}

// Lines whose midpoints lie closer than 50 pixels: the width line is drawn
// 50 pixels further along the length line, away from its middle; the measure
// points stay where they are.
TEST(MeshEditingTargets, MeasureLinesCloseAtTheirMiddlesAreDrawnApart)
{
    const struct {
        const char* name;
        CMPoint widthFrom, widthTo;
        int32_t drawnY; // of the width line, plan units
    } cases[] = {
        {"crossing at the middle", {0, 1500}, {4000, 1500}, 2000},
        {"the width's middle in the length's first half", {0, 1400}, {4000, 1400}, 900},
        {"500 units apart", {0, 2100}, {4000, 2100}, 2100},
    };
    for (const auto& c : cases) {
        MeasureLinesScene s;
        MeasureLinesScene::set(*s.lines().m_width, c.widthFrom, c.widthTo);
        MeasureLinesScene::set(*s.lines().m_length, {2000, 0}, {2000, 3000});
        tarvex_test::RecordingDrawing drawing;
        drawing.m_mapping = s.plan->m_mapping;
        DrawMeasureLinePair(drawing, s.plan->m_mapping, s.lines(), nullptr);
        const CMPoint from = s.plan->m_mapping.m_PlanToScreen(CMPoint(0, c.drawnY));
        const CMPoint to = s.plan->m_mapping.m_PlanToScreen(CMPoint(4000, c.drawnY));
        const std::string line = "line (" + std::to_string(from.m_x) + "," + std::to_string(from.m_y) + ")-("
            + std::to_string(to.m_x) + "," + std::to_string(to.m_y) + ") colour "
            + std::to_string(GetMeasureLineColour(*s.lines().m_width, 0x0000C0))
            + " dash 0 width 2";
        EXPECT_EQ(drawing.m_Count(line), 1) << c.name;
        EXPECT_EQ(s.lines().m_width->m_from->m_measurePoint, c.widthFrom) << c.name;
        EXPECT_EQ(s.lines().m_width->m_to->m_measurePoint, c.widthTo) << c.name;
    }
}

// In measure mode the room's targets are its four measuring points (length
// line first) and its two size labels, and nothing else.
TEST(MeshEditingTargets, MeasureModeTargets)
{
    MeasureLinesScene s;
    s.room->m_checkSizesMode = 1;
    s.plan->m_SetCurrentRoom(s.room);
    CClickList list;
    s.editor.m_GetMeshEditorServices().m_AddPlanTargets(PlanTargetStep::SizeCheckMeasures, s.editor, list, *s.floor,
                                                        s.room, nullptr);
    const auto& items = list.m_GetItems();
    ASSERT_GE(items.size(), 4u);
    const MeasureLinePair& pair = s.lines();
    const CMeasurePoint* order[] = {pair.m_length->m_from.get(), pair.m_length->m_to.get(),
                                    pair.m_width->m_from.get(), pair.m_width->m_to.get()};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto* target = dynamic_cast<const MeasurePointClickItem*>(items[i].get());
        ASSERT_TRUE(target) << i;
        EXPECT_EQ(target->m_point.lock().get(), order[i]) << i;
    }
    const auto labels = std::count_if(items.begin(), items.end(), [](const auto& item) {
        return dynamic_cast<const RoomItemSizeClickItem*>(item.get()) != nullptr;
    });
    const bool sizeItems = std::dynamic_pointer_cast<CRoomItemSize>(s.area->m_mainMeasures->m_widthItem) != nullptr;
    EXPECT_EQ(labels, sizeItems ? 2 : 0);
    EXPECT_EQ(items.size(), 4u + static_cast<std::size_t>(labels));
}

// The measuring lines drawn for the room: two arrows with their end guides
// and two size labels.
TEST(MeshEditingTargets, MeasureLinesAreDrawn)
{
    MeasureLinesScene s;
    s.room->m_checkSizesMode = 1;
    s.plan->m_SetCurrentRoom(s.room);
    tarvex_test::RecordingDrawing drawing;
    drawing.m_mapping = s.plan->m_mapping;
    s.editor.m_GetMeshEditorServices().m_DrawMeasureLines(s.editor, drawing, *s.area, nullptr);
    // Each measure line: its arrow's line and the dashed guides at its ends.
    EXPECT_EQ(drawing.m_Count("line "), 6);
    EXPECT_EQ(drawing.m_Count("drawPolygon "), 4);
    EXPECT_GE(drawing.m_Count("text "), 2);
}

// One wall-size target per labelled wall run, in the labels' order, at the
// middle of the label's box; a run whose wall has gone, or whose label has
// no box, gets none.
TEST(MeshEditingTargets, WallRunSizeTargets)
{
    MeasureLinesScene s;
    const auto face = s.floor->m_mesh->m_FindFaceForRoom(s.room.get());
    ASSERT_TRUE(face);
    const auto edges = face->m_GetEdges();
    ASSERT_GE(edges.size(), 4u);
    DrawDataInEditor drawData(*s.plan);
    DrawDataForFloorInEditor floorData(&drawData, s.floor);
    std::vector<std::shared_ptr<CWall>> expected;
    for (std::size_t i : {2u, 0u, 1u, 3u}) {
        WallRunLabel label;
        label.edges.push_back(edges[i]);
        floorData.m_runLabels.push_back(label);
        const auto wall = edges[i]->m_wall.lock();
        ASSERT_TRUE(wall) << i;
        const int32_t k = static_cast<int32_t>(i);
        // The fourth run's label has no box.
        wall->m_sizeLabelRect = i == 3 ? CMRect() : CMRect(100 * k, 50, 100 * k + 401, 81);
        if (i != 3)
            expected.push_back(wall);
    }
    // A run whose edge has gone.
    WallRunLabel gone;
    gone.edges.push_back(std::weak_ptr<Tarvex::mesh::MeshEdge>());
    floorData.m_runLabels.push_back(gone);
    CClickList list;
    AddWallSizeClickItems(list, s.room, &floorData);
    const auto& items = list.m_GetItems();
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto* target = dynamic_cast<const WallSizeClickItem*>(items[i].get());
        ASSERT_TRUE(target) << i;
        EXPECT_EQ(target->m_wall.lock(), expected[i]) << i;
        const CMRect& rect = expected[i]->m_sizeLabelRect;
        EXPECT_EQ(target->m_planCentre, CMPoint((rect.m_left + rect.m_right) / 2, 65)) << i;
    }
}

} // namespace
