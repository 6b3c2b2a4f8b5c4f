/*
 * Builds the editor around its open plan, answers the requests of the model and its items through
 * adapters, and carries out the steps before and after a drawing pass. The constructor makes the
 * factories first, then the document that receives raw pointers to them; the destructor releases
 * the document before those services. Some model requests made while a plan is read into a
 * detached document are recorded and carried out later by m_RunPendingArchiveSteps. Around a pass,
 * m_PrepareCycle readies the open plan, and m_FinishCycleAndSaveUndo runs the cycle, saves the
 * undo step and marks changed layers. The log and the error log each have a mutex of their own.
 */
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/DescriptionServices.h"

#include <utility>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "core/CCommonFile.h"
#include "core/DateTime.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/KeptTextMeasures.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/IEditorFactory.h"
#include "editor/IntegrationCall.h"
#include "editor/RoomToolServices.h"
#include "editor/UndoData.h"
#include "model/CQVRData.h"
#include "model/items/ItemFactory.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "model/RoomCalculator.h"
#include "strings/CreateStringsForLanguage.h"
#include "strings/Strings.h"

using Tarvex::editor::CurrentCycle;

// ---- the model's view of the editor ------------------------------------------

class CQVRBaseApp_Edit::PlanHostAdapter : public Tarvex::PlanHost {
public:
    // The adapter keeps only a reference and is owned by the editor it refers to, so it must not
    // be used beyond the editor's life.
    explicit PlanHostAdapter(CQVRBaseApp_Edit& app) : m_app(app) { }

    int64_t m_GetTickCount() override { return m_app.m_GetTickCount(); }
    void m_AddToLog(const std::string& line) override { m_app.m_AddToLog(line); }
    std::vector<std::string> m_GetFloorNames() override { return m_app.m_GetFloorNames(); }
    void m_ClearImagePreviews() override { m_app.m_ClearImagePreviews(); }
    void m_SetCurrentRoom(const std::shared_ptr<CRoom>& room) override
    {
        // Without a plan the request is dropped, since there is no document to set the room in.
        if (CQVRData* plan = m_app.m_GetData())
            m_app.m_SetCurrentRoom(*plan, room, false);
    }
    void m_ZoomToFit(const Tarvex::ZoomFitOptions& options) override
    {
        m_app.m_ZoomToFit(0, options.m_resetZoom, options.m_recomputeScale, options.m_noExtent);
    }
    // After the current room was reset the view is fitted again only while
    // it has not been positioned: the user's view stays otherwise.
    bool m_ShouldRefitAfterRoomReset() override
    {
        const CQVRData* plan = m_app.m_GetData();
        return plan && m_app.m_NeedsFirstPreparation(*plan);
    }
    void m_EndFloorRefresh() override { Tarvex::editor::InvalidateWholeView(m_app); }
    // A plan the editor reads into a document of its own may close that one
    // when it fails: only the editor's open document, once closed, has its
    // state dropped.
    void m_ClearDocumentState() override
    {
        if (CQVRData* plan = m_app.m_GetData(); plan && plan->m_documentOpen == 0)
            m_app.m_ClearDocumentState(*plan);
    }
    void m_AfterInitialLoad(const std::string& /*path*/) override
    {
        // During a detached read only a flag is set, because the plan just loaded is not yet the
        // one m_GetData returns.
        if (m_app.m_readingDetached)
            m_app.m_initialLoadPending = true;
        else
            m_app.m_AfterInitialLoad();
    }
    void m_CheckPlanGUID() override { m_app.m_CheckPlanGUID(); }

