// The current floor in plan mode: walls, rooms and items around the current
// room, the overlay lists, the room's check-size measures and the fine-tune
// lines with their plus and minus buttons.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_set>
#include <utility>

#include "core/RealGeometry.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorSizeLabels.h"
#include "editor/ItemEditorServices.h"
#include "editor/RoomPreparation.h"
#include "editor/Tracker.h"
#include "mesh/Mesh.h"
#include "mesh/MeshPrefetch.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanChangeRecord.h"
#include "model/RoomPrefetch.h"
#include "model/Measures.h"
#include "model/items/CRoomItem.h"
#include "model/items/RecreateItemMetaDraw.h"
#include "render/Bumps.h"
#include "mesh/OutOfLineEdges.h"
#include "render/CornerAngleLabels.h"
#include "render/DrawDataInEditor.h"
#include "render/FloorOverlays.h"

namespace Tarvex::editor {

namespace {

// Hover part of a named area's title that shows its measures.
constexpr int32_t s_hoverTitleMeasures = 11;
// Distance of a fine-tune line from its wall beyond the wall's thickness.
constexpr double s_fineTuneClearance = 150.0;

// A named area's title whose rectangle is still empty (all four coordinates
// 0) is placed: its drawing is made and its bounds taken from it. A title
// that has a rectangle is left alone.
void PlaceNamedAreaTitle(CQVRBaseApp_Edit& editor, CNamedArea& area)
{
    const std::shared_ptr<CRoomItem> title = area.m_titleItem;
    if (!title)
        return;
    const CMRect& rect = title->m_bounds;
    if (rect.m_left != 0 || rect.m_top != 0 || rect.m_right != 0 || rect.m_bottom != 0)
        return;
    const auto recreator = editor.m_GetItemEditorServices().m_CreateRecreateItemMetaDraw(editor);
    title->m_EnsureDrawingAndBounds(*recreator, editor.m_GetItemContext());
}

// Places the title of the room's main named area when it has no rectangle
// yet, then the area's measures (the plus measures for kind 2), and sets
// their label positions around the hovered measuring point.
void PlaceRoomMeasures(CQVRBaseApp_Edit& editor, CQVRData& plan, CRoom& room, int kind, int inset,
                       const CQVRObject* hovered)
{
    CNamedArea* area = room.m_GetMainArea();
    if (!area)
        return;
    PlaceNamedAreaTitle(editor, *area);
    room.m_PlaceMeasures(*area, plan.m_mapping, kind);
    Tarvex::Measures* measures = kind == 2 ? area->m_plusMeasures.get() : area->m_mainMeasures.get();
    if (!measures)
        return;
    measures->m_lines.m_UpdateLabelPositions(hovered, plan.m_mapping, inset);
}

// A wall's line with its ends through single precision, as the fine-tune
// lines take it.
CRealLine FineTuneWallLine(const CWall& wall)
{
    const CMPoint end = wall.m_GetEndPoint();
    const CRealPoint origin(static_cast<float>(wall.m_start.m_x), static_cast<float>(wall.m_start.m_y));
    const CRealPoint far(static_cast<float>(end.m_x), static_cast<float>(end.m_y));
    return CRealLine(origin, far - origin);
}

// A fine-tune record for the wall: its line moved out by the normal, ticks
// across its two ends (swapped for the opposite wall's record).
FineTuneLine MakeFineTuneLine(const CWall& wall, const std::shared_ptr<CWall>& shared, int32_t thickness,
                              bool swapTicks)
{
    const CRealLine wallLine = FineTuneWallLine(wall);
    CRealPoint normal(wallLine.m_direction.m_y, -wallLine.m_direction.m_x);
    if (normal.m_x != 0.0 || normal.m_y != 0.0)
        SetRealVectorLength(normal, thickness + s_fineTuneClearance);
    CRealPoint unit = normal;
    if (unit.m_x != 0.0 || unit.m_y != 0.0)
        SetRealVectorLength(unit, 1.0);
    FineTuneLine record;
    record.line = CRealLine(wallLine.m_origin + normal, wallLine.m_direction);
    const CRealLine atStart(record.line.m_origin + unit * 50.0, unit * -100.0);
    const CRealLine atEnd(record.line.m_GetEnd() + unit * 50.0, unit * -100.0);
    record.startTick = swapTicks ? atEnd : atStart;
    record.endTick = swapTicks ? atStart : atEnd;
    record.wall = shared;
    const double length = wallLine.m_Length();
    record.edge = wall.m_GetMeshEdgeAt(static_cast<int32_t>(length / 2.0));
    return record;
}

} // namespace

} // namespace Tarvex::editor

