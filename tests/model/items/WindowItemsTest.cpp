// Window items: their kinds, texts, JSON, EPC object and export attributes,
// bay corners, walls, extents and areas, and their drawings.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "OpeningTestSupport.h"
#include "model/RoomDescriptionCounts.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "tests/support/GermanLocale.h"

using namespace openingtest;
using nlohmann::json;

namespace {

// A factory whose walls are plain extra walls.
class ExtraWallFactory : public itemtest::WallItemsOnlyFactory {
public:
    // Each call makes a new wall with shared ownership. The bay tests hand this factory to
    // m_CreateAttachedWalls.
    std::shared_ptr<CExtraWall> m_CreateWall(const std::shared_ptr<CRoom>& room) override
    {
        return std::make_shared<CExtraWall>(room);
    }
};

// The points run together in one string, so a single comparison covers their number, order and
// coordinates. An empty list gives an empty string.
std::string Points(const std::vector<CMPoint>& points)
{
    std::string text;
    for (const CMPoint& point : points)
        text += tarvex_test::P(point);
    return text;
}

} // namespace

TEST(WindowKinds, TableOfKinds)
{
    OpeningRoom f;
    // The order of the rows matters: after the loop, row 0 is cast to the normal kind without a
    // runtime check, and row 4 is taken as the skylight.
    struct Case {
        std::shared_ptr<CRoomItemWindow> window;
        int32_t subType, kind, defaultWidth;
        bool bay, wide, aspect;
    } cases[] = {
        {f.Add<CRoomItemWindowNormal>(0, 2000, 1000), 0, 42, 1000, false, true, true},
        {f.Add<CRoomItemWindowSquareBay>(0, 2000, 1000), 1, 44, 2000, true, true, true},
        {f.Add<CRoomItemWindowAngledBay>(0, 2000, 1000), 2, 40, 2000, true, true, true},
        {f.Add<CRoomItemWindowBow>(0, 2000, 1000), 3, 41, 2000, true, true, true},
        {f.Add<CRoomItemWindowSkylight>(0, 2000, 1000), 4, 43, 1000, false, false, false},
    };
    for (const Case& c : cases) {
        CRoomItemWindow& window = *c.window;
        SCOPED_TRACE(c.subType);
        EXPECT_EQ(window.m_subType, c.subType);
        EXPECT_EQ(window.m_GetItemType(), c.kind);
        EXPECT_EQ(window.m_GetItemTypeCode(), 0);
        EXPECT_EQ(window.m_GetDefaultWidth(), c.defaultWidth);
        EXPECT_EQ(window.m_IsBayWindow(), c.bay);
        EXPECT_EQ(window.m_IsWideOpening(), c.wide);
        EXPECT_EQ(window.m_IsWallOpening(), c.wide);
        EXPECT_EQ(window.m_HasAspect() != 0, c.aspect);
        EXPECT_EQ(window.m_AsNormalWindow() != nullptr, c.subType == 0);
        EXPECT_EQ(window.m_draftProofing, 1);
        EXPECT_EQ(Points(window.m_corners), "(0,0)(0,0)(0,0)(0,0)");
        // 1000 is expected for the bays as well, although their m_GetDefaultWidth is 2000. The
        // depth of -1 means that none is set; it does not enter the area, which uses 600 instead:
        // 1000 * 600 = 600000.
        window.m_SetDefaultSize();
        EXPECT_EQ(window.m_size, 1000);
        EXPECT_EQ(window.m_depth, -1);
        EXPECT_EQ(window.m_GetOpeningArea(), int64_t(1000) * 600);
    }
    auto normal = std::static_pointer_cast<CRoomItemWindowNormal>(cases[0].window);
    // On a window that has not been drawn, the own measures lie 10 to either side of its position
    // 2000, not half its size away.
    EXPECT_EQ(normal->m_GetOwnMeasureLeft(), 1990);
    EXPECT_EQ(normal->m_GetOwnMeasureRight(), 2010);
    auto skylight = cases[4].window;
    // A skylight takes its height from the depth. Its aspect text is empty, in line with
    // m_HasAspect being 0 for this kind.
    skylight->m_depth = 700;
    EXPECT_EQ(skylight->m_GetActualHeight(), 700);
    EXPECT_EQ(skylight->m_GetAspectText(), "");
}