    // What the archive reader asks once a plan is read. A plan read into a
    // document of its own is not the editor's yet: the steps wait for the
    // open path to take it over.
    void m_CloseNumberPad() override
    {
        if (m_app.m_readingDetached)
            m_app.m_pendingArchiveSteps.closeNumberPad = true;
        else
            m_app.m_CloseNumberPad();
    }
    void m_Deselect(const std::shared_ptr<CRoom>& room) override
    {
        // The room is kept next to the flag because a null room is a valid request too: the flag
        // alone tells whether a deselection was asked for.
        if (m_app.m_readingDetached) {
            m_app.m_pendingArchiveSteps.deselect = true;
            m_app.m_pendingArchiveSteps.deselectedRoom = room;
        } else {
            m_app.m_Deselect(room);
        }
    }
    void m_RefreshPlan() override
    {
        if (m_app.m_readingDetached)
            m_app.m_pendingArchiveSteps.refreshPlan = true;
        else
            m_app.m_RefreshPlan();
    }
    void m_ResetToolbars(bool opened) override
    {
        // Stores the argument itself, so a recorded false differs from no request at all; a second
        // request replaces the first.
        if (m_app.m_readingDetached)
            m_app.m_pendingArchiveSteps.resetToolbars = opened;
        else
            m_app.m_ResetToolbars(opened);
    }
    // The plan stays as it was when the read fails: the message goes out at
    // once.
    void m_ShowLoadProblem(const std::string& /*issues*/) override { m_app.m_ShowLoadProblem(); }
    void m_SetPlanDisplayFlag(bool flag) override { m_app.m_planDisplayFlag = flag; }
    void m_OnFloorMadeCurrent(const std::shared_ptr<CFloor>& /*floor*/) override { m_app.m_RefreshPlan(); }
    std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateNormalWallItemCreator(const std::shared_ptr<CNormalWall>& wall) override
    {
        return m_app.m_CreateNormalWallItemCreator(wall);
    }
    std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateExtraWallItemCreator(const std::shared_ptr<CExtraWall>& wall) override
    {
        return m_app.m_CreateExtraWallItemCreator(wall);
    }

private:
    CQVRBaseApp_Edit& m_app;
};

// Lets plan items reach the editor's plan, measurer, texts and symbols without knowing the editor.
// Each answer is fetched at the moment of the call, so a replaced document or language table is
// seen at once. The section key, the item text and the floor title lines are worked out by the
// description services, which get the editor passed along.
class CQVRBaseApp_Edit::ItemContextAdapter : public Tarvex::ItemContext {
public:
    explicit ItemContextAdapter(CQVRBaseApp_Edit& app) : m_app(app) { }

    CQVRData* m_GetData() const override { return m_app.m_GetData(); }
    CQVRDrawTextMeasurer* m_GetTextMeasurer() const override { return m_app.m_GetTextMeasurer(); }
    const Tarvex::editor::Strings* m_GetStrings() const override { return m_app.m_GetStrings(); }
    const SvgSymbolTable* m_GetSvgSymbols() const override { return m_app.m_GetSvgSymbols(); }
    bool m_IsEpcViewOn() const override { return m_app.m_IsEnergyViewOn(); }
    // The property description's seams, answered by the description role.
    std::optional<std::string> m_GetItemSectionKey(const CRoomItem& item) const override
    {
        return m_app.m_GetDescriptionServices().m_GetItemKindName(m_app, item);
    }
    std::optional<std::string> m_GetItemDescriptionText(const CRoomItem& item) const override
    {
        return m_app.m_GetDescriptionServices().m_GetItemDescriptionText(m_app, item);
    }
    std::vector<Tarvex::FloorTitleLine> m_GetFloorTitleLines(const CFloor& floor) const override
    {
        return m_app.m_GetDescriptionServices().m_GetFloorTitleLines(m_app, floor);
    }

private:
    CQVRBaseApp_Edit& m_app;
};

// The profile's section "Settings" as a settings source; a key the profile
// does not hold is absent.
class CQVRBaseApp_Edit::ProfileSettingsAdapter : public Tarvex::SettingsSource {
public:
    explicit ProfileSettingsAdapter(CQVRBaseApp_Edit& app) : m_app(app) { }

