#include "editor/PlanPainter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/RealGeometry.h"
#include "core/TextStyle.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "drawing/ScopedDrawingTransform.h"
#include "editor/AppState.h"
#include "editor/AppTimers.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/FrameServices.h"
#include "editor/RoomPreparation.h"
#include "editor/Tracker.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "render/DrawDataInEditor.h"
#include "render/FloorPainting.h"
#include "render/ItemPainter.h"

namespace Tarvex::editor {

namespace {

// Sub-layers of the main layer the painter uses.
constexpr int s_paintedBackgroundSubLayer = 0;
constexpr int s_paintedFloorSubLayer = 2;
constexpr int s_paintedNumberPadSubLayer = 4;
constexpr int s_paintedToolbarSubLayer = 5;
// The desktop: under a drag only the changed sub-layers are repainted.
constexpr int32_t s_desktopDevice = 1;
// Item type code of a free polygon worktop, never drawn by the item loops.
constexpr int32_t s_polygonWorktopCode = 32;
constexpr int32_t s_stairsCode = 3;

bool IsAnyDialogOpen(CQVRBaseApp_Edit& app)
{
    FrameUi* ui = app.m_GetFrameServices().m_GetUi(app);
    return (ui && !ui->dialogs.empty()) || app.m_IsDialogOpen();
}

std::shared_ptr<DrawDataForFloorInEditor> CurrentFloorData(CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor)
        return {};
    if (!app.m_drawData && plan)
        app.m_drawData = std::make_shared<DrawDataInEditor>(*plan);
    return std::dynamic_pointer_cast<DrawDataForFloorInEditor>(app.m_drawData->m_GetDrawDataForFloor(floor));
}

// The toolbars and the add-room hint.
void PaintToolbars(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int flag)
{
    FrameUi* ui = app.m_GetFrameServices().m_GetUi(app);
    if (!ui)
        return;
    for (const auto& panel : {ui->topToolbar, ui->bottomToolbar, ui->addRoomHint})
        if (panel)
            panel->m_Draw(app, drawing, 0, 1, flag);
}

// The open dialogs, the oldest first.
void PaintDialogs(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    FrameUi* ui = app.m_GetFrameServices().m_GetUi(app);
    if (!ui)
        return;
    const auto dialogs = ui->dialogs;
    for (const auto& dialog : dialogs)
        if (dialog)
            dialog->m_Draw(app, drawing, 1, 1, app.m_IsEnergyViewOn() ? 1 : 0);
}

// Toolbars, link panels, the number pad, then the dialogs over them.
void PaintUiLayers(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    PaintToolbars(app, drawing, 0);
    if (FrameUi* ui = app.m_GetFrameServices().m_GetUi(app)) {
        for (const auto& links : {ui->bottomRightLinks, ui->energyLinks})
            if (links)
                links->m_Draw(app, drawing, 0, 1, 0);
        if (ui->numberPad)
            ui->numberPad->m_Draw(app, drawing, 0, 1, 0);
    }
    PaintDialogs(app, drawing);
}

// A cross of two diagonal strokes centred on the point (plan units).
void PaintCross(Tarvex::Drawing& drawing, const CRealPoint& centre, double size, int colour, double width)
{
    const double half = size / 2.0;
    drawing.m_DrawLine(CRealPoint(centre.m_x - half, centre.m_y - half), CRealPoint(centre.m_x + half, centre.m_y + half),
                       colour, 1.0F, DashSolid, static_cast<float>(width));
    drawing.m_DrawLine(CRealPoint(centre.m_x - half, centre.m_y + half), CRealPoint(centre.m_x + half, centre.m_y - half),
                       colour, 1.0F, DashSolid, static_cast<float>(width));
}

CRealRect BoxRect(const PlanBox& box) { return CRealRect(box[0], box[1], box[2], box[3]); }

CRealPoint BoxCentre(const PlanBox& box) { return CRealPoint((box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0); }

// The plus and minus discs of the fine-tune lines.
void PaintFineTuneButtons(Tarvex::Drawing& drawing, const CQVRMapping& mapping, const FineTuneLine& line)
{
    const double pixel = mapping.m_PixelsToPlanReal(1.0);
    constexpr int green = 0x008000;
    for (const PlanBox* box : {&line.plusButton, &line.minusButton}) {
        drawing.m_FillEllipse(BoxRect(*box), 0xFFFFFF, 1.0F);
        drawing.m_DrawEllipse(BoxRect(*box), pixel, green, 1.0F);
    }
    PaintCross(drawing, BoxCentre(line.plusButton), 10 * pixel, green, 2 * pixel);
    const CRealPoint centre = BoxCentre(line.minusButton);
    drawing.m_DrawLine(CRealPoint(centre.m_x - 4 * pixel, centre.m_y), CRealPoint(centre.m_x + 4 * pixel, centre.m_y),
                       green, 1.0F, DashSolid, static_cast<float>(2 * pixel));
}

// "FRONT WALL" beside the front wall of a scanned room that is the first of
// its floor: the horizontal wall lying lowest, while no item stands on it.
void PaintFrontWallMark(Tarvex::Drawing& drawing, const CRoom& room)
{
    const CFloor* floor = room.m_GetFloor();
    if (!room.m_HasLidarCaptureData() || !floor || floor->m_rooms.empty() || floor->m_rooms.front().get() != &room
        || room.m_mainWall.expired())
        return;
    std::shared_ptr<CNormalWall> front;
    for (const auto& wall : room.m_walls)
        if (wall && wall->m_vector.m_y == 0 && (!front || wall->m_start.m_y > front->m_start.m_y))
            front = wall;
    if (!front || front->m_HasWallItems())
        return;
    const auto edge = front->m_GetMeshEdgeAt(front->m_GetLength() / 2);
    if (!edge)
        return;
    CRealPoint last;
    CRealPoint along;
    const auto& points = edge->m_outlinePoints;
    if (!points.empty()) {
        last = points.back();
        along = points[points.size() / 2] - last;
    }
    CRealPoint normal(-along.m_y, along.m_x);
    if (normal.m_x != 0.0 || normal.m_y != 0.0)
        SetRealVectorLength(normal, 80.0);
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = 150.0;
    style.m_weight = 1;
    style.m_colour = 0x0000FF;
    drawing.m_DrawTextAtPoint(last + along * 0.5 + normal, "FRONT WALL", style, 1);
}

// The floor's title item, items, and named-area titles through the item
// painter.
void PaintItem(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const std::shared_ptr<CRoomItem>& item, bool energy)
{
    if (item)
        app.m_GetFrameServices().m_GetItemPainter(app).m_DrawItem(drawing, item, energy);
}

void PaintRoomItems(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CFloor& floor, const CQVRObject* tracked,
                    bool energy)
{
    for (const auto& room : floor.m_rooms) {
        if (!room)
            continue;
        for (const auto& item : room->m_items)
            if (item && item.get() != tracked && item->m_GetItemTypeCode() != s_polygonWorktopCode)
                PaintItem(app, drawing, item, energy);
    }
}

void PaintNamedAreaTitles(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CFloor& floor, bool energy)
{
    for (const auto& room : floor.m_rooms)
        if (room)
            for (const auto& area : room->m_namedAreas)
                if (area)
                    PaintItem(app, drawing, area->m_titleItem, energy);
}

// The plan beneath a drag, as the tracker asks for it.
class CyclePlanPainter : public TrackerPlanPainter {
public:
    CyclePlanPainter(CurrentCycle& cycle, LayerMain& mainLayer) : m_cycle(cycle), m_mainLayer(mainLayer) { }
    void m_DrawPlanBeneathDrag(Tarvex::Drawing& surface, CQVRDrawTextMeasurer* /*measurer*/,
                               LayerDrawing* /*mainLayerDrawing*/, bool highlight) override
    {
        DrawFloorDuringDrag(m_cycle, surface, m_mainLayer, highlight);
    }

private:
    CurrentCycle& m_cycle;
    LayerMain& m_mainLayer;
};

} // namespace

void DrawEditorFrame(CurrentCycle& cycle, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer& measurer,
                     LayerMain& mainLayer)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    FrameServices& services = app.m_GetFrameServices();
    drawing.m_PaintBackground();
    const std::shared_ptr<CQVRObject> hovered = app.m_state->m_hoverItem.lock();
    const bool dialogOpen = IsAnyDialogOpen(app);

