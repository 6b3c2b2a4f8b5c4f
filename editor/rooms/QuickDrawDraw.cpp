/*
 * Paints the plan view while a room is being dragged out with the pointer, reading the state held
 * by QuickDraw without changing it. DrawQuickDrawHover draws the frame before the drag and
 * DrawQuickDrawDrag the frame during it; both lay down the reference floor's walls first, then the
 * floor's mesh with the guides or the new shape, and the contents of the existing rooms last.
 * PrepareQuickDrawDrawData repositions the items and prepares the room draw data that
 * DrawQuickDrawFloorContents later fetches from the app. The helpers that draw in plan coordinates
 * mostly rely on their caller to hold a ScopedDrawingTransform. Colours carry red in the low byte,
 * so 0x0000FF is red.
 */
#include "editor/rooms/QuickDrawDraw.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/CRealRect.h"
#include "core/RealGeometry.h"
#include "drawing/CPNGStore.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/PlanDrawingRoutines.h"
#include "drawing/ScopedDrawingTransform.h"
#include "drawing/TextLabel.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorPainting.h"
#include "editor/FrameServices.h"
#include "editor/RoomPreparation.h"
#include "editor/UiServices.h"
#include "editor/rooms/QuickDraw.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/RoomItemLine.h"
#include "render/DrawDataInEditor.h"
#include "render/FloorPainting.h"
#include "render/MeshFacePainting.h"
#include "render/PlanLabels.h"
#include "strings/Strings.h"

