/*
 * Lets the user drag a wall's mesh edge. A press on an edge's click item starts a tracker, which
 * copies the mesh once and prepares a working mesh without the faces at the edge, together with
 * sorted snap lists. Moves snap the edge and compute new face outlines on these copies, and the
 * overlay draws them. The release applies the outlines to the floor's own mesh and queues an undo
 * step, taken back when the floor cannot keep the result. The floor's edge is held weakly and
 * looked up again before a move is computed, the overlay drawn or the release applied.
 */
#include "editor/mesh/MeshDragEdge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/ScopedDrawingTransform.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/ItemMenuServices.h"
#include "editor/UndoData.h"
#include "editor/mesh/MeshDragEdgeApply.h"
#include "editor/mesh/MeshDragEdgeFace.h"
#include "editor/mesh/TouchHold.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDirection.h"
#include "mesh/MeshSearchIndex.h"
#include "mesh/Snapping.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/DrawDataInEditor.h"
#include "render/FloorPainting.h"
#include "render/MeshFacePainting.h"
#include "render/PlanLabels.h"

namespace Tarvex::editor {

using mesh::Mesh;
using mesh::MeshEdge;
using mesh::MeshFace;

// ---- the click item -------------------------------------------------------------------

namespace clicklist {

namespace {

// Gives the clickable shape in plan units. Without a wall, or with a curved one, it is the edge's
// curve points, or its outline points when there are none; a straight wall gets a rectangle along
// the edge, built from a centre line and a width.
std::vector<CRealPoint> MakeHitPolygon(const MeshEdge& edge, StandardThicknesses thicknesses,
                                       const CQVRMapping& mapping, bool touch)
{
    const std::shared_ptr<CWall> wall = edge.m_wall.lock();
    if (!wall || wall->m_IsCurved())
        return edge.m_curvePoints.empty() ? edge.m_outlinePoints : edge.m_curvePoints;
    const CRealPoint start = edge.m_GetStartPoint();
    const CRealPoint d = edge.m_GetVector();
    const double t = edge.m_GetWallThickness(thicknesses);
    const double o = edge.m_GetOffsets(thicknesses);
    CRealPoint centre = start;
    double width = 2.0 * t;
    // An edge without an opposite is not centred on its wall: the rectangle reaches o to one side
    // and t to the other. With t 50 and o 150 the centre line moves by 50 and the width is 200,
    // which gives 150 and 50.
    if (!edge.m_GetOpposite()) {
        centre = start + ScaledRealVector(CRealPoint(d.m_y, -d.m_x), (o - t) / 2.0);
        width = o + t;
    }
    // A finger gets a wider strip. One pixel is 100000 / scale plan units, as in the tracker's
    // constructor, so the least width is 40 pixels: 4000 units at scale 1000. A scale of 0 would
    // divide by zero and keeps the wall's own width.
    if (touch && mapping.m_scale != 0)
        width = std::max(width, 4000000.0 / static_cast<double>(mapping.m_scale));
    const CRealPoint n = ScaledRealVector(CRealPoint(-d.m_y, d.m_x), width / 2.0);
    return {centre + n, centre + n + d, centre - n + d, centre - n};
}

CMRect TruncatedBounds(const std::vector<CRealPoint>& points)
{
    const CRealRect box = GetRealBoundingBox(points);
    return CMRect(CMPoint::m_TruncateToCoordinate(box.m_left), CMPoint::m_TruncateToCoordinate(box.m_top),
                  CMPoint::m_TruncateToCoordinate(box.m_right), CMPoint::m_TruncateToCoordinate(box.m_bottom));
}

} // namespace

MeshEdgeClickItem::MeshEdgeClickItem(const std::shared_ptr<MeshEdge>& edge, const CMRect& rect,
                                     StandardThicknesses thicknesses, const CQVRMapping& mapping, bool touch)
    : ClickItemMetric(edge, -1, rect, 0), m_edge(edge)
{
    // Without a start vertex or a next edge the edge has no two ends to build from; the polygon
    // stays empty, and m_HitTestExact then refuses every pixel.
    if (!edge || !edge->m_start || !edge->m_GetNext())
        return;
    m_hitPolygon = MakeHitPolygon(*edge, thicknesses, mapping, touch);
    const std::shared_ptr<CWall> wall = edge->m_wall.lock();
    // The rectangle passed in comes from the outline points and can be narrower than a strip
    // widened for touch, so for a straight wall the polygon's own bounds replace it.
    if (wall && !wall->m_IsCurved() && m_hitPolygon.size() == 4)
        m_planRect = TruncatedBounds(m_hitPolygon);
}

bool MeshEdgeClickItem::m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                                       const CMPoint& pixel) const
{
    return m_hitPolygon.size() >= 3 && IsPointInRealPolygon(m_hitPolygon, mapping.m_ScreenToPlanReal(pixel));
}

void MeshEdgeClickItem::m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel)
{
    if (const std::shared_ptr<MeshEdge> edge = m_edge.lock())
        mesh_editor::drag_edge::StartMeshEdgeDrag(cycle, edge, mapping, pixel);
}

void AddMeshEdgeClickItems(CQVRBaseApp_Edit& editor, CClickList& list, CFloor& floor)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan || !floor.m_mesh)
        return;
    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    const bool touch = editor.m_HasModeFlag();
    for (const auto& edge : floor.m_mesh->m_edges) {
        if (!edge->m_start || !edge->m_GetNext())
            continue;
        std::vector<CRealPoint> points = edge->m_outlinePoints;
        // An edge whose outline has not been calculated still gets a target from its two ends; for
        // a horizontal or vertical edge that rectangle is flat until the click item replaces it
        // for a straight wall.
        if (points.empty())
            points = {edge->m_GetStartPoint(), edge->m_GetEndPoint()};
        list.m_AddItem(
            std::make_unique<MeshEdgeClickItem>(edge, TruncatedBounds(points), thicknesses, plan->m_mapping, touch));
    }
}

} // namespace clicklist

// ---- the tracker ----------------------------------------------------------------------

