#include "editor/items/RoomsFromOutlines.h"

#include <algorithm>
#include <cmath>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorPainting.h"
#include "editor/MeshEditorServices.h"
#include "editor/items/RoomEditor.h"
#include "editor/items/RoomShapes.h"
#include "mesh/EdgeRuns.h"
#include "mesh/FloorEditApply.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "mesh/MeshSearchIndex.h"
#include "mesh/RoomFromFace.h"
#include "mesh/RoomWallsFromFace.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/Measures.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor::RoomEditor {

namespace {

// Feature switch 5: "keepScaleAfterQuickDraw" (also turned on by
// "fineTunePlusMinus").
constexpr std::size_t kKeepScaleAfterQuickDraw = 5;

void AddOnce(std::vector<mesh::MeshFace*>& faces, mesh::MeshFace* face)
{
    if (face && std::find(faces.begin(), faces.end(), face) == faces.end())
        faces.push_back(face);
}

bool InMesh(const mesh::Mesh& mesh, const mesh::MeshFace* face)
{
    return face && mesh.m_IndexOfFace(face) < mesh.m_faces.size();
}

// The face, then the faces across its edges and at its corners: what adding
// or changing the face can have changed.
std::vector<mesh::MeshFace*> FacesAround(const mesh::Mesh& mesh, mesh::MeshFace& face)
{
    std::vector<mesh::MeshFace*> faces{&face};
    std::vector<mesh::MeshVertex*> corners;
    for (const auto& edge : face.m_GetEdges()) {
        corners.push_back(edge->m_start);
        if (const auto opposite = edge->m_GetOpposite())
            AddOnce(faces, opposite->m_GetFace().get());
    }
    for (mesh::MeshFace* at : mesh::CollectFacesAroundVertices(mesh, &face, corners))
        AddOnce(faces, at);
    return faces;
}

// Every edge of the mesh without a live wall section gets one from the wall
// of its run; the faces of those edges are added to the list (their edges'
// offsets follow the sections).
void MatchEdgesWithoutSection(mesh::Mesh& mesh, StandardThicknesses thicknesses,
                              std::vector<mesh::MeshFace*>* matched = nullptr)
{
    const auto edges = mesh.m_GetEdgesWithoutWallSection();
    if (edges.empty())
        return;
    mesh::MatchWallSectionsToEdgeRuns(edges);
    mesh.m_FindUnmatchedEdges(edges, thicknesses);
    if (matched)
        for (const auto& edge : edges)
            AddOnce(*matched, edge->m_GetFace().get());
}

void RecalculateRooms(CQVRBaseApp_Edit& editor) { editor.m_GetMeshEditorServices().m_RecalculateRooms(editor); }

// The same for the rooms an edit can change, given the floor's rooms before
// it.
void RecalculateRooms(CQVRBaseApp_Edit& editor, const FloorRoomsState* before)
{
    if (before)
        editor.m_GetMeshEditorServices().m_RecalculateRoomsAround(editor, *before);
    else
        RecalculateRooms(editor);
}

// Typed sizes flagged when drawn far off, the walls' user sizes, and the
// sizes of the named areas' measures; their titles are drawn again.
void RefreshRoomSizes(CRoom& room)
{
    room.m_FlagChangedWallSizes();
    room.m_UpdateWallUserSizes();
    for (const auto& area : room.m_namedAreas) {
        if (!area)
            continue;
        for (Tarvex::Measures* measures : {area->m_mainMeasures.get(), area->m_plusMeasures.get()})
            if (measures) {
                if (measures->m_lines.m_width)
                    measures->m_lines.m_width->m_CalcSize();
                if (measures->m_lines.m_length)
                    measures->m_lines.m_length->m_CalcSize();
            }
        if (area->m_titleItem)
            area->m_titleItem->m_ClearCachedDrawing();
    }
}

void ZoomToFitWhenPending(CQVRBaseApp_Edit& editor, CQVRData& plan)
{
    if (plan.m_fitPending)
        editor.m_ZoomToFit(0, plan.m_fitOptions.m_resetZoom, plan.m_fitOptions.m_recomputeScale,
                           plan.m_fitOptions.m_noExtent);
}

// The marked wall, the walls' links and their vectors.
void LinkNewWalls(CRoom& room)
{
    if (!room.m_mainWall.lock() && !room.m_walls.empty())
        room.m_mainWall = room.m_walls.front();
    room.m_LinkWalls();
    room.m_CalcWallVectors();
}

// A room that could not be made leaves its floor again, with its face.
void TakeRoomOffFloor(CFloor& floor, const std::shared_ptr<CRoom>& room)
{
    if (floor.m_mesh)
        if (const auto face = floor.m_mesh->m_FindFaceForRoom(room.get()))
            floor.m_mesh->m_RemoveFace(face.get());
    std::erase(floor.m_rooms, room);
    if (floor.m_currentRoom.lock() == room)
        floor.m_currentRoom.reset();
}

// The mesh settled, the floor's rooms recalculated (with the floor's rooms
// before the new room given, those the new room can change) and every edge
// given a section; then the new room's height from its neighbours and its
// sizes.
void FinishRoomInMesh(CQVRBaseApp_Edit& editor, CQVRData& plan, CRoom& room, mesh::MeshFace& face, bool settleFirst,
                      const FloorRoomsState* before = nullptr)
{
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    mesh::Mesh* mesh = face.m_GetMesh();
    if (settleFirst)
        m_SettleMeshAfterFaceChange(editor, thicknesses, face);
    RecalculateRooms(editor, before);
    if (mesh)
        MatchEdgesWithoutSection(*mesh, thicknesses);
    if (mesh && InMesh(*mesh, &face))
        room.m_ceilingHeight = m_GetNeighbourCeilingHeight(face);
}

} // namespace

