#include "editor/rooms/RoomCreatorChooseWalls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/IntegerGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/rooms/RoomTools.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CWall.h"

namespace Tarvex::editor {

namespace {

void EndChoice(CQVRBaseApp_Edit& editor)
{
    editor.m_ClearClickList();
    if (auto* tools = dynamic_cast<RoomTools*>(&editor.m_GetRoomToolServices()))
        tools->m_SetWallChooser(nullptr);
    editor.m_UpdateToolbarAndHint();
}

} // namespace

bool RoomCreatorChooseWalls::m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list)
{
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor || !floor->m_mesh)
        return true;
    for (const auto& outline : floor->m_mesh->m_GetOuterOutlines())
        for (const auto& piece : outline) {
            if (!piece || piece->m_outlinePoints.empty())
                continue;
            double left = std::numeric_limits<double>::max();
            double top = left;
            double right = -left;
            double bottom = -left;
            for (const CRealPoint& point : piece->m_outlinePoints) {
                left = std::min(left, point.m_x);
                top = std::min(top, point.m_y);
                right = std::max(right, point.m_x);
                bottom = std::max(bottom, point.m_y);
            }
            const CMRect rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                              static_cast<int32_t>(bottom));
            list.m_AddItem(std::make_unique<RoomCreatorChooseWallsClickItem>(piece, rect));
        }
    return true;
}

RoomCreatorChooseWallsClickItem::RoomCreatorChooseWallsClickItem(const std::shared_ptr<Tarvex::mesh::MeshEdge>& piece,
                                                                 const CMRect& planRect)
    : ClickItemMetric(nullptr, -1, planRect, 0), m_piece(piece)
{
}

bool RoomCreatorChooseWallsClickItem::m_HitTestExact(CQVRBaseApp_Edit& /*editor*/, CQVRDrawTextMeasurer* /*measurer*/,
                                                     const CQVRMapping& mapping, const CMPoint& pixel) const
{
    const auto piece = m_piece.lock();
    if (!piece)
        return false;
    std::vector<CMPoint> polygon;
    for (const CRealPoint& point : piece->m_outlinePoints)
        polygon.emplace_back(static_cast<int32_t>(std::lround(point.m_x)), static_cast<int32_t>(std::lround(point.m_y)));
    return IsPointInsideOrOnPolygon(polygon, mapping.m_ScreenToPlan(pixel), true, 10000);
}

void RoomCreatorChooseWallsClickItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel)
{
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
    EndChoice(editor);
    editor.m_QueueActionWithSource(std::make_shared<StartRoomFromChosenWall>(wall, position, piece),
                                   "RoomCreatorChooseWallsClickItem::m_OnMouseUp 2");
    editor.m_WakeUp();
}

StartRoomFromChosenWall::StartRoomFromChosenWall(std::weak_ptr<CWall> wall, int32_t position,
                                                 std::weak_ptr<Tarvex::mesh::MeshEdge> piece)
    : m_wall(std::move(wall)), m_position(position), m_piece(std::move(piece))
{
}

bool StartRoomFromChosenWall::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    const auto wall = m_wall.lock();
    const auto piece = m_piece.lock();
    if (wall && piece)
        app.m_GetRoomToolServices().m_StartRoomFromWall(app, wall, m_position, piece);
    return true;
}

bool CancelChooseWalls::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    EndChoice(app);
    InvalidateWholeView(app);
    return true;
}

} // namespace Tarvex::editor
