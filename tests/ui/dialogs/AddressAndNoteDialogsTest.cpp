// The address form and the note-text dialog on the headless editor with
// stand-in text boxes. The form: one, four and six address lines, the focus
// rule, the reference "0", GB postcodes, the message per country, the
// follow-up run once, and one undo step for a changed address. The note
// dialog: line breaks kept, Cancel, an unchanged text, a note deleted while
// the dialog is open, and one undo step.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/ActionQueue.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/KeyboardState.h"
#include "editor/UndoData.h"
#include <nlohmann/json.hpp>
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/RoomItemNote.h"
#include "tests/ui/dialogs/TextDialogsScene.h"
#include "ui/dialogs/UIDlgAddress2.h"
#include "ui/dialogs/UIDlgEditNoteText.h"

namespace AddressAndNoteDialogsTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;
using tarvex_test::TextDialogsScene;

// Opens the two text dialogs through the app's dialog services and compares the plan, the note and
// the undo list after OK, Cancel or a key press. Two scenes build on a common one: the first reads
// the form's boxes by name, the second puts a note in a room and saves a starting undo step. A
// test fills the plan, opens the dialog, types, confirms, and then reads the fields back. The
// action declared here counts its runs, to show how often the form runs its follow-up.
class CountingAction : public CAction {
public:
    bool RunAction(CurrentCycle& /*cycle*/) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

struct AddressScene : TextDialogsScene {
    void OpenForm(std::shared_ptr<CAction> followUp = nullptr)
    {
        Event([&](CurrentCycle& cycle) {
            cycle.m_GetApp().m_GetDialogServices().m_OpenAddressDialog(cycle.m_GetApp(), followUp);
        });
    }
    // Null once the form has closed or while another dialog is on top, which is how the tests tell
    // an accepted OK from a refused one.
    UIDlgAddress2* Form() const { return dynamic_cast<UIDlgAddress2*>(Top()); }
    std::string BoxText(const std::string& name) const
    {
        tarvex_test::StandInTextBox* box = Box(name);
        // A missing box yields a text that no case expects, so the comparison fails with a
        // readable value instead of following a null pointer.
        return box ? box->m_text : std::string("(no box)");
    }
    void Ok() { Key(KeyboardState::Enter); }
    void Country(const std::string& code) { editor.m_settings.m_Set("CountryCode", code); }
};

TEST(AddressForm, AddressLinesShownAndStored)
{
    struct Case {
        const char* address;
        std::vector<std::string> boxes;
        const char* stored;
    };
    // Empty boxes at the end add no line breaks to the stored text. In the second case the outer
    // line breaks are dropped but the blank line inside stays, as an empty second box. In the
    // third, six lines become four, the last reading "A4, A5, A6", and they are stored that way.
    const Case cases[] = {
        {"1 High Street", {"1 High Street", "", "", ""}, "1 High Street"},
        {"\r\nFlat 2\r\n\r\nTown End\r\nShire\r\n",
         {"Flat 2", "", "Town End", "Shire"},
         "Flat 2\r\n\r\nTown End\r\nShire"},
        // Lines beyond the fourth go into the fourth box, so none is lost.
        {"Flat 1\r\nA2\r\nA3\r\nA4\r\nA5\r\nA6",
         {"Flat 1", "A2", "A3", "A4, A5, A6"},
         "Flat 1\r\nA2\r\nA3\r\nA4, A5, A6"},
    };
    for (const Case& c : cases) {
        AddressScene scene;
        scene.plan.m_address = c.address;
        scene.plan.m_postCode = "X";
        scene.OpenForm();
        ASSERT_NE(scene.Form(), nullptr);
        // Read before OK, since an accepted form closes.
        const std::vector<std::string> boxes = {scene.BoxText("Address0"), scene.BoxText("Address1"),
                                                scene.BoxText("Address2"), scene.BoxText("Address3")};
        EXPECT_EQ(boxes, c.boxes) << c.address;
        scene.Ok();
        EXPECT_EQ(scene.plan.m_address, c.stored);
        EXPECT_EQ(scene.Form(), nullptr) << "accepted with no country set";
    }
}

TEST(AddressForm, FocusGoesToTheSecondLineAfterAOneLineAddress)
{
    struct Case {
        const char* address;
        const char* focused;
    };
    // Just the one-line address sends the focus to the second box. An empty address and one of two
    // lines both start at the first.
    for (const Case& c :
         {Case{"1 High Street", "Address1"}, Case{"", "Address0"}, Case{"1 High St\r\nUp", "Address0"}}) {
        AddressScene scene;
        scene.plan.m_address = c.address;
        scene.OpenForm();
        ASSERT_NE(scene.Form(), nullptr);
        // Called twice on purpose: the count below has to stay at one, so a repeated call must not
        // take the focus again.
        scene.Form()->m_FocusFirstControl();
        scene.Form()->m_FocusFirstControl();
        for (const char* name : {"Address0", "Address1"}) {
            EXPECT_EQ(scene.Box(name)->record.m_Count("focus"), std::string(name) == c.focused ? 1 : 0)
                << c.address << " " << name;
        }
    }
}

TEST(AddressForm, ReferenceZeroIsShownEmptyAndStoredBack)
{
    AddressScene scene;
    scene.plan.m_address = "1 High Street";
    scene.plan.m_theirReference = "0";
    scene.OpenForm();
    // The stored "0" stands for no reference and is shown as an empty box. Pressing OK with the
    // box still empty has to write "0" back, not an empty text.
    EXPECT_EQ(scene.BoxText("Reference"), "");
    scene.Ok();
    EXPECT_EQ(scene.plan.m_theirReference, "0");
    scene.OpenForm();
    scene.Type("Reference", "REF-9");
    scene.Ok();
    EXPECT_EQ(scene.plan.m_theirReference, "REF-9");
}

TEST(AddressForm, PostcodesAndMessagesByCountry)
{
    struct Case {
        const char* country;
        const char* firstLine;
        const char* postcode;
        const char* stored;
        const char* message; // "" accepted
    };
    // In GB "sw1a1aa" gains a space before its last three characters and keeps its case; in the US
    // the same text is stored unchanged. A long enough first line does not save a bad postcode
    // (NZ, "x"), nor a good postcode a first line of three characters (AU, CA). The wording of the
    // message follows the country.
    const Case cases[] = {
        {"GB", "1 High Street", "sw1a1aa", "sw1a 1aa", ""},
        {"GB", "1 High Street", "NOPE", "NOPE", "Full postcode and first line of address are required."},
        {"AU", "abc", "2000", "2000", "Full postcode and first line of address are required."},
        {"NZ", "1 High Street", "x", "x", "Full postcode and first line of address are required."},
        {"US", "1 High Street", "sw1a1aa", "sw1a1aa", "Zip code and first line of address are required."},
        {"CA", "abc", "K1A 0B1", "K1A 0B1", "Postal code and first line of address are required."},
        // Any postcode passes elsewhere; a first line of four characters
        // passes, one of three does not.
        {"", "abcd", "sw1a1aa", "sw1a1aa", ""},
        {"", "abc", "", "", "First line of address is required."},
        {"FR", "abc", "75001", "75001", "First line of address is required."},
    };
    for (const Case& c : cases) {
        AddressScene scene;
        scene.Country(c.country);
        scene.OpenForm();
        scene.Type("Address0", c.firstLine);
        scene.Type("Postcode", c.postcode);
        scene.Ok();
        // The fields are written to the plan before the check decides, so this holds for the
        // refused cases too.
        EXPECT_EQ(scene.plan.m_postCode, c.stored) << c.country << " " << c.postcode;
        EXPECT_EQ(scene.plan.m_address, c.firstLine) << "kept even when the check fails";
        // An empty message in the table means accepted, which shows as the form having closed.
        if (std::string(c.message).empty()) {
            EXPECT_EQ(scene.Form(), nullptr) << c.country;
        } else {
            ASSERT_NE(scene.Form(), nullptr) << c.country;
            EXPECT_EQ(scene.Form()->m_GetMessage(), c.message);
        }
    }
}

TEST(AddressForm, FollowUpRunsOnceAfterTheFirstSuccessfulOk)
{
    AddressScene scene;
    // With GB set, the missing postcode makes the first OK fail, so the follow-up has to wait for
    // a later one.
    scene.Country("GB");
    auto followUp = std::make_shared<CountingAction>();
    scene.OpenForm(followUp);
    scene.Type("Address0", "1 High Street");
    scene.Ok();
    EXPECT_EQ(followUp->runs, 0) << "no postcode yet";
    ASSERT_NE(scene.Form(), nullptr);
    scene.Type("Postcode", "SW1A 1AA");
    // Two presses before the queued close runs.
    scene.editor.m_RunEvent([&](CurrentCycle& cycle) {
        // Closing is queued, so the form is still open at the second press and its button can be
        // reached. The first press must have used up the follow-up, or it would run twice.
        for (int i = 0; i < 2; ++i)
            scene.Form()->m_enterButton->m_action->RunAction(cycle);
    });
    // Runs the queued close; until then the form still counts as open.
    scene.editor.m_RunScheduledPasses();
    EXPECT_EQ(followUp->runs, 1);
    EXPECT_EQ(scene.DialogCount(), 0u);
}

TEST(AddressForm, AChangedAddressIsOneUndoStep)
{
    AddressScene scene;
    scene.plan.m_address = "1 High Street";
    scene.plan.m_town = "Oldtown";
    // Gives the undo list a starting state with "Oldtown", to which the undo at the end returns.
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "address");
    scene.OpenForm();
    scene.Ok();
    // OK was accepted here, so it is the comparison with the old values that keeps a step from
    // being added, not a failed check.
    EXPECT_NE(scene.undoLabels().back(), "Change address") << "nothing changed, no step";
    scene.OpenForm();
    scene.Type("Town", "Newtown");
    scene.Key(KeyboardState::Escape);
    EXPECT_EQ(scene.plan.m_town, "Oldtown") << "Cancel changes nothing";
    scene.OpenForm();
    scene.Type("Town", "Newtown");
    scene.Ok();
    EXPECT_EQ(scene.plan.m_town, "Newtown");
    EXPECT_EQ(scene.undoLabels().back(), "Change address");
    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    ASSERT_NE(scene.editor.m_GetData(), nullptr);
    // The restored town is read from the editor's current data, not from the scene's plan.
    EXPECT_EQ(scene.editor.m_GetData()->m_town, "Oldtown");
}

