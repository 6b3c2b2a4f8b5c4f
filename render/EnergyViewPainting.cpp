/*
 * Paints one floor's energy view in layers, back to front, so the order of the steps decides what
 * covers what. The floor's record is looked up in the draw data tree, then room tints, walls,
 * heat-loss polygons, items, titles, labels and marks follow, with the toolbars and number pad on
 * top. Labels, leaders and heat-loss runs are read from the root and the floor record as they
 * stand, so they have to be filled in before painting starts; a list left empty simply draws
 * nothing.
 */
#include "render/EnergyViewPainting.h"

#include "core/TextStyle.h"
#include "drawing/Drawing.h"
#include "drawing/PlanDrawingRoutines.h"
#include "drawing/ScopedDrawingTransform.h"
#include "mesh/HeatLossRuns.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/FloorHeatLossQueries.h"
#include "model/RoomOutline.h"
#include "model/RoomPainting.h"
#include "render/ItemPainter.h"

namespace Tarvex {

namespace {

// The answer is as current as m_viewRect, which is read here and not worked out again.
bool IsEnergyRoomVisible(const Drawing& drawing, const CRoom& room)
{
    return IsRectVisible(drawing.m_GetClientRect(), room.m_viewRect);
}

// Rooms drawn without their energy form: not applicable, outside, a house
// side or external.
bool HasEnergyItems(const CRoom& room)
{
    return room.m_extension != 4 && room.m_outside == 0 && !room.m_IsSide() && room.m_isExternal == 0;
}

TextStyle EnergyLabelStyle(double size)
{
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = size;
    return style;
}

} // namespace

// The order of the tests matters: a first named area of room type 0 gives grey before the
// selection is looked at. With the selection on and extension 1 selected, a room of extension 2
// turns white, while one of extension 1 passes on to the switch and gets 0xFDEDD5.
int GetEnergyViewRoomTint(const CRoom& room, bool selectionOn, int selectedExtension)
{
    if (!room.m_namedAreas.empty() && room.m_namedAreas.front() && room.m_namedAreas.front()->m_roomType == 0)
        return 0x808080;
    if (selectionOn && room.m_extension != selectedExtension)
        return 0xFFFFFF;
    switch (room.m_extension) {
    case 0:
        return 0xD5EDFD;
    case 1:
        return 0xFDEDD5;
    case 2:
        return 0x9BFBD5;
    case 5:
        return 0xFCC7E7;
    case 6:
        return 0xEDFDD5;
    case 8:
        return 0xD5E0FD;
    case 9:
        return 0xC8F5FA;
    default:
        return 0x808080;
    }
}

// Types without a case of their own, 5 among them, fall to the light grey default.
int GetHeatLossRunColour(int heatLossType)
{
    switch (heatLossType) {
    case 0:
        return 0x0000C0;
    case 1:
        return 0xC00000;
    case 2:
        return 0x00C000;
    case 3:
        return 0x0000FF;
    case 4:
        return 0xFF0000;
    case 6:
        return 0x00FFFF;
    default:
        return 0xD7D7D7;
    }
}

void DrawEnergyView(Drawing& drawing, editor::DrawDataInEditor& root, const std::shared_ptr<CFloor>& floor,
                    const EnergyViewContext& context, UiLayerSource* ui, UiSubLayer* toolbarLayer,
                    UiSubLayer* mainLayer)
{
    if (floor) {
        // The lookup makes a record when the floor has none yet, so painting can add to the tree.
        // A record that is not the editor's kind casts to null and the floor is left out, but the
        // toolbars are still drawn.
        const auto floorData
            = std::dynamic_pointer_cast<editor::DrawDataForFloorInEditor>(root.m_GetDrawDataForFloor(floor));
        if (floorData)
            DrawFloorEnergyView(drawing, context, root, *floorData, *floor);
    }
    // Returning here also leaves the main layer's flag as it was.
    if (ui == nullptr)
        return;
    DrawToolbars(drawing, *ui, toolbarLayer, true);
    if (ui->m_IsNumberPadOpen() && ui->m_GetDialogCount() <= 0)
        ui->m_DrawNumberPad(drawing, true);
    if (mainLayer != nullptr)
        mainLayer->m_ClearSecondFlag();
}

void DrawFloorEnergyView(Drawing& drawing, const EnergyViewContext& context, editor::DrawDataInEditor& root,
                         editor::DrawDataForFloorInEditor& floorData, const CFloor& floor)
{
    const CQVRMapping mapping = drawing.m_mapping;
    // A copy, because the context is const and the energy flag must not reach the caller's
    // settings.
    RoomPaintContext rooms = context.rooms;
    rooms.energyView = true;

    // The tints get a pass of their own before any walls; in a single loop a later room's tint
    // could cover walls already drawn for its neighbour.
    for (const auto& room : floor.m_rooms) {
        if (!room || !IsEnergyRoomVisible(drawing, *room))
            continue;
        const int tint = GetEnergyViewRoomTint(*room, context.extensionSelectionOn, context.selectedExtension);
        DrawRoomOutline(*room, drawing, tint, tint);
    }
    for (const auto& room : floor.m_rooms) {
        if (!room || !HasEnergyItems(*room) || room->m_isRoomInRoof != 0 || !IsEnergyRoomVisible(drawing, *room))
            continue;
        DrawRoomExtraWallsAndWalls(*room, drawing, 0xE1E1E1, 0xE1E1E1, rooms);
    }
    {
        // The transform lasts to the end of this block, so the run and leader points are passed on
        // unconverted. The current room's outline comes after it and is converted through the
        // mapping instead.
        ScopedDrawingTransform transform(drawing);
        if (floorData.m_heatLossInfo) {
            for (const auto& run : floorData.m_heatLossInfo->m_GetRuns()) {
                if (!run)
                    continue;
                const int colour = GetHeatLossRunColour(run->m_heatLossType);
                drawing.m_FillPolygonSkia(run->m_points, colour, 0, 1.0f);
                drawing.m_DrawPolygonSkia(run->m_points, colour, DashSolid, 1.0f, 1.0f);
            }
        }
        // The two further values of a leader are its x and y offsets: point (100, 200) with 30 and
        // -40 gives a line to (130, 160).
        for (const auto& leader : root.m_leaders)
            drawing.m_DrawLine(leader.point, leader.point + CRealPoint(leader.first, leader.second), 0xC0C0C0, 1.0f,
                               DashDashes, 2.0f);
    }
    if (context.currentRoom != nullptr)
        drawing.m_DrawPolygonSkia(mapping.m_PlanPolygonToScreen(RoomOutline(*context.currentRoom)), 0x00FF00, DashSolid,
                                  2.0f, 1.0f);
    // Without an item painter the items, the named areas and the floor title are all left out.
    if (rooms.items != nullptr) {
        for (const auto& room : floor.m_rooms) {
            if (!room)
                continue;
            const bool energy = HasEnergyItems(*room);
            // The loop walks a copy, so a change to the room's list while an item is drawn cannot
            // invalidate it.
            const auto items = room->m_items;
            for (const auto& item : items)
                if (item)
                    rooms.items->m_DrawItem(drawing, item, energy);
        }
        // A second loop over the rooms, so that titles lie above the items of neighbouring rooms
        // too.
        for (const auto& room : floor.m_rooms)
            if (room && !room->m_IsSide())
                for (const auto& area : room->m_namedAreas)
                    if (area)
                        DrawRoomItemEntry(*area, drawing, true, *rooms.items);
        DrawFloorTitle(drawing, floor, *rooms.items, true);
    }
    // Both lists belong to the root and not to the floor record, so they are drawn whichever floor
    // was passed in.
    for (const auto* list : {&root.m_heatLossLengthLabels, &root.m_heatLossHeightLabels})
        for (const auto& label : *list)
            DrawTextLabel(drawing, context.defaultFontSize, false, label.label, label.colours);

    const auto roomRecords = CollectFloorRoomDrawData(floorData);
    DrawEnergyViewMarks(drawing, context, root, floorData, floor, roomRecords);
    if (context.showItemIds)
        DrawItemIds(drawing, roomRecords);
    if (context.showWallIds)
        DrawWallIds(drawing, roomRecords);
}

void DrawEnergyViewMarks(Drawing& drawing, const EnergyViewContext& context, editor::DrawDataInEditor& root,
                         editor::DrawDataForFloorInEditor& floorData, const CFloor& floor,
                         const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms)
{
    ScopedDrawingTransform transform(drawing);
    TextStyle mark;
    mark.m_fontId = 2;
    mark.m_size = 120.0;
    mark.m_weight = 1;
    mark.m_colour = 0xFFFFFF;
    for (const auto& room : floor.m_rooms) {
        if (!room)
            continue;
        for (const auto& wall : room->m_walls) {
            if (!wall || wall->m_movedTooFar == 0 || wall->m_wallSizeType == 2)
                continue;
            // The middle of the wall: start (0, 0) and vector (400, 200) give centre (200, 100)
            // and a circle box from (120, 20) to (280, 180).
            const CRealPoint centre(wall->m_start.m_x + wall->m_vector.m_x / 2,
                                    wall->m_start.m_y + wall->m_vector.m_y / 2);
            const CRealRect box(centre.m_x - 80.0, centre.m_y - 80.0, centre.m_x + 80.0, centre.m_y + 80.0);
            drawing.m_FillEllipse(box, 0x0000FF, 1.0f);
            drawing.m_DrawEllipse(box, 10.0, 0x000000, 1.0f);
            // The text rectangle is a single point, so it gives the mark a place but no extent.
            drawing.m_DrawTextInRect(CRealRect(centre.m_x, centre.m_y, centre.m_x, centre.m_y), "!", mark, 1);
        }
    }
    for (const auto& label : root.m_windowLabels)
        drawing.m_DrawTextSkia(context.editor, label.position, label.text, EnergyLabelStyle(label.textHeight),
                               label.textAngle, 0.0f, 0xFFFFFF);
    for (const auto& label : root.m_itemLabels) {
        drawing.m_DrawTextSkia(context.editor, label.position, label.text, EnergyLabelStyle(label.textHeight),
                               label.angle, 0.0f, 0xFFFFFF);
        const CRealPoint end = label.leaderStart + label.leaderVector;
        // The same line twice: solid white first, then black dashes over it, so the gaps show
        // white and the leader stands out on light and dark ground alike.
        drawing.m_DrawLine(label.leaderStart, end, 0xFFFFFF, 1.0f, DashSolid, 1.0f);
        drawing.m_DrawLine(label.leaderStart, end, 0x000000, 1.0f, DashDashes, 1.0f);
    }
    // The heat-loss pointer is null when the floor record carries no such information.
    DrawDebugPoints(drawing, context.debugPointKind, floorData, rooms, floorData.m_heatLossInfo.get());
}

} // namespace Tarvex
