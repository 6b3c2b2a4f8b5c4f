/*
 * Turns a colour code of a display list into the colour to draw, in a fixed order of precedence.
 * The list's marks and its item's state are gathered into a context first, and the rules then read
 * nothing else.
 */
#include "drawing/MetaColour.h"

#include "drawing/CMetaDraw.h"

int32_t ResolveMetaColourCode(int32_t code, const MetaColourContext& context)
{
    using namespace MetaColour;
    // Comes before the selection tests, so a marker of an item in a room stays white even when
    // selected.
    if ((code == Marker1 || code == Marker7 || code == Marker8) && context.inRoom)
        return White;
    if (code == White)
        return White;
    if (context.selected)
        return DrawnSelected;
    if (context.secondMark)
        return DrawnSecondMark;
    switch (code) {
    case Black:
        return context.dimmed ? DrawnGrey : Black;
    case Given:
        return context.givenColour;
    case LightGrey:
        return DrawnLightGrey;
    // Markers outside a room end here too, as do unknown codes.
    default:
        return Black;
    }
}

int32_t ResolveMetaColour(const CMetaDraw& list, int32_t code, int32_t givenColour, int planKindFlag, int planKindValue)
{
    MetaColourContext context;
    context.selected = list.m_selected != 0;
    context.secondMark = list.m_secondMark != 0;
    context.givenColour = givenColour;
    if (const auto item = list.m_GetItem()) {
        context.inRoom = item->m_IsDrawnInRoom();
        // The item is asked about dimming for Black alone, the one code that uses the answer.
        context.dimmed = code == MetaColour::Black && item->m_IsDimmedOnPlan(planKindFlag, planKindValue);
    }
    return ResolveMetaColourCode(code, context);
}