namespace mesh_editor::drag_edge {

namespace {

constexpr double kDragSame = 0.001;
// The search for the farthest position a refused move allows: halvings of
// the stretch from the last accepted position, down to a pixel (half the
// snapping distance) or a plan unit, whichever is more.
constexpr int kClampSteps = 16;

// Compares each axis on its own, so that rounding in the real arithmetic does not count as
// movement: 10 and 10.0005 are the same, 10 and 10.002 are not.
bool SameDragPoint(const CRealPoint& a, const CRealPoint& b)
{
    return std::fabs(a.m_x - b.m_x) < kDragSame && std::fabs(a.m_y - b.m_y) < kDragSame;
}

CRealPoint ToReal(const CMPoint& point) { return CRealPoint(point.m_x, point.m_y); }

// The plan's floor that holds the mesh.
std::shared_ptr<CFloor> FloorOfMesh(CQVRBaseApp_Edit& editor, const Mesh* mesh)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan || !mesh)
        return nullptr;
    for (const auto& floor : plan->m_floors)
        if (floor && floor->m_mesh.get() == mesh)
            return floor;
    return nullptr;
}

// Reference corner edges: the edges of the outer outlines that turn from the
// edge before them.
std::vector<std::shared_ptr<MeshEdge>> CornerEdgesOf(const Mesh& mesh)
{
    std::vector<std::shared_ptr<MeshEdge>> result;
    for (const auto& loop : mesh.m_GetOuterOutlines()) {
        const std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto& edge = loop[i];
            // The index wraps round, so that the first edge of a closed outline is compared with
            // its last: with four edges, 0 looks at 3.
            const auto& before = loop[(i + n - 1) % n];
            if (!edge || !before)
                continue;
            const CRealPoint a = edge->m_GetVector();
            const CRealPoint b = before->m_GetVector();
            if (!mesh::DirectionsAgree(mesh::VectorDirection(a), mesh::VectorDirection(b), mesh::kOneDegree))
                result.push_back(edge);
        }
    }
    return result;
}

// What SnapEdgesNear needs from the tracker, passed through an untyped pointer. It owns nothing
// and is built anew for each search. Entries of edges from ownFrom on belong to the pressed face
// and have no place in positions.
struct SnapIndexContext {
    const std::vector<std::shared_ptr<MeshEdge>>* edges;
    const std::vector<std::size_t>* byX;
    const std::vector<std::size_t>* byY;
    const Mesh* workingMesh;
    const std::unordered_map<const MeshEdge*, std::size_t>* positions;
    std::size_t ownFrom;
    const MeshEdge* excluded;
};

} // namespace

// The snap edges that can give a mark near the point, in list order: for
// each axis the first edge (in list order) of those whose start lies nearest
// to the point on that axis, within the tolerance, that the vertex search
// takes (the search keeps the nearest and, of equal ones, the first); the
// edges near the point; and the pressed face's own edges. The search over
// them gives what a search over every snap edge gives, the tolerance being
// the same for edges with and without an opposite.
std::vector<std::shared_ptr<MeshEdge>> SnapEdgesNear(const void* context, const CRealPoint& point, double tolerance)
{
    const auto& c = *static_cast<const SnapIndexContext*>(context);
    const auto& edges = *c.edges;
    std::vector<std::size_t> picked;
    // Walks outwards from the point through the edges sorted on one axis. hi starts at the first
    // key not below the point and lo just after the last key below it; each round takes the
    // nearest group of equal keys, on either side or on both when they tie.
    auto byAxis = [&](const std::vector<std::size_t>& sorted, int axis) {
        auto key = [&](std::size_t i) {
            const CRealPoint start = edges[i]->m_GetStartPoint();
            return axis == 0 ? start.m_x : start.m_y;
        };
        auto qualifies = [&](std::size_t i) {
            const MeshEdge& e = *edges[i];
            if (!e.m_start || !e.m_GetNext())
                return false;
            return axis == 0 ? !mesh::IsEdgeInDraggedEdgeRow(e, c.excluded)
                             : !mesh::IsEdgeInDraggedEdgeColumn(e, c.excluded);
        };
        const double at = axis == 0 ? point.m_x : point.m_y;
        auto less = [&](std::size_t i, double value) { return key(i) < value; };
        auto greater = [&](double value, std::size_t i) { return value < key(i); };
        auto hi = std::lower_bound(sorted.begin(), sorted.end(), at, less);
        auto lo = hi;
        constexpr double kNone = std::numeric_limits<double>::infinity();
        while (true) {
            const double right = hi != sorted.end() ? key(*hi) - at : kNone;
            const double left = lo != sorted.begin() ? at - key(*(lo - 1)) : kNone;
            const double nearest = std::min(right, left);
            // A side that is used up counts as infinitely far, so this one test ends the walk both
            // beyond the tolerance and when both sides are exhausted.
            if (!(nearest < tolerance))
                return;
            std::size_t best = SIZE_MAX;
            if (right == nearest) {
                // Equal keys stand in list order, because the lists were sorted stably from
                // ascending indices. The first edge of the group that qualifies is therefore its
                // lowest index and the loop can stop there.
                const auto end = std::upper_bound(hi, sorted.end(), key(*hi), greater);
                for (auto it = hi; it != end; ++it)
                    if (qualifies(*it)) {
                        best = std::min(best, *it);
                        break;
                    }
                hi = end;
            }
            if (left == nearest) {
                const auto begin = std::lower_bound(sorted.begin(), lo, key(*(lo - 1)), less);
                for (auto it = begin; it != lo; ++it)
                    if (qualifies(*it)) {
                        best = std::min(best, *it);
                        break;
                    }
                lo = begin;
            }
            // A group in which no edge qualifies is skipped and the walk goes on. With the point
            // at 100, a tolerance of 50 and starts at 90, 110 and 130, the first two tie at 10 and
            // the lower index wins; if neither qualifies, the next round looks at 130.
            if (best != SIZE_MAX) {
                picked.push_back(best);
                return;
            }
        }
    };
    byAxis(*c.byX, 0);
    byAxis(*c.byY, 1);
    // A point off by the full tolerance on both axes lies the square root of 2 times as far away,
    // so a tolerance of 100 needs a reach of about 141.4.
    const double reach = tolerance * std::sqrt(2.0);
    for (const auto& edge : c.workingMesh->m_FindEdgesNearPoint(point, reach, reach))
        if (auto found = c.positions->find(edge.get()); found != c.positions->end())
            picked.push_back(found->second);
    // The working mesh was built without the pressed face, so the search above does not find these
    // edges; they are few and go in without a distance test.
    for (std::size_t i = c.ownFrom; i < edges.size(); ++i)
        picked.push_back(i);
    // The same edge can be picked by both axes and by the near search, and the vertex search takes
    // the first of equal ones, so the result goes back to list order without repeats: 7, 2, 7, 9
    // becomes 2, 7, 9.
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    std::vector<std::shared_ptr<MeshEdge>> result;
    result.reserve(picked.size());
    for (std::size_t i : picked)
        result.push_back(edges[i]);
    return result;
}

