/*
 * Carries a finished vertex drag into the floor in two stages. The move is first made on the mesh
 * copy: the vertex is merged into another, shifted, or joined into a wall across, and the copy is
 * then cleaned until it settles and checked. Only if that succeeds are the faces at the vertex
 * matched edge by edge with their copies and the floor's own mesh changed to follow. Item spans
 * are worked out before the floor changes and applied after it. Every path that reaches the floor
 * ends by queueing the undo snapshot, and also an undo when the floor is left invalid.
 */
#include "editor/mesh/MeshDragVertexApply.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorPainting.h"
#include "editor/UndoData.h"
#include "mesh/FloorEditApply.h"
#include "mesh/ItemSpans.h"
#include "mesh/MatchedEdgesApply.h"
#include "mesh/MeshDirection.h"
#include "mesh/WallAcross.h"
#include "model/CQVRData.h"

namespace Tarvex::editor::mesh_editor::drag_vertex {

using mesh::EdgeCorrespondence;
using mesh::Mesh;
using mesh::MeshEdge;
using mesh::MeshFace;
using mesh::MeshVertex;

namespace {

// Compares each axis on its own and strictly, so the tolerance is a square, not a circle: with
// 0.1, an offset of (0.09, 0.09) matches although the distance is about 0.127, while an offset of
// exactly the tolerance does not.
bool SamePoint(const CRealPoint& a, const CRealPoint& b, double tolerance)
{
    return std::fabs(a.m_x - b.m_x) < tolerance && std::fabs(a.m_y - b.m_y) < tolerance;
}

// Answers the first match in list order, not the closest one. It can be the very vertex being
// moved, so a caller looking for another vertex has to compare.
MeshVertex* FirstVertexNear(const Mesh& mesh, const CRealPoint& point, double tolerance)
{
    for (const auto& vertex : mesh.m_vertices)
        if (vertex && SamePoint(vertex->m_point, point, tolerance))
            return vertex.get();
    return nullptr;
}

// The listed edges moved to start at the target; the vertex leaves the mesh
// with the edges that became invalid.
std::vector<MeshVertex*> MergeInto(Mesh& mesh, MeshVertex& vertex, MeshVertex& target,
                                   const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    // Gets one entry per edge moved, so the target can appear several times. It stays empty when
    // no listed edge started at the vertex, which callers read as a refused move.
    std::vector<MeshVertex*> answer;
    for (const auto& edge : edges)
        if (edge->m_start == &vertex) {
            edge->m_start = &target;
            answer.push_back(&target);
        }
    // A target without a live edge link takes one from the list; as the loop does not stop at a
    // match, the last listed edge starting there wins.
    if (target.m_edge.expired())
        for (const auto& edge : edges)
            if (edge->m_start == &target)
                target.m_edge = edge;
    mesh.m_RemoveVertex(&vertex);
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    std::vector<MeshFace*> faces;
    mesh.m_RemoveInvalidEdges(touched, removed, faces);
    // Entries are set to null instead of erased, so that the list keeps its size and a completed
    // merge is not mistaken for a refusal.
    for (MeshVertex*& entry : answer)
        if (std::find(removed.begin(), removed.end(), entry) != removed.end() || !mesh.m_HasVertex(entry))
            entry = nullptr;
    return answer;
}

} // namespace

// The end of an edge is the start of its next edge, so edges without a next are passed over. Null
// when neither end of any edge is within 0.001 of the position on both axes.
std::shared_ptr<MeshEdge> FindEdgeWithEndAt(const CRealPoint& position, const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    for (const auto& edge : edges)
        if (edge && edge->m_start && edge->m_GetNext()
            && (SamePoint(edge->m_GetStartPoint(), position, 0.001) || SamePoint(edge->m_GetEndPoint(), position, 0.001)))
            return edge;
    return nullptr;
}

// Every edge given must touch the vertex: one that does not start there is taken to end there, and
// its start is used as the far end. The first edge whose direction agrees with that of the move is
// the answer, null if none does.
std::shared_ptr<MeshEdge> FindEdgeInDirection(const MeshVertex& vertex, const CRealPoint& position,
                                              const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    const double wanted = mesh::VectorDirection(position - vertex.m_point);
    for (const auto& edge : edges) {
        if (!edge || !edge->m_start || !edge->m_GetNext())
            continue;
        const CRealPoint farEnd = edge->m_start == &vertex ? edge->m_GetEndPoint() : edge->m_GetStartPoint();
        if (mesh::DirectionsAgree(mesh::VectorDirection(farEnd - vertex.m_point), wanted, mesh::kOneDegree))
            return edge;
    }
    return nullptr;
}

// An empty answer means the move is refused; otherwise the answer lists the vertices affected,
// some of which may be null after a merge.
std::vector<MeshVertex*> MoveMeshVertex(MeshVertex& vertex, const CRealPoint& position)
{
    const std::shared_ptr<MeshEdge> link = vertex.m_edge.lock();
    Mesh* mesh = link ? link->m_mesh : nullptr;
    if (!mesh || !mesh->m_HasVertex(&vertex))
        return {};
    MeshVertex* near = FirstVertexNear(*mesh, position, 0.1);
    const std::vector<std::shared_ptr<MeshEdge>> atVertex = mesh->m_GetEdgesAtVertex(&vertex);
    if (near && near != &vertex) {
        // Both calls move just the edges starting at the vertex. The difference is in relinking
        // the target: when it is the other end of a wall at the vertex, the full list also offers
        // edges that already start at the target.
        if (FindEdgeWithEndAt(position, atVertex))
            return MergeInto(*mesh, vertex, *near, atVertex);
        return MergeInto(*mesh, vertex, *near, mesh->m_GetEdgesStartingAtVertex(&vertex));
    }
    // Only the first edge found decides here: with none near, or one of the vertex's own in front,
    // the vertex simply takes the new position and the links stay as they are.
    const auto nearEdges = mesh->m_FindEdgesNearPoint(position, 99.0, 0.5);
    if (nearEdges.empty() || std::find(atVertex.begin(), atVertex.end(), nearEdges.front()) != atVertex.end()) {
        vertex.m_point = position;
        return {&vertex};
    }
    // Beside another wall: only a corner slid along its own wall into the
    // wall across that meets that wall's far end is joined into it.
    std::shared_ptr<MeshEdge> reached = nearEdges.front();
    const std::shared_ptr<MeshEdge> slid = FindEdgeInDirection(vertex, position, atVertex);
    if (!slid || nearEdges.size() != 2 || !reached->m_SharesVertexWith(*slid) || atVertex.size() > 2)
        return {};
    // The face at the vertex across the wall, whichever half of the wall
    // the search met first.
    mesh::MeshFace* across = mesh::FindFaceOfVertexAcrossEdge(*mesh, vertex, *reached);
    if (const auto other = reached->m_GetOpposite(); !across && other)
        across = mesh::FindFaceOfVertexAcrossEdge(*mesh, vertex, *other);
    if (!across)
        return {};
    // The face across was found from one half of the wall, and the insertion needs the half that
    // belongs to that face.
    if (reached->m_GetFace().get() != across)
        reached = reached->m_GetOpposite();
    // The list holds one or two edges here, since the slid edge came from it and the size was
    // capped above, so front and back both exist.
    const std::shared_ptr<MeshEdge> leaving
        = atVertex.front()->m_start == &vertex ? atVertex.front() : atVertex.back();
    return mesh::InsertVertexIntoWallAcross(slid, reached, leaving, vertex, position);
}

// Repeats the repairs because each can make work for another, and stops at the first pass that
// changes nothing. The limit of 11 passes bounds the loop; the caller's validity check judges
// whatever is left.
void CleanUpAfterVertexMove(Mesh& copy, std::vector<MeshVertex*>& affected)
{
    for (int pass = 0; pass < 11; ++pass) {
        bool changed = copy.m_FixVertexEdgeLinks();
        // The search starts afresh after each removal, as taking out one edge changes the mesh it
        // looks through.
        while (const auto invalid = copy.m_FindInvalidEdge()) {
            std::vector<MeshVertex*> touched;
            std::vector<MeshVertex*> removed;
            copy.m_RemoveInvalidEdge(invalid, touched, removed);
            for (MeshVertex*& entry : affected)
                if (std::find(removed.begin(), removed.end(), entry) != removed.end())
                    entry = nullptr;
            changed = true;
        }
        // The call stands left of the "or" so that it runs even when something has already
        // changed; the opposites below are handled the same way.
        changed = copy.m_MergeStraightJoins() || changed;
        for (MeshVertex*& entry : affected)
            if (entry && !copy.m_HasVertex(entry))
                entry = nullptr;
        bool opposites = false;
        // Loops over its own copy of the face list, which stays intact should the mesh's list
        // change meanwhile.
        for (const auto& face : std::vector<std::shared_ptr<MeshFace>>(copy.m_faces))
            opposites = copy.m_CalculateOppositesForFace(face.get()) || opposites;
        if (!opposites && !changed)
            return;
    }
}

// Takes an index because the copy has vertices of its own; its list must be in the floor's order.
// After false the copy may already be altered and must not be used as a picture of the floor.
bool MoveVertexOnCopy(Mesh& copy, std::size_t vertexIndex, const CRealPoint& position)
{
    if (vertexIndex >= copy.m_vertices.size())
        return false;
    std::vector<MeshVertex*> affected = MoveMeshVertex(*copy.m_vertices[vertexIndex], position);
    if (affected.empty())
        return false;
    CleanUpAfterVertexMove(copy, affected);
    return copy.m_IsValid();
}

// Answers one record per edge of the copy's face, in that face's order, with a null floor edge
// where nothing matches. Empty when the face has no counterpart or no unchanged edge to anchor the
// matching.
std::vector<EdgeCorrespondence> MatchFaceEdgesAfterVertexDrag(const Mesh& floor, const Mesh& copy, const MeshFace& face,
                                                              const MeshVertex& dragged, const CRealPoint& position)
{
    const std::shared_ptr<MeshFace> copyFace = mesh::FindCopyFace(floor, copy, face);
    if (!copyFace)
        return {};
    const mesh::EdgePair unchanged = mesh::FindFirstUnchangedEdgeAfterChange(face, *copyFace);
    if (!unchanged.first || !unchanged.second)
        return {};
    // Null when no vertex of the copy lies there any more, for instance after a straight join was
    // merged; edges outside the run are then matched by position, starts before ends.
    const MeshVertex* moved = FirstVertexNear(copy, position, 1.0);
    const mesh::IdenticalEdgeRun run = mesh::CollectIdenticalEdgeRun(unchanged.first, unchanged.second);
    const std::vector<std::shared_ptr<MeshEdge>> floorEdges = face.m_GetEdges();
    auto firstFloorEdge = [&floorEdges](auto&& accept) -> std::shared_ptr<MeshEdge> {
        for (const auto& edge : floorEdges)
            if (accept(*edge))
                return edge;
        return nullptr;
    };
    std::vector<EdgeCorrespondence> answer;
    for (const auto& q : copyFace->m_GetEdges()) {
        // Example: in a face A, B, C, D with C dragged and the run holding D-A and A-B, the copy's
        // edge C-D starts at the moved vertex and gets the floor edge starting at C, while B-C
        // ends there and gets the floor edge ending at C.
        std::shared_ptr<MeshEdge> e;
        const auto inRun = std::find(run.m_copyEdges.begin(), run.m_copyEdges.end(), q);
        if (inRun != run.m_copyEdges.end()) {
            // The run's two lists are parallel: the same index names the copy edge and its floor
            // edge.
            e = run.m_floorEdges[static_cast<std::size_t>(inRun - run.m_copyEdges.begin())];
        } else if (!moved) {
            e = firstFloorEdge([&q](const MeshEdge& f) { return SamePoint(f.m_GetStartPoint(), q->m_GetStartPoint(), 0.001); });
            if (!e)
                e = firstFloorEdge([&q](const MeshEdge& f) { return SamePoint(f.m_GetEndPoint(), q->m_GetEndPoint(), 0.001); });
        } else if (q->m_start == moved) {
            e = firstFloorEdge([&dragged](const MeshEdge& f) { return f.m_start == &dragged; });
        } else if (q->m_GetNext() && q->m_GetNext()->m_start == moved) {
            e = firstFloorEdge([&dragged](const MeshEdge& f) { return f.m_GetNext() && f.m_GetNext()->m_start == &dragged; });
        }
        answer.push_back(EdgeCorrespondence{q, e});
    }
    return answer;
}

namespace {

// The faces at the vertex follow the copy; answers the vertices the change
// touched.
std::vector<MeshVertex*> ApplyVertexDragToFaces(CQVRData& plan, Mesh& floorMesh, const Mesh& copy,
                                                const MeshVertex& vertex, const CRealPoint& position,
                                                StandardThicknesses thicknesses)
{
    // Holds the faces by shared pointer, so they outlive being dropped from the mesh while the
    // edits below run.
    std::vector<std::shared_ptr<MeshFace>> faces;
    for (MeshFace* face : floorMesh.m_GetFacesAtVertex(&vertex))
        if (const std::size_t index = floorMesh.m_IndexOfFace(face); index < floorMesh.m_faces.size())
            faces.push_back(floorMesh.m_faces[index]);
    // All faces are matched before any is changed, because matching compares the floor as it was
    // with the copy.
    std::vector<std::vector<EdgeCorrespondence>> lists;
    for (const auto& face : faces)
        if (auto list = MatchFaceEdgesAfterVertexDrag(floorMesh, copy, *face, vertex, position); !list.empty())
            lists.push_back(std::move(list));
    std::vector<MeshVertex*> touched;
    // Shared by all the lists, so edges made for one face are known when the next is applied.
    std::vector<std::shared_ptr<MeshEdge>> made;
    for (const auto& list : lists)
        mesh::ApplyEdgeCorrespondences(plan, list, made, thicknesses, &touched);
    // Membership is tested anew for each face, since cleaning up one may remove another.
    for (const auto& face : faces)
        if (floorMesh.m_IndexOfFace(face.get()) < floorMesh.m_faces.size())
            floorMesh.m_CleanUpAfterEdit(face.get(), touched);
    return touched;
}

} // namespace

// False means the floor is untouched and no undo step was queued. The copy is used up by the call
// either way once the move has been tried on it.
bool EndDragVertexWithMove(CQVRBaseApp_Edit& editor, MeshVertex& vertex, Mesh& copy, const CRealPoint& position,
                           StandardThicknesses thicknesses)
{
    CQVRData* plan = editor.m_GetData();
    const std::shared_ptr<MeshEdge> vertexEdge = vertex.m_edge.lock();
    Mesh* floorMesh = vertexEdge ? vertexEdge->m_mesh : nullptr;
    if (!plan || !floorMesh)
        return false;
    // Taken before the edits, as the vertex's edge may belong elsewhere afterwards; the face is
    // used later only if the floor still has it.
    const std::shared_ptr<MeshFace> vertexFace = vertexEdge->m_GetFace();
    // Nothing of the floor has changed yet: a failure here applies nothing.
    try {
        if (!MoveVertexOnCopy(copy, floorMesh->m_IndexOfVertex(&vertex), position))
            return false;
    } catch (const std::exception& error) {
        editor.m_AddToErrorLog(std::string("EndDragVertexWithMove, the copy:\r\n") + error.what());
        return false;
    }

    EditorRoomUpdateHost host(editor);
    try {
        // Has to come before the faces change: it needs the old floor and the moved copy side by
        // side.
        const mesh::ItemSpans spans
            = mesh::CalculateItemsForDraggedEdges(host, *floorMesh, copy, vertexEdge, nullptr, thicknesses);
        const std::vector<MeshVertex*> touched
            = ApplyVertexDragToFaces(*plan, *floorMesh, copy, vertex, position, thicknesses);
        // A custom thickness on a shared wall that now covers only part of a
        // straight side is cleared, as loading the plan clears it.
        floorMesh->m_ClearPartialWallThicknesses();
        // The edits may have removed vertices they touched earlier, so only those still in the
        // mesh go on to the recalculation.
        std::vector<MeshVertex*> live;
        for (MeshVertex* entry : touched)
            if (floorMesh->m_HasVertex(entry))
                live.push_back(entry);
        floorMesh->m_RecalculateAroundVertices(live, thicknesses);
        floorMesh->m_RebuildSquareAreaGroupOutlines();
        editor.m_FindAutoRooms(*floorMesh);
        if (vertexFace && floorMesh->m_IndexOfFace(vertexFace.get()) < floorMesh->m_faces.size()) {
            const auto faces = mesh::CollectFacesAroundVertices(*floorMesh, vertexFace.get(), live);
            mesh::ApplyItemPositions(host, *plan, *floorMesh, *vertexFace, nullptr, nullptr, thicknesses, faces);
        }
        mesh::ApplyWallItemSpans(host, *floorMesh, spans.m_wallItems);
        mesh::ApplyFreeItemSpans(host, *floorMesh, spans.m_freeItems);
    } catch (const std::exception& error) {
        // The floor is half-changed: the step is recorded and taken back.
        editor.m_AddToErrorLog(std::string("EndDragVertexWithMove:\r\n") + error.what());
    }

    auto snapshot = std::make_shared<Undo::SaveUndo>(kDragVertexUndoLabel);
    editor.m_QueueActionWithSource(snapshot, "EndDragVertexWithMove");
    editor.m_WakeUp();
    if (!floorMesh->m_IsValid()) {
        // The undo runs only when the snapshot was recorded, so that it never
        // takes back the step before the drag.
        editor.m_QueueActionWithSource(std::make_shared<Undo::UndoStep>(snapshot->m_outcome), "EndDragVertexWithMove");
        editor.m_WakeUp();
    }
    // Also true when the undo was queued: it tells that the floor was worked on, not that the move
    // stays.
    return true;
}

} // namespace Tarvex::editor::mesh_editor::drag_vertex
