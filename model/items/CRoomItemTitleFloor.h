#pragma once

// CRoomItemTitleFloor: the title of a floor (its name, its area and one line
// per square-area group), drawn above the floor's drawing.

#include <cstdint>
#include <memory>
#include <string>

#include "model/items/ItemTypes.h"
#include "model/items/CRoomItemTitle.h"

class CFloor;

class CRoomItemTitleFloor : public CRoomItemTitle {
public:
    CRoomItemTitleFloor(CFloor* floor, CQVRData* document);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::TitleFloor); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::TitleFloor); }
    // Draws the title's lines centred on the anchor and, unless the user
    // moved the title, re-anchors it above the floor's drawing for the next
    // drawing.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;

    // The description without leading blanks and line breaks, or
    // "(Unknown Floor)" when that leaves nothing.
    std::string m_GetFloorName() const;

    // The floor whose title this is.
    CFloor* m_floor = nullptr;

    // Height of the name line when the application gives no lines.
    static constexpr int32_t s_defaultNameHeight = 235;
};
