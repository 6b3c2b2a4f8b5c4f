#pragma once

// The notice that a partner app's plan is finished ("/extapp/finished/"),
// posted after the plan's offline file has been uploaded, and its reply.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "api/ApiCallAction.h"
#include "api/cloud/OfflineFiles.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::cloud {

// The notice's body: no API key and no log, the partner app's name for the
// file's calling-app type, the plan id, the file's survey id ("TheirRef")
// and the local time now.
nlohmann::json MakeExtAppFinishedBody(CQVRBaseApp_Edit& editor, int32_t planId, const OfflineFileInfo& info);

// The reply of a finished notice: handed to the partner call's steps, and
// after the notice of an uploaded offline file the upload of the next file
// goes on (unless the partner steps take it). A notice that failed still
// lets the chain go on: the plan itself is on the service.
class ExtAppFinishResponse : public api::ApiCallAction {
public:
    explicit ExtAppFinishResponse(bool fromOfflineUpload) : m_fromOfflineUpload(fromOfflineUpload) { }
    bool RunAction(CurrentCycle& cycle) override;

    bool m_fromOfflineUpload = false;
};

} // namespace Tarvex::editor::cloud
