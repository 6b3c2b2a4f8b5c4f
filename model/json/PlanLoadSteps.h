#pragma once

// Steps of a plan load shared by the reader (PlanLoad.cpp) and the repairs
// after reading (PlanRepairs.cpp). Not for use outside model/json.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/ModelForward.h"
#include "model/items/ItemJson.h"

namespace Tarvex::plan_json {

// The ids a wall, an item of a room and a room hold while the plan is read
// when their object has no "id" (Tarvex::kIdNotRead): no link binds to them,
// and they are given ids once the whole plan is read.
constexpr int32_t kWallIdNotRead = kIdNotRead;
constexpr int32_t kItemIdNotRead = kIdNotRead;
constexpr int32_t kRoomIdNotRead = kIdNotRead;

// The checks ParsePlanText makes before parsing: the text's size against
// limit and its nesting (Limits::s_textNesting), each on its own too.
void CheckPlanText(std::string_view text, std::size_t limit);
void CheckPlanTextSize(std::string_view text, std::size_t limit);
void CheckPlanTextNesting(std::string_view text);

// Adds a load issue to the plan and a line to the host's log.
void RecordLoadIssue(CQVRData& plan, const std::string& text, int code);

// The stored mesh of the floor read at a position (the floor's value under
// "mesh"), or null when the floor stores none; holder keeps a value parsed
// for the call.
using StoredFloorMesh = std::function<const nlohmann::json*(std::size_t floor, nlohmann::json& holder)>;

// Runs once every floor is read: gives ids so that item, wall and room ids
// are unique in the plan, reads or rebuilds each floor's mesh (as
// storedMesh gives it, in floor order), takes out what cannot stand,
// recalculates the floors, and makes the stored floor current.
void RepairAfterRead(CQVRData& plan, const StoredFloorMesh& storedMesh, int32_t currentFloorIndex);

// For a room read on its own into a plan: its items that do not hold the id
// they read get new ids, and its walls without an id or with one another
// wall of the plan holds get new ids.
void GiveRoomUniqueIds(CQVRData& plan, CRoom& room);

} // namespace Tarvex::plan_json
