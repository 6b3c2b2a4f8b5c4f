#pragma once

// RoomItemStairsNormal: straight, L-, U- and T-shaped stairs.
//
// The user's stairs are kept as an anchor (absAnchor), a turn (rotate), a
// width and a short list of control vectors along their outer side; from
// these every rebuild makes the list of segments (flights, quarter turns and
// half landings) with their drawings for the stairs' own floor and for the
// floor reached. The segments are drawn straight onto the drawing surface
// (DrawStairSegments), so the item's display lists stay empty.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/items/ItemTypes.h"
#include "model/items/stairs/CRoomItemStairs.h"
#include "model/items/stairs/StairSegment.h"

namespace Tarvex {

class RoomItemStairsNormal : public CRoomItemStairs {
public:
    // The width of stairs whose width is -1.
    static constexpr int32_t s_defaultWidth = 860;
    // How much shorter than needed a first control vector may be and still
    // count as fixed (see m_FixShortFirstFlight).
    static constexpr int32_t s_fixTolerance = 2;

    RoomItemStairsNormal(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType);

    int32_t m_GetItemType() const override { return ToInt(ItemKind::StairsNormal); }
    int32_t m_GetItemTypeCode() const override { return ToInt(ItemTypeCode::StairsNormal); }
    // Replaces the segments and shape from the current values and sets the
    // bounds around them; std::bad_weak_ptr for stairs not owned by a
    // shared pointer.
    void m_RebuildParts() override;
    // Rebuilds only while there are no segments.
    void m_PrepareForMapping(ItemContext* context, const CQVRMapping& mapping) override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    // "Stairwell:[left,right,back]" sets the stored stairwell; any other
    // text changes nothing.
    void m_SetCaption(const std::string& caption) override;
    // The stored stairwell as "Stairwell:[left,right,back]", empty while its
    // back is 0.
    std::string m_GetCaption() const override;
    // Also mirrors every control vector.
    int32_t m_Mirror(bool acrossWall) override;
    // The item's transform without rotate, turned by the direction of the
    // first control vector.
    ItemDrawTransform m_GetDrawTransform(Tarvex::ItemContext* context) const override;
    void m_LoadFromArchive(OldLoader_RoomItem_Interface& loader) override;

    // The opening along the top line, reaching back against the direction
    // of travel; empty without segments.
    std::vector<CRealPoint> m_GetStairwellPolygon(CQVRData* plan) const override;
    // The end line of the last segment; the zero line without segments.
    CMLine m_GetTopLine() const override;
    // The run direction of the last segment; the zero vector without
    // segments.
    CRealPoint m_GetTopDirection(double length) const override;
    // By the shape: 2000 back for a single flight; otherwise by the last
    // turn, the T or the returns, limited by the walls of the room reached.
    // 0, 0, 0 without segments.
    StairwellSides m_GetDefaultStairwell(CQVRData* plan) const override;

    // Stairs whose first control vector is shorter than what its first
    // quarter turn needs (the width, or 200 for a lone turn) are moved back
    // along the first direction and the vector lengthened to it, so that the
    // turn's outer corner stays where the vector ended. Nothing without
    // control vectors. Stairs that the fix would move outside the plan's
    // coordinate range are left as they are and false is returned: a plan
    // read with them moved could not be read again.
    bool m_FixShortFirstFlight();

    // The width, 860 for -1.
    int32_t m_GetStairWidth() const { return m_width == -1 ? s_defaultWidth : m_width; }

    std::vector<CMPoint> m_controls;
    int32_t m_breakAt = -1;
    int32_t m_breakOtherAt = -1;
    int32_t m_width = -1;
    int32_t m_foldback = 0;
    int32_t m_angledTurn = 1;
    int32_t m_innerRail = 1;
    int32_t m_isTShaped = 0;
    int32_t m_firstStep = 0;
    int32_t m_spareValues[3] = {0, 0, 0};
    int32_t m_spareValue = 0;
    StairSegmentList m_segments;
    int32_t m_shape = 0;
};

} // namespace Tarvex
