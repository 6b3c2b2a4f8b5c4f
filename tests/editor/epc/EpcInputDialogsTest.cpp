// The EPC input dialogs on the headless editor with the EPC role installed:
// the window's EPC data (selections, glazing and the draught proofing it
// sets, the depth's availability, age bands by nation, orientation, the copy,
// both sizes), the room's lights and its extension; each change under its
// label and undone in one step; subjects deleted while open; the menu rows
// greyed without the role.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FramePreparation.h"
#include "editor/UndoData.h"
#include "editor/epc/EpcInputDialogs.h"
#include "editor/epc/EpcTools.h"
#include "editor/menus/EpcSettingsMenus.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/RealItemCreator.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"

namespace EpcInputDialogsTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

// Drives the EPC input dialogs through their own actions and checks what reaches the plan, the
// widgets and the undo list. Scene sets up a one-room plan with a window on a headless editor. A
// test opens a dialog, draw() builds its widgets with PrepareStub standing in for the frame
// preparation, and click() or run() delivers an action, lets the scheduled passes run and draws
// again. Widgets may be rebuilt by that, so tests fetch the dialog or its sets anew before reading
// them. Undo labels and snapshots show whether a change was recorded once, or not at all.
class PrepareStub : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit&, Tracker&, const std::shared_ptr<DrawDataForFloorInEditor>&) override { }
    void m_PrepareElement(CQVRBaseApp_Edit&, Tracker&) override { }
};

// One room of 4000 x 3000 on a real floor mesh with a window on its first
// wall; the item menus, the toolkit's UI object and (unless told otherwise)
// the EPC tools installed; an undo step "start" saved.
struct Scene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<CQVRIfcUI> ui = std::make_shared<CQVRIfcUI>();
    std::shared_ptr<CRoom> room;
    std::shared_ptr<CRoomItem> window;

    explicit Scene(bool epcTools = true, bool large = false)
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        // The large variant changes both the client size and the touch mode, because the dialogs'
        // measures are checked for the two together.
        editor.m_clientRect = large ? CMRect(0, 0, 1280, 800) : CMRect(0, 0, 800, 700);
        editor.m_touchMode = large;
        InstallItemMenus(editor);
        editor.m_SetUiServices(ui);
        if (epcTools)
            InstallEpcTools(editor);
        room = rectangle(0, 0, 4000, 3000);
        // A room of type 0 counts as excluded whatever its extension is, as the extension test
        // shows. Type 5 leaves the room in the main house by default.
        room->m_namedAreas.front()->m_roomType = 5;
        build();
        window = addWindow(room, 0, 1500);
        plan->m_SetCurrentRoom(room);
        // Saved last, so that the first step already holds the room and its window. It also means
        // undoLabels() has an entry for back() before a test makes its first change.
        Undo::m_SaveUndo(editor.m_undo, editor, "start");
    }
    ~Scene()
    {
        // Dialogs and menu are closed here while the editor and the plan still exist. Left to the
        // members, room, window and ui would be released before the editor.
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        editor.m_itemMenu.reset();
        editor.m_data.reset();
    }
    // A copy would share the UI object, and its destructor would close the dialogs of the scene it
    // was copied from.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Puts a window straight into the room without an undo step. Side and size have to be set
    // before the position is recalculated from them, and the id comes from the plan because the
    // copy action and undo() find windows by id.
    std::shared_ptr<CRoomItem> addWindow(const std::shared_ptr<CRoom>& to, std::size_t wall, int32_t onSide)
    {
        Tarvex::RealItemCreator creator(to->m_walls[wall]);
        auto made = creator.m_CreateWindowNormal();
        made->m_onSide = onSide;
        made->m_size = 1000;
        made->m_id = plan->m_TakeItemId();
        made->m_RecalculatePosition();
        to->m_items.push_back(made);
        return made;
    }

    CppUIDialog2* top() { return ui->m_GetDialogGroup().m_GetTop(); }
    // The stack's own pointer to the dialog, which its actions hold.
    template <typename Dialog>
    std::shared_ptr<Dialog> held(Dialog* dialog)
    {
        // The actions take a shared pointer, and building a second one from the raw pointer would
        // delete the dialog twice. A dialog that has left the stack gives null, so this must be
        // called while it is still open.
        for (const auto& entry : ui->m_GetDialogGroup().m_Dialogs)
            if (entry.get() == dialog)
                return std::static_pointer_cast<Dialog>(entry);
        return nullptr;
    }
    template <typename Dialog>
    Dialog* topAs()
    {
        // Null when no dialog is open or when the top one is of another type, so tests can use it
        // to check which dialog they got.
        return dynamic_cast<Dialog*>(top());
    }
    // What the frame does before drawing the top dialog.
    void draw()
    {
        // The radio sets and texts the tests read come from this build. With no dialog open there
        // is nothing to do, which lets run() call this after a close as well.
        if (CppUIDialog2* dialog = top()) {
            PrepareStub prepare;
            dialog->m_BuildUI(editor, prepare, editor.m_clientRect, editor.m_GetTextMeasurer(), 0, 1, 1, 96);
        }
    }
    UIDlgWindowEPCData* openWindowDialog()
    {
        OpenWindowEpcDataDialog(editor, window);
        draw();
        return topAs<UIDlgWindowEPCData>();
    }
    // A click on the set's button of the code, as the platform delivers it.
    void click(const std::shared_ptr<CppUIRadioButtonSet>& set, int32_t code)
    {
        // A fatal assertion only leaves this function, not the calling test, so callers still
        // check the stored value or the undo list afterwards.
        ASSERT_TRUE(set);
        const auto button = set->m_GetButton(code);
        ASSERT_TRUE(button) << code;
        // A disabled button swallows the click without a failure. The glazing depth test relies on
        // this: its click on an unavailable depth has to leave the window as it was.
        if (!button->m_action->IsEnabled())
            return;
        run(button->m_action);
    }
    void run(std::shared_ptr<CAction> action)
    {
        // Held here: the action may close the menu that holds it.
        editor.m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        // A radio click queues its change for a later pass, so the passes have to run before the
        // result can be read. Drawing afterwards shows the dialog in its new state.
        editor.m_RunScheduledPasses();
        draw();
    }
    std::vector<std::string> undoLabels() const
    {
        std::vector<std::string> labels;
        if (editor.m_undo)
            for (const auto& entry : editor.m_undo->m_GetEntries())
                labels.push_back(entry.m_label);
        return labels;
    }
    // Undoes the last step; the subjects are the plan's new objects.
    void undo()
    {
        // The open dialogs and the menu refer to objects of the plan about to be replaced, so they
        // go first.
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        editor.m_itemMenu.reset();
        // The id is the link between the old and the restored window, so it is read before the
        // undo; -1 stands for no window.
        const int32_t windowId = window ? window->m_id : -1;
        Undo::m_Undo(editor.m_undo, editor);
        // Read through the editor because the undo puts a new plan there, while the scene's own
        // plan pointer is not updated here. The plan must have at least one floor with a room.
        room = editor.m_GetData()->m_floors.front()->m_rooms.front();
        window.reset();
        // The window stays null when the restored item with its id is not of the window type.
        // After an undo a test should therefore read the room, or check the window before using
        // it.
        for (const auto& item : room->m_items)
            if (item->m_id == windowId && std::dynamic_pointer_cast<CRoomItemWindow>(item))
                window = item;

    }
    CRoomItemWindow& theWindow()
    {
        // Needs a window to be set. One of the wrong type is reported with its id, after which the
        // reference cast throws std::bad_cast and ends the test.
        EXPECT_TRUE(std::dynamic_pointer_cast<CRoomItemWindow>(window)) << (window ? window->m_id : -99);
        return dynamic_cast<CRoomItemWindow&>(*window);
    }
};

