#pragma once

// Plan JSON that several test programs start from, and the load error they
// compare against.

#include <string>

#include <nlohmann/json_fwd.hpp>

class CQVRData;

namespace tarvex_test {

// One floor with two rooms side by side, the first holding a door (type code
// 6, 500 along its first wall) and a window (type code 0, 1500 along), as a
// plan made with the fake services writes it.
nlohmann::json TwoRoomPlanJson();

// The same plan without its stored floor meshes, which the reader then
// builds from the rooms: a plan the program opens with its real mesh service.
nlohmann::json TwoRoomPlanJsonWithoutMeshes();

// TwoRoomPlanJsonWithoutMeshes whose second room (4100, 0 to 7100, 3000)
// keeps the outline it was drawn from, as a drawing tool leaves it: its
// face's corners half an internal wall (50) outside its wall corners, the
// wall corners and no typed sizes. Such a room may be picked up and moved.
nlohmann::json TwoRoomPlanJsonWithMovableRoom();

// The plan without meshes whose second room (4100, 0)-(7100, 3000) holds
// straight stairs leading up: from (6500, 0) down the screen for 2500, 860
// wide (towards smaller x).
nlohmann::json TwoRoomPlanWithStairsJson();

// The message with which the plan refuses the JSON, or "(loaded)".
std::string LoadError(CQVRData& plan, const nlohmann::json& input);

} // namespace tarvex_test
