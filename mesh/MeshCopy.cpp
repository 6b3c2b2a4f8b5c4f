#include "mesh/MeshCopy.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "mesh/MeshGeometry.h"
#include "model/CRoom.h"

namespace Tarvex::mesh {

namespace {

uint32_t ToIndex(std::size_t index) { return static_cast<uint32_t>(index); }

// Positions in a list by object, the first where an object is listed twice
// (as Mesh::m_IndexOf... gives them); the list's size for an object not
// listed.
template <typename T> class PositionsIn {
public:
    explicit PositionsIn(const std::vector<std::shared_ptr<T>>& list) : m_size(list.size())
    {
        m_positions.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            m_positions.try_emplace(list[i].get(), i);
    }
    std::size_t operator()(const T* object) const
    {
        auto found = m_positions.find(object);
        return found == m_positions.end() ? m_size : found->second;
    }

private:
    std::unordered_map<const T*, std::size_t> m_positions;
    std::size_t m_size;
};

} // namespace

MeshCopy CopyMesh(const Mesh& source)
{
    MeshCopy result;
    auto copy = std::make_unique<Mesh>(source.m_floor);
    MeshIndexTables tables;
    const PositionsIn<MeshVertex> vertexIndex(source.m_vertices);
    const PositionsIn<MeshEdge> edgeIndex(source.m_edges);
    const PositionsIn<MeshFace> facePositions(source.m_faces);
    for (const auto& vertex : source.m_vertices)
        copy->m_vertices.push_back(MakeMeshVertex(vertex->m_point));
    const std::size_t edgeCount = source.m_edges.size();
    const std::size_t faceCount = source.m_faces.size();
    for (const auto& edge : source.m_edges) {
        const std::size_t start = vertexIndex(edge->m_start);
        if (start >= source.m_vertices.size())
            return MeshCopy{};
        auto made = std::make_shared<MeshEdge>(copy.get());
        made->m_start = copy->m_vertices[start].get();
        copy->m_vertices[start]->m_edge = made;
        made->m_innerOffset = edge->m_innerOffset;
        made->m_outerOffset = edge->m_outerOffset;
        made->m_wallSection = edge->m_wallSection;
        made->m_wall = edge->m_wall;
        made->m_curvePoints = edge->m_curvePoints;
        made->m_heatLossSections = edge->m_heatLossSections;
        copy->m_edges.push_back(made);
        tables.m_edgeStarts.push_back(ToIndex(start));
    }
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const auto& edge = source.m_edges[i];
        auto next = edge->m_GetNext();
        const std::size_t nextIndex = next ? edgeIndex(next.get()) : edgeCount;
        if (nextIndex >= edgeCount)
            return MeshCopy{};
        copy->m_edges[i]->m_next = copy->m_edges[nextIndex];
        tables.m_edgeNexts.push_back(ToIndex(nextIndex));
        auto opposite = edge->m_GetOpposite();
        const std::size_t oppositeIndex = opposite ? edgeIndex(opposite.get()) : edgeCount;
        if (oppositeIndex < edgeCount)
            copy->m_edges[i]->m_opposite = copy->m_edges[oppositeIndex];
        tables.m_edgeOpposites.push_back(ToIndex(oppositeIndex));
    }
    for (const auto& face : source.m_faces) {
        auto made = std::make_shared<MeshFace>(face->m_room.lock());
        copy->m_faces.push_back(made);
        auto first = face->m_edge.lock();
        const std::size_t firstIndex = first ? edgeIndex(first.get()) : edgeCount;
        if (firstIndex < edgeCount)
            made->m_edge = copy->m_edges[firstIndex];
        tables.m_faceEdges.push_back(ToIndex(firstIndex));
    }
    for (std::size_t i = 0; i < edgeCount; ++i) {
        auto face = source.m_edges[i]->m_GetFace();
        const std::size_t faceIndex = face ? facePositions(face.get()) : faceCount;
        if (faceIndex < faceCount)
            copy->m_edges[i]->m_face = copy->m_faces[faceIndex];
        tables.m_edgeFaces.push_back(ToIndex(faceIndex));
    }
    copy->m_CalculateOutlines();
    result.m_mesh = std::move(copy);
    result.m_tables = std::move(tables);
    return result;
}

