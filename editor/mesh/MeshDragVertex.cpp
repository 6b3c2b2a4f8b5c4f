/*
 * Lets the user drag one corner of a floor's mesh. A press on a corner's click item starts a
 * tracker, whose constructor gathers what the drag needs: the edges around the corner, snap
 * guides, search boxes and a copy of the mesh. Pointer moves are solved to a snapped position and
 * tried out against the mesh and its copy, and the release hands the last accepted position on to
 * be applied. m_currentPoint links the steps: moves write it, drawing and release read it.
 * m_PrepareDraw has to run before the overlay is drawn, since it puts that point into the face
 * outlines and builds the length labels.
 */
#include "editor/mesh/MeshDragVertex.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/Angles.h"
#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "core/TextStyle.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/ScopedDrawingTransform.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/mesh/CornerMenu.h"
#include "editor/mesh/MeshDragVertexApply.h"
#include "editor/mesh/TouchHold.h"
#include "editor/rooms/SplitEdgeMenu.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/FloorOverlays.h"
#include "render/FloorPainting.h"
#include "render/MeshFacePainting.h"

namespace Tarvex::editor {

using mesh::Mesh;
using mesh::MeshEdge;
using mesh::MeshFace;
using mesh::MeshVertex;

// ---- the click item -------------------------------------------------------------------

namespace clicklist {

MeshVertexClickItem::MeshVertexClickItem(const std::shared_ptr<MeshVertex>& vertex, const CMRect& rect)
    : ClickItemMetric(vertex, -1, rect, 0), m_vertex(vertex)
{
}

// The hit area is the circle inside the rectangle, not the whole rectangle. With a half width of
// 100, a pointer 90 off on both axes is inside the square but about 127 from the vertex, so it
// misses; a distance of exactly 100 misses too.
bool MeshVertexClickItem::m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                                         const CMPoint& pixel) const
{
    const std::shared_ptr<MeshVertex> vertex = m_vertex.lock();
    if (!vertex)
        return false;
    // Taken from the stored rectangle, so the radius follows the larger size given to touch input.
    const double halfWidth = static_cast<double>(m_planRect.m_right - m_planRect.m_left) / 2.0;
    return (mapping.m_ScreenToPlanReal(pixel) - vertex->m_point).m_Length() < halfWidth;
}

void MeshVertexClickItem::m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel)
{
    if (const std::shared_ptr<MeshVertex> vertex = m_vertex.lock())
        mesh_editor::drag_vertex::StartMeshVertexDrag(cycle, vertex, mapping, pixel);
}

// The square around a vertex in plan units, at least 100 each way. For touch it widens as the
// scale falls: scale 10000 gives 2000000 / 10000 = 200, while scale 40000 gives 50 and is raised
// to 100. A scale of zero keeps 100 and avoids the division.
CMRect VertexClickRect(const CRealPoint& position, const CQVRMapping& mapping, bool touch)
{
    int64_t half = 100;
    if (touch && mapping.m_scale != 0)
        half = std::max<int64_t>(half, 2000000 / mapping.m_scale);
    const auto x = static_cast<int64_t>(std::lround(position.m_x));
    const auto y = static_cast<int64_t>(std::lround(position.m_y));
    return CMRect(static_cast<int32_t>(x - half), static_cast<int32_t>(y - half), static_cast<int32_t>(x + half),
                  static_cast<int32_t>(y + half));
}

void AddMeshVertexClickItems(CQVRBaseApp_Edit& editor, CClickList& list, CFloor& floor)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan || !floor.m_mesh)
        return;
    const bool touch = editor.m_HasModeFlag();
    // A vertex whose edge link has expired gets no item: the drag finds its mesh through that link
    // and could not start from such a vertex.
    for (const auto& vertex : floor.m_mesh->m_vertices)
        if (vertex && !vertex->m_edge.expired())
            list.m_AddItem(
                std::make_unique<MeshVertexClickItem>(vertex, VertexClickRect(vertex->m_point, plan->m_mapping, touch)));
}

} // namespace clicklist

// ---- the tracker ----------------------------------------------------------------------

