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
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "core/CoreLog.h"
#include "core/TextStyle.h"
#include "drawing/symbols/CQVRSymbol.h"
#include "editor/ActionQueue.h"
#include "editor/AlertBox.h"
#include "editor/AppAnimations.h"
#include "editor/AppTimers.h"
#include "editor/CAction.h"
#include "editor/CQVRBaseApp.h"
#include "editor/EditorRoles.h"
#include "editor/EditorView.h"
#include "editor/PointerEvents.h"
#include "editor/SettingsFile.h"
#include "model/PlanHost.h"
#include "model/items/ItemContext.h"

#include <nlohmann/json_fwd.hpp>

class CFloor;
class CQVRData;
class CUndoData;
class CXArchive;
class CXMemFile;
class CQVRDrawTextMeasurer;
class KeptTextMeasures;
class CQVRMapping;
class CRealPoint;
class CQVRObject;
class CExtraWall;
class CRoom;
class CRoomItem;

namespace Tarvex::mesh {
class Mesh;
}

namespace Tarvex {
class DrawDataForFloor;
class DrawDataForRoom;
class Drawing;
class ItemFactory;
class PlanItemFactoryForItems;
class SettingsSource;
class DrawDataForItemStairs;
class ItemPainter;
class WallPainter;
} // namespace Tarvex

namespace Tarvex::mesh {
class MeshHeatLossInfo;
}

namespace Tarvex::editor {
class AppState;
class CClickList;
class ClickItem;
class DrawDataForFloorInEditor;
class DrawDataInEditor;
class FrameServices;
class IEditorFactory;
class InputDialog;
class InputServices;
class IntegrationCall;
class ItemHandleMap;
class ItemMenu;
class Tracker;
struct CustomerAndStyleInfo;
class HeatLossInfoUserSplit;
} // namespace Tarvex::editor

namespace Tarvex::editor {

// Display switches of the editor; nothing sets them yet, so all stay clear.
struct EditorDisplaySwitches {
    // While 0, rounded UI panels are drawn over a shadow.
    uint8_t m_noShadow = 0;
    // Face labels and mesh edges in the choose-walls layer.
    bool m_showMeshDetail = false;
    // 1 shows mesh detail in the plan painter.
    int32_t m_drawMode = 0;
};

// The repaint the view asks for next: the whole view, or a rectangle.
struct PendingRepaint {
    CMRect m_rect;
    bool m_full = false;
    bool m_pending = false;
};

} // namespace Tarvex::editor

class CQVRBaseApp_Edit : public CQVRBaseApp {
public:
    // The platform view makes the editor before its window exists. The data
    // folder is created (owner only) unless empty; language 1 selects German
    // texts, any other value British English; the configuration is the
    // deployment's (config.txt, Tarvex::editor::ConfigFile): API keys,
    // support details, the built-in account; null means none.
    // The factory and the text measurer are owned; either may be null.
    CQVRBaseApp_Edit(std::string dataFolder, std::unique_ptr<Tarvex::editor::IEditorFactory> factory,
                     std::unique_ptr<CQVRDrawTextMeasurer> textMeasurer, int32_t language,
                     std::shared_ptr<const Tarvex::SettingsSource> configuration);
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
    // The text measurer for the size labels of walls and sides: each text
    // measured once per font until the plan's scale changes; null without
    // a text measurer.
    CQVRDrawTextMeasurer* m_GetSizeLabelMeasurer();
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
    // How many problems m_ShowProblemMessage has shown: a caller that fails
    // because a step below it failed tells whether that step said why, so
    // the user gets one message for one failure.
    uint32_t m_GetProblemMessageCount() const { return m_problemMessageCount; }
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
    virtual void m_WriteProfileInt(const std::string& /*section*/, const std::string& /*key*/, int32_t /*value*/) { }
    virtual void m_WriteProfileString(const std::string& /*section*/, const std::string& /*key*/,
                                      const std::string& /*value*/)
    {
    }
    // The flag is written as 0 or 1.
    virtual void m_WriteProfileBool(const std::string& section, const std::string& key, bool value)
    {
        m_WriteProfileInt(section, key, value ? 1 : 0);
    }
    // A file the user picks to open (extensions without the dot) or to save;
    // "" when cancelled or without a window. The save dialog asks before it
    // replaces a file.
    virtual std::string m_ChooseFileToOpen(const std::string& /*title*/, const std::string& /*description*/,
                                           const std::vector<std::string>& /*extensions*/)
    {
        return std::string();
    }
    virtual std::string m_ChooseFileToSave(const std::string& /*title*/, const std::string& /*defaultName*/,
                                           const std::string& /*description*/, const std::string& /*extension*/)
    {
        return std::string();
    }
    // Puts UTF-8 text on the clipboard.
    virtual void m_CopyToClipboard(const std::string& /*text*/) { }
    // Pastes into what has the focus (Ctrl-V in a dialog); nothing on the
    // desktop yet.
    virtual void m_Paste() { }
    virtual int32_t m_GetScreenDpi() { return 96; }
    // Moves the pointer to a client point.
    virtual void m_SetCursorPos(const CMPoint& /*point*/) { }
    // Puts the main window at the screen's top-left corner with that outer
    // size, in front.
    virtual void m_SetWindowSize(int32_t /*width*/, int32_t /*height*/) { }
    virtual void m_CloseMainWindow() { }
    // Opens a web address in the browser and ends the program; anything else
    // is refused.
    virtual void m_RunProgramAndQuit(const std::string& /*path*/) { }
    // Appends one answer for a calling app, as a line, to the call-back file.
    virtual void m_WriteCallBackAppFile(const std::string& /*text*/) { }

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

