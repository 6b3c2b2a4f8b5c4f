#include "editor/UndoData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>

#include "core/CCommonFile.h"
#include "core/Compression.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "editor/PlanFiles.h"
#include "editor/RoomToolServices.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/json/PlanJson.h"
#include "strings/Strings.h"

namespace {

// Upload of an auto-save at most every 120 seconds (100-nanosecond units).
constexpr int64_t kUploadInterval = 1200000000;

const std::string kAutoSaveExtension = ".autosave";

// Whether a snapshot is also written to the auto-save files: an unchanged
// plan, or one whose main floor holds no room, is never offered for recovery.
bool AutoSaveApplies(CQVRBaseApp_Edit& app, const CQVRData& plan)
{
    if (!app.m_state->m_autoSaveEnabled || plan.m_firstChangeTick == 0 || plan.m_floors.empty())
        return false;
    const auto mainFloor = plan.m_GetMainFloor();
    if (!mainFloor || mainFloor->m_rooms.empty())
        return false;
    // Without a data folder there is nowhere to keep them.
    return app.m_IsAutoSaveEnabled() && !app.m_GetDataFolder().empty();
}

// The buffer a snapshot is written into when the text is expected to be
// size bytes long: room for the growth of an edit or two (0 when the size
// is not known).
std::size_t ExpectedSnapshotSize(std::size_t size)
{
    constexpr std::size_t kEditGrowth = 64 * 1024;
    return size == 0 ? 0 : size + size / 32 + kEditGrowth;
}

std::string AutoSavePath(CQVRBaseApp_Edit& app)
{
    return app.m_GetAutoSaveFilePath(app.m_state->m_currentPlanId, app.m_state->m_accountId,
                                     app.m_state->m_tokenThirdId);
}

} // namespace

// ---- the store -------------------------------------------------------------------

std::string CUndoData::m_SaveUndo(CQVRBaseApp_Edit& app, const std::string& label, bool* saved)
{
    if (saved)
        *saved = false;
    CQVRData& plan = *app.m_GetData();
    const std::string errorPrefix = "CUndoData::m_SaveUndo('" + label + "', ''):\r\n";
    // Written into a buffer of the size the text is expected to have: that of
    // the newest snapshot, or for the first one the size measured as the plan
    // was read, with room for an edit's growth. Grown as it is written and
    // then fitted, the text of a plan of some megabytes would be copied
    // several times over while the snapshot is made.
    const std::shared_ptr<const std::string> newest = m_entries.empty() ? nullptr : m_entries.back().m_snapshot;
    const std::size_t expected = ExpectedSnapshotSize(newest ? newest->size() : plan.m_writtenSizeAtRead);
    std::string snapshot = app.m_GetPlanText(true, expected);
    if (snapshot.empty() || snapshot == "null")
        return errorPrefix + plan.m_loadIssue;
    // A plan whose text the plan reader would refuse is never kept: neither
    // this snapshot nor an auto-save or saved plan made of it could be opened
    // again. The edit is taken back instead, and the auto-save keeps the last
    // plan that fits.
    if (const std::size_t size = snapshot.size(); size > Tarvex::plan_json::Limits::s_textBytes) {
        const std::string reason = Tarvex::editor::PlanTooLargeText(size);
        app.m_AddToErrorLog(errorPrefix + reason);
        app.m_HandleUndoSaveError("Tarvex can't keep your last change.\r\n\r\n" + reason
                                  + "\r\n\r\nTarvex will now undo your last action.");
        return std::string();
    }

    // The entry is kept whatever happens to the files below: the plan holds
    // this edit, so the store must too.
    // Fitted only when what the buffer has to spare is more than an edit's
    // growth: fitting copies the whole text.
    if (snapshot.capacity() > ExpectedSnapshotSize(snapshot.size()))
        snapshot.shrink_to_fit();
    m_entries.push_back(UndoEntry{std::make_shared<std::string>(std::move(snapshot)), label});
    while (m_entries.size() > s_maxEntries)
        m_entries.pop_front();
    if (saved)
        *saved = true;

    if (!AutoSaveApplies(app, plan))
        return std::string();
    try {
        m_CopyJsonUndoToAutoSave(app, AutoSavePath(app), *m_entries.back().m_snapshot,
                                 m_AddressFileText(plan.m_GetAddressText()));
    } catch (const std::exception& error) {
        return errorPrefix + error.what();
    }
    return std::string();
}

std::string CUndoData::m_Restore(CQVRBaseApp_Edit& app)
{
    if (m_entries.size() < 2)
        return std::string();
    return m_LoadEntry(app, std::prev(std::prev(m_entries.end())), true);
}

std::string CUndoData::m_RestoreNewest(CQVRBaseApp_Edit& app)
{
    if (m_entries.empty())
        return std::string();
    return m_LoadEntry(app, std::prev(m_entries.end()), false);
}

