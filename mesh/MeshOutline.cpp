#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "core/SameOwner.h"
#include "core/RealGeometry.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"
#include "model/CRoom.h"
#include "model/CWall.h"

namespace Tarvex::mesh {

namespace {

CRealPoint Normal(const CRealPoint& d) { return CRealPoint(-d.m_y, d.m_x); }

using EdgeSet = std::unordered_set<const MeshEdge*>;

// MeshFace::m_FindUnusedOutlineEdge with the used edges in a set.
std::shared_ptr<MeshEdge> FindUnusedOutlineEdge(const MeshFace& face, const EdgeSet& used)
{
    std::shared_ptr<MeshEdge> found;
    face.m_ForEachEdge([&](const std::shared_ptr<MeshEdge>& edge) {
        if (!IsOutlineEdgeOfBlock(*edge, edge->m_IsOnExternalFace()) || used.count(edge.get()) != 0)
            return true;
        found = edge;
        return false;
    });
    return found;
}

void AddUsed(EdgeSet& set, std::vector<std::shared_ptr<MeshEdge>>& list,
             const std::vector<std::shared_ptr<MeshEdge>>& loop)
{
    list.insert(list.end(), loop.begin(), loop.end());
    for (const auto& edge : loop)
        set.insert(edge.get());
}

bool Differs(const CRealPoint& a, const CRealPoint& b)
{
    return std::fabs(a.m_x - b.m_x) >= kMeshEpsilon || std::fabs(a.m_y - b.m_y) >= kMeshEpsilon;
}

// Inserts the curved walls' samples of one face of the wall into the corner
// points: the samples of loop edge i go before the corner that ends it. The
// position moves on by the points a step between thicknesses added.
template <typename Samples>
void InsertCurveSamples(const std::vector<std::shared_ptr<MeshEdge>>& loop, std::vector<CRealPoint>& points,
                        std::vector<std::weak_ptr<MeshEdge>>* edges, const std::vector<std::size_t>& endOfEdge,
                        Samples samplesOf)
{
    // endOfEdge[i]: index, in the uninserted points, of the corner at the end
    // of loop edge i.
    std::size_t inserted = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const auto& edge = loop[i];
        if (!edge->m_GetCurvedWall() || edge->m_curvePoints.empty())
            continue;
        const std::size_t k = endOfEdge[i] + inserted;
        if (k >= points.size())
            continue;
        const std::vector<CRealPoint> samples = samplesOf(*edge);
        points.insert(points.begin() + static_cast<long>(k), samples.begin(), samples.end());
        if (edges && k <= edges->size())
            edges->insert(edges->begin() + static_cast<long>(k), samples.size(), std::weak_ptr<MeshEdge>(edge));
        inserted += samples.size();
    }
}

// Index of the first point of each corner (the corner at the end of loop edge
// i), from the number of points each corner added.
std::vector<std::size_t> FirstPointOfCorners(const std::vector<std::size_t>& counts)
{
    std::vector<std::size_t> result;
    std::size_t index = 0;
    for (std::size_t count : counts) {
        result.push_back(index);
        index += count;
    }
    return result;
}

OutlineCorners CornersCounted(const std::vector<OutlineEdgeLine>& lines, StandardThicknesses thicknesses,
                              std::vector<std::size_t>* counts);

} // namespace

bool IsOutlineEdgeOfBlock(const MeshEdge& edge, bool blockExternal)
{
    if (blockExternal)
        return true;
    auto opposite = edge.m_GetOpposite();
    if (!opposite)
        return true;
    auto face = opposite->m_GetFace();
    return !face || face->m_IsRoomExternal();
}

bool MeshOutline::m_IsOutlineEdge(const MeshEdge& edge) const
{
    return IsOutlineEdgeOfBlock(edge, !m_faces.empty() && m_faces.front()->m_IsRoomExternal());
}

