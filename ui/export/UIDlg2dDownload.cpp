/*
 * Lays out the links of a dialog and carries a chosen image from click to finished file. A floor
 * or EPC link runs AskForSaveLocation, whose save dialog is handed an ImageForFloor; that reserves
 * the target file and passes the image description to m_RequestImage. The request carries a
 * DownloadResult, which settles the files and reports the outcome. The two paths, m_target and
 * m_temporary, travel inside that result, so nothing about a running download is kept in the
 * dialog. The page links take a separate route: they join the documentation site, a path and the
 * id from MakeDocumentLinkId.
 */
#include "ui/export/UIDlg2dDownload.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "api/ApiClient.h"
#include "api/ApiRequestsAsync.h"
#include "core/ApiKeys.h"
#include "core/CCommonFile.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/StyledTextWidth.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/export/BesidePreview.h"
#include "ui/export/ImageFileNames.h"
#include "ui/export/UIDlg2dOptions.h"
#include "ui/export/UIDlgTypeAndSize.h"

namespace Tarvex::editor::ui {

namespace TwoDDownloadDetail {

// DownloadResult recognises the waiting message by this text, so a message passed to
// m_RequestImage must begin with it to be closed when the reply comes.
constexpr const char* kDownloading = "Downloading...";
constexpr const char* kFailed = "Download failed. Please contact support.";

CppUIStyle DownloadStyle()
{
    CppUIStyle style;
    GetFinishedDialogStyle(style);
    return style;
}

// The title item may be absent or of another type; the cast then gives null and the placeholder
// name is used, both for the link and for the file name.
std::string DownloadFloorName(const CFloor& floor)
{
    if (const auto* title = dynamic_cast<const CRoomItemTitleFloor*>(floor.m_titleItem.get()))
        return title->m_GetFloorName();
    return "(Unknown Floor)";
}

// Digits come out lowest first and are put in front: 26 gives "a", then "1", so the text is "1a".
// The do-while makes zero come out as "0" instead of an empty text.
std::string Hex(uint32_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return text;
}

// "JPG", "PNG" or "PDF".
std::string FormatExtension(int32_t format)
{
    if (format == 0)
        return "JPG";
    if (format == 1)
        return "PNG";
    // Any value other than 0 and 1 ends here, so an unexpected format number is treated as PDF.
    return "PDF";
}

// A path that cannot be examined, a directory and a file of zero bytes all count as no download.
bool NonEmptyFile(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

} // namespace TwoDDownloadDetail

using namespace TwoDDownloadDetail;

// Ids 26 and 255 give "1a-ff". The casts make a negative id wrap to its unsigned form, so -1
// becomes "ffffffff" and no second minus sign gets into the link. Needs m_state and its image
// settings to be present.
std::string MakeDocumentLinkId(const CQVRBaseApp_Edit& app)
{
    return Hex(static_cast<uint32_t>(app.m_state->m_currentPlanId)) + "-"
        + Hex(static_cast<uint32_t>(app.m_state->m_imageSettings->m_accountCustomerId));
}

std::string GetDocumentationAddress(CQVRBaseApp_Edit& app)
{
    std::string site = app.m_GetConfiguration().m_GetValue("DocumentationAddress").value_or(std::string());
    // Slashes and spaces are taken off in any mixture, because the page paths bring their own
    // leading slash. A value of only slashes and spaces ends up empty and counts as not
    // configured.
    while (!site.empty() && (site.back() == '/' || site.back() == ' '))
        site.pop_back();
    while (!site.empty() && site.front() == ' ')
        site.erase(site.begin());
    return site;
}

UIDlg2dDownload::UIDlg2dDownload(CQVRBaseApp_Edit& app, int32_t requestId, std::string shortAddress)
    : CppUIDialog2(app, kName, 250, 370, DownloadStyle()),
      m_requestId(requestId),
      m_shortAddress(std::move(shortAddress))
{
    PresentBesidePreview(*this);
}

UIDlg2dDownload::~UIDlg2dDownload() = default;

void UIDlg2dDownload::m_AddLinkRow(CppUIRowSet& rows, const std::string& text, const std::shared_ptr<CAction>& action)
{
    rows.m_AddRowWithPadding(0, 8, 0, 0, 0)
        ->m_AddHyperlink(text, m_ownStyle.m_linkTextStyle, 1, 0, action, std::string());
}

void UIDlg2dDownload::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                int /*dpi*/)
{
    // The rows are built anew on each call, so the old ones must go first or they would appear
    // twice.
    m_ClearLayout();
    // Save-and-close needs the shared pointer that the dialog stack holds. When the dialog is not
    // found there, the title bar is made without it.
    const std::shared_ptr<CppUIDialog2> self = FindDialogOnStack(app, this);
    auto top = m_root->m_AddRowSet();
    if (self)
        m_AddTitleBarWithBackSaveAndClose(self, app, *top, "Download");
    else
        m_AddTitleBarWithBack(app, *top, "Download", 32, nullptr);
    auto columns = top->m_AddRow(0)->m_AddColumnSet();
    columns->m_AddColumn(8);
    auto rows = columns->m_AddColumn(0)->m_AddRowSet();
    columns->m_AddColumn(8);

    const SaveFormat& format = app.m_state->m_imageSettings->m_save2D;
    const std::string extension = FormatExtension(format.m_format);
    const std::string description = ImageFileTypeDescription(format.m_format);
    const Strings* strings = app.m_GetStrings();
    // A copy of the list, which shares the floors; without plan data it is empty and no floor
    // links are made.
    const std::vector<std::shared_ptr<CFloor>> floors
        = app.m_GetData() ? app.m_GetData()->m_floors : std::vector<std::shared_ptr<CFloor>>();
    const bool several = floors.size() >= 2;

    rows->m_AddRow(8);
    rows->m_AddTextRow("Download images", 0, true);
    // With two or more floors both kinds of link appear. With one floor the m_allFloors setting
    // picks one kind: the combined image when it is set, that floor's own link when it is not.
    if (several || format.m_allFloors) {
        // The fallback text already ends in a dot, so the extension follows directly: "1 Elm Road"
        // and PNG give "1 Elm Road - all floors.PNG". The floor names below add their own dot.
        const std::string name
            = m_shortAddress + (strings ? strings->m_AllFloors() : std::string(" - all floors.")) + extension;
        m_AddLinkRow(*rows, strings ? strings->m_AllFloorsOneImage() : std::string("All floors on one image"),
                     std::make_shared<AskForSaveLocation>(name, description, extension,
                                                          std::make_shared<ImageForFloor>(extension, nullptr)));
    }
    if (several || !format.m_allFloors) {
        for (const auto& floor : floors) {
            if (!floor)
                continue;
            // The link shows the floor's name as it is; only the file name uses the cleaned form,
            // since a name may hold characters that a file name cannot. The action shares
            // ownership of the floor, so it stays alive until the download has been asked for.
            const std::string floorName = DownloadFloorName(*floor);
            const std::string name
                = m_shortAddress + " - " + CCommonFile::m_MakeValidFileName(floorName) + "." + extension;
            m_AddLinkRow(*rows, floorName,
                         std::make_shared<AskForSaveLocation>(name, description, extension,
                                                              std::make_shared<ImageForFloor>(extension, floor)));
        }
    }
    rows->m_AddSeparatorLine(0, 8, 0x404040);
    const std::string site = GetDocumentationAddress(app);
    const std::string linkId = MakeDocumentLinkId(app);
    // Without a documentation site the page links stay, doing nothing.
    auto page = [&](const char* path) -> std::shared_ptr<CAction> {
        if (site.empty())
            return nullptr;
        return std::make_shared<CQVRBaseApp_Edit::OpenUrl>(site + path + linkId);
    };
    rows->m_AddTextRow("Description", 0, true);
    m_AddLinkRow(*rows, "View in a browser", page("/details/"));
    rows->m_AddSeparatorLine(0, 8, 0x404040);
    rows->m_AddTextRow("EPC", 0, true);
    // Name, description and extension are fixed here and do not follow the chosen 2D format.
    m_AddLinkRow(*rows, "Image with extra EPC data",
                 std::make_shared<AskForSaveLocation>(m_shortAddress + " - EPC Plan.jpg", "JPEG files (*.jpg)", "jpg",
                                                      std::make_shared<EpcPlan>()));
    m_AddLinkRow(*rows, "EPC report", page("/rdsap10/"));
    rows->m_AddSeparatorLine(0, 8, 0x404040);
    rows->m_AddTextRow("Integration ID", 0, true);
    rows->m_AddRowWithPadding(0, 8, 0, 0, 0)
        ->m_AddText("Some estate agency software will ask", m_ownStyle.m_normalTextStyle, 1, 0);
    auto idColumns = rows->m_AddRowWithPadding(0, 8, 0, 0, 0)->m_AddColumnSet();
    // Both styles are copies, so making the id white leaves the dialog's own text style unchanged.
    const TextStyle normal = m_ownStyle.m_normalTextStyle;
    TextStyle white = normal;
    white.m_colour = 0xFFFFFF;
    const std::string forId = "for a Tarvex ID:";
    const std::string id = std::to_string(m_requestId);
    // The label and the id get columns of their measured width, so that the copy link follows
    // close behind them however long the id is. Each must be measured in the style it is drawn in.
    idColumns->m_AddColumn(MeasureStyledTextWidth(app, forId, normal))->m_AddText(forId, normal, 1, 0);
    idColumns->m_AddColumn(6);
    idColumns->m_AddColumn(MeasureStyledTextWidth(app, id, white))->m_AddText(id, white, 1, 0);
    idColumns->m_AddColumn(6);
    idColumns->m_AddColumn(0)->m_AddHyperlink("copy", m_ownStyle.m_linkTextStyle, 1, 0,
                                              std::make_shared<UIDlg2dOptions::CopyIntegrationID>(id), std::string());
    rows->m_AddRow(0);
    m_Layout(app);
}

void UIDlg2dDownload::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    DrawDialogBeside2dPreview(*this, app, drawing, first, second, third, false);
}

