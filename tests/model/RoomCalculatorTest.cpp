// The wall-section search of a floor pass, which looks up each wall's
// neighbours in an index of the floor's walls, against a search that checks
// every wall of the floor against every other (kept here as the oracle), over
// a table of generated floors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/ModelGeometry.h"
#include "model/RoomCalculator.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;
using namespace Tarvex::model_geometry;

namespace {

struct Section {
    int32_t start = 0;
    int32_t end = 0;
    const CWall* other = nullptr;
    bool operator==(const Section&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Section& s)
{
    return out << "[" << s.start << "," << s.end << " " << (s.other ? "shared" : "exterior") << "]";
}

// Every wall of every other room checked: the sections the wall should have.
std::vector<Section> OracleSections(const CNormalWall& wall, const CFloor& floor, StandardThicknesses thicknesses)
{
    std::vector<Section> spans;
    const int32_t length = wall.m_GetLength();
    if (length > 0 && !wall.m_IsCurved()) {
        const auto room = wall.m_GetRoom();
        const CMLine line = wall.m_GetLine();
        const CMPoint outward = wall.m_GetOutwardNormal(1000);
        const double reach = std::max(thicknesses.internal, thicknesses.external) + 1.0;
        for (const auto& otherRoom : floor.m_rooms) {
            if (otherRoom == room)
                continue;
            for (const auto& other : otherRoom->m_walls) {
                if (other->m_IsCurved() || other->m_vector.m_IsZero())
                    continue;
                if (Cross(other->m_vector, wall.m_vector) != 0 || Dot(other->m_vector, wall.m_vector) >= 0)
                    continue;
                const double across = double(Dot(other->m_start - wall.m_start, outward)) / 1000.0;
                if (across < -0.5 || across > reach)
                    continue;
                const double a = AlongReal(line, other->m_start);
                const double b = AlongReal(line, other->m_GetEndPoint());
                const int32_t from = Clamp32(std::max(0.0, std::min(a, b)));
                const int32_t to = Clamp32(std::min(double(length), std::max(a, b)));
                if (to - from >= 1)
                    spans.push_back({from, to, other.get()});
            }
        }
    }
    std::sort(spans.begin(), spans.end(), [](const Section& x, const Section& y) { return x.start < y.start; });
    std::vector<Section> merged;
    for (const Section& span : spans) {
        if (!merged.empty() && span.start < merged.back().end) {
            if (span.end > merged.back().end)
                merged.push_back({merged.back().end, span.end, span.other});
        } else {
            merged.push_back(span);
        }
    }
    std::vector<Section> sections;
    int32_t position = 0;
    for (const Section& span : merged) {
        if (span.start > position)
            sections.push_back({position, span.start, nullptr});
        sections.push_back(span);
        position = span.end;
    }
    if (position < length || sections.empty())
        sections.push_back({position, length, nullptr});
    return sections;
}

std::vector<Section> SectionsOf(const CNormalWall& wall)
{
    std::vector<Section> sections;
    for (const auto& section : wall.m_sections)
        sections.push_back({section->m_start, section->m_end, section->m_otherWall.lock().get()});
    return sections;
}

// Rooms as lists of corners.
using Shape = std::vector<CMPoint>;

// Rectangles in rows and columns with gaps around the reach of the search
// (the largest thickness and one more), some pushed along their neighbours.
std::vector<Shape> GridFloor(std::mt19937& random, int rooms)
{
    std::uniform_int_distribution<int32_t> gap(-3, 206);
    std::uniform_int_distribution<int32_t> size(1500, 5000);
    std::uniform_int_distribution<int32_t> shift(-800, 800);
    std::vector<Shape> shapes;
    const int columns = std::max(1, static_cast<int>(std::sqrt(double(rooms))));
    int32_t y = 0;
    for (int row = 0; shapes.size() < size_t(rooms); ++row) {
        int32_t x = shift(random);
        const int32_t height = size(random);
        for (int column = 0; column < columns && shapes.size() < size_t(rooms); ++column) {
            const int32_t width = size(random);
            const int32_t top = y + (random() % 4 == 0 ? shift(random) / 8 : 0);
            shapes.push_back({{x, top}, {x + width, top}, {x + width, top + height}, {x, top + height}});
            x += width + gap(random);
        }
        y += height + gap(random);
    }
    return shapes;
}

// Rectangles turned to the directions (3, 4) and (-4, 3), side by side with
// gaps of whole steps of 5 units across, and some turned the other way.
std::vector<Shape> TurnedFloor(std::mt19937& random, int rooms)
{
    std::uniform_int_distribution<int32_t> gapSteps(0, 45);
    std::uniform_int_distribution<int32_t> steps(300, 900);
    std::vector<Shape> shapes;
    const CMPoint u(3, 4);
    const CMPoint v(-4, 3);
    auto at
        = [](const CMPoint& p, const CMPoint& d, int32_t k) { return CMPoint(p.m_x + d.m_x * k, p.m_y + d.m_y * k); };
    CMPoint rowStart(100000, 0);
    for (int row = 0; shapes.size() < size_t(rooms); ++row) {
        CMPoint corner = rowStart;
        const int32_t depth = steps(random);
        for (int column = 0; column < 6 && shapes.size() < size_t(rooms); ++column) {
            const int32_t width = steps(random);
            Shape shape = {corner, at(corner, u, width), at(at(corner, u, width), v, depth), at(corner, v, depth)};
            if (random() % 5 == 0)
                std::reverse(shape.begin(), shape.end());
            shapes.push_back(shape);
            corner = at(corner, u, width + gapSteps(random));
        }
        rowStart = at(rowStart, v, depth + gapSteps(random));
    }
    return shapes;
}

// Long corridors beside many short rooms, so that some walls cross many
// cells of the index; and rooms of other, unrelated directions.
std::vector<Shape> MixedFloor(std::mt19937& random, int rooms)
{
    std::vector<Shape> shapes;
    std::uniform_int_distribution<int32_t> gap(0, 150);
    shapes.push_back({{0, -2100}, {400000, -2100}, {400000, -100}, {0, -100}});
    int32_t x = 0;
    while (shapes.size() < size_t(rooms) / 2) {
        const int32_t width = 1000 + static_cast<int32_t>(random() % 3000);
        shapes.push_back({{x, 0}, {x + width, 0}, {x + width, 3000}, {x, 3000}});
        x += width + gap(random);
    }
    std::uniform_int_distribution<int32_t> coordinate(-20000, 20000);
    while (shapes.size() < size_t(rooms)) {
        const CMPoint a(coordinate(random), coordinate(random) + 50000);
        const CMPoint d(static_cast<int32_t>(random() % 2000) + 1, static_cast<int32_t>(random() % 2000) - 1000);
        const CMPoint n(-d.m_y, d.m_x);
        shapes.push_back({a, a + d, a + d + n, a + n});
        // Its twin across a gap of a whole step of the normal, or touching.
        const int32_t k = static_cast<int32_t>(random() % 2);
        const CMPoint b = a + d + d + CMPoint(n.m_x * k / 10, n.m_y * k / 10);
        shapes.push_back({b, b - d, b - d - n, b - n});
    }
    return shapes;
}

// Rooms near the edge of the coordinate range, where differences of points
// leave it, and rooms drawn twice on top of each other.
std::vector<Shape> EdgeFloor(std::mt19937& random, int rooms)
{
    std::vector<Shape> shapes;
    const int32_t far = 1 << 30;
    for (int i = 0; shapes.size() < size_t(rooms); ++i) {
        const int32_t x = (i % 2 == 0 ? far : -far) + static_cast<int32_t>(random() % 1000);
        shapes.push_back({{x, 0}, {x + 3000, 0}, {x + 3000, 3000}, {x, 3000}});
        shapes.push_back({{x, 3100}, {x + 3000, 3100}, {x + 3000, 6000}, {x, 6000}});
        shapes.push_back({{x, 3100}, {x + 3000, 3100}, {x + 3000, 6000}, {x, 6000}});
        shapes.push_back({{0, i * 4000}, {2000, i * 4000}, {2000, i * 4000 + 3950}, {0, i * 4000 + 3950}});
    }
    return shapes;
}

struct FloorCase {
    const char* name;
    std::vector<Shape> (*make)(std::mt19937&, int);
    int rooms;
    uint32_t seed;
};

const FloorCase kFloors[] = {
    {"grid", GridFloor, 40, 1},     {"grid", GridFloor, 160, 2},     {"grid", GridFloor, 90, 3},
    {"turned", TurnedFloor, 40, 4}, {"turned", TurnedFloor, 120, 5}, {"mixed", MixedFloor, 60, 6},
    {"mixed", MixedFloor, 120, 7},  {"edge", EdgeFloor, 24, 8},
};

void ExpectSameAsOracle(PlanFixture& fixture, const std::string& label)
{
    const StandardThicknesses thicknesses = fixture.plan->m_GetThicknesses();
    int shared = 0;
    for (const auto& room : fixture.floor->m_rooms)
        for (const auto& wall : room->m_walls) {
            const std::vector<Section> expected = OracleSections(*wall, *fixture.floor, thicknesses);
            EXPECT_EQ(SectionsOf(*wall), expected) << label;
            shared += static_cast<int>(
                std::count_if(expected.begin(), expected.end(), [](const Section& s) { return s.other != nullptr; }));
        }
    // The floors are made so that many walls are shared.
    EXPECT_GT(shared, 0) << label;
}

} // namespace

TEST(WallSectionSearch, FloorPassGivesTheSectionsOfTheWholeFloorSearch)
{
    for (const FloorCase& c : kFloors) {
        const std::string label
            = std::string(c.name) + " " + std::to_string(c.rooms) + " seed " + std::to_string(c.seed);
        std::mt19937 random(c.seed);
        PlanFixture fixture;
        for (const Shape& shape : c.make(random, c.rooms))
            fixture.addRoom(shape);
        // Sections of every room first from the whole-floor search (as each
        // room was added), then again through one floor pass.
        for (const auto& room : fixture.floor->m_rooms)
            for (const auto& wall : room->m_walls)
                wall->m_sections.clear();
        Tarvex::RoomCalculator calculator;
        {
            const auto pass = calculator.m_OpenFloorPass(*fixture.floor);
            for (const auto& room : fixture.floor->m_rooms)
                calculator.m_CalculateRoom(*room, fixture.plan.get(), fixture.plan->m_mapping);
        }
        ExpectSameAsOracle(fixture, label);
        // A whole-floor recalculation opens its own pass.
        fixture.plan->m_settings.thicknesses.external = 140;
        calculator.m_CalculateFloor(*fixture.floor, fixture.plan->m_mapping, 0);
        ExpectSameAsOracle(fixture, label + " thinner");
    }
}

TEST(WallSectionSearch, ARoomMovedDuringAPassIsMatchedByTheWholeFloorSearch)
{
    PlanFixture fixture;
    auto left = fixture.addRectangle(0, 0, 3000, 3000);
    auto right = fixture.addRectangle(5000, 0, 3000, 3000);
    Tarvex::RoomCalculator calculator;
    const auto pass = calculator.m_OpenFloorPass(*fixture.floor);
    // The left room moves next to the right one after the index was made;
    // its walls, searched first, show the index out of date.
    for (const auto& wall : left->m_walls)
        wall->m_start = wall->m_start + CMPoint(1900, 0);
    for (const auto& room : fixture.floor->m_rooms)
        calculator.m_CalculateRoom(*room, fixture.plan.get(), fixture.plan->m_mapping);
    ExpectSameAsOracle(fixture, "moved");
    ASSERT_EQ(left->m_walls[1]->m_sections.size(), 1u);
    EXPECT_EQ(left->m_walls[1]->m_sections[0]->m_otherWall.lock(), right->m_walls[3]);
}
