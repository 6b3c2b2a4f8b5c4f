#pragma once

// An editor with a plan of real floor meshes open, for the one-click offers,
// the automatic rooms and the measuring point's drag: the plan's rooms come
// from the fake item factory, its meshes from the mesh geometry's own
// service; the input services stand in for the mesh editor (an edge drag
// that moves the edge's vertices by the mesh's own operations, and splits of
// a wall's edge) and the room editor (a room from an outline), and record
// the measure drawing they are asked for.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CRealLine.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/InputServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/MeasureTracker.h"
#include "editor/ProgrammaticEdgeDrag.h"
#include "editor/Tracker.h"
#include "editor/UndoData.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/RoomCalculator.h"
#include "render/DrawDataInEditor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_offer_test {

using Tarvex::editor::CurrentCycle;
using Tarvex::mesh::MeshEdge;

// The mesh geometry's service, whose validity the test may overrule.
class OverrulableMeshService : public Tarvex::mesh::MeshService {
public:
    bool m_IsValid(const Tarvex::mesh::Mesh& mesh) override { return !forceInvalid && MeshService::m_IsValid(mesh); }
    bool forceInvalid = false;
};

// The edge drag of the mesh editor as far as a drag by program uses it: the
// move keeps the target's offset from the edge line, the release moves both
// vertices of the edge by it and saves the undo step "Drag edge".
class TestEdgeDrag : public Tarvex::editor::Tracker, public Tarvex::editor::ProgrammaticEdgeDrag {
public:
    TestEdgeDrag(const std::shared_ptr<MeshEdge>& dragged, const CMPoint& pressedAt) : edge(dragged), press(pressedAt)
    {
    }

    void m_DrawOverlay(CQVRBaseApp_Edit&, Tarvex::Drawing&, CQVRDrawTextMeasurer*, bool,
                       Tarvex::editor::CClickList&) override
    {
    }
    void m_PrepareDraw(CQVRBaseApp_Edit&, bool, Tarvex::editor::DrawDataInEditor&) override { }
    void m_AddClickItems(Tarvex::editor::CClickList&) override { }
    void m_ClearTouchHold() override { touchHoldCleared = true; }
    bool m_MoveEdgeTo(CQVRBaseApp_Edit&, const CRealPoint& target) override
    {
        auto locked = edge.lock();
        if (!locked)
            return false;
        moveTargets.push_back(target);
        offset = CRealLine(locked->m_GetStartPoint(), locked->m_GetVector()).m_OffsetFromLine(target);
        return false;
    }
    bool OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping&, const CMPoint& plan) override
    {
        releases.push_back(plan);
        auto locked = edge.lock();
        if (!locked || !locked->m_GetEndVertex() || (offset.m_x == 0.0 && offset.m_y == 0.0))
            return false;
        locked->m_start->m_point = locked->m_start->m_point + offset;
        Tarvex::mesh::MeshVertex* end = locked->m_GetEndVertex();
        end->m_point = end->m_point + offset;
        Tarvex::mesh::Mesh& mesh = *locked->m_mesh;
        mesh.m_CalculateGeometry(mesh.m_GetThicknesses());
        mesh.m_CalculateOutlines();
        cycle.m_GetApp().m_QueueActionWithSource(std::make_shared<Tarvex::editor::Undo::SaveUndo>("Drag edge"),
                                                 "MeshDragEdge::OnTrackerMouseUp");
        return true;
    }

    std::weak_ptr<MeshEdge> edge;
    CMPoint press;
    CRealPoint offset;
    bool touchHoldCleared = false;
    std::vector<CRealPoint> moveTargets;
    std::vector<CMPoint> releases;
};

