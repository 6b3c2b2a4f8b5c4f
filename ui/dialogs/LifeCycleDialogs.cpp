/*
 * Connects the editor's dialogs role to the concrete dialogs: most methods hand their arguments to
 * a free function that opens one, or return a new action object for a caller to run later.
 * InstallDialogs creates the role object and registers it with the editor, after which calls
 * through the role arrive here. The start screen is handled here directly, and showing it sets the
 * flag that m_HasShownStartScreen reports. Two helpers let the start screen read the test flag and
 * a command-line switch.
 */
#include "ui/dialogs/LifeCycleDialogs.h"

#include <string_view>
#include <vector>

#include "editor/CQVRBaseApp.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "ui/dialogs/RoomNameDialogs.h"
#include "ui/dialogs/UIDlgAddress2.h"
#include "ui/dialogs/UIDlgEditNoteText.h"
#include "editor/CurrentCycle.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/account/UIBottomToolbarLogin.h"
#include "ui/dialogs/UIDlgFinished.h"
#include "ui/dialogs/UIDlgStart2.h"

namespace Tarvex::editor::ui {

LifeCycleDialogs::LifeCycleDialogs() = default;

LifeCycleDialogs::~LifeCycleDialogs() = default;

// ---- the texts dialogs --------------------------------------------------------------

void LifeCycleDialogs::m_OpenAddressDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp)
{
    OpenAddressDialog(editor, std::move(followUp));
}

void LifeCycleDialogs::m_OpenNoteTextDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomItemNote>& note)
{
    OpenNoteTextDialog(editor, note);
}

void LifeCycleDialogs::m_OpenRoomNamesDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area)
{
    OpenRoomNamesDialog(editor, area);
}

std::shared_ptr<LifeCycleDialogs> InstallDialogs(CQVRBaseApp_Edit& editor)
{
    auto dialogs = std::make_shared<LifeCycleDialogs>();
    // The caller gets the same object that the editor is given, so a flag set through the returned
    // pointer is what TestImagesFlag reads.
    editor.m_SetDialogServices(dialogs);
    return dialogs;
}

// ---- the start screen ----------------------------------------------------------------------

void LifeCycleDialogs::m_ShowStartScreen(CQVRBaseApp_Edit& editor)
{
    CQVRIfcUI* ui = GetEditorUi(editor);
    // Without a UI nothing opens and m_startScreenShown stays as it was, so a later call can still
    // show the screen.
    if (!ui)
        return;
    // Closing comes first; done after opening, it would take the new start screen away too.
    ui->m_GetDialogGroup().m_CloseAllDialogs();
    ui->m_GetDialogGroup().m_OpenDialog(editor, std::make_shared<UIDlgStart2>(editor));
    ui->m_SetBottomToolbar(editor, MakeLogInBar(editor));
    m_startScreenShown = true;
    InvalidateWholeView(editor);
}

void LifeCycleDialogs::m_DrawStartBackground(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& drawing,
                                             const CMRect& rect)
{
    DrawStartDialogBackground(drawing, rect);
}

std::shared_ptr<CAction> LifeCycleDialogs::m_MakeOpenAPlan(CQVRBaseApp_Edit& /*editor*/)
{
    return std::make_shared<UIDlgStart2::OpenAPlan>();
}

bool TestImagesFlag(CQVRBaseApp_Edit& editor)
{
    // A role object of another class makes the cast yield null, and the answer is then false.
    const auto* dialogs = dynamic_cast<const LifeCycleDialogs*>(&editor.m_GetDialogServices());
    return dialogs && dialogs->m_testImages;
}

bool HasLidarSwitch(const CQVRBaseApp_Edit& editor)
{
    for (std::size_t index = 0; index < CQVRBaseApp::s_featureSwitchCount; ++index) {
        const std::vector<std::string_view> words = CQVRBaseApp::m_GetSwitchWords(index);
        // The index of the switch is found by its first word, so reordering the switches does no
        // harm. The emptiness test must stay in front, since front() on an empty vector is
        // undefined.
        if (!words.empty() && words.front() == "allowLidar")
            return editor.m_HasFeature(index);
    }
    return false;
}

// ---- the finished-plan dialog -------------------------------------------------------------

void LifeCycleDialogs::m_OpenFinishedDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<FramePanel> planList)
{
    // A plan list that is not a CppUIDialog2 turns into null in the cast, the same as passing no
    // list.
    OpenFinishedDialog(editor, std::dynamic_pointer_cast<CppUIDialog2>(std::move(planList)));
}

std::shared_ptr<CAction> LifeCycleDialogs::m_MakeCloseFinishedDialog(CQVRBaseApp_Edit& /*editor*/)
{
    return std::make_shared<UIDlgFinished::CloseUIDlgFinished>();
}

std::shared_ptr<CAction> LifeCycleDialogs::m_MakeCopyPlanOpenAddress(CQVRBaseApp_Edit& /*editor*/)
{
    return std::make_shared<UIDlgFinished::CopyPlanOpenAddress>();
}

} // namespace Tarvex::editor::ui
