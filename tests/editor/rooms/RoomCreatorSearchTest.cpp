// The room creator's searches of its floor on each pointer move give the
// answers of the walks over every room and every candidate they replace, in
// the same order, on generated floors of level, plumb and slanted walls; and
// a floor changed since its index was made (as the change record tells) is
// indexed again.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/rooms/RoomCreatorSearch.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanChangeRecord.h"
#include "tests/editor/rooms/EditorCreatorFixture.h"

namespace RoomCreatorSearchTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_test::EditorCreatorFixture;

// A small generator of its own, so that every library gives the same floors.
struct Steps {
    uint64_t state;
    int32_t next(int32_t below)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int32_t>((state >> 33) % static_cast<uint64_t>(below));
    }
};

// Rooms of 4000 x 3000 in rows of five sharing their walls, some left out,
// a slanted room (a diamond) now and then, and rooms laid over others at
// odd places; the floor's pass gives them their sections.
void GenerateFloor(EditorCreatorFixture& f, uint64_t seed, int rooms)
{
    Steps steps{seed};
    for (int r = 0; r < rooms; ++r) {
        const int32_t x = (r % 5) * 4100;
        const int32_t y = (r / 5) * 3100;
        const int32_t kind = steps.next(10);
        if (kind == 0)
            continue;
        if (kind == 1)
            f.addRoom({CMPoint(x + 2000, y), CMPoint(x + 4000, y + 1500), CMPoint(x + 2000, y + 3000),
                       CMPoint(x, y + 1500)});
        else if (kind == 2)
            f.addRectangle(x + steps.next(3000), y + steps.next(2000), 1000 + steps.next(3000), 1000 + steps.next(2000));
        else
            f.addRectangle(x, y, 4000, 3000);
    }
    f.recalculateFloor();
}

std::string Describe(const SnapSources& sources)
{
    std::string text;
    // Appended piece by piece: g++ misreads a chain of "+" on temporaries
    // as overlapping copies.
    for (const auto& [wall, index] : sources.sections) {
        text += std::to_string(reinterpret_cast<uintptr_t>(wall.get()));
        text += '/';
        text += std::to_string(index);
        text += ' ';
    }
    text += '|';
    for (const SnapDirection& direction : sources.directions) {
        text += ' ';
        text += std::to_string(direction.kind);
        text += ':';
        text += std::to_string(static_cast<int64_t>(direction.angle * 1e9));
    }
    return text;
}

TEST(RoomCreatorSearch, TheFloorsWallsNearAPointAreThoseTheWalkFindsInItsOrder)
{
    for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        EditorCreatorFixture f;
        GenerateFloor(f, seed, 60);
        const FloorWallSearch search(*f.floor);
        Steps steps{seed * 977};
        int nearRooms = 0;
        for (int k = 0; k < 300; ++k) {
            // Within the floor and beyond it; every tenth point on a wall's
            // end exactly.
            CMPoint point(steps.next(30000) - 5000, steps.next(45000) - 5000);
            if (k % 10 == 0 && !f.floor->m_rooms.empty()) {
                const auto& room = f.floor->m_rooms[static_cast<size_t>(steps.next(int32_t(f.floor->m_rooms.size())))];
                point = room->m_walls.front()->m_GetEndPoint() + CMPoint(0, (k % 20 == 0) ? 4000 : 499);
            }
            const CRoom* skip = f.floor->m_rooms.empty() ? nullptr : f.floor->m_rooms[size_t(k) % f.floor->m_rooms.size()].get();
            EXPECT_EQ(Describe(search.m_CollectFloorSnapSources(skip, point)),
                      Describe(CollectFloorSnapSources(*f.floor, skip, point)))
                << point.m_x << ", " << point.m_y;
            std::shared_ptr<CRoom> walkRoom;
            std::shared_ptr<CWall> walkWall;
            for (const auto& room : f.floor->m_rooms)
                if (auto wall = room->m_FindWallNear(f.plan->m_mapping, point)) {
                    walkRoom = room;
                    walkWall = wall;
                    break;
                }
            const auto [room, wall] = search.m_FirstRoomWithWallNear(point);
            EXPECT_EQ(room, walkRoom) << point.m_x << ", " << point.m_y;
            EXPECT_EQ(wall, walkWall) << point.m_x << ", " << point.m_y;
            nearRooms += walkRoom ? 1 : 0;
        }
        // The points found rooms near them and missed others.
        EXPECT_GT(nearRooms, 20);
        EXPECT_LT(nearRooms, 280);
    }
}