    if (!app.m_IsPlanOpen()) {
        if (dialogOpen) {
            PaintUiLayers(app, drawing);
        } else {
            const CMRect client = app.m_GetClientRect();
            services.m_DrawStartBackground(app, drawing, client);
            drawing.m_FillRectangle(CRealRect(client.m_left, client.m_top, client.m_right, client.m_bottom), 0x000000,
                                    50.0F / 255.0F);
            TextStyle style;
            style.m_size = 20.0;
            style.m_weight = 1;
            style.m_colour = 0xFFFFFF;
            const std::string text = "Initialising...";
            const auto size = measurer.m_MeasureText(text, "Tahoma", style.m_size, 1, false, false);
            const double centreY = (double(client.m_top) + client.m_bottom) / 2.0 - 10.0;
            drawing.m_DrawTextInRect(CRealRect(client.m_left, centreY - size.height / 2.0, client.m_right,
                                               centreY + size.height / 2.0),
                                     text, style, 1);
        }
    } else {
        CQVRData& plan = *app.m_GetData();
        if (app.m_state->m_editingCompass) {
            DrawCompassEdit(app, drawing, mainLayer);
            PaintDialogs(app, drawing);
        } else if (app.m_IsEnergyViewOn()) {
            // The energy view's own floor painting comes with its routines.
            PaintDialogs(app, drawing);
        } else if (app.m_IsQuickDrawRunning()) {
            if (app.m_IsSmallScreen()) {
                PaintToolbars(app, drawing, 0);
                services.m_DrawQuickDraw(app, drawing, !dialogOpen);
            } else {
                services.m_DrawQuickDraw(app, drawing, !dialogOpen);
                PaintToolbars(app, drawing, 0);
            }
            FrameUi* ui = services.m_GetUi(app);
            if (ui && ui->numberPad && !dialogOpen)
                ui->numberPad->m_Draw(app, drawing, 0, 1, 0);
            mainLayer.m_subLayers[s_paintedNumberPadSubLayer].repaint = false;
            PaintDialogs(app, drawing);
        } else if (app.m_IsRoomCreatorRunning()) {
            services.m_DrawRoomCreator(app, drawing, &measurer);
            PaintDialogs(app, drawing);
        } else {
            DrawReferenceFloor(drawing, plan, plan.m_GetCurrentFloor().get());
            cycle.m_DrawCurrentFloor(drawing, mainLayer);
            PaintUiLayers(app, drawing);
        }
    }

