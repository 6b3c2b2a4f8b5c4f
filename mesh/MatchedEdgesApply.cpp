/*
 * Brings a floor face into the shape of its edited copy, using a list that pairs floor edges with
 * copy edges. Floor edges are first moved to the copy's corners or split off anew, then linked
 * into a ring in list order, and the edges left over are removed from the mesh. Only then are the
 * room's walls brought into line, because the wall steps read the face's straight runs and need
 * the finished ring. New edges get a wall from a neighbour or a newly inserted one, walls without
 * a run are deleted, and the remaining walls get new start corners and links.
 */
#include "mesh/MatchedEdgesApply.h"

#include <algorithm>
#include <cmath>

#include "mesh/EdgeRuns.h"
#include "mesh/MeshDirection.h"
#include "mesh/MeshSearchIndex.h"
#include "mesh/RoomWallsFromFace.h"
#include "mesh/WallMatching.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"

namespace Tarvex::mesh {

namespace {

std::shared_ptr<CWall> LiveWall(const std::shared_ptr<MeshEdge>& edge) { return edge ? edge->m_wall.lock() : nullptr; }

bool RunsSameWay(const MeshEdge& a, const MeshEdge& b)
{
    return DirectionsAgree(MeshEdgeDirection(a), MeshEdgeDirection(b), kOneDegree);
}

// Start x, then y, then end x, then y ascending; coordinates within 0.001
// count as equal.
bool StartOrderLess(const std::shared_ptr<MeshEdge>& a, const std::shared_ptr<MeshEdge>& b)
{
    const CRealPoint pa[] = {a->m_GetStartPoint(), a->m_GetEndPoint()};
    const CRealPoint pb[] = {b->m_GetStartPoint(), b->m_GetEndPoint()};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(pa[i].m_x - pb[i].m_x) >= kMeshEpsilon)
            return pa[i].m_x < pb[i].m_x;
        if (std::fabs(pa[i].m_y - pb[i].m_y) >= kMeshEpsilon)
            return pa[i].m_y < pb[i].m_y;
    }
    return false;
}

// Keeps each vertex once, in the order first met. A null list means the caller does not want the
// record.
void NoteVertex(std::vector<MeshVertex*>* touched, MeshVertex* vertex)
{
    if (touched && vertex && std::find(touched->begin(), touched->end(), vertex) == touched->end())
        touched->push_back(vertex);
}

// The section a new edge in line with its neighbour joins: a new section of
// the wall, first or last.
std::shared_ptr<CWallSection> AddSection(const std::shared_ptr<CWall>& wall, bool atFront)
{
    auto normal = std::dynamic_pointer_cast<CNormalWall>(wall);
    // A wall of another type gets no section; AttachWall then leaves the edge without a wall.
    if (!normal)
        return nullptr;
    auto section = normal->m_CreateSection(wall, nullptr, 0, 0);
    if (atFront)
        wall->m_sections.insert(wall->m_sections.begin(), section);
    else
        wall->m_sections.push_back(section);
    return section;
}