MeshCopyWithEdgeMap CopyMeshFromTables(const Mesh& source, const MeshIndexTables& tables, bool withWallLinks)
{
    MeshCopyWithEdgeMap result;
    auto mesh = std::make_unique<Mesh>(source.m_floor);
    for (const auto& vertex : source.m_vertices)
        mesh->m_vertices.push_back(MakeMeshVertex(vertex->m_point));
    const std::size_t edgeCount = source.m_edges.size();
    const auto entry = [](const std::vector<uint32_t>& table, std::size_t i) -> std::size_t {
        return i < table.size() ? table[i] : SIZE_MAX;
    };
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const auto& from = source.m_edges[i];
        auto made = std::make_shared<MeshEdge>(mesh.get());
        const std::size_t start = entry(tables.m_edgeStarts, i);
        if (start < mesh->m_vertices.size()) {
            made->m_start = mesh->m_vertices[start].get();
            mesh->m_vertices[start]->m_edge = made;
        }
        made->m_heatLossSections = from->m_heatLossSections;
        // The offsets travel with the edge, so that custom wall thicknesses
        // hold in every copy.
        made->m_innerOffset = from->m_innerOffset;
        made->m_outerOffset = from->m_outerOffset;
        if (withWallLinks) {
            made->m_wallSection = from->m_wallSection;
            made->m_wall = from->m_wall;
        }
        mesh->m_edges.push_back(made);
        result.m_sourceEdges[HeatLossEdgeKey(made.get())] = from;
        result.m_madeEdges.push_back(made);
    }
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const std::size_t next = entry(tables.m_edgeNexts, i);
        if (next < edgeCount)
            mesh->m_edges[i]->m_next = mesh->m_edges[next];
        const std::size_t opposite = entry(tables.m_edgeOpposites, i);
        if (opposite < edgeCount)
            mesh->m_edges[i]->m_opposite = mesh->m_edges[opposite];
    }
    for (std::size_t i = 0; i < source.m_faces.size(); ++i) {
        auto made = std::make_shared<MeshFace>(source.m_faces[i]->m_room.lock());
        mesh->m_faces.push_back(made);
        const std::size_t first = entry(tables.m_faceEdges, i);
        if (first < edgeCount)
            made->m_edge = mesh->m_edges[first];
    }
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const std::size_t face = entry(tables.m_edgeFaces, i);
        if (face < mesh->m_faces.size())
            mesh->m_edges[i]->m_face = mesh->m_faces[face];
    }
    mesh->m_CalculateOutlines();
    mesh->m_RebuildSquareAreaGroupOutlines();
    result.m_mesh = std::move(mesh);
    return result;
}

