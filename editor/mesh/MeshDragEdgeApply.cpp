/*
 * Builds the new outlines of a finished drag into a copy of the floor's mesh, and only when the
 * copy passes its checks carries the change into the floor mesh itself. ApplyDraggedEdge runs the
 * whole: ApplyOutlinesToCopy shapes and cleans the copy, then ApplyEdgeChangesToOriginal matches
 * the floor's faces with it and edits the floor. The two meshes are tied by list position, so the
 * copy's lists must still be in the floor's order when the work starts. A failure in the copy
 * stage leaves the floor untouched, while one after that point is reported as Collapsed.
 */
#include "editor/mesh/MeshDragEdgeApply.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorPainting.h"
#include "mesh/EdgeMatching.h"
#include "mesh/FaceShapeUpdate.h"
#include "mesh/FloorEditApply.h"
#include "mesh/ItemSpans.h"
#include "mesh/MatchedEdgesApply.h"
#include "mesh/MeshDirection.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"

namespace Tarvex::editor::mesh_editor::drag_edge {

using mesh::Mesh;
using mesh::MeshEdge;
using mesh::MeshFace;
using mesh::MeshVertex;

namespace {

// A side component below this counts as zero, so the side is taken as exactly vertical or
// horizontal.
constexpr double kApplyTiny = 1.1920928955078125e-7;

bool RunsTheSameWay(const CRealPoint& a, const CRealPoint& b)
{
    return mesh::DirectionsAgree(mesh::VectorDirection(a), mesh::VectorDirection(b), mesh::kOneDegree);
}

// The distance of the point from the side's infinite line.
double DistanceFromSideLine(const CRealPoint& start, const CRealPoint& side, const CRealPoint& point)
{
    // A vertical side needs only the difference in x: for a side at x = 100 and a point at x = 130
    // the distance is 30. The next test does the same in y for a horizontal side, and slanted
    // sides go through CRealLine.
    if (std::fabs(side.m_x) < kApplyTiny)
        return std::fabs(point.m_x - start.m_x);
    if (std::fabs(side.m_y) < kApplyTiny)
        return std::fabs(point.m_y - start.m_y);
    return CRealLine(start, side).m_OffsetFromLine(point).m_Length();
}

// An index past the end gives null, so callers can test the pointer alone for a place the mesh
// does not have.
template <typename T> std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, std::size_t index)
{
    return index < list.size() ? list[index] : nullptr;
}

// Removes the invalid edges one at a time, as many times at most as the mesh
// has edges.
void RemoveInvalidEdgesOneByOne(Mesh& mesh)
{
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    // The count is fixed before the first removal, so the loop ends even if a removal were to
    // leave the invalid edge in place. The extra round lets the search report that nothing is left
    // after as many removals as there were edges.
    for (std::size_t guard = mesh.m_edges.size() + 1; guard > 0; --guard) {
        const auto invalid = mesh.m_FindInvalidEdge();
        if (!invalid)
            break;
        mesh.m_RemoveInvalidEdge(invalid, touched, removed);
    }
}

// Takes the former edges of the face that its ring no longer holds out of
// the copy (no wall-section step: the copy's edges do not own the plan's
// walls).
void RemoveEdgesLeftOutOfShapeUpdate(Mesh& mesh, MeshFace& face, const std::vector<std::shared_ptr<MeshEdge>>& former)
{
    // The ring is read after the shape update and former was read before it, so the difference is
    // what the update left out. An edge is also looked up in the mesh's list, because the update
    // or an earlier removal may already have taken it out.
    const auto ring = face.m_GetEdges();
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    for (const auto& edge : former)
        if (std::find(ring.begin(), ring.end(), edge) == ring.end()
            && std::find(mesh.m_edges.begin(), mesh.m_edges.end(), edge) != mesh.m_edges.end())
            mesh.m_RemoveEdgeCollecting(edge, touched, removed);
}

// One secondary outline into its copy face; the vertices the update made or
// moved to go to touched, those edges left to detached.
void ApplyOutlineToCopyFace(Mesh& copy, const DraggedFaceShape& shape, std::vector<MeshVertex*>& touched,
                            std::vector<MeshVertex*>& detached)
{
    // A place the copy does not have, or an outline of fewer than three points, leaves the copy as
    // it is without reporting it, and the caller carries on with the primary face alone.
    const auto face = At(copy.m_faces, shape.faceIndex);
    const auto edge = At(copy.m_edges, shape.edgeIndex);
    if (!face || !edge || shape.newOutline.size() < 3)
        return;
    // The rotation works on a local list because the shape is const. Afterwards the side from
    // outline[0] to outline[1] is taken as the dragged one, which is what PrepareCopyEdge is
    // given.
    std::vector<CRealPoint> outline = shape.newOutline;
    RotateOutlineToLine(outline, shape.newLine);
    PrepareCopyEdge(copy, edge, outline[0], outline[1]);
    // The ring and the face's reference edge have to be read before the update, which may replace
    // both. They are used afterwards to remove the edges left over and to restore the reference.
    const auto former = face->m_GetEdges();
    const auto reference = face->m_edge.lock();
    mesh::FaceShapeUpdate update(copy, face, outline);
    update.ApplyNewShape();
    const auto& replaced = update.m_GetReplacedStartVertices();
    detached.insert(detached.end(), replaced.begin(), replaced.end());
    RemoveEdgesLeftOutOfShapeUpdate(copy, *face, former);
    // The old reference edge is put back only while it is still part of the ring; otherwise the
    // face keeps the one it has after the update.
    if (reference && face->m_HasEdge(reference.get()))
        face->m_edge = reference;
    const auto& changed = update.m_GetChangedVertices();
    touched.insert(touched.end(), changed.begin(), changed.end());
}

} // namespace

