/*
 * Lets a test paint a single frame of the headless editor and read back what happened, in order.
 * Two records are kept: preparation steps go as text into the services' log, while drawing goes
 * onto the recording surface among the ordinary drawing calls. One services object fills six of
 * the editor's roles, so steps from different roles share one log. The fixture connects the
 * services, item factory and mesh service to the editor; a test then opens the plan, sets the
 * public fields that steer the answers, draws a frame and looks up entries by text.
 */
#pragma once

// A headless editor with the two-room plan whose frames are painted on the
// recording surface, with recording services standing for the toolkit's
// panels, the item editors, the item menu and the drawing tools, and a
// tracker that records what the frame asks of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/DialogServices.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FramePreparation.h"
#include "editor/FrameServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/RoomToolServices.h"
#include "editor/ToolbarServices.h"
#include "editor/UiServices.h"
#include "editor/Tracker.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"
#include "render/DrawData.h"
#include "tests/editor/DocumentFixture.h"
#include "tests/support/RecordingDrawing.h"

namespace tarvex_test {

// Panels write what is done to them into a shared log; their drawing goes
// onto the recording surface as "panel <name>".
class RecordingPanel : public Tarvex::editor::FramePanel {
public:
    // The log is borrowed, not owned, so the object that holds it must outlive the panel's use.
    RecordingPanel(std::string name, std::vector<std::string>* log, CMRect rect = CMRect(), bool opaque = true,
                   int32_t mode = 1)
        : m_name(std::move(name)), m_log(log), m_rect(rect), m_opaque(opaque), m_mode(mode)
    {
    }
    std::string m_GetName() const override { return m_name; }
    void m_BuildUI(CQVRBaseApp_Edit& /*app*/, Tarvex::editor::PrepareToDraw& /*prepare*/, const CMRect& /*client*/,
                   CQVRDrawTextMeasurer* /*measurer*/, int first, int second, int third, int /*dpi*/) override
    {
        // The three numbers are written without separators: a panel "x" built with 1, 0 and 2 logs
        // "build x 102". Tests must compare with exactly this form.
        m_log->push_back("build " + m_name + " " + std::to_string(first) + std::to_string(second)
                         + std::to_string(third));
    }
    void m_Draw(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& drawing, int, int, int) override
    {
        // On any other kind of surface the panel draws nothing and reports nothing.
        if (auto* recording = dynamic_cast<RecordingDrawing*>(&drawing))
            recording->calls.push_back("panel " + m_name);
    }
    CMRect m_GetScreenRect() const override { return m_rect; }
    bool m_IsOpaque() const override { return m_opaque; }
    int32_t m_GetLinksMode() const override { return m_mode; }

