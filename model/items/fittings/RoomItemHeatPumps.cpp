/*
 * Carries heating plant into the saved JSON, the EPC record and the export. The two heat pumps
 * share one base that saves under the key its derived class supplies through m_GetJsonKey, while
 * the water cylinder writes its two figures beside the common members, not in an object of its
 * own. The cylinder's figures stay whole thousandths in the item and are divided only in
 * m_GetExportAttributes.
 */
#include "model/items/fittings/RoomItemHeatPumps.h"

#include <nlohmann/json.hpp>

#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/OldLoader_RoomItem_Interface.h"

using nlohmann::json;

// ---- heat pumps ------------------------------------------------------------------

RoomItemHeatPump::RoomItemHeatPump(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItem(room, document, subType)
{
    m_showOnPlanType = 2;
}

bool RoomItemHeatPump::m_IsShownOnMarketingPlan() const
{
    auto room = m_GetRoom();
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    return plan && plan->m_showHeatPumpsOnMarketingPlan;
}

void RoomItemHeatPump::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    // The saved value is the fixed 2, not what m_ReadJson may have put in m_showOnPlanType.
    members[m_GetJsonKey()] = {{"showOnWhat", 2}};
}

void RoomItemHeatPump::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItem::m_ReadJson(loadContext, object);
    // An item without the object keeps the constructor's 2.
    if (const json* own = Tarvex::FindClassObject(object, m_GetJsonKey()))
        Tarvex::ReadJsonNumberInt(*own, "showOnWhat", m_showOnPlanType);
}

void RoomItemASHP::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) { loader.m_ReadASHP(*this); }

// ---- water cylinder ----------------------------------------------------------------

RoomItemWaterCylinder::RoomItemWaterCylinder(const std::shared_ptr<CWall>& wall) : CRoomItemCustom(wall, -1)
{
    m_showOnPlanType = 2;
}

std::pair<std::string, json> RoomItemWaterCylinder::m_GetEpcJson() const
{
    return {"waterCylinder", {{"capacity", m_capacity}, {"specificHeatLoss", m_specificHeatLoss}}};
}

json RoomItemWaterCylinder::m_GetExportAttributes(int32_t version, const std::map<int32_t, int32_t>&) const
{
    // Lower versions get a JSON null, not an empty object.
    if (version < s_firstVersionWithAttributes)
        return json();
    // Dividing by 1000.0 keeps the fraction: a capacity of 210500 is exported as 210.5.
    return {{"cylinderCapacity", m_capacity / 1000.0}, {"cylinderSpecificHeatLoss", m_specificHeatLoss / 1000.0}};
}

void RoomItemWaterCylinder::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItemCustom::m_AddJsonMembers(members);
    members["capacity"] = m_capacity;
    members["specificHeatLoss"] = m_specificHeatLoss;
}

void RoomItemWaterCylinder::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItemCustom::m_ReadJson(loadContext, object);
    // Both figures read 0 when missing.
    m_capacity = 0;
    m_specificHeatLoss = 0;
    Tarvex::ReadJsonInt(object, "capacity", m_capacity);
    Tarvex::ReadJsonInt(object, "specificHeatLoss", m_specificHeatLoss);
}
