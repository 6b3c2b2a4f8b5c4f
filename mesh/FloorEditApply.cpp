/*
 * Carries a mesh edit over to the rooms drawn on it. Both main paths run in stages: walls are
 * rebuilt from a face's edges, edges are linked to wall sections, each affected room is
 * recalculated, then the floor, and at the end edges left without a section get one.
 * ApplyItemPositions does this for moved edges and carries wall items across the rebuild by
 * anchors read beforehand. ApplyFaceChangesToRooms does it for faces changed in place or next to a
 * removed one. Faces are held as raw pointers, so face lists are checked against the mesh before
 * their entries are used.
 */
#include "mesh/FloorEditApply.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/CurveControl.h"
#include "mesh/MatchedEdgesApply.h"
#include "mesh/RoomWallsFromFace.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanHost.h"

namespace Tarvex::mesh {

namespace {

// A drawn length further than this from the typed size flags the wall.
constexpr int64_t kWallSizeChangedBy = 400;

// A plan without a host drops the line silently, so callers needn't test for one.
void Log(const CQVRData& plan, const std::string& line)
{
    if (plan.m_services.host)
        plan.m_services.host->m_AddToLog(line + "\r\n");
}

std::string RoomName(const CRoom& room)
{
    if (const CNamedArea* area = room.m_GetMainArea(); area && !area->m_titleText.empty())
        return area->m_titleText;
    return "room " + std::to_string(room.m_id);
}

bool HasEdgeWithWall(const MeshFace& face)
{
    for (const auto& edge : face.m_GetEdges())
        if (edge->m_wall.lock())
            return true;
    return false;
}

// The starts and vectors of the room's walls, to tell whether a rebuild moved
// any.
std::vector<CMPoint> WallPlaces(const CRoom& room)
{
    // Each wall adds two points, so three walls give six. Comparing two such lists also notices a
    // changed wall count or order.
    std::vector<CMPoint> places;
    for (const auto& wall : room.m_walls) {
        places.push_back(wall->m_start);
        places.push_back(wall->m_vector);
    }
    return places;
}

void AddOnce(std::vector<MeshFace*>& list, MeshFace* face)
{
    if (face && std::find(list.begin(), list.end(), face) == list.end())
        list.push_back(face);
}

// Every edge without a live section gets one from its run's wall.
void GiveEveryEdgeASection(Mesh& mesh, StandardThicknesses thicknesses)
{
    // The list is taken once, before matching, and the same edges go to both steps.
    const auto edges = mesh.m_GetEdgesWithoutWallSection();
    if (edges.empty())
        return;
    MatchWallSectionsToEdgeRuns(edges);
    mesh.m_FindUnmatchedEdges(edges, thicknesses);
}

} // namespace

std::vector<MeshFace*> CollectFacesAroundVertices(const Mesh& mesh, MeshFace* face,
                                                  const std::vector<MeshVertex*>& vertices)
{
    std::vector<MeshFace*> faces;
    // The vertex must still be in the mesh before its faces are asked for, because an edit may
    // have removed it. The given face is left out here and put in front after the sort, so it
    // appears once.
    for (MeshVertex* vertex : vertices)
        if (vertex && mesh.m_HasVertex(vertex))
            for (MeshFace* at : mesh.m_GetFacesAtVertex(vertex))
                if (at != face)
                    AddOnce(faces, at);
    // The others in their order in the mesh's face list.
    std::sort(faces.begin(), faces.end(),
              [&](MeshFace* a, MeshFace* b) { return mesh.m_IndexOfFace(a) < mesh.m_IndexOfFace(b); });
    if (face)
        faces.insert(faces.begin(), face);
    return faces;
}

bool RebuildRoomWallsUntilSettled(CQVRData& plan, MeshFace& face, WallRebuildStep rebuild)
{
    if (!rebuild)
        rebuild = RebuildRoomWallsFromFace;
    // A rebuild starts from an edge that carries a wall; a face without one
    // keeps its room's walls.
    if (!HasEdgeWithWall(face)) {
        if (auto room = face.m_room.lock())
            Log(plan, "RebuildRoomWallsUntilSettled - " + RoomName(*room) + " has no edge with a wall; its walls stay");
        return false;
    }
    bool first = false;
    // If calls 0 and 1 report a change and call 2 doesn't, the loop ends after three calls and
    // returns true. If call 0 reports none, it returns false at once.
    for (int call = 0; call < kWallRebuildCalls; ++call) {
        const bool changed = rebuild(plan, face);
        if (call == 0)
            first = changed;
        if (!changed)
            return first;
    }
    // Reached only when every permitted call reported a change; the walls stay as the last call
    // left them.
    if (auto room = face.m_room.lock())
        Log(plan, "ForCoverage - the walls of " + RoomName(*room) + " did not settle after "
                + std::to_string(kWallRebuildCalls) + " rebuilds");
    return first;
}

void FlagChangedWallSizes(CRoom& room)
{
    for (const auto& wall : room.m_walls) {
        // Sizes below 1 are not compared.
        if (wall->m_userSize < 1)
            continue;
        // With a typed size of 3000, a drawn 3400 differs by exactly 400 and isn't flagged, while
        // 3401 is. The flag is only set here, never cleared.
        if (std::llabs(static_cast<int64_t>(wall->m_GetRealSize()) - wall->m_userSize) > kWallSizeChangedBy)
            wall->m_movedTooFar = 1;
    }
}

void RecalculateRoomAfterFaceChange(RoomUpdateHost& host, CQVRData& plan, CRoom& room,
                                    StandardThicknesses thicknesses)
{
    room.m_createdFromPoints.clear();
    room.m_createdFromWallCorners.clear();
    room.m_createdFromUserSizes.clear();
    plan.m_wallsChanged = 1;
    room.m_CalcWallVectors();
    room.m_CalcExtraWallVectors();
    room.m_UpdateWallUserSizes();
    room.m_ClearMetaDraws();
    room.m_CalcBounds();
    room.m_CalcPolygonPieces();
    room.m_PositionTitle();
    room.m_CalcMainAngle();
    for (const auto& wall : room.m_walls)
        if (wall->m_IsCurved())
            wall->m_UpdateFromNeighbours(CurveControl(0.0, 1.0), CurveControl(0.0, 1.0), thicknesses);
    const std::shared_ptr<CRoom> shared = room.m_GetShared();
    if (room.m_UpdateWallSignature()) {
        host.m_AdaptRoomItemsToRoom(shared);
        host.RecreateRoomNamedAreas(shared, plan.m_mapping, true);
    }
    // Runs whether or not the signature changed, and after any adapting, so it sees the items as
    // that left them.
    host.m_CheckItemsWithinWalls(shared);
}

void ApplyItemPositions(RoomUpdateHost& host, CQVRData& plan, Mesh& mesh, MeshFace& face,
                        const std::shared_ptr<MeshEdge>& /*edge*/, const std::shared_ptr<MeshEdge>& otherEdge,
                        StandardThicknesses thicknesses, const std::vector<MeshFace*>& faces)
{
    // The anchors are taken before any wall changes, the edit's face first.
    std::vector<ItemEdgePosition> anchors = CollectItemEdgePositions(face);
    std::vector<MeshFace*> changed{&face};
    RebuildRoomWallsUntilSettled(plan, face);
    MeshFace* second = nullptr;
    // The second face stays null when there is no other edge, when that edge has no face, or when
    // both edges lie on the same face, which would otherwise be handled twice.
    if (otherEdge)
        if (auto otherFace = otherEdge->m_GetFace(); otherFace && otherFace.get() != &face) {
            second = otherFace.get();
            // Read before this face's own rebuild, while its items can still be located on its old
            // edges.
            const auto more = CollectItemEdgePositions(*second);
            anchors.insert(anchors.end(), more.begin(), more.end());
            RebuildRoomWallsUntilSettled(plan, *second);
            changed.push_back(second);
        }
    for (MeshFace* other : faces) {
        // An index at or past the face count means the face is no longer in the mesh. This must be
        // tested before the pointer is followed.
        if (!other || other == &face || other == second || mesh.m_IndexOfFace(other) >= mesh.m_faces.size())
            continue;
        auto room = other->m_room.lock();
        if (!room)
            continue;
        // A face the edit left as it was keeps its room untouched.
        const std::vector<CMPoint> before = WallPlaces(*room);
        const std::size_t wallsBefore = room->m_walls.size();
        // Without a walled edge the rebuild call below only logs, and the room is then skipped
        // before its walls could be deleted for lacking runs.
        const bool walled = HasEdgeWithWall(*other);
        const bool rebuilt = RebuildRoomWallsUntilSettled(plan, *other);
        if (!walled)
            continue;
        const auto runs = other->m_GetEdgeRuns();
        DeleteWallsWithoutEdgeRuns(runs, *room);
        room->m_CalcWallVectors();
        // Even when the rebuild reports nothing, deleting walls or recalculating vectors may have
        // altered the room, so the places are compared as well.
        if (!rebuilt && room->m_walls.size() == wallsBefore && WallPlaces(*room) == before)
            continue;
        changed.push_back(other);
    }
    for (MeshFace* at : changed)
        LinkEdgesToWallSections(at->m_GetEdges());
    // This is the overload taking anchors, not a recursive call. It follows the linking for all
    // changed faces and precedes the room step, which checks items against the walls.
    ApplyItemPositions(host, mesh, anchors);
    for (MeshFace* at : changed)
        if (auto room = at->m_room.lock())
            RecalculateRoomAfterFaceChange(host, plan, *room, thicknesses);
    host.m_RecalculateRooms();
    GiveEveryEdgeASection(mesh, thicknesses);
    // Flagging comes last, so the lengths compared are those left by all the recalculation. Only
    // the edit's two faces are flagged, not the others in the list.
    if (second)
        if (auto room = second->m_room.lock())
            FlagChangedWallSizes(*room);
    if (auto room = face.m_room.lock())
        FlagChangedWallSizes(*room);
}

void ApplyFaceChangesToRooms(RoomUpdateHost& host, CQVRData& plan, Mesh& mesh, const std::vector<MeshFace*>& faces)
{
    auto outlines = [&]() {
        mesh.m_CalculateOutlines();
        mesh.m_RebuildSquareAreaGroupOutlines();
        host.m_FindAutoRooms(mesh);
    };
    outlines();
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    std::vector<MeshFace*> work;
    mesh.m_RemoveInvalidEdges(touched, removed, work);
    // Removed vertices make the first outlines out of date, so they are calculated again before
    // any room is rebuilt.
    if (!removed.empty())
        outlines();
    for (MeshFace* face : faces)
        AddOnce(work, face);
    // Drops faces that have left the mesh before the loops below follow the pointers.
    std::erase_if(work, [&](MeshFace* face) { return mesh.m_IndexOfFace(face) >= mesh.m_faces.size(); });
    if (work.empty())
        return;
    // Rebuilding, linking and recalculating are separate passes, so no room is recalculated until
    // every listed face has its new walls and links.
    for (MeshFace* face : work)
        if (face->m_room.lock())
            RebuildRoomWallsUntilSettled(plan, *face);
    for (MeshFace* face : work)
        LinkEdgesToWallSections(face->m_GetEdges());
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    for (MeshFace* face : work)
        if (auto room = face->m_room.lock())
            RecalculateRoomAfterFaceChange(host, plan, *room, thicknesses);
    host.m_RecalculateRooms();
    GiveEveryEdgeASection(mesh, thicknesses);
}

void ApplyMeshFaceChange(RoomUpdateHost& host, CQVRData& plan, MeshFace& face)
{
    // The mesh is reached through the face's own edge; a face without a live edge or mesh is left
    // alone.
    auto first = face.m_edge.lock();
    Mesh* mesh = first ? first->m_mesh : nullptr;
    if (!mesh)
        return;
    // Neighbours and corners are collected first, since they are found through the face's edges,
    // which taking it out may undo.
    const std::vector<MeshFace*> neighbours = face.m_GetNeighbourFaces();
    std::vector<MeshVertex*> corners;
    for (const auto& edge : face.m_GetEdges())
        corners.push_back(edge->m_start);
    // The face goes; only the faces and edges at its remaining corners need
    // their geometry again (the corners that went are skipped).
    if (mesh->m_TakeOutFace(&face))
        mesh->m_RecalculateAroundVertices(corners, plan.m_GetThicknesses());
    ApplyFaceChangesToRooms(host, plan, *mesh, neighbours);
}

void SubtractMeshHoles(std::vector<ClipperUnitsPath>& paths, const Mesh& mesh, const CRealPoint& origin)
{
    std::vector<ClipperUnitsPath> clips;
    for (const MeshOutline& outline : mesh.m_outlines)
        for (const auto& loop : outline.m_holeEdgeLoops) {
            std::vector<CRealPoint> points;
            // Each edge gives its start point, so a loop of four edges becomes a four-cornered
            // polygon.
            for (const auto& edge : loop)
                if (edge)
                    points.push_back(edge->m_GetStartPoint());
            // The origin must be the one the paths were made with, or the holes would be cut in
            // the wrong place.
            clips.push_back(RealPolygonToClipperUnitsFrom(points, origin));
        }
    if (clips.empty())
        return;
    paths = DifferenceOfClipperUnitsPaths(paths, clips);
}

} // namespace Tarvex::mesh
