/*
 * Lets the user pick a piece of wall on the current floor and starts a room from it. Creating the
 * chooser puts its toolbar on top; its layer then paints the floor, and each usable piece of the
 * outer outlines becomes a click item. A click on such an item ends the choice and queues an
 * action, which later asks the room tools to start the room. The item and the action hold the wall
 * and piece weakly, so each step locks them again and does nothing if they are gone.
 */
#include "editor/rooms/RoomCreatorChooseWalls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/IntegerGeometry.h"
#include "drawing/CPNGStore.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/ScopedDrawingTransform.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorPainting.h"
#include "editor/RoomPreparation.h"
#include "editor/rooms/RoomTools.h"
#include "editor/rooms/UITTRoomCreatorChooseWall.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "render/DrawDataInEditor.h"
#include "render/FloorPainting.h"
#include "render/ItemPainter.h"
#include "render/MeshFacePainting.h"
#include "render/RoomPainting.h"
#include "ui/CQVRIfcUI.h"

namespace Tarvex::editor {

namespace {

// Clears the click list and detaches the wall chooser before the toolbar and hint are updated, so
// the update runs with the choice already over.
void EndChoice(CQVRBaseApp_Edit& editor)
{
    editor.m_ClearClickList();
    // If the services are of another type the cast gives null and only this step is skipped.
    if (auto* tools = dynamic_cast<RoomTools*>(&editor.m_GetRoomToolServices()))
        tools->m_SetWallChooser(nullptr);
    editor.m_UpdateToolbarAndHint();
}

// The floor in the choice's style, in plan units.
void DrawFloorChoosingWalls(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, const CFloor& floor,
                            DrawDataForFloorInEditor& floorData, const std::shared_ptr<CRoom>& room)
{
    // Lasts until the function returns, so everything drawn here shares the one transform.
    Tarvex::ScopedDrawingTransform transform(drawing);
    // Without a mesh only this block is skipped; walls, rooms and stairs are still drawn.
    if (floor.m_mesh) {
        const Tarvex::mesh::Mesh& mesh = *floor.m_mesh;
        Tarvex::FaceFloorOptions options;
        options.textures = editor.m_state->m_3dFlooringOpen;
        // The drawing may have no image store, in which case the options carry a null loader.
        options.loader = drawing.m_imageStore ? drawing.m_imageStore->m_loader : nullptr;
        options.currentRoom = room.get();
        // The order of these calls is the stacking order, as later painting covers earlier. Split
        // marks and angle labels therefore come after the face fills, and the mesh details last.
        Tarvex::FillExternalFacesWhite(drawing, mesh.m_outlines);
        Tarvex::DrawFaceFloors(drawing, mesh.m_GetInternalFaces(), options);
        Tarvex::DrawExternalFaceOutlines(drawing, mesh.m_outlines);
        Tarvex::FillNonExternalFaces(drawing, mesh.m_outlines);
        Tarvex::DrawFaceFloors(drawing, mesh.m_GetExternalFaces(), options);
        Tarvex::DrawWallSplitMarks(drawing, floorData.m_splitMarks);
        Tarvex::DrawAngleLabels(drawing, floorData.m_cornerAngleLabels);
        if (editor.m_displaySwitches.m_showMeshDetail)
            Tarvex::DrawMeshDetails(drawing, mesh);
    }
    if (room)
        editor.m_DrawRoomWalls(*room, drawing, 0x000000, 0x000000);
    // Goes through a copy of the floor's room list, and skips null entries.
    for (const auto& each : Tarvex::CopyFloorRooms(floor))
        if (each)
            Tarvex::DrawRoomWhitePolygons(*each, drawing);
    Tarvex::DrawOtherRoomsOfFloor(floorData, drawing, room.get(), MakeRoomPaintContext(editor));
    editor.m_DrawItems(Tarvex::GetStairsDrawDataFromNextFloor(floorData, GetTrackedObject(editor).get()), drawing, true,
                       false);
}

} // namespace

// Without an editor UI this does nothing.
RoomCreatorChooseWalls::RoomCreatorChooseWalls(CQVRBaseApp_Edit& editor)
{
    ui::CQVRIfcUI* shown = ui::GetEditorUi(editor);
    if (!shown)
        return;
    auto toolbar = std::make_shared<UITTRoomCreatorChooseWall>(editor);
    const auto& top = shown->m_GetTopToolbar();
    // A toolbar of the same name on top means that the choice is already running. Returning here
    // leaves its click list and toolbar untouched.
    if (top && top->m_GetName() == toolbar->m_GetName())
        return;
    editor.m_SetPlanLayerChanged();
    editor.m_ClearClickList();
    shown->m_ReplaceTopToolbar(editor, std::move(toolbar));
}

// Returns true on every path, including those where there is no floor or draw data and nothing is
// painted.
bool RoomCreatorChooseWalls::m_DrawLayer(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing)
{
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor || !editor.m_drawData)
        return true;
    const auto floorData
        = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(editor.m_drawData->m_GetDrawDataForFloor(floor));
    if (!floorData)
        return true;
    // The floor's background: the footprint of the floor it stands on, and
    // its title.
    if (const auto reference = plan->m_GetReferenceFloor(floor.get())) {
        // This transform ends with the block, so the title below is drawn without it.
        Tarvex::ScopedDrawingTransform transform(drawing);
        Tarvex::FillFloorMeshFaces(*reference, drawing);
    }
    Tarvex::DrawFloorTitle(drawing, *floor, editor.m_GetItemPainter(), false);
    const auto room = plan->m_GetCurrentRoom();
    DrawFloorChoosingWalls(editor, drawing, *floor, *floorData, room);
    // Named areas go on last, over the finished floor, and need a transform of their own because
    // the one in DrawFloorChoosingWalls has ended by now.
    if (room && !room->m_IsSide()) {
        Tarvex::ScopedDrawingTransform transform(drawing);
        for (const auto& area : room->m_namedAreas)
            if (area)
                Tarvex::DrawRoomItemEntry(*area, drawing, false, editor.m_GetItemPainter());
    }
    return true;
}

