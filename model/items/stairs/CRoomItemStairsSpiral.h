#pragma once

// CRoomItemStairsSpiral: spiral stairs, drawn into display lists as a circle
// of treads over three quarters of a turn with a walking line and an arrow.
// The radius is the item's size (at least 500). spiralBottom turns the
// drawing on the stairs' own floor, spiralTop the drawing on the floor
// reached, and spiralTop also chooses the top line.

#include <cstdint>

#include "model/items/ItemTypes.h"
#include "model/items/stairs/CRoomItemStairs.h"

class CRoomItemStairsSpiral : public CRoomItemStairs {
public:
    // The smallest radius a spiral is drawn with.
    static constexpr int32_t s_minRadius = 500;

    CRoomItemStairsSpiral(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::StairsSpiral); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::StairsSpiral); }
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    // Draws the spiral; into the reached-floor drawing with spiralTop, into
    // any other list with spiralBottom. Raises the size to 500 when it is
    // smaller and records the top line.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    // The own-floor transform.
    ItemDrawTransform m_GetDrawTransform(Tarvex::ItemContext* context) const override;
    // The item's transform (rotate in the first angle) with the spiral angle
    // of the floor drawn added to the second angle.
    ItemDrawTransform m_GetDrawTransform(Tarvex::ItemContext* context, bool forReachedFloor) const;
    // The line recorded by the last drawing, from absAnchor; before any
    // drawing the anchor with a zero vector.
    CMLine m_GetTopLine() const override;

    double m_spiralBottom = 0.0;
    double m_spiralTop = 0.0;
    int32_t m_spare[2] = {0, 3};
    CMPoint m_topLineOffset;
    CMPoint m_topLineVector;
};
