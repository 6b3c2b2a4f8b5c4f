// Frames under a drag: a move that changes only the overlay prepares again
// what the drag moves and keeps the plan's draw data of the frame that
// painted the picture beneath; that draw data stays what a full preparation
// of the plan gives at that moment, and any change of the main layer, or the
// end of the drag, makes it anew.

#include "tests/editor/FrameFixture.h"

#include "editor/RoomTracker.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/DrawDataInEditor.h"
#include "tests/editor/DrawDataDescription.h"

namespace tarvex_test {
namespace {

struct DragFrameData : FrameFixture {
    DragFrameData()
    {
        OpenTwoRooms();
        MarkAllChanged();
        Frame();
    }
    // What a preparation of the whole plan makes now, as a frame without a
    // held picture and without a frame before it makes it; the frame's own
    // draw data and picture stay as they are (a preparation given the kept
    // tree as the frame before would take over its wall size labels).
    std::string FullPreparation()
    {
        const auto kept = editor.m_drawData;
        auto held = std::move(editor.m_state->m_trackerDrawing);
        editor.m_drawData.reset();
        Prepare();
        const std::string full = DescribeDrawData(*editor.m_drawData);
        editor.m_state->m_trackerDrawing = std::move(held);
        editor.m_drawData = kept;
        return full;
    }
    std::string FrameData() const { return editor.m_drawData ? DescribeDrawData(*editor.m_drawData) : "none"; }
    void Move(const CMPoint& plan)
    {
        editor.m_state->m_tracker->m_OnTrackerMouseMove(editor, Plan().m_mapping, plan);
        Frame();
    }
};

TEST_F(DragFrameData, DragMovesKeepThePlansDrawDataAsAFullPreparationMakesIt)
{
    struct Case {
        const char* what;
        bool item;
        std::vector<CMPoint> moves;
    };
    const Case cases[] = {
        {"an item along its wall", true, {CMPoint(1200, 0), CMPoint(1300, 0), CMPoint(2600, 0)}},
        {"a room", false, {CMPoint(5000, 500), CMPoint(5200, 800), CMPoint(9000, 800)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.item) {
            const auto item = Room(0)->m_items.back();
            editor.m_StartItemTracker(item, item->m_position);
        } else {
            editor.m_SetTracker(std::make_shared<Tarvex::editor::RoomTracker>(Room(1), CMPoint(5600, 1500), false));
        }
        Frame();
        ASSERT_TRUE(editor.m_state->m_trackerDrawing);
        const auto atStart = editor.m_drawData;
        ASSERT_TRUE(atStart);
        EXPECT_EQ(FrameData(), FullPreparation());
        for (const CMPoint& move : c.moves) {
            const size_t prepared = services->preparedItems.size();
            Move(move);
            EXPECT_EQ(editor.m_drawData, atStart) << "the tree and its item numbers are kept";
            EXPECT_EQ(services->preparedItems.size(), prepared) << "no item but the dragged one is prepared";
            EXPECT_EQ(FrameData(), FullPreparation());
        }
        editor.m_ClearTracker();
        Frame();
        EXPECT_NE(editor.m_drawData, atStart);
        EXPECT_EQ(FrameData(), FullPreparation());
    }
}

TEST_F(DragFrameData, AChangeOfTheMainLayerDuringADragMakesTheDrawDataAnew)
{
    editor.m_SetTracker(std::make_shared<Tarvex::editor::RoomTracker>(Room(1), CMPoint(5600, 1500), false));
    Frame();
    auto kept = editor.m_drawData;
    for (int subLayer = 0; subLayer < Tarvex::editor::LayerMain::s_subLayerCount; ++subLayer) {
        SCOPED_TRACE(subLayer);
        editor.m_layers->m_main.m_SetChanged(subLayer);
        Move(CMPoint(5000 + 100 * subLayer, 500));
        EXPECT_NE(editor.m_drawData, kept);
        kept = editor.m_drawData;
    }
    // A tree without a record of the current floor (one made for another
    // plan or floor) is made anew.
    editor.m_drawData = std::make_shared<Tarvex::editor::DrawDataInEditor>(Plan());
    kept = editor.m_drawData;
    Move(CMPoint(5000, 900));
    EXPECT_NE(editor.m_drawData, kept);
    ASSERT_TRUE(editor.m_drawData);
    EXPECT_EQ(editor.m_drawData->m_floors.size(), 1u);
}

} // namespace
} // namespace tarvex_test