std::unique_ptr<Mesh> CopyMeshPart(const Mesh& source, const MeshIndexTables& tables,
                                   const std::vector<uint32_t>& vertices, const std::vector<uint32_t>& edges,
                                   const std::vector<uint32_t>& faces)
{
    auto mesh = std::make_unique<Mesh>(source.m_floor);
    // Source position to copy position, for the listed objects only.
    std::unordered_map<uint32_t, std::size_t> vertexAt;
    std::unordered_map<uint32_t, std::size_t> edgeAt;
    std::unordered_map<uint32_t, std::size_t> faceAt;
    vertexAt.reserve(vertices.size());
    edgeAt.reserve(edges.size());
    faceAt.reserve(faces.size());
    const auto entry = [](const std::vector<uint32_t>& table, uint32_t i) -> uint32_t {
        return i < table.size() ? table[i] : UINT32_MAX;
    };
    for (const uint32_t v : vertices) {
        if (v >= source.m_vertices.size())
            continue;
        vertexAt.emplace(v, mesh->m_vertices.size());
        mesh->m_vertices.push_back(MakeMeshVertex(source.m_vertices[v]->m_point));
    }
    for (const uint32_t e : edges) {
        if (e >= source.m_edges.size())
            continue;
        const auto& from = source.m_edges[e];
        auto made = std::make_shared<MeshEdge>(mesh.get());
        if (const auto start = vertexAt.find(entry(tables.m_edgeStarts, e)); start != vertexAt.end()) {
            made->m_start = mesh->m_vertices[start->second].get();
            made->m_start->m_edge = made;
        }
        made->m_heatLossSections = from->m_heatLossSections;
        made->m_innerOffset = from->m_innerOffset;
        made->m_outerOffset = from->m_outerOffset;
        edgeAt.emplace(e, mesh->m_edges.size());
        mesh->m_edges.push_back(made);
    }
    for (const uint32_t f : faces) {
        if (f >= source.m_faces.size())
            continue;
        auto made = std::make_shared<MeshFace>(source.m_faces[f]->m_room.lock());
        if (const auto first = edgeAt.find(entry(tables.m_faceEdges, f)); first != edgeAt.end())
            made->m_edge = mesh->m_edges[first->second];
        faceAt.emplace(f, mesh->m_faces.size());
        mesh->m_faces.push_back(made);
    }
    for (const auto& [e, at] : edgeAt) {
        MeshEdge& made = *mesh->m_edges[at];
        if (const auto next = edgeAt.find(entry(tables.m_edgeNexts, e)); next != edgeAt.end())
            made.m_next = mesh->m_edges[next->second];
        if (const auto opposite = edgeAt.find(entry(tables.m_edgeOpposites, e)); opposite != edgeAt.end())
            made.m_opposite = mesh->m_edges[opposite->second];
        if (const auto face = faceAt.find(entry(tables.m_edgeFaces, e)); face != faceAt.end())
            made.m_face = mesh->m_faces[face->second];
    }
    mesh->m_CalculateOutlines();
    return mesh;
}

std::unique_ptr<Mesh> CopyMeshWithoutFacesAtEdge(const MeshEdge& edge, const Mesh& copy, const MeshIndexTables& tables)
{
    MeshCopyWithEdgeMap made = CopyMeshFromTables(copy, tables, false);
    auto& mesh = made.m_mesh;
    const CRealPoint start = edge.m_GetStartPoint();
    const CRealPoint middle = start + (edge.m_GetEndPoint() - start) * 0.5;
    const auto found = mesh->m_FindEdgesNearPoint(middle, 0.1, 0.0);
    if (found.empty() || found.size() > 2)
        return std::make_unique<Mesh>(copy.m_floor);
    if (edge.m_GetOpposite()) {
        std::vector<std::weak_ptr<MeshFace>> faces;
        for (const auto& e : found)
            faces.push_back(e->m_face);
        for (const auto& face : faces)
            if (auto locked = face.lock())
                mesh->m_RemoveFace(locked.get());
    } else {
        const CRealPoint firstStart = found.front()->m_GetStartPoint();
        const bool first = std::fabs(firstStart.m_x - start.m_x) < kMeshEpsilon
            && std::fabs(firstStart.m_y - start.m_y) < kMeshEpsilon;
        auto face = (first ? found.front() : found.back())->m_GetFace();
        if (face)
            mesh->m_RemoveFace(face.get());
    }
    mesh->m_CalculateOutlines();
    mesh->m_RebuildSquareAreaGroupOutlines();
    return std::move(mesh);
}

MeshCopyWithEdgeMap BuildHeatLossMeshCopy(const Mesh& floorMesh, const MeshIndexTables& tables)
{
    MeshCopyWithEdgeMap result = CopyMeshFromTables(floorMesh, tables, true);
    Mesh& mesh = *result.m_mesh;
    std::vector<std::weak_ptr<MeshFace>> excluded;
    for (const auto& face : mesh.m_faces) {
        auto room = face->m_room.lock();
        if (room && room->m_IsExcluded())
            excluded.push_back(face);
    }
    // The geometry is calculated whole below, so the faces go without a
    // recalculation each.
    for (const auto& face : excluded)
        if (auto locked = face.lock())
            mesh.m_TakeOutFace(locked.get());
    mesh.m_CalculateGeometry(mesh.m_GetThicknesses());
    mesh.m_CalculateOutlines();
    mesh.m_RebuildSquareAreaGroupOutlines();
    return result;
}