using Tarvex::editor::FineTuneLine;

void CQVRBaseApp_Edit::m_AddFineTuneLines(Tarvex::editor::DrawDataForFloorInEditor& floorData)
{
    const std::shared_ptr<CWall> wall = m_state->m_fineTuneWall.lock();
    if (!wall)
        return;
    const std::shared_ptr<CWall> opposite = wall->m_opposite.lock();
    const int32_t thickness = wall->m_GetThickness();
    const std::shared_ptr<CRoom> beyondWall = wall->m_GetRoomOnOtherSideAt(100);
    std::shared_ptr<CRoom> beyondOpposite;
    if (opposite) {
        const double length = Tarvex::editor::FineTuneWallLine(*opposite).m_Length();
        beyondOpposite = opposite->m_GetRoomOnOtherSideAt(static_cast<int32_t>(length - 100.0));
    }

    FineTuneLine first = Tarvex::editor::MakeFineTuneLine(*wall, wall, thickness, false);
    first.firstRoom = beyondOpposite;
    first.secondRoom = beyondWall;
    floorData.m_fineTuneLines.push_back(first);
    if (!opposite)
        return;
    FineTuneLine second = Tarvex::editor::MakeFineTuneLine(*opposite, opposite, thickness, true);
    second.firstRoom = beyondWall;
    second.secondRoom = beyondOpposite;
    floorData.m_fineTuneLines.push_back(second);
}

void CQVRBaseApp_Edit::m_PlaceFineTuneButtons(Tarvex::editor::DrawDataForFloorInEditor& floorData)
{
    if (!m_data)
        return;
    const double pixel = m_data->m_mapping.m_PixelsToPlanReal(1.0);
    const std::shared_ptr<FineTuneLine> worked = m_state->m_fineTune;
    const std::shared_ptr<CWall> workedWall = worked ? worked->wall.lock() : nullptr;
    for (FineTuneLine& record : floorData.m_fineTuneLines) {
        // The buttons the user works keep their place from frame to frame.
        if (workedWall && workedWall == record.wall.lock()) {
            record.plusButton = worked->plusButton;
            record.minusButton = worked->minusButton;
            continue;
        }
        const CRealPoint middle = record.line.m_origin + record.line.m_direction * 0.5;
        record.plusButton
            = {middle.m_x + 5 * pixel, middle.m_y + 15 * pixel, middle.m_x + 25 * pixel, middle.m_y + 35 * pixel};
        record.minusButton
            = {middle.m_x - 25 * pixel, middle.m_y + 15 * pixel, middle.m_x - 5 * pixel, middle.m_y + 35 * pixel};
    }
}

