/*
 * Obtains, tracks and draws the preview images of a plan. A 2D request takes a number and starts a
 * loading shade; a worker may draw the image locally while the render service is asked for it, and
 * both answers come back as actions carrying that number. The number decides whether an answer may
 * replace the shown file, and a service image outranks the local one of the same request. 3D
 * images take no number and are kept in the settings. A changed style is posted first, and its
 * follow-up preview request runs only after a good reply.
 */
#include "ui/export/ImagePreview.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsync.h"
#include "core/ApiKeys.h"
#include "core/CCommonFile.h"
#include "core/CMRect.h"
#include "core/TextStyle.h"
#include "drawing/Drawing.h"
#include "editor/AppAnimations.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/ImagePreviewLayout.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "persistence/CustomerAndStyleInfo.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/RenderRunner.h"

namespace Tarvex::editor::ui {

namespace {

// Gives the live settings and not a copy: the requests read them and the results write to them.
// The app's state and its image settings must exist.
PlanImageSettings& ImageSettingsOf(CQVRBaseApp_Edit& app) { return *app.m_state->m_imageSettings; }

// The casts give both branches one type, so the result refers to the stored record and callers can
// change it.
SaveFormat& FormatOf(CQVRBaseApp_Edit& app, bool is3d)
{
    PlanImageSettings& settings = ImageSettingsOf(app);
    return is3d ? static_cast<SaveFormat&>(settings.m_save3D) : static_cast<SaveFormat&>(settings.m_save2D);
}

// "800x582" and the ending of the image asked for.
std::string ImageName(const CMRect& rect, const char* ending)
{
    return std::to_string(rect.m_right - rect.m_left) + "x" + std::to_string(rect.m_bottom - rect.m_top) + ending;
}

// The action is queued before the wake-up, so it is already there when the app looks at its queue.
void QueueAndWake(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action)
{
    app.m_QueueAction(std::move(action));
    app.m_WakeUp();
}

} // namespace

// ---- drawing ------------------------------------------------------------------------------------

void ImagePreview::m_DrawPreviewFrame(CQVRBaseApp_Edit& app, Drawing& drawing, const CRealRect& image,
                                      const SaveFormat& format, bool lowered)
{
    // Draws frame and shade in one go. The image methods below call the two parts themselves,
    // because their image must be painted between them.
    m_DrawFrameOnly(app, drawing, image, format, lowered);
    m_DrawShade(app, drawing, image);
}

void ImagePreview::m_DrawFrameOnly(CQVRBaseApp_Edit& app, Drawing& drawing, const CRealRect& image,
                                   const SaveFormat& format, bool lowered)
{
    const CMRect client = app.m_GetClientRect();
    // When lowered, the grey ground starts at 40 and leaves the row above it unpainted.
    drawing.m_FillRectangle(CRealRect(client.m_left, lowered ? 40 : client.m_top, client.m_right, client.m_bottom),
                            0xC0C0C0, 1.0F);
    // The border reaches 32 beyond the image on each side, which makes room for the size labels
    // set 12 outside its top and left edges.
    drawing.m_FillRoundRect(CRealRect(image.m_left - 32, image.m_top - 32, image.m_right + 32, image.m_bottom + 32),
                            8.0F, 0x827878, 1.0F, 15);
    const double middleX = (image.m_left + image.m_right) / 2;
    const double middleY = (image.m_top + image.m_bottom) / 2;
    TextStyle label;
    label.m_fontId = 1;
    label.m_size = 160.0F / 13.0F;
    label.m_colour = 0xFFFFFF;
    drawing.m_DrawTextAtPoint(CRealPoint(middleX, image.m_top - 12), FormatImageSizeWithUnit(format.m_dpi, format.m_width),
                              label, 1);
    // The rotated text is drawn at 1/1.2 of its style's size.
    label.m_size = 40.0F / 3.0F * 1.2;
    // The angle is three quarters of a full turn in radians, so the height label runs along the
    // left edge.
    drawing.m_DrawRotatedText(&app, CRealPoint(image.m_left - 12, middleY),
                              FormatImageSizeWithUnit(format.m_dpi, format.m_height), label, 4.71238898038469);
}

void ImagePreview::m_DrawShade(CQVRBaseApp_Edit& app, Drawing& drawing, const CRealRect& image)
{
    if (m_loadingAnimation) {
        const double middleX = (image.m_left + image.m_right) / 2;
        const double middleY = (image.m_top + image.m_bottom) / 2;
        // The opacity climbs from 0.2 to 0.7 over 2000 ticks and then stays there. After 1000
        // ticks it is 1000 * 0.5 / 2000 + 0.2 = 0.45.
        const uint32_t elapsed = std::min<uint32_t>(app.m_GetTickCount() - m_loadingAnimation->m_startTick, 2000);
        drawing.m_FillRectangle(image, 0, static_cast<float>(elapsed * 0.5 / 2000 + 0.2));
        TextStyle shade;
        shade.m_size = 12;
        shade.m_colour = 0xFFFFFF;
        drawing.m_DrawTextAtPoint(CRealPoint(middleX, middleY - 6), app.m_GetStringsTable().m_GeneratingPreview(),
                                  shade, 1);
    }
}

void ImagePreview::m_DrawPreviewImage(CQVRBaseApp_Edit& app, Drawing& drawing, bool lowered)
{
    const SaveFormat& format = ImageSettingsOf(app).m_save2D;
    // m_RequestPreviews computes its size with the same call, so the image fits this rectangle as
    // long as the view, the format and lowered have not changed since.
    const CRealRect image = ComputePreviewImageRect(app.m_GetClientRect(), format, lowered);
    m_DrawFrameOnly(app, drawing, image, format, lowered);
    // A preview file deleted since it came is drawn white.
    if (m_previewFile.empty() || !CCommonFile::m_FileExists(m_previewFile)
        || !drawing.m_DrawImageByNameInRect(m_previewFile, image.m_Round(), false, false))
        drawing.m_FillRectangle(image, 0xFFFFFF, 1.0F);
    // The shade lies over the image it is replacing.
    m_DrawShade(app, drawing, image);
}

void ImagePreview::m_Draw3dPreview(CQVRBaseApp_Edit& app, Drawing& drawing)
{
    const PlanImageSettings& settings = ImageSettingsOf(app);
    const std::string& file = settings.m_save3D.m_previewImage;
    // A recorded file is not enough: unless the settings also report a 3D render, the placeholder
    // is drawn even if an image of an earlier one is still noted.
    if (!Has3dRender(settings) || file.empty()) {
        m_Draw3dPlaceholder(app, drawing);
        return;
    }
    const CRealRect image = ComputePreviewImageRect(app.m_GetClientRect(), settings.m_save3D, false);
    m_DrawFrameOnly(app, drawing, image, settings.m_save3D, false);
    // A file that is gone or cannot be drawn leaves a white area, so the frame never surrounds
    // bare ground.
    if (!CCommonFile::m_FileExists(file) || !drawing.m_DrawImageByNameInRect(file, image.m_Round(), false, false))
        drawing.m_FillRectangle(image, 0xFFFFFF, 1.0F);
    m_DrawShade(app, drawing, image);
}

void ImagePreview::m_Draw3dPlaceholder(CQVRBaseApp_Edit& app, Drawing& drawing)
{
    const PlanImageSettings& settings = ImageSettingsOf(app);
    const CRealRect image = ComputePreviewImageRect(app.m_GetClientRect(), settings.m_save3D, false);
    m_DrawFrameOnly(app, drawing, image, settings.m_save3D, false);
    drawing.m_FillRectangle(image, 0xFFFFFF, 1.0F);
    TextStyle text;
    text.m_size = 20;
    text.m_weight = 1;
    text.m_colour = 0x808080;
    // The words tell a render that is already requested from one the user still has to ask for.
    const std::string words = Is3dRenderRequested(settings) ? std::string("(3D plan is being rendered)")
                                                            : app.m_GetStringsTable().m_N3DPlanNeedsRendering();
    drawing.m_DrawTextAtPoint(
        CRealPoint((image.m_left + image.m_right) / 2, (image.m_top + image.m_bottom) / 2 - 10), words, text, 1);
    m_DrawShade(app, drawing, image);
}

// ---- requests -----------------------------------------------------------------------------------

void ImagePreview::m_UpdateOneSetting(CurrentCycle& cycle, const std::string& key, const std::string& value,
                                      bool is3d, bool lowered)
{
    // The setting changes locally at once, before the service has answered. SetStyleResult later
    // replaces the text with the one in the reply; a failed reply leaves the local change in
    // place.
    SaveFormat& format = FormatOf(cycle.m_GetApp(), is3d);
    format.m_styleSettings = SetStyleSetting(format.m_styleSettings, key, value);
    // A 3D option also asks for the 2D preview first.
    m_SendSettingsToApiThenGetPreview(cycle, is3d, std::make_shared<RequestPreviews>(lowered));
}

void ImagePreview::m_SendSettingsToApiThenGetPreview(CurrentCycle& cycle, bool is3d, std::shared_ptr<CAction> followUp)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const PlanImageSettings& settings = ImageSettingsOf(app);
    const SaveFormat& format = FormatOf(app, is3d);
    std::shared_ptr<CustomerAndStyleInfo> style;
    // Null entries in the list are skipped, and the first style with the format's id is taken.
    for (const auto& entry : app.m_imageStyles)
        if (entry && entry->m_id == format.m_currentCustomerAndStyleId) {
            style = entry;
            break;
        }
    // Without a style record nothing is posted. The follow-up is dropped with it, so no new
    // preview is requested.
    if (!style) {
        app.m_ReportIssueToTechnicalSupport(
            "ImagePreview", "m_SendSettingsToApiThenGetPreview",
            "auto styleInfo = app.m_styles->getCustomerInfoForId(saveFormat.m_currentCustomerAndStyleId);",
            "styleInfo is empty.\r\nsets.setAccountCustomerId refers to an AccountCustomer which is either for a "
            "different account or has been marked as acctcustDeleted.",
            nlohmann::json{{"planId", app.m_state->m_currentPlanId}}.dump(),
            "There was an issue changing styles on this plan.");
        app.m_WakeUp();
        return;
    }
    // This writes to the record shared with the app's style list, and does so before the client is
    // looked up. The list therefore holds the new texts even when nothing can be sent.
    style->m_thirdText = format.m_styleSettings;
    style->m_fourthText = settings.m_disclaimer;
    api::ApiClient* client = api::FindApiClient(app);
    if (!client) {
        app.m_AddToErrorLog("ImagePreview::m_SendSettingsToApiThenGetPreview - no request layer; the style was not sent");
        return;
    }
    const std::string token
        = CreateQIRT(app.m_state->m_accountId, app.m_state->m_currentPlanId, app.m_state->m_tokenThirdId);
    const nlohmann::json body = {{"Style", style->m_thirdText},
                                 {"AccountCustomerId", format.m_currentCustomerAndStyleId},
                                 {"Disclaimer", settings.m_disclaimer},
                                 {"Is3d", is3d}};
    // The follow-up travels inside the result action and not beside the request. A preview asked
    // for earlier could still be drawn by the service in the old style.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/qirt/" + token + "/SetStyle",
                                                        body,
                                                        std::make_shared<SetStyleResult>(is3d, std::move(followUp)), 1,
                                                        2000, api::kCheckServerIssueAndResult);
}