    std::optional<std::string> m_GetValue(std::string_view key) const override
    {
        // The profile call returns its default for a missing key, so a marker led by a control
        // character is passed as that default. A key stored with an empty value thus still comes
        // back as an empty string, not as absent.
        static const std::string absent("\x01(absent)");
        std::string value = m_app.m_GetProfileString("Settings", std::string(key), absent);
        if (value == absent)
            return std::nullopt;
        return value;
    }

private:
    CQVRBaseApp_Edit& m_app;
};

const Tarvex::SettingsSource& CQVRBaseApp_Edit::m_GetProfileSettings() const { return *m_profileSettings; }

// ---- construction ----------------------------------------------------------------

CQVRBaseApp_Edit::CQVRBaseApp_Edit(std::string dataFolder, std::unique_ptr<Tarvex::editor::IEditorFactory> factory,
                                   std::unique_ptr<CQVRDrawTextMeasurer> textMeasurer, int32_t language,
                                   std::shared_ptr<const Tarvex::SettingsSource> configuration)
    : m_factory(std::move(factory)),
      m_actionQueue(std::make_shared<Tarvex::editor::ActionQueue>([this] { m_WakeUp(); })),
      m_language(language),
      m_layers(std::make_unique<Tarvex::editor::EditorLayers>()),
      m_textMeasurer(std::move(textMeasurer)),
      m_state(std::make_shared<Tarvex::editor::AppState>()),
      m_dataFolder(std::move(dataFolder)),
      m_configuration(configuration ? std::move(configuration) : std::make_shared<Tarvex::MapSettingsSource>()),
      m_profileSettings(std::make_unique<ProfileSettingsAdapter>(*this)),
      m_planHost(std::make_unique<PlanHostAdapter>(*this)),
      m_itemContext(std::make_unique<ItemContextAdapter>(*this))
{
    // The order of the next four steps matters: the plan item factory takes the item factory's
    // pointer, and the document takes the plan item factory's. m_itemFactory stays null when the
    // editor was made without an editor factory.
    m_integrationCall = std::make_unique<Tarvex::editor::IntegrationCall>();
    m_itemFactory = m_CreateItemFactory();
    m_planItemFactory = std::make_unique<Tarvex::PlanItemFactoryForItems>(m_itemFactory.get(), m_itemContext.get());
    m_MakeDocument();

    // The data folder holds settings, plans and logs: the owner's alone.
    if (!m_dataFolder.empty())
        CCommonFile::m_CreateFolder(m_dataFolder, CCommonFile::NewFileMode::ownerOnly);

    // Core diagnostics go to the error log while the editor lives; they may
    // come from any thread. Installed before the configuration is first read,
    // so a missing configuration file is logged here.
    m_previousCoreLogSink
        = Tarvex::SetCoreLogSink([this](std::string_view line) { m_AddToErrorLog(std::string(line)); });
    // Replaces the British English table that the base class installed. It reads the
    // configuration, hence its place after the log sink.
    Tarvex::editor::CreateStringsForLanguage(m_language, m_strings, *m_configuration);
    m_data->m_defaultFlooringTypeFor3d = m_GetFlooringTypeFor3dSetting();
}

CQVRBaseApp_Edit::~CQVRBaseApp_Edit()
{
    // The sink installed by the constructor captures this editor, so the previous one is put back
    // before anything is taken down; a later diagnostic would otherwise call into a destroyed
    // object.
    Tarvex::SetCoreLogSink(std::move(m_previousCoreLogSink));
    // The queue is shared and its wake-up function captures this editor, so the link is cut in
    // case the queue outlives it.
    m_DetachWorkers();
    // The plan goes before the services it was made with.
    m_data.reset();
}

CQVRDrawTextMeasurer* CQVRBaseApp_Edit::m_GetSizeLabelMeasurer()
{
    if (!m_textMeasurer)
        return nullptr;
    // Made on first use and kept, so measures are reused between calls. It refers to
    // m_textMeasurer, which therefore has to stay in place as long as this object does.
    if (!m_sizeLabelMeasures)
        m_sizeLabelMeasures = std::make_unique<KeptTextMeasures>(*m_textMeasurer);
    // The scale is passed on every call because the plan's mapping may have changed since the last
    // one; without a plan it is 0.
    m_sizeLabelMeasures->m_SetScale(m_data ? m_data->m_mapping.m_scale : 0);
    return m_sizeLabelMeasures.get();
}