    std::string m_name;
    std::vector<std::string>* m_log;
    CMRect m_rect;
    bool m_opaque;
    int32_t m_mode;
};

// The object is handed to the editor once per role but stays a single instance, which is what lets
// a test compare the order of steps across roles. A hook not overridden here keeps the behaviour
// of its base class.
class RecordingFrameServices : public Tarvex::editor::FrameServices,
                               public Tarvex::editor::UiServices,
                               public Tarvex::editor::ToolbarServices,
                               public Tarvex::editor::RoomToolServices,
                               public Tarvex::editor::ItemEditorServices,
                               public Tarvex::editor::ItemMenuServices {
public:
    std::vector<std::string> log;
    Tarvex::editor::FrameUi ui;
    // When false the frame is given a null user interface, whatever panels are set in it.
    bool hasUi = true;
    bool bottomRightLinks = false;
    int32_t epcLinksMode = 0;
    bool menuValid = true;
    std::size_t menuRows = 1;
    CMRect menuRect;
    int32_t roomCreatorStep = -1;
    std::shared_ptr<CWall> draggedWall;
    // Items laid out, by id and by address (every preparation of an item).
    std::vector<int32_t> preparedItems;
    // Plain addresses for comparison only; they do not keep the items alive and must not be
    // followed. Both lists grow together, so the same index in each means the same preparation.
    std::vector<const CRoomItem*> preparedObjects;

    Tarvex::editor::FrameUi* m_GetUi(CQVRBaseApp_Edit&) override { return hasUi ? &ui : nullptr; }
    bool m_ShowBottomRightLinks(CQVRBaseApp_Edit&) override { return bottomRightLinks; }
    int32_t m_GetEpcLinksMode(CQVRBaseApp_Edit&) override { return epcLinksMode; }
    // The numbers passed in are ignored: the result is an opaque panel with an empty rectangle and
    // mode 1. It writes into this object's log, so it depends on the services staying alive.
    std::shared_ptr<Tarvex::editor::FramePanel> m_MakeLinksPanel(CQVRBaseApp_Edit&, const std::string& name, int32_t,
                                                                 int32_t, int32_t, int32_t) override
    {
        log.push_back("make " + name);
        return std::make_shared<RecordingPanel>(name, &log, CMRect(), true, 1);
    }
    void m_CheckNumberPad(CQVRBaseApp_Edit&) override { log.push_back("check numberPad"); }
    void m_PrepareItem(CQVRBaseApp_Edit& app, const std::shared_ptr<Tarvex::DrawDataForItem>& data,
                       const std::shared_ptr<CRoomItem>& item, bool energyView, int highlight) override
    {
        // A null item leaves no record but is still passed on below.
        if (item) {
            preparedItems.push_back(item->m_id);
            preparedObjects.push_back(item.get());
        }
        // The base class still does its own part, so recording a preparation does not replace it.
        ItemEditorServices::m_PrepareItem(app, data, item, energyView, highlight);
    }
    std::unique_ptr<Tarvex::RecreateItemMetaDraw> m_CreateRecreateItemMetaDraw(CQVRBaseApp_Edit& app) override
    {
        // Counts the requests while the base class makes the object, so a test can tell how often
        // a frame asked for one.
        ++recreatorsMade;
        return ItemEditorServices::m_CreateRecreateItemMetaDraw(app);
    }
    int recreatorsMade = 0;
    void m_RefreshStairs(CQVRBaseApp_Edit&, const std::shared_ptr<CRoomItem>&) override { log.push_back("stairs"); }
    bool m_IsItemMenuValid(CQVRBaseApp_Edit&) override { return menuValid; }
    std::size_t m_GetItemMenuRowCount(CQVRBaseApp_Edit&) override { return menuRows; }
    void m_LayoutItemMenu(CQVRBaseApp_Edit&) override { log.push_back("layout menu"); }
    CMRect m_GetItemMenuRect(CQVRBaseApp_Edit&) override { return menuRect; }
    void m_DrawItemMenu(CQVRBaseApp_Edit&, Tarvex::Drawing& drawing, const std::shared_ptr<CQVRObject>&) override
    {
        // Goes onto the surface and not into the log, so its place among the frame's other drawing
        // calls can be checked.
        Record(drawing, "itemMenu");
    }
    void m_PrepareQuickDraw(CQVRBaseApp_Edit&) override { log.push_back("prepare quickDraw"); }
    void m_DrawQuickDraw(CQVRBaseApp_Edit&, Tarvex::Drawing& drawing, bool) override { Record(drawing, "quickDraw"); }
    int32_t m_GetRoomCreatorStep(CQVRBaseApp_Edit&) override { return roomCreatorStep; }
    void m_PrepareRoomCreatorDraw(CQVRBaseApp_Edit&, Tarvex::editor::DrawDataForFloorInEditor* floorData,
                                  const CQVRMapping&, bool noDialog) override
    {
        // The suffixes show the arguments: with floor data and no dialog the entry is "prepare
        // roomCreator floor interactive", with neither it is just "prepare roomCreator".
        log.push_back(std::string("prepare roomCreator") + (floorData ? " floor" : "")
                      + (noDialog ? " interactive" : ""));
    }
    void m_DrawRoomCreator(CQVRBaseApp_Edit&, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer*) override
    {
        Record(drawing, "roomCreator");
    }
    std::shared_ptr<CWall> m_GetDraggedWall(CQVRBaseApp_Edit&) override { return draggedWall; }

    // Static, so that the tracker and the dialogs below can mark the surface without holding the
    // services. Surfaces of another kind are skipped silently.
    static void Record(Tarvex::Drawing& drawing, const std::string& text)
    {
        if (auto* recording = dynamic_cast<RecordingDrawing*>(&drawing))
            recording->calls.push_back(text);
    }
    std::shared_ptr<RecordingPanel> MakePanel(const std::string& name, CMRect rect = CMRect(), bool opaque = true)
    {
        return std::make_shared<RecordingPanel>(name, &log, rect, opaque);
    }
    // Compares whole entries, so counting "build x" does not find "build x 102".
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

// A drag that records the frame's calls.
class RecordingTracker : public Tarvex::editor::Tracker {
public:
    int prepared = 0;
    int extras = 0;
    std::shared_ptr<CQVRObject> tracked;

    void m_DrawOverlay(CQVRBaseApp_Edit&, Tarvex::Drawing& surface, CQVRDrawTextMeasurer*, bool,
                       Tarvex::editor::CClickList&) override
    {
        RecordingFrameServices::Record(surface, "trackerOverlay");
    }
    // Leaves the drawing data untouched, so a drag changes nothing in what the frame prepares.
    void m_PrepareDraw(CQVRBaseApp_Edit&, bool, Tarvex::editor::DrawDataInEditor&) override { ++prepared; }
    void m_AddClickItems(Tarvex::editor::CClickList&) override { }
    // Null until a test sets it, which means a drag that follows no object.
    std::shared_ptr<CQVRObject> m_GetTrackedObject() const override { return tracked; }
    void m_DrawExtras(Tarvex::editor::TrackerPlanPainter& painter, Tarvex::Drawing& surface,
                      CQVRDrawTextMeasurer* measurer, Tarvex::editor::LayerDrawing* drawing) override
    {
        ++extras;
        // The mark is written before the base class runs, so anything the base class draws comes
        // after "trackerExtras" in the calls.
        RecordingFrameServices::Record(surface, "trackerExtras");
        Tracker::m_DrawExtras(painter, surface, measurer, drawing);
    }
};

// The menu belongs to the menus; the frame asks the services about it, so
// an opaque stand-in is enough to have one open.
inline void OpenItemMenu(CQVRBaseApp_Edit& app)
{
    static int standIn = 0;
    // This form of shared pointer has a non-null address but owns nothing: it tests as set and
    // never deletes. The address is that of a plain number, so no code reached from a test may
    // look inside the menu; questions about it must go through the services.
    app.m_itemMenu = std::shared_ptr<Tarvex::editor::ItemMenu>(std::shared_ptr<void>(),
                                                               reinterpret_cast<Tarvex::editor::ItemMenu*>(&standIn));
}

// The dialogs role as the painter asks it: the start screen's picture is
// recorded, and whether a start screen has been shown is the test's.
class RecordingDialogServices : public Tarvex::editor::DialogServices {
public:
    // Read at each call, so a test can change it between two frames.
    bool shownStartScreen = false;
    void m_DrawStartBackground(CQVRBaseApp_Edit&, Tarvex::Drawing& drawing, const CMRect&) override
    {
        RecordingFrameServices::Record(drawing, "startBackground");
    }
    bool m_HasShownStartScreen() const override { return shownStartScreen; }
};

class FrameEditor : public DocumentEditor {
public:
    using DocumentEditor::DocumentEditor;
    // Switches the energy view for the next frame without going through the editor's own state.
    bool energyView = false;
    bool m_IsEnergyViewOn() override { return energyView; }
};

struct FrameFixture : ::testing::Test {
    // The plan keeps bare pointers to the factory and the mesh services. They are declared before
    // the editor and so destroyed after it, and that order must be kept.
    FakeItemFactory factory;
    CheckingMeshService meshes;
    // Real meshes once a plan is open: the painter walks their faces.
    Tarvex::mesh::MeshService realMeshes;
    FrameEditor editor;
    // Shared with the editor, so what a test changes here after construction is seen by the next
    // frame.
    std::shared_ptr<RecordingFrameServices> services = std::make_shared<RecordingFrameServices>();
    std::shared_ptr<RecordingDialogServices> dialogs = std::make_shared<RecordingDialogServices>();
    RecordingDrawing surface;

    FrameFixture()
    {
        editor.m_GetData()->m_services.itemFactory = &factory;
        editor.m_GetData()->m_services.meshService = &meshes;
        // The factory gets the address of the plan the editor holds now. If a test gives the
        // editor another plan object, the factory and the services have to be connected again.
        factory.plan = editor.m_GetData();
        editor.m_SetFrameServices(services);
        editor.m_SetUiServices(services);
        editor.m_SetToolbarServices(services);
        editor.m_SetRoomToolServices(services);
        editor.m_SetItemEditorServices(services);
        editor.m_SetItemMenuServices(services);
        editor.m_SetDialogServices(dialogs);
    }
    CQVRData& Plan() { return *editor.m_GetData(); }
    void OpenTwoRooms()
    {
        // The plan is loaded into the existing object, so the pointers set in the constructor stay
        // valid. A failed assertion leaves only this function, not the test that called it.
        ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), TwoRoomPlanJson()));
        editor.m_AfterInitialLoad();
        UseRealMeshes();
    }
    // The open plan's floors get meshes built from their rooms.
    void UseRealMeshes()
    {
        // The service is changed before any mesh is rebuilt, because loading ran with the checking
        // one.
        Plan().m_services.meshService = &realMeshes;
        Tarvex::RoomCalculator calculator;
        for (const auto& floor : Plan().m_floors) {
            // The rooms come first since the meshes are built from them. Then both old meshes are
            // dropped and the flag is cleared, so that nothing made during loading is carried over
            // into the rebuild.
            floor->m_RecalculateRooms(calculator, false, Plan().m_mapping);
            floor->m_heatLossMesh.reset();
            floor->m_mesh.reset();
            floor->m_meshBuilt = false;
            floor->m_RebuildMesh();
        }
    }
    std::shared_ptr<CFloor> Floor() { return Plan().m_GetCurrentFloor(); }
    // An index beyond the last room throws instead of reading past the list.
    std::shared_ptr<CRoom> Room(size_t index) { return Floor()->m_rooms.at(index); }
    // One frame, as the platform's paint handler draws it.
    void Frame()
    {
        // Only the latest frame is kept, so positions found by IndexOf always refer to one frame.
        // Copy the calls first to compare two frames.
        surface.calls.clear();
        HeadlessCycle cycle(editor, false);
        cycle.m_DrawFrame(surface, *editor.m_GetTextMeasurer());
    }
    // Sets every flag of both layers, as a full redraw does.
    // The preparation alone, as a frame whose first flags are set runs it.
    void Prepare()
    {
        // A new preparer each time, so no state passes from one call to the next. The surface is
        // not involved and keeps the calls of the last frame.
        Tarvex::editor::FramePreparer prepare;
        Tarvex::editor::PrepareFrame(prepare, editor);
    }
    void MarkAllChanged()
    {
        // The main layer keeps three flags for each sub-layer, while the overlay has one pair set
        // here. Nothing is drawn until the next frame.
        for (auto& sub : editor.m_layers->m_main.m_subLayers)
            sub.prepare = sub.repaint = sub.clickList = true;
        editor.m_layers->m_overlay.m_prepare = editor.m_layers->m_overlay.m_repaint = true;
    }
    // Position of the first call starting with the text; -1 when none.
    int IndexOf(const std::string& prefix) const
    {
        // Matches only at the start of a call: with "panel a" and "itemMenu" recorded, "item"
        // gives 1 and "Menu" gives -1. When comparing two positions, rule out -1 first, since it
        // is smaller than any real position.
        for (size_t i = 0; i < surface.calls.size(); ++i)
            if (surface.calls[i].rfind(prefix, 0) == 0)
                return static_cast<int>(i);
        return -1;
    }
};

} // namespace tarvex_test
