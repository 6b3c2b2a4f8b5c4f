#include "editor/PlanPainter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Prefetch.h"
#include "core/RealGeometry.h"
#include "core/TextStyle.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "drawing/PlanDrawingRoutines.h"
#include "drawing/ScopedDrawingTransform.h"
#include "drawing/CPNGStore.h"
#include "editor/AppState.h"
#include "editor/AppTimers.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/FramePreparation.h"
#include "editor/FrameServices.h"
#include "editor/InputServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/RoomPreparation.h"
#include "editor/EditorPainting.h"
#include "editor/RoomToolServices.h"
#include "editor/Tracker.h"
#include "editor/UiServices.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/Measures.h"
#include "model/RoomPrefetch.h"
#include "model/items/CRoomItem.h"
#include "render/DrawDataInEditor.h"
#include "render/EnergyViewPainting.h"
#include "render/FloorOverlays.h"
#include "render/FloorPainting.h"
#include "render/ItemPainter.h"
#include "render/MeshFacePainting.h"
#include "render/PlanLabels.h"
#include "render/RoomPainting.h"
#include "render/WallPainting.h"

namespace Tarvex::editor {

namespace {

// Sub-layers of the main layer the painter uses.
constexpr int s_paintedBackgroundSubLayer = 0;
constexpr int s_paintedFloorSubLayer = 2;
constexpr int s_paintedNumberPadSubLayer = 4;
constexpr int s_paintedToolbarSubLayer = 5;
// The desktop: under a drag the held picture of the main layer stands for it
// while nothing beneath the drag changes.
constexpr int32_t s_desktopDevice = 1;
// Item type codes: a free polygon worktop is never drawn by the item loops;
// hovered stairs reaching the floor are marked while stairs are dragged.
constexpr int32_t s_polygonWorktopCode = 32;
constexpr int32_t s_normalStairsCode = 3;
// Hover kinds that show no wall angles, and the one that shows the measures.
constexpr int32_t s_hoverNoAnglesA = 8;
constexpr int32_t s_hoverNoAnglesB = 9;
constexpr int32_t s_hoverShowsMeasures = 11;

std::shared_ptr<DrawDataForFloorInEditor> CurrentFloorData(CQVRBaseApp_Edit& app)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor)
        return {};
    if (!app.m_drawData)
        app.m_drawData = std::make_shared<DrawDataInEditor>(*plan);
    return std::dynamic_pointer_cast<DrawDataForFloorInEditor>(app.m_drawData->m_GetDrawDataForFloor(floor));
}

double DefaultFontSize(CQVRBaseApp_Edit& app) { return static_cast<double>(app.m_GetFontSize(0)); }

// The second flag of one sub-layer of the main layer, for the UI layers.
class SubLayerRepaintFlag : public UiSubLayer {
public:
    explicit SubLayerRepaintFlag(LayerMain::SubLayer& subLayer) : m_subLayer(subLayer) { }
    void m_ClearSecondFlag() override { m_subLayer.repaint = false; }

private:
    LayerMain::SubLayer& m_subLayer;
};

