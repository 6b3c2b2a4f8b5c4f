#pragma once

// Mesh edges tied to the walls and wall sections of their faces' rooms: each
// edge knows the wall along it and the section it stands for, each wall has
// one section per edge along it, sections between two rooms name the wall on
// their other side, and edge offsets follow the sections' custom thickness.
// After the vertices moved, the walls and sections are moved onto the inner
// corners of their edges.

#include <memory>
#include <vector>

#include "core/CMPoint.h"
#include "core/CRealPoint.h"
#include "mesh/Mesh.h"

namespace Tarvex::mesh {

// The plan point nearest to the mesh point, halves rounded away from zero.
CMPoint RoundToPlanPoint(const CRealPoint& point);

// For every straight run of the edges' faces whose first edge has a wall:
// the wall gets one section per edge of the run (section objects kept in
// place), spanning the edge's ends, and each edge takes the wall and its
// section.
void MatchWallSectionsToEdgeRuns(const std::vector<std::shared_ptr<MeshEdge>>& edges);

// Links the edge to a wall of the face's room hit at the probe point (or
// the best wall found for the edge) and the section there; true when
// attached.
bool AttachEdgeToRoomWall(MeshFace& face, MeshEdge& edge, const CRealPoint& probe, StandardThicknesses thicknesses);

// The room's wall that the edge's midpoint projects onto, pointing the
// edge's way within one degree, nearest to the midpoint; empty when none.
std::shared_ptr<CWall> FindWallForEdge(const CRoom& room, const MeshEdge& edge);

// The walls of the face's room that no edge of the list links to, in wall
// order.
std::vector<std::shared_ptr<CWall>> GetRoomWallsWithoutEdge(const MeshFace& face,
                                                            const std::vector<std::shared_ptr<MeshEdge>>& edges);

// Each section of the edges names the wall across (the wall of the opposite
// edge's section), and the section across names it back.
void LinkEdgesToWallSections(const std::vector<std::shared_ptr<MeshEdge>>& edges);

// Moves each wall's start and its sections' spans onto the inner corners of
// the edges (geometry must be calculated). Returns the curved walls whose
// start moved and the curved previous walls of moved walls, each once.
std::vector<std::shared_ptr<CWall>> UpdateWallAndSectionLocations(const std::vector<std::shared_ptr<MeshEdge>>& edges);

} // namespace Tarvex::mesh