    // ---- settings.txt, the profile's settings and the configuration ------------
    // Reads settings.txt into m_settings (nothing without a data folder). A
    // file that cannot be read is reported and deleted.
    virtual void m_ReadBaseSettings();
    std::string m_GetSettingsAsText() const;
    // Writes the text to settings.txt (owner only) unless the file holds it
    // already; the old file is replaced in one step. A failure is logged.
    virtual void m_WriteBaseSettings(const std::string& text);
    // The start-up's use of the settings: installation id, account ids from
    // the stored token, the single-door default width.
    void m_ApplyBaseSettings();
    std::string m_GetSettingsPath() const;
    // The deployment configuration (config.txt).
    const Tarvex::SettingsSource& m_GetConfiguration() const { return *m_configuration; }
    // The profile's section "Settings" (the plan's unit defaults).
    const Tarvex::SettingsSource& m_GetProfileSettings() const;

    // The ids of an access token; all 0 for an invalid or absent one.
    struct TokenIds {
        int32_t accountId = 0;
        int32_t planId = 0;
        int32_t thirdId = 0;
    };
    // Checks an access token; the server role supplies the check (none by
    // default: all 0).
    virtual TokenIds m_CheckQIRT(const std::string& token);

    // ---- options and small questions of other parts -------------------------
    // The partner app a key belongs to (1, 3, 5, 6), or 0 for any other text.
    int32_t m_GetCallingAppType(const std::string& key) const;
    bool m_GetDoorFramesSetting() const;
    // 0..6; 1 when not set or out of range.
    int32_t m_GetFlooringTypeFor3dSetting() const;
    // E-mail -> login hash of every remembered account, the current one last
    // written.
    std::map<std::string, std::string> m_GetAccountLoginHashes() const;
    // Adds the current account to "accounts" (the caller writes the file).
    void m_RememberAccountLoginHash();
    bool m_CanEdit(const CQVRData& plan) const;
    bool m_CanFinishPlan() const;
    // A problem report: with a message, also an alert the user sees;
    // without, only a queued report.
    void m_ReportIssue(const std::string& file, const std::string& method, const std::string& line,
                       const std::string& explanation, const std::string& detailsJson, const std::string& message);
    virtual void m_ReportIssueToTechnicalSupport(const std::string& file, const std::string& method,
                                                 const std::string& line, const std::string& explanation,
                                                 const std::string& detailsJson, const std::string& message);
    // The action that sends a report; the server role supplies it. By
    // default the report goes to the error log.
    virtual std::shared_ptr<CAction> m_MakeSupportReportAction(const std::string& file, const std::string& method,
                                                               const std::string& line, const std::string& explanation,
                                                               const std::string& detailsJson);
    void m_ClearImagePreviews();
    std::string m_GetTestsName() const { return "EditorTests"; }
    void m_GetDefaultFlags(int32_t& first, int32_t& second, int32_t& /*third*/) const
    {
        first = 0;
        second = 0;
    }
    // Where a download goes without a save dialog: nowhere but the name.
    virtual std::string m_GetExtraText() { return std::string(); }
    // Creators of items on walls; the item-editor role answers.
    std::shared_ptr<Tarvex::WallItemCreator> m_CreateNormalWallItemCreator(const std::shared_ptr<CNormalWall>& wall);
    std::shared_ptr<Tarvex::WallItemCreator> m_CreateExtraWallItemCreator(const std::shared_ptr<CExtraWall>& wall);
    // Whether QuickDraw or the room creator runs; the room-tool role answers.
    virtual bool m_IsQuickDrawRunning() const;
    virtual bool m_IsRoomCreatorRunning() const;

