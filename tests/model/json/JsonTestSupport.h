#pragma once

// A plan with stand-in services for the plan JSON tests: items that write and
// read the common item keys, a factory that refuses one item type, and a mesh
// service whose reading, linking and building the tests control.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/FloorMeshService.h"
#include "model/PlanHost.h"
#include "model/PlanItemFactory.h"
#include "model/items/CRoomItem.h"

namespace json_test {

// An item of any saved type code; writes and reads the common keys.
class CodedItem : public CRoomItem {
public:
    CodedItem(const std::shared_ptr<CRoom>& room, CQVRData* plan, int32_t code, int32_t subType)
        : CRoomItem(room, plan, subType), m_code(code)
    {
    }
    int32_t m_GetItemType() const override { return 1; }
    int32_t m_GetItemTypeCode() const override { return m_code; }
    nlohmann::json m_WriteJson() const override
    {
        if (failWrite)
            throw std::runtime_error("cannot write");
        return CRoomItem::m_WriteJson();
    }
    int32_t m_code;
    bool failWrite = false;
};

// Makes coded items; refuses the item type s_refusedType.
class CodedFactory : public Tarvex::PlanItemFactory {
public:
    static constexpr int s_refusedType = 99;
    CQVRData** plan = nullptr;
    // Whether the plan's own items (floor titles, room shapes, the compass)
    // are made.
    bool makesPlanItems = true;

    // Items take their ids from the plan they are made for, as the editor's
    // factory does: a room's plan (the plan being read, during a load), else
    // the given plan.
    std::shared_ptr<CRoomItem> make(const std::shared_ptr<CRoom>& room, int code, int subType = 0,
                                    CQVRData* document = nullptr)
    {
        if (!document && room)
            document = room->m_GetData();
        if (!document && plan)
            document = *plan;
        return std::make_shared<CodedItem>(room, document, code, subType);
    }
    std::shared_ptr<CRoomItem> m_CreateItemOnWall(const std::shared_ptr<CRoom>& room, int itemType, int subType,
                                                  const std::shared_ptr<CWall>& wall, const CMPoint&,
                                                  const std::string&) override
    {
        if (itemType == s_refusedType)
            return nullptr;
        auto item = make(room, itemType, subType);
        item->m_wall = wall;
        return item;
    }
    std::shared_ptr<CRoomItem> m_CreateItemOnWallWithDefaults(const std::shared_ptr<CRoom>& room, int itemType,
                                                              int subType, const std::shared_ptr<CWall>& wall,
                                                              const CMPoint& point, const std::string& name) override
    {
        auto item = m_CreateItemOnWall(room, itemType, subType, wall, point, name);
        if (item)
            item->m_SetDefaultSize();
        return item;
    }
    std::shared_ptr<CRoomItem> m_CreateFloorTitle(const std::shared_ptr<CFloor>& floor) override
    {
        return makesPlanItems ? make(nullptr, 20, 0, floor ? floor->m_plan : nullptr) : nullptr;
    }
    std::shared_ptr<CRoomItem> m_CreateRoomShape(CQVRData& document) override
    {
        return makesPlanItems ? make(nullptr, 23, 0, &document) : nullptr;
    }
    std::shared_ptr<CRoomItem> m_CreateRoomTitle(const std::shared_ptr<CRoom>& room, int, const std::string&) override
    {
        return make(room, 19);
    }
    std::shared_ptr<CRoomItem> m_CreateSizeItem(const std::shared_ptr<CRoom>& room) override { return make(room, 21); }
    std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData& document) override
    {
        return makesPlanItems ? make(nullptr, 36, 0, &document) : nullptr;
    }
};

class LogHost : public Tarvex::PlanHost {
public:
    std::vector<std::string> log;
    int planGuidChecks = 0;
    void m_AddToLog(const std::string& line) override { log.push_back(line); }
    void m_CheckPlanGUID() override { ++planGuidChecks; }
};

