/*
 * Turns a dragged or typed rectangle into the outline of a new room that fits the walls already on
 * the floor. The constructor prepares the covered area, the snapping distances and the vertex and
 * face search from one mesh, which m_IsStillCurrent compares with the plan's present one.
 * SnapShapeToVertices adjusts the four corners in m_shape; UpdateOutline clips them to the free
 * area, or cuts them out of an existing face, and derives the wall faces and the sides that carry
 * a typed size. OnKey edits the size text and turns it into the typed width and height.
 */
#include "editor/rooms/QuickDraw.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/CoreLog.h"
#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "core/TextHelpers.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/KeyboardState.h"
#include "editor/rooms/QuickDrawFinish.h"
#include "editor/rooms/QuickDrawSearch.h"
#include "mesh/FloorEditApply.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDirection.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CWall.h"
#include "strings/Strings.h"

namespace Tarvex::editor::quickdraw {

namespace {

constexpr double kQuickDrawEpsilon = 0.001;

// A point of the floor for the Clipper paths: its first vertex, rounded to a
// multiple of 125 plan units so that the aligned coordinates (multiples of
// 1000 Clipper units) fall where they would from the plan's origin.
CRealPoint QuickDrawClipOrigin(const mesh::Mesh& mesh)
{
    if (mesh.m_vertices.empty() || !mesh.m_vertices.front())
        return CRealPoint();
    const CRealPoint p = mesh.m_vertices.front()->m_point;
    // For example x = 1310 gives 1310 / 125 = 10.48, rounded to 10, so the origin lies at 1250.
    return CRealPoint(std::round(p.m_x / 125.0) * 125.0, std::round(p.m_y / 125.0) * 125.0);
}

ClipperUnitsPath QuickDrawLoopPath(const std::vector<std::shared_ptr<mesh::MeshEdge>>& loop, const CRealPoint& origin)
{
    std::vector<CRealPoint> points;
    // The loop is walked backwards, so the path winds opposite to the edges. Null edges and edges
    // without a start are left out, which can leave fewer points than the loop has edges.
    for (auto it = loop.rbegin(); it != loop.rend(); ++it)
        if (*it && (*it)->m_start)
            points.push_back((*it)->m_start->m_point);
    return RealPolygonToClipperUnitsFrom(points, origin);
}

bool QuickDrawSamePoint(const CRealPoint& a, const CRealPoint& b)
{
    // The axes are compared separately, so the tolerance is a square, and a difference of exactly
    // the epsilon counts as different.
    return std::fabs(a.m_x - b.m_x) < kQuickDrawEpsilon && std::fabs(a.m_y - b.m_y) < kQuickDrawEpsilon;
}

} // namespace

int QuickDrawUnitKind(const CQVRData& plan) { return plan.m_IsMetric() ? kMeasurementMetres : kMeasurementFeetInches; }

std::vector<QuickDrawSnap> FindSnapPoints(const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges,
                                          const std::vector<std::shared_ptr<mesh::MeshEdge>>& referenceCorners,
                                          CRealPoint& point, double tolerance, double secondTolerance)
{
    // The mesh editor's search with no dragged edge is the same search.
    return mesh::FindSnapPointsForEdge(edges, referenceCorners, point, nullptr, tolerance, secondTolerance, 0);
}

// ---- construction -----------------------------------------------------------------

QuickDraw::QuickDraw(CQVRBaseApp_Edit& editor, const std::shared_ptr<CFloor>& floor,
                     const std::shared_ptr<mesh::Mesh>& floorMesh)
    : m_floor(floor), m_heldMesh(floorMesh), m_mesh(floorMesh.get())
{
    m_shape.assign(4, CRealPoint());
    CQVRData* plan = editor.m_GetData();
    m_thicknesses = plan ? plan->m_GetThicknesses() : StandardThicknesses{};
    mesh::Mesh& meshRef = *m_mesh;
    // Needed before the covered area is computed: the cover and the shapes later clipped against
    // it must be measured from the same origin.
    m_clipOrigin = QuickDrawClipOrigin(meshRef);
    try {
        if (!meshRef.m_outlines.empty()) {
            m_outerOutlines = meshRef.m_GetOuterOutlines();
            m_coveredArea
                = ComputeCoveredArea(m_outerOutlines, meshRef.m_outlines.back().m_holeEdgeLoops, m_clipOrigin);
        }
        // The holes inside the floor's outlines are not covered.
        mesh::SubtractMeshHoles(m_coveredArea, meshRef, m_clipOrigin);
    } catch (const std::out_of_range&) {
        // A floor beyond Clipper's range from its own corner: no cover.
        m_coveredArea.clear();
    }

    // Snapping distances: 20 pixels (100 in touch mode), at least 100.
    const int64_t scale = plan ? plan->m_mapping.m_scale : 0;
    const int64_t q = editor.m_HasModeFlag() ? 1000000 : 200000;
    // Integer division drops the fraction: a scale of 1500 gives 200000 / 1500 = 133, or 666 in
    // touch mode, while a scale of 3000 gives 66, which the minimum raises to 100. A zero scale,
    // as without a plan, skips the division.
    const double pixels = scale != 0 ? static_cast<double>(q / scale) : 0.0;
    m_snapTolerance = std::max(100.0, pixels);
    // With external walls of 300 and internal ones of 100 this is 2 * 300 - 100 = 500, unless the
    // snapping distance is larger.
    m_alignTolerance
        = std::max(static_cast<double>(2 * m_thicknesses.external - m_thicknesses.internal), m_snapTolerance);

    m_meshCopy = mesh::CopyMesh(meshRef);
    if (plan && floor)
        if (const auto reference = plan->m_GetReferenceFloor(floor.get()); reference && reference->m_mesh) {
            // The weak reference tells whether the mesh is still alive. The raw pointer beside it
            // does not keep it alive and is for use only while m_IsStillCurrent holds.
            m_heldReferenceMesh = reference->m_mesh;
            m_referenceMesh = reference->m_mesh.get();
        }
    m_CollectCurvedWallPoints(m_thicknesses.internal);
    m_internalFaces = meshRef.m_GetInternalFaces();
    // A null face still adds an empty list, so that entry i of m_internalFacePoints belongs to
    // face i of m_internalFaces.
    for (const mesh::MeshFace* face : m_internalFaces)
        m_internalFacePoints.push_back(face != nullptr ? face->m_GetVertexPoints() : std::vector<CRealPoint>{});
    m_meshEdges.reserve(meshRef.m_edges.size());
    for (const auto& edge : meshRef.m_edges)
        if (edge)
            m_meshEdges.push_back(edge);
    if (m_referenceMesh != nullptr)
        for (const auto& outline : m_referenceMesh->m_GetOuterOutlines()) {
            const size_t n = outline.size();
            for (size_t i = 0; i < n; ++i) {
                // An outline edge marks a corner when its direction differs by more than a degree
                // from that of the edge before it; for i = 0 that is the last edge of the ring.
                const auto& edge = outline[i];
                const auto& previous = outline[(i + n - 1) % n];
                if (!edge || !previous || !edge->m_start || !previous->m_start)
                    continue;
                // Whole turns do not count: a straight wall near due west
                // is no corner.
                if (!mesh::DirectionsAgree(mesh::MeshEdgeDirection(*edge), mesh::MeshEdgeDirection(*previous),
                                           mesh::kOneDegree))
                    m_referenceCorners.push_back(edge);
            }
        }
    // Built after the loop above, because it takes the list of reference corners that the loop
    // fills.
    m_search = std::make_unique<QuickDrawSearch>(meshRef, m_referenceCorners);
}

// Defaulted here, where QuickDrawSearch is a complete type, as deleting it through m_search
// requires.
QuickDraw::~QuickDraw() = default;

void QuickDraw::m_CollectCurvedWallPoints(int32_t thickness)
{
    for (const auto& edge : m_mesh->m_edges) {
        const auto wall = edge ? edge->m_wall.lock() : nullptr;
        if (!wall || !wall->m_IsCurved())
            continue;
        // Only the first half of the edge's outline points is used, rounded down: nine points give
        // four. They are offset by the thickness and then reversed, because BuildWallFaces inserts
        // them into the inner face, which runs against the outline.
        std::vector<CRealPoint> half(edge->m_outlinePoints.begin(),
                                     edge->m_outlinePoints.begin()
                                         + static_cast<std::ptrdiff_t>(edge->m_outlinePoints.size() / 2));
        std::vector<CRealPoint> points = OffsetPolylineCorners(half, thickness);
        std::reverse(points.begin(), points.end());
        m_curvedWallPoints.emplace_back(edge.get(), std::move(points));
    }
}

// Compares identities, not contents: a floor whose mesh object was replaced makes the tool stale
// even if the new mesh has the same shape. The raw mesh pointers may be relied on only after this
// returns true. The reference floor is checked only if one with a mesh was found at construction.
bool QuickDraw::m_IsStillCurrent(const CQVRBaseApp_Edit& editor) const
{
    const CQVRData* plan = const_cast<CQVRBaseApp_Edit&>(editor).m_GetData();
    if (plan == nullptr)
        return false;
    const auto floor = m_floor.lock();
    const auto held = m_heldMesh.lock();
    if (!floor || floor != plan->m_GetCurrentFloor() || !held || held != floor->m_mesh)
        return false;
    if (m_referenceMesh != nullptr) {
        const auto reference = m_heldReferenceMesh.lock();
        const auto referenceFloor = plan->m_GetReferenceFloor(floor.get());
        if (!reference || !referenceFloor || referenceFloor->m_mesh != reference)
            return false;
    }
    return true;
}

// ---- the typed size -----------------------------------------------------------------

std::pair<double, double> QuickDraw::ParseSizeText(const std::string& text, int unitType)
{
    std::string copy = text;
    // The separators become '*' and an apostrophe a dot, so in metres "3'5x4" is read as 3.5 and 4
    // and gives 3500 and 4000.
    for (char& c : copy) {
        if (c == 'x' || c == 'X' || c == '/')
            c = '*';
        else if (c == '\'')
            c = '.';
    }
    const auto [first, second] = SplitAtFirst(copy, "*");
    if (unitType == kMeasurementMetres)
        return {StringToDouble(first) * 1000.0, StringToDouble(second) * 1000.0};
    return {static_cast<double>(FeetInchesToMillimetres(first)), static_cast<double>(FeetInchesToMillimetres(second))};
}

std::string QuickDraw::getToolbarHelpText(CQVRBaseApp_Edit& editor, const std::string& defaultText) const
{
    const CQVRData* plan = editor.m_GetData();
    const Strings* strings = editor.m_GetStrings();
    const int unit = plan ? QuickDrawUnitKind(*plan) : kMeasurementMetres;
    auto format = [unit](double value) { return FormatMeasurement(static_cast<int32_t>(std::lround(value)), unit, false); };
    auto text = [strings](std::string (Strings::*member)() const, const char* fallback) {
        return strings ? (strings->*member)() : std::string(fallback);
    };
    // The cases are in order of precedence: a pending suggestion hides the size text, and text
    // being typed hides the hints for a press. An accepted size in m_typedWidth shows only once
    // the text is empty.
    if (m_suggesting)
        return text(&Strings::m_ClickFinish, "Click to finish");
    if (!m_sizeText.empty()) {
        const auto [w, h] = ParseSizeText(m_sizeText, unit);
        // Written as a negation so that a NaN width ends here too.
        if (!(w > 0.0)) {
            CoreLog("ForCoverage - QuickDraw::getToolbarHelpText - NoWidth");
            return {};
        }
        if (h > 0.0)
            return format(w) + " x " + format(h) + text(&Strings::m_EnterWhenDone, " (Enter when done)");
        if (m_sizeText.find_first_of("*xX") == std::string::npos)
            return format(w) + text(&Strings::m_PressEnterXHeight, " (press Enter or x for height)");
        return format(w) + " x ?";
    }
    if (m_pressed && m_typedWidth > 0.0)
        return text(&Strings::m_ClickAddRoom, "Click to add room") + " (" + format(m_typedWidth) + " x "
            + format(m_typedHeight) + ")";
    if (m_pressed && IsDragLongEnough(editor))
        return text(&Strings::m_LetGoWhenDone, "Let go when done");
    if (m_pressed)
        return text(&Strings::m_DragSize, "Drag to size");
    if (editor.m_HasModeFlag())
        return text(&Strings::m_TapHoldStart, "Tap and hold to start");
    if (m_typedWidth > 0.0)
        return text(&Strings::m_MoveAddRoom, "Move to add room") + " (" + format(m_typedWidth) + " x "
            + format(m_typedHeight) + ")";
    return defaultText;
}

bool QuickDraw::OnKey(CQVRBaseApp_Edit& editor, const KeyboardState& key)
{
    // Shift and ctrl combinations are turned down before anything changes. The other keys return
    // true, even those that have no effect.
    if ((key.m_modifiers & (KeyboardState::s_shift | KeyboardState::s_ctrl)) != 0)
        return false;
    const CQVRData* plan = editor.m_GetData();
    const int unit = plan ? QuickDrawUnitKind(*plan) : kMeasurementMetres;
    if (key.m_kind == KeyboardState::Backspace) {
        if (!m_sizeText.empty())
            m_sizeText.pop_back();
    } else if (key.m_kind == KeyboardState::Escape) {
        // Escape works in two steps: with text present it clears the text and any accepted size,
        // and without text it closes the tool. As Enter empties the text when it accepts a size,
        // an Escape right after that closes. No member is touched after the close call.
        if (m_sizeText.empty()) {
            CloseQuickDrawTool(editor);
            return true;
        }
        m_typedWidth = 0.0;
        m_typedHeight = 0.0;
        m_sizeText.clear();
    } else if (key.m_kind == KeyboardState::Enter) {
        // In metres, "3" and Enter make "3x"; after "4" a second Enter stores 3000 and 4000 and
        // empties the text. Without a positive width the text stays as it is.
        const auto [w, h] = ParseSizeText(m_sizeText, unit);
        if (w > 0.0 && h > 0.0) {
            m_typedWidth = w;
            m_typedHeight = h;
            m_sizeText.clear();
        } else if (w > 0.0) {
            m_sizeText += "x";
        }
    } else if (m_suggesting) {
        // During a suggestion, a key that gets this far only cancels it and puts both pointer
        // positions back to m_downPoint; its character is not added to the size text.
        m_pressed = false;
        m_suggesting = false;
        m_pointer = m_downPoint;
        m_currentPoint = m_downPoint;
    } else if (key.m_kind == KeyboardState::Character && key.m_char != 0 && key.m_char < 128) {
        // Only codes 1 to 127 get here, so the cast to char loses nothing.
        m_sizeText += static_cast<char>(key.m_char);
    } else {
        return true;
    }
    InvalidateWholeView(editor);
    return true;
}

// ---- snapping -------------------------------------------------------------------------

std::vector<QuickDrawSnap> QuickDraw::m_Snap(CRealPoint point, double secondTolerance) const
{
    // The search of FindSnapPoints over m_meshEdges and m_referenceCorners.
    return mesh::FindSnapPoints(*m_search, point, m_snapTolerance, secondTolerance, 0);
}

void QuickDraw::AddGuides(const std::vector<QuickDrawSnap>& snaps, const CRealPoint& point)
{
    for (const auto& snap : snaps)
        if (snap.m_vertex != nullptr)
            m_guides.emplace_back(snap.m_vertex, point);
}

namespace {

// The hover guide along one axis (0: x) from the point to the vertex whose
// coordinate on that axis is nearest (the first of the mesh's list among
// equals); a zero vector without one.
QuickDrawGuide QuickDrawAxisGuide(const QuickDrawSearch& search, const CRealPoint& p, double minDistance,
                                  int32_t thickness, int axis)
{
    const mesh::MeshVertex* best = search.m_NearestVertexOnAxis(p, axis);
    // The minimum applies to the full distance to the vertex, while the guide covers just the part
    // along the axis. That part can be almost zero, so it is tested again before the division
    // below.
    if (!best || (best->m_point - p).m_Length() <= minDistance)
        return QuickDrawGuide{p, CRealPoint()};
    CRealPoint vector = axis == 0 ? CRealPoint(best->m_point.m_x - p.m_x, 0.0) : CRealPoint(0.0, best->m_point.m_y - p.m_y);
    const double length = vector.m_Length();
    if (length < kQuickDrawEpsilon)
        return QuickDrawGuide{p, CRealPoint()};
    // The guide is shortened by half a thickness at both ends: a length of 1000 with a thickness
    // of 100 starts 50 in and runs for 900.
    const CRealPoint start = p + vector * (0.5 * thickness / length);
    SetRealVectorLength(vector, length - thickness);
    return QuickDrawGuide{start, vector};
}

} // namespace

void QuickDraw::UpdateGuideX(CQVRBaseApp_Edit& /*editor*/, double minDistance, int32_t thickness)
{
    m_guideX = QuickDrawAxisGuide(*m_search, m_currentPoint, minDistance, thickness, 0);
}

void QuickDraw::UpdateGuideY(CQVRBaseApp_Edit& /*editor*/, double minDistance, int32_t thickness)
{
    m_guideY = QuickDrawAxisGuide(*m_search, m_currentPoint, minDistance, thickness, 1);
}

// Snaps the shape without bending it: a parallelogram stays one. p0 never moves; its neighbours p3
// and p1 are tried against the vertices first, and whole sides only when neither of them found
// one.
void QuickDraw::SnapShapeToVertices()
{
    if (m_shape.size() != 4)
        return;
    const double n = m_snapTolerance;
    // The first vertex of the mesh's list within the tolerance on both axes.
    auto near = [this, n](const CRealPoint& p) { return m_search->m_FirstVertexNear(p, n); };
    CRealPoint& p0 = m_shape[0];
    CRealPoint& p1 = m_shape[1];
    CRealPoint& p2 = m_shape[2];
    CRealPoint& p3 = m_shape[3];
    const mesh::MeshVertex* first = near(p3);
    if (first != nullptr) {
        const CRealPoint v = first->m_point;
        // p2 = p1 + p3 - p0 closes the shape. With p0 at (0, 0), p1 at (3000, 0) and a vertex at
        // (40, 1980) for p3, p2 becomes (3040, 1980).
        p2 = p1 + (v - p0);
        p3 = v;
        m_currentPoint = p2;
    }
    if (const mesh::MeshVertex* second = near(p1)) {
        const CRealPoint v = second->m_point;
        // p3 may just have been snapped; building on it here lets both neighbours of p0 sit on
        // vertices.
        p2 = p3 + (v - p0);
        p1 = v;
        m_currentPoint = p2;
        return;
    }
    // Moving the side from p2 to p3 would take p3 off the vertex it has just been put on.
    if (first != nullptr)
        return;
    for (int side = 0; side < 2; ++side) {
        // These are references, so the second pass works with p2 as the first one left it. A side
        // moves as a whole, at right angles to itself, until its line runs through the vertex.
        CRealPoint& a = side == 0 ? p1 : p2;
        CRealPoint& b = side == 0 ? p2 : p3;
        const CRealLine line(a, b - a);
        const mesh::MeshVertex* vertex = m_search->m_FirstVertexNearSegment(line, n);
        if (vertex == nullptr)
            continue;
        const CRealPoint offset = line.m_OffsetFromLine(vertex->m_point);
        a += offset;
        b += offset;
    }
}

// ---- the outline ----------------------------------------------------------------------

std::vector<ClipperUnitsPath>
QuickDraw::ComputeCoveredArea(const std::vector<std::vector<std::shared_ptr<mesh::MeshEdge>>>& outerOutlines,
                              const std::vector<std::vector<std::shared_ptr<mesh::MeshEdge>>>& innerOutlines,
                              const CRealPoint& origin)
{
    std::vector<ClipperUnitsPath> outer;
    for (const auto& loop : outerOutlines)
        outer.push_back(QuickDrawLoopPath(loop, origin));
    // Without inner loops the outer paths are returned as they are, neither clipped nor cleaned.
    if (innerOutlines.empty())
        return outer;
    std::vector<ClipperUnitsPath> inner;
    for (const auto& loop : innerOutlines)
        inner.push_back(QuickDrawLoopPath(loop, origin));
    std::vector<ClipperUnitsPath> result = DifferenceOfClipperUnitsPaths(outer, inner);
    CleanClipperUnitsPaths(result, kQuickDrawCleanDistance);
    return result;
}

std::vector<CRealPoint> ClipShapeByCoveredArea(const std::vector<CRealPoint>& shape,
                                               const std::vector<ClipperUnitsPath>& coveredArea,
                                               const CRealPoint& startPoint, const CRealPoint& origin)
{
    ClipperUnitsPath subject = RealPolygonToClipperUnitsFrom(shape, origin);
    // Gives the path one winding whichever way the shape was dragged. A shape of zero area is
    // reversed too.
    if (GetRealPolygonSignedArea(shape) >= 0.0)
        std::reverse(subject.begin(), subject.end());
    std::vector<ClipperUnitsPath> pieces = DifferenceOfClipperUnitsPaths({subject}, coveredArea);
    // Snapping comes first because it can make corners coincide; cleaning then drops such corners,
    // and pieces left with fewer than three points are removed.
    mesh::SnapPolygonCoordinates(pieces);
    CleanClipperUnitsPaths(pieces, kQuickDrawCleanDistance);
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const ClipperUnitsPath& p) { return p.size() < 3; }),
                 pieces.end());
    // Nothing usable is left outside the cover. On an empty result UpdateOutline looks for an
    // existing face to divide instead.
    if (pieces.empty())
        return {};
    if (pieces.size() == 1)
        return ClipperUnitsToRealPolygonFrom(pieces.front(), origin);
    // Among several pieces, one of the opposite orientation is a hole: the shape surrounds
    // something covered, and no single outline can describe the rest.
    for (const auto& piece : pieces)
        if (!ClipperUnitsOrientation(piece))
            return {};
    const ClipperUnitsPath start = RealPolygonToClipperUnitsFrom({startPoint}, origin);
    const ClipperUnitsPoint s = start.front();
    // A piece with the start point as one of its corners wins. The comparison is exact in Clipper
    // units, so the start has to be converted from the same origin as the shape.
    for (const auto& piece : pieces)
        if (std::find(piece.begin(), piece.end(), s) != piece.end())
            return ClipperUnitsToRealPolygonFrom(piece, origin);
    const ClipperUnitsPath* nearest = nullptr;
    // Distances here are in Clipper units. Ties keep the earlier piece, and if no corner lies
    // nearer than this bound the result is empty.
    double best = 9999999.0;
    for (const auto& piece : pieces)
        for (const auto& corner : piece) {
            const double d = std::hypot(static_cast<double>(corner.X - s.X), static_cast<double>(corner.Y - s.Y));
            if (d < best) {
                best = d;
                nearest = &piece;
            }
        }
    return nearest ? ClipperUnitsToRealPolygonFrom(*nearest, origin) : std::vector<CRealPoint>{};
}