TEST(RoomCreatorSearch, TheCandidatesAreThoseComparedWithEveryOneOfferedBefore)
{
    for (const uint64_t seed : {5u, 6u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        EditorCreatorFixture f;
        GenerateFloor(f, seed, 40);
        // Candidates of every kind: a room of the middle with its walls.
        const auto start = f.addRectangle(9000, 20000, 3000, 2000);
        f.recalculateFloor();
        InstallRoomCreator(f.editor, RoomCreator::m_CreateFromWall(f.editor, start->m_walls[0], 1500, nullptr, false));
        RoomCreator& creator = f.creator();
        Steps steps{seed};
        for (int k = 0; k < 40; ++k) {
            const CMPoint point(steps.next(22000), steps.next(30000));
            creator.m_ComputeAvailableCorners(f.editor, point, f.thickness);
            std::vector<std::pair<CMPoint, const CWall*>> indexed;
            for (const auto& corner : creator.m_availableCorners)
                indexed.emplace_back(corner->m_position, corner->m_wall.lock().get());
            // The same sections added one by one, each compared with every
            // candidate before it.
            const AvailableCorners kept = creator.m_availableCorners;
            creator.m_availableCorners = {kept[0], kept[1]};
            for (const auto& [wall, index] : CollectRoomSnapSources(*start, point).sections)
                creator.m_AddAvailableCorner(point, wall, index, false, false, false, f.thickness);
            for (const auto& [wall, index] : CollectFloorSnapSources(*f.floor, start.get(), point).sections)
                creator.m_AddAvailableCorner(point, wall, index, false, false, false, f.thickness);
            std::vector<std::pair<CMPoint, const CWall*>> walked;
            for (const auto& corner : creator.m_availableCorners)
                walked.emplace_back(corner->m_position, corner->m_wall.lock().get());
            ASSERT_EQ(indexed.size(), walked.size()) << point.m_x << ", " << point.m_y;
            for (size_t i = 0; i < indexed.size(); ++i) {
                EXPECT_EQ(indexed[i].first, walked[i].first) << i;
                EXPECT_EQ(indexed[i].second, walked[i].second) << i;
            }
        }
    }
}

TEST(RoomCreatorSearch, AFloorChangedSinceItsIndexWasMadeIsIndexedAgain)
{
    struct Row {
        const char* name;
        bool marked;
        bool answers;
    } rows[] = {
        {"a room moved and marked: the index no longer answers", true, false},
        {"nothing marked: the index answers", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditorCreatorFixture f;
        f.addRectangle(0, 0, 4000, 3000);
        const auto moved = f.addRectangle(4100, 0, 4000, 3000);
        f.recalculateFloor();
        InstallRoomCreator(f.editor, RoomCreator::m_CreateFromWall(f.editor, f.floor->m_rooms[0]->m_walls[0], 1500,
                                                                   nullptr, false));
        RoomCreator& creator = f.creator();
        const FloorWallSearch* first = &creator.m_FloorSearch(*f.floor);
        EXPECT_TRUE(first->m_Answers(*f.floor));
        // The second room far down, its walls with it.
        for (const auto& wall : moved->m_walls)
            wall->m_start = wall->m_start + CMPoint(0, 50000);
        moved->m_RecalculateAll(f.plan.get(), f.plan->m_mapping);
        if (row.marked)
            f.plan->m_changes.m_MarkRoom(*moved, Tarvex::ChangeKind::Stored);
        EXPECT_EQ(first->m_Answers(*f.floor), row.answers);
        const CMPoint below(6000, 51500);
        const auto [room, wall] = creator.m_FloorSearch(*f.floor).m_FirstRoomWithWallNear(below + CMPoint(0, 1499));
        if (row.marked) {
            EXPECT_EQ(room, moved);
            EXPECT_EQ(Describe(creator.m_FloorSearch(*f.floor).m_CollectFloorSnapSources(nullptr, below)),
                      Describe(CollectFloorSnapSources(*f.floor, nullptr, below)));
        }
    }
}

} // namespace RoomCreatorSearchTest

namespace RoomCreatorSearchTest {

// The paint preparation makes the floor's wall draw points again only when
// the view, the plan (as its change record tells) or the thicknesses
// changed since it last made them: a wall's draw points spoilt after a
// preparation stay spoilt through the next one, and are made again after
// each change.
TEST(RoomCreatorSearch, ThePaintPreparationRemakesTheFloorOnlyAfterAChange)
{
    struct Row {
        const char* name;
        void (*change)(EditorCreatorFixture& f, CRoom& room);
        bool remade;
    } rows[] = {
        {"nothing changed", [](EditorCreatorFixture&, CRoom&) {}, false},
        {"a room marked changed", [](EditorCreatorFixture& f, CRoom& room) {
             f.plan->m_changes.m_MarkRoom(room, Tarvex::ChangeKind::Drawing);
         }, true},
        {"everything marked changed", [](EditorCreatorFixture& f, CRoom&) { f.plan->m_SetPlanChanged(); }, true},
        {"the view panned", [](EditorCreatorFixture& f, CRoom&) {
             f.plan->m_mapping.m_deviceOrigin = f.plan->m_mapping.m_deviceOrigin + CMPoint(7, 0);
         }, true},
        {"the view zoomed", [](EditorCreatorFixture& f, CRoom&) { f.plan->m_mapping.m_SetScales(0.2, 1.0); }, true},
        {"the external thickness changed", [](EditorCreatorFixture& f, CRoom&) {
             f.plan->m_SetExternalThickness(f.plan->m_GetThicknesses().external + 50);
         }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditorCreatorFixture f;
        const auto room = f.addRectangle(0, 0, 4000, 3000);
        const auto other = f.addRectangle(4100, 0, 4000, 3000);
        f.recalculateFloor();
        InstallRoomCreator(f.editor, RoomCreator::m_CreateFromWall(f.editor, room->m_walls[0], 1500, nullptr, false));
        f.creator().m_PrepareForDrawing(f.editor, nullptr, f.plan->m_mapping, true);
        CWall& wall = *other->m_walls[1];
        const std::array<CMPoint, 4> drawn = wall.m_drawPoints;
        ASSERT_NE(drawn[0], CMPoint(-7, -7));
        wall.m_drawPoints.fill(CMPoint(-7, -7));
        row.change(f, *room);
        f.creator().m_PrepareForDrawing(f.editor, nullptr, f.plan->m_mapping, true);
        if (row.remade) {
            EXPECT_NE(wall.m_drawPoints[0], CMPoint(-7, -7));
            // Made for the view of the second preparation.
            std::array<CMPoint, 4> expected = wall.m_drawPoints;
            other->m_CalcWallDrawPoints(f.plan->m_mapping);
            EXPECT_EQ(wall.m_drawPoints, expected);
        } else {
            EXPECT_EQ(wall.m_drawPoints[0], CMPoint(-7, -7));
        }
    }
}

} // namespace RoomCreatorSearchTest