void CUndoData::m_DropEntriesAfter(const std::shared_ptr<const std::string>& snapshot)
{
    auto kept = m_entries.end();
    if (snapshot)
        kept = std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const UndoEntry& entry) { return entry.m_snapshot == snapshot; });
    // A snapshot no longer in the store (or none at all): every entry is newer.
    m_entries.erase(kept == m_entries.end() ? m_entries.begin() : std::next(kept), m_entries.end());
}

std::string CUndoData::m_LoadEntry(CQVRBaseApp_Edit& app, std::list<UndoEntry>::iterator entry, bool dropNewest)
{
    CQVRData& plan = *app.m_GetData();
    // Undo never moves or zooms the view.
    const CQVRMapping keptMapping = plan.m_mapping;
    app.m_ClearItemMenuCache();

    const bool loaded
        = entry->m_snapshot && !entry->m_snapshot->empty() && app.m_LoadUndoText(plan, *entry->m_snapshot);
    if (!loaded) {
        // The reader takes a snapshot over only once it has read it whole, so
        // the plan is still as it was: nothing is lost or dropped.
        plan.m_mapping = keptMapping;
        Tarvex::editor::FullRedraw(app);
        return "CUndoData::m_Undo('" + entry->m_label + "'):\r\nthe earlier state could not be loaded\r\n"
            + plan.m_loadIssue;
    }
    if (dropNewest)
        m_entries.pop_back();

    app.m_RefreshPlan();
    app.m_CloseItemMenu();
    app.m_UpdateToolbarAndHint();
    Tarvex::editor::FullRedraw(app);
    if (plan.m_floors.size() == 1) {
        const auto mainFloor = plan.m_GetMainFloor();
        if (mainFloor && mainFloor->m_rooms.empty())
            app.m_GetRoomToolServices().m_StartQuickDraw(app);
    }
    plan.m_mapping = keptMapping;
    // Marked changed before the files are written, so that a failed write
    // never leaves the changed plan looking unchanged.
    plan.m_SetPlanChanged();

    if (app.m_GetDataFolder().empty())
        return std::string();
    try {
        m_CopyJsonUndoToAutoSave(app, AutoSavePath(app), *m_entries.back().m_snapshot,
                                 m_AddressFileText(plan.m_GetAddressText()));
    } catch (const std::exception& error) {
        return "CUndoData::m_Undo:\r\n" + std::string(error.what());
    }
    return std::string();
}

std::string CUndoData::m_AddressFileText(const std::string& planAddress)
{
    const std::string address = AddressToFileName(planAddress);
    return address.empty() ? std::string("No address") : address;
}

std::string CUndoData::m_AddressPathFor(const std::string& autoSavePath)
{
    const size_t size = autoSavePath.size();
    if (size >= kAutoSaveExtension.size()
        && autoSavePath.compare(size - kAutoSaveExtension.size(), kAutoSaveExtension.size(), kAutoSaveExtension) == 0)
        return autoSavePath.substr(0, size - kAutoSaveExtension.size()) + ".address";
    return autoSavePath + ".address";
}

std::string CUndoData::m_IntegrationInfoPathFor(const std::string& autoSavePath)
{
    // Only the file name loses its extension: a dot in a folder name stays.
    return CCommonFile::m_GetFolder(autoSavePath)
        + CCommonFile::m_RemoveExtension(CCommonFile::m_GetFileName(autoSavePath)) + ".integration-info";
}

void CUndoData::m_CopyJsonUndoToAutoSave(CQVRBaseApp_Edit& app, const std::string& path, const std::string& text,
                                         const std::string& address)
{
    const auto mode = CCommonFile::NewFileMode::ownerOnly;
    try {
        // A recovery file the plan reader would refuse replaces none.
        if (text.size() > Tarvex::plan_json::Limits::s_textBytes)
            throw std::runtime_error(Tarvex::editor::PlanTooLargeText(text.size()));
        std::string compressed = CompressString(text);

        // Replaced in one step: a crash while writing leaves the previous
        // recovery file whole.
        bool writeFailed = false;
        if (const std::string error = CCommonFile::m_AddToTextFile(path, compressed, true, mode, &writeFailed);
            !error.empty())
            throw std::runtime_error((writeFailed ? "Failed to write the file\r\n" : "Failed to open the file\r\n")
                                     + error);

        if (app.m_integrationCall && app.m_integrationCall->m_HasActiveDetails()) {
            std::string info = app.m_integrationCall->m_GetIntegrationInfoJson();
            const nlohmann::json parsed = nlohmann::json::parse(info, nullptr, false);
            if (!parsed.is_discarded())
                info = parsed.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
            if (const std::string error
                = CCommonFile::m_AddToTextFileRetry(m_IntegrationInfoPathFor(path), info, true, mode);
                !error.empty())
                throw std::runtime_error("UndoData::m_CopyJsonUndoToAutoSave/SaveIntegrationInfo:\r\n" + error);
        }

        if (const std::string error = CCommonFile::m_AddToTextFileRetry(
                m_AddressPathFor(path), address.empty() ? std::string("No address") : address, true, mode);
            !error.empty())
            throw std::runtime_error("UndoData::m_CopyJsonUndoToAutoSave/SaveAddress:\r\n" + error);

        if (!app.m_workOffline) {
            const int64_t now = app.m_GetTimeNow();
            if (app.m_lastAutoSaveUpload < now - kUploadInterval) {
                app.m_lastAutoSaveUpload = now;
                if (auto upload = app.m_MakeUploadJsonAutoSave(std::move(compressed)))
                    app.m_QueueAction(std::move(upload));
            }
        }
    } catch (const std::exception& error) {
        throw std::runtime_error("UndoData::m_CopyJsonUndoToAutoSave/General1:\r\n" + std::string(error.what()));
    } catch (...) {
        throw std::runtime_error("UndoData::m_CopyJsonUndoToAutoSave/General2:\r\n(unknown error)");
    }
}