    // ---- the interaction state's operations ----------------------------------
    void m_SetTracker(std::shared_ptr<Tarvex::editor::Tracker> tracker);
    void m_ClearTracker();
    // Starts dragging the item from the pointer position: the item tracker
    // becomes the active tracker and the plan is drawn again while it moves.
    void m_StartItemTracker(const std::shared_ptr<CRoomItem>& item, const CMPoint& point);
    // Makes the item tracker (none without an item).
    virtual std::shared_ptr<Tarvex::editor::Tracker> m_MakeItemTracker(const std::shared_ptr<CRoomItem>& item,
                                                                       const CMPoint& point);
    // The item handles of the selected items (Tarvex::editor::GetItemHandles
    // makes it on first use); emptied whenever a plan is loaded or closed.
    std::shared_ptr<Tarvex::editor::ItemHandleMap> m_itemHandles;
    // A room may be picked up and moved: "allowRoomDragging" is on, the room
    // has no items, kept its creation outline, and is not the only room of
    // the main floor.
    bool m_CanMoveRoom(const std::shared_ptr<CRoom>& room);
    // Empties the click list.
    virtual void m_ClearClickList();
    // The screen rectangle of the tooltip box for a text; the painter
    // supplies it.
    virtual CMRect m_GetToolTipRect(const std::string& /*text*/) { return CMRect(); }

    // ---- the view and the plan's refresh ----------------------------------------
    // The part of the view the plan may use: below the top toolbar's row.
    CMRect m_GetPlanArea();
    bool m_IsSmallScreen();
    // The UI font size of a text role (0..14), from a table filled on first
    // use for the view's height and emptied when the view's extent changes.
    int32_t m_GetFontSize(int32_t role);
    // Fits the current floor, or the current room, into the plan area; the
    // first argument is not read.
    void m_ZoomToFit(int32_t unused, bool resetZoom, bool recomputeScale, bool noExtent);
    // The same, above the bottom toolbar.
    void m_ZoomToFitAboveToolbar(int32_t unused, bool resetZoom, bool recomputeScale, bool noExtent);
    void m_FitScale(CQVRMapping& mapping, CRoom* room, int32_t width, int32_t height, bool recomputeScale, bool force,
                    const CMRect& area, const CMRect& secondArea);
    CMRect m_PrepareRoomFit(CQVRMapping& mapping, const CMRect& roomRect, bool resetZoom, const CMRect& area,
                            const CMRect& secondArea);
    int32_t m_GrowExtent(CMRect& extent);
    bool m_FitsWholeFloor(bool a, bool b) const { return a || !b; }
    // The window's size changed (the platform has stored the new client
    // rectangle), or the first pass runs, or a plan was opened.
    virtual void m_OnSetExtent();
    void m_PrepareOpenedPlan(CQVRData& plan);
    bool m_NeedsFirstPreparation(const CQVRData& plan) const;
    void m_SetCurrentRoom(CQVRData& plan, const std::shared_ptr<CRoom>& room, bool flag);
    void m_RefreshPlan() override;
    void m_RecalculateAndRefresh(CQVRData& plan);
    void m_InvalidateNearbyFloors();
    CMRect m_RecalcFloorExtent(CFloor& floor, const CQVRMapping& mapping);
    void m_UpdateToolbarAndHint();
    void m_ResetInteraction();
    void m_ResetToolbars(bool all);
    void m_CloseNumberPad();
    void m_CloseItemMenu();
    void m_Deselect(const std::shared_ptr<CRoom>& room);
    // A plan is open in the editor.
    bool m_IsPlanOpen() const;

    // ---- painting walls and items (editor/EditorWallPainting.cpp) -----------------
    // The wall's band and joint line with the surface's mapping (whatever
    // the wall's span: m_DrawRoomWalls leaves spanned walls out).
    void m_DrawWall(const CNormalWall& wall, Tarvex::Drawing& drawing, int outlineColour, float width, bool fill,
                    int fillColour);
    // m_DrawWall 1 pixel wide, repainted red when nearly level or plumb.
    void m_DrawRoomWall(const CNormalWall& wall, Tarvex::Drawing& drawing, int outlineColour, bool fill,
                        int fillColour);
    // True when the rectangle overlaps the client rectangle (touching counts).
    bool m_IsRectVisible(const CMRect& rect);
    // Rebuilds the main display list of an item drawn from a plan symbol.
    void m_RecreateSymbolMetaDraw(const std::shared_ptr<CRoomItem>& item);

