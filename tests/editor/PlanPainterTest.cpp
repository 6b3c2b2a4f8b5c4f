// Frames painted through the headless editor on the recording surface: what
// each mode paints and in which order, the layer flags, the click list, the
// saved picture under a drag and the nudge at the end of a frame.

#include "tests/editor/FrameFixture.h"

#include "drawing/CPNGCreator.h"
#include "drawing/CPNGStore.h"
#include "drawing/CQVRPNG.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/ClickItem.h"
#include "editor/PlanPainter.h"
#include "editor/PointerFrameServices.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/DrawDataInEditor.h"
#include "render/ItemPainter.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_test {
namespace {

using PlanPainter = FrameFixture;

// Runs the same frame twice and compares positions in the recorded calls: the picture first, the
// black veil over it, then the caption if no start screen has been shown yet. The second pass
// expects no caption although the first painted one, so the positions have to come from the latest
// frame alone.
TEST_F(PlanPainter, WithoutAPlanTheStartPictureIsVeiledAndCaptionedOnlyBeforeTheFirstStartScreen)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "after a start screen" : "before the first start screen");
        dialogs->shownStartScreen = shown;
        // The frame of the first pass clears the flags it acted on, so they are set again to have
        // the second pass paint in full too.
        MarkAllChanged();
        Frame();
        const int background = IndexOf("startBackground");
        const int veil = IndexOf("fillRectangle colour 0 ");
        const int caption = IndexOf("textInRect Initialising...");
        ASSERT_GE(background, 0);
        // Has to be an ASSERT: the index is cast to size_t just below, and -1 for a missing veil
        // would become a huge subscript. With background at 0 or more, the veil is at 1 or more.
        ASSERT_GT(veil, background);
        EXPECT_NE(surface.calls[static_cast<size_t>(veil)].find("opacity 0.196"), std::string::npos);
        if (shown) {
            EXPECT_EQ(caption, -1);
        } else {
            EXPECT_GT(caption, veil);
        }
    }
}

TEST_F(PlanPainter, WithoutAPlanAnOpenDialogShowsOnlyTheUiLayers)
{
    // One open dialog is the only difference from the test above; it is enough to keep both the
    // start picture and the caption away.
    services->ui.dialogs.push_back(services->MakePanel("start screen"));
    Frame();
    EXPECT_EQ(IndexOf("startBackground"), -1);
    EXPECT_EQ(IndexOf("textInRect Initialising..."), -1);
    EXPECT_GE(IndexOf("panel start screen"), 0);
}