// ---- the note-text dialog ------------------------------------------------------------

struct NoteScene : TextDialogsScene {
    NoteScene()
    {
        note = std::make_shared<RoomItemNote>(room, &plan, 0);
        note->m_id = plan.m_TakeItemId();
        note->m_absAnchor = CMPoint(2000, 2000);
        note->m_text = "First";
        // The note has to be in the room's list: the dialog leaves a note alone that it no longer
        // finds there, as the last test shows.
        room->m_items.push_back(note);
        // Saved after the note is added, so the first snapshot already holds "First".
        Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "note");
    }
    void OpenDialog()
    {
        Event([&](CurrentCycle& cycle) {
            cycle.m_GetApp().m_GetDialogServices().m_OpenNoteTextDialog(cycle.m_GetApp(), note);
        });
    }
    UIDlgEditNoteText* Dialog() const { return dynamic_cast<UIDlgEditNoteText*>(Top()); }
    // The scene's own share keeps the note alive after it is taken out of the room, so its text
    // can still be read.
    std::shared_ptr<RoomItemNote> note;
};

TEST(NoteTextDialog, LineBreaksKeptAsOneUndoStep)
{
    NoteScene scene;
    scene.OpenDialog();
    ASSERT_NE(scene.Dialog(), nullptr);
    EXPECT_EQ(scene.Box("EditNote")->m_text, "First");
    EXPECT_TRUE(scene.Dialog()->m_ClosesOnResize());
    scene.Type("EditNote", "Line one\nLine two\n");
    // Ctrl+Enter in a box of several lines reaches the dialog as Enter.
    scene.Key(KeyboardState::Enter);
    // The trailing line break survives too, so the text is stored without trimming.
    EXPECT_EQ(scene.note->m_text, "Line one\nLine two\n");
    EXPECT_EQ(scene.DialogCount(), 0u);
    // One step: the snapshot before it holds the old text, its own the new.
    const auto& entries = scene.editor.m_undo->m_GetEntries();
    // The starting step and the edit. The look two entries back from the end further down relies
    // on this minimum.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.back().m_label, "Edit note");
    // The snapshot is serialized text in which a line break is written as a backslash and an n,
    // hence the doubled backslashes.
    EXPECT_NE(entries.back().m_snapshot->find("Line one\\nLine two\\n"), std::string::npos);
    const std::string before = *std::prev(entries.end(), 2)->m_snapshot;
    // The quotes make this match the whole value "First", not a longer text that starts with it.
    EXPECT_NE(before.find("\"First\""), std::string::npos);
    EXPECT_EQ(before.find("Line one"), std::string::npos);
}

