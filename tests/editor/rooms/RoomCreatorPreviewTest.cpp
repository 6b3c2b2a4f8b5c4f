// The auto-complete check of the room creator: one row per completion case
// over rooms drawn on fixture floors (from a wall of a room and from
// scratch), the validation of the completed outline, and the preview with
// its tick.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/RoomCreatorPreview.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "tests/editor/rooms/EditorCreatorFixture.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_test::CornerSpec;
using tarvex_test::EditorCreatorFixture;
using tarvex_test::RoomCreatorFixture;

// Draws outlines corner by corner and checks how the creator would finish them: the result text,
// the corners it adds, the preview outlines and the tick. CompletionScene starts from a wall or
// from scratch, place adds corners the way a drag does, and then check runs the full check or
// findOnly just the completion search. Rows that write to corners after drawing use findOnly.
// Validation takes no corners as arguments, so its test runs check first and m_Validate works on
// what that left in the preview.
constexpr int32_t s_pt = RoomCreatorFixture::thickness;

// A room of 4000 x 3000 whose lower wall (y 3000) new rooms start from, or
// an empty floor for rooms drawn from scratch.
struct CompletionScene : EditorCreatorFixture {
    // Set by fromWall only; it stays null in a scene drawn from scratch.
    std::shared_ptr<CRoom> room;

    RoomCreator& c() { return creator(); }

    // The creator from the lower wall, its first corner on the candidate at
    // the wall's left end.
    void fromWall()
    {
        room = addRectangle(0, 0, 4000, 3000);
        recalculateFloor();
        // Wall 2 is the lower one. Its centre line has y 3050, half a thickness below the room,
        // which is where the y values of the rows come from.
        auto made = RoomCreator::m_CreateFromWall(editor, room->m_walls[2], 2000, nullptr, false);
        // The creator has to be installed before the tap, because c() fetches it from the scene.
        InstallRoomCreator(editor, made);
        // Tapping exactly on the candidate's position, with the candidate passed along, leaves
        // nothing to snapping.
        c().m_OnFirstTap(editor, c().m_availableCorners[0]->m_position, c().m_availableCorners[0]);
    }
    // The creator from scratch: the default first wall from (2050, 50) to
    // (-50, 50), the room above it.
    void fromScratch() { StartRoomCreatorFromScratch(editor); }

    // A corner placed at the point as a drag of the dragger ends there.
    void place(const CMPoint& point)
    {
        // Both halves of a drag are needed, in this order: the corner is put at the point, and the
        // end of the gesture then makes it part of the outline.
        c().m_PlaceDraggedCorner(editor, point, mapping(), s_pt);
        c().m_EndGesture(editor);
    }
    // The order matters, as each point becomes the end of a wall from the corner before it.
    void placeAll(const std::vector<CMPoint>& points)
    {
        for (const CMPoint& point : points)
            place(point);
    }
    // Returns a reference so that a row can write to the corner after drawing. It needs at least
    // one real corner, as the index is not checked.
    CRCChosenCorner& lastReal() { return *c().m_chosenCorners[size_t(LastRealCornerIndex(c().m_chosenCorners))]; }
    CRCChosenCorner& firstReal() { return *c().m_chosenCorners[size_t(FirstRealCornerIndex(c().m_chosenCorners))]; }

    AutoCompleteResult check() { return c().m_preview->m_CheckAutoComplete(editor, c(), mapping(), floor.get(), s_pt); }
    AutoCompleteResult findOnly()
    {
        // Corners left in the preview while the outline was drawn would otherwise be taken for the
        // result of this search.
        c().m_preview->m_corners.clear();
        return c().m_preview->m_FindCompletion(c(), c().m_chosenCorners, s_pt);
    }
};

