#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "model/CWall.h"

// A free wall inside a room (for example the sides and front of a built-in
// cupboard, or the outline of a bay window), from m_start to m_farCorner.
class CExtraWall : public CWall {
public:
    explicit CExtraWall(const std::shared_ptr<CRoom>& room);

    int32_t m_hidden = 0;
    CMPoint m_farCorner;
    // The item the wall belongs to; m_attachedToItemId keeps its id for plans
    // being read.
    std::weak_ptr<CRoomItem> m_attachedTo;
    int32_t m_attachedToItemId = -1;
    // The wall was made by an item.
    bool m_madeByItem = false;
    std::shared_ptr<CMetaDraw> m_metaDraw;

    int m_GetWallKind() const override { return 0; }
    CMPoint m_GetEndPoint() const override { return m_farCorner; }
    bool m_AllowsDoors() const override { return true; }
    bool m_IsExteriorAt(int32_t) const override { return false; }
    std::shared_ptr<Tarvex::WallItemCreator> m_CreateWallItemCreator() override;

    bool m_IsAttachedTo(const CRoomItem* item) const;
    // Makes the display list when there is none; true when made.
    bool m_CreateMetaDraw(Tarvex::RoomDrawingPreparer& drawer);
    // The wall band as four points: start, far corner, and both moved by the
    // standard internal thickness to the wall's left.
    std::vector<CRealPoint> m_GetOutlinePoints() const;
};
