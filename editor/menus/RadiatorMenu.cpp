/*
 * Builds a radiator's menu from its subtype and stored settings, and carries out the choices made
 * in it. BuildMenu only reads the model; each row gets an action that holds the item and, where
 * there is a choice of values, the one to store. RunAction is the frame shared by these actions:
 * m_Apply stores the value, the radiator's editor is told, the change is marked and the menu is
 * opened again with the new ticks. The m_Apply methods therefore mark nothing themselves, and only
 * ShowRads, which changes the plan, has further editors to tell.
 */
#include "editor/menus/RadiatorMenu.h"

#include <algorithm>
#include <string>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/items/FittingEditors.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditors.h"
#include "editor/menus/DimensionsMenu.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/RadiatorTypes.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

// The editor of the item's type when it is the radiators' editor.
std::shared_ptr<RoomItemRadiatorEditor> RadiatorEditorFor(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    // A missing editor table and an editor of another class both end as null, since a dynamic cast
    // passes null through, so callers need a single test.
    ItemEditors* editors = FindItemEditors(editor);
    return std::dynamic_pointer_cast<RoomItemRadiatorEditor>(
        editors ? editors->m_GetEditorForType(item.m_GetItemType()) : nullptr);
}

} // namespace

void RoomItemRadiatorMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_radiator.lock();
    // Casting a null item gives null, so the test below covers an item that has gone as well as
    // one of another class; the menu then stays without rows.
    const auto* radiator = dynamic_cast<const CRoomItemRadiator*>(item.get());
    const CQVRData* plan = editor.m_GetData();
    if (!radiator || !plan)
        return;
    const Strings& strings = editor.m_GetStringsTable();
    const int32_t type = radiator->m_GetSubType();
    m_AddTitle(GetRadiatorTypeName(type));
    // These three types can be swapped for one another. No other type gets the rows, so this menu
    // cannot move a radiator into or out of the group.
    if (type == 9 || type == 10 || type == 11) {
        m_AddRadioButton(strings.m_Designer(), type == 9, std::make_shared<AlternativeType>(item, 9));
        m_AddRadioButton(strings.m_OldCastIron(), type == 10, std::make_shared<AlternativeType>(item, 10));
        m_AddRadioButton(strings.m_SchoolStyle(), type == 11, std::make_shared<AlternativeType>(item, 11));
    }
    m_AddCheckbox(strings.m_HasTRV(), radiator->m_hasTRV != 0, std::make_shared<RadsTrv>(item));
    const bool shown = plan->m_showRadsOnMarketingPlan;
    m_AddCheckbox(shown ? strings.m_ShowEAPlan() : strings.m_NotEAPlan(), shown, std::make_shared<ShowRads>(item));
    m_AddCommand(strings.m_Dimensions(), std::make_shared<RoomItemDimensionsMenu::OpenDimensionsMenu>(item));
    if (type == 4) {
        m_AddSeparator();
        m_AddRadioButton(strings.m_White(), radiator->m_finishType == 0, std::make_shared<ChangeFinishType>(item, 0));
        m_AddRadioButton(strings.m_Other2(), radiator->m_finishType == 1, std::make_shared<ChangeFinishType>(item, 1));
    } else if (type == 8) {
        m_AddSeparator();
        m_AddTitle(strings.m_Columns());
        // A stored count outside 1 to 7, such as 0, leaves all seven buttons clear until one is
        // picked.
        for (int32_t columns = 1; columns <= 7; ++columns)
            m_AddRadioButton(std::to_string(columns), radiator->m_columnCount == uint32_t(columns),
                             std::make_shared<ColumnCount>(item, columns));
    }
    if (type == 0) {
        // A single radiator has one convector or none: any count left from
        // another type reads as one, and the box clears it.
        m_AddSeparator();
        const bool ticked = radiator->m_convectorCount > 0;
        m_AddCheckbox(strings.m_Convector(), ticked, std::make_shared<ConvectorCount>(item, ticked ? 0 : 1));
    } else if (type == 1 || type == 7) {
        m_AddSeparator();
        const std::string texts[] = {strings.m_NoConvector(), strings.m_SingleConvector(), strings.m_DoubleConvector(),
                                     strings.m_TripleConvector()};
        // Type 7 offers 0 to 3 and type 1 offers 0 to 2; the value also indexes texts, so it must
        // stay below 4.
        const int32_t last = type == 7 ? 3 : 2;
        for (int32_t count = 0; count <= last; ++count)
            m_AddRadioButton(texts[count], radiator->m_convectorCount == uint32_t(count),
                             std::make_shared<ConvectorCount>(item, count));
    }
    m_AddSeparator();
    m_AddDescriptionCommand(editor, item);
    m_AddAttachCommand(editor, item);
    m_AddSeparator();
    m_AddDeleteCommand(editor, item);
}

