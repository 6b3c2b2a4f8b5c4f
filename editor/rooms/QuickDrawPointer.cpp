// QuickDraw's pointer: the press that fixes the first corner, the hover
// that snaps and measures, the drag that builds the shape, the release that
// makes the room; and the two ways of placing a room not sized by dragging:
// a typed size, and the suggestion along an outside wall while Shift is held.

#include <cmath>

#include "core/CoreLog.h"
#include "core/RealGeometry.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/rooms/QuickDraw.h"
#include "editor/rooms/QuickDrawFinish.h"
#include "editor/rooms/QuickDrawSearch.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDirection.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"

namespace Tarvex::editor::quickdraw {

namespace {

constexpr double kQuickDrawPointerEpsilon = 0.001;

const QuickDrawSnap* QuickDrawFirstOfKind(const std::vector<QuickDrawSnap>& snaps, int32_t kind)
{
    for (const auto& snap : snaps)
        if (snap.m_kind == kind)
            return &snap;
    return nullptr;
}

// The test looks at the vector's components, not its angle: (3000, 0.0005) counts as aligned,
// (3000, 5) does not. No edge at all counts as aligned too.
bool QuickDrawIsAxisAligned(const mesh::MeshEdge* edge)
{
    if (edge == nullptr)
        return true;
    const CRealPoint v = edge->m_GetVector();
    return std::fabs(v.m_x) < kQuickDrawPointerEpsilon || std::fabs(v.m_y) < kQuickDrawPointerEpsilon;
}

// Parallel lines have no crossing. The caller's fallback then stands in, so a shape still gets
// four corners, two of them equal.
CRealPoint QuickDrawCross(const CRealLine& a, const CRealLine& b, const CRealPoint& fallback)
{
    CRealPoint crossing = fallback;
    if (!a.m_Intersect(b, crossing))
        return fallback;
    return crossing;
}

// An edge without an opposite has no room on its other side, which is what makes it an outside
// wall here.
std::vector<std::shared_ptr<mesh::MeshEdge>> KeepOuterEdges(const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges)
{
    std::vector<std::shared_ptr<mesh::MeshEdge>> outer;
    for (const auto& edge : edges)
        if (edge && !edge->m_GetOpposite())
            outer.push_back(edge);
    return outer;
}

} // namespace

bool IsQuickDrawPointOverToolbar(CQVRBaseApp_Edit& editor, const CRealPoint& plan)
{
    CQVRData* data = editor.m_GetData();
    FrameUi* ui = editor.m_GetUiServices().m_GetUi(editor);
    if (data == nullptr || ui == nullptr)
        return false;
    const CMPoint pixel = data->m_mapping.m_PlanToScreen(
        CMPoint(static_cast<int32_t>(std::lround(plan.m_x)), static_cast<int32_t>(std::lround(plan.m_y))));
    for (const auto& toolbar : {ui->topToolbar, ui->bottomToolbar})
        if (toolbar && toolbar->m_GetScreenRect().m_ContainsPoint(pixel))
            return true;
    return false;
}

// Walks back through outside walls, comparing each with the edge reached so far and not with the
// first: eleven walls, each turned half a degree from the last, form one run that bends five
// degrees. The number of edges in the mesh limits the steps, so a closed loop cannot run forever.
// A null edge comes back as null.
std::shared_ptr<mesh::MeshEdge> FindStraightRunStart(const mesh::Mesh& mesh, std::shared_ptr<mesh::MeshEdge> edge)
{
    for (size_t guard = 0; edge && guard < mesh.m_edges.size(); ++guard) {
        std::shared_ptr<mesh::MeshEdge> previous;
        for (const auto& candidate : mesh.m_GetEdgesEndingAtVertex(edge->m_start))
            if (candidate && candidate != edge && !candidate->m_GetOpposite()
                && mesh::DirectionsAgree(mesh::MeshEdgeDirection(*candidate), mesh::MeshEdgeDirection(*edge),
                                         mesh::kOneDegree)) {
                previous = candidate;
                break;
            }
        if (!previous)
            break;
        edge = previous;
    }
    return edge;
}

std::shared_ptr<mesh::MeshEdge> FindStraightRunEnd(const mesh::Mesh& mesh, std::shared_ptr<mesh::MeshEdge> edge)
{
    for (size_t guard = 0; edge && guard < mesh.m_edges.size(); ++guard) {
        std::shared_ptr<mesh::MeshEdge> next;
        for (const auto& candidate : mesh.m_GetEdgesStartingAtVertex(edge->m_GetEndVertex()))
            if (candidate && candidate != edge && !candidate->m_GetOpposite()
                && mesh::DirectionsAgree(mesh::MeshEdgeDirection(*candidate), mesh::MeshEdgeDirection(*edge),
                                         mesh::kOneDegree)) {
                next = candidate;
                break;
            }
        if (!next)
            break;
        edge = next;
    }
    return edge;
}

// ---- press, hover, drag ---------------------------------------------------------------

void QuickDraw::OnMouseDown(CQVRBaseApp_Edit& editor, const CRealPoint& point)
{
    // While a suggestion is shown its start point and shape are already set; taking the press
    // would overwrite them with the pointer's position.
    if (m_suggesting)
        return;
    m_pressed = true;
    m_downPoint = point;
    m_pointer = point;
    const auto snaps = m_Snap(m_pointer, m_alignTolerance);
    m_guides.clear();
    m_startPoint = snaps.empty() ? m_downPoint : snaps.back().m_point;
    AddGuides(snaps, m_startPoint);
    m_currentPoint = m_startPoint;
    InvalidateWholeView(editor);
}

void QuickDraw::OnMouseMove(CQVRBaseApp_Edit& editor, const CRealPoint& point)
{
    if (m_typedWidth > 0.0) {
        m_pressed = true;
        OnMouseDrag(editor, point);
        return;
    }
    m_pointer = point;
    // The lowest bit of the modifiers is Shift. A true result means the pointer is dealt with, and
    // going on to the plain hover below would end the suggestion.
    if (editor.m_state && (editor.m_state->m_keyModifiers & 1) != 0 && SuggestRoomAtPointer(editor))
        return;
    // m_pressed was set by the suggestion and not by a button, so the two are dropped together.
    if (m_suggesting) {
        m_suggesting = false;
        m_pressed = false;
    }
    m_guides.clear();
    m_currentPoint = m_pointer;
    const auto snaps = m_Snap(m_currentPoint, m_SecondTolerance());
    if (!snaps.empty()) {
        m_currentPoint = snaps.back().m_point;
        AddGuides(snaps, m_currentPoint);
    }
    UpdateGuideX(editor, 200.0, m_thicknesses.internal);
    UpdateGuideY(editor, 200.0, m_thicknesses.internal);
    InvalidateWholeView(editor);
}

void QuickDraw::OnMouseDrag(CQVRBaseApp_Edit& editor, const CRealPoint& point)
{
    if (m_typedWidth > 0.0) {
        OnMouseDragForSpecificSize(editor, point);
        return;
    }
    m_pointer = point;
    InvalidateWholeView(editor);
    // Runs after m_pointer is set, because at a corner where two walls meet the pointer decides
    // which one is meant.
    mesh::MeshEdge* edge = FindStartEdge();
    const bool axisAligned = QuickDrawIsAxisAligned(edge);
    m_guides.clear();
    m_currentPoint = m_pointer;
    const auto snaps = m_Snap(m_currentPoint, m_SecondTolerance());
    if (edge != nullptr) {
        // True means that DragFromEdge has built shape and outline itself. False leaves a shape in
        // m_shape, and the steps below complete it as they do the free rectangle.
        if (DragFromEdge(editor, *edge, snaps, axisAligned))
            return;
    } else {
        if (!snaps.empty()) {
            m_currentPoint = snaps.back().m_point;
            AddGuides(snaps, m_currentPoint);
        }
        m_shape = RectangleShape();
    }
    // Only an unsnapped shape is fitted to vertices, so that a corner already placed by a snap
    // stays there.
    if (snaps.empty())
        SnapShapeToVertices();
    UpdateOutline(editor);
}

bool QuickDraw::IsDragLongEnough(CQVRBaseApp_Edit& editor) const
{
    const CQVRData* plan = editor.m_GetData();
    const double distance = (m_currentPoint - m_startPoint).m_Length();
    const double scale = plan ? static_cast<double>(plan->m_mapping.m_scale) : 0.0;
    // The drag must pass both limits. At a scale of 1000 the second asks for more than 1000, so
    // 1200 gives 12 and passes while 800 gives 8 and does not; at 50000 it asks for only 20 and
    // the fixed 50 decides. Without a plan the scale is 0 and the answer is false.
    return distance > 50.0 && distance * scale / 100000.0 > 10.0;
}

// ---- shapes -------------------------------------------------------------------------------

std::vector<CRealPoint> QuickDraw::RectangleShape() const
{
    // From (0, 0) to (3000, 2000) the corners run (0, 0), (3000, 0), (3000, 2000), (0, 2000). The
    // current point is at index 2, opposite the start, as in the shapes built along a wall.
    const CRealPoint s = m_startPoint;
    const CRealPoint c = m_currentPoint;
    return {s, CRealPoint(c.m_x, s.m_y), c, CRealPoint(s.m_x, c.m_y)};
}

mesh::MeshEdge* QuickDraw::FindStartEdge() const
{
    // One edge near the start point is the wall to draw from; two are told apart by the pointer.
    // None, or more than two, gives null and so a free rectangle.
    const auto edges = m_search->m_FindEdgesNearPoint(m_startPoint, 99.0, 0.5);
    if (edges.size() == 1)
        return edges.front().get();
    if (edges.size() == 2)
        return ChooseStartEdge(*edges[0], *edges[1]);
    return nullptr;
}

mesh::MeshEdge* QuickDraw::ChooseStartEdge(mesh::MeshEdge& first, mesh::MeshEdge& second) const
{
    auto same = [](const CRealPoint& a, const CRealPoint& b) {
        return std::fabs(a.m_x - b.m_x) < kQuickDrawPointerEpsilon && std::fabs(a.m_y - b.m_y) < kQuickDrawPointerEpsilon;
    };
    for (mesh::MeshEdge* edge : {&first, &second}) {
        const CRealLine line(edge->m_GetStartPoint(), edge->m_GetVector());
        // On a wall 4000 long a drag from its start has to go more than 200 along it, and one from
        // its end has to come back below 3800. The first wall wins if both qualify; if neither
        // does, the result is null.
        const double along = line.m_DistanceAlong(m_pointer);
        if (same(m_startPoint, edge->m_GetStartPoint()) && along > 200.0)
            return edge;
        if (same(m_startPoint, edge->m_GetEndPoint()) && along < edge->m_GetLength() - 200.0)
            return edge;
    }
    return nullptr;
}

// Builds the shape from the corner opposite the start, where a and b cross; parallel lines change
// nothing and give false. With a wall along the x axis, the start at (1000, 0) and the crossing at
// (3000, 2000), the corners are (1000, 0), (1000, 2000), (3000, 2000) and (3000, 0).
bool QuickDraw::SetShapeThroughCorner(const CRealLine& a, const CRealLine& b, const CRealLine& edgeLine,
                                      const CRealLine& startLine)
{
    CRealPoint k;
    if (!a.m_Intersect(b, k))
        return false;
    const CRealPoint d = edgeLine.m_direction;
    const CRealPoint across(d.m_y, -d.m_x);
    m_currentPoint = k;
    m_shape = {m_startPoint, QuickDrawCross(startLine, CRealLine(k, d), k), k,
               QuickDrawCross(edgeLine, CRealLine(k, across), k)};
    return true;
}

std::vector<CRealPoint> QuickDraw::ShapeAlongEdge(const mesh::MeshEdge& edge)
{
    const CRealPoint s = edge.m_GetStartPoint();
    const CRealPoint d = edge.m_GetVector();
    const CRealPoint across(d.m_y, -d.m_x);
    const CRealLine line(s, d);
    const double n = d.m_Length();
    const double w = line.m_DistanceAlong(m_currentPoint);
    auto onto = [this, &across](const CRealPoint& base) {
        const CRealLine perpendicular(base, across);
        const double distance = perpendicular.m_DistanceAlong(m_currentPoint);
        m_currentPoint = base + ScaledRealVector(across, distance);
    };
    // Near a wall end the shape is made to finish flush with it. With a tolerance of 50 and a wall
    // from (0, 0) to (4000, 0), a point at (3980, 1500) becomes (4000, 1500). This has to precede
    // the corners below, which are built from m_currentPoint.
    if (std::fabs(w) < m_snapTolerance)
        onto(s);
    else if (std::fabs(n - w) < m_snapTolerance)
        onto(s + d);
    return {m_startPoint, QuickDrawCross(CRealLine(m_startPoint, across), CRealLine(m_currentPoint, d), m_startPoint),
            m_currentPoint, QuickDrawCross(line, CRealLine(m_currentPoint, across), m_currentPoint)};
}

// Tries several fits in turn: the perpendicular at a wall end crossed with a vertex's x or y, then
// two snaps crossed, and on a slanted wall the perpendicular under the pointer crossed with a
// snap's line. A fit updates the outline itself and gives true; otherwise a simpler shape is left
// in m_shape and false tells OnMouseDrag to finish it.
bool QuickDraw::DragFromEdge(CQVRBaseApp_Edit& editor, mesh::MeshEdge& edge, const std::vector<QuickDrawSnap>& snaps,
                             bool axisAligned)
{
    const CRealPoint s0 = edge.m_GetStartPoint();
    const CRealPoint d = edge.m_GetVector();
    const CRealPoint across(d.m_y, -d.m_x);
    const double n = d.m_Length();
    const CRealLine edgeLine(s0, d);
    const CRealLine startLine(m_startPoint, across);
    const double h = edgeLine.m_DistanceAlong(m_currentPoint);
    const bool nearStart = std::fabs(h) < m_snapTolerance;
    const bool nearEnd = std::fabs(n - h) < m_snapTolerance;
    // Uses m_currentPoint as it stands at the call, so the corner has to be in its place before a
    // guide is added.
    auto guide = [this](mesh::MeshVertex* vertex) {
        if (vertex != nullptr)
            m_guides.emplace_back(vertex, m_currentPoint);
    };
    auto succeed = [this, &editor]() {
        UpdateOutline(editor);
        return true;
    };
    const QuickDrawSnap* xSnap = QuickDrawFirstOfKind(snaps, QuickDrawSnap::s_xOfVertex);
    const QuickDrawSnap* ySnap = QuickDrawFirstOfKind(snaps, QuickDrawSnap::s_yOfVertex);

    if (nearStart || nearEnd) {
        const CRealLine q(nearStart ? s0 : s0 + d, across);
        mesh::MeshVertex* g = nearStart ? edge.m_start : edge.m_GetEndVertex();
        // The vertical line through an x snap is parallel to the perpendicular of a horizontal
        // wall; there is then no crossing and the later attempts get their turn. The y snap is
        // tried here only when there is no x snap.
        if (xSnap != nullptr) {
            if (SetShapeThroughCorner(q, CRealLine(xSnap->m_point, CRealPoint(0, 1000)), edgeLine, startLine)) {
                guide(g);
                guide(xSnap->m_vertex);
                return succeed();
            }
        } else if (ySnap != nullptr) {
            if (SetShapeThroughCorner(q, CRealLine(ySnap->m_point, CRealPoint(1000, 0)), edgeLine, startLine)) {
                guide(g);
                guide(ySnap->m_vertex);
                return succeed();
            }
        }
    }
    if (snaps.size() == 2 && snaps[0].m_vertex != nullptr && snaps[1].m_vertex != nullptr) {
        // Each line runs from the vertex through the point snapped to it, so the crossing lines up
        // with both vertices at once.
        const CRealLine a(snaps[0].m_vertex->m_point, snaps[0].m_point - snaps[0].m_vertex->m_point);
        const CRealLine b(snaps[1].m_vertex->m_point, snaps[1].m_point - snaps[1].m_vertex->m_point);
        if (SetShapeThroughCorner(a, b, edgeLine, startLine)) {
            guide(snaps[0].m_vertex);
            guide(snaps[1].m_vertex);
            return succeed();
        }
    }
    if (axisAligned) {
        if (!snaps.empty()) {
            m_currentPoint = snaps.back().m_point;
            AddGuides(snaps, m_currentPoint);
        }
        m_shape = RectangleShape();
        return false;
    }
    // On a slanted wall the pointer's place along the wall is kept, and the corner slides towards
    // or away from the wall until it meets the vertical or horizontal line through a snap, x
    // before y.
    const CRealPoint f = s0 + ScaledRealVector(d, h);
    const CRealLine v(f, across);
    for (const QuickDrawSnap* snap : {xSnap, ySnap}) {
        if (snap == nullptr)
            continue;
        const CRealLine through(snap->m_point, snap == xSnap ? CRealPoint(0, 1000) : CRealPoint(1000, 0));
        CRealPoint crossing;
        if (v.m_Intersect(through, crossing) && SetShapeThroughCorner(v, through, edgeLine, startLine)) {
            AddGuides(snaps, m_currentPoint);
            return succeed();
        }
    }
    AddGuides(snaps, m_currentPoint);
    m_shape = ShapeAlongEdge(edge);
    m_currentPoint = m_shape[2];
    if (nearStart)
        guide(edge.m_start);
    else if (nearEnd)
        guide(edge.m_GetEndVertex());
    return false;
}

// ---- release ------------------------------------------------------------------------------

void QuickDraw::OnMouseUp(CQVRBaseApp_Edit& editor, const CRealPoint& point)
{
    if (IsQuickDrawPointOverToolbar(editor, point))
        return;
    CQVRData* plan = editor.m_GetData();
    if (!m_outerFace.empty() && IsQuickDrawShapeLargeEnough(editor, *this)) {
        if (m_containingFace != nullptr)
            QuickDrawFinish::CreateRoomInRoom(editor, *this);
        else
            QuickDrawFinish::CreateRoom(editor, *this);
        if (editor.m_state)
            editor.m_state->m_lastRoomMethod = 0;
        CloseQuickDrawTool(editor);
        return;
    }
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    // On the only floor of an empty plan a drag too short for a room just drops the press and
    // leaves the tool ready for another try; closing would bring up the question whether to cancel
    // the plan.
    if (plan && plan->m_floors.size() == 1 && floor && floor->m_rooms.empty()) {
        m_pressed = false;
        return;
    }
    CloseQuickDrawTool(editor);
}

// ---- a typed size -------------------------------------------------------------------------

void QuickDraw::OnMouseDragForSpecificSize(CQVRBaseApp_Edit& editor, const CRealPoint& point)
{
    // The mouse holds the middle of the typed room: at (5000, 4000) with 3000 by 2000 typed,
    // m_pointer becomes (3500, 3000) and m_downPoint (6500, 5000).
    const CRealPoint half(m_typedWidth / 2.0, m_typedHeight / 2.0);
    m_downPoint = point + half;
    m_pointer = point - half;
    InvalidateWholeView(editor);
    mesh::MeshEdge* edge = FindStartEdge();
    const auto snaps = m_Snap(m_pointer, m_SecondTolerance());
    m_guides.clear();
    m_currentPoint = m_pointer;
    const bool slanted = edge != nullptr && !QuickDrawIsAxisAligned(edge);
    if (!snaps.empty()) {
        const CRealPoint p = snaps.back().m_point;
        if (slanted) {
            const CRealPoint s = edge->m_GetStartPoint();
            const CRealPoint d = edge->m_GetVector();
            const CRealLine line(s, d);
            const double along = line.m_DistanceAlong(m_pointer);
            CRealPoint f = s + ScaledRealVector(d, along);
            if (std::fabs(along) < 50.0)
                f = s;
            else if (std::fabs(edge->m_GetLength() - along) < 50.0)
                f = s + d;
            const CRealLine perpendicular(f, CRealPoint(d.m_y, -d.m_x));
            // The coordinate that the snap changed picks the line, x first: the corner stays on
            // the wall's perpendicular and moves to where that meets the vertical or horizontal
            // line through the snapped point.
            if (std::fabs(p.m_x - m_pointer.m_x) > kQuickDrawPointerEpsilon)
                m_currentPoint = QuickDrawCross(perpendicular, CRealLine(p, CRealPoint(0, 1000)), m_currentPoint);
            else if (std::fabs(p.m_y - m_pointer.m_y) > kQuickDrawPointerEpsilon)
                m_currentPoint = QuickDrawCross(perpendicular, CRealLine(p, CRealPoint(1000, 0)), m_currentPoint);
        } else {
            m_currentPoint = p;
        }
        AddGuides(snaps, m_currentPoint);
    }
    m_shape = slanted ? ShapeAlongEdgeForSpecificSize(*edge) : CalculateDragForSpecificSize(m_thicknesses.internal);
    if (snaps.empty())
        SnapShapeToVertices();
    UpdateOutline(editor);
}

std::vector<CRealPoint> QuickDraw::ShapeAlongEdgeForSpecificSize(const mesh::MeshEdge& edge) const
{
    const CRealPoint d = edge.m_GetVector();
    const CRealPoint across(d.m_y, -d.m_x);
    const CRealLine line(edge.m_GetStartPoint(), d);
    return {m_startPoint, QuickDrawCross(CRealLine(m_startPoint, across), CRealLine(m_pointer, d), m_startPoint),
            m_pointer, QuickDrawCross(line, CRealLine(m_pointer, across), m_pointer)};
}

std::vector<CRealPoint> QuickDraw::CalculateDragForSpecificSize(int32_t thickness)
{
    // One wall thickness goes onto each typed figure, so 3000 typed with walls of 100 puts the
    // corners 3100 apart.
    const double w = m_typedWidth + thickness;
    const double h = m_typedHeight + thickness;
    const CRealPoint a0 = m_pointer;
    CRealPoint a = a0;
    if (const auto snaps = m_Snap(a0, m_SecondTolerance()); !snaps.empty()) {
        a = snaps.back().m_point;
        AddGuides(snaps, a);
    }
    const CRealPoint b0 = a0 + CRealPoint(w, h);
    CRealPoint b = b0;
    if (const auto snaps = m_Snap(b0, m_SecondTolerance()); !snaps.empty()) {
        b = snaps.back().m_point;
        AddGuides(snaps, b);
    }
    // Where the first corner snapped, the second follows at the full width: with w at 3100, a
    // going from 980 to 1000 takes b from 4080 to 4100. If the second corner has a snap of its own
    // of up to 500, that is kept instead and the width gives way.
    if (std::fabs(a.m_x - a0.m_x) > kQuickDrawPointerEpsilon) {
        const double moved = std::fabs(b.m_x - b0.m_x);
        if (moved < kQuickDrawPointerEpsilon || moved > 500.0)
            b.m_x = a.m_x + w;
        else
            CoreLog("ForCoverage - QuickDraw::OnMouseDrag-1");
    } else {
        // The first corner did not snap in x, so it follows the second: b snapped from 4080 to
        // 4100 takes a from 980 to 1000. If neither snapped, a stays where it was.
        a.m_x = b.m_x - w;
    }
    if (std::fabs(a.m_y - a0.m_y) > kQuickDrawPointerEpsilon) {
        const double moved = std::fabs(b.m_y - b0.m_y);
        if (moved < kQuickDrawPointerEpsilon || moved > 500.0)
            b.m_y = a.m_y + h;
        else
            CoreLog("ForCoverage - QuickDraw::CalculateDragForSpecificSize-9");
    } else {
        a.m_y = b.m_y - h;
    }
    m_startPoint = a;
    m_currentPoint = b;
    return {a, CRealPoint(b.m_x, a.m_y), b, CRealPoint(a.m_x, b.m_y)};
}

// ---- the suggestion along an outside wall ---------------------------------------------------

bool QuickDraw::SuggestRoomAtPointer(CQVRBaseApp_Edit& editor)
{
    const auto snaps = m_Snap(m_pointer, m_SecondTolerance());
    if (snaps.empty() || snaps.back().m_vertex == nullptr)
        return false;
    const CRealPoint at = snaps.back().m_point;
    // The first vertex of the mesh's list within 1 of the snapped point on
    // both axes.
    if (const mesh::MeshVertex* vertex = m_search->m_FirstVertexNear(at, 1.0)) {
        const auto outer = KeepOuterEdges(m_mesh->m_GetEdgesAtVertex(vertex));
        if (outer.size() == 2
            && mesh::DirectionsAgree(mesh::MeshEdgeDirection(*outer[0]), mesh::MeshEdgeDirection(*outer[1]),
                                     mesh::kOneDegree)) {
            // Two outside edges of equal direction mean that the vertex merely divides a straight
            // wall, so both walks start from one of them and the whole run is used.
            const auto start = FindStraightRunStart(*m_mesh, outer[0]);
            const auto end = FindStraightRunEnd(*m_mesh, outer[0]);
            if (start && end && start->m_start && end->m_GetEndVertex())
                SuggestRoomAlongWall(editor, *start->m_start, *end->m_GetEndVertex());
        }
        return true;
    }
    const auto outer = KeepOuterEdges(m_search->m_FindEdgesNearPoint(at, 0.1, 0.0));
    if (outer.size() == 1 && outer[0]->m_start && outer[0]->m_GetEndVertex()) {
        SuggestRoomAlongWall(editor, *outer[0]->m_start, *outer[0]->m_GetEndVertex());
        return true;
    }
    return false;
}

void QuickDraw::SuggestRoomAlongWall(CQVRBaseApp_Edit& editor, const mesh::MeshVertex& a, const mesh::MeshVertex& b)
{
    m_downPoint = a.m_point;
    m_startPoint = a.m_point;
    m_pressed = true;
    m_suggesting = true;
    const CRealPoint w = b.m_point - a.m_point;
    // The wall turned by a right angle, at the wall's own length. If no neighbouring wall gives a
    // depth below, the suggestion is therefore square.
    CRealPoint p(w.m_y, -w.m_x);
    const double wallDirection = mesh::VectorDirection(w);
    auto endEdge = [this, wallDirection](const mesh::MeshVertex& vertex) -> std::shared_ptr<mesh::MeshEdge> {
        const auto outer = KeepOuterEdges(m_mesh->m_GetEdgesAtVertex(&vertex));
        if (outer.size() != 2)
            return nullptr;
        if (!mesh::DirectionsAgree(mesh::MeshEdgeDirection(*outer[0]), wallDirection, mesh::kOneDegree))
            return outer[0];
        return outer[1];
    };
    const auto atA = endEdge(a);
    const auto atB = endEdge(b);
    // The shorter neighbour gives the depth. For a wall from (0, 0) to (4000, 0) with neighbours
    // of 3000 and 2500, p becomes (0, -2500) and the drag goes to (4000, -2500).
    std::shared_ptr<mesh::MeshEdge> chosen;
    if (atA && atB)
        chosen = atA->m_GetLength() < atB->m_GetLength() ? atA : atB;
    else
        chosen = atA ? atA : atB;
    if (chosen)
        SetRealVectorLength(p, chosen->m_GetLength());
    const CRealPoint target = b.m_point + p;
    // Going through OnMouseDrag gives the suggestion the same snaps, guides and outline as a real
    // drag from a to the target. Afterwards m_pointer holds the target, not the mouse position.
    OnMouseDrag(editor, CRealPoint(std::round(target.m_x), std::round(target.m_y)));
}

} // namespace Tarvex::editor::quickdraw
