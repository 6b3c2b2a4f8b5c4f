// The download and e-mail actions of the 2D options dialog: the image
// request id that opens the download dialog, and the chain that has the
// render service make the plan's images one after another and then asks the
// service to e-mail them.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "core/ApiKeys.h"
#include "core/CCommonFile.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/export/UIDlg2dDownload.h"
#include "ui/export/UIDlg2dOptions.h"

namespace Tarvex::editor::ui {

namespace TwoDOptionsActionsDetail {

constexpr const char* kOffline = "You appear to be offline.\r\nPlease go online, then try again.";
// This text is a fallback: ActionText uses it when the app has no Strings table. kOffline above is
// shown as it stands, without a look-up.
constexpr const char* kDownloadFailed = "Download failed. Please contact support.";

// The text is named by a pointer to a Strings method, so the caller can name it before knowing
// whether a table exists. The fallback covers a missing table only; an empty text from the table
// is returned as it is.
std::string ActionText(const CQVRBaseApp_Edit& app, std::string (Strings::*text)() const, const char* fallback)
{
    const Strings* strings = app.m_GetStrings();
    return strings ? (strings->*text)() : std::string(fallback);
}

// The action is queued, not run here, so the caller finishes first. The wake-up comes second, so
// that the action is already waiting when the app wakes.
void ActionQueue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

// The pointer returned leads into the app's own image settings, not to a copy. Each step of the
// chain therefore calls this again and tests for null instead of handing the pointer on to a later
// step, by which time the settings may have been replaced.
const SaveFormat* ChainFormat(const CQVRBaseApp_Edit& app, bool is3d)
{
    if (!app.m_state || !app.m_state->m_imageSettings)
        return nullptr;
    const PlanImageSettings& settings = *app.m_state->m_imageSettings;
    return is3d ? static_cast<const SaveFormat*>(&settings.m_save3D) : &settings.m_save2D;
}

// The request layer gives a request that got no reply at all (no
// connection, no name, a time-out) one of these statuses.
bool GotNoReply(int32_t status) { return status == 303 || status == 404 || status == 503; }

// Ends the chain: the progress message goes and the failure alert opens.
void EndChainWithAlert(CQVRBaseApp_Edit& app)
{
    // Queued ahead of the alert, so that the progress message is asked to go before the alert is
    // asked to open.
    ActionQueue(app, std::make_shared<CUIGroupDialogs::ClearCentredMessage>(),
                "UIDlg2dOptions::CreateNextImageResult::RunAction");
    ActionQueue(app,
                std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                    ActionText(app, &Strings::m_FailedCreateOneMoreImages,
                               "Failed to create one or more images.\r\nPlease try again."),
                    0),
                "UIDlg2dOptions::CreateNextImageResult::RunAction");
}

// The text of a reply's "strFailed" ("" when it has none or is no object).
std::string FailedText(const nlohmann::json& reply)
{
    // "" here doesn't by itself mean success, because a reply that is no object gives it too. Both
    // callers test is_object themselves for that reason.
    if (!reply.is_object())
        return std::string();
    // An absent key and an empty text both count as no failure. A JSON null does not: it is no
    // text, so the fixed text below is returned and the reply is taken as failed.
    const auto failed = reply.find("strFailed");
    if (failed == reply.end())
        return std::string();
    // A "strFailed" that is no text is a failure as well.
    return failed->is_string() ? failed->get<std::string>() : std::string("strFailed is no text");
}

} // namespace TwoDOptionsActionsDetail

using namespace TwoDOptionsActionsDetail;

// Both results are written only after the last check, so on false the caller's values are
// unchanged.
bool ReadImageRequestIdReply(const nlohmann::json& reply, int32_t& requestId, std::string& shortAddress)
{
    if (!reply.is_object())
        return false;
    const auto id = reply.find("requestID");
    const auto address = reply.find("planShortAddress");
    // The kinds are tested before get is called, as get throws on a wrong kind. A requestID of 12
    // passes, while "12" and 12.5 are refused.
    if (id == reply.end() || address == reply.end() || !id->is_number_integer() || !address->is_string())
        return false;
    // Read as 64 bits first, so that the range test sees the value before it is narrowed:
    // 2147483648 is refused here instead of turning into another number in the cast below.
    const int64_t value = id->get<int64_t>();
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    requestId = static_cast<int32_t>(value);
    shortAddress = address->get<std::string>();
    return true;
}

