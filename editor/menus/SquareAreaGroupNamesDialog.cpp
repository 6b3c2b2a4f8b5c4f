/*
 * Asks for the name of a square area group and puts one room into that group. m_Make lays out the
 * rows once the dialog exists; every edit of the text redraws OK, whose enabled state is read from
 * the text box. OK hands the text to m_ApplyGroupName, which updates the plan and the room,
 * refreshes the floor's drawings and queues the close. The room is held weakly, so one deleted
 * meanwhile is left out and the dialog still closes.
 */
#include "editor/menus/SquareAreaGroupNamesDialog.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "strings/Strings.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

namespace {

// GetDialogStyle fills a style passed to it; this wrapper returns one by value, so that the
// constructor can use it in its initialiser list.
CppUIStyle GroupNamesStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

} // namespace

UIDlgSquareAreaGroupNames::UIDlgSquareAreaGroupNames(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room)
    : CppUIDialog2(app, "UIDlgSquareAreaGroupNames", 250, 165, GroupNamesStyle()), m_room(room)
{
}

std::shared_ptr<UIDlgSquareAreaGroupNames> UIDlgSquareAreaGroupNames::m_Make(CQVRBaseApp_Edit& app,
                                                                             const std::shared_ptr<CRoom>& room)
{
    auto dialog = std::make_shared<UIDlgSquareAreaGroupNames>(app, room);
    const Strings* strings = app.m_GetStrings();
    auto rows = dialog->m_root->m_AddRowSet();
    dialog->m_AddTitleRow(*rows, strings ? strings->m_AddSquareAreaGroup() : "Add a square area group");
    auto row = rows->m_AddRowWithPadding(0, 25, 2, 25, 2);
    row->m_AddOrUpdateTextBox(app, dialog->m_textBox, strings ? strings->m_SquareAreaGroup2() : "SquareAreaGroup",
                              std::string());
    dialog->m_AddEnterCancelButtons(*rows, strings ? strings->m_OK() : "OK", std::make_shared<OnOK>(dialog),
                                    dialog->m_style.m_normalButtons);
    return dialog;
}

std::string UIDlgSquareAreaGroupNames::m_GetTypedText() const
{
    // Until the text box and its platform control exist the text counts as empty, which keeps OK
    // disabled.
    return m_textBox && m_textBox->m_control ? m_textBox->m_control->m_GetText() : std::string();
}

void UIDlgSquareAreaGroupNames::m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& /*control*/)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    m_RedrawEnterButton(app);
    app.m_timers.m_AddPendingTimer(std::make_shared<CQVRBaseApp_Edit::InvalidateAction>(), 20,
                                   "UIDlgSquareAreaGroupNames::m_OnChangeTextBox");
}

void UIDlgSquareAreaGroupNames::m_RedrawEnterButton(CQVRBaseApp_Edit& app)
{
    if (!m_enterButton)
        return;
    const CMRect rect = m_GetElementRect(m_enterButton.get());
    InvalidateViewRect(app, &rect);
}

void UIDlgSquareAreaGroupNames::m_ApplyGroupName(CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (plan && room) {
        const std::string name = m_GetTypedText();
        // The name is added only when the search fails, so entering "Attic" for two rooms makes
        // one group. The second search then gives the value the room stores, for a new name and a
        // known one alike.
        if (!plan->m_FindSquareAreaGroup(name).second)
            plan->m_customSquareAreaGroups.push_back(name);
        const auto found = plan->m_FindSquareAreaGroup(name);
        if (found.second)
            room->m_squareAreaGroup = found.first;
        // The outlines and the title's cached drawing were made with the old group, so both are
        // renewed; a floor may lack either.
        if (CFloor* floor = room->m_GetFloor()) {
            if (floor->m_mesh)
                floor->m_mesh->m_RebuildSquareAreaGroupOutlines();
            if (floor->m_titleItem)
                floor->m_titleItem->m_ClearCachedDrawing();
        }
        // Saved plan data changed: the step is marked.
        app.m_SetChanged("Change square area group");
    }
    app.m_QueueActionWithSource(std::make_shared<CppUIDialog2::CloseOneDialog>(),
                                "UIDlgSquareAreaGroupNames::m_ApplyGroupName");
    app.m_WakeUp();
}

bool UIDlgSquareAreaGroupNames::OnOK::IsEnabled()
{
    const std::shared_ptr<UIDlgSquareAreaGroupNames> dialog = m_dialog.lock();
    return dialog && !dialog->m_GetTypedText().empty();
}

bool UIDlgSquareAreaGroupNames::OnOK::RunAction(CurrentCycle& cycle)
{
    // Empty text is refused here too, so the action adds no nameless group even when it is run
    // without asking IsEnabled.
    if (const std::shared_ptr<UIDlgSquareAreaGroupNames> dialog = m_dialog.lock();
        dialog && !dialog->m_GetTypedText().empty())
        dialog->m_ApplyGroupName(cycle.m_GetApp());
    return true;
}

} // namespace Tarvex::editor::ui
