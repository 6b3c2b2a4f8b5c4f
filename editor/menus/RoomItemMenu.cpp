/*
 * Supplies what the menus of room items have in common and picks the menu class that suits an
 * item. The menu and its actions lock their weak item on each use and do nothing once it has gone.
 * A size action stores its value, marks the change and queues a follow-up, while the pad actions
 * close the menu and hand over to a number pad. CreateItemMenu asks the specialised menus in a
 * fixed order and falls back to the base class.
 */
#include "editor/menus/RoomItemMenu.h"

#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemHandles.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditors.h"
#include "editor/menus/DoorMenus.h"
#include "editor/menus/FittingMenus.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/LineNoteMenus.h"
#include "editor/menus/RadiatorMenu.h"
#include "editor/menus/RoomTitleMenus.h"
#include "editor/menus/StairsMenus.h"
#include "editor/menus/WaterCylinderMenu.h"
#include "editor/menus/WindowMenus.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/NumberPad.h"
#include "ui/UINumberPadCpp.h"

namespace Tarvex::editor {

bool RoomItemMenu::IsClickOnTarget(const ClickItem& target) const
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    // Without the test on the item, a null pointer would be compared with the target's object once
    // the item has gone.
    return item && target.m_IsForObject(item.get());
}

CMRect RoomItemMenu::GetItemRect(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    const CQVRData* plan = editor.m_GetData();
    // A default rectangle is the answer when the item or the plan is missing; the caller gets no
    // other signal.
    if (!item || !plan)
        return CMRect();
    const CQVRMapping mapping = plan->m_mapping;
    return item->m_GetDeviceRect(mapping);
}

void RoomItemMenu::AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    const CQVRData* plan = editor.m_GetData();
    if (item && plan && editor.m_itemHandles)
        editor.m_itemHandles->m_AddHandleClickItems(*item, list, plan->m_mapping);
}

void RoomItemMenu::OnArrowKey(CQVRBaseApp_Edit& editor, KeyboardState::Kind key)
{
    // The placement is reset before the item and the key are looked at, so this happens even when
    // the item does not move. Comparing the menu with this object keeps a menu that is not the
    // open one from touching the host's layout.
    if (editor.m_itemMenu && editor.m_itemMenu->m_menu.get() == this)
        editor.m_itemMenu->m_layout->ResetPlacement();
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    CQVRData* plan = editor.m_GetData();
    if (!item || !plan || !item->m_IsWallItem() || !item->m_HasWall())
        return;
    const std::shared_ptr<CWall> wall = item->m_GetWall();
    // With a thickness of 100, Right adds 100 to m_onSide and Left takes 100 away. On a leftward
    // wall the step becomes -100, so Right still moves the item to the right on screen.
    int32_t step = plan->m_GetThicknesses().internal;
    // Strictly between 3/4 and 5/4 of a half turn the wall runs leftward.
    const double angle = wall->m_GetAngleAt(wall->m_GetLength() / 2);
    if (angle > 2.356194490192345 && angle < 3.9269908169872414)
        step = -step;
    if (key == KeyboardState::Left)
        item->m_onSide -= step;
    else if (key == KeyboardState::Right)
        item->m_onSide += step;
    else
        return;
    item->m_ClearCachedDrawing();
    // The step above does not look at the wall's ends, so the fit has to run after the new
    // position is stored.
    ItemEditor::m_FitItemToWall(editor, *item);
    InvalidateWholeView(editor);
}

void RoomItemMenu::m_AddDescriptionCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    ItemEditors* editors = FindItemEditors(editor);
    ItemEditor::ItemDescriptions* descriptions = editors ? editors->m_GetDescriptions() : nullptr;
    if (!descriptions || !descriptions->m_HasSection(editor, item->m_GetTypeName(editor.m_GetItemContext())))
        return;
    // The English word serves only when there is no string table; the other shared rows do the
    // same.
    const Strings* strings = editor.m_GetStrings();
    m_AddCommand(strings ? strings->m_Description2() : "Description",
                 std::make_shared<ItemEditor::OpenDescription>(item, std::string()));
}

