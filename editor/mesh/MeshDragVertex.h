#pragma once

// Dragging one vertex of the current floor's mesh (a room corner, or a point
// where the walls of several rooms meet): the click item of every mesh
// vertex, the press that starts the drag, the solver that snaps the pointer
// to the vertex's start, other vertices, its neighbours' lines and its own
// and other edges, and the tracker that refuses positions which would make
// walls cross or break the mesh and, on release, carries the move into the
// rooms as the undo step "Drag vertex".
//
// The tracker holds the pressed vertex weakly and checks at every step that
// it is still a vertex of the current floor's mesh at its place in the list:
// a move or release whose vertex has gone does nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "editor/CAction.h"
#include "editor/ClickItem.h"
#include "editor/Tracker.h"
#include "editor/mesh/MeshDragVertexTrial.h"
#include "mesh/MeshCopy.h"
#include "model/StandardThicknesses.h"

class CQVRMapping;

namespace Tarvex::mesh {
class Mesh;
class MeshEdge;
class MeshVertex;
} // namespace Tarvex::mesh

namespace Tarvex::editor::clicklist {

// The press target of one mesh vertex: a circle of 100 plan units around it
// (at least 20 pixels in touch mode). A press starts the vertex drag.
class MeshVertexClickItem : public ClickItemMetric {
public:
    MeshVertexClickItem(const std::shared_ptr<mesh::MeshVertex>& vertex, const CMRect& rect);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::weak_ptr<mesh::MeshVertex> m_vertex;
};

// The click rectangle of a vertex: its rounded position plus and minus 100
// plan units, in touch mode the larger of that and 20 pixels.
CMRect VertexClickRect(const CRealPoint& position, const CQVRMapping& mapping, bool touch);

// One target per vertex of the floor's mesh that an edge links.
void AddMeshVertexClickItems(CQVRBaseApp_Edit& editor, CClickList& list, CFloor& floor);

} // namespace Tarvex::editor::clicklist

namespace Tarvex::editor::mesh_editor::drag_vertex {

enum class VertexSnapKind : int32_t {
    None = 0,
    StartPosition = 1,
    Vertex = 2,
    Edge = 3,
    NeighbourLine = 4,
    Guide = 5,
};

// One record of the solver's answer.
struct VertexSnap {
    CRealPoint point;
    const mesh::MeshVertex* vertex = nullptr;
    const mesh::MeshEdge* edge = nullptr;
    VertexSnapKind kind = VertexSnapKind::None;
};

// A guide line through origin along direction, belonging to a neighbour.
struct VertexDragGuide {
    const mesh::MeshVertex* vertex = nullptr;
    CRealPoint origin;
    CRealPoint direction;
};

// One other edge in the flat form the solver's scans read: its line as
// a x + b y = c with (a, b) of length 1 (when it has a length), its kind and
// its start point.
struct OtherEdgeScan {
    bool usable = false;
    bool line = false;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    bool horizontal = false;
    bool vertical = false;
    bool hasStart = false;
    CRealPoint start;
};

// What the solver reads, prepared when the drag begins.
struct VertexDragInputs {
    const mesh::MeshVertex* vertex = nullptr;
    CRealPoint startPosition;
    const mesh::Mesh* mesh = nullptr;
    std::vector<std::shared_ptr<mesh::MeshEdge>> vertexEdges;
    std::vector<std::shared_ptr<mesh::MeshEdge>> neighbourEdges;
    std::vector<std::shared_ptr<mesh::MeshEdge>> otherEdges;
    std::vector<std::pair<const mesh::MeshVertex*, const mesh::MeshVertex*>> neighbourPairs;
    std::vector<VertexDragGuide> angleGuides;
    std::vector<VertexDragGuide> squareGuides;
    double snapDistance = 0.0;
    // The scans' forms of the other edges (in their order) and the boxes of
    // the mesh's vertices (in list order) as at the press; without them the
    // solver reads the edges and vertices themselves.
    std::vector<OtherEdgeScan> otherScans;
    std::shared_ptr<const BoxGrid> vertexBoxes;
    std::size_t vertexCount = 0;
};

// The scan form of an edge.
OtherEdgeScan MakeOtherEdgeScan(const mesh::MeshEdge& edge);

// Where the vertex goes for the pointer: one to four records, the last one's
// point being the proposed position. The pointer passes through single
// precision.
std::vector<VertexSnap> SolveVertexDrag(const CMPoint& pointer, const VertexDragInputs& inputs);

// Both coordinates within 0.001: one position for the drag.
bool SameDragPosition(const CRealPoint& a, const CRealPoint& b);

// The end of the edge that is not the vertex: its start when that is not the
// vertex, else the start of its next edge (null without one).
const mesh::MeshVertex* FarEndOf(const mesh::MeshEdge& edge, const mesh::MeshVertex* vertex);

// The pointer position in plan units as the drag takes it: each coordinate
// through single precision.
CRealPoint DragPoint(const CMPoint& plan);

// True when the segment from the own edge's far end to the position crosses
// no edge of the mesh other than the vertex's own edges; crossings within
// 0.1 of an end of either segment do not count.
bool IsMovedEdgeClear(const mesh::Mesh& mesh, const mesh::MeshVertex& vertex, const mesh::MeshEdge& ownEdge,
                      const std::vector<std::shared_ptr<mesh::MeshEdge>>& ownEdges, const CRealPoint& position);
// The segment from the own edge's far end to the position.
CRealLine GetMovedEdge(const mesh::MeshVertex& vertex, const mesh::MeshEdge& ownEdge, const CRealPoint& position);
// True when the moved segment crosses the edge, away from 0.1 of either
// segment's ends.
bool DoesMovedEdgeCross(const mesh::MeshEdge& edge, const CRealLine& moved);

class MeshDragVertex : public Tracker, public std::enable_shared_from_this<MeshDragVertex> {
public:
    // The press (plan units) on a vertex of the current floor's mesh.
    MeshDragVertex(const std::shared_ptr<mesh::MeshVertex>& vertex, const CMPoint& press,
                   StandardThicknesses thicknesses, const CQVRMapping& mapping);
    ~MeshDragVertex() override;
    MeshDragVertex(const MeshDragVertex&) = delete;
    MeshDragVertex& operator=(const MeshDragVertex&) = delete;

