#pragma once

// The item description table: one description object per room item type
// number (CRoomItem::m_GetItemType, 0 to 46). An object tells how an item of
// its type is spoken of in the property description: the name of its
// sub-type in a phrase ("double glazed window*p* to rear", with "*p*" where a
// plural "s" may go), the description markers the item sets by itself, the
// phrase-book section that describes it and its text in a room's contents
// list. Types without an object have an empty entry.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CRoomItem;

namespace Tarvex {

class DescriptionAutoMarker;
class ItemDescriptionTable;

class IItemDescription {
public:
    virtual ~IItemDescription() = default;
    // The item's sub-type name for phrases.
    virtual std::string GetSubTypeName(const ItemDescriptionTable& table, const CRoomItem& item) const = 0;
    // The markers the item sets automatically.
    virtual std::string GetAutoMarker(const CRoomItem& item) const = 0;
    virtual std::string GetDescription(const ItemDescriptionTable& table, const CRoomItem& item) const = 0;
    // The text standing for the item in contents lists.
    virtual std::string GetItemText(const ItemDescriptionTable& table, const CRoomItem& item) const = 0;
    // Key of the phrase-book section describing the item.
    virtual std::string GetSectionKey(const CRoomItem& item) const = 0;
    virtual bool HasPhrases() const = 0;
    virtual std::string GetSubTypeNameFor(int32_t subType) const = 0;
    // Non-owning; null when the type marks nothing by itself.
    virtual const DescriptionAutoMarker* GetAutoMarkerObject() const = 0;
};

class SubTypeDescription {
public:
    virtual ~SubTypeDescription() = default;
    virtual std::string GetSubTypeName(int32_t subType) const = 0;
};

class SubTypeDescriptionSimple : public SubTypeDescription {
public:
    explicit SubTypeDescriptionSimple(std::string name) : m_name(std::move(name)) { }
    std::string GetSubTypeName(int32_t) const override { return m_name; }

private:
    std::string m_name;
};

class SubTypeDescriptionCupboard : public SubTypeDescription {
public:
    std::string GetSubTypeName(int32_t subType) const override;
};

class SubTypeDescriptionRadiator : public SubTypeDescription {
public:
    std::string GetSubTypeName(int32_t subType) const override;
};

class DescriptionAutoMarker {
public:
    virtual ~DescriptionAutoMarker() = default;
    virtual std::string GetMarkerKey(const CRoomItem& item, int32_t subType) const = 0;
};

class DescriptionAutoMarkerSimple : public DescriptionAutoMarker {
public:
    explicit DescriptionAutoMarkerSimple(std::string marker) : m_marker(std::move(marker)) { }
    std::string GetMarkerKey(const CRoomItem&, int32_t) const override { return m_marker; }

private:
    std::string m_marker;
};

class DescriptionAutoMarkerCupboard : public DescriptionAutoMarker {
public:
    std::string GetMarkerKey(const CRoomItem& item, int32_t subType) const override;
};

class DescriptionAutoMarkerRadiator : public DescriptionAutoMarker {
public:
    std::string GetMarkerKey(const CRoomItem& item, int32_t subType) const override;
};

// Bi-fold or tri-fold by the door's panel counts.
class RoomItemDoorBifoldDescriptionAutoMarker : public DescriptionAutoMarker {
public:
    std::string GetMarkerKey(const CRoomItem& item, int32_t subType) const override;
};

// A described type: its sub-type names and automatic markers, either of
// which may be missing.
class ItemDescription : public IItemDescription {
public:
    ItemDescription(std::shared_ptr<SubTypeDescription> subType, std::shared_ptr<DescriptionAutoMarker> marker)
        : m_subType(std::move(subType)), m_marker(std::move(marker))
    {
    }
    std::string GetSubTypeName(const ItemDescriptionTable& table, const CRoomItem& item) const override;
    std::string GetAutoMarker(const CRoomItem& item) const override;
    std::string GetDescription(const ItemDescriptionTable& table, const CRoomItem& item) const override;
    std::string GetItemText(const ItemDescriptionTable& table, const CRoomItem& item) const override;
    std::string GetSectionKey(const CRoomItem& item) const override;
    bool HasPhrases() const override { return true; }
    std::string GetSubTypeNameFor(int32_t subType) const override;
    const DescriptionAutoMarker* GetAutoMarkerObject() const override { return m_marker.get(); }

protected:
    // The held marker's key for the item's sub-type, or " " without one.
    std::string m_OwnMarker(const CRoomItem& item) const;

private:
    std::shared_ptr<SubTypeDescription> m_subType;
    std::shared_ptr<DescriptionAutoMarker> m_marker;
};

class RoomItemCupboardDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetSectionKey(const CRoomItem& item) const override;
};

class RoomItemDoorDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetSubTypeName(const ItemDescriptionTable& table, const CRoomItem& item) const override;
    std::string GetAutoMarker(const CRoomItem& item) const override;
    std::string GetItemText(const ItemDescriptionTable& table, const CRoomItem& item) const override;
    std::string GetSectionKey(const CRoomItem&) const override { return "Door"; }
};

class RoomItemFireplaceDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetSubTypeName(const ItemDescriptionTable& table, const CRoomItem& item) const override;
    std::string GetAutoMarker(const CRoomItem& item) const override;
    std::string GetSectionKey(const CRoomItem&) const override { return "Fireplace"; }
};

class RoomItemGarageDoorDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetSectionKey(const CRoomItem&) const override { return "GarageDoor"; }
};

class RoomItemHyperRoomDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetSectionKey(const CRoomItem& item) const override;
};

class RoomItemRadiatorDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetSectionKey(const CRoomItem&) const override { return "Radiator"; }
};

class RoomItemSizeDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetSubTypeName(const ItemDescriptionTable& table, const CRoomItem& item) const override;
    std::string GetAutoMarker(const CRoomItem& item) const override;
    std::string GetSectionKey(const CRoomItem&) const override { return "Size"; }
};

class RoomItemStairsDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetSectionKey(const CRoomItem&) const override { return "Stairs"; }
};

class RoomItemTitleRoomDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetDescription(const ItemDescriptionTable& table, const CRoomItem& item) const override;
};

class RoomItemTitleFloorDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetDescription(const ItemDescriptionTable&, const CRoomItem&) const override { return {}; }
    bool HasPhrases() const override { return false; }
};

class RoomItemWindowDescription : public ItemDescription {
public:
    using ItemDescription::ItemDescription;
    std::string GetSubTypeName(const ItemDescriptionTable& table, const CRoomItem& item) const override;
    std::string GetAutoMarker(const CRoomItem& item) const override;
    std::string GetSectionKey(const CRoomItem&) const override { return "Window"; }
};

// A type named by one word that no phrase describes.
class ItemDescriptionSimple : public IItemDescription {
public:
    explicit ItemDescriptionSimple(std::string name) : m_name(std::move(name)) { }
    std::string GetSubTypeName(const ItemDescriptionTable&, const CRoomItem&) const override { return " "; }
    std::string GetAutoMarker(const CRoomItem&) const override { return " "; }
    std::string GetDescription(const ItemDescriptionTable&, const CRoomItem&) const override { return {}; }
    std::string GetItemText(const ItemDescriptionTable&, const CRoomItem&) const override { return {}; }
    std::string GetSectionKey(const CRoomItem&) const override { return {}; }
    bool HasPhrases() const override { return false; }
    std::string GetSubTypeNameFor(int32_t) const override { return m_name; }
    const DescriptionAutoMarker* GetAutoMarkerObject() const override { return nullptr; }

private:
    std::string m_name;
};

// The 47 entries, filled when made and never changed afterwards.
class ItemDescriptionTable {
public:
    static constexpr int32_t s_size = 47;

    ItemDescriptionTable();

    // The entry of the type number; empty for the types without a
    // description and for numbers outside the table.
    std::shared_ptr<IItemDescription> GetIndexedObject(int32_t index) const;
    // The entry of the item's type, or null.
    const IItemDescription* m_Find(const CRoomItem& item) const;

    // While a room's contents summary is built, a door's text into a
    // cupboard room does not expand that room's summary (two cupboard rooms
    // with doors into each other would expand each other without end).
    mutable int32_t m_summaryDepth = 0;

private:
    std::array<std::shared_ptr<IItemDescription>, s_size> m_entries;
};

// The name of a glazing number in a door's or window's sub-type name, and
// the markers it sets ("" for none).
std::string DoorGlazingPrefix(int32_t glazing);
std::string DoorGlazingMarker(int32_t glazing);
std::string WindowGlazingPrefix(int32_t glazing);
std::string WindowGlazingMarker(int32_t glazing);

// The facing of a window on a wall of the given direction (radians): the
// suffix (" to rear") and the marker ("{Window!To!Rear}").
struct WindowFacing {
    std::string suffix;
    std::string marker;
};
WindowFacing GetWindowFacing(double wallAngle);

} // namespace Tarvex