    // Seams to the toolbars, hints, number pad, room editors, dialogs and
    // descriptions, which supply them.
    // The toolbar role answers this by default (ToolbarServices).
    virtual void m_UpdateTopToolbar();
    // The UI role answers these by default (UiServices).
    // The bottom toolbar's rectangle; empty without one.
    virtual CMRect m_GetBottomToolbarRect();
    virtual bool m_IsNumberPadOpen();
    virtual void m_DeleteNumberPad();
    // Shows the add-room hint when the top toolbar allows it, else drops it.
    virtual void m_UpdateAddRoomHint();
    virtual void m_ReleaseAddRoomHint();
    // The item-editor role answers.
    void m_InitHypers(const std::shared_ptr<CRoom>& room);
    virtual void m_RelayoutBottomRightLinks();
    virtual void m_ResetWindowTitle() { }
    virtual void m_CloseDialogsOnResize();
    // The description role answers.
    virtual void m_ClearContentsSectionFlags();
    virtual void m_ClearItemMenuCache() { }
    // The editor's energy-view flag.
    virtual bool m_IsEnergyViewOn() { return m_energyView; }
    // Turns the energy view on or off: the click list, hover, item menu and
    // number pad go, the toolbar and hint are chosen again, the current
    // room's links refreshed; switching on drops every floor's heat-loss
    // mesh and lookup and the chosen heat-loss sections. The plan is
    // recalculated for the view and redrawn.
    void m_SetEnergyView(bool on);
    // Whether the plan may be saved or finished: a plan open, no 3D flooring
    // dialog, no room tool running, and a current floor with a room.
    bool m_CanSavePlan();
    // False without floors, else whether the current floor holds a room.
    bool m_CurrentFloorHasRooms() const;
    virtual bool m_KeepsToolbarsAfterRoomChange() { return false; }

    // ---- pointer and keyboard input ----------------------------------------------
    // The targets on screen; made on first use.
    Tarvex::editor::CClickList& m_GetClickList();
    // What input asks of dialogs, toolbars, menus, tools and the catalogue;
    // neutral services until the composition root hands over the real ones.
    Tarvex::editor::InputServices& m_GetInputServices();
    void m_SetInputServices(std::shared_ptr<Tarvex::editor::InputServices> services);
    // The UI role: dialogs, panels, the number pad and the centred message;
    // neutral until the toolkit's UI object is set.
    Tarvex::editor::UiServices& m_GetUiServices();
    void m_SetUiServices(std::shared_ptr<Tarvex::editor::UiServices> services);
    // The ToolbarServices role: the toolbars and link panels.
    Tarvex::editor::ToolbarServices& m_GetToolbarServices();
    void m_SetToolbarServices(std::shared_ptr<Tarvex::editor::ToolbarServices> services);
    // The RoomToolServices role: the room creator and QuickDraw.
    Tarvex::editor::RoomToolServices& m_GetRoomToolServices();
    void m_SetRoomToolServices(std::shared_ptr<Tarvex::editor::RoomToolServices> services);
    // The CatalogueServices role: the item adder and shortcut keys.
    Tarvex::editor::CatalogueServices& m_GetCatalogueServices();
    void m_SetCatalogueServices(std::shared_ptr<Tarvex::editor::CatalogueServices> services);
    // The ItemEditorServices role: the item editors and the room editor.
    Tarvex::editor::ItemEditorServices& m_GetItemEditorServices();
    void m_SetItemEditorServices(std::shared_ptr<Tarvex::editor::ItemEditorServices> services);
    // The ItemMenuServices role: the item menu.
    Tarvex::editor::ItemMenuServices& m_GetItemMenuServices();
    void m_SetItemMenuServices(std::shared_ptr<Tarvex::editor::ItemMenuServices> services);
    // The MeshEditorServices role: the mesh editor.
    Tarvex::editor::MeshEditorServices& m_GetMeshEditorServices();
    void m_SetMeshEditorServices(std::shared_ptr<Tarvex::editor::MeshEditorServices> services);
    // The ServerServices role: the request layer and the account services.
    Tarvex::editor::ServerServices& m_GetServerServices();
    void m_SetServerServices(std::shared_ptr<Tarvex::editor::ServerServices> services);
    // The DescriptionServices role: the description contents.
    Tarvex::editor::DescriptionServices& m_GetDescriptionServices();
    void m_SetDescriptionServices(std::shared_ptr<Tarvex::editor::DescriptionServices> services);
    // The DialogServices role: the plan life-cycle dialogs.
    Tarvex::editor::DialogServices& m_GetDialogServices();
    void m_SetDialogServices(std::shared_ptr<Tarvex::editor::DialogServices> services);
    // The ExportServices role: the image export and its previews.
    Tarvex::editor::ExportServices& m_GetExportServices();
    void m_SetExportServices(std::shared_ptr<Tarvex::editor::ExportServices> services);
    // The StyleServices role: the image style dialogs.
    Tarvex::editor::StyleServices& m_GetStyleServices();
    void m_SetStyleServices(std::shared_ptr<Tarvex::editor::StyleServices> services);
    // The EpcServices role: the EPC and heat-loss features.
    Tarvex::editor::EpcServices& m_GetEpcServices();
    void m_SetEpcServices(std::shared_ptr<Tarvex::editor::EpcServices> services);
    // The CloudServices role: auto-save files and plans kept offline.
    Tarvex::editor::CloudServices& m_GetCloudServices();
    void m_SetCloudServices(std::shared_ptr<Tarvex::editor::CloudServices> services);
    // The PartnerServices role: the partner-app calls.
    Tarvex::editor::PartnerServices& m_GetPartnerServices();
    void m_SetPartnerServices(std::shared_ptr<Tarvex::editor::PartnerServices> services);
    // The context the room items' own tests take.
    Tarvex::ItemContext* m_GetItemContext();
    // The open dialogs' top one, or null.
    Tarvex::editor::InputDialog* m_GetTopDialog();
    bool m_IsDialogOpen() { return m_GetTopDialog() != nullptr; }
    // Moves the view to the device origin, held back per axis so that a strip
    // of the floor stays inside the plan area.
    void m_PanTo(CQVRMapping& mapping, const CMPoint& origin);
    // The release of a double press; true when it did something.
    bool m_OnDoubleClick(const CMPoint& pixel, uint32_t tick);
    // Points the compass's north from the view's centre toward the point.
    void m_SetCompassFromPoint(const CMPoint& plan);
    // Hovers the target's object and part; redraws when they changed.
    void m_SetHover(const Tarvex::editor::ClickItem& target, const std::shared_ptr<CQVRObject>& object,
                    int32_t part);
    std::shared_ptr<Tarvex::editor::CClickList> m_clickList;
    // The role objects (m_Get...Services, m_Set...Services).
    Tarvex::editor::EditorRoles m_roles;
    // The painter's diagnostic overlay (Ctrl+Shift+I).
    bool m_diagnosticOverlay = false;