// The first member of the key under the object, searched depth first.
const nlohmann::json* FindKey(const nlohmann::json& json, const std::string& key)
{
    // The object's own member is tried before its children, so with {"a": {"age": 1}, "age": 2}
    // the result is 2. The pointer leads into the given JSON, which must outlive its use.
    if (json.is_object()) {
        if (auto found = json.find(key); found != json.end())
            return &*found;
    }
    if (json.is_structured())
        for (const auto& child : json)
            if (const nlohmann::json* found = FindKey(child, key))
                return found;
    return nullptr;
}

// A code of the plan's one window in a snapshot: the item that holds the
// window members; -1 without one.
int32_t WindowCode(const nlohmann::json& json, const std::string& key)
{
    // The search for the key starts only at the item that has window members. A short key such as
    // "age" could otherwise be picked up from some other part of the plan.
    if (json.is_object() && json.contains("roomItemWindow")) {
        const nlohmann::json* found = FindKey(json, key);
        return found && found->is_number_integer() ? found->get<int32_t>() : -1;
    }
    if (json.is_structured())
        for (const auto& child : json) {
            const int32_t code = WindowCode(child, key);
            // -1 doubles as "not found here", so the search moves on to the next child.
            if (code != -1)
                return code;
        }
    return -1;
}

// A set that was not built counts as having no selection, as with the age set while the nation is
// still being asked for. The set holds its selected button weakly, so an expired pointer means
// none.
bool Selected(const std::shared_ptr<CppUIRadioButtonSet>& set) { return set && !set->m_selected.expired(); }

// The code selected, or -1 for none.
int32_t SelectedCode(const std::shared_ptr<CppUIRadioButtonSet>& set)
{
    // The value is asked for only when a button is selected. -1 can mean "none" because the
    // dialogs' choices used here have codes from 0 up.
    return Selected(set) ? set->m_GetValue() : -1;
}

bool Grey(CppUIDialog2& dialog, const std::string& text)
{
    CppUIText2* found = dialog.m_root->m_FindText(text);
    // A missing title would return false and pass for "not grey", so its absence is made a failure
    // of its own.
    EXPECT_TRUE(found) << text;
    return found && found->m_style.m_colour == 0xC0C0C0;
}

// Codes come in the order the set holds them, so comparing the list checks which choices are
// offered and how they are ordered. A set that was not built gives an empty list.
std::vector<int32_t> Codes(const std::shared_ptr<CppUIRadioButtonSet>& set)
{
    std::vector<int32_t> codes;
    if (set)
        for (const auto& entry : set->m_entries)
            codes.push_back(entry.first);
    return codes;
}

} // namespace EpcInputDialogsTest

namespace {

using namespace EpcInputDialogsTest;

// ---- window EPC data ---------------------------------------------------------------------------

TEST(WindowEpcDataDialog, ANewWindowsSelectionsAndTheGreyDepthTitle)
{
    Scene scene;
    // The nation has to be known before the dialog opens; without it the nation choice takes the
    // place of the age column and there is no age set to read.
    scene.plan->m_ukNation = 1;
    UIDlgWindowEPCData* dialog = scene.openWindowDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SelectedCode(dialog->m_glazingTypeSet), -1);
    EXPECT_EQ(SelectedCode(dialog->m_frameTypeSet), -1);
    EXPECT_EQ(SelectedCode(dialog->m_glazingDepthSet), 0);
    EXPECT_EQ(SelectedCode(dialog->m_draftProofingSet), 1);
    EXPECT_EQ(SelectedCode(dialog->m_shutterTypeSet), 0);
    EXPECT_EQ(SelectedCode(dialog->m_ageSet), 0);
    // With no glazing type chosen the depth does not apply, although its code 0 is shown as
    // selected.
    EXPECT_TRUE(Grey(*dialog, "Glazing Depth"));
    EXPECT_FALSE(Grey(*dialog, "Glazing Type"));
    EXPECT_TRUE(dialog->m_root->m_FindText("Please add a compass"));
}