bool IsPointInFace(const QuickDrawSearch& search, const mesh::MeshFace* face, const CRealPoint& point)
{
    // The search names only one face, so a point on a shared border may be reported for the
    // neighbour. The edges near the point then give the requested face a second chance.
    if (const mesh::MeshFace* holding = search.m_FirstFaceHolding(point); holding != nullptr && holding == face)
        return true;
    for (const auto& edge : search.m_FindEdgesNearPoint(point, 99.0, 0.5))
        if (edge && edge->m_GetFace().get() == face)
            return true;
    return false;
}

mesh::MeshFace* FindFaceForShape(const QuickDrawSearch& search, const CRealPoint& p, const CRealPoint& q)
{
    // The middle guards against a face with a bend: both corners can touch an L-shaped face while
    // the straight line between them leaves it.
    const CRealPoint middle = (p + q) * 0.5;
    for (const auto& edge : search.m_FindEdgesNearPoint(p, 99.0, 0.5)) {
        const auto face = edge ? edge->m_GetFace() : nullptr;
        if (face && IsPointInFace(search, face.get(), q) && IsPointInFace(search, face.get(), middle))
            return face.get();
    }
    // Reached only when no edge near p led to a face. Now the face comes from the edges near q,
    // and p is tested against it.
    for (const auto& edge : search.m_FindEdgesNearPoint(q, 99.0, 0.5)) {
        const auto face = edge ? edge->m_GetFace() : nullptr;
        if (face && IsPointInFace(search, face.get(), p))
            return face.get();
    }
    return nullptr;
}

