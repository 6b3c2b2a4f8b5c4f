/*
 * Puts one scripted object behind the editor's service interfaces, so that a test sets public
 * fields, sends input and then reads counters and recorded arguments. The panels, dialogs and menu
 * add fresh click targets whenever the editor collects them, and those targets report back through
 * counters shared with the panel that made them. A change to what a panel, dialog or menu offers
 * therefore reaches the click list only when it is collected again, which a repaint brings about.
 * Item drags end in a tracker that stores plan points and moves nothing.
 */
#pragma once

// An editor with a plan open for the input tests: the plan of the fake
// services on one floor, a mapping of 100 pixels per 1000 plan units, input
// services whose dialogs, panels, menu and commands the test sets and
// records, and an item drag through a recording tracker.

#include <memory>
#include <string>
#include <vector>

#include "core/CQVRObject.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/ClickItem.h"
#include "editor/InputServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/CatalogueServices.h"
#include "editor/RoomToolServices.h"
#include "editor/UiServices.h"
#include "editor/KeyboardState.h"
#include "editor/PlanClickItems.h"
#include "editor/RoomHitByUser.h"
#include "editor/Tracker.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_input_test {

using Tarvex::editor::CClickList;
using Tarvex::editor::ClickItem;
using Tarvex::editor::ClickItemPixels;
using Tarvex::editor::CurrentCycle;
using Tarvex::editor::KeyboardState;

// A UI element: its rectangle at any point is the one given.
class TestElement : public CQVRObject {
public:
    explicit TestElement(CMRect area = CMRect()) : rect(area) { }
    CMRect GetRect(CQVRBaseApp_Edit&, const CMPoint&) override { return rect; }
    CMRect GetRectAt(CQVRBaseApp_Edit&, const CMPoint&) override { return rect; }
    CMRect rect;
};

// A pixel target that fronts for a UI element and records what it is told.
class ElementTarget : public ClickItemPixels {
public:
    // The base class is initialised before the member, so it copies the pointer first and only
    // then is the pointer moved into element. Both end up holding the same object.
    ElementTarget(std::shared_ptr<CQVRObject> fronted, const CMRect& rect)
        : ClickItemPixels(fronted, -1, rect), element(std::move(fronted))
    {
    }
    std::shared_ptr<CQVRObject> m_GetSharedObject() const override { return element; }
    // There is no finer shape than the rectangle here: the same pixel is passed as both points of
    // the ordinary hit test.
    bool m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override
    {
        return m_HitTest(mapping, pixel, pixel);
    }
    void m_OnClick(CurrentCycle&, const CQVRMapping&, const CMPoint&) override { ++*clicks; }
    void m_OnMouseDown(CurrentCycle&, const CQVRMapping&, const CMPoint&) override { ++*presses; }
    bool m_IsEnabled() const override { return false; }
    // The key is recorded before it is compared, so keys also lists those that do not match the
    // shortcut.
    bool m_Flag9(CurrentCycle&, const KeyboardState& key) override
    {
        keys->push_back(key.m_kind);
        return key.m_MatchesShortcut(shortcut);
    }

    std::shared_ptr<CQVRObject> element;
    // The counters live on the heap because the target is handed over to a click list. Whoever
    // holds the same pointers can still read them once the target is gone.
    std::shared_ptr<int> clicks = std::make_shared<int>(0);
    std::shared_ptr<int> presses = std::make_shared<int>(0);
    std::shared_ptr<std::vector<int32_t>> keys = std::make_shared<std::vector<int32_t>>();
    std::string shortcut;
};

// Adds a copy of its target each time it is asked.
class TestPanel : public Tarvex::editor::ClickTargetSource {
public:
    explicit TestPanel(std::shared_ptr<CQVRObject> fronted, CMRect area) : element(std::move(fronted)), rect(area) { }
    // The target's own counters are replaced by the panel's, so counts add up over all targets
    // this panel has made. This has to happen before the move, which leaves target null. The
    // shortcut is copied by value, so changing it on the panel affects only targets added later.
    void m_AddClickItems(CQVRBaseApp_Edit&, CClickList& list) override
    {
        auto target = std::make_unique<ElementTarget>(element, rect);
        target->clicks = clicks;
        target->presses = presses;
        target->keys = keys;
        target->shortcut = shortcut;
        list.m_AddItem(std::move(target));
    }
    std::shared_ptr<CQVRObject> element;
    CMRect rect;
    std::shared_ptr<int> clicks = std::make_shared<int>(0);
    std::shared_ptr<int> presses = std::make_shared<int>(0);
    std::shared_ptr<std::vector<int32_t>> keys = std::make_shared<std::vector<int32_t>>();
    std::string shortcut;
};

