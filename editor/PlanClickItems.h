#pragma once

// The targets that stand for the plan itself: a room's fill, a room item (or
// one part of it), the size label of a measured item and the size label of a
// wall. Each locks its object first and answers false, or does nothing, once
// the object has gone.

#include <memory>
#include <string>

#include "editor/ClickItem.h"

class CNormalWall;
class CRoom;
class CRoomItem;
class CRoomItemSize;

namespace Tarvex::editor {

// A press on a room starts the room's press handling (pan, tap or move).
class RoomFillClickItem : public ClickItemMetric {
public:
    RoomFillClickItem(const std::shared_ptr<CRoom>& room, const CMRect& bounds);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::weak_ptr<CRoom> m_room;
};

// A press on an item starts dragging it.
class RoomItemClickItem : public ClickItemMetric {
public:
    RoomItemClickItem(const std::shared_ptr<CRoomItem>& item, const CMRect& bounds, int32_t part);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;
    bool m_IsForObject(const CQVRObject* object) const override;

    std::weak_ptr<CRoomItem> m_item;
    int32_t m_itemPart = -1;
};

// A click on a measured item's size label opens its description.
class RoomItemSizeClickItem : public ClickItemHybrid {
public:
    RoomItemSizeClickItem(const std::shared_ptr<CRoomItemSize>& item, const CMPoint& centre, int32_t width,
                          int32_t height);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::weak_ptr<CRoomItemSize> m_item;
};

// A click on a wall's size label opens the wall's number pad.
class WallSizeClickItem : public ClickItemHybrid {
public:
    static constexpr int32_t s_width = 45;
    static constexpr int32_t s_height = 18;
    static constexpr int32_t s_part = 8;

    WallSizeClickItem(const std::shared_ptr<CNormalWall>& wall, const CMPoint& labelCentre);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;
    std::string m_GetToolTip(int32_t part) const override;

    std::weak_ptr<CNormalWall> m_wall;
};

} // namespace Tarvex::editor
