// Storing the surveyor's choice on the described item and closing the
// description dialogs.

#include <memory>
#include <string>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionDialogs.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/descriptions/PhraseExpansion.h"
#include "editor/items/ItemEditor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor {

void CContents::m_StoreDescription(CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    // A reference, so the erase below shortens the text that m_CurrentText hands out, not a copy,
    // and the expansion works on the shortened text.
    std::string& text = m_CurrentText();
    if (m_CurrentSection && m_CurrentSection->m_Exclusive != 0) {
        // A text without a marker of the section is kept whole.
        const std::size_t first = text.find("{" + m_CurrentSection->m_Name + "!");
        // For a section "Kitchen", everything before the first "{Kitchen!" goes; all that follows
        // it stays, even markers of other sections.
        if (first != std::string::npos)
            text.erase(0, first);
    }
    // Tags are cleared even for an item with a typed description, whose stored markers and
    // description are then left untouched by the return below.
    item.m_tags.clear();
    if (item.m_hasTypedDescription != 0)
        return;
    const Descriptions* descriptions = FindDescriptions(editor);
    // With no descriptions to consult, both defaults are empty strings.
    const std::string defaultMarkers = descriptions ? descriptions->m_GetDefaultMarkers(item) : std::string();
    const std::string defaultText = descriptions ? descriptions->m_GetDefaultDescription(item) : std::string();
    const std::string expanded = ExpandDescription(*this, text);
    // Compared here: a text equal to its default is stored empty, and the
    // store reports no change then even when it cleared a text.
    const std::string markersBefore = item.m_contentsMarked;
    const std::string textBefore = item.m_description;
    RoomEditor::m_SetRoomNameTemplate(item, text, defaultMarkers);
    RoomEditor::m_SetRoomName(item, expanded, defaultText);
    if (item.m_contentsMarked != markersBefore || item.m_description != textBefore)
        editor.m_SetChanged("Change description");
}

// Storing comes first, before either follow-up action is queued. An item without a room takes the
// second branch, like one whose room is not a side.
void CContents::m_CloseContents(CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    m_StoreDescription(editor, item);
    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    if (room && room->m_IsSide())
        editor.m_QueueActionWithSource(std::make_shared<DescribeOutside>(), "CContents::m_CloseContents-1");
    else
        editor.m_QueueActionWithSource(std::make_shared<ClearModalHypers>(), "CContents::m_CloseContents-2");
    // Called after the queueing, so the action is already waiting when the editor wakes up.
    editor.m_WakeUp();
}

bool CContents::DescribeOutside::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    ui::CQVRIfcUI* shell = ui::GetEditorUi(editor);
    if (!shell)
        return true;
    ui::CUIGroupDialogs& dialogs = shell->m_GetDialogGroup();
    // The click list and dialogs are cleared before the chooser is made and again before it is
    // opened, so it opens on an emptied group even if making it had added something.
    editor.m_ClearClickList();
    dialogs.m_CloseAllDialogs();
    auto chooser = ui::UIDlgDescribeOutside::m_Make(editor);
    editor.m_ClearClickList();
    dialogs.m_CloseAllDialogs();
    dialogs.m_OpenDialog(editor, chooser);
    InvalidateWholeView(editor);
    return true;
}

bool CContents::ClearModalHypers::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Unlike DescribeOutside, this action does not need the editor UI: without it only the closing
    // of the dialogs is skipped, while the click list is still cleared and the redraw requested.
    editor.m_ClearClickList();
    if (ui::CQVRIfcUI* shell = ui::GetEditorUi(editor))
        shell->m_GetDialogGroup().m_CloseAllDialogs();
    // The data's view is refreshed only with a plan open and the energy view off; the redraw below
    // happens either way.
    if (editor.m_IsPlanOpen() && !editor.m_IsEnergyViewOn())
        editor.m_GetData()->m_RefreshView();
    InvalidateWholeView(editor);
    return true;
}

} // namespace Tarvex::editor
