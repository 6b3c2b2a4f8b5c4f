#pragma once

// Meshes for tests, made from corner lists: each face's ring runs through its
// corners in order (counter-clockwise with y up, so the room lies to the left
// of every edge); corners within 0.001 of each other share one vertex, and
// edges that run between the same two vertices in opposite directions on two
// faces are linked as opposites. Also runs built over such meshes, and a
// floor heat-loss query over runs for model tests.

#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/HeatLossRuns.h"
#include "mesh/Mesh.h"
#include "model/FloorHeatLossQueries.h"
#include "model/HeatLossEdgeMap.h"

namespace tarvex_test {

class TestMeshBuilder {
public:
    explicit TestMeshBuilder(CFloor* floor = nullptr);

    // A face of the room through the corners; walls[i], when given, is
    // linked to the edge from corner i.
    std::shared_ptr<Tarvex::mesh::MeshFace> addFace(const std::vector<CRealPoint>& corners,
                                                    const std::shared_ptr<CRoom>& room = nullptr,
                                                    const std::vector<std::shared_ptr<CWall>>& walls = {});
    // Links the opposites and hands the mesh over.
    std::unique_ptr<Tarvex::mesh::Mesh> finish();

    Tarvex::mesh::Mesh& mesh() { return *m_mesh; }

private:
    Tarvex::mesh::MeshVertex* vertexAt(const CRealPoint& point);
    std::unique_ptr<Tarvex::mesh::Mesh> m_mesh;
};

// The rectangle's corners counter-clockwise from (left, bottom) with y up.
std::vector<CRealPoint> RectangleCorners(double left, double bottom, double width, double height);

// The edge of the mesh from one point to the other; empty when none.
std::shared_ptr<Tarvex::mesh::MeshEdge> FindEdge(const Tarvex::mesh::Mesh& mesh, const CRealPoint& from,
                                                 const CRealPoint& to);

// Straights of an outline loop for tests: one per straight run of the loop;
// the sections are the heat-loss sections of the run's first edge, the one at
// 0 beginning at that edge's inner start corner and the others that far
// along the edge's inner face from it; a run without sections has one of
// type 0.
std::vector<std::shared_ptr<Tarvex::mesh::HeatLossStraight>>
MakeTestStraights(const std::vector<std::shared_ptr<Tarvex::mesh::MeshEdge>>& loop);

// The runs of a mesh whose geometry and outlines are calculated: for every
// outline its outer loop, then its inner loops.
struct TestHeatLossRuns {
    std::vector<std::shared_ptr<Tarvex::mesh::HeatLossStraight>> straights;
    Tarvex::mesh::HeatLossRuns runs;
};
TestHeatLossRuns BuildTestHeatLossRuns(const Tarvex::mesh::Mesh& mesh, const HeatLossEdgeMap& edgeMap = {});

// The answer of the floor's heat-loss queries for the run of runs that
// covers the position along the wall.
Tarvex::HeatLossRunAt HeatLossRunAtOf(const Tarvex::mesh::HeatLossRuns& runs, const CWall& wall, int32_t position);

// Floor heat-loss queries over runs: lengths by type from each run's
// m_GetLength, the alternative-wall length of runs whose room is not in the
// roof, no bay lengths.
class TestFloorHeatLossQueries : public Tarvex::FloorHeatLossQueries {
public:
    explicit TestFloorHeatLossQueries(TestHeatLossRuns runs) : m_runs(std::move(runs)) { }

    const std::vector<std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo>>& m_GetRuns() const override
    {
        return m_runs.runs;
    }
    LengthsByType m_GetRunLengthsByHeatLossType() const override;
    double m_GetAlternativeWallLength() const override;
    BayLengthsByType m_GetBayLengthsByHeatLossType() const override { return {}; }
    // The mesh's own look-up over the runs.
    Tarvex::HeatLossRunAt m_FindHeatLossRunAt(const CWall& wall, int32_t position) const override;

private:
    TestHeatLossRuns m_runs;
};

} // namespace tarvex_test
