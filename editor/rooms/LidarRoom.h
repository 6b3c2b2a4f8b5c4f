#pragma once

// The start of a lidar room scan: the message "Starting Lidar...", then,
// half a second later, the scan asked of the platform with an instruction
// that depends on the plan. The room the scan starts from is held weakly.

#include <memory>

#include "editor/CAction.h"

class CQVRBaseApp_Edit;
class CRoom;

namespace Tarvex::editor::lidar {

class LidarRoom {
public:
    class StartLidarAfterMessage : public CAction {
    public:
        explicit StartLidarAfterMessage(std::weak_ptr<CRoom> room = {}) : m_room(std::move(room)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoom> m_room;
    };
    class StartLidar : public CAction {
    public:
        explicit StartLidar(std::weak_ptr<CRoom> room = {}) : m_room(std::move(room)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoom> m_room;
    };
};

// Which instruction the scan shows: 0 the first room of a plan, 2 an empty
// floor of several, 1 otherwise.
int GetLidarStartKind(CQVRBaseApp_Edit& app);

// The message now and the scan request 500 ms later, from the room.
void StartLidarAfterMessageFor(CQVRBaseApp_Edit& app, const std::weak_ptr<CRoom>& room);

} // namespace Tarvex::editor::lidar