namespace mesh_editor::drag_vertex {

namespace {

// The rotated direction when each component is either at most 0.001 or at
// least 80 in magnitude.
bool RotatedGuide(CRealPoint direction, double angle, CRealPoint& rotated)
{
    // The direction is a copy, so the caller's vector stays as it was, and the output is written
    // only when the result passes.
    RotateRealVector(direction, angle);
    // Refuses directions that lean just slightly off an axis. (1000, 1050) turned by an eighth has
    // one component of about 35 and is refused; (1000, 1000) turns into an axis direction of
    // length 1414, the other component being zero but for rounding, and passes.
    auto fits = [](double c) { return std::fabs(c) <= 0.001 || std::fabs(c) >= 80.0; };
    if (!fits(direction.m_x) || !fits(direction.m_y))
        return false;
    rotated = direction;
    return true;
}

// Orders by x, then by y, with differences below 0.001 counted as equal: (5, 9) comes before
// (5.0004, 12) because the x values tie. Points equal on both axes give false either way round,
// which the edge sort in the constructor relies on to move on to the end points.
bool LessPoint(const CRealPoint& a, const CRealPoint& b)
{
    if (std::fabs(a.m_x - b.m_x) >= 0.001)
        return a.m_x < b.m_x;
    if (std::fabs(a.m_y - b.m_y) >= 0.001)
        return a.m_y < b.m_y;
    return false;
}

} // namespace

// The order of the steps matters: the vertex, mesh and vertex edges must be set before the pairs
// and guides are collected, and the mesh copy must exist before the trial is built from it.
// m_usable is set only after the copy is made, and moves, drawing and release test it.
MeshDragVertex::MeshDragVertex(const std::shared_ptr<MeshVertex>& vertex, const CMPoint& press,
                               StandardThicknesses thicknesses, const CQVRMapping& mapping)
    : m_vertex(vertex), m_startPoint(DragPoint(press)), m_currentPoint(m_startPoint), m_thicknesses(thicknesses)
{
    // The snap distance in plan units shrinks as the scale grows: 100 at scale 10000, 50 at scale
    // 20000. A zero scale turns it to 0 rather than dividing by it.
    m_inputs.snapDistance = mapping.m_scale != 0 ? static_cast<double>(1000000 / mapping.m_scale) : 0.0;
    // The mesh is reached through the vertex's edge, and the vertex must really be in that mesh's
    // list, because its index is stored and used from here on.
    const std::shared_ptr<MeshEdge> link = vertex ? vertex->m_edge.lock() : nullptr;
    Mesh* mesh = link ? link->m_mesh : nullptr;
    if (!mesh || !mesh->m_HasVertex(vertex.get()))
        return;
    // The index finds the same corner in the mesh copy, and together with the count lets
    // m_GetLiveVertex notice that the vertex list has changed since the press.
    m_vertexIndex = mesh->m_IndexOfVertex(vertex.get());
    m_vertexCount = mesh->m_vertices.size();
    m_inputs.vertex = vertex.get();
    m_inputs.startPosition = vertex->m_point;
    m_inputs.mesh = mesh;
    m_inputs.vertexEdges = mesh->m_GetEdgesAtVertex(vertex.get());
    m_CollectNeighbourPairs();
    m_CollectGuides();
    for (const auto& edge : mesh->m_edges)
        if (std::find(m_inputs.vertexEdges.begin(), m_inputs.vertexEdges.end(), edge) == m_inputs.vertexEdges.end())
            m_inputs.otherEdges.push_back(edge);
    // One scan per entry of otherEdges, in the same order, so that the two lists can be read with
    // one index. Adding to one without the other would break that.
    m_inputs.otherScans.reserve(m_inputs.otherEdges.size());
    for (const auto& edge : m_inputs.otherEdges)
        m_inputs.otherScans.push_back(MakeOtherEdgeScan(*edge));
    // One box without extent for each vertex, added in the mesh's order, so a box's number is the
    // vertex's index.
    auto vertexBoxes = std::make_shared<BoxGrid>();
    for (const auto& v : mesh->m_vertices)
        vertexBoxes->m_Add(BoxGrid::Box::Spanning(v->m_point, v->m_point));
    m_inputs.vertexBoxes = std::move(vertexBoxes);
    m_inputs.vertexCount = mesh->m_vertices.size();
    m_meshCopy = mesh::CopyMesh(*mesh);
    // Several edges at the vertex can belong to one face; the list of faces already seen gives
    // each face a single outline.
    std::vector<const MeshFace*> seen;
    for (const auto& edge : m_inputs.vertexEdges) {
        const auto face = edge->m_GetFace();
        if (!face || std::find(seen.begin(), seen.end(), face.get()) != seen.end())
            continue;
        seen.push_back(face.get());
        // The outline starts with the edge that leaves the dragged vertex, which makes that vertex
        // the outline's first point. m_PrepareDraw depends on this when it overwrites the front
        // point with the dragged position.
        std::shared_ptr<MeshEdge> first;
        for (const auto& own : face->m_GetEdges())
            if (own->m_start == vertex.get()) {
                first = own;
                break;
            }
        if (!first)
            continue;
        std::vector<CRealPoint> outline;
        std::shared_ptr<MeshEdge> at = first;
        // The walk normally ends on coming back to its first edge. The limit of one step per mesh
        // edge stops it when the chain of next edges never returns there.
        for (std::size_t step = 0; at && step < mesh->m_edges.size(); ++step) {
            outline.push_back(at->m_GetStartPoint());
            at = at->m_GetNext();
            if (at == first)
                break;
        }
        m_faceOutlines.push_back(std::move(outline));
    }
    // Collects the edges that meet at the far ends of the dragged edges, each once, even when two
    // dragged edges share a far end.
    for (const auto& edge : m_inputs.vertexEdges)
        if (const MeshVertex* far = FarEndOf(*edge, vertex.get()))
            for (const auto& next : mesh->m_GetEdgesAtVertex(far))
                if (std::find(m_inputs.neighbourEdges.begin(), m_inputs.neighbourEdges.end(), next)
                    == m_inputs.neighbourEdges.end())
                    m_inputs.neighbourEdges.push_back(next);
    // Sorted by start point, then by end point, so the order follows the geometry rather than the
    // order of collection. Edges that tie on both keep their collected order.
    std::stable_sort(m_inputs.neighbourEdges.begin(), m_inputs.neighbourEdges.end(),
                     [](const std::shared_ptr<MeshEdge>& a, const std::shared_ptr<MeshEdge>& b) {
                         if (LessPoint(a->m_GetStartPoint(), b->m_GetStartPoint()))
                             return true;
                         if (LessPoint(b->m_GetStartPoint(), a->m_GetStartPoint()))
                             return false;
                         return LessPoint(a->m_GetEndPoint(), b->m_GetEndPoint());
                     });
    m_usable = m_meshCopy.m_mesh != nullptr;
    if (m_usable)
        m_trial = VertexMoveTrial(m_meshCopy, m_vertexIndex);
    // An edge without a start or a next edge still gets an empty box. Leaving it out would shift
    // the numbers of the later boxes, and m_IsAcceptable uses those numbers as indexes into the
    // mesh's edge list.
    for (const auto& edge : mesh->m_edges) {
        if (edge && edge->m_start && edge->m_GetNext())
            m_edgeBoxes.m_Add(BoxGrid::Box::Spanning(edge->m_GetStartPoint(), edge->m_GetEndPoint()));
        else
            m_edgeBoxes.m_AddEmpty();
    }
    m_edgeCount = mesh->m_edges.size();
}

MeshDragVertex::~MeshDragVertex() = default;

// Takes each pair of edges once and keeps the pair of far vertices unless they lie at the same
// position, as happens when two edges run along the same wall. Far ends A, B and B give (A, B)
// twice and drop (B, B); repeated pairs are kept.
void MeshDragVertex::m_CollectNeighbourPairs()
{
    const auto& edges = m_inputs.vertexEdges;
    for (std::size_t i = 0; i < edges.size(); ++i)
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const MeshVertex* a = FarEndOf(*edges[i], m_inputs.vertex);
            const MeshVertex* b = FarEndOf(*edges[j], m_inputs.vertex);
            if (a && b && !SameDragPosition(a->m_point, b->m_point))
                m_inputs.neighbourPairs.emplace_back(a, b);
        }
}