TEST_F(PlanPainter, EachModePaintsItsOwnFrameInOrder)
{
    struct Case {
        const char* name;
        bool compass;
        bool energy;
        bool quickDraw;
        bool smallScreen;
        bool roomCreator;
        // Steps that must turn up in this sequence. Calls between them are allowed, so a mode may
        // paint more than its row lists.
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"compass", true, false, false, false, false, {"panel top", "panel dialog"}},
        {"energy view", false, true, false, false, false, {"panel dialog"}},
        {"QuickDraw", false, false, true, false, false, {"quickDraw", "panel top", "panel dialog"}},
        {"QuickDraw on a small screen", false, false, true, true, false, {"panel top", "quickDraw", "panel pad"}},
        {"room creator", false, false, false, false, true, {"roomCreator", "panel dialog"}},
        {"plan", false, false, false, false, false, {"panel top", "panel dialog"}},
    };
    OpenTwoRooms();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New services for each case, since the panels and dialogs pushed onto the old object
        // would otherwise still be there. The one object fills six roles in the editor and has to
        // be handed to each setter again, or that role would go on using the object of the case
        // before.
        services = std::make_shared<RecordingFrameServices>();
        editor.m_SetFrameServices(services);
        editor.m_SetUiServices(services);
        editor.m_SetToolbarServices(services);
        editor.m_SetRoomToolServices(services);
        editor.m_SetItemEditorServices(services);
        editor.m_SetItemMenuServices(services);
        // The mode switches are written on every pass, false ones included, so that the mode of
        // the case before ends here.
        editor.m_state->m_editingCompass = c.compass;
        editor.energyView = c.energy;
        editor.quickDrawRunning = c.quickDraw;
        editor.roomCreatorRunning = c.roomCreator;
        editor.m_clientRect = c.smallScreen ? CMRect(0, 0, 400, 300) : CMRect(0, 0, 1280, 900);
        services->ui.topToolbar = services->MakePanel("top");
        services->ui.numberPad = services->MakePanel("pad");
        // Leaving the dialog out on the small screen is what lets QuickDraw's number pad appear
        // there; the wide QuickDraw case has a dialog and expects no pad.
        if (!c.smallScreen)
            services->ui.dialogs.push_back(services->MakePanel("dialog"));
        MarkAllChanged();
        Frame();
        // Starts at -1, the same answer IndexOf gives for a missing call, so a missing first step
        // fails as well: -1 is not greater than -1. For positions 3 and 9 the checks are 3 > -1
        // and 9 > 3.
        int previous = -1;
        for (const std::string& step : c.order) {
            const int at = IndexOf(step);
            EXPECT_GT(at, previous) << step;
            previous = at;
        }
        EXPECT_EQ(IndexOf("startBackground"), -1);
        // The number pad of QuickDraw shows only while no dialog is open.
        if (c.quickDraw) {
            EXPECT_EQ(IndexOf("panel pad") >= 0, c.smallScreen);
        }
    }
}

TEST_F(PlanPainter, AFrameClearsTheFlagsItActedOn)
{
    OpenTwoRooms();
    MarkAllChanged();
    Frame();
    // The three flags of a sublayer ask for different work: prepare for new draw data, repaint for
    // painting, clickList for new click targets. One frame with all of them set must leave none
    // behind, or the next frame would repeat the work.
    for (const auto& sub : editor.m_layers->m_main.m_subLayers) {
        EXPECT_FALSE(sub.prepare);
        EXPECT_FALSE(sub.repaint);
        EXPECT_FALSE(sub.clickList);
    }
    EXPECT_FALSE(editor.m_layers->m_overlay.m_IsChanged1());
    EXPECT_FALSE(editor.m_layers->m_overlay.m_IsChanged2());
}

TEST_F(PlanPainter, TheDrawDataIsMadeAnewOnlyWhenAFirstFlagAsks)
{
    OpenTwoRooms();
    MarkAllChanged();
    Frame();
    // This shared pointer keeps the first draw data alive, so a new object cannot land at the same
    // address and the pointer comparisons below are reliable.
    const auto first = editor.m_drawData;
    ASSERT_TRUE(first);
    Frame();
    EXPECT_EQ(editor.m_drawData, first);
    // The overlay's flag alone is enough; no sublayer of the main layer is marked here.
    editor.m_layers->m_overlay.m_prepare = true;
    Frame();
    EXPECT_NE(editor.m_drawData, first);
    ASSERT_TRUE(editor.m_drawData);
    EXPECT_EQ(editor.m_drawData->m_floors.size(), 1u);
}

// A target that stays until the list is rebuilt.
class MarkerItem : public Tarvex::editor::ClickItem {
public:
    // Never reports a hit and has an empty rectangle, so it can sit in the list as a mere token
    // whose presence shows in the item count.
    MarkerItem() : ClickItem(nullptr, -1) { }
    bool m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping&, const CMPoint&) const override
    {
        return false;
    }
    bool m_HitTest(const CQVRMapping&, const CMPoint&, const CMPoint&) const override { return false; }
    CMRect m_GetRect(const CQVRMapping&) const override { return CMRect(); }
};

