#pragma once

// Problem reports for technical support: each is kept as a file in the data
// folder (owner only) and posted to the cloud service; while the editor works
// offline the post waits in a retry file.

#include <string>

#include <nlohmann/json.hpp>

#include "editor/CAction.h"

namespace Tarvex::editor {

class TechnicalSupport {
public:
    class SendIssueToTechnicalSupport : public CAction {
    public:
        SendIssueToTechnicalSupport(std::string file, std::string method, std::string line, std::string explanation,
                                    nlohmann::json details);
        // Writes the report file and posts the report; returns true.
        bool RunAction(CurrentCycle& cycle) override;

        // The report's body: "Customer", "Details" (the details with the
        // editor's "Version", as compact JSON text), "Explanation", "File",
        // "Line", "Method"; secrets masked.
        nlohmann::json m_MakeBody(CQVRBaseApp_Edit& editor);

        std::string m_file;
        std::string m_method;
        std::string m_line;
        std::string m_explanation;
        nlohmann::json m_details;
    };
};

} // namespace Tarvex::editor