// Adds one item for each piece that has outline points, with the bounding box of those points in
// plan units. Without a floor or mesh it adds nothing and still returns true.
bool RoomCreatorChooseWalls::m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list)
{
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor || !floor->m_mesh)
        return true;
    for (const auto& outline : floor->m_mesh->m_GetOuterOutlines())
        for (const auto& piece : outline) {
            // An empty outline would leave the limits below at their starting values, which do not
            // fit the int32_t casts.
            if (!piece || piece->m_outlinePoints.empty())
                continue;
            double left = std::numeric_limits<double>::max();
            double top = left;
            // The negated maximum is the lowest double; numeric_limits<double>::min() would be a
            // tiny positive number and fail for outlines at negative coordinates.
            double right = -left;
            double bottom = -left;
            for (const CRealPoint& point : piece->m_outlinePoints) {
                left = std::min(left, point.m_x);
                top = std::min(top, point.m_y);
                right = std::max(right, point.m_x);
                bottom = std::max(bottom, point.m_y);
            }
            // The casts cut towards zero, 10.7 to 10 and -10.7 to -10, so each side is less than
            // one plan unit off; m_HitTestExact works from the outline itself.
            const CMRect rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                              static_cast<int32_t>(bottom));
            list.m_AddItem(std::make_unique<RoomCreatorChooseWallsClickItem>(piece, rect));
        }
    return true;
}

// The piece is kept weakly, so an item in the click list does not keep an edge of a replaced mesh
// alive.
RoomCreatorChooseWallsClickItem::RoomCreatorChooseWallsClickItem(const std::shared_ptr<Tarvex::mesh::MeshEdge>& piece,
                                                                 const CMRect& planRect)
    : ClickItemMetric(nullptr, -1, planRect, 0), m_piece(piece)
{
}

// Converts the pixel to plan units and tests it against the piece's outline, with its points
// rounded to whole units. A piece that no longer exists is never hit.
bool RoomCreatorChooseWallsClickItem::m_HitTestExact(CQVRBaseApp_Edit& /*editor*/, CQVRDrawTextMeasurer* /*measurer*/,
                                                     const CQVRMapping& mapping, const CMPoint& pixel) const
{
    const auto piece = m_piece.lock();
    if (!piece)
        return false;
    std::vector<CMPoint> polygon;
    for (const CRealPoint& point : piece->m_outlinePoints)
        polygon.emplace_back(static_cast<int32_t>(std::lround(point.m_x)),
                             static_cast<int32_t>(std::lround(point.m_y)));
    return IsPointInsideOrOnPolygon(polygon, mapping.m_ScreenToPlan(pixel), true, 10000);
}

void RoomCreatorChooseWallsClickItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel)
{
    // Piece and wall are both checked before EndChoice, so a click on something that has vanished
    // leaves the choice running.
    const auto piece = m_piece.lock();
    if (!piece)
        return;
    const auto wall = piece->m_wall.lock();
    if (!wall)
        return;
    // With a scale of 0 the device point is the plan point.
    const CMPoint point = mapping.m_ScreenToPlan(pixel);
    const int32_t position = wall->m_GetLine().m_DistanceAlong(point);
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // This clears the list that holds the click items, so from here on only locals are used and no
    // member of this item is read.
    EndChoice(editor);
    // The room is started from the queue, not inside the click handler. The action takes weak
    // references, so the wall or piece may be gone by the time it runs.
    editor.m_QueueActionWithSource(std::make_shared<StartRoomFromChosenWall>(wall, position, piece),
                                   "RoomCreatorChooseWallsClickItem::m_OnMouseUp 2");
    editor.m_WakeUp();
}

StartRoomFromChosenWall::StartRoomFromChosenWall(std::weak_ptr<CWall> wall, int32_t position,
                                                 std::weak_ptr<Tarvex::mesh::MeshEdge> piece)
    : m_wall(std::move(wall)), m_position(position), m_piece(std::move(piece))
{
}

// Starts the room only if both wall and piece still exist; the result is true either way.
bool StartRoomFromChosenWall::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    const auto wall = m_wall.lock();
    const auto piece = m_piece.lock();
    if (wall && piece)
        app.m_GetRoomToolServices().m_StartRoomFromWall(app, wall, m_position, piece);
    return true;
}

} // namespace Tarvex::editor
