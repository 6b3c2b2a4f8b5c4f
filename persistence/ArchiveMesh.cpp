// The floor meshes of an older plan archive, tied to the rooms and walls just
// read, and the recalculation of the plan once the whole file is read.

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "core/CXArchive.h"
#include "drawing/CQVRMapping.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshService.h"
#include "mesh/RoomWallsFromFace.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/Perimeter.h"
#include "model/RoomCalculator.h"
#include "model/json/PlanJson.h"
#include "persistence/ArchiveReaders.h"

namespace Tarvex::archive {

namespace {

using mesh::Mesh;
using mesh::MeshEdge;
using mesh::MeshFace;
using mesh::MeshVertex;

// A mesh index from the file must name an element of its list.
std::size_t MeshIndex(int32_t index, std::size_t count, const char* field)
{
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw std::out_of_range(std::string("OldLoader_Mesh::LoadMesh-") + field + " = " + std::to_string(index));
    return static_cast<std::size_t>(index);
}

std::size_t ReadMeshCount(CXArchive& archive, std::size_t bytesPerElement, const char* what)
{
    return ReadCount(archive, bytesPerElement, plan_json::Limits::s_pointsPerList, what);
}

double ReadMeshCoordinate(CXArchive& archive)
{
    double value = archive.m_ReadDouble();
    plan_json::CheckMagnitude(value, double(plan_json::Limits::s_coordinate), "a mesh point");
    return value;
}

constexpr double kOffsetLimit = plan_json::Limits::s_coordinate / 2.0;

void LoadMesh(Mesh& mesh, CXArchive& archive)
{
    uint32_t vertexCount = static_cast<uint32_t>(archive.m_ReadInt());
    if (vertexCount > 10000)
        throw std::out_of_range("OldLoader_Mesh::LoadMesh-vertexCount = " + std::to_string(vertexCount));
    if (uint64_t(vertexCount) * 16 > archive.m_GetBytesRemaining())
        throw std::runtime_error(CXArchive::eofMessage);
    mesh.m_vertices.clear();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        double x = ReadMeshCoordinate(archive);
        double y = ReadMeshCoordinate(archive);
        mesh.m_vertices.push_back(std::make_shared<MeshVertex>(CRealPoint(x, y)));
    }
    std::size_t edgeCount = ReadMeshCount(archive, 20, "mesh edges");
    for (std::size_t i = 0; i < edgeCount; ++i) {
        auto edge = mesh::MakeMeshEdge(mesh);
        edge->m_innerOffset = archive.m_ReadDouble();
        edge->m_outerOffset = archive.m_ReadDouble();
        // An offset stands for half a wall's thickness (or its outer part):
        // one beyond half the range a thickness may take gives the wall a
        // thickness that the plan's own reader refuses.
        plan_json::CheckMagnitude(edge->m_innerOffset, kOffsetLimit, "a mesh offset");
        plan_json::CheckMagnitude(edge->m_outerOffset, kOffsetLimit, "a mesh offset");
        edge->m_start = mesh.m_vertices[MeshIndex(archive.m_ReadInt(), mesh.m_vertices.size(), "startVertex")].get();
        mesh.m_edges.push_back(edge);
    }
    std::size_t faceCount = ReadMeshCount(archive, 8, "mesh faces");
    const auto& rooms = mesh.m_floor ? mesh.m_floor->m_rooms : std::vector<std::shared_ptr<CRoom>>();
    for (std::size_t i = 0; i < faceCount; ++i) {
        int32_t firstEdge = archive.m_ReadInt();
        int32_t roomIndex = archive.m_ReadInt();
        auto face = std::make_shared<MeshFace>();
        if (roomIndex >= 0 && static_cast<std::size_t>(roomIndex) < rooms.size())
            face->m_room = rooms[static_cast<std::size_t>(roomIndex)];
        face->m_edge = mesh.m_edges[MeshIndex(firstEdge, mesh.m_edges.size(), "firstEdge")];
        mesh.m_faces.push_back(face);
    }
    for (const auto& vertex : mesh.m_vertices) {
        uint32_t edge = static_cast<uint32_t>(archive.m_ReadInt());
        if (edge < mesh.m_edges.size())
            vertex->m_edge = mesh.m_edges[edge];
    }
    for (const auto& edge : mesh.m_edges) {
        edge->m_next = mesh.m_edges[MeshIndex(archive.m_ReadInt(), mesh.m_edges.size(), "nextEdge")];
        edge->m_face = mesh.m_faces[MeshIndex(archive.m_ReadInt(), mesh.m_faces.size(), "face")];
        int32_t opposite = archive.m_ReadInt();
        if (opposite >= 0)
            edge->m_opposite = mesh.m_edges[MeshIndex(opposite, mesh.m_edges.size(), "oppositeEdge")];
    }
}

// One device unit per plan unit.
CQVRMapping NeutralMapping() { return CQVRMapping(); }

bool IsPlain(const CRoom& room) { return IsPlainRoomForPerimeter(room); }

// Each edge linked to a wall section takes the offsets that section stands
// for, as the plan reader's linking gives them: an offset the file holds
// that no custom thickness gives (a fraction of a unit, a value too small
// to count as set) reads back from a saved text as the section's own.
void SetEdgeOffsetsFromSections(const Mesh& mesh, StandardThicknesses thicknesses)
{
    for (const auto& edge : mesh.m_edges)
        if (auto section = edge->m_wallSection.lock(); section && edge->m_wall.lock())
            edge->m_SetOffsetsFromWall(thicknesses, section.get());
}

// Whether a face's inner outline folds over itself: a side whose inner
// corners come in the order opposite to its ends, as on a face narrower than
// its walls are thick. The walls of such a face cross, and which wall each
// side links to depends on the links it had before: reading the written plan
// links the sides afresh and may give the walls in another order.
bool InnerOutlineFolds(const MeshFace& face, StandardThicknesses thicknesses)
{
    for (const auto& edge : face.m_GetEdges()) {
        const auto next = edge->m_GetNext();
        if (!next)
            continue;
        const CRealPoint along = edge->m_GetVector();
        const CRealPoint inner = next->m_GetInnerStartCorner(thicknesses) - edge->m_GetInnerStartCorner(thicknesses);
        if (inner.m_x * along.m_x + inner.m_y * along.m_y < 0.0)
            return true;
    }
    return false;
}

void LoadFloorMesh(CQVRData& plan, CFloor& floor, CXArchive& archive)
{
    const std::shared_ptr<Mesh> built = floor.m_mesh;
    auto meshPointer = std::make_shared<Mesh>(&floor);
    floor.m_mesh = meshPointer;
    Mesh& mesh = *meshPointer;
    LoadMesh(mesh, archive);
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();

    for (const auto& edge : mesh.m_edges)
        if (!edge->m_GetFace())
            throw std::runtime_error("Edge has no face");
    // The mesh edits below rely on every face's ring closing through edges
    // of that face and on every edge lying on its face's ring; a file whose
    // links say otherwise is refused before any of them runs.
    std::set<const MeshEdge*> onRings;
    if (!mesh::HasClosedFaceRings(mesh, &onRings) || onRings.size() != mesh.m_edges.size())
        throw std::runtime_error("invalid face");
    for (const auto& edge : mesh.m_edges)
        edge->m_DropStaleOpposite();
    // Edges without length go before anything is linked, as the plan reader
    // takes them out of a stored mesh: the walls follow the faces as reading
    // the first save will make them follow.
    mesh::MergeCoincidentVertices(mesh);
    mesh.m_FixVertexEdgeLinks();
    mesh.m_FindUnmatchedEdges(mesh.m_edges, thicknesses);

    for (const auto& face : mesh.m_faces) {
        std::vector<std::shared_ptr<MeshEdge>> edges = face->m_GetEdges();
        if (!mesh::FindFirstEdgeWithWall(edges)) {
            floor.m_mesh.reset();
            throw std::runtime_error("edge with no wall");
        }
    }
    // A mesh that does not give each room of the floor one face of its own
    // (no faces at all, a room without one, two faces of one room), or whose
    // faces have no room's shape, is not the rooms' mesh: the plan's writer
    // would write it, and reading that text builds the mesh from the rooms.
    // It is left here, before any room follows it, and the floor keeps the
    // mesh built from its rooms, which is built again once the plan's
    // thicknesses are read, so that the first save already writes what
    // reopening it writes.
    // A face whose inner outline folds is not a room's either.
    const auto folds = [&] {
        return std::any_of(mesh.m_faces.begin(), mesh.m_faces.end(),
                           [&](const auto& face) { return InnerOutlineFolds(*face, thicknesses); });
    };
    if (!mesh::IsLinkableStoredMesh(mesh, floor) || !mesh::FacesHaveRoomShapes(mesh) || folds()) {
        floor.m_mesh = built;
        return;
    }
    for (const auto& face : mesh.m_faces)
        for (int pass = 0; pass < 11 && mesh::RebuildRoomWallsFromFace(plan, *face); ++pass) {
        }
    for (const auto& face : mesh.m_faces) {
        if (!face)
            throw std::runtime_error("invalid face");
        auto room = face->m_room.lock();
        if (room && mesh::RemoveWallSectionsWithoutEdges(*room, face->m_GetEdges())) {
            auto loose = mesh.m_GetEdgesWithoutWallSection();
            mesh::MatchWallSectionsToEdgeRuns(loose);
            mesh.m_FindUnmatchedEdges(loose, thicknesses);
        }
    }
    SetEdgeOffsetsFromSections(mesh, mesh::UsableThicknesses(thicknesses).first);
    for (const auto& face : mesh.m_faces)
        mesh::UpdateWallAndSectionLocations(face->m_GetEdges());
    for (const auto& face : mesh.m_faces)
        mesh::LinkEdgesToWallSections(face->m_GetEdges());
    mesh.m_CalculateGeometry(thicknesses);
    mesh::UpdateWallAndSectionLocations(mesh.m_edges);
    mesh::LinkEdgesToWallSections(mesh.m_edges);

    const CQVRMapping mapping = NeutralMapping();
    for (const auto& room : floor.m_rooms)
        room->m_Recalculate(&plan, mapping);
    mesh.m_CalculateOutlines();
    mesh.m_RebuildSquareAreaGroupOutlines();
    for (const auto& room : floor.m_rooms)
        if (!IsPlain(*room)) {
            floor.m_UpdateHeatLossMesh();
            break;
        }
}

} // namespace

