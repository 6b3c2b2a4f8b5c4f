// The editor's thin painting members: walls with a span left out of the
// room's wall list only, the visibility test, and size label boxes sized
// with the editor's own mapping, measurer and font size.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "editor/AppState.h"
#include "editor/EditorPainting.h"
#include "editor/EditorSizeLabels.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/RoomCalculator.h"
#include "render/DrawDataInEditor.h"
#include "render/RoomPainting.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using tarvex_test::HeadlessEditor;
using tarvex_test::RecordingDrawing;

std::shared_ptr<CNormalWall> LabelTestWall()
{
    auto wall = std::make_shared<CNormalWall>(nullptr);
    wall->m_id = 7;
    wall->m_vector = CMPoint(3000, 0);
    wall->m_outline = CMPolygon({{0, 0}, {3000, 0}, {3000, 100}, {0, 100}});
    return wall;
}

// The room's wall list leaves a wall with a span out; the wall painting
// itself draws whatever wall it is given, so that the wall being dragged
// shows in the drag view whatever its span.
TEST(EditorWallPainting, SpansLeaveWallsOutOfTheRoomListOnly)
{
    struct Case {
        const char* name;
        bool stored;
        std::pair<int32_t, int32_t> span;
        bool inRoomList;
    };
    const Case cases[] = {
        {"no entry", false, {0, 0}, true},
        {"entry reset to zero", true, {0, 0}, true},
        {"end stored", true, {0, 500}, false},
        {"start stored", true, {200, 0}, false},
    };
    HeadlessEditor editor;
    tarvex_test::PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    Tarvex::RoomCalculator calculator;
    f.floor->m_RecalculateRooms(calculator, false, f.plan->m_mapping);
    auto wall = room->m_walls[1];
    ASSERT_FALSE(wall->m_outline.m_IsEmpty());
    Tarvex::editor::DrawDataInEditor root(*f.plan);
    const std::string draggedBand = "fillPolygon " + std::to_string(wall->m_outline.m_GetCount()) + " colour 4194304";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.m_state->m_wallSpans.clear();
        if (c.stored)
            editor.m_state->m_wallSpans[wall->m_GetId()] = c.span;
        RecordingDrawing drawing;
        editor.m_DrawWall(*wall, drawing, 0x808080, 1.0f, true, 0xFFFFFF);
        EXPECT_EQ(drawing.m_Count("drawPolygon"), 1);
        RecordingDrawing roomWall;
        editor.m_DrawRoomWall(*wall, roomWall, 0x808080, false, 0);
        EXPECT_EQ(roomWall.m_Count("drawPolygon"), 1);

        RecordingDrawing roomWalls;
        editor.m_DrawRoomWalls(*room, roomWalls, 0x808080, 0x000000);
        EXPECT_EQ(roomWalls.m_Count("drawPolygon"), c.inRoomList ? 4 : 3);

        RecordingDrawing dragView;
        Tarvex::DrawWallDragView(root, room, dragView.m_mapping, dragView, wall,
                                 Tarvex::editor::MakeRoomPaintContext(editor));
        EXPECT_EQ(std::count(dragView.calls.begin(), dragView.calls.end(), draggedBand), 1);
    }
}

TEST(EditorWallPainting, RectanglesTouchingTheClientAreaAreVisible)
{
    HeadlessEditor editor;
    editor.m_clientRect = CMRect(0, 0, 1024, 768);
    EXPECT_TRUE(editor.m_IsRectVisible(CMRect(1024, 768, 1100, 800)));
    EXPECT_TRUE(editor.m_IsRectVisible(CMRect(-50, -50, 0, 0)));
    EXPECT_FALSE(editor.m_IsRectVisible(CMRect(1025, 0, 1100, 10)));
    EXPECT_FALSE(editor.m_IsRectVisible(CMRect(0, 769, 10, 800)));
}

TEST(EditorWallPainting, SizeLabelBoxUsesThePlanMapping)
{
    HeadlessEditor editor;
    CQVRData* plan = editor.m_GetData();
    ASSERT_NE(plan, nullptr);
    plan->m_mapping = CQVRMapping();
    plan->m_mapping.m_scale = 10000;
    auto wall = LabelTestWall();
    wall->m_userSize = 2500;
    const auto box = Tarvex::editor::GetWallSizeLabelRect(editor, *wall, kMeasurementMetres);
    EXPECT_DOUBLE_EQ(box[2] - box[0], 450.0);
    EXPECT_DOUBLE_EQ(box[3] - box[1], 180.0);
    EXPECT_DOUBLE_EQ((box[0] + box[2]) / 2, 1500.0);

    // Scale 0: a box without size, and no failure.
    plan->m_mapping.m_scale = 0;
    const auto flat = Tarvex::editor::GetSizeLabelRect(editor, CRealLine(0, 0, 1000, 0), 1000, kMeasurementMetres);
    EXPECT_EQ(flat[0], flat[2]);

    // Without a plan there is no mapping to size by: an empty box, not one
    // sized at a default scale.
    editor.m_data.reset();
    EXPECT_EQ(Tarvex::editor::GetWallSizeLabelRect(editor, *wall, kMeasurementMetres), Tarvex::editor::PlanBox{});
}

} // namespace
