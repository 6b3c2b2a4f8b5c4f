#pragma once

// CRoomItemHyper: the text items a named area keeps besides its title (the
// room description entries and the size labels of its measures).
//
// A hyper is a free item whose content is text. It writes a reduced key set
// of its own instead of the common item keys.

#include <cstdint>
#include <memory>
#include <string>

#include "model/items/ItemTypes.h"
#include "model/items/CRoomItem.h"

// The item record the archive loader has already read for a hyper.
struct HyperArchiveRecord {
    int32_t id = 0;
    std::string contentsMarked;
    std::string description;
    std::string caption;
    std::string tags;
};

class CRoomItemHyper : public CRoomItem {
public:
    // The hyper kind is taken from the subType.
    CRoomItemHyper(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType);

    bool m_GetInstanceFlag() const override { return false; }
    bool m_IsWallItem() const override { return false; }
    // Its object holds only its own members.
    bool m_HasCommonJsonMembers() const override { return false; }
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    // Takes the record's id and texts (a description starting "(user)" was
    // typed by the user: the flag is set and the marker dropped) and makes
    // the given room the owner. Reads nothing further from the archive.
    virtual bool m_ReadFromArchive(CXArchive& archive, const std::shared_ptr<CRoom>& room,
                                   const HyperArchiveRecord& record, int32_t fileVersion);

    // The description of the record with "(user)" handled as above.
    void m_SetDescriptionFromArchive(const std::string& description);

    // Kind of the hyper (18 for the room shape and for size labels); not saved.
    int32_t m_hyperKind = 0;
};

class CRoomItemHyperRoom : public CRoomItemHyper {
public:
    using CRoomItemHyper::CRoomItemHyper;
    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::HyperRoom); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::HyperRoom); }
};

class CRoomItemHyperRoomShape : public CRoomItemHyper {
public:
    using CRoomItemHyper::CRoomItemHyper;
    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::HyperRoomShape); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::HyperRoomShape); }
};