// Nothing is downloaded here: the save dialog receives m_afterChoice and the work goes on there.
bool UIDlg2dDownload::AskForSaveLocation::RunAction(CurrentCycle& cycle)
{
    ShowSaveAsDialog(cycle.m_GetApp(), "Save As", m_defaultFileName, m_description, m_extension, m_afterChoice);
    return true;
}

bool UIDlg2dDownload::ImageForFloor::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The format is read when the action runs, not when the link was built, so the image follows
    // the settings of that moment.
    const SaveFormat& format = app.m_state->m_imageSettings->m_save2D;
    const std::string details = MakeImageFileName(app, format, m_floor.get(), m_epc);
    // An empty path means that nothing was reserved, so there is no file to remove and the action
    // ends with a log entry.
    const std::string target = m_GetUnusedFilePath();
    if (target.empty()) {
        app.m_AddToLog("UIDlg2dDownload - no file could be made for the download\r\n");
        return true;
    }
    // The temporary path is left empty because m_RequestImage derives it from the target.
    m_RequestImage(cycle, details, format.m_currentCustomerAndStyleId, kDownloading,
                   std::make_shared<DownloadResult>(target, std::string()));
    return true;
}

// True means only that the request was handed over; success or failure of the download itself
// arrives later through the result's RunAction.
bool UIDlg2dDownload::m_RequestImage(CurrentCycle& cycle, const std::string& details, int32_t customerAndStyleId,
                                     const std::string& message, std::shared_ptr<DownloadResult> result)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    api::ApiClient* client = api::FindApiClient(app);
    if (!client) {
        ::unlink(result->m_target.c_str());
        return false;
    }
    const nlohmann::json body = {{"ApiKey", GetAppApiKey(app.m_GetConfiguration())},
                                 {"Details", details},
                                 {"PlanId", app.m_state->m_currentPlanId},
                                 {"AccountCustomerId", customerAndStyleId}};
    // The message goes first: a quick reply must find it to close.
    app.m_QueueActionWithSource(std::make_shared<CUIGroupDialogs::ShowCentredMessage>(message, nullptr),
                                "UIDlg2dDownload::m_RequestImage");
    app.m_WakeUp();
    // The image goes beside the reservation first and replaces it whole.
    result->m_temporary = result->m_target + ".download";
    // The path is copied before the call because the order in which arguments are evaluated is not
    // fixed: result could be moved from before its m_temporary was read.
    const std::string temporary = result->m_temporary;
    client->m_GetRequestsAsync(cycle)->m_CreateImageAsync(body, temporary, std::move(result), true);
    return true;
}