// One attempt to give the edge a wall; false when the pass must end (no
// edge before it in the face).
bool AttachWall(CQVRData& plan, CRoom& room, const std::shared_ptr<MeshEdge>& x, const EdgeCorrespondence& entry,
                StandardThicknesses thicknesses)
{
    // If the first edge of the straight run has a wall, the run's bare edges share it. Only the
    // wall is passed on here, not a section.
    const EdgeRun run = CollectStraightRunContaining(x);
    if (!run.empty())
        if (auto first = run.front().lock(); first && LiveWall(first))
            for (const auto& weak : run)
                if (auto edge = weak.lock(); edge && !edge->m_wall.lock())
                    edge->m_wall = first->m_wall;
    if (LiveWall(x))
        return true;
    auto face = x->m_GetFace();
    auto before = face ? face->m_FindEdgeEndingAtVertex(x->m_start) : nullptr;
    if (!before)
        return false;
    auto after = x->m_GetNext();
    // The edge leads into its neighbour on the same straight line, so its section goes in front of
    // the neighbour's; in the opposite case below it goes behind.
    if (auto wall = LiveWall(after); wall && RunsSameWay(*after, *x)) {
        if (auto section = AddSection(wall, true)) {
            x->m_wall = wall;
            x->m_wallSection = section;
        }
        return true;
    }
    if (auto wall = LiveWall(before); wall && RunsSameWay(*before, *x)) {
        if (auto section = AddSection(wall, false)) {
            x->m_wall = wall;
            x->m_wallSection = section;
        }
        return true;
    }
    // The edge turns a corner and needs a wall of its own. It is inserted after the wall of the
    // edge before it or, if that edge is bare, after the wall preceding the next edge's wall, so
    // the room's wall order follows the ring.
    std::shared_ptr<CWall> anchor = LiveWall(before);
    if (!anchor)
        if (auto wall = LiveWall(after))
            anchor = wall->m_previous.lock();
    // Not a failure of the pass: a neighbour may gain a wall later, and a further pass then finds
    // an anchor.
    if (!anchor)
        return true;
    auto copyEdge = entry.m_copyEdge.lock();
    // The corner is taken from the copy edge when there is one, and from the floor edge otherwise.
    const MeshEdge& cornerEdge = copyEdge ? *copyEdge : *x;
    auto wall = room.m_InsertWallAfter(anchor, plan.m_services.itemFactory,
                                       RoundToPlanPoint(cornerEdge.m_GetInnerStartCorner(thicknesses)));
    if (!wall)
        return true;
    wall->m_sections.push_back(wall->m_CreateSection(wall, nullptr, 0, 0));
    x->m_wall = wall;
    x->m_wallSection = wall->m_sections.back();
    return true;
}

} // namespace

// Repeats over the list because one edge's new wall can be the anchor its neighbour was waiting
// for. Edges are reached through the entries' m_floorEdge, so an edge that no entry names gets
// nothing.
void AttachWallsToNewEdges(CQVRData& plan, CRoom& room, const std::vector<EdgeCorrespondence>& correspondences,
                           const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    std::vector<std::shared_ptr<MeshEdge>> work;
    for (const auto& edge : edges)
        if (edge && std::find(work.begin(), work.end(), edge) == work.end())
            work.push_back(edge);
    std::stable_sort(work.begin(), work.end(), StartOrderLess);
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    // Limits the repetition when some edge never gets a wall: 3 edges and 8 entries allow at most
    // 24 passes. Normally the loop ends as soon as the work list is empty.
    const std::size_t passes = work.size() * correspondences.size();
    for (std::size_t pass = 0; pass < passes && !work.empty(); ++pass) {
        for (const EdgeCorrespondence& entry : correspondences) {
            auto x = entry.m_floorEdge.lock();
            const auto held = std::find(work.begin(), work.end(), x);
            if (!x || held == work.end())
                continue;
            // Ends this pass only; the next one starts again from the first entry.
            if (!AttachWall(plan, room, x, entry, thicknesses))
                break;
            // The attempt can return true without giving a wall, so the edge leaves the list only
            // once it has one.
            if (LiveWall(x))
                work.erase(std::find(work.begin(), work.end(), x));
        }
    }
}

// Expects the face's ring to be linked in its new form already, since a former edge counts as left
// out when the ring does not reach it.
void RemoveEdgesLeftOutOfFace(MeshFace& face, const std::vector<std::shared_ptr<MeshEdge>>& formerEdges)
{
    const auto ring = face.m_GetEdges();
    for (const auto& edge : formerEdges) {
        if (!edge || std::find(ring.begin(), ring.end(), edge) != ring.end())
            continue;
        Mesh* mesh = edge->m_mesh;
        // The edge may already have been taken out of its mesh, in which case there is nothing to
        // undo.
        if (!mesh || mesh->m_IndexOfEdge(edge.get()) >= mesh->m_edges.size())
            continue;
        edge->m_next.reset();
        if (mesh->m_searchIndex)
            mesh->m_searchIndex->m_EdgeChanged(edge.get());
        // The face must not keep a removed edge as its entry into the ring.
        if (face.m_edge.lock() == edge && !ring.empty())
            face.m_edge = ring.front();
        // The edge no longer bounds the face; its wall section goes with it
        // through the wall rebuild, not here.
        edge->m_face.reset();
        std::vector<MeshVertex*> touched;
        std::vector<MeshVertex*> removed;
        mesh->m_RemoveEdgeCollecting(edge, touched, removed);
    }
}