TEST(WindowEpcDataDialog, GlazingTypesSetTheDraughtProofingAndTheDepthApplies)
{
    struct Case {
        int32_t glazing;
        int32_t draughtProofing;
        bool depthApplies;
    };
    // Code 4 sets draught proofing 2 and codes 5 to 8 set 3, while the depth applies to 5 and 6
    // alone. The window starts at 1, so each row has to show a real change.
    for (const Case c : {Case{4, 2, false}, Case{5, 3, true}, Case{6, 3, true}, Case{7, 3, false}, Case{8, 3, false}}) {
        Scene scene;
        scene.theWindow().m_draftProofing = 1;
        UIDlgWindowEPCData* dialog = scene.openWindowDialog();
        scene.click(dialog->m_glazingTypeSet, c.glazing);
        EXPECT_EQ(scene.theWindow().m_glazed, c.glazing);
        EXPECT_EQ(scene.theWindow().m_draftProofing, c.draughtProofing) << c.glazing;
        EXPECT_EQ(scene.undoLabels().back(), "setGlazingType");
        dialog = scene.topAs<UIDlgWindowEPCData>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(SelectedCode(dialog->m_draftProofingSet), c.draughtProofing) << "rebuilt from the window";
        EXPECT_EQ(Grey(*dialog, "Glazing Depth"), !c.depthApplies) << c.glazing;

        // A depth click takes only while the depth applies; a stored depth
        // stays when it stops applying.
        scene.click(dialog->m_glazingDepthSet, 2);
        // For code 5 the click on depth 2 is stored. For code 7 the button is disabled, click()
        // returns early and the depth stays 0.
        EXPECT_EQ(scene.theWindow().m_glazedSecond, c.depthApplies ? 2 : 0) << c.glazing;
        if (c.depthApplies) {
            // Code 4 does not use a depth, but the stored 2 must survive so that it is still there
            // if the glazing type is changed back.
            scene.click(scene.topAs<UIDlgWindowEPCData>()->m_glazingTypeSet, 4);
            EXPECT_EQ(scene.theWindow().m_glazedSecond, 2);
        }

        // The surveyor's draught proofing holds until the next glazing change.
        scene.click(scene.topAs<UIDlgWindowEPCData>()->m_draftProofingSet, 1);
        // The glazing click before this left 2 or 3, so 1 is a true change here and not a click on
        // the selected button.
        EXPECT_EQ(scene.theWindow().m_draftProofing, 1);
        EXPECT_EQ(scene.undoLabels().back(), "setDraftProofing");
    }
}

TEST(WindowEpcDataDialog, EachChangeIsOneStepUnderItsLabelAndASelectedButtonRecordsNothing)
{
    Scene scene;
    // Nation 3 offers the age codes 0, 4, 5 and 6, which the age case with code 5 below depends
    // on.
    scene.plan->m_ukNation = 3;
    UIDlgWindowEPCData* dialog = scene.openWindowDialog();
    const std::size_t before = scene.undoLabels().size();
    // A new window has shutter code 0 and draught proofing 1, so both clicks land on buttons that
    // are already selected.
    scene.click(dialog->m_shutterTypeSet, 0);
    scene.click(dialog->m_draftProofingSet, 1);
    EXPECT_EQ(scene.undoLabels().size(), before) << "clicks on selected buttons";

    // Pointers to members let one loop drive five different sets and read the matching field of
    // the window.
    struct Case {
        std::shared_ptr<CppUIRadioButtonSet> UIDlgWindowEPCData::*set;
        int32_t code;
        const char* label;
        int32_t CRoomItemWindow::*field;
        const char* key;
    };
    // The order matters: glazing code 6 also sets draught proofing 3. Placed before the draught
    // proofing case, it would make that click hit a selected button and record no step.
    const Case cases[] = {
        {&UIDlgWindowEPCData::m_frameTypeSet, 2, "setFrameType", &CRoomItemWindow::m_frameType, "frameType"},
        {&UIDlgWindowEPCData::m_shutterTypeSet, 1, "setShutterType", &CRoomItemWindow::m_shutterType, "shutterType"},
        {&UIDlgWindowEPCData::m_ageSet, 5, "setAge", &CRoomItemWindow::m_age, "age"},
        {&UIDlgWindowEPCData::m_draftProofingSet, 3, "setDraftProofing", &CRoomItemWindow::m_draftProofing,
         "draftProofing"},
        {&UIDlgWindowEPCData::m_glazingTypeSet, 6, "setGlazingType", &CRoomItemWindow::m_glazed, "glazed"},
    };
    for (const Case& c : cases) {
        scene.openWindowDialog();
        scene.click(scene.topAs<UIDlgWindowEPCData>()->*c.set, c.code);
        EXPECT_EQ(scene.theWindow().*c.field, c.code) << c.label;
        EXPECT_EQ(scene.undoLabels().back(), c.label);
        // One step: the snapshot before it holds the old code. (The test
        // plan reads its items back as plain items, so the snapshots are
        // read instead of undoing.)
        const auto& entries = scene.editor.m_undo->m_GetEntries();
        // Fatal, because the entry before the last is read below and must exist.
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(WindowCode(nlohmann::json::parse(*entries.back().m_snapshot), c.key), c.code) << c.label;
        // The last snapshot holds the new code and the one before it must not. If the change had
        // taken two steps, the code could already stand in the earlier one.
        EXPECT_NE(WindowCode(nlohmann::json::parse(*std::prev(entries.end(), 2)->m_snapshot), c.key), c.code)
            << c.label;
    }
}

