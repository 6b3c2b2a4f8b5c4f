#pragma once

// The editor: one object that owns the open plan, every editor service and
// the editor-wide state, and that every action reaches through
// CurrentCycle::m_GetApp. The platform's view derives from it and implements
// its platform hooks (the pure virtual operations below).
//
// Threads: the editor belongs to the UI thread. Two members are shared with
// worker threads: the action queue (appended through m_GetQueueHandle) and
// the in-memory log.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "core/CoreLog.h"
#include "core/TextStyle.h"
#include "drawing/symbols/CQVRSymbol.h"
#include "editor/ActionQueue.h"
#include "editor/AlertBox.h"
#include "editor/AppAnimations.h"
#include "editor/AppTimers.h"
#include "editor/CAction.h"
#include "editor/CQVRBaseApp.h"
#include "editor/EditorView.h"
#include "model/PlanHost.h"
#include "model/items/ItemContext.h"

class CQVRData;
class CQVRDrawTextMeasurer;

namespace Tarvex {
class ItemFactory;
class PlanItemFactoryForItems;
class SettingsSource;
} // namespace Tarvex

namespace Tarvex::editor {
class AppState;
class IEditorFactory;
} // namespace Tarvex::editor

class CQVRBaseApp_Edit : public CQVRBaseApp {
public:
    // The platform view makes the editor before its window exists. The data
    // folder is created (owner only) unless empty; language 1 selects German
    // texts, any other value British English; the settings source is the
    // deployment configuration the texts take their support details from.
    // The factory and the text measurer are owned; either may be null.
    CQVRBaseApp_Edit(std::string dataFolder, std::unique_ptr<Tarvex::editor::IEditorFactory> factory,
                     std::unique_ptr<CQVRDrawTextMeasurer> textMeasurer, int32_t language,
                     const Tarvex::SettingsSource& settings);
    ~CQVRBaseApp_Edit() override;

    // ---- the editor's own actions -----------------------------------------
    // Shows a message box with follow-up actions. One box is shown at a
    // time; later requests wait in order, and an OK request without
    // follow-ups whose text is already shown or waiting is dropped.
    class CreateAlertBox : public CAction {
    public:
        CreateAlertBox(std::string text, int32_t kind, std::shared_ptr<CAction> firstAction = {},
                       std::shared_ptr<CAction> secondAction = {});
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;

        std::string m_text;
        int32_t m_kind = 0;
        std::shared_ptr<CAction> m_firstAction;
        std::shared_ptr<CAction> m_secondAction;
    };
    // Repaints the whole view.
    class InvalidateAction : public CAction {
    public:
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;
    };
    // Opens a web address; only http and https addresses are passed on,
    // anything else is refused and logged.
    class OpenUrl : public CAction {
    public:
        explicit OpenUrl(std::string url) : m_url(std::move(url)) { }
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;

        // Whether the address may be opened: http:// or https://, nothing
        // else (no file, program or other scheme), no control characters.
        static bool m_IsWebAddress(const std::string& url);

        std::string m_url;
    };

    // ---- the queue ---------------------------------------------------------
    void m_QueueAction(std::shared_ptr<CAction> action);
    void m_QueueActionWithSource(std::shared_ptr<CAction> action, const std::string& source);
    // What worker threads append through: it holds the queue weakly, so an
    // append after the editor is gone is dropped.
    Tarvex::editor::ActionQueueHandle m_GetQueueHandle() const;
    bool m_IsQueueEmpty() const { return m_actionQueue->m_IsEmpty(); }

    // ---- set-up and small operations ---------------------------------------
    virtual void m_Initialise();
    CQVRData* m_GetData() const { return m_data.get(); }
    const std::shared_ptr<CQVRData>& m_GetDataShared() const { return m_data; }
    virtual bool m_IsTestRun() { return false; }
    CQVRDrawTextMeasurer* m_GetTextMeasurer() const { return m_textMeasurer.get(); }
    // Text sizes through the text measurer ((0, 0) without one).
    TextMeasureFunction m_GetTextMeasureFunction();
    std::unique_ptr<Tarvex::ItemFactory> m_CreateItemFactory();
    // A new random GUID (version 4) in lower case, 36 characters.
    virtual std::string m_NewGuidText();
    const std::string& m_GetDataFolder() const { return m_dataFolder; }
    // The folder for plans kept offline, ending in the separator.
    std::string m_GetOfflineFolder() const;
    bool m_IsLargeScreen();
    virtual CMRect m_GetClientRect() = 0;
    virtual void m_SetViewRect(const CMRect& rect) { m_viewRect = rect; }
    // 100-nanosecond units since 1970 UTC.
    virtual int64_t m_GetTimeNow();
    virtual bool m_IsUndoEnabled() { return true; }
    virtual bool m_IsAutoSaveEnabled() { return true; }
    void m_SetStandardInternalThickness(CQVRData& document, int32_t thickness) override;
    void m_SetStandardExternalThickness(CQVRData& document, int32_t thickness) override;
    std::unique_ptr<Tarvex::RoomCalculator> m_CreateRoomCalculator() override;

