// Baths: double-ended, horizontal, P-shaped and round-ended.

#include <cstdlib>

#include "drawing/symbols/SymbolPainter.h"
#include "drawing/symbols/Symbols.h"

namespace Tarvex::symbols {
namespace {

// Two taps, the plug between z1 and z2 below y, and the tap heads.
void DrawTapGroup(SymbolPainter& p, int32_t y, int32_t z1, int32_t z2)
{
    // Relies on the caller's pen and white fill. y is the middle of the taps' length, and x is
    // fixed about the centre line whatever the item's width.
    p.rect(-60, y - 55, -30, y + 55);
    p.rect(60, y - 55, 30, y + 55);
    p.circle(-20, y + z1, 20, y + z2);
    // The fill stays at 0 on return, so callers make this group their last drawing step.
    p.fill(0);
    p.circle(-60, y - 65, -28, y - 35);
    p.circle(62, y - 65, 30, y - 35);
}

} // namespace

void bath_doubleend::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    item.m_SetSymbolMinWidth(500);
    const int32_t L = ClampDepth(item, 300, 2700);
    const int32_t W = DrawnWidth(item);
    const int32_t b = W / 2;
    const int32_t c = L / 6;
    const int32_t d = L - L / 8;
    const int32_t e = std::abs(d - c);
    // Centre of the right-hand arc, placed so that the curve ends L/8 inside the body; f2 mirrors
    // it. With W 1700 and L 700, c is 116, d is 613 and e is 497, so f is 514 and f2 is -514, and
    // a radius of about 248 reaches x 762.
    const int32_t f = (2 * (b - L / 8) - e) / 2;
    const int32_t f2 = (e + 2 * (L / 8 - b)) / 2;
    const int32_t g = (c + d) / 2;

    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-b, 0, b, L);
    p.arc(f, c, f, d, f, g, 0);
    p.arc(f2, c, f2, d, f2, g, 1);
    p.line(f2, c, f, c);
    p.line(f2, d, f, d);
    if (IsSpecial(item))
        DrawTapGroup(p, c, 135, 175);
}

void bath_horizontal::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    item.m_SetSymbolMinWidth(500);
    const int32_t W = RaiseWidth(item, 500);
    int32_t L = ClampDepth(item, 300, 1740);
    // The depth may not exceed the width, and the reduced value is stored so that the item matches
    // what is drawn.
    if (W < L) {
        L = W;
        item.m_SetSymbolDepth(L);
    }
    const int32_t e = L / 10;
    const int32_t c = L / 2;
    const int32_t d = -W / 2 + L / 6;
    // Puts the round end e inside the body. With W 1700 and L 700, e is 70 and f is 500, and the
    // radius of 280 reaches 780, which is 850 - 70.
    const int32_t f = (2 * (W / 2 - e) - std::abs(L - 2 * e)) / 2;

    // A bowl square at the left end and curved at the right, taps always.
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-W / 2, 0, W / 2, L);
    p.arc(f, e, f, L - e, f, c, 0);
    p.line(f, e, d, e);
    p.line(d, e, d, L - e);
    p.line(d, L - e, f, L - e);
    // The taps straddle the bowl's left edge d and mirror each other about the middle line c.
    p.rect(d - 30, c - 60, d + 75, c - 30);
    p.rect(d - 30, c + 60, d + 75, c + 30);
    p.circle(d + 175, c - 10, d + 215, c + 10);
    p.fill(0);
    p.circle(d - 45, c - 60, d - 15, c - 30);
    p.circle(d - 45, c + 60, d - 15, c + 30);
}

void bath_p_shape::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    item.m_SetSymbolMinWidth(900);
    int32_t L = item.m_GetSymbolDepth();
    // Too small a depth falls back to the default length instead of being raised to the limit, so
    // 599 becomes the default while 600 is kept.
    if (L < 600)
        L = m_GetDefaultLength();
    if (L > 2700)
        L = 2700;
    item.m_SetSymbolDepth(L);
    const int32_t W = DrawnWidth(item);
    const int32_t b = W / 2;
    const int32_t d = L - (10 * L) / 51;
    const int32_t e = L / 7;
    const int32_t f = L / 12;
    const int32_t g = d - L / 25;

    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-b, 0, b, d);
    p.arc(-b, d, 0, d, -b / 2, g / 2, 1); // the curved lobe of the P
    // Uses the same centre as the outer curve, so the two run concentrically. The lines that
    // follow trace the rest of the inner outline from this arc's right end back to its left end.
    p.arc(f - b, g, -f, g, -b / 2, g / 2, 1);
    p.line(-f, g, -f, d - f);
    p.line(-f, d - f, b - f, d - f);
    p.line(b - f, d - f, b - f, L / 6);
    p.line(b - f, L / 6, f - b, L / 6);
    p.line(f - b, L / 6, f - b, g);
    DrawTapGroup(p, e, 135, 175);
}

void bath_round::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    item.m_SetSymbolMinWidth(900);
    const int32_t L = ClampDepth(item, 300, 2700);
    const int32_t W = DrawnWidth(item);
    const int32_t k = (10 * L) / 350;
    const int32_t c = L - (10 * L) / 400;
    // h and h2 are the centres of the tub's end curves, f and f2 those of the bowl's. With L 800
    // and W 1800, k is 22 and c is 780, so h is 488 and the curve reaches 878; d is 100, so f is
    // 500 and the bowl reaches 800.
    const int32_t h = (2 * (W / 2 - k) - c) / 2;
    const int32_t h2 = (c + 2 * (k - W / 2)) / 2;
    const int32_t d = L / 8;
    const int32_t e = std::abs(L - 2 * d);
    const int32_t f = (2 * (W / 2 - d) - e) / 2;
    const int32_t f2 = (e + 2 * (d - W / 2)) / 2;

    // A tub curved at both ends holding a bowl curved at both ends.
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(h2 - 20, 0, h + 20, c);
    p.arc(h, 0, h, c, h, c / 2, 0);
    p.arc(h2, 0, h2, c, h2, c / 2, 1);
    p.arc(f, d, f, L - d, f, L / 2, 0);
    p.arc(f2, d, f2, L - d, f2, L / 2, 1);
    p.line(f2, d, f, d);
    p.line(f2, L - d, f, L - d);
    // Joins the tub's two end curves along the back and front, as the lines above do for the bowl.
    p.line(h2, 0, h, 0);
    p.line(h2, c, h, c);
    if (IsSpecial(item))
        DrawTapGroup(p, d, 155, 195);
}

} // namespace Tarvex::symbols
