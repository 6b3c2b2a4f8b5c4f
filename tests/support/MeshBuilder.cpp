/*
 * Builds small meshes by hand and derives heat-loss runs from them. addFace appends a face with
 * its ring of edges, and finish then pairs the edges of neighbouring faces, which works only
 * because vertexAt gave them the same vertex objects. Once the mesh's outlines are calculated,
 * BuildTestHeatLossRuns passes each outline loop through MakeTestStraights, and
 * TestFloorHeatLossQueries answers from the resulting runs without going back to the mesh.
 */
#include "tests/support/MeshBuilder.h"

#include <cmath>

#include "core/RealGeometry.h"
#include "mesh/EdgeRuns.h"
#include "mesh/HeatLossRuns.h"
#include "mesh/MeshGeometry.h"
#include "model/CRoom.h"

using namespace Tarvex::mesh;

namespace tarvex_test {

TestMeshBuilder::TestMeshBuilder(CFloor* floor) : m_mesh(std::make_unique<Mesh>(floor)) { }

MeshVertex* TestMeshBuilder::vertexAt(const CRealPoint& point)
{
    // The tolerance applies to x and y separately, and the first vertex in list order that fits is
    // taken. The caller gets a plain pointer to a vertex the mesh keeps.
    for (const auto& vertex : m_mesh->m_vertices)
        if (std::fabs(vertex->m_point.m_x - point.m_x) < kMeshEpsilon
            && std::fabs(vertex->m_point.m_y - point.m_y) < kMeshEpsilon)
            return vertex.get();
    return m_mesh->m_AddVertex(point).get();
}

std::shared_ptr<MeshFace> TestMeshBuilder::addFace(const std::vector<CRealPoint>& corners,
                                                   const std::shared_ptr<CRoom>& room,
                                                   const std::vector<std::shared_ptr<CWall>>& walls)
{
    auto face = std::make_shared<MeshFace>(room);
    m_mesh->m_faces.push_back(face);
    std::vector<std::shared_ptr<MeshEdge>> ring;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        auto edge = std::make_shared<MeshEdge>(m_mesh.get());
        edge->m_start = vertexAt(corners[i]);
        edge->m_face = face;
        if (i < walls.size())
            edge->m_wall = walls[i];
        // A later edge starting at the same vertex overwrites this link, so a shared vertex ends
        // up naming the edge added last.
        for (const auto& vertex : m_mesh->m_vertices)
            if (vertex.get() == edge->m_start)
                vertex->m_edge = edge;
        m_mesh->m_edges.push_back(edge);
        ring.push_back(edge);
    }
    // The links wait until the whole ring exists, because the last edge must point back to the
    // first: with 4 corners, edge 3 gets edge (3 + 1) % 4 = 0. Without corners the face stays in
    // the mesh with no first edge.
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i]->m_next = ring[(i + 1) % ring.size()];
    if (!ring.empty())
        face->m_edge = ring.front();
    return face;
}

std::unique_ptr<Mesh> TestMeshBuilder::finish()
{
    // Vertices are compared by address, not by coordinates. The first match in list order wins, so
    // links need not be mutual: if two faces both have an edge from A to B and a third has B to A,
    // both point to the third, which points back only to the first of them.
    for (const auto& edge : m_mesh->m_edges)
        for (const auto& other : m_mesh->m_edges)
            if (other->m_start == edge->m_GetEndVertex() && other->m_GetEndVertex() == edge->m_start
                && other->m_GetFace() != edge->m_GetFace()) {
                edge->m_opposite = other;
                break;
            }
    // This leaves the builder without a mesh, so finish must be the last call on it.
    return std::move(m_mesh);
}

std::vector<CRealPoint> RectangleCorners(double left, double bottom, double width, double height)
{
    return {CRealPoint(left, bottom), CRealPoint(left + width, bottom), CRealPoint(left + width, bottom + height),
            CRealPoint(left, bottom + height)};
}

// Direction counts: swapping the two points asks for the edge on the other side, which is a
// different object or none at all.
std::shared_ptr<MeshEdge> FindEdge(const Mesh& mesh, const CRealPoint& from, const CRealPoint& to)
{
    for (const auto& edge : mesh.m_edges) {
        if (!edge->m_GetNext())
            continue;
        const CRealPoint s = edge->m_GetStartPoint();
        const CRealPoint e = edge->m_GetEndPoint();
        if (std::fabs(s.m_x - from.m_x) < kMeshEpsilon && std::fabs(s.m_y - from.m_y) < kMeshEpsilon
            && std::fabs(e.m_x - to.m_x) < kMeshEpsilon && std::fabs(e.m_y - to.m_y) < kMeshEpsilon)
            return edge;
    }
    return nullptr;
}