void QuickDraw::UpdateOutline(CQVRBaseApp_Edit& editor)
{
    // m_outline is not reset here: if neither the free area nor a face yields a piece, the last
    // outline stays.
    m_containingFace = nullptr;
    if (m_shape.size() != 4)
        return;
    const CRealPoint p = m_shape[0];
    const CRealPoint q = m_shape[2];
    try {
        std::vector<CRealPoint> piece = ClipShapeByCoveredArea(m_shape, m_coveredArea, p, m_clipOrigin);
        if (!piece.empty()) {
            m_outline = std::move(piece);
        } else {
            // The attempts go from strict to loose: a face that takes in both corners, then one
            // that holds the start, then the face of an edge near the start.
            mesh::MeshFace* face = FindFaceForShape(*m_search, p, q);
            if (face == nullptr)
                face = m_search->m_FirstFaceHolding(p);
            if (face == nullptr)
                for (const auto& edge : m_search->m_FindEdgesNearPoint(p, 99.0, 0.5)) {
                    const CRealPoint v = edge->m_GetVector();
                    // (-y, x) points to the left of the edge: for an edge along (1000, 0) it is
                    // (0, 1000), so q counts when its y is greater than the midpoint's. The first
                    // edge with q on that side ends the search, even if it has no face.
                    if (CRealLine(edge->m_GetMidPoint(), CRealPoint(-v.m_y, v.m_x)).m_DistanceAlong(q) > 0.0) {
                        if (const auto linked = edge->m_GetFace())
                            face = linked.get();
                        break;
                    }
                }
            m_containingFace = face;
            if (face != nullptr) {
                const ClipperUnitsPath facePath = RealPolygonToClipperUnitsFrom(face->m_GetVertexPoints(), m_clipOrigin);
                const ClipperUnitsPath shapePath = RealPolygonToClipperUnitsFrom(m_shape, m_clipOrigin);
                std::vector<ClipperUnitsPath> inside = IntersectionOfClipperUnitsPaths({facePath}, {shapePath});
                CleanClipperUnitsPaths(inside, kQuickDrawCleanDistance);
                // The cut is accepted only if it leaves two simple outlines: the intersection has
                // to be one piece, and the rest of the face must exist and not visit a corner
                // twice.
                if (inside.size() == 1) {
                    const std::vector<CRealPoint> restPoints
                        = RemainingOutlineOfFace(face->m_GetVertexPoints(), m_shape, m_clipOrigin);
                    if (!restPoints.empty()) {
                        bool repeated = false;
                        for (size_t i = 0; i < restPoints.size() && !repeated; ++i)
                            for (size_t j = i + 1; j < restPoints.size() && !repeated; ++j)
                                repeated = QuickDrawSamePoint(restPoints[i], restPoints[j]);
                        if (!repeated)
                            m_outline = ClipperUnitsToRealPolygonFrom(inside.front(), m_clipOrigin);
                    }
                }
            }
        }
    } catch (const std::out_of_range&) {
        // Beyond Clipper's range even from the floor's own corner: no
        // outline, so nothing can be created from it.
        m_outline.clear();
        m_containingFace = nullptr;
    }
    const CQVRData* plan = editor.m_GetData();
    // The wall faces depend on m_outline and m_containingFace, and the typed sides are measured on
    // m_innerFace, so the order is fixed. Both calls run after an exception too, where the empty
    // outline makes them clear their lists.
    BuildWallFaces(plan ? plan->m_GetThicknesses() : m_thicknesses);
    MarkTypedSides();
}