// Builds the lines the corner may snap to, each as a neighbouring vertex, a point and a direction.
// The directions come from edges of the surrounding faces that stay still during the drag. An edge
// meeting the neighbour gives diagonals through it, and a slanting one also a right angle; a
// slanting edge elsewhere gives parallels. A horizontal edge of length 1000 at the neighbour gives
// two diagonals with components of 707, while one of length 100 gives none, since 70.7 is below
// the limit of 80.
void MeshDragVertex::m_CollectGuides()
{
    const Mesh& mesh = *m_inputs.mesh;
    std::vector<std::shared_ptr<MeshEdge>> candidates;
    for (MeshFace* face : mesh.m_GetFacesAtVertex(m_inputs.vertex))
        for (const auto& edge : face->m_GetEdges())
            candidates.push_back(edge);
    const MeshVertex* dragged = m_inputs.vertex;
    for (const auto& q : m_inputs.vertexEdges) {
        const MeshVertex* v = FarEndOf(*q, dragged);
        if (!v || !q->m_GetNext())
            continue;
        const CRealPoint s = q->m_GetStartPoint();
        const CRealPoint dq = q->m_GetVector();
        for (const auto& h : candidates) {
            if (h == q || !h->m_start || !h->m_GetNext())
                continue;
            const MeshVertex* hEnd = h->m_GetNext()->m_start;
            // Edges at the dragged vertex turn with it, so they have no fixed direction to offer.
            if (h->m_start == dragged || hEnd == dragged)
                continue;
            const CRealPoint dh = h->m_GetVector();
            const bool axis = std::fabs(dh.m_x) < 0.001 || std::fabs(dh.m_y) < 0.001;
            CRealPoint rotated;
            if (h->m_start == v || hEnd == v) {
                if (RotatedGuide(dh, M_PI / 4.0, rotated))
                    m_inputs.angleGuides.push_back({v, v->m_point, rotated});
                if (RotatedGuide(dh, 7.0 * M_PI / 4.0, rotated))
                    m_inputs.angleGuides.push_back({v, v->m_point, rotated});
                // A right angle to an axis-parallel edge is axis-parallel again, so only slanting
                // edges add one here.
                if (!axis && RotatedGuide(dh, M_PI / 2.0, rotated))
                    m_inputs.squareGuides.push_back({v, v->m_point, rotated});
            } else if (!axis && !AreVectorsSameDirection(dh, dq) && RotatedGuide(dh, M_PI, rotated)) {
                // The half turn merely reverses the direction, so these lines are parallel to the
                // edge h. One passes through each end of q, that is, through the neighbour and
                // through the dragged corner's position at the press; both name the neighbour as
                // their vertex.
                m_inputs.angleGuides.push_back({v, s, rotated});
                m_inputs.angleGuides.push_back({v, s + dq, rotated});
            }
        }
    }
}