// The toolkit's panels as the UI layers paint them.
class FrameUiLayers : public UiLayerSource {
public:
    explicit FrameUiLayers(CQVRBaseApp_Edit& app)
        : m_app(app), m_services(app.m_GetUiServices()), m_ui(m_services.m_GetUi(app))
    {
    }
    int m_GetDialogCount() override { return m_ui ? static_cast<int>(m_ui->dialogs.size()) : 0; }
    void m_DrawDialog(int index, Drawing& drawing, bool energyView) override
    {
        if (FramePanel* dialog = Dialog(index))
            dialog->m_Draw(m_app, drawing, 1, 1, energyView ? 1 : 0);
    }
    bool m_HidesLowerDialogs(int index) override
    {
        FramePanel* dialog = Dialog(index);
        return dialog && dialog->m_HidesLowerDialogs();
    }
    bool m_DimsToolbars(int index) override
    {
        FramePanel* dialog = Dialog(index);
        return !dialog || dialog->m_DimsToolbars();
    }
    // The panel keeps its last layout while it is hidden (a dialog or a pad
    // open): it is drawn only while the links are to show.
    bool m_ShowBottomRightLinks() override
    {
        return m_ui && m_ui->bottomRightLinks && m_services.m_ShowBottomRightLinks(m_app);
    }
    int m_GetEpcLinksMode() override { return m_ui && m_ui->energyLinks ? m_services.m_GetEpcLinksMode(m_app) : 0; }
    void m_DrawToolbar(Toolbar element, Drawing& drawing, bool flag) override
    {
        if (!m_ui)
            return;
        std::shared_ptr<FramePanel> panel;
        switch (element) {
        case Toolbar::BottomRightLinks:
            panel = m_ui->bottomRightLinks;
            break;
        case Toolbar::EpcLinks:
            panel = m_ui->energyLinks;
            break;
        case Toolbar::BottomToolbar:
            panel = m_ui->bottomToolbar;
            break;
        case Toolbar::AddRoomHint:
            panel = m_ui->addRoomHint;
            break;
        case Toolbar::TopToolbar:
            panel = m_ui->topToolbar;
            break;
        }
        if (panel)
            panel->m_Draw(m_app, drawing, 0, 1, flag ? 1 : 0);
    }
    bool m_IsNumberPadOpen() override { return m_ui && m_ui->numberPad; }
    void m_DrawNumberPad(Drawing& drawing, bool flag) override
    {
        if (m_ui && m_ui->numberPad)
            m_ui->numberPad->m_Draw(m_app, drawing, 0, 1, flag ? 1 : 0);
    }
    int m_GetDeviceKind() override { return m_app.m_deviceKind; }
    int m_GetTopToolbarColour() override { return m_services.m_GetTopToolbarColour(m_app); }
    float m_GetTopToolbarOpacity() override { return m_services.m_GetTopToolbarOpacity(m_app); }
    bool m_GetEnergyView() override { return m_app.m_IsEnergyViewOn(); }

private:
    FramePanel* Dialog(int index) const
    {
        if (!m_ui || index < 0 || static_cast<size_t>(index) >= m_ui->dialogs.size())
            return nullptr;
        return m_ui->dialogs[static_cast<size_t>(index)].get();
    }

    CQVRBaseApp_Edit& m_app;
    UiServices& m_services;
    FrameUi* m_ui;
};

CRealRect BoxRect(const PlanBox& box) { return CRealRect(box[0], box[1], box[2], box[3]); }