MeshCopyWithEdgeMap BuildFloorHeatLossMesh(const Mesh& floorMesh)
{
    MeshCopy tables = CopyMesh(floorMesh);
    if (!tables.m_mesh)
        return MeshCopyWithEdgeMap{};
    tables.m_mesh.reset();
    return BuildHeatLossMeshCopy(floorMesh, tables.m_tables);
}

namespace {

// How far (plan units) a rebuilt edge may lie off a previous edge's line and
// still count as lying along it.
constexpr double s_alongTolerance = 1.0;

// A heat-loss start moved by the offset and rounded, within the 32-bit range.
int32_t ShiftedStart(int32_t start, double offset)
{
    const double moved = std::round(static_cast<double>(start) + offset);
    return static_cast<int32_t>(std::clamp(moved, -2147483648.0, 2147483647.0));
}

std::shared_ptr<CRoom> RoomOfEdge(const MeshEdge& edge)
{
    const std::shared_ptr<MeshFace> face = edge.m_GetFace();
    return face ? face->m_room.lock() : nullptr;
}

// Where the point lies measured along the edge from its start, and how far
// off the edge's line.
std::pair<double, double> AlongAndAcross(const MeshEdge& edge, const CRealPoint& point)
{
    const CRealPoint vector = edge.m_GetVector();
    const double length = vector.m_Length();
    if (length <= 0.0)
        return {0.0, 0.0};
    const CRealPoint d = point - edge.m_GetStartPoint();
    return {(d.m_x * vector.m_x + d.m_y * vector.m_y) / length,
            std::fabs(d.m_x * vector.m_y - d.m_y * vector.m_x) / length};
}

// The edge lies within the other: the same room's, the same way, both its
// ends on the other's stretch.
bool LiesWithin(const MeshEdge& inner, const MeshEdge& outer)
{
    const std::shared_ptr<CRoom> room = RoomOfEdge(inner);
    const CRealPoint vector = inner.m_GetVector();
    const CRealPoint outerVector = outer.m_GetVector();
    const double outerLength = outerVector.m_Length();
    if (!room || room != RoomOfEdge(outer) || vector.m_Length() <= s_alongTolerance || outerLength <= s_alongTolerance
        || vector.m_x * outerVector.m_x + vector.m_y * outerVector.m_y <= 0.0)
        return false;
    for (const CRealPoint& end : {inner.m_GetStartPoint(), inner.m_GetEndPoint()}) {
        const auto [along, across] = AlongAndAcross(outer, end);
        if (across > s_alongTolerance || along < -s_alongTolerance || along > outerLength + s_alongTolerance)
            return false;
    }
    return true;
}

// The sections of the previous edges of the same room that the rebuilt edge
// lies along, each cut to the stretch the two edges share and measured from
// the rebuilt edge's start.
std::vector<MeshEdgeHeatLossSection> SectionsAlong(const MeshEdge& target, const std::vector<const MeshEdge*>& sources)
{
    std::vector<MeshEdgeHeatLossSection> sections;
    const std::shared_ptr<CRoom> room = RoomOfEdge(target);
    const CRealPoint start = target.m_GetStartPoint();
    const CRealPoint vector = target.m_GetVector();
    const double length = vector.m_Length();
    if (!room || length <= s_alongTolerance)
        return sections;
    for (const MeshEdge* source : sources) {
        if (RoomOfEdge(*source) != room)
            continue;
        const CRealPoint sourceStart = source->m_GetStartPoint();
        const CRealPoint sourceVector = source->m_GetVector();
        const double sourceLength = sourceVector.m_Length();
        if (sourceLength <= s_alongTolerance)
            continue;
        const CRealPoint unit = sourceVector * (1.0 / sourceLength);
        // Same direction, and both ends of the target on the source's line.
        if (vector.m_x * unit.m_x + vector.m_y * unit.m_y <= 0.0)
            continue;
        const auto across = [&](const CRealPoint& p) {
            const CRealPoint d = p - sourceStart;
            return std::fabs(d.m_x * unit.m_y - d.m_y * unit.m_x);
        };
        const auto along = [&](const CRealPoint& p) {
            const CRealPoint d = p - sourceStart;
            return d.m_x * unit.m_x + d.m_y * unit.m_y;
        };
        const CRealPoint end = target.m_GetEndPoint();
        if (across(start) > s_alongTolerance || across(end) > s_alongTolerance)
            continue;
        // The shared stretch in the source's measure.
        const double offset = along(start);
        const double from = std::max(0.0, offset);
        const double to = std::min(sourceLength, along(end));
        if (to - from <= s_alongTolerance)
            continue;
        // The section in force where the stretch begins goes on from there.
        const MeshEdgeHeatLossSection* through = nullptr;
        for (const MeshEdgeHeatLossSection& section : source->m_heatLossSections) {
            const double at = static_cast<double>(section.m_start);
            if (at <= from)
                through = &section;
            else if (at < to) {
                if (through != nullptr) {
                    MeshEdgeHeatLossSection first = *through;
                    first.m_start = ShiftedStart(0, from - offset);
                    sections.push_back(first);
                    through = nullptr;
                }
                MeshEdgeHeatLossSection moved = section;
                moved.m_start = ShiftedStart(section.m_start, -offset);
                sections.push_back(moved);
            }
        }
        if (through != nullptr) {
            MeshEdgeHeatLossSection first = *through;
            first.m_start = ShiftedStart(0, from - offset);
            sections.push_back(first);
        }
    }
    std::stable_sort(
        sections.begin(), sections.end(),
        [](const MeshEdgeHeatLossSection& a, const MeshEdgeHeatLossSection& b) { return a.m_start < b.m_start; });
    return sections;
}

// The rebuilt mesh's vertex where the end of a side that a previous edge
// began stood (see MeshEdge::m_heatLossSideEnd); empty when there is none.
std::weak_ptr<MeshVertex> SideEndIn(const Mesh& rebuilt, const MeshEdge& previous)
{
    const std::shared_ptr<MeshVertex> end = previous.m_heatLossSideEnd.lock();
    MeshVertex* found = end ? rebuilt.m_FindVertexNear(end->m_point, s_alongTolerance) : nullptr;
    if (!found)
        return {};
    return std::static_pointer_cast<MeshVertex>(found->weak_from_this().lock());
}

bool StartsAtSamePoint(const MeshEdge& a, const MeshEdge& b)
{
    return (a.m_GetStartPoint() - b.m_GetStartPoint()).m_Length() <= s_alongTolerance;
}

// The rebuilt edges that took over previous edges starting where they
// started, by previous edge.
using TakenOver = std::unordered_map<const MeshEdge*, std::shared_ptr<MeshEdge>>;

// The side a previous edge began is begun by the rebuilt edge that starts
// where it started.
void TakeSideEnd(const std::shared_ptr<MeshEdge>& target, const Mesh& rebuilt,
                 const std::vector<const MeshEdge*>& sources, TakenOver& takenOver)
{
    for (const MeshEdge* source : sources)
        if (StartsAtSamePoint(*source, *target)) {
            target->m_heatLossSideEnd = SideEndIn(rebuilt, *source);
            takenOver.try_emplace(source, target);
        }
}

// A rebuilt edge that took over a previous edge lying inside a side lies
// inside the side of the rebuilt edge that took over the side's first edge,
// at the same place (see MeshEdge::m_heatLossSideStart): both edges start
// where they started.
void TakeSideStarts(const Mesh& previous, const TakenOver& takenOver)
{
    for (const auto& edge : previous.m_edges) {
        const auto start = edge->m_heatLossSideStart.lock();
        const auto target = start ? takenOver.find(edge.get()) : takenOver.end();
        const auto side = start ? takenOver.find(start.get()) : takenOver.end();
        if (target == takenOver.end() || side == takenOver.end() || target->second == side->second)
            continue;
        if (!side->second->m_heatLossSideStart.expired() || side->second->m_heatLossSideEnd.expired())
            continue;
        target->second->m_heatLossSideStart = side->second;
        target->second->m_heatLossSideOffset = edge->m_heatLossSideOffset;
    }
}

} // namespace