// ---- the editor's entry points ---------------------------------------------------------

namespace Tarvex::editor::Undo {

bool m_SaveUndo(std::unique_ptr<CUndoData>& holder, CQVRBaseApp_Edit& app, const std::string& label,
                const std::string& alertSource)
{
    CQVRData* plan = app.m_GetData();
    if (!plan || !app.m_IsUndoEnabled() || plan->m_loading != 0)
        return false;
    if (!holder)
        holder = std::make_unique<CUndoData>();
    bool saved = false;
    const std::string error = holder->m_SaveUndo(app, label, &saved);
    if (!error.empty()) {
        app.m_AddToErrorLog("Undo::m_SaveUndo:\r\n" + error);
        app.m_QueueActionWithSource(
            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(app.m_GetStringsTable().m_CouldnTSaveAutoRecover(), 0),
            alertSource);
    }
    return saved;
}

void m_Undo(std::unique_ptr<CUndoData>& holder, CQVRBaseApp_Edit& app)
{
    if (app.m_IsRoomCreatorRunning()) {
        app.m_GetRoomToolServices().m_UndoLastCorner(app);
        return;
    }
    if (app.m_IsQuickDrawRunning())
        return;
    CQVRData* plan = app.m_GetData();
    if (!holder || holder->m_Count() < 2 || !plan || !app.m_CanEdit(*plan))
        return;
    const std::string error = holder->m_Restore(app);
    if (error.empty())
        return;
    app.m_AddToErrorLog("Undo::m_Undo:\r\n" + error);
    app.m_ShowProblemMessage("Tarvex couldn't undo your last change.");
}

bool SaveUndo::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (CQVRData* plan = app.m_GetData())
        plan->m_SetPlanChanged();
    *m_outcome = m_SaveUndo(app.m_undo, app, m_label, "Undo::SaveUndo::RunAction-CQVRBaseApp_Edit::OpenAlertBox");
    return true;
}

bool TakeBackFailedEdit::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!app.m_undo || !app.m_GetData())
        return true;
    app.m_undo->m_DropEntriesAfter(m_lastGoodSnapshot);
    const std::string error = app.m_undo->m_RestoreNewest(app);
    if (!error.empty()) {
        app.m_AddToErrorLog("Undo::TakeBackFailedEdit:\r\n" + error);
        app.m_ShowProblemMessage("Tarvex couldn't undo your last change.");
    }
    Tarvex::editor::FullRedraw(app);
    return true;
}

bool UndoStep::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (m_requiredSnapshot && !*m_requiredSnapshot)
        return true;
    m_Undo(app.m_undo, app);
    Tarvex::editor::FullRedraw(app);
    return true;
}

} // namespace Tarvex::editor::Undo

// ---- loading a snapshot ------------------------------------------------------------------

namespace {

// Loads a snapshot with the load given; false (plan unchanged) when it
// cannot be read.
template <typename Load>
bool LoadSnapshot(CQVRBaseApp_Edit& app, CQVRData& plan, bool& energyViewFlag, Load&& load)
{
    app.m_ResetPointerState();
    app.m_EndDrawingTool();
    const bool energyView = energyViewFlag;
    energyViewFlag = false;
    try {
        // The reader takes the snapshot over only once it has read it whole.
        load();
    } catch (const std::exception& error) {
        Tarvex::editor::WriteConsoleLine(error.what());
        energyViewFlag = energyView;
        return false;
    }
    if (plan.m_documentOpen != 0 && energyView) {
        // The floors are new: no heat-loss result of the old ones is kept.
        energyViewFlag = true;
        app.m_state->m_heatLossSplits.clear();
        plan.m_RecalculatePlan(plan.m_mapping, true);
    }
    return true;
}

} // namespace

bool CQVRBaseApp_Edit::m_LoadUndoText(CQVRData& plan, std::string_view text)
{
    return LoadSnapshot(*this, plan, m_energyView, [&] { plan.m_LoadDataFromText(text); });
}