TEST(WindowTexts, CodesAndVersions)
{
    // The two columns are the texts just below and exactly at version 2025052600. Only codes 7 and
    // 8 differ: both read "Secondary" before it and are told apart from it on. Codes without a
    // text give an empty string, not a default.
    struct Glazing {
        int32_t glazed;
        const char* before;
        const char* from;
    } glazing[] = {{0, "", ""},           {1, "None", "None"},     {2, "", ""},
                   {4, "Single", "Single"}, {5, "Double", "Double"}, {6, "Triple", "Triple"},
                   {7, "Secondary", "SecondaryNormal"}, {8, "Secondary", "SecondaryLow"}, {9, "", ""}};
    for (const Glazing& g : glazing) {
        EXPECT_EQ(CRoomItemWindow::WindowGlazingText(g.glazed, 2025052599), g.before);
        EXPECT_EQ(CRoomItemWindow::WindowGlazingText(g.glazed, 2025052600), g.from);
    }
    // Codes outside the known range fall back to a fixed text, and each list has its own: "Any
    // period" for ages, "Unknown" for frames and "None" for shutters.
    EXPECT_EQ(WindowAgeBandText(5), "Scotland - 2003 or later");
    EXPECT_EQ(WindowAgeBandText(9), "Northern Ireland - 2022 or later");
    EXPECT_EQ(WindowAgeBandText(0), "Any period");
    EXPECT_EQ(WindowAgeBandText(12), "Any period");
    EXPECT_EQ(WindowFrameTypeText(1), "PVCu");
    EXPECT_EQ(WindowFrameTypeText(3), "Metal");
    EXPECT_EQ(WindowFrameTypeText(-1), "Unknown");
    EXPECT_EQ(WindowShutterTypeText(2), "Uninsulated");
    EXPECT_EQ(WindowShutterTypeText(7), "None");
}

TEST(WindowTexts, CompassPointsAndAspects)
{
    OpeningRoom f;
    auto window = f.Add<CRoomItemWindowNormal>(0, 2000, 1000);
    // The cast is unchecked and relies on OpeningRoom building its walls as AngledWall, whose
    // m_fixedAngle sets the direction directly.
    auto& wall = static_cast<itemtest::AngledWall&>(*f.Wall(0));
    const double pi = std::numbers::pi;
    // The compass point comes from direction minus north, wrapped to a full turn: pi - pi/2 = pi/2
    // is "E", and -pi/2 - pi wraps to pi/2 as well. Each of the eight points covers pi/4 centred
    // on itself, so "N" changes to "NE" at pi/8, which the two rows 1e-6 to either side pin down.
    // The aspect ignores north, and the diagonal 5*pi/4 counts as side.
    struct Case {
        double direction, north;
        const char* point;
        const char* aspect;
    } cases[] = {
        {0.0, 0.0, "N", "to rear"},
        {pi / 2, 0.0, "E", "to side"},
        {pi, pi / 2, "E", "to front"},
        {2 * pi - 1e-6, 0.0, "N", "to rear"},
        {pi / 8 - 1e-6, 0.0, "N", "to rear"},
        {pi / 8 + 1e-6, 0.0, "NE", "to rear"},
        {5 * pi / 4, 0.0, "SW", "to side"},
        {-pi / 2, pi, "E", "to side"},
    };
    for (const Case& c : cases) {
        // Both texts are worked out from the wall's angle at the time of the call, so one window
        // serves all rows.
        wall.m_fixedAngle = c.direction;
        EXPECT_EQ(window->m_GetCompassPoint(c.north), c.point) << c.direction << " " << c.north;
        EXPECT_EQ(window->m_GetAspectText(), c.aspect) << c.direction;
    }
    // A north angle that is not a number still names a point.
    EXPECT_FALSE(window->m_GetCompassPoint(std::nan("")).empty());
}