CRealPoint BoxCentre(const PlanBox& box) { return CRealPoint((box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0); }

// The plus and minus discs of a fine-tune line (plan units).
void PaintFineTuneButtons(Tarvex::Drawing& drawing, const CQVRMapping& mapping, const FineTuneLine& line)
{
    const double pixel = mapping.m_PixelsToPlanReal(1.0);
    constexpr int green = 0x008000;
    for (const PlanBox* box : {&line.plusButton, &line.minusButton}) {
        drawing.m_FillEllipse(BoxRect(*box), 0xFFFFFF, 1.0F);
        drawing.m_DrawEllipse(BoxRect(*box), pixel, green, 1.0F);
    }
    DrawCross(drawing, 10 * pixel, green, static_cast<float>(2 * pixel), BoxCentre(line.plusButton));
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

// The faces of the floor's mesh (textured while the 3D flooring page is
// open): inside faces over the white outside, their
// borders, then the faces of external rooms. With the marks, the vertex and
// split marks and the corner angles follow, and the mesh details when the
// diagnostic overlay is on.
void PaintMeshFaces(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CFloor& floor,
                    const DrawDataForFloorInEditor* floorData, const CRoom* currentRoom, bool marks)
{
    if (!floor.m_mesh)
        return;
    const mesh::Mesh& mesh = *floor.m_mesh;
    FaceFloorOptions options;
    options.currentRoom = currentRoom;
    // While the 3D flooring page is open the floors show their coverings.
    options.textures = app.m_state && app.m_state->m_3dFlooringOpen;
    options.loader = drawing.m_imageStore ? drawing.m_imageStore->m_loader : nullptr;
    const std::vector<mesh::MeshFace*> internal = mesh.m_GetInternalFaces();
    if (!internal.empty()) {
        FillExternalFacesWhite(drawing, mesh.m_outlines);
        DrawFaceFloors(drawing, internal, options);
        DrawExternalFaceOutlines(drawing, mesh.m_outlines);
        for (const mesh::MeshFace* face : internal)
            if (face)
                drawing.m_DrawPolygonSkia(face->m_polygon, 0x000000, DashSolid, 1.0F, 1.0F);
    }
    FillNonExternalFaces(drawing, mesh.m_outlines);
    DrawFaceFloors(drawing, mesh.m_GetExternalFaces(), options);
    if (!marks)
        return;
    DrawMeshVertexMarkers(drawing, mesh);
    if (floorData) {
        DrawWallSplitMarks(drawing, floorData->m_splitMarks);
        DrawAngleLabels(drawing, floorData->m_cornerAngleLabels);
    }
    if (app.m_diagnosticOverlay) {
        DrawMeshDetails(drawing, mesh);
        DrawWallOutlinesByRoom(drawing, mesh);
    }
}

// For a walk over the items at the index that replays each item's display
// list: the items, then their lists, then the lists' records, each stage one
// item nearer the item the walk is at. Painting an item takes far longer
// than a load, so one item ahead is time enough for each stage, and the
// painting between would push anything fetched further ahead out again.
void PrefetchItemDrawingsAhead(const FloorItemsInDrawOrder& items, std::size_t index)
{
    // An item spans several cache lines: its type and room link, its
    // drawings, and its position and bounds.
    if (const CRoomItem* item = items.m_ListedOrNull(index + 4)) {
        PrefetchForRead(item);
        PrefetchForRead(&item->m_room);
        PrefetchForRead(&item->m_metaDraw);
        PrefetchForRead(&item->m_bounds);
    }
    if (const CRoomItem* item = items.m_ListedOrNull(index + 3)) {
        PrefetchForRead(item->m_GetMetaDraw());
        // Where the item is held (in its room's list), read to paint it.
        PrefetchForRead(items.items[index + 3].holder);
    }
    if (const CRoomItem* item = items.m_ListedOrNull(index + 2))
        if (const CMetaDraw* list = item->m_GetMetaDraw())
            PrefetchForRead(list->m_GetItems().data());
    if (const CRoomItem* item = items.m_ListedOrNull(index + 1))
        if (const CMetaDraw* list = item->m_GetMetaDraw())
            for (const auto& record : list->m_GetItems())
                PrefetchForRead(record.get());
}

// The items of the floor in draw-layer order, leaving out the dragged object
// and free polygon worktops, each through the editor's item painter (the
// item editors' own drawing once they are installed).
void PaintFloorItems(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CFloor& floor,
                     const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms, const CQVRObject* tracked, bool energy)
{
    // The dragged item's record is not made: the plan's draw data leaves it
    // out while the drag lasts.
    const FloorItemsInDrawOrder items = CollectFloorItemsInDrawOrder(floor, rooms, tracked);
    ItemPainter& painter = app.m_GetItemPainter();
    for (std::size_t i = 0; i < items.size(); ++i) {
        PrefetchItemDrawingsAhead(items, i);
        const std::shared_ptr<CRoomItem>& item = items[i];
        if (item && item.get() != tracked && item->m_GetItemTypeCode() != s_polygonWorktopCode)
            painter.m_DrawItem(drawing, item, energy);
    }
}

void PaintNamedAreaTitles(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing,
                          const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms, bool energy)
{
    for (const auto& roomData : rooms) {
        const auto room = roomData ? roomData->m_room.lock() : nullptr;
        if (!room)
            continue;
        for (const auto& area : room->m_namedAreas)
            if (area && area->m_titleItem)
                app.m_DrawItemHighlight(area->m_titleItem, drawing, energy, true);
    }
}

// The rooms' white interiors over their free walls' fills.
void PaintRoomFills(Tarvex::Drawing& drawing, const CFloor& floor,
                    const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms)
{
    std::vector<CRealPoint> points;
    // The records follow the floor's rooms, one for each: the rooms' walls
    // are fetched a few rooms ahead of the walk.
    const bool inFloorOrder = rooms.size() == floor.m_rooms.size();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (inFloorOrder)
            PrefetchRoomWallsAhead(floor.m_rooms, i, false);
        const auto& roomData = rooms[i];
        const auto room = roomData ? roomData->m_room.lock() : nullptr;
        if (!room)
            continue;
        room->m_FillExtraWalls(drawing);
        DrawRoomWhitePolygons(*room, drawing, points);
    }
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

void PaintDialogs(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    FrameUiLayers ui(app);
    DrawDialogs(drawing, ui);
}

void PaintToolbars(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, LayerMain& mainLayer, bool flag)
{
    FrameUiLayers ui(app);
    SubLayerRepaintFlag toolbars(mainLayer.m_subLayers[s_paintedToolbarSubLayer]);
    DrawToolbars(drawing, ui, &toolbars, flag);
}

void PaintUiLayers(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, LayerMain& mainLayer)
{
    FrameUiLayers ui(app);
    SubLayerRepaintFlag toolbars(mainLayer.m_subLayers[s_paintedToolbarSubLayer]);
    DrawUiLayers(drawing, ui, &toolbars, nullptr);
}

EnergyViewContext MakeEnergyViewContext(CQVRBaseApp_Edit& app)
{
    EnergyViewContext context;
    context.rooms = MakeRoomPaintContext(app);
    context.editor = &app;
    if (CQVRData* plan = app.m_GetData())
        context.currentRoom = plan->m_GetCurrentRoom().get();
    context.defaultFontSize = DefaultFontSize(app);
    context.showItemIds = app.m_diagnosticOverlay;
    context.showWallIds = app.m_diagnosticOverlay;
    return context;
}

} // namespace

void DrawEditorFrame(CurrentCycle& cycle, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer& measurer,
                     LayerMain& mainLayer)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    drawing.m_PaintBackground();
    if (CQVRData* plan = app.m_GetData())
        DrawPlanGrid(drawing, plan->m_mapping);
    const std::shared_ptr<CQVRObject> hovered = app.m_state->m_hoverItem.lock();
    const bool dialogOpen = IsAnyDialogOpen(app);

    if (!app.m_IsPlanOpen()) {
        if (dialogOpen) {
            PaintUiLayers(app, drawing, mainLayer);
        } else {
            const CMRect client = app.m_GetClientRect();
            DialogServices& dialogs = app.m_GetDialogServices();
            dialogs.m_DrawStartBackground(app, drawing, client);
            drawing.m_FillRectangle(CRealRect(client.m_left, client.m_top, client.m_right, client.m_bottom), 0x000000,
                                    50.0F / 255.0F);
            // Said only while the program gets ready: once a start screen has
            // been shown, a moment without one (a plan being opened) shows
            // the picture alone.
            if (!dialogs.m_HasShownStartScreen()) {
                TextStyle style;
                style.m_size = 20.0;
                style.m_weight = 1;
                style.m_colour = 0xFFFFFF;
                const std::string text = "Initialising...";
                const auto size = measurer.m_MeasureText(text, "Tahoma", style.m_size, 1, false, false);
                const double centreY = (double(client.m_top) + client.m_bottom) / 2.0 - 10.0;
                drawing.m_DrawTextInRect(
                    CRealRect(client.m_left, centreY - size.height / 2.0, client.m_right, centreY + size.height / 2.0),
                    text, style, 1);
            }
        }
    } else {
        CQVRData& plan = *app.m_GetData();
        if (app.m_state->m_editingCompass) {
            DrawCompassEdit(app, drawing, mainLayer);
            PaintDialogs(app, drawing);
        } else if (app.m_IsEnergyViewOn()) {
            if (app.m_drawData) {
                FrameUiLayers ui(app);
                SubLayerRepaintFlag toolbars(mainLayer.m_subLayers[s_paintedToolbarSubLayer]);
                DrawEnergyView(drawing, *app.m_drawData, plan.m_GetCurrentFloor(), MakeEnergyViewContext(app), &ui,
                               &toolbars, nullptr);
            }
            PaintDialogs(app, drawing);
        } else if (app.m_IsQuickDrawRunning()) {
            if (app.m_IsSmallScreen()) {
                PaintToolbars(app, drawing, mainLayer, false);
                app.m_GetRoomToolServices().m_DrawQuickDraw(app, drawing, !dialogOpen);
            } else {
                app.m_GetRoomToolServices().m_DrawQuickDraw(app, drawing, !dialogOpen);
                PaintToolbars(app, drawing, mainLayer, false);
            }
            FrameUi* ui = app.m_GetUiServices().m_GetUi(app);
            if (ui && ui->numberPad && !dialogOpen)
                ui->numberPad->m_Draw(app, drawing, 0, 1, 0);
            mainLayer.m_subLayers[s_paintedNumberPadSubLayer].repaint = false;
            PaintDialogs(app, drawing);
        } else if (app.m_IsRoomCreatorRunning()) {
            // The creator draws the floor; its panel, the bottom toolbar and
            // its number pad lie on top as in ordinary editing.
            app.m_GetRoomToolServices().m_DrawRoomCreator(app, drawing, &measurer);
            PaintUiLayers(app, drawing, mainLayer);
        } else {
            DrawReferenceFloor(drawing, plan, plan.m_GetCurrentFloor().get());
            cycle.m_DrawCurrentFloor(drawing, mainLayer);
            const auto room = plan.m_GetCurrentRoom();
            if (room && room->m_checkSizesMode != 0)
                if (CNamedArea* area = room->m_GetMainArea())
                    app.m_GetMeshEditorServices().m_DrawMeasureLines(app, drawing, *area, nullptr);
            PaintUiLayers(app, drawing, mainLayer);
            DraggedItemWall dragged;
            dragged.drawingToolRunning = app.m_IsQuickDrawRunning() || app.m_IsRoomCreatorRunning();
            dragged.planAlive = true;
            dragged.tracked = std::dynamic_pointer_cast<CRoomItem>(GetTrackedObject(app));
            DrawDraggedItemWall(drawing, dragged, app.m_GetWallPainter());
        }
    }

    FrameUi* ui = app.m_GetUiServices().m_GetUi(app);
    const bool menuHidden = ui && !ui->dialogs.empty() && ui->dialogs.back() && ui->dialogs.back()->m_HidesItemMenu();
    if (app.m_itemMenu && app.m_GetItemMenuServices().m_GetItemMenuRowCount(app) > 0 && !menuHidden)
        app.m_GetItemMenuServices().m_DrawItemMenu(app, drawing, hovered);
    if (!dialogOpen)
        if (const auto selected = app.m_GetItemEditorServices().m_GetSelectedItem(app))
            app.m_GetItemEditorServices().m_DrawSelectedItem(app, drawing, selected, hovered);
    const auto tipSource = app.m_state->m_toolTipObject.lock();
    if (tipSource && static_cast<int32_t>(app.m_GetTickCount()) > app.m_state->m_toolTipDue)
        DrawTooltip(drawing, measurer, DefaultFontSize(app), tipSource.get(), app.m_state->m_toolTipKind,
                    app.m_pointerEvents.m_currentPixel);
}

