/*
 * Draws an arc record of a display list by handing m_DrawArcRecord a style and the geometry
 * unchanged. Both drawing methods first build the style from the pen, fill and colour settings the
 * list holds at that moment, so those must be set before the call. The two differ in nothing but
 * the last argument, true for the in-plan form and false for the other.
 */
#include "drawing/CMetaDraw.h"
#include "drawing/Drawing.h"
#include "drawing/MetaColour.h"

namespace Tarvex {

namespace {
ArcRecordStyle ResolveArcStyle(const CMetaDraw& list, int givenColour, int planKindFlag, int planKindValue)
{
    ArcRecordStyle style;
    style.penColour = ResolveMetaColour(list, list.m_penColour, givenColour, planKindFlag, planKindValue);
    style.fillColour = ResolveMetaColour(list, list.m_fillColour, givenColour, planKindFlag, planKindValue);
    style.penWidth = list.m_penWidth;
    // A nonzero flag of any value means filled. The fill colour above is resolved even when the
    // flag is 0, so the style is complete in both cases.
    style.fill = list.m_fillFlag != 0;
    return style;
}
} // namespace

void Drawing::m_DrawMetaArc(const CMetaDraw& list, const CMPoint& itemOrigin, const CQVRMapping& mapping,
                            const CMPoint& first, const CMPoint& second, const CMPoint& centre, int shape,
                            int clockwise, int givenColour, int planKindFlag, int planKindValue)
{
    m_DrawArcRecord(ResolveArcStyle(list, givenColour, planKindFlag, planKindValue), itemOrigin, mapping, first, second,
                    centre, shape, clockwise, false);
}

void Drawing::m_DrawMetaArcInPlan(const CMetaDraw& list, const CMPoint& itemOrigin, const CQVRMapping& mapping,
                                  const CMPoint& first, const CMPoint& second, const CMPoint& centre, int shape,
                                  int clockwise, int givenColour, int planKindFlag, int planKindValue)
{
    m_DrawArcRecord(ResolveArcStyle(list, givenColour, planKindFlag, planKindValue), itemOrigin, mapping, first, second,
                    centre, shape, clockwise, true);
}

} // namespace Tarvex
