#pragma once

// Built-in cupboards.
//
// CRoomItemCupboardNormal stands against a room wall and is closed by three
// free walls of the room attached to it (two sides and a front) with a door of
// its door kind in the front. CRoomItemCupboardRoom marks a cupboard drawn as
// a room of its own and has no drawing. Both keep the cupboard's outline as
// four corners in wall coordinates (x along the wall from its start, y away
// from the wall line).

#include <array>
#include <cstdint>
#include <memory>

#include "core/CMPoint.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"

class CExtraWall;

class CRoomItemCupboard : public CRoomItem {
public:
    CRoomItemCupboard(const std::shared_ptr<CWall>& wall, int32_t subType);

    bool m_GetInstanceFlag() const override { return false; }
    int32_t m_GetWallInset() const override { return 100; }
    bool m_HasCorners() const override { return m_cornersFlag != 0; }
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    // The door kind of the cupboard's door (0 single ... 6 bifold).
    int32_t m_doorSubType = 0;
    std::array<CMPoint, 4> m_corners{};
    int32_t m_cornersFlag = 1;
    // 1 asks the next wall update to refit the doors.
    int32_t m_doorRefitRequest = -1;
};

class CRoomItemCupboardNormal : public CRoomItemCupboard {
public:
    CRoomItemCupboardNormal(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::CupboardNormal); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::CupboardNormal); }
    int32_t m_IsRectangular() const override { return 0; }
    bool m_IsCupboardWithWalls() const override { return true; }
    // Makes the three walls (raising size and depth to at least 500), places
    // them and puts the door in the front; true when the walls exist.
    bool m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory) override;
    // Moves the three walls to the cupboard's corners; false (nothing moved)
    // for a cupboard under 500 both ways or with fewer than three walls.
    bool m_UpdateAttachedWalls() override;

    // The corners from size, depth, onSide and isOuter; the side walls stop
    // short of the wall line by the thickness.
    void m_UpdateCorners(int32_t thickness);
    // The id of the first wall attached to the cupboard, -1 without one.
    int32_t m_GetAttachedWallId() const;
    // The first wall attached to the cupboard.
    std::shared_ptr<CExtraWall> m_GetCupboardWall() const;
    // The width of a door of the kind that fits a wall of that length; 0 when
    // none fits or the wall makes no such door.
    int32_t m_GetDoorWidthFor(const std::shared_ptr<CWall>& wall, int32_t length, int32_t doorKind) const;
    // Puts a door of the cupboard's door kind in the middle of the wall when
    // one fits.
    void m_AddDoor(Tarvex::ItemContext* app, const std::shared_ptr<CRoom>& room, const std::shared_ptr<CWall>& wall);
    // Re-centres the doors in the front with the width that fits.
    void m_RefitDoors();

private:
    // The plan's standard internal wall thickness (the default without a plan).
    int32_t m_GetInternalThickness() const;
};

class CRoomItemCupboardRoom : public CRoomItemCupboard {
public:
    CRoomItemCupboardRoom(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::CupboardRoom); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::CupboardRoom); }
    int32_t m_GetMenuKind() const override { return 1; }
    // Never drawn.
    int32_t m_EnsureDrawingAndBounds(Tarvex::RecreateItemMetaDraw&, Tarvex::ItemContext*) override { return 0; }
    void m_EnsureSecondDrawing(Tarvex::RecreateItemMetaDraw&, Tarvex::ItemContext*) override { }
};