namespace {

// The floor's title stands above the floor's rooms in plan units; with a
// room held close below the top toolbar the title falls under the toolbar.
// It is then drawn lower, its top at the toolbar's bottom, so that its name
// stays readable, as far as that keeps it above the rooms; the view itself
// does not move. An image of the plan has no
// toolbar and draws the title where it is.
void PaintFloorTitle(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CFloor& floor, bool energy, bool image)
{
    const std::shared_ptr<CRoomItem>& title = floor.m_titleItem;
    if (!title)
        return;
    int32_t shift = 0;
    if (!image && !title->m_bounds.m_IsEmpty()) {
        const CMRect toolbar = app.m_GetUiServices().m_GetTopToolbarRect(app);
        const CMRect shown = drawing.m_mapping.m_PlanToScreenRect(title->m_bounds);
        const int32_t top = std::min(shown.m_top, shown.m_bottom);
        const int32_t bottom = std::max(shown.m_top, shown.m_bottom);
        const int32_t left = std::min(shown.m_left, shown.m_right);
        const int32_t right = std::max(shown.m_left, shown.m_right);
        if (!toolbar.m_IsEmpty() && top < toolbar.m_bottom && bottom > toolbar.m_top && left < toolbar.m_right
            && right > toolbar.m_left)
            shift = toolbar.m_bottom - top;
        // Never lower than the floor's rooms: with the rooms themselves close
        // under the toolbar the title would be drawn into them, so it goes
        // down only as far as there is room above them.
        if (shift > 0) {
            const CMRect extent = floor.m_drawExtent.m_IsEmpty() ? floor.m_CalcDrawExtent(drawing.m_mapping)
                                                                 : floor.m_drawExtent;
            if (!extent.m_IsEmpty()) {
                const CMRect rooms = drawing.m_mapping.m_PlanToScreenRect(extent);
                const int32_t roomsTop = std::min(rooms.m_top, rooms.m_bottom);
                shift = std::max(0, std::min(shift, roomsTop - 4 - bottom));
            }
        }
    }
    if (shift == 0) {
        app.m_DrawItemHighlight(title, drawing, energy, false);
        return;
    }
    const CMPoint origin = drawing.m_mapping.m_deviceOrigin;
    const bool transformed = drawing.m_transformApplied != 0;
    drawing.m_mapping.m_deviceOrigin.m_y = origin.m_y + shift;
    if (transformed)
        drawing.m_SetScaleTransform();
    app.m_DrawItemHighlight(title, drawing, energy, false);
    drawing.m_mapping.m_deviceOrigin = origin;
    if (transformed)
        drawing.m_SetScaleTransform();
}

// The current floor's contents, in plan units. For an image of the plan
// (image set) only the plan itself: no current room, offers, hover marks,
// mesh marks, the reference floor, fine-tune aids or diagnostics.
void PaintFloorContents(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer, CQVRBaseApp_Edit& app, bool image)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    const auto floorData = CurrentFloorData(app);
    if (!floor || !floorData)
        return;
    Tarvex::ScopedDrawingTransform transform(drawing);
    const CQVRMapping& mapping = plan->m_mapping;
    const auto room = image ? nullptr : plan->m_GetCurrentRoom();
    const auto tracked = image ? nullptr : GetTrackedObject(app);
    const bool energy = !image && app.m_IsEnergyViewOn();
    const double pixel = mapping.m_PixelsToPlanReal(1.0);
    const auto rooms = CollectFloorRoomDrawData(*floorData);
    const auto hovered = image ? nullptr : app.m_state->m_hoverItem.lock();
    const bool diagnostics = !image && app.m_diagnosticOverlay;

