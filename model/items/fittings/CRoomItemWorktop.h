#pragma once

// Kitchen worktops. Unlike most items a worktop's onSide is its left end.
//
// CRoomItemWorktop runs along its wall from onSide and may turn one corner
// (L) or two (U): a stored depth over 400 is the reach of the corner leg from
// the wall, and size2 the x at which a U's third leg ends. CRoomItemWorktop2
// is a four-cornered worktop whose ends follow the neighbouring walls; the
// room merges the plan outlines of neighbouring ones.

#include <cstdint>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMPolygon.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"

class CRealPoint;

class CRoomItemWorktop : public CRoomItem {
public:
    explicit CRoomItemWorktop(const std::shared_ptr<CWall>& wall);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Worktop); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Worktop); }
    bool m_GetInstanceFlag() const override { return false; }
    int32_t m_GetWidth() const override;
    int32_t m_GetDepth() const override;
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    // The outline as one closed polygon; the item is then measured from onSide
    // over its width.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;

    // The outline's item-local points: a rectangle, an L or a U.
    std::vector<CMPoint> m_GetShapePoints() const;

    int32_t m_size2 = 0;
};

class CRoomItemWorktop2 : public CRoomItem {
public:
    explicit CRoomItemWorktop2(const std::shared_ptr<CWall>& wall);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Worktop2); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Worktop2); }
    bool m_GetInstanceFlag() const override { return false; }
    bool m_IgnoresWallLimits() const override { return true; }
    int32_t m_IsRectangular() const override { return 0; }
    int32_t m_GetMenuKind() const override { return 2; }
    bool m_IsPlainWallItem() const override { return false; }
    // Beneath the other items.
    int32_t m_GetDrawLayer() const override { return 50; }
    int32_t m_GetWidth() const override;
    int32_t m_GetDepth() const override;
    bool m_HitTestPolygon(Tarvex::ItemContext* context, const CMPoint& point) const override;
    void m_DropPolygonDrawing() override;
    // The plan polygon, its near-equal coordinates (1 or 2 apart) made equal
    // among themselves and then to those of the polygons already listed.
    void m_CollectSnappedPolygon(Tarvex::ItemContext* context, std::vector<CMPolygon>& list) const override;
    void m_GetPlanPolygon(Tarvex::ItemContext* context, CMPolygon& polygon) const override;
    // As the base, then onSide moves by size so that the worktop covers the
    // same stretch of wall; returns size.
    int32_t m_Mirror(bool acrossWall) override;
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;

    // The four item-local corners, their ends fitted to the neighbouring walls
    // unless the worktop stands away from its wall.
    CMPolygon m_BuildCorners() const;
    // The plan points, through single precision.
    std::vector<CRealPoint> m_GetPlanPoints(Tarvex::ItemContext* app) const;

    // The corners of the last drawing; not saved.
    CMPolygon m_polygon;
    // The start kept at the first move of a drag, while the drag lasts; not
    // saved.
    int32_t m_savedStart = 0;
    bool m_startSaved = false;
};
