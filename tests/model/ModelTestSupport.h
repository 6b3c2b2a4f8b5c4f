#pragma once

// Small stand-ins for the services a plan uses, and helpers that build rooms.

#include <memory>
#include <string>
#include <vector>

#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/FloorMeshService.h"
#include "model/PlanHost.h"
#include "model/PlanItemFactory.h"
#include "model/items/CRoomItem.h"

#include <nlohmann/json.hpp>

namespace model_test {

// A plain item whose answers the tests set.
class TestItem : public CRoomItem {
public:
    TestItem(const std::shared_ptr<CRoom>& room, CQVRData* plan, int32_t subType = 0) : CRoomItem(room, plan, subType) {}
    // Fixed, whatever item type the factory was asked for; only the subtype passes through to the
    // item.
    int32_t m_GetItemType() const override { return 1; }
    int64_t m_GetOpeningArea() const override { return openingArea; }
    int32_t m_IsWindow() const override { return window ? 1 : 0; }
    bool m_IsHeatSource() const override { return heater; }
    bool m_IsWallItem() const override { return wallItem; }
    int64_t m_GetAddedFloorArea() const override { return addedArea; }
    int64_t openingArea = 0;
    bool window = false;
    bool heater = false;
    bool wallItem = true;
    int64_t addedArea = 0;
};

class TestFactory : public Tarvex::PlanItemFactory {
public:
    explicit TestFactory(CQVRData*& plan) : m_plan(plan) {}
    // A reference, not a copy: the factory has to exist before the plan does, so it looks up the
    // pointer each time it makes an item. Items made before the fixture fills it in would get a
    // null plan.
    CQVRData*& m_plan;
    int created = 0;

    // Every creation method ends up here once, so created counts factory items without double
    // counting. Titles of floors, room shapes and compasses pass a null room.
    std::shared_ptr<CRoomItem> make(const std::shared_ptr<CRoom>& room, int subType = 0)
    {
        ++created;
        return std::make_shared<TestItem>(room, m_plan, subType);
    }
    std::shared_ptr<CRoomItem> m_CreateItemOnWall(const std::shared_ptr<CRoom>& room, int, int subType,
                                                  const std::shared_ptr<CWall>& wall, const CMPoint&,
                                                  const std::string& name) override
    {
        auto item = make(room, subType);
        // The wall and the name are kept; the item type and the point are dropped, so a test
        // cannot read them back from the item.
        item->m_wall = wall;
        item->m_caption = name;
        return item;
    }
    std::shared_ptr<CRoomItem> m_CreateItemOnWallWithDefaults(const std::shared_ptr<CRoom>& room, int itemType,
                                                              int subType, const std::shared_ptr<CWall>& wall,
                                                              const CMPoint& point, const std::string& name) override
    {
        // Goes through the plain creation first, so the two ways differ only in the default size
        // and raise the counter by one each.
        auto item = m_CreateItemOnWall(room, itemType, subType, wall, point, name);
        item->m_SetDefaultSize();
        return item;
    }
    std::shared_ptr<CRoomItem> m_CreateFloorTitle(const std::shared_ptr<CFloor>&) override { return make(nullptr); }
    std::shared_ptr<CRoomItem> m_CreateRoomShape(CQVRData&) override { return make(nullptr); }
    std::shared_ptr<CRoomItem> m_CreateRoomTitle(const std::shared_ptr<CRoom>& room, int, const std::string&) override
    {
        return make(room);
    }
    std::shared_ptr<CRoomItem> m_CreateSizeItem(const std::shared_ptr<CRoom>& room) override { return make(room); }
    std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData&) override { return make(nullptr); }
};

// Records what the plan asks of its application.
class RecordingHost : public Tarvex::PlanHost {
public:
    std::vector<std::string> log;
    std::vector<std::string> floorNames;
    // The fixture adds a floor in its constructor, so counters and log may already hold entries
    // when a test body begins; compare with a value taken beforehand where that matters.
    int floorHookCalls = 0;
    int zoomCalls = 0;
    int previewClears = 0;
    bool refitAfterReset = false;
    // Time stands still at this value until a test changes it, which keeps time-dependent results
    // repeatable.
    int64_t tick = 5000;

    void m_AddToLog(const std::string& line) override { log.push_back(line); }
    std::vector<std::string> m_GetFloorNames() override { return floorNames; }
    void m_OnFloorMadeCurrent(const std::shared_ptr<CFloor>&) override { ++floorHookCalls; }
    void m_ZoomToFit(bool, bool, bool) override { ++zoomCalls; }
    void m_ClearImagePreviews() override { ++previewClears; }
    bool m_ShouldRefitAfterRoomReset() override { return refitAfterReset; }
    int64_t m_GetTickCount() override { return tick; }
};