    // 1. Bump offers of the current room.
    if (room)
        if (const auto roomData
            = std::dynamic_pointer_cast<DrawDataForRoomInEditor>(floorData->m_GetDrawDataForRoom(room)))
            for (const auto& bump : roomData->m_bumps) {
                if (!bump)
                    continue;
                const std::vector<CRealPoint> corners(bump->corners.begin(), bump->corners.end());
                drawing.m_DrawPolygonSkia(corners, 0x808080, DashDashes, static_cast<float>(2 * pixel), 0.5F);
                DrawCross(drawing, 16 * pixel, 0xC00000, static_cast<float>(3 * pixel),
                          (bump->corners[0] + bump->corners[2]) * 0.5);
            }

    // 2. Automatic-room offers: the one of the open menu, else all of them.
    std::vector<std::shared_ptr<AutoRoom>> offers;
    if (!image)
        offers = app.m_state->m_autoRooms;
    if (!image && app.m_state->m_menuAutoRoom)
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
    if (const auto reference = image ? nullptr : plan->m_GetReferenceFloor(floor.get()))
        FillFloorMeshFaces(*reference, drawing);
    PaintFloorTitle(app, drawing, *floor, energy, image);

    // 5. Mesh faces and their marks; 6. room fills; 7. developer points.
    PaintMeshFaces(app, drawing, *floor, floorData.get(), room.get(), !image);
    PaintRoomFills(drawing, *floor, rooms);
    if (diagnostics)
        DrawDebugPoints(drawing, 1, *floorData, rooms, floorData->m_heatLossInfo.get());

