// The editor application's own actions: alert boxes, repaints, web links.

#include <algorithm>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

using Tarvex::editor::CurrentCycle;

CQVRBaseApp_Edit::CreateAlertBox::CreateAlertBox(std::string text, int32_t kind, std::shared_ptr<CAction> firstAction,
                                                 std::shared_ptr<CAction> secondAction)
    : m_text(std::move(text)),
      m_kind(kind),
      m_firstAction(std::move(firstAction)),
      m_secondAction(std::move(secondAction))
{
}

bool CQVRBaseApp_Edit::CreateAlertBox::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    auto& waiting = app.m_waitingAlerts;
    const bool isNext = !waiting.empty() && waiting.front().get() == this;
    // One box at a time, and requests that came while one was shown go
    // first, in order: a request waits while a box is shown or others wait
    // before it.
    if (app.m_alertBox || (!waiting.empty() && !isNext)) {
        const bool alreadyWaiting
            = std::any_of(waiting.begin(), waiting.end(), [&](const auto& entry) { return entry.get() == this; });
        if (alreadyWaiting)
            return true;
        // A plain message that is already shown or waiting is not shown twice.
        const bool plain = m_kind == 0 && !m_firstAction && !m_secondAction;
        const bool repeated = (app.m_alertBox && app.m_alertBox->m_text == m_text)
            || std::any_of(waiting.begin(), waiting.end(),
                           [&](const auto& entry) { return entry && entry->m_text == m_text; });
        if (plain && repeated)
            return true;
        waiting.push_back(std::static_pointer_cast<CreateAlertBox>(shared_from_this()));
        return true;
    }
    if (isNext)
        waiting.pop_front();
    app.m_alertBox = cycle.m_CreateAlertBox(m_text, m_kind, std::move(m_firstAction), std::move(m_secondAction));
    cycle.m_Invalidate(CMRect());
    return true;
}

bool CQVRBaseApp_Edit::InvalidateAction::RunAction(CurrentCycle& cycle)
{
    cycle.m_Invalidate(CMRect());
    return true;
}

bool CQVRBaseApp_Edit::OpenUrl::m_IsWebAddress(const std::string& url)
{
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f || c == ' ';
    });
}

bool CQVRBaseApp_Edit::OpenUrl::RunAction(CurrentCycle& cycle)
{
    if (!m_IsWebAddress(m_url)) {
        // The address may come from outside: no line breaks into the log.
        std::string shown = m_url;
        std::replace_if(
            shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
        cycle.m_GetApp().m_AddToLog("CQVRBaseApp_Edit::OpenUrl - refused to open '" + shown + "'\r\n");
        return true;
    }
    cycle.m_OpenURL(m_url);
    return true;
}

void CQVRBaseApp_Edit::m_ShowProblemMessage(const std::string& text)
{
    ++m_problemMessageCount;
    m_QueueActionWithSource(std::make_shared<CreateAlertBox>(text, 0), "CQVRBaseApp_Edit::m_ShowProblemMessage");
}
