#pragma once

// The server role: what the editor core asks of the request layer and the
// account services (api/). Every operation has a neutral default, so the
// editor works without a server: no token is taken as genuine, and a problem
// report goes to the error log. The composition root, and tests on the
// headless editor, set the request layer's object
// (CQVRBaseApp_Edit::m_SetServerServices).

#include <memory>
#include <string>

#include "editor/CQVRBaseApp_Edit.h"

class CAction;

namespace Tarvex::editor {

class ServerServices {
public:
    ServerServices();
    virtual ~ServerServices();

    ServerServices(const ServerServices&) = delete;
    ServerServices& operator=(const ServerServices&) = delete;

    // The ids of a genuine access token; all 0 by default.
    virtual CQVRBaseApp_Edit::TokenIds m_CheckQIRT(CQVRBaseApp_Edit& editor, const std::string& token);
    // The action that files a problem report; by default one that writes it
    // to the error log.
    virtual std::shared_ptr<CAction> m_MakeSupportReportAction(CQVRBaseApp_Edit& editor, const std::string& file,
                                                               const std::string& method, const std::string& line,
                                                               const std::string& explanation,
                                                               const std::string& detailsJson);
    // Asks for the account information; the follow-up runs once it has been
    // applied. By default there is no server: the follow-up is queued at once.
    virtual void m_RefreshAccountInfo(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp);
    // Opens the log-in once the start screen shows. Without a server there
    // is nothing to log in to: nothing happens.
    virtual void m_QueueLogIn(CQVRBaseApp_Edit& /*editor*/) { }
};

} // namespace Tarvex::editor
