#pragma once

// CRoomItemAddTitle: a marker that stands where a room has no title yet; its
// editor opens the room names dialog. It keeps the common item JSON.

#include <cstdint>
#include <memory>

#include "model/items/ItemTypes.h"
#include "model/items/CRoomItem.h"

class CRoomItemAddTitle : public CRoomItem {
public:
    CRoomItemAddTitle(const std::shared_ptr<CRoom>& room, CQVRData* document);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::AddTitle); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::AddTitle); }
    bool m_GetInstanceFlag() const override { return false; }
    bool m_IsWallItem() const override { return false; }
    // The marker is drawn by its editor alone: it keeps no display lists.
    int32_t m_EnsureDrawingAndBounds(Tarvex::RecreateItemMetaDraw&, Tarvex::ItemContext*) override { return 0; }
    void m_EnsureSecondDrawing(Tarvex::RecreateItemMetaDraw&, Tarvex::ItemContext*) override { }
};