std::vector<mesh::MeshFace*> m_SettleMeshAfterFaceChange(CQVRBaseApp_Edit& editor, StandardThicknesses thicknesses,
                                                         mesh::MeshFace& face)
{
    mesh::Mesh* mesh = face.m_GetMesh();
    CQVRData* plan = editor.m_GetData();
    if (!mesh || !plan)
        return {};
    // 1. Invalid edges go; the face finds its opposites again. The change
    // reached the face and the faces around it: only they can hold an
    // invalid edge (and the faces across the edges that go).
    std::vector<mesh::MeshVertex*> touched;
    std::vector<mesh::MeshVertex*> removed;
    std::vector<mesh::MeshFace*> collected;
    // A face no longer in the mesh leaves no place the change is known to be
    // at: the whole mesh is looked at and calculated again.
    const bool local = InMesh(*mesh, &face);
    std::vector<mesh::MeshFace*> around;
    if (local) {
        around = FacesAround(*mesh, face);
        mesh->m_RemoveInvalidEdgesOfFaces(around, touched, removed, collected);
    } else {
        mesh->m_RemoveInvalidEdges(touched, removed, collected);
    }
    const bool cleaned = !touched.empty() || !removed.empty() || !collected.empty();
    // The faces whose geometry the settling changed, recalculated in step 6
    // (and those at relinked vertices at once, for the steps between).
    std::vector<mesh::MeshFace*> changed;
    if (cleaned) {
        if (InMesh(*mesh, &face))
            mesh->m_CalculateOppositesNearChanges(&face);
        for (mesh::MeshFace* at : mesh::CollectFacesAroundVertices(*mesh, nullptr, touched))
            AddOnce(changed, at);
        mesh->m_CalculateGeometry(thicknesses, changed);
    }
    // The faces around are found again when the clean-up changed the mesh.
    std::vector<mesh::MeshFace*> faces;
    if (local && !cleaned)
        faces = std::move(around);
    else if (InMesh(*mesh, &face))
        faces = FacesAround(*mesh, face);
    for (mesh::MeshFace* other : collected)
        if (InMesh(*mesh, other))
            AddOnce(faces, other);
    EditorRoomUpdateHost host(editor);
    // 2. The rooms' walls follow their faces.
    for (mesh::MeshFace* at : faces)
        if (at->m_room.lock())
            mesh::RebuildRoomWallsUntilSettled(*plan, *at);
    // 3. Sections no edge stands for go; the edges left without one are
    // matched again.
    bool dropped = false;
    for (mesh::MeshFace* at : faces)
        if (const auto room = at->m_room.lock())
            dropped = mesh::RemoveWallSectionsWithoutEdges(*room, at->m_GetEdges()) || dropped;
    if (dropped)
        MatchEdgesWithoutSection(*mesh, thicknesses, &changed);
    // 4. Walls and sections onto their edges.
    std::vector<std::vector<std::shared_ptr<CWall>>> moved;
    moved.reserve(faces.size());
    for (mesh::MeshFace* at : faces)
        moved.push_back(mesh::UpdateWallAndSectionLocations(at->m_GetEdges()));
    // 5. Sections linked across, the rooms brought up to date and their items
    // checked.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        mesh::MeshFace* at = faces[i];
        const auto room = at->m_room.lock();
        if (!room)
            continue;
        mesh::LinkEdgesToWallSections(at->m_GetEdges());
        mesh::UpdateRoomFromFace(*plan, host, *at, moved[i]);
        m_CheckItemsWithinWalls(editor, room);
    }
    // 6. The mesh's derived data, and automatic rooms offered again. The
    // geometry of the faces the change and the settling reached (and of the
    // faces across them); every other face's is as a whole pass gives it.
    // The outlines are those of whole blocks of faces, walked again.
    if (local) {
        for (mesh::MeshFace* at : faces)
            AddOnce(changed, at);
        std::erase_if(changed, [&](mesh::MeshFace* at) { return !InMesh(*mesh, at); });
        mesh->m_CalculateGeometry(thicknesses, changed);
    } else {
        mesh->m_CalculateGeometry(thicknesses);
    }
    mesh->m_CalculateOutlines();
    mesh->m_RebuildSquareAreaGroupOutlines();
    editor.m_FindAutoRooms(*mesh);
    return collected;
}