    // ---- painting rooms and items (editor/EditorPainting.cpp) ----------------
    // Replays the item's display list (its energy-plan list in the energy
    // view when it has one); false without a list to draw.
    bool m_DrawItemHighlight(const std::shared_ptr<CRoomItem>& item, Tarvex::Drawing& surface, bool energyView,
                             bool secondFlag);
    // Refits the room's cupboards with walls to the room's walls.
    void m_AdaptRoomItemsToRoom(const std::shared_ptr<CRoom>& room);
    // Refits one item to its room with the plan's standard thicknesses,
    // through the item-editor role.
    void m_DrawRoomWalls(const CRoom& room, Tarvex::Drawing& surface, int firstColour, int secondColour);
    void m_DrawRoomItems(Tarvex::Drawing& surface, Tarvex::DrawDataForRoom& roomData);
    void m_DrawNamedAreaTitles(Tarvex::DrawDataForRoom& roomData, Tarvex::Drawing& surface);
    void m_DrawItems(const std::vector<std::shared_ptr<Tarvex::DrawDataForItemStairs>>& list, Tarvex::Drawing& surface,
                     bool secondFlag, bool energyView);
    void m_DrawWallsOfOtherRooms(const CFloor& floor, Tarvex::Drawing& surface, const CRoom* room, int colourA,
                                 int colourB);
    // The painters the room and item painting goes through (made on first
    // use).
    Tarvex::ItemPainter& m_GetItemPainter();
    Tarvex::WallPainter& m_GetWallPainter();
    std::shared_ptr<Tarvex::ItemPainter> m_itemPainter;
    std::shared_ptr<Tarvex::WallPainter> m_wallPainter;

