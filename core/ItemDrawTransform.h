#pragma once

// The placement through which a room item's drawing maps its item-local
// points (x along the wall, y away from the wall, positive into the room)
// to plan offsets from the item's position.
//
// The item's position itself is never added: display lists keep their
// records relative to the owning item's position, and whoever needs plan
// coordinates adds the position afterwards.
//
// A point goes through, in order: the first turn (skipped when its
// normalised size is below 0.01), the mirror flags (x negated by
// isMirrorImage or the transform's own x mirror, y by its y mirror), the
// offset, the second turn (same skip), and for a wall item the wall: y is
// measured from the wall face on the item's side (the inner face, or the
// outer face with y reversed when isOuter is set), so the wall occupies
// -thickness <= y <= 0, and the point is turned by the wall's angle.

#include "core/CMPoint.h"
#include "core/CMQuad.h"
#include "core/CMRect.h"

#include <cstdint>

class ItemDrawTransform {
public:
    double m_angle1 = 0.0;
    double m_angle2 = 0.0;
    int32_t m_itemId = -1;
    int32_t m_itemFlag = 0;
    int32_t m_isWallItem = 0;
    int32_t m_isOuter = 0;
    int32_t m_isMirrorImage = 0;
    int32_t m_mirrorX = 0;
    int32_t m_mirrorY = 0;
    double m_wallAngle = 0.0;
    int32_t m_wallThickness = 0;
    CMPoint m_offset;
    CMPoint m_position;
    int32_t m_width = 0;
    int32_t m_depth = 0;

    // The identity: angles, flags and offsets 0, item id -1.
    ItemDrawTransform() = default;

    // The placement of a room item: both extra angles 0, item flag 1.
    ItemDrawTransform(int32_t itemId, bool isWallItem, bool isOuter, bool isMirrorImage, double wallAngle,
                      int32_t wallThickness, const CMPoint& position);

    // Item-local point to an offset from the item's position. A coordinate of
    // -2147483648 is read as 100000.
    CMPoint m_TransformPoint(const CMPoint& point) const;

    // The mapped corners (left, top), (right, top), (right, bottom),
    // (left, bottom), in that order.
    CMQuad m_TransformRect(const CMRect& rect) const;

    // How many of the four flips a transform made for an item sets (the
    // item's mirror image, its outer side, the x and y mirrors); each one
    // reverses the way an arc runs. 0 for a transform not made for an item.
    int m_CountMirrors() const
    {
        if (m_itemFlag == 0)
            return 0;
        return (m_isMirrorImage != 0) + (m_isOuter != 0) + (m_mirrorX != 0) + (m_mirrorY != 0);
    }
};
