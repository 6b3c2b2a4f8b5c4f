#pragma once

// Heating plant recorded for the energy assessment: the air and ground
// source heat pumps (markers with the common item data, on the EPC plan) and
// the hot water cylinder (a custom symbol item with its capacity and specific
// heat loss).

#include <cstdint>
#include <string>

#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"
#include "model/items/fittings/CRoomItemFittings.h"

// What the two heat pumps share: EPC plan visibility, saved as "showOnWhat"
// 2 in the kind's own object and taken from there on reading; their showing
// on the marketing plan is the plan's choice.
class RoomItemHeatPump : public CRoomItem {
public:
    RoomItemHeatPump(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType);

    bool m_GetInstanceFlag() const override { return false; }
    bool m_AcceptsMainWallLink(bool) const override { return true; }
    bool m_IsShownOnMarketingPlan() const override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

protected:
    // "roomItemASHP" or "roomItemGSHP".
    virtual const char* m_GetJsonKey() const = 0;
};

class RoomItemASHP : public RoomItemHeatPump {
public:
    using RoomItemHeatPump::RoomItemHeatPump;

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::ASHP); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::ASHP); }
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;

protected:
    const char* m_GetJsonKey() const override { return "roomItemASHP"; }
};

class RoomItemGSHP : public RoomItemHeatPump {
public:
    using RoomItemHeatPump::RoomItemHeatPump;

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::GSHP); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::GSHP); }

protected:
    const char* m_GetJsonKey() const override { return "roomItemGSHP"; }
};

class RoomItemWaterCylinder : public CRoomItemCustom {
public:
    explicit RoomItemWaterCylinder(const std::shared_ptr<CWall>& wall);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::WaterCylinder); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::WaterCylinder); }
    // "waterCylinder": the stored thousandths as they are.
    std::pair<std::string, nlohmann::json> m_GetEpcJson() const override;
    // From export format 2025052600 on: litres and kWh per day.
    nlohmann::json m_GetExportAttributes(int32_t version,
                                         const std::map<int32_t, int32_t>& windowNumbers) const override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    static constexpr int32_t s_firstVersionWithAttributes = 2025052600;

    // Thousandths of a litre, and of kWh per day.
    int32_t m_capacity = 0;
    int32_t m_specificHeatLoss = 0;
};