// Gives the vertex only while the current floor still has the mesh of the press and the vertex
// still stands at its old index in a list of the same length; otherwise null. The inputs hold raw
// pointers into that mesh, so moves, label building and release ask here before following them.
std::shared_ptr<MeshVertex> MeshDragVertex::m_GetLiveVertex(CQVRBaseApp_Edit& editor) const
{
    const std::shared_ptr<MeshVertex> vertex = m_vertex.lock();
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!vertex || !floor || !floor->m_mesh || floor->m_mesh.get() != m_inputs.mesh)
        return nullptr;
    const Mesh& mesh = *floor->m_mesh;
    if (mesh.m_vertices.size() != m_vertexCount || m_vertexIndex >= m_vertexCount
        || mesh.m_vertices[m_vertexIndex] != vertex)
        return nullptr;
    return vertex;
}

// Moves are ignored while the flag is set. The timer holds the tracker weakly, so a waiting timer
// does not keep a finished drag alive; for that link to work the tracker must already be owned by
// a shared pointer when this is called.
void MeshDragVertex::StartMouseTimer(CQVRBaseApp_Edit& editor)
{
    m_touchHoldPending = true;
    editor.m_timers.m_AddPendingTimer(std::make_shared<OnMeshDragVertexMouseTimer>(weak_from_this()), 100,
                                      "MeshDragVertex::StartMouseTimer-OnMeshDragVertexMouseTimer");
}

bool MeshDragVertex::OnMeshDragVertexMouseTimer::RunAction(CurrentCycle& cycle)
{
    // A tracker that has gone before the timer runs leaves nothing to end.
    if (const std::shared_ptr<MeshDragVertex> tracker = m_tracker.lock())
        EndTouchHold(cycle.m_GetApp(), tracker.get(), tracker->m_touchHoldPending);
    return true;
}

