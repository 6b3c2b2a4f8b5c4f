// The plan document of the editor: a new plan, opening plans of every form,
// writing the plan as JSON, reloading and closing.

#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/CCommonFile.h"
#include "core/Compression.h"
#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "core/NumberFormat.h"
#include "editor/RoomToolServices.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "editor/ItemHandles.h"
#include "editor/PlanFiles.h"
#include "editor/SaveFormat.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/json/PlanJson.h"
#include "persistence/ArchivePlan.h"
#include "persistence/CTagBuffer.h"

using nlohmann::json;

namespace Tarvex::editor {

std::string ReadFileToString(const std::string& path, std::string* why)
{
    using Status = CCommonFile::FileRead::Status;
    // A plan text longer than the reader takes is never read whole.
    CCommonFile::FileRead file = CCommonFile::m_ReadFile(path, Tarvex::plan_json::Limits::s_textBytes);
    std::string reason;
    switch (file.status) {
    case Status::read:
        if (!file.bytes.empty())
            return std::move(file.bytes);
        WriteConsoleLine("File is empty");
        reason = "The file is empty.";
        break;
    case Status::cannotOpen:
    case Status::notAFile:
        WriteConsoleLine("Failed to open the file");
        reason = CCommonFile::m_FileExists(path) ? "The file could not be opened." : "The file does not exist.";
        break;
    case Status::tooLarge:
        WriteConsoleLine("The file is too large");
        reason = "The file is larger than a plan may be (at most "
            + std::to_string(Tarvex::plan_json::Limits::s_textBytes) + " bytes).";
        break;
    case Status::readFailed:
        WriteConsoleLine("Failed to read the file");
        reason = "The file could not be read.";
        break;
    }
    if (why)
        *why = std::move(reason);
    return std::string();
}

std::string PlanTooLargeText(std::size_t size)
{
    constexpr double hundredthsOfMegabyte = 10000.0;
    const double plan = std::ceil(double(size) / hundredthsOfMegabyte) / 100.0;
    const double largest = std::floor(double(Tarvex::plan_json::Limits::s_textBytes) / hundredthsOfMegabyte) / 100.0;
    return "The plan would be " + FormatTwoDecimals(plan) + " MB once saved, more than the " + FormatTwoDecimals(largest)
        + " MB a plan may be to open again.";
}

void WriteConsoleLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace Tarvex::editor

using Tarvex::editor::WriteConsoleLine;

namespace {

// The full redraw after the plan changed as a whole.
// Runs the wait cursor for a scope.
class WaitCursor {
public:
    explicit WaitCursor(CQVRBaseApp_Edit& app) : m_app(app) { m_app.m_BeginWaitCursor(); }
    ~WaitCursor() { m_app.m_EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CQVRBaseApp_Edit& m_app;
};

// What the editor keeps about the plan that was open, dropped once another
// plan has been read in its place: drawing tools, screen targets, toolbars,
// the item menu and the undo store.
void ResetEditorForReplacedPlan(CQVRBaseApp_Edit& app)
{
    app.m_ResetPointerState();
    app.m_EndDrawingTool();
    app.m_ClearClickList();
    app.m_state->m_ClearHover();
    app.m_ReleaseToolbars();
    app.m_itemMenu.reset();
    app.m_ClearItemMenuCache();
    app.m_undo.reset();
}

} // namespace

// ---- a new plan --------------------------------------------------------------------

void CQVRBaseApp_Edit::m_NewDocument(CQVRData& plan)
{
    // The store and tools of a plan still open must not reach into the new one.
    if (plan.m_documentOpen != 0)
        ResetEditorForReplacedPlan(*this);
    m_state->m_currentPlanId = 0;
    m_state->m_imageSettings = std::make_unique<Tarvex::editor::PlanImageSettings>();
    m_energyView = false;
    plan.setPlanGUID(m_NewGuidText(), "CQVRBaseApp_Edit::m_NewDocument");
    m_ResetPointerState();
    plan.m_InitialiseNewPlan(m_GetProfileSettings());
    m_AfterNewPlan();
    plan.m_documentOpen = 1;
    plan.m_preparedForDrawing = false;
    m_OnStartup(plan);
    plan.m_firstChangeTick = 0;
    plan.m_untouched = 1;
    m_CreateToolbars();
    m_AddToLog("CQVRBaseApp_Edit::m_NewDocument - new document created with GUID: " + plan.m_planGUID
               + " (app.m_state->m_currentPlanId set to 0)\r\n");
}

// ---- opening ----------------------------------------------------------------------------

bool CQVRBaseApp_Edit::m_OpenPlanFile(const std::string& path)
{
    const std::string text = Tarvex::editor::ReadFileToString(path, &m_openRefusal);
    if (text.empty())
        return false;
    CQVRData& plan = *m_data;
    try {
        // The document takes the plan over only once it has been read whole;
        // the text is read a room at a time, without its whole tree.
        plan.m_LoadDataFromText(text);
    } catch (const std::exception& error) {
        WriteConsoleLine(error.what());
        m_openRefusal = error.what();
        plan.m_AddLoadIssue(
            CCommonFile::m_FileExists(path) ? "Unable to decompress tarvex file" : "Tarvex file doesn't exist", -1);
        return false;
    }
    ResetEditorForReplacedPlan(*this);
    // Records "Initial load" as the first undo step of the new store.
    plan.m_SetPathName(path);
    m_ResetUI();
    Tarvex::editor::FullRedraw(*this);
    return true;
}

// A plan read by `read` into the document; the editor made ready for it,
// or the reader's words kept as the refusal.
template <class Read>
static bool LoadPlanWith(CQVRBaseApp_Edit& app, const Read& read)
{
    if (!app.m_settingsRead)
        app.m_ReadBaseSettings();
    try {
        read();
    } catch (const std::exception& error) {
        WriteConsoleLine(error.what());
        app.m_openRefusal = error.what();
        return false;
    }
    ResetEditorForReplacedPlan(app);
    app.m_ResetUI();
    Tarvex::editor::FullRedraw(app);
    return true;
}

bool CQVRBaseApp_Edit::m_LoadDataFromJson(CQVRData& plan, const json& value)
{
    return LoadPlanWith(*this, [&] {
        const json* format = value.is_object() && value.contains("format") ? &value["format"] : nullptr;
        if (format && format->is_string() && format->get_ref<const std::string&>() == "from-sketch")
            throw std::runtime_error("Plans from the sketch app cannot be read.");
        plan.m_LoadDataFromJson(value);
    });
}

bool CQVRBaseApp_Edit::m_LoadDataFromText(CQVRData& plan, std::string_view text, bool* notJson)
{
    // A text that may name the sketch app's format is read whole, so that
    // its "format" is checked where it stands, as for a tree.
    if (text.find("from-sketch") != std::string_view::npos) {
        json tree;
        try {
            tree = Tarvex::plan_json::ParsePlanText(text);
        } catch (const json::parse_error& error) {
            if (notJson)
                *notJson = true;
            m_openRefusal = error.what();
            return false;
        } catch (const std::exception& error) {
            m_openRefusal = error.what();
            return false;
        }
        return m_LoadDataFromJson(plan, tree);
    }
    return LoadPlanWith(*this, [&] {
        try {
            plan.m_LoadDataFromText(text);
        } catch (const json::parse_error&) {
            if (notJson)
                *notJson = true;
            throw;
        }
    });
}

bool CQVRBaseApp_Edit::m_BeginLoadFromXml(const std::string& sourceKind, const std::string& packed)
{
    CTagBuffer reader{std::string(packed)};
    const std::uint32_t count = reader.m_Tag2Buffer("");
    if (count == 0) {
        WriteConsoleLine(reader.m_GetError());
        m_data->m_AddLoadIssue("No memfile in tag", -1);
        m_openRefusal = "The text is not a plan in any form Tarvex reads.";
        return false;
    }
    const auto& bytes = reader.m_GetUnpackedBytes();
    CXMemFile file;
    file.Seek(0);
    file.Write(bytes.data(), bytes.size());
    return m_OpenDocumentViaMemFile(sourceKind, file);
}

bool CQVRBaseApp_Edit::m_OpenDocumentViaMemFile(const std::string& sourceKind, CXMemFile& file)
{
    file.Seek(0);
    CXArchive archive(&file);
    // Read into a document of its own: the open plan stays until the new
    // one has loaded.
    auto fresh = std::make_shared<CQVRData>(m_data->m_services);
    fresh->m_mapping = m_data->m_mapping;
    std::string error;
    m_readingDetached = true;
    m_initialLoadPending = false;
    m_pendingArchiveSteps = {};
    m_LoadFromXml(error, *fresh, archive, sourceKind, 0, 0);
    m_readingDetached = false;
    if (!error.empty()) {
        m_initialLoadPending = false;
        WriteConsoleLine("\r\n\r\nCQVRBaseApp_Edit::m_OpenDocumentViaMemFile load error:\r\n" + error + "/"
                         + fresh->m_loadIssue + "\r\n");
        m_data->m_AddLoadIssue(error, -1);
        m_openRefusal = error;
        return false;
    }
    m_data->m_TakeOverPlanFrom(*fresh);
    fresh.reset();
    ResetEditorForReplacedPlan(*this);
    m_CheckPlanGUID();
    m_RunPendingArchiveSteps();
    if (m_initialLoadPending) {
        m_initialLoadPending = false;
        m_AfterInitialLoad();
    }
    m_ResetUI();
    Tarvex::editor::FullRedraw(*this);
    return true;
}

std::string CQVRBaseApp_Edit::m_LoadFromXml(std::string& error, CQVRData& plan, CXArchive& archive,
                                            const std::string& sourceKind, int32_t firstOption, int32_t secondOption)
{
    try {
        error = m_LoadFromArchive(plan, archive, sourceKind, firstOption, secondOption);
    } catch (const std::exception& failure) {
        error = failure.what();
        plan.m_loadIssue = error;
    } catch (...) {
        error = "Unhandled load failure";
        plan.m_loadIssue = error;
    }
    return error;
}

std::string CQVRBaseApp_Edit::m_LoadFromArchive(CQVRData& plan, CXArchive& archive, const std::string& sourceKind,
                                                int32_t firstOption, int32_t /*secondOption*/)
{
    // The first option asks for the wall check. The open paths name the plan
    // themselves, so the reader keeps the plan's path (the source kind is no
    // path).
    return Tarvex::LoadPlanFromArchive(plan, archive, sourceKind, firstOption != 0, true);
}

// ---- the plan as JSON -----------------------------------------------------------------------

namespace {

// The plan written as JSON with the signature step, the cleared load issues
// and the current file version; problems says whether writing reported any.
// What every writing of the whole plan does first: the core signature is
// renewed when the plan has changed enough, the load issues are cleared (the
// writer records there what it leaves out), and the file version is ours.
void PrepareForWriting(CQVRData& plan, bool keepSignature)
{
    if (!keepSignature) {
        const std::string current = plan.m_CalcCoreSignature();
        if (plan.m_CompareSignatures(plan.m_coreSignature, current) < 0.51)
            plan.m_coreSignature = current;
    }
    plan.m_AddLoadIssue("", 0);
    plan.m_fileVersion = CQVRData::s_fileVersion;
}

// The plan's text for saving and for undo snapshots, written straight from
// the model without a document tree ("null" when nothing could be written).
// Where the text writer gives way, the tree is written with text that is not
// UTF-8 replaced, as saving always has. problems says whether writing
// reported any. expectedSize, when given, is reserved before writing: a text
// that grows as it is written is copied at each step, and the copies of a
// plan of some megabytes stay with the process once freed.
std::string WritePlanTextOf(CQVRData& plan, bool keepSignature, bool& problems, std::size_t expectedSize = 0)
{
    PrepareForWriting(plan, keepSignature);
    std::string text;
    text.reserve(expectedSize);
    Tarvex::plan_json::WriteProblems written;
    if (Tarvex::plan_json::WritePlanText(plan, text, written)) {
        for (const std::string& problem : written)
            plan.m_AddLoadIssue(problem, -1);
        problems = text == "null" || !plan.m_loadIssue.empty();
        return text;
    }
    const json tree = plan.m_SaveDataToJson();
    problems = tree.is_null() || !plan.m_loadIssue.empty();
    return tree.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

namespace {

// A room creator started from a wall makes the plan's external thickness
// the internal one while it runs. What is written (undo snapshots, auto-save,
// the saved plan) carries the value saved at its start instead, so that a
// plan reopened from it never keeps the temporary value.
class WrittenExternalThickness {
public:
    explicit WrittenExternalThickness(CQVRBaseApp_Edit& app) : m_plan(app.m_GetData())
    {
        if (m_plan == nullptr || !app.m_state || !app.m_IsRoomCreatorRunning())
            return;
        const int32_t saved = app.m_state->m_savedExternalThickness;
        m_running = m_plan->m_settings.thicknesses.external;
        if (saved <= 0 || saved == m_running)
            return;
        m_plan->m_settings.thicknesses.external = saved;
        m_swapped = true;
    }
    ~WrittenExternalThickness()
    {
        if (m_swapped)
            m_plan->m_settings.thicknesses.external = m_running;
    }
    WrittenExternalThickness(const WrittenExternalThickness&) = delete;
    WrittenExternalThickness& operator=(const WrittenExternalThickness&) = delete;

private:
    CQVRData* m_plan = nullptr;
    int32_t m_running = 0;
    bool m_swapped = false;
};

} // namespace

std::string CQVRBaseApp_Edit::m_GetPlanText(bool keepSignature, std::size_t expectedSize)
{
    const WrittenExternalThickness written(*this);
    bool problems = false;
    std::string result = WritePlanTextOf(*m_data, keepSignature, problems, expectedSize);
    if (problems)
        m_HandleUndoSaveError();
    return result;
}

void CQVRBaseApp_Edit::m_HandleUndoSaveError(const std::string& message)
{
    m_ShowProblemMessage(message.empty() ? std::string("Tarvex encountered a problem while saving your undo "
                                                       "data.\r\n\r\nTarvex will now undo your last action.")
                                         : message);
    // Taken back to the last good snapshot, which is the state before the
    // failed edit: stepping back from there would lose the edit before it.
    std::shared_ptr<const std::string> lastGood;
    if (m_undo && m_undo->m_Count() > 0)
        lastGood = m_undo->m_GetEntries().back().m_snapshot;
    m_QueueActionWithSource(std::make_shared<Tarvex::editor::Undo::TakeBackFailedEdit>(std::move(lastGood)),
                            "m_HandleUndoSaveError");
    m_WakeUp();
}

std::string CQVRBaseApp_Edit::m_GetPackedPlan()
{
    // Packing never takes back an edit: a plan that cannot be written whole
    // (the writer left out an item or a mesh, or wrote nothing) gives an
    // empty pack, which the saving code treats as a failed save.
    bool problems = false;
    std::string text;
    {
        const WrittenExternalThickness written(*this);
        text = WritePlanTextOf(*m_data, false, problems);
    }
    if (problems) {
        m_AddToErrorLog(
            "CQVRBaseApp_Edit::m_GetPackedPlan:\r\n"
            + (m_data->m_loadIssue.empty() ? std::string("the plan could not be written") : m_data->m_loadIssue));
        return std::string();
    }
    // A text the plan reader would refuse is never saved: the saved plan
    // could not be opened again.
    if (text.size() > Tarvex::plan_json::Limits::s_textBytes) {
        const std::string reason = Tarvex::editor::PlanTooLargeText(text.size());
        m_AddToErrorLog("CQVRBaseApp_Edit::m_GetPackedPlan:\r\n" + reason);
        m_ShowProblemMessage("Tarvex couldn't save your plan.\r\n\r\n" + reason);
        return std::string();
    }
    std::string packed = Base64EncodeString(CompressString(text, 9));
    std::erase(packed, '\n');
    m_OnPackedPlan(packed);
    return packed;
}

// ---- reloading and closing -----------------------------------------------------------------

void CQVRBaseApp_Edit::m_ReloadDocument()
{
    WaitCursor wait(*this);
    CQVRData& plan = *m_data;
    try {
        // The writer leaves out what it cannot write (an item, a mesh) and
        // records it as a load issue: reading such a text back would drop
        // that part of the plan, so the plan is then kept as it is.
        const int32_t issuesBefore = plan.m_loadIssueCount;
        const json written = plan.m_SaveDataToJson();
        if (written.is_null() || plan.m_loadIssueCount != issuesBefore)
            m_AddToErrorLog("CQVRBaseApp_Edit::m_ReloadDocument - the plan was kept as it is:\r\n" + plan.m_loadIssue);
        else
            plan.m_LoadDataFromJson(written);
        if (m_itemHandles)
            m_itemHandles->m_Clear();
    } catch (const std::exception& error) {
        WriteConsoleLine(error.what());
    }
    Tarvex::editor::FullRedraw(*this);
}

bool CQVRBaseApp_Edit::RefreshPlan::RunAction(Tarvex::editor::CurrentCycle& cycle)
{
    cycle.m_GetApp().m_ReloadDocument();
    return true;
}

void CQVRBaseApp_Edit::m_CloseDocument()
{
    WaitCursor wait(*this);
    m_ClearClickList();
    m_CloseRoomCreator();
    m_GetRoomToolServices().m_CloseQuickDraw(*this);
    m_state->m_ClearHover();
    m_data->m_CloseDocument();
    m_ClearClickList();
    m_ReleaseToolbars();
    m_itemMenu.reset();
    m_ClearItemMenuCache();
    m_undo.reset();
    if (m_itemHandles)
        m_itemHandles->m_Clear();
}

void CQVRBaseApp_Edit::m_ClosePlan()
{
    if (m_IsAutoSaveEnabled())
        m_ClearAutoSaves();
    if (m_data->m_documentOpen != 0)
        m_CloseDocument();
    if (m_integrationCall)
        m_integrationCall->m_DropActiveDetails();
    Tarvex::editor::FullRedraw(*this);
}

void CQVRBaseApp_Edit::m_ClearDocumentState(CQVRData& plan)
{
    // The items of the plan read next are new objects.
    if (m_itemHandles)
        m_itemHandles->m_Clear();
    m_ClearClickList();
    m_ClearItemMenuCache();
    m_ClearClickList();
    plan.m_currentFloor.reset();
    plan.m_floors.clear();
}

void CQVRBaseApp_Edit::m_ResetPointerState()
{
    // A plan read again or restored by undo has new item objects; their
    // drawing lists their handles anew.
    if (m_itemHandles)
        m_itemHandles->m_Clear();
    m_state->m_addingItem = false;
    // A drag under way belongs to the plan that was open: it ends unchanged.
    if (m_state->m_tracker)
        m_ClearTracker();
    m_ClearClickList();
    m_state->m_ClearHover();
}

void CQVRBaseApp_Edit::m_EndDrawingTool()
{
    if (m_IsRoomCreatorRunning()) {
        m_CloseRoomCreator();
        m_UpdateToolbarAndHint();
        Tarvex::editor::FullRedraw(*this);
    } else if (m_IsQuickDrawRunning()) {
        m_GetRoomToolServices().m_CloseQuickDraw(*this);
    }
}
