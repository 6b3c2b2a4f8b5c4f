/*
 * Checks where a pair of crossing measure lines puts its end points and its labels. The placement
 * tests give the pair starting points, move it to a centre or rectangle and compare all four ends.
 * The label tests leave the points where they are, vary the pointer target, the inset flag and the
 * scale, and compare the label positions. One four-point struct carries starting points, expected
 * ends and expected labels alike, so its order of width before length and from before to holds
 * throughout.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "core/Angles.h"
#include "drawing/CQVRMapping.h"
#include "model/MeasureLinePair.h"

namespace {

struct Ends {
    CMPoint widthFrom, widthTo, lengthFrom, lengthTo;
};

// Sets only the measured points; the label positions stay as the pair made them until
// m_UpdateLabelPositions runs.
MeasureLinePair Pair(const Ends& ends)
{
    MeasureLinePair pair;
    pair.m_width->m_from->m_measurePoint = ends.widthFrom;
    pair.m_width->m_to->m_measurePoint = ends.widthTo;
    pair.m_length->m_from->m_measurePoint = ends.lengthFrom;
    pair.m_length->m_to->m_measurePoint = ends.lengthTo;
    return pair;
}

void ExpectEnds(const MeasureLinePair& pair, const Ends& ends, const char* name)
{
    EXPECT_EQ(pair.m_width->m_from->m_measurePoint, ends.widthFrom) << name;
    EXPECT_EQ(pair.m_width->m_to->m_measurePoint, ends.widthTo) << name;
    EXPECT_EQ(pair.m_length->m_from->m_measurePoint, ends.lengthFrom) << name;
    EXPECT_EQ(pair.m_length->m_to->m_measurePoint, ends.lengthTo) << name;
}

TEST(MeasureLinePairPlacement, EndsMoveOntoGuidesThroughTheCentre)
{
    const CMPoint c(5000, 5000);
    struct Case {
        const char* name;
        Ends before;
        double angle;
        bool offset;
        Ends after;
    };
    // At angle 0 the width line runs along x and the length line along y, and each end keeps only
    // its coordinate along its own line: (3000, 1000) lands on (3000, 5000). Ends that fall
    // together are spread 1000 each way from where they fell, not from the centre, so two ends at
    // x 4000 become 3000 and 5000. A gap of just 100 is left alone.
    const Case cases[] = {
        {"all four points at one place",
         {c, c, c, c},
         0.0,
         false,
         {{4000, 5000}, {6000, 5000}, {5000, 4000}, {5000, 6000}}},
        // 50 pixels at one pixel per plan unit.
        {"offset from the title", {c, c, c, c}, 0.0, true, {{4000, 4950}, {6000, 4950}, {5050, 4000}, {5050, 6000}}},
        {"turned a quarter", {c, c, c, c}, kPi / 2, false, {{5000, 4000}, {5000, 6000}, {6000, 5000}, {4000, 5000}}},
        {"ends projected straight across",
         {{3000, 1000}, {7000, 9000}, {100, 2000}, {9000, 8000}},
         0.0,
         false,
         {{3000, 5000}, {7000, 5000}, {5000, 2000}, {5000, 8000}}},
        {"ends projecting onto one place are pushed 2000 apart",
         {{4000, 3000}, {4000, 7000}, {2000, 4500}, {8000, 4500}},
         0.0,
         false,
         {{3000, 5000}, {5000, 5000}, {5000, 3500}, {5000, 5500}}},
        {"ends 100 apart stay",
         {{4000, 3000}, {4100, 7000}, {2000, 4500}, {8000, 4600}},
         0.0,
         false,
         {{4000, 5000}, {4100, 5000}, {5000, 4500}, {5000, 4600}}},
    };
    CQVRMapping mapping;
    for (const auto& c2 : cases) {
        // A new pair per case, because placement moves the points and a later case would start
        // from the earlier result.
        MeasureLinePair pair = Pair(c2.before);
        pair.m_PlaceAtPoint(mapping, c, c2.angle, c2.offset);
        ExpectEnds(pair, c2.after, c2.name);
    }
}

TEST(MeasureLinePairPlacement, InARectangleTheCentreIsTruncated)
{
    CQVRMapping mapping;
    // The offset is asked for below, so this also shows that a zero scale turns it off instead of
    // dividing by zero.
    mapping.m_scale = 0; // no offset without a scale
    MeasureLinePair pair;
    // The middle is (5000.5, 3500.5) and is cut to (5000, 3500). The new pair's ends fall together
    // and so end up 1000 to either side.
    pair.m_PlaceInRect(mapping, CMRect(0, 0, 10001, 7001), 0.0, true);
    ExpectEnds(pair, {{4000, 3500}, {6000, 3500}, {5000, 2500}, {5000, 4500}}, "rectangle");
}

// Which object is under the pointer when the labels are placed.
enum class Hover { Nothing, OtherPoint, WidthFrom, WidthTo, LengthFrom, LengthTo };

// Maps a table entry to a real address. The case table cannot hold these pointers itself, since
// each pair is built inside the loop; the result is valid only while that pair or the other point
// lives.
const CQVRObject* HoveredObject(const MeasureLinePair& pair, Hover hover, const CMeasurePoint& other)
{
    switch (hover) {
    case Hover::Nothing:
        return nullptr;
    case Hover::OtherPoint:
        return &other;
    case Hover::WidthFrom:
        return pair.m_width->m_from.get();
    case Hover::WidthTo:
        return pair.m_width->m_to.get();
    case Hover::LengthFrom:
        return pair.m_length->m_from.get();
    case Hover::LengthTo:
        return pair.m_length->m_to.get();
    }
    // Reached only by a value outside the enumerators; it then reads as no object under the
    // pointer.
    return nullptr;
}

TEST(MeasureLinePairLabels, LabelsSitInsideTheEndsAndClearOfTheOtherLine)
{
    // At 0.1 pixel per plan unit: 50 pixels are 500 plan units, 2 pixels 20.
    constexpr int64_t kTenthOfAPixel = 10000;
    // Its magnitude, 2147483648, does not fit in int32, so a plain negation or absolute value
    // would overflow. Read as 100000, the far label lands at 100000 - 8 = 99992.
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        Ends ends;
        Hover hover;
        int inset;
        int64_t scale;
        // The label positions of the width line's from and to, then of the
        // length line's.
        Ends labels;
    };
    // The width line along x from (0, 0), the length line far away at x 5000
    // unless a case needs them crossing.
    const Ends apart{{0, 0}, {1000, 0}, {5000, -500}, {5000, 500}};
    // Insets add up: 8, or 10 under the pointer, plus 20 with the flag, so the hovered end at y
    // 500 gets 470. On the slanted line, 3000 by 4000, 8 gives (4.8, 6.4), cut to (4, 6), and 20
    // gives (12, 16), together (16, 22). When the middles are close, only the width line's labels
    // shift; the length line's keep their plain inset. A line without length has no direction, so
    // even the flag does not move its labels.
    const Case cases[] = {
        {"pointer on no end point: 8 in at each end",
         apart,
         Hover::Nothing,
         0,
         kTenthOfAPixel,
         {{8, 0}, {992, 0}, {5000, -492}, {5000, 492}}},
        {"pointer on an object that is no end point",
         apart,
         Hover::OtherPoint,
         0,
         kTenthOfAPixel,
         {{8, 0}, {992, 0}, {5000, -492}, {5000, 492}}},
        {"pointer on the width line's start: 10 in there",
         apart,
         Hover::WidthFrom,
         0,
         kTenthOfAPixel,
         {{10, 0}, {992, 0}, {5000, -492}, {5000, 492}}},
        {"pointer on the width line's end",
         apart,
         Hover::WidthTo,
         0,
         kTenthOfAPixel,
         {{8, 0}, {990, 0}, {5000, -492}, {5000, 492}}},
        {"pointer on the length line's start",
         apart,
         Hover::LengthFrom,
         0,
         kTenthOfAPixel,
         {{8, 0}, {992, 0}, {5000, -490}, {5000, 492}}},
        {"pointer on the length line's end",
         apart,
         Hover::LengthTo,
         0,
         kTenthOfAPixel,
         {{8, 0}, {992, 0}, {5000, -492}, {5000, 490}}},
        {"inset flag: 2 pixels more at every end",
         apart,
         Hover::Nothing,
         1,
         kTenthOfAPixel,
         {{28, 0}, {972, 0}, {5000, -472}, {5000, 472}}},
        {"inset flag with the pointer on the length line's end",
         apart,
         Hover::LengthTo,
         1,
         kTenthOfAPixel,
         {{28, 0}, {972, 0}, {5000, -472}, {5000, 470}}},
        {"a slanted line is inset along itself, each step truncated",
         {{0, 0}, {3000, 4000}, {9000, 0}, {9000, 1000}},
         Hover::Nothing,
         1,
         kTenthOfAPixel,
         {{16, 22}, {2984, 3978}, {9000, 28}, {9000, 972}}},
        // Middles (500, 0) and (500, 400): 400 apart, under 50 pixels. The
        // width line's middle lies 1000 along the 2800-long length line, in
        // its first half: the width labels move 500 back along it.
        {"middles close, width line in the length line's first half",
         {{0, 0}, {1000, 0}, {500, -1000}, {500, 1800}},
         Hover::Nothing,
         0,
         kTenthOfAPixel,
         {{8, -500}, {992, -500}, {500, -992}, {500, 1792}}},
        {"middles close, width line in the length line's second half",
         {{0, 0}, {1000, 0}, {500, -1800}, {500, 1000}},
         Hover::Nothing,
         0,
         kTenthOfAPixel,
         {{8, 500}, {992, 500}, {500, -1792}, {500, 992}}},
        {"middles close, width line exactly half way: forwards",
         {{0, 0}, {1000, 0}, {500, -1000}, {500, 1000}},
         Hover::Nothing,
         0,
         kTenthOfAPixel,
         {{8, 500}, {992, 500}, {500, -992}, {500, 992}}},
        {"middles exactly 50 pixels apart stay",
         {{0, 0}, {1000, 0}, {500, -1000}, {500, 2000}},
         Hover::Nothing,
         0,
         kTenthOfAPixel,
         {{8, 0}, {992, 0}, {500, -992}, {500, 1992}}},
        {"without a scale nothing moves apart and the inset flag adds nothing",
         {{0, 0}, {1000, 0}, {500, -1000}, {500, 1000}},
         Hover::Nothing,
         1,
         0,
         {{8, 0}, {992, 0}, {500, -992}, {500, 992}}},
        {"a difference at the lowest int32 reads as 100000",
         {{0, 0}, {lowest, 0}, {5000, -500}, {5000, 500}},
         Hover::Nothing,
         0,
         kTenthOfAPixel,
         {{8, 0}, {99992, 0}, {5000, -492}, {5000, 492}}},
        {"a line without length keeps its labels on its point",
         {{700, 700}, {700, 700}, {5000, -500}, {5000, 500}},
         Hover::Nothing,
         1,
         kTenthOfAPixel,
         {{700, 700}, {700, 700}, {5000, -472}, {5000, 472}}},
    };
    // A measure point that belongs to neither line, so a label routine that reacted to just any
    // hovered object would fail its case.
    const CMeasurePoint other;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureLinePair pair = Pair(c.ends);
        CQVRMapping mapping;
        mapping.m_scale = c.scale;
        // The hovered object is recognised by identity, so the pointer has to come from this very
        // pair and not from another with equal points.
        pair.m_UpdateLabelPositions(HoveredObject(pair, c.hover, other), mapping, c.inset);
        EXPECT_EQ(pair.m_width->m_from->m_labelPosition, c.labels.widthFrom);
        EXPECT_EQ(pair.m_width->m_to->m_labelPosition, c.labels.widthTo);
        EXPECT_EQ(pair.m_length->m_from->m_labelPosition, c.labels.lengthFrom);
        EXPECT_EQ(pair.m_length->m_to->m_labelPosition, c.labels.lengthTo);
        // Placing labels never moves the measured points.
        ExpectEnds(pair, c.ends, c.name);
    }
}

} // namespace