MeshDragEdge::MeshDragEdge(CQVRBaseApp_Edit& editor, const std::shared_ptr<MeshEdge>& edge, const CMPoint& press,
                           StandardThicknesses thicknesses, const CQVRMapping& mapping, const CMRect& clientRect,
                           bool touch, bool fineTune)
    : m_edge(edge),
      m_pressPoint(ToReal(press)),
      m_startPoint(ToReal(press)),
      m_thicknesses(thicknesses),
      m_isTouch(touch),
      m_lastTarget(ToReal(press))
{
    const int64_t scale = mapping.m_scale;
    // Two pixels for a mouse and ten for touch, in plan units and by whole-number division: at
    // scale 3000 that is 66 and 333.
    if (scale != 0)
        m_snapDistance = static_cast<double>((touch ? 1000000 : 200000) / scale);
    // Replaces the distance worked out from the scale, so that snapping hardly disturbs a fine
    // adjustment.
    if (fineTune)
        m_snapDistance = 0.5;
    // The marks' tolerance does not fall below 100 units however far the view is zoomed in: a
    // mouse at scale 1000 gives 200, at scale 4000 the 50 is raised to 100.
    m_markTolerance = scale != 0 ? std::max(100.0, static_cast<double>((touch ? 1000000 : 200000) / scale)) : 100.0;
    if (scale != 0) {
        // The client area in plan units, widened to 64 bits before the multiplication: 800 pixels
        // at scale 2000 are 40000 units. m_Prepare uses the sum of both for the reach of its
        // clipping shapes.
        m_viewWidth = static_cast<double>((int64_t(clientRect.m_right) - clientRect.m_left) * 100000 / scale);
        m_viewHeight = static_cast<double>((int64_t(clientRect.m_bottom) - clientRect.m_top) * 100000 / scale);
    }
    if (!edge || !edge->m_mesh)
        return;
    m_wall = edge->m_wall;
    // A curved wall can be pressed well away from its edge's midpoint. The difference is added to
    // later targets, so that the midpoint follows the pointer without a jump at the first move.
    if (auto wall = edge->m_wall.lock(); wall && wall->m_IsCurved())
        m_grabOffset = edge->m_GetMidPoint() - m_pressPoint;
    m_acceptedTarget = m_pressPoint + m_grabOffset;
    // The index finds the same edge in the copies, and together with the count it lets
    // m_GetLiveEdge notice that the floor's mesh has changed.
    m_edgeIndex = edge->m_mesh->m_IndexOfEdge(edge.get());
    m_edgeCount = edge->m_mesh->m_edges.size();
    try {
        m_Prepare(editor, clientRect, mapping);
    } catch (const std::exception& error) {
        // A floor beyond the clipping range: the drag refuses every move and
        // the release counts as a press without movement.
        m_usable = false;
        editor.m_AddToLog(std::string("MeshDragEdge: the drag cannot be prepared: ") + error.what() + "\r\n");
    }
}

MeshDragEdge::~MeshDragEdge() = default;

// Does the costly work once, so that a move only has to search and clip. m_usable is set in the
// last line, so an early return or an exception leaves a tracker that has not been declared ready.
void MeshDragEdge::m_Prepare(CQVRBaseApp_Edit& editor, const CMRect&, const CQVRMapping&)
{
    const std::shared_ptr<MeshEdge> edge = m_edge.lock();
    const Mesh& floorMesh = *edge->m_mesh;
    m_meshCopy = mesh::CopyMesh(floorMesh);
    // The index is held only for the mesh its floor still owns; OnTrackerMouseUp lets it go.
    if (floorMesh.m_floor && floorMesh.m_floor->m_mesh.get() == &floorMesh)
        m_floorIndex.m_Hold(floorMesh.m_floor->m_mesh);
    if (!m_meshCopy.m_mesh || m_edgeIndex >= m_meshCopy.m_mesh->m_edges.size())
        return;
    // Relies on the copy keeping the order of the edges, so that the same index names the pressed
    // edge.
    m_copyEdge = m_meshCopy.m_mesh->m_edges[m_edgeIndex];
    m_workingMesh = mesh::CopyMeshWithoutFacesAtEdge(*m_copyEdge, *m_meshCopy.m_mesh, m_meshCopy.m_tables);
    m_workingMesh->m_searchIndex = std::make_shared<mesh::MeshSearchIndex>(*m_workingMesh);

    // The distance reaches past the floor and the view from the edge's start,
    // the origin of the clipping conversions.
    const CRealPoint origin = m_copyEdge->m_GetStartPoint();
    const CRealRect bounds = floorMesh.m_GetOuterCornersBounds();
    // With a view of 40000 by 30000 the distance starts at 70000; a floor reaching 60000 from the
    // origin raises it to 90000. Empty bounds, whose left lies beyond the right, are left out.
    double distance = m_viewWidth + m_viewHeight;
    if (bounds.m_left <= bounds.m_right)
        for (double value : {bounds.m_left - origin.m_x, bounds.m_right - origin.m_x, bounds.m_top - origin.m_y,
                             bounds.m_bottom - origin.m_y})
            distance = std::max(distance, std::fabs(value) * 1.5);

    m_draggedFace = std::make_unique<MeshDragEdgeFace>(m_copyEdge, *m_workingMesh, distance, origin);
    if (!m_draggedFace->oppositeEdge) {
        editor.m_AddToLog("MeshDragEdge: the pressed face has no edge across the pressed edge\r\n");
        return;
    }
    // With a room on the other side the two faces share the edge and change together. Both
    // outlines are converted from the same origin, because their union only makes sense in one
    // coordinate frame, and the first path of the union becomes the joint outline.
    if (const auto opposite = m_copyEdge->m_GetOpposite()) {
        m_faceAcross = std::make_unique<MeshDragEdgeFace>(opposite, *m_workingMesh, distance, origin);
        if (!m_faceAcross->oppositeEdge) {
            editor.m_AddToLog("MeshDragEdge: the face across has no edge across the pressed edge\r\n");
            return;
        }
        auto joint = UnionOfClipperUnitsPaths({RealPolygonToClipperUnitsFrom(m_draggedFace->faceOutline, origin),
                                               RealPolygonToClipperUnitsFrom(m_faceAcross->faceOutline, origin)},
                                              {});
        CleanClipperUnitsPaths(joint, kDragCleanDistance);
        if (!joint.empty())
            m_jointOutline = joint.front();
    }

    // The list holds the working mesh's edges first and then the pressed face's own, without the
    // pressed edge and the two that meet it. A room of four edges adds just the one across.
    // SnapEdgesNear depends on this division at ownFrom.
    m_snapEdges = m_workingMesh->m_edges;
    const std::size_t ownFrom = m_snapEdges.size();
    const auto previous = m_copyEdge->m_GetFace()->m_FindEdgeEndingAtVertex(m_copyEdge->m_start);
    const auto next = m_copyEdge->m_GetNext();
    for (const auto& e : m_copyEdge->m_GetFace()->m_GetEdges())
        if (e != m_copyEdge && e != previous && e != next)
            m_snapEdges.push_back(e);
    // Two lists of indices into m_snapEdges, one sorted by the x of the edges' starts and one by
    // the y. The sorts must be stable and begin with ascending indices, since SnapEdgesNear
    // expects equal coordinates in list order.
    m_snapByX.resize(m_snapEdges.size());
    for (std::size_t i = 0; i < m_snapEdges.size(); ++i)
        m_snapByX[i] = i;
    m_snapByY = m_snapByX;
    std::stable_sort(m_snapByX.begin(), m_snapByX.end(), [this](std::size_t a, std::size_t b) {
        return m_snapEdges[a]->m_GetStartPoint().m_x < m_snapEdges[b]->m_GetStartPoint().m_x;
    });
    std::stable_sort(m_snapByY.begin(), m_snapByY.end(), [this](std::size_t a, std::size_t b) {
        return m_snapEdges[a]->m_GetStartPoint().m_y < m_snapEdges[b]->m_GetStartPoint().m_y;
    });
    // Only the working mesh's edges are entered; the near search returns edges of that mesh, and
    // the face's own are added there by index.
    m_snapPositions.clear();
    for (std::size_t i = 0; i < ownFrom; ++i)
        m_snapPositions.emplace(m_snapEdges[i].get(), i);
    m_snapOwnFrom = ownFrom;

    if (const auto room = edge->m_GetFace() ? edge->m_GetFace()->m_room.lock() : nullptr)
        if (CQVRData* plan = editor.m_GetData())
            if (CFloor* floor = room->m_GetFloor())
                if (const auto reference = plan->m_GetReferenceFloor(floor); reference && reference->m_mesh) {
                    // The reference floor is copied too, so the corner edges and the vertex lookup
                    // taken from it below stay valid for the whole drag even if that floor
                    // changes.
                    m_referenceMesh = std::move(mesh::CopyMesh(*reference->m_mesh).m_mesh);
                    if (m_referenceMesh)
                        m_referenceCornerEdges = CornerEdgesOf(*m_referenceMesh);
                }
    m_ownVertices = std::make_unique<VertexLookup>(*m_meshCopy.m_mesh);
    if (m_referenceMesh)
        m_referenceVertices = std::make_unique<VertexLookup>(*m_referenceMesh);
    // Found once here and handed to each search as already known, so that a move does not have to
    // look for it again.
    m_excludedSnapEdge = FindEdgeAlongDraggedEdge(*m_copyEdge, *m_workingMesh);
    m_usable = true;
}

