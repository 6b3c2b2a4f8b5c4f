#pragma once

// The plain fittings of a room: basin, bath, custom symbol, garage door, hob,
// shower, sink, space marker, splitter, toilet and the short wall item.
//
// Each is made on the wall it stands on (the room is the wall's room, the
// plan that room's plan) and changes only a few operations of CRoomItem: its
// kind and type numbers, its size rules, and for some a drawing or a JSON
// object of its own. Fittings with a scriptName are drawn from the plan
// symbol of that name by the renderer; the drawings here are used without one.

#include <cstdint>
#include <memory>
#include <string>

#include "core/CMPoint.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"

namespace Tarvex {
class ItemContext;
}

// A wash basin. Its subType is its style flag (0 or 1); it takes its plan from
// the application rather than from the wall's room.
class CRoomItemBasin : public CRoomItem {
public:
    CRoomItemBasin(Tarvex::ItemContext* app, const std::shared_ptr<CWall>& wall, int32_t styleFlag);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Basin); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Basin); }
};

class CRoomItemBath : public CRoomItem {
public:
    CRoomItemBath(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Bath); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Bath); }
    // A bath of subType -1 stands free in the room.
    bool m_IsWallItem() const override { return m_subType != -1; }
    int32_t m_HasMixer() const override { return 1; }
    void m_AddToRoomCounts(RoomDescriptionCounts& counts) override;
    void m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const override;
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    // Saved and read back for the symbol drawing; nothing here reads it.
    CMPoint m_vSize;
};

// A symbol of the plan symbol table placed as an item. Whoever makes one
// decides whether its outline is a wall fill; a fill read from a plan sets
// that flag again.
class CRoomItemCustom : public CRoomItem {
public:
    CRoomItemCustom(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Custom); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Custom); }
    int32_t m_HasWallFill() const override { return m_wallFill; }
    // A wall fill's polygon is the symbol's outline.
    bool m_TakesOutlineFromDrawing() const override { return m_wallFill != 0; }
    int32_t m_GetCountFlag(bool) const override { return 1; }
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    int32_t m_wallFill = 0;
};

class CRoomItemGarageDoor : public CRoomItem {
public:
    explicit CRoomItemGarageDoor(const std::shared_ptr<CWall>& wall);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::GarageDoor); }
    int32_t m_GetSizeGroup() const override { return 7; }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::GarageDoor); }
    bool m_GetInstanceFlag() const override { return false; }
    int32_t m_GetWallInset() const override { return 100; }
    bool m_IsWallOpening() const override { return true; }
    void m_AddToDescriptionText(std::string& text) const override;
    int32_t m_GetWidth() const override;
    int32_t m_GetDepth() const override;
    // A band across the wall; the item is then measured over its full width.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
};

class CRoomItemHob : public CRoomItem {
public:
    CRoomItemHob(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Hob); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Hob); }
    void m_SetDefaultSize() override;
    int32_t m_GetWidth() const override;
    int32_t m_GetDepth() const override;
    // Four rings, and a fifth in the middle for subType 1.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
};

class CRoomItemShower : public CRoomItem {
public:
    CRoomItemShower(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Shower); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Shower); }
    int32_t m_HasMixer() const override { return 1; }
    int32_t m_GetWallInset() const override { return 100; }
    void m_AddToRoomCounts(RoomDescriptionCounts& counts) override;
    void m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const override;
    // A tray under 500 is reported as the 1100 of a standard one.
    int32_t m_GetWidth() const override;
    int32_t m_GetDepth() const override;
};

// A sink; a butler sink by its scriptName.
class CRoomItemSink : public CRoomItem {
public:
    CRoomItemSink(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::SinkItemKind(m_scriptName)); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Sink); }
    int32_t m_GetWidth() const override;
    int32_t m_GetDepth() const override;
};

// A marked free space (a crossed box).
class CRoomItemSpace : public CRoomItem {
public:
    CRoomItemSpace(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Space); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Space); }
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
};

// Splits a wall's run of measures; it draws nothing.
class CRoomItemSplitter : public CRoomItem {
public:
    explicit CRoomItemSplitter(const std::shared_ptr<CWall>& wall);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Splitter); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Splitter); }
    bool m_GetInstanceFlag() const override { return false; }
};

class CRoomItemToilet : public CRoomItem {
public:
    CRoomItemToilet(const std::shared_ptr<CWall>& wall, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Toilet); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Toilet); }
    // A toilet has one size whatever its size fields hold.
    int32_t m_GetWidth() const override { return s_width; }
    int32_t m_GetDepth() const override { return s_depth; }
    // Cistern and bowl.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;

    static constexpr int32_t s_width = 500;
    static constexpr int32_t s_depth = 620;
    // Half the width of the band that hides the bowl's outline inside the
    // cistern.
    static int32_t m_CisternMaskHalfWidth();
};

// A short piece of wall standing out of a room wall.
class CRoomItemWall : public CRoomItem {
public:
    explicit CRoomItemWall(const std::shared_ptr<CWall>& wall);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Wall); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Wall); }
    bool m_GetInstanceFlag() const override { return false; }
    int32_t m_GetWallInset() const override { return 100; }
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
};
