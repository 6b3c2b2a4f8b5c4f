#pragma once

// The result a calling app gets for a finished plan.

#include <string>

class CQVRBaseApp_Edit;

namespace Tarvex::editor {
class IntegrationDetails;
}

namespace Tarvex::partner {

// Returns the finished plan of the job to its calling app: the XML result
// under "new-result" or "edit-result" for return format 1, else the JSON
// document under the empty key. The plan id text is the service's id of the
// plan, empty when the plan was only saved offline.
void ReturnFinishedPlanResult(Tarvex::editor::IntegrationDetails& job, CQVRBaseApp_Edit& editor,
                              const std::string& planIdText);

} // namespace Tarvex::partner