TEST_F(PlanPainter, TheClickListIsRebuiltOnlyWhenAThirdFlagIsSet)
{
    OpenTwoRooms();
    MarkAllChanged();
    Frame();
    auto& list = editor.m_GetClickList();
    list.m_AddItem(std::make_unique<MarkerItem>());
    // Counted with the marker in place. A rebuild makes the plan's own targets again but not the
    // marker, so 13 items here would become 12, while an untouched list stays at 13.
    const size_t withMarker = list.m_GetItems().size();
    Frame();
    EXPECT_EQ(list.m_GetItems().size(), withMarker);
    // A single sublayer's flag has to be enough to rebuild the whole list.
    editor.m_layers->m_main.m_subLayers[3].clickList = true;
    Frame();
    EXPECT_EQ(list.m_GetItems().size(), withMarker - 1);
    EXPECT_FALSE(editor.m_layers->m_main.m_IsChanged3());
}

// Frames painted while a tracker is set. The fixture shares the tracker with the editor, so a test
// can read its counters after each frame.
struct DragFrames : FrameFixture {
    std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();

    // Paints one complete frame before the tracker is set. That uses up the flags from opening the
    // plan, and the tracker's counters start with the first frame of the drag.
    void StartDrag()
    {
        OpenTwoRooms();
        MarkAllChanged();
        Frame();
        editor.m_SetTracker(tracker);
    }
};

TEST_F(DragFrames, TheMainLayerIsSavedWhenRepaintedAndRestoredAfterwards)
{
    StartDrag();
    // Marks one part of the main layer, so the picture beneath the drag has to be painted and
    // saved in this frame.
    editor.m_layers->m_main.m_subLayers[2].repaint = true;
    Frame();
    EXPECT_EQ(tracker->extras, 1);
    const int extras = IndexOf("trackerExtras");
    const int save = IndexOf("saveScreen");
    const int overlay = IndexOf("trackerOverlay");
    // The screen is saved after the extras and before the overlay. The saved picture therefore
    // holds the extras but nothing of the overlay, which changes with each movement and is painted
    // on top. A missing save gives -1 and fails here.
    EXPECT_LT(extras, save);
    EXPECT_LT(save, overlay);
    EXPECT_EQ(IndexOf("restoreScreen"), -1);
    ASSERT_TRUE(editor.m_state->m_trackerDrawing);

    // The next movement changes only the overlay.
    editor.m_layers->m_overlay.m_repaint = true;
    Frame();
    // Still 1: the counter runs on over the frames, so the extras came back with the saved picture
    // and were not painted again.
    EXPECT_EQ(tracker->extras, 1);
    EXPECT_EQ(IndexOf("createScreenSave"), -1);
    EXPECT_LT(IndexOf("restoreScreen"), IndexOf("trackerOverlay"));
    // The comparison above would also pass without any restore, as -1 is below every position;
    // this line makes sure that there was one.
    EXPECT_GE(IndexOf("restoreScreen"), 0);
}

TEST_F(DragFrames, OnOtherDevicesTheWholeMainLayerIsRepaintedEachFrame)
{
    // Set before StartDrag, so that the first frame already runs as this kind of device.
    editor.m_deviceKind = 3;
    StartDrag();
    Frame();
    Frame();
    // The test sets no flag for either frame, yet the extras are painted in both. The screen is
    // still saved, but the saved picture is not used in place of painting.
    EXPECT_EQ(tracker->extras, 2);
    EXPECT_EQ(IndexOf("restoreScreen"), -1);
    EXPECT_GE(IndexOf("saveScreen"), 0);
}

TEST_F(DragFrames, ThePlanIsNotPreparedAgainWhileThePictureIsHeld)
{
    StartDrag();
    Frame();
    ASSERT_TRUE(editor.m_state->m_trackerDrawing);
    EXPECT_EQ(tracker->prepared, 1);
    // The list of prepared items grows from frame to frame, so its size is kept here to tell
    // whether a later frame prepared more of the plan.
    const size_t itemsPrepared = services->preparedItems.size();
    // Asks for preparation during the drag: the tracker prepares again, from 1 to 2, while the
    // plan's items stay as they are because the held picture already shows them.
    editor.m_layers->m_overlay.m_prepare = true;
    Frame();
    EXPECT_EQ(tracker->prepared, 2);
    EXPECT_EQ(services->preparedItems.size(), itemsPrepared);
    // Once the drag ends the plan is prepared again.
    editor.m_ClearTracker();
    // No flag is set by hand here; the end of the drag alone must bring the plan's items back into
    // preparation and let go of the held picture.
    Frame();
    EXPECT_GT(services->preparedItems.size(), itemsPrepared);
    EXPECT_FALSE(editor.m_state->m_trackerDrawing);
}