namespace Tarvex::editor::quickdraw {

namespace {

// Feature switch 6: "showQuickDrawPlanScale".
constexpr std::size_t kQuickDrawPlanScaleSwitch = 6;
// The reference floor's walls: a pale green ghost.
constexpr int kQuickDrawGhostGreen = 0xC1E9C7;
constexpr int kQuickDrawGuideGrey = 0x808080;
// Pi / 6, in radians; it turns the leader lines of DrawCornerCoordinates away from the sides.
constexpr double kQuickDrawThirtyDegrees = 0.5235987755982988;

const LabelColours kQuickDrawSideLabel{0xFFFFFF, 0x808080, 0x808080, 255};

// Null without draw data, without a floor, or when the floor's entry is not of the in-editor type,
// so callers must test the result.
std::shared_ptr<DrawDataForFloorInEditor> QuickDrawFloorData(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor)
{
    if (!app.m_drawData || !floor)
        return nullptr;
    return std::dynamic_pointer_cast<DrawDataForFloorInEditor>(app.m_drawData->m_GetDrawDataForFloor(floor));
}

// The pointer square in plan units, for filling under the transform.
CRealRect QuickDrawPointerSquareInPlan(const CQVRData& plan, const QuickDraw& quickDraw)
{
    // The square is worked out in whole pixels first and then mapped back, so the marker drawn
    // under the transform matches GetQuickDrawPointerSquare.
    const CMRect square = GetQuickDrawPointerSquare(plan, quickDraw);
    const CRealPoint a = plan.m_mapping.m_ScreenToPlanReal(CMPoint(square.m_left, square.m_top));
    const CRealPoint b = plan.m_mapping.m_ScreenToPlanReal(CMPoint(square.m_right, square.m_bottom));
    // The mapped corners are put in order here, so the rectangle has its smaller coordinates first
    // whichever way the mapping runs.
    return CRealRect(std::min(a.m_x, b.m_x), std::min(a.m_y, b.m_y), std::max(a.m_x, b.m_x), std::max(a.m_y, b.m_y));
}

double QuickDrawLabelFontSize(CQVRBaseApp_Edit& app) { return static_cast<double>(app.m_GetFontSize(0)); }

void QuickDrawGuides(QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    // Each guide joins the aligned point to the mesh vertex it was lined up with; an entry without
    // a vertex has no second end and is skipped.
    for (const auto& [vertex, point] : quickDraw.m_guides)
        if (vertex != nullptr)
            DrawGuideLine(drawing, point, vertex->m_point);
}

// The hint image over the plan, placed from the client rectangle.
void DrawQuickDrawHintImage(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    const Strings* strings = app.m_GetStrings();
    if (strings == nullptr)
        return;
    const CMRect client = app.m_GetClientRect();
    // The offsets are pixels from the client area's right and top edges, chosen per image, so
    // replacing an image with one of another width means changing its offset too.
    if (!app.m_HasModeFlag())
        drawing.m_DrawImageByName(strings->m_QuickdrawTooltipPng(), CMPoint(client.m_right - 291, client.m_top + 10));
    else if (app.m_IsSmallScreen())
        drawing.m_DrawImageByName(strings->m_QuickdrawMessageTouchmodeIphonePng(),
                                  CMPoint(client.m_right - 155, client.m_top + 63));
    else
        drawing.m_DrawImageByName(strings->m_QuickdrawMessageTouchmodePng(),
                                  CMPoint(client.m_right - 230, client.m_top + 10));
}

// One arrowed scale line between two pixels, labelled with its length.
void DrawQuickDrawScaleLine(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CQVRData& plan, const CMPoint& from,
                            const CMPoint& to)
{
    // The pixel ends are mapped to the plan because the line is drawn in plan units and its label
    // gives the plan distance between them, rounded to a whole unit. Without a text measurer the
    // line is drawn unlabelled.
    const CRealPoint a = plan.m_mapping.m_ScreenToPlanReal(from);
    const CRealPoint b = plan.m_mapping.m_ScreenToPlanReal(to);
    LineStyle style;
    style.colour = 0xA4A4A4;
    style.thickness = 20;
    style.arrows = 2;
    style.type = 3;
    RoomItemLine::m_DrawLine(style, drawing, b - a, a, b);
    if (CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer())
        DrawSizeLabelAtPoint(*measurer, QuickDrawLabelFontSize(app), drawing, QuickDrawUnitKind(plan), (a + b) * 0.5,
                             0x404040, static_cast<int>(std::lround((b - a).m_Length())), 0xC0C0C0, 0x404040);
}

// The plan scale along the left and the bottom of the view.
void DrawQuickDrawPlanScale(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CQVRData& plan)
{
    const CMRect client = app.m_GetClientRect();
    int32_t bottom = client.m_bottom;
    // With a bottom toolbar the scale ends above it; without the UI or that toolbar it uses the
    // client's own bottom edge.
    if (FrameUi* ui = app.m_GetUiServices().m_GetUi(app); ui && ui->bottomToolbar)
        bottom = ui->bottomToolbar->m_GetScreenRect().m_top;
    Tarvex::ScopedDrawingTransform transform(drawing);
    // The vertical line stands 50 pixels from the left and the horizontal one 50 pixels above the
    // bottom, so they cross at (left + 50, bottom - 50), each running on to 10 pixels from the
    // edges.
    DrawQuickDrawScaleLine(app, drawing, plan, CMPoint(client.m_left + 50, client.m_top + 10),
                           CMPoint(client.m_left + 50, bottom - 10));
    DrawQuickDrawScaleLine(app, drawing, plan, CMPoint(client.m_left + 10, bottom - 50),
                           CMPoint(client.m_right - 10, bottom - 50));
}

// The length label of one inside side: its own length, or the typed size
// the side stands for, coloured by how far the side is from it.
void DrawQuickDrawSideLabel(CQVRBaseApp_Edit& app, const QuickDraw& quickDraw, Tarvex::Drawing& drawing,
                            CQVRDrawTextMeasurer& measurer, int unitKind, std::size_t side, const CRealPoint& from,
                            const CRealPoint& to)
{
    const CRealPoint vector = to - from;
    const double fontSize = QuickDrawLabelFontSize(app);
    // The typed sides may be fewer than the sides of the shape; a side past their end, or with an
    // entry of zero or less, shows its own length.
    const bool typed = side < quickDraw.m_typedSides.size() && quickDraw.m_typedSides[side] > 0;
    double size = 0.0;
    // The typed width goes to horizontal sides and the typed height to vertical ones, in either
    // direction of travel. A slanted side, or one whose size was not typed, leaves size at 0 and
    // falls back to its measured length.
    if (typed && quickDraw.m_typedWidth > 0.0
        && (AreVectorsSameDirection(vector, CRealPoint(100, 0)) || AreVectorsSameDirection(vector, CRealPoint(-100, 0))))
        size = quickDraw.m_typedWidth;
    else if (typed && quickDraw.m_typedHeight > 0.0
             && (AreVectorsSameDirection(vector, CRealPoint(0, 100))
                 || AreVectorsSameDirection(vector, CRealPoint(0, -100))))
        size = quickDraw.m_typedHeight;
    if (size <= 0.0) {
        DrawLengthLabel(measurer, fontSize, drawing, unitKind, CRealLine(from, vector), kQuickDrawSideLabel);
        return;
    }
    // A line of the typed size about the side's middle carries its label.
    CRealPoint along = vector;
    // For a side of 2900 and a typed 3000, the label line reaches 50 past each end of the side,
    // and the difference of 100 gives the fill 0x009966.
    SetRealVectorLength(along, size);
    const CRealPoint middle = (from + to) * 0.5;
    const int fill = QuickDrawTypedSizeColour(std::fabs(vector.m_Length() - size));
    DrawLengthLabel(measurer, fontSize, drawing, unitKind, CRealLine(middle - along * 0.5, along),
                    LabelColours{fill, 0x000000, 0xFFFFFF, 255});
}

} // namespace

// Blends from green to red as the side departs from the typed size. The fixed colours equal the
// blend at their limits, so there is no jump: 50 gives red 51 and green 204, which is 0x00CC33,
// and 250 gives red 255 and green 0. In between, 150 gives red 153 and green 102, or 0x006699. The
// difference must not be negative; the caller passes an absolute value.
int QuickDrawTypedSizeColour(double difference)
{
    if (difference < 50.0)
        return 0x00CC33;
    if (difference > 250.0)
        return 0x0000FF;
    const long red = std::lround(difference * 255.0 / 250.0);
    const long green = std::lround(255.0 - difference * 255.0 / 250.0);
    return static_cast<int>((green << 8) | red);
}

// The square on the screen, centred on the snapped point and as wide as an internal wall.
CMRect GetQuickDrawPointerSquare(const CQVRData& plan, const QuickDraw& quickDraw)
{
    const int64_t scale = plan.m_mapping.m_scale;
    // Scale is pixels per 100000 plan units. A thickness of 100 at scale 10000 gives 10 pixels, so
    // half is 5. The product is taken in 64 bits to keep it from overflowing, and the division
    // drops the fraction: below one whole pixel the square shrinks to nothing.
    const double half = static_cast<double>(static_cast<int64_t>(plan.m_GetThicknesses().internal) * scale / 100000) * 0.5;
    const CRealPoint c = plan.m_mapping.m_PlanToScreenReal(quickDraw.m_currentPoint);
    return CMRect(static_cast<int32_t>(std::lround(c.m_x - half)), static_cast<int32_t>(std::lround(c.m_y - half)),
                  static_cast<int32_t>(std::lround(c.m_x + half)), static_cast<int32_t>(std::lround(c.m_y + half)));
}

void PrepareQuickDrawDrawData(CQVRBaseApp_Edit& app, QuickDraw& /*quickDraw*/)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor)
        return;
    if (const auto reference = plan->m_GetReferenceFloor(floor.get()))
        RepositionItemsInOtherRooms(*reference, nullptr);
    const auto floorData = QuickDrawFloorData(app, floor);
    // Items are repositioned before the rooms' draw data is prepared, so that the data is built
    // from their new places. The stairs are refreshed even when the floor has no draw data.
    RepositionItemsInOtherRooms(*floor, nullptr);
    if (floorData)
        app.m_PrepareRoomsDrawData(*floorData, *floor, nullptr);
    app.m_RefreshStairsReachingFloor(*floor);
}