bool ReadCreatedImageReply(const nlohmann::json& reply, std::string& blobName)
{
    // The failure text is looked at before the name, so a reply that has both "strFailed" and
    // "BlobName" is a failure. As above, blobName is written on success only.
    if (!reply.is_object() || !FailedText(reply).empty())
        return false;
    const auto blob = reply.find("BlobName");
    if (blob == reply.end() || !blob->is_string() || blob->get<std::string>().empty())
        return false;
    blobName = blob->get<std::string>();
    return true;
}

// With the heading "Sent to:" and an "emailedTo" of "a, ,b" the result is "Sent to:\r\na\r\nb":
// the middle piece is empty once trimmed and adds no line.
std::string MakeEmailedToMessage(const std::string& heading, const nlohmann::json& reply)
{
    std::string message = heading;
    if (!reply.is_object())
        return message;
    const auto emailedTo = reply.find("emailedTo");
    // A missing list is not treated as an error, since the caller has already decided that the
    // e-mail went. The heading is then shown alone.
    if (emailedTo == reply.end() || !emailedTo->is_string())
        return message;
    for (const std::string& piece : SplitString(emailedTo->get<std::string>(), ",")) {
        const std::string address = Trim(piece);
        if (!address.empty()) {
            message += "\r\n";
            message += address;
        }
    }
    return message;
}

// ---- download -----------------------------------------------------------------------------------

bool UIDlg2dOptions::Download::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    api::ApiClient* client = api::FindApiClient(app);
    // Without a client or image settings the click has no effect: no request is made and no
    // message is shown.
    if (!client || !app.m_state->m_imageSettings)
        return true;
    // A set id of 42 gives the base address followed by "/setid/42/GetImageRequestID". The answer
    // arrives later, in DownloadGetRequestIdResult.
    std::string uri = client->m_GetApiBaseUrl() + "/setid/";
    uri += std::to_string(app.m_state->m_imageSettings->m_setId);
    uri += "/GetImageRequestID";
    client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(uri, std::make_shared<DownloadGetRequestIdResult>(),
                                                             2000);
    return true;
}

bool UIDlg2dOptions::Download::DownloadGetRequestIdResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRIfcUI* ui = GetEditorUi(app);
    int32_t requestId = 0;
    std::string shortAddress;
    // The request layer hands a refusal (401, a 400 without a JSON message)
    // on with no error text: the status decides.
    if (m_statusCode == 200 && m_errorText.empty() && ReadImageRequestIdReply(m_jsonReply, requestId, shortAddress)) {
        // The short address passes through m_MakeSafeFileName before the dialog gets it, so the
        // dialog works with the converted text and not with the one the service sent.
        if (ui)
            ui->m_GetDialogGroup().m_OpenDialog(
                app, std::make_shared<UIDlg2dDownload>(app, requestId, CCommonFile::m_MakeSafeFileName(shortAddress)));
        return true;
    }
    // Tested after the success case and before the general failure. A 404 therefore takes the
    // editor offline and doesn't show the download-failed text.
    if (GotNoReply(m_statusCode)) {
        // Both flags are set before the message is queued, so the start screen, which is handed
        // over as the message's follow-up action, finds the app already offline.
        app.m_state->m_offline = true;
        app.m_workOffline = true;
        ActionQueue(app,
                    std::make_shared<CUIGroupDialogs::ShowCentredMessageForTwoSeconds>(
                        kOffline, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false)),
                    "UIDlg2dOptions::Download::DownloadGetRequestIdResult::RunAction");
        return true;
    }
    // Also reached with status 200 when the reply can't be read, for example when requestID is a
    // text. The status goes to the log only; the user sees the general message.
    app.m_AddToLog("UIDlg2dOptions::Download - no image request id (status " + std::to_string(m_statusCode) + ")\r\n");
    if (ui)
        ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(
            app, ActionText(app, &Strings::m_DownloadFailedPleaseContactSupport, kDownloadFailed));
    return true;
}

