/*
 * Lists the plans in the offline folder, shows them page by page and opens the one that is
 * clicked. The constructor reads the folder into m_entries, but a usable dialog comes from s_Make,
 * which also builds the fixed part with the row set that m_BuildPage fills. The page links only
 * move m_firstIndex and set m_pageChanged; the next m_BuildUI turns that into rows. A clicked row
 * hands its file name to m_OpenPlanFile, which tries the file as a plan, then as offline JSON, and
 * closes the dialogs either way.
 */
#include "ui/dialogs/UIDlgOffline2.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>

#include "api/cloud/OfflineFiles.h"
#include "api/cloud/OpenPlan.h"
#include "core/CCommonFile.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"

namespace Tarvex::editor::ui {

namespace offline_list {

CppUIStyle OfflineStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text and is valid only as long as that text is. Text of
// nothing but blanks gives an empty view.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// An address of several lines as one line, its lines joined by ", ": each
// entry has one line of its bar.
std::string OnOneLine(std::string_view text)
{
    std::string line;
    while (!text.empty()) {
        // Each "\r" or "\n" ends a part, so "\r\n" yields an empty part between the two, which is
        // skipped: "A\r\nB" becomes "A, B" with one comma. On the last line end is npos and the
        // whole rest is taken and removed.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view part = TrimBlanks(text.substr(0, end));
        if (!part.empty())
            line += (line.empty() ? "" : ", ") + std::string(part);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return line;
}

constexpr int32_t kEvenRowColour = 0x1E1E1E;
constexpr int32_t kOddRowColour = 0x141414;
constexpr int32_t kGreyText = 0xC0C0C0;
constexpr double kEntryTextSize = 14.0;

} // namespace offline_list

std::string OlderOfflineDisplayName(std::string_view name)
{
    // Traced: "Plan 12--Mill Lane $7.qvrxml" loses its extension, is cut to "Plan 12--Mill Lane"
    // at the "$" and ends as "Mill Lane". Blanks are trimmed only when there is a "$".
    std::string_view text = name;
    // The last dot counts, so earlier dots stay in the text: "St. Ann.qvrxml" shows as "St. Ann".
    if (const size_t dot = text.rfind('.'); dot != std::string_view::npos)
        text = text.substr(0, dot);
    if (const size_t dollar = text.find('$'); dollar != std::string_view::npos)
        text = offline_list::TrimBlanks(text.substr(0, dollar));
    // A name that ends in its first "--" keeps it, since cutting there would leave an empty line
    // in the list.
    if (const size_t dashes = text.find("--"); dashes != std::string_view::npos && dashes + 2 < text.size())
        text = text.substr(dashes + 2);
    return std::string(text);
}

std::vector<std::string> ListOfflinePlanFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (std::string& name : CCommonFile::m_ListFolder(folder, "*.*")) {
        if (name.empty() || name.front() == '.')
            continue;
        const std::string extension = CCommonFile::m_GetExtension(name);
        if (extension != "qvrxml" && extension != "tarvex" && extension != "offline-json")
            continue;
        // Only plain files directly in the folder: neither a sub-folder nor
        // a link leads the list out of it.
        struct stat info { };
        // lstat looks at a link itself, where stat would follow it and accept a link to a file
        // elsewhere. A file that has vanished since the folder was read fails the call and is
        // passed over too.
        if (lstat(CCommonFile::m_CombinePath(folder, name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        names.push_back(std::move(name));
    }
    return names;
}

UIDlgOffline2::UIDlgOffline2(CQVRBaseApp_Edit& app)
    : CppUIDialog2(app, s_name, 667, 360, offline_list::OfflineStyle())
{
    m_ReadOfflineFiles(app);
}

std::shared_ptr<UIDlgOffline2> UIDlgOffline2::s_Make(CQVRBaseApp_Edit& app)
{
    auto dialog = std::make_shared<UIDlgOffline2>(app);
    // The page links need a pointer to the finished dialog, which does not exist while the
    // constructor runs; hence this second step.
    dialog->m_BuildFixedPart(app, dialog);
    return dialog;
}

void UIDlgOffline2::m_BuildFixedPart(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlgOffline2>& self)
{
    using namespace offline_list;
    const Strings& strings = app.m_GetStringsTable();
    auto rows = m_root->m_AddRowSet();
    m_AddTitleBar(app, *rows, strings.m_OfflineFiles(), std::make_shared<CloseOneDialog>());
    auto content = rows->m_AddRowWithPadding(0, 10, 0, 10, 0)->m_AddRowSet();
    auto heading = content->m_AddRow(20)->m_AddColumnSet()->m_AddColumnWithPadding(0, 8, 0, 0, 0);
    heading->m_AddTextSized(strings.m_Address2(), 12.0F, kGreyText, 1, 0);
    // Kept so that m_BuildPage can empty and refill these rows while the title, heading and footer
    // links stay in place.
    m_list = content->m_AddRow(0)->m_AddRowSet();
    auto footer = rows->m_AddRowWithPadding(40, 10, 0, 10, 0)->m_AddColumnSet();
    m_footer = footer->m_AddColumn(0)->m_AddTextSized(strings.m_AnyMissingPlansWillAvailable(), 12.0F, kGreyText, 1, 0);
    const TextStyle link = m_GetLinkTextStyle();
    footer->m_AddColumn(50)->m_AddHyperlink("< " + strings.m_Prev(), link, 2, 0, std::make_shared<PrevPage>(self),
                                            std::string());
    footer->m_AddColumn(50)->m_AddHyperlink(strings.m_Next() + " >", link, 0, 0, std::make_shared<NextPage>(self),
                                            std::string());
}

UIDlgOffline2::~UIDlgOffline2() = default;

void UIDlgOffline2::m_ReadOfflineFiles(CQVRBaseApp_Edit& app)
{
    // Emptied first, so a second call replaces the entries instead of doubling them.
    m_entries.clear();
    const std::string folder = app.m_GetOfflineFolder();
    CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer();
    for (std::string& name : ListOfflinePlanFiles(folder)) {
        std::string text;
        // Only the JSON files are opened for their text; an older file's line is made from its
        // name alone.
        if (CCommonFile::m_GetExtension(name) == "offline-json")
            text = offline_list::OnOneLine(cloud::OfflineFileInfo(folder, name).address);
        else
            text = OlderOfflineDisplayName(name);
        // The text is cut once here, not at every page change. The size must stay the one
        // m_BuildPage draws with, or the 320 pixels no longer fit what is shown. Without a
        // measurer the text stays at full length.
        if (measurer)
            text = measurer->m_FitTextToWidth(text, app.m_GetFontName(1), offline_list::kEntryTextSize, false, "...",
                                              s_textWidth);
        // The name is moved away last, as the lines above still read it.
        m_entries.push_back({std::move(name), std::move(text)});
    }
}

void UIDlgOffline2::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                              CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                              int /*dpi*/)
{
    // Rows are made anew only for another page or when the base class asks for it; the layout
    // below runs on every call.
    if (m_pageChanged || m_NeedsRebuild(app, m_GetAvailableRect(app)))
        m_BuildPage(app);
    m_Layout(app);
}

void UIDlgOffline2::m_BuildPage(CQVRBaseApp_Edit& app)
{
    using namespace offline_list;
    m_pageChanged = false;
    // The old layout belongs to the rows cleared below, so it is dropped together with them.
    m_layout.reset();
    ++m_layoutGeneration;
    m_list->m_rows.clear();
    m_shown = 0;
    TextStyle link;
    link.m_fontId = 1;
    link.m_size = kEntryTextSize;
    link.m_weight = 0;
    link.m_colour = 0xFFFFFF;
    // All ten striped rows are added even when entries run out, so a short last page keeps its
    // look. With 23 entries and a first index of 20, three rows get a link and m_shown is 3.
    for (int32_t i = 0; i < s_rowsPerPage; ++i) {
        auto row = m_list->m_AddRow(0);
        row->m_AddFilledRectangle(i % 2 == 0 ? kEvenRowColour : kOddRowColour, 1.0, 0, 0, false, CMRect(), 0);
        auto column = row->m_AddColumnSet()->m_AddColumnWithPadding(0, 8, 0, 0, 0);
        // Widened to 64 bits before adding, so a large first index cannot overflow.
        const int64_t index = int64_t(m_firstIndex) + i;
        if (index >= 0 && index < int64_t(m_entries.size())) {
            const Entry& entry = m_entries[static_cast<size_t>(index)];
            column->m_AddHyperlink(entry.text, link, 1, 0, std::make_shared<OpenFile>(entry.fileName), std::string());
            ++m_shown;
        }
    }
    if (m_footer)
        m_footer->m_text = app.m_GetStringsTable().m_AnyMissingPlansWillAvailable2();
}

// ---- paging --------------------------------------------------------------------------------

bool UIDlgOffline2::NextPage::m_RunOn(CurrentCycle& cycle, UIDlgOffline2& dialog)
{
    // The step has no limit of its own; IsEnabled tells when there is no further page. Beyond the
    // end m_BuildPage would add bare rows and leave m_shown at 0.
    dialog.m_firstIndex += s_rowsPerPage;
    dialog.m_pageChanged = true;
    InvalidateWholeView(cycle.m_GetApp());
    return true;
}

bool UIDlgOffline2::NextPage::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return false;
    const auto count = int64_t(dialog->m_entries.size());
    // Compares the last index shown with the last there is. With 23 entries, a first index of 10
    // and 10 shown, 19 < 22 holds; on the page from 20 with 3 shown, 22 < 22 does not. m_shown is
    // that of the page last built.
    return count != 0 && int64_t(dialog->m_firstIndex) + dialog->m_shown - 1 < count - 1;
}

bool UIDlgOffline2::PrevPage::m_RunOn(CurrentCycle& cycle, UIDlgOffline2& dialog)
{
    int32_t& first = dialog.m_firstIndex;
    // Stops at 0, so the index does not go negative: 10 becomes 0, and so would 5.
    first = first < s_rowsPerPage ? 0 : first - s_rowsPerPage;
    dialog.m_pageChanged = true;
    InvalidateWholeView(cycle.m_GetApp());
    return true;
}

bool UIDlgOffline2::PrevPage::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    return dialog && dialog->m_firstIndex != 0 && !dialog->m_entries.empty();
}

// ---- opening an entry ------------------------------------------------------------------------

bool UIDlgOffline2::OpenFile::RunAction(CurrentCycle& cycle)
{
    m_OpenPlanFile(cycle.m_GetApp(), m_fileName);
    return true;
}

bool UIDlgOffline2::m_OpenPlanFile(CQVRBaseApp_Edit& app, const std::string& fileName)
{
    const std::string folder = app.m_GetOfflineFolder();
    const std::string path = CCommonFile::m_CombinePath(folder, fileName);
    // Emptied so that a reason left by an earlier attempt is not shown for this file.
    app.m_openRefusal.clear();
    // Each open path reads and parses the whole file before it replaces the
    // open plan: a file that opens in neither form leaves the editor as it
    // was. An offline JSON file carries its plan under "xml"; an older file
    // is the plan text itself.
    bool opened = app.m_OpenPlanFile(path);
    if (!opened) {
        // The first reader's reason is dropped, as an offline JSON file is expected to fail there.
        // The message below then speaks for the second attempt.
        app.m_openRefusal.clear();
        const cloud::OfflineFileInfo info(folder, fileName);
        opened = !info.planText.empty() && api::OpenPlan::OpenFromString(app, info.planText);
        if (info.planText.empty())
            app.m_openRefusal = info.valid ? "The file holds no plan." : "The file could not be read.";
    }
    // From here to the closing of the dialogs the steps run whether or not the file opened.
    app.m_OnSetExtent();
    app.m_ClearClickList();
    // fileName can be the string held by the clicked link's action, and closing the dialogs can
    // let go of the list that owns it. It is not read after this point.
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    if (opened) {
        if (app.m_IsPlanOpen() && !app.m_IsEnergyViewOn())
            app.m_GetData()->m_RefreshView();
    } else {
        app.m_ShowProblemMessage(app.m_openRefusal.empty() ? std::string("Couldn't open that file")
                                                           : "Couldn't open that file\r\n\r\n" + app.m_openRefusal);
        // The start screen is queued, not shown from here, and the app is woken so that the queue
        // does not wait for the next input.
        app.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false),
                                    "UIDlgOffline2::m_OpenPlanFile");
        app.m_WakeUp();
    }
    InvalidateWholeView(app);
    app.m_SetPlanLayerChanged();
    return opened;
}

} // namespace Tarvex::editor::ui
