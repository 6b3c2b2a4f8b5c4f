// The room-name dialogs on the headless editor: which dialog a screen gets,
// the name the box starts with, the small dialog's page links, Enter and Esc,
// a name link's room type with the balcony rule (the floor recalculated only
// when the external flag changes), the classifier in English only, the main
// area's priority, "Leave unnamed", the undo steps, and a queued name whose
// area an undo took away.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/KeyboardState.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "tests/ui/dialogs/TextDialogsScene.h"
#include "ui/dialogs/RoomNameDialogs.h"

namespace RoomNameDialogsTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;
using tarvex_test::TextDialogsScene;

// The opening runs inside an editor event because the dialog service works on the app of the
// running cycle. Nothing is returned: callers read the outcome from the scene, through Top(),
// DialogCount() or Box().
void Open(TextDialogsScene& scene, const std::shared_ptr<CNamedArea>& area)
{
    scene.Event([&](CurrentCycle& cycle) {
        cycle.m_GetApp().m_GetDialogServices().m_OpenRoomNamesDialog(cycle.m_GetApp(), area);
    });
}

// The shown name (the stored name for titles the test factory made on
// reading an undo snapshot).
std::string TitleName(const std::shared_ptr<CNamedArea>& area)
{
    // The placeholder equals none of the names the tests use, so an area without a title fails an
    // equality check with a readable text. An EXPECT_NE on a name, however, also passes when the
    // title is missing.
    if (!area || !area->m_titleItem)
        return "(no title)";
    if (const auto* title = dynamic_cast<const CRoomItemTitleRoom*>(area->m_titleItem.get()))
        return title->m_GetRoomName();
    return area->m_titleItem->m_description;
}

// Flattens the section types in wall order, then section order, so two results are equal only if
// the number of sections, their order and each type agree.
std::vector<int32_t> SectionTypes(const CRoom& room)
{
    std::vector<int32_t> types;
    for (const auto& wall : room.m_walls)
        for (const auto& section : wall->m_sections)
            types.push_back(section->m_wallType);
    return types;
}

TEST(RoomNameDialogs, ScreenChoosesTheDialogAndTheBoxStartsWithTheShownName)
{
    struct Case {
        int32_t height;
        bool cupboard;
        const char* description;
        const char* dialogName;
        const char* boxText;
    };
    // Height 900 expects the large dialog and 600 the first page of the small one. The cupboard
    // row stores "Store" but expects an empty box, so the cupboard flag outweighs the stored
    // description.
    const Case cases[] = {
        {900, false, "Kitchen", "UIDlgRoomNamesLarge", "Kitchen"},
        {600, false, "Kitchen", "UIDlgRoomNamesSmallPage1", "Kitchen"},
        // "(Cupboard)" and "(No_Title)" are stand-ins, not names.
        {900, true, "Store", "UIDlgRoomNamesLarge", ""},
        {900, false, "", "UIDlgRoomNamesLarge", ""},
    };
    for (const Case& c : cases) {
        TextDialogsScene scene(c.height);
        // The flag and the description must be in place before Open, since the box text is checked
        // as the dialog first shows it.
        scene.room->m_isCupboard = c.cupboard ? 1 : 0;
        scene.Area(scene.room)->m_titleItem->m_description = c.description;
        Open(scene, scene.Area(scene.room));
        ASSERT_NE(scene.Top(), nullptr) << c.height;
        EXPECT_EQ(scene.Top()->m_GetName(), c.dialogName);
        ASSERT_NE(scene.Box("RoomName"), nullptr);
        EXPECT_EQ(scene.Box("RoomName")->m_text, c.boxText) << c.description;
        EXPECT_TRUE(scene.Top()->m_ClosesOnResize());
    }
}

// Follows the link from page one to page two and back. Each click puts a new dialog on top, so
// Top() is fetched and cast again after each one, and the earlier pointer is not used any more.
TEST(RoomNameDialogs, SmallDialogPagesLinkToEachOtherAndLoseTheTypedText)
{
    TextDialogsScene scene(600);
    Open(scene, scene.Area(scene.room));
    auto* first = dynamic_cast<UIDlgRoomNamesSmall*>(scene.Top());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_page, 0);
    // ActionOf finds something only for a name on the page shown, so one name present and one
    // absent tell the two pages apart.
    EXPECT_TRUE(scene.ActionOf("Kitchen/Diner")) << "the last name of page one";
    EXPECT_FALSE(scene.ActionOf("Workshop"));
    scene.Type("RoomName", "Larder");
    scene.Click("More >>");
    auto* second = dynamic_cast<UIDlgRoomNamesSmall*>(scene.Top());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_page, 1);
    EXPECT_EQ(scene.DialogCount(), 1u) << "the page replaces the dialog";
    EXPECT_TRUE(scene.ActionOf("Workshop"));
    EXPECT_EQ(second->m_GetTypedText(), "") << "nothing carries over";
    // The fifth column: its four names, five empty rows, then the link.
    auto* list = dynamic_cast<CppUIRowSet*>(second->m_root->m_children.front().get());
    // The casts walk down the layout: the root's first child is a row set, its second row holds
    // the columns, and each column holds a row set of its own. A change in that nesting has to be
    // followed here.
    ASSERT_NE(list, nullptr);
    auto* columns = dynamic_cast<CppUIColumnSet*>(list->m_rows.at(1)->m_children.front().get());
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->m_columns.size(), 5u);
    auto* fifth = dynamic_cast<CppUIRowSet*>(columns->m_columns[4]->m_children.front().get());
    ASSERT_NE(fifth, nullptr);
    ASSERT_EQ(fifth->m_rows.size(), 3u);
    // The five empty rows are a single row of height 150, 30 for each, which is why the column has
    // three rows and not ten.
    EXPECT_EQ(fifth->m_rows[1]->m_height, 150);
    EXPECT_NE(fifth->m_rows[2]->m_FindText("<< Back"), nullptr);
    scene.Click("<< Back");
    auto* again = dynamic_cast<UIDlgRoomNamesSmall*>(scene.Top());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_page, 0);
}

TEST(RoomNameDialogs, EnterAndEscInTheLargeDialogOnly)
{
    {
        TextDialogsScene scene;
        const auto area = scene.Area(scene.room);
        // A type other than the initial 0, so that a typed name resetting it would show.
        area->m_roomType = 45;
        Open(scene, area);
        scene.Type("RoomName", "Scullery");
        scene.Key(KeyboardState::Enter);
        EXPECT_EQ(TitleName(area), "Scullery");
        EXPECT_EQ(area->m_roomType, 45) << "a typed name keeps the room type";
        EXPECT_EQ(scene.DialogCount(), 0u);

        Open(scene, area);
        scene.Type("RoomName", "Pantry");
        scene.Key(KeyboardState::Escape);
        EXPECT_EQ(scene.DialogCount(), 0u);
        EXPECT_EQ(TitleName(area), "Scullery") << "Esc cancels";
    }
    TextDialogsScene small(600);
    const auto area = small.Area(small.room);
    Open(small, area);
    small.Type("RoomName", "Scullery");
    small.Key(KeyboardState::Enter);
    // Both keys are sent before anything is checked. The dialog count shows that neither closed
    // it, and the title that Enter did not apply the text.
    small.Key(KeyboardState::Escape);
    EXPECT_EQ(small.DialogCount(), 1u) << "neither key is bound in the small dialog";
    EXPECT_NE(TitleName(area), "Scullery");
    // The text typed before the two keys is still in the box, so OK applies it without typing
    // again.
    small.Click("OK");
    EXPECT_EQ(TitleName(area), "Scullery");
}

// One scene goes through Balcony, Bathroom and Kitchen, so each step starts from the state the
// last one left. The recalculation count is cumulative: 1 after the room turns external, 2 after
// it turns back, and still 2 when the flag stays 0.
TEST(RoomNameDialogs, BalconyMakesTheRoomExternalAndTheNextNameOrdinary)
{
    TextDialogsScene scene;
    const auto area = scene.Area(scene.room);
    ASSERT_EQ(scene.room->m_isExternal, 0);
    ASSERT_EQ(scene.room->m_squareAreaGroup, 1);
    const size_t sections = SectionTypes(*scene.room).size();
    // Without sections the comparisons below would compare empty lists and prove nothing.
    ASSERT_GT(sections, 0u);

    Open(scene, area);
    scene.Click("Balcony");
    EXPECT_EQ(TitleName(area), "Balcony");
    // The type was 0 before the click too, so the external flag, the area group and the section
    // types are what show that Balcony took effect.
    EXPECT_EQ(area->m_roomType, 0);
    EXPECT_EQ(scene.room->m_isExternal, 1);
    EXPECT_EQ(scene.room->m_squareAreaGroup, 0);
    EXPECT_EQ(SectionTypes(*scene.room), std::vector<int32_t>(sections, 1));
    EXPECT_EQ(scene.meshEditor->recalculations, 1);
    EXPECT_EQ(scene.DialogCount(), 0u);

    Open(scene, area);
    scene.Click("Bathroom");
    EXPECT_EQ(area->m_roomType, 2);
    EXPECT_EQ(scene.room->m_isExternal, 0);
    EXPECT_EQ(scene.room->m_squareAreaGroup, 1);
    EXPECT_EQ(SectionTypes(*scene.room), std::vector<int32_t>(sections, 0));
    EXPECT_EQ(scene.meshEditor->recalculations, 2);

    Open(scene, area);
    scene.Click("Kitchen");
    EXPECT_EQ(area->m_roomType, 45);
    EXPECT_EQ(scene.meshEditor->recalculations, 2) << "a second ordinary name recalculates nothing";
    const std::vector<std::string> labels = scene.undoLabels();
    // Each of the three names leaves its own undo step, including Kitchen, which recalculated
    // nothing.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Changed room newName"), 3);
}

// A typed name never decides whether the room is outside: room type 0 is
// Balcony in the list, but it is also the type of every room never named
// from the list, which OK passes on.
TEST(RoomNameDialogs, ATypedNameLeavesTheRoomInsideOrOutsideAsItWas)
{
    struct Case {
        const char* name;
        const char* listChoice; // chosen before the typed name, or none
        int32_t external;
    };
    // The first two rows both have room type 0 but expect different external flags, so a typed
    // name that decided by the type would fail one of them.
    const Case cases[] = {
        {"a room never named from the list", nullptr, 0},
        {"a balcony chosen from the list", "Balcony", 1},
        {"a bathroom chosen from the list", "Bathroom", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextDialogsScene scene;
        const auto area = scene.Area(scene.room);
        ASSERT_EQ(area->m_roomType, 0) << "a new room's type";
        if (c.listChoice) {
            Open(scene, area);
            scene.Click(c.listChoice);
        }
        // Taken after the list choice and before the typed name, so the checks compare with what
        // the choice left behind. For the balcony that already includes one recalculation.
        const int32_t roomType = area->m_roomType;
        const int32_t group = scene.room->m_squareAreaGroup;
        const std::vector<int32_t> sections = SectionTypes(*scene.room);
        const int recalculations = scene.meshEditor->recalculations;
        ASSERT_EQ(scene.room->m_isExternal, c.external);

        Open(scene, area);
        scene.Type("RoomName", "Study");
        scene.Key(KeyboardState::Enter);
        EXPECT_EQ(TitleName(area), "Study");
        EXPECT_EQ(area->m_roomType, roomType);
        EXPECT_EQ(scene.room->m_isExternal, c.external);
        EXPECT_EQ(scene.room->m_squareAreaGroup, group);
        EXPECT_EQ(SectionTypes(*scene.room), sections);
        EXPECT_EQ(scene.meshEditor->recalculations, recalculations);
    }
}

// The same name is typed under two languages. Language 0 gives area type 7 and habitable 1;
// language 1 gives 14 and -1. Type 14 is also what "Leave unnamed" sets.
TEST(RoomNameDialogs, ClassifierInBritishEnglishOnly)
{
    struct Case {
        int32_t language;
        int32_t areaType;
        int32_t habitable;
    };
    for (const Case& c : {Case{0, 7, 1}, Case{1, 14, -1}}) {
        TextDialogsScene scene;
        scene.editor.m_language = c.language;
        const auto area = scene.Area(scene.room);
        // Differs from 45, the type the list gives Kitchen, so a type taken from the typed text
        // would show.
        area->m_roomType = 3;
        Open(scene, area);
        scene.Type("RoomName", "Kitchen/Diner");
        scene.Key(KeyboardState::Enter);
        EXPECT_EQ(TitleName(area), "Kitchen/Diner");
        EXPECT_EQ(area->m_roomType, 3) << "OK keeps the room type";
        EXPECT_EQ(area->m_areaType, c.areaType) << c.language;
        EXPECT_EQ(scene.room->m_habitable, c.habitable) << c.language;
    }
}

// Runs the setter directly, without a dialog. The second area must be named first: naming the main
// area sets the priority to 0, after which the 5 could no longer show that the second one leaves
// it alone.
TEST(RoomNameDialogs, NamingShowsTheTitleAndTheMainAreaTakesPriority)
{
    TextDialogsScene scene;
    const auto main = scene.Area(scene.room);
    const auto second = scene.room->m_AddNamedArea(&scene.fixture.factory, 14, "");
    scene.Entitle(*second);
    scene.room->m_priority = 5;
    // Starts hidden, so the 1 expected below can only come from the naming.
    second->m_showTitleOnFloorPlan = 0;
    scene.run(std::make_shared<RoomNameSetter>(second, "Store", 80));
    EXPECT_EQ(scene.room->m_priority, 5) << "a second area leaves the room's priority";
    EXPECT_EQ(second->m_showTitleOnFloorPlan, 1);
    scene.run(std::make_shared<RoomNameSetter>(main, "Study", 83));
    EXPECT_EQ(scene.room->m_priority, 0);
}

TEST(RoomNameDialogs, LeaveUnnamedIsOneUndoStep)
{
    TextDialogsScene scene;
    const auto area = scene.Area(scene.room);
    scene.run(std::make_shared<RoomNameSetter>(area, "Kitchen", 45));
    // Pins the newest undo step before the click, so the different label afterwards proves that a
    // step was added.
    ASSERT_EQ(scene.undoLabels().back(), "Changed room newName");
    ASSERT_EQ(area->m_areaType, 7);
    Open(scene, area);
    scene.Click("Leave unnamed");
    EXPECT_EQ(scene.DialogCount(), 0u);
    EXPECT_EQ(area->m_areaType, 14);
    EXPECT_EQ(area->m_showTitleOnFloorPlan, 0);
    EXPECT_EQ(area->m_roomType, 45) << "the room type stays";
    EXPECT_EQ(area->m_titleItem->m_description, "");
    EXPECT_EQ(scene.undoLabels().back(), "Leave room unnamed");

    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    const CQVRData* data = scene.editor.m_GetData();
    ASSERT_TRUE(data && data->m_GetCurrentFloor() && !data->m_GetCurrentFloor()->m_rooms.empty());
    // The area is looked up again in the current data because the undo replaces the model's
    // objects. The local area still points to the old one, which stays unnamed.
    const auto& restored = data->m_GetCurrentFloor()->m_rooms.front()->m_namedAreas.front();
    EXPECT_EQ(TitleName(restored), "Kitchen") << "one undo gives the name back";
    EXPECT_EQ(restored->m_showTitleOnFloorPlan, 1);
    EXPECT_EQ(restored->m_areaType, 7);
}

// Naming the room Kitchen first gives the undo a step to take back. The setter queued by OK then
// still holds the old area, which is no longer part of the plan when the queue runs.
TEST(RoomNameDialogs, AQueuedNameWhoseAreaAnUndoReplacedChangesNothing)
{
    TextDialogsScene scene;
    const auto area = scene.Area(scene.room);
    scene.run(std::make_shared<RoomNameSetter>(area, "Kitchen", 45));
    Open(scene, scene.Area(scene.room));
    scene.Type("RoomName", "Larder");
    scene.editor.m_RunEvent([&](CurrentCycle& cycle) {
        // OK queues the setter; an undo runs before it.
        scene.ActionOf("OK")->RunAction(cycle);
        Undo::m_Undo(scene.editor.m_undo, scene.editor);
    });
    // The queued setter runs here, after the event with the undo has ended.
    scene.editor.m_RunScheduledPasses();
    EXPECT_EQ(scene.DialogCount(), 0u) << "the dialog closes";
    EXPECT_EQ(TitleName(area), "Kitchen") << "the old area is left alone";
    const CQVRData* data = scene.editor.m_GetData();
    ASSERT_TRUE(data && data->m_GetCurrentFloor());
    // Checks the rooms the undo put in place, where the queued name must not have landed either.
    // They are not expected to be called Kitchen, since the undo took that name back.
    for (const auto& each : data->m_GetCurrentFloor()->m_rooms) {
        EXPECT_NE(TitleName(each->m_namedAreas.front()), "Larder");
    }
}

} // namespace RoomNameDialogsTest