void CQVRBaseApp_Edit::m_PrepareCurrentFloor(Tarvex::editor::DrawDataForFloorInEditor& floorData, bool wallsPlaced)
{
    using namespace Tarvex::editor;
    if (!m_data)
        return;
    CQVRData& plan = *m_data;
    const std::shared_ptr<CRoom> room = plan.m_GetCurrentRoom();
    const std::shared_ptr<CFloor> floor = floorData.m_floor.lock();
    if (!floor)
        return;
    std::shared_ptr<DrawDataForRoomInEditor> roomData;
    if (room)
        roomData = std::dynamic_pointer_cast<DrawDataForRoomInEditor>(floorData.m_GetDrawDataForRoom(room));
    const std::shared_ptr<Tarvex::mesh::MeshFace> face
        = room && floor->m_mesh ? floor->m_mesh->m_FindFaceForRoom(room.get()) : nullptr;
    const std::shared_ptr<CQVRObject> hovered = m_state->m_hoverItem.lock();

    if (!wallsPlaced)
        for (const auto& other : floor->m_rooms)
            if (other && other != room)
                other->m_CalcWallDrawPoints(plan.m_mapping);

    if (room && room->m_checkSizesMode != 0) {
        if (!wallsPlaced)
            room->m_CalcWallDrawPoints(plan.m_mapping);
        m_PrepareRoomsDrawData(floorData, *floor, room.get());
        m_RefreshStairsReachingFloor(*floor);
        if (roomData)
            m_PrepareRoomItemsDrawData(room, *roomData);
        PlaceRoomMeasures(*this, plan, *room, room->m_checkSizesMode == 2 ? 2 : 1, 1, hovered.get());
        return;
    }

    if (room) {
        if (!wallsPlaced)
            room->m_CalcWallDrawPoints(plan.m_mapping);
        m_PrepareExtraWalls(*room, m_GetTextMeasurer());
    }
    m_PrepareRoomsDrawData(floorData, *floor, room.get());
    m_RefreshStairsReachingFloor(*floor);
    if (room && roomData)
        m_PrepareRoomItemsDrawData(room, *roomData);

    // Titles of the other rooms that show in the view (touching counts).
    const CMRect client = m_GetClientRect();
    for (std::size_t i = 0; i < floor->m_rooms.size(); ++i) {
        Tarvex::PrefetchRoomItemsAhead(floor->m_rooms, i, true);
        const auto& other = floor->m_rooms[i];
        if (!other || other == room || KeepsPreparedRoom(*this, *other))
            continue;
        const CMRect rect = other->m_drawRect.m_Normalised();
        if (rect.m_right < client.m_left || rect.m_left > client.m_right || rect.m_bottom < client.m_top
            || rect.m_top > client.m_bottom)
            continue;
        if (const auto otherData = floorData.m_GetDrawDataForRoom(other))
            PrepareNamedAreaTitles(*this, other, *otherData);
    }

    // The size labels of the current room's sides.
    floorData.m_runLabels.clear();
    floorData.m_labelledWalls.clear();
    const int units = plan.m_GetEditorSizeFormat();
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    if (face) {
        std::vector<SideRun> runs = CollectSideRuns(*face);
        if (runs.size() >= 2) {
            std::stable_sort(runs.begin(), runs.end(), CompareSideRuns);
            DropOppositeEqualSides(runs);
            BuildWallRunLabels(floorData, GetSizeLabelMetrics(*this), units, thicknesses, runs);
            SeparateOverlappingRunLabels(floorData, thicknesses);
            StoreRunLabelRects(floorData);
        }
    }

    if (room) {
        CNamedArea* main = room->m_GetMainArea();
        // The hover part first: the click list is searched item by item.
        if (m_state->m_hoverPart == s_hoverTitleMeasures && main && main->m_titleItem
            && m_GetClickList().m_FindForObject(main->m_titleItem.get()))
            PlaceRoomMeasures(*this, plan, *room, 1, 0, hovered.get());
        if (roomData) {
            PrepareNamedAreaTitles(*this, room, *roomData);
            if (m_HasFeatureWord("addBumps"))
                FindRoomBumps(*roomData);
        }
    }

    // The mesh's own overlays are taken over from the frame before when it
    // collected them from this mesh at the version it has now and nothing
    // stored of the floor itself (its mesh or room list) nor everything was
    // marked since: a change of the view, or of rooms that left the mesh as
    // it was (a recalculation that changes the mesh in place moves its
    // version on). The wall size labels of each room the frame keeps are
    // taken over whatever else changed: a room's labels are made from its
    // own walls.
    DrawDataForFloorInEditor* before = nullptr;
    DrawDataForFloorInEditor* roomsBefore = nullptr;
    static const std::unordered_set<const CRoom*> s_noRooms;
    const std::unordered_set<const CRoom*>* keptRooms = &s_noRooms;
    if (const auto* tree = dynamic_cast<const DrawDataInEditor*>(m_drawData.get());
        tree && tree->m_keepRoomsUnchangedSince && !tree->m_keptRooms.empty()) {
        roomsBefore = tree->m_FloorRecordBefore(floor.get());
        keptRooms = &tree->m_keptRooms;
        if (!plan.m_changes.m_FloorItselfChangedSince(*floor, *tree->m_keepRoomsUnchangedSince,
                                                      Tarvex::ChangeKind::Stored))
            before = roomsBefore;
    }
    const bool keepMeshOverlays = before && floor->m_mesh
        && before->m_overlaysMesh.lock().get() == floor->m_mesh.get()
        && before->m_overlaysMeshVersion == floor->m_mesh->m_GetVersion();
    floorData.m_overlaysMesh = floor->m_mesh;
    floorData.m_overlaysMeshVersion = floor->m_mesh ? floor->m_mesh->m_GetVersion() : 0;
    floorData.m_overlaysKept = keepMeshOverlays;

    // The marks of the floor's mesh and the size labels of the other walls.
    floorData.m_splitMarks.clear();
    if (keepMeshOverlays)
        floorData.m_splitMarks = std::move(before->m_splitMarks);
    else if (floor->m_mesh)
        floorData.m_splitMarks = CollectWallSplitMarks(*floor->m_mesh);
    floorData.m_wallSizeLabels.clear();
    floorData.m_wallSizeLabelShares.clear();
    if (CQVRDrawTextMeasurer* measurer = m_GetSizeLabelMeasurer())
        BuildFloorWallSizeLabels(*measurer, plan.m_mapping, floorData, room.get(), units, floorData.m_labelledWalls,
                                 roomsBefore, *keptRooms);

    // Corner angles, per face with the points that come from curves.
    floorData.m_cornerAngleLabels.clear();
    if (keepMeshOverlays) {
        floorData.m_cornerAngleLabels = std::move(before->m_cornerAngleLabels);
    } else if (floor->m_mesh) {
        const auto& faces = floor->m_mesh->m_faces;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            Tarvex::mesh::PrefetchMeshFacesAhead(faces, i);
            if (const auto& meshFace = faces[i]) {
                auto labels = Tarvex::CollectCornerAngleLabels(meshFace->m_polygon, meshFace->m_polygonCurveFlags);
                floorData.m_cornerAngleLabels.insert(floorData.m_cornerAngleLabels.end(), labels.begin(), labels.end());
            }
        }
    }

    // The walls that are nearly but not exactly along an axis, to be warned of.
    floorData.m_outOfLineEdges.clear();
    if (keepMeshOverlays)
        floorData.m_outOfLineEdges = std::move(before->m_outOfLineEdges);
    else if (floor->m_mesh)
        floorData.m_outOfLineEdges = Tarvex::mesh::FindOutOfLineEdges(*floor->m_mesh);

    if (!m_state->m_fineTuneWall.expired() && !m_state->m_tracker) {
        m_AddFineTuneLines(floorData);
        if (m_HasFeatureWord("fineTunePlusMinus"))
            m_PlaceFineTuneButtons(floorData);
    }
    m_AddOutOfScaleLabels(floorData);
}