TEST(WindowJson, NewWindowAndOlderGlazing)
{
    OpeningRoom f;
    auto window = f.Add<CRoomItemWindowNormal>(0, 2000, 1000);
    const json written = window->m_WriteJson();
    EXPECT_EQ(written["itemType"], 0);
    EXPECT_EQ(written["roomItemWindow"], json::parse(R"({"glazed":0,"glazingDepth":0,"glazing":0,"shutterType":0,
        "frameType":0,"age":0,"corners":[{"cx":0,"cy":0},{"cx":0,"cy":0},{"cx":0,"cy":0},{"cx":0,"cy":0}]})"));
    // An older object has "glazing" and no "glazed": its 2 is read as 5, and a value with no
    // counterpart, such as 7, gives 0. Where both are present, "glazed" wins. Corner lists are
    // filled up to four entries, but a longer list keeps its length.
    struct Case {
        const char* object;
        int32_t glazed;
        std::size_t corners;
    } cases[] = {
        {R"({"glazing":2})", 5, 4},
        {R"({"glazing":7})", 0, 4},
        {R"({"glazing":4,"glazed":8})", 8, 4},
        {R"({"glazed":6,"corners":[]})", 6, 4},
        {R"({"glazed":6,"corners":[{"cx":5,"cy":6}]})", 6, 4},
        {R"({"glazed":6,"corners":[{},{},{},{},{"cx":1}]})", 6, 5},
    };
    for (const Case& c : cases) {
        auto read = f.Add<CRoomItemWindowSquareBay>(0, 2000, 1000);
        json object = written;
        // The whole object is replaced, so keys absent from the row are really absent when it is
        // read.
        object["roomItemWindow"] = json::parse(c.object);
        read->m_ReadJson(nullptr, object);
        EXPECT_EQ(read->m_glazed, c.glazed) << c.object;
        EXPECT_EQ(read->m_corners.size(), c.corners) << c.object;
        // Short corner lists are padded, so the bay outline and its walls
        // never read past the end.
        read->m_GetBayOutline();
        // No walls were created for this window, so there is nothing to update and the result is
        // false.
        EXPECT_FALSE(read->m_UpdateAttachedWalls());
    }
    for (const char* wrong : {R"({"roomItemWindow":{"corners":{}}})", R"({"roomItemWindow":{"corners":[1]}})",
                              R"({"roomItemWindow":{"age":"old"}})", R"({"roomItemWindow":7})"}) {
        json bad = written;
        // Unlike the replacement above, a merge patch keeps the other keys, so the one wrong value
        // is what makes the read throw. An empty object patched over the corners array replaces
        // that array.
        bad.merge_patch(json::parse(wrong));
        EXPECT_THROW(window->m_ReadJson(nullptr, bad), json::exception) << wrong;
    }
}

TEST(WindowJson, RoundTripOfEveryKindDrawnAndNot)
{
    OpeningRoom f;
    // The numbers match m_subType, with the skylight as the default branch. Both windows of a
    // round trip must come from the same kind.
    auto make = [&f](int32_t kind) -> std::shared_ptr<CRoomItemWindow> {
        switch (kind) {
        case 0:
            return f.Add<CRoomItemWindowNormal>(0, 2000, 1200);
        case 1:
            return f.Add<CRoomItemWindowSquareBay>(0, 2000, 1200);
        case 2:
            return f.Add<CRoomItemWindowAngledBay>(0, 2000, 1200);
        case 3:
            return f.Add<CRoomItemWindowBow>(0, 2000, 1200);
        default:
            return f.Add<CRoomItemWindowSkylight>(0, 2000, 1200);
        }
    };
    for (int32_t kind = 0; kind <= 4; ++kind) {
        for (bool drawn : {false, true}) {
            SCOPED_TRACE(kind);
            auto window = make(kind);
            window->m_depth = 700;
            window->m_glazed = 6;
            window->m_age = 3;
            window->m_frameType = 2;
            if (drawn) {
                // Both passes run in plan order, because a drawing changes fields of the window
                // that are then written out.
                f.Draw(*window, false);
                f.Draw(*window, true);
            }
            const json written = window->m_WriteJson();
            auto fresh = make(kind);
            fresh->m_ReadJson(nullptr, written);
            // The diff of equal documents is an empty array. When they differ, the failure message
            // lists the paths that changed.
            EXPECT_EQ(json::diff(written, fresh->m_WriteJson()), json::array()) << drawn;
            // Bays keep the corners of their last drawing.
            if (drawn && window->m_IsBayWindow()) {
                // A new window has corners of zero, so this makes sure that the round trip above
                // compared real coordinates.
                EXPECT_NE(written["roomItemWindow"]["corners"][1]["cy"], 0);
            }
        }
    }
}

