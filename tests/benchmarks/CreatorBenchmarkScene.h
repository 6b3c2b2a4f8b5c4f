#pragma once

// The generated plan of the benchmarks open in a headless editor with the
// room tools, its first floor current, for the room creator's benchmarks.

#include <memory>

#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace tarvex_bench {

struct CreatorBenchmarkScene : tarvex_test::GeneratedPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<Tarvex::editor::RoomTools> tools = std::make_shared<Tarvex::editor::RoomTools>();
    std::shared_ptr<Tarvex::editor::roomcreator::RoomCreator> creator;
    std::shared_ptr<CFloor> floor;

    // One floor of the rooms, 10 plan units per pixel.
    explicit CreatorBenchmarkScene(int rooms)
    {
        m_Generate(1, rooms);
        floor = plan->m_floors.front();
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        plan->m_mapping.m_scale = 10000;
        editor.m_SetRoomToolServices(tools);
    }
    ~CreatorBenchmarkScene() { editor.m_data.reset(); }
    CreatorBenchmarkScene(const CreatorBenchmarkScene&) = delete;
    CreatorBenchmarkScene& operator=(const CreatorBenchmarkScene&) = delete;
};

} // namespace tarvex_bench