    FrameUi* ui = services.m_GetUi(app);
    const bool menuHidden = ui && !ui->dialogs.empty() && ui->dialogs.back() && ui->dialogs.back()->m_HidesItemMenu();
    if (app.m_itemMenu && services.m_GetItemMenuRowCount(app) > 0 && !menuHidden)
        services.m_DrawItemMenu(app, drawing, hovered);
    if (!dialogOpen)
        if (const auto selected = services.m_GetSelectedItem(app))
            services.m_DrawSelectedItem(app, drawing, selected, hovered);
}

void DrawFloorContents(CurrentCycle& /*cycle*/, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* /*measurer*/,
                       CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor)
        return;
    Tarvex::ScopedDrawingTransform transform(drawing);
    const CQVRMapping& mapping = plan->m_mapping;
    const auto room = plan->m_GetCurrentRoom();
    const auto floorData = CurrentFloorData(app);
    const auto tracked = GetTrackedObject(app);
    const bool energy = app.m_IsEnergyViewOn();
    const double pixel = mapping.m_PixelsToPlanReal(1.0);

    // 1. Bump offers of the current room.
    if (room && floorData)
        if (const auto roomData =
                std::dynamic_pointer_cast<DrawDataForRoomInEditor>(floorData->m_GetDrawDataForRoom(room)))
            for (const auto& bump : roomData->m_bumps) {
                if (!bump)
                    continue;
                const std::vector<CRealPoint> corners(bump->corners.begin(), bump->corners.end());
                drawing.m_DrawPolygonSkia(corners, 0x808080, DashDashes, static_cast<float>(2 * pixel), 0.5F);
                PaintCross(drawing, (bump->corners[0] + bump->corners[2]) * 0.5, 16 * pixel, 0xC00000, 3 * pixel);
            }

    // 2. Automatic-room offers: the one of the open menu, else all of them.
    std::vector<std::shared_ptr<AutoRoom>> offers = app.m_state->m_autoRooms;
    if (app.m_state->m_menuAutoRoom)
        offers = {app.m_state->m_menuAutoRoom};
    for (const auto& offer : offers) {
        if (!offer)
            continue;
        drawing.m_DrawPolygonSkia(offer->m_outline, 0x008000, DashDashes, 30.0F, 0.5F);
        TextStyle plus;
        plus.m_fontId = 1;
        plus.m_size = 250.0;
        plus.m_weight = 1;
        plus.m_colour = 0x008000;
        drawing.m_DrawTextAtPoint(offer->m_labelPoint, "+", plus, 1);
    }

    // 3. The reference floor's footprint; 4. the floor's title.
    if (const auto reference = plan->m_GetReferenceFloor(floor.get()))
        FillFloorMeshFaces(*reference, drawing);
    PaintItem(app, drawing, floor->m_titleItem, energy);

    // 8. Items, leaving out the dragged one.
    PaintRoomItems(app, drawing, *floor, tracked.get(), energy);

    // 13. Named-area titles.
    PaintNamedAreaTitles(app, drawing, *floor, energy);

    // 14. Fine-tune buttons.
    if (floorData && !floorData->m_fineTuneLines.empty() && !app.m_state->m_fineTuneWall.expired()
        && app.m_HasFeature(15))
        for (const FineTuneLine& line : floorData->m_fineTuneLines)
            PaintFineTuneButtons(drawing, mapping, line);

    // 15. Title boxes of habitable rooms in the energy view.
    if (energy && room && room->m_isExternal == 0) {
        const int32_t areaType = room->m_namedAreas.empty() || !room->m_namedAreas.front()
            ? -1
            : room->m_namedAreas.front()->m_areaType;
        const bool boxed = room->m_habitable == -1 ? (areaType == 1 || areaType == 6 || areaType == 8)
                                                   : room->m_habitable != 0;
        if (boxed)
            for (const auto& area : room->m_namedAreas)
                if (area && area->m_titleItem) {
                    const CMRect& bounds = area->m_titleItem->m_bounds;
                    drawing.m_DrawRectangle(CRealRect(bounds.m_left, bounds.m_top, bounds.m_right, bounds.m_bottom),
                                            0xC0C0C0, DashSolid, 1.0F, 1.0F);
                }
    }

    // 16. The front wall of a scanned room.
    if (room)
        PaintFrontWallMark(drawing, *room);
}