TEST(WindowEpc, ObjectAndExportAttributes)
{
    // There is no skip here: the expected texts are the same whether or not the German locale
    // could be activated.
    tarvex_test::GermanLocale locale;
    OpeningRoom f;
    auto window = f.Add<CRoomItemWindowNormal>(0, 2000, 1000);
    window->m_glazed = 7;
    window->m_glazedSecond = 2;
    window->m_age = 5;
    window->m_frameType = 1;
    window->m_shutterType = 1;
    window->m_draftProofing = 2;
    const auto [name, object] = window->m_GetEpcJson();
    EXPECT_EQ(name, "window");
    // The comparison is exact, so it also proves that no "orientation" is written while the plan
    // has no compass. The age stays a number here, whereas the export attributes below carry its
    // text.
    EXPECT_EQ(object, json::parse(R"({"age":5,"aspect":"to rear","draftProofing":"No","frameType":"PVCu",
        "insulation":"","glazingType":"SecondaryNormal","glazingDepth":"2","shutterType":"Insulated"})"));
    // With a compass the orientation follows the plan's north.
    f.plan->m_compass = f.Add<CRoomItemWindowSkylight>(1, 100, 100);
    f.plan->m_radNorth = std::numbers::pi / 2;
    // The wall's direction is 0, so 0 - pi/2 wraps to three quarters of a turn, which is west.
    EXPECT_EQ(window->m_GetEpcJson().second["orientation"], "W");

    const std::map<int32_t, int32_t> numbers = {{window->m_id, 12}};
    // Below version 2025052600 the result is null rather than an object with fewer keys.
    EXPECT_TRUE(window->m_GetExportAttributes(2025052599, numbers).is_null());
    EXPECT_EQ(window->m_GetExportAttributes(2025052600, numbers),
              json::parse(R"({"age":"Scotland - 2003 or later","frameType":"PVCu","shutterType":"Insulated",
                              "windowIndex":"12"})"));
    // A window whose id is not in the map gets the index "0" in the export, but an empty text from
    // m_GetTextForId.
    EXPECT_EQ(window->m_GetExportAttributes(2026000000, {})["windowIndex"], "0");
    EXPECT_EQ(window->m_GetTextForId(numbers), "W12: ");
    EXPECT_EQ(window->m_GetTextForId({}), "");
}

TEST(WindowDescription, CountsWindowsByMarkedContents)
{
    OpeningRoom f;
    auto window = f.Add<CRoomItemWindowNormal>(0, 2000, 1000);
    // One counts object is passed to three calls, so the expected numbers are totals over an
    // unmarked window and two marked ones.
    RoomDescriptionCounts counts;
    window->m_AddToDescriptionCounts(counts);
    window->m_contentsMarked = "{Window!Glazing!Triple}{Window!Material!PVCu}";
    window->m_AddToDescriptionCounts(counts);
    window->m_contentsMarked = "{Window!Glazing!Glazed}{Window!Glazing!Double}{Window!Material!PVCu}";
    window->m_AddToDescriptionCounts(counts);
    EXPECT_EQ(counts.m_windows, 3);
    // The second window has the Triple and PVCu marks but no Glazed mark, and neither is counted.
    // The third has Glazed, so its Double and PVCu marks count, which leaves one PVCu window
    // although two carry that mark.
    EXPECT_EQ(counts.m_tripleGlazedWindows, 0);
    EXPECT_EQ(counts.m_doubleGlazedWindows, 1);
    EXPECT_EQ(counts.m_pvcuWindows, 1);
}