bool RoomItemRadiatorMenu::RadiatorAction::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> radiator = m_radiator.lock();
    // This test also protects the reference casts in the m_Apply methods, which would throw
    // std::bad_cast for an item of another class.
    if (!dynamic_cast<CRoomItemRadiator*>(radiator.get()))
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The value is stored first, so that the radiator's editor and the reopened menu both read the
    // new state.
    m_Apply(editor, *radiator);
    if (const auto radiatorEditor = RadiatorEditorFor(editor, *radiator))
        radiatorEditor->m_AfterMenuChange(*radiator);
    editor.m_SetChanged(m_GetChangeLabel());
    ItemEditor::ReopenItemMenuFloating(editor, radiator);
    FullRedraw(editor);
    return true;
}

void RoomItemRadiatorMenu::ShowRads::m_Apply(CQVRBaseApp_Edit& editor, CRoomItem& /*radiator*/)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    plan->m_showRadsOnMarketingPlan = !plan->m_showRadsOnMarketingPlan;
    editor.m_WriteProfileBool("Settings", "ShowRads", plan->m_showRadsOnMarketingPlan);
    // Every radiator of the plan is drawn again for the new setting.
    for (const auto& item : plan->m_GetAllRoomItems())
        if (const auto radiatorEditor = RadiatorEditorFor(editor, *item))
            radiatorEditor->m_AfterMenuChange(*item);
}

void RoomItemRadiatorMenu::RadsTrv::m_Apply(CQVRBaseApp_Edit& /*editor*/, CRoomItem& radiator)
{
    auto& own = dynamic_cast<CRoomItemRadiator&>(radiator);
    // Any value other than 0 counts as having the valve, so 1 and 2 both become 0, and 0 becomes
    // 1.
    own.m_hasTRV = own.m_hasTRV == 0 ? 1 : 0;
}

void RoomItemRadiatorMenu::ConvectorCount::m_Apply(CQVRBaseApp_Edit& /*editor*/, CRoomItem& radiator)
{
    // The clamp must come before the conversion to unsigned: -1 is stored as 0, where the bare
    // conversion would give 4294967295.
    dynamic_cast<CRoomItemRadiator&>(radiator).m_convectorCount = uint32_t(std::max(m_value, 0));
}

void RoomItemRadiatorMenu::ColumnCount::m_Apply(CQVRBaseApp_Edit& /*editor*/, CRoomItem& radiator)
{
    dynamic_cast<CRoomItemRadiator&>(radiator).m_columnCount = uint32_t(std::max(m_value, 0));
}

void RoomItemRadiatorMenu::AlternativeType::m_Apply(CQVRBaseApp_Edit& /*editor*/, CRoomItem& radiator)
{
    // Only the subtype changes; the finish, column count and convector count keep their values.
    radiator.m_subType = m_value;
}

void RoomItemRadiatorMenu::ChangeFinishType::m_Apply(CQVRBaseApp_Edit& /*editor*/, CRoomItem& radiator)
{
    dynamic_cast<CRoomItemRadiator&>(radiator).m_finishType = m_value;
}

} // namespace Tarvex::editor
