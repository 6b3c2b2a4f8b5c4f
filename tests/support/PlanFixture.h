#pragma once

// Plans made with the fake services (item factory, recording host, token
// meshes), with helpers that build rooms and items on them. Includes the
// model classes a plan test works with.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMPoint.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "tests/support/FakeItemFactory.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/FakeRoomItem.h"
#include "tests/support/RecordingPlanHost.h"

namespace tarvex_test {

// The outline of the rooms that generated plans set in rows: a 5,000 by
// 5,000 square from (x, y) with its corner at (x + 5000, y + 5000) notched,
// eight walls.
std::vector<CMPoint> NotchedRoomCorners(int32_t x, int32_t y);

// An open plan without floors that uses the fake services; without a mesh
// service when asked, or with the mesh service given.
struct FakePlan {
    FakeItemFactory factory;
    RecordingHost host;
    FakeMeshService meshes;
    std::shared_ptr<CQVRData> plan;

    explicit FakePlan(bool withMeshes = true);
    explicit FakePlan(Tarvex::FloorMeshService* meshService);
    FakePlan(const FakePlan&) = delete;
    FakePlan& operator=(const FakePlan&) = delete;

    // A room on the floor whose walls start at the corners, in order, the
    // first of them its main wall, fully recalculated.
    std::shared_ptr<CRoom> addRoom(CFloor& floor, const std::vector<CMPoint>& corners);
    std::shared_ptr<CRoom> addRectangle(CFloor& floor, int32_t left, int32_t top, int32_t width, int32_t height);
    // An item of the saved type code with an id of the plan, on the room's
    // first wall at the distance along it.
    std::shared_ptr<FakeRoomItem> addItem(CRoom& room, int typeCode, int32_t onSide);
};

// A fake plan with one floor (level 0) that rooms go on unless told otherwise.
struct PlanFixture : FakePlan {
    std::shared_ptr<CFloor> floor;

    PlanFixture();

    using FakePlan::addItem;
    using FakePlan::addRectangle;
    using FakePlan::addRoom;
    std::shared_ptr<CRoom> addRoom(const std::vector<CMPoint>& corners, CFloor* onFloor = nullptr);
    std::shared_ptr<CRoom> addRectangle(int32_t left, int32_t top, int32_t width, int32_t height,
                                        CFloor* onFloor = nullptr);
    // An item without a type code or id on the wall at the distance along it.
    std::shared_ptr<FakeRoomItem> addItem(const std::shared_ptr<CRoom>& room, const std::shared_ptr<CWall>& wall,
                                          int32_t onSide);
};

} // namespace tarvex_test
