// The description dialogs on the headless editor with the built-in phrase
// book and stand-in text boxes: a door's chooser opened as its menu does,
// phrases pressed and dragged, OK storing the markers and their expansion as
// one undo step, a sub-link closed by OK, a house side bringing the outside
// chooser back, the free-text editor's OK, Cancel and Reset, the layout by
// view height, an item deleted while its chooser is open, and a size label's
// click.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FramePreparation.h"
#include "editor/PlanClickItems.h"
#include "editor/UndoData.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionDialogs.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/descriptions/PhraseBook.h"
#include "editor/items/ItemEditor.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"

namespace DescriptionDialogsTest {

using namespace Tarvex::editor;

// Both hooks are empty because Build must hand m_BuildUI some PrepareToDraw. With this one the
// dialog gets its layout while no floor or element is prepared for drawing.
class NoPreparation : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit&, Tracker&, const std::shared_ptr<DrawDataForFloorInEditor>&) override { }
    void m_PrepareElement(CQVRBaseApp_Edit&, Tracker&) override { }
};

struct DescriptionScene : tarvex_test::ItemsScene {
    DescriptionScene()
    {
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        // The raw pointer is taken before the move, because made is empty once the UI has received
        // it. Type later reaches the text boxes through this pointer.
        factory = made.get();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor.m_SetUiServices(ui);
        descriptions = InstallDescriptions(editor, MakePhraseBook());
        door = std::make_shared<CRoomItemDoorSingle>(room->m_walls.at(0));
        door->m_room = room;
        room->m_items.push_back(door);
        // Saved after the door is in the room, so that undoing a description change leads back to
        // a plan that still holds the door, with its description empty.
        Undo::m_SaveUndo(editor.m_undo, editor, "start");
    }
    // The destructor body runs before the members and the ItemsScene base are destroyed, so the
    // dialogs close while the descriptions, the door and the editor still exist.
    ~DescriptionScene() { ui->m_GetDialogGroup().m_CloseAllDialogs(); }
    DescriptionScene(const DescriptionScene&) = delete;
    DescriptionScene& operator=(const DescriptionScene&) = delete;

    // Gives an empty string when no dialog is open, which is how the tests check that everything
    // has closed.
    std::string Top() const
    {
        const ui::CppUIDialog2* top = ui->m_GetDialogGroup().m_GetTop();
        return top ? top->m_GetName() : std::string();
    }
    CContents& Contents() const { return *descriptions->m_GetContents(); }
    // Opens the item's description as its menu row does and lays the chooser
    // out as a frame would.
    void Open(const std::shared_ptr<CRoomItem>& item)
    {
        run(std::make_shared<ItemEditor::OpenDescription>(item, std::string()));
        Build();
    }
    // Lays out just the topmost dialog and does nothing when none is open. At reads the rectangles
    // of the chooser, so a test has to build it before it clicks or drags a phrase.
    void Build()
    {
        if (auto* top = ui->m_GetDialogGroup().m_GetTop()) {
            NoPreparation prepare;
            top->m_BuildUI(editor, prepare, editor.m_clientRect, editor.m_GetTextMeasurer(), 0, 0, 0, 96);
        }
    }
    // Searches the groups of the current section in order and returns the first phrase whose
    // m_Text matches exactly, so a sub-link has to be named with its dots, as in "Style...".
    // Callers dereference the result at once, so the text must belong to the section showing at
    // that moment.
    CContentsItemBase* Phrase(const std::string& text) const
    {
        for (const auto& group : Contents().m_CurrentSection->m_Groups)
            for (const auto& item : group->m_Items)
                if (item->m_Text == text)
                    return item.get();
        ADD_FAILURE() << "no phrase " << text;
        return nullptr;
    }
    // The phrase's centre in view pixels.
    CMPoint At(const std::string& text) const
    {
        const CContentsItemBase* item = Phrase(text);
        const CMRect& area = Contents().m_Area;
        const CMRect& group = item->m_Group->m_Rect;
        // A phrase's rectangle counts from its group and the group's from the area, so both
        // offsets are added to the phrase's middle. With the area at 100, the group at 5 and a
        // phrase from 10 to 38, x is 100 + 5 + 24 = 129.
        return {area.m_left + group.m_left + (item->m_Rect.m_left + item->m_Rect.m_right) / 2,
                area.m_top + group.m_top + (item->m_Rect.m_top + item->m_Rect.m_bottom) / 2};
    }
    void Click(const std::string& text)
    {
        // The point is worked out once for press and release. Clicking a sub-link changes the
        // current section, and a second lookup could then miss the phrase.
        const CMPoint at = At(text);
        editor.m_PointerPress(at);
        editor.m_PointerRelease(at);
    }
    // Runs the OK event directly instead of clicking a button, so the tests don't depend on where
    // the button is laid out.
    void Ok() { run(std::make_shared<ui::UIDlgDescription::OnOK>(Contents())); }
    // Null when no dialog is open or when the top one is of another type, so it also serves as the
    // check that the free-text editor is showing.
    ui::UIDlgEditDescription* Editor() const
    {
        return dynamic_cast<ui::UIDlgEditDescription*>(ui->m_GetDialogGroup().m_GetTop());
    }
    void Type(const std::string& text)
    {
        tarvex_test::HeadlessCycle cycle(editor, false);
        // Takes the text box the factory made last, so the editor meant to receive the text must
        // be the latest one opened.
        factory->textBoxes.back()->m_Type(cycle, text);
    }

