// What the segments of normal stairs draw, per pass, layout kind and floor,
// on a recording surface.

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StairsTestSupport.h"
#include "tests/support/RecordingDrawing.h"

using namespace stairstest;

namespace {

// Compares what stairs segments draw with lists of expected calls, one pass at a time, on a
// surface that records calls as text. Each recorded call is cut down to its kind, point count,
// colour and width, so the tests check what is drawn and in which order, but not where. The
// fixture sets the breaks and rebuilds the item, which decides whether a segment is visible,
// broken or hidden on a floor. The last test checks that drawing the whole item equals the single
// passes put together.
const std::string kWhite = "16777215";
const std::string kGrey = "12632256";

// A call without its coordinates: "fill <points> <colour>", "outline
// <points> <colour> <width>" or "line <colour> <width>".
std::string Summary(const std::string& call)
{
    // The patterns must match the whole call. A call with another dash style or of another kind
    // falls through and is returned in full after "other: ", so it fails the comparison and shows
    // its text.
    std::smatch match;
    static const std::regex fill(R"(fillPolygon (\d+) colour (\d+))");
    static const std::regex outline(R"(drawPolygon (\d+) colour (\d+) dash 0 width (\S+))");
    static const std::regex line(R"(line \S+ colour (\d+) dash 0 width (\S+))");
    if (std::regex_match(call, match, fill))
        return "fill " + match[1].str() + " " + match[2].str();
    if (std::regex_match(call, match, outline))
        return "outline " + match[1].str() + " " + match[2].str() + " " + match[3].str();
    if (std::regex_match(call, match, line))
        return "line " + match[1].str() + " " + match[2].str();
    return "other: " + call;
}

std::vector<std::string> Summaries(const tarvex_test::RecordingDrawing& drawing)
{
    std::vector<std::string> out;
    for (const std::string& call : drawing.calls)
        out.push_back(Summary(call));
    return out;
}

// The calls of one segment's layout for one pass; a device pixel is 2 plan
// units.
std::vector<std::string> Pass(const Tarvex::StairSegment& segment, int pass, bool ownFloor, bool showHidden = true)
{
    // A fresh surface for each call, so that a list holds this pass alone.
    tarvex_test::RecordingDrawing drawing;
    drawing.m_mapping.m_scale = 50000;
    if (ownFloor)
        segment.m_DrawOwnFloorLayout(drawing, pass, showHidden);
    else
        segment.m_DrawOtherFloorLayout(drawing, pass, showHidden);
    return Summaries(drawing);
}

std::vector<std::string> Times(int count, const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), calls.begin(), calls.end());
    return out;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The fill comes before the outline, as a later fill would cover the inner half of the line. The
// width tells the two tread lists apart: 1 is one plan unit, 2 is one device pixel at the scale
// set in Pass.
const std::vector<std::string> kWhiteTread = {"fill 4 " + kWhite, "outline 4 0 1"};
const std::vector<std::string> kWhiteTreadPixel = {"fill 4 " + kWhite, "outline 4 0 2"};
const std::vector<std::string> kWhiteSquare = {"fill 4 " + kWhite, "outline 4 0 2"};

struct DrawFixture : itemtest::RoomFixture {
    std::shared_ptr<Tarvex::RoomItemStairsNormal> Stairs(const std::vector<CMPoint>& controls, int32_t breakAt,
                                                         int32_t breakOtherAt, int32_t width = -1)
    {
        auto stairs = MakeStairs(*this, controls, width);
        stairs->m_breakAt = breakAt;
        stairs->m_breakOtherAt = breakOtherAt;
        // The breaks were changed after the item was made, so its layouts must be built again to
        // follow them.
        stairs->m_RebuildParts();
        return stairs;
    }
};

} // namespace