void DrawFloorDuringDrag(CurrentCycle& cycle, Tarvex::Drawing& drawing, LayerMain& mainLayer, bool highlight)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (floor) {
        Tarvex::ScopedDrawingTransform transform(drawing);
        const bool energy = app.m_IsEnergyViewOn();
        PaintItem(app, drawing, floor->m_titleItem, energy);
        if (highlight && !floor->m_isMainFloor)
            if (const auto reference = plan->m_GetReferenceFloor(floor.get()))
                FillFloorMeshFaces(*reference, drawing);
        PaintRoomItems(app, drawing, *floor, GetTrackedObject(app).get(), energy);
        PaintNamedAreaTitles(app, drawing, *floor, energy);
    }
    mainLayer.m_subLayers[s_paintedFloorSubLayer].repaint = false;
}

void DrawFloorForSizeCheck(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, DrawDataForFloorInEditor& /*floorData*/,
                           const std::shared_ptr<CRoom>& room)
{
    const CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!floor)
        return;
    Tarvex::ScopedDrawingTransform transform(drawing);
    PaintItem(app, drawing, floor->m_titleItem, false);
}

void DrawFloorForWallDrag(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor)
        return;
    Tarvex::ScopedDrawingTransform transform(drawing);
    PaintItem(app, drawing, floor->m_titleItem, false);
    if (!floor->m_isMainFloor)
        if (const auto reference = plan->m_GetReferenceFloor(floor.get()))
            FillFloorMeshFaces(*reference, drawing);
}

