#pragma once

// CRoomItemFireplace: a fireplace on a wall, with an optional hearth in front
// of the wall and an optional chimney breast behind it. The item's size is the
// surround width; the hearth and the breast are sized from it and from the
// wall's thickness (CalculateFireplaceOutline).

#include <cstdint>
#include <string>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"

// Item-local rectangles of a fireplace: x along the wall centred on the item,
// y into the room (negative into the wall).
struct FireplaceOutline {
    bool drawHearth = false;
    bool drawChimney = false;
    CMRect hearth;
    CMRect chimneyBreast;
    CMRect flue;
};

// A hearth is drawn for a surround over 250 (at least 500 wide); a chimney
// breast for a chimney width above 0, its flue at least 600 wide, and the
// breast a wall thickness wider on each side and reaching 100 beyond twice the
// thickness into the wall.
void CalculateFireplaceOutline(FireplaceOutline& outline, int32_t surroundWidth, int32_t wallThickness,
                               bool hearthFlag, bool chimneyFlag, int32_t chimneyWidth);

class CRoomItemFireplace : public CRoomItem {
public:
    CRoomItemFireplace(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Fireplace); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Fireplace); }
    bool m_GetInstanceFlag() const override { return false; }
    bool m_IsHeatSource() const override { return true; }
    bool m_IsShownOnEpcPlan() const override { return true; }
    void m_SetDefaultSize() override;
    void m_AddToRoomCounts(RoomDescriptionCounts& counts) override;
    void m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const override;
    void m_AddToDescriptionText(std::string& text) const override;
    // Only "OpenFireplace", for an open fireplace.
    int32_t m_HasFeature(const std::string& name) const override;
    // A chimney breast of 1000 or more opens the wall.
    bool m_IsWallOpening() const override { return m_chimney >= 1000; }
    int32_t m_GetCountFlag(bool force) const override;
    // A large chimney breast is measured over its own width.
    int32_t m_GetOwnMeasureLeft() const override;
    int32_t m_GetOwnMeasureRight() const override;
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    // Hearth outline and chimney breast; the hearth's plan corners are kept.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    // For subType 0: the hearth at its full size and a large chimney breast.
    void m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing) override;

    int32_t m_chimney = 0;
    int32_t m_hasOpenFireplace = 0;
    int32_t m_hasChimney = 0;
    int32_t m_hasHearth = 0;
    int32_t m_fireplaceType = 1;
    CMPoint m_hearthCorners[4];
};