TEST(StairsDrawing, UnbrokenFlightOnBothFloors)
{
    DrawFixture f;
    // 9999 is past the end of the 2000 run, so no segment holds a break: the own floor shows the
    // whole flight and the floor reached hides it. 2000 / 200 gives the ten treads.
    auto stairs = f.Stairs({{0, 2000}}, 9999, 9999);
    const auto& flight = *stairs->m_segments.at(0);
    // Own floor: everything, treads one plan unit wide.
    EXPECT_EQ(Pass(flight, 0, true), Times(10, kWhiteTread));
    // Pass 1 draws the handrail and pass 2 the newel post, each a white shape of four points.
    EXPECT_EQ(Pass(flight, 1, true), kWhiteSquare);
    EXPECT_EQ(Pass(flight, 2, true), kWhiteSquare);
    // Floor reached: hidden, grey outlines only, no rail or post.
    EXPECT_EQ(Pass(flight, 0, false), Times(10, {"outline 4 " + kGrey + " 1"}));
    EXPECT_TRUE(Pass(flight, 1, false).empty());
    EXPECT_TRUE(Pass(flight, 2, false).empty());
    EXPECT_TRUE(Pass(flight, 0, false, false).empty());
    // The arrow is filled black over the post.
    stairs->m_special = 1;
    stairs->m_RebuildParts();
    // The segment is fetched from the list again, because flight still refers to the one held
    // before the rebuild.
    EXPECT_EQ(Pass(*stairs->m_segments.at(0), 2, true), Join({kWhiteSquare, {"fill 7 0"}}));
}

TEST(StairsDrawing, BrokenFlightOnBothFloors)
{
    DrawFixture f;
    // Both breaks by default in the middle of the only flight: treads 0 to
    // 3 before, 4 to 6 broken, 7 to 9 after.
    auto stairs = f.Stairs({{0, 2000}}, -1, -1);
    const auto& flight = *stairs->m_segments.at(0);
    // After the four whole treads comes the grey half of the broken part, which has no fill, and
    // then the white half. That order leaves the black break line on top of the grey one. The two
    // lines in each half are the edges between the three broken treads.
    EXPECT_EQ(Pass(flight, 0, true),
              Join({Times(4, kWhiteTreadPixel),
                    {"outline 7 " + kGrey + " 2", "line " + kGrey + " 2", "line " + kGrey + " 2"},
                    {"fill 7 " + kWhite, "line 0 2", "line 0 2", "outline 7 0 2"},
                    Times(3, {"outline 4 " + kGrey + " 2"})}));
    // On the floor reached the roles swap: the treads before the break are grey and the three
    // after it white. The grey half is again drawn before the white one.
    EXPECT_EQ(Pass(flight, 0, false),
              Join({Times(4, {"outline 4 " + kGrey + " 2"}),
                    {"outline 7 " + kGrey + " 2", "line " + kGrey + " 2", "line " + kGrey + " 2"},
                    {"fill 7 " + kWhite, "line 0 2", "line 0 2", "outline 7 0 2"}, Times(3, kWhiteTreadPixel)}));
    // Each floor has a visible part of the flight, so both get a rail.
    EXPECT_EQ(Pass(flight, 1, true), kWhiteSquare);
    EXPECT_EQ(Pass(flight, 1, false), kWhiteSquare);
}

