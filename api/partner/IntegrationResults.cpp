/*
 * Builds the answer that goes back to the calling app for a finished plan, as XML or as JSON, and
 * hands it over. ReturnFinishedPlanResult picks the form from the call's return format: XML is put
 * together by the job from its scheme's upload status and the compacted plan description, JSON
 * from the client description of the plan. Both read the plan open in the editor, so it must still
 * be open, and both throw when there is none. The throw is caught in ReturnFinishedPlanResult,
 * which then sends nothing.
 */
#include "api/partner/IntegrationResults.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "api/partner/CallText.h"
#include "api/partner/ClientJson.h"
#include "api/partner/IntegrationDetails.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "api/partner/PartnerText.h"
#include "core/Text.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "model/CQVRData.h"

namespace Tarvex::partner {

// Removes line breaks only where they stand directly between two tags; a break inside an element's
// text stays, and so does one with spaces beside it. Three lines of tags, each ended by a break,
// become one line: the replacement takes the two inner breaks and the last step the closing one.
std::string CompactDescriptionXml(std::string text)
{
    text = ReplaceEvery(text, ">\r\n<", "><");
    // The same break can also be written as character references, which the first replacement does
    // not match.
    text = ReplaceEvery(text, ">&#xD;&#xA;<", "><");
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test; one leading break is removed.
    if (text.rfind("\r\n", 0) == 0)
        text.erase(0, 2);
    // The document's closing line break would stand between its last element
    // and the result's "</data>": it goes too, so the result is one line.
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, ">\r\n") == 0)
        text.erase(text.size() - 2);
    return text;
}

// Only the survey id is escaped here. The upload status and the description go in unchanged and
// must already be well-formed XML.
std::string BuildResultXmlText(std::string_view surveyId, int32_t appType, const std::string& uploadStatus,
                               const std::string& compactDescription)
{
    std::string text = "<yourid>";
    text += Text::m_EscapeXml(surveyId);
    text += appType == 1 ? "</yourid><result>OK</result>" : "</yourid><result>ok</result>";
    text += uploadStatus;
    text += "<data>";
    text += compactDescription;
    text += "</data>";
    return text;
}

// Takes the description by value and moves it into the document, so a caller that passes a
// temporary, as BuildIntegrationResultJsonFor does, pays for no copy.
std::string BuildIntegrationResultJsonText(nlohmann::json data, std::string_view surveyId,
                                           const std::string& planIdText)
{
    nlohmann::json document = nlohmann::json::object();
    document["callType"] = "new";
    document["data"] = std::move(data);
    document["requestId"] = planIdText;
    document["result"] = "OK";
    document["yourId"] = std::string(surveyId);
    return ClientJsonText(document);
}

std::string BuildIntegrationResultJsonFor(CQVRBaseApp_Edit& editor, std::string_view surveyId,
                                          const std::string& planIdText)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        throw std::runtime_error("no plan is open");
    DescriptionSources sources;
    sources.programVersion = editor.m_GetVersionText();
    sources.strings = editor.m_GetStrings();
    return BuildIntegrationResultJsonText(BuildClientJson(sources, *plan), surveyId, planIdText);
}

std::string BuildIntegrationResultJson(CQVRBaseApp_Edit& editor, const std::string& planIdText)
{
    const Tarvex::editor::PartnerIntegrationCall* call = Tarvex::editor::GetPartnerCall(editor);
    const Tarvex::editor::IntegrationDetails* job = call ? call->m_GetActive() : nullptr;
    // Without an active job the result is still built, with an empty survey id. The temporary
    // string made here lives until the call returns, which is long enough for the string_view
    // parameter.
    return BuildIntegrationResultJsonFor(editor, job ? job->m_details.surveyId : std::string(), planIdText);
}

void ReturnFinishedPlanResult(Tarvex::editor::IntegrationDetails& job, CQVRBaseApp_Edit& editor,
                              const std::string& planIdText)
{
    std::string key;
    std::string value;
    // Only the building is inside the try. An exception while the answer is being handed over is
    // not reported as a result that could not be made.
    try {
        if (job.m_details.returnFormat == s_returnXml) {
            value = job.m_BuildResultXml(planIdText);
            // Only an XML answer gets a key, named after the command; for JSON it stays empty.
            key = job.m_details.command == s_commandEdit ? "edit-result" : "new-result";
        } else {
            value = BuildIntegrationResultJsonFor(editor, job.m_details.surveyId, planIdText);
        }
    } catch (const std::exception& error) {
        // Nothing goes back: the calling app would get a broken answer and
        // the plan would close; the surveyor can try again.
        editor.m_AddToLog(std::string("ReturnFinishedPlanResult - the result could not be built: ") + error.what()
                          + "\r\n");
        editor.m_QueueActionWithSource(
            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                "The result for the calling app could not be made, so nothing was sent.\r\n\r\n"
                "The plan is still open.",
                0),
            "ReturnFinishedPlanResult");
        editor.m_WakeUp();
        return;
    }
    Tarvex::editor::ReturnResultToCallingApp(editor, job.m_details, key, value, true);
}

} // namespace Tarvex::partner

namespace Tarvex::editor {

std::string IntegrationDetails::m_GetCompactPlanXml() const
{
    CQVRData* plan = m_app ? m_app->m_GetData() : nullptr;
    if (!plan)
        throw std::runtime_error("no plan is open");
    // The version the call asked for is first turned into one accepted for its app type, and the
    // description is written in that one.
    const std::string version = Tarvex::partner::GetAcceptedReturnVersion(m_details.appType, m_details.returnVersion);
    return Tarvex::partner::CompactDescriptionXml(m_app->m_GetDocumentAsXml(*plan, false, version, true));
}

std::string IntegrationDetails::m_BuildResultXml(const std::string& planIdText) const
{
    return Tarvex::partner::BuildResultXmlText(m_details.surveyId, m_details.appType,
                                               m_GetUploadStatusXml(planIdText), m_GetCompactPlanXml());
}

} // namespace Tarvex::editor