// Decides whether the corner may stand at the position, without moving it in the live mesh. The
// moved edges must not cross the other edges, a corner with more than two edges must keep clear of
// the others, and the trial move on the copy must succeed. The first failure ends the test.
bool MeshDragVertex::m_IsAcceptable(const CRealPoint& position) const
{
    const Mesh& mesh = *m_inputs.mesh;
    const MeshVertex& vertex = *m_inputs.vertex;
    const auto& own = m_inputs.vertexEdges;
    // The edges near a box, from the boxes filed at the press while the
    // mesh's edge list is as it was then, else from the whole list.
    const bool filed = mesh.m_edges.size() == m_edgeCount;
    // Gives candidates, not answers: the boxes show only that an edge may be near, and the
    // fallback returns the whole list. The callers therefore still check that an edge is complete
    // and test its real geometry.
    const auto near = [&](const BoxGrid::Box& box) {
        std::vector<const MeshEdge*> found;
        if (filed) {
            for (const uint32_t i : m_edgeBoxes.m_Find(box))
                found.push_back(mesh.m_edges[i].get());
        } else {
            for (const auto& edge : mesh.m_edges)
                found.push_back(edge.get());
        }
        return found;
    };
    // The vertex's own edges move along with it and meet at the new position, so testing them
    // against each other would reject good moves.
    const auto isOwn = [&own](const MeshEdge* edge) {
        return std::find_if(own.begin(), own.end(), [edge](const auto& e) { return e.get() == edge; }) != own.end();
    };
    for (const auto& edge : own) {
        const CRealLine moved = GetMovedEdge(vertex, *edge, position);
        // The margin of 1 gives thickness to the box of a horizontal or vertical edge, which
        // otherwise has none.
        for (const MeshEdge* other : near(BoxGrid::Box::Spanning(moved.m_origin, moved.m_GetEnd()).Widened(1.0)))
            if (other->m_start && other->m_GetNext() && !isOwn(other) && DoesMovedEdgeCross(*other, moved))
                return false;
    }
    if (own.size() > 2)
        for (const MeshEdge* other : near(BoxGrid::Box::Spanning(position, position).Widened(201.0)))
            if (other->m_start && other->m_GetNext() && !isOwn(other)
                && CRealLine(other->m_GetStartPoint(), other->m_GetVector()).m_IsNearSegment(position, 200.0, -50.0))
                return false;
    // The trial: the move made and cleaned up on a copy of the faces around
    // it, which must stay valid.
    return m_trial.m_Try(position);
}

// Solves the pointer position to a snapped point and keeps it if acceptable. Nothing happens while
// the pointer is on the current point, during a touch hold or when the press found no usable mesh.
// The result is false even after a change; the change is reported through MarkMeshDragChanged
// instead.
bool MeshDragVertex::m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping&, const CMPoint& plan)
{
    const CRealPoint point = DragPoint(plan);
    if (SameDragPosition(point, m_currentPoint) || m_touchHoldPending || !m_usable)
        return false;
    if (!m_GetLiveVertex(editor))
        return false;
    // The last accepted point, put back when the new one is refused, so the corner waits there
    // until the pointer reaches an acceptable place.
    const CRealPoint fallback = m_currentPoint;
    const std::vector<VertexSnap> snaps = SolveVertexDrag(plan, m_inputs);
    // The last snap carries the final position, so the solver must return at least one entry, even
    // when nothing was snapped to.
    m_currentPoint = snaps.back().point;
    const MeshVertex* dragged = m_inputs.vertex;
    m_guideVertices.clear();
    for (const VertexSnap& snap : snaps) {
        if (!snap.edge) {
            if (snap.vertex)
                m_guideVertices.push_back(snap.vertex);
            continue;
        }
        const auto next = snap.edge->m_GetNext();
        const MeshVertex* end = next ? next->m_start : nullptr;
        if (snap.edge->m_start == dragged) {
            if (end == dragged || !end)
                continue;
            // For an edge of the dragged corner the guide runs to the far end. If the corner now
            // lies on that end the line would have no length, so it runs to the dragged vertex,
            // which still has its old position in the mesh.
            m_guideVertices.push_back(SameDragPosition(end->m_point, m_currentPoint) ? dragged : end);
        } else if (snap.edge->m_start) {
            // For other edges the start is used, unless the corner lies on it and there is an end
            // to use. With an edge from (0, 0) to (1000, 0) and the corner at (0, 0), the guide
            // goes to (1000, 0).
            m_guideVertices.push_back(SameDragPosition(snap.edge->m_start->m_point, m_currentPoint) && end ? end
                                                                                                   : snap.edge->m_start);
        }
    }
    // Going back to the vertex's own position is accepted without a test, as it leaves the mesh as
    // it is.
    if (SameDragPosition(m_currentPoint, dragged->m_point) || m_IsAcceptable(m_currentPoint))
        MarkMeshDragChanged(editor);
    else
        m_currentPoint = fallback;
    return false;
}