    // The touch hold: moves are ignored until the timer has run.
    class OnMeshDragVertexMouseTimer : public CAction {
    public:
        explicit OnMeshDragVertexMouseTimer(std::weak_ptr<MeshDragVertex> tracker) : m_tracker(std::move(tracker)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<MeshDragVertex> m_tracker;
    };
    void StartMouseTimer(CQVRBaseApp_Edit& editor);

    // ---- the tracker ----------------------------------------------------------------
    void m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                       bool energyView, CClickList& clickList) override;
    void m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& drawData) override;
    void m_AddClickItems(CClickList& /*clickList*/) override { }
    bool m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& plan) override;
    bool OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& plan) override;
    void m_DrawExtras(TrackerPlanPainter& painter, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                      LayerDrawing* mainLayerDrawing) override;

    // ---- what tests and drawing read -------------------------------------------------
    const CRealPoint& m_GetCurrentPoint() const { return m_currentPoint; }
    const VertexDragInputs& m_GetInputs() const { return m_inputs; }
    const std::vector<std::vector<CRealPoint>>& m_GetFaceOutlines() const { return m_faceOutlines; }
    const std::vector<const mesh::MeshVertex*>& m_GetGuideVertices() const { return m_guideVertices; }
    bool m_IsTouchHoldPending() const { return m_touchHoldPending; }
    // The length labels of the walls at the vertex as the last prepare made
    // them: text and centre in device pixels.
    const std::vector<std::pair<std::string, CRealPoint>>& m_GetEdgeLabels() const { return m_edgeLabels; }
    // The edge's line moved inward by its wall thickness, the dragged vertex
    // at its proposed position.
    CRealLine m_GetOffsetEdgeLine(const mesh::MeshEdge& edge) const;
    // False when the vertex has no live edge link or owning mesh: every move
    // is refused and the release changes nothing.
    bool m_IsUsable() const { return m_usable; }
    // The trial of a move, prepared at the press.
    const VertexMoveTrial& m_GetTrial() const { return m_trial; }
    const mesh::MeshCopy& m_GetMeshCopy() const { return m_meshCopy; }
    std::size_t m_GetVertexIndex() const { return m_vertexIndex; }

private:
    void m_CollectNeighbourPairs();
    void m_CollectGuides();
    // The pressed vertex when it is still the vertex at its place in the
    // current floor's mesh; null otherwise.
    std::shared_ptr<mesh::MeshVertex> m_GetLiveVertex(CQVRBaseApp_Edit& editor) const;
    // The acceptance tests of a proposed position other than the vertex's own.
    bool m_IsAcceptable(const CRealPoint& position) const;
    // The face outlines, their corner squares, the angles at and beside the
    // vertex and the guides, in plan units.
    void m_DrawFaces(Tarvex::Drawing& surface) const;

    std::weak_ptr<mesh::MeshVertex> m_vertex;
    std::size_t m_vertexIndex = 0;
    std::size_t m_vertexCount = 0;
    CRealPoint m_startPoint;
    CRealPoint m_currentPoint;
    StandardThicknesses m_thicknesses;
    VertexDragInputs m_inputs;
    std::vector<std::vector<CRealPoint>> m_faceOutlines;
    mesh::MeshCopy m_meshCopy;
    VertexMoveTrial m_trial;
    // The boxes of the mesh's edges at the press, for the tests of a move.
    BoxGrid m_edgeBoxes;
    std::size_t m_edgeCount = 0;
    std::vector<const mesh::MeshVertex*> m_guideVertices;
    std::vector<std::pair<std::string, CRealPoint>> m_edgeLabels;
    bool m_touchHoldPending = false;
    bool m_usable = false;
};

// The colour of the angle label of a corner at or beside the dragged vertex
// (degrees as measured): none strictly between 150 and 210; green when the
// angle to a tenth is a multiple of 45 degrees, else grey.
std::optional<int> VertexDragAngleColour(double degrees);

// Starts the vertex drag at the pixel: a new MeshDragVertex becomes the
// active tracker unless one is active already; the active tracker then gets
// the press position as a move.
void StartMeshVertexDrag(CurrentCycle& cycle, const std::shared_ptr<mesh::MeshVertex>& vertex,
                         const CQVRMapping& mapping, const CMPoint& pixel);

} // namespace Tarvex::editor::mesh_editor::drag_vertex
