// The water cylinder's menu and its two number pads on the headless editor:
// the rows' texts, the pads opened in place of the menu, and what typing
// stores (thousandths whatever the plan's length unit, nothing for text
// without a number, 0 for an empty entry) before the menu opens again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/KeyboardState.h"
#include "editor/UndoData.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/WaterCylinderMenu.h"
#include "model/items/RealItemCreator.h"
#include "model/items/fittings/RoomItemHeatPumps.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "ui/CQVRIfcUI.h"
#include "ui/UINumberPadCpp.h"

namespace {

using namespace Tarvex::editor;

// One case's editor, pad services and cylinder. OpenMenu and Rows deal with the menu; Type feeds
// the pad that an open action has put in the menu's place.
struct CylinderScene : tarvex_test::ItemsScene {
    CylinderScene()
    {
        InstallItemMenus(editor);
        editor.m_SetUiServices(ui);
        Tarvex::RealItemCreator creator(room->m_walls.front());
        item = creator.m_CreateWaterCylinder();
        // The sizes go in before the position is recalculated; one set afterwards would not be
        // part of that calculation.
        item->m_onSide = 1500;
        item->m_size = 500;
        item->m_depth = 500;
        item->m_RecalculatePosition();
        room->m_items.push_back(item);
        // Typed access to m_capacity and m_specificHeatLoss. The pointer owns nothing: item keeps
        // the cylinder alive for as long as the scene.
        cylinder = dynamic_cast<RoomItemWaterCylinder*>(item.get());
    }
    // This body runs before the members and the base scene are destroyed, so both ui and the
    // editor still exist while the pad is deleted.
    ~CylinderScene() { ui->m_DeleteNumberPad(editor); }
    void OpenMenu() { editor.m_GetItemMenuServices().m_OpenItemMenu(editor, item); }
    // Gives an empty list when no menu is open. A null row becomes an empty text, so the other
    // rows keep their places.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> texts;
        if (editor.m_itemMenu)
            for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
                texts.push_back(row ? row->GetText() : std::string());
        return texts;
    }
    // Sends each character as a key of its own, then Enter with character 0: "120" makes four
    // calls. The event and the scheduled passes run last, before the caller looks at the stored
    // value or the rows.
    void Type(const std::string& text)
    {
        auto key = [this](int32_t kind, char character) {
            tarvex_test::HeadlessCycle cycle(editor, false);
            editor.m_GetUiServices().m_NumberPadOnKey(cycle, KeyboardState(kind, uint16_t(character), 0));
        };
        for (char c : text)
            key(KeyboardState::Character, c);
        key(KeyboardState::Enter, 0);
        editor.m_RunEvent();
        editor.m_RunScheduledPasses();
    }
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>();
    std::shared_ptr<CRoomItem> item;
    RoomItemWaterCylinder* cylinder = nullptr;
};

// Compares whole texts, so "Capacity..." is not found in a menu that shows "Capacity (120.0l)...".
bool HasRow(const std::vector<std::string>& rows, const std::string& text)
{
    for (const std::string& row : rows)
        if (row == text)
            return true;
    return false;
}

} // namespace

TEST(WaterCylinderMenu, RowsShowTheEnteredValues)
{
    // Zero means not entered and drops the brackets. Other values are thousandths shown to one
    // decimal: 120000 reads 120.0, and 1520 (1.52) reads 1.5.
    EXPECT_EQ(RoomItemWaterCylinderMenu::CapacityText(0), "Capacity...");
    EXPECT_EQ(RoomItemWaterCylinderMenu::CapacityText(120000), "Capacity (120.0l)...");
    EXPECT_EQ(RoomItemWaterCylinderMenu::HeatLossText(0), "Specific Heat Loss...");
    EXPECT_EQ(RoomItemWaterCylinderMenu::HeatLossText(1520), "Specific Heat Loss (1.5kWh/day)...");

    CylinderScene scene;
    scene.OpenMenu();
    const auto rows = scene.Rows();
    // Stops here on an empty list, because front() and back() below need at least one row.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "Cylinder");
    EXPECT_TRUE(HasRow(rows, "Capacity..."));
    EXPECT_TRUE(HasRow(rows, "Specific Heat Loss..."));
    EXPECT_TRUE(HasRow(rows, "On wall"));
    EXPECT_EQ(rows.back(), "Delete");
}