void LoadPlanMeshes(CQVRData& plan, CXArchive& archive)
{
    for (const auto& floor : plan.m_floors)
        LoadFloorMesh(plan, *floor, archive);
}

void RecalculatePlanAfterArchiveLoad(CQVRData& plan, int32_t version,
                                     std::vector<std::shared_ptr<CPerimeter>>& perimeters)
{
    RoomCalculator ownCalculator;
    RoomCalculator& calculator = plan.m_services.roomCalculator ? *plan.m_services.roomCalculator : ownCalculator;
    const CQVRMapping mapping = NeutralMapping();
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    for (std::size_t i = 0; i < plan.m_floors.size(); ++i) {
        CFloor& floor = *plan.m_floors[i];
        floor.m_drawExtent = CMRect();
        for (const auto* list : {&floor.m_rooms, &floor.m_sides})
            for (const auto& room : *list)
                room->m_drawRect = CMRect();
        if (i < perimeters.size() && perimeters[i]) {
            floor.m_RecalculateRooms(calculator, true, mapping);
            floor.m_RebuildPerimeter(version, perimeters[i]);
        }
        for (const auto& room : floor.m_rooms)
            for (const auto& wall : room->m_walls)
                wall->m_CalcCorners(thicknesses);
        {
            // Each wall's neighbours are looked up in the floor's wall index.
            const auto pass = calculator.m_OpenFloorPass(floor);
            for (const auto& room : floor.m_rooms)
                calculator.m_CalculateRoom(*room, &plan, mapping);
        }
        // House sides take no part in the room calculation above; their
        // sections are laid out as a plan read from its JSON lays them out.
        for (const auto& side : floor.m_sides) {
            side->m_CalcWallVectors();
            side->m_RecalculateAll(&plan, mapping, &calculator);
            for (const auto& wall : side->m_walls)
                wall->m_UpdateCurve(thicknesses);
        }
        for (const auto* list : {&floor.m_rooms, &floor.m_sides})
            for (const auto& room : *list)
                room->m_UpdateSectionLinks(thicknesses);
    }
}

} // namespace Tarvex::archive