void ImagePreview::m_RequestPreviews(CurrentCycle& cycle, bool lowered)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const PlanImageSettings& settings = ImageSettingsOf(app);
    const CMRect rect = ComputePreviewImageRect(app.m_GetClientRect(), settings.m_save2D, lowered).m_Round();
    // The request must be started first: it supplies the number that both the local and the
    // service answer carry.
    const uint64_t request = m_StartRequest(app, rect);
    // Local drawing begins before the client is looked up, so a preview can appear without a
    // request layer too.
    m_StartLocalPreview(app, request, rect);
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return;
    const nlohmann::json body = {{"ApiKey", GetAppApiKey(app.m_GetConfiguration())},
                                 {"Details", ImageName(rect, "-all-preview.png")},
                                 {"PlanId", app.m_state->m_currentPlanId},
                                 {"AccountCustomerId", settings.m_save2D.m_currentCustomerAndStyleId}};
    // Set only once a service request is certain to be made. From here on a local image leaves the
    // shade up, and the service's answer or ShadeGuard takes it down.
    m_shadeAwaitsService = true;
    client->m_GetRequestsAsync(cycle)->m_CreateImageAsync(body, m_NewPreviewFile(app),
                                                          std::make_shared<Request2dImageResult>(lowered, request));
}

// Starts no shade and takes no number, so among several 3D answers the last good one to arrive is
// kept.
void ImagePreview::m_Request3dPreview(CurrentCycle& cycle, bool lowered)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const PlanImageSettings& settings = ImageSettingsOf(app);
    const CMRect rect = ComputePreviewImageRect(app.m_GetClientRect(), settings.m_save3D, lowered).m_Round();
    InvalidateViewRect(app, &rect);
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return;
    const nlohmann::json body = {{"ApiKey", GetAppApiKey(app.m_GetConfiguration())},
                                 {"Details", ImageName(rect, "-3d-all-preview.png")},
                                 {"PlanId", app.m_state->m_currentPlanId},
                                 {"AccountCustomerId", settings.m_save3D.m_currentCustomerAndStyleId}};
    client->m_GetRequestsAsync(cycle)->m_CreateImageAsync(body, m_NewPreviewFile(app),
                                                          std::make_shared<Request3DImageResult>());
}

