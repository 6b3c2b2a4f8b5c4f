#pragma once

// Dragging one edge of the current floor's mesh parallel to itself: the
// click item of every mesh edge, the press that starts the drag, and the
// tracker that follows the pointer on copies of the mesh, draws the faces'
// new shapes and, on release, carries them into the rooms as the undo step
// "Drag edge" (or, without movement, opens the wall's menu or length entry).
//
// The tracker holds the pressed edge weakly and checks at every step that it
// is still an edge of the current floor's mesh at its place in the list: a
// move or release whose edge has gone does nothing. Everything else it works
// on is its own copy of the mesh.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "core/ClipperBridge.h"
#include "editor/CAction.h"
#include "editor/ClickItem.h"
#include "editor/ProgrammaticEdgeDrag.h"
#include "editor/Tracker.h"
#include "editor/mesh/MeshDragEdgeApply.h"
#include "editor/mesh/MeshDragEdgeFace.h"
#include "mesh/MeshCopy.h"
#include "mesh/MeshSearchIndex.h"
#include "model/StandardThicknesses.h"

class CQVRMapping;
class CWall;

namespace Tarvex::mesh {
class Mesh;
class MeshEdge;
} // namespace Tarvex::mesh

namespace Tarvex::editor::clicklist {

// The press target of one mesh edge: a band along the edge (centred on a
// shared wall, reaching over the wall's thickness on an outside wall, the
// wall's own outline on a curved wall, at least 40 pixels wide in touch
// mode). A press starts the edge drag.
class MeshEdgeClickItem : public ClickItemMetric {
public:
    MeshEdgeClickItem(const std::shared_ptr<mesh::MeshEdge>& edge, const CMRect& rect, StandardThicknesses thicknesses,
                      const CQVRMapping& mapping, bool touch);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::weak_ptr<mesh::MeshEdge> m_edge;
    std::vector<CRealPoint> m_hitPolygon;
};

// One target per edge of the floor's mesh.
void AddMeshEdgeClickItems(CQVRBaseApp_Edit& editor, CClickList& list, CFloor& floor);

} // namespace Tarvex::editor::clicklist

namespace Tarvex::editor::mesh_editor::drag_edge {

// The message the editor's validation messages take when a drag left the
// floor's mesh invalid.
inline constexpr const char* kInvalidDragMessage = "Edge drag is invalid. See debug output for details.";
inline constexpr const char* kDragEdgeUndoLabel = "Drag edge";

class MeshDragEdge : public Tracker, public ProgrammaticEdgeDrag, public std::enable_shared_from_this<MeshDragEdge> {
public:
    // The press on the edge (plan units) of the current floor's mesh.
    MeshDragEdge(CQVRBaseApp_Edit& editor, const std::shared_ptr<mesh::MeshEdge>& edge, const CMPoint& press,
                 StandardThicknesses thicknesses, const CQVRMapping& mapping, const CMRect& clientRect, bool touch,
                 bool fineTune);
    ~MeshDragEdge() override;
    MeshDragEdge(const MeshDragEdge&) = delete;
    MeshDragEdge& operator=(const MeshDragEdge&) = delete;

    // The touch hold: moves are ignored until the timer has run.
    class OnMeshEdgeMouseTimer : public CAction {
    public:
        explicit OnMeshEdgeMouseTimer(std::weak_ptr<MeshDragEdge> tracker) : m_tracker(std::move(tracker)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<MeshDragEdge> m_tracker;
    };
    // A press without movement: the wall's length entry when the pointer is
    // on its length label, else the wall's main menu.
    class EndWithNoMove : public CAction {
    public:
        EndWithNoMove(std::weak_ptr<CWall> wall, const CMPoint& position) : m_wall(std::move(wall)), m_position(position)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CWall> m_wall;
        CMPoint m_position;
    };

    void StartMouseTimer(CQVRBaseApp_Edit& editor);

    // ---- the tracker ----------------------------------------------------------------
    void m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                       bool energyView, CClickList& clickList) override;
    void m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& drawData) override;
    void m_AddClickItems(CClickList& /*clickList*/) override { }
    std::shared_ptr<CWall> m_GetDraggedWall() const override { return m_wall.lock(); }
    bool m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& plan) override;
    bool OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& plan) override;
    void m_DrawExtras(TrackerPlanPainter& painter, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                      LayerDrawing* mainLayerDrawing) override;

    // ---- the drag by program ---------------------------------------------------------
    void m_ClearTouchHold() override { m_touchHoldPending = false; }
    bool m_MoveEdgeTo(CQVRBaseApp_Edit& editor, const CRealPoint& target) override;

    void m_DrawConstruction(Tarvex::Drawing& surface) const;
    // The new line for the target: the snap edges searched near the target
    // only (as a move does), or every one of them.
    SnappedEdgeLine m_SnapLine(const CRealPoint& target, bool everyEdge) const;

    // ---- what tests and drawing read -------------------------------------------------
    bool m_IsUsable() const { return m_usable; }
    bool m_IsTouchHoldPending() const { return m_touchHoldPending; }
    bool m_IsTouch() const { return m_isTouch; }
    double m_GetSnapDistance() const { return m_snapDistance; }
    const MeshDragEdgeFace* m_GetDraggedFace() const { return m_draggedFace.get(); }
    const MeshDragEdgeFace* m_GetFaceAcross() const { return m_faceAcross.get(); }
    const std::vector<CRealLine>& m_GetSideSegments() const { return m_sideSegments; }