    // 8. Items; 9. the hovered stairs reaching the floor while stairs move.
    PaintFloorItems(app, drawing, *floor, rooms, tracked.get(), energy);
    if (const auto stairs = std::dynamic_pointer_cast<CRoomItem>(tracked);
        stairs && stairs->m_GetItemTypeCode() == s_normalStairsCode)
        DrawHoveredReachingStairs(*floor, drawing, hovered.get());

    // 10. Wall size labels; 11. the angles of the hovered slanted wall.
    DrawWallSizeLabelTexts(drawing, floorData->m_wallSizeLabels);
    const int32_t hoverPart = app.m_state->m_hoverPart;
    if (!image && hoverPart != s_hoverNoAnglesA && hoverPart != s_hoverNoAnglesB)
        if (const auto wall = app.m_GetFrameServices().m_GetHoveredWall(app))
            if (room && wall->m_GetRoom() == room && wall->m_vector.m_x != 0 && wall->m_vector.m_y != 0)
                DrawWallAngleTexts(*wall, drawing);

    // 12. The current room's measure lines while its title shows them.
    if (room && hoverPart == s_hoverShowsMeasures && !room->m_namedAreas.empty() && room->m_namedAreas.front()) {
        const CNamedArea& area = *room->m_namedAreas.front();
        if (area.m_titleItem && area.m_mainMeasures && app.m_GetClickList().m_FindForObject(area.m_titleItem.get()))
            for (const auto* line :
                 {area.m_mainMeasures->m_lines.m_width.get(), area.m_mainMeasures->m_lines.m_length.get()})
                if (line && line->m_from && line->m_to) {
                    const CMPoint from = line->m_from->m_measurePoint;
                    const CMPoint to = line->m_to->m_measurePoint;
                    DrawPlanArrow(drawing, mapping,
                                  CRealLine(from.m_x, from.m_y, double(to.m_x) - from.m_x, double(to.m_y) - from.m_y));
                }
    }

    // 13. Named-area titles.
    PaintNamedAreaTitles(app, drawing, rooms, energy);

    // 14. Fine-tune measures and their buttons.
    if (!image && !floorData->m_fineTuneLines.empty() && !app.m_state->m_fineTuneWall.expired()) {
        const bool buttons = app.m_HasFeatureWord("fineTunePlusMinus");
        for (const FineTuneLine& line : floorData->m_fineTuneLines) {
            if (measurer)
                DrawFineTuneMeasure(drawing, *measurer, DefaultFontSize(app), plan->m_GetEditorSizeFormat(), line);
            if (buttons)
                PaintFineTuneButtons(drawing, mapping, line);
        }
    }