    tarvex_test::StandInFactory* factory = nullptr;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<Descriptions> descriptions;
    std::shared_ptr<CRoomItemDoorSingle> door;
};

TEST(DescriptionDialogs, TheChooserTakesThePortraitLayoutAbove719Pixels)
{
    DescriptionScene scene;
    // No item is opened in this test, so the contents have to be created by hand before Contents()
    // dereferences them.
    scene.descriptions->m_CreateContentsIfMissing(scene.editor);
    const struct {
        int32_t height;
        const char* name;
        int32_t width;
    } cases[] = {{720, "UIDlgDescriptionPortrait", 500}, {719, "UIDlgDescriptionLandscape", 667}};
    for (const auto& c : cases) {
        // The width stays 1024 in both cases, so the height alone decides: 720 gives the portrait
        // chooser and 719 the landscape one.
        scene.editor.m_clientRect = CMRect(0, 0, 1024, c.height);
        const auto chooser = ui::MakeDescriptionChooser(scene.editor, scene.Contents());
        EXPECT_EQ(chooser->m_GetName(), c.name);
    }
}

TEST(DescriptionDialogs, PhrasesPressedAndDraggedAreStoredOnOkAsOneUndoStep)
{
    DescriptionScene scene;
    scene.Open(scene.door);
    ASSERT_EQ(scene.Top(), "UIDlgDescriptionPortrait");
    ASSERT_EQ(scene.Contents().m_CurrentSection->m_Name, "Door");
    EXPECT_EQ(scene.editor.m_state->m_describedItem.lock(), scene.door);

    scene.Click("Flush");
    EXPECT_EQ(scene.Phrase("Flush")->m_Marked, 1);
    // A drag gives every phrase it enters the state of the first.
    scene.editor.m_PointerPress(scene.At("Wooden"));
    scene.editor.m_PointerMove(scene.At("Composite"), true);
    scene.editor.m_PointerMove(scene.At("Aluminium"), true);
    scene.editor.m_PointerRelease(scene.At("Aluminium"));
    for (const char* text : {"Wooden", "Composite", "Aluminium"})
        EXPECT_EQ(scene.Phrase(text)->m_Marked, 1) << text;
    // This phrase was never entered by the pointer, which shows that a drag marks the phrases it
    // passes and not the whole group.
    EXPECT_EQ(scene.Phrase("uPVC")->m_Marked, 0);

    scene.Ok();
    EXPECT_EQ(scene.Top(), "");
    EXPECT_NE(scene.door->m_contentsMarked.find("{Door!Style!"), std::string::npos) << scene.door->m_contentsMarked;
    // The first letter is left out so that the check holds whether the expansion writes "Flush" or
    // "flush".
    EXPECT_NE(scene.door->m_description.find("lush"), std::string::npos) << scene.door->m_description;
    // The door's own markers start the text: no sub-type name in it.
    EXPECT_EQ(scene.door->m_contentsMarked.rfind("{Door!Type!Door}", 0), 0U) << scene.door->m_contentsMarked;
    EXPECT_EQ(scene.door->m_description.find('*'), std::string::npos) << scene.door->m_description;
    EXPECT_EQ(scene.Phrase("Door")->m_Marked, 1);
    const std::vector<std::string> labels = scene.undoLabels();
    // Four phrases were marked by a click and a drag, yet the single OK adds one undo entry.
    // Marking alone adds none.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Change description"), 1);

    // Storing the same choice again changes nothing.
    scene.Open(scene.door);
    scene.Ok();
    const std::vector<std::string> again = scene.undoLabels();
    EXPECT_EQ(std::count(again.begin(), again.end(), "Change description"), 1);

    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    // The item is looked up in the plan again instead of through scene.door, so the checks read
    // what the plan holds after the undo, even if undo puts new objects there.
    const auto& items = scene.plan.m_floors.front()->m_rooms.front()->m_items;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back()->m_description, "");
    EXPECT_EQ(items.back()->m_contentsMarked, "");
}

