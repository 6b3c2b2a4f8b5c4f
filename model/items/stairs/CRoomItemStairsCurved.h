#pragma once

// CRoomItemStairsCurved: curved stairs. The item keeps the curve and the two
// break steps; it has no drawing of its own, its top line is the zero line
// and its default stairwell 0, 0, 0.

#include <cstdint>

#include "core/CWallCurve.h"
#include "model/items/ItemTypes.h"
#include "model/items/stairs/CRoomItemStairs.h"

class CRoomItemStairsCurved : public CRoomItemStairs {
public:
    CRoomItemStairsCurved(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::StairsCurved); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::StairsCurved); }
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    CMLine m_GetTopLine() const override { return CMLine(); }

    virtual int32_t m_ReturnZero() const { return 0; }

    int32_t m_breakAtStep = -1;
    int32_t m_breakOtherAtStep = -1;
    double m_scale = 1.0;
    CWallCurve m_curvedline;
};
