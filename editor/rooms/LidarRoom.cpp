/*
 * Announces a lidar scan with a centred message and, after a short delay, requests it with an
 * instruction picked from the state of the plan. StartLidarAfterMessage hands its room to
 * StartLidarAfterMessageFor, which queues the message and sets the timer for StartLidar; that
 * action passes the room to the room tools before it asks for the scan.
 */
#include "editor/rooms/LidarRoom.h"

#include <string>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor::lidar {

namespace {

constexpr uint32_t kLidarStartDelayMs = 500;

const char* LidarInstruction(int kind)
{
    switch (kind) {
    case 0:
        return "Tap a wall at the FRONT of the property.";
    case 2:
        return "Starting from the middle of your current room, go to the\r\nfloor that you want to create, letting the "
               "camera see as\r\nmuch as possible on the way.\r\n\r\nOnce there, tap any wall to begin.";
    default:
        return "Starting from the middle of your current room, go through to\r\nthe room that you want to create, "
               "letting the camera see as\r\nmuch as possible on the way.\r\n\r\nOnce there, tap any wall to begin.";
    }
}

} // namespace

int GetLidarStartKind(CQVRBaseApp_Edit& app)
{
    const CQVRData* plan = app.m_GetData();
    if (plan == nullptr || plan->m_floors.empty())
        return 1;
    const auto current = plan->m_GetCurrentFloor();
    // A lone floor is tested directly, without asking which floor is current. An empty one gives
    // 0, the front-of-property text; a null entry gives 1, like a floor that already has rooms.
    if (plan->m_floors.size() == 1)
        return plan->m_floors.front() && plan->m_floors.front()->m_rooms.empty() ? 0 : 1;
    return current && current->m_rooms.empty() ? 2 : 1;
}

void StartLidarAfterMessageFor(CQVRBaseApp_Edit& app, const std::weak_ptr<CRoom>& room)
{
    app.m_QueueActionWithSource(std::make_shared<ui::CUIGroupDialogs::ShowCentredMessage>("Starting Lidar...", nullptr),
                                "LidarRoom::StartLidarAfterMessage::RunAction");
    app.m_WakeUp();
    // A room gone meanwhile hands on an empty reference.
    app.m_timers.m_AddPendingTimer(std::make_shared<LidarRoom::StartLidar>(room.lock()), kLidarStartDelayMs,
                                   "LidarRoom::StartLidarAfterMessage::RunAction");
}

bool LidarRoom::StartLidarAfterMessage::RunAction(CurrentCycle& cycle)
{
    StartLidarAfterMessageFor(cycle.m_GetApp(), m_room);
    return true;
}

bool LidarRoom::StartLidar::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // With other room tool services the cast gives null, and the scan starts without a room being
    // set.
    if (auto* tools = dynamic_cast<RoomTools*>(&app.m_GetRoomToolServices()))
        tools->m_SetLidarRoom(m_room);
    cycle.m_StartLidarScan(LidarInstruction(GetLidarStartKind(app)));
    return true;
}

} // namespace Tarvex::editor::lidar