TEST(WindowEpcDataDialog, AgeColumnFollowsTheNationAndItsLinkResetsIt)
{
    Scene scene;
    scene.theWindow().m_age = 2; // an England band
    UIDlgWindowEPCData* dialog = scene.openWindowDialog();
    // The plan has no nation yet, so the dialog offers the four nations where the age bands would
    // be, even though the window already has a band.
    EXPECT_FALSE(dialog->m_ageSet);
    EXPECT_EQ(Codes(dialog->m_ukNationSet), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(SelectedCode(dialog->m_ukNationSet), -1);

    scene.click(dialog->m_ukNationSet, 3);
    EXPECT_EQ(scene.plan->m_ukNation, 3);
    EXPECT_EQ(scene.undoLabels().back(), "setUKNation");
    dialog = scene.topAs<UIDlgWindowEPCData>();
    EXPECT_FALSE(dialog->m_ukNationSet);
    // Band 2 is not among the codes for nation 3, so nothing is selected. The window itself keeps
    // the band, which is checked again after the link is used.
    EXPECT_EQ(Codes(dialog->m_ageSet), (std::vector<int32_t>{0, 4, 5, 6}));
    EXPECT_EQ(SelectedCode(dialog->m_ageSet), -1) << "a band of another nation";
    EXPECT_TRUE(dialog->m_root->m_FindText("Scotland"));
    EXPECT_TRUE(dialog->m_root->m_FindText("2023 or later"));

    // The nation link: the plan's nation goes, the window keeps its band.
    auto* link = dynamic_cast<CppUITextWithinClickable*>(dialog->m_root->m_FindText("Scotland"));
    ASSERT_TRUE(link);
    auto* clickable = dynamic_cast<CppUIClickableElement2*>(link->m_parent);
    ASSERT_TRUE(clickable);
    scene.run(clickable->m_action);
    EXPECT_EQ(scene.plan->m_ukNation, 0);
    EXPECT_EQ(scene.theWindow().m_age, 2);
    EXPECT_EQ(scene.undoLabels().back(), "resetUKNation");
    EXPECT_TRUE(scene.topAs<UIDlgWindowEPCData>()->m_ukNationSet);

    struct Case {
        int32_t nation;
        std::vector<int32_t> codes;
    };
    // Nations 1 and 2 share their bands. Code 7 is not one of the four nations and leaves just the
    // choice 0, which is why the last check, made with that nation still set, finds "Unknown".
    for (const Case& c : {Case{1, {0, 1, 2, 3}}, Case{2, {0, 1, 2, 3}}, Case{4, {0, 7, 8, 9}}, Case{7, {0}}}) {
        scene.plan->m_ukNation = c.nation;
        // The nation is written directly into the plan, with no action to trigger a rebuild, so
        // the dialog is rebuilt by hand before its codes are read.
        scene.topAs<UIDlgWindowEPCData>()->m_Rebuild(scene.editor);
        scene.draw();
        EXPECT_EQ(Codes(scene.topAs<UIDlgWindowEPCData>()->m_ageSet), c.codes) << c.nation;
    }
    EXPECT_TRUE(scene.top()->m_root->m_FindText("Unknown"));
}

TEST(WindowEpcDataDialog, OrientationWithAndWithoutACompass)
{
    Scene scene;
    EXPECT_TRUE(scene.openWindowDialog()->m_root->m_FindText("Please add a compass"));
    // The first dialog is closed so that the next one is opened with the compass already in the
    // plan.
    scene.ui->m_GetDialogGroup().m_CloseAllDialogs();
    Tarvex::RealItemCreator creator(scene.room->m_walls[0]);
    scene.plan->m_compass = creator.m_CreateWindowNormal(); // any item stands for the compass
    scene.plan->m_radNorth = 0.0;
    // The expected point is computed by the window itself for the same north of 0.0. The test thus
    // checks that the dialog shows this value with its source, not which point it is.
    const std::string point = scene.window->m_GetCompassPoint(0.0);
    EXPECT_TRUE(scene.openWindowDialog()->m_root->m_FindText(point + " (via compass)")) << point;
}

TEST(WindowEpcDataDialog, CopyFromThePreviousWindow)
{
    Scene scene;
    auto other = scene.addWindow(scene.room, 2, 2000);
    auto& source = dynamic_cast<CRoomItemWindow&>(*other);
    // Each value differs from what the window in the dialog starts with, so a field left out of
    // the copy would show up.
    source.m_glazed = 6;
    source.m_glazedSecond = 3;
    source.m_frameType = 2;
    source.m_draftProofing = 2;
    source.m_shutterType = 1;
    source.m_age = 8;
    scene.plan->m_ukNation = 2;
    UIDlgWindowEPCData* dialog = scene.openWindowDialog();
    UIDlgWindowEPCData::CopyFromPreviousWindow copy(scene.held(dialog));

    // No previous window, or the window's own id, leaves nothing to copy from and disables the
    // action.
    scene.plan->m_previousWindowIdForEpcData = -1;
    EXPECT_FALSE(copy.IsEnabled());
    scene.plan->m_previousWindowIdForEpcData = scene.window->m_id;
    EXPECT_FALSE(copy.IsEnabled()) << "its own id";

    // An item that is no window: nothing changes, nothing is recorded.
    Tarvex::RealItemCreator creator(scene.room->m_walls[1]);
    auto door = creator.m_CreateDoorSingle(0);
    door->m_id = scene.plan->m_TakeItemId();
    // A glazing code on the door makes a wrong copy visible, since the window would then show 5
    // instead of 0.
    door->m_glazed = 5;
    scene.room->m_items.push_back(door);
    scene.plan->m_previousWindowIdForEpcData = door->m_id;
    // Being enabled depends on the id alone, not on the kind of item behind it. It is the run that
    // finds the door unsuitable and leaves the window and the undo list alone.
    EXPECT_TRUE(copy.IsEnabled());
    const std::size_t before = scene.undoLabels().size();
    scene.run(std::make_shared<UIDlgWindowEPCData::CopyFromPreviousWindow>(scene.held(dialog)));
    EXPECT_EQ(scene.theWindow().m_glazed, 0);
    EXPECT_EQ(scene.undoLabels().size(), before);

    scene.plan->m_previousWindowIdForEpcData = other->m_id;
    scene.run(std::make_shared<UIDlgWindowEPCData::CopyFromPreviousWindow>(scene.held(dialog)));
    const CRoomItemWindow& copied = scene.theWindow();
    EXPECT_EQ(copied.m_glazed, 6);
    EXPECT_EQ(copied.m_glazedSecond, 3);
    EXPECT_EQ(copied.m_frameType, 2);
    EXPECT_EQ(copied.m_draftProofing, 2);
    EXPECT_EQ(copied.m_shutterType, 1);
    // The band is copied as it stands, although nation 2 does not offer code 8. The plan's nation
    // is not touched by the copy.
    EXPECT_EQ(copied.m_age, 8);
    EXPECT_EQ(scene.plan->m_ukNation, 2);
    EXPECT_EQ(scene.undoLabels().back(), "copyPreviousWindowEPCData");
    EXPECT_EQ(SelectedCode(scene.topAs<UIDlgWindowEPCData>()->m_glazingTypeSet), 6) << "rebuilt";
}

TEST(WindowEpcDataDialog, BothSizes)
{
    struct Case {
        bool large;
        int32_t height;
        int32_t rowHeight;
        int32_t margin;
    };
    // The width is the same for both sizes. On the large screen the rows grow from 23 to 29 and
    // the vertical hit margin from 2 to 8, which goes with the taller dialog.
    for (const Case c : {Case{false, 330, 23, 2}, Case{true, 400, 29, 8}}) {
        Scene scene(true, c.large);
        UIDlgWindowEPCData* dialog = scene.openWindowDialog();
        EXPECT_EQ(dialog->m_root->m_fixedWidth, 540);
        EXPECT_EQ(dialog->m_root->m_fixedHeight, c.height);
        EXPECT_EQ(dialog->m_GetRadioRowHeight(), c.rowHeight);
        EXPECT_EQ(dialog->m_glazingTypeSet->m_entries.front().second->m_verticalHitMargin, c.margin);
    }
}

TEST(WindowEpcDataDialog, ClosingMakesThePreviousWindowAndReopensItsMenu)
{
    Scene scene;
    UIDlgWindowEPCData* dialog = scene.openWindowDialog();
    scene.run(std::make_shared<UIDlgWindowEPCData::OnClose>(scene.held(dialog)));
    // The close is what records this window as the source for a later copy; opening or changing it
    // is not needed for that.
    EXPECT_EQ(scene.plan->m_previousWindowIdForEpcData, scene.window->m_id);
    EXPECT_FALSE(scene.top());
    ASSERT_TRUE(scene.editor.m_itemMenu);
    bool epcRow = false;
    for (const auto& row : scene.editor.m_itemMenu->m_menu->m_rows)
        epcRow = epcRow || (!row->IsSeparator() && row->GetText() == "EPC Data...");
    EXPECT_TRUE(epcRow) << "the window's menu";
}

TEST(WindowEpcDataDialog, AWindowDeletedWhileOpenChangesNothingAndTheDialogStillCloses)
{
    Scene scene;
    UIDlgWindowEPCData* dialog = scene.openWindowDialog();
    auto set = dialog->m_glazingTypeSet;
    // The room's list and the scene's pointer both have to let go, otherwise the window would live
    // on and the dialog would still find its subject.
    scene.room->m_items.clear();
    scene.window.reset();
    const std::size_t before = scene.undoLabels().size();
    // The action is run directly, without a button that might be disabled, so its own handling of
    // the missing window is tested. It reports this by returning false.
    UIDlgWindowEPCData::ChangeGlazingType change(scene.held(dialog));
    bool handled = true;
    scene.editor.m_RunEvent([&](CurrentCycle& cycle) { handled = change.RunAction(cycle); });
    EXPECT_FALSE(handled);
    EXPECT_FALSE(UIDlgWindowEPCData::CopyFromPreviousWindow(scene.held(dialog)).IsEnabled());
    scene.draw(); // builds nothing
    scene.run(std::make_shared<UIDlgWindowEPCData::OnClose>(scene.held(dialog)));
    EXPECT_FALSE(scene.top());
    EXPECT_EQ(scene.undoLabels().size(), before);
    // A close without a window has no id to record, so the plan keeps -1 and the copy stays
    // disabled for other windows.
    EXPECT_EQ(scene.plan->m_previousWindowIdForEpcData, -1);
}

// ---- lights ----------------------------------------------------------------------------------------

TEST(LightsDialog, WidthFromTheClientAndTheLargeScreenMargin)
{
    // A client of 1280 gives 960, one of 800 gives 16 less than itself, and one of 600 gives 650,
    // which is wider than the client.
    EXPECT_EQ(UIDlgLights::s_WidthFor(1280), 960);
    EXPECT_EQ(UIDlgLights::s_WidthFor(800), 784);
    EXPECT_EQ(UIDlgLights::s_WidthFor(600), 650);
    for (const bool large : {false, true}) {
        Scene scene(true, large);
        OpenLightsDialog(scene.editor, scene.room);
        auto* dialog = scene.topAs<UIDlgLights>();
        ASSERT_TRUE(dialog);
        // The two scenes have clients of 1280 and 800, so the opened dialog must show the same
        // widths as the function above. They are set on opening; no draw is needed first.
        EXPECT_EQ(dialog->m_root->m_fixedWidth, large ? 960 : 784);
        EXPECT_EQ(dialog->m_root->m_fixedHeight, 310);
        EXPECT_EQ(dialog->m_rightMargin, large ? 12 : 8);
    }
}

TEST(LightsDialog, CountsSelectedAClickStoredAtOnceAndAnUnshownCountKept)
{
    Scene scene;
    scene.room->m_lightsStandard = 5;
    scene.room->m_lightsLowEnergy = 3;
    scene.room->m_lightsCFL = 25;
    // The counts were written directly into the room, so this step records them. Without it the
    // undo at the end would return to "start", where the LED count of 3 is not yet stored.
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "lights");
    OpenLightsDialog(scene.editor, scene.room);
    scene.draw();
    auto* dialog = scene.topAs<UIDlgLights>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SelectedCode(dialog->m_incandescentSet), 5);
    EXPECT_EQ(SelectedCode(dialog->m_ledSet), 3);
    // The count 25 is beyond the buttons offered, so the set has no selection. The save at the
    // close must then leave the stored count alone instead of writing a default.
    EXPECT_EQ(SelectedCode(dialog->m_cflSet), -1) << "25 has no button";
    EXPECT_EQ(dialog->m_ledSet->m_entries.size(), 20u);

    const std::size_t before = scene.undoLabels().size();
    scene.click(dialog->m_ledSet, 3);
    EXPECT_EQ(scene.undoLabels().size(), before);
    // The choice is in the room and in the undo list before the dialog is saved, so the later
    // close has nothing left to record.
    scene.click(dialog->m_ledSet, 12);
    EXPECT_EQ(scene.room->m_lightsLowEnergy, 12);
    EXPECT_EQ(scene.undoLabels().back(), "Change lights");
    EXPECT_EQ(scene.undoLabels().size(), before + 1);

    // Saving and closing keeps 25 and records nothing more.
    scene.run(std::make_shared<UIDlgLights::OnClose>(scene.held(dialog)));
    EXPECT_FALSE(scene.top());
    EXPECT_EQ(scene.room->m_lightsCFL, 25);
    EXPECT_EQ(scene.room->m_lightsStandard, 5);
    EXPECT_EQ(scene.undoLabels().size(), before + 1);

    scene.undo();
    EXPECT_EQ(scene.room->m_lightsLowEnergy, 3);
}

