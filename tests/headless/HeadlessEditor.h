#pragma once

// The headless platform: the editor's platform hooks and its current cycle
// without a display, driven by the test.
//
// - The clock is manual (m_AdvanceClock); platform timers fire as the clock
//   passes their due tick, each as a timer event of its own.
// - m_WakeUp only marks a pass as scheduled; m_RunScheduledPasses runs them
//   (the test, or m_AdvanceClock and m_AnswerAlert, which run them as the
//   platform's loop would).
// - Alert boxes stay shown until the test answers them (m_AnswerAlert).
// - Invalidations, opened addresses, quit requests and cursor kinds are
//   recorded.
// - Each editor has a temporary data folder of its own, removed with it.
// Exceptions out of actions reach the test.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/SettingsSource.h"
#include "editor/AlertBox.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IEditorFactory.h"
#include "editor/ViewEvents.h"

namespace tarvex_test {

class HeadlessEditor;

// An alert box on show: its text, kind and follow-up actions.
class HeadlessAlertBox : public Tarvex::editor::AlertBox {
public:
    using AlertBox::AlertBox;
};

class HeadlessCycle : public Tarvex::editor::CurrentCycle {
public:
    // Makes the cycle and, unless told not to, runs its pass (as a platform
    // event's cycle does).
    explicit HeadlessCycle(HeadlessEditor& editor, bool runPass = true);

    std::unique_ptr<Tarvex::editor::AlertBox> m_CreateAlertBox(const std::string& text, int32_t kind,
                                                               std::shared_ptr<CAction> firstAction,
                                                               std::shared_ptr<CAction> secondAction) override;
    void m_Invalidate(const CMRect& rect) override;
    void m_InvalidateRect(const CMRect& rect) override;
    void m_StartPlatformTimer(int32_t timerId, uint32_t delayMs) override;
    void m_RequestQuit() override;
    void m_OpenURL(const std::string& url) override;
    void m_StartLidarScan(const std::string& instruction) override;

private:
    HeadlessEditor& m_editor;
};

// Makes the editor's item factory: one that makes nothing of its own, or the
// one a test gives.
class HeadlessEditorFactory : public Tarvex::editor::IEditorFactory {
public:
    std::function<std::unique_ptr<Tarvex::ItemFactory>(CQVRBaseApp_Edit&)> makeItemFactory;

    std::unique_ptr<Tarvex::ItemFactory> m_CreateItemFactory(CQVRBaseApp_Edit& app) override;
    // Key codes are those of the desktop.
    std::unique_ptr<Tarvex::editor::KeyboardInterpreter> m_CreateKeyboardInterpreter() override;
};

// Owns the editor's temporary data folder; a base of HeadlessEditor so the
// folder exists before the editor and goes after it.
struct HeadlessDataFolder {
    HeadlessDataFolder();
    ~HeadlessDataFolder();
    HeadlessDataFolder(const HeadlessDataFolder&) = delete;
    HeadlessDataFolder& operator=(const HeadlessDataFolder&) = delete;

    // The temporary folder; the editor's data folder is its "data" folder,
    // its configuration folder the "config" folder.
    std::string m_root;
    std::string m_GetConfigFolder() const;
};

struct HeadlessOptions {
    int32_t language = 0;
    // Run m_Initialise at once (with a window); without, the test does it.
    bool initialise = true;
    bool hasWindow = true;
    CMRect clientRect = CMRect(0, 0, 1024, 768);
    // The deployment configuration, when configText is not given.
    Tarvex::MapSettingsSource settings;
    // The text of config.txt: written to the editor's own configuration
    // folder and read from there as the platform does.
    std::optional<std::string> configText;
    // The editor's item factory, made for the editor (one that makes nothing
    // of its own when empty); the item editors' tests give the editor's own.
    std::function<std::unique_ptr<Tarvex::ItemFactory>(CQVRBaseApp_Edit&)> makeItemFactory;
    // The text measurer (a FixedWidthMeasurer when empty); tests that need
    // real text sizes give the platform's.
    std::function<std::unique_ptr<CQVRDrawTextMeasurer>()> makeMeasurer;

    // Options for an editor the test initialises itself.
    static HeadlessOptions NotInitialised()
    {
        HeadlessOptions options;
        options.initialise = false;
        return options;
    }
};

class HeadlessEditor : private HeadlessDataFolder, public CQVRBaseApp_Edit {
public:
    HeadlessEditor();
    explicit HeadlessEditor(HeadlessOptions options);
    ~HeadlessEditor() override;