TEST_F(DragFrames, TheDraggedItemIsLeftOutOfTheFrame)
{
    StartDrag();
    const auto item = Room(0)->m_items.front();
    tracker->tracked = item;
    editor.m_layers->m_overlay.m_prepare = true;
    // While a picture is held the plan is not prepared, and an item left out could not be told
    // from one never looked at. Dropping the picture makes this frame go through the plan's items.
    editor.m_state->m_trackerDrawing.reset();
    // StartDrag painted its frame before the tracker was set, so the item was prepared like the
    // others then; those entries have to go before counting.
    services->preparedItems.clear();
    Frame();
    EXPECT_EQ(std::count(services->preparedItems.begin(), services->preparedItems.end(), item->m_id), 0);
    // Keeps the zero above from passing on an empty list: the other items must have been prepared.
    EXPECT_GT(services->preparedItems.size(), 0u);
}

TEST_F(PlanPainter, AFrameNudgesTheEditorWhileActionsWait)
{
    OpenTwoRooms();
    Frame();
    const int before = editor.m_wakeUps.load();
    editor.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::InvalidateAction>());
    // Read after queueing, since queueing may wake the editor itself; the rise checked below can
    // then come only from the frame.
    const int queued = editor.m_wakeUps.load();
    Frame();
    EXPECT_GT(editor.m_wakeUps.load(), queued);
    EXPECT_GE(queued, before);
}

TEST_F(PlanPainter, TheItemMenuIsDrawnUnlessTheTopDialogHidesIt)
{
    OpenTwoRooms();
    OpenItemMenu(editor);
    Frame();
    EXPECT_GE(IndexOf("itemMenu"), 0);
    // The dialog is the only change between the two frames; the test does not close the menu.
    services->ui.dialogs.push_back(services->MakePanel("dialog"));
    Frame();
    EXPECT_EQ(IndexOf("itemMenu"), -1);
}

TEST_F(PlanPainter, TheFloorViewPaintsItsLayersInOrder)
{
    OpenTwoRooms();
    services->ui.topToolbar = services->MakePanel("top");
    MarkAllChanged();
    Frame();
    // These are found by their recorded text, colours as decimal numbers: 13158600 is 0xC8C8C8, a
    // grey, and 16777215 is 0xFFFFFF, white. A changed colour, grid line or wall size in the
    // fixture plan needs its entry changed here.
    const std::vector<std::string> order = {
        "fillRectangle colour 13158600", // the view's background
        "line (0,0)-(0,480)",            // the grid
        "fillPolygon 4 colour 16777215", // the faces
        "textInRect 3.00m",              // the other room's wall sizes
        "fillRectangle colour 11358505", // the current room's side labels
        "panel top",                     // the UI layers
    };
    int previous = -1;
    for (const std::string& step : order) {
        const int at = IndexOf(step);
        EXPECT_GT(at, previous) << step;
        previous = at;
    }
}

// The floor coverings' images, as a loader hands them out.
struct TextureLoader : CPNGCreator {
    // Makes an image object from the name alone, without reading a file, so the floor coverings
    // have something to be painted with.
    std::unique_ptr<CQVRPNG> m_CreatePNG(const std::string& name) override { return std::make_unique<CQVRPNG>(name); }
};
struct TextureStore : CPNGStore {
    CQVRPNG* m_LoadImage(const std::string&) override { return nullptr; }
};