TEST(LightsDialog, ARoomDeletedWhileOpenChangesNothingAndTheDialogStillCloses)
{
    Scene scene;
    OpenLightsDialog(scene.editor, scene.room);
    scene.draw();
    auto* dialog = scene.topAs<UIDlgLights>();
    auto set = dialog->m_ledSet;
    // A weak pointer proves that the room is really gone. The floor's list, the plan's current
    // room and the scene's own pointers each have to be cleared first.
    std::weak_ptr<CRoom> gone = scene.room;
    scene.floor->m_rooms.clear();
    scene.plan->m_SetCurrentRoom(nullptr);
    scene.room.reset();
    scene.window.reset();
    ASSERT_TRUE(gone.expired());
    const std::size_t before = scene.undoLabels().size();
    // The set was fetched before the deletion, so its buttons can still be clicked although the
    // dialog has lost its room.
    scene.click(set, 7);
    scene.run(std::make_shared<UIDlgLights::OnClose>(scene.held(dialog)));
    EXPECT_FALSE(scene.top());
    EXPECT_EQ(scene.undoLabels().size(), before);
}

// ---- extension ------------------------------------------------------------------------------------

TEST(ExtensionDialog, EffectiveExtensionAndHeading)
{
    struct Case {
        const char* name;
        int32_t roomType;
        int32_t extension;
        int32_t selected;
        std::string heading;
    };
    // Room type 0 overrides the stored extension 1 and gives the effective code 4, "Exclude". Code
    // 3 has no button and leaves the set unselected, yet the heading still treats it as an
    // alternative.
    const Case cases[] = {
        {"room type 0", 0, 1, 4, "Settings for Exclude:"},
        {"extension 3", 5, 3, -1, "Settings for Alternative:"},
        {"extension 6", 5, 9, 9, "Settings for Alternative:"},
        {"main house", 5, 0, 0, "Settings for Main House:"},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.room->m_namedAreas.front()->m_roomType = c.roomType;
        scene.room->m_extension = c.extension;
        // Construction and insulation are stored under the effective extension. In the first case
        // that is 4 and not the room's own 1, so a dialog reading the wrong one would show no
        // match for 3 and 2.
        const int32_t effective = scene.room->m_GetEffectiveExtension();
        scene.plan->m_SetExtensionConstruction(effective, 3);
        scene.plan->m_SetExtensionInsulation(effective, 2);
        scene.plan->m_AddToExtensionRoomCount(effective, 1);
        OpenExtensionDialog(scene.editor, scene.room);
        scene.draw();
        auto* dialog = scene.topAs<UIDlgExtension>();
        ASSERT_TRUE(dialog) << c.name;
        EXPECT_EQ(SelectedCode(dialog->m_extensionSet), c.selected) << c.name;
        EXPECT_EQ(dialog->m_headingText->m_text, c.heading) << c.name;
        EXPECT_EQ(SelectedCode(dialog->m_constructionSet), 3) << c.name;
        EXPECT_EQ(SelectedCode(dialog->m_insulationSet), 2) << c.name;
    }
}