// Meshes stand in as opaque tokens: the model never looks inside one.
class TokenMeshService : public Tarvex::FloorMeshService {
public:
    int built = 0;
    int emptyMade = 0;
    int copies = 0;
    // Each call gives a new address, so two living tokens never compare equal and a replaced mesh
    // can be noticed.
    static std::shared_ptr<Tarvex::mesh::Mesh> token()
    {
        auto holder = std::make_shared<int>(0);
        // The pointer shares ownership with the int holder but shows its address as a mesh.
        // Releasing it deletes the int, so no mesh destructor runs and the mesh type need not be
        // complete here. It must never be dereferenced.
        return std::shared_ptr<Tarvex::mesh::Mesh>(holder, reinterpret_cast<Tarvex::mesh::Mesh*>(holder.get()));
    }
    std::shared_ptr<Tarvex::mesh::Mesh> m_CreateEmptyMesh() override
    {
        ++emptyMade;
        return token();
    }
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildMeshFromFloor(CFloor&, StandardThicknesses) override
    {
        ++built;
        return token();
    }
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildHeatLossMesh(CFloor&, const Tarvex::mesh::Mesh&) override
    {
        // Not counted, unlike the floor mesh: built rises only for m_BuildMeshFromFloor.
        return token();
    }
    void m_CopyHeatLossSections(const Tarvex::mesh::Mesh&, Tarvex::mesh::Mesh&) override { ++copies; }
    void m_MoveBy(Tarvex::mesh::Mesh&, const CMPoint&) override {}
    bool m_IsValid(const Tarvex::mesh::Mesh&) override { return true; }
    bool m_RectMeetsFaces(const Tarvex::mesh::Mesh&, const CMRect&) override { return false; }
    void m_RemoveEdgesWithoutWall(Tarvex::mesh::Mesh&) override {}
    void m_UpdateHeatLossEntries(CFloor&) override {}
    std::shared_ptr<Tarvex::mesh::MeshEdge> m_FindEdgeForWallSection(const Tarvex::mesh::Mesh&,
                                                                     const CWallSection&) override
    {
        return nullptr;
    }
    nlohmann::json m_WriteMeshJson(const Tarvex::mesh::Mesh&) override;
    void m_ReadMeshJson(Tarvex::mesh::Mesh&, const nlohmann::json&) override {}
};

// Defined in a header, so it needs inline to be included by several test sources. The empty object
// marks that a mesh was there; reading ignores the content, so nothing of a token survives a save.
inline nlohmann::json TokenMeshService::m_WriteMeshJson(const Tarvex::mesh::Mesh&)
{
    return nlohmann::json::object();
}

// A plan with a factory, a host and a mesh service, and one floor.
struct PlanFixture {
    // Members are destroyed in reverse order, so floor and plan, declared last, let go before the
    // services they point to. Keep them below the services.
    CQVRData* planPointer = nullptr;
    TestFactory factory{planPointer};
    RecordingHost host;
    TokenMeshService meshes;
    std::shared_ptr<CQVRData> plan;
    std::shared_ptr<CFloor> floor;

    PlanFixture()
    {
        Tarvex::ModelServices services;
        services.host = &host;
        services.itemFactory = &factory;
        services.meshService = &meshes;
        plan = std::make_shared<CQVRData>(services);
        // From here on the factory hands out items with a valid plan; this has to come before
        // anything that may create items, such as adding the floor.
        planPointer = plan.get();
        plan->m_documentOpen = 1;
        floor = plan->m_AddFloor(0);
    }

    // A room whose walls start at the corners, in order, fully recalculated.
    std::shared_ptr<CRoom> addRoom(const std::vector<CMPoint>& corners, CFloor* onFloor = nullptr)
    {
        // Without a floor given, the room goes on the fixture's own floor.
        CFloor& target = onFloor ? *onFloor : *floor;
        auto room = target.m_NewRoom();
        for (const CMPoint& corner : corners)
            room->m_AppendWall(&factory, room)->m_start = corner;
        // Runs once, after the last corner: each wall was given only its start, so earlier the
        // outline would be incomplete.
        room->m_RecalculateAll(plan.get(), plan->m_mapping);
        return room;
    }

    std::shared_ptr<CRoom> addRectangle(int32_t left, int32_t top, int32_t width, int32_t height,
                                        CFloor* onFloor = nullptr)
    {
        // The corner order fixes the wall indices: 0 runs along top, 1 along the right, 2 along
        // the bottom and 3 along the left. For 0, 0, 4000, 3000 the starts are (0, 0), (4000, 0),
        // (4000, 3000) and (0, 3000).
        return addRoom({{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}}, onFloor);
    }

    // Bypasses the factory, so created does not change, and does not recalculate the room; a test
    // that needs figures including the item must trigger that itself.
    std::shared_ptr<TestItem> addItem(const std::shared_ptr<CRoom>& room, const std::shared_ptr<CWall>& wall,
                                      int32_t onSide)
    {
        auto item = std::make_shared<TestItem>(room, plan.get());
        item->m_wall = wall;
        item->m_onSide = onSide;
        room->m_items.push_back(item);
        return item;
    }
};

} // namespace model_test