// Tells a click from a drag and returns true only when a move was applied. It counts as a click
// when the current point is still the press point, or when the release is less than 1 unit from
// the vertex, even after a detour.
bool MeshDragVertex::OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping&, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    m_touchHoldPending = false;
    const std::shared_ptr<MeshVertex> vertex = m_GetLiveVertex(editor);
    if (!vertex || !m_usable)
        return false;
    const CRealPoint release = DragPoint(plan);
    if (SameDragPosition(m_currentPoint, m_startPoint) || (release - vertex->m_point).m_Length() < 1.0) {
        // A click on the corner. A point that only splits straight walls
        // (two or four edges, all parallel) gets the split menu; any other
        // corner the corner menu where exactly one edge leaves it.
        const auto& edges = m_inputs.vertexEdges;
        bool straight = edges.size() == 2 || edges.size() == 4;
        for (std::size_t i = 0; straight && i < edges.size(); ++i)
            for (std::size_t j = i + 1; straight && j < edges.size(); ++j)
                straight = AreVectorsParallel(edges[i]->m_GetVector(), edges[j]->m_GetVector());
        if (!straight)
            OpenCornerMenu(editor, *vertex);
        else
            OpenSplitEdgeMenu(editor, vertex);
        return false;
    }
    // The press may lie a little beside the vertex, so a drag can snap back onto the vertex and
    // still differ from the press point. There is then no move to apply.
    if (SameDragPosition(m_currentPoint, vertex->m_point))
        return false;
    bool applied = false;
    try {
        // The move is applied with a fresh copy made from the one taken at the press, so the copy
        // that the trial was built on is not used up. A failed copy counts as not applied.
        mesh::MeshCopyWithEdgeMap copy = mesh::CopyMeshFromTables(*m_meshCopy.m_mesh, m_meshCopy.m_tables, false);
        applied = copy.m_mesh && EndDragVertexWithMove(editor, *vertex, *copy.m_mesh, m_currentPoint, m_thicknesses);
    } catch (const std::exception& error) {
        // An exception ends here as a log entry and a result of false, without a redraw.
        editor.m_AddToLog(std::string("MeshDragVertex: the release applied nothing: ") + error.what() + "\r\n");
        applied = false;
    }
    if (applied)
        FullRedraw(editor);
    return applied;
}

// ---- drawing -------------------------------------------------------------------------------

namespace {

constexpr int kVertexDragGreen = 0x00C800;
constexpr int kVertexDragDarkGrey = 0x404040;
constexpr int kVertexDragGrey = 0x808080;
constexpr int kVertexDragAngleGreen = 0x008000;
constexpr int kVertexDragLabelGrey = 0xB0B0B0;
constexpr double kVertexDragLabelSize = 11.0;

// The square is 60 plan units wide, so a caller sets up the drawing transform first.
void FillVertexDragSquare(Tarvex::Drawing& surface, const CRealPoint& centre, int colour)
{
    surface.m_FillRectangle(CRealRect(centre.m_x - 30.0, centre.m_y - 30.0, centre.m_x + 30.0, centre.m_y + 30.0),
                            colour, 1.0f);
}

// The size must be the one m_PrepareDraw passes when placing the labels, or the computed centres
// would not suit the drawn text.
TextStyle VertexDragLabelStyle()
{
    TextStyle style;
    style.m_fontId = 0;
    style.m_size = kVertexDragLabelSize;
    style.m_weight = 0;
    style.m_colour = kVertexDragLabelGrey;
    return style;
}

// The floor whose mesh holds the vertex: the floor of the room of its
// edge's face.
CFloor* VertexDragFloor(const MeshVertex& vertex)
{
    // A missing link anywhere from edge to room gives null, and m_DrawExtras then leaves out the
    // reference floor.
    const auto edge = vertex.m_edge.lock();
    const auto face = edge ? edge->m_GetFace() : nullptr;
    const auto room = face ? face->m_room.lock() : nullptr;
    return room ? room->m_GetFloor() : nullptr;
}

} // namespace

std::optional<int> VertexDragAngleColour(double degrees)
{
    if (degrees > 150.0 && degrees < 210.0)
        return std::nullopt;
    const double tenth = std::round(degrees * 10.0) / 10.0;
    for (const double square : {45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0})
        if (std::fabs(tenth - square) <= 0.000001)
            return kVertexDragAngleGreen;
    return kVertexDragGrey;
}