// Writes points without separators, as in (4000,6000)(4000,3100), so that a row can state its
// corners as one string and a failure shows them in readable form.
std::string Text(const std::vector<CMPoint>& points)
{
    std::string text;
    for (const CMPoint& p : points) {
        text += '(';
        text += std::to_string(p.m_x);
        text += ',';
        text += std::to_string(p.m_y);
        text += ')';
    }
    return text;
}

TEST(RoomCreatorCompletion, OneRowPerCase)
{
    struct Row {
        const char* name;
        std::function<void(CompletionScene&)> draw;
        // The full check, or only the completion search after a change the
        // drawing cannot make directly.
        bool fullCheck;
        // False with a text is an expected outcome too: the text then tells why the outline cannot
        // be finished.
        bool ok;
        std::string text;
        // Empty to leave the points unchecked; "-" for none.
        std::string newCorners;
        // Compared only in rows with the full check, as the search alone builds no outlines.
        bool preview;
        // The tick is offered with the preview (not from scratch with two
        // corners, where the default first wall is no start wall).
        bool tick = true;
    };
    const std::string whole = "Using the whole main wall";
    // The texts are put together from a stem and the rule that applied, so comparing the whole
    // string also checks which branch was taken.
    const std::string four = whole + ". Four or more corners";
    const std::string user = "User defined start of main wall. Three or more points";
    const std::vector<Row> rows = {
        {"one real corner", [](CompletionScene& s) { s.fromWall(); }, true, false, "Not enough real corners", "-",
         false},
        {"closed the right way round",
         [](CompletionScene& s) {
             s.fromScratch();
             // The first wall runs from (2050, 50) to (-50, 50). These corners go up, across and
             // back down to (2050, 50), the first corner, so nothing has to be added.
             s.placeAll({CMPoint(-50, -2950), CMPoint(2050, -2950), CMPoint(2050, 50)});
         },
         true, true, "Room already finished and is the right way round", "-", true},
        {"closed the wrong way round",
         [](CompletionScene& s) {
             s.fromScratch();
             s.placeAll({CMPoint(-50, -2950), CMPoint(2050, -2950), CMPoint(2050, 50)});
             // The outline stays the same and only the side taken as the inside changes.
             s.c().m_roomSideFlag = !s.c().m_roomSideFlag;
         },
         false, false, "Room already finished but wrong way round", "-", false},
        {"a unit short of the thickness from the first corner",
         [](CompletionScene& s) {
             s.fromScratch();
             s.placeAll({CMPoint(-50, -2950), CMPoint(3050, -2950), CMPoint(3050, 50)});
             // One unit less than the thickness counts as too close to the first corner; the next
             // row, at exactly the thickness, shows that the limit itself is allowed.
             s.lastReal().m_position = s.firstReal().m_position + CMPoint(0, -(s_pt - 1));
         },
         false, false, "Very close to finishing, but not quite snapped", "-", false},
        {"exactly the thickness from the first corner goes on to the cases",
         [](CompletionScene& s) {
             s.fromScratch();
             s.placeAll({CMPoint(-50, -2950), CMPoint(3050, -2950), CMPoint(3050, 50)});
             s.lastReal().m_position = s.firstReal().m_position + CMPoint(0, -s_pt);
         },
         false, true, four + ". Back on the main wall", "-", false},
        {"user defined start, two corners",
         [](CompletionScene& s) {
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050)});
             // The tap used an end of the start wall, so the row sets the flag itself after
             // drawing. It sends the search down the branch for a start defined by the user.
             s.firstReal().m_onStartWall = true;
         },
         false, true, "User defined start of main wall. Only two points, need one corner", "", false},
        {"user defined start, in line with the first wall",
         [](CompletionScene& s) {
             s.fromWall();
             // The first wall is the vertical one at x 0, from y 3050 to 6050; the last corner at
             // (0, 8050) lies on its line.
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050), CMPoint(3000, 8050), CMPoint(0, 8050)});
             s.firstReal().m_onStartWall = true;
         },
         false, true, user + ". In line with the first wall", "-", false},
        {"user defined start, in line with the first corner",
         [](CompletionScene& s) {
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050), CMPoint(-1000, 6050), CMPoint(-1000, 3050)});
             s.firstReal().m_onStartWall = true;
             // Puts the corner at exactly y 3050, level with the first corner, whatever placing it
             // made of the point.
             s.lastReal().m_position = CMPoint(-1000, 3050);
         },
         false, true, user + ". In line with the first corner", "-", false},
        {"user defined start, last wall not parallel to the first",
         [](CompletionScene& s) {
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050), CMPoint(3000, 5000)});
             s.firstReal().m_onStartWall = true;
         },
         false, true, user + ". Not parallel to main, add a corner to square off back to the start", "", false},
        {"user defined start, parallel, the defined wall within the start wall",
         [](CompletionScene& s) {
             s.fromWall();
             // The corners stay between x 0 and 3000, inside the start wall's 0 to 4000. The next
             // two rows go out to 5000, past its right end, and differ in where the last corner
             // stops, at 4500 or 2000.
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050), CMPoint(3000, 5000), CMPoint(2000, 5000)});
             s.firstReal().m_onStartWall = true;
         },
         false, true, user + ". Parallel to main. Defined is within main wall, use two walls, plus the main wall, to finish", "", false},
        {"user defined start, parallel, the defined wall beyond the start wall",
         [](CompletionScene& s) {
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(5000, 6050), CMPoint(5000, 5000), CMPoint(4500, 5000)});
             s.firstReal().m_onStartWall = true;
         },
         false, true, user + ". Parallel to main. The defined wall is NOT within the main wall. See FS#3406", "", false},
        {"user defined start, parallel, the defined wall beyond, ending within the first wall",
         [](CompletionScene& s) {
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(5000, 6050), CMPoint(5000, 5000), CMPoint(2000, 5000)});
             s.firstReal().m_onStartWall = true;
         },
         false, true, user + ". Parallel to main. The defined wall is NOT within the main wall. See FS#3429", "", false},
        {"two corners on the whole start wall",
         [](CompletionScene& s) {
             s.fromWall();
             // The drawn wall ends at y 6050. The added corners are on the inner faces, half a
             // thickness of 50 in: 6050 - 50 = 6000 at the top of the list and 3050 + 50 = 3100 at
             // the start wall, both at its right end, x 4000.
             s.place(CMPoint(0, 6050));
         },
         true, true, whole + ". Two corners, create two more", "(4000,6000)(4000,3100)", true},
        {"two corners from scratch",
         [](CompletionScene& s) { s.fromScratch(); }, true, true, whole + ". Two corners, create two more",
         "(0,-1000)(2000,-1000)", true, false},
        {"three corners, one closing corner",
         [](CompletionScene& s) {
             s.fromWall();
             // From (3000, 6050) the next wall can go straight back to the start wall, so one
             // corner is enough.
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050)});
         },
         true, true, whole + ". Add one new corner", "", true},
        {"three corners, the last wall leaving parallel to the start wall",
         [](CompletionScene& s) {
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050)});
             s.lastReal().m_wallVector = CMPoint(0, 1000);
             s.lastReal().m_wallVector = CMPoint(1000, 0);
         },
         false, true, whole + ". Potential is parallel to main, use two walls, plus the main wall, to finish", "",
         false},
        {"three corners closing on a collinear wall of the start wall's thickness",
         [](CompletionScene& s) {
             // The room beside has its lower wall on the same line. The last corner at x 6000 is
             // past the start wall's end at 4000, so the closing wall meets this neighbour
             // instead.
             s.addRectangle(4100, 0, 3000, 3000);
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(6000, 6050)});
         },
         false, true, whole + ". Add one new corner", "", false},
        {"three corners closing on a thicker collinear wall",
         [](CompletionScene& s) {
             const auto beside = s.addRectangle(4100, 0, 3000, 3000);
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(6000, 6050)});
             // The thickness is changed after drawing, so this row has the same corners as the one
             // before and only the wall met at the end differs.
             beside->m_walls[2]->m_sections[0]->m_SetCustomThickness(2 * s_pt);
         },
         false, false, whole + ". Don't support ending on multiple thicknesses yet", "-", false},
        {"four corners from scratch in line with the first wall",
         [](CompletionScene& s) {
             s.fromScratch();
             // The last corner is back at y 50, the line of the first wall, but 1000 to the right
             // of its end at 2050. The gap can be closed in a straight line without a new corner.
             s.placeAll({CMPoint(-50, -2950), CMPoint(3050, -2950), CMPoint(3050, 50)});
         },
         true, true, four + ". In line with first wall", "-", true},
        {"four corners back on the start wall",
         [](CompletionScene& s) {
             s.fromWall();
             // The corner lies on the start wall's line, y 3050, though beyond its right end at
             // 4000; the line is what counts here.
             s.placeAll({CMPoint(0, 6050), CMPoint(5000, 6050), CMPoint(5000, 3050)});
         },
         true, true, four + ". Back on the main wall", "-", true},
        {"four corners from scratch, parallel: halfway back",
         [](CompletionScene& s) {
             s.fromScratch();
             // The added corners lie half way between y -2950 and the first wall at 50, which is
             // -1450. Their x values are 1050 and 2050 less half a thickness: 1000 and 2000.
             s.placeAll({CMPoint(-50, -2950), CMPoint(1050, -2950)});
         },
         true, true, four + ". Not back on the main wall. Potential is parallel to main, add two corners",
         "(1000,-1450)(2000,-1450)", true},
        {"four corners from a wall, parallel: back along the start wall",
         [](CompletionScene& s) {
             s.fromWall();
             // With a start wall to return to, the new wall runs on to that wall's right end at x
             // 4000, on the inner face at 4550 + 50 = 4600, and then goes back to 3100.
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050), CMPoint(3000, 4550)});
         },
         true, true, four + ". Not back on the main wall. Potential is parallel to main, add two corners",
         "(4000,4600)(4000,3100)", true},
        {"four corners from a wall, parallel, another thickness",
         [](CompletionScene& s) {
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050), CMPoint(3000, 4550)});
             s.lastReal().m_thickness = 2 * s_pt;
         },
         false, false,
         four + ". Not back on the main wall. Don't support ending on multiple thicknesses yet", "-", false},
        {"five corners joining the start wall",
         [](CompletionScene& s) {
             s.fromWall();
             // The last wall runs level to x 2000, so the next one can come down onto the start
             // wall there. Its inner face is at 2000 - 50 = 1950.
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050), CMPoint(3000, 4550), CMPoint(2000, 4550)});
         },
         true, true, four + ". Not back on the main wall. Potential joins up with main, add one corner",
         "(1950,3100)", true},
        {"five corners meeting the start wall's line beyond it",
         [](CompletionScene& s) {
             s.fromWall();
             s.placeAll({CMPoint(0, 6050), CMPoint(3000, 6050), CMPoint(3000, 4550), CMPoint(2000, 4550)});
             // The last wall now meets the start wall's line 4200 along it.
             s.lastReal().m_position = CMPoint(4200, 4550);
         },
         false, false, four + ". Not back on the main wall. Potential doesn't join up, can't create", "-", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, since drawing and the flags that rows set would carry over.
        CompletionScene scene;
        row.draw(scene);
        const AutoCompleteResult result = row.fullCheck ? scene.check() : scene.findOnly();
        EXPECT_EQ(result.ok, row.ok);
        EXPECT_EQ(result.text, row.text);
        const RoomCreatorPreview& preview = *scene.c().m_preview;
        // The three forms of the expected corners: a dash wants none, a list wants exactly those
        // in that order, and an empty string still wants at least one without saying where.
        if (row.newCorners == "-")
            EXPECT_TRUE(preview.m_corners.empty()) << Text(preview.m_corners);
        else if (!row.newCorners.empty())
            EXPECT_EQ(Text(preview.m_corners), row.newCorners);
        else
            EXPECT_FALSE(preview.m_corners.empty());
        if (row.fullCheck) {
            EXPECT_EQ(!preview.m_wallOutlines.empty(), row.preview);
            // The tick depends on the creator as well as on the preview, so it is worked out from
            // both: two real corners or more, and a creator that can complete the room.
            const bool tick = CountRealCorners(scene.c().m_chosenCorners) >= 2 && scene.c().m_CanAutoComplete();
            EXPECT_EQ(tick, row.preview && row.tick);
        }
    }
}

} // namespace