void QuickDraw::BuildWallFaces(StandardThicknesses thicknesses)
{
    m_outerFace.clear();
    m_innerFace.clear();
    m_innerFaceDrawn.clear();
    const size_t n = m_outline.size();
    if (n < 3)
        return;
    // The outline lies half an internal thickness from the room. With thicknesses of 100 and 300,
    // b is 50; c is 50 inside a face, a wall of 100 in all, and 250 outside one, a wall of 300.
    const double b = thicknesses.internal / 2.0;
    const double c = m_containingFace ? b : thicknesses.external - b;
    std::vector<CRealLine> inner;
    std::vector<CRealLine> outer;
    for (size_t i = 0; i < n; ++i) {
        const CRealPoint from = m_outline[i];
        const CRealPoint d = m_outline[(i + 1) % n] - from;
        const double length = d.m_Length();
        // The room lies to the left of the outline. A side of zero length gets no offset, which
        // avoids a division by zero.
        const CRealPoint left = length > 0.0 ? CRealPoint(-d.m_y, d.m_x) * (1.0 / length) : CRealPoint();
        inner.emplace_back(from + left * b, d);
        outer.emplace_back(from - left * c, d);
    }
    auto cross = [](const CRealLine& a, const CRealLine& other) {
        CRealPoint crossing = other.m_origin;
        // Parallel neighbours have no crossing, so the start of the second line serves instead.
        if (!a.m_Intersect(other, crossing))
            crossing = other.m_origin;
        return crossing;
    };
    for (size_t i = 0; i < n; ++i)
        m_outerFace.push_back(cross(outer[i], outer[(i + 1) % n]));
    // The inner face runs the other way round: with n = 4, entry 0 is where sides 3 and 2 meet, at
    // outline corner 3, and entry 3 lies at corner 0.
    for (size_t j = 0; j < n; ++j)
        m_innerFace.push_back(cross(inner[(2 * n - 1 - j) % n], inner[(2 * n - 2 - j) % n]));
    m_innerFaceDrawn = m_innerFace;
    // Curved walls: their points follow the drawn corner at the wall's
    // start. The inner face runs backwards, so the corner at outline corner
    // k is entry n - 1 - k; the curve points go after it.
    for (size_t k = n; k-- > 0;)
        for (const auto& [edge, points] : m_curvedWallPoints)
            if (edge && edge->m_start && QuickDrawSamePoint(edge->m_start->m_point, m_outline[k])) {
                const size_t at = n - 1 - k;
                // Earlier insertions shift the indices of the drawn list, so the corner is looked
                // up by its coordinates. m_innerFace itself keeps one entry per corner, which
                // MarkTypedSides relies on.
                size_t position = 0;
                for (size_t e = 0; e < m_innerFaceDrawn.size(); ++e)
                    if (QuickDrawSamePoint(m_innerFaceDrawn[e], m_innerFace[at])) {
                        position = e + 1;
                        break;
                    }
                m_innerFaceDrawn.insert(m_innerFaceDrawn.begin() + static_cast<std::ptrdiff_t>(position), points.begin(),
                                        points.end());
            }
}

