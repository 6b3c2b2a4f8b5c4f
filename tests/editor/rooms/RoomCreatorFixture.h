/*
 * Lays out a room creator's chosen corners directly, with no taps or drags. Points become specs,
 * and the specs replace the creator's corner list. Corner walls and wall vectors are not computed
 * here, so a test that needs them calls m_UpdateCornerWalls and then UpdateChosenWallVectors
 * afterwards.
 */
#pragma once

// Small floors for the room creator's tests, and a creator on them whose
// chosen corners the test lays out.

#include <memory>
#include <vector>

#include "editor/rooms/RoomCreator.h"
#include "model/RoomCalculator.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_test {

struct CornerSpec {
    CMPoint position;
    bool dragged = false;
    bool automatic = false;
    bool onStartWall = false;
};

struct RoomCreatorFixture : PlanFixture {
    static constexpr int32_t thickness = 100;

    RoomCreatorFixture() { floor->m_isMainFloor = true; }

    // Sections, corners and links of every room, as after a floor pass.
    void recalculateFloor()
    {
        Tarvex::RoomCalculator calculator;
        // Covers the rooms on the floor at this moment, so add the rooms first.
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
    }

    std::shared_ptr<Tarvex::editor::roomcreator::RoomCreator>
    makeCreator(const std::shared_ptr<CWall>& startWall = nullptr, int32_t startPosition = 0)
    {
        // Without arguments the creator has no start wall. The caller holds the returned pointer;
        // no editor is given the creator here.
        return std::make_shared<Tarvex::editor::roomcreator::RoomCreator>(floor, startWall, nullptr, startPosition,
                                                                          nullptr, false, thickness);
    }

    static void setCorners(Tarvex::editor::roomcreator::RoomCreator& creator, const std::vector<CornerSpec>& specs)
    {
        // Earlier corners are dropped, so spec i becomes m_chosenCorners[i], and empty specs leave
        // the list empty.
        creator.m_chosenCorners.clear();
        for (const CornerSpec& spec : specs) {
            auto corner
                = std::make_shared<Tarvex::editor::roomcreator::CRCChosenCorner>(&creator, spec.position, thickness);
            corner->m_isDragged = spec.dragged;
            corner->m_isAutomatic = spec.automatic;
            corner->m_onStartWall = spec.onStartWall;
            creator.m_chosenCorners.push_back(corner);
        }
    }

    static void setRealCorners(Tarvex::editor::roomcreator::RoomCreator& creator, const std::vector<CMPoint>& points)
    {
        std::vector<CornerSpec> specs;
        // The three flags stay false: neither dragged, automatic nor on the start wall.
        for (const CMPoint& point : points)
            specs.push_back(CornerSpec{point});
        setCorners(creator, specs);
    }
};

} // namespace tarvex_test
