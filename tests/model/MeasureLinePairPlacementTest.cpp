#include <gtest/gtest.h>

#include "core/Angles.h"
#include "drawing/CQVRMapping.h"
#include "model/MeasureLinePair.h"

namespace {

struct Ends {
    CMPoint widthFrom, widthTo, lengthFrom, lengthTo;
};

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
        MeasureLinePair pair = Pair(c2.before);
        pair.m_PlaceAtPoint(mapping, c, c2.angle, c2.offset);
        ExpectEnds(pair, c2.after, c2.name);
    }
}

TEST(MeasureLinePairPlacement, InARectangleTheCentreIsTruncated)
{
    CQVRMapping mapping;
    mapping.m_scale = 0; // no offset without a scale
    MeasureLinePair pair;
    pair.m_PlaceInRect(mapping, CMRect(0, 0, 10001, 7001), 0.0, true);
    ExpectEnds(pair, {{4000, 3500}, {6000, 3500}, {5000, 2500}, {5000, 4500}}, "rectangle");
}

} // namespace