// ---- e-mail -------------------------------------------------------------------------------------

bool UIDlg2dOptions::Email::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const SaveFormat* format = ChainFormat(app, m_is3d);
    if (!format)
        return true;
    // A plan without data counts as having no floors, which can leave the list of names empty and
    // end the run below.
    const int32_t floors = app.m_GetData() ? static_cast<int32_t>(app.m_GetData()->m_floors.size()) : 0;
    // Every run gets a new record. The steps of an earlier run hold their own shared pointer to
    // the old one, so a late result can't move the new run's index or add names to its list.
    m_info = std::make_shared<CreateImagesInfo>();
    m_info->m_imageNames = MakeEmailImageNames(*format, floors);
    if (m_info->m_imageNames.empty()) {
        // Separate floors of a plan without floors: nothing to make or send.
        ActionQueue(app,
                    std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                        ActionText(app, &Strings::m_FailedCreateOneMoreImages,
                                   "Failed to create one or more images.\r\nPlease try again."),
                        0),
                    "UIDlg2dOptions::Email::RunAction");
        return true;
    }
    // From here the chain keeps the record alive by itself: each step passes the shared pointer to
    // the next, whether or not this action still exists.
    ActionQueue(app, std::make_shared<CreateNextImage>(m_is3d, m_info), "UIDlg2dOptions::Email::RunAction");
    return true;
}

bool UIDlg2dOptions::CreateNextImage::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const size_t count = m_info ? m_info->m_imageNames.size() : 0;
    // The index is checked before it is used to pick a name. An index outside the list ends the
    // step without a request or a message.
    if (!m_info || m_info->m_currentIndex < 0 || static_cast<size_t>(m_info->m_currentIndex) >= count)
        return true;
    std::string progress;
    if (count == 1) {
        progress = ActionText(app, &Strings::m_PreparingImage2, "Preparing your image...");
    } else {
        // The index counts from 0 and the text from 1: index 0 of three images gives "Preparing
        // image 1 of 3...".
        progress = ActionText(app, &Strings::m_PreparingImage, "Preparing image ");
        progress += std::to_string(m_info->m_currentIndex + 1);
        progress += ActionText(app, &Strings::m_Of, " of ");
        progress += std::to_string(count);
        progress += "...";
    }
    ActionQueue(app, std::make_shared<CUIGroupDialogs::ShowCentredMessage>(progress, nullptr),
                "UIDlg2dOptions::CreateNextImage::RunAction");
    api::ApiClient* client = api::FindApiClient(app);
    // The progress message is already queued at this point, so a plain return would leave it up.
    // EndChainWithAlert clears it and tells the user.
    if (!client) {
        EndChainWithAlert(app);
        return true;
    }
    // The customer is always the 2D format's, also for 3D images.
    const nlohmann::json body
        = {{"ApiKey", GetAppApiKey(app.m_GetConfiguration())},
           {"Details", m_info->m_imageNames[static_cast<size_t>(m_info->m_currentIndex)]},
           {"PlanId", app.m_state->m_currentPlanId},
           {"AccountCustomerId", app.m_state->m_imageSettings->m_save2D.m_currentCustomerAndStyleId}};
    // This goes to the render service's address, while the later e-mail request goes to the API's.
    // The result gets the same record and m_is3d, which is all it needs to continue. The next
    // image is asked for only from that result, so a run has one image request open at a time.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetRenderBaseUrl() + "/create", body,
                                                        std::make_shared<CreateNextImageResult>(m_is3d, m_info), 1,
                                                        60000, api::kCheckNone);
    return true;
}