// A dialog with one target over its rectangle. Its own presses and keys count what the dialog
// itself is told, while panel.presses and panel.keys count what its target is told, so a test can
// tell the two routes apart.
class TestDialog : public Tarvex::editor::InputDialog {
public:
    TestDialog(std::string dialogName, CMRect rect, bool hidesBeneath = false)
        : name(std::move(dialogName)), panel(std::make_shared<TestElement>(rect), rect), hides(hidesBeneath)
    {
    }
    std::string m_GetName() const override { return name; }
    bool m_HidesDialogsBeneath() const override { return hides; }
    void m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list) override { panel.m_AddClickItems(editor, list); }
    void m_OnPointerDown(CQVRBaseApp_Edit&, const CMPoint&) override { ++presses; }
    void m_OnKey(CurrentCycle&, const KeyboardState& key) override { keys.push_back(key.m_kind); }

    std::string name;
    TestPanel panel;
    bool hides = false;
    int presses = 0;
    std::vector<int32_t> keys;
};

// A menu open while the plan's menu item is alive: a background target over
// its rectangle that keeps it open.
class TestMenu : public Tarvex::editor::InputItemMenu {
public:
    explicit TestMenu(CMRect rect) : panel(std::make_shared<TestElement>(rect), rect) { }
    bool m_HasRows() const override { return true; }
    // Compares addresses, so a target from an earlier collection still counts as the menu's own,
    // while one that fronts another object does not, even if it has the same rectangle.
    bool m_KeepsMenuOpen(const ClickItem& target) const override { return target.m_GetObject() == panel.element.get(); }
    void m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list) override
    {
        // Thrown before anything is added, so a failing menu leaves no target of its own in the
        // list.
        if (fail)
            throw std::runtime_error("menu");
        panel.m_AddClickItems(editor, list);
    }
    // The answer depends only on hasDeleteRow and not on which key came, so a test that cares
    // about the key must look in keys.
    bool m_OnKey(CurrentCycle&, const KeyboardState& key) override
    {
        keys.push_back(key.m_kind);
        return hasDeleteRow;
    }
    TestPanel panel;
    bool fail = false;
    bool hasDeleteRow = false;
    std::vector<int32_t> keys;
};

// A room press that records its release.
class RecordingRoomHit : public Tarvex::editor::RoomHitByUser {
public:
    using RoomHitByUser::RoomHitByUser;
    // The base class's handling of the release is not called; a release here changes nothing but
    // the count.
    void m_OnRoomTrackerUp(CQVRBaseApp_Edit&, const std::shared_ptr<CRoom>&, const CMPoint&, const CMPoint&) override
    {
        ++*taps;
    }
    std::shared_ptr<int> taps = std::make_shared<int>(0);
};

