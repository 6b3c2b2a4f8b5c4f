/*
 * Paints fills that cover a whole floor, built on the mesh's connected blocks, and hands the
 * compass to the item painter. Both mesh fills go through one helper, which turns a block's inner
 * edge loops into holes. The grey fill leaves the transform to its caller, while the green fill
 * and the reference floor set it themselves.
 */
#include "render/FloorPainting.h"

#include <vector>

#include "drawing/Drawing.h"
#include "drawing/ScopedDrawingTransform.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItem.h"
#include "render/ItemPainter.h"

namespace Tarvex {

namespace {

constexpr int s_footprintColour = 0xBEBEBE;
constexpr int s_insideGreen = 0x00FF00;

// The inner loops of a block as hole outlines: each loop's edge start points.
std::vector<std::vector<CRealPoint>> BlockHoles(const mesh::MeshOutline& block)
{
    std::vector<std::vector<CRealPoint>> holes;
    for (const auto& loop : block.m_holeEdgeLoops) {
        std::vector<CRealPoint> points;
        for (const auto& edge : loop)
            if (edge)
                points.push_back(edge->m_GetStartPoint());
        // A loop whose edges are all null gives no points and is left out, so no empty hole
        // reaches the fill.
        if (!points.empty())
            holes.push_back(std::move(points));
    }
    return holes;
}

void FillBlock(const mesh::MeshOutline& block, Drawing& drawing, int colour, float opacity)
{
    drawing.m_FillPolygonWithHoles(block.m_outerCorners, BlockHoles(block), colour, 0, opacity);
}

} // namespace

void FillFloorMeshFaces(const CFloor& floor, Drawing& drawing)
{
    if (!floor.m_mesh)
        return;
    for (const auto& block : floor.m_mesh->m_outlines)
        FillBlock(block, drawing, s_footprintColour, 1.0F);
}

void FillInternalFacesGreen(const CFloor& floor, Drawing& drawing)
{
    if (!floor.m_mesh)
        return;
    ScopedDrawingTransform transform(drawing);
    for (const auto& block : floor.m_mesh->m_outlines) {
        // The first face stands for the whole block; a block without one counts as neither inside
        // nor outside and stays unfilled.
        if (block.m_faces.empty() || !block.m_faces.front() || block.m_faces.front()->m_IsRoomExternal())
            continue;
        FillBlock(block, drawing, s_insideGreen, 0.1F);
    }
}

void DrawReferenceFloor(Drawing& drawing, const CQVRData& plan, const CFloor* currentFloor)
{
    const auto reference = plan.m_GetReferenceFloor(currentFloor);
    if (!reference)
        return;
    // Needed here because FillFloorMeshFaces draws in plan units without setting a transform.
    ScopedDrawingTransform transform(drawing);
    FillFloorMeshFaces(*reference, drawing);
}

void DrawCompassOnMainFloor(Drawing& drawing, const CQVRData& plan, const CFloor& floor,
                            const CQVRObject* trackedObject, bool energyView, ItemPainter& painter)
{
    const auto main = plan.m_GetMainFloor();
    // Compared by identity; a null tracked object hides nothing, since the compass is known to
    // exist by then.
    if (main.get() != &floor || !plan.m_compass || plan.m_compass.get() == trackedObject)
        return;
    painter.m_DrawItem(drawing, plan.m_compass, energyView);
}

} // namespace Tarvex
