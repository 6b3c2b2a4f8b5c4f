// Lines, notes and SVG items in a plan: made by the plan's wall creators,
// written, read and written again unchanged.

#include "ItemTestSupport.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/items/PlanItemFactoryForItems.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "model/items/RoomItemSvg.h"
#include "model/items/SvgSymbol.h"
#include "tests/support/RealItemCreator.h"
#include "tests/support/PlanTextCheck.h"

using nlohmann::json;

namespace {

// Gives items a symbol table filled with the built-in symbols, in place of whatever the base class
// would return. The table is a member, so it exists before the constructor body fills it, and the
// pointer handed out is good for as long as the context lives.
class SymbolContext : public itemtest::TestContext {
public:
    SymbolContext() : TestContext(nullptr) { AddBuiltInSvgSymbols(table); }
    const SvgSymbolTable* m_GetSvgSymbols() const override { return &table; }
    SvgSymbolTable table;
};

// Holds what a plan needs around it. The factory keeps the addresses of itemFactory and context,
// and services those of host and factory, so the object must stay in place and outlive the plans
// it makes.
struct AnnotationPlan {
    SymbolContext context;
    tarvex_test::RealItemHost host;
    itemtest::WallItemsOnlyFactory itemFactory;
    Tarvex::PlanItemFactoryForItems factory{&itemFactory, &context};
    Tarvex::ModelServices services;

    AnnotationPlan()
    {
        services.host = &host;
        services.itemFactory = &factory;
    }

    // Each call builds a separate plan with one room of 4000 by 3000, so one plan can be saved and
    // another, made the same way, can load the result.
    std::shared_ptr<CQVRData> Make()
    {
        auto plan = std::make_shared<CQVRData>(services);
        plan->m_documentOpen = 1;
        auto floor = plan->m_AddFloor(0);
        auto room = floor->m_NewRoom();
        // A wall is given only its start corner here, so the recalculation has to wait until all
        // four corners are in place.
        for (const CMPoint& corner : {CMPoint(0, 0), CMPoint(4000, 0), CMPoint(4000, 3000), CMPoint(0, 3000)})
            room->m_AppendWall(&factory, room)->m_start = corner;
        room->m_mainWall = room->m_walls.front();
        room->m_RecalculateAll(plan.get(), plan->m_mapping);
        return plan;
    }
};

} // namespace

TEST(AnnotationItemsPlan, LinesNotesAndSvgItemsComeBackUnchanged)
{
    AnnotationPlan setup;
    auto plan = setup.Make();
    auto room = plan->m_floors[0]->m_rooms[0];
    auto wall = room->m_walls.front();
    auto creator = setup.host.m_CreateNormalWallItemCreator(room->m_walls.front());
    ASSERT_NE(creator, nullptr);

    auto line = std::dynamic_pointer_cast<Tarvex::RoomItemLine>(creator->m_CreateLine());
    ASSERT_NE(line, nullptr);
    line->m_absAnchor = CMPoint(500, 500);
    line->m_SetEndFromAnchor(CMPoint(2000, 1200));
    line->m_style.arrows = 3;
    auto note = std::dynamic_pointer_cast<RoomItemNote>(creator->m_CreateNote());
    ASSERT_NE(note, nullptr);
    note->m_absAnchor = CMPoint(1000, 1000);
    note->m_text = "Stopcock (under sink)";
    note->m_backgroundAlpha = 0;
    // A quarter is exact in binary, so 120.25 goes through float and text without rounding. The
    // same holds for the rotation of 0.5 below.
    note->m_textSize = 120.25f;
    auto svg = std::dynamic_pointer_cast<RoomItemSvg>(creator->m_CreateSvg(&setup.context, "fire-door"));
    ASSERT_NE(svg, nullptr);
    EXPECT_NE(svg->m_GetSymbol(), nullptr);
    svg->m_onSide = 1200;
    svg->m_rotate = 0.5;
    // A name missing from the table still gives an item, not a null pointer. It has to keep its
    // name through saving and loading although it has no symbol to draw.
    auto unknown = std::dynamic_pointer_cast<RoomItemSvg>(creator->m_CreateSvg(&setup.context, "no-such-symbol"));
    ASSERT_NE(unknown, nullptr);
    for (const auto& item : std::vector<std::shared_ptr<CRoomItem>>{line, note, svg, unknown}) {
        item->m_SetWall(wall);
        room->m_items.push_back(item);
    }

    tarvex_test::ExpectTextAsTree(*plan);
    const json written = plan->m_SaveDataToJson();
    auto again = setup.Make();
    again->m_LoadDataFromJson(written);
    EXPECT_EQ(again->m_loadIssue, "");
    // json::diff returns a patch, which is an empty array when the two trees are equal. On failure
    // the message lists the paths that differ.
    EXPECT_EQ(json::diff(written, again->m_SaveDataToJson()), json::array());
    const auto& items = again->m_floors[0]->m_rooms[0]->m_items;
    int lines = 0, notes = 0, svgs = 0;
    for (const auto& item : items) {
        // A failed cast adds 0 and a successful one adds 1, so the totals show that each item came
        // back as its own class.
        lines += dynamic_cast<Tarvex::RoomItemLine*>(item.get()) != nullptr;
        notes += dynamic_cast<RoomItemNote*>(item.get()) != nullptr;
        if (auto* read = dynamic_cast<RoomItemSvg*>(item.get())) {
            ++svgs;
            // After loading, the symbol is looked up again by name: the fire door finds one and
            // the unknown name does not.
            EXPECT_EQ(read->m_GetSymbol() != nullptr, read->m_GetSvgName() == "fire-door");
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(svgs, 2);

    // The plan is kept as a seed for the plan reader's fuzz target.
    std::ofstream(std::string(TARVEX_TEST_OUTPUT_DIR) + "/plan-lines-notes-svg.json") << written.dump(1);
}