void ImagePreview::m_RequestPlainPreview(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const PlanImageSettings& settings = ImageSettingsOf(app);
    const CMRect rect = GetImagePreviewRect(app.m_GetClientRect(), settings.m_save2D).m_Round();
    // Shares numbering and shade with m_RequestPreviews, so an answer to the older of two such
    // requests cannot replace an answer to the newer. No local image is drawn on this path.
    const uint64_t request = m_StartRequest(app, rect);
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return;
    const nlohmann::json body = {{"ApiKey", GetAppApiKey(app.m_GetConfiguration())},
                                 {"Details", ImageName(rect, "-all-plainpreview.png")},
                                 {"PlanId", app.m_state->m_currentPlanId},
                                 {"AccountCustomerId", 0}};
    m_shadeAwaitsService = true;
    client->m_GetRequestsAsync(cycle)->m_CreateImageAsync(body, m_NewPreviewFile(app),
                                                          std::make_shared<RequestImageResult>(request));
}

uint64_t ImagePreview::m_StartRequest(CQVRBaseApp_Edit& app, const CMRect& rect)
{
    // A new number makes local answers still under way stale, since m_TakeLocalPreview accepts
    // only the latest one.
    const uint64_t request = ++m_lastRequest;
    m_shadeRequest = request;
    // An earlier request may have left this set. The caller sets it again after it has found a
    // client; until then a local image may end the shade by itself.
    m_shadeAwaitsService = false;
    m_loadingAnimation
        = std::make_shared<Animation>(app.m_GetTickCount(), rect.m_left, rect.m_top, rect.m_right, rect.m_bottom);
    app.m_animations.m_AddAnimation(app, m_loadingAnimation);
    // The guard ends a shade whose answer does not come. It carries the number, so a guard left
    // from an earlier request cannot end a later shade.
    app.m_timers.m_AddPendingTimer(std::make_shared<ShadeGuard>(request), s_shadeGuardMs, "ImagePreview::m_StartRequest");
    InvalidateViewRect(app, &rect);
    return request;
}