// Gives the floor's edge only while the mesh still matches the copy made at the press: the mesh
// belongs to a floor of the plan, has the same number of edges and holds this edge at the same
// index. If an edge was added meanwhile the result is null, although the edge itself still exists,
// because the copy's indices could name other edges.
std::shared_ptr<MeshEdge> MeshDragEdge::m_GetLiveEdge(CQVRBaseApp_Edit& editor) const
{
    const std::shared_ptr<MeshEdge> edge = m_edge.lock();
    if (!edge || !edge->m_mesh || !FloorOfMesh(editor, edge->m_mesh))
        return nullptr;
    const auto& edges = edge->m_mesh->m_edges;
    if (edges.size() != m_edgeCount || m_edgeIndex >= edges.size() || edges[m_edgeIndex] != edge)
        return nullptr;
    return edge;
}

// While the flag is set, moves away from the press are ignored. The timer holds the tracker
// weakly, so one that has ended is not kept alive; weak_from_this needs the tracker to be owned by
// a shared_ptr already, which rules out a call from the constructor.
void MeshDragEdge::StartMouseTimer(CQVRBaseApp_Edit& editor)
{
    m_touchHoldPending = true;
    editor.m_timers.m_AddPendingTimer(std::make_shared<OnMeshEdgeMouseTimer>(weak_from_this()), 100,
                                      "MeshDragEdge::StartMouseTimer-OnMeshEdgeMouseTimer");
}

bool MeshDragEdge::OnMeshEdgeMouseTimer::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<MeshDragEdge> tracker = m_tracker.lock())
        EndTouchHold(cycle.m_GetApp(), tracker.get(), tracker->m_touchHoldPending);
    return true;
}

bool MeshDragEdge::m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping&, const CMPoint& plan)
{
    const CRealPoint point = ToReal(plan);
    // Noted before the checks, so that the fine-tune distance follows the pointer even when the
    // edge cannot move; for an accepted attempt the grab offset is added further down.
    m_lastTarget = point;
    if (!m_usable || !m_draggedFace)
        return false;
    if (SameDragPoint(point, m_startPoint)) {
        // Back at the press: the edge is where it was, and so is the picture.
        m_draggedFace->newLine = CRealLine(m_copyEdge->m_GetStartPoint(), m_copyEdge->m_GetVector());
        m_draggedFace->newOutline.clear();
        if (m_faceAcross)
            m_faceAcross->newOutline.clear();
        m_acceptedTarget = m_startPoint + m_grabOffset;
        MarkMeshDragChanged(editor);
        return false;
    }
    // Tested after the return to the press, so that the press position itself is handled even
    // during the touch hold.
    if (m_touchHoldPending)
        return false;
    m_lastTarget = point + m_grabOffset;
    if (m_TryMoveEdgeTo(editor, m_lastTarget)) {
        m_acceptedTarget = m_lastTarget;
        return false;
    }
    // A refused position: the edge goes as far towards it as a shape allows,
    // so that a quick drag (a few coarse moves) stops where a slow one would
    // instead of where its last accepted move happened to be, or nowhere.
    CRealPoint reached = m_acceptedTarget;
    // Halves the stretch between a position that worked and one that did not. From 0 to a refused
    // 1600 with a precision of 100 it makes four tries, the gap going 800, 400, 200, 100. An
    // accepted try has already stored its outlines, so the picture needs no further step.
    CRealPoint refused = m_lastTarget;
    const double precision = std::max(1.0, m_snapDistance / 2.0);
    for (int step = 0; step < kClampSteps && (refused - reached).m_Length() > precision; ++step) {
        const CRealPoint middle = (reached + refused) * 0.5;
        (m_TryMoveEdgeTo(editor, middle) ? reached : refused) = middle;
    }
    // The next refused move starts its halving from here.
    m_acceptedTarget = reached;
    return false;
}