bool UIDlg2dOptions::CreateNextImageResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    std::string blobName;
    // The format is needed only for the final e-mail request, but it is tested on each result, so
    // the chain stops at once when the settings are gone.
    const SaveFormat* format = ChainFormat(app, m_is3d);
    if (!m_info || !format || !m_errorText.empty() || m_statusCode != 200
        || !ReadCreatedImageReply(m_jsonReply, blobName)) {
        EndChainWithAlert(app);
        return true;
    }
    // Names are added in the order the images were asked for, so the entry at a position here
    // belongs to the image name at the same position.
    m_info->m_blobNames.push_back(blobName);
    const int32_t count = static_cast<int32_t>(m_info->m_imageNames.size());
    // With three images, indexes 0 and 1 move on to the next one, and index 2 falls through to the
    // sending below. Email starts no chain for an empty list, so there is at least one image.
    if (m_info->m_currentIndex < count - 1) {
        ++m_info->m_currentIndex;
        ActionQueue(app, std::make_shared<CreateNextImage>(m_is3d, m_info),
                    "UIDlg2dOptions::CreateNextImageResult::RunAction");
        return true;
    }
    ActionQueue(app,
                std::make_shared<CUIGroupDialogs::ShowCentredMessage>(
                    ActionText(app, &Strings::m_SendingEmail, "Sending your email..."), nullptr),
                "UIDlg2dOptions::CreateNextImageResult::RunAction");
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return true;
    // Each stored name becomes an object of its own, so two images give [{"BlobName": "a"},
    // {"BlobName": "b"}].
    nlohmann::json images = nlohmann::json::array();
    for (const std::string& name : m_info->m_blobNames)
        images.push_back({{"BlobName", name}});
    const nlohmann::json body = {{"images", images},
                                 {"SendToCustomerID", 0},
                                 {"AllFloors", format->m_allFloors},
                                 {"Format", ImageFormatName(format->m_format, false)},
                                 {"DPI", static_cast<uint32_t>(format->m_dpi)},
                                 {"Width", FormatImageSize(format->m_dpi, format->m_width)},
                                 {"Height", FormatImageSize(format->m_dpi, format->m_height)},
                                 {"Is3D", format->m_is3d == 1},
                                 {"Cropped", format->m_cropped}};
    // The account and plan travel inside this token, in the address of the request; the body names
    // neither.
    const std::string token
        = CreateQIRT(app.m_state->m_accountId, app.m_state->m_currentPlanId, app.m_state->m_tokenThirdId);
    // A refusal reaches the result too, so it can say the e-mail failed.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/qirt/" + token
                                                            + "/SendImagesEmail",
                                                        body, std::make_shared<SendImagesEmailResult>(), 1, 60000,
                                                        api::kCheckServerIssueAndResult);
    return true;
}

bool UIDlg2dOptions::SendImagesEmailResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return true;
    // Only a whole, accepted reply says the images went: no error text,
    // status 200 (a refusal comes with an empty error text), a JSON object
    // and no "strFailed".
    const bool sent = m_errorText.empty() && m_statusCode == 200 && m_jsonReply.is_object()
                      && FailedText(m_jsonReply).empty();
    if (!sent) {
        // Refusals, time-outs and unreadable replies all show the same text to the user, so the
        // logged status is what tells them apart.
        app.m_AddToLog("UIDlg2dOptions::SendImagesEmailResult - the e-mail failed (status "
                       + std::to_string(m_statusCode) + ")\r\n");
        ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(
            app, ActionText(app, &Strings::m_EmailTimedOutPleaseTry, "Email timed out. Please try again."));
        return true;
    }
    // The reply is known to be an object here, so the heading stands alone only when "emailedTo"
    // is missing, is no text or holds nothing but blanks and commas.
    ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(
        app, MakeEmailedToMessage(ActionText(app, &Strings::m_ImagesHaveBeenSent, "Your images have been sent to:"),
                                  m_jsonReply));
    return true;
}

} // namespace Tarvex::editor::ui