void DrawReferenceFloorWalls(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    const CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor)
        return;
    // Without a plan, a current floor or a reference floor there is no ghost to draw.
    if (const auto reference = plan->m_GetReferenceFloor(floor.get()))
        app.m_DrawWallsOfOtherRooms(*reference, drawing, nullptr, kQuickDrawGhostGreen, kQuickDrawGhostGreen);
}

void DrawQuickDrawFloor(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    // The mesh is used without a check, so the state must still be current, as m_IsStillCurrent
    // tells, when this is called.
    const mesh::Mesh& floorMesh = *quickDraw.m_mesh;
    const CQVRData* plan = app.m_GetData();
    const auto current = plan ? plan->m_GetCurrentRoom() : nullptr;
    FaceFloorOptions options;
    options.textures = app.m_state && app.m_state->m_3dFlooringOpen;
    options.loader = drawing.m_imageStore ? drawing.m_imageStore->m_loader : nullptr;
    options.currentRoom = current.get();
    FillNonExternalFaces(drawing, floorMesh.m_outlines);
    // The internal faces and their corners as taken when the tool started.
    const auto& internal = quickDraw.m_internalFaces;
    // Later fills cover earlier ones: with internal faces present the external faces are whitened
    // before the internal floors go on, and the outlines follow so that the fills do not hide
    // them.
    if (!internal.empty()) {
        FillExternalFacesWhite(drawing, floorMesh.m_outlines);
        DrawFaceFloors(drawing, internal, options);
    }
    DrawExternalFaceOutlines(drawing, floorMesh.m_outlines);
    // m_internalFacePoints is read by the index of m_internalFaces, so the two lists must keep the
    // same length and order, with an entry of points even for a null face.
    for (size_t i = 0; i < internal.size(); ++i)
        if (internal[i] != nullptr)
            drawing.m_DrawPolygonSkia(quickDraw.m_internalFacePoints[i], 0x000000, 0, 1.0F, 1.0F);
    DrawFaceFloors(drawing, floorMesh.m_GetExternalFaces(), options);
}