TEST(WindowBays, CornersWallsExtentAndArea)
{
    OpeningRoom f;
    ExtraWallFactory factory;
    auto square = f.Add<CRoomItemWindowSquareBay>(0, 1500, 2000);
    // Position 1500 and size 2000 span 500 to 2500. The corners lie 100 inside each end, at 600
    // and 2400, and the depth of 600 projects 500.
    square->m_depth = 600;
    ASSERT_TRUE(square->m_CreateAttachedWalls(&f.context, factory));
    EXPECT_EQ(Points(square->m_corners), "(600,0)(600,-500)(2400,-500)(2400,0)");
    // This must stop the test on failure, since the walls are read by index below.
    ASSERT_EQ(f.room->m_extraWalls.size(), 3u);
    EXPECT_EQ(f.room->m_extraWalls[1]->m_GetRealSize(), 1800);
    // Walls of 500, 1800 and 500 on a bay 2000 wide.
    EXPECT_EQ(square->m_GetAddedWallLength(), 800);
    // Only the amount is checked, because the sign of the area is left open.
    EXPECT_EQ(std::llabs(square->m_GetAddedFloorArea()), int64_t(1800) * 500);
    const CMPolygon outline = square->m_GetBayOutline();
    EXPECT_EQ(outline.m_GetBoundingRect().m_Width(), 1800);

    // Moving the bay moves its walls.
    square->m_onSide = 2500;
    // The corners have to be updated first, as the walls take their places from them. With the
    // centre at 2500 the bay starts at 1500, and the first wall 100 further in, at 1600.
    square->m_UpdateBayCorners(&f.context);
    EXPECT_TRUE(square->m_UpdateAttachedWalls());
    EXPECT_EQ(f.room->m_extraWalls[0]->m_start.m_x, 1600);

    // A bay without walls reports minus its size and no area.
    auto angled = f.Add<CRoomItemWindowAngledBay>(0, 1500, 800);
    EXPECT_EQ(angled->m_GetAddedWallLength(), -800);
    EXPECT_EQ(angled->m_GetAddedFloorArea(), 0);
    // The slanted sides move in by the projection from both ends: 1000 + 437 = 1437 and 2000 - 437
    // = 1563. The front lies 30 further out than the projection, at -467.
    angled->m_depth = 1000;
    angled->m_UpdateBayCorners(&f.context);
    // 800 is laid out 1000 wide; a depth of 1000 projects 437.
    EXPECT_EQ(Points(angled->m_corners), "(1000,0)(1437,-467)(1563,-467)(2000,0)");
}

TEST(WindowBays, BowExtentAndArea)
{
    OpeningRoom f;
    ExtraWallFactory factory;
    auto bow = f.Add<CRoomItemWindowBow>(0, 2000, 1200);
    bow->m_depth = 900;
    // The depth of 900 is limited to half the width, 1200 / 2 = 600, which makes the bow a half
    // circle.
    EXPECT_EQ(Tarvex::LayoutWindowBow(2000, 1200, 900, 200, 200).m_projection, 600);
    // Half a circle of radius 600 adds pi * 600 - 1200.
    EXPECT_EQ(bow->m_GetAddedWallLength(), static_cast<int32_t>(2 * 600 * (std::numbers::pi / 2)) - 1200);
    // The limit is now 150, so the arc is pi * 150 = 471 after truncation, and 471 - 300 = 171. No
    // walls exist yet, so unlike the angled bay the bow gets its length from its shape and not
    // from attached walls.
    bow->m_size = 300;
    bow->m_depth = 100000;
    // A deep narrow bow is a half circle of its width.
    EXPECT_EQ(bow->m_GetAddedWallLength(), 171);
    bow->m_size = 2000;
    bow->m_depth = 500;
    ASSERT_TRUE(bow->m_CreateAttachedWalls(&f.context, factory));
    // The area is only bounded, not fixed: it must not be zero and must stay below a rectangle of
    // 2000 by 1000. The sign is left open here as well.
    const int64_t area = bow->m_GetAddedFloorArea();
    EXPECT_GT(std::llabs(area), 0);
    EXPECT_LT(std::llabs(area), int64_t(2000) * 1000);
}

