#include "api/TechnicalSupport.h"

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/SecretMasking.h"
#include "core/CCommonFile.h"
#include "core/DateTime.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor {

TechnicalSupport::SendIssueToTechnicalSupport::SendIssueToTechnicalSupport(std::string file, std::string method,
                                                                           std::string line, std::string explanation,
                                                                           nlohmann::json details)
    : m_file(std::move(file)), m_method(std::move(method)), m_line(std::move(line)),
      m_explanation(std::move(explanation)), m_details(std::move(details))
{
}

nlohmann::json TechnicalSupport::SendIssueToTechnicalSupport::m_MakeBody(CQVRBaseApp_Edit& editor)
{
    if (!m_details.is_object()) {
        nlohmann::json wrapped = nlohmann::json::object();
        if (!m_details.is_null())
            wrapped["Value"] = std::move(m_details);
        m_details = std::move(wrapped);
    }
    m_details["Version"] = editor.m_GetVersionText();
    nlohmann::json details = m_details;
    api::MaskSecretsInJson(details);
    nlohmann::json body = nlohmann::json::object();
    body["Customer"] = editor.m_email;
    body["Details"] = api::SerialisePostBody(details);
    body["Explanation"] = api::MaskSecretsInText(m_explanation);
    body["File"] = m_file;
    body["Line"] = m_line;
    body["Method"] = api::MaskSecretsInUri(m_method);
    return body;
}

bool TechnicalSupport::SendIssueToTechnicalSupport::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const nlohmann::json body = m_MakeBody(editor);
    if (!editor.m_GetDataFolder().empty()) {
        // One file per report, written whole: a report made in the same
        // second as another (by this run, an earlier one or another copy of
        // the program) gets "-1", "-2", ... after the time. A report file
        // that cannot be written is skipped; the post is made all the same.
        CCommonFile::m_WriteNewFile(editor.m_GetDataFolder(), "tech-support-" + FormatTimestamp(editor.m_GetTimeNow()),
                                    ".json", 0, false, api::SerialisePostBody(body),
                                    CCommonFile::NewFileMode::ownerOnly);
    }
    if (api::ApiClient* client = api::FindApiClient(editor))
        client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/SendIssueToTechnicalSupport",
                                                            body, nullptr, 2, 30000, api::kCheckServerIssue);
    return true;
}

} // namespace Tarvex::editor