void CQVRBaseApp_Edit::m_MakeDocument()
{
    Tarvex::ModelServices services;
    // The document gets plain pointers and owns neither service, so both must exist before this
    // call and outlive the document.
    services.host = m_planHost.get();
    services.itemFactory = m_planItemFactory.get();
    m_data = std::make_shared<CQVRData>(services);
}

void CQVRBaseApp_Edit::m_RunPendingArchiveSteps()
{
    // The record is emptied before any step runs, so a step that leads back here does not repeat
    // the others, and requests recorded meanwhile are kept for the next run.
    const PendingArchiveSteps steps = std::exchange(m_pendingArchiveSteps, PendingArchiveSteps());
    if (steps.closeNumberPad)
        m_CloseNumberPad();
    // Only a weak link to the room was kept: if the room is gone by now, m_Deselect is called with
    // null.
    if (steps.deselect)
        m_Deselect(steps.deselectedRoom.lock());
    if (steps.refreshPlan)
        m_RefreshPlan();
    // Tests whether a value was recorded, not the value: a recorded false still calls
    // m_ResetToolbars(false).
    if (steps.resetToolbars)
        m_ResetToolbars(*steps.resetToolbars);
}

void CQVRBaseApp_Edit::m_DetachWorkers() { m_actionQueue->m_DetachWakeUp(); }

std::unique_ptr<Tarvex::ItemFactory> CQVRBaseApp_Edit::m_CreateItemFactory()
{
    if (!m_factory)
        return nullptr;
    // The constructor calls this before the document and the plan item factory exist, so an editor
    // factory must not rely on them here.
    return m_factory->m_CreateItemFactory(*this);
}

void CQVRBaseApp_Edit::m_Initialise()
{
    // m_FinishCycleAndSaveUndo runs no cycle until this is set.
    m_initialised = true;
    m_startTime = m_GetTimeNow();
    // Calling this again keeps an existing document, loads the image folder no second time and
    // fills the symbol list only when it is empty.
    if (!m_data)
        m_MakeDocument();
    m_SetViewRect(m_GetClientRect());
    if (!m_imageFolderLoaded) {
        // Set before loading, so a load that fails is not tried again by a later call.
        m_imageFolderLoaded = true;
        m_LoadImageFolder(CCommonFile::m_CombinePath(m_dataFolder, "images"));
    }
    if (CQVRSymbolList* symbols = m_GetSymbolList(); symbols && symbols->empty())
        FillSymbolList(*symbols);
    // Actions queued before the set-up have waited for it.
    m_WakeUpIfActionsWait();
}

// ---- the queue -------------------------------------------------------------------

void CQVRBaseApp_Edit::m_QueueAction(std::shared_ptr<CAction> action) { m_actionQueue->m_Push(std::move(action)); }

void CQVRBaseApp_Edit::m_QueueActionWithSource(std::shared_ptr<CAction> action, const std::string& source)
{
    m_actionQueue->m_PushWithSource(std::move(action), source);
}

Tarvex::editor::ActionQueueHandle CQVRBaseApp_Edit::m_GetQueueHandle() const
{
    return Tarvex::editor::ActionQueueHandle(m_actionQueue);
}

void CQVRBaseApp_Edit::m_WakeUpIfActionsWait()
{
    if (!m_actionQueue->m_IsEmpty())
        m_WakeUp();
}

// ---- small operations ---------------------------------------------------------------

TextMeasureFunction CQVRBaseApp_Edit::m_GetTextMeasureFunction()
{
    // The measurer is looked up when the function is called, not when it is made; without one,
    // text measures 0 by 0. The function captures this editor and must not outlive it.
    return [this](std::string_view text, const FontSpec& font) -> std::pair<int, int> {
        if (!m_textMeasurer)
            return {0, 0};
        const auto size = m_textMeasurer->m_MeasureText(std::string(text), font.m_fontName, font.m_size,
                                                        font.m_IsBold(), font.m_italic, font.m_underline);
        return {size.width, size.height};
    };
}