void DrawQuickDrawFloorContents(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing)
{
    CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    const auto floorData = QuickDrawFloorData(app, floor);
    // Draw data is found only for an existing floor, so past this test the floor can be used as
    // well.
    if (!floorData)
        return;
    Tarvex::ScopedDrawingTransform transform(drawing);
    // The white polygons go down for all rooms before any contents are drawn; done room by room, a
    // later room's white could cover its neighbour's contents.
    for (const auto& room : CopyFloorRooms(*floor))
        if (room)
            DrawRoomWhitePolygons(*room, drawing);
    DrawOtherRoomsOfFloor(*floorData, drawing, nullptr, MakeRoomPaintContext(app));
    app.m_DrawItems(GetStairsDrawDataFromNextFloor(*floorData, nullptr), drawing, false, app.m_IsEnergyViewOn());
}

void DrawFloorAndPlanScale(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    {
        // The inner block ends this transform before the plan scale is drawn, since
        // DrawQuickDrawPlanScale opens its own.
        Tarvex::ScopedDrawingTransform transform(drawing);
        DrawQuickDrawFloor(app, quickDraw, drawing);
    }
    const CQVRData* plan = app.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    // The scale appears only while the floor has no rooms; DrawQuickDrawHover shows the hint image
    // in the opposite case.
    if (floor && floor->m_rooms.empty() && app.m_HasFeature(kQuickDrawPlanScaleSwitch))
        DrawQuickDrawPlanScale(app, drawing, *plan);
}

