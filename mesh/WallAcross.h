#pragma once

// Joining a dragged corner into the wall across: a corner slid along its own
// wall past that wall's far end, onto the line of a shared wall that meets
// there, leaves the room's outline at a new vertex on that shared wall.

#include <memory>
#include <vector>

#include "core/CRealPoint.h"

namespace Tarvex::mesh {

class Mesh;
class MeshEdge;
class MeshFace;
class MeshVertex;

// The face across the edge when that face lies at the vertex: the edge has a
// live opposite, its own face is not one of the faces at the vertex and the
// opposite's face is. Null otherwise.
MeshFace* FindFaceOfVertexAcrossEdge(const Mesh& mesh, const MeshVertex& vertex, const MeshEdge& edge);

// The edge slid along (ending at the vertex) goes; the reached edge's
// opposite is split at the position; the piece after the split becomes the
// reached edge's opposite and the first piece loses its opposite; the edge
// leaving the vertex starts at the split's vertex and the vertex leaves the
// mesh. Answers the split's vertex twice and the end vertex of the new
// piece; empty, with nothing changed, when the edges do not stand so: the
// slid edge must run into the leaving edge at the vertex, the reached edge
// must have an opposite, and the position must not lie on the vertex
// itself.
std::vector<MeshVertex*> InsertVertexIntoWallAcross(const std::shared_ptr<MeshEdge>& slid,
                                                    const std::shared_ptr<MeshEdge>& reached,
                                                    const std::shared_ptr<MeshEdge>& leaving, MeshVertex& vertex,
                                                    const CRealPoint& position);

} // namespace Tarvex::mesh
