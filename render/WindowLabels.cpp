#include "render/WindowLabels.h"

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"

namespace Tarvex {

void CollectWindowLabels(const CFloor& floor, std::vector<WindowLabel>& labels)
{
    for (const auto& room : floor.m_rooms) {
        if (!room)
            continue;
        for (const auto& item : room->m_items) {
            if (!item)
                continue;
            const int32_t extra = item->m_GetAddedWallLength();
            if (extra <= 0)
                continue;
            // A label belongs outside the wall; without its wall the item
            // has no place to show it.
            auto wall = item->m_GetWall();
            if (!wall)
                continue;
            const int32_t projection = item->m_GetBayProjection();

            // (dy, -dx) of the wall line; the point subtraction's overflow
            // rule replaces a negated smallest int by 100000.
            CMPoint normal = CMPoint(wall->m_vector.m_y, 0) - CMPoint(0, wall->m_vector.m_x);
            SetVectorLength(normal, CMPoint::m_ClampCoordinate(int64_t(projection) + 89));
            const CMPoint onWall = wall->m_GetPointAt(item->m_onSide);

            WindowLabel label;
            label.position = CRealPoint(double(onWall.m_x) + normal.m_x, double(onWall.m_y) + normal.m_y);
            label.wallAngle = wall->m_GetAngleAt(item->m_onSide);
            label.textAngle = label.wallAngle;
            if (label.wallAngle > kPi / 2 && label.wallAngle < 3 * kPi / 2)
                label.textAngle = NormaliseAnglePositive(label.wallAngle + kPi);
            // Always metres: the surveyor reads it against the metric size.
            label.text.assign(1, '+');
            label.text += FormatMeasurement(extra, kMeasurementMetres, false);
            label.text += " for window";
            label.textHeight = 178.0f;
            labels.push_back(std::move(label));
        }
    }
}

} // namespace Tarvex
