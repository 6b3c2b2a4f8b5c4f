// Normal stairs drawn on the Cairo surface: straight, L, U and T stairs,
// broken and whole, on their own floor and on the floor they reach. Each
// drawing is kept as a picture; the tests check that the visible parts are
// filled white and the hidden parts left as grey outlines.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GtkTestSupport.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "model/items/stairs/StairSegment.h"

using namespace GtkTest;

namespace {

constexpr int kBackground = 0xE0F0E0;
constexpr double kScale = 0.1;
constexpr int kMargin = 20;

struct Shape {
    const char* name;
    CMPoint anchor;
    std::vector<CMPoint> controls;
    int32_t isTShaped;
};

const Shape kShapes[] = {
    {"straight", {1200, 200}, {{0, 3000}}, 0},
    {"l", {200, 200}, {{3000, 0}, {0, 2500}}, 0},
    {"u", {200, 200}, {{3000, 0}, {0, 3000}, {-2500, 0}}, 0},
    {"t", {200, 2500}, {{2000, 0}, {0, 3000}, {-2000, 0}}, 1},
};

// A plan point as a pixel of the surface.
uint32_t At(const DrawingEditorGtk& surface, const CRealPoint& point)
{
    return surface.m_GetPixelColour(static_cast<int>(std::lround(kMargin + point.m_x * kScale)),
                                    static_cast<int>(std::lround(kMargin + point.m_y * kScale)));
}

// Inside the first tread, and near the end of the last segment.
CRealPoint StartPoint(const Tarvex::StairSegment& first)
{
    CRealPoint along = first.m_along * (100.0 / first.m_along.m_Length());
    return first.m_origin + first.m_across * 0.5 + along;
}

CRealPoint EndPoint(const Tarvex::StairSegment& last)
{
    return last.m_origin + last.m_across * 0.5 + last.m_along * 0.9;
}

} // namespace

class StairsOnCairo : public ::testing::TestWithParam<Shape> { };

TEST_P(StairsOnCairo, VisiblePartsWhiteHiddenPartsOutlined)
{
    const Shape& shape = GetParam();
    struct Variant {
        const char* name;
        bool broken;
        bool ownFloor;
        bool startWhite;
        bool endWhite;
    };
    const Variant variants[] = {
        {"whole-own", false, true, true, true},
        {"whole-reached", false, false, false, false},
        {"broken-own", true, true, true, false},
        {"broken-reached", true, false, false, true},
    };
    for (const Variant& v : variants) {
        auto stairs = std::make_shared<Tarvex::RoomItemStairsNormal>(nullptr, nullptr, 0);
        stairs->m_absAnchor = shape.anchor;
        stairs->m_controls = shape.controls;
        stairs->m_isTShaped = shape.isTShaped;
        stairs->m_breakAt = v.broken ? -1 : 99999;
        stairs->m_breakOtherAt = v.broken ? -1 : 99999;
        stairs->m_RebuildParts();
        ASSERT_FALSE(stairs->m_segments.empty());

        DrawingEditorGtk surface(MakeMapping(kMargin, kMargin, 0, 0, kScale), 360, 600);
        surface.m_Clear(kBackground);
        surface.m_SetScaleTransform();
        Tarvex::DrawStairSegments(surface, *stairs, v.ownFloor);
        surface.m_ResetTransform();
        ASSERT_TRUE(surface.m_IsHealthy());
        KeepArtefact(surface, std::string("stairs-") + shape.name + "-" + v.name);

        const uint32_t start = At(surface, StartPoint(*stairs->m_segments.front()));
        const uint32_t end = At(surface, EndPoint(*stairs->m_segments.back()));
        EXPECT_EQ(start, v.startWhite ? 0xFFFFFFu : static_cast<uint32_t>(kBackground)) << shape.name << " " << v.name;
        EXPECT_EQ(end, v.endWhite ? 0xFFFFFFu : static_cast<uint32_t>(kBackground)) << shape.name << " " << v.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StairsOnCairo, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });
