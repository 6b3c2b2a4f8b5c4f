// The rules of a frame's preparation: the current room, panels and dialogs,
// the automatic room's label beside the menu, rooms, items, titles and free
// walls, fine-tune lines, and the energy view's heat-loss labels.

#include "tests/editor/FrameFixture.h"

#include <cmath>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "editor/EnergyViewPreparation.h"
#include "editor/RoomPreparation.h"
#include "mesh/HeatLossRuns.h"
#include "mesh/Mesh.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/FloorHeatLossQueries.h"
#include "model/Measures.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/items/CRoomItemTitle.h"
#include "render/DrawDataInEditor.h"

namespace tarvex_test {
namespace {

using Tarvex::editor::DrawDataForFloorInEditor;
using Tarvex::editor::FineTuneLine;
using Tarvex::editor::HeatLossInfoUserSplit;

using FramePreparation = FrameFixture;

// The cast gives null when the floor's draw data is not the editor's own type, so callers that
// need it should check. The app's frame data is dereferenced without a test and must exist before
// the call.
std::shared_ptr<DrawDataForFloorInEditor> FloorDataOf(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor)
{
    return std::dynamic_pointer_cast<DrawDataForFloorInEditor>(app.m_drawData->m_GetDrawDataForFloor(floor));
}

// Each case overwrites what the previous frame left in the current room. With none set, the frame
// must choose room 0; a room that is already set, first or second, must survive the frame
// untouched.
TEST_F(FramePreparation, AFloorWithRoomsGetsACurrentRoomBeforeAnythingIsPrepared)
{
    OpenTwoRooms();
    struct Case {
        const char* name;
        int current; // -1 none
        int expected;
    };
    const Case cases[] = {{"none", -1, 0}, {"the second", 1, 1}, {"the first", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinel -1 is handled before the cast to size_t, which would otherwise turn it into
        // a huge index for Room.
        if (c.current < 0)
            Floor()->m_currentRoom.reset();
        else
            Floor()->m_currentRoom = Room(static_cast<size_t>(c.current));
        Prepare();
        EXPECT_EQ(Plan().m_GetCurrentRoom(), Room(static_cast<size_t>(c.expected)));
    }
}

TEST_F(FramePreparation, AnExpiredCurrentRoomIsReplacedByTheFirstRoom)
{
    OpenTwoRooms();
    {
        // This room is never added to the floor, and the block ends the only named strong
        // reference to it. After the brace the floor's current room no longer leads to a living
        // room, which differs from a current room that was never set.
        auto gone = std::make_shared<CRoom>(Floor(), nullptr, nullptr, 0);
        Floor()->m_currentRoom = gone;
    }
    Prepare();
    EXPECT_EQ(Plan().m_GetCurrentRoom(), Room(0));
}

// With no plan opened the frame makes no draw data and lays out no items, yet the panels are still
// built. The dialog is built once here, against twice in plan mode, and the item menu goes because
// the services report it as not valid.
TEST_F(FramePreparation, WithoutAPlanOnlyToolbarsDialogsAndTheMenuArePrepared)
{
    services->ui.topToolbar = services->MakePanel("top");
    services->ui.dialogs.push_back(services->MakePanel("start"));
    services->menuValid = false;
    OpenItemMenu(editor);
    Prepare();
    EXPECT_FALSE(editor.m_drawData);
    EXPECT_EQ(services->Count("build top 010"), 1);
    EXPECT_EQ(services->Count("build start 110"), 1);
    EXPECT_FALSE(editor.m_itemMenu);
    EXPECT_TRUE(services->preparedItems.empty());
}

// A dialog is dropped only when a later opaque one contains its whole rectangle. A non-opaque
// dialog neither hides others nor gets hidden, and an empty rectangle counts as not covered. The
// result runs from the topmost dialog down, the reverse of the order in which they were pushed.
TEST_F(FramePreparation, DialogsCoveredByLaterOpaqueOnesAreSkipped)
{
    struct Dialog {
        const char* name;
        CMRect rect;
        bool opaque;
    };
    struct Case {
        const char* name;
        std::vector<Dialog> dialogs;   // the oldest first
        std::vector<std::string> kept; // the topmost first
    };
    const CMRect big(0, 0, 500, 400);
    const CMRect small(100, 100, 200, 200);
    // In the first case small, 100 to 200 both ways, lies inside big, 0 to 500 by 0 to 400, so "a"
    // goes. In the last case "a" reaches x 600 and y 500, beyond big's 500 and 400, so both stay.
    // Equal rectangles count as covered, and the later one wins.
    const Case cases[] = {
        {"inside a later one", {{"a", small, true}, {"b", big, true}}, {"b"}},
        {"around a later one", {{"a", big, true}, {"b", small, true}}, {"b", "a"}},
        {"identical rectangles", {{"a", big, true}, {"b", big, true}}, {"b"}},
        {"a centred message hides nothing", {{"a", small, true}, {"msg", big, false}}, {"msg", "a"}},
        {"a centred message is always kept", {{"msg", small, false}, {"b", big, true}}, {"b", "msg"}},
        {"an empty rectangle is never covered", {{"a", CMRect(), true}, {"b", big, true}}, {"b", "a"}},
        {"partly covered", {{"a", CMRect(400, 300, 600, 500), true}, {"b", big, true}}, {"b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the cases, so panels left from the previous case would cover or be
        // kept beside the new ones.
        services->ui.dialogs.clear();
        for (const Dialog& d : c.dialogs)
            services->ui.dialogs.push_back(services->MakePanel(d.name, d.rect, d.opaque));
        std::vector<std::string> kept;
        for (const auto& dialog : Tarvex::editor::CollectDialogsToPrepare(editor))
            kept.push_back(dialog->m_GetName());
        EXPECT_EQ(kept, c.kept);
    }
}

// The same build line must appear twice for one frame once a plan is open. A change that merges
// the two passes, or adds a third, shows up here.
TEST_F(FramePreparation, PlanModePreparesTheDialogsTwice)
{
    OpenTwoRooms();
    services->ui.dialogs.push_back(services->MakePanel("d"));
    Prepare();
    EXPECT_EQ(services->Count("build d 110"), 2);
}

// Works on the toolbar step alone, without a whole frame. The preparer belongs to the fixture, so
// successive calls within one test use the same one.
struct LinkPanels : FrameFixture {
    Tarvex::editor::FramePreparer prepare;
    void PrepareToolbars(int flag = 0)
    {
        // The step clears this mark when it has run, so it is set again before each call. Without
        // that a second call would skip the toolbars, which one test below uses on purpose by
        // calling the step directly.
        editor.m_layers->m_main.m_subLayers[5].prepare = true;
        Tarvex::editor::PrepareToolbarsAndLinks(prepare, editor, flag);
    }
};

// Both kinds of link panel are asked for, but only the top toolbar exists, so neither may be made.
// The top toolbar is still built, and the layer's mark is cleared although the links were left
// out.
TEST_F(LinkPanels, NoLinkPanelIsMadeWithoutTheBottomToolbar)
{
    services->bottomRightLinks = true;
    services->epcLinksMode = 1;
    services->ui.topToolbar = services->MakePanel("top");
    PrepareToolbars();
    EXPECT_EQ(services->Count("make UIBottomRightLinks"), 0);
    EXPECT_EQ(services->Count("make UIEpcLinks"), 0);
    EXPECT_EQ(services->Count("build top 010"), 1);
    EXPECT_FALSE(editor.m_layers->m_main.m_subLayers[5].prepare);
}

// Two runs make each panel once but build it twice, so the second run must find the panel from the
// first. Passing 1 as the flag shows in the recorded builds, which end in 1 here and in 0 where
// the flag is 0.
TEST_F(LinkPanels, LinkPanelsAreMadeOnceAndKeptUnderTheirKeys)
{
    services->ui.bottomToolbar = services->MakePanel("bottom");
    services->bottomRightLinks = true;
    services->epcLinksMode = 1;
    PrepareToolbars(1);
    PrepareToolbars(1);
    EXPECT_EQ(services->Count("make UIBottomRightLinks"), 1);
    EXPECT_EQ(services->Count("make UIEpcLinks"), 1);
    EXPECT_EQ(services->Count("build UIBottomRightLinks 011"), 2);
    EXPECT_EQ(services->Count("build UIEpcLinks 011"), 2);
    // The panel map and the named members must refer to the same panels: key 3 for the bottom
    // right links and key 4 for the energy links. Replacing one without the other would leave two
    // different panels in use.
    EXPECT_EQ(services->ui.panels.at(3), services->ui.bottomRightLinks);
    EXPECT_EQ(services->ui.panels.at(4), services->ui.energyLinks);
}

// Mode 1 keeps its energy panel between runs, whereas mode 2 makes a new one each time. The entry
// under key 4 must follow the replacement, otherwise the map would still hold the panel of the
// earlier run.
TEST_F(LinkPanels, TheEnergyLinksOfAnotherModeAreReplacedAtEachPreparation)
{
    services->ui.bottomToolbar = services->MakePanel("bottom");
    services->epcLinksMode = 2;
    PrepareToolbars();
    const auto first = services->ui.energyLinks;
    PrepareToolbars();
    EXPECT_EQ(services->Count("make UIEpcLinks"), 2);
    EXPECT_NE(services->ui.energyLinks, first);
    EXPECT_EQ(services->ui.panels.at(4), services->ui.energyLinks);
}

TEST_F(LinkPanels, UnchangedToolbarsAreNotPreparedButTheHintAlwaysIs)
{
    services->ui.topToolbar = services->MakePanel("top");
    services->ui.bottomToolbar = services->MakePanel("bottom");
    services->ui.numberPad = services->MakePanel("pad");
    services->ui.addRoomHint = services->MakePanel("hint");
    PrepareToolbars();
    EXPECT_EQ(services->Count("build pad 010"), 1);
    // This calls the step without setting the layer's mark, which the call before has cleared. The
    // top toolbar therefore stays at one build, while the hint, which does not depend on the mark,
    // reaches two.
    Tarvex::editor::PrepareToolbarsAndLinks(prepare, editor, 0);
    EXPECT_EQ(services->Count("build top 010"), 1);
    EXPECT_EQ(services->Count("build hint 010"), 2);
}

// Puts an offered room and an open item menu into the same frame. The mapping makes plan units and
// pixels equal, so the menu's pixel rectangle, 100 to 200 both ways, can be compared directly with
// label points and outlines given in plan units.
struct AutoRoomLabel : FrameFixture {
    std::shared_ptr<Tarvex::editor::AutoRoom> offer = std::make_shared<Tarvex::editor::AutoRoom>();
    const CMRect menu{100, 100, 200, 200};

    AutoRoomLabel()
    {
        // The rooms come first because the mapping set below belongs to the opened plan.
        OpenTwoRooms();
        // One plan unit per pixel, plan origin at the view's top left.
        CQVRMapping& mapping = Plan().m_mapping;
        mapping.m_scale = 100000;
        mapping.m_planCentre = CMPoint(0, 0);
        mapping.m_deviceOrigin = CMPoint(0, 0);
        editor.m_state->m_menuAutoRoom = offer;
        services->menuRect = menu;
        OpenItemMenu(editor);
    }
    // A square of side 20 about the given centre, with its corners listed in order around it. It
    // is small enough to hold just one of the four places beside the menu, so each case singles
    // out one side.
    static std::vector<CRealPoint> Square(double cx, double cy)
    {
        return {{cx - 10, cy - 10}, {cx + 10, cy - 10}, {cx + 10, cy + 10}, {cx - 10, cy + 10}};
    }
};

// The places lie 30 beyond the menu's edges: 100 - 30 = 70 above or to the left, 200 + 30 = 230
// below or to the right. Square(150, 70) covers 140 to 160 by 60 to 80 and so accepts only the
// place above. When the outline holds none of them, the label keeps its point.
TEST_F(AutoRoomLabel, ALabelUnderTheMenuMovesToTheFirstPlaceBesideItInsideTheOffer)
{
    struct Case {
        const char* name;
        std::vector<CRealPoint> outline;
        CRealPoint expected;
    };
    const CRealPoint start(150, 150);
    const Case cases[] = {
        {"above", Square(150, 70), CRealPoint(150, 70)},   {"below", Square(150, 230), CRealPoint(150, 230)},
        {"right", Square(230, 150), CRealPoint(230, 150)}, {"left", Square(70, 150), CRealPoint(70, 150)},
        {"nowhere beside it", Square(500, 500), start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer->m_outline = c.outline;
        // The frame writes the moved point back into the offer, so each case has to start again
        // from under the menu.
        offer->m_labelPoint = start;
        Prepare();
        EXPECT_DOUBLE_EQ(offer->m_labelPoint.m_x, c.expected.m_x);
        EXPECT_DOUBLE_EQ(offer->m_labelPoint.m_y, c.expected.m_y);
        EXPECT_EQ(services->Count("layout menu") > 0, true);
    }
}

// The menu's rectangle is half open: its left and top edges belong to it, its right and bottom
// edges do not. A label at x 200 or y 200 therefore counts as beside the menu and is not moved.
TEST_F(AutoRoomLabel, ALabelOnTheMenusRightOrBottomEdgeOrOutsideStays)
{
    offer->m_outline = Square(150, 70);
    const CRealPoint points[] = {CRealPoint(200, 150), CRealPoint(150, 200), CRealPoint(250, 150)};
    for (const CRealPoint& point : points) {
        offer->m_labelPoint = point;
        Prepare();
        EXPECT_DOUBLE_EQ(offer->m_labelPoint.m_x, point.m_x);
        EXPECT_DOUBLE_EQ(offer->m_labelPoint.m_y, point.m_y);
    }
    // The top left corner is inside the menu, so this label moves up to y 70. The outline spans
    // only x 140 to 160, so a place straight above the label at x 100 would be refused; the places
    // are taken from the menu's middle, not from the label.
    offer->m_labelPoint = CRealPoint(100, 100);
    Prepare();
    EXPECT_DOUBLE_EQ(offer->m_labelPoint.m_y, 70.0);
}

// The label starts at a point the menu would cover and the place above is free, so only the
// closing of the menu can explain why it stays at y 150. The validity check must come before the
// label is placed.
TEST_F(AutoRoomLabel, AMenuThatIsNoLongerValidIsClosedAndTheLabelLeftAlone)
{
    offer->m_outline = Square(150, 70);
    offer->m_labelPoint = CRealPoint(150, 150);
    services->menuValid = false;
    Prepare();
    EXPECT_FALSE(editor.m_itemMenu);
    EXPECT_DOUBLE_EQ(offer->m_labelPoint.m_y, 150.0);
}

// A title that counts how often its drawing is thrown away.
class CountingTitle : public CRoomItemTitle {
public:
    using CRoomItemTitle::CRoomItemTitle;
    int cleared = 0;
    int32_t m_GetItemType() const override { return 30; }
    // The count is taken before handing on to the base class, so the drawing is still really
    // dropped and the title behaves as usual apart from being counted.
    void m_ClearCachedDrawing() override
    {
        ++cleared;
        CRoomItemTitle::m_ClearCachedDrawing();
    }
};

// The decision goes by the title's centre and its number of lines. A centre 150 beyond the right
// edge is too far for one line but within reach for three, and 250 is too far for three as well. A
// centre on the edge counts as inside. Snapping back drops the cached drawing once and clears the
// moved-by-user mark.
TEST_F(FramePreparation, ATitleMovedOutOfItsRoomSnapsBackUnlessItsLinesReachIt)
{
    OpenTwoRooms();
    const auto room = Room(0);
    // The title positions below are derived from the room's bounds, so these have to be calculated
    // first.
    room->m_CalcBounds();
    const CMRect bounds = room->m_bounds.m_Normalised();
    struct Case {
        const char* name;
        int lines;
        int32_t outside;
        bool snaps;
    };
    const Case cases[] = {
        {"one line, 150 outside", 1, 150, true},    {"three lines, 150 outside", 3, 150, false},
        {"three lines, 250 outside", 3, 250, true}, {"one line, inside", 1, -100, false},
        {"one line, on the edge", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto title = std::make_shared<CountingTitle>(room, &Plan(), 0);
        title->m_movedByUser = 1;
        auto list = std::make_unique<CMetaDraw>(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
        // One text is added per line, 100 apart, because the line count is read from the title's
        // drawing. It has to be in place before the titles are prepared.
        for (int line = 0; line < c.lines; ++line)
            list->m_AddText(list->m_GetTransform(), CMPoint(0, line * 100), "Title", 100, false, false, 0, 0, 0);
        title->m_SetMetaDraw(std::move(list));
        // Centred c.outside to the right of the room.
        const int32_t cx = bounds.m_right + c.outside;
        const int32_t cy = (bounds.m_top + bounds.m_bottom) / 2;
        // The title is 1800 wide, so even with its centre 250 outside, its box reaches 650 back
        // across the room's right edge. An overlap of box and room is therefore not enough to keep
        // it in place.
        title->m_bounds = CMRect(cx - 900, cy - 100, cx + 900, cy + 100);
        // The step finds titles through the room's named areas, so the counting title takes the
        // place of the area's own one.
        room->m_namedAreas.front()->m_titleItem = title;
        auto drawData = std::make_shared<Tarvex::editor::DrawDataInEditor>(Plan());
        const auto roomData = drawData->m_GetDrawDataForFloor(Floor())->m_GetDrawDataForRoom(room);
        Tarvex::editor::PrepareNamedAreaTitles(editor, room, *roomData);
        EXPECT_EQ(title->cleared, c.snaps ? 1 : 0);
        EXPECT_EQ(title->m_movedByUser, c.snaps ? 0 : 1);
        // Whether or not it snapped back, the title is laid out exactly once. The record is
        // emptied afterwards because it is shared by the cases.
        EXPECT_EQ(std::count(services->preparedItems.begin(), services->preparedItems.end(), title->m_id), 1);
        services->preparedItems.clear();
    }
}

// A room marked as extension 4, outside or external contributes nothing to the energy view, while
// a room in the roof still does. The marks are captureless lambdas, which convert to the plain
// function pointer in the table.
TEST_F(FramePreparation, TheEnergyViewPreparesTheItemsOfRoomsThatTakePart)
{
    OpenTwoRooms();
    struct Case {
        const char* name;
        void (*mark)(CRoom&);
        bool prepared;
    };
    const Case cases[] = {
        {"ordinary", [](CRoom&) {}, true},
        {"extension 4", [](CRoom& r) { r.m_extension = 4; }, false},
        {"outside", [](CRoom& r) { r.m_outside = 1; }, false},
        {"external", [](CRoom& r) { r.m_isExternal = 1; }, false},
        {"in the roof", [](CRoom& r) { r.m_isRoomInRoof = 1; }, true},
    };
    const auto room = Room(0);
    ASSERT_GE(room->m_items.size(), 2u);
    // Two items with different plan types show that the filter works per item: the one with type 2
    // is expected and the one with type 1 is not. The comparison is with the complete list, so any
    // further item of the room being prepared would fail it too.
    room->m_items[0]->m_showOnPlanType = 2;
    room->m_items[1]->m_showOnPlanType = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four marks are cleared first because the cases share one room; otherwise "external"
        // would still carry the mark of "outside" and prove nothing by itself.
        room->m_extension = room->m_outside = room->m_isExternal = room->m_isRoomInRoof = 0;
        c.mark(*room);
        services->preparedItems.clear();
        auto drawData = std::make_shared<Tarvex::editor::DrawDataInEditor>(Plan());
        const auto roomData = drawData->m_GetDrawDataForFloor(Floor())->m_GetDrawDataForRoom(room);
        editor.m_PrepareEpcItems(*roomData, room);
        const std::vector<int32_t> expected
            = c.prepared ? std::vector<int32_t>{room->m_items[0]->m_id} : std::vector<int32_t>{};
        EXPECT_EQ(services->preparedItems, expected);
    }
}

// Measuring fills in the width of the texts already in the list. It must not replace the list,
// hidden or not, and for a hidden wall the width must stay unset, so the text's width is above
// zero exactly when the wall is visible.
TEST_F(FramePreparation, AHiddenFreeWallKeepsItsListAndItsTextsUnmeasured)
{
    OpenTwoRooms();
    const auto room = Room(0);
    for (int hidden : {1, 0}) {
        SCOPED_TRACE(hidden);
        auto wall = std::make_shared<CExtraWall>(room);
        wall->m_hidden = hidden;
        wall->m_metaDraw = std::make_shared<CMetaDraw>(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
        wall->m_metaDraw->m_AddText(wall->m_metaDraw->m_GetTransform(), CMPoint(0, 0), "2.40m", 200, false, false, 0, 0,
                                    0);
        // The raw pointer is kept to tell apart a list that was updated in place from a new one
        // with the same content.
        const CMetaDraw* list = wall->m_metaDraw.get();
        editor.m_MeasureExtraWallTexts(*wall, editor.m_GetTextMeasurer(), Plan().m_mapping);
        EXPECT_EQ(wall->m_metaDraw.get(), list);
        const auto* text = dynamic_cast<const CMetaItemText*>(list->m_GetAt(0));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->m_width > 0, hidden == 0);
    }
}

// The wall runs 1000 units along x and starts without a drawing. It is added to the room because
// the step walks the room's own free walls, and afterwards it must own a list with at least two
// entries.
TEST_F(FramePreparation, AFreeWallWithoutAListGetsItsBandAsAPolygon)
{
    OpenTwoRooms();
    const auto room = Room(0);
    auto wall = std::make_shared<CExtraWall>(room);
    wall->m_start = CMPoint(500, 500);
    wall->m_farCorner = CMPoint(1500, 500);
    room->m_extraWalls.push_back(wall);
    editor.m_PrepareExtraWalls(*room, editor.m_GetTextMeasurer());
    ASSERT_TRUE(wall->m_metaDraw);
    EXPECT_GE(wall->m_metaDraw->m_GetCount(), 2u);
}

// Follows a whole frame through to its results: draw data for the floor, one entry for each of the
// two rooms, every item of the first room laid out, and a drawing rectangle that is no longer
// empty. Later steps compare that rectangle with the view.
TEST_F(FramePreparation, ThePlanFloorPreparesEveryRoomsItemsIntoTheFrameData)
{
    OpenTwoRooms();
    Prepare();
    ASSERT_TRUE(editor.m_drawData);
    const auto floorData = FloorDataOf(editor, Floor());
    ASSERT_TRUE(floorData);
    EXPECT_EQ(floorData->m_rooms.size(), 2u);
    for (const auto& item : Room(0)->m_items)
        EXPECT_GE(std::count(services->preparedItems.begin(), services->preparedItems.end(), item->m_id), 1);
    EXPECT_FALSE(Room(0)->m_drawRect.m_IsEmpty());
}

// With no stairs of another floor reaching the current floor, nothing runs
// between the rooms' pass and the current floor's pass that could change an
// item, so each item of the plan floor is laid out once per frame.
TEST_F(FramePreparation, ThePlanFloorPreparesEachItemOncePerFrameWithoutStairsReachingIt)
{
    OpenTwoRooms();
    // This is the condition the single pass rests on. If the fixture's plan ever gained such
    // stairs, the test would stop here instead of reporting a misleading count.
    ASSERT_TRUE(Plan().m_GetStairsReachingFloor(Floor().get()).empty());
    services->preparedItems.clear();
    Prepare();
    size_t items = 0;
    for (int i = 0; i < 2; ++i)
        for (const auto& item : Room(i)->m_items) {
            ++items;
            EXPECT_EQ(std::count(services->preparedItems.begin(), services->preparedItems.end(), item->m_id), 1)
                << "room " << i << ", item " << item->m_id;
        }
    // Rooms without items would let the loop pass without checking anything.
    EXPECT_GT(items, 0u);
}

// Laying an item out asks the services for a recreator only when the item
// has no drawing to keep; an item whose drawing was dropped gets a new one
// through it on the next frame.
TEST_F(FramePreparation, ItemsAskForARecreatorOnlyWhenTheirDrawingIsGone)
{
    OpenTwoRooms();
    Prepare();
    const auto item = Room(0)->m_items.at(0);
    ASSERT_TRUE(item->m_GetMetaDraw());
    // The first frame has given the items their drawings, and the recreators made for that are not
    // of interest. Counting starts from zero so that the second frame shows only what it asks for
    // itself.
    services->recreatorsMade = 0;
    Prepare();
    EXPECT_EQ(services->recreatorsMade, 0);

    item->m_ClearCachedDrawing();
    ASSERT_FALSE(item->m_GetMetaDraw());
    Prepare();
    // Exactly one recreator means that only the item whose drawing was dropped asked for one; the
    // others kept theirs.
    EXPECT_EQ(services->recreatorsMade, 1);
    EXPECT_TRUE(item->m_GetMetaDraw());
}

// Sets up a wall pair for fine tuning across two rooms. The tests call the steps directly on the
// floor's data, which is taken from the editor's current frame data; whoever replaces that frame
// data must fetch the floor's data again.
struct FineTune : FrameFixture {
    std::shared_ptr<CNormalWall> wall;
    std::shared_ptr<CNormalWall> opposite;
    std::shared_ptr<DrawDataForFloorInEditor> floorData;

    FineTune()
    {
        OpenTwoRooms();
        // The first room's right wall faces the second room's left wall.
        wall = Room(0)->m_walls.at(1);
        opposite = Room(1)->m_walls.at(3);
        // The link to the facing wall is what makes a second line appear: the lines are made for
        // the fine-tune wall and for its opposite.
        wall->m_opposite = opposite;
        editor.m_state->m_fineTuneWall = wall;
        Plan().m_mapping.m_scale = 100000;
        editor.m_drawData = std::make_shared<Tarvex::editor::DrawDataInEditor>(Plan());
        floorData = FloorDataOf(editor, Floor());
    }
    // Switch 15 governs the plus and minus buttons only; the lines are made without it.
    void SetSwitch(bool on) { editor.m_featureSwitches[15] = on; }
};

TEST_F(FineTune, TheLinesLieOutsideTheWallPairWithTicksAcrossTheirEnds)
{
    editor.m_AddFineTuneLines(*floorData);
    ASSERT_EQ(floorData->m_fineTuneLines.size(), 2u);
    const double out = wall->m_GetThickness() + 150.0;
    const FineTuneLine& first = floorData->m_fineTuneLines[0];
    const CMPoint start = wall->m_start;
    const CMPoint end = wall->m_GetEndPoint();
    // The line is the wall's line moved out along its normal.
    const double dx = first.line.m_origin.m_x - start.m_x;
    const double dy = first.line.m_origin.m_y - start.m_y;
    EXPECT_NEAR(std::hypot(dx, dy), out, 1e-6);
    EXPECT_NEAR(first.line.m_GetEnd().m_x - end.m_x, dx, 1e-6);
    EXPECT_NEAR(first.line.m_GetEnd().m_y - end.m_y, dy, 1e-6);
    // Each tick runs from 50 beyond the line's end to 50 short of it.
    EXPECT_NEAR(first.startTick.m_Length(), 100.0, 1e-9);
    // A line holds its origin and a direction of full length, so origin plus half the direction is
    // its middle. For the tick that middle must coincide with the end of the line it marks.
    const CRealPoint tickMiddle = first.startTick.m_origin + first.startTick.m_direction * 0.5;
    EXPECT_NEAR(tickMiddle.m_x, first.line.m_origin.m_x, 1e-9);
    EXPECT_NEAR(tickMiddle.m_y, first.line.m_origin.m_y, 1e-9);
    // The tick lies along the same normal as the offset, so the distances simply add up: its outer
    // end is 50 farther from the wall's start than the line is.
    EXPECT_NEAR(std::hypot(first.startTick.m_origin.m_x - start.m_x, first.startTick.m_origin.m_y - start.m_y),
                out + 50.0, 1e-6);
    // The opposite wall's record swaps its ticks.
    const FineTuneLine& second = floorData->m_fineTuneLines[1];
    // Here it is the end tick, not the start tick, that is centred on the line's origin. Code that
    // pairs ticks with line ends has to allow for this on the second record.
    const CRealPoint secondEndMiddle = second.endTick.m_origin + second.endTick.m_direction * 0.5;
    EXPECT_NEAR(secondEndMiddle.m_x, second.line.m_origin.m_x, 1e-9);
    EXPECT_NEAR(secondEndMiddle.m_y, second.line.m_origin.m_y, 1e-9);
    EXPECT_EQ(first.wall.lock(), wall);
    EXPECT_EQ(second.wall.lock(), opposite);
    // The two records see the pair from opposite sides, so the second room of one is the first
    // room of the other.
    EXPECT_EQ(first.secondRoom.lock(), second.firstRoom.lock());
}

// The buttons are 20 by 20 boxes whose top is 15 below the line's middle, with a gap of 10 between
// them: plus from 5 to 25 on the right, minus from 25 to 5 on the left. The lines have to be added
// first, since the boxes are placed on existing records.
TEST_F(FineTune, ButtonsSitBelowTheMiddleAndTheWorkedOnesKeepTheirPlace)
{
    editor.m_AddFineTuneLines(*floorData);
    auto worked = std::make_shared<FineTuneLine>();
    // The line being worked on is recognised by its wall. Its unlikely small boxes must reappear
    // unchanged on the second record, so that the buttons do not move away while they are in use.
    worked->wall = opposite;
    worked->plusButton = {1, 2, 3, 4};
    worked->minusButton = {5, 6, 7, 8};
    editor.m_state->m_fineTune = worked;
    editor.m_PlaceFineTuneButtons(*floorData);
    const FineTuneLine& first = floorData->m_fineTuneLines[0];
    const CRealPoint middle = first.line.m_origin + first.line.m_direction * 0.5;
    const Tarvex::editor::PlanBox plus{middle.m_x + 5, middle.m_y + 15, middle.m_x + 25, middle.m_y + 35};
    const Tarvex::editor::PlanBox minus{middle.m_x - 25, middle.m_y + 15, middle.m_x - 5, middle.m_y + 35};
    EXPECT_EQ(first.plusButton, plus);
    EXPECT_EQ(first.minusButton, minus);
    EXPECT_EQ(floorData->m_fineTuneLines[1].plusButton, worked->plusButton);
    EXPECT_EQ(floorData->m_fineTuneLines[1].minusButton, worked->minusButton);
}

// A running tracker suppresses the lines altogether, even with the switch on. Without a tracker
// both lines are made, and the switch decides whether their button boxes are filled in or stay at
// their default value.
TEST_F(FineTune, TheCurrentFloorAddsThemOnlyWithoutATrackerAndButtonsOnlyWithTheSwitch)
{
    struct Case {
        const char* name;
        bool tracker;
        bool switchOn;
        size_t lines;
        bool buttons;
    };
    const Case cases[] = {
        {"switch on", false, true, 2, true},
        {"switch off", false, false, 2, false},
        {"under a drag", true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSwitch(c.switchOn);
        editor.m_state->m_tracker = c.tracker ? std::make_shared<RecordingTracker>() : nullptr;
        // Fresh frame data for each case, since lines from the previous case would add to the
        // count. The floor's data is fetched again because the old pointer belongs to the replaced
        // frame.
        editor.m_drawData = std::make_shared<Tarvex::editor::DrawDataInEditor>(Plan());
        floorData = FloorDataOf(editor, Floor());
        editor.m_PrepareCurrentFloor(*floorData);
        ASSERT_EQ(floorData->m_fineTuneLines.size(), c.lines);
        for (const FineTuneLine& line : floorData->m_fineTuneLines)
            EXPECT_EQ(line.plusButton != Tarvex::editor::PlanBox{}, c.buttons);
    }
    // The last case leaves a tracker in the editor's state; it is dropped so that the fixture is
    // not torn down in the middle of a drag.
    editor.m_state->m_tracker.reset();
}

struct CurrentFloor : FrameFixture {
    std::shared_ptr<DrawDataForFloorInEditor> floorData;

    CurrentFloor()
    {
        OpenTwoRooms();
        Floor()->m_currentRoom = Room(0);
    }
    // Runs the current floor's step alone on new frame data, so labels do not pile up when a test
    // calls it several times. Values set by hand on rooms and walls beforehand are what the step
    // sees, as no whole frame runs first.
    void PrepareFloor()
    {
        editor.m_drawData = std::make_shared<Tarvex::editor::DrawDataInEditor>(Plan());
        floorData = FloorDataOf(editor, Floor());
        editor.m_PrepareCurrentFloor(*floorData);
    }
};

// The two kinds of label share out the walls: the run labels cover walls of the current room and
// record them, and the wall size labels must leave those walls out. Otherwise a wall would show
// its size twice.
TEST_F(CurrentFloor, TheCurrentRoomsSidesAndTheOtherWallsGetSizeLabels)
{
    PrepareFloor();
    EXPECT_GE(floorData->m_runLabels.size(), 2u);
    EXPECT_FALSE(floorData->m_labelledWalls.empty());
    for (const CWall* wall : floorData->m_labelledWalls)
        EXPECT_EQ(wall->m_GetRoom(), Room(0));
    ASSERT_FALSE(floorData->m_wallSizeLabels.empty());
    for (const auto& label : floorData->m_wallSizeLabels)
        EXPECT_EQ(floorData->m_labelledWalls.count(label.wall.get()), 0u);
}

// The comparison with the view includes the edges. A rectangle whose right side equals the view's
// left side still counts as showing, and one pixel less does not; the same holds for a top equal
// to the view's bottom.
TEST_F(CurrentFloor, OtherRoomsGetTheirTitlesPreparedWhileTheyShowInTheView)
{
    const CMRect client = editor.m_GetClientRect();
    struct Case {
        const char* name;
        CMRect drawRect;
        bool prepared;
    };
    const Case cases[] = {
        {"inside", CMRect(10, 10, 100, 100), true},
        {"touching the left edge", CMRect(client.m_left - 90, 10, client.m_left, 100), true},
        {"touching the bottom edge", CMRect(10, client.m_bottom, 100, client.m_bottom + 50), true},
        {"left of the view", CMRect(client.m_left - 90, 10, client.m_left - 1, 100), false},
        {"below the view", CMRect(10, client.m_bottom + 1, 100, client.m_bottom + 50), false},
    };
    const CRoomItem* title = Room(1)->m_namedAreas.front()->m_titleItem.get();
    ASSERT_TRUE(title);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room(1)->m_drawRect = c.drawRect;
        services->preparedObjects.clear();
        PrepareFloor();
        EXPECT_EQ(std::count(services->preparedObjects.begin(), services->preparedObjects.end(), title) > 0,
                  c.prepared);
    }
}

// An offer needs the moved-too-far mark and a size type other than 2. The wall belongs to the
// second room, so the offer is not limited to the current room.
TEST_F(CurrentFloor, WallsStretchedOutOfScaleAreOfferedForAReset)
{
    struct Case {
        const char* name;
        int32_t movedTooFar;
        int32_t sizeType;
        size_t offers;
    };
    const Case cases[] = {{"stretched", 1, 0, 1}, {"not stretched", 0, 0, 0}, {"size type 2", 1, 2, 0}};
    const auto wall = Room(1)->m_walls.at(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wall->m_movedTooFar = c.movedTooFar;
        wall->m_wallSizeType = c.sizeType;
        PrepareFloor();
        ASSERT_EQ(floorData->m_outOfScaleLabels.size(), c.offers);
        if (c.offers == 0)
            continue;
        const auto& offer = floorData->m_outOfScaleLabels.front();
        EXPECT_FALSE(offer.done);
        EXPECT_EQ(offer.wall.lock(), wall);
        ASSERT_EQ(offer.outline.size(), 4u);
        // Points 0 and 2 are opposite corners of the outline, so these two checks show that it has
        // a real width and height and runs from top left to bottom right.
        EXPECT_GT(offer.outline[2].m_x, offer.outline[0].m_x);
        EXPECT_GT(offer.outline[2].m_y, offer.outline[0].m_y);
    }
}

// The same room is prepared with the switch off and then on, so the bumps found in the second
// round depend on switch 18 alone.
TEST_F(CurrentFloor, BumpsAreOfferedOnlyWithTheirSwitch)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        editor.m_featureSwitches[18] = on;
        PrepareFloor();
        const auto roomData = std::dynamic_pointer_cast<Tarvex::editor::DrawDataForRoomInEditor>(
            floorData->m_GetDrawDataForRoom(Room(0)));
        ASSERT_TRUE(roomData);
        EXPECT_EQ(roomData->m_bumps.empty(), !on);
    }
}

// The size check replaces the usual labels with the main area's own measures. The two ends of the
// width line must differ, because a line whose ends coincide has no direction along which to place
// its labels.
TEST_F(CurrentFloor, ARoomInItsSizeCheckGetsItsMeasuresAndNoOverlays)
{
    Room(0)->m_checkSizesMode = 1;
    PrepareFloor();
    EXPECT_TRUE(floorData->m_runLabels.empty());
    EXPECT_TRUE(floorData->m_wallSizeLabels.empty());
    const auto* measures = Room(0)->m_GetMainArea()->m_mainMeasures.get();
    ASSERT_TRUE(measures);
    ASSERT_TRUE(measures->m_lines.m_width && measures->m_lines.m_width->m_from && measures->m_lines.m_width->m_to);
    EXPECT_NE(measures->m_lines.m_width->m_from->m_measurePoint, measures->m_lines.m_width->m_to->m_measurePoint);
}

// Before the measures are placed for the size check, the area's title is
// placed when its rectangle is still empty: its drawing is made again (the
// frame services' item drawings are empty, so its bounds stay empty here).
// A title that has a rectangle is left as it is.
TEST_F(CurrentFloor, TheSizeCheckPlacesATitleThatHasNoRectangleYet)
{
    Room(0)->m_checkSizesMode = 1;
    CNamedArea* area = Room(0)->m_GetMainArea();
    ASSERT_TRUE(area && area->m_titleItem);
    CRoomItem& title = *area->m_titleItem;
    for (const bool hasRectangle : {false, true}) {
        SCOPED_TRACE(hasRectangle);
        // The drawing is dropped in both rounds, so one that exists after the step must have been
        // made by it. The rectangle is set afterwards and is then the only difference between the
        // rounds.
        title.m_ClearCachedDrawing();
        const CMRect given = hasRectangle ? CMRect(100, 100, 900, 300) : CMRect(0, 0, 0, 0);
        title.m_bounds = given;
        ASSERT_FALSE(title.m_GetMetaDraw());
        PrepareFloor();
        if (hasRectangle) {
            EXPECT_FALSE(title.m_GetMetaDraw());
            EXPECT_EQ(title.m_bounds, given);
        } else {
            EXPECT_TRUE(title.m_GetMetaDraw());
        }
    }
}

TEST_F(CurrentFloor, MeasureLabelsAreInsetTwoPixelsMoreInTheSizeCheck)
{
    // The pointer on the width line's first point: 10 plan units in there,
    // 8 at the other ends, and the size check's 2 pixels at every end.
    Room(0)->m_checkSizesMode = 1;
    CNamedArea* area = Room(0)->m_GetMainArea();
    ASSERT_TRUE(area && area->m_mainMeasures);
    // The lines are read again after the step through this same reference, so the test relies on
    // the step filling in the existing measures and not replacing them.
    const MeasureLinePair& lines = area->m_mainMeasures->m_lines;
    // The hovered point must be known before the step runs, as the label positions are worked out
    // there.
    editor.m_state->m_hoverItem = lines.m_width->m_from;
    // Both distances are converted through the plan's mapping, so the expected values follow
    // whatever scale the plan was opened with. The check below guards against a scale at which two
    // pixels round to zero and the extra inset would go unnoticed.
    const int32_t twoPixels = Plan().m_mapping.m_PixelsToPlan(2);
    const int32_t fiftyPixels = Plan().m_mapping.m_PixelsToPlan(50);
    ASSERT_GT(twoPixels, 0);
    PrepareFloor();
    // The room is square to the axes: each line runs along one, one unit
    // step at a time.
    auto unitOf = [](const CMeasureLine& line) {
        const CMPoint from = line.m_from->m_measurePoint;
        const CMPoint to = line.m_to->m_measurePoint;
        EXPECT_TRUE(from != to && (from.m_x == to.m_x || from.m_y == to.m_y));
        return CMPoint((to.m_x > from.m_x) - (to.m_x < from.m_x), (to.m_y > from.m_y) - (to.m_y < from.m_y));
    };
    const CMPoint widthUnit = unitOf(*lines.m_width);
    const CMPoint lengthUnit = unitOf(*lines.m_length);
    // The lines cross at their middles, so the width line's labels move 50
    // pixels on along the length line, clear of the length line's labels.
    const CMPoint widthShift(lengthUnit.m_x * fiftyPixels, lengthUnit.m_y * fiftyPixels);
    struct Expected {
        const CMeasureLine* line;
        CMPoint unit;
        CMPoint shift;
        int32_t atStart;
    };
    for (const Expected& e : {Expected{lines.m_width.get(), widthUnit, widthShift, twoPixels + 10},
                              Expected{lines.m_length.get(), lengthUnit, CMPoint(), twoPixels + 8}}) {
        const CMPoint from = e.line->m_from->m_measurePoint + e.shift;
        const CMPoint to = e.line->m_to->m_measurePoint + e.shift;
        const int32_t atEnd = twoPixels + 8;
        EXPECT_EQ(e.line->m_from->m_labelPosition,
                  CMPoint(from.m_x + e.unit.m_x * e.atStart, from.m_y + e.unit.m_y * e.atStart));
        EXPECT_EQ(e.line->m_to->m_labelPosition, CMPoint(to.m_x - e.unit.m_x * atEnd, to.m_y - e.unit.m_y * atEnd));
    }
}

// The heat-loss runs the energy view labels, as the floor's information.
class FixedRuns : public Tarvex::FloorHeatLossQueries {
public:
    std::vector<std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo>> runs;
    const std::vector<std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo>>& m_GetRuns() const override { return runs; }
    // The remaining queries answer with empty or zero results, so a label in these tests can only
    // come from the runs.
    LengthsByType m_GetRunLengthsByHeatLossType() const override { return {}; }
    double m_GetAlternativeWallLength() const override { return 0.0; }
    BayLengthsByType m_GetBayLengthsByHeatLossType() const override { return {}; }
    Tarvex::HeatLossRunAt m_FindHeatLossRunAt(const CWall&, int32_t) const override { return {}; }
};

class FixedRunsService : public Tarvex::mesh::MeshService {
public:
    std::vector<std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo>> runs;
    // The arguments are ignored and each call hands out a new object with a copy of the list. The
    // runs themselves are shared, so a test can change its run between frames without telling the
    // service.
    std::unique_ptr<Tarvex::FloorHeatLossQueries> m_MakeFloorHeatLossInfo(CFloor&, const Tarvex::mesh::Mesh*,
                                                                          std::optional<int32_t>) override
    {
        auto info = std::make_unique<FixedRuns>();
        info->runs = runs;
        return info;
    }
};

// Gives the energy view a single known run in place of one calculated from the mesh. The service
// is put into the plan before anything is prepared, as the floor's information is requested
// through it.
struct HeatLossLabels : FrameFixture {
    FixedRunsService runService;
    std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo> run = std::make_shared<Tarvex::mesh::MeshHeatLossInfo>();
    std::shared_ptr<DrawDataForFloorInEditor> floorData;

    HeatLossLabels()
    {
        OpenTwoRooms();
        Plan().m_services.meshService = &runService;
        // The run's first side goes from x 0 to 4000 along y 0, so a position along the run equals
        // its x coordinate. The band is 300 deep on the negative side, and the length set below
        // agrees with these points.
        run->m_points = {{0, 0}, {4000, 0}, {4000, -300}, {0, -300}};
        run->m_heatLossType = 0;
        run->m_length = 4000;
        run->m_edge = Floor()->m_mesh->m_edges.front();
        run->m_sectionStart = 7;
        runService.runs = {run};
        editor.m_drawData = std::make_shared<Tarvex::editor::DrawDataInEditor>(Plan());
        floorData = FloorDataOf(editor, Floor());
    }
    // A split belongs to a run when both the edge and the section start agree. The default of 7
    // matches the run above; any other number makes a split that must be ignored.
    std::shared_ptr<HeatLossInfoUserSplit> Split(double position, int32_t sectionStart = 7)
    {
        auto split = std::make_shared<HeatLossInfoUserSplit>();
        split->m_edge = run->m_edge;
        split->m_sectionStart = sectionStart;
        split->m_position = position;
        return split;
    }
    std::vector<std::string> LengthTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& label : editor.m_drawData->m_heatLossLengthLabels)
            texts.push_back(label.label.text);
        return texts;
    }
};

// The splits at 1500 and 3000 cut the 4000 long run into 1500, 1500 and 1000. The one at 2000
// carries section start 8 and is left out. Each section refers to the split that ends it; the last
// has none, so it takes the split before it and is marked as the last part.
TEST_F(HeatLossLabels, SplitsDivideARunIntoLabelledSections)
{
    editor.m_state->m_heatLossSplits = {Split(1500), Split(2000, 8), Split(3000)};
    editor.m_PrepareEnergyView(*floorData);
    EXPECT_EQ(LengthTexts(), (std::vector<std::string>{"1.50m", "1.50m", "1.00m"}));
    const auto& labels = editor.m_drawData->m_heatLossLengthLabels;
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].split, editor.m_state->m_heatLossSplits[0]);
    EXPECT_EQ(labels[1].split, editor.m_state->m_heatLossSplits[2]);
    EXPECT_EQ(labels[2].split, editor.m_state->m_heatLossSplits[2]);
    EXPECT_EQ(labels[0].lastPart, 0);
    EXPECT_EQ(labels[2].lastPart, 1);
    ASSERT_EQ(editor.m_drawData->m_sectionLines.size(), 2u);
    // The dividing lines start on the run's first side, so their x values are the split positions
    // themselves.
    EXPECT_DOUBLE_EQ(editor.m_drawData->m_sectionLines[0].m_origin.m_x, 1500.0);
    EXPECT_DOUBLE_EQ(editor.m_drawData->m_sectionLines[1].m_origin.m_x, 3000.0);
    EXPECT_TRUE(floorData->m_heatLossInfo);
}

// Lengths are in thousandths of a metre, so 2500 reads 2.50m. Type 5 shows n/a for both length and
// height. A length of 0.4 would read as zero, so it gets no label and its height is dropped with
// it; a height of 0 gives no height label either.
TEST_F(HeatLossLabels, TypeAndLengthDecideTheTextsAndColours)
{
    struct Case {
        const char* name;
        int32_t type;
        double length;
        int32_t height;
        std::vector<std::string> lengthTexts;
        std::vector<std::string> heightTexts;
        int fill;
    };
    const Case cases[] = {
        {"heat loss with a height", 0, 2500, 2400, {"2.50m"}, {"h: 2.40m"}, 0x000080},
        {"party wall", 1, 2500, 0, {"2.50m"}, {}, 0x800000},
        {"alternative", 2, 2500, 0, {"2.50m"}, {}, 0x008000},
        {"heated corridor", 3, 2500, 0, {"2.50m"}, {}, 0x808080},
        {"unheated corridor", 4, 2500, 0, {"2.50m"}, {}, 0xFFFFFF},
        {"glazed", 6, 2500, 0, {"2.50m"}, {}, 0xFFFFFF},
        {"excluded, whatever its length", 5, 2500, 2400, {"n/a"}, {"h: n/a"}, 0x808080},
        {"no length, no label, no height", 0, 0.4, 2400, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run->m_heatLossType = c.type;
        run->m_length = c.length;
        // The outline is rebuilt together with the length, so the geometry and the stated length
        // do not contradict each other.
        run->m_points = {{0, 0}, {c.length, 0}, {c.length, -300}, {0, -300}};
        run->m_wallHeight = c.height;
        editor.m_drawData = std::make_shared<Tarvex::editor::DrawDataInEditor>(Plan());
        floorData = FloorDataOf(editor, Floor());
        editor.m_PrepareEnergyView(*floorData);
        EXPECT_EQ(LengthTexts(), c.lengthTexts);
        std::vector<std::string> heights;
        for (const auto& label : editor.m_drawData->m_heatLossHeightLabels) {
            heights.push_back(label.label.text);
            EXPECT_EQ(label.kind, 1);
            EXPECT_EQ(label.colours.fill, 0x808080);
            EXPECT_LT(label.label.fontSize, editor.m_GetFontSize(0));
        }
        EXPECT_EQ(heights, c.heightTexts);
        // The case without labels has no colour to compare, and front() on an empty list would be
        // undefined.
        if (!c.lengthTexts.empty()) {
            EXPECT_EQ(editor.m_drawData->m_heatLossLengthLabels.front().colours.fill, c.fill);
        }
    }
}

// The height label starts 22 below the top of the length label: 18 for that label's own height and
// 4 for the gap. Both share the same left edge.
TEST_F(HeatLossLabels, TheHeightLabelStandsUnderTheLengthLabel)
{
    run->m_wallHeight = 2400;
    editor.m_PrepareEnergyView(*floorData);
    ASSERT_EQ(editor.m_drawData->m_heatLossHeightLabels.size(), 1u);
    const CMRect length = editor.m_drawData->m_heatLossLengthLabels.front().label.frame;
    const CMRect height = editor.m_drawData->m_heatLossHeightLabels.front().label.frame;
    EXPECT_EQ(height.m_top, length.m_top + 18 + 4);
    EXPECT_EQ(height.m_left, length.m_left);
}

// The box is 44 by 18 and centred on the point, so (320, 240) gives 298 to 342 by 231 to 249. A
// half rounds up: 298.5 becomes 299. Near an edge the whole box shifts and keeps its size: at x 5
// it would start at -17 and is moved to 0, and at y 10 it would start at 1 and is moved to the
// area's top at 40.
TEST(PlaceLabelRect, TheBoxStaysInsideThePlanArea)
{
    CQVRMapping mapping;
    mapping.m_scale = 100000;
    const CMRect area(0, 40, 640, 480);
    struct Case {
        CRealPoint point;
        CMRect expected;
    };
    const Case cases[] = {
        {{320, 240}, CMRect(298, 231, 342, 249)}, {{320.5, 240.5}, CMRect(299, 232, 343, 250)},
        {{5, 240}, CMRect(0, 231, 44, 249)},      {{635, 240}, CMRect(596, 231, 640, 249)},
        {{320, 10}, CMRect(298, 40, 342, 58)},    {{320, 479}, CMRect(298, 462, 342, 480)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tarvex::editor::PlaceLabelRect(mapping, c.point, area), c.expected);
}

} // namespace
} // namespace tarvex_test