std::string CQVRBaseApp_Edit::m_NewGuidText()
{
    // A generator per call leaves no state shared between callers. The text is lower case with
    // hyphens and without braces, 36 characters long.
    boost::uuids::random_generator generator;
    return boost::uuids::to_string(generator());
}

std::string CQVRBaseApp_Edit::m_GetOfflineFolder() const
{
    std::string folder = CCommonFile::m_CombinePath(m_dataFolder, "offline");
    // The trailing slash lets a caller append a file name directly.
    folder += '/';
    return folder;
}

bool CQVRBaseApp_Edit::m_IsLargeScreen()
{
    // Without the mode flag the answer is false whatever the size.
    if (!m_HasModeFlag())
        return false;
    const CMRect client = m_GetClientRect();
    // Reaching one of the limits is enough: 1024 by 768 counts because of its height, 1100 by 700
    // does not.
    return client.m_Width() >= 1180 || client.m_Height() >= 752;
}

int64_t CQVRBaseApp_Edit::m_GetTimeNow() { return CurrentTicks(); }

std::unique_ptr<Tarvex::RoomCalculator> CQVRBaseApp_Edit::m_CreateRoomCalculator()
{
    // The room tools' calculator keeps the rest of the floor, the items and
    // the named areas in step; without one, the item factory's.
    if (auto calculator = m_GetRoomToolServices().m_CreateRoomCalculator(*this))
        return calculator;
    // The base class's thickness rules call this method once per floor, so the calculator chosen
    // here also decides how those recalculations are done.
    if (m_itemFactory)
        return m_itemFactory->m_CreateRoomCalculator();
    return CQVRBaseApp::m_CreateRoomCalculator();
}

void CQVRBaseApp_Edit::m_SetStandardInternalThickness(CQVRData& document, int32_t thickness)
{
    CQVRBaseApp::m_SetStandardInternalThickness(document, thickness);
    // Runs even when the base class ignored an out-of-range value; the cost is then one needless
    // redraw.
    Tarvex::editor::InvalidateWholeView(*this);
    m_SetPlanLayerChanged();
}

void CQVRBaseApp_Edit::m_SetStandardExternalThickness(CQVRData& document, int32_t thickness)
{
    CQVRBaseApp::m_SetStandardExternalThickness(document, thickness);
    Tarvex::editor::InvalidateWholeView(*this);
    m_SetPlanLayerChanged();
}

// ---- the pass's steps ----------------------------------------------------------------

void CQVRBaseApp_Edit::m_PrepareCycle()
{
    // Two flags guard the first pass: m_firstPassDone belongs to this editor object, the other to
    // the application state. If the state is already prepared, the contents are not created again,
    // but the extent is still set.
    if (!m_firstPassDone) {
        if (!m_state->m_firstPreparationDone) {
            m_state->m_firstPreparationDone = true;
            m_CreateContentsIfMissing();
        }
        m_OnSetExtent();
        m_firstPassDone = true;
    }
    // Checked on each pass, not just the first, because a plan can be opened at any later time.
    if (m_data && m_data->m_documentOpen != 0 && !m_data->m_preparedForDrawing)
        m_PrepareOpenDocument();
}

void CQVRBaseApp_Edit::m_SavePendingUndo()
{
    // Both labels must be set: the pending one names the snapshot, and the state's one has to be
    // present as well. If either is empty, nothing is saved and the other stays as it is.
    if (m_pendingUndoLabel.empty() || m_state->m_undoLabel.empty())
        return;
    // An item that went in this change takes the links to it along (a
    // note's target, the plan's last EPC window): the plan is written and
    // kept as the next open of it would read it.
    if (m_data)
        m_data->m_DropLinksToMissingItems();
    // A copy, so the name holds even if m_pendingUndoLabel changes while the snapshot is made.
    // Both labels are cleared only afterwards; if saving throws, they remain for another attempt.
    const std::string label = m_pendingUndoLabel;
    m_SaveUndoSnapshot(label);
    m_pendingUndoLabel.clear();
    m_state->m_undoLabel.clear();
}