TEST(ExtensionDialog, AChangeMovesTheRoomWithItsStepInAndOutOfTheEnergyView)
{
    for (const bool energyView : {false, true}) {
        Scene scene;
        scene.editor.m_energyView = energyView;
        scene.plan->m_AddToExtensionRoomCount(0, 1);
        // Extension 8 gets a construction of its own beforehand, so that the set has to change its
        // selection when the room moves there.
        scene.plan->m_SetExtensionConstruction(8, 5);
        OpenExtensionDialog(scene.editor, scene.room);
        scene.draw();
        auto* dialog = scene.topAs<UIDlgExtension>();
        ASSERT_TRUE(dialog);
        scene.click(dialog->m_extensionSet, 8); // "Extension 5"
        EXPECT_EQ(scene.room->m_extension, 8);
        // The move takes the room out of one count and into the other: extension 0 goes from 1 to
        // 0 and extension 8 from 0 to 1.
        EXPECT_EQ(scene.plan->m_extensions[0].roomCount, 0);
        EXPECT_EQ(scene.plan->m_extensions[8].roomCount, 1);
        EXPECT_EQ(scene.undoLabels().back(), "Set extension");
        dialog = scene.topAs<UIDlgExtension>();
        ASSERT_TRUE(dialog) << energyView;
        EXPECT_EQ(dialog->m_headingText->m_text, "Settings for Alternative:");
        EXPECT_EQ(SelectedCode(dialog->m_constructionSet), 5) << "the new extension's construction";
        EXPECT_TRUE(dialog->m_root->m_FindText("Extension 1")) << "the dialog keeps its widgets";
        EXPECT_FALSE(dialog->m_GetElementRect(dialog->m_headingText.get()).m_IsEmpty()) << "and lays them out";
        // The undo replaces the plan's objects, so the room checked next is the restored one, back
        // in extension 0.
        scene.undo();
        EXPECT_EQ(scene.room->m_extension, 0) << energyView;
    }
}