    // ---- the frame's preparation ----------------------------------------------
    // The draw data of the frame: made anew by each preparation while a plan
    // is open, empty otherwise.
    std::shared_ptr<Tarvex::editor::DrawDataInEditor> m_drawData;
    // What the preparation and the painter ask of the toolkit, the item
    // editors, the item menu and the drawing tools; neutral services until
    // the composition root hands over the real ones.
    Tarvex::editor::FrameServices& m_GetFrameServices();
    void m_SetFrameServices(std::shared_ptr<Tarvex::editor::FrameServices> services);
    // Gives the current floor and the plan a current room when they lack one.
    void m_EnsureCurrentRoom();
    // Lays the open item menu out, or closes it once it is no longer valid.
    void m_PrepareItemMenu();
    // The current floor in plan mode.
    void m_PreparePlanFloor(const std::shared_ptr<Tarvex::editor::DrawDataForFloorInEditor>& floorData);
    // The current floor with rooms, around the current room: walls, items,
    // titles, the overlay lists and the fine-tune lines. The walls' drawing
    // corners are placed unless the caller placed them for every room of the
    // floor in the same preparation.
    void m_PrepareCurrentFloor(Tarvex::editor::DrawDataForFloorInEditor& floorData, bool wallsPlaced = false);
    // Two fine-tune lines, for the fine-tune wall and its opposite wall.
    void m_AddFineTuneLines(Tarvex::editor::DrawDataForFloorInEditor& floorData);
    void m_PlaceFineTuneButtons(Tarvex::editor::DrawDataForFloorInEditor& floorData);
    // The reset offers of the current floor's walls whose size is out of scale.
    void m_AddOutOfScaleLabels(Tarvex::editor::DrawDataForFloorInEditor& floorData);
    // The energy view's heat-loss labels, section lines and EPC items.
    void m_PrepareEnergyView(Tarvex::editor::DrawDataForFloorInEditor& floorData);
    void m_AddHeatLossLabel(const CMRect& planArea, int unitType, const CRealPoint& point, int32_t length,
                            const Tarvex::mesh::MeshHeatLossInfo& run,
                            const std::shared_ptr<Tarvex::editor::HeatLossInfoUserSplit>& split, int lastPart);
    void m_PrepareEpcItems(Tarvex::DrawDataForRoom& roomData, const std::shared_ptr<CRoom>& room);
    // Rooms, walls, stairs and items of one floor.
    void m_PrepareAllRooms(Tarvex::DrawDataForFloor& floorData, CFloor& floor, bool flag);
    void m_PrepareFloorTitle(CFloor& floor, bool flag, Tarvex::DrawDataForFloor& floorData);
    void m_PrepareRoomsDrawData(Tarvex::DrawDataForFloor& floorData, CFloor& floor, const CRoom* skip);
    void m_RefreshStairsReachingFloor(const CFloor& floor);
    void m_PrepareRoomItemsDrawData(const std::shared_ptr<CRoom>& room, Tarvex::DrawDataForRoom& roomData);
    void m_PrepareExtraWalls(CRoom& room, CQVRDrawTextMeasurer* measurer);
    void m_MeasureExtraWallTexts(CExtraWall& wall, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping);
    // Makes a visible free wall's display list afresh and measures its texts
    // with the mapping; a hidden wall keeps what it has.
    void m_RebuildExtraWallDrawing(CExtraWall& wall, const CQVRMapping& mapping);
    void m_PrepareFloorDuringWallDrag(const std::shared_ptr<CRoom>& currentRoom, Tarvex::DrawDataForFloor& floorData);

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
    // Over the text measurer; made on first use.
    std::unique_ptr<KeptTextMeasures> m_sizeLabelMeasures;
    Tarvex::editor::AppTimers m_timers;
    std::shared_ptr<Tarvex::editor::AppState> m_state;
    std::vector<std::string> m_testMessages;
    bool m_initialised = false;
    int64_t m_startTime = 0;
    std::string m_pendingFilePath;
    CMRect m_viewRect;
    bool m_firstPassDone = false;
    std::string m_installationId = "undefined";
    Tarvex::editor::SettingsMap m_settings;
    bool m_settingsRead = false;
    // The logged-in user's e-mail address.
    std::string m_email;
    // The pointer handler: press, drag, release, hover and zoom.
    Tarvex::editor::PointerEvents m_pointerEvents{*this};
    // The item menu on show, if any.
    std::shared_ptr<Tarvex::editor::ItemMenu> m_itemMenu;
    // The account's customer-and-style entries.
    std::vector<std::shared_ptr<Tarvex::editor::CustomerAndStyleInfo>> m_imageStyles;
    // 1 the desktop.
    int32_t m_deviceKind = 1;
    // The layout of the screen: 0 on the desktop; 3 to 6 give toolbars a
    // margin at their edge.
    int32_t m_layoutMode = 0;
    Tarvex::editor::EditorDisplaySwitches m_displaySwitches;
    // Set by InvalidateWholeView and InvalidateViewRect.
    Tarvex::editor::PendingRepaint m_pendingRepaint;
    // Live cycles made on the UI thread.
    std::atomic<int> m_cycleCount{0};

    // ---- plan documents, the saved-plan container, undo, the wall check and
    // start-up --------------------------------------------------------------
    // Writes the plan to JSON and reads it back (queued form of
    // m_ReloadDocument).
    class RefreshPlan : public CAction {
    public:
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;
    };
    // The answer to the recovery question: 1 recover, 2 do not.
    class AutoRecoverUserAnswer : public CAction {
    public:
        explicit AutoRecoverUserAnswer(int32_t answer) : m_answer(answer) { }
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;
        int32_t m_answer = 0;
    };
    // Leaves without saving: nothing queued after it runs.
    class CloseWithoutConfirmingAndQuit : public CAction {
    public:
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;
    };
    // Closes the plan for good and quits.
    class CloseAndQuit : public CAction {
    public:
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;
    };
    // Fetches the account information again, then queues the follow-up.
    class GetAccountInfoAction : public CAction {
    public:
        explicit GetAccountInfoAction(std::shared_ptr<CAction> followUp = {}) : m_followUp(std::move(followUp)) { }
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;
        std::shared_ptr<CAction> m_followUp;
    };
    // Closes any open plan and shows the start screen.
    class ShowStartScreen : public CAction {
    public:
        explicit ShowStartScreen(bool logIn = false) : m_logIn(logIn) { }
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;
        bool m_logIn = false;
    };
    class GetAccountInfoAndShowStartScreen : public CAction {
    public:
        bool RunAction(Tarvex::editor::CurrentCycle& cycle) override;
    };