// The edge's line as it would run with the corner at the current point, shifted to the face's side
// by the wall thickness. An edge from (0, 0) to (1000, 0) with a thickness of 100 has the inward
// normal (0, 1000), shortened to (0, 100), so the line starts at (0, 100) and keeps the vector
// (1000, 0).
CRealLine MeshDragVertex::m_GetOffsetEdgeLine(const MeshEdge& edge) const
{
    CRealPoint start = edge.m_GetStartPoint();
    CRealPoint end = edge.m_GetEndPoint();
    if (edge.m_start == m_inputs.vertex)
        start = m_currentPoint;
    const auto next = edge.m_GetNext();
    if (next && next->m_start == m_inputs.vertex)
        end = m_currentPoint;
    const CRealPoint d = end - start;
    CRealPoint inward(-d.m_y, d.m_x);
    SetRealVectorLength(inward, edge.m_GetWallThickness(m_thicknesses));
    return CRealLine(start + inward, d);
}

void MeshDragVertex::m_PrepareDraw(CQVRBaseApp_Edit& editor, bool, DrawDataInEditor&)
{
    // Done before the early return below, so the outlines follow the corner even when no labels
    // can be made. The front point is the dragged vertex in each outline.
    for (auto& outline : m_faceOutlines)
        if (!outline.empty())
            outline.front() = m_currentPoint;
    m_edgeLabels.clear();
    CQVRData* plan = editor.m_GetData();
    CQVRDrawTextMeasurer* measurer = editor.m_GetTextMeasurer();
    if (!plan || !measurer || !m_usable || !m_GetLiveVertex(editor))
        return;
    const int units = plan->m_GetEditorSizeFormat();
    for (const auto& edge : m_inputs.vertexEdges) {
        const auto face = edge->m_GetFace();
        const auto before = face ? face->m_FindEdgeEndingAtVertex(edge->m_start) : nullptr;
        if (!before)
            continue;
        // The label shows the length between the inner wall faces: the shifted line is cut where
        // it meets the shifted lines of the edges before and after. A side of 4000 between square
        // walls 100 thick runs from 100 to 3900 and reads 3800. Where the lines do not meet, the
        // shifted line's own end stays.
        const CRealLine line = m_GetOffsetEdgeLine(*edge);
        CRealPoint from = line.m_origin;
        CRealPoint to = line.m_GetEnd();
        CRealPoint crossing;
        if (line.m_Intersect(m_GetOffsetEdgeLine(*before), crossing))
            from = crossing;
        if (const auto next = edge->m_GetNext(); next && line.m_Intersect(m_GetOffsetEdgeLine(*next), crossing))
            to = crossing;
        const CRealLine segment(from, to - from);
        const double length = std::round(segment.m_Length());
        // Sides of 50 or less get no label. The upper limit keeps the cast to a 32-bit integer in
        // range, and the negated form also turns away a length that is not a number.
        if (!(length > 50.0 && length < 2.0e9))
            continue;
        const std::string text = FormatMeasurement(static_cast<int32_t>(length), units, false);
        m_edgeLabels.emplace_back(
            text, PlaceSizeLabelOnScreen(segment, text, plan->m_mapping, *measurer, kVertexDragLabelSize).centre);
    }
}