void MeshOutline::m_CopyFacePolygons()
{
    // In place: an outline kept from the last calculation reuses its lists.
    m_polygons.resize(m_faces.size());
    for (std::size_t i = 0; i < m_faces.size(); ++i)
        m_polygons[i] = m_faces[i]->m_polygon;
}

std::vector<std::shared_ptr<MeshEdge>> MeshOutline::m_GetAllEdges() const
{
    std::vector<std::shared_ptr<MeshEdge>> all;
    for (const MeshFace* face : m_faces)
        face->m_ForEachEdge([&all](const std::shared_ptr<MeshEdge>& edge) {
            all.push_back(edge);
            return true;
        });
    return all;
}

namespace {

// The positions of a list's edges by their start vertex, in list order, so
// that a walk finds the first edge of the list going on from a vertex: the
// first position per vertex, and for each position the next one with the
// same start.
struct EdgesByStart {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::unordered_map<const MeshVertex*, std::size_t> m_first;
    std::vector<std::size_t> m_following;
};

EdgesByStart IndexByStart(const std::vector<std::shared_ptr<MeshEdge>>& all)
{
    EdgesByStart starting;
    starting.m_first.reserve(all.size());
    starting.m_following.assign(all.size(), EdgesByStart::kNone);
    for (std::size_t i = all.size(); i-- > 0;) {
        auto [it, fresh] = starting.m_first.try_emplace(all[i]->m_start, i);
        if (!fresh) {
            starting.m_following[i] = it->second;
            it->second = i;
        }
    }
    return starting;
}

// The walk from the start along unused outline edges, at most the limit of
// steps (the number of the block's edges).
std::vector<std::shared_ptr<MeshEdge>> WalkBoundaryLoop(const MeshOutline& outline,
                                                        const std::shared_ptr<MeshEdge>& start,
                                                        const std::vector<std::shared_ptr<MeshEdge>>& all,
                                                        const EdgesByStart& starting, const EdgeSet& usedSet,
                                                        std::size_t limit)
{
    const bool blockExternal = !outline.m_faces.empty() && outline.m_faces.front()->m_IsRoomExternal();
    std::vector<std::shared_ptr<MeshEdge>> loop;
    auto current = start;
    for (std::size_t step = 0; step < limit && current; ++step) {
        loop.push_back(current);
        const MeshVertex* end = current->m_GetEndVertex();
        std::shared_ptr<MeshEdge> next;
        if (auto found = starting.m_first.find(end); found != starting.m_first.end())
            for (std::size_t i = found->second; i != EdgesByStart::kNone; i = starting.m_following[i]) {
                const auto& edge = all[i];
                if (IsOutlineEdgeOfBlock(*edge, blockExternal) && usedSet.count(edge.get()) == 0) {
                    next = edge;
                    break;
                }
            }
        if (!next || next == start)
            break;
        current = next;
    }
    return loop;
}

} // namespace

std::vector<std::shared_ptr<MeshEdge>>
MeshOutline::m_WalkBoundaryLoop(const std::shared_ptr<MeshEdge>& start,
                                const std::vector<std::shared_ptr<MeshEdge>>& all,
                                const std::vector<std::shared_ptr<MeshEdge>>& used) const
{
    EdgeSet usedSet;
    for (const auto& edge : used)
        usedSet.insert(edge.get());
    return WalkBoundaryLoop(*this, start, all, IndexByStart(all), usedSet, all.size());
}

// What the grouping walk over a block's faces learnt for its outer corners:
// for each face of the block, whether any of its edges lies on the outline
// (as the seed search tells it), and how many edges the faces' rings hold.
struct OutlineBlockWalk {
    std::vector<bool> m_hasOutlineEdge;
    std::size_t m_edgeCount = 0;
};