void DrawEmptyFloor(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, DrawDataForFloorInEditor& floorData)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = floorData.m_floor.lock();
    if (!plan || !floor)
        return;
    {
        Tarvex::ScopedDrawingTransform transform(drawing);
        for (const auto& stairs : plan->m_GetStairsReachingFloor(floor.get()))
            PaintItem(app, drawing, stairs, false);
        PaintItem(app, drawing, floor->m_titleItem, false);
    }
    if (!app.m_IsQuickDrawRunning() && !app.m_IsRoomCreatorRunning())
        DrawCompassOnMainFloor(drawing, *plan, *floor, GetTrackedObject(app).get(), app.m_IsEnergyViewOn(),
                               app.m_GetFrameServices().m_GetItemPainter(app));
}

void DrawCompassEdit(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, LayerMain& /*mainLayer*/)
{
    CQVRData* plan = app.m_GetData();
    const bool energy = app.m_IsEnergyViewOn();
    if (const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr)
        DrawFloorForCompassEdit(app, drawing, *floor, energy);
    PaintToolbars(app, drawing, energy ? 1 : 0);
    if (FrameUi* ui = app.m_GetFrameServices().m_GetUi(app))
        PaintItem(app, drawing, ui->editedCompass, energy);
}

void DrawFloorForCompassEdit(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, CFloor& floor, bool flag)
{
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return;
    Tarvex::ScopedDrawingTransform transform(drawing);
    for (const auto& stairs : plan->m_GetStairsReachingFloor(&floor))
        PaintItem(app, drawing, stairs, flag);
    const CMRect client = app.m_GetClientRect();
    for (const auto& room : floor.m_rooms) {
        if (!room)
            continue;
        const CMRect rect = room->m_drawRect.m_Normalised();
        if (rect.m_right < client.m_left || rect.m_left > client.m_right || rect.m_bottom < client.m_top
            || rect.m_top > client.m_bottom)
            continue;
        for (const auto& item : room->m_items)
            PaintItem(app, drawing, item, flag);
        if (!room->m_IsSide())
            for (const auto& area : room->m_namedAreas)
                if (area)
                    Tarvex::DrawRoomItemEntry(*area, drawing, flag, app.m_GetFrameServices().m_GetItemPainter(app));
    }
    PaintItem(app, drawing, floor.m_titleItem, flag);
}

} // namespace Tarvex::editor