void MeshDragVertex::m_DrawFaces(Tarvex::Drawing& surface) const
{
    ScopedDrawingTransform transform(surface);
    for (const auto& outline : m_faceOutlines) {
        surface.m_DrawPolygonSkia(outline, kVertexDragDarkGrey, DashSolid, 100.0f, 1.0f);
        for (const CRealPoint& point : outline)
            FillVertexDragSquare(surface, point, kVertexDragGrey);
    }
    // A second pass over the faces, so the angle labels lie above the outlines and squares of all
    // of them.
    for (const auto& outline : m_faceOutlines) {
        const std::size_t n = outline.size();
        for (std::size_t i = 0; i < n; ++i) {
            const CRealPoint& c = outline[i];
            const CRealPoint& a = outline[(i + n - 1) % n];
            const CRealPoint& b = outline[(i + 1) % n];
            // Only the dragged corner and the corners next to it change their angle during the
            // drag, so the others get no label.
            if (!SameDragPosition(c, m_currentPoint) && !SameDragPosition(a, m_currentPoint)
                && !SameDragPosition(b, m_currentPoint))
                continue;
            // A neighbour at the same place gives a vector without length, and so no angle.
            if (SameDragPosition(a, c) || SameDragPosition(b, c))
                continue;
            const CRealPoint toA = a - c;
            const CRealPoint toB = b - c;
            // The angle from the next point round to the previous one, which is the angle inside
            // the face. With the corner at (0, 0), the next point at (1000, 0) and the previous
            // one at (0, 1000) it is 90 - 0 = 90 degrees; with the two swapped, -90 is brought
            // round to 270.
            const double angle = NormaliseAnglePositive(
                NormaliseAnglePositive(std::atan2(toA.m_y, toA.m_x) - std::atan2(toB.m_y, toB.m_x)));
            if (const std::optional<int> colour = VertexDragAngleColour(angle * 360.0 / (2.0 * M_PI)))
                DrawAngleLabel(surface, CQVRMapping(surface.m_mapping), a, c, b, 150.0, *colour);
        }
    }
    for (const MeshVertex* guide : m_guideVertices)
        if (guide)
            DrawGuideLine(surface, m_currentPoint, guide->m_point);
}

void MeshDragVertex::m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer*, bool,
                                   CClickList&)
{
    const std::shared_ptr<MeshVertex> vertex = m_usable ? m_GetLiveVertex(editor) : nullptr;
    if (!vertex)
        return;
    // Compared with the press point, which may be beside the vertex; the mark itself is drawn at
    // the vertex.
    if (SameDragPosition(m_currentPoint, m_startPoint)) {
        // Not moved yet: the vertex marked, once a touch hold is over.
        if (!m_touchHoldPending) {
            ScopedDrawingTransform transform(surface);
            FillVertexDragSquare(surface, vertex->m_point, kVertexDragGreen);
        }
        return;
    }
    m_DrawFaces(surface);
    const TextStyle style = VertexDragLabelStyle();
    for (const auto& [text, centre] : m_edgeLabels) {
        // The white background has to come before the text it lies behind.
        surface.m_FillTextBackground(centre, text, style, 1, 0xFFFFFF);
        surface.m_DrawTextAtPoint(centre, text, style, 1);
    }
}

void MeshDragVertex::m_DrawExtras(TrackerPlanPainter& painter, Tarvex::Drawing& surface,
                                  CQVRDrawTextMeasurer* measurer, LayerDrawing* mainLayerDrawing)
{
    // The plan is painted first, so the green faces of the reference floor lie on top of it.
    painter.m_DrawPlanBeneathDrag(surface, measurer, mainLayerDrawing, false);
    const std::shared_ptr<MeshVertex> vertex = m_vertex.lock();
    CFloor* floor = vertex ? VertexDragFloor(*vertex) : nullptr;
    const CQVRData* plan = floor ? floor->m_GetData() : nullptr;
    if (!plan)
        return;
    if (const auto reference = plan->m_GetReferenceFloor(floor))
        FillInternalFacesGreen(*reference, surface);
}

// ---- the press -------------------------------------------------------------------------------

void StartMeshVertexDrag(CurrentCycle& cycle, const std::shared_ptr<MeshVertex>& vertex, const CQVRMapping& mapping,
                         const CMPoint& pixel)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    if (!vertex || !plan)
        return;
    // Without a scale the conversion cannot be made, and the pixel is taken as a plan point.
    const CMPoint press = mapping.m_scale != 0 ? mapping.m_ScreenToPlan(pixel) : pixel;
    AppState& state = *editor.m_state;
    // A tracker that is already active is kept, and the press reaches it below as a move.
    if (!state.m_tracker) {
        auto tracker = std::make_shared<MeshDragVertex>(vertex, press, plan->m_GetThicknesses(), mapping);
        editor.m_SetTracker(tracker);
        // The timer starts once the tracker has its shared owner, which its weak link needs.
        if (editor.m_HasModeFlag())
            tracker->StartMouseTimer(editor);
    }
    // For a tracker made just above this changes nothing, because the press is already its current
    // point. The local pointer keeps the tracker alive through the call.
    if (const std::shared_ptr<Tracker> active = state.m_tracker)
        active->m_OnTrackerMouseMove(editor, mapping, press);
    FullRedraw(editor);
    state.m_toolTipObject.reset();
}

} // namespace mesh_editor::drag_vertex

} // namespace Tarvex::editor