void CopyHeatLossSections(const Mesh& previous, Mesh& rebuilt)
{
    // The first edge of the rebuilt list on each wall section, as a search of
    // the list from its start finds it, looked up once per edge instead of a
    // walk over the whole list.
    std::unordered_map<const CWallSection*, std::shared_ptr<MeshEdge>> firstEdgeOf;
    firstEdgeOf.reserve(rebuilt.m_edges.size());
    for (const auto& edge : rebuilt.m_edges)
        if (auto section = edge->m_wallSection.lock())
            firstEdgeOf.try_emplace(section.get(), edge);
    std::unordered_set<const MeshEdge*> given;
    std::vector<const MeshEdge*> unmatched;
    TakenOver takenOver;
    for (const auto& edge : previous.m_edges) {
        auto section = edge->m_wallSection.lock();
        const auto found = section ? firstEdgeOf.find(section.get()) : firstEdgeOf.end();
        const auto target = found == firstEdgeOf.end() ? nullptr : found->second;
        if (target && target != edge) {
            target->m_heatLossSections = edge->m_heatLossSections;
            target->m_heatLossSideEnd = SideEndIn(rebuilt, *edge);
            if (StartsAtSamePoint(*edge, *target))
                takenOver.try_emplace(edge.get(), target);
            given.insert(target.get());
        } else if (!target && !edge->m_heatLossSections.empty()) {
            unmatched.push_back(edge.get());
        }
    }
    // An edge whose wall section went (the walls' sections are made again
    // when a room is added beside them) hands its sections on by place: to
    // the rebuilt edges of its room that lie along it, each taking the part
    // it covers.
    // Only where the stretch stayed as it was: the edge was split into
    // pieces that together are as long as it, or edges were joined into one
    // as long as they together were. A wall that moved or changed its length
    // starts without sections.
    if (unmatched.empty()) {
        TakeSideStarts(previous, takenOver);
        return;
    }
    const auto sameLength = [](double a, double b, std::size_t pieces) {
        return std::fabs(a - b) <= s_alongTolerance * static_cast<double>(pieces + 1);
    };
    for (const auto& edge : rebuilt.m_edges) {
        if (given.count(edge.get()) || !edge->m_heatLossSections.empty())
            continue;
        std::vector<const MeshEdge*> containing;
        std::vector<const MeshEdge*> contained;
        for (const MeshEdge* source : unmatched) {
            if (LiesWithin(*edge, *source))
                containing.push_back(source);
            else if (LiesWithin(*source, *edge))
                contained.push_back(source);
        }
        if (containing.size() == 1) {
            // A piece of a split edge: the pieces along the edge fill it.
            const MeshEdge& whole = *containing.front();
            double pieces = 0.0;
            std::size_t count = 0;
            for (const auto& piece : rebuilt.m_edges)
                if (LiesWithin(*piece, whole)) {
                    pieces += piece->m_GetLength();
                    ++count;
                }
            if (sameLength(pieces, whole.m_GetLength(), count)) {
                edge->m_heatLossSections = SectionsAlong(*edge, containing);
                TakeSideEnd(edge, rebuilt, containing, takenOver);
            }
        } else if (containing.empty() && !contained.empty()) {
            // Joined edges: they fill the joined one.
            double joined = 0.0;
            for (const MeshEdge* source : contained)
                joined += source->m_GetLength();
            if (sameLength(joined, edge->m_GetLength(), contained.size())) {
                edge->m_heatLossSections = SectionsAlong(*edge, contained);
                TakeSideEnd(edge, rebuilt, contained, takenOver);
            }
        }
    }
    TakeSideStarts(previous, takenOver);
}

} // namespace Tarvex::mesh