namespace {

// The edge from the last point back to the first is implied, so a row need not repeat its first
// point.
CMPolygon Outline(const std::vector<CMPoint>& points) { return CMPolygon(points); }

// The two checks are independent and return an empty string when they find nothing. The square
// inside the room crosses no wall, so only the second check finds it, while the one across the
// lower wall is found by both.
TEST(RoomCreatorValidation, OutlinesAgainstThemselvesAndTheFloor)
{
    RoomCreatorFixture f;
    f.addRectangle(0, 0, 4000, 3000);
    f.recalculateFloor();
    struct Row {
        const char* name;
        std::vector<CMPoint> outline;
        std::string crossings;
        // Two corners of the square across the wall, at y 2500, are above the room's lower edge at
        // 3000, which is enough for this text.
        std::string inside;
    } rows[] = {
        {"a square below the room", {{0, 3200}, {2000, 3200}, {2000, 5000}, {0, 5000}}, "", ""},
        {"closed by hand: the closing corner repeats the first",
         {{0, 3200}, {2000, 3200}, {2000, 5000}, {0, 5000}, {0, 3200}}, "", ""},
        // Edge 0 runs from the first point to the second, and so on.
        {"a bow tie whose edges 0 and 2 cross", {{0, 3200}, {2000, 5000}, {2000, 3200}, {0, 5000}}, "Walls cross over",
         ""},
        {"a bow tie whose edges 1 and 3 cross", {{0, 3200}, {2000, 3200}, {0, 5000}, {2000, 5000}}, "Walls cross over",
         ""},
        {"a square across the room's lower wall", {{1000, 2500}, {2000, 2500}, {2000, 5000}, {1000, 5000}},
         "Walls intersect ones in existing rooms", "New corners are within existing rooms"},
        {"a square inside the room", {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}, "",
         "New corners are within existing rooms"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CheckOutlineCrossings(f.floor.get(), Outline(row.outline)), row.crossings);
        EXPECT_EQ(CheckCornersInsideRooms(f.floor.get(), Outline(row.outline)), row.inside);
    }
}

TEST(RoomCreatorValidation, TheWrongWayRoundAndWallsTooThickToAttachTo)
{
    struct Row {
        const char* name;
        bool flipSide;
        // 0 leaves the wall's thickness alone. The last two rows show the limit: 1000 is still
        // accepted and 1001 is not.
        int32_t exteriorThickness;
        std::string problem;
    } rows[] = {
        {"acceptable", false, 0, ""},
        {"the wrong way round", true, 0, "Wrong way round"},
        {"attaching to a wall 1000 thick", false, 1000, ""},
        {"attaching to a wall 1001 thick", false, 1001, "Attaching to too-thick wall"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CompletionScene s;
        s.fromWall();
        s.place(CMPoint(0, 6050));
        // Fills the preview with a completion that is accepted. The changes below come after it,
        // so that m_Validate alone has to notice them.
        ASSERT_TRUE(s.check().ok);
        if (row.flipSide)
            s.c().m_roomSideFlag = !s.c().m_roomSideFlag;
        if (row.exteriorThickness > 0) {
            // The corner before the automatic one lies against the room's
            // right wall (exterior: no room beyond it), along it.
            const auto wall = s.room->m_walls[1];
            wall->m_sections[0]->m_SetCustomThickness(row.exteriorThickness);
            ASSERT_TRUE(wall->m_sections[0]->m_IsExterior());
            // Two from the end, because the last entry is the automatic one.
            CRCChosenCorner& q = *s.c().m_chosenCorners[s.c().m_chosenCorners.size() - 2];
            // Half way along the right wall, which has x 4000 and runs from y 0 to 3000. The
            // vector set below points along it, so the corner's wall lies against that wall and
            // not across it.
            q.m_pointerPosition = CMPoint(4000, 1500);
            q.m_position = CMPoint(4000, 1500);
            q.m_wallVector = CMPoint(0, 1000);
        }
        EXPECT_EQ(s.c().m_preview->m_Validate(s.c(), s.mapping(), s.floor.get(), s_pt), row.problem);
    }
}

TEST(RoomCreatorPreview, ATickAtTheCentreOfTheWouldBeRoomAndKeptAfterAFailedCheck)
{
    CompletionScene s;
    s.fromWall();
    s.place(CMPoint(0, 6050));
    ASSERT_TRUE(s.check().ok);
    const RoomCreatorPreview& preview = *s.c().m_preview;
    // The room from (50, 3100) to (4000, 6000): its middle.
    EXPECT_EQ(preview.m_tickPosition, CMPoint(2025, 4550));
    ASSERT_TRUE(preview.m_tick);
    const CMPoint device = s.mapping().m_PlanToScreen(preview.m_tickPosition);
    // The tick has a fixed size of 32 px around the centre on the screen, whatever the scale.
    EXPECT_EQ(preview.m_tick->m_rect, CMRect(device.m_x - 16, device.m_y - 16, device.m_x + 16, device.m_y + 16));
    EXPECT_EQ(preview.m_tick->m_creator, &s.c());
    // One outline per closing wall, each four points from the wall's inner
    // face outwards by the thickness.
    ASSERT_EQ(preview.m_wallOutlines.size(), 3u);
    for (const CMPolygon& outline : preview.m_wallOutlines)
        EXPECT_EQ(outline.m_GetCount(), 4u);

    // Keeps the pointer so that the comparison below shows the very same tick, not one made again
    // at the same place.
    const auto tick = preview.m_tick;
    s.c().m_roomSideFlag = !s.c().m_roomSideFlag;
    // A failed check clears the outlines but touches neither the tick nor its position, so the
    // presence of a tick alone does not mean that the room can be completed.
    EXPECT_FALSE(s.check().ok);
    EXPECT_TRUE(preview.m_wallOutlines.empty());
    EXPECT_EQ(preview.m_tick, tick);
    EXPECT_EQ(preview.m_tickPosition, CMPoint(2025, 4550));
}

TEST(RoomCreatorPreview, ATickOnARingWithoutAreaTakesItsFirstPoint)
{
    CompletionScene s;
    s.fromWall();
    s.place(CMPoint(0, 6050));
    // A preview of its own, without added corners or a tick from the drawing above, so the ring
    // consists of the real corners only.
    RoomCreatorPreview preview;
    // All points on one line: no area; not their mean but the first.
    RoomCreator& c = s.c();
    int32_t x = 700;
    // The two real corners get the inner points (700, 900) and (1700, 900). Their mean would be
    // (1200, 900), which keeps it apart from the first point that is expected.
    for (const auto& corner : c.m_chosenCorners)
        if (!corner->m_isAutomatic) {
            corner->m_innerPoint = CMPoint(x, 900);
            x += 1000;
        }
    preview.m_BuildPreview(c, s.mapping(), c.m_chosenCorners, s_pt);
    EXPECT_EQ(preview.m_tickPosition, CMPoint(700, 900));
}

} // namespace
