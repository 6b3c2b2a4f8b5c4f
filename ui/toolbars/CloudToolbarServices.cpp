/*
 * Connects the bottom toolbar's save and finish requests to the code that posts plans, probes the
 * service and looks up offline files. The calls are thin forwards; the choices made here are which
 * result object follows an upload and whether there is a plan store to hold an older file. The
 * editor reference serves only to find that store, while an upload takes its app from the running
 * cycle.
 */
#include "ui/toolbars/CloudToolbarServices.h"

#include "api/TryToConnect.h"
#include "api/cloud/CloudPlans.h"
#include "api/cloud/OfflineFiles.h"
#include "api/cloud/SaveToServer.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "ui/toolbars/Toolbars.h"

namespace Tarvex::editor::ui {

std::shared_ptr<CAction> CloudToolbarServices::m_MakeSaveAndContinueOffline()
{
    return std::make_shared<SaveToServer::SaveAndContinueOffline>();
}

std::shared_ptr<CAction> CloudToolbarServices::m_MakeSaveAndFinishOffline()
{
    return std::make_shared<SaveToServer::SaveAndFinishOffline>();
}

void CloudToolbarServices::m_TryToConnect(CurrentCycle& cycle, std::shared_ptr<CAction> online,
                                          std::shared_ptr<CAction> offline)
{
    TryToConnect::m_TryToConnect(cycle, std::move(online), std::move(offline));
}

std::string CloudToolbarServices::m_FindOfflineFileForGuid(const std::string& folder, const std::string& guid)
{
    return cloud::OfflineFiles::m_FindOfflineFileForGuid(folder, guid);
}

std::string CloudToolbarServices::m_FindOfflineFileForPlanId(const std::string& folder, int32_t planId)
{
    return cloud::OfflineFiles::m_FindOfflineFileForPlanId(folder, planId);
}

std::string CloudToolbarServices::m_FindOfflineFileForSurveyId(const std::string& folder, const std::string& surveyId)
{
    return cloud::OfflineFiles::m_FindOfflineFileForSurveyId(folder, surveyId);
}

void CloudToolbarServices::m_MoveOfflineFileToBackup(const std::string& name)
{
    // Without a plan store for this editor nothing is held and the file stays as it is.
    if (cloud::CloudPlans* plans = cloud::FindCloudPlans(m_editor))
        plans->m_HoldForSave(name);
}

void CloudToolbarServices::m_AttemptSave(CurrentCycle& cycle, const std::string& planText, int32_t fennlockId,
                                         bool finish, const std::string& label)
{
    // The post is the same on both roads; only this result differs, so finish = true goes on
    // through SaveAndFinishResult and false through SaveAndContinueResult.
    std::shared_ptr<api::ApiCallAction> result;
    if (finish)
        result = std::make_shared<SaveToServer::SaveAndFinishResult>();
    else
        result = std::make_shared<SaveToServer::SaveAndContinueResult>();
    SaveToServer::AttemptSave(cycle, cycle.m_GetApp(), planText, fennlockId, std::move(result), label);
}

bool InstallCloudToolbarServices(CQVRBaseApp_Edit& editor)
{
    // The cast gives null when the role is of another class, and that role is then left unchanged.
    auto* toolbars = dynamic_cast<Toolbars*>(&editor.m_GetToolbarServices());
    if (!toolbars)
        return false;
    toolbars->m_SetBottomToolbarServices(std::make_shared<CloudToolbarServices>(editor));
    return true;
}

} // namespace Tarvex::editor::ui
