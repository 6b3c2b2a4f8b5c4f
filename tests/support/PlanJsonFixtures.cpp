/*
 * Builds small plans in memory through the model, saves them to JSON and hands that JSON to tests
 * by value. The mesh-free and movable-room variants are made by editing the saved JSON of the
 * plain plan, while the stairs plan is built separately because its extra item has to be in the
 * model before saving. Each call builds anew, so a test may change its copy freely.
 */
#include "tests/support/PlanJsonFixtures.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "model/items/stairs/RoomItemStairsNormal.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_test {

nlohmann::json TwoRoomPlanJson()
{
    FakePlan p;
    auto floor = p.plan->m_AddFloor(0);
    auto first = p.addRectangle(*floor, 0, 0, 4000, 3000);
    p.addRectangle(*floor, 4100, 0, 3000, 3000);
    p.addItem(*first, 6, 500);
    p.addItem(*first, 0, 1500);
    return p.plan->m_SaveDataToJson();
}

nlohmann::json TwoRoomPlanJsonWithoutMeshes()
{
    nlohmann::json plan = TwoRoomPlanJson();
    // A plan without a floor array passes through unchanged, and erasing an absent key does
    // nothing.
    if (auto floors = plan.find("floors"); floors != plan.end() && floors->is_array())
        for (auto& floor : *floors)
            if (floor.is_object())
                floor.erase("mesh");
    return plan;
}

nlohmann::json TwoRoomPlanJsonWithMovableRoom()
{
    nlohmann::json plan = TwoRoomPlanJsonWithoutMeshes();
    auto& room = plan["floors"][0]["rooms"][1];
    // Lists the corners from top left by way of top right, so both outlines below start at the
    // same corner and run the same way round.
    const auto corners = [](double left, double top, double right, double bottom) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [x, y] : {std::pair{left, top}, std::pair{right, top}, std::pair{right, bottom},
                                   std::pair{left, bottom}})
            list.push_back({{"x", x}, {"y", y}});
        return list;
    };
    room["createdFromPoints"] = corners(4050, -50, 7150, 3050);
    room["createdFromWallCorners"] = corners(4100, 0, 7100, 3000);
    room["createdFromUserSizes"] = nlohmann::json::array({0, 0, 0, 0});
    return plan;
}

nlohmann::json TwoRoomPlanWithStairsJson()
{
    FakePlan p;
    auto floor = p.plan->m_AddFloor(0);
    auto first = p.addRectangle(*floor, 0, 0, 4000, 3000);
    auto second = p.addRectangle(*floor, 4100, 0, 3000, 3000);
    p.addItem(*first, 6, 500);
    auto stairs = std::make_shared<Tarvex::RoomItemStairsNormal>(second, p.plan.get(), 0);
    // The stairs bypass addItem, so their id, wall and place in the room's list are set by hand
    // here.
    stairs->m_id = p.plan->m_TakeItemId();
    stairs->m_SetWall(second->m_walls.front());
    stairs->m_absAnchor = CMPoint(6500, 0);
    // Measured from the anchor: (6500, 0) plus (0, 2500) ends at (6500, 2500), inside the room.
    stairs->m_controls = {CMPoint(0, 2500)};
    stairs->m_size = 2500;
    stairs->m_RecalculatePosition();
    second->m_items.push_back(stairs);
    nlohmann::json plan = p.plan->m_SaveDataToJson();
    if (auto floors = plan.find("floors"); floors != plan.end() && floors->is_array())
        for (auto& each : *floors)
            if (each.is_object())
                each.erase("mesh");
    return plan;
}

std::string LoadError(CQVRData& plan, const nlohmann::json& input)
{
    try {
        plan.m_LoadDataFromJson(input);
    } catch (const std::exception& error) {
        // The return value copies the text before the exception is destroyed; anything not derived
        // from std::exception passes through to the caller.
        return error.what();
    }
    return "(loaded)";
}

} // namespace tarvex_test