std::shared_ptr<CRoom> m_CreateRoomFromWallCorners(CQVRBaseApp_Edit& editor, CFloor& floor,
                                                   const std::shared_ptr<CRoom>& templateRoom,
                                                   const std::vector<WallCornerRecord>& corners)
{
    const auto room = floor.m_NewRoom();
    if (!room)
        return nullptr;
    if (templateRoom) {
        room->m_outside = templateRoom->m_outside;
        room->m_ceilingHeight = -std::abs(templateRoom->m_ceilingHeight);
    }
    if (!m_BuildRoomFromCorners(editor, room, corners)) {
        TakeRoomOffFloor(floor, room);
        return nullptr;
    }
    if (floor.m_titleItem)
        floor.m_titleItem->m_ClearCachedDrawing();
    return room;
}

bool m_BuildRoomFromCorners(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                            const std::vector<WallCornerRecord>& corners)
{
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    const std::shared_ptr<CFloor> floor = room ? room->m_floor.lock() : nullptr;
    if (!plan || !floor)
        return false;
    const FloorRoomsState before(*floor);
    for (const WallCornerRecord& corner : corners)
        if (const auto wall = room->m_AppendWall(plan->m_services.itemFactory, room)) {
            wall->m_start = CMPoint(corner.m_x, corner.m_y);
            wall->m_userSize = corner.m_userSize;
            wall->m_wallSizeType = corner.m_userSize > 0 ? 1 : 0;
        }
    LinkNewWalls(*room);
    for (const auto& wall : room->m_walls)
        wall->m_AddSection(nullptr, 0, wall->m_GetLength());
    floor->m_currentRoom = room;
    room->m_AdjustWalls(plan, plan->m_mapping);

    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    if (!floor->m_mesh)
        return false;
    mesh::Mesh& mesh = *floor->m_mesh;
    std::shared_ptr<mesh::MeshFace> face;
    {
        // The join, the merge of straight joints and the passes over the
        // faces' opposites share one index of the floor's edges, which their
        // edits keep up to date (each would otherwise make its own of the
        // whole mesh).
        // The outlines wait for the settling after the join, which
        // calculates them once the faces around the new one are settled.
        const mesh::ScopedMeshSearchIndex index(mesh);
        face = mesh::AddRoomToFloorMesh(room, thicknesses, mesh::JoinedMeshOutlines::leftToCaller);
        const auto outlinesNow = [&mesh] {
            mesh.m_CalculateOutlines();
            mesh.m_RebuildSquareAreaGroupOutlines();
        };
        if (!face) {
            outlinesNow();
            return false;
        }
        mesh.m_MergeStraightJointsNearChanges();
        if (!InMesh(mesh, face.get())) {
            outlinesNow();
            return false;
        }
        mesh.m_CalculateOppositesNearChanges(face.get());
    }
    FinishRoomInMesh(editor, *plan, *room, *face, true, &before);
    RefreshRoomSizes(*room);
    editor.m_SetCurrentRoom(*plan, room, false);
    ZoomToFitWhenPending(editor, *plan);
    m_FollowCurvedNeighbours(*room, *plan);
    room->m_MergeCollinearWalls(plan, plan->m_mapping);
    return true;
}

std::shared_ptr<CRoom> m_CreateRoomFromOutline(CQVRBaseApp_Edit& editor, CFloor& floor,
                                               const std::vector<CRealPoint>& points,
                                               const std::vector<CRealPoint>& wallCorners,
                                               const std::vector<int32_t>& userSizes)
{
    const auto room = floor.m_NewRoom();
    if (!room)
        return nullptr;
    if (!floor.m_rooms.empty() && floor.m_rooms.front())
        room->m_ceilingHeight = -std::abs(floor.m_rooms.front()->m_ceilingHeight);
    if (!m_BuildRoomFromOutline(editor, room, points, wallCorners, userSizes)) {
        TakeRoomOffFloor(floor, room);
        return nullptr;
    }
    room->m_createdFromPoints = points;
    room->m_createdFromWallCorners = wallCorners;
    room->m_createdFromUserSizes = userSizes;
    if (floor.m_titleItem)
        floor.m_titleItem->m_ClearCachedDrawing();
    return room;
}