void RoomItemMenu::m_AddAttachCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    const Strings* strings = editor.m_GetStrings();
    // Only exactly 0 gives a tick; any other value of m_fromWall, negative ones too, counts as off
    // the wall.
    m_AddCheckbox(strings ? strings->m_Wall2() : "On wall", item->m_fromWall == 0,
                  std::make_shared<ItemEditor::AttachOrDetach>(item));
}

void RoomItemMenu::m_AddDeleteCommand(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    const Strings* strings = editor.m_GetStrings();
    // A null item is accepted here: the action then holds empty weak pointers and does nothing
    // when it is run.
    m_AddCommand(strings ? strings->m_Delete() : "Delete",
                 std::make_shared<DeleteItem>(item ? item->m_GetRoom() : nullptr, item));
}

void RoomItemMenu::m_AddDescriptionAndAttachCommands(CQVRBaseApp_Edit& editor)
{
    // Both helpers add no row for a null item, so the result of the lock needs no test here.
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    m_AddDescriptionCommand(editor, item);
    m_AddAttachCommand(editor, item);
}

void RoomItemMenu::m_AddWindowCommandsAndDelete(CQVRBaseApp_Edit& editor)
{
    // The extra rows belong to the window menu class alone, so the base asks whether this object
    // is one. Any other menu gets just the separator and Delete.
    if (auto* window = dynamic_cast<RoomItemWindowMenuMain*>(this))
        window->m_AddDimensionsAndEPCCommands(editor);
    m_AddSeparator();
    m_AddDeleteCommand(editor, m_item.lock());
}

bool RoomItemMenu::DeleteItem::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!room || !item)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The menu is closed before the item is deleted. The two locked pointers above keep the room
    // and the item alive until the action ends, whatever the menu lets go of.
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return true;
    // The room takes the item out of its list too.
    room->m_DeleteItems(plan, plan->m_mapping, {item});
    editor.m_SetChanged("Delete item");
    InvalidateWholeView(editor);
    return true;
}

bool RoomItemMenu::SetItemSizeViaMenu::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    m_Store(editor, *item);
    editor.m_SetChanged(m_GetChangeLabel());
    // A follow-up is optional. It is queued rather than run from here, so this action finishes its
    // own work first.
    if (m_followUp) {
        editor.m_QueueActionWithSource(m_followUp, m_GetFollowUpSource());
        editor.m_WakeUp();
    }
    return true;
}

void RoomItemMenu::SetItemWidthViaMenu::m_Store(CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    item.m_size = m_value;
    item.m_ClearCachedDrawing();
    InvalidateWholeView(editor);
}

void RoomItemMenu::SetItemHeightViaMenu::m_Store(CQVRBaseApp_Edit& /*editor*/, CRoomItem& item)
{
    // This is the one size stored without clearing the cached drawing; a drawing that came to
    // depend on the height would need that step here.
    item.m_actualHeight = m_value;
}

void RoomItemMenu::SetItemDepthViaMenu::m_Store(CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    item.m_depth = m_value;
    item.m_ClearCachedDrawing();
    InvalidateWholeView(editor);
}

void OpenItemNumberPad(CQVRBaseApp_Edit& editor, std::unique_ptr<ui::NumberPad> pad)
{
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    // The menu has been closed by now, so without a UI object the user has neither menu nor pad,
    // and the pad passed in is destroyed on return.
    ui::CQVRIfcUI* editorUi = ui::GetEditorUi(editor);
    if (!editorUi)
        return;
    // Opening may give null, hence the test before the flag is set on the opened pad.
    if (ui::UINumberPadCpp* opened = editorUi->m_OpenNumberPad(editor, std::move(pad)))
        opened->m_showCurrentValue = 1;
}

namespace {

std::unique_ptr<CAction> MakeAfterEnter(const RoomItemMenu::MakeFollowUp& make, const std::shared_ptr<CRoomItem>& item)
{
    // Calling an empty std::function would throw std::bad_function_call, so an empty maker is
    // turned into a null action instead.
    return make ? make(item) : nullptr;
}

} // namespace

