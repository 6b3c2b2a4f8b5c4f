#pragma once

// The corners of a room being drawn laid out by hand, with the geometry the
// creator's update would give them, for the drawing's tests and benchmark.

#include <cmath>
#include <cstdint>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "tests/editor/rooms/RoomCreatorFixture.h"

namespace tarvex_test {

// The entries as given, each with the wall to the next: wall vector; face
// points half a thickness either side of the position, mitred with the wall
// before unless that one comes from an automatic entry (the room on the
// right of the walls' run on screen); inner and outer faces between the face
// points; length; a 48 x 20 px label at the wall's middle; and the drag line
// across the wall before.
inline void LayOutCornersByHand(Tarvex::editor::roomcreator::RoomCreator& creator, const CQVRMapping& mapping,
                                const std::vector<CornerSpec>& specs, int32_t t)
{
    using namespace Tarvex::editor::roomcreator;
    RoomCreatorFixture::setCorners(creator, specs);
    ChosenCorners& corners = creator.m_chosenCorners;
    const size_t count = corners.size();
    const auto inside = [t](const CMPoint& v) { return math::Scaled(CMPoint(-v.m_y, v.m_x), t / 2); };
    for (size_t i = 0; i < count; ++i) {
        CRCChosenCorner& corner = *corners[i];
        const CRCChosenCorner& next = *corners[(i + 1) % count];
        const CRCChosenCorner& before = *corners[(i + count - 1) % count];
        corner.m_wallVector = count >= 2 ? next.m_position - corner.m_position : CMPoint();
        const CMPoint in = corner.m_position - before.m_position;
        CMPoint offset = count >= 2 ? inside(corner.m_wallVector) : CMPoint();
        if (count >= 2 && !before.m_isAutomatic && !in.m_IsZero() && !math::IsParallel(in, corner.m_wallVector))
            offset = offset + inside(in);
        corner.m_innerPoint = corner.m_position + offset;
        corner.m_outerPoint = corner.m_position - offset;
    }
    for (size_t i = 0; i < count; ++i) {
        CRCChosenCorner& corner = *corners[i];
        const CRCChosenCorner& next = *corners[(i + 1) % count];
        const CRCChosenCorner& before = *corners[(i + count - 1) % count];
        if (corner.m_isAutomatic)
            continue;
        const CMPoint v = corner.m_wallVector;
        corner.m_innerLine = CMLine(corner.m_innerPoint, next.m_innerPoint - corner.m_innerPoint);
        corner.m_outerLine = CMLine(corner.m_outerPoint, next.m_outerPoint - corner.m_outerPoint);
        corner.m_length = static_cast<int32_t>(std::lround(math::Distance(CMPoint(), v)));
        const CMPoint middle = mapping.m_PlanToScreen(corner.m_position + CMPoint(v.m_x / 2, v.m_y / 2));
        corner.m_labelRect = CMRect(middle.m_x - 24, middle.m_y - 10, middle.m_x + 24, middle.m_y + 10);
        corner.m_dragLine
            = CMLine(before.m_innerLine.m_GetEnd(), before.m_outerLine.m_GetEnd() - before.m_innerLine.m_GetEnd());
    }
}

} // namespace tarvex_test