TEST(DescriptionDialogs, OkInsideASubLinkReturnsToItsParentSection)
{
    DescriptionScene scene;
    scene.Open(scene.door);
    scene.Click("Style...");
    // m_Level counts how deep the sub-links go: 0 is the section opened for the item, and the
    // click on "Style..." raises it to 1. The first OK goes back one level and keeps the dialog
    // open; the second, at level 0, closes it.
    ASSERT_EQ(scene.Contents().m_Level, 1);
    EXPECT_EQ(scene.Contents().m_CurrentSection->m_Name, "Effect");
    scene.Ok();
    EXPECT_EQ(scene.Contents().m_Level, 0);
    EXPECT_EQ(scene.Contents().m_CurrentSection->m_Name, "Door");
    EXPECT_EQ(scene.Top(), "UIDlgDescriptionPortrait");
    scene.Ok();
    EXPECT_EQ(scene.Top(), "");
}

TEST(DescriptionDialogs, AHouseSideBringsTheOutsideChooserBack)
{
    DescriptionScene scene;
    CFloor& floor = *scene.plan.m_floors.front();
    // Four sides give the valid indexes 0 to 3, so 7 further down lies outside the list. Side 0
    // has a hyper number of its own, and it is the one expected to open "FrontOfHouse".
    for (int side = 0; side < 4; ++side) {
        auto area = std::make_shared<CRoom>(scene.plan.m_floors.front(), &floor.m_sides, nullptr, 0);
        auto named = std::make_shared<CNamedArea>(area);
        named->m_hypers.push_back(std::make_shared<CRoomItemHyperRoom>(area, &scene.plan, side == 0 ? 11 : 14));
        area->m_namedAreas.push_back(named);
        floor.m_sides.push_back(area);
    }
    scene.run(std::make_shared<ui::UIDlgDescribeOutside::DescribeOutside>(0));
    scene.Build();
    ASSERT_EQ(scene.Top(), "UIDlgDescriptionPortrait");
    EXPECT_EQ(scene.Contents().m_CurrentSection->m_Name, "FrontOfHouse");
    scene.Ok();
    EXPECT_EQ(scene.Top(), "UIDlgDescribeOutside");
    // A count of one shows that OK closed the chooser and did not leave it beneath the outside
    // dialog.
    EXPECT_EQ(scene.ui->m_GetDialogGroup().m_GetCount(), 1U);

    // Sides that are not there do nothing.
    scene.run(std::make_shared<ui::UIDlgDescribeOutside::DescribeOutside>(7));
    EXPECT_EQ(scene.Top(), "UIDlgDescribeOutside");
}