void ImagePreview::m_EndShade(CQVRBaseApp_Edit& app, uint64_t request)
{
    // A late answer or guard of an older request must not end the shade of a newer one. The second
    // test covers a shade that has already ended, since the answer and the guard both arrive here.
    if (request != m_shadeRequest || !m_loadingAnimation)
        return;
    // The app's animation list was given the same object, so it is marked as finished before this
    // pointer to it is dropped.
    m_loadingAnimation->m_finished = true;
    m_loadingAnimation.reset();
    InvalidateWholeView(app);
}

PlanImageRequest ImagePreview::m_LocalPreviewRequest(const std::string& style2d, int32_t width, int32_t height)
{
    PlanImageRequest request;
    request.m_width = width;
    request.m_height = height;
    request.m_dpi = 96;
    request.m_format = 1;
    request.m_preview = 1;
    request.m_style = style2d;
    request.m_colours["wallFill"] = static_cast<int32_t>(m_GetWallFillColour(style2d));
    request.m_colours["itemFill"] = static_cast<int32_t>(m_GetItemFillColour(style2d));
    const std::string scheme = GetStyleSetting(style2d, "fc");
    // Only the schemes "6" and "7" send room colours: "7" takes them by room type, "6" from the
    // patchwork colours. With other schemes the request carries just the wall and item fill.
    if (scheme == "6" || scheme == "7")
        for (std::size_t index = 0; index < s_roomColourCount; ++index) {
            // The keys run "room0", "room1" and so on. The index is added as a single character,
            // so this form of key holds for indexes up to 9.
            std::string key = "room";
            key += static_cast<char>('0' + index);
            request.m_colours[key] = static_cast<int32_t>(scheme == "7" ? m_GetRoomTypeColour(style2d, index)
                                                                        : m_GetPatchworkColour(style2d, index));
        }
    return request;
}