void DrawGuideDimension(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int unitKind, const QuickDrawGuide& guide)
{
    const double length = guide.m_vector.m_Length();
    const int64_t scale = drawing.m_mapping.m_scale;
    // Guides of 100 or shorter are left out, which also covers an unset guide and keeps the
    // divisions by length and scale below from dividing by zero.
    if (length <= 100.0 || scale <= 0)
        return;
    const CRealPoint end = guide.m_start + guide.m_vector;
    drawing.m_DrawLine(guide.m_start, end, kQuickDrawGuideGrey, 1.0F, 0, 1.0F);
    // The length of 20 pixels in plan units, by whole-number division: 200 at scale 10000.
    const double tick = static_cast<double>(2000000 / scale);
    // The guide's vector turned a quarter and scaled to half a tick. For the vector (3000, 0) and
    // a tick of 200 it is (0, 100), so the end mark spans 100 to each side.
    const CRealPoint across = CRealPoint(-guide.m_vector.m_y, guide.m_vector.m_x) * (tick / 2.0 / length);
    drawing.m_DrawLine(end - across, end + across, kQuickDrawGuideGrey, 1.0F, 0, 1.0F);
    if (CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer())
        DrawLengthLabel(*measurer, QuickDrawLabelFontSize(app), drawing, unitKind, CRealLine(guide.m_start, guide.m_vector),
                        kQuickDrawSideLabel);
}

void DrawCornerCoordinates(const QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    const std::size_t n = quickDraw.m_innerFace.size();
    const int64_t scale = drawing.m_mapping.m_scale;
    if (n == 0 || scale <= 0)
        return;
    // Plan units per pixel, so that text and leader lines keep their size on the screen at any
    // zoom; at scale 10000 it is 10.
    const double pixel = 100000.0 / static_cast<double>(scale);
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = 12.0 * pixel;
    style.m_colour = 0x00FF00;
    for (std::size_t i = 0; i < n; ++i) {
        const CRealPoint c = quickDraw.m_innerFace[n - 1 - i];
        // The corners are walked backwards and this is the next one in that order. Adding 2 * n
        // keeps the unsigned index from going below zero: with four corners, i = 0 runs from
        // corner 3 to 2, and i = 3 from corner 0 round to 3.
        CRealPoint direction = quickDraw.m_innerFace[(2 * n - i - 2) % n] - c;
        // Two equal corners in a row give no direction to turn or to scale, so the label of the
        // first is dropped.
        if (direction.m_Length() <= 0.0)
            continue;
        RotateRealVector(direction, kQuickDrawThirtyDegrees);
        SetRealVectorLength(direction, 40.0 * pixel);
        drawing.m_DrawLine(c, c + direction, 0x00FF00, 1.0F, 0, 1.0F);
        CRealPoint further = direction;
        // The text sits 50 pixels from the corner, 10 beyond the end of its leader. The casts cut
        // the coordinates towards zero, so 1999.9 reads 1999.
        SetRealVectorLength(further, 50.0 * pixel);
        const std::string text = std::to_string(static_cast<long long>(c.m_x)) + ", "
            + std::to_string(static_cast<long long>(c.m_y));
        drawing.m_DrawTextAtPoint(c + further, text, style, 0);
    }
}

void DrawQuickDrawOutline(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing, bool withCoordinates)
{
    const CQVRData* plan = app.m_GetData();
    if (plan == nullptr)
        return;
    // With no wall faces built there is no shape to show, so the plain rectangle from the press to
    // the pointer stands in for it. Its corners are ordered because the drag may go in any
    // direction.
    if (quickDraw.m_outerFace.empty()) {
        DrawQuickDrawFloor(app, quickDraw, drawing);
        const CRealPoint a = quickDraw.m_downPoint;
        const CRealPoint b = quickDraw.m_pointer;
        drawing.m_DrawRectangle(
            CRealRect(std::min(a.m_x, b.m_x), std::min(a.m_y, b.m_y), std::max(a.m_x, b.m_x), std::max(a.m_y, b.m_y)),
            0x000080, 0, 50.0F, 1.0F);
        return;
    }
    // Black walls for a shape large enough, dark red otherwise.
    const int wallColour = IsQuickDrawShapeLargeEnough(app, quickDraw) ? 0x000000 : 0x000080;
    // The floor is drawn once, on one side of the walls. A room cut into an existing face needs
    // its walls above the floor, or that face would cover them; a room outside goes beneath, so
    // the existing rooms stay on top.
    if (quickDraw.m_containingFace != nullptr)
        DrawQuickDrawFloor(app, quickDraw, drawing);
    drawing.m_FillPolygonWithHoles(quickDraw.m_outerFace, {quickDraw.m_innerFaceDrawn}, wallColour, 0, 1.0F);
    if (quickDraw.m_containingFace == nullptr)
        DrawQuickDrawFloor(app, quickDraw, drawing);
    // The white inside comes after the floor in both cases, so whatever the floor drew there is
    // hidden before the guides and labels go on.
    const std::vector<CRealPoint> inside(quickDraw.m_innerFaceDrawn.rbegin(), quickDraw.m_innerFaceDrawn.rend());
    drawing.m_FillPolygonSkia(inside, 0xFFFFFF, 0, 1.0F);
    QuickDrawGuides(quickDraw, drawing);
    if (withCoordinates)
        DrawCornerCoordinates(quickDraw, drawing);
    if (CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer()) {
        const std::size_t n = quickDraw.m_innerFace.size();
        const int unitKind = QuickDrawUnitKind(*plan);
        // Side i is counted backwards through m_innerFace, and m_typedSides is looked up with the
        // same i. Changing the direction here would put typed sizes on the wrong sides.
        for (std::size_t i = 0; i < n; ++i)
            DrawQuickDrawSideLabel(app, quickDraw, drawing, *measurer, unitKind, i, quickDraw.m_innerFace[n - 1 - i],
                                   quickDraw.m_innerFace[(2 * n - i - 2) % n]);
    }
    const auto angles = CollectCornerAngleLabels(quickDraw.m_outerFace, {});
    if (!angles.empty())
        DrawAngleLabels(drawing, angles);
}

