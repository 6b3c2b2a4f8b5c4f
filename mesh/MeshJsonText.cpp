// The mesh's "mesh" object written straight into the plan's text: the same
// bytes as dumping Mesh::m_WriteJson(), whose form this follows key for key
// (the library writes an object's keys in byte order).

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "core/NumberFormat.h"
#include "mesh/Mesh.h"
#include "mesh/MeshPositions.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "model/json/JsonTextWriter.h"

namespace Tarvex::mesh {

// Turns the links between a mesh's objects into list positions and writes the mesh out with them.
// The constructor walks the vertices, edges and faces once and maps each object's address to its
// index, and the floor's rooms by id; the writers then look positions up instead of searching the
// lists for every link. The maps are a snapshot, so the mesh's lists must stay unchanged while a
// MeshPositions is in use. m_WriteJsonText builds one for the whole call and shares it with
// WriteMeshVertexText.
MeshPositions::MeshPositions(const Mesh& mesh)
    : m_vertexCount(mesh.m_vertices.size()), m_edgeCount(mesh.m_edges.size()), m_faceCount(mesh.m_faces.size())
{
    // emplace keeps the first position of an object listed twice, as a
    // search from the front finds it.
    m_vertices.reserve(m_vertexCount);
    for (std::size_t i = 0; i < m_vertexCount; ++i)
        m_vertices.emplace(mesh.m_vertices[i].get(), i);
    m_edges.reserve(m_edgeCount);
    for (std::size_t i = 0; i < m_edgeCount; ++i)
        m_edges.emplace(mesh.m_edges[i].get(), i);
    m_faces.reserve(m_faceCount);
    for (std::size_t i = 0; i < m_faceCount; ++i)
        m_faces.emplace(mesh.m_faces[i].get(), i);
    // Without a floor the room map stays empty, and m_RoomOf gives -1 for every face.
    if (mesh.m_floor)
        for (std::size_t i = 0; i < mesh.m_floor->m_rooms.size(); ++i)
            m_roomsById.emplace(mesh.m_floor->m_rooms[i]->m_id, static_cast<int64_t>(i));
}

// Matches the room by its id, not its address. A face whose room is gone or not on this floor gets
// -1, which m_ReadJson takes as no room.
int64_t MeshPositions::m_RoomOf(const MeshFace& face) const
{
    const auto room = face.m_room.lock();
    if (!room)
        return -1;
    const auto found = m_roomsById.find(room->m_id);
    return found == m_roomsById.end() ? -1 : found->second;
}

namespace {

// The shortest text that reads back to the same double, independent of the
// locale.
template <typename Number> void AppendNumber(std::string& text, Number value)
{
    // The shortest form of a double needs at most 24 characters and a 64-bit integer 20, so the
    // conversion cannot run out of space.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

} // namespace

// A vertex at (0, 2.5) whose edge is at position 3 becomes "0,2.5,3". A mesh without vertices
// gives an empty text, on which m_ReadJson returns before it clears its lists.
std::string WriteMeshVertexText(const Mesh& mesh, const MeshPositions& positions)
{
    std::string vertices;
    for (std::size_t i = 0; i < mesh.m_vertices.size(); ++i) {
        const MeshVertex& vertex = *mesh.m_vertices[i];
        if (i > 0)
            vertices += ' ';
        AppendNumber(vertices, vertex.m_point.m_x);
        vertices += ',';
        AppendNumber(vertices, vertex.m_point.m_y);
        vertices += ',';
        const auto edge = vertex.m_edge.lock();
        AppendNumber(vertices, edge ? positions.m_Edge(edge.get()) : mesh.m_edges.size());
    }
    return vertices;
}

// Keys go out in the order of the calls and nothing sorts them later: a new key needs its sorted
// place here as well as an entry in m_WriteJson.
void Mesh::m_WriteJsonText(std::string& out) const
{
    const MeshPositions positions(*this);
    plan_json::JsonTextWriter w(out);
    w.m_Open('{');

    w.m_Key("edges");
    w.m_Open('[');
    for (const auto& edge : m_edges) {
        w.m_Element();
        w.m_Open('{');
        w.m_Member("ext", edge->m_outerOffset);
        const auto face = edge->m_GetFace();
        w.m_Member("face", face ? positions.m_Face(face.get()) : m_faces.size());
        if (!edge->m_heatLossSections.empty()) {
            w.m_Key("hli");
            w.m_Open('[');
            for (const MeshEdgeHeatLossSection& section : edge->m_heatLossSections) {
                w.m_Element();
                w.m_Open('{');
                w.m_Member("hasUserSetSize", section.m_hasUserSetSize);
                w.m_Member("heatLossType", section.m_heatLossType);
                w.m_Member("start", section.m_start);
                if (section.m_wallHeight > 0)
                    w.m_Member("wallHeight", section.m_wallHeight);
                w.m_Close('}');
            }
            w.m_Close(']');
        }
        w.m_Member("int", edge->m_innerOffset);
        const auto next = edge->m_GetNext();
        w.m_Member("next", next ? positions.m_Edge(next.get()) : m_edges.size());
        // Unlike "face" and "next", a missing opposite is left out; the reader treats this key as
        // optional.
        if (const auto opposite = edge->m_GetOpposite())
            w.m_Member("opp", positions.m_Edge(opposite.get()));
        w.m_Member("start", positions.m_Vertex(edge->m_start));
        w.m_Close('}');
    }
    w.m_Close(']');

    w.m_Key("faces");
    w.m_Open('[');
    for (const auto& face : m_faces) {
        w.m_Element();
        w.m_Open('{');
        const auto first = face->m_edge.lock();
        w.m_Member("edge", first ? positions.m_Edge(first.get()) : m_edges.size());
        w.m_Member("room", positions.m_RoomOf(*face));
        w.m_Close('}');
    }
    w.m_Close(']');

    w.m_Key("vertices");
    w.m_String(WriteMeshVertexText(*this, positions));
    w.m_Close('}');
}

} // namespace Tarvex::mesh
