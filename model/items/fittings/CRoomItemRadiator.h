#pragma once

// CRoomItemRadiator: every heat emitter on a wall (radiators, warm air
// vents, storage heaters, towel rails, other heaters). Its subType is the
// emitter's type number (RadiatorTypes.h); it records a thermostatic valve,
// column and convector counts and the finish, feeds the EPC record and the
// room's description counts, and draws its own symbol by type.

#include <cstdint>
#include <string>

#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"

class CRoomItemRadiator : public CRoomItem {
public:
    // A column radiator (type 8) starts with two columns, every other type
    // with none.
    CRoomItemRadiator(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t radiatorType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Radiator); }
    int32_t m_GetSizeGroup() const override { return 2; }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Radiator); }
    std::pair<std::string, nlohmann::json> m_GetEpcJson() const override;
    void m_AddToRoomCounts(RoomDescriptionCounts& counts) override;
    void m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const override;
    bool m_IsHeatSource() const override { return true; }
    void m_AddToDescriptionText(std::string& text) const override;
    // On the marketing plan as the plan's setting says, for all alike.
    bool m_IsShownOnMarketingPlan() const override;
    bool m_IsShownOnEpcPlan() const override { return true; }
    // Only "TRV", for an emitter with a valve.
    int32_t m_HasFeature(const std::string& name) const override;
    void m_SetDefaultSize() override;
    int32_t m_GetWidth() const override;
    int32_t m_GetSpecial() const override { return m_hasTRV; }
    int32_t m_GetMenuKind() const override { return 6; }
    int32_t m_GetDrawLayer() const override { return 54; }
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    bool m_HasHeight() const override;
    // A radiator with a width and a height shows its size label.
    bool m_HasSizeLabel() const override { return m_size != 0 && m_HasHeight(); }
    // The centre of the item's plan bounds.
    CRealPoint m_AdjustLabelPoint(const CQVRMapping& mapping, const CRealPoint& point) const override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    // The symbol of the type (light grey while the EPC view is on); the item
    // is then measured over its drawn width.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;

    int32_t m_hasTRV = 0;
    uint32_t m_convectorCount = 0;
    uint32_t m_columnCount = 0;
    // 0 white, 1 other.
    int32_t m_finishType = 1;
};