void CQVRBaseApp_Edit::m_AddOutOfScaleLabels(Tarvex::editor::DrawDataForFloorInEditor& floorData)
{
    const std::shared_ptr<CFloor> floor = floorData.m_floor.lock();
    floorData.m_outOfScaleLabels.clear();
    if (!floor || !m_data)
        return;
    const int units = m_data->m_GetEditorSizeFormat();
    const auto& rooms = floor->m_rooms;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        Tarvex::PrefetchRoomWallsAhead(rooms, i, false);
        const auto& room = rooms[i];
        if (!room)
            continue;
        for (const auto& wall : room->m_walls) {
            // Stretched beyond its typed size, and not a wall whose size
            // type keeps it from being reset.
            if (!wall || wall->m_movedTooFar == 0 || wall->m_wallSizeType == 2)
                continue;
            const Tarvex::editor::PlanBox box = Tarvex::editor::GetWallSizeLabelRect(*this, *wall, units);
            Tarvex::editor::OutOfScaleLabel label;
            label.outline = {CRealPoint(box[0], box[1]), CRealPoint(box[2], box[1]), CRealPoint(box[2], box[3]),
                             CRealPoint(box[0], box[3])};
            label.wall = wall;
            floorData.m_outOfScaleLabels.push_back(std::move(label));
        }
    }
}