namespace {

// MeshOutline::CalculateOuterCorners; with the block's walk, the edges of
// faces without an outline edge are left out of the list the loops are
// walked in and their faces out of the seed search: no seed and no step of
// a walk of a block that is not external can be one of them (the walk's
// outline edges are outline edges of the seed search too), and the walks
// keep the step limit of the whole list.
std::vector<std::shared_ptr<MeshEdge>> CalculateBlockOuterCorners(MeshOutline& outline,
                                                                  StandardThicknesses thicknesses,
                                                                  const OutlineBlockWalk* walk)
{
    const auto& faces = outline.m_faces;
    if (walk && (walk->m_hasOutlineEdge.size() != faces.size() || faces.empty() || faces.front()->m_IsRoomExternal()))
        walk = nullptr;
    std::vector<std::shared_ptr<MeshEdge>> all;
    if (walk) {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (walk->m_hasOutlineEdge[i])
                faces[i]->m_ForEachEdge([&all](const std::shared_ptr<MeshEdge>& edge) {
                    all.push_back(edge);
                    return true;
                });
    } else {
        all = outline.m_GetAllEdges();
    }
    const std::size_t limit = walk ? walk->m_edgeCount : all.size();
    const EdgesByStart starting = IndexByStart(all);
    EdgeSet usedSet;
    std::vector<std::shared_ptr<MeshEdge>> result;
    outline.m_holeEdgeLoops.clear();
    outline.m_outerLoopEdges.clear();
    outline.m_outerLoopMesh = nullptr;
    bool outerFound = false;
    // The used edges only grow: a face that has no unused outline edge left
    // has none at any later seed either, so the search goes on from it.
    std::size_t seedFace = 0;
    for (;;) {
        std::shared_ptr<MeshEdge> seed;
        for (; seedFace < faces.size(); ++seedFace)
            if ((!walk || walk->m_hasOutlineEdge[seedFace])
                && (seed = FindUnusedOutlineEdge(*faces[seedFace], usedSet)))
                break;
        if (!seed)
            break;
        auto loop = WalkBoundaryLoop(outline, seed, all, starting, usedSet, limit);
        auto& points = outline.m_boundaryLoopPoints;
        points.clear();
        for (const auto& edge : loop)
            points.push_back(edge->m_GetStartPoint());
        if (GetRealPolygonSignedArea(points) >= 0.0) {
            // m_GetOuterLoopEdges walks this loop again: its seed is the
            // first edge of the faces on no hole loop (every loop before is
            // one), and at each step the walk's choice is on no later loop
            // while every edge before it lies on an earlier one.
            if (!outerFound)
                outline.m_outerLoopEdges = loop;
            outerFound = true;
            if (loop.size() >= 3) {
                std::reverse(points.begin(), points.end());
                result = loop;
            }
        } else {
            outline.m_holeEdgeLoops.push_back(loop);
            outline.m_polygons.push_back(
                CalculateOutlineCorners(MakeOuterOffsetLines(loop, thicknesses), thicknesses).m_points);
        }
        for (const auto& edge : loop)
            usedSet.insert(edge.get());
    }
    return result;
}

} // namespace

std::vector<std::shared_ptr<MeshEdge>> MeshOutline::CalculateOuterCorners(StandardThicknesses thicknesses)
{
    return CalculateBlockOuterCorners(*this, thicknesses, nullptr);
}

void MeshOutline::m_CalculateInnerPoints(const std::vector<std::shared_ptr<MeshEdge>>& loop,
                                         StandardThicknesses thicknesses)
{
    const auto lines = MakeInnerOffsetLines(loop, thicknesses);
    std::vector<std::size_t> counts;
    OutlineCorners corners = CornersCounted(lines, thicknesses, &counts);
    m_innerPoints = corners.m_points;
    m_innerPointEdges = corners.m_edges;
    InsertCurveSamples(loop, m_innerPoints, &m_innerPointEdges, FirstPointOfCorners(counts), [](const MeshEdge& edge) {
        // The inner face's samples, from the edge's start to its end.
        const auto& points = edge.m_curvePoints;
        const std::size_t own = std::min<std::size_t>(points.size(), 15);
        std::vector<CRealPoint> samples;
        for (std::size_t i = own >= 2 ? own - 2 : 0; i >= 1 && i < own; --i)
            samples.push_back(points[i]);
        return samples;
    });
}

