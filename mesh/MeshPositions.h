#pragma once

// The positions of a mesh's vertices, edges and faces in its lists, and of
// its faces' rooms in the floor's room list, looked up in constant time: the
// mesh's JSON names every link by position, and a search of the lists for
// each link would make writing a floor quadratic in its size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace Tarvex::mesh {

class Mesh;
class MeshEdge;
class MeshFace;
class MeshVertex;

class MeshPositions {
public:
    explicit MeshPositions(const Mesh& mesh);

    // The position in its list; the list's size for an object not in it
    // (or none), as the JSON writes a missing link.
    std::size_t m_Vertex(const MeshVertex* vertex) const { return Find(m_vertices, vertex, m_vertexCount); }
    std::size_t m_Edge(const MeshEdge* edge) const { return Find(m_edges, edge, m_edgeCount); }
    std::size_t m_Face(const MeshFace* face) const { return Find(m_faces, face, m_faceCount); }
    // The position in the floor's room list of the first room holding the
    // id of the face's room; -1 without a room or a floor.
    int64_t m_RoomOf(const MeshFace& face) const;

private:
    static std::size_t Find(const std::unordered_map<const void*, std::size_t>& positions, const void* object,
                            std::size_t count)
    {
        const auto found = positions.find(object);
        return found == positions.end() ? count : found->second;
    }

    std::unordered_map<const void*, std::size_t> m_vertices;
    std::unordered_map<const void*, std::size_t> m_edges;
    std::unordered_map<const void*, std::size_t> m_faces;
    std::unordered_map<int32_t, int64_t> m_roomsById;
    std::size_t m_vertexCount = 0;
    std::size_t m_edgeCount = 0;
    std::size_t m_faceCount = 0;
};

// The mesh's "vertices" text: for each vertex its corner and the position of
// its edge, "x,y,edge", separated by spaces.
std::string WriteMeshVertexText(const Mesh& mesh, const MeshPositions& positions);

} // namespace Tarvex::mesh