    // ---- platform hooks -----------------------------------------------------
    // The main window exists (and the caller is on the UI thread).
    virtual bool m_HasWindow() = 0;
    // Milliseconds of a monotonic clock; wraps after about 49.7 days.
    virtual uint32_t m_GetTickCount() = 0;
    // Schedules one pass on the UI thread soon; callable from any thread,
    // several calls before the pass make one pass.
    virtual void m_WakeUp() = 0;
    virtual void m_Quit() = 0;
    virtual void m_PlatformKillAllTimers() = 0;
    virtual void m_SetCursorKind(int32_t /*kind*/) { }
    // The plan symbols; filled with the built-in ones by m_Initialise.
    virtual CQVRSymbolList* m_GetSymbolList() { return &m_symbols; }
    virtual bool m_HasModeFlag() { return false; }
    // A problem the user must see: an OK box with the text.
    virtual void m_ShowProblemMessage(const std::string& text);
    // Loads the images of the folder; once per run.
    virtual bool m_LoadImageFolder(const std::string& /*folder*/) { return true; }
    virtual int32_t m_GetProfileInt(const std::string& /*section*/, const std::string& /*key*/, int32_t fallback)
    {
        return fallback;
    }
    virtual std::string m_GetProfileString(const std::string& /*section*/, const std::string& /*key*/,
                                           const std::string& fallback)
    {
        return fallback;
    }
    virtual bool m_GetProfileBool(const std::string& /*section*/, const std::string& /*key*/, bool fallback)
    {
        return fallback;
    }

    // ---- the pass and its steps ---------------------------------------------
    // Run at the start of every pass.
    void m_PrepareCycle();
    // Saves the pending undo snapshot when an edit asked for one.
    virtual void m_SavePendingUndo();
    // Turns changed layers into repaint requests.
    void m_InvalidateDirtyLayers(Tarvex::editor::CurrentCycle& cycle);
    // How every input and timer event ends: a pass (with a window, once
    // initialised), then the pending undo snapshot and the repaint requests
    // unless the pass was stopped.
    void m_FinishCycleAndSaveUndo(Tarvex::editor::CurrentCycle& cycle);
    // Marks the plan itself changed: sub-layer 0 of the main layer.
    void m_SetPlanLayerChanged();

    // ---- logs ----------------------------------------------------------------
    // One entry of the in-memory log, led by the local time and a blank
    // outside test runs. Any thread.
    virtual void m_AddToLog(const std::string& text);
    std::string m_GetLogText() const;
    void m_ClearLog();
    // Appends a stamped entry to errorlog.txt in the data folder. Never
    // throws: the error log is the last resort.
    void m_AddToErrorLog(const std::string& text);
    std::string m_GetErrorLogPath() const;

    // ---- texts ------------------------------------------------------------
    const Tarvex::editor::Strings* m_GetStrings() const { return m_strings.get(); }

    // ---- members ----------------------------------------------------------
    std::unique_ptr<Tarvex::editor::IEditorFactory> m_factory;
    std::shared_ptr<Tarvex::editor::ActionQueue> m_actionQueue;
    std::unique_ptr<Tarvex::editor::AlertBox> m_alertBox;
    // Alert requests made while a box is shown, in order; the first is
    // queued again when the box is released.
    std::deque<std::shared_ptr<CreateAlertBox>> m_waitingAlerts;
    Tarvex::editor::AppAnimations m_animations;
    std::shared_ptr<CQVRData> m_data;
    int32_t m_language = 0;
    std::unique_ptr<Tarvex::editor::EditorLayers> m_layers;
    std::unique_ptr<CQVRDrawTextMeasurer> m_textMeasurer;
    Tarvex::editor::AppTimers m_timers;
    std::shared_ptr<Tarvex::editor::AppState> m_state;
    std::vector<std::string> m_testMessages;
    bool m_initialised = false;
    int64_t m_startTime = 0;
    std::string m_pendingFilePath;
    CMRect m_viewRect;
    bool m_firstPassDone = false;
    std::string m_installationId = "undefined";
    // 1 the desktop.
    int32_t m_deviceKind = 1;
    // Live cycles made on the UI thread.
    std::atomic<int> m_cycleCount{0};

protected:
    // Steps of the pass and of the set-up that later parts of the editor
    // fill: the property description contents, the view fit after the first
    // pass, the open plan's preparation for drawing, the undo snapshot.
    virtual void m_CreateContentsIfMissing() { }
    virtual void m_OnSetExtent() { }
    virtual void m_PrepareOpenDocument() { }
    virtual void m_SaveUndoSnapshot(const std::string& /*label*/) { }
    // Asks for a pass when actions wait (the end of m_Initialise, a refused
    // pass).
    friend class Tarvex::editor::CurrentCycle;
    void m_WakeUpIfActionsWait();

    // Stops every append from waking this editor; the platform's destructor
    // calls it first, so no worker reaches a half-destroyed view.
    void m_DetachWorkers();

private:
    // The model's view of the editor, apart because the names clash.
    class PlanHostAdapter;
    class ItemContextAdapter;

    void m_MakeDocument();

    std::string m_dataFolder;
    std::unique_ptr<PlanHostAdapter> m_planHost;
    std::unique_ptr<ItemContextAdapter> m_itemContext;
    std::unique_ptr<Tarvex::ItemFactory> m_itemFactory;
    std::unique_ptr<Tarvex::PlanItemFactoryForItems> m_planItemFactory;
    bool m_imageFolderLoaded = false;
    CQVRSymbolList m_symbols;

    mutable std::mutex m_logMutex;
    std::vector<std::string> m_log;
    std::mutex m_errorLogMutex;
    Tarvex::CoreLogSink m_previousCoreLogSink;
};