TEST(WindowDrawing, RecordsOfEachKindInBothPasses)
{
    OpeningRoom f;
    auto normal = f.Add<CRoomItemWindowNormal>(0, 1000, 1200);
    normal->m_glazed = 5;
    // A straight wall 200 thick with E 200: the frame against the wall's
    // middle, jambs at both ends, and in the second pass a dotted white box
    // with the label a quarter of the wall out. (The records are offsets
    // from the window's point on the wall line, which is the wall's room
    // face: item-local y as it stands.)
    EXPECT_EQ(f.Draw(*normal, false),
              (std::vector<std::string>{"pen 0", "fill 16777215",
                                        "polygon (-600,-233) (600,-233) (600,0) (-600,0)",
                                        "rect (-600,-180,-520,-100)", "rect (520,-180,600,-100)",
                                        "polygon (-520,-180) (520,-180) (520,-100) (-520,-100)",
                                        "line (-520,-140)-(520,-140)"}));
    // The first pass has stored these measures: the left end is 1000 - 1200 / 2 = 400, and the
    // depth stays -1 because none was set.
    EXPECT_EQ(normal->m_measureLeft, 400);
    EXPECT_EQ(normal->m_measureSize, 1200);
    EXPECT_EQ(normal->m_measureDepth, -1);
    EXPECT_EQ(f.Draw(*normal, true), (std::vector<std::string>{"pen 0 style 2", "fill 16777215",
                                                               "rect (-600,-233,600,0)",
                                                               "text \"Dbl\" at (0,-166) h 142"}));

    auto skylight = f.Add<CRoomItemWindowSkylight>(0, 3000, 1000);
    skylight->m_depth = 700;
    // The skylight lies on the positive side of the wall line, from 0 to its depth of 700, while
    // the window above extends to the negative side. The last record puts the plain pen back after
    // the styled one.
    EXPECT_EQ(f.Draw(*skylight, false),
              (std::vector<std::string>{"pen 0 style 1", "fill off 16777215", "rect (-500,0,500,700)", "pen 0"}));

    // The bays draw their wall gap and fills in the marker colours the
    // plan painter shows white, and keep the corners and projection of the
    // drawing.
    auto square = f.Add<CRoomItemWindowSquareBay>(0, 2500, 2000);
    square->m_depth = 600;
    auto records = f.Draw(*square, false);
    EXPECT_EQ(records[0], "pen 65536");
    EXPECT_EQ(records[1], "fill 65536");
    EXPECT_EQ(Count(records, "rect"), 8);
    EXPECT_EQ(Count(records, "line"), 3);
    EXPECT_EQ(Points(square->m_corners), "(1600,0)(1600,-500)(3400,-500)(3400,0)");
    // As in the layout without drawing, a depth of 600 projects 500.
    EXPECT_EQ(square->m_measureDepth, 500);
    f.Draw(*square, true);
    // The second pass is run for its effect on the projection, and its records are not looked at.
    // The integer division happens last: 600 + 400 / 3 = 733.
    EXPECT_EQ(square->m_GetBayProjection(), 600 + 2 * 200 / 3);

    auto angled = f.Add<CRoomItemWindowAngledBay>(2, 2000, 2000);
    angled->m_depth = 500;
    angled->m_special = 2;
    records = f.Draw(*angled, false);
    EXPECT_EQ(records[0], "pen 458752");
    EXPECT_EQ(Count(records, "pen 65536"), 1);
    EXPECT_EQ(Count(records, "pen 0 style 1"), 1); // the dashed line across the opening
    EXPECT_EQ(Count(records, "line"), 13 + 1);
    // The measured depth includes the extra 30 of the angled front: 500 + 30.
    EXPECT_EQ(angled->m_measureDepth, 530);

    auto bow = f.Add<CRoomItemWindowBow>(3, 2000, 2000);
    bow->m_depth = 500;
    records = f.Draw(*bow, false);
    EXPECT_EQ(records[0], "pen 65536 style 3 width 1");
    EXPECT_EQ(Count(records, "arc"), 2);
    // Half the width is 1000, so the depth of 500 is not limited and is kept as it is.
    EXPECT_EQ(bow->m_measureDepth, 500);
    f.Draw(*bow, true);
    // After the second pass the projection also includes 200 on top of the depth, giving 700.
    EXPECT_EQ(bow->m_GetBayProjection(), 200 + 500);
}
