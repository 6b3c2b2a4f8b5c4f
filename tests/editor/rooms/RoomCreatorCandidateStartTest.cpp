// The room creator started from scratch on an empty upper floor offers the
// corners of the floor below; the corner the user taps is where the room
// begins.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "tests/editor/rooms/EditorCreatorFixture.h"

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

} // namespace room_creator_candidate_start_test