void MeshOutline::m_CalculateOuterCornerPoints(const std::vector<std::shared_ptr<MeshEdge>>& loop,
                                               StandardThicknesses thicknesses)
{
    const auto lines = MakeOuterOffsetLines(loop, thicknesses);
    std::vector<std::size_t> counts;
    OutlineCorners corners = CornersCounted(lines, thicknesses, &counts);
    m_outerCorners = corners.m_points;
    InsertCurveSamples(loop, m_outerCorners, nullptr, FirstPointOfCorners(counts), [](const MeshEdge& edge) {
        // The far face's samples: after the middle entry, up to the last.
        const auto& points = edge.m_curvePoints;
        std::vector<CRealPoint> samples;
        for (std::size_t i = points.size() / 2 + 1; i + 1 < points.size(); ++i)
            samples.push_back(points[i]);
        return samples;
    });
}

std::vector<std::shared_ptr<MeshEdge>> MeshOutline::m_GetOuterLoopEdges() const
{
    if (m_outerLoopMesh && !m_faces.empty()) {
        const Mesh* mesh = m_faces.front()->m_GetMesh();
        if (mesh == m_outerLoopMesh && mesh->m_GetVersion() == m_outerLoopVersion)
            return m_outerLoopEdges;
    }
    std::vector<std::shared_ptr<MeshEdge>> used;
    EdgeSet usedSet;
    for (const auto& loop : m_holeEdgeLoops)
        AddUsed(usedSet, used, loop);
    for (const MeshFace* face : m_faces)
        if (auto edge = FindUnusedOutlineEdge(*face, usedSet)) {
            const auto all = m_GetAllEdges();
            return WalkBoundaryLoop(*this, edge, all, IndexByStart(all), usedSet, all.size());
        }
    return {};
}

// What the blocks were when an index was held for an edit: the faces in list
// order with their external flags, first edges, neighbours and ring sizes,
// the block and place of each face, and each block's faces and walk.
struct HeldOutlineBlocks {
    bool m_usable = true;
    std::vector<const MeshFace*> m_faces;
    std::vector<bool> m_external;
    std::vector<const MeshEdge*> m_firstEdges;
    // The links the faces had, to tell cheaply that a face still has them:
    // each face's first edge and room, and the room.
    std::vector<std::weak_ptr<MeshEdge>> m_firstEdgeLinks;
    std::vector<std::weak_ptr<CRoom>> m_roomLinks;
    std::vector<const CRoom*> m_rooms;
    std::vector<std::vector<MeshFace*>> m_neighbours;
    std::vector<std::size_t> m_ringSizes;
    std::vector<std::pair<std::size_t, std::size_t>> m_blockOf;
    std::unordered_map<const MeshFace*, std::size_t> m_places;
    std::vector<std::vector<MeshFace*>> m_blocks;
    std::vector<OutlineBlockWalk> m_walks;
};