std::vector<std::shared_ptr<HeatLossStraight>> MakeTestStraights(const std::vector<std::shared_ptr<MeshEdge>>& loop)
{
    std::vector<std::shared_ptr<HeatLossStraight>> straights;
    for (const auto& run : SplitOutlineIntoStraightRuns(loop)) {
        auto straight = std::make_shared<HeatLossStraight>();
        straight->m_edges = run;
        auto first = run.front().lock();
        const CRealPoint corner
            = first->m_outlinePoints.size() >= 2 ? first->m_outlinePoints[1] : first->m_GetStartPoint();
        CRealPoint direction = first->m_GetVector();
        for (const auto& section : first->m_heatLossSections) {
            // The edge's vector is cut to the section's distance and added to the corner: from
            // corner (100, 100) along (5000, 0), a section at 2000 begins at (2100, 100).
            CRealPoint along = direction;
            SetRealVectorLength(along, section.m_start);
            straight->m_sections.push_back({section.m_start, section.m_heatLossType,
                                            section.m_start == 0 ? corner : corner + along, section.m_wallHeight});
        }
        if (straight->m_sections.empty())
            straight->m_sections.push_back({0, 0, corner, 0});
        straights.push_back(straight);
    }
    return straights;
}

TestHeatLossRuns BuildTestHeatLossRuns(const Mesh& mesh, const HeatLossEdgeMap& edgeMap)
{
    TestHeatLossRuns result;
    // Each loop gets its own call of BuildHeatLossInfos, so straights of different loops are never
    // handed over together; the results are only appended afterwards.
    auto add = [&](const std::vector<std::shared_ptr<MeshEdge>>& loop) {
        auto straights = MakeTestStraights(loop);
        auto runs = BuildHeatLossInfos(straights, edgeMap);
        result.straights.insert(result.straights.end(), straights.begin(), straights.end());
        result.runs.insert(result.runs.end(), runs.begin(), runs.end());
    };
    for (const auto& outline : mesh.m_outlines) {
        add(outline.m_GetOuterLoopEdges());
        for (const auto& loop : outline.m_holeEdgeLoops)
            add(loop);
    }
    return result;
}

Tarvex::FloorHeatLossQueries::LengthsByType TestFloorHeatLossQueries::m_GetRunLengthsByHeatLossType() const
{
    LengthsByType lengths{};
    // The type is used as an array index, so a run whose type is negative or too large is left out
    // of the sums.
    for (const auto& run : m_runs.runs)
        if (run->m_heatLossType >= 0 && run->m_heatLossType < s_heatLossTypeCount)
            lengths[static_cast<std::size_t>(run->m_heatLossType)] += run->m_GetLength();
    return lengths;
}

double TestFloorHeatLossQueries::m_GetAlternativeWallLength() const
{
    double length = 0.0;
    for (const auto& run : m_runs.runs) {
        if (run->m_heatLossType != 2)
            continue;
        // A run that reaches no room still counts; only a room marked as in the roof takes its run
        // out.
        auto room = run->m_GetRoom();
        if (!room || room->m_isRoomInRoof == 0)
            length += run->m_GetLength();
    }
    return length;
}

Tarvex::HeatLossRunAt HeatLossRunAtOf(const Tarvex::mesh::HeatLossRuns& runs, const CWall& wall, int32_t position)
{
    const Tarvex::mesh::MeshHeatLossInfo run = Tarvex::mesh::FindHeatLossRunAt(runs, wall, position);
    Tarvex::HeatLossRunAt answer;
    // The look-up answers a record without points when no run covers the
    // position.
    answer.found = !run.m_points.empty();
    answer.reachesRoom = answer.found && run.m_GetRoom() != nullptr;
    // With no run the type is -1 instead of the record's own value, so that the answer cannot be
    // mistaken for a run of type 0.
    answer.heatLossType = answer.found ? run.m_heatLossType : -1;
    return answer;
}

Tarvex::HeatLossRunAt TestFloorHeatLossQueries::m_FindHeatLossRunAt(const CWall& wall, int32_t position) const
{
    return HeatLossRunAtOf(m_runs.runs, wall, position);
}

} // namespace tarvex_test