bool m_BuildRoomFromOutline(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                            const std::vector<CRealPoint>& points, const std::vector<CRealPoint>& wallCorners,
                            const std::vector<int32_t>& userSizes)
{
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    const std::shared_ptr<CFloor> floor = room ? room->m_floor.lock() : nullptr;
    if (!plan || !floor || !floor->m_mesh || points.size() < 3)
        return false;
    // 1-2. A wall at each wall corner, with its typed size.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto wall = room->m_AppendWall(plan->m_services.itemFactory, room);
        if (!wall)
            continue;
        if (i < wallCorners.size())
            wall->m_start = CMPoint(static_cast<int32_t>(std::lround(wallCorners[i].m_x)),
                                    static_cast<int32_t>(std::lround(wallCorners[i].m_y)));
        const int32_t size = i < userSizes.size() ? userSizes[i] : 0;
        wall->m_userSize = size;
        wall->m_wallSizeType = size > 0 ? 1 : 0;
    }
    LinkNewWalls(*room);

    // 3. The face from the outline.
    mesh::Mesh& mesh = *floor->m_mesh;
    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    const auto face = mesh.m_AddFaceForRoom(room, points);
    if (!face)
        return false;
    // 4. Each straight side of the face takes its wall, the side holding
    // the face's first edge the first wall.
    const auto runs = face->m_GetEdgeRuns();
    const auto first = face->m_edge.lock();
    const std::size_t h = mesh::FindGroupContaining(runs, first.get());
    for (std::size_t i = 0; i < runs.size() && i < room->m_walls.size(); ++i)
        for (const auto& weak : runs[(i + h) % runs.size()])
            if (const auto edge = weak.lock())
                edge->m_wall = room->m_walls[i];
    // 5. Straight joints merged; a face merged away ends the build.
    mesh.m_MergeStraightJointsNearChanges();
    if (!InMesh(mesh, face.get()))
        return false;
    // 6. The mesh settled and the room's derived data.
    mesh.m_CalculateOppositesNearChanges(face.get());
    m_SettleMeshAfterFaceChange(editor, thicknesses, *face);
    room->m_AdjustWalls(plan, plan->m_mapping);
    RefreshRoomSizes(*room);
    // 7. The floor's rooms, the edges' sections and the height.
    FinishRoomInMesh(editor, *plan, *room, *face, false);
    // 8. The new room becomes current unless the view keeps its scale.
    if (!editor.m_HasFeature(kKeepScaleAfterQuickDraw)) {
        floor->m_currentRoom = room;
        editor.m_SetCurrentRoom(*plan, room, false);
        ZoomToFitWhenPending(editor, *plan);
    }
    // 9. Walls across curved walls follow them; walls in line merge.
    m_FollowCurvedNeighbours(*room, *plan);
    room->m_MergeCollinearWalls(plan, plan->m_mapping);
    return true;
}

void m_FollowCurvedNeighbours(CRoom& room, CQVRData& plan)
{
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    for (const auto& wall : std::vector<std::shared_ptr<CNormalWall>>(room.m_walls)) {
        if (!wall || wall->m_sections.size() != 1 || wall->m_CountExteriorSections() != 0)
            continue;
        const auto& section = wall->m_sections.front();
        const auto across = section ? std::dynamic_pointer_cast<CNormalWall>(section->m_otherWall.lock()) : nullptr;
        if (!across || !across->m_IsCurved())
            continue;
        across->m_RefreshCurve(thicknesses);
        wall->m_FollowCurvedWallAcross(&plan, across, thicknesses);
    }
}

} // namespace Tarvex::editor::RoomEditor

namespace Tarvex::editor {

void AdoptNewRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& heldRoom)
{
    const std::shared_ptr<CRoom> room = heldRoom;
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    const std::shared_ptr<CFloor> floor = room ? room->m_floor.lock() : nullptr;
    if (!plan || !floor)
        return;
    floor->m_currentRoom = room;
    editor.m_SetCurrentRoom(*plan, room, false);
    const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    room->m_RecalculateAll(plan, plan->m_mapping, calculator.get());
    editor.m_RefreshPlan();
}

} // namespace Tarvex::editor