// One object implements all seven interfaces, so a call through any of them lands in the same
// fields. InputFixture registers the same shared pointer for each.
class TestServices : public Tarvex::editor::InputServices,
                     public Tarvex::editor::UiServices,
                     public Tarvex::editor::RoomToolServices,
                     public Tarvex::editor::CatalogueServices,
                     public Tarvex::editor::ItemEditorServices,
                     public Tarvex::editor::ItemMenuServices,
                     public Tarvex::editor::MeshEditorServices {
public:
    std::vector<Tarvex::editor::InputDialog*> m_GetDialogs(CQVRBaseApp_Edit&) override { return dialogs; }
    std::vector<Tarvex::editor::ClickTargetSource*> m_GetPanels(CQVRBaseApp_Edit&) override { return panels; }
    bool m_IsElementEnabled(CQVRBaseApp_Edit&, const CQVRObject& element) override
    {
        // Compares identity. While disabled is null every element is enabled, because the address
        // of a reference is never null.
        return &element != disabled.get();
    }
    std::string m_GetShortcutText(const CQVRObject&) override { return shortcutText; }
    void m_CloseSubToolbars(CQVRBaseApp_Edit&) override { ++subToolbarCloses; }
    Tarvex::editor::InputItemMenu* m_GetItemMenu(CQVRBaseApp_Edit& editor) override
    {
        // Both conditions are needed: a menu set by the test stays hidden until the editor's menu
        // item is alive, and disappears again when that item expires. The returned pointer is
        // still owned by menu.
        return menu && !editor.m_state->m_menuItem.expired() ? menu.get() : nullptr;
    }
    bool m_IsAddingItem(CQVRBaseApp_Edit&) override { return addingItem; }
    bool m_PlaceAtPress(CQVRBaseApp_Edit&, const CMPoint&, const CMPoint& plan) override
    {
        placements.push_back(plan);
        return true;
    }
    void m_OnClickWallSize(CQVRBaseApp_Edit&, const std::shared_ptr<CNormalWall>&) override { ++wallSizeClicks; }
    void m_OnNumberPadClosed(CQVRBaseApp_Edit&) override { ++numberPadCloses; }
    std::shared_ptr<Tarvex::editor::RoomHitByUser> m_MakeRoomHit(CQVRBaseApp_Edit& editor,
                                                                 const std::shared_ptr<CRoom>& room,
                                                                 const CMPoint& plan, bool menuOpen) override
    {
        // The press gets the services' counter in place of its own, so releases can be read after
        // the press object is gone. roomPresses counts presses made and taps counts releases: two
        // presses with one released give 2 and 1.
        auto press = std::make_shared<RecordingRoomHit>(room, editor.m_GetData()->m_GetCurrentRoom(), plan, menuOpen);
        press->taps = taps;
        ++roomPresses;
        return press;
    }
    bool m_RefitItemToWall(CQVRBaseApp_Edit&, const std::shared_ptr<CRoomItem>&) override
    {
        // Reports true without touching the item, so its size and position stay as the test left
        // them.
        ++refits;
        return true;
    }
    bool m_SplitWallAt(CQVRBaseApp_Edit&, const CMPoint&) override
    {
        // Counts attempts, not successes: the count rises even when splitsWall is false.
        ++splits;
        return splitsWall;
    }
    void m_CheckChangedWalls(CQVRBaseApp_Edit&) override { ++wallChecks; }
    void m_Undo(CQVRBaseApp_Edit&) override { ++undos; }
    std::shared_ptr<CAction> m_MakeQuickDrawStart() override
    {
        // The same action is kept and returned, so a test can check by pointer which one the
        // editor went on to use.
        quickDrawStarts.push_back(std::make_shared<CAction>());
        return quickDrawStarts.back();
    }
    // The wall size labels of the floor: one target per wall listed.
    void m_AddPlanTargets(Tarvex::editor::PlanTargetStep step, CQVRBaseApp_Edit&, CClickList& list, CFloor&,
                          const std::shared_ptr<CRoom>&, Tarvex::DrawDataForFloor* floorData) override
    {
        // Recorded before the early return, so there is one entry for each step asked for, not
        // only for the wall size labels.
        floorRecords.push_back(floorData);
        if (step != Tarvex::editor::PlanTargetStep::WallSizeLabels)
            return;
        for (const auto& [wall, centre] : wallSizeLabels)
            list.m_AddItem(std::make_unique<Tarvex::editor::WallSizeClickItem>(wall, centre));
    }
    bool m_NumberPadOnKey(CurrentCycle&, const KeyboardState&) override { return numberPadUses; }
    bool m_StartItemByShortcut(CQVRBaseApp_Edit&, const std::vector<KeyboardState>& keys, bool& several) override
    {
        // The keys are joined into one text and looked up whole. "D" returns true with several
        // set, "DW" returns true with several cleared, and "X" returns false with several cleared.
        // The cast keeps one byte per key, so this suits plain ASCII characters only.
        std::string text;
        for (const auto& key : keys)
            text += static_cast<char>(key.m_char);
        shortcutLookups.push_back(text);
        several = text == "D";
        return text == "D" || text == "DW";
    }

    // Dialogs and panels are plain pointers that are not owned here; the test must keep them alive
    // for as long as the editor may ask for them.
    std::vector<Tarvex::editor::InputDialog*> dialogs;
    std::vector<Tarvex::editor::ClickTargetSource*> panels;
    std::shared_ptr<CQVRObject> disabled;
    std::shared_ptr<TestMenu> menu;
    std::string shortcutText;
    bool addingItem = false;
    bool splitsWall = false;
    bool numberPadUses = false;
    std::shared_ptr<int> taps = std::make_shared<int>(0);
    int roomPresses = 0;
    std::vector<CMPoint> placements;
    int wallSizeClicks = 0;
    int numberPadCloses = 0;
    int subToolbarCloses = 0;
    int refits = 0;
    int splits = 0;
    int wallChecks = 0;
    int undos = 0;
    std::vector<std::string> shortcutLookups;
    std::vector<std::shared_ptr<CAction>> quickDrawStarts;
    // The floor record each plan-target step was given.
    std::vector<Tarvex::DrawDataForFloor*> floorRecords;
    std::vector<std::pair<std::shared_ptr<CNormalWall>, CMPoint>> wallSizeLabels;
};

