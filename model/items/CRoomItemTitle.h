#pragma once

// CRoomItemTitle: the common base of room and floor titles.
//
// A title is a free item placed at an absolute plan point, its anchor
// (absAnchor). It writes a flat JSON object of its own instead of the common
// item keys. The room title editor draws room titles; the floor title draws
// itself.

#include <cstdint>
#include <memory>

#include "model/items/CRoomItem.h"

class CRoomItemTitle : public CRoomItem {
public:
    CRoomItemTitle(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType);

    bool m_GetInstanceFlag() const override { return false; }
    bool m_IsWallItem() const override { return false; }
    // The base placement, widened to 1800 about its centre when narrower.
    void m_PlaceBounds(const CMRect& rect) override;
    // Its object holds only its own members.
    bool m_HasCommonJsonMembers() const override { return false; }
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    // Reads the title's record of the older archive format. A record with id
    // 0 takes the next id of the plan being loaded. The owner link becomes
    // the given room. Throws the archive's end-of-file error when the record
    // is cut short.
    virtual bool m_ReadFromArchive(CXArchive& archive, CQVRData* plan, const std::shared_ptr<CRoom>& room,
                                   int32_t fileVersion);

    // The title is narrower than this only when its texts are.
    static constexpr int32_t s_minimumWidth = 1800;

    // The user moved the title; automatic placement leaves it alone.
    int32_t m_movedByUser = 0;
    // 0: the plan's title text size; a positive value replaces it.
    int32_t m_customTitleSize = 0;
};