namespace {

// A fresh number for one grouping pass: the faces it marks carry it.
std::uint64_t NewBlockPass()
{
    static std::atomic<std::uint64_t> passes{0};
    return ++passes;
}

// The face's room's external flag, read once in a pass.
bool IsExternalInPass(const MeshFace& face, std::uint64_t pass)
{
    if (face.m_externalPass != pass) {
        face.m_externalInPass = face.m_IsRoomExternal();
        face.m_externalPass = pass;
    }
    return face.m_externalInPass;
}

// One walk round the face's ring for the blocks: counts the edges, tells
// whether any lies on the outline (IsOutlineEdgeOfBlock for the edge's own
// face) and calls the function with each face across an edge that counts as
// a neighbour, in the order m_ForEachNeighbourFace gives them.
template <typename F>
void WalkFaceForBlocks(MeshFace& face, bool& outlined, std::size_t& edges, std::uint64_t pass, F onNeighbour)
{
    face.m_ForEachEdge([&](const std::shared_ptr<MeshEdge>& edge) {
        ++edges;
        const auto opposite = edge->m_GetOpposite();
        const auto across = opposite ? opposite->m_GetFace() : nullptr;
        const auto own = edge->m_GetFace();
        const bool ownExternal = own && IsExternalInPass(*own, pass);
        const bool acrossExternal = across && IsExternalInPass(*across, pass);
        outlined = outlined || ownExternal || !across || acrossExternal;
        if (across && across.get() != &face && acrossExternal == ownExternal)
            onNeighbour(across.get());
        return true;
    });
}

// The blocks of faces: from the first face not yet in a block, a walk by the
// neighbours of each face; with each block's walk. With held blocks (their
// faces' places noted), each face's neighbours and ring size are noted too.
std::vector<MeshOutline> GroupFacesIntoBlocks(const Mesh& mesh, std::vector<OutlineBlockWalk>& walks,
                                              HeldOutlineBlocks* held = nullptr)
{
    std::vector<MeshOutline> blocks;
    // Each block takes its faces under a number of its own (a face reached
    // again from a later block is taken into that one too); the numbers of
    // one pass grow, so a face with one from this pass is in a block.
    const std::uint64_t pass = NewBlockPass();
    std::uint64_t block = pass;
    // Marks the face as taken into this block; false when it was already.
    const auto take = [&block](MeshFace* face) {
        if (face->m_blockPass == block)
            return false;
        face->m_blockPass = block;
        return true;
    };
    for (const auto& first : mesh.m_faces) {
        if (first->m_blockPass >= pass)
            continue;
        block = NewBlockPass();
        take(first.get());
        MeshOutline outline;
        OutlineBlockWalk walk;
        outline.m_faces.push_back(first.get());
        for (std::size_t i = 0; i < outline.m_faces.size(); ++i) {
            MeshFace* face = outline.m_faces[i];
            bool outlined = false;
            std::size_t ring = 0;
            std::vector<MeshFace*> neighbours;
            WalkFaceForBlocks(*face, outlined, ring, pass, [&](MeshFace* neighbour) {
                if (held)
                    neighbours.push_back(neighbour);
                if (take(neighbour))
                    outline.m_faces.push_back(neighbour);
            });
            walk.m_edgeCount += ring;
            walk.m_hasOutlineEdge.push_back(outlined);
            if (held)
                if (auto at = held->m_places.find(face); at != held->m_places.end()) {
                    held->m_neighbours[at->second] = std::move(neighbours);
                    held->m_ringSizes[at->second] = ring;
                }
        }
        blocks.push_back(std::move(outline));
        walks.push_back(std::move(walk));
    }
    return blocks;
}

} // namespace

