#pragma once

// The results a finished partner-app job hands back to its calling app: the
// full XML result (return format 1) or the JSON result document, whose
// "data" is the client JSON of the open plan.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class CQVRBaseApp_Edit;

namespace Tarvex::editor {
class IntegrationDetails;
}

namespace Tarvex::partner {

// The finished plan's result for the job: with return format 1 the full XML
// result under "edit-result" (command 2) or "new-result", otherwise the JSON
// result document under an empty key, returned through
// ReturnResultToCallingApp with the job's call details. When the result
// cannot be built nothing is sent: the plan stays open and the job active,
// the failure is logged and shown in an OK alert.
void ReturnFinishedPlanResult(Tarvex::editor::IntegrationDetails& job, CQVRBaseApp_Edit& editor,
                              const std::string& planIdText);

// The JSON result document for the active job: {"callType": "new", "data":
// client JSON, "requestId": plan id text, "result": "OK", "yourId": survey
// id}, compact, keys in byte order, invalid UTF-8 replaced. Throws when the
// editor has no plan or building the client JSON fails.
std::string BuildIntegrationResultJson(CQVRBaseApp_Edit& editor, const std::string& planIdText);
// The same for the survey id given.
std::string BuildIntegrationResultJsonFor(CQVRBaseApp_Edit& editor, std::string_view surveyId,
                                          const std::string& planIdText);

// The full XML result's text: "<yourid>" + escaped survey id + "</yourid>",
// "<result>OK</result>" for calling-app type 1 else "<result>ok</result>",
// the upload status part, then "<data>" + compact description + "</data>".
std::string BuildResultXmlText(std::string_view surveyId, int32_t appType, const std::string& uploadStatus,
                               const std::string& compactDescription);
// The JSON result document's text around a client JSON document.
std::string BuildIntegrationResultJsonText(nlohmann::json data, std::string_view surveyId,
                                           const std::string& planIdText);

// The description text with every ">\r\n<" and ">&#xD;&#xA;<" made "><", a
// leading "\r\n" removed and a "\r\n" after its last element removed.
std::string CompactDescriptionXml(std::string text);

} // namespace Tarvex::partner