// The first point within kMeshEpsilon of the line's origin on both axes becomes the start. Failing
// that, the sides are tried in order against the middle of the line. An empty outline gives false.
bool RotateOutlineToLine(std::vector<CRealPoint>& outline, const CRealLine& line)
{
    const std::size_t n = outline.size();
    if (n == 0)
        return false;
    // A start equal to n means not found yet, and both loops stop as soon as it changes, so the
    // first match in outline order wins.
    std::size_t start = n;
    for (std::size_t i = 0; i < n && start == n; ++i)
        if (std::fabs(outline[i].m_x - line.m_origin.m_x) < mesh::kMeshEpsilon
            && std::fabs(outline[i].m_y - line.m_origin.m_y) < mesh::kMeshEpsilon)
            start = i;
    if (start == n) {
        // The origin may have no outline point when the dragged side was joined with a straight
        // neighbour. The middle of the line then still lies on that side, within 1.0 of the
        // infinite line through it.
        const CRealPoint middle = line.m_origin + line.m_direction * 0.5;
        for (std::size_t i = 0; i < n && start == n; ++i)
            if (DistanceFromSideLine(outline[i], outline[(i + 1) % n] - outline[i], middle) < 1.0)
                start = i;
    }
    if (start == n)
        return false;
    // The cyclic order is kept and only the starting point changes: four points with start 2
    // become 2, 3, 0, 1.
    std::rotate(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(start), outline.end());
    return true;
}