namespace Tarvex::editor {

void CurrentCycle::m_DrawFrame(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer& measurer)
{
    CQVRBaseApp_Edit& app = m_GetApp();
    if (!app.m_layers || !app.m_state)
        return;
    LayerMain& mainLayer = app.m_layers->m_main;
    LayerOverlay& overlay = app.m_layers->m_overlay;

    if (mainLayer.m_IsChanged1() || overlay.m_IsChanged1()) {
        FramePreparer prepare;
        PrepareFrame(prepare, app);
        mainLayer.m_ClearChanged1();
        overlay.m_ClearChanged1();
    }
    if (mainLayer.m_IsChanged3() || overlay.m_IsChanged3()) {
        app.m_GetClickList().m_Rebuild(app, app.m_drawData.get());
        mainLayer.m_ClearChanged3();
        overlay.m_ClearChanged3();
    }

    const std::shared_ptr<Tracker> tracker = app.m_state->m_tracker;
    if (!overlay.m_inUse || !tracker) {
        DrawEditorFrame(*this, drawing, measurer, mainLayer);
    } else {
        const bool painted = m_DrawMainLayer(drawing, measurer, mainLayer, overlay, *tracker);
        auto* held = dynamic_cast<ScreenSaveDrawing*>(app.m_state->m_trackerDrawing.get());
        if (!held || !held->m_save || painted) {
            auto save = std::make_unique<ScreenSaveDrawing>(drawing.m_CreateScreenSave());
            if (save->m_save)
                save->m_save->m_SaveScreen(drawing);
            app.m_state->m_trackerDrawing = std::move(save);
        } else {
            held->m_save->m_RestoreScreen(drawing);
        }
        tracker->m_DrawOverlay(app, drawing, &measurer, app.m_IsEnergyViewOn(), app.m_GetClickList());
        overlay.m_ClearAllChanged();
    }
    mainLayer.m_ClearChanged2();
    overlay.m_ClearChanged2();

    if (!app.m_inCyclePass && (!app.m_IsQueueEmpty() || app.m_timers.m_HasPendingTimers()))
        app.m_WakeUp();
}

bool CurrentCycle::m_DrawMainLayer(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer& measurer, LayerMain& mainLayer,
                                   EditorView& /*overlay*/, Tracker& tracker)
{
    CQVRBaseApp_Edit& app = m_GetApp();
    const bool everything = app.m_deviceKind != s_desktopDevice;
    bool painted = false;
    LayerMain::SubLayer& background = mainLayer.m_subLayers[s_paintedBackgroundSubLayer];
    if (everything || background.repaint) {
        drawing.m_PaintBackground();
        background.repaint = false;
        painted = true;
    }
    LayerMain::SubLayer& floor = mainLayer.m_subLayers[s_paintedFloorSubLayer];
    if (everything || floor.repaint) {
        CyclePlanPainter painter(*this, mainLayer);
        tracker.m_DrawExtras(painter, drawing, &measurer, floor.drawing.get());
        floor.repaint = false;
        painted = true;
    }
    if (everything || mainLayer.m_subLayers[s_paintedToolbarSubLayer].repaint) {
        PaintToolbars(app, drawing, 0);
        painted = true;
    }
    return painted;
}

void CurrentCycle::m_DrawCurrentFloor(Tarvex::Drawing& drawing, LayerMain& mainLayer)
{
    CQVRBaseApp_Edit& app = m_GetApp();
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    const auto floorData = CurrentFloorData(app);
    if (floor && floorData) {
        if (!floor->m_rooms.empty()) {
            FrameServices& services = app.m_GetFrameServices();
            const auto room = plan->m_GetCurrentRoom();
            if (!services.m_DrawCustomLayer(app, drawing)) {
                if (room && room->m_checkSizesMode != 0)
                    DrawFloorForSizeCheck(app, drawing, *floorData, room);
                else if (services.m_GetDraggedWall(app))
                    DrawFloorForWallDrag(app, drawing);
                else
                    m_DrawFloorInEditor(drawing, app.m_GetTextMeasurer());
            }
        } else {
            DrawEmptyFloor(app, drawing, *floorData);
        }
    }
    mainLayer.m_subLayers[s_paintedFloorSubLayer].repaint = false;
}

void CurrentCycle::m_DrawFloorInEditor(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer)
{
    CQVRBaseApp_Edit& app = m_GetApp();
    DrawFloorContents(*this, drawing, measurer, app);
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (floor && !app.m_IsQuickDrawRunning() && !app.m_IsRoomCreatorRunning())
        DrawCompassOnMainFloor(drawing, *plan, *floor, GetTrackedObject(app).get(), app.m_IsEnergyViewOn(),
                               app.m_GetFrameServices().m_GetItemPainter(app));
}

} // namespace Tarvex::editor