void Mesh::m_KeepOutlineBlocks()
{
    if (!m_searchIndex)
        return;
    auto held = std::make_shared<HeldOutlineBlocks>();
    const std::size_t count = m_faces.size();
    held->m_places.reserve(count);
    held->m_neighbours.resize(count);
    held->m_ringSizes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        MeshFace& face = *m_faces[i];
        held->m_faces.push_back(&face);
        held->m_external.push_back(face.m_IsRoomExternal());
        held->m_firstEdges.push_back(face.m_edge.lock().get());
        held->m_firstEdgeLinks.push_back(face.m_edge);
        held->m_roomLinks.push_back(face.m_room);
        held->m_rooms.push_back(face.m_room.lock().get());
        // Every edge of the ring names the face: a change to an edge then
        // finds the face whose ring it changed.
        face.m_ForEachEdge([&](const std::shared_ptr<MeshEdge>& edge) {
            held->m_usable
                = held->m_usable && edge->m_face.lock().get() == &face && m_searchIndex->m_IsListed(edge.get());
            return true;
        });
        held->m_usable = held->m_places.emplace(&face, i).second && held->m_usable;
    }
    const std::vector<MeshOutline> blocks = GroupFacesIntoBlocks(*this, held->m_walks, held.get());
    // Each face in exactly one block.
    const std::pair<std::size_t, std::size_t> none{SIZE_MAX, SIZE_MAX};
    held->m_blockOf.assign(count, none);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        held->m_blocks.push_back(blocks[b].m_faces);
        for (std::size_t k = 0; k < blocks[b].m_faces.size(); ++k) {
            auto at = held->m_places.find(blocks[b].m_faces[k]);
            if (at == held->m_places.end() || held->m_blockOf[at->second] != none)
                held->m_usable = false;
            else
                held->m_blockOf[at->second] = {b, k};
        }
    }
    // A change reaches the links of the edges along it only: every opposite
    // lies along its edge.
    for (const auto& edge : m_edges)
        if (auto opposite = edge->m_GetOpposite())
            if (!MeshBox::Spanning(edge->m_GetStartPoint(), edge->m_GetEndPoint())
                     .m_Widened(1.0)
                     .m_Meets(MeshBox::Spanning(opposite->m_GetStartPoint(), opposite->m_GetEndPoint())))
                held->m_usable = false;
    m_searchIndex->m_heldOutlineBlocks = held;
    m_searchIndex->m_KeepChanges();
}

namespace {

// The blocks as they were when the index was held, with the walks of the
// faces near a change since taken again; false when a face was added or
// removed, its room's external flag changed, or a face near a change has
// other neighbours than it had (the blocks may then differ). The faces near
// a change are those with an edge meeting the box of a change, and those
// whose first edge changed; any other face has its ring, its edges' links
// and the faces across them as they were.
bool BlocksFromHeldIndex(const Mesh& mesh, std::vector<MeshOutline>& blocks, std::vector<OutlineBlockWalk>& walks)
{
    std::vector<bool> near;
    if (!mesh.m_FindFacesNearHeldChanges(near))
        return false;
    const HeldOutlineBlocks& held = *mesh.m_searchIndex->m_heldOutlineBlocks;
    const std::size_t count = held.m_faces.size();
    walks = held.m_walks;
    const std::uint64_t pass = NewBlockPass();
    for (std::size_t i = 0; i < count; ++i) {
        if (!near[i])
            continue;
        std::vector<MeshFace*> neighbours;
        bool outlined = false;
        std::size_t ring = 0;
        WalkFaceForBlocks(*mesh.m_faces[i], outlined, ring, pass,
                          [&neighbours](MeshFace* neighbour) { neighbours.push_back(neighbour); });
        if (neighbours != held.m_neighbours[i])
            return false;
        const auto [block, place] = held.m_blockOf[i];
        walks[block].m_hasOutlineEdge[place] = outlined;
        walks[block].m_edgeCount = walks[block].m_edgeCount - held.m_ringSizes[i] + ring;
    }
    // The outlines of the last calculation are kept with their lists (each
    // is calculated again in full); only their faces are set.
    blocks.resize(held.m_blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (blocks[b].m_faces != held.m_blocks[b])
            blocks[b].m_faces = held.m_blocks[b];
        blocks[b].m_boundaryLoopPoints.clear();
    }
    return true;
}

} // namespace

namespace {

// The object the link leads to, as a lock tells it, when the link still has
// the owner of the held link that led to the held object: the held link
// keeps that owner's memory, so no other object is ever at its place. Any
// other link is locked.
template <typename T>
const T* OutlineLinkTarget(const std::weak_ptr<T>& link, const std::weak_ptr<T>& heldLink, const T* held)
{
    if (!SameOwner(link, heldLink))
        return link.lock().get();
    return held && !link.expired() ? held : nullptr;
}

} // namespace