bool UIDlg2dDownload::DownloadResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Only the top dialog is looked at, and only if its text starts with the waiting message, so
    // another dialog that has opened meanwhile stays. The rfind from position 0 is a starts-with
    // test, which also accepts "Downloading... 3".
    if (CQVRIfcUI* ui = GetEditorUi(app)) {
        auto* message = dynamic_cast<UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop());
        if (message && message->m_text.rfind(kDownloading, 0) == 0)
            ui->m_GetDialogGroup().m_CloseOneDialog(app);
    }
    // The request layer ends a download as 200 even when nothing arrived:
    // an empty or missing file is a failure too.
    const bool whole = m_errorText.empty() && m_statusCode == 200 && NonEmptyFile(m_temporary)
        && std::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    // A failed rename counts as a failure as well, and both files go. Either may be missing
    // already; unlink then just returns an error, which is ignored.
    if (!whole) {
        ::unlink(m_temporary.c_str());
        ::unlink(m_target.c_str());
    }
    // Called after the files are settled, so an override finds the target complete or gone.
    m_AfterDownload(cycle, whole);
    return true;
}

void UIDlg2dDownload::DownloadResult::m_AfterDownload(CurrentCycle& cycle, bool whole)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return;
    // The failure text stands unless the download was whole; the success text depends on the
    // device kind.
    std::string text = kFailed;
    if (whole)
        text = app.m_deviceKind == 6 ? "The file has been saved to your Downloads folder" : "Download succeeded";
    ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(app, text);
}

} // namespace Tarvex::editor::ui