class OfferServices : public Tarvex::editor::InputServices,
                      public Tarvex::editor::ItemEditorServices,
                      public Tarvex::editor::MeshEditorServices {
public:
    void m_StartMeshEdgeDrag(CurrentCycle& cycle, const std::shared_ptr<MeshEdge>& edge, const CQVRMapping& mapping,
                             const CMPoint& pixel) override
    {
        CQVRBaseApp_Edit& editor = cycle.m_GetApp();
        dragPixels.push_back(pixel);
        if (!editor.m_state->m_tracker) {
            lastDrag = std::make_shared<TestEdgeDrag>(edge, mapping.m_ScreenToPlan(pixel));
            editor.m_SetTracker(lastDrag);
        }
    }
    // The one edge within 99 of the point is split there.
    bool m_SplitWallAt(CQVRBaseApp_Edit& editor, const CMPoint& at) override
    {
        splitPoints.push_back(at);
        auto floor = editor.m_GetData()->m_GetCurrentFloor();
        if (splitFails)
            throw std::runtime_error("the split failed");
        if (!floor || !floor->m_mesh)
            return false;
        if (splitRebuildsMesh) {
            // A mesh editor that makes the floor's mesh anew.
            floor->m_RebuildMesh();
            return true;
        }
        Tarvex::mesh::Mesh& mesh = *floor->m_mesh;
        const CRealPoint point(at.m_x, at.m_y);
        auto near = mesh.m_FindEdgesNearPoint(point, 99.0, 0.0);
        if (near.size() != 1 || refuseSplits)
            return false;
        mesh.m_SplitEdgeAtPoint(*near.front(), point);
        mesh.m_CalculateGeometry(mesh.m_GetThicknesses());
        mesh.m_CalculateOutlines();
        return true;
    }
    void m_DrawMeasureLines(CQVRBaseApp_Edit&, Tarvex::Drawing&, CNamedArea& area, const CMeasurePoint* active) override
    {
        measureDrawings.push_back({&area, active});
    }
    // A room through the outline's corners, rounded, and the floor's mesh
    // built again with it.
    std::shared_ptr<CRoom> m_CreateRoomFromOutline(CQVRBaseApp_Edit&, CFloor& floor, const CQVRMapping&,
                                                   const std::vector<CRealPoint>& outline,
                                                   const std::vector<CRealPoint>& wallCorners,
                                                   const std::vector<int32_t>& userSizes) override
    {
        createdOutlines.push_back(outline);
        createdWallCorners.push_back(wallCorners);
        createdUserSizes.push_back(userSizes);
        if (!plan)
            return {};
        std::vector<CMPoint> corners;
        for (const CRealPoint& point : outline)
            corners.emplace_back(CMPoint::m_RoundToCoordinate(point.m_x), CMPoint::m_RoundToCoordinate(point.m_y));
        auto room = plan->addRoom(floor, corners);
        Tarvex::RoomCalculator calculator;
        floor.m_RecalculateRooms(calculator, false, plan->plan->m_mapping);
        floor.m_RebuildMesh();
        return room;
    }

    // The measuring points of a room in its size check, as the mesh editor
    // adds them.
    void m_AddPlanTargets(Tarvex::editor::PlanTargetStep step, CQVRBaseApp_Edit& editor,
                          Tarvex::editor::CClickList& list, CFloor&, const std::shared_ptr<CRoom>&,
                          Tarvex::DrawDataForFloor*) override
    {
        if (step != Tarvex::editor::PlanTargetStep::SizeCheckMeasures)
            return;
        for (const auto& point : measurePoints)
            list.m_AddItem(std::make_unique<Tarvex::editor::MeasurePointClickItem>(point, editor.m_GetData()->m_mapping,
                                                                                   editor.m_GetFontSize(14)));
    }

    tarvex_test::FakePlan* plan = nullptr;
    std::vector<std::shared_ptr<CMeasurePoint>> measurePoints;
    bool refuseSplits = false;
    bool splitFails = false;
    bool splitRebuildsMesh = false;
    std::vector<CMPoint> dragPixels;
    std::shared_ptr<TestEdgeDrag> lastDrag;
    std::vector<CMPoint> splitPoints;
    std::vector<std::pair<CNamedArea*, const CMeasurePoint*>> measureDrawings;
    std::vector<std::vector<CRealPoint>> createdOutlines;
    std::vector<std::vector<CRealPoint>> createdWallCorners;
    std::vector<std::vector<int32_t>> createdUserSizes;
};