    // Opening and closing. Every open path reads the new plan completely
    // before it replaces the open one: a file or text that cannot be read
    // leaves the open plan, its undo store and the editor as they were and
    // answers false, with the reason in the document's load-issue text and
    // the reader's own words in m_openRefusal.
    void m_NewDocument(CQVRData& plan);
    bool m_OpenPlanFile(const std::string& path);
    bool m_LoadDataFromJson(CQVRData& plan, const nlohmann::json& json);
    // As m_LoadDataFromJson of the text's tree, reading the text a room at a
    // time without the whole tree (a tree of a plan text takes several times
    // the text). A text that is not JSON sets *notJson, so that the caller
    // can try the plan's other forms.
    bool m_LoadDataFromText(CQVRData& plan, std::string_view text, bool* notJson = nullptr);
    bool m_BeginLoadFromXml(const std::string& sourceKind, const std::string& packed);
    bool m_OpenDocumentViaMemFile(const std::string& sourceKind, CXMemFile& file);
    // Runs the archive reader on the plan and turns its exceptions into the
    // returned error text (also the plan's load issue).
    std::string m_LoadFromXml(std::string& error, CQVRData& plan, CXArchive& archive, const std::string& sourceKind,
                              int32_t firstOption, int32_t secondOption);
    // The archive reader: fills the plan from the archive and answers an
    // error text ("" when the plan loaded). Without a reader every archive
    // is refused.
    virtual std::string m_LoadFromArchive(CQVRData& plan, CXArchive& archive, const std::string& sourceKind,
                                          int32_t firstOption, int32_t secondOption);
    // The plan's compact JSON text, written straight from the model; "null"
    // when it cannot be written. A problem is reported and (for undo
    // snapshots) taken back with an automatic undo. The text is written into
    // a buffer of expectedSize bytes when given (and grown past it if need
    // be).
    std::string m_GetPlanText(bool keepSignature, std::size_t expectedSize = 0);
    void m_ReloadDocument();
    // The plan closed for good: its auto-save files become backups, the
    // partner's call is forgotten.
    void m_ClosePlanForGood();
    // Closes the plan for good, then shows the start screen once the account
    // information has been fetched again.
    void m_CloseAndShowStartScreen();
    void m_CloseDocument();
    void m_ClosePlan();
    void m_ClearDocumentState(CQVRData& plan);
    void m_ResetPointerState();
    // Tells the user (the message given, or that the undo data could not be
    // saved) and takes the last edit back to the last good snapshot.
    void m_HandleUndoSaveError(const std::string& message = std::string());
    // Ends the room creator or QuickDraw when one runs.
    void m_EndDrawingTool();

    // The saved-plan container and the packed plan ("" when the plan cannot
    // be written).
    std::string m_GetDocumentAsXml(CQVRData& plan, bool includePackedPlan, const std::string& xmlVersion,
                                   bool forPartner);
    // True while m_GetDocumentAsXml writes the plan description (floor
    // titles then show the floor's counted total area).
    bool m_IsWritingDescriptionXml() const { return m_writingDescriptionXml; }
    std::string m_GetPackedPlan();
    virtual void m_OnPackedPlan(const std::string& /*packed*/) { }

    // Undo: loads a snapshot (the plan's JSON text, read without its whole
    // tree) into the plan; false (plan unchanged) when it cannot be read.
    bool m_LoadUndoText(CQVRData& plan, std::string_view text);
    // Auto-save files of one plan: the path of its ".autosave" file.
    virtual std::string m_GetAutoSaveFilePath(int32_t planId, int32_t accountId, int32_t thirdId);
    // The upload of an auto-save, as the cloud role makes it (none by
    // default).
    virtual std::shared_ptr<CAction> m_MakeUploadJsonAutoSave(std::string compressed);

    // Marking a change and the wall check.
    void m_SetChanged(const std::string& label);
    bool m_CheckChangedWalls();

    // Automatic rooms: the offers of a floor mesh replace AppState's list (a
    // floor too far out for the clipping offers none); an outline is offered
    // when it passes the area and corner filter.
    void m_FindAutoRooms(const Tarvex::mesh::Mesh& mesh);
    void m_AddAutoRoom(const std::vector<CRealPoint>& outline);

    // Start-up and recovery.
    void m_InitialiseApp(Tarvex::editor::CurrentCycle& cycle);
    bool m_OfferAutoRecover();
    bool m_OpenStartupFile();
    std::string m_GetImagePreviewsFolder() const;
    void m_ResetForStartScreen();
    void m_ReturnToStartScreen();
    virtual void m_OnStartup(CQVRData& plan);
    virtual void m_CheckPlanGUID();
    virtual void m_AfterInitialLoad();
    virtual void m_ShowLoadProblem();
    virtual void m_StartNewPlanUsing(int32_t method);
    virtual void m_AfterNewPlan() { }

