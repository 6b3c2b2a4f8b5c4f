/*
 * Opens a pop-up menu of describable parts for the current room's first named area and fills it
 * with rows. The opening action finds the link's rectangle, creates the menu from it, has the rows
 * built and then hands the menu over for display. The area type picks the rows, and each row
 * carries an action that does its work later, when it runs.
 */
#include "editor/menus/DescriptionMenu.h"

#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/DescriptionServices.h"
#include "editor/CurrentCycle.h"
#include "editor/items/RoomEditor.h"
#include "editor/menus/EpcSettingsMenus.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanNames.h"
#include "strings/Strings.h"

namespace Tarvex {

std::vector<int32_t> DescribedHyperKinds(int32_t areaType)
{
    // Type 4 is the one case without kind 2; types not listed, such as 6, get the five shared
    // kinds with no leading one.
    switch (areaType) {
    case 1:
        return {5, 2, 3, 4, 16, 15};
    case 2:
        return {6, 2, 3, 4, 16, 15};
    case 3:
        return {8, 2, 3, 4, 16, 15};
    case 4:
        return {9, 3, 4, 16, 15};
    case 5:
        return {7, 2, 3, 4, 16, 15};
    case 7:
        return {0, 1, 2, 3, 4, 16, 15};
    case 8:
        return {10, 2, 3, 4, 16, 15};
    default:
        return {2, 3, 4, 16, 15};
    }
}

bool DescriptionMenu::DescribeOutside::RunAction(editor::CurrentCycle& cycle)
{
    // The flag was fixed when the menu was built and is not asked for again here.
    if (m_enabled)
        cycle.m_GetApp().m_GetDescriptionServices().m_DescribeOutside(cycle.m_GetApp());
    return true;
}

void BuildDescriptionMenu(CQVRBaseApp_Edit& editor, DescriptionMenu& menu, const std::shared_ptr<CNamedArea>& area)
{
    if (!area)
        return;
    if (const std::shared_ptr<CRoom> room = area->m_room.lock())
        room->m_currentNamedArea = area.get();
    const std::vector<int32_t> kinds = DescribedHyperKinds(area->m_areaType);
    // One described kind changes the style of every row, so all kinds are checked before the first
    // row is added. With type 4 and only kind 16 described, five checkboxes appear with one
    // ticked; with none described, five plain commands.
    bool described = false;
    for (const int32_t kind : kinds)
        described = described || !area->m_GetHyperDescription(kind).empty();
    for (const int32_t kind : kinds) {
        auto action = std::make_shared<editor::RoomEditor::DescribeHyper>(area, kind);
        if (described)
            menu.m_AddCheckbox(GetHyperKindName(kind), !area->m_GetHyperDescription(kind).empty(), action);
        else
            menu.m_AddCommand(GetHyperKindName(kind), action);
    }
    menu.m_AddSeparator();
    const editor::Strings* strings = editor.m_GetStrings();
    menu.m_AddCommand(strings ? strings->m_Outside() : "Outside", std::make_shared<DescriptionMenu::DescribeOutside>(
                                         editor.m_GetDescriptionServices().m_CanDescribeOutside(editor)));
    editor::InvalidateWholeView(editor);
}

bool OpenDescriptionMenu::RunAction(editor::CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const CQVRData* plan = editor.m_GetData();
    const std::shared_ptr<CRoom> room = plan ? plan->m_GetCurrentRoom() : nullptr;
    // The emptiness check also protects the front() call below.
    if (!room || room->m_namedAreas.empty())
        return true;
    const editor::Strings* strings = editor.m_GetStrings();
    CMRect link;
    if (!FindBottomRightLink(editor, strings ? strings->m_Description() : "Description", link))
        return true;
    auto menu = std::make_shared<DescriptionMenu>(link);
    BuildDescriptionMenu(editor, *menu, room->m_namedAreas.front());
    OpenBottomRightMenu(editor, std::move(menu));
    return true;
}

} // namespace Tarvex
