#pragma once

// Straight runs of edges: along a face ring and along an outline loop.

#include <cstdint>
#include <memory>
#include <vector>

#include "mesh/Mesh.h"

namespace Tarvex::mesh {

using EdgeRun = std::vector<std::weak_ptr<MeshEdge>>;

// The edge, then each following edge while its direction agrees within one
// degree with the edge before it; stops on coming back to the first edge.
EdgeRun CollectStraightRunFrom(const std::shared_ptr<MeshEdge>& edge);
// The run through the edge, starting where the side begins.
EdgeRun CollectStraightRunContaining(const std::shared_ptr<MeshEdge>& edge);
// Index of the first group holding the object; 0 when none does.
std::size_t FindGroupContaining(const std::vector<EdgeRun>& groups, const MeshEdge* object);

// Index of the first edge of the loop whose direction differs from the edge
// before it; -1 when there is none.
int FindFirstCornerOfOutline(const std::vector<std::shared_ptr<MeshEdge>>& edges);
// From the index, the edges that go the way of the first one and belong to
// rooms of the same extension and roof kind; empty when a wall is gone or the
// whole loop would be taken.
EdgeRun CollectStraightRunOfOutline(const std::vector<std::shared_ptr<MeshEdge>>& edges, int start);
// The loop cut into straight runs from its first corner; empty when it cannot
// be cut completely.
std::vector<EdgeRun> SplitOutlineIntoStraightRuns(const std::vector<std::shared_ptr<MeshEdge>>& edges);

// Intersections of each edge's offset line with the next one's.
std::vector<CRealPoint> GetInnerCornersOfEdgeLoop(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                  StandardThicknesses thicknesses);
// A copy of the mesh without the faces of rooms outside the group.
std::unique_ptr<Mesh> CopyMeshForSquareAreaGroup(const Mesh& mesh, int32_t group);

} // namespace Tarvex::mesh

namespace Tarvex::mesh {

// A room's extension number as heat-loss runs count it: its "extension" when
// its first named area has a room type, else 4 (not applicable).
int32_t RunExtensionOfRoom(const CRoom& room);

} // namespace Tarvex::mesh