    // 15. Title boxes of habitable rooms in the energy view.
    if (energy && room && room->m_isExternal == 0) {
        const int32_t areaType
            = room->m_namedAreas.empty() || !room->m_namedAreas.front() ? -1 : room->m_namedAreas.front()->m_areaType;
        const bool boxed
            = room->m_habitable == -1 ? (areaType == 1 || areaType == 6 || areaType == 8) : room->m_habitable != 0;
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

} // namespace

void DrawFloorContents(CurrentCycle& /*cycle*/, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer,
                       CQVRBaseApp_Edit& app)
{
    PaintFloorContents(drawing, measurer, app, false);
}

void DrawFloorForImage(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor)
        return;
    PaintFloorContents(drawing, app.m_GetTextMeasurer(), app, true);
    DrawCompassOnMainFloor(drawing, *plan, *floor, nullptr, false, app.m_GetItemPainter());
}

void DrawFloorDuringDrag(CurrentCycle& cycle, Tarvex::Drawing& drawing, LayerMain& mainLayer, bool highlight)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    const auto floorData = CurrentFloorData(app);
    if (floor && floorData) {
        Tarvex::ScopedDrawingTransform transform(drawing);
        const bool energy = app.m_IsEnergyViewOn();
        const auto rooms = CollectFloorRoomDrawData(*floorData);
        PaintFloorTitle(app, drawing, *floor, energy, false);
        if (highlight && plan->m_GetMainFloor() != floor)
            if (const auto reference = plan->m_GetReferenceFloor(floor.get()))
                FillFloorMeshFaces(*reference, drawing);
        PaintMeshFaces(app, drawing, *floor, floorData.get(), plan->m_GetCurrentRoom().get(), false);
        PaintRoomFills(drawing, *floor, rooms);
        PaintFloorItems(app, drawing, *floor, rooms, GetTrackedObject(app).get(), energy);
        PaintNamedAreaTitles(app, drawing, rooms, energy);
    }
    mainLayer.m_subLayers[s_paintedFloorSubLayer].repaint = false;
}

void DrawFloorForSizeCheck(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, DrawDataForFloorInEditor& floorData,
                           const std::shared_ptr<CRoom>& room)
{
    const CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!floor)
        return;
    DrawFloorTitle(drawing, *floor, app.m_GetItemPainter(), false);
    app.m_DrawWallsOfOtherRooms(*floor, drawing, room.get(), 0xC0C0C0, 0xC0C0C0);
    DrawOtherRoomOutlines(*floor, drawing, room.get());
    room->m_DrawOutlineIfVisible(drawing);
    app.m_DrawRoomWalls(*room, drawing, 0x808080, 0x808080);
    Tarvex::ScopedDrawingTransform transform(drawing);
    for (const auto& other : CopyFloorRooms(*floor))
        if (other)
            DrawRoomWhitePolygons(*other, drawing);
    const RoomPaintContext context = MakeRoomPaintContext(app);
    DrawOtherRoomsOfFloor(floorData, drawing, room.get(), context);
    app.m_DrawItems(GetStairsDrawDataFromNextFloor(floorData, GetTrackedObject(app).get()), drawing, true, false);
    if (const auto roomData = floorData.m_GetDrawDataForRoom(room))
        app.m_DrawRoomItems(drawing, *roomData);
}

void DrawFloorForWallDrag(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor || !app.m_drawData)
        return;
    DrawFloorTitle(drawing, *floor, app.m_GetItemPainter(), false);
    if (plan->m_GetMainFloor() != floor)
        if (const auto reference = plan->m_GetReferenceFloor(floor.get())) {
            Tarvex::ScopedDrawingTransform transform(drawing);
            FillFloorMeshFaces(*reference, drawing);
        }
    DrawWallDragView(*app.m_drawData, plan->m_GetCurrentRoom(), plan->m_mapping, drawing,
                     app.m_GetFrameServices().m_GetDraggedWall(app), MakeRoomPaintContext(app));
}

void DrawEmptyFloor(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, DrawDataForFloorInEditor& floorData)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = floorData.m_floor.lock();
    if (!plan || !floor)
        return;
    {
        Tarvex::ScopedDrawingTransform transform(drawing);
        app.m_DrawItems(GetStairsDrawDataFromNextFloor(floorData, nullptr), drawing, false, false);
    }
    DrawFloorTitle(drawing, *floor, app.m_GetItemPainter(), false);
    if (!app.m_IsQuickDrawRunning() && !app.m_IsRoomCreatorRunning())
        DrawCompassOnMainFloor(drawing, *plan, *floor, GetTrackedObject(app).get(), app.m_IsEnergyViewOn(),
                               app.m_GetItemPainter());
}

void DrawCompassEdit(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, LayerMain& mainLayer)
{
    CQVRData* plan = app.m_GetData();
    const bool energy = app.m_IsEnergyViewOn();
    if (const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr)
        DrawFloorForCompassEdit(app, drawing, *floor, energy);
    PaintToolbars(app, drawing, mainLayer, energy);
    if (FrameUi* ui = app.m_GetUiServices().m_GetUi(app))
        if (ui->editedCompass)
            app.m_GetItemPainter().m_DrawItem(drawing, ui->editedCompass, energy);
}