void DrawQuickDrawHover(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    const CQVRData* plan = app.m_GetData();
    if (plan == nullptr)
        return;
    DrawReferenceFloorWalls(app, drawing);
    DrawFloorAndPlanScale(app, quickDraw, drawing);
    const auto floor = plan->m_GetCurrentFloor();
    if (floor && !floor->m_rooms.empty())
        DrawQuickDrawHintImage(app, drawing);
    // The guides and the green square follow the pointer, so they are left out over a toolbar, and
    // also when the mode flag is set.
    if (!app.m_HasModeFlag() && !IsQuickDrawPointOverToolbar(app, quickDraw.m_pointer)) {
        Tarvex::ScopedDrawingTransform transform(drawing);
        const int unitKind = QuickDrawUnitKind(*plan);
        DrawGuideDimension(app, drawing, unitKind, quickDraw.m_guideX);
        DrawGuideDimension(app, drawing, unitKind, quickDraw.m_guideY);
        drawing.m_FillRectangle(QuickDrawPointerSquareInPlan(*plan, quickDraw), 0x008000, 1.0F);
    }
    DrawQuickDrawFloorContents(app, drawing);
}

void DrawQuickDrawDrag(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    const CQVRData* plan = app.m_GetData();
    if (plan == nullptr)
        return;
    DrawReferenceFloorWalls(app, drawing);
    // A short drag does not show a room yet: it keeps the floor, the guides without their lengths
    // and a black pointer square. Past the limit the outline takes over and draws the floor
    // itself, so the floor must not be drawn here as well.
    if (quickDraw.IsDragLongEnough(app)) {
        Tarvex::ScopedDrawingTransform transform(drawing);
        DrawQuickDrawOutline(app, quickDraw, drawing, app.m_displaySwitches.m_drawMode == 1);
    } else {
        Tarvex::ScopedDrawingTransform transform(drawing);
        DrawQuickDrawFloor(app, quickDraw, drawing);
        for (const QuickDrawGuide* guide : {&quickDraw.m_guideX, &quickDraw.m_guideY})
            if (guide->m_vector.m_Length() > 100.0)
                drawing.m_DrawLine(guide->m_start, guide->m_start + guide->m_vector, 0xC0C0C0, 1.0F, 0, 1.0F);
        drawing.m_FillRectangle(QuickDrawPointerSquareInPlan(*plan, quickDraw), 0x000000, 1.0F);
    }
    // This opens its own transform, so it comes after the branches have closed theirs, and it
    // paints the room contents over the new shape.
    DrawQuickDrawFloorContents(app, drawing);
}

} // namespace Tarvex::editor::quickdraw