// Records the drag it follows.
class RecordingTracker : public Tarvex::editor::Tracker {
public:
    void m_DrawOverlay(CQVRBaseApp_Edit&, Tarvex::Drawing&, CQVRDrawTextMeasurer*, bool, CClickList&) override { }
    void m_PrepareDraw(CQVRBaseApp_Edit&, bool, Tarvex::editor::DrawDataInEditor&) override { }
    void m_AddClickItems(CClickList&) override { }
    bool m_OnTrackerMouseMove(CQVRBaseApp_Edit&, const CQVRMapping&, const CMPoint& plan) override
    {
        // The point is in plan units, not pixels: at this mapping a move of 10 pixels shows up as
        // 100 units.
        moves.push_back(plan);
        return true;
    }
    bool OnTrackerMouseUp(CurrentCycle&, const CQVRMapping&, const CMPoint& plan) override
    {
        releases.push_back(plan);
        return true;
    }
    std::vector<CMPoint> moves;
    std::vector<CMPoint> releases;
};

// Answers the editor's questions about the energy view and the number pad from plain fields, and
// supplies the recording tracker for item drags.
class InputEditor : public tarvex_test::HeadlessEditor {
public:
    using HeadlessEditor::HeadlessEditor;
    std::shared_ptr<Tarvex::editor::Tracker> m_MakeItemTracker(const std::shared_ptr<CRoomItem>&,
                                                               const CMPoint&) override
    {
        // Each drag replaces the previous tracker. Being shared, the last one can still be read
        // after the editor has let go of it; before the first drag the pointer is null.
        lastTracker = std::make_shared<RecordingTracker>();
        return lastTracker;
    }
    bool m_IsEnergyViewOn() override { return energyView; }
    bool m_IsNumberPadOpen() override { return numberPadOpen; }
    // Clears the flag that m_IsNumberPadOpen reads, so the pad counts as closed from the next
    // question on.
    void m_DeleteNumberPad() override { numberPadOpen = false; }

    std::shared_ptr<RecordingTracker> lastTracker;
    bool energyView = false;
    bool numberPadOpen = false;
};

// The editor with the fake plan open and the test's services.
struct InputFixture {
    // Must stay declared before editor and plan: members are initialised in this order, and plan
    // refers to an object reached through fixture. Destruction runs in reverse, so the editor goes
    // first.
    tarvex_test::PlanFixture fixture;
    InputEditor editor;
    CQVRData& plan;
    std::shared_ptr<TestServices> services = std::make_shared<TestServices>();

    explicit InputFixture(tarvex_test::HeadlessOptions options = {}) : editor(std::move(options)), plan(*fixture.plan)
    {
        // The plan is opened before the services are set, so nothing asked during opening reaches
        // the test's counters.
        tarvex_test::OpenPlanInEditor(editor, fixture);
        editor.m_SetInputServices(services);
        editor.m_SetUiServices(services);
        editor.m_SetRoomToolServices(services);
        editor.m_SetCatalogueServices(services);
        editor.m_SetItemEditorServices(services);
        editor.m_SetItemMenuServices(services);
        editor.m_SetMeshEditorServices(services);
    }
    ~InputFixture()
    {
        // Runs in the destructor's body, while both the editor and the fixture still exist.
        tarvex_test::ClosePlanInEditor(editor, fixture);
    }
    // A copy's plan reference would still point at the original's plan, so copying is ruled out.
    InputFixture(const InputFixture&) = delete;
    InputFixture& operator=(const InputFixture&) = delete;

    // Marks the click list stale and paints.
    void repaint()
    {
        editor.m_layers->m_main.m_SetChanged(0);
        editor.m_Paint();
    }
    // Reads the mapping at the time of the call, so a pixel worked out before the mapping changes
    // must be worked out again. Plan points 2000 units apart come out 200 pixels apart.
    CMPoint pixelOf(const CMPoint& planPoint) const { return plan.m_mapping.m_PlanToScreen(planPoint); }
};

} // namespace tarvex_input_test