struct MeshServiceHolder {
    OverrulableMeshService meshService;
};

// The editor with a plan of one floor open; rooms go on through rectangle()
// and the floor's mesh is built by build(). The mapping shows 100 pixels per
// 1000 plan units with the plan point `origin` at pixel (100, 100).
struct OfferFixture : MeshServiceHolder {
    tarvex_test::FakePlan fake{&meshService};
    std::shared_ptr<CFloor> floor = fake.plan->m_AddFloor(0);
    tarvex_test::HeadlessEditor editor;
    CQVRData& plan = *fake.plan;
    std::shared_ptr<OfferServices> services = std::make_shared<OfferServices>();
    Tarvex::editor::DrawDataInEditor drawData{*fake.plan};

    explicit OfferFixture(CMPoint origin = CMPoint())
    {
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = fake.plan;
        plan.m_currentFloor = floor;
        editor.m_RunEvent();
        plan.m_mapping.m_SetScales(0.1, 1.0);
        plan.m_mapping.m_deviceOrigin = CMPoint(100, 100);
        plan.m_mapping.m_planCentre = origin;
        services->plan = &fake;
        editor.m_SetInputServices(services);
        editor.m_SetItemEditorServices(services);
        editor.m_SetMeshEditorServices(services);
    }
    ~OfferFixture()
    {
        editor.m_data.reset();
        plan.m_services.host = nullptr;
    }
    OfferFixture(const OfferFixture&) = delete;
    OfferFixture& operator=(const OfferFixture&) = delete;

    std::shared_ptr<CRoom> rectangle(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        return fake.addRectangle(*floor, left, top, width, height);
    }
    // The rooms' sections and the floor's mesh with its outlines.
    Tarvex::mesh::Mesh& build()
    {
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan.m_mapping);
        floor->m_RebuildMesh();
        return *floor->m_mesh;
    }
    // The plan as it stands becomes the first undo step.
    void saveFirstStep() { Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "Open plan"); }
    std::vector<std::string> undoLabels() const
    {
        std::vector<std::string> labels;
        if (editor.m_undo)
            for (const auto& entry : editor.m_undo->m_GetEntries())
                labels.push_back(entry.m_label);
        return labels;
    }
    // The floor's record in the frame's draw data, which tests fill by hand.
    Tarvex::editor::DrawDataForFloorInEditor& floorRecord()
    {
        return static_cast<Tarvex::editor::DrawDataForFloorInEditor&>(*drawData.m_GetDrawDataForFloor(floor));
    }
    Tarvex::editor::DrawDataForRoomInEditor& roomRecord(const std::shared_ptr<CRoom>& room)
    {
        return static_cast<Tarvex::editor::DrawDataForRoomInEditor&>(*floorRecord().m_GetDrawDataForRoom(room));
    }
    void rebuildTargets() { editor.m_GetClickList().m_Rebuild(editor, &drawData); }
    CMPoint pixelOf(const CRealPoint& point) const
    {
        return plan.m_mapping.m_PlanToScreen(
            CMPoint(CMPoint::m_RoundToCoordinate(point.m_x), CMPoint::m_RoundToCoordinate(point.m_y)));
    }
    // A press and release at the pixel, the targets built from the draw data
    // before each (as the frames between them would).
    void click(const CMPoint& pixel)
    {
        rebuildTargets();
        editor.m_PointerPress(pixel);
        rebuildTargets();
        editor.m_PointerRelease(pixel);
    }
};

// The edge of the mesh whose ends lie at the two points (within 1).
inline std::shared_ptr<MeshEdge> EdgeBetween(const Tarvex::mesh::Mesh& mesh, const CRealPoint& from,
                                             const CRealPoint& to)
{
    for (const auto& edge : mesh.m_edges) {
        if (!edge || !edge->m_start || !edge->m_GetEndVertex())
            continue;
        const CRealPoint s = edge->m_GetStartPoint();
        const CRealPoint e = edge->m_GetEndPoint();
        if ((s - from).m_Length() < 1.0 && (e - to).m_Length() < 1.0)
            return edge;
    }
    return {};
}

} // namespace tarvex_offer_test