private:
    // The pressed edge when it is still the edge at its place in the current
    // floor's mesh; null otherwise.
    std::shared_ptr<mesh::MeshEdge> m_GetLiveEdge(CQVRBaseApp_Edit& editor) const;
    // The new line and outlines for the target: true when they were
    // accepted (and taken), false when the move was refused.
    bool m_TryMoveEdgeTo(CQVRBaseApp_Edit& editor, const CRealPoint& target);
    bool m_MoveEdgeToUnchecked(CQVRBaseApp_Edit& editor, const CRealPoint& target);
    void m_Prepare(CQVRBaseApp_Edit& editor, const CMRect& client, const CQVRMapping& mapping);
    void m_DrawFineTuneDistance(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer& measurer);

    std::weak_ptr<mesh::MeshEdge> m_edge;
    std::weak_ptr<CWall> m_wall;
    std::size_t m_edgeIndex = 0;
    std::size_t m_edgeCount = 0;
    CRealPoint m_pressPoint;
    CRealPoint m_startPoint;
    CRealPoint m_grabOffset;
    StandardThicknesses m_thicknesses;
    double m_snapDistance = 0.0;
    double m_markTolerance = 100.0;
    std::unique_ptr<mesh::Mesh> m_workingMesh;
    std::vector<std::shared_ptr<mesh::MeshEdge>> m_snapEdges;
    std::unique_ptr<mesh::Mesh> m_referenceMesh;
    std::vector<std::shared_ptr<mesh::MeshEdge>> m_referenceCornerEdges;
    std::unique_ptr<MeshDragEdgeFace> m_draggedFace;
    std::unique_ptr<MeshDragEdgeFace> m_faceAcross;
    ClipperUnitsPath m_jointOutline;
    mesh::MeshCopy m_meshCopy;
    // The floor mesh's edge index from the press until the release has
    // carried the change back: the carry-back's searches and checks then
    // look near the change only.
    mesh::HeldMeshSearchIndex m_floorIndex;
    std::shared_ptr<mesh::MeshEdge> m_copyEdge;
    std::vector<CRealLine> m_sideSegments;
    std::vector<CRealPoint> m_startGuides;
    std::vector<CRealPoint> m_endGuides;
    double m_viewWidth = 0.0;
    double m_viewHeight = 0.0;
    bool m_isTouch = false;
    bool m_touchHoldPending = false;
    CRealPoint m_lastTarget;
    // The target (pointer plus grab offset) of the shape now held: the press
    // until a move is accepted.
    CRealPoint m_acceptedTarget;
    // False when the drag cannot be prepared (a floor beyond the clipping
    // range, a face without an edge across it): every move is refused.
    bool m_usable = false;
    // The snap edges sorted by the x and by the y of their start, as
    // positions in m_snapEdges, so that a move searches only those near it.
    std::vector<std::size_t> m_snapByX;
    std::vector<std::size_t> m_snapByY;
    std::unordered_map<const mesh::MeshEdge*, std::size_t> m_snapPositions;
    std::size_t m_snapOwnFrom = 0;
    std::unique_ptr<VertexLookup> m_ownVertices;
    std::unique_ptr<VertexLookup> m_referenceVertices;
    const mesh::MeshEdge* m_excludedSnapEdge = nullptr;

};

// What a release records: nothing when the drag was not applied, but the
// validation message when the floor's mesh is invalid (as it was before the
// drag); else the undo step "Drag edge", taken back at once (through an undo
// tied to that step's snapshot) when the drag collapsed or left the floor's
// mesh invalid, the latter with the validation message.
void RecordDragOutcome(CQVRBaseApp_Edit& editor, DragApplyOutcome outcome, bool meshValid);

// Starts the edge drag at the pixel: a new MeshDragEdge becomes the active
// tracker unless one is active already; the active tracker then gets the
// press position as a move.
void StartMeshEdgeDrag(CurrentCycle& cycle, const std::shared_ptr<mesh::MeshEdge>& edge, const CQVRMapping& mapping,
                       const CMPoint& pixel);

} // namespace Tarvex::editor::mesh_editor::drag_edge
