#pragma once

// The seven door kinds. Each fixes its kind number, style flags, default EPC
// openings and symbol drawer, and answers the few operations in which the
// kinds differ: item kind, smallest width, width that fits a gap, EPC opening
// class, and the span that dimension lines measure.

#include <cstdint>
#include <memory>

#include "model/items/openings/CRoomItemDoor.h"

class CRoomItemDoorSingle : public CRoomItemDoor {
public:
    explicit CRoomItemDoorSingle(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetEpcOpeningClass() const override { return 2; }
    int32_t m_GetMinWidth() const override { return 250; }
    int32_t m_GetDoorMenuKind() const override { return 2; }
    int32_t m_GetWidthToFit(int32_t gap, int32_t thickness, int32_t allowance) const override;
    // The width argument of the measure operations is the wall thickness
    // the caller measures with.
    int32_t m_GetMeasureLeft(int32_t thickness) const override;
    int32_t m_GetOpeningLeft(int32_t thickness) const override;
    int32_t m_GetMeasureSize(int32_t thickness) const override;
    int32_t m_GetOpeningSize(int32_t thickness) const override;
    int32_t m_GetClearWidth(int32_t thickness) const override;
    void m_SetPositionAndWidth(int32_t position, int32_t width) override;
};

class CRoomItemDoorDouble : public CRoomItemDoor {
public:
    explicit CRoomItemDoorDouble(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetEpcOpeningClass() const override { return 2; }
    int32_t m_GetMinWidth() const override { return 500; }
    int32_t m_GetDoorMenuKind() const override { return 2; }
    bool m_IsPositionAtFirstLeaf() const override { return true; }
    int32_t m_GetWidthToFit(int32_t gap, int32_t thickness, int32_t allowance) const override;
    int32_t m_GetMeasureLeft(int32_t thickness) const override;
    int32_t m_GetOpeningLeft(int32_t thickness) const override;
    int32_t m_GetMeasureSize(int32_t thickness) const override;
    int32_t m_GetOpeningSize(int32_t thickness) const override;
    int32_t m_GetClearWidth(int32_t thickness) const override;
    void m_SetPositionAndWidth(int32_t position, int32_t width) override;
    // Half the size, or 250 for a door under 250.
    int32_t m_GetLeafWidth() const;
};

class CRoomItemDoorPatio : public CRoomItemDoor {
public:
    explicit CRoomItemDoorPatio(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetEpcOpeningClass() const override { return 1; }
    bool m_IsWideOpening() const override { return true; }
    std::pair<int32_t, int32_t> m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries* heatLoss) const override;
    int32_t m_GetMeasureLeft(int32_t thickness) const override;
    int32_t m_GetMeasureSize(int32_t thickness) const override;
};

class CRoomItemDoorOpening : public CRoomItemDoor {
public:
    explicit CRoomItemDoorOpening(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetMinWidth() const override { return 100; }
    bool m_IsWideOpening() const override { return true; }
    std::pair<int32_t, int32_t> m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries* heatLoss) const override;
};

class CRoomItemDoorSliding : public CRoomItemDoor {
public:
    explicit CRoomItemDoorSliding(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetMinWidth() const override { return 600; }
    bool m_IsWideOpening() const override { return true; }
    int32_t m_GetWidthToFit(int32_t gap, int32_t thickness, int32_t allowance) const override;
};

class CRoomItemDoorFolding : public CRoomItemDoor {
public:
    explicit CRoomItemDoorFolding(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetMinWidth() const override { return 600; }
    bool m_IsWideOpening() const override { return true; }
    int32_t m_GetWidthToFit(int32_t gap, int32_t thickness, int32_t allowance) const override;
};

class RoomItemDoorBifold : public CRoomItemDoor {
public:
    explicit RoomItemDoorBifold(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetEpcOpeningClass() const override { return 1; }
    int32_t m_GetDoorMenuKind() const override { return 2; }
    std::pair<int32_t, int32_t> m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries* heatLoss) const override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;

    // Folding panels on each side of the opening (1 to 3; 0 for none). Kept
    // as read and written back; the drawer copes with any values.
    uint32_t m_leftPanels = 2;
    uint32_t m_rightPanels = 0;
};