TEST(WaterCylinderMenu, TypedValuesAreStoredInThousandthsAndTheMenuReopens)
{
    const struct {
        bool capacityPad;
        bool metric;
        // Zero in each case, so the number found afterwards can only come from the typing.
        int32_t before;
        const char* typed;
        int32_t stored;
        const char* row;
    } cases[] = {
        {true, true, 0, "120", 120000, "Capacity (120.0l)..."},
        {true, false, 0, "120", 120000, "Capacity (120.0l)..."}, // a plan in feet: still litres
        {false, false, 0, "1.52", 1520, "Specific Heat Loss (1.5kWh/day)..."},
    };
    for (const auto& c : cases) {
        CylinderScene scene;
        scene.plan.m_editInMetresOrFeet = c.metric ? 1 : 0;
        if (c.capacityPad)
            scene.cylinder->m_capacity = c.before;
        else
            scene.cylinder->m_specificHeatLoss = c.before;
        // The menu is opened first so that the check after the action shows it being closed, not
        // merely never opened.
        scene.OpenMenu();
        std::shared_ptr<CAction> open;
        if (c.capacityPad)
            open = std::make_shared<RoomItemWaterCylinderMenu::OpenCapacityNumPad>(scene.item);
        else
            open = std::make_shared<RoomItemWaterCylinderMenu::OpenSpecificHeatLossNumPad>(scene.item);
        scene.run(open);
        EXPECT_FALSE(scene.editor.m_itemMenu) << c.typed << ": the menu closed";
        ASSERT_NE(scene.ui->m_GetNumberPadModel(), nullptr);
        // The two pads are told apart by their kind: 8 for capacity, 9 for heat loss.
        EXPECT_EQ(scene.ui->m_GetNumberPadModel()->m_GetKind(), c.capacityPad ? 8 : 9);
        scene.Type(c.typed);
        // The row alone would not prove the value, since it shows one decimal: 1.52 has to be
        // stored as 1520 although the row reads 1.5.
        EXPECT_EQ(c.capacityPad ? scene.cylinder->m_capacity : scene.cylinder->m_specificHeatLoss, c.stored)
            << c.typed;
        EXPECT_FALSE(scene.ui->m_IsNumberPadOpen(scene.editor)) << c.typed;
        EXPECT_TRUE(HasRow(scene.Rows(), c.row)) << c.typed;
    }
}

TEST(WaterCylinderMenu, CylinderEntriesAreReadAsLeadingNumbers)
{
    // No value is different from 0: an empty or blank text gives 0, "abc" and "-" give nothing.
    // Reading stops at the first character that does not fit, so "12x" is 12 and gives 12000.
    // "1e99" is far beyond the range and ends at the largest int32_t.
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {{"", 0},       {"   ", 0}, {"120", 120000}, {"1.52", 1520}, {".5", 500},
                 {"12x", 12000}, {"abc", std::nullopt}, {"-", std::nullopt}, {"1e99", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadCylinderValue(c.text), c.value) << c.text;
}

TEST(WaterCylinderMenu, AnEmptyEntryStoresZeroAndTextWithoutANumberNothing)
{
    const struct {
        const char* text;
        int32_t stored;
        const char* row;
    } cases[] = {{"", 0, "Capacity..."}, {"abc", 90000, "Capacity (90.0l)..."}};
    for (const auto& c : cases) {
        CylinderScene scene;
        // Starts away from zero, so storing 0 and storing nothing give different results.
        scene.cylinder->m_capacity = 90000;
        // No menu is opened beforehand; the rows read at the end therefore belong to a menu that
        // opened after the entry.
        scene.run(std::make_shared<RoomItemWaterCylinderMenu::OpenCapacityNumPad>(scene.item));
        ASSERT_NE(scene.ui->m_GetNumberPadUi(), nullptr);
        // The pad's keys type only digits and the decimal mark, and Enter
        // needs text: the entry is given to the pad directly.
        scene.ui->m_GetNumberPadUi()->m_entryText = c.text;
        scene.ui->m_GetNumberPadModel()->m_OnButton(scene.editor);
        scene.editor.m_RunEvent();
        scene.editor.m_RunScheduledPasses();
        EXPECT_EQ(scene.cylinder->m_capacity, c.stored) << c.text;
        EXPECT_TRUE(HasRow(scene.Rows(), c.row)) << c.text;
    }
}