    // ---- platform hooks ------------------------------------------------------
    bool m_HasWindow() override { return m_hasWindow; }
    uint32_t m_GetTickCount() override { return m_clock; }
    void m_WakeUp() override;
    void m_Quit() override { ++m_quits; }
    void m_PlatformKillAllTimers() override { m_platformTimers.clear(); }
    CMRect m_GetClientRect() override { return m_clientRect; }
    bool m_IsTestRun() override { return m_testRun; }
    bool m_IsUndoEnabled() override { return m_undoEnabled; }
    bool m_HasModeFlag() override { return m_touchMode; }
    void m_SetCursorKind(int32_t kind) override { m_cursorKinds.push_back(kind); }
    // Kept in m_clipboard, the last text at the end.
    void m_CopyToClipboard(const std::string& text) override { m_clipboard.push_back(text); }
    // Appends the answer for a calling app to "_output_/call-back-app.txt" in
    // the data folder, as the program does; a failure is logged and shown.
    void m_WriteCallBackAppFile(const std::string& text) override;
    std::string m_GetCallBackFilePath() const;
    // The save dialog answers with the front of m_saveFileAnswers (a path,
    // or "" for a cancel; a cancel when it is empty) and keeps what it was
    // asked in m_saveFileQuestions: title, name, description, extension.
    std::string m_ChooseFileToSave(const std::string& title, const std::string& defaultName,
                                   const std::string& description, const std::string& extension) override
    {
        m_saveFileQuestions.push_back({title, defaultName, description, extension});
        if (m_saveFileAnswers.empty())
            return std::string();
        std::string answer = m_saveFileAnswers.front();
        m_saveFileAnswers.erase(m_saveFileAnswers.begin());
        return answer;
    }
    // The open dialog answers with the front of m_openFileAnswers (a path,
    // or "" for a cancel; a cancel when it is empty) and keeps what it was
    // asked in m_openFileQuestions: title, description, then the extensions.
    std::string m_ChooseFileToOpen(const std::string& title, const std::string& description,
                                   const std::vector<std::string>& extensions) override
    {
        std::vector<std::string> question{title, description};
        question.insert(question.end(), extensions.begin(), extensions.end());
        m_openFileQuestions.push_back(std::move(question));
        if (m_openFileAnswers.empty())
            return std::string();
        std::string answer = m_openFileAnswers.front();
        m_openFileAnswers.erase(m_openFileAnswers.begin());
        return answer;
    }
    bool m_LoadImageFolder(const std::string& folder) override;
    int32_t m_GetProfileInt(const std::string& section, const std::string& key, int32_t fallback) override;
    std::string m_GetProfileString(const std::string& section, const std::string& key,
                                   const std::string& fallback) override;
    bool m_GetProfileBool(const std::string& section, const std::string& key, bool fallback) override;
    // Writes go into m_profile, where the readers find them.
    void m_WriteProfileInt(const std::string& section, const std::string& key, int32_t value) override;

    // ---- driving ---------------------------------------------------------------
    // One input event: a cycle (whose pass runs), the handler, then the
    // event's end (repaint requests, the pass, the undo snapshot).
    void m_RunEvent(const std::function<void(Tarvex::editor::CurrentCycle&)>& handler = {});
    // Runs the passes scheduled by wake-ups, each as the platform's scheduled
    // event (a pass, then the event's end); stops after maxPasses. Returns
    // the number run.
    int m_RunScheduledPasses(int maxPasses = 100);
    bool m_IsPassScheduled() const { return m_passScheduled.load(); }
    // Moves the clock on; every platform timer whose time comes fires on the
    // way, earliest first, each followed by the scheduled passes.
    void m_AdvanceClock(uint32_t ms);
    void m_SetClock(uint32_t tick) { m_clock = tick; }
    // The box on show, or null.
    HeadlessAlertBox* m_ShownAlert() const;
    // Answers the box on show with its first (OK, Yes) or second (Cancel,
    // No) button as the platform does, then runs the scheduled passes.
    void m_AnswerAlert(bool firstButton = true);

    // ---- pointer, wheel and keys, delivered as the view delivers them --------------
    // Each is one event (a cycle, the editor's handler, the event's end)
    // followed by a paint, pixel points in the client area.
    void m_PointerPress(const CMPoint& pixel);
    // The second press of a double click.
    void m_PointerDoublePress(const CMPoint& pixel);
    void m_PointerRelease(const CMPoint& pixel);
    // A move with or without the left button held; an exact repeat of the
    // previous move is dropped, as are small touch drags.
    void m_PointerMove(const CMPoint& pixel, bool leftHeld);
    // A wheel turn: forward (positive delta) zooms in by 1.2, else out by 0.8.
    void m_Wheel(const CMPoint& pixel, int32_t delta);
    // What a paint does for input: the click list is rebuilt when a layer
    // marked it stale, and the marks are cleared.
    void m_Paint();
    // Modifier bits: 1 Shift, 2 Ctrl.
    void m_KeyDown(int32_t keyCode, int32_t modifiers);
    void m_KeyUp(int32_t keyCode, int32_t modifiers);

    // ---- what the platform recorded ----------------------------------------------
    struct PlatformTimer {
        int32_t editorId = 0;
        uint32_t dueTick = 0;
    };
    std::vector<PlatformTimer> m_platformTimers;
    // Main-layer and overlay repaint requests.
    std::vector<CMRect> m_invalidations;
    std::vector<CMRect> m_overlayInvalidations;
    std::vector<std::string> m_openedUrls;
    // The instruction texts of the lidar scans asked for, in order.
    std::vector<std::string> m_lidarScans;
    std::vector<std::string> m_loadedImageFolders;
    std::vector<int32_t> m_cursorKinds;
    std::vector<std::string> m_clipboard;
    std::vector<std::string> m_saveFileAnswers;
    std::vector<std::vector<std::string>> m_saveFileQuestions;
    std::vector<std::string> m_openFileAnswers;
    std::vector<std::vector<std::string>> m_openFileQuestions;
    int m_quitRequests = 0;
    int m_quits = 0;
    std::atomic<int> m_wakeUps{0};

    // ---- what the test sets ----------------------------------------------------------
    bool m_hasWindow = true;
    CMRect m_clientRect;
    bool m_testRun = true;
    bool m_undoEnabled = true;
    // The editor's mode flag: a finger instead of a mouse.
    bool m_touchMode = false;
    // The profile (the configuration file's values) by "section/key".
    std::map<std::string, std::string> m_profile;

private:
    std::atomic<bool> m_passScheduled{false};
    // The window's events as every platform hands them to the editor.
    Tarvex::editor::ViewEvents m_viewEvents{*this, [this](bool runPass) {
                                                return std::unique_ptr<Tarvex::editor::CurrentCycle>(
                                                    std::make_unique<HeadlessCycle>(*this, runPass));
                                            }};
    uint32_t m_clock = 100000;
};

} // namespace tarvex_test
