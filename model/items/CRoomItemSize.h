#pragma once

// CRoomItemSize: one size label (width or length) of a named area's
// measures. Besides its text it decides whether the size may be described
// as a maximum ("max").

#include <cstdint>
#include <memory>
#include <string>

#include "model/items/ItemTypes.h"
#include "model/items/CRoomItemHyper.h"

class CRoomItemSize : public CRoomItemHyper {
public:
    CRoomItemSize(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Size); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::HyperRoom); }
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    // Keeps the id and owner the label was made with; from file version
    // 7010400 on reads the autoMax byte first.
    bool m_ReadFromArchive(CXArchive& archive, const std::shared_ptr<CRoom>& room, const HyperArchiveRecord& record,
                           int32_t fileVersion) override;

    // "max" when the room marked the size as its largest and the user allows
    // it to be described so; empty otherwise.
    std::string m_GetMaxText() const;
    // The typed text (the caption), or m_GetMaxText when there is none.
    std::string m_GetMeasureText() const override;

    // Set by the room for the width and length of its main measures.
    bool m_isMaxSize = false;
    // The user allows the size to be described as a maximum.
    bool m_autoMax = true;
};
