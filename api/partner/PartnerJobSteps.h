#pragma once

// The small steps the partner job's actions and schemes share: queueing an
// action, an alert or a centred message, closing the top dialog, and the
// active job.

#include <memory>
#include <string>
#include <utility>

#include "api/partner/IntegrationDetails.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor::partner_steps {

inline void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const std::string& label)
{
    app.m_QueueActionWithSource(std::move(action), label);
    app.m_WakeUp();
}

inline void Alert(CQVRBaseApp_Edit& app, const std::string& text, const std::string& label)
{
    Queue(app, std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(text, 0), label);
}

inline void Message(CQVRBaseApp_Edit& app, const std::string& text, const std::string& label)
{
    Queue(app, std::make_shared<ui::CUIGroupDialogs::ShowCentredMessage>(text, nullptr), label);
}

inline void CloseTopDialog(CQVRBaseApp_Edit& app)
{
    if (ui::CQVRIfcUI* ui = ui::GetEditorUi(app))
        ui->m_GetDialogGroup().m_CloseOneDialog(app);
}

// The job of the partner call that is active; none without one.
inline IntegrationDetails* ActiveJob(CQVRBaseApp_Edit& app)
{
    PartnerIntegrationCall* call = GetPartnerCall(app);
    return call ? call->m_GetActive() : nullptr;
}

} // namespace Tarvex::editor::partner_steps
