#include "mesh/MeshService.h"

#include "mesh/FloorHeatLossInfo.h"
#include "mesh/HeatLossSectionMap.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"
#include "model/RoomCalculator.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/CMRect.h"
#include "core/RealGeometry.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "mesh/MeshCopy.h"
#include "mesh/MeshPositions.h"
#include "mesh/RoomWallsFromFace.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/PlanChangeRecord.h"

namespace Tarvex::mesh {

namespace {

// Passes over the faces while rooms follow their faces, and rebuilds per
// face and pass while the rebuild still changes links.
constexpr int kRebuildPasses = 2;
constexpr int kRebuildsPerFace = 11;

bool SegmentsCross(const CRealPoint& a, const CRealPoint& b, const CRealPoint& c, const CRealPoint& d)
{
    auto side = [](const CRealPoint& p, const CRealPoint& q, const CRealPoint& r) {
        const double cross = (q.m_x - p.m_x) * (r.m_y - p.m_y) - (q.m_y - p.m_y) * (r.m_x - p.m_x);
        return (cross > 0) - (cross < 0);
    };
    return side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0;
}

void RemoveFacesWithoutRoomAndEdgesWithoutFace(Mesh& mesh)
{
    std::erase_if(mesh.m_faces, [](const auto& face) { return !face->m_room.lock(); });
    std::erase_if(mesh.m_edges, [&](const auto& edge) {
        auto face = edge->m_GetFace();
        return !face || mesh.m_IndexOfFace(face.get()) >= mesh.m_faces.size();
    });
}

bool RingHasWalledEdge(const std::vector<std::shared_ptr<MeshEdge>>& ring)
{
    return std::any_of(ring.begin(), ring.end(), [](const auto& edge) { return edge->m_wall.lock() != nullptr; });
}

bool FaceHasWalledEdge(const MeshFace& face) { return RingHasWalledEdge(face.m_GetEdges()); }

// True when every room is in the first square-area group, whose outlines
// are then the mesh's own; other groups are measured on copies of the mesh.
bool MeshOutlinesAloneGiveSquareAreaGroups(const CFloor& floor)
{
    return std::all_of(floor.m_rooms.begin(), floor.m_rooms.end(),
                       [](const auto& room) { return room->m_squareAreaGroup == 1; });
}

struct FaceRingAndRuns {
    std::vector<std::shared_ptr<MeshEdge>> ring;
    std::vector<LockedEdgeRun> runs;
};

} // namespace

// Two vertices at one point are one corner: a build's coordinate alignment
// can move both ends of a short edge onto each other, and such an edge gives
// its wall no length and no direction to be matched by. The edges that start
// at the later vertex start at the earlier one, and the edges left without
// length go (a twin goes in its own turn), before anything is linked.
void MergeCoincidentVertices(Mesh& mesh)
{
    for (std::size_t guard = mesh.m_edges.size(); guard > 0; --guard) {
        std::shared_ptr<MeshEdge> empty;
        for (const auto& edge : mesh.m_edges) {
            auto next = edge->m_GetNext();
            if (next && next != edge && edge->m_start && next->m_start
                && (next->m_start->m_point - edge->m_start->m_point).m_Length() < kMeshEpsilon) {
                empty = edge;
                break;
            }
        }
        if (!empty)
            return;
        MeshVertex* kept = empty->m_start;
        MeshVertex* merged = empty->m_GetNext()->m_start;
        if (merged != kept) {
            for (const auto& edge : mesh.m_edges)
                if (edge->m_start == merged)
                    edge->m_start = kept;
            mesh.m_RemoveVertex(merged);
        }
        std::vector<MeshVertex*> touched;
        std::vector<MeshVertex*> removed;
        mesh.m_RemoveEdgeCollecting(empty, touched, removed);
    }
}

namespace {

// The two sides of a shared wall have one thickness. Where the sections of
// twin edges were given different ones (each room's wall read with its own),
// both take the custom one, the larger of two, so that the walls on both
// sides stand where the next load, which reads it on both, places them.
void MatchTwinThicknesses(const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    for (const auto& edge : edges) {
        auto opposite = edge->m_GetOpposite();
        auto section = edge->m_wallSection.lock();
        auto across = opposite ? opposite->m_wallSection.lock() : nullptr;
        if (!section || !across || section == across || section->m_customThickness == across->m_customThickness)
            continue;
        const int32_t thickness = std::max(section->m_customThickness, across->m_customThickness);
        section->m_SetCustomThickness(thickness);
        across->m_SetCustomThickness(thickness);
    }
}

void SetOffsetsFromSections(const std::vector<std::shared_ptr<MeshEdge>>& edges, StandardThicknesses thicknesses)
{
    for (const auto& edge : edges)
        if (auto section = edge->m_wallSection.lock(); section && edge->m_wall.lock())
            edge->m_SetOffsetsFromWall(thicknesses, section.get());
}

} // namespace

bool HasClosedFaceRings(const Mesh& mesh, std::set<const MeshEdge*>* onRings)
{
    // The mesh's own edges and vertices, looked up once each.
    std::unordered_set<const MeshEdge*> edges;
    std::unordered_set<const MeshVertex*> vertices;
    edges.reserve(mesh.m_edges.size());
    vertices.reserve(mesh.m_vertices.size());
    for (const auto& edge : mesh.m_edges)
        edges.insert(edge.get());
    for (const auto& vertex : mesh.m_vertices)
        vertices.insert(vertex.get());
    for (const auto& edge : mesh.m_edges)
        if (!edge->m_start || vertices.count(edge->m_start) == 0)
            return false;
    for (const auto& face : mesh.m_faces) {
        auto first = face->m_edge.lock();
        if (!first || edges.count(first.get()) == 0)
            return false;
        auto edge = first;
        std::size_t steps = 0;
        do {
            if (edge->m_GetFace() != face || ++steps > mesh.m_edges.size())
                return false;
            if (onRings)
                onRings->insert(edge.get());
            edge = edge->m_GetNext();
            if (!edge || edges.count(edge.get()) == 0)
                return false;
        } while (edge != first);
    }
    return true;
}

bool IsLinkableStoredMesh(const Mesh& mesh, const CFloor& floor, bool everyRoomHasAFace)
{
    if (mesh.m_readBroken)
        return false;
    std::set<const MeshEdge*> onRings;
    if (!HasClosedFaceRings(mesh, &onRings) || onRings.size() != mesh.m_edges.size())
        return false;
    for (const auto& edge : mesh.m_edges)
        if (edge->m_GetNext() == edge || edge->m_GetOpposite() == edge)
            return false;
    std::set<const CRoom*> rooms;
    for (const auto& face : mesh.m_faces) {
        auto room = face->m_room.lock();
        if (!room || !rooms.insert(room.get()).second)
            return false;
    }
    return !everyRoomHasAFace || std::all_of(floor.m_rooms.begin(), floor.m_rooms.end(), [&](const auto& room) {
        return rooms.count(room.get()) != 0;
    });
}

bool FacesHaveRoomShapes(const Mesh& mesh)
{
    // Three sides at least, without a corner no drawn room has. Edges a
    // few units off the axes and sharp corners are sides and corners as any
    // other: a room whose corners turn by a few degrees, or meet at a sharp
    // angle, is built with them, and refusing its mesh would rebuild it on
    // every load and lose what the stored mesh holds.
    return std::all_of(mesh.m_faces.begin(), mesh.m_faces.end(), [](const auto& face) {
        return face->m_CheckEdgeRingForLoading() && face->m_GetEdgeRuns().size() >= 3;
    });
}

bool AfterLoadMeshFromJson(CFloor& floor, bool everyRoomHasAFace, RoomsOnMesh rooms)
{
    if (!floor.m_mesh || !floor.m_plan)
        return false;
    CQVRData& plan = *floor.m_plan;
    Mesh& mesh = *floor.m_mesh;
    // Faces of rooms no longer in the plan, and edges of no face, are
    // written as such and simply go. Everything else must hold together
    // before a room is changed to follow its face: the caller builds a mesh
    // that does not from the rooms instead.
    RemoveFacesWithoutRoomAndEdgesWithoutFace(mesh);
    if (!IsLinkableStoredMesh(mesh, floor, everyRoomHasAFace))
        return false;
    // Opposite links that break the twin rule, and vertex links to edges
    // that went, are not followed further.
    for (const auto& edge : mesh.m_edges)
        edge->m_DropStaleOpposite();
    {
        const MeshPositions positions(mesh);
        for (const auto& vertex : mesh.m_vertices)
            if (auto link = vertex->m_edge.lock(); link && positions.m_Edge(link.get()) >= mesh.m_edges.size())
                vertex->m_edge.reset();
    }
    // Edges whose ends the coordinate alignment of a build put on one point
    // go first: the faces' shapes are judged without them, as the next load
    // will read them.
    MergeCoincidentVertices(mesh);
    mesh.m_FixVertexEdgeLinks();
    if (!FacesHaveRoomShapes(mesh))
        return false;
    const StandardThicknesses thicknesses = UsableThicknesses(plan.m_GetThicknesses()).first;
    // A wall stored without sections has one along its length, as the room's
    // recalculation gives it: the edges are matched to the walls as the next
    // load will match them.
    for (const auto& room : floor.m_rooms)
        for (const auto& wall : room->m_walls)
            if (wall->m_sections.empty())
                AppendWallSection(wall, nullptr, 0, wall->m_GetRealSize());
    const std::vector<std::shared_ptr<MeshEdge>> edges = mesh.m_edges;
    mesh.m_CalculateGeometry(thicknesses);
    // Matching gives an edge the offsets of each section it probes into; one
    // that a longer edge took the section from again keeps its stored
    // offsets, which its own section will be made from.
    std::vector<std::pair<double, double>> storedOffsets;
    for (const auto& edge : edges)
        storedOffsets.emplace_back(edge->m_innerOffset, edge->m_outerOffset);
    mesh.m_FindUnmatchedEdges(edges, thicknesses);
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (!edges[i]->m_wallSection.lock())
            std::tie(edges[i]->m_innerOffset, edges[i]->m_outerOffset) = storedOffsets[i];
    // A face none of whose edges found a wall of its room lies elsewhere
    // than the room: following it would take the room's walls away.
    for (const auto& face : mesh.m_faces)
        if (!FaceHasWalledEdge(*face))
            return false;
    // Custom thicknesses of edges that are not a side of their own on both
    // faces are cleared (as after every load) while the edges still link the
    // rebuilt sections; the walls are then rebuilt from the cleared offsets,
    // so that they stand where the next load will place them.
    for (int settle = 0; settle < 2; ++settle) {
        // The rebuilds change walls and sections, not the faces' rings and
        // runs: each face's are taken once for the passes.
        std::vector<FaceRingAndRuns> faces;
        faces.reserve(mesh.m_faces.size());
        for (const auto& face : mesh.m_faces)
            faces.push_back({face->m_GetEdges(), LockedEdgeRuns(*face)});
        for (int pass = 0; pass < kRebuildPasses; ++pass)
            for (const FaceRingAndRuns& face : faces) {
                if (!RingHasWalledEdge(face.ring))
                    continue;
                for (int round = 0; round < kRebuildsPerFace; ++round)
                    if (!RebuildRoomWallsFromRuns(plan, face.ring, face.runs))
                        break;
            }
        // A room is never taken out here; one without a face keeps its walls.
        bool roomsKeepWalls = true;
        // Each room's first face, found once for the floor.
        std::unordered_map<const CRoom*, std::shared_ptr<MeshFace>> faceOfRoom;
        for (const auto& face : mesh.m_faces)
            if (auto room = face->m_room.lock())
                faceOfRoom.emplace(room.get(), face);
        for (const auto& room : floor.m_rooms) {
            const auto found = faceOfRoom.find(room.get());
            if (const auto face = found == faceOfRoom.end() ? nullptr : found->second)
                RemoveWallSectionsWithoutEdges(*room, face->m_GetEdges());
            roomsKeepWalls = roomsKeepWalls && !room->m_walls.empty();
        }
        if (!roomsKeepWalls)
            return false;
        if (settle > 0 || !mesh.m_ClearPartialWallThicknesses())
            break;
        mesh.m_CalculateGeometry(thicknesses);
    }
    // The rebuilt sections took their custom thickness from the edges'
    // offsets. A custom thickness on part of a straight side is cleared
    // before the walls are placed, so that they stand where the next load,
    // which reads the cleared thickness, will place them; each edge then
    // takes the offsets its section stands for, as the next load's linking
    // will give them.
    MatchTwinThicknesses(mesh.m_edges);
    mesh.m_ClearPartialWallThicknesses();
    SetOffsetsFromSections(mesh.m_edges, thicknesses);
    const std::vector<std::shared_ptr<MeshEdge>> linked = mesh.m_edges;
    mesh.m_CalculateGeometry(thicknesses);
    // The walls move onto the edges and the sections link across: the
    // geometry reads none of that (the edges' offsets, their walls' being
    // curved and the curves' controls stay), so it stands as calculated.
    UpdateWallAndSectionLocations(linked);
    LinkEdgesToWallSections(linked);
    // The walls now stand on the mesh; their vectors are derived from their
    // starts for every room before any room's sections are searched, which
    // reads the other rooms' vectors: a room searched against a neighbour's
    // vectors from before the move would find spans the next load does not,
    // and make its sections again without the types they hold. The
    // recalculation rebuilds sections, not walls, so it leaves every edge's
    // wall as it is: the faces are judged before it, and a caller that
    // recalculates the floor next may run it itself.
    const bool walled = std::all_of(mesh.m_faces.begin(), mesh.m_faces.end(),
                                    [](const auto& face) { return FaceHasWalledEdge(*face); });
    if (rooms == RoomsOnMesh::recalculated || !walled)
        RecalculateRoomsWhereTheyStand(floor);
    if (!walled)
        return false;
    if (rooms == RoomsOnMesh::recalculated)
        FinishLinkedMesh(mesh);
    return true;
}

void FinishLinkedMesh(Mesh& mesh)
{
    mesh.m_CalculateOutlines();
    mesh.m_RebuildSquareAreaGroupOutlines();
}

std::shared_ptr<Mesh> MeshService::m_CreateEmptyMesh() { return std::make_shared<Mesh>(nullptr); }

std::shared_ptr<Mesh> MeshService::m_CreateFloorMesh(CFloor& floor) { return std::make_shared<Mesh>(&floor); }

std::shared_ptr<Mesh> MeshService::m_BuildMeshFromFloor(CFloor& floor, StandardThicknesses thicknesses)
{
    return BuildMeshFromFloor(floor, thicknesses);
}

std::shared_ptr<Mesh> MeshService::m_BuildHeatLossMesh(CFloor& floor, const Mesh& mesh)
{
    auto copy = std::make_shared<MeshCopyWithEdgeMap>(BuildFloorHeatLossMesh(mesh));
    if (!copy->m_mesh)
        return nullptr;
    floor.m_heatLossEdgeMap = copy->m_sourceEdges;
    copy->m_mesh->m_heatLossSources = &copy->m_sourceEdges;
    // The copy's made edges live as long as the mesh, so that no key of the
    // map names a reused address.
    return std::shared_ptr<Mesh>(copy, copy->m_mesh.get());
}

void MeshService::m_CopyHeatLossSections(const Mesh& from, Mesh& to) { CopyHeatLossSections(from, to); }
void MeshService::m_PassOnCheckRecord(Mesh& from, Mesh& to) { from.m_PassSoundRecordTo(to); }

void MeshService::m_MoveBy(Mesh& mesh, const CMPoint& offset)
{
    const CRealPoint shift(offset.m_x, offset.m_y);
    for (const auto& vertex : mesh.m_vertices)
        vertex->m_point = vertex->m_point + shift;
    mesh.m_CalculateGeometry(mesh.m_GetThicknesses());
    mesh.m_CalculateOutlines();
    mesh.m_RebuildSquareAreaGroupOutlines();
}

bool MeshService::m_IsValid(const Mesh& mesh) { return mesh.m_IsValid(); }

bool MeshService::m_RectMeetsFaces(const Mesh& mesh, const CMRect& rect)
{
    const std::vector<CRealPoint> box = {CRealPoint(rect.m_left, rect.m_top), CRealPoint(rect.m_right, rect.m_top),
                                         CRealPoint(rect.m_right, rect.m_bottom),
                                         CRealPoint(rect.m_left, rect.m_bottom)};
    for (const auto& face : mesh.m_faces) {
        const std::vector<CRealPoint>& polygon = face->m_polygon;
        if (polygon.size() < 3)
            continue;
        for (const CRealPoint& corner : box)
            if (IsPointInRealPolygon(polygon, corner))
                return true;
        for (const CRealPoint& point : polygon)
            if (point.m_x >= rect.m_left && point.m_x <= rect.m_right && point.m_y >= rect.m_top
                && point.m_y <= rect.m_bottom)
                return true;
        for (std::size_t i = 0; i < polygon.size(); ++i)
            for (std::size_t k = 0; k < box.size(); ++k)
                if (SegmentsCross(polygon[i], polygon[(i + 1) % polygon.size()], box[k], box[(k + 1) % box.size()]))
                    return true;
    }
    return false;
}

void MeshService::m_RemoveEdgesWithoutWall(Mesh& mesh)
{
    const std::vector<std::shared_ptr<MeshEdge>> edges = mesh.m_edges;
    for (const auto& edge : edges)
        if (!edge->m_wall.lock() && mesh.m_IndexOfEdge(edge.get()) < mesh.m_edges.size())
            mesh.m_RemoveEdge(edge);
}

std::shared_ptr<MeshEdge> MeshService::m_FindEdgeForWallSection(const Mesh& mesh, const CWallSection& section)
{
    return mesh.m_FindEdgeForWallSection(&section);
}

nlohmann::json MeshService::m_WriteMeshJson(const Mesh& mesh) { return mesh.m_WriteJson(); }

bool MeshService::m_WriteMeshText(const Mesh& mesh, std::string& out)
{
    mesh.m_WriteJsonText(out);
    return true;
}

void MeshService::m_ReadMeshJson(Mesh& mesh, const nlohmann::json& json) { mesh.m_ReadJson(json); }

bool MeshService::m_AfterLoadMeshFromJson(CFloor& floor)
{
    if (floor.m_mesh)
        floor.m_mesh->m_floor = &floor;
    return AfterLoadMeshFromJson(floor);
}

bool MeshService::m_LinkStoredMesh(CFloor& floor, bool& roomsLeftToCaller)
{
    if (floor.m_mesh)
        floor.m_mesh->m_floor = &floor;
    // A square-area group that leaves rooms out is measured on a copy of the
    // mesh, which carries the edges' links to the sections the rooms'
    // recalculation on the mesh leaves: the link makes those outlines itself.
    roomsLeftToCaller = MeshOutlinesAloneGiveSquareAreaGroups(floor);
    return AfterLoadMeshFromJson(floor, true,
                                 roomsLeftToCaller ? RoomsOnMesh::leftToCaller : RoomsOnMesh::recalculated);
}

bool MeshService::m_SettleBuiltMeshForRecalculation(CFloor& floor, bool& roomsLeftToCaller)
{
    // The heat-loss mesh made after settling copies the mesh with its links
    // to the sections, as the square-area groups do: with excluded rooms the
    // settling recalculates the rooms itself.
    if (floor.m_HasExcludedRooms()) {
        roomsLeftToCaller = false;
        return m_SettleBuiltMesh(floor);
    }
    if (floor.m_mesh)
        floor.m_mesh->m_floor = &floor;
    roomsLeftToCaller = MeshOutlinesAloneGiveSquareAreaGroups(floor);
    return AfterLoadMeshFromJson(floor, false,
                                 roomsLeftToCaller ? RoomsOnMesh::leftToCaller : RoomsOnMesh::recalculated);
}

void MeshService::m_FinishStoredMeshLink(CFloor& floor)
{
    if (floor.m_mesh)
        FinishLinkedMesh(*floor.m_mesh);
}

// A built mesh may leave out a room it could not hold.
bool MeshService::m_SettleBuiltMesh(CFloor& floor)
{
    if (floor.m_mesh)
        floor.m_mesh->m_floor = &floor;
    return AfterLoadMeshFromJson(floor, false);
}

void MeshService::m_RelinkAfterRecalculation(CFloor& floor)
{
    if (!floor.m_mesh)
        return;
    Mesh& mesh = *floor.m_mesh;
    // The recalculation gives a wall new sections where its neighbours'
    // faces changed; those walls take one section per edge again.
    std::vector<std::shared_ptr<MeshEdge>> lost;
    for (const auto& edge : mesh.m_edges) {
        auto wall = edge->m_wall.lock();
        auto section = edge->m_wallSection.lock();
        if (wall && (!section || section->m_wall.lock() != wall))
            lost.push_back(edge);
    }
    if (lost.empty())
        return;
    // The walls of those edges take sections other than the ones the
    // recalculation gave them: their rooms' stored form changes, which the
    // plan's change record is told, so that what was noted of the rooms
    // (the mesh's note of them) is not taken as still standing.
    if (floor.m_plan) {
        std::vector<CRoom*> rooms;
        for (const auto& edge : lost) {
            const auto wall = edge->m_wall.lock();
            const auto room = wall ? wall->m_GetRoom() : nullptr;
            if (room && std::find(rooms.begin(), rooms.end(), room.get()) == rooms.end())
                rooms.push_back(room.get());
        }
        for (CRoom* room : rooms)
            floor.m_plan->m_changes.m_MarkRoom(*room, ChangeKind::Stored);
        floor.m_plan->m_changes.m_MarkFloor(floor, ChangeKind::Stored);
    }
    MatchWallSectionsToEdgeRuns(lost);
    const StandardThicknesses thicknesses = floor.m_plan ? floor.m_plan->m_GetThicknesses() : StandardThicknesses{};
    // Sections made again take the custom thickness of their edges' offsets,
    // as the sections rebuilt from the faces did, and the edges the offsets
    // those sections stand for.
    std::unordered_set<const MeshFace*> lostFaces;
    for (const auto& edge : lost)
        lostFaces.insert(edge->m_GetFace().get());
    std::vector<std::shared_ptr<MeshEdge>> relinked;
    for (const auto& face : mesh.m_faces)
        if (lostFaces.count(face.get()) != 0)
            for (const auto& edge : face->m_GetEdges())
                relinked.push_back(edge);
    const StandardThicknesses usable = UsableThicknesses(thicknesses).first;
    for (const auto& edge : relinked)
        if (auto section = edge->m_wallSection.lock(); section && edge->m_wall.lock())
            section->m_SetCustomThickness(CustomThicknessFromOffsets(*edge, usable));
    SetOffsetsFromSections(relinked, usable);
    LinkEdgesToWallSections(mesh.m_edges);
    for (const auto& room : floor.m_rooms)
        room->m_UpdateSectionLinks(thicknesses);
}

void MeshService::m_UpdateHeatLossEntries(CFloor& floor) { UpdateHeatLossEntries(floor); }

void MeshService::m_ConvertOldHeatLossData(CFloor& floor) { ConvertOldHeatLossData(floor); }

void MeshService::m_TrimHeatLossEntries(CFloor& floor) { TrimHeatLossEntries(floor); }

std::unique_ptr<FloorHeatLossQueries> MeshService::m_MakeFloorHeatLossInfo(CFloor& floor, const Mesh* heatLossMesh,
                                                                           std::optional<int32_t> extension)
{
    const Mesh* mesh = heatLossMesh ? heatLossMesh : floor.m_mesh.get();
    if (!mesh)
        return nullptr;
    // A heat-loss mesh carries the map to the floor mesh's edges it was
    // copied from (the floor's own map may name a newer copy); the floor
    // mesh's edges hold their own entries.
    if (mesh->m_heatLossSources)
        return MakeFloorHeatLossInfo(floor, *mesh, *mesh->m_heatLossSources, extension);
    if (mesh == floor.m_mesh.get())
        return MakeFloorHeatLossInfo(floor, *mesh, MakeIdentityHeatLossEdgeMap(*mesh), extension);
    return MakeFloorHeatLossInfo(floor, *mesh, floor.m_heatLossEdgeMap, extension);
}

EdgeHeatLossPieces MeshService::m_BuildEdgeHeatLossPieces(const FloorHeatLossQueries& info, const Mesh& /*heatLossMesh*/)
{
    return BuildHeatLossSectionMap(info.m_GetRuns());
}

std::optional<EdgeHeatLossPiece> MeshService::m_FindItemHeatLossPiece(const EdgeHeatLossPieces& pieces,
                                                                      const CRoomItem& item)
{
    return FindItemHeatLossSection(pieces, item);
}

std::string MeshService::m_GetGlazingGapText(const CRoomItem& item)
{
    const int32_t code = item.m_GetItemTypeCode();
    if (code != static_cast<int32_t>(ItemTypeCode::Window) && code != static_cast<int32_t>(ItemTypeCode::Door))
        return {};
    return GlazingGapText(item.m_glazedSecond);
}

} // namespace Tarvex::mesh