TEST(ExtensionDialog, ConstructionAndInsulationPerExtensionAndSaveAddsNoStep)
{
    Scene scene;
    // Extension and room count are set together, because a room placed in an extension by hand is
    // not counted there by itself.
    scene.room->m_extension = 1;
    scene.plan->m_AddToExtensionRoomCount(1, 1);
    OpenExtensionDialog(scene.editor, scene.room);
    scene.draw();
    auto* dialog = scene.topAs<UIDlgExtension>();
    scene.click(dialog->m_constructionSet, 4);
    EXPECT_EQ(scene.undoLabels().back(), "Change construction");
    scene.click(dialog->m_insulationSet, 2);
    EXPECT_EQ(scene.undoLabels().back(), "Change insulation");
    EXPECT_EQ(scene.plan->m_GetExtensionConstruction(1), 4);
    EXPECT_EQ(scene.plan->m_GetExtensionInsulation(1), 2);
    // The choices belong to extension 1; the main house must not pick them up.
    EXPECT_EQ(scene.plan->m_GetExtensionConstruction(0), 0);

    // Both choices were stored when they were clicked, so saving finds nothing new and adds no
    // step.
    const std::size_t before = scene.undoLabels().size();
    scene.run(std::make_shared<CppUIDialog2::SaveAndClose>(scene.ui->m_GetDialogGroup().m_Dialogs.back()));
    EXPECT_FALSE(scene.top());
    EXPECT_EQ(scene.undoLabels().size(), before);
    EXPECT_EQ(scene.plan->m_GetExtensionConstruction(1), 4);
}

// A room drawn in this session is counted in no extension, so the main house
// of a new plan has no rooms: its choices still stay chosen, and are stored.
TEST(ExtensionDialog, ChoicesForTheMainHouseOfANewPlanStay)
{
    Scene scene;
    ASSERT_EQ(scene.room->m_GetEffectiveExtension(), 0);
    // With no entries at all, storing a choice first has to make room for the main house in the
    // list.
    scene.plan->m_extensions.clear();
    OpenExtensionDialog(scene.editor, scene.room);
    scene.draw();
    auto* dialog = scene.topAs<UIDlgExtension>();
    scene.click(dialog->m_constructionSet, 4); // "Cavity"
    scene.draw();
    scene.click(dialog->m_insulationSet, 1); // "External"
    scene.draw();
    EXPECT_EQ(SelectedCode(dialog->m_constructionSet), 4);
    EXPECT_EQ(SelectedCode(dialog->m_insulationSet), 1);
    EXPECT_EQ(scene.plan->m_GetExtensionConstruction(0), 4);
    EXPECT_EQ(scene.plan->m_GetExtensionInsulation(0), 1);
    // Two choices are made, but the room may be added to the count just once; a second addition
    // would give 2.
    EXPECT_EQ(scene.plan->m_extensions[0].roomCount, 1) << "counted once, for the room of the dialog";
    EXPECT_EQ(scene.undoLabels().back(), "Change insulation");
}

TEST(ExtensionDialog, AConstructionCodeWithoutARadioSurvivesSaving)
{
    Scene scene;
    scene.plan->m_AddToExtensionRoomCount(0, 1);
    scene.plan->m_SetExtensionConstruction(0, 11);
    OpenExtensionDialog(scene.editor, scene.room);
    scene.draw();
    // Code 11 has no radio button. Saving with nothing selected must keep the stored code and not
    // replace it with -1 or 0.
    EXPECT_EQ(SelectedCode(scene.topAs<UIDlgExtension>()->m_constructionSet), -1);
    scene.run(std::make_shared<CppUIDialog2::SaveAndClose>(scene.ui->m_GetDialogGroup().m_Dialogs.back()));
    EXPECT_EQ(scene.plan->m_GetExtensionConstruction(0), 11);
}

TEST(ExtensionDialog, ARoomDeletedWhileOpenChangesNothingAndTheDialogStillCloses)
{
    Scene scene;
    OpenExtensionDialog(scene.editor, scene.room);
    scene.draw();
    auto* dialog = scene.topAs<UIDlgExtension>();
    auto extensions = dialog->m_extensionSet;
    auto constructions = dialog->m_constructionSet;
    scene.floor->m_rooms.clear();
    scene.plan->m_SetCurrentRoom(nullptr);
    scene.room.reset();
    scene.window.reset();
    // The number of extension entries is compared too, since a click handled without its room
    // could add an entry and still leave no undo step.
    const auto counts = scene.plan->m_extensions.size();
    const std::size_t before = scene.undoLabels().size();
    scene.click(extensions, 2);
    scene.click(constructions, 3);
    EXPECT_EQ(scene.plan->m_extensions.size(), counts);
    EXPECT_EQ(scene.undoLabels().size(), before);
    scene.run(std::make_shared<CppUIDialog2::SaveAndClose>(scene.ui->m_GetDialogGroup().m_Dialogs.back()));
    EXPECT_FALSE(scene.top());
}