bool MeshDragEdge::m_MoveEdgeTo(CQVRBaseApp_Edit& editor, const CRealPoint& target)
{
    m_TryMoveEdgeTo(editor, target);
    return false;
}

// Answers whether the edge could take the position. A target beyond the clipping range counts as
// refused, so that the halving in m_OnTrackerMouseMove can still approach it; other exceptions
// pass on to the caller.
bool MeshDragEdge::m_TryMoveEdgeTo(CQVRBaseApp_Edit& editor, const CRealPoint& target)
{
    if (!m_usable || !m_draggedFace || !m_GetLiveEdge(editor))
        return false;
    try {
        return m_MoveEdgeToUnchecked(editor, target);
    } catch (const std::out_of_range& error) {
        editor.m_AddToLog(std::string("MeshDragEdge: a move beyond the clipping range is refused: ") + error.what()
                          + "\r\n");
    }
    return false;
}

// Finds the new line for a target by snapping. With everyEdge the narrowing callback is left out
// and the search covers the whole list; without it SnapEdgesNear picks the candidates first.
SnappedEdgeLine MeshDragEdge::m_SnapLine(const CRealPoint& target, bool everyEdge) const
{
    // Lives on this stack frame, so the targets that point to it must not outlast the call below.
    SnapIndexContext context{&m_snapEdges, &m_snapByX,       &m_snapByY,       m_workingMesh.get(),
                             &m_snapPositions, m_snapOwnFrom, m_excludedSnapEdge};
    EdgeSnapTargets targets;
    targets.snapEdges = &m_snapEdges;
    targets.referenceCornerEdges = &m_referenceCornerEdges;
    targets.markTolerance = m_markTolerance;
    targets.ownVertices = m_ownVertices.get();
    targets.referenceVertices = m_referenceVertices.get();
    targets.excludedKnown = true;
    targets.excluded = m_excludedSnapEdge;
    if (!everyEdge) {
        targets.nearEdges = &SnapEdgesNear;
        targets.nearEdgesContext = &context;
    }
    return m_draggedFace->m_CalculateNewLine(target, m_snapDistance, targets, *m_workingMesh);
}

bool MeshDragEdge::m_MoveEdgeToUnchecked(CQVRBaseApp_Edit& editor, const CRealPoint& target)
{
    const SnappedEdgeLine snapped = m_SnapLine(target, false);
    // The guides are collected in locals and taken over only after the shape has worked, so that a
    // refused move leaves the guides of the last accepted one in place.
    std::vector<CRealPoint> startGuides;
    std::vector<CRealPoint> endGuides;
    for (const SnapMark& mark : snapped.marks) {
        if (!mark.vertex)
            continue;
        (mark.endKind == 1 ? startGuides : endGuides).push_back(mark.vertex->m_point);
    }
    const CRealPoint start = m_copyEdge->m_GetStartPoint();
    const CRealPoint d = m_copyEdge->m_GetVector();
    // The sign tells which way the edge went, measured along the normal (-y, x) of its direction.
    // For an edge from (0, 0) along (100, 0) an origin at (0, 30) is positive and shrinks the
    // pressed face, one at (0, -30) is not and grows it. Zero counts as growing.
    const double across = CRealLine(start, CRealPoint(-d.m_y, d.m_x)).m_DistanceAlong(snapped.line.m_origin);
    if (!m_faceAcross) {
        std::vector<CRealPoint> outline = across > 0.0
            ? ShrinkFaceOutline(*m_draggedFace, snapped.line, m_thicknesses)
            : GrowFaceOutline(*m_draggedFace, snapped.line.m_origin, *m_workingMesh);
        // An empty outline means that no shape fits; returning before the assignments keeps the
        // last accepted line and outline together.
        if (outline.empty())
            return false;
        m_draggedFace->newLine = snapped.line;
        m_draggedFace->newOutline = std::move(outline);
    } else {
        // The face the edge moves into leads. The face across sees the shared edge the other way
        // round, so for it the line is reversed: from (0, 0) along (100, 0) becomes from (100, 0)
        // along (-100, 0).
        const bool moved = across > 0.0
            ? m_draggedFace->m_MoveSharedEdge(snapped.line, *m_faceAcross, m_jointOutline, m_thicknesses)
            : m_faceAcross->m_MoveSharedEdge(CRealLine(snapped.line.m_GetEnd(), -snapped.line.m_direction),
                                             *m_draggedFace, m_jointOutline, m_thicknesses);
        if (!moved)
            return false;
    }
    m_startGuides = std::move(startGuides);
    m_endGuides = std::move(endGuides);
    MarkMeshDragChanged(editor);
    return true;
}

// ---- the release --------------------------------------------------------------------------