void ImagePreview::m_SetLocalRenderer(std::shared_ptr<PlanImageRenderer> renderer, std::shared_ptr<RenderRunner> runner)
{
    // The change applies to previews started from now on. A job already handed to a runner holds
    // its own reference to the renderer it began with.
    m_renderer = std::move(renderer);
    m_runner = std::move(runner);
}

void ImagePreview::m_StartLocalPreview(CQVRBaseApp_Edit& app, uint64_t request, const CMRect& rect)
{
    CQVRData* plan = app.m_GetData();
    // An empty or inverted rectangle is refused as well, because the width and height taken from
    // it below have to be positive.
    if (!m_renderer || !m_runner || !plan || plan->m_documentOpen == 0 || rect.m_right <= rect.m_left
        || rect.m_bottom <= rect.m_top)
        return;
    // The plan is read here, on the UI thread; only its text goes to the
    // worker.
    std::string planText = plan->m_SaveDataToText();
    PlanImageRequest imageRequest = m_LocalPreviewRequest(ImageSettingsOf(app).m_save2D.m_styleSettings,
                                                          rect.m_right - rect.m_left, rect.m_bottom - rect.m_top);
    // The logo uploaded in this session is drawn as the service draws its
    // copy.
    if (ImageSettingsOf(app).m_hasLogo)
        imageRequest.m_logo = ImageSettingsOf(app).m_logoImage;
    // The folder has to exist before the worker writes its file there.
    CCommonFile::m_CreateFolder(app.m_GetImagePreviewsFolder(), CCommonFile::NewFileMode::ownerOnly);
    std::string file = m_NewPreviewFile(app);
    // The job owns copies of its data and shares the renderer. It reaches back only through the
    // queue handle, so it touches neither the app nor this object from the worker, and either may
    // change meanwhile.
    m_runner->m_Replace([renderer = m_renderer, handle = app.m_GetQueueHandle(), planText = std::move(planText),
                         imageRequest = std::move(imageRequest), file = std::move(file), request] {
        std::string error;
        // An exception that leaves a thread's function ends the program, so each failure becomes
        // text here. An empty text means that the image was drawn.
        try {
            error = renderer->m_Render(planText, imageRequest, file);
        } catch (const std::exception& failure) {
            error = failure.what();
        } catch (...) {
            error = "the local preview failed";
        }
        // The result is queued after a failure too, so that the error is logged and a partly
        // written file removed.
        handle.m_QueueActionWithSource(std::make_shared<LocalPreviewResult>(request, file, error),
                                       "ImagePreview::m_StartLocalPreview");
    });
}

