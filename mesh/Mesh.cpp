/*
 * Implements the lookups over a floor mesh's vertices, edges and faces, the recalculation of its
 * derived geometry, and the removal of a face. Searches that have a point to look around ask the
 * search index when the mesh holds one and otherwise walk the lists; the remaining lookups walk
 * the lists or the face rings. The code here that adds a vertex or takes out a face must therefore
 * change the list and tell the index together, or later searches would disagree with the lists.
 * Such edits, and both geometry passes, also move the version on through m_NoteChanged, so data
 * kept with an older version is made again.
 */
#include "mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::mesh {

namespace {

// How far around a vertex the index is asked for the edges at it: the edges'
// ends lie at the vertex's own point.
constexpr double kVertexSearchReach = 1.0;

// Objects are compared by address, so two vertices at the same point stay distinct. The scan is
// linear, and the list's size serves as the "absent" answer that callers compare against.
template <typename T> std::size_t IndexIn(const std::vector<std::shared_ptr<T>>& list, const T* object)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return i;
    return list.size();
}

} // namespace

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_FindEdges(const MeshBox* box, EdgeTest accepts) const
{
    // The box only narrows the indexed search and is ignored on the list walk. The test must
    // therefore reject far edges by itself, or the answer would depend on whether the mesh happens
    // to hold an index.
    if (m_searchIndex && box)
        return m_searchIndex->m_EdgesMeeting(*box, accepts);
    std::vector<std::shared_ptr<MeshEdge>> result;
    for (const auto& edge : m_edges)
        if (accepts(*edge))
            result.push_back(edge);
    return result;
}

std::shared_ptr<MeshEdge> Mesh::m_FindFirstEdge(const MeshBox* box, EdgeTest accepts) const
{
    if (m_searchIndex && box)
        return m_searchIndex->m_FirstEdgeMeeting(*box, accepts);
    for (const auto& edge : m_edges)
        if (accepts(*edge))
            return edge;
    return nullptr;
}

StandardThicknesses Mesh::m_GetThicknesses() const
{
    if (m_floor && m_floor->m_plan)
        return m_floor->m_plan->m_GetThicknesses();
    // A mesh without a floor, or on a floor without a plan, still gets usable values here, so
    // callers need no check of their own.
    return StandardThicknesses{};
}

std::size_t Mesh::m_IndexOfVertex(const MeshVertex* vertex) const { return IndexIn(m_vertices, vertex); }
std::size_t Mesh::m_IndexOfEdge(const MeshEdge* edge) const { return IndexIn(m_edges, edge); }
std::size_t Mesh::m_IndexOfFace(const MeshFace* face) const { return IndexIn(m_faces, face); }
bool Mesh::m_HasVertex(const MeshVertex* vertex) const
{
    if (m_searchIndex)
        return vertex && m_searchIndex->m_IsVertexListed(vertex);
    // An absent vertex gives the list's size as its position, and size < size is false.
    return m_IndexOfVertex(vertex) < m_vertices.size();
}