bool MeshDragEdge::OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping&, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    m_touchHoldPending = false;
    // The floor's index goes with the release, whatever it does.
    struct ReleaseIndex {
        // A destructor does this, so that it also happens on the early returns below.
        mesh::HeldMeshSearchIndex& held;
        ~ReleaseIndex() { held.m_Release(); }
    } releaseIndex{m_floorIndex};
    const std::shared_ptr<MeshEdge> edge = m_GetLiveEdge(editor);
    if (!edge)
        return false;
    // An edge that ends where it started makes the gesture a click. The action is queued and
    // receives the wall weakly, since the wall may have gone by the time it runs.
    if (!m_usable || !m_draggedFace || SameDragPoint(m_draggedFace->newLine.m_origin, m_copyEdge->m_GetStartPoint())) {
        editor.m_QueueActionWithSource(std::make_shared<EndWithNoMove>(m_wall, plan),
                                       "MeshDragEdge::OnTrackerMouseUp-EndWithNoMove");
        return false;
    }
    // Fewer than three corners enclose no room, so nothing is applied and no undo step is queued.
    if (m_draggedFace->newOutline.size() < 3 || (m_faceAcross && m_faceAcross->newOutline.size() < 3))
        return false;

    const Mesh& copyMesh = *m_meshCopy.m_mesh;
    // The records point into the tracker's copy, while the apply step works on the floor's mesh
    // and on a further copy. Faces and edges are therefore passed as indices, which depend on the
    // meshes sharing one order.
    auto shapeOf = [&copyMesh](const MeshDragEdgeFace& record) {
        DraggedFaceShape shape;
        shape.faceIndex = copyMesh.m_IndexOfFace(record.face.lock().get());
        shape.edgeIndex = copyMesh.m_IndexOfEdge(record.edge.get());
        shape.newLine = record.newLine;
        shape.newOutline = record.newOutline;
        return shape;
    };
    // The primary shape is the face the edge has moved into, the secondary the one it left behind.
    // An edge with a face on one side only has the pressed face as primary, whichever way it went,
    // and no secondary.
    const bool intoDragged = m_draggedFace->m_IsOnFaceSide(m_draggedFace->newLine.m_origin) || !m_faceAcross;
    const MeshDragEdgeFace& primaryRecord = intoDragged ? *m_draggedFace : *m_faceAcross;
    const MeshDragEdgeFace* secondaryRecord = intoDragged ? m_faceAcross.get() : m_draggedFace.get();
    const DraggedFaceShape primary = shapeOf(primaryRecord);
    DraggedFaceShape secondary;
    if (secondaryRecord)
        secondary = shapeOf(*secondaryRecord);

    Mesh& floorMesh = *edge->m_mesh;
    DragApplyOutcome outcome = DragApplyOutcome::NotApplied;
    try {
        // The apply step gets a fresh copy built from the stored tables, so the tracker's own
        // copy, which the shapes were taken from, is not handed over.
        mesh::MeshCopyWithEdgeMap copy = mesh::CopyMeshFromTables(copyMesh, m_meshCopy.m_tables, false);
        outcome = ApplyDraggedEdge(editor, floorMesh, primary, secondaryRecord ? &secondary : nullptr, *copy.m_mesh);
    } catch (const std::exception& error) {
        // Only the copy can fail here (the apply keeps its own failures):
        // the floor is as it was.
        editor.m_AddToLog(std::string("MeshDragEdge: the release applied nothing: ") + error.what() + "\r\n");
        outcome = DragApplyOutcome::NotApplied;
    }
    RecordDragOutcome(editor, outcome, floorMesh.m_IsValid());
    if (outcome == DragApplyOutcome::NotApplied)
        return false;
    FullRedraw(editor);
    return true;
}

void RecordDragOutcome(CQVRBaseApp_Edit& editor, DragApplyOutcome outcome, bool meshValid)
{
    if (outcome == DragApplyOutcome::NotApplied) {
        // Nothing changed, so nothing is recorded; a floor that was invalid
        // before the drag (which is why no copy of it could take the drag)
        // still gets the message.
        if (!meshValid)
            editor.m_state->m_validationMessages.push_back(kInvalidDragMessage);
        return;
    }
    // The step is recorded, and taken back at once when the floor cannot keep
    // it; the undo runs only when the snapshot was recorded, so that it never
    // takes back the step before the drag.
    auto snapshot = std::make_shared<Undo::SaveUndo>(kDragEdgeUndoLabel);
    editor.m_QueueActionWithSource(snapshot, "MeshDragEdge::OnTrackerMouseUp");
    if (outcome == DragApplyOutcome::Applied && meshValid)
        return;
    editor.m_QueueActionWithSource(std::make_shared<Undo::UndoStep>(snapshot->m_outcome),
                                   "MeshDragEdge::OnTrackerMouseUp");
    // The message belongs to an edit that was applied but left the floor invalid; an outcome other
    // than Applied that reaches this point is undone without one.
    if (outcome == DragApplyOutcome::Applied)
        editor.m_state->m_validationMessages.push_back(kInvalidDragMessage);
}

// Treats a press without movement as a click on the wall: on its length label it goes to the
// wall's size, elsewhere to its main menu. It also returns true when the wall or the plan has
// gone, with nothing opened.
bool MeshDragEdge::EndWithNoMove::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CWall> wall = m_wall.lock();
    CQVRData* plan = editor.m_GetData();
    if (!wall || !plan)
        return true;
    editor.m_state->m_wallSpans.erase(wall->m_GetId());
    // The label test uses the pointer's pixel at the time the action runs, while the menu's place
    // along the wall comes from the position stored at the release.
    const CRealPoint pointer = plan->m_mapping.m_ScreenToPlanReal(editor.m_pointerEvents.m_currentPixel);
    bool onLength = false;
    if (editor.m_drawData)
        if (const auto floor = plan->m_GetCurrentFloor())
            if (auto* floorData
                = dynamic_cast<DrawDataForFloorInEditor*>(editor.m_drawData->m_GetDrawDataForFloor(floor).get()))
                for (const WallSizeLabel& label : floorData->m_wallSizeLabels)
                    if (label.wall == wall && label.highlight.size() >= 3) {
                        const CRealRect box = GetRealBoundingBox(label.highlight);
                        // Top and bottom are put in order first, so the test holds whichever way
                        // the box's y runs.
                        onLength = pointer.m_x >= box.m_left && pointer.m_x <= box.m_right
                            && pointer.m_y >= std::min(box.m_top, box.m_bottom)
                            && pointer.m_y <= std::max(box.m_top, box.m_bottom);
                        break;
                    }
    ItemMenuServices& menus = editor.m_GetItemMenuServices();
    // Only a normal wall has its size opened from the label; another kind of wall goes on to the
    // main menu even when its label was clicked.
    if (auto normal = std::dynamic_pointer_cast<CNormalWall>(wall); onLength && normal) {
        menus.m_OnClickWallSize(editor, normal);
        return true;
    }
    menus.m_OpenWallMainMenu(editor, wall, wall->m_GetLine().m_DistanceAlong(m_position));
    return true;
}

// ---- drawing -------------------------------------------------------------------------------