bool ImagePreview::m_IsPngFile(const std::string& path)
{
    // Only the leading bytes are compared. That keeps out a reply of another kind saved under a
    // .PNG name, but does not show that the rest of the image is whole.
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (path.empty() || !CCommonFile::m_FileExists(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    char head[sizeof(signature)] = {};
    // A file shorter than the signature fails this read and is refused.
    if (!in.read(head, sizeof(head)))
        return false;
    // Plain char may be signed, and the byte 0x89 would then be read as -119 and not match 137;
    // the cast compares both as unsigned.
    return std::equal(std::begin(signature), std::end(signature), std::begin(head),
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

void ImagePreview::m_TakePreviewFile(CurrentCycle& cycle, const api::ApiCallAction& result, uint64_t request)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The shade ends for a failed answer too, because nothing more will come for this request.
    m_EndShade(app, request);
    // value() throws on a reply that is not an object, hence the test before it. A missing name
    // gives an empty path, which m_IsPngFile refuses.
    const std::string file = result.m_jsonReply.is_object() ? result.m_jsonReply.value("filename", std::string())
                                                            : std::string();
    // Service images may only move forward: after request 3 has been served, an answer to 2 is
    // refused, while one to 5 is shown even if 6 is already under way.
    if (result.m_errorText.empty() && request >= m_servedRequest && m_IsPngFile(file)) {
        m_ShowPreviewFile(file, false);
        // This also shuts out a local image of the same request that arrives later.
        m_servedRequest = request;
    }
    InvalidateWholeView(app);
}

void ImagePreview::m_TakeLocalPreview(CurrentCycle& cycle, const LocalPreviewResult& result)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Stricter than for service images: the request must be the latest and not yet served. If 4 is
    // the latest, its local image is shown while m_servedRequest is 3 and dropped once it is 4.
    const bool shown = result.m_request == m_lastRequest && m_servedRequest < result.m_request
                       && result.m_error.empty() && m_IsPngFile(result.m_file);
    if (!result.m_error.empty())
        app.m_AddToErrorLog("ImagePreview - the local preview was not drawn: " + result.m_error);
    if (!shown) {
        // Superseded or failed: nobody will show the file.
        if (!result.m_file.empty() && CCommonFile::m_FileExists(result.m_file))
            std::remove(result.m_file.c_str());
        return;
    }
    m_ShowPreviewFile(result.m_file, true);
    // While a service answer is due, the shade stays over the local image, which is then only
    // provisional.
    if (!m_shadeAwaitsService)
        m_EndShade(app, result.m_request);
    InvalidateWholeView(app);
}

void ImagePreview::m_ShowPreviewFile(const std::string& file, bool local)
{
    // A local image replaced is nobody's: its file goes.
    if (m_previewIsLocal && m_previewFile != file && CCommonFile::m_FileExists(m_previewFile))
        std::remove(m_previewFile.c_str());
    // Path and flag must change together: at the next call the flag decides whether the file at
    // this path is deleted. A service image that is replaced is not removed here.
    m_previewFile = file;
    m_previewIsLocal = local;
}

std::string ImagePreview::m_NewPreviewFile(CQVRBaseApp_Edit& app)
{
    // A fresh name for each image keeps answers that overlap in time from writing to the same file
    // or over the one being shown.
    return CCommonFile::m_CombinePath(app.m_GetImagePreviewsFolder(), app.m_NewGuidText() + ".PNG");
}

// ---- actions ------------------------------------------------------------------------------------

bool ImagePreview::UpdateOneSetting::RunAction(CurrentCycle& cycle)
{
    // The preview is looked up when the action runs, as the export role may have changed since it
    // was queued. Without one the action ends quietly.
    if (ImagePreview* preview = FindImagePreview(cycle.m_GetApp()))
        preview->m_UpdateOneSetting(cycle, m_key, m_value, m_is3d, m_lowered);
    return true;
}

bool ImagePreview::RequestPreviews::RunAction(CurrentCycle& cycle)
{
    if (ImagePreview* preview = FindImagePreview(cycle.m_GetApp()))
        preview->m_RequestPreviews(cycle, m_lowered);
    return true;
}

bool ImagePreview::SetStyleResult::RunAction(CurrentCycle& cycle)
{
    // A failed reply leaves the settings as they are and drops the follow-up.
    if (!m_errorText.empty() || !m_jsonReply.is_object())
        return true;
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    PlanImageSettings& settings = ImageSettingsOf(app);
    FormatOf(app, m_is3d).m_styleSettings = m_jsonReply.value("strStyle", std::string());
    settings.m_setRequestId2d = m_jsonReply.value("nRequestID", int32_t{0});
    // The type of the default is the type value() reads, so uint64_t keeps an id above 32 bits
    // whole. A missing key gives 0.
    settings.m_setRequestId3d = m_jsonReply.value("n3DRequestID", uint64_t{0});
    settings.m_setId = m_jsonReply.value("nSetID", int32_t{0});
    // Queued only after the settings are written, so the follow-up already reads the style text
    // from the reply.
    if (m_followUp)
        QueueAndWake(app, m_followUp);
    return true;
}

bool ImagePreview::Request2dImageResult::RunAction(CurrentCycle& cycle)
{
    ImagePreview* preview = FindImagePreview(cycle.m_GetApp());
    if (!preview)
        return true;
    preview->m_TakePreviewFile(cycle, *this, m_request);
    // The 3D preview waits for a 2D answer without error and is asked for only when the settings
    // report a 3D render.
    if (m_errorText.empty() && Has3dRender(ImageSettingsOf(cycle.m_GetApp())))
        preview->m_Request3dPreview(cycle, m_lowered);
    return true;
}

bool ImagePreview::Request3DImageResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::string file
        = m_jsonReply.is_object() ? m_jsonReply.value("filename", std::string()) : std::string();
    // The path goes straight into the settings, where m_Draw3dPreview finds it. After a failed
    // answer the former image stays.
    if (m_errorText.empty() && ImagePreview::m_IsPngFile(file))
        ImageSettingsOf(app).m_save3D.m_previewImage = file;
    InvalidateWholeView(app);
    return true;
}

bool ImagePreview::RequestImageResult::RunAction(CurrentCycle& cycle)
{
    // Handled like the 2D answer, except that no 3D request follows.
    if (ImagePreview* preview = FindImagePreview(cycle.m_GetApp()))
        preview->m_TakePreviewFile(cycle, *this, m_request);
    return true;
}

bool ImagePreview::LocalPreviewResult::RunAction(CurrentCycle& cycle)
{
    // Without a preview object nobody would take over the file, so the action removes it itself.
    if (ImagePreview* preview = FindImagePreview(cycle.m_GetApp()))
        preview->m_TakeLocalPreview(cycle, *this);
    else if (!m_file.empty() && CCommonFile::m_FileExists(m_file))
        std::remove(m_file.c_str());
    return true;
}

bool ImagePreview::ShadeGuard::RunAction(CurrentCycle& cycle)
{
    // The guard also comes due when the answer was in time; m_EndShade then finds no shade of this
    // number and does nothing.
    if (ImagePreview* preview = FindImagePreview(cycle.m_GetApp()))
        preview->m_EndShade(cycle.m_GetApp(), m_request);
    return true;
}

ImagePreview* FindImagePreview(CQVRBaseApp_Edit& app)
{
    // The pointer form of the cast gives null when the app's export services are of another class,
    // and callers must test for it. The result is borrowed: the ExportDialogs object keeps the
    // preview alive.
    auto* dialogs = dynamic_cast<ExportDialogs*>(&app.m_GetExportServices());
    return dialogs ? &dialogs->m_GetImagePreview() : nullptr;
}

} // namespace Tarvex::editor::ui