TEST(StairsDrawing, QuarterTurnByKind)
{
    DrawFixture f;
    struct Case {
        const char* name;
        int32_t breakAt;
        int32_t breakOtherAt;
        int32_t angledTurn;
        bool ownFloor;
        std::vector<std::string> pass0;
        bool newel;
    };
    // The L: a first flight of 2140, the turn, a last flight of 1600.
    const std::vector<std::string> visible = {"fill 4 " + kWhite, "outline 4 0 2"};
    const std::vector<std::string> winders = {"line 0 2", "line 0 2"};
    const std::vector<std::string> greyWinders = {"line " + kGrey + " 2", "line " + kGrey + " 2"};
    // The turn spans 2140 to 3000. With -1 the floor reached breaks in the first flight, so the
    // turn behind it is visible there. A break at 1000 puts the turn behind the own floor's break
    // and hides it, and 2200 falls 60 into the turn. In the broken rows the white half comes first
    // on the own floor and last on the floor reached.
    const Case cases[] = {
        {"visible with winders", -1, -1, 1, false, Join({visible, winders}), true},
        {"visible landing", -1, -1, 0, false, visible, true},
        {"hidden", 1000, -1, 1, true, Join({{"outline 4 " + kGrey + " 2"}, greyWinders}), false},
        {"hidden landing", 1000, -1, 0, true, {"outline 4 " + kGrey + " 2"}, false},
        {"broken, own floor", -1, -1, 0, true,
         {"fill 7 " + kWhite, "line 0 2", "outline 7 0 2", "line " + kGrey + " 2", "line " + kGrey + " 2",
          "line " + kGrey + " 2"},
         true},
        {"broken, floor reached", -1, 2200, 0, false,
         {"line " + kGrey + " 2", "line " + kGrey + " 2", "fill 7 " + kWhite, "line 0 2", "outline 7 0 2"}, true},
    };
    for (const Case& c : cases) {
        auto stairs = f.Stairs({{3000, 0}, {0, 2460}}, c.breakAt, c.breakOtherAt);
        stairs->m_angledTurn = c.angledTurn;
        // The fixture has already built the layouts once; this second rebuild takes in the kind of
        // turn.
        stairs->m_RebuildParts();
        const auto& turn = *stairs->m_segments.at(1);
        ASSERT_EQ(turn.m_GetTurnCount(), 1);
        EXPECT_EQ(Pass(turn, 0, c.ownFloor), c.pass0) << c.name;
        EXPECT_TRUE(Pass(turn, 1, c.ownFloor).empty()) << c.name;
        EXPECT_EQ(Pass(turn, 2, c.ownFloor), c.newel ? kWhiteSquare : std::vector<std::string>{}) << c.name;
    }
}

TEST(StairsDrawing, HalfLandingInEveryPass)
{
    DrawFixture f;
    struct Case {
        int32_t breakAt;
        std::vector<std::string> calls;
    };
    // The T: a first flight of 2000, the landing of 1000, two arms.
    const Case cases[] = {
        {-1, {"fill 4 " + kWhite, "outline 4 0 2"}},
        {500, {"outline 4 " + kGrey + " 2"}},
        {2500, {"outline 4 " + kGrey + " 2"}},
    };
    for (const Case& c : cases) {
        auto stairs = f.Stairs({{3000, 0}, {0, 2500}}, c.breakAt, -1, 1000);
        stairs->m_isTShaped = 1;
        stairs->m_RebuildParts();
        const auto& landing = *stairs->m_segments.at(1);
        ASSERT_EQ(landing.m_GetTurnCount(), 2);
        for (int pass = 0; pass < 3; ++pass)
            EXPECT_EQ(Pass(landing, pass, true), c.calls) << c.breakAt << " pass " << pass;
    }
}

TEST(StairsDrawing, AllSegmentsPassByPass)
{
    DrawFixture f;
    auto stairs = f.Stairs({{3000, 0}, {0, 3000}, {-2500, 0}}, -1, -1);
    for (bool ownFloor : {true, false}) {
        std::vector<std::string> expected;
        // Passes are the outer loop: the treads of all segments come before the first rail, and
        // the rails before the posts, so a later segment's treads do not cover them.
        for (int pass = 0; pass < 3; ++pass)
            for (const auto& segment : stairs->m_segments) {
                auto calls = Pass(*segment, pass, ownFloor);
                expected.insert(expected.end(), calls.begin(), calls.end());
            }
        tarvex_test::RecordingDrawing drawing;
        // Must equal the scale in Pass, or the pixel-wide lines would be recorded with another
        // width.
        drawing.m_mapping.m_scale = 50000;
        Tarvex::DrawStairSegments(drawing, *stairs, ownFloor);
        EXPECT_EQ(Summaries(drawing), expected);
        // Two empty lists would also be equal, so this makes sure that something was drawn.
        EXPECT_FALSE(expected.empty());
    }
}