void MeshDragEdge::m_PrepareDraw(CQVRBaseApp_Edit& editor, bool, DrawDataInEditor&)
{
    // The side segments and the aligned edges are built again for each draw, since they depend on
    // the new line and on the floor's present edges.
    m_sideSegments.clear();
    if (!m_draggedFace)
        return;
    auto addSides = [this](const std::vector<CRealPoint>& corners, bool onlyNew) {
        const std::size_t n = corners.size();
        for (std::size_t i = 0; i < n; ++i) {
            const CRealLine side(corners[i], corners[(i + 1) % n] - corners[i]);
            if (onlyNew) {
                const CRealPoint middle = side.m_origin + side.m_direction * 0.5;
                const std::size_t own = m_sideSegments.size();
                bool far = true;
                // The wall between the two rooms would otherwise be labelled twice, once from
                // either side. A side whose midpoint lies less than 200 from one already listed is
                // dropped: 150 apart gives one label, 250 apart gives two.
                for (std::size_t k = 0; k < own && far; ++k)
                    far = (m_sideSegments[k].m_origin + m_sideSegments[k].m_direction * 0.5 - middle).m_Length()
                        >= 200.0;
                if (!far)
                    continue;
            }
            m_sideSegments.push_back(side);
        }
    };
    addSides(m_draggedFace->m_GetInnerCorners(m_thicknesses.internal), false);
    m_draggedFace->edgesOnNewLine.clear();
    const std::shared_ptr<MeshEdge> edge = m_GetLiveEdge(editor);
    if (edge) {
        const CRealLine& line = m_draggedFace->newLine;
        for (const auto& other : edge->m_mesh->m_edges) {
            if (other == edge || !other->m_start || !other->m_GetNext())
                continue;
            const CRealPoint v = other->m_GetVector();
            // Picks the floor's edges that the dragged edge is now in line with: parallel, and
            // less than 0.1 away from the new line's origin. The pointers are raw and refer to the
            // floor's mesh, so they must not be kept beyond the next change to it.
            if (AreVectorsParallel(v, line.m_direction)
                && DistanceAcrossLine(other->m_GetStartPoint(), v, line.m_origin) < 0.1)
                m_draggedFace->edgesOnNewLine.push_back(other.get());
        }
    }
    if (m_faceAcross)
        addSides(m_faceAcross->m_GetInnerCorners(m_thicknesses.internal), true);
}

namespace {

// The rooms' shapes during the drag: dark grey lines as wide as an inside
// wall.
constexpr int kDragOutlineGrey = 0x404040;
constexpr float kDragOutlineWidth = 100.0f;

// A square of 60 plan units with the point in its middle, so it grows and shrinks with the plan's
// zoom.
void FillSquare(Tarvex::Drawing& surface, const CRealPoint& point, int colour)
{
    surface.m_FillRectangle(CRealRect(point.m_x - 30, point.m_y - 30, point.m_x + 30, point.m_y + 30), colour, 1.0f);
}

} // namespace

void MeshDragEdge::m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                                 bool, CClickList&)
{
    if (!m_draggedFace || !m_GetLiveEdge(editor))
        return;
    CQVRData* plan = editor.m_GetData();
    const bool construction = editor.m_state->m_showDragConstruction;
    const int unitKind = plan ? plan->m_GetEditorSizeFormat() : 1;
    const double fontSize = static_cast<double>(editor.m_GetFontSize(0));
    ScopedDrawingTransform transform(surface);
    // The plan beneath stays as it stands, fills, items and titles in view:
    // the drag outlines the rooms' new shapes over it as lines a wall wide.
    // Only the construction view fills them, so that its geometry reads.
    const auto outlineShape = [&surface](const std::vector<CRealPoint>& outline) {
        surface.m_DrawPolygonSkia(outline, kDragOutlineGrey, DashSolid, kDragOutlineWidth, 1.0f);
    };
    // An outline exists only after an accepted move; a return to the press clears it, and the
    // branch at the end then shows the room as pressed.
    if (!m_draggedFace->newOutline.empty()) {
        const bool across = m_faceAcross && !m_faceAcross->newOutline.empty();
        if (!construction) {
            // The room across goes first, so that the pressed room's outline lies on top along the
            // shared wall.
            if (across)
                outlineShape(m_faceAcross->newOutline);
            outlineShape(m_draggedFace->newOutline);
        } else if (m_faceAcross) {
            surface.m_FillPolygonSkia(m_draggedFace->faceCorners, 0x404040, 0, 1.0f);
            surface.m_FillPolygonSkia(m_draggedFace->newOutline, 0x00FF00, 0, 1.0f);
            if (across)
                surface.m_FillPolygonSkia(m_faceAcross->newOutline, 0x00FF00, 0, 1.0f);
        } else {
            surface.m_FillPolygonSkia(m_draggedFace->newOutline, 0x404040, 0, 1.0f);
        }
        if (across)
            for (const CRealPoint& p : m_faceAcross->newOutline)
                FillSquare(surface, p, 0x808080);
        for (const CRealPoint& p : m_draggedFace->newOutline)
            FillSquare(surface, p, 0x808080);
        if (measurer)
            DrawSideLengthLabels(*measurer, fontSize, surface, unitKind, m_sideSegments);
        for (const MeshEdge* on : m_draggedFace->edgesOnNewLine) {
            surface.m_DrawLine(on->m_GetStartPoint(), on->m_GetEndPoint(), 0x00C800, 1.0f, 0, 40.0f);
            FillSquare(surface, on->m_GetStartPoint(), 0x00C800);
            FillSquare(surface, on->m_GetEndPoint(), 0x00C800);
        }
        // Start guides run from the new line's start and end guides from its end, as the snap
        // marks were divided in m_MoveEdgeToUnchecked.
        for (const CRealPoint& vertex : m_startGuides)
            DrawGuideLine(surface, m_draggedFace->newLine.m_origin, vertex);
        for (const CRealPoint& vertex : m_endGuides)
            DrawGuideLine(surface, m_draggedFace->newLine.m_GetEnd(), vertex);
    } else if (!m_touchHoldPending) {
        // Pressed, not moved yet: the pressed room marked by its outline.
        if (construction)
            surface.m_FillPolygonSkia(m_draggedFace->faceCorners, 0x404040, 0, 1.0f);
        else
            outlineShape(m_draggedFace->faceCorners);
    }
    if (construction)
        m_DrawConstruction(surface);
    if (measurer)
        m_DrawFineTuneDistance(editor, surface, *measurer);
}