bool Mesh::m_FindFacesNearHeldChanges(std::vector<bool>& near, bool withExternalFlags) const
{
    const MeshSearchIndex* index = m_searchIndex.get();
    if (!index || !index->m_heldOutlineBlocks)
        return false;
    const HeldOutlineBlocks& held = *index->m_heldOutlineBlocks;
    const std::size_t count = held.m_faces.size();
    if (!held.m_usable || m_faces.size() != count)
        return false;
    near.assign(count, false);
    // Every face is looked at for each calculation: the links are compared
    // without locking them.
    for (std::size_t i = 0; i < count; ++i) {
        const MeshFace& face = *m_faces[i];
        if (&face != held.m_faces[i])
            return false;
        if (withExternalFlags) {
            const CRoom* room = OutlineLinkTarget(face.m_room, held.m_roomLinks[i], held.m_rooms[i]);
            if ((room && room->m_isExternal != 0) != held.m_external[i])
                return false;
        }
        if (OutlineLinkTarget(face.m_edge, held.m_firstEdgeLinks[i], held.m_firstEdges[i]) != held.m_firstEdges[i])
            near[i] = true;
    }
    // The same box is often kept for several changes: each is looked at once.
    std::vector<MeshBox> boxes;
    for (const MeshBox& box : index->m_GetKeptChanges())
        boxes.push_back(box.m_Widened(1.0));
    const auto corners = [](const MeshBox& box) { return std::tie(box.m_left, box.m_top, box.m_right, box.m_bottom); };
    std::sort(boxes.begin(), boxes.end(), [&](const MeshBox& a, const MeshBox& b) { return corners(a) < corners(b); });
    boxes.erase(std::unique(boxes.begin(), boxes.end(),
                            [&](const MeshBox& a, const MeshBox& b) { return corners(a) == corners(b); }),
                boxes.end());
    for (const MeshFace* face : index->m_FacesOfEdgesMeeting(boxes)) {
        const auto at = held.m_places.find(face);
        if (at == held.m_places.end())
            return false;
        near[at->second] = true;
    }
    return true;
}

void Mesh::m_CalculateOutlines()
{
    m_NoteChanged();
    std::vector<OutlineBlockWalk> walks;
    if (!BlocksFromHeldIndex(*this, m_outlines, walks)) {
        walks.clear();
        std::vector<MeshOutline> blocks = GroupFacesIntoBlocks(*this, walks);
        // The lists of the last outlines are filled again in place, block by
        // block, instead of allocated afresh.
        for (std::size_t i = 0; i < blocks.size() && i < m_outlines.size(); ++i)
            blocks[i].m_polygons.swap(m_outlines[i].m_polygons);
        m_outlines = std::move(blocks);
    }
    const StandardThicknesses thicknesses = m_GetThicknesses();
    for (std::size_t i = 0; i < m_outlines.size(); ++i) {
        MeshOutline& outline = m_outlines[i];
        outline.m_CopyFacePolygons();
        const auto edges = CalculateBlockOuterCorners(outline, thicknesses, &walks[i]);
        outline.m_CalculateInnerPoints(edges, thicknesses);
        outline.m_CalculateOuterCornerPoints(edges, thicknesses);
    }
    // The outer loops walked stand while the mesh does not change.
    for (MeshOutline& outline : m_outlines) {
        outline.m_outerLoopMesh = this;
        outline.m_outerLoopVersion = m_version;
    }
}

std::vector<OutlineEdgeLine> MakeInnerOffsetLines(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                  StandardThicknesses thicknesses)
{
    std::vector<OutlineEdgeLine> lines;
    for (const auto& edge : edges) {
        const CRealPoint d = edge->m_GetVector();
        lines.push_back(
            {CRealLine(edge->m_GetStartPoint() + ScaledRealVector(Normal(d), edge->m_GetWallThickness(thicknesses)), d),
             edge});
    }
    return lines;
}

