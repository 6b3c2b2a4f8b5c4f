// The mesh in the plan JSON: vertices as one text, edges and faces as arrays
// whose links are positions in the mesh's lists (a missing link is written as
// the list's size), and the rooms of faces as positions in the floor's room
// list.

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshPositions.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "model/json/PlanJson.h"

namespace Tarvex::mesh {

using nlohmann::json;

namespace {

const json& Number(const json& value)
{
    if (!value.is_number())
        throw json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(), nullptr);
    return value;
}

double ReadDouble(const json& value) { return Number(value).get<double>(); }

// A list position; anything negative or too large reads as "no position"
// (the largest value, which no list reaches).
std::size_t ReadPosition(const json& value)
{
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    const json& number = Number(value);
    if (number.is_number_unsigned())
        return number.get<uint64_t>() > std::numeric_limits<uint32_t>::max() ? none
                                                                            : number.get<std::size_t>();
    if (number.is_number_integer()) {
        const int64_t signedValue = number.get<int64_t>();
        return signedValue < 0 || signedValue > std::numeric_limits<uint32_t>::max() ? none
                                                                                     : static_cast<std::size_t>(signedValue);
    }
    const double real = number.get<double>();
    if (!(real >= 0.0 && real < 4294967296.0))
        return none;
    return static_cast<std::size_t>(real);
}

// A 32-bit integer; values outside the range are held at its ends.
int32_t ReadInt32(const json& value)
{
    const json& number = Number(value);
    if (number.is_number_unsigned()) {
        const uint64_t unsignedValue = number.get<uint64_t>();
        return unsignedValue > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
            ? std::numeric_limits<int32_t>::max()
            : static_cast<int32_t>(unsignedValue);
    }
    if (number.is_number_integer()) {
        const int64_t signedValue = number.get<int64_t>();
        if (signedValue > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
        if (signedValue < std::numeric_limits<int32_t>::min())
            return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(signedValue);
    }
    const double real = number.get<double>();
    if (std::isnan(real))
        return 0;
    if (real >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (real <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(real);
}

const json& Array(const json& value)
{
    if (!value.is_array())
        throw json::type_error::create(302, std::string("type must be array, but is ") + value.type_name(), nullptr);
    return value;
}

template <typename T> std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, std::size_t position)
{
    return position < list.size() ? list[position] : nullptr;
}

// A vertex coordinate: a finite number within the plan's coordinate range.
bool ReadCoordinate(const std::string& text, double& value)
{
    value = 0.0;
    return TryStringToDouble(text, value) && std::fabs(value) <= plan_json::Limits::s_coordinate;
}

} // namespace

json Mesh::m_WriteJson() const
{
    const MeshPositions positions(*this);
    json edges = json::array();
    for (const auto& edge : m_edges) {
        auto face = edge->m_GetFace();
        auto next = edge->m_GetNext();
        json object = {
            {"face", face ? positions.m_Face(face.get()) : m_faces.size()},
            {"start", positions.m_Vertex(edge->m_start)},
            {"next", next ? positions.m_Edge(next.get()) : m_edges.size()},
            {"int", edge->m_innerOffset},
            {"ext", edge->m_outerOffset},
        };
        if (auto opposite = edge->m_GetOpposite())
            object["opp"] = positions.m_Edge(opposite.get());
        if (!edge->m_heatLossSections.empty()) {
            json sections = json::array();
            for (const MeshEdgeHeatLossSection& section : edge->m_heatLossSections) {
                json entry;
                section.m_WriteJson(entry);
                sections.push_back(std::move(entry));
            }
            object["hli"] = std::move(sections);
        }
        edges.push_back(std::move(object));
    }
    json faces = json::array();
    for (const auto& face : m_faces) {
        auto first = face->m_edge.lock();
        faces.push_back(
            {{"edge", first ? positions.m_Edge(first.get()) : m_edges.size()}, {"room", positions.m_RoomOf(*face)}});
    }
    return json{{"vertices", WriteMeshVertexText(*this, positions)},
                {"edges", std::move(edges)},
                {"faces", std::move(faces)}};
}

void Mesh::m_ReadJson(const json& object)
{
    m_NoteChanged();
    const std::string vertexText = object.at("vertices").get<std::string>();
    if (vertexText.empty())
        return;
    m_vertices.clear();
    m_edges.clear();
    m_faces.clear();
    m_readBroken = false;
    // The writer writes a list's size for a missing link; a position beyond
    // it points at nothing the file holds, and such a mesh is not linked.
    auto link = [this]<typename T>(const std::vector<std::shared_ptr<T>>& list, std::size_t position) {
        if (position > list.size())
            m_readBroken = true;
        return At(list, position);
    };
    std::vector<std::size_t> vertexEdges;
    for (const std::string& piece : SplitString(vertexText, " ")) {
        const std::vector<std::string> parts = SplitString(piece, ",");
        // An entry that names no edge, or whose corner is no number within
        // the plan's range, cannot be linked; the after-load step refuses the
        // mesh.
        double x = 0.0;
        double y = 0.0;
        if (parts.size() < 3 || !ReadCoordinate(parts[0], x) || !ReadCoordinate(parts[1], y))
            m_readBroken = true;
        vertexEdges.push_back(parts.size() > 2 ? StringToUInt(parts[2]) : std::numeric_limits<std::size_t>::max());
        m_vertices.push_back(MakeMeshVertex(CRealPoint(x, y)));
    }
    const json& edges = Array(object.at("edges"));
    for (const json& entry : edges) {
        auto edge = std::make_shared<MeshEdge>(this);
        edge->m_innerOffset = ReadDouble(entry.at("int"));
        edge->m_outerOffset = ReadDouble(entry.at("ext"));
        if (auto start = link(m_vertices, ReadPosition(entry.at("start"))))
            edge->m_start = start.get();
        if (const auto hli = entry.find("hli"); hli != entry.end())
            for (const json& stored : Array(*hli)) {
                MeshEdgeHeatLossSection section;
                section.m_ReadJson(stored);
                edge->m_heatLossSections.push_back(section);
            }
        m_edges.push_back(edge);
    }
    const std::size_t roomCount = m_floor ? m_floor->m_rooms.size() : 0;
    for (const json& entry : Array(object.at("faces"))) {
        const int32_t room = ReadInt32(entry.at("room"));
        std::weak_ptr<CRoom> roomLink;
        if (room >= 0 && static_cast<std::size_t>(room) < roomCount)
            roomLink = m_floor->m_rooms[static_cast<std::size_t>(room)];
        auto face = std::make_shared<MeshFace>(roomLink);
        face->m_edge = link(m_edges, ReadPosition(entry.at("edge")));
        m_faces.push_back(face);
    }
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        const json& entry = edges[i];
        MeshEdge& edge = *m_edges[i];
        edge.m_next = link(m_edges, ReadPosition(entry.at("next")));
        edge.m_face = link(m_faces, ReadPosition(entry.at("face")));
        if (const auto opp = entry.find("opp"); opp != entry.end())
            edge.m_opposite = link(m_edges, ReadPosition(*opp));
    }
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        if (auto edge = link(m_edges, vertexEdges[i]))
            m_vertices[i]->m_edge = edge;
    m_StartHeatLossSectionsAtEdgeStarts();
}

void Mesh::m_StartHeatLossSectionsAtEdgeStarts()
{
    for (const auto& edge : m_edges) {
        auto& sections = edge->m_heatLossSections;
        if (sections.empty() || sections.front().m_start <= 0)
            continue;
        const double length = edge->m_GetNext() && edge->m_start ? edge->m_GetLength() : 0.0;
        if (sections.front().m_start > length - 50)
            sections.clear();
        else
            sections.insert(sections.begin(), MeshEdgeHeatLossSection{});
    }
}

void MeshEdgeHeatLossSection::m_ReadJson(const json& object)
{
    // A stored mesh that cannot be read is built again from the rooms: a
    // record without its two keys fails with the JSON library's error, as
    // every other missing key of the mesh does.
    if (object.is_object()) {
        (void)object.at("start");
        (void)object.at("heatLossType");
    }
    const WallPerimeterEntry entry = plan_json::ReadHeatLossSection(object);
    m_start = entry.start;
    m_heatLossType = entry.heatLossType;
    m_hasUserSetSize = entry.hasUserSetSize;
    m_wallHeight = entry.wallHeight;
}

void MeshEdgeHeatLossSection::m_WriteJson(json& object) const
{
    plan_json::WriteHeatLossSection(WallPerimeterEntry{m_start, m_heatLossType, m_hasUserSetSize, m_wallHeight}, object);
}

} // namespace Tarvex::mesh