// ---- clicks that outlive their dialog -------------------------------------------------------------

// A radio click and the dialog's close button in one pass (the click queues
// its change behind the close), then the close button's action once more, as
// a stale click item delivers it: the change finds the dialog gone and
// changes nothing, the program goes on, and the lights and extension dialogs
// keep the choice through their save at the close.
TEST(EpcInputDialogs, AClickQueuedWithTheCloseAndASecondCloseFindTheDialogGone)
{
    struct Case {
        const char* name;
        // Opens the dialog; its radio set, the code clicked and its close action.
        std::function<void(Scene&, std::shared_ptr<CppUIRadioButtonSet>&, int32_t&, std::shared_ptr<CAction>&)> open;
        // The choice as stored; -1 where a window's close drops the click.
        std::function<int32_t(Scene&)> stored;
        // The lights and extension dialogs read their sets when saving and so keep the clicked
        // code. For the window -1 tells the check to expect the value from before the click.
        int32_t kept;
    };
    const std::vector<Case> cases = {
        {"window EPC data",
         [](Scene& scene, auto& set, int32_t& code, auto& close) {
             // The shared pointer goes into the close action, so the dialog object outlives its
             // removal from the stack and the action can be run a second time.
             auto dialog = scene.held(scene.openWindowDialog());
             set = dialog->m_glazingTypeSet;
             code = 5;
             close = std::make_shared<UIDlgWindowEPCData::OnClose>(dialog);
         },
         [](Scene& scene) { return scene.theWindow().m_glazed; }, -1},
        {"lights",
         [](Scene& scene, auto& set, int32_t& code, auto& close) {
             OpenLightsDialog(scene.editor, scene.room);
             scene.draw();
             auto dialog = scene.held(scene.topAs<UIDlgLights>());
             set = dialog->m_ledSet;
             code = 6;
             close = std::make_shared<UIDlgLights::OnClose>(dialog);
         },
         [](Scene& scene) { return scene.room->m_lightsLowEnergy; }, 6},
        {"extension",
         [](Scene& scene, auto& set, int32_t& code, auto& close) {
             // The energy view is switched on here so that the queued change is tried in that view
             // as well.
             scene.editor.m_energyView = true;
             OpenExtensionDialog(scene.editor, scene.room);
             scene.draw();
             auto dialog = scene.held(scene.topAs<UIDlgExtension>());
             set = dialog->m_constructionSet;
             code = 4; // "Cavity"
             close = std::make_shared<CppUIDialog2::SaveAndClose>(dialog);
         },
         [](Scene& scene) { return scene.plan->m_GetExtensionConstruction(0); }, 4},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.plan->m_AddToExtensionRoomCount(0, 1);
        std::shared_ptr<CppUIRadioButtonSet> set;
        int32_t code = -1;
        std::shared_ptr<CAction> close;
        c.open(scene, set, code, close);
        ASSERT_TRUE(set && close) << c.name;
        const auto button = set->m_GetButton(code);
        ASSERT_TRUE(button) << c.name;
        // Read before anything is queued, since this is the value a dropped click must leave
        // behind.
        const int32_t before = c.stored(scene);
        // Both actions are queued before the passes run. The click comes first but only queues its
        // change, which therefore runs after the close has removed the dialog.
        scene.editor.m_QueueAction(button->m_action);
        scene.editor.m_QueueAction(close);
        scene.editor.m_WakeUp();
        scene.editor.m_RunScheduledPasses();
        EXPECT_FALSE(scene.top()) << c.name;
        EXPECT_EQ(c.stored(scene), c.kept == -1 ? before : c.kept) << c.name;
        // The close is repeated with no dialog on the stack. It has to end quietly and must not
        // open or close anything else.
        scene.run(close);
        EXPECT_FALSE(scene.top()) << c.name;
    }
}

// ---- the menu rows ----------------------------------------------------------------------------------

TEST(EpcInputDialogs, MenuRowsGreyedWithoutTheEpcRoleAndLiveWithIt)
{
    for (const bool installed : {false, true}) {
        // The rows are built with and without the role; what differs is whether they can be used,
        // not whether they are there.
        Scene scene(installed);
        Tarvex::EpcSettingsMenu settings(CMRect(0, 0, 10, 10));
        settings.m_BuildRows(scene.editor);
        int found = 0;
        for (const auto& row : settings.m_rows)
            if (!row->IsSeparator() && (row->GetText() == "Extension etc..." || row->GetText() == "Lights...")) {
                ++found;
                EXPECT_EQ(row->m_action->IsEnabled(), installed) << row->GetText();
            }
        // Guards the loop above, which would pass without checking anything if the two rows were
        // missing or had other texts.
        EXPECT_EQ(found, 2);

        scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, scene.window);
        ASSERT_TRUE(scene.editor.m_itemMenu);
        std::shared_ptr<CAction> epcData;
        for (const auto& row : scene.editor.m_itemMenu->m_menu->m_rows)
            if (!row->IsSeparator() && row->GetText() == "EPC Data...")
                epcData = row->m_action;
        // The row must be in the window's menu in both cases, so a missing row is not taken for a
        // greyed one.
        ASSERT_TRUE(epcData) << installed;
        EXPECT_EQ(epcData->IsEnabled(), installed);
        if (installed) {
            // Running the row's own action shows that it is connected to the dialog and not merely
            // enabled.
            scene.run(epcData);
            EXPECT_TRUE(scene.topAs<UIDlgWindowEPCData>());
        }
    }
}

} // namespace