void PrepareCopyEdge(Mesh& copy, const std::shared_ptr<MeshEdge>& edge, const CRealPoint& first,
                     const CRealPoint& second)
{
    // The edge is left alone without a start vertex, since both the direction tests and the search
    // for the edge before it need one.
    if (!edge || !edge->m_start)
        return;
    // When the next edge runs on within one degree there is no corner at the edge's end, so moving
    // the edge would pull its straight neighbour along. The split at the second point gives the
    // new line an end of its own.
    if (const auto next = edge->m_GetNext(); next && RunsTheSameWay(edge->m_GetVector(), next->m_GetVector()))
        copy.m_SplitEdgeAtPoint(*edge, second);
    const auto face = edge->m_GetFace();
    const auto previous = face ? face->m_FindEdgeEndingAtVertex(edge->m_start) : nullptr;
    // Nothing is inserted when the face has no other edge ending here, or when the edge before
    // meets this one at an angle, since the corner already gives the new line its start.
    if (!previous || previous == edge || !RunsTheSameWay(previous->m_GetVector(), edge->m_GetVector()))
        return;
    MeshVertex* vertex = nullptr;
    // A vertex within 1.0 of the first point on both axes is used again, and the first in the list
    // wins. A new one is added only when there is none, which avoids two vertices at practically
    // the same place.
    for (const auto& v : copy.m_vertices)
        if (std::fabs(v->m_point.m_x - first.m_x) < 1.0 && std::fabs(v->m_point.m_y - first.m_y) < 1.0) {
            vertex = v.get();
            break;
        }
    if (!vertex)
        vertex = copy.m_AddVertex(first).get();
    copy.m_InsertEdgeAfter(*previous, vertex);
}

