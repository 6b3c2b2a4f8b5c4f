/*
 * Runs the editor with the test in the platform's place. Input methods pass an event to the
 * view-events object and then paint, and the cycle's overrides store what the editor asks of the
 * platform in lists and counters that a test can read. A wake-up only raises a flag;
 * m_RunScheduledPasses consumes it, called by the test or by the methods that advance the clock
 * and answer alerts. Time is a counter that stands still until the test moves it, so timers fire
 * in a repeatable order.
 */
#include "tests/headless/HeadlessEditor.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

#include "core/CCommonFile.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/InputServices.h"
#include "editor/KeyboardState.h"
#include "editor/SettingsFile.h"
#include "model/CQVRData.h"
#include "model/items/ItemFactory.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/WallItemsOnlyFactory.h"

namespace tarvex_test {

namespace {

// Makes nothing of its own: items on walls come from the base's dispatch.
using EmptyItemFactory = WallItemsOnlyFactory;

// Moves makeItemFactory out of the options and leaves the rest alone. The constructor hands the
// same options to the other helpers within one argument list, whose order of evaluation is
// unspecified, so none of them may read that member.
std::unique_ptr<HeadlessEditorFactory> MakeFactory(HeadlessOptions& options)
{
    auto factory = std::make_unique<HeadlessEditorFactory>();
    factory->makeItemFactory = std::move(options.makeItemFactory);
    return factory;
}

std::unique_ptr<CQVRDrawTextMeasurer> MakeMeasurer(const HeadlessOptions& options)
{
    if (options.makeMeasurer)
        return options.makeMeasurer();
    return std::make_unique<FixedWidthMeasurer>();
}

// The form in which m_profile stores its keys: section "View" and key "Zoom" give "View/Zoom". A
// test that fills m_profile directly has to use the same form.
std::string ProfileKey(const std::string& section, const std::string& key) { return section + "/" + key; }

} // namespace

// ---- the cycle -------------------------------------------------------------------

HeadlessCycle::HeadlessCycle(HeadlessEditor& editor, bool runPass) : CurrentCycle(editor), m_editor(editor)
{
    if (runPass)
        m_RunCycle();
}

std::unique_ptr<Tarvex::editor::AlertBox> HeadlessCycle::m_CreateAlertBox(const std::string& text, int32_t kind,
                                                                          std::shared_ptr<CAction> firstAction,
                                                                          std::shared_ptr<CAction> secondAction)
{
    return std::make_unique<HeadlessAlertBox>(text, kind, std::move(firstAction), std::move(secondAction));
}

void HeadlessCycle::m_Invalidate(const CMRect& rect) { m_editor.m_invalidations.push_back(rect); }

void HeadlessCycle::m_InvalidateRect(const CMRect& rect) { m_editor.m_overlayInvalidations.push_back(rect); }

void HeadlessCycle::m_StartPlatformTimer(int32_t timerId, uint32_t delayMs)
{
    // Stores an absolute tick: at clock 100000 a delay of 250 is due at 100250. Adding at the end
    // keeps the list in starting order, which m_AdvanceClock relies on for ties.
    m_editor.m_platformTimers.push_back({timerId, m_editor.m_GetTickCount() + delayMs});
}

void HeadlessCycle::m_RequestQuit()
{
    // A request through the cycle raises both m_quitRequests and, through m_Quit, m_quits; a
    // direct m_Quit raises only the second, so a test can tell them apart.
    ++m_editor.m_quitRequests;
    m_editor.m_Quit();
}

void HeadlessCycle::m_OpenURL(const std::string& url) { m_editor.m_openedUrls.push_back(url); }

void HeadlessCycle::m_StartLidarScan(const std::string& instruction) { m_editor.m_lidarScans.push_back(instruction); }

std::unique_ptr<Tarvex::ItemFactory> HeadlessEditorFactory::m_CreateItemFactory(CQVRBaseApp_Edit& app)
{
    if (makeItemFactory)
        return makeItemFactory(app);
    return std::make_unique<EmptyItemFactory>();
}

// ---- the data folder -------------------------------------------------------------

HeadlessDataFolder::HeadlessDataFolder()
{
    std::error_code ec;
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string,
    // and it holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tarvex-editor-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("HeadlessDataFolder: cannot make a temporary folder");
    m_root = pattern;
}

HeadlessDataFolder::~HeadlessDataFolder()
{
    // The error code overload keeps a folder that can't be removed from throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

std::string HeadlessDataFolder::m_GetConfigFolder() const { return CCommonFile::m_CombinePath(m_root, "config"); }

namespace {

// Called while the editor's base classes are still being constructed, so it takes the finished
// HeadlessDataFolder part and touches nothing else of the editor.
std::shared_ptr<const Tarvex::SettingsSource> MakeConfiguration(const HeadlessDataFolder& folder,
                                                                const HeadlessOptions& options)
{
    // Tests whether a text was given, not whether it has content: an empty configText still goes
    // through a config.txt.
    if (!options.configText)
        return std::make_shared<Tarvex::MapSettingsSource>(options.settings);
    const std::string configFolder = folder.m_GetConfigFolder();
    CCommonFile::m_CreateFolder(configFolder, CCommonFile::NewFileMode::ownerOnly);
    const std::string error = CCommonFile::m_AddToTextFile(CCommonFile::m_CombinePath(configFolder, "config.txt"),
                                                           *options.configText, true);
    if (!error.empty())
        throw std::runtime_error("HeadlessEditor: " + error);
    return std::make_shared<Tarvex::editor::ConfigFile>(configFolder);
}

} // namespace

// ---- the editor --------------------------------------------------------------------

HeadlessEditor::HeadlessEditor() : HeadlessEditor(HeadlessOptions{}) { }

HeadlessEditor::HeadlessEditor(HeadlessOptions options)
    : HeadlessDataFolder(),
      CQVRBaseApp_Edit(CCommonFile::m_CombinePath(m_root, "data"), MakeFactory(options), MakeMeasurer(options),
                       options.language, MakeConfiguration(*this, options)),
      m_hasWindow(options.hasWindow),
      m_clientRect(options.clientRect)
{
    // Waits for the constructor body because the platform hooks read members such as m_clientRect
    // and m_viewEvents, which are built after the base class.
    if (options.initialise)
        m_Initialise();
}

// This has to happen in the most derived destructor: m_wakeUps and m_passScheduled, which m_WakeUp
// writes, are destroyed before the base destructor runs.
HeadlessEditor::~HeadlessEditor()
{
    // No worker may wake this object while it goes.
    m_DetachWorkers();
}

void HeadlessEditor::m_WakeUp()
{
    // The counter and the flag differ on purpose: three wake-ups before the next pass count as 3
    // but schedule one pass. Both are atomic, so a worker thread may call this.
    ++m_wakeUps;
    m_passScheduled = true;
}

bool HeadlessEditor::m_LoadImageFolder(const std::string& folder)
{
    m_loadedImageFolders.push_back(folder);
    return true;
}

int32_t HeadlessEditor::m_GetProfileInt(const std::string& section, const std::string& key, int32_t fallback)
{
    auto it = m_profile.find(ProfileKey(section, key));
    if (it == m_profile.end())
        return fallback;
    // Lets the settings source turn the stored text into a number; the key "v" exists only for
    // this lookup.
    Tarvex::MapSettingsSource values({{"v", it->second}});
    return values.m_GetInt("v", fallback);
}

std::string HeadlessEditor::m_GetProfileString(const std::string& section, const std::string& key,
                                               const std::string& fallback)
{
    auto it = m_profile.find(ProfileKey(section, key));
    return it == m_profile.end() ? fallback : it->second;
}

bool HeadlessEditor::m_GetProfileBool(const std::string& section, const std::string& key, bool fallback)
{
    // Only the low byte decides: 1 gives true, but 256 (0x100) gives false. A missing key comes
    // back as the fallback's 1 or 0.
    return (m_GetProfileInt(section, key, fallback ? 1 : 0) & 0xff) != 0;
}

void HeadlessEditor::m_WriteProfileInt(const std::string& section, const std::string& key, int32_t value)
{
    m_profile[ProfileKey(section, key)] = std::to_string(value);
}

void HeadlessEditor::m_RunEvent(const std::function<void(Tarvex::editor::CurrentCycle&)>& handler)
{
    m_viewEvents.m_RunEvent(handler);
}

// ---- pointer, wheel and keys ---------------------------------------------------------

std::unique_ptr<Tarvex::editor::KeyboardInterpreter> HeadlessEditorFactory::m_CreateKeyboardInterpreter()
{
    return std::make_unique<Tarvex::editor::DesktopKeyboardInterpreter>();
}

void HeadlessEditor::m_PointerPress(const CMPoint& pixel)
{
    m_viewEvents.m_OnPress(pixel);
    m_Paint();
}

void HeadlessEditor::m_PointerDoublePress(const CMPoint& pixel)
{
    m_viewEvents.m_OnDoublePress(pixel);
    m_Paint();
}

void HeadlessEditor::m_PointerRelease(const CMPoint& pixel)
{
    m_viewEvents.m_OnRelease(pixel);
    m_Paint();
}

void HeadlessEditor::m_PointerMove(const CMPoint& pixel, bool leftHeld)
{
    m_viewEvents.m_OnMove(pixel, leftHeld);
    m_Paint();
}

void HeadlessEditor::m_Wheel(const CMPoint& pixel, int32_t delta)
{
    // Only the sign of delta counts: 120 and 240 are the same single forward turn, and 0 counts as
    // backward.
    m_viewEvents.m_OnWheel(pixel, delta > 0);
    m_Paint();
}

void HeadlessEditor::m_Paint() { m_viewEvents.m_AfterPaint(); }

void HeadlessEditor::m_KeyDown(int32_t /*keyCode*/, int32_t modifiers)
{
    m_viewEvents.m_OnKeyDown(modifiers);
    m_Paint();
}

void HeadlessEditor::m_KeyUp(int32_t keyCode, int32_t modifiers)
{
    m_viewEvents.m_OnKeyUp(keyCode, modifiers);
    m_Paint();
}

int HeadlessEditor::m_RunScheduledPasses(int maxPasses)
{
    int passes = 0;
    // The exchange clears the flag before the pass runs, so a wake-up during the pass earns
    // another round. The limit is tested first, so on reaching it a scheduled pass stays
    // scheduled.
    while (passes < maxPasses && m_passScheduled.exchange(false)) {
        ++passes;
        m_viewEvents.m_RunScheduledPass();
    }
    return passes;
}

void HeadlessEditor::m_AdvanceClock(uint32_t ms)
{
    // The tick may wrap past 32 bits, so times are compared by signed difference. With the clock
    // at 0xFFFFFFF0 and ms 0x20, end is 0x10; a timer due at 0x05 differs by -11 and is therefore
    // due. This holds while the times lie less than 2^31 ms apart.
    const uint32_t end = m_clock + ms;
    for (;;) {
        // The platform timer that comes first (the earliest started on a tie).
        auto next = m_platformTimers.end();
        for (auto it = m_platformTimers.begin(); it != m_platformTimers.end(); ++it)
            if (static_cast<int32_t>(it->dueTick - end) <= 0
                && (next == m_platformTimers.end() || static_cast<int32_t>(it->dueTick - next->dueTick) < 0))
                next = it;
        if (next == m_platformTimers.end())
            break;
        // The id is copied and the entry erased before the handler runs, since the handler may
        // start or kill timers and so invalidate the iterator. The search then starts afresh: from
        // clock 1000 with ms 100, a 30 ms timer that restarts itself fires at 1030, 1060 and 1090,
        // and the one due at 1120 stays.
        const int32_t editorId = next->editorId;
        // Never turns the clock back: a timer already overdue, say after m_SetClock, fires at the
        // current tick.
        if (static_cast<int32_t>(next->dueTick - m_clock) > 0)
            m_clock = next->dueTick;
        m_platformTimers.erase(next);
        {
            // The cycle runs its own pass on construction, before the timer handler, and the
            // braces end it before the scheduled passes begin.
            HeadlessCycle cycle(*this);
            m_timers.m_OnTimer(cycle, editorId);
        }
        // The timer event does not go through m_viewEvents, so work it leaves behind has to ask
        // for its pass here.
        if (!m_IsQueueEmpty() || m_timers.m_HasPendingTimers())
            m_WakeUp();
        m_RunScheduledPasses();
    }
    m_clock = end;
}

// The cast relies on HeadlessCycle::m_CreateAlertBox making the box; with no box the result is
// null.
HeadlessAlertBox* HeadlessEditor::m_ShownAlert() const { return static_cast<HeadlessAlertBox*>(m_alertBox.get()); }

void HeadlessEditor::m_AnswerAlert(bool firstButton)
{
    if (!m_alertBox)
        throw std::logic_error("HeadlessEditor::m_AnswerAlert: no alert box is shown");
    // Holds a shared reference of its own, so the action stays alive whatever the box lets go of
    // below. A button without an action just releases the box.
    auto action = firstButton ? m_alertBox->m_firstAction : m_alertBox->m_secondAction;
    if (action)
        m_QueueActionWithSource(action, "HeadlessAlertBox-answer");
    m_alertBox->m_ReleasePending(*this);
    // No event follows the answer by itself.
    m_WakeUp();
    m_RunScheduledPasses();
}

std::string HeadlessEditor::m_GetCallBackFilePath() const
{
    return CCommonFile::m_CombinePath(CCommonFile::m_CombinePath(m_GetDataFolder(), "_output_"), "call-back-app.txt");
}

void HeadlessEditor::m_WriteCallBackAppFile(const std::string& text)
{
    const std::string path = m_GetCallBackFilePath();
    CCommonFile::m_CreateFolder(CCommonFile::m_GetFolder(path), CCommonFile::NewFileMode::ownerOnly);
    const std::string error = CCommonFile::m_AppendLineDurably(path, text);
    if (error.empty())
        return;
    // A failure is logged and also queued as an alert box; the wake-up schedules the pass for that
    // queue, as no input event need follow.
    m_AddToErrorLog("HeadlessEditor::m_WriteCallBackAppFile - " + error);
    m_QueueActionWithSource(
        std::make_shared<CreateAlertBox>("Couldn't write the answer for the calling app:\n" + error, 0),
        "HeadlessEditor::m_WriteCallBackAppFile");
    m_WakeUp();
}

} // namespace tarvex_test