    // Seams that later parts of the editor fill: the wait cursor, drawing
    // tools, toolbars, the start screen, the account, the auto-save files of
    // the cloud plans and the reading of saved-plan texts.
    virtual void m_BeginWaitCursor() { }
    virtual void m_EndWaitCursor() { }
    // The room tools' hooks: the room-tool role answers them
    // (RoomToolServices).
    virtual void m_CloseRoomCreator();
    virtual void m_CreateToolbars();
    virtual void m_ReleaseToolbars();
    // Toolbars made again for the plan now open (the toolbar role; by
    // default m_ResetToolbars(true)).
    virtual void m_ResetUI();
    // The start screen dialog with the log-in bar (asks the dialogs role).
    virtual void m_ShowStartScreenDialog();
    // Opens the log-in after the start screen (asks the server role).
    virtual void m_QueueLogIn();
    // Asks the server for the account information; the follow-up runs once
    // it has been applied (at once by default).
    virtual void m_RefreshAccountInfo(std::shared_ptr<CAction> followUp);
    struct FoundAutoSave {
        std::string m_name;
        std::string m_data;
    };
    // The auto-save files: the cloud role answers them (CloudServices).
    virtual FoundAutoSave m_CheckAutoSaves();
    virtual void m_OpenAutoSave(const std::string& name, const std::string& data);
    virtual void m_FailedAutoSave(const std::string& name, const std::string& explanation, const std::string& data);
    virtual void m_ClearAutoSaves();
    // A saved-plan text of any form (container, JSON, packed JSON, packed
    // archive); true when a plan was opened.
    virtual bool m_OpenFromString(const std::string& text);
    virtual std::unique_ptr<Tarvex::editor::IntegrationCall> m_MakeIntegrationCall();

    std::unique_ptr<CUndoData> m_undo;
    // Why the last open that failed refused its file or text, as its reader
    // said it; shown to the user with "Couldn't open that file".
    std::string m_openRefusal;
    int32_t m_autoRecoverState = 0;
    std::string m_partnerCallText;
    std::string m_pendingCallText;
    std::unique_ptr<Tarvex::editor::IntegrationCall> m_integrationCall;
    bool m_workOffline = false;
    bool m_noOfflineFilesLeft = false;
    bool m_noConnection = false;
    // When the last auto-save upload was queued (m_GetTimeNow units).
    int64_t m_lastAutoSaveUpload = 0;
    // While an archive plan is read into a document of its own, the reader's
    // "loaded" hook is held back until that plan has become the editor's: the
    // first undo step must be the new plan, not the one still open.
    bool m_readingDetached = false;
    bool m_initialLoadPending = false;
    // The steps the archive reader asks of the editor once it has taken a
    // plan over (close the number pad, deselect the plan's current room,
    // refresh the plan, reset the toolbars). While the plan is read into a
    // document of its own they wait here until that plan has become the
    // editor's (m_RunPendingArchiveSteps): until then they would act on the
    // plan still open.
    struct PendingArchiveSteps {
        bool closeNumberPad = false;
        bool deselect = false;
        std::weak_ptr<CRoom> deselectedRoom;
        bool refreshPlan = false;
        std::optional<bool> resetToolbars;
    };
    PendingArchiveSteps m_pendingArchiveSteps;
    // Runs the steps held back while a plan was read detached, in the
    // reader's order, and forgets them.
    void m_RunPendingArchiveSteps();
    // A display flag of the editor that an older archive plan sets as it is
    // read (true until one does).
    bool m_planDisplayFlag = true;

protected:
    // Steps of the pass and of the set-up that later parts of the editor
    // fill: the property description contents, the view fit after the first
    // pass, the open plan's preparation for drawing, the undo snapshot.
    virtual void m_CreateContentsIfMissing();
    virtual void m_PrepareOpenDocument();
    virtual void m_SaveUndoSnapshot(const std::string& label);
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
    class ProfileSettingsAdapter;

    void m_MakeDocument();

    std::string m_dataFolder;
    std::shared_ptr<const Tarvex::SettingsSource> m_configuration;
    std::unique_ptr<ProfileSettingsAdapter> m_profileSettings;
    std::unique_ptr<PlanHostAdapter> m_planHost;
    std::unique_ptr<ItemContextAdapter> m_itemContext;
    std::unique_ptr<Tarvex::ItemFactory> m_itemFactory;
    std::unique_ptr<Tarvex::PlanItemFactoryForItems> m_planItemFactory;
    bool m_imageFolderLoaded = false;
    CQVRSymbolList m_symbols;
    // The UI font sizes for the view's height; empty until first asked.
    std::vector<int32_t> m_fontSizes;

    mutable std::mutex m_logMutex;
    std::vector<std::string> m_log;
    std::mutex m_errorLogMutex;
    Tarvex::CoreLogSink m_previousCoreLogSink;
    bool m_writingDescriptionXml = false;
    uint32_t m_problemMessageCount = 0;
};