std::vector<OutlineEdgeLine> MakeOuterOffsetLines(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                  StandardThicknesses thicknesses)
{
    std::vector<OutlineEdgeLine> lines;
    for (const auto& edge : edges) {
        const CRealPoint d = edge->m_GetVector();
        lines.push_back({CRealLine(edge->m_GetStartPoint()
                                       + ScaledRealVector(CRealPoint(d.m_y, -d.m_x), edge->m_GetOffsets(thicknesses)),
                                   d),
                         edge});
    }
    return lines;
}

CRealLine MakeBisectorLine(const CRealPoint& a, const CRealPoint& v, const CRealPoint& c)
{
    const CRealPoint u1 = ScaledRealVector(a - v, 1000.0);
    const CRealPoint u3 = ScaledRealVector(c - v, 1000.0);
    const CRealLine first(v + u3, Normal(u3));
    const CRealLine second(v + u1, Normal(u1));
    CRealPoint x;
    first.m_Intersect(second, x);
    return CRealLine(v, x - v);
}

OutlineCorners CalculateOutlineCorners(const std::vector<OutlineEdgeLine>& lines, StandardThicknesses thicknesses)
{
    return CornersCounted(lines, thicknesses, nullptr);
}

namespace {

OutlineCorners CornersCounted(const std::vector<OutlineEdgeLine>& lines, StandardThicknesses thicknesses,
                              std::vector<std::size_t>* counts)
{
    OutlineCorners result;
    const std::size_t n = lines.size();
    auto add = [&](const CRealPoint& point, const std::shared_ptr<MeshEdge>& edge) {
        result.m_points.push_back(point);
        result.m_edges.push_back(edge);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const CRealLine& li = lines[i].m_line;
        const CRealLine& lj = lines[(i + 1) % n].m_line;
        const auto& edgeI = lines[i].m_edge;
        const auto& edgeJ = lines[(i + 1) % n].m_edge;
        const double wi = edgeI->m_GetOffsets(thicknesses);
        const double wj = edgeJ->m_GetOffsets(thicknesses);
        const bool sameWidth = std::fabs(wi - wj) < kMeshEpsilon;
        const CRealPoint ei = li.m_GetEnd();
        const std::size_t before = result.m_points.size();
        struct Count {
            std::vector<std::size_t>* counts;
            const std::vector<CRealPoint>& points;
            std::size_t before;
            ~Count()
            {
                if (counts)
                    counts->push_back(points.size() - before);
            }
        } count{counts, result.m_points, before};
        if (AreVectorsParallel(li.m_direction, lj.m_direction)) {
            if (sameWidth) {
                add(lj.m_origin, edgeJ);
            } else {
                // A step between collinear walls: two points, one edge.
                result.m_points.push_back(ei);
                add(lj.m_origin, edgeJ);
            }
            continue;
        }
        if (sameWidth) {
            CRealPoint crossing;
            if (li.m_Intersect(lj, crossing))
                add(crossing, edgeJ);
            continue;
        }
        CRealPoint v;
        CRealLine(ei, Normal(li.m_direction)).m_Intersect(CRealLine(lj.m_origin, Normal(lj.m_direction)), v);
        const CRealLine bisector = MakeBisectorLine(ei, v, lj.m_origin);
        CRealPoint p, q;
        if (wi > wj) {
            bisector.m_Intersect(lj, p);
            CRealLine(p, Normal(li.m_direction)).m_Intersect(li, q);
            add(q, edgeJ);
            if (Differs(p, q))
                add(p, edgeJ);
        } else {
            bisector.m_Intersect(li, p);
            CRealLine(p, Normal(lj.m_direction)).m_Intersect(lj, q);
            add(p, edgeI);
            if (Differs(p, q))
                add(q, edgeI);
        }
    }
    return result;
}

} // namespace

std::shared_ptr<MeshEdge> FindFirstEdgeWithWall(std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    std::shared_ptr<MeshEdge> found;
    for (const auto& edge : edges)
        if (edge->m_wall.lock()) {
            found = edge;
            break;
        }
    edges.clear();
    return found;
}

} // namespace Tarvex::mesh
