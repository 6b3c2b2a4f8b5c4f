#pragma once

// Tarvex::RoomItemLine: a free straight line with optional arrow heads that
// the surveyor draws over the plan.
//
// The line runs from the item's anchor (absAnchor) to the anchor plus its
// end offset. Its width (the item size) is always its length. The drawing
// reads only the line's style, so that a view can draw a styled line
// without a line item (m_DrawLine).

#include <cstdint>
#include <optional>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemStyles.h"
#include "model/items/ItemTypes.h"

class CQVRMapping;

namespace Tarvex {

class Drawing;

// The filled shapes of a line in plan coordinates: the body and up to two
// arrow heads (an empty list where a head is not drawn).
struct LineShapes {
    std::vector<CRealPoint> body;
    std::vector<CRealPoint> firstHead;
    std::vector<CRealPoint> secondHead;
};

class RoomItemLine : public CRoomItem {
public:
    // The value written under "version".
    static constexpr int32_t s_jsonVersion = 2021051200;

    RoomItemLine(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType = 0);

    int32_t m_GetItemType() const override { return ToInt(ItemKind::Line); }
    int32_t m_GetItemTypeCode() const override { return ToInt(ItemTypeCode::Line); }
    bool m_IsWallItem() const override { return false; }
    int32_t m_GetEpcOpeningClass() const override { return 3; }
    CMRect m_GetDeviceRect(const CQVRMapping& mapping) const override { return m_GetHandlesRect(mapping); }
    void m_CreateMetaDraw(ItemContext* app, CMetaDraw& drawing, RecreateItemMetaDraw* recreator) override;
    void m_PrepareForMapping(ItemContext* context, const CQVRMapping& mapping) override;
    int32_t m_GetMenuKind() const override { return 4; }
    int32_t m_GetDrawLayer() const override { return 58; }
    void m_LoadFromArchive(OldLoader_RoomItem_Interface& loader) override;
    // The base size, but the width stays the line's length.
    void m_SetDefaultSize() override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    // Stores the offset of the end from the anchor and sets the width to its
    // length, cut to a whole number.
    void m_SetEndFromAnchor(const CMPoint& offset);
    const CMPoint& m_GetEndFromAnchor() const { return m_endFromAnchor; }

    // The screen squares of the two drag handles, centred on the start (the
    // anchor) and on the end, and their union.
    CMRect m_GetStartHandleRect(const CQVRMapping& mapping) const;
    CMRect m_GetEndHandleRect(const CQVRMapping& mapping) const;
    CMRect m_GetHandlesRect(const CQVRMapping& mapping) const;
    // The plan bounds become the handles' union in plan units.
    void m_UpdateBounds(const CQVRMapping& mapping);
    // Where the length label goes: the middle of the line, or a quarter of
    // the way along it for the styles with heads in the middle.
    CRealPoint m_GetReferencePoint() const;

    // The shapes of a line of the style from start to end (direction: the
    // vector from start to end) at the mapping's pixel size.
    static LineShapes m_BuildShapes(const LineStyle& style, const CQVRMapping& mapping, const CRealPoint& direction,
                                    const CRealPoint& start, const CRealPoint& end);
    // The six-point body band with pointed ends, shortened at both ends when
    // the line has heads at both ends.
    static std::vector<CRealPoint> m_BuildBodyPolygon(const LineStyle& style, double pixel,
                                                      const CRealPoint& direction, const CRealPoint& start,
                                                      const CRealPoint& end);
    // Fills the style's shapes through the surface in the style's colour at
    // full opacity, with the surface's mapping.
    static void m_DrawLine(const LineStyle& style, Drawing& surface, const CRealPoint& direction,
                           const CRealPoint& start, const CRealPoint& end);

    // Plan units of one screen pixel at the mapping; 0 at scale 0.
    static double m_PixelSize(const CQVRMapping& mapping);

    LineStyle m_style;
    CMPoint m_endFromAnchor{0, 1500};
    // Height values of the two ends, carried in the plan file.
    int32_t m_fromZ = 0;
    int32_t m_toZ = 0;

private:
    CMRect m_HandleRectAt(const CQVRMapping& mapping, const CMPoint& centre) const;
};

} // namespace Tarvex
