// The room creator started from scratch on an empty upper floor offers the
// corners of the floor below; the corner the user taps is where the room
// begins.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "model/RoomCalculator.h"
#include "tests/editor/rooms/EditorCreatorFixture.h"
#include "tests/support/FakeRoomItem.h"

namespace room_creator_candidate_start_test {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_test::EditorCreatorFixture;
using tarvex_test::RoomCreatorFixture;

constexpr int32_t s_t = RoomCreatorFixture::thickness;

// The main floor holds a room 4000 x 3000 from (0, 0), its walls running
// (0, 0) -> (4000, 0) -> (4000, 3000) -> (0, 3000); the empty floor above is
// current, and the creator starts on it from scratch.
struct UpperFloor : EditorCreatorFixture {
    UpperFloor()
    {
        addRectangle(0, 0, 4000, 3000);
        recalculateFloor();
        upper = plan->m_AddFloor(1);
        plan->m_currentFloor = upper;
        StartRoomCreatorFromScratch(editor);
    }
    RoomCreator& c() { return creator(); }
    // The offered corner at the point; null when none.
    std::shared_ptr<CRCAvailableCorner> CandidateAt(const CMPoint& point)
    {
        for (const auto& candidate : c().m_availableCorners)
            if (candidate && candidate->m_wall.lock() && candidate->m_position == point)
                return candidate;
        return nullptr;
    }
    std::shared_ptr<CFloor> upper;
};

TEST(RoomCreatorCandidateStart, TheTappedCornerOfTheFloorBelowIsTheRoomsFirstCorner)
{
    struct Row {
        const char* name;
        CMPoint corner;
        // Where the first corner lies: on the centre lines of the walls
        // over the two walls that meet there, outside the room below.
        CMPoint first;
    } rows[] = {
        {"top left", CMPoint(0, 0), CMPoint(-s_t / 2, -s_t / 2)},
        {"top right", CMPoint(4000, 0), CMPoint(4000 + s_t / 2, -s_t / 2)},
        {"bottom right", CMPoint(4000, 3000), CMPoint(4000 + s_t / 2, 3000 + s_t / 2)},
        {"bottom left", CMPoint(0, 3000), CMPoint(-s_t / 2, 3000 + s_t / 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UpperFloor f;
        const auto candidate = f.CandidateAt(row.corner);
        ASSERT_TRUE(candidate);
        // The click item's release on it.
        candidate->m_Choose(f.editor, row.corner, s_t);
        const ChosenCorners& corners = f.c().m_chosenCorners;
        ASSERT_EQ(CountRealCorners(corners), 1);
        const int32_t first = FirstRealCornerIndex(corners);
        EXPECT_EQ(corners[static_cast<size_t>(first)]->m_position, row.first);
        // The wall before it (the automatic entry) runs along the wall of
        // the floor below that ends at the corner, so the next wall turns.
        ASSERT_EQ(first, 1);
        ASSERT_TRUE(corners[0]->m_isAutomatic);
        const CMPoint incoming = corners[1]->m_position - corners[0]->m_position;
        const CMPoint along = candidate->m_wall.lock()->m_vector;
        EXPECT_EQ(int64_t(incoming.m_x) * along.m_x + int64_t(incoming.m_y) * along.m_y, 0)
            << "the wall before the first corner is square to the tapped corner's wall";
    }
}

// The floor above the main floor holds a stair room (0, 0 to 4000, 3000)
// with a smaller room on its top wall from x 1000 to 3000; a stair going down
// from the stair room reaches the main floor. With the room being drawn
// begun on that wall, the pointer over the smaller
// room finds the stretch of the top wall that the smaller room shares offered
// where it begins (where the smaller room's wall starts along it), on the
// wall's centre line, not at the top wall's own start.
TEST(RoomCreatorCandidateStart, AStretchSharedWithAShorterRoomIsOfferedWhereItBegins)
{
    EditorCreatorFixture f;
    const auto upper = f.plan->m_AddFloor(1);
    const auto stairRoom = f.addRectangle(0, 0, 4000, 3000, upper.get());
    f.addRectangle(1000, -2000, 2000, 2000, upper.get());
    Tarvex::RoomCalculator calculator;
    upper->m_RecalculateRooms(calculator, false, f.plan->m_mapping);
    auto stair = std::make_shared<tarvex_test::FakeRoomItem>(stairRoom, f.plan.get(), 1);
    stairRoom->m_items.push_back(stair);
    upper->m_stairs.push_back(stair);
    f.plan->m_currentFloor = upper;
    StartRoomCreatorFromScratch(f.editor);
    RoomCreator& c = f.creator();

    const auto& top = stairRoom->m_walls[0];
    auto offered = [&c, &top](int32_t section) -> std::shared_ptr<CRCAvailableCorner> {
        for (const auto& candidate : c.m_availableCorners)
            if (candidate && candidate->m_wall.lock() == top && candidate->m_sectionIndex == section)
                return candidate;
        return nullptr;
    };
    // From scratch the stretch is offered as an end to start at: the room
    // begins there.
    const auto first = offered(1);
    ASSERT_TRUE(first);
    first->m_Choose(f.editor, first->m_position, s_t);
    ASSERT_EQ(CountRealCorners(c.m_chosenCorners), 1);

    c.m_ComputeAvailableCorners(f.editor, CMPoint(1500, -1000), s_t);
    const auto shared = offered(1);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->m_position, CMPoint(1000, -s_t / 2));
}

} // namespace room_creator_candidate_start_test
