#include "ui/CUIGroupDialogs.h"

#include <algorithm>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIDialog2.h"
#include "ui/UIDlgCenteredMessage.h"

namespace Tarvex::editor::ui {

namespace {

CUIGroupDialogs* StackOf(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    return ui ? &ui->m_GetDialogGroup() : nullptr;
}

} // namespace

// ---- the actions ---------------------------------------------------------------------------------

bool CUIGroupDialogs::ShowCentredMessage::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (CUIGroupDialogs* group = StackOf(app))
        group->m_ShowCentredMessage(app, m_text, m_followUp);
    return true;
}

bool CUIGroupDialogs::ShowCentredMessageForTwoSeconds::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (CUIGroupDialogs* group = StackOf(app))
        group->m_ShowCentredMessageForTwoSeconds(app, m_text, m_action);
    return true;
}

bool CUIGroupDialogs::ClearCentredMessage::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (CUIGroupDialogs* group = StackOf(app))
        while (group->m_IsTopNamed(kCentredMessageName))
            group->m_CloseOneDialog(app);
    return true;
}

bool CUIGroupDialogs::CloseCentredMessage::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<CppUIDialog2> message = m_message.lock();
    CUIGroupDialogs* group = StackOf(app);
    if (!message || !group || !group->m_Contains(message.get()))
        return true;
    if (group->m_GetTop() == message.get())
        group->m_CloseOneDialog(app);
    else
        group->m_RemoveDialog(app, message.get());
    return true;
}

// ---- the stack ------------------------------------------------------------------------------------

void CUIGroupDialogs::m_Changed() { m_owner->m_OnDialogsChanged(); }

void CUIGroupDialogs::m_OpenDialog(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> dialog)
{
    if (!dialog)
        return;
    if (CppUIDialog2* top = m_GetTop())
        top->m_HidePlatformControls(app);
    m_Dialogs.push_back(std::move(dialog));
    m_Changed();
    m_Dialogs.back()->m_ShowPlatformControls(app);
    InvalidateWholeView(app);
}

void CUIGroupDialogs::m_CloseOneDialog(CQVRBaseApp_Edit& app)
{
    if (!m_Dialogs.empty()) {
        // Released after the stack no longer holds it.
        const std::shared_ptr<CppUIDialog2> closed = std::move(m_Dialogs.back());
        m_Dialogs.pop_back();
        m_Changed();
        if (CppUIDialog2* top = m_GetTop()) {
            top->m_ShowPlatformControls(app);
        } else {
            app.m_ClearClickList();
            if (app.m_IsPlanOpen() && !app.m_IsEnergyViewOn())
                app.m_GetData()->m_RefreshView();
        }
    }
    InvalidateWholeView(app);
}

void CUIGroupDialogs::m_CloseAllDialogs()
{
    // Taken out first: a dialog's destructor may look at the stack.
    const std::list<std::shared_ptr<CppUIDialog2>> dropped = std::move(m_Dialogs);
    m_Dialogs.clear();
    m_Changed();
}

void CUIGroupDialogs::m_RemoveWhere(CQVRBaseApp_Edit& app, const std::function<bool(const CppUIDialog2&)>& removed)
{
    const CppUIDialog2* topBefore = m_GetTop();
    // Released once the stack is in order again.
    std::list<std::shared_ptr<CppUIDialog2>> taken;
    for (auto it = m_Dialogs.begin(); it != m_Dialogs.end();)
        if (*it && removed(**it)) {
            taken.push_back(std::move(*it));
            it = m_Dialogs.erase(it);
        } else {
            ++it;
        }
    if (taken.empty())
        return;
    m_Changed();
    // A new top shows its controls, as after any close.
    if (CppUIDialog2* top = m_GetTop(); top && top != topBefore)
        top->m_ShowPlatformControls(app);
}

void CUIGroupDialogs::m_RemoveDialog(CQVRBaseApp_Edit& app, const CppUIDialog2* dialog)
{
    m_RemoveWhere(app, [dialog](const CppUIDialog2& entry) { return &entry == dialog; });
}

void CUIGroupDialogs::m_CloseDialogsOnResize(CQVRBaseApp_Edit& app)
{
    m_RemoveWhere(app, [](const CppUIDialog2& entry) { return entry.m_ClosesOnResize(); });
}

std::shared_ptr<CppUIDialog2> CUIGroupDialogs::m_ShowCentredMessage(CQVRBaseApp_Edit& app, const std::string& text,
                                                                    std::shared_ptr<CAction> followUp)
{
    std::shared_ptr<CppUIDialog2> replaced;
    if (m_IsTopNamed(kCentredMessageName)) {
        // No notification: the message has no controls, and the dialog
        // beneath it has its own hidden already.
        replaced = std::move(m_Dialogs.back());
        m_Dialogs.pop_back();
        m_Changed();
    }
    auto message = std::make_shared<UIDlgCenteredMessage>(app, text, std::move(followUp));
    m_OpenDialog(app, message);
    return message;
}

void CUIGroupDialogs::m_ShowCentredMessageForTwoSeconds(CQVRBaseApp_Edit& app, const std::string& text,
                                                        std::shared_ptr<CAction> action)
{
    m_ShowCentredMessage(app, text, nullptr);
    app.m_timers.m_AddPendingTimer(std::move(action), 2000, "CUIGroupDialogs::m_ShowCentredMessageForTwoSeconds");
}

void CUIGroupDialogs::m_ShowCentredMessageAndClose(CQVRBaseApp_Edit& app, const std::string& text, uint32_t delayMs)
{
    const std::shared_ptr<CppUIDialog2> message = m_ShowCentredMessage(app, text, nullptr);
    app.m_timers.m_AddPendingTimer(std::make_shared<CloseCentredMessage>(message), delayMs,
                                   "CUIGroupDialogs::m_ShowCentredMessageForTwoSeconds");
}

bool CUIGroupDialogs::m_IsTopNamed(const std::string& name) const
{
    return !m_Dialogs.empty() && m_Dialogs.back() && m_Dialogs.back()->m_GetName() == name;
}

bool CUIGroupDialogs::m_Contains(const std::string& name) const
{
    return std::any_of(m_Dialogs.begin(), m_Dialogs.end(),
                       [&name](const auto& dialog) { return dialog && dialog->m_GetName() == name; });
}

bool CUIGroupDialogs::m_Contains(const CppUIDialog2* dialog) const
{
    return std::any_of(m_Dialogs.begin(), m_Dialogs.end(),
                       [dialog](const auto& entry) { return entry.get() == dialog; });
}

} // namespace Tarvex::editor::ui