// Meshes are opaque tokens. The stored form is {"vertices": text}; reading
// insists on a text, as the mesh geometry's reader does.
class ControlledMeshService : public Tarvex::FloorMeshService {
public:
    bool canBuild = true;
    bool canLink = true;
    bool writes = true;
    int built = 0;
    int linked = 0;

    static std::shared_ptr<Tarvex::mesh::Mesh> token()
    {
        auto holder = std::make_shared<int>(0);
        return std::shared_ptr<Tarvex::mesh::Mesh>(holder, reinterpret_cast<Tarvex::mesh::Mesh*>(holder.get()));
    }
    std::shared_ptr<Tarvex::mesh::Mesh> m_CreateEmptyMesh() override { return token(); }
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildMeshFromFloor(CFloor&, StandardThicknesses) override
    {
        ++built;
        return canBuild ? token() : nullptr;
    }
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildHeatLossMesh(CFloor&, const Tarvex::mesh::Mesh&) override
    {
        return token();
    }
    void m_CopyHeatLossSections(const Tarvex::mesh::Mesh&, Tarvex::mesh::Mesh&) override {}
    void m_MoveBy(Tarvex::mesh::Mesh&, const CMPoint&) override {}
    bool m_IsValid(const Tarvex::mesh::Mesh&) override { return true; }
    bool m_RectMeetsFaces(const Tarvex::mesh::Mesh&, const CMRect&) override { return false; }
    void m_RemoveEdgesWithoutWall(Tarvex::mesh::Mesh&) override {}
    std::shared_ptr<Tarvex::mesh::MeshEdge> m_FindEdgeForWallSection(const Tarvex::mesh::Mesh&,
                                                                     const CWallSection&) override
    {
        return nullptr;
    }
    nlohmann::json m_WriteMeshJson(const Tarvex::mesh::Mesh&) override
    {
        return writes ? nlohmann::json{{"vertices", "0,0,0"}} : nlohmann::json();
    }
    void m_ReadMeshJson(Tarvex::mesh::Mesh&, const nlohmann::json& json) override
    {
        (void)json.at("vertices").get<std::string>();
    }
    // Runs while a stored mesh is linked, as the mesh geometry's repairs do.
    std::function<void(CFloor&)> onLink;
    bool m_AfterLoadMeshFromJson(CFloor& floor) override
    {
        ++linked;
        if (onLink)
            onLink(floor);
        return canLink;
    }
    void m_UpdateHeatLossEntries(CFloor&) override {}
};

// A plan with the stand-in services.
struct JsonPlan {
    CQVRData* planPointer = nullptr;
    CodedFactory factory;
    LogHost host;
    ControlledMeshService meshes;
    std::shared_ptr<CQVRData> plan;

    explicit JsonPlan(bool withMeshes = true)
    {
        factory.plan = &planPointer;
        Tarvex::ModelServices services;
        services.host = &host;
        services.itemFactory = &factory;
        services.meshService = withMeshes ? &meshes : nullptr;
        plan = std::make_shared<CQVRData>(services);
        planPointer = plan.get();
        plan->m_documentOpen = 1;
    }

    std::shared_ptr<CRoom> addRoom(CFloor& floor, const std::vector<CMPoint>& corners)
    {
        auto room = floor.m_NewRoom();
        for (const CMPoint& corner : corners)
            room->m_AppendWall(&factory, room)->m_start = corner;
        room->m_mainWall = room->m_walls.front();
        room->m_RecalculateAll(plan.get(), plan->m_mapping);
        return room;
    }
    std::shared_ptr<CRoom> addRectangle(CFloor& floor, int32_t left, int32_t top, int32_t width, int32_t height)
    {
        return addRoom(floor, {{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}});
    }
    std::shared_ptr<CodedItem> addItem(CRoom& room, int code, int32_t onSide)
    {
        auto item = std::static_pointer_cast<CodedItem>(factory.make(room.m_GetShared(), code));
        item->m_id = plan->m_TakeItemId();
        item->m_wall = room.m_walls.front();
        item->m_onSide = onSide;
        room.m_items.push_back(item);
        return item;
    }
};

} // namespace json_test