bool RoomItemMenu::OpenItemWidthNumPad::RunAction(CurrentCycle& cycle)
{
    // The width pad is handed a ready-made shared action, whereas the height and depth pads have
    // theirs made at the moment they open.
    if (const std::shared_ptr<CRoomItem> item = m_item.lock())
        OpenItemNumberPad(cycle.m_GetApp(), std::make_unique<ui::ItemWidthNumberPad>(item, m_afterEnter));
    return true;
}

bool RoomItemMenu::OpenItemHeightNumPad::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CRoomItem> item = m_item.lock())
        OpenItemNumberPad(cycle.m_GetApp(),
                          std::make_unique<ui::ItemHeightNumberPad>(item, MakeAfterEnter(m_makeAfterEnter, item)));
    return true;
}

bool RoomItemMenu::OpenItemDepthNumPad::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CRoomItem> item = m_item.lock())
        OpenItemNumberPad(cycle.m_GetApp(),
                          std::make_unique<ui::ItemDepthNumberPad>(item, MakeAfterEnter(m_makeAfterEnter, item)));
    return true;
}

bool RoomItemMenu::ChangeGlazingDepth::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return true;
    item->m_glazedSecond = m_glazingDepth;
    // The item's menu again, showing the new depth.
    return MainMenu(item).RunAction(cycle);
}

bool MainMenu::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    ItemEditor::ReopenItemMenuFloating(editor, item);
    InvalidateWholeView(editor);
    return true;
}

std::shared_ptr<CItemMenu> CreateItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    // From here on the first match wins, and a factory that returns null passes the item on to the
    // next test. Stairs are the exception: whatever CreateStairsMenu returns is the final answer.
    if (!item)
        return nullptr;
    // Stairs with an editor: the start or end menu by the floor the user
    // stands on.
    if (item->m_GetItemType() == Tarvex::ToInt(Tarvex::ItemKind::StairsNormal)
        || item->m_GetItemType() == Tarvex::ToInt(Tarvex::ItemKind::StairsSpiral))
        return CreateStairsMenu(editor, item);
    if (std::shared_ptr<CItemMenu> menu = CreateLineOrNoteMenu(editor, item))
        return menu;
    if (item->m_GetItemType() == Tarvex::ToInt(Tarvex::ItemKind::WaterCylinder))
        return std::make_shared<RoomItemWaterCylinderMenu>(item);
    if (item->m_GetItemType() == Tarvex::ToInt(Tarvex::ItemKind::TitleRoom))
        return std::make_shared<RoomTitleMainMenu>(item);
    if (std::shared_ptr<CItemMenu> menu = CreateDoorMainMenu(editor, item))
        return menu;
    if (std::shared_ptr<CItemMenu> menu = CreateWindowOrFittingMenu(editor, item))
        return menu;
    // This test stands after CreateWindowOrFittingMenu, so a radiator reaches its own menu only as
    // long as that factory returns null for it.
    if (item->m_GetItemType() == Tarvex::ToInt(Tarvex::ItemKind::Radiator))
        return std::make_shared<RoomItemRadiatorMenu>(item);
    if (std::shared_ptr<CItemMenu> menu = CreateFittingOrSymbolMenu(item))
        return menu;
    return std::make_shared<RoomItemMenu>(item);
}

int32_t GetItemMenuPlacement(const std::shared_ptr<CRoomItem>& item)
{
    if (!item || !item->m_HasWall())
        return 0;
    const std::shared_ptr<CWall> wall = item->m_GetWall();
    // The wall is asked at the item's own position, so two items on one wall can get different
    // placements. On an exterior stretch an m_y of 500 gives 2, while 0 or -500 gives 0.
    return wall && wall->m_IsExteriorAt(item->m_onSide) && wall->m_vector.m_y > 0 ? 2 : 0;
}

} // namespace Tarvex::editor
