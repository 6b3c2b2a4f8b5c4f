/*
 * Draws the north symbol through a transform worked out afresh on each call from the plan's north
 * angle and, for an unplaced compass, a floor's extent. Drawing asks for the transform, which asks
 * m_GetPlan for the document to read. The default position is not stored in the item, so it
 * follows the floor as that changes.
 */
#include "model/items/fittings/CRoomItemCompass.h"

#include "core/Angles.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/symbols/Symbols.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/ItemContext.h"

CRoomItemCompass::CRoomItemCompass(CQVRData* document) : CRoomItem(nullptr, document, 0), m_document(document) { }

CQVRData* CRoomItemCompass::m_GetPlan(Tarvex::ItemContext* context) const
{
    if (m_document)
        return m_document;
    return context ? context->m_GetData() : nullptr;
}

ItemDrawTransform CRoomItemCompass::m_GetDrawTransform(Tarvex::ItemContext* context) const
{
    ItemDrawTransform transform = CRoomItem::m_GetDrawTransform(context);
    CQVRData* plan = m_GetPlan(context);
    if (!plan)
        return transform;
    transform.m_angle1 = NormaliseAngle(transform.m_angle1 + plan->m_radNorth);
    if (!m_absAnchor.m_IsZero() || plan->m_floors.empty())
        return transform;
    // A plan without floors has nothing to stand beside: the compass stays
    // where it is.
    std::shared_ptr<CFloor> floor = plan->m_floors.back();
    // The first floor marked main wins; with none marked, the last entry stays chosen, and that
    // may be null.
    for (const auto& candidate : plan->m_floors) {
        if (candidate && candidate->m_isMainFloor) {
            floor = candidate;
            break;
        }
    }
    if (!floor)
        return transform;
    const CMRect& extent = floor->m_extent;
    // The sums are made in 64 bits and then clamped, so an extreme extent cannot overflow. Right
    // 4000 and top 0 give (5000, -500).
    transform.m_offset = CMPoint(CMPoint::m_ClampCoordinate(int64_t(extent.m_right) + 1000),
                                 CMPoint::m_ClampCoordinate(int64_t(extent.m_top) - 500));
    return transform;
}

void CRoomItemCompass::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    Tarvex::symbols::compass symbol;
    symbol.Draw(*this, drawing, m_GetDrawTransform(app));
}