// Returns false on a missing face or edge, a short outline, a self-linked edge or a runtime_error
// from the mesh edits. The copy may be half-changed by then and must not be used further. Other
// exceptions pass through to ApplyDraggedEdge, which catches them.
bool ApplyOutlinesToCopy(Mesh& copy, const DraggedFaceShape& primary, const DraggedFaceShape* secondary)
{
    const auto face = At(copy.m_faces, primary.faceIndex);
    const auto edge = At(copy.m_edges, primary.edgeIndex);
    if (!face || !edge || primary.newOutline.size() < 3)
        return false;
    try {
        std::vector<CRealPoint> outline = primary.newOutline;
        RotateOutlineToLine(outline, primary.newLine);
        PrepareCopyEdge(copy, edge, outline[0], outline[1]);
        mesh::FaceShapeUpdate update(copy, face, outline);
        update.ApplyNewShape();
        // Only the primary face has its replaced edges relinked. The secondary face instead has
        // its leftover edges removed in ApplyOutlineToCopyFace.
        update.m_RelinkReplacedEdges();
        std::vector<MeshVertex*> touched = update.m_GetChangedVertices();
        std::vector<MeshVertex*> detached = update.m_GetReplacedStartVertices();
        // Checked after the primary update and again after the secondary one, so that neither the
        // second update nor the clean-up works on a ring with an edge linked to itself.
        if (copy.m_FindSelfLinkedEdge())
            return false;
        if (secondary) {
            // The start vertices replaced by the secondary update are collected but not used: the
            // redundant vertex removal below takes just those of the primary face.
            std::vector<MeshVertex*> ignored;
            ApplyOutlineToCopyFace(copy, *secondary, touched, ignored);
            if (copy.m_FindSelfLinkedEdge())
                return false;
        }
        // The same vertex can be replaced at several edges. Sorting brings equal pointers together
        // so that unique can drop the repeats, and each vertex is handed on once.
        std::sort(detached.begin(), detached.end());
        detached.erase(std::unique(detached.begin(), detached.end()), detached.end());
        std::vector<MeshVertex*> kept;
        // The order matters: redundant vertices go first, then the links between vertices and
        // edges are repaired, and only then are invalid edges looked for and opposites worked out
        // on the repaired mesh.
        copy.m_RemoveRedundantVertices(detached, kept);
        copy.m_FixVertexEdgeLinks();
        RemoveInvalidEdgesOneByOne(copy);
        if (copy.m_CalculateOpposites(face.get())) {
            std::vector<MeshVertex*> removed;
            std::vector<MeshFace*> faces;
            copy.m_RemoveInvalidEdges(touched, removed, faces);
        }
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

namespace {

// The correspondences of both faces carried into the floor mesh; the
// primary face cleaned up. Throws what the mesh edits throw.
DragApplyOutcome ApplyEdgeChangesToOriginal(CQVRData& plan, Mesh& floorMesh, Mesh& copy,
                                            const std::shared_ptr<MeshFace>& primaryFace,
                                            const std::shared_ptr<MeshEdge>& primaryEdge,
                                            const std::shared_ptr<MeshFace>& secondaryFace,
                                            const std::shared_ptr<MeshEdge>& secondaryEdge,
                                            std::vector<MeshVertex*>& touched)
{
    // Both correspondence lists are made before either is applied, so the matching for the
    // secondary face still sees the floor as it was before the drag.
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    std::vector<std::vector<mesh::EdgeCorrespondence>> lists;
    lists.push_back(mesh::MatchFaceEdgesAfterEdgeDrag(floorMesh, copy, *primaryFace, primaryEdge));
    if (secondaryFace && secondaryEdge)
        lists.push_back(mesh::MatchFaceEdgesAfterEdgeDrag(floorMesh, copy, *secondaryFace, secondaryEdge));
    // One list of made edges serves both calls, so the second call is also given what the first
    // one put there.
    std::vector<std::shared_ptr<MeshEdge>> made;
    for (const auto& list : lists)
        if (!list.empty())
            mesh::ApplyEdgeCorrespondences(plan, list, made, thicknesses, &touched);
    // The face can vanish while the correspondences are applied. The function then stops before
    // the clean-up, which needs a listed face.
    if (std::find(floorMesh.m_faces.begin(), floorMesh.m_faces.end(), primaryFace) == floorMesh.m_faces.end())
        return DragApplyOutcome::Collapsed;
    // The room is taken before the clean-up, so that it is still at hand for removal from its
    // floor if the clean-up drops the face.
    const std::shared_ptr<CRoom> room = primaryFace->m_room.lock();
    floorMesh.m_CleanUpAfterEdit(primaryFace.get(), touched);
    if (secondaryFace
        && std::find(floorMesh.m_faces.begin(), floorMesh.m_faces.end(), secondaryFace) != floorMesh.m_faces.end())
        floorMesh.m_CleanUpAfterEdit(secondaryFace.get(), touched);
    if (std::find(floorMesh.m_faces.begin(), floorMesh.m_faces.end(), primaryFace) != floorMesh.m_faces.end())
        return DragApplyOutcome::Applied;
    // The face went with the clean-up: its room goes too, and the caller
    // takes the whole drag back.
    if (room)
        if (CFloor* floor = room->m_GetFloor())
            std::erase(floor->m_rooms, room);
    return DragApplyOutcome::Collapsed;
}

} // namespace

DragApplyOutcome ApplyDraggedEdge(CQVRBaseApp_Edit& editor, Mesh& floorMesh, const DraggedFaceShape& primary,
                                  const DraggedFaceShape* secondary, Mesh& copy)
{
    // Without a plan there is nothing to apply to, and neither the copy nor the floor is touched.
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return DragApplyOutcome::NotApplied;
    // Nothing of the floor has changed yet: a failure here applies nothing.
    try {
        if (!ApplyOutlinesToCopy(copy, primary, secondary) || !copy.m_IsValid())
            return DragApplyOutcome::NotApplied;
    } catch (const std::exception& error) {
        editor.m_AddToErrorLog(std::string("ApplyDraggedEdge, the copy:\r\n") + error.what());
        return DragApplyOutcome::NotApplied;
    }

    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    // The indices are looked up in the floor mesh before it is edited. Once edges or faces are
    // added or removed the positions no longer hold, so from here on the shared pointers stand for
    // them.
    std::shared_ptr<MeshFace> primaryFace = At(floorMesh.m_faces, primary.faceIndex);
    std::shared_ptr<MeshEdge> primaryEdge = At(floorMesh.m_edges, primary.edgeIndex);
    std::shared_ptr<MeshFace> secondaryFace = secondary ? At(floorMesh.m_faces, secondary->faceIndex) : nullptr;
    std::shared_ptr<MeshEdge> secondaryEdge = secondary ? At(floorMesh.m_edges, secondary->edgeIndex) : nullptr;
    if (!primaryFace || !primaryEdge)
        return DragApplyOutcome::NotApplied;

    EditorRoomUpdateHost host(editor);
    // From here on the floor changes: a failure leaves it half-changed.
    try {
        // The item spans are worked out while the floor mesh still has its old shape and the copy
        // the new one. They are put to use at the very end, when the floor has been changed and
        // recalculated.
        const mesh::ItemSpans spans
            = mesh::CalculateItemsForDraggedEdges(host, floorMesh, copy, primaryEdge, secondaryEdge, thicknesses);
        std::vector<MeshVertex*> touched;
        const DragApplyOutcome outcome = ApplyEdgeChangesToOriginal(*plan, floorMesh, copy, primaryFace, primaryEdge,
                                                                    secondaryFace, secondaryEdge, touched);
        if (outcome != DragApplyOutcome::Applied)
            return outcome;
        // A custom thickness on a shared wall that now covers only part of a
        // straight side is cleared, as loading the plan clears it, so that the
        // plan reopens as it stands.
        floorMesh.m_ClearPartialWallThicknesses();
        // Only the vertices the change touched, and what lies at them.
        std::vector<MeshVertex*> live;
        // Vertices can be touched first and removed later by the clean-up, so the list is reduced
        // to those the floor mesh still has before anything is recalculated around them.
        for (MeshVertex* vertex : touched)
            if (floorMesh.m_HasVertex(vertex))
                live.push_back(vertex);
        floorMesh.m_RecalculateAroundVertices(live, thicknesses);
        floorMesh.m_RebuildSquareAreaGroupOutlines();
        editor.m_FindAutoRooms(floorMesh);
        const auto faces = mesh::CollectFacesAroundVertices(floorMesh, primaryFace.get(), live);
        auto stillListed = [&floorMesh](const std::shared_ptr<MeshEdge>& edge) {
            return edge && std::find(floorMesh.m_edges.begin(), floorMesh.m_edges.end(), edge) != floorMesh.m_edges.end();
        };
        // The edit may have replaced the dragged edge by another. The face's reference edge then
        // stands in for it; the primary face is known to be listed, since the outcome was Applied.
        if (!stillListed(primaryEdge))
            primaryEdge = primaryFace->m_edge.lock();
        if (secondaryEdge && !stillListed(secondaryEdge)) {
            // Unlike the primary face, the secondary one may be gone without ending the change.
            // Its edge is then null, and the items are placed from the primary edge alone.
            const bool faceListed = secondaryFace
                && std::find(floorMesh.m_faces.begin(), floorMesh.m_faces.end(), secondaryFace) != floorMesh.m_faces.end();
            secondaryEdge = faceListed ? secondaryFace->m_edge.lock() : nullptr;
        }
        if (!primaryEdge)
            return DragApplyOutcome::Collapsed;
        // The general item positions come first and the stored spans for wall items and free items
        // after them, so the spans have the last word on the items they cover.
        mesh::ApplyItemPositions(host, *plan, floorMesh, *primaryFace, primaryEdge, secondaryEdge, thicknesses, faces);
        mesh::ApplyWallItemSpans(host, floorMesh, spans.m_wallItems);
        mesh::ApplyFreeItemSpans(host, floorMesh, spans.m_freeItems);
    } catch (const std::exception& error) {
        // The floor has already been changed at this point, so the error is reported as Collapsed
        // and not as NotApplied.
        editor.m_AddToErrorLog(std::string("ApplyDraggedEdge:\r\n") + error.what());
        return DragApplyOutcome::Collapsed;
    }
    return DragApplyOutcome::Applied;
}

} // namespace Tarvex::editor::mesh_editor::drag_edge