void QuickDraw::MarkTypedSides()
{
    m_typedSides.clear();
    const size_t n = m_innerFace.size();
    if (n == 0)
        return;
    // Undoes the reversed order of m_innerFace, so that side i runs from outline corner i to the
    // next one. With n = 4, side 0 is entry 2 minus entry 3.
    auto side = [this, n](size_t i) { return m_innerFace[(2 * n - i - 2) % n] - m_innerFace[n - 1 - i]; };
    auto horizontal = [](const CRealPoint& v) {
        return AreVectorsSameDirection(v, CRealPoint(100, 0)) || AreVectorsSameDirection(v, CRealPoint(-100, 0));
    };
    auto vertical = [](const CRealPoint& v) {
        return AreVectorsSameDirection(v, CRealPoint(0, 100)) || AreVectorsSameDirection(v, CRealPoint(0, -100));
    };
    const double w = m_typedWidth;
    const double h = m_typedHeight;
    if (!(w > 0.0)) {
        // Zero marks a side without a typed size, so the list still has one entry per side.
        m_typedSides.assign(n, 0);
        return;
    }
    const auto wide = static_cast<int32_t>(std::lround(w));
    const auto high = static_cast<int32_t>(std::lround(h));
    // Four corners are taken as the uncut rectangle: the typed sizes are given by direction alone,
    // without comparing lengths, and a slanted side gets 0.
    if (n == 4) {
        for (size_t i = 0; i < n; ++i) {
            const CRealPoint v = side(i);
            m_typedSides.push_back(horizontal(v) ? wide : (vertical(v) ? high : 0));
        }
        return;
    }
    bool widthUsed = false;
    bool heightUsed = false;
    for (size_t i = 0; i < n; ++i) {
        const CRealPoint v = side(i);
        if (horizontal(v) && std::fabs(v.m_Length() - w) <= 500.0)
            widthUsed = true;
        if (vertical(v) && std::fabs(v.m_Length() - h) <= 500.0)
            heightUsed = true;
    }
    // A side that clipping has shortened loses its typed size: with a width of 3000, a horizontal
    // side of 2400 gets 0, while one still 3000 long gets 3000.
    for (size_t i = 0; i < n; ++i) {
        const CRealPoint v = side(i);
        if (widthUsed && horizontal(v) && std::fabs(v.m_Length() - w) < kQuickDrawEpsilon)
            m_typedSides.push_back(wide);
        else if (heightUsed && vertical(v) && std::fabs(v.m_Length() - h) < kQuickDrawEpsilon)
            m_typedSides.push_back(high);
        else
            m_typedSides.push_back(0);
    }
}

bool IsQuickDrawShapeLargeEnough(CQVRBaseApp_Edit& editor, const QuickDraw& quickDraw)
{
    if (quickDraw.m_shape.size() != 4)
        return false;
    const CQVRData* plan = editor.m_GetData();
    // BuildWallFaces takes half an internal thickness off the room at both ends of a side, so a
    // whole one is subtracted here to get the inner size. With a thickness of 100, a side of 350
    // leaves exactly 250, which is not yet enough.
    const double t = plan ? plan->m_GetThicknesses().internal : quickDraw.m_thicknesses.internal;
    const double first = (quickDraw.m_shape[1] - quickDraw.m_shape[0]).m_Length() - t;
    const double second = (quickDraw.m_shape[2] - quickDraw.m_shape[1]).m_Length() - t;
    return first > 250.0 && second > 250.0;
}

} // namespace Tarvex::editor::quickdraw
