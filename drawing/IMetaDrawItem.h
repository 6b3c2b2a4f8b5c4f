#pragma once
// What a display list and a plan symbol need of the room item they draw.
//
// The room items live in the model, above this library, so a display list
// cannot name CRoomItem itself: the item implements this interface and the
// list keeps a weak link to it. A list made for a free wall has no item.

#include <cstdint>

#include "core/CMPoint.h"

namespace Tarvex {

class IMetaDrawItem {
public:
    virtual ~IMetaDrawItem() = default;

    // --- read by the display list ------------------------------------------

    // The item's position in plan units: the origin of its display lists.
    virtual CMPoint m_GetDrawOrigin() const = 0;
    // True for an item that stands on a wall.
    virtual bool m_IsDrawnOnWall() const = 0;
    // Direction of the item's wall at the item, radians; 0 without a wall.
    virtual double m_GetDrawWallAngle() const = 0;
    // True while the item belongs to a room (the marker colours then show
    // white).
    virtual bool m_IsDrawnInRoom() const = 0;
    // True when the ink colour (code 0) of the item's lists is drawn grey on
    // the kind of plan being drawn: on an ordinary plan (planKindFlag 0) for
    // an item not shown on marketing plans; on the energy plan (flag set,
    // value present) by the item's and its room's rules.
    virtual bool m_IsDimmedOnPlan(int planKindFlag, int planKindValue) const = 0;

    // --- read and written by the plan symbols' size rules ------------------

    // Width along the wall and depth away from it, plan units.
    virtual int32_t m_GetSymbolWidth() const = 0;
    virtual void m_SetSymbolWidth(int32_t width) = 0;
    virtual int32_t m_GetSymbolDepth() const = 0;
    virtual void m_SetSymbolDepth(int32_t depth) = 0;
    // The item's own minimum width (below 1: the editor's minimum applies).
    virtual void m_SetSymbolMinWidth(int32_t minWidth) = 0;
    // The depth the user entered (saved as "measureDepth").
    virtual void m_SetSymbolMeasureDepth(int32_t depth) = 0;
    // The item's special number; fittings draw their taps only when it is 1.
    virtual int32_t m_GetSymbolSpecial() const = 0;
};

} // namespace Tarvex