void DeleteWallsWithoutEdgeRuns(const std::vector<std::vector<std::weak_ptr<MeshEdge>>>& runs, CRoom& room)
{
    std::vector<std::shared_ptr<CWall>> carried;
    // The first edge of a run speaks for the whole run; a wall held only by later edges does not
    // count as carried.
    for (const auto& run : runs)
        if (!run.empty())
            if (auto first = run.front().lock())
                if (auto wall = first->m_wall.lock())
                    carried.push_back(wall);
    // Collected first so that m_DeleteWall is not called while the room's wall list is being
    // walked. The list also keeps the walls alive until their turn.
    std::vector<std::shared_ptr<CWall>> unsupported;
    for (const auto& wall : room.m_walls)
        if (std::find(carried.begin(), carried.end(), wall) == carried.end())
            unsupported.push_back(wall);
    for (const auto& wall : unsupported) {
        wall->m_sections.clear();
        room.m_DeleteWall(wall, wall->m_previous.lock());
    }
}

void ApplyEdgeCorrespondences(CQVRData& plan, const std::vector<EdgeCorrespondence>& correspondences,
                              std::vector<std::shared_ptr<MeshEdge>>& newEdges, StandardThicknesses thicknesses,
                              std::vector<MeshVertex*>* touched)
{
    std::shared_ptr<MeshFace> face;
    // The first live floor edge that has a face decides which face is rebuilt; without one nothing
    // is changed.
    for (const EdgeCorrespondence& entry : correspondences)
        if (auto floorEdge = entry.m_floorEdge.lock())
            if ((face = floorEdge->m_GetFace()))
                break;
    if (!face)
        return;
    auto first = face->m_edge.lock();
    Mesh* mesh = first ? first->m_mesh : nullptr;
    auto room = face->m_room.lock();
    if (!mesh)
        return;
    // A snapshot of the ring before any change. It is needed later to find edges sharing a wall,
    // to split off new edges and to tell which edges were left out.
    const std::vector<std::shared_ptr<MeshEdge>> former = face->m_GetEdges();
    for (const auto& edge : former)
        NoteVertex(touched, edge->m_start);

    // Each entry's floor edge: moved onto the copy's corner, or made.
    std::vector<std::shared_ptr<MeshEdge>> floorEdges;
    bool firstKept = false;
    for (const EdgeCorrespondence& entry : correspondences) {
        auto copyEdge = entry.m_copyEdge.lock();
        auto floorEdge = entry.m_floorEdge.lock();
        // Without a copy edge there is no corner to move to. The floor edge is still pushed, even
        // if null, so that floorEdges keeps one element per entry.
        if (!copyEdge) {
            floorEdges.push_back(floorEdge);
            continue;
        }
        const CRealPoint p = copyEdge->m_GetStartPoint();
        if (floorEdge) {
            const CRealPoint s = floorEdge->m_GetStartPoint();
            if (std::fabs(s.m_x - p.m_x) >= kMeshEpsilon || std::fabs(s.m_y - p.m_y) >= kMeshEpsilon) {
                // An existing vertex within 1.0 is reused, so the edge may start slightly away
                // from p. The copy is adjusted for that further down.
                MeshVertex* vertex = mesh->m_FindVertexNear(p, 1.0);
                if (!vertex) {
                    auto made = mesh->m_AddVertex(p);
                    made->m_edge = floorEdge;
                    vertex = made.get();
                }
                floorEdge->m_start = vertex;
                if (mesh->m_searchIndex)
                    mesh->m_searchIndex->m_EdgeStartChanged(floorEdge.get());
                NoteVertex(touched, vertex);
                const auto wall = floorEdge->m_wall.lock();
                // The moved edge keeps the wall for itself. The other edges that shared it lose it
                // and can get one again in the wall steps at the end.
                for (const auto& other : former)
                    if (other != floorEdge && wall && other->m_wall.lock() == wall) {
                        other->m_wall.reset();
                        other->m_wallSection.reset();
                    }
                // The reused vertex keeps the copy's axis-parallel edges
                // parallel: the copy edge's end follows it.
                const CRealPoint end = copyEdge->m_GetEndPoint();
                if (MeshVertex* copyEnd = copyEdge->m_GetEndVertex()) {
                    // Example: p is (100, 0), the copy edge ends at (100, 300) and the reused
                    // vertex is at (100.6, 0). The end's x becomes 100.6, so the edge stays
                    // vertical. This changes the copy, and entries handled later read the shifted
                    // point.
                    if (std::fabs(vertex->m_point.m_x - p.m_x) > kMeshEpsilon && std::fabs(end.m_x - p.m_x) < kMeshEpsilon)
                        copyEnd->m_point.m_x = vertex->m_point.m_x;
                    if (std::fabs(vertex->m_point.m_y - p.m_y) > kMeshEpsilon && std::fabs(end.m_y - p.m_y) < kMeshEpsilon)
                        copyEnd->m_point.m_y = vertex->m_point.m_y;
                }
            }
        } else if (!former.empty()) {
            // New edges are split off the last former edge wherever they belong; the linking below
            // gives them their real place in the ring.
            floorEdge = mesh->m_SplitEdgeAtPoint(*former.back(), p);
            newEdges.push_back(floorEdge);
            NoteVertex(touched, floorEdge->m_start);
        }
        if (floorEdge && face->m_edge.lock() == floorEdge)
            firstKept = true;
        floorEdges.push_back(floorEdge);
    }

    // The floor edges form the face's ring in the copy's order.
    if (floorEdges.size() >= 2)
        for (std::size_t i = 0; i < floorEdges.size(); ++i) {
            // The remainder closes the ring: with four edges, the one at index 3 is followed by
            // the one at index 0. A null entry leaves the link of the edge before it unchanged.
            const auto& edge = floorEdges[i];
            const auto& following = floorEdges[(i + 1) % floorEdges.size()];
            if (edge && following && edge->m_GetNext() != following) {
                edge->m_next = following;
                if (mesh->m_searchIndex)
                    mesh->m_searchIndex->m_EdgeChanged(edge.get());
            }
        }
    for (const auto& edge : floorEdges)
        if (edge && edge->m_GetFace() != face) {
            edge->m_face = face;
            if (mesh->m_searchIndex)
                mesh->m_searchIndex->m_EdgeChanged(edge.get());
        }
    // If the face's entry edge is not among the listed edges, the ring needs a new one before the
    // next call reads the ring through the face.
    if (!firstKept && !floorEdges.empty() && floorEdges.front())
        face->m_edge = floorEdges.front();
    RemoveEdgesLeftOutOfFace(*face, former);
    // The mesh change stands even when the room is gone; only the wall steps are skipped.
    if (!room)
        return;

    // The room's walls follow the face's runs again.
    std::vector<EdgeCorrespondence> entries = correspondences;
    // Writes the newly split edges into the entries, since AttachWallsToNewEdges finds its edges
    // there. Index i matches because each entry pushed exactly one floor edge.
    for (std::size_t i = 0; i < entries.size() && i < floorEdges.size(); ++i)
        entries[i].m_floorEdge = floorEdges[i];
    if (!newEdges.empty()) {
        AttachWallsToNewEdges(plan, *room, entries, newEdges);
        room->m_CalcWallVectors();
    }
    const auto runs = face->m_GetEdgeRuns();
    // Runs whose first edge is still bare, for example because its wall was taken away when a
    // neighbour moved, get a second round.
    std::vector<std::shared_ptr<MeshEdge>> bare;
    for (const auto& run : runs)
        if (!run.empty())
            if (auto edge = run.front().lock(); edge && !edge->m_wall.lock())
                bare.push_back(edge);
    if (!bare.empty()) {
        AttachWallsToNewEdges(plan, *room, entries, bare);
        room->m_CalcWallVectors();
    }
    for (const auto& locked : LockedEdgeRuns(*face))
        AssignRunWall(locked, thicknesses);
    // The runs were gathered before the bare edges got their walls, but they refer to the edges
    // themselves, so walls added since are seen and kept.
    DeleteWallsWithoutEdgeRuns(runs, *room);
    for (const auto& run : runs)
        if (!run.empty())
            if (auto edge = run.front().lock())
                if (auto wall = edge->m_wall.lock()) {
                    const CMPoint corner = RoundToPlanPoint(edge->m_GetInnerStartCorner(thicknesses));
                    if (!(corner == wall->m_start))
                        wall->m_start = corner;
                }
    room->m_CalcWallVectors();
    // The old links are all cleared first, so that none to a deleted wall or a former neighbour
    // remains when the walls are linked anew.
    for (const auto& wall : room->m_walls) {
        wall->m_next.reset();
        wall->m_previous.reset();
    }
    room->m_LinkWalls();
}

} // namespace Tarvex::mesh