void MeshDragEdge::m_DrawFineTuneDistance(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                          CQVRDrawTextMeasurer& measurer)
{
    const std::shared_ptr<FineTuneLine> fineTune = editor.m_state->m_fineTune;
    CQVRData* plan = editor.m_GetData();
    if (!fineTune || !plan || !m_copyEdge)
        return;
    const auto face = m_copyEdge->m_GetFace();
    const auto before = face ? face->m_FindEdgeEndingAtVertex(m_copyEdge->m_start) : nullptr;
    const auto after = m_copyEdge->m_GetNext();
    auto wallLength = [](const std::shared_ptr<MeshEdge>& e) {
        const auto wall = e ? e->m_wall.lock() : nullptr;
        return wall ? wall->m_GetLine().m_Length() : 0.0;
    };
    // The measure is shown unless the wall after the edge is longer than the one before. Lengths
    // of 400 before and 300 after show it, 300 before and 400 after do not; an edge without a wall
    // counts as length 0.
    if (!(wallLength(after) - wallLength(before) < 0.01))
        return;
    double distance = fineTune->line.m_OffsetFromLine(m_lastTarget).m_Length();
    // Once the pointer has left the press, half an inside wall is taken off and the rest rounded
    // to tens: an offset of 1234 with a thickness of 100 gives 1184, shown as 1180.
    if (!SameDragPoint(m_lastTarget, m_startPoint))
        distance -= std::round(m_thicknesses.internal / 2.0);
    distance = std::round(distance / 10.0) * 10.0;
    FineTuneLine shown = *fineTune;
    // The change is made on a copy, so the editor's stored line keeps its length. A line without
    // length has no direction to scale and is drawn as it is.
    if (shown.line.m_Length() > 0.0)
        shown.line.m_direction = ScaledRealVector(shown.line.m_direction, distance);
    DrawFineTuneMeasure(surface, measurer, static_cast<double>(editor.m_GetFontSize(0)),
                        plan->m_GetEditorSizeFormat(), shown);
}

void MeshDragEdge::m_DrawConstruction(Tarvex::Drawing& surface) const
{
    if (!m_draggedFace)
        return;
    // When the edge moves into the pressed face, the record of the face across is drawn if there
    // is one; otherwise it is the pressed face's.
    const MeshDragEdgeFace& record
        = m_faceAcross && m_draggedFace->m_IsOnFaceSide(m_draggedFace->newLine.m_origin) ? *m_faceAcross
                                                                                          : *m_draggedFace;
    surface.m_DrawLine(record.edge->m_GetStartPoint(), record.edge->m_GetEndPoint(), 0xFF0000, 1.0f, 0, 50.0f);
    if (record.newLine.m_Length() > 0.1) {
        // On the face's own side the region beyond the new line is outlined; on the other side the
        // stored blocked shapes are filled instead.
        if (record.m_IsOnFaceSide(record.newLine.m_origin)) {
            const auto region = GetRegionBeyondLine(*record.edge, record.newLine, record.startRail, record.endRail);
            surface.m_DrawPolygonSkia(region, 0x000080, 0, 40.0f, 80.0f / 255.0f);
            const std::size_t n = region.size();
            for (std::size_t i = 0; i < n; ++i) {
                const CRealPoint a = region[i];
                const CRealPoint b = region[(i + 1) % n];
                const double dx = std::fabs(a.m_x - b.m_x);
                const double dy = std::fabs(a.m_y - b.m_y);
                // Marks sides with a small step on one axis. A side from (0, 0) to (30, 400) is
                // marked for its step of 30, one to (0, 400) is not, since differences up to 0.001
                // count as none.
                if ((dx > kDragSame && dx < 50.0) || (dy > kDragSame && dy < 50.0))
                    surface.m_DrawLine(a, b, 0x0000FF, 1.0f, 0, 60.0f);
            }
        } else {
            // The paths are stored relative to the record's origin and have to be converted back
            // with that same origin, or they would be drawn out of place.
            for (const auto& path : record.blocked)
                surface.m_FillPolygonSkia(ClipperUnitsToRealPolygonFrom(path, record.origin), 0xFFFF00, 0, 0.2f);
        }
    }
    surface.m_DrawLine(record.startRail.m_origin, record.startRail.m_GetEnd(), 0x64FFFF, 1.0f, 0, 40.0f);
    surface.m_DrawLine(record.endRail.m_origin, record.endRail.m_GetEnd(), 0x64FFFF, 1.0f, 0, 40.0f);
    surface.m_FillPolygonSkia(record.bandPolygon, 0xFFFF00, 0, 1.0f);
}

void MeshDragEdge::m_DrawExtras(TrackerPlanPainter& painter, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                                LayerDrawing* mainLayerDrawing)
{
    // Painted first, so that the reference floor's faces lie over the plan. It is painted even
    // when the edge has gone or its face has no room; only the green faces are left out then.
    painter.m_DrawPlanBeneathDrag(surface, measurer, mainLayerDrawing, false);
    const std::shared_ptr<MeshEdge> edge = m_edge.lock();
    const auto face = edge ? edge->m_GetFace() : nullptr;
    const auto room = face ? face->m_room.lock() : nullptr;
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    const CQVRData* plan = room ? room->m_GetData() : nullptr;
    if (!floor || !plan)
        return;
    if (const auto reference = plan->m_GetReferenceFloor(floor))
        FillInternalFacesGreen(*reference, surface);
}

// ---- the press -------------------------------------------------------------------------------

void StartMeshEdgeDrag(CurrentCycle& cycle, const std::shared_ptr<MeshEdge>& edge, const CQVRMapping& mapping,
                       const CMPoint& pixel)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    if (!edge || !plan)
        return;
    // With a scale of 0 there is no conversion to plan units, so the pixel itself serves as the
    // press point.
    const CMPoint press = mapping.m_scale != 0 ? mapping.m_ScreenToPlan(pixel) : pixel;
    AppState& state = *editor.m_state;
    // A tracker that is already active is not replaced; the press then reaches it below as an
    // ordinary move.
    if (!state.m_tracker) {
        const bool touch = editor.m_HasModeFlag();
        const bool fineTune = !state.m_fineTuneWall.expired();
        auto tracker = std::make_shared<MeshDragEdge>(editor, edge, press, plan->m_GetThicknesses(), mapping,
                                                      editor.m_GetClientRect(), touch, fineTune);
        editor.m_SetTracker(tracker);
        // The tracker is owned by a shared_ptr at this point, which StartMouseTimer needs for its
        // weak reference.
        if (touch)
            tracker->StartMouseTimer(editor);
        state.m_lastClickTime = static_cast<int32_t>(editor.m_GetTickCount());
        state.m_lastClickedItem.reset();
    }
    // For a new tracker this is a move to the press itself, which puts the edge at its starting
    // place and marks the drag as changed, even while the touch hold is pending. The local pointer
    // keeps the tracker alive through the call.
    if (const std::shared_ptr<Tracker> active = state.m_tracker)
        active->m_OnTrackerMouseMove(editor, mapping, press);
    FullRedraw(editor);
    state.m_toolTipObject.reset();
}

} // namespace mesh_editor::drag_edge

} // namespace Tarvex::editor
