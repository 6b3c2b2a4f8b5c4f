#pragma once

// CRoomItemCompass: the plan's north point. It belongs to the plan, not to a
// room, and is drawn turned by the plan's north angle; until it is placed it
// stands beside the main floor.

#include <cstdint>

#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"

class CRoomItemCompass : public CRoomItem {
public:
    explicit CRoomItemCompass(CQVRData* document);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Compass); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Compass); }
    bool m_IsWallItem() const override { return false; }
    // The item's transform turned by the plan's north angle; a compass not
    // yet placed (anchor at the origin) is moved to the right of the main
    // floor (the last floor when none is marked main), a little above its top.
    ItemDrawTransform m_GetDrawTransform(Tarvex::ItemContext* context) const override;
    // The compass symbol through that transform.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    // The document whose north the compass turns with: a plan read into a
    // document of its own and then taken over names the document it became.
    void m_SetDocument(CQVRData* document) { m_document = document; }

private:
    CQVRData* m_GetPlan(Tarvex::ItemContext* context) const;

    CQVRData* m_document = nullptr;
};