TEST(NoteTextDialog, CancelAndAnUnchangedTextRecordNothing)
{
    NoteScene scene;
    // Counted once, before both attempts, so the final comparison covers the cancelled edit and
    // the unchanged OK together.
    const size_t steps = scene.undoLabels().size();
    scene.OpenDialog();
    scene.Type("EditNote", "Other");
    scene.Click("Cancel");
    EXPECT_EQ(scene.note->m_text, "First");
    EXPECT_EQ(scene.DialogCount(), 0u);
    scene.OpenDialog();
    scene.Click("OK");
    EXPECT_EQ(scene.note->m_text, "First");
    EXPECT_EQ(scene.DialogCount(), 0u);
    EXPECT_EQ(scene.undoLabels().size(), steps);
}

TEST(NoteTextDialog, ANoteDeletedWhileTheDialogIsOpenIsLeftAlone)
{
    NoteScene scene;
    scene.OpenDialog();
    scene.Type("EditNote", "Too late");
    // Takes the note out of the room behind the dialog's back. The dialog stays open with "Too
    // late" in its box.
    scene.room->m_items.erase(std::remove(scene.room->m_items.begin(), scene.room->m_items.end(), scene.note),
                              scene.room->m_items.end());
    scene.Click("OK");
    // OK still closes the dialog, but neither changes the removed note nor records a step.
    EXPECT_EQ(scene.note->m_text, "First");
    EXPECT_EQ(scene.DialogCount(), 0u);
    EXPECT_NE(scene.undoLabels().back(), "Edit note");
}

} // namespace AddressAndNoteDialogsTest