void CQVRBaseApp_Edit::m_InvalidateDirtyLayers(CurrentCycle& cycle)
{
    auto& main = m_layers->m_main;
    auto& overlay = m_layers->m_overlay;
    if (!main.m_IsChanged2() && !overlay.m_IsChanged2())
        return;
    // A default-made rectangle, not the client rectangle, stands for the whole view in the calls
    // below.
    const CMRect wholeView;
    // Each layer is tested separately, so a change to the overlay alone does not add a dirty
    // rectangle to the main layer. The two also go to different methods of the cycle.
    if (overlay.m_IsChanged2()) {
        overlay.m_AddDirtyRect(wholeView);
        cycle.m_InvalidateRect(wholeView);
    }
    if (main.m_IsChanged2()) {
        main.m_AddDirtyRect(wholeView);
        cycle.m_Invalidate(wholeView);
    }
}

void CQVRBaseApp_Edit::m_FinishCycleAndSaveUndo(CurrentCycle& cycle)
{
    // Without a window, or before m_Initialise, the cycle is skipped but the undo step is still
    // saved.
    if (m_HasWindow() && m_initialised)
        cycle.m_RunCycle();
    // Read after the cycle, which may have set it. Leaving here keeps the undo labels and the
    // layers' change marks for a later pass.
    if (m_stopCycle)
        return;
    m_SavePendingUndo();
    m_InvalidateDirtyLayers(cycle);
}

void CQVRBaseApp_Edit::m_SetPlanLayerChanged() { m_layers->m_main.m_SetChanged(0); }

// ---- logs --------------------------------------------------------------------------

void CQVRBaseApp_Edit::m_AddToLog(const std::string& text)
{
    // The stamp is made before the lock is taken; a test run leaves it out so
    // that its logs compare.
    std::string entry = m_IsTestRun() ? text : GetLocalTimeString() + " " + text;
    // Held only for the append, so threads that log at the same time wait briefly and entries stay
    // whole.
    std::lock_guard lock(m_logMutex);
    m_log.push_back(std::move(entry));
}

std::string CQVRBaseApp_Edit::m_GetLogText() const
{
    std::lock_guard lock(m_logMutex);
    std::string text;
    // Entries are joined without a separator, so line breaks appear only where the logged texts
    // contain them.
    for (const std::string& entry : m_log)
        text += entry;
    return text;
}

void CQVRBaseApp_Edit::m_ClearLog()
{
    std::lock_guard lock(m_logMutex);
    m_log.clear();
}

std::string CQVRBaseApp_Edit::m_GetErrorLogPath() const
{
    return CCommonFile::m_CombinePath(m_dataFolder, "errorlog.txt");
}

void CQVRBaseApp_Edit::m_AddToErrorLog(const std::string& text)
{
    // Without a data folder there is no place for the file, and the text is dropped.
    if (m_dataFolder.empty())
        return;
    // This serves as the core log sink on any thread, so no exception may leave it and disturb the
    // code that was merely reporting.
    try {
        // Each entry begins with line breaks, which sets it off from the one before by a blank
        // line; the time stands on its own line above the text.
        const std::string entry = "\r\n\r\n" + GetLocalTimeString() + "\r\n" + text;
        std::lock_guard lock(m_errorLogMutex);
        CCommonFile::m_AddToTextFileRetry(m_GetErrorLogPath(), entry, false, CCommonFile::NewFileMode::ownerOnly);
    } catch (...) {
        // Nowhere left to report to.
    }
}

Tarvex::ItemContext* CQVRBaseApp_Edit::m_GetItemContext()
{
    // The editor keeps ownership; the pointer is valid only while the editor lives.
    return m_itemContext.get();
}
