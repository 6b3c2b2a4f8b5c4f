#include "api/partner/IntegrationResults.h"

#include "api/partner/CallText.h"
#include "api/partner/IntegrationDetails.h"
#include "api/partner/PartnerIntegrationCall.h"

namespace Tarvex::partner {

// A short stand-in result until the full result documents are built: the
// survey id and "ok" under the key the full result would use.
void ReturnFinishedPlanResult(Tarvex::editor::IntegrationDetails& job, CQVRBaseApp_Edit& editor,
                              const std::string& /*planIdText*/)
{
    const IntegrationCallDetails& details = job.m_details;
    std::string key;
    if (details.returnFormat == s_returnXml)
        key = details.command == s_commandEdit ? "edit-result" : "new-result";
    Tarvex::editor::ReturnResultToCallingApp(editor, details, key, BuildShortAnswer(details.surveyId, {{"result", "ok"}}),
                                             true);
}

} // namespace Tarvex::partner
