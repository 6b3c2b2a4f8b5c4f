/*
 * Builds the water cylinder's menu and handles the two number pads that its rows open. A row's
 * action creates a pad for the cylinder, and Enter on either pad ends in the shared m_EnterValue,
 * which parses the text, lets the derived pad's m_Store pick the field, and queues the menu to be
 * shown again. Parsing, storage and the row texts all share one scale, thousandths, so a change of
 * scale has to reach all three together.
 */
#include "editor/menus/WaterCylinderMenu.h"

#include <cctype>

#include "core/NumberFormat.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/items/ItemEditor.h"
#include "model/items/fittings/RoomItemHeatPumps.h"
#include "strings/Strings.h"
#include "ui/CppUIElement2.h"
#include "ui/UINumberPadCpp.h"

namespace Tarvex::editor {

namespace {

// Null or an item of another type fails the cast and gives 0, which CapacityText shows as not
// entered.
int32_t Capacity(const CRoomItem* item)
{
    const auto* cylinder = dynamic_cast<const RoomItemWaterCylinder*>(item);
    return cylinder ? cylinder->m_capacity : 0;
}

int32_t HeatLoss(const CRoomItem* item)
{
    const auto* cylinder = dynamic_cast<const RoomItemWaterCylinder*>(item);
    return cylinder ? cylinder->m_specificHeatLoss : 0;
}

} // namespace

RoomItemWaterCylinderMenu::RoomItemWaterCylinderMenu(const std::shared_ptr<CRoomItem>& cylinder)
    : RoomItemMenu(cylinder), m_cylinder(cylinder)
{
}

std::string RoomItemWaterCylinderMenu::CapacityText(int32_t capacity)
{
    std::string text = "Capacity";
    // With 120000 the row reads "Capacity (120.0l)...", with 0 just "Capacity...".
    if (capacity > 0)
        text += " (" + FormatMeasurement(capacity, kMeasurementLitres, true) + ")";
    return text + "...";
}

std::string RoomItemWaterCylinderMenu::HeatLossText(int32_t heatLoss)
{
    std::string text = "Specific Heat Loss";
    // The plain format is used because the unit is appended by hand here.
    if (heatLoss > 0)
        text += " (" + FormatMeasurement(heatLoss, kMeasurementPlain, true) + "kWh/day)";
    return text + "...";
}

void RoomItemWaterCylinderMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const Strings* strings = editor.m_GetStrings();
    m_AddTitleRow(strings ? strings->m_Cylinder() : "Cylinder");
    m_AddSeparator();
    // The menu owns the cylinder, so its value can be read directly; the actions hold it weakly
    // and lock it when run.
    m_AddCommand(CapacityText(Capacity(m_cylinder.get())), std::make_shared<OpenCapacityNumPad>(m_cylinder));
    m_AddCommand(HeatLossText(HeatLoss(m_cylinder.get())), std::make_shared<OpenSpecificHeatLossNumPad>(m_cylinder));
    m_AddSeparator();
    m_AddAttachCommand(editor, m_cylinder);
    m_AddDeleteCommand(editor, m_cylinder);
}

bool RoomItemWaterCylinderMenu::OpenCapacityNumPad::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CRoomItem> cylinder = m_cylinder.lock())
        OpenItemNumberPad(cycle.m_GetApp(), std::make_unique<WaterCylinderCapacityNumberPad>(cylinder));
    return true;
}

bool RoomItemWaterCylinderMenu::OpenSpecificHeatLossNumPad::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CRoomItem> cylinder = m_cylinder.lock())
        OpenItemNumberPad(cycle.m_GetApp(), std::make_unique<WaterCylinderSHLNumberPad>(cylinder));
    return true;
}

// ---- the pads ---------------------------------------------------------------------------------

std::optional<int32_t> ReadCylinderValue(const std::string& text)
{
    // This scan only decides whether a number starts the text; the conversion gets the whole text
    // again. " -.5" passes, as the scan skips the space, sign and point and finds the 5, while "-"
    // or "abc" gives nullopt.
    std::size_t at = 0;
    // The cast matters: isspace and isdigit are undefined for negative char values.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == text.size())
        return 0;
    if (text[at] == '+' || text[at] == '-')
        ++at;
    if (at < text.size() && text[at] == '.')
        ++at;
    if (at == text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return std::nullopt;
    // The leading number in thousandths, saturated to the 32-bit range.
    return ui::ConvertTypedValue(text, true);
}

void WaterCylinderNumberPad::m_AddExtraControls(ui::CppUIContainer& button, bool /*metres*/)
{
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = 11.0;
    button.m_AddText(m_GetUnitText(), style, 0, 0);
}

std::shared_ptr<CAction> WaterCylinderNumberPad::m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& /*mapping*/,
                                                              bool /*flag*/, int32_t /*internalThickness*/)
{
    // The local shared pointer keeps the item alive while the raw cylinder pointer is in use.
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    auto* cylinder = dynamic_cast<RoomItemWaterCylinder*>(item.get());
    if (!cylinder)
        return {};
    // Text without a number stores nothing; the menu opens again all the same.
    if (const std::optional<int32_t> value = ReadCylinderValue(m_GetTypedText(app))) {
        // Stored before the menu is queued, so that its rows are built from the new value. Empty
        // text stores 0, which removes the brackets from the row.
        m_Store(*cylinder, *value);
        app.m_SetChanged(m_GetChangeLabel());
        item->m_ClearCachedDrawing();
    }
    app.m_QueueActionWithSource(std::make_shared<ItemEditor::ShowItemMenu>(item),
                                std::string(m_GetChangeLabel()) + "-ShowItemMenu");
    app.m_WakeUp();
    InvalidateWholeView(app);
    return {};
}

void WaterCylinderCapacityNumberPad::m_Store(RoomItemWaterCylinder& cylinder, int32_t value)
{
    cylinder.m_capacity = value;
}

void WaterCylinderSHLNumberPad::m_Store(RoomItemWaterCylinder& cylinder, int32_t value)
{
    cylinder.m_specificHeatLoss = value;
}

} // namespace Tarvex::editor