std::shared_ptr<MeshFace> Mesh::m_FindFaceForRoom(const CRoom* room) const
{
    // The lock is tested before the comparison because a face whose room is gone locks to null,
    // and would otherwise match a search for a null room.
    for (const auto& face : m_faces)
        if (auto locked = face->m_room.lock(); locked && locked.get() == room)
            return face;
    return nullptr;
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_GetEdgesOfFace(const MeshFace* face) const
{
    std::vector<std::shared_ptr<MeshEdge>> result;
    // The face link of every listed edge is read instead of the next links, so edges of a broken
    // ring are found too. The result comes in list order, not in ring order.
    for (const auto& edge : m_edges)
        if (auto f = edge->m_face.lock(); f && f.get() == face)
            result.push_back(edge);
    return result;
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_FindEdgesAtVertex(const MeshVertex* vertex, EdgeTest accepts) const
{
    // Without a vertex there is no point to search around: every edge is
    // looked at.
    if (!vertex)
        return m_FindEdges(nullptr, accepts);
    const MeshBox box = MeshBox::Around(vertex->m_point, kVertexSearchReach);
    return m_FindEdges(&box, accepts);
}

std::shared_ptr<MeshEdge> Mesh::m_FindFirstEdgeAtVertex(const MeshVertex* vertex, EdgeTest accepts) const
{
    if (!vertex)
        return m_FindFirstEdge(nullptr, accepts);
    const MeshBox box = MeshBox::Around(vertex->m_point, kVertexSearchReach);
    return m_FindFirstEdge(&box, accepts);
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_GetEdgesStartingAtVertex(const MeshVertex* vertex) const
{
    return m_FindEdgesAtVertex(vertex, [vertex](const MeshEdge& edge) { return edge.m_start == vertex; });
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_GetEdgesEndingAtVertex(const MeshVertex* vertex) const
{
    // The end vertex is the start of the next edge, so an edge without a next edge matches no real
    // vertex here, even if it was drawn towards it. Searching with a null vertex finds exactly the
    // edges whose end is unknown.
    return m_FindEdgesAtVertex(vertex, [vertex](const MeshEdge& edge) { return edge.m_GetEndVertex() == vertex; });
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_GetEdgesAtVertex(const MeshVertex* vertex) const
{
    return m_FindEdgesAtVertex(
        vertex, [vertex](const MeshEdge& edge) { return edge.m_start == vertex || edge.m_GetEndVertex() == vertex; });
}

std::vector<MeshFace*> Mesh::m_GetFacesAtVertex(const MeshVertex* vertex) const
{
    std::vector<MeshFace*> result;
    // Edges starting at the vertex are enough: in a closed ring every corner has an edge leaving
    // it, so each such face is reached without looking at the edges that arrive. A face that
    // passes the vertex twice is still listed once.
    for (const auto& edge : m_GetEdgesStartingAtVertex(vertex)) {
        auto face = edge->m_face.lock();
        if (face && std::find(result.begin(), result.end(), face.get()) == result.end())
            result.push_back(face.get());
    }
    return result;
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_GetEdgesWithoutWallSection() const
{
    std::vector<std::shared_ptr<MeshEdge>> result;
    for (const auto& edge : m_edges)
        if (edge->m_wallSection.expired())
            result.push_back(edge);
    return result;
}

MeshEdge* Mesh::m_FindHorizontalEdgeAtVertex(const MeshVertex* vertex) const
{
    for (const auto& edge : m_edges) {
        if (edge->m_start != vertex && edge->m_GetEndVertex() != vertex)
            continue;
        // Without a next edge the end point is only a default-constructed point, and comparing
        // against it could report a direction the edge does not have.
        if (!edge->m_GetNext())
            continue;
        // An edge from (0, 100) to (500, 100.0005) counts as horizontal, since 0.0005 is below
        // kMeshEpsilon (0.001). An edge of no length passes this test and the vertical one as
        // well.
        if (std::fabs(edge->m_GetEndPoint().m_y - edge->m_GetStartPoint().m_y) < kMeshEpsilon)
            return edge.get();
    }
    return nullptr;
}

MeshEdge* Mesh::m_FindVerticalEdgeAtVertex(const MeshVertex* vertex) const
{
    for (const auto& edge : m_edges) {
        if (edge->m_start != vertex && edge->m_GetEndVertex() != vertex)
            continue;
        if (!edge->m_GetNext())
            continue;
        // Only the x difference counts, in either direction, so edges running up and down are both
        // accepted. The first match in list order wins when several meet at the vertex.
        if (std::fabs(edge->m_GetEndPoint().m_x - edge->m_GetStartPoint().m_x) < kMeshEpsilon)
            return edge.get();
    }
    return nullptr;
}

MeshVertex* Mesh::m_FindVertexNear(const CRealPoint& point, double tolerance) const
{
    if (m_searchIndex) {
        // The index only supplies candidates, and the strict test is repeated on each. It is made
        // per axis, so the reach is a square: with tolerance 1, a vertex 0.9 off in both x and y
        // matches although it lies about 1.27 away. A tolerance of 0 or less matches nothing.
        for (MeshVertex* vertex : m_searchIndex->m_VerticesIn(MeshBox::Around(point, std::fabs(tolerance))))
            if (std::fabs(vertex->m_point.m_x - point.m_x) < tolerance
                && std::fabs(vertex->m_point.m_y - point.m_y) < tolerance)
                return vertex;
        return nullptr;
    }
    for (const auto& vertex : m_vertices)
        if (std::fabs(vertex->m_point.m_x - point.m_x) < tolerance
            && std::fabs(vertex->m_point.m_y - point.m_y) < tolerance)
            return vertex.get();
    return nullptr;
}

std::vector<MeshVertex*> Mesh::m_FindVerticesNearSegment(const CRealLine& segment, double distance) const
{
    std::vector<MeshVertex*> result;
    for (const auto& vertex : m_vertices)
        if (segment.m_IsNearSegment(vertex->m_point, distance, 0.0))
            result.push_back(vertex.get());
    return result;
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_FindEdgesNearPoint(const CRealPoint& point, double distance,
                                                                  double margin) const
{
    // The box has to contain whatever the exact test could accept, so both reaches are added as
    // absolute values with a unit to spare: distance 10 and margin 5 give 16. A negative margin
    // thus widens the box instead of shrinking it, and m_IsNearPoint makes the real decision.
    const double reach = std::fabs(distance) + std::fabs(margin) + kVertexSearchReach;
    const MeshBox box = MeshBox::Around(point, reach);
    return m_FindEdges(&box, [&](const MeshEdge& edge) { return edge.m_IsNearPoint(point, distance, margin); });
}

std::shared_ptr<MeshEdge> Mesh::m_FindFirstEdgeNearPoint(const CRealPoint& point, double distance, double margin,
                                                         EdgeTest accepts) const
{
    const double reach = std::fabs(distance) + std::fabs(margin) + kVertexSearchReach;
    const MeshBox box = MeshBox::Around(point, reach);
    // The nearness test runs first, so accepts is called only for edges already known to be near
    // the point.
    return m_FindFirstEdge(
        &box, [&](const MeshEdge& edge) { return edge.m_IsNearPoint(point, distance, margin) && accepts(edge); });
}

std::vector<std::vector<std::shared_ptr<MeshEdge>>> Mesh::m_GetOuterOutlines() const
{
    std::vector<std::vector<std::shared_ptr<MeshEdge>>> result;
    for (const auto& outline : m_outlines)
        result.push_back(outline.m_GetOuterLoopEdges());
    return result;
}

CRealRect Mesh::m_GetOuterCornersBounds() const
{
    constexpr double kLargest = 3.4028234663852886e38;
    // The bounds start inside out so that the first corner replaces all four. With no outline, or
    // none with outer corners, they are returned that way, with left greater than right, and a
    // caller must expect this before using the width or height.
    double left = kLargest, top = kLargest, right = -kLargest, bottom = -kLargest;
    for (const auto& outline : m_outlines)
        for (const auto& point : outline.m_outerCorners) {
            left = std::min(left, point.m_x);
            right = std::max(right, point.m_x);
            top = std::min(top, point.m_y);
            bottom = std::max(bottom, point.m_y);
        }
    CRealRect rect;
    rect.m_left = left;
    rect.m_top = top;
    rect.m_right = right;
    rect.m_bottom = bottom;
    return rect;
}

double Mesh::m_GetSquareAreaGroupArea(int32_t group, const CQVRData& plan)
{
    (void)plan;
    // Indexing the map adds an entry with area 0 for a group it does not hold, which is why this
    // method cannot be const.
    const double area = m_squareAreaGroups[group].m_area;
    int64_t added = 0;
    if (m_floor)
        for (const auto& room : m_floor->m_rooms) {
            if (!room || room->m_squareAreaGroup != group)
                continue;
            // Items add to the area only through rooms of the same group. The sum is taken on
            // every call, so a changed item shows up without the group's stored area being
            // rebuilt.
            for (const auto& item : room->m_items)
                if (item)
                    added += item->m_GetAddedFloorArea();
        }
    return area + static_cast<double>(added);
}

std::vector<MeshFace*> Mesh::m_GetInternalFaces() const
{
    std::vector<MeshFace*> result;
    // This test and the one in m_GetExternalFaces are exact opposites, so each face lands in one
    // of the two lists.
    for (const auto& face : m_faces)
        if (!face->m_IsRoomExternal())
            result.push_back(face.get());
    return result;
}

std::vector<MeshFace*> Mesh::m_GetExternalFaces() const
{
    std::vector<MeshFace*> result;
    for (const auto& face : m_faces)
        if (face->m_IsRoomExternal())
            result.push_back(face.get());
    return result;
}

std::shared_ptr<MeshEdge> Mesh::m_FindEdgeForWallSection(const CWallSection* section) const
{
    for (const auto& edge : m_edges)
        if (auto s = edge->m_wallSection.lock(); s && s.get() == section)
            return edge;
    return nullptr;
}

// A vertex is made even when another already lies at the point; a caller that wants to share
// corners has to try m_FindVertexNear first.
std::shared_ptr<MeshVertex> Mesh::m_AddVertex(const CRealPoint& point)
{
    m_NoteChanged();
    auto vertex = MakeMeshVertex(point);
    m_vertices.push_back(vertex);
    if (m_searchIndex)
        m_searchIndex->m_VertexAdded(vertex.get());
    return vertex;
}

MeshEdge* Mesh::m_FindSelfLinkedEdge() const
{
    // An edge without a next edge gives null here, which equals no listed edge, so only a true
    // self link is reported.
    for (const auto& edge : m_edges)
        if (edge->m_GetNext() == edge)
            return edge.get();
    return nullptr;
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_GetSlightlySkewedEdges() const
{
    std::vector<std::shared_ptr<MeshEdge>> result;
    for (const auto& face : m_faces)
        for (const auto& edge : face->m_GetEdges()) {
            if (!edge->m_GetNext())
                continue;
            const CRealPoint v = edge->m_GetVector();
            const double dx = std::fabs(v.m_x);
            const double dy = std::fabs(v.m_y);
            // A component is suspicious when it is neither zero nor clearly meant: the vector (30,
            // 2000) counts as skewed, while (0.0005, 2000) passes as straight and (60, 2000) as a
            // deliberate slope. One component within the band is enough.
            const bool skewed = (dx > kMeshEpsilon && dx < 50.0) || (dy > kMeshEpsilon && dy < 50.0);
            if (!skewed)
                continue;
            // The two edges of a shared wall have the same slant, so the second is left out when
            // an edge already taken names it as its opposite.
            const bool listed = std::any_of(result.begin(), result.end(),
                                            [&](const auto& taken) { return taken->m_GetOpposite() == edge; });
            if (!listed)
                result.push_back(edge);
        }
    return result;
}

void Mesh::m_CalculateGeometry(StandardThicknesses thicknesses)
{
    m_NoteChanged();
    for (const auto& edge : m_edges)
        edge->m_ClearOutlinePoints();
    // All faces are finished before the first outline is made, because an edge's outline also
    // takes corners from the edge across it, which belongs to another face. Merging these loops
    // would mix new corners with old ones.
    for (const auto& face : m_faces)
        CalculateFaceGeometry(*face, thicknesses);
    for (const auto& edge : m_edges)
        edge->m_CalculateOutline(thicknesses);
}

void Mesh::m_CalculateGeometry(StandardThicknesses thicknesses, const std::vector<MeshFace*>& faces)
{
    m_NoteChanged();
    // The listed faces and the faces across their edges, each once: a face's
    // corners read the offsets of the edges across its own (an external
    // room's walls take their thickness from the room across), and each
    // edge's outline takes the corners of the edge across it.
    std::vector<MeshFace*> recalculated;
    // The set answers whether a face was already taken, while the vector keeps the order in which
    // faces were reached, so the pass does not depend on addresses.
    std::unordered_set<const MeshFace*> taken;
    const auto take = [&](MeshFace* face) {
        if (face && taken.insert(face).second)
            recalculated.push_back(face);
    };
    for (MeshFace* face : faces)
        take(face);
    // The walk goes over the listed faces and not over the growing result, so it stops one face
    // away; otherwise it would spread through the whole connected block.
    for (MeshFace* face : faces)
        if (face)
            face->m_ForEachEdge([&take](const std::shared_ptr<MeshEdge>& edge) {
                if (const auto opposite = edge->m_GetOpposite())
                    take(opposite->m_GetFace().get());
                return true;
            });
    // As the whole pass does: every corner of these faces first, then the
    // outlines of their edges. An edge's outline reads only its own corners
    // and those of the edge across it (both faces are here), and the curve
    // samples of both halves are of one count, so the order of the edges
    // does not matter.
    std::vector<std::shared_ptr<MeshEdge>> edges;
    for (MeshFace* face : recalculated)
        face->m_ForEachEdge([&edges](const std::shared_ptr<MeshEdge>& edge) {
            edges.push_back(edge);
            return true;
        });
    for (const auto& edge : edges)
        edge->m_ClearOutlinePoints();
    for (MeshFace* face : recalculated)
        CalculateFaceGeometry(*face, thicknesses);
    for (const auto& edge : edges)
        edge->m_CalculateOutline(thicknesses);
}

void Mesh::m_RemoveFace(MeshFace* face)
{
    if (!m_TakeOutFace(face))
        return;
    m_CalculateGeometry(m_GetThicknesses());
    m_CalculateOutlines();
}

bool Mesh::m_TakeOutFace(MeshFace* face)
{
    std::vector<MeshVertex*> noted;
    m_TakeOutFace(face, noted);
    // False also results for a null face or one without edges, since neither leaves a vertex
    // behind.
    return !noted.empty();
}

void Mesh::m_TakeOutFace(MeshFace* face, std::vector<MeshVertex*>& noted)
{
    m_NoteChanged();
    if (!face)
        return;
    // Hold the face while its edges go.
    std::shared_ptr<MeshFace> held;
    for (const auto& f : m_faces)
        if (f.get() == face)
            held = f;
    // The ring as the links give it, each edge once: links that disagree can
    // lead the walk back to an edge of the ring other than the first.
    std::vector<std::shared_ptr<MeshEdge>> ring;
    // The ring is copied before anything is taken out. The shared pointers keep its edges alive
    // after they leave the mesh's list, which holds them otherwise.
    for (const auto& edge : face->m_GetEdges())
        if (std::find(ring.begin(), ring.end(), edge) == ring.end())
            ring.push_back(edge);
    // For a rectangular room standing alone, each corner has just one starting edge, so all four
    // vertices go and nothing is noted. If a neighbour shares one wall, its own ring has an edge
    // starting at both corners of that wall, so these two vertices stay and are noted.
    for (const auto& edge : ring) {
        // A vertex goes only when no other listed edge starts at it; an edge
        // of the ring that the mesh does not list (or no longer lists) holds
        // no vertex for the others.
        if (MeshVertex* vertex = edge->m_start) {
            auto starting = m_GetEdgesStartingAtVertex(vertex);
            // The edge itself is still listed at this point, so it must be taken out of the count
            // for the test to see only the other edges.
            std::erase(starting, edge);
            if (starting.empty()) {
                std::erase_if(m_vertices, [&](const auto& v) { return v.get() == vertex; });
                if (m_searchIndex)
                    m_searchIndex->m_VertexRemoved(vertex);
            } else {
                // The vertex stays but may link to an edge that is about to go, so it is pointed
                // at the first starting edge of another face. If only edges of this face remain,
                // the link is left as it is.
                for (const auto& other : starting) {
                    auto otherFace = other->m_face.lock();
                    if (otherFace.get() == face)
                        continue;
                    vertex->m_edge = other;
                    break;
                }
                noted.push_back(vertex);
            }
        }
        if (auto opposite = edge->m_GetOpposite())
            opposite->m_opposite.reset();
        // Opposite links can be one-sided, so edges naming this one are looked for even when it
        // names none of them itself. This walks the whole edge list once for each edge of the
        // ring.
        for (const auto& other : m_edges)
            if (other->m_GetOpposite() == edge)
                other->m_opposite.reset();
        // The edge leaves the list within the loop, so that the vertex tests for the following
        // ring edges no longer count it.
        std::erase_if(m_edges, [&](const auto& e) { return e == edge; });
        if (m_searchIndex)
            m_searchIndex->m_EdgeRemoved(edge.get());
    }
    // For a listed face, held keeps the object alive past this line, so the pointer handed to the
    // index below still refers to a living face.
    std::erase_if(m_faces, [&](const auto& f) { return f.get() == face; });
    if (m_searchIndex)
        m_searchIndex->m_NoteFaceDue(face);
}

} // namespace Tarvex::mesh
