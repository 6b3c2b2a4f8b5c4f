// The editor's thin painting members: walls with a span are left out, the
// visibility test, and size label boxes sized with the editor's own mapping,
// measurer and font size.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "editor/AppState.h"
#include "editor/EditorSizeLabels.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/RecordingDrawing.h"

namespace {

using tarvex_test::HeadlessEditor;
using tarvex_test::RecordingDrawing;

std::shared_ptr<CNormalWall> SpannedTestWall()
{
    auto wall = std::make_shared<CNormalWall>(nullptr);
    wall->m_id = 7;
    wall->m_vector = CMPoint(3000, 0);
    wall->m_outline = CMPolygon({{0, 0}, {3000, 0}, {3000, 100}, {0, 100}});
    return wall;
}

TEST(EditorWallPainting, WallsWithASpanAreLeftOut)
{
    struct Case {
        const char* name;
        bool stored;
        std::pair<int32_t, int32_t> span;
        bool drawn;
    };
    const Case cases[] = {
        {"no entry", false, {0, 0}, true},
        {"entry reset to zero", true, {0, 0}, true},
        {"end stored", true, {0, 500}, false},
        {"start stored", true, {200, 0}, false},
    };
    HeadlessEditor editor;
    auto wall = SpannedTestWall();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.m_state->m_wallSpans.clear();
        if (c.stored)
            editor.m_state->m_wallSpans[wall->m_id] = c.span;
        RecordingDrawing drawing;
        editor.m_DrawWall(*wall, drawing, 0x808080, 1.0f, true, 0xFFFFFF);
        EXPECT_EQ(drawing.m_Count("drawPolygon"), c.drawn ? 1 : 0);
        RecordingDrawing roomWall;
        editor.m_DrawRoomWall(*wall, roomWall, 0x808080, false, 0);
        EXPECT_EQ(roomWall.m_Count("drawPolygon"), c.drawn ? 1 : 0);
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
    auto wall = SpannedTestWall();
    wall->m_userSize = 2500;
    const auto box = Tarvex::editor::GetWallSizeLabelRect(editor, *wall, kMeasurementMetres);
    EXPECT_DOUBLE_EQ(box[2] - box[0], 450.0);
    EXPECT_DOUBLE_EQ(box[3] - box[1], 180.0);
    EXPECT_DOUBLE_EQ((box[0] + box[2]) / 2, 1500.0);

    // Scale 0: a box without size, and no failure.
    plan->m_mapping.m_scale = 0;
    const auto flat = Tarvex::editor::GetSizeLabelRect(editor, CRealLine(0, 0, 1000, 0), 1000, kMeasurementMetres);
    EXPECT_EQ(flat[0], flat[2]);
}

} // namespace