TEST(DescriptionDialogs, TheFreeTextEditorTypesOverResetsAndCancels)
{
    DescriptionScene scene;
    // Set before the chooser opens, because the editor's initial text is made from the door's
    // state: this value yields "half glazed door".
    scene.door->m_glazed = 2;
    scene.Open(scene.door);
    scene.run(std::make_shared<ui::UIDlgDescription::CustomDescription>());
    ASSERT_TRUE(scene.Editor());
    EXPECT_EQ(scene.Editor()->m_initialText, "half glazed door");

    // Cancel without typing: the chooser comes back.
    scene.run(std::make_shared<ui::UIDlgEditDescription::Cancel>(
        std::static_pointer_cast<ui::UIDlgEditDescription>(scene.ui->m_GetDialogGroup().m_Dialogs.back())));
    EXPECT_EQ(scene.Top(), "UIDlgDescriptionPortrait");

    // OK after typing: the text becomes the typed description.
    scene.run(std::make_shared<ui::UIDlgDescription::CustomDescription>());
    scene.Type("Oak door\nwith brass fittings");
    auto edit = std::static_pointer_cast<ui::UIDlgEditDescription>(scene.ui->m_GetDialogGroup().m_Dialogs.back());
    scene.run(std::make_shared<ui::UIDlgEditDescription::OnOK>(edit));
    EXPECT_EQ(scene.Top(), "");
    EXPECT_EQ(scene.door->m_description, "Oak door\nwith brass fittings");
    EXPECT_EQ(scene.door->m_hasTypedDescription, 1);

    // A typed description opens the editor again; Cancel after typing drops
    // the typing.
    scene.Open(scene.door);
    ASSERT_TRUE(scene.Editor());
    scene.Type("Something else");
    edit = std::static_pointer_cast<ui::UIDlgEditDescription>(scene.ui->m_GetDialogGroup().m_Dialogs.back());
    scene.run(std::make_shared<ui::UIDlgEditDescription::Cancel>(edit));
    // This editor was opened straight from the item, so Cancel closes everything, unlike the first
    // Cancel above, which went back to the chooser it came from.
    EXPECT_EQ(scene.Top(), "");
    EXPECT_EQ(scene.door->m_description, "Oak door\nwith brass fittings");

    // Reset drops the typed description and opens the chooser.
    scene.Open(scene.door);
    edit = std::static_pointer_cast<ui::UIDlgEditDescription>(scene.ui->m_GetDialogGroup().m_Dialogs.back());
    scene.run(std::make_shared<ui::UIDlgEditDescription::Reset>(edit));
    EXPECT_EQ(scene.Top(), "UIDlgDescriptionPortrait");
    EXPECT_EQ(scene.door->m_description, "");
    EXPECT_EQ(scene.door->m_hasTypedDescription, 0);
}

TEST(DescriptionDialogs, TheEditorShowsThePlainItemText)
{
    // In these cases a letter between stars goes together with its stars, tags such as <+b> go,
    // and a line break turns into one blank. Text that comes down to blanks ends up empty, as
    // "\r\n" and " " do.
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"Door*p* to hall.\r\n<+b>LOUNGE<-b>", "Door to hall. LOUNGE"},
        {"\r\n", ""},
        {" ", ""},
        {"Window*w*s", "Windows"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::PlainDescriptionText(c.text), c.plain) << c.text;
}

TEST(DescriptionDialogs, AnItemDeletedWhileItsChooserIsOpenIsLeftAlone)
{
    DescriptionScene scene;
    scene.Open(scene.door);
    scene.Click("Flush");
    std::weak_ptr<CRoomItem> gone = scene.door;
    scene.room->m_items.clear();
    scene.door.reset();
    // Both owners have let go, so this also proves that the open chooser holds no owning reference
    // to its item. OK must then close without storing the marked phrase, and asking for the
    // free-text editor must open nothing.
    ASSERT_TRUE(gone.expired());
    scene.Ok();
    EXPECT_EQ(scene.Top(), "");
    scene.run(std::make_shared<ui::UIDlgDescription::CustomDescription>());
    EXPECT_EQ(scene.Top(), "");
}

TEST(DescriptionDialogs, ASizeLabelsClickOpensItsSection)
{
    DescriptionScene scene;
    // The label is not put into the room. This local pointer keeps it alive until the last check,
    // which locks the editor's reference to the described item.
    auto size = std::make_shared<CRoomItemSize>(scene.room, &scene.plan, 0);
    RoomItemSizeClickItem click(size, CMPoint(0, 0), 40, 18);
    scene.editor.m_RunEvent([&](CurrentCycle& cycle) { click.m_OnClick(cycle, scene.plan.m_mapping, CMPoint()); });
    // Passes scheduled by the click are run before anything is checked. No Build is needed, since
    // the test reads no phrase positions.
    scene.editor.m_RunScheduledPasses();
    EXPECT_EQ(scene.Top(), "UIDlgDescriptionPortrait");
    EXPECT_EQ(scene.Contents().m_CurrentSection->m_Name, "Size");
    EXPECT_EQ(scene.editor.m_state->m_describedItem.lock(), size);
}

} // namespace DescriptionDialogsTest
