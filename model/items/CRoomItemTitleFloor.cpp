/*
 * Draws a floor's title and then works out where its anchor belongs above the floor's drawing. The
 * lines come from the application context, or from the title's own description when the context
 * gives none. Drawing comes first and the anchor is updated last, so a changed extent shows one
 * drawing later. Without a floor, or once the user has moved the title, the anchor is left alone.
 */
#include "model/items/CRoomItemTitleFloor.h"

#include <algorithm>

#include "core/ItemDrawTransform.h"
#include "core/TextHelpers.h"
#include "drawing/CMetaDraw.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/PlanSettings.h"
#include "model/items/ItemContext.h"

CRoomItemTitleFloor::CRoomItemTitleFloor(CFloor* floor, CQVRData* document)
    : CRoomItemTitle(nullptr, document, 0), m_floor(floor)
{
}

std::string CRoomItemTitleFloor::m_GetFloorName() const
{
    std::string name = TrimLeft(m_description);
    if (name.empty())
        return "(Unknown Floor)";
    return name;
}

void CRoomItemTitleFloor::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    std::vector<Tarvex::FloorTitleLine> lines;
    if (app && m_floor)
        lines = app->m_GetFloorTitleLines(*m_floor);
    // Guarantees at least one line, which the access to lines[0] below relies on.
    if (lines.empty())
        lines.push_back({m_GetFloorName(), s_defaultNameHeight});

    ItemDrawTransform transform = m_GetDrawTransform(app);

    // The name, bold, centred on the anchor; the area line and the group
    // lines below it, each 9/8 of its height apart. Heights come from plan
    // settings, so the arithmetic is done in 64 bits.
    auto at = [](int64_t y) { return CMPoint(0, CMPoint::m_ClampCoordinate(y)); };
    int64_t h0 = lines[0].height;
    drawing.m_AddText(transform, at(0), lines[0].text, lines[0].height, true, false, 0, 6, 8);
    if (lines.size() > 1) {
        int64_t h1 = lines[1].height;
        // The offset u leads from the middle of the name to the top of the next line. With heights
        // 240, 160 and 80, u is 270 - 120 = 150, the second line is centred at 230, below becomes
        // 330 and the third line is centred at 370.
        int64_t u = 9 * h0 / 8 - h0 / 2;
        drawing.m_AddText(transform, at(u + h1 / 2), lines[1].text, lines[1].height, false, false, 0, 6, 16);
        int64_t below = u + 9 * h1 / 8;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            int64_t h = lines[i].height;
            drawing.m_AddText(transform, at(below + h / 2), lines[i].text, lines[i].height, false, false, 0, 6, 16);
            below += 9 * h / 8;
        }
    }

    if (m_movedByUser || !m_floor)
        return;

    // Re-anchor above the floor's drawing; the new anchor shows from the
    // next drawing on.
    CQVRData* plan = m_floor->m_GetData();
    if (!plan && app)
        plan = app->m_GetData();
    if (!plan)
        return;
    // Only an empty extent is computed here; one that is already set is used as it stands.
    if (m_floor->m_drawExtent.m_IsEmpty())
        m_floor->m_UpdateDrawExtent(plan->m_mapping);
    int64_t groups = static_cast<int64_t>(m_floor->m_GetAreaGroupTotals(*plan).size());
    PlanFontSizes sizes = CalculatePlanFontSizes(plan->m_settings);
    // Reserves the height of the lines under the name. Zero groups and one group both add nothing;
    // each further group adds a line. With sizes 240, 160 and 80 and three groups this is 270 +
    // 180 + 20 + 180 = 650.
    int64_t above = 9 * int64_t(sizes.s1) / 8 + 9 * int64_t(sizes.s2) / 8 + int64_t(sizes.s2) / 8
        + (9 * int64_t(sizes.s3) / 8) * (std::max<int64_t>(groups, 1) - 1);
    const CMRect& extent = m_floor->m_drawExtent;
    m_absAnchor.m_x = CMPoint::m_ClampCoordinate((int64_t(extent.m_left) + extent.m_right) / 2);
    m_absAnchor.m_y = CMPoint::m_ClampCoordinate(int64_t(extent.m_top) - above - 215);
}
