#include "drawing/Drawing.h"
#include "model/CExtraWall.h"
#include "model/CRoom.h"
#include "model/RoomOutline.h"
#include "model/RoomPainting.h"

void DrawRoomOutline(const CRoom& room, Tarvex::Drawing& drawing, int fillColour, int outlineColour)
{
    const std::vector<CRealPoint> points = drawing.m_mapping.m_PlanPolygonToScreen(RoomOutline(room));
    drawing.m_FillPolygonSkia(points, fillColour, 0, 1.0f);
    drawing.m_DrawPolygonSkia(points, outlineColour, Tarvex::DashSolid, 1.0f, 1.0f);
}

void CRoom::m_DrawOutlineIfVisible(Tarvex::Drawing& drawing) const
{
    const CMRect client = drawing.m_GetClientRect();
    if (client.m_right >= m_viewRect.m_left && client.m_left <= m_viewRect.m_right
        && client.m_bottom >= m_viewRect.m_top && client.m_top <= m_viewRect.m_bottom)
        DrawRoomOutline(*this, drawing, 0xFFFFFF, 0x000000);
}

void CRoom::m_FillExtraWalls(Tarvex::Drawing& drawing) const
{
    for (const auto& wall : m_extraWalls)
        if (wall && wall->m_hidden == 0)
            drawing.m_FillPolygonSkia(wall->m_GetOutlinePoints(), 0x000000, 0, 1.0f);
}