TEST_F(PlanPainter, FloorsShowTheirCoveringsOnlyWhileTheFlooringPageIsOpen)
{
    OpenTwoRooms();
    TextureStore store;
    TextureLoader loader;
    // Both links are plain pointers to locals of this test: the store refers to the loader and the
    // surface to the store.
    store.m_loader = &loader;
    surface.m_imageStore = &store;
    for (const bool open : {false, true}) {
        editor.m_state->m_3dFlooringOpen = open;
        MarkAllChanged();
        Frame();
        EXPECT_EQ(IndexOf("textured") >= 0, open) << open;
    }
    // The surface belongs to the fixture and outlives this function, so it must let go of the
    // local store before that is destroyed.
    surface.m_imageStore = nullptr;
}

// Counts the items painted through it.
class CountingItemPainter : public Tarvex::ItemPainter {
public:
    // Notes the item's id and paints nothing; a null item is skipped instead of being
    // dereferenced.
    void m_DrawItem(Tarvex::Drawing& /*drawing*/, const std::shared_ptr<CRoomItem>& item, bool /*energy*/) override
    {
        if (item)
            painted.push_back(item->m_id);
    }
    std::vector<int32_t> painted;
};

TEST_F(PlanPainter, TheFloorsItemsArePaintedThroughTheEditorsItemPainter)
{
    OpenTwoRooms();
    auto painter = std::make_shared<CountingItemPainter>();
    editor.m_itemPainter = painter;
    MarkAllChanged();
    Frame();
    const auto& items = Room(0)->m_items;
    ASSERT_FALSE(items.empty());
    // Exactly one: an item left out gives 0 and an item painted twice in the frame gives 2, and
    // both fail.
    for (const auto& item : items)
        EXPECT_EQ(std::count(painter->painted.begin(), painter->painted.end(), item->m_id), 1) << item->m_id;
}