void DrawFloorForCompassEdit(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, CFloor& floor, bool flag)
{
    CQVRData* plan = app.m_GetData();
    const auto floorData = CurrentFloorData(app);
    if (!plan || !floorData)
        return;
    const RoomPaintContext context = MakeRoomPaintContext(app);
    const CMRect client = app.m_GetClientRect();
    for (const auto& room : floor.m_rooms) {
        if (!room)
            continue;
        const CMRect& view = room->m_viewRect;
        if (view.m_right < client.m_left || view.m_left > client.m_right || view.m_bottom < client.m_top
            || view.m_top > client.m_bottom)
            continue;
        room->m_DrawOutlineIfVisible(drawing);
        DrawRoomExtraWallsAndWalls(*room, drawing, 0x808080, 0x808080, context);
    }
    {
        Tarvex::ScopedDrawingTransform transform(drawing);
        app.m_DrawItems(GetStairsDrawDataFromNextFloor(*floorData, nullptr), drawing, false, flag);
    }
    for (const auto& room : floor.m_rooms) {
        if (!room || !app.m_IsRectVisible(room->m_viewRect))
            continue;
        Tarvex::ScopedDrawingTransform transform(drawing);
        DrawRoomWhitePolygons(*room, drawing);
        if (const auto roomData = floorData->m_GetDrawDataForRoom(room))
            app.m_DrawRoomItems(drawing, *roomData);
        if (!room->m_IsSide())
            for (const auto& area : room->m_namedAreas)
                if (area)
                    DrawRoomItemEntry(*area, drawing, flag, app.m_GetItemPainter());
    }
    DrawFloorTitle(drawing, floor, app.m_GetItemPainter(), flag);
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
    if (const CQVRData* plan = app.m_GetData())
        drawing.m_SetMapping(plan->m_mapping);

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
    LayerMain::SubLayer& background = mainLayer.m_subLayers[s_paintedBackgroundSubLayer];
    LayerMain::SubLayer& floor = mainLayer.m_subLayers[s_paintedFloorSubLayer];
    LayerMain::SubLayer& toolbars = mainLayer.m_subLayers[s_paintedToolbarSubLayer];
    // Every frame's surface starts blank, so the main layer is either the
    // held picture of it or painted whole: a sub-layer painted alone would
    // leave the others black, in this frame and in the picture held for the
    // frames after it. Without a held picture (the first frame of the drag)
    // it is painted whole too.
    const auto* held = dynamic_cast<const ScreenSaveDrawing*>(app.m_state->m_trackerDrawing.get());
    const bool everything = app.m_deviceKind != s_desktopDevice || !held || !held->m_save || background.repaint
        || floor.repaint || toolbars.repaint;
    if (!everything)
        return false;
    drawing.m_PaintBackground();
    if (const CQVRData* plan = app.m_GetData())
        DrawPlanGrid(drawing, plan->m_mapping);
    background.repaint = false;
    CyclePlanPainter painter(*this, mainLayer);
    tracker.m_DrawExtras(painter, drawing, &measurer, floor.drawing.get());
    floor.repaint = false;
    // The toolbars' flag stays set: the frame clears every second flag at
    // its end.
    if (FrameUi* ui = app.m_GetUiServices().m_GetUi(app))
        for (const auto& panel : {ui->topToolbar, ui->bottomToolbar, ui->addRoomHint})
            if (panel)
                panel->m_Draw(app, drawing, 0, 1, 0);
    return true;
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
            if (!app.m_GetRoomToolServices().m_DrawCustomLayer(app, drawing)) {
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
    const auto floorData = CurrentFloorData(app);
    if (!floor || !floorData)
        return;
    if (!app.m_IsQuickDrawRunning() && !app.m_IsRoomCreatorRunning())
        DrawCompassOnMainFloor(drawing, *plan, *floor, GetTrackedObject(app).get(), app.m_IsEnergyViewOn(),
                               app.m_GetItemPainter());
    for (const WallRunLabel& label : floorData->m_runLabels)
        DrawWallRunLabel(label, drawing, plan->m_mapping, DefaultFontSize(app));
    if (app.m_diagnosticOverlay) {
        const auto rooms = CollectFloorRoomDrawData(*floorData);
        DrawItemIds(drawing, rooms);
        DrawWallIds(drawing, rooms);
    }
    DrawOutOfLineWarning(drawing, floorData->m_outOfLineEdges);
}

} // namespace Tarvex::editor
