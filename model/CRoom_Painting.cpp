/*
 * Paints a room's outline and its visible extra walls on a drawing.
 */
#include "drawing/Drawing.h"
#include "drawing/PlanDrawingRoutines.h"
#include "model/CExtraWall.h"
#include "model/CRoom.h"
#include "model/RoomOutline.h"
#include "model/RoomPainting.h"

// The outline is converted to screen points once for both calls, and the line comes second so that
// the fill does not cover it.
void DrawRoomOutline(const CRoom& room, Tarvex::Drawing& drawing, int fillColour, int outlineColour)
{
    const std::vector<CRealPoint> points = drawing.m_mapping.m_PlanPolygonToScreen(RoomOutline(room));
    drawing.m_FillPolygonSkia(points, fillColour, 0, 1.0f);
    drawing.m_DrawPolygonSkia(points, outlineColour, Tarvex::DashSolid, 1.0f, 1.0f);
}

void CRoom::m_DrawOutlineIfVisible(Tarvex::Drawing& drawing) const
{
    // Rooms whose m_viewRect lies outside the client rectangle cost no drawing work.
    if (Tarvex::IsRectVisible(drawing.m_GetClientRect(), m_viewRect))
        DrawRoomOutline(*this, drawing, 0xFFFFFF, 0x000000);
}

void CRoom::m_FillExtraWalls(Tarvex::Drawing& drawing) const
{
    for (const auto& wall : m_extraWalls)
        if (wall && wall->m_hidden == 0)
            drawing.m_FillPolygonSkia(wall->m_GetOutlinePoints(), 0x000000, 0, 1.0f);
}