TEST_F(PlanPainter, TheNeighbourTowardTheMainFloorShowsItsFootprint)
{
    OpenTwoRooms();
    const auto ground = Floor();
    // The ground floor gets a neighbour on either side. The two new floors are given no rooms, so
    // a footprint in these frames is that of the ground floor.
    const auto upper = Plan().m_AddFloor(1);
    const auto lower = Plan().m_AddFloor(0);
    const std::string footprint = "fillPolygonWithHoles colour 12500670";
    struct Case {
        const char* name;
        std::shared_ptr<CFloor> main;
        std::shared_ptr<CFloor> current;
        bool shows;
    };
    const Case cases[] = {
        {"above the main floor", ground, upper, true},
        {"below the main floor", ground, lower, true},
        {"on the main floor", ground, ground, false},
        {"no floor marked main, the next floor", nullptr, lower, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks the one floor that equals c.main and unmarks the rest. With a null c.main no floor
        // matches, which gives the case without a main floor.
        for (const auto& floor : Plan().m_floors)
            floor->m_isMainFloor = floor == c.main;
        Plan().m_currentFloor = c.current;
        MarkAllChanged();
        Frame();
        EXPECT_EQ(IndexOf(footprint) >= 0, c.shows);
    }
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace {

TEST_F(PlanPainter, TheFloorViewHasItsSizeCheckAndWallDragVariants)
{
    OpenTwoRooms();
    const std::string sideLabels = "fillRectangle colour 11358505";
    // The mesh's vertex markers come with the ordinary view only.
    const std::string vertexMarks = "fillEllipse";
    struct Case {
        const char* name;
        bool sizeCheck;
        bool wallDrag;
        bool labels;
        bool marks;
    };
    // The ordinary row proves that both texts do appear in a normal frame; without it, their
    // absence in the other two rows would show nothing.
    const Case cases[] = {
        {"ordinary", false, false, true, true},
        {"size check", true, false, false, false},
        {"wall drag", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are written for each case, so the size check of the second case is off
        // again when the third sets a dragged wall.
        Room(0)->m_checkSizesMode = c.sizeCheck ? 1 : 0;
        services->draggedWall = c.wallDrag ? Room(0)->m_walls.front() : nullptr;
        MarkAllChanged();
        Frame();
        EXPECT_EQ(IndexOf(sideLabels) >= 0, c.labels);
        EXPECT_EQ(IndexOf(vertexMarks) >= 0, c.marks);
        // Every variant paints the rooms' outlines or fills.
        EXPECT_GT(surface.m_Count("fillPolygon"), 0);
    }
}

TEST_F(DragFrames, ThePlanBeneathTheDragIsTheFloorWithoutItsMarks)
{
    StartDrag();
    editor.m_layers->m_main.m_subLayers[2].repaint = true;
    Frame();
    const int extras = IndexOf("trackerExtras");
    // The white faces are painted after the tracker's extras, so the floor is there beneath the
    // drag; the two checks below then find neither side labels nor any text.
    EXPECT_GT(IndexOf("fillPolygon 4 colour 16777215"), extras);
    EXPECT_EQ(IndexOf("fillRectangle colour 11358505"), -1);
    EXPECT_EQ(IndexOf("textInRect"), -1);
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace {

// A target standing for one object.
class TargetFor : public Tarvex::editor::ClickItem {
public:
    // Keeps a plain pointer and does not own the object, which has to outlive the target.
    explicit TargetFor(const CQVRObject* object) : ClickItem(nullptr, -1), m_object(object) { }
    bool m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping&, const CMPoint&) const override
    {
        return false;
    }
    bool m_HitTest(const CQVRMapping&, const CMPoint&, const CMPoint&) const override { return false; }
    CMRect m_GetRect(const CQVRMapping&) const override { return CMRect(); }
    // Compares addresses, so only the very same object matches. The hit tests above refuse
    // everything, which leaves this answer as the target's one use.
    bool m_IsForObject(const CQVRObject* object) const override { return object == m_object; }

private:
    const CQVRObject* m_object;
};

TEST_F(PlanPainter, TheCurrentRoomsMeasuresShowWhileItsTitleIsHoveredForThem)
{
    OpenTwoRooms();
    Floor()->m_currentRoom = Room(0);
    const CRoomItem* title = Room(0)->m_namedAreas.front()->m_titleItem.get();
    // Counts solid lines in colour 8421504, which is 0x808080. Other parts of the frame may draw
    // such lines too, so the number means something only beside a baseline.
    auto greyLines = [this] {
        int count = 0;
        for (const auto& call : surface.calls)
            if (call.rfind("line ", 0) == 0 && call.find("colour 8421504 dash 0") != std::string::npos)
                ++count;
        return count;
    };
    struct Case {
        const char* name;
        int32_t hoverPart;
        bool target;
        bool shown;
    };
    const Case cases[] = {
        {"another hover kind", 10, true, false},
        {"no target for the title", 11, false, false},
        {"hovered for the measures", 11, true, true},
    };
    // Stays at -1 until a case without measures has been painted, so such a case has to come first
    // in the table. If that frame has 40 grey lines, the second case must also have 40 and the
    // third 42.
    int baseline = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkAllChanged();
        // MarkAllChanged also asks for a new click list, and a rebuild during the frame would
        // replace the list made by hand below. Clearing just this flag keeps the repaint and the
        // list.
        for (auto& sub : editor.m_layers->m_main.m_subLayers)
            sub.clickList = false;
        editor.m_GetClickList().m_Clear();
        if (c.target)
            editor.m_GetClickList().m_AddItem(std::make_unique<TargetFor>(title));
        editor.m_state->m_hoverPart = c.hoverPart;
        Frame();
        if (baseline < 0 && !c.shown)
            baseline = greyLines();
        // The two measures' lines come on top of the other grey lines.
        EXPECT_EQ(greyLines(), baseline + (c.shown ? 2 : 0));
    }
}

// The pointer's frame services give the painter the wall under the pointer:
// hovering the mesh edge of the current room's slanted wall shows the two
// angles that wall makes with the nearer axis; a straight wall, a wall of
// another room and the hover kinds of the size labels show none.
TEST_F(PlanPainter, TheHoveredSlantedWallOfTheCurrentRoomShowsItsAngles)
{
    FakePlan made;
    auto floor = made.plan->m_AddFloor(0);
    // The wall from (4000, 2000) to (0, 4000) is slanted: 26.6 and 63.4 degrees.
    made.addRoom(*floor, {CMPoint(0, 0), CMPoint(4000, 0), CMPoint(4000, 2000), CMPoint(0, 4000)});
    made.addRectangle(*floor, 4100, 0, 3000, 3000);
    // The editor reads the plan from JSON and so has its own objects. Rooms, walls and edges are
    // taken from the editor's floor below, not from the plan made here.
    ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), made.plan->m_SaveDataToJson()));
    editor.m_AfterInitialLoad();
    // The hovered things are mesh edges, so the floor needs a mesh built from its walls, which the
    // ASSERT below confirms.
    UseRealMeshes();
    editor.m_SetFrameServices(std::make_shared<Tarvex::editor::PointerFrameServices>());
    ASSERT_TRUE(Floor()->m_mesh);

    // The mesh edge whose wall runs along the given vector in the room.
    auto edgeOf = [this](size_t room, const CMPoint& vector) -> std::shared_ptr<Tarvex::mesh::MeshEdge> {
        // Skips empty entries and edges whose wall is gone. The vector has a direction, end minus
        // start: the wall from (4000, 2000) to (0, 4000) is (-4000, 2000), and (4000, -2000) would
        // find nothing. No match gives null, which the ASSERT after the three lookups catches.
        for (const auto& edge : Floor()->m_mesh->m_edges)
            if (const auto wall = edge ? edge->m_wall.lock() : nullptr)
                if (wall->m_GetRoom() == Room(room) && wall->m_vector == vector)
                    return edge;
        return nullptr;
    };
    const auto slanted = edgeOf(0, CMPoint(-4000, 2000));
    const auto straight = edgeOf(0, CMPoint(4000, 0));
    const auto otherRoom = edgeOf(1, CMPoint(3000, 0));
    ASSERT_TRUE(slanted && straight && otherRoom);

    struct Case {
        const char* name;
        std::shared_ptr<Tarvex::mesh::MeshEdge> hovered;
        int32_t hoverPart;
        bool shown;
    };
    // The slanted wall comes up with three hover parts, and only -1 shows the angles; the last two
    // rows keep -1 and change the wall, so each condition fails by itself.
    const Case cases[] = {
        {"nothing hovered", nullptr, -1, false},
        {"the slanted wall hovered", slanted, -1, true},
        {"the slanted wall's size label hovered", slanted, 8, false},
        {"the slanted wall hovered for another label", slanted, 9, false},
        {"a straight wall hovered", straight, -1, false},
        {"a wall of another room hovered", otherRoom, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Floor()->m_currentRoom = Room(0);
        editor.m_state->m_hoverItem = c.hovered;
        editor.m_state->m_hoverPart = c.hoverPart;
        MarkAllChanged();
        Frame();
        // The corner at (0, 4000) has its own 63.4 degree label whatever
        // is hovered; the wall's two angles come on top.
        EXPECT_EQ(surface.m_Count("textInRect 26.6\xC2\xB0"), c.shown ? 1 : 0);
        // The walls leave the corner (0, 4000) along (4000, -2000) and (0, -4000), which makes
        // arctan(4000 / 2000) = 63.4 degrees. That label is there in each case, so the hovered
        // wall raises the count from 1 to 2, while 26.6, from arctan(2000 / 4000), comes from the
        // wall alone. The bytes C2 B0 are the degree sign in UTF-8.
        EXPECT_EQ(surface.m_Count("textInRect 63.4\xC2\xB0"), c.shown ? 2 : 1);
    }
}

} // namespace
} // namespace tarvex_test
