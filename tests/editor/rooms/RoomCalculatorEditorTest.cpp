// The editor's room calculator: a change to one room brings the rest of its
// floor along, an external room's sections use a thickness of 100, and every
// item of a calculated room is drawn again.

#include <gtest/gtest.h>

#include "editor/rooms/RoomCalculatorEditor.h"
#include "tests/editor/rooms/RoomCreatorFixture.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_test::RoomCreatorFixture;

// An item that counts the times its cached drawing is dropped.
class CountingItem : public tarvex_test::FakeRoomItem {
public:
    using FakeRoomItem::FakeRoomItem;
    void m_ClearCachedDrawing() override
    {
        ++clears;
        FakeRoomItem::m_ClearCachedDrawing();
    }
    int clears = 0;
};

TEST(RoomCalculatorEditor, AChangedRoomBringsItsFloorAlong)
{
    tarvex_test::HeadlessEditor editor;
    RoomCreatorFixture f;
    const auto a = f.addRectangle(0, 0, 4000, 3000);
    const auto b = f.addRectangle(4000, 0, 3000, 3000);
    f.recalculateFloor();
    // C is added against B's right wall; B has not been recalculated.
    const auto c = f.addRectangle(7000, 0, 3000, 3000);
    ASSERT_EQ(b->m_walls[1]->m_sections.size(), 1u);
    ASSERT_FALSE(b->m_walls[1]->m_sections[0]->m_otherWall.lock());
    f.floor->m_calculated = false;

    Tarvex::RoomCalculatorEditor calculator(editor);
    calculator.m_RecalculateRoom(*c, f.plan.get(), f.plan->m_mapping, 0);

    EXPECT_EQ(b->m_walls[1]->m_sections[0]->m_otherWall.lock(), c->m_walls[3]);
    EXPECT_EQ(c->m_walls[3]->m_sections[0]->m_otherWall.lock(), b->m_walls[1]);
    EXPECT_EQ(a->m_walls[1]->m_sections[0]->m_otherWall.lock(), b->m_walls[3]);
    EXPECT_TRUE(f.floor->m_calculated);
}

TEST(RoomCalculatorEditor, AnExternalRoomsSectionsUseThickness100)
{
    tarvex_test::HeadlessEditor editor;
    RoomCreatorFixture f;
    f.plan->m_settings.thicknesses.external = 300;
    const auto room = f.addRectangle(0, 0, 4000, 3000);
    Tarvex::RoomCalculatorEditor calculator(editor);
    auto depth = [&] {
        const auto& section = room->m_walls[0]->m_sections.front();
        const CMPoint across = section->m_farStartPoint - section->m_startPoint;
        return std::abs(across.m_x) + std::abs(across.m_y);
    };
    calculator.m_CalculateRoom(*room, f.plan.get(), f.plan->m_mapping);
    EXPECT_EQ(depth(), 300);
    room->m_isExternal = 1;
    calculator.m_CalculateRoom(*room, f.plan.get(), f.plan->m_mapping);
    EXPECT_EQ(depth(), 100);
}

TEST(RoomCalculatorEditor, EveryItemLosesItsCachedDrawing)
{
    tarvex_test::HeadlessEditor editor;
    RoomCreatorFixture f;
    const auto room = f.addRectangle(0, 0, 4000, 3000);
    auto plain = std::make_shared<CountingItem>(room, f.plan.get());
    auto scripted = std::make_shared<CountingItem>(room, f.plan.get());
    scripted->m_scriptName = "bath";
    room->m_items = {plain, scripted};

    Tarvex::RoomCalculator model;
    model.m_CalculateRoom(*room, f.plan.get(), f.plan->m_mapping);
    EXPECT_EQ(plain->clears, 1);
    EXPECT_EQ(scripted->clears, 0);

    Tarvex::RoomCalculatorEditor calculator(editor);
    calculator.m_CalculateRoom(*room, f.plan.get(), f.plan->m_mapping);
    EXPECT_EQ(plain->clears, 2);
    EXPECT_EQ(scripted->clears, 1);

    // The floor pass does the same for every room, and the room change
    // afterwards refits the items and rebuilds the named areas.
    calculator.m_CalculateFloor(*f.floor, f.plan->m_mapping, 0);
    EXPECT_EQ(scripted->clears, 2);
    EXPECT_TRUE(f.floor->m_calculated);
    calculator.m_AfterRoomChanged(*room);
}

} // namespace
