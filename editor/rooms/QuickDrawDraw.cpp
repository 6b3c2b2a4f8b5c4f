#include "editor/rooms/QuickDrawDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/CRealRect.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/PlanDrawingRoutines.h"
#include "drawing/TextLabel.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/rooms/QuickDraw.h"
#include "mesh/Mesh.h"
#include "model/CQVRData.h"
#include "render/MeshFacePainting.h"

namespace Tarvex::editor::quickdraw {

namespace {

// The square at the pointer: half the internal wall thickness each way, in
// plan units.
CRealRect QuickDrawPointerSquare(const CQVRData& plan, const QuickDraw& quickDraw)
{
    const auto scale = static_cast<double>(plan.m_mapping.m_scale);
    const double pixels = std::trunc(plan.m_GetThicknesses().internal * scale / 100000.0) * 0.5;
    const double half = scale > 0.0 ? pixels * 100000.0 / scale : 0.0;
    const CRealPoint c = quickDraw.m_currentPoint;
    return CRealRect(c.m_x - half, c.m_y - half, c.m_x + half, c.m_y + half);
}

void QuickDrawGuides(QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    for (const auto& [vertex, point] : quickDraw.m_guides)
        if (vertex != nullptr)
            DrawGuideLine(drawing, point, vertex->m_point);
}

} // namespace

void PrepareQuickDrawDrawData(CQVRBaseApp_Edit& /*app*/, QuickDraw& /*quickDraw*/) { }

void DrawQuickDrawFloor(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    const mesh::Mesh& floorMesh = *quickDraw.m_mesh;
    FillNonExternalFaces(drawing, floorMesh.m_outlines);
    const auto internal = floorMesh.m_GetInternalFaces();
    if (!internal.empty()) {
        FillExternalFacesWhite(drawing, floorMesh.m_outlines);
        FaceFloorOptions options;
        const CQVRData* plan = app.m_GetData();
        const auto current = plan ? plan->m_GetCurrentRoom() : nullptr;
        options.currentRoom = current.get();
        DrawFaceFloors(drawing, internal, options);
    }
    DrawExternalFaceOutlines(drawing, floorMesh.m_outlines);
    for (const mesh::MeshFace* face : internal)
        if (face != nullptr)
            drawing.m_DrawPolygonSkia(face->m_GetVertexPoints(), 0x000000, 0, 1.0F, 1.0F);
}

void DrawQuickDrawHover(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    const CQVRData* plan = app.m_GetData();
    if (plan == nullptr)
        return;
    drawing.m_SetScaleTransform();
    DrawQuickDrawFloor(app, quickDraw, drawing);
    for (const QuickDrawGuide* guide : {&quickDraw.m_guideX, &quickDraw.m_guideY})
        if (guide->m_vector.m_Length() > 100.0)
            drawing.m_DrawLine(guide->m_start, guide->m_start + guide->m_vector, 0x808080, 1.0F, 0, 1.0F);
    if (!app.m_HasModeFlag())
        drawing.m_FillRectangle(QuickDrawPointerSquare(*plan, quickDraw), 0x008000, 1.0F);
    drawing.m_ResetTransform();
}

void DrawQuickDrawDrag(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing)
{
    const CQVRData* plan = app.m_GetData();
    if (plan == nullptr)
        return;
    drawing.m_SetScaleTransform();
    if (quickDraw.IsDragLongEnough(app)) {
        if (quickDraw.m_outerFace.empty()) {
            DrawQuickDrawFloor(app, quickDraw, drawing);
            const CRealPoint a = quickDraw.m_downPoint;
            const CRealPoint b = quickDraw.m_pointer;
            drawing.m_DrawRectangle(CRealRect(std::min(a.m_x, b.m_x), std::min(a.m_y, b.m_y), std::max(a.m_x, b.m_x),
                                              std::max(a.m_y, b.m_y)),
                                    0x000080, 0, 50.0F, 1.0F);
        } else {
            // Black walls for a shape large enough, dark red otherwise.
            const int wallColour = IsQuickDrawShapeLargeEnough(app, quickDraw) ? 0x000000 : 0x000080;
            if (quickDraw.m_containingFace != nullptr)
                DrawQuickDrawFloor(app, quickDraw, drawing);
            drawing.m_FillPolygonWithHoles(quickDraw.m_outerFace, {quickDraw.m_innerFaceDrawn}, wallColour, 0, 1.0F);
            if (quickDraw.m_containingFace == nullptr)
                DrawQuickDrawFloor(app, quickDraw, drawing);
            const std::vector<CRealPoint> inside(quickDraw.m_innerFaceDrawn.rbegin(), quickDraw.m_innerFaceDrawn.rend());
            drawing.m_FillPolygonSkia(inside, 0xFFFFFF, 0, 1.0F);
            QuickDrawGuides(quickDraw, drawing);
            // The length of each inside side.
            if (CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer()) {
                const size_t n = quickDraw.m_innerFace.size();
                const double fontSize = static_cast<double>(app.m_GetFontSize(0));
                for (size_t i = 0; i < n; ++i) {
                    const CRealPoint from = quickDraw.m_innerFace[n - 1 - i];
                    const CRealPoint to = quickDraw.m_innerFace[(2 * n - i - 2) % n];
                    DrawLengthLabel(*measurer, fontSize, drawing, QuickDrawUnitKind(*plan), CRealLine(from, to - from),
                                    LabelColours{0xFFFFFF, 0x808080, 0x808080, 255});
                }
            }
        }
    } else {
        DrawQuickDrawFloor(app, quickDraw, drawing);
        for (const QuickDrawGuide* guide : {&quickDraw.m_guideX, &quickDraw.m_guideY})
            if (guide->m_vector.m_Length() > 100.0)
                drawing.m_DrawLine(guide->m_start, guide->m_start + guide->m_vector, 0xC0C0C0, 1.0F, 0, 1.0F);
        drawing.m_FillRectangle(QuickDrawPointerSquare(*plan, quickDraw), 0x000000, 1.0F);
    }
    drawing.m_ResetTransform();
}

} // namespace Tarvex::editor::quickdraw
