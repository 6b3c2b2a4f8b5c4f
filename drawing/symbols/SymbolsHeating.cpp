// The heated towel rail and the panel and column radiators.

#include <algorithm>

#include "drawing/symbols/SymbolPainter.h"
#include "drawing/symbols/Symbols.h"

namespace Tarvex::symbols {
namespace {

// A round valve head beside the right end at x, with a smaller circle in it.
void DrawValve(SymbolPainter& p, int32_t x, int32_t top)
{
    p.fill(kWhite);
    p.circle(x, 0, x + 125, 125);
    p.circle(x + 28, top, x + 97, 100);
}

// The body of a panel radiator between its wall brackets at +-bracket. The
// brackets are drawn before any pen and again after the body.
void DrawPanelBody(SymbolPainter& p, int32_t a, int32_t bracket)
{
    p.line(-bracket, 0, -bracket, 28);
    p.line(bracket, 0, bracket, 28);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-a, 28, a, 100);
    p.pen(0);
    p.fill(0);
    p.line(-bracket, 0, -bracket, 28);
    p.line(bracket, 0, bracket, 28);
}

void DrawPanelRadiator(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform)
{
    const int32_t w = DrawnWidth(item);
    const int32_t a = w / 2;
    SymbolPainter p(list, transform);
    DrawPanelBody(p, a, (10 * w) / 25);
    p.fillOff(kWhite);
    p.rect(-a, 52, a, 76); // the middle band
    if (IsSpecial(item))
        DrawValve(p, a, 28);
}

} // namespace

void heated_towelrail::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    const int32_t w = DrawnWidth(item);
    const int32_t a = w / 2;
    const int32_t q = w / 4;
    SymbolPainter p(list, transform);
    p.fill(kWhite);
    p.pen(0);
    p.line(q - a, 0, q - a, 30); // the brackets
    p.line(a - q, 0, a - q, 30);
    p.rect(75 - a, 30, a - 75, 100); // the rail
    p.circle(-a, 30, 75 - a, 100);   // the round ends
    p.circle(a - 75, 30, a, 100);
    if (IsSpecial(item))
        DrawValve(p, a, 30);
}

void radiator_alternative::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawPanelRadiator(item, list, transform);
}

void radiator_electric_heater::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list,
                                    const ItemDrawTransform& transform) const
{
    DrawPanelRadiator(item, list, transform);
}

void radiator_oilwater_filled::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list,
                                    const ItemDrawTransform& transform) const
{
    const int32_t w = DrawnWidth(item);
    const int32_t a = w / 2;
    const int32_t b = (10 * w) / 26;
    SymbolPainter p(list, transform);
    DrawPanelBody(p, a, b);
    // Three nested bands at the front.
    p.fillOff(kWhite);
    p.rect(-a, 28, a, 64);
    p.rect(-b, 100, b, 64);
    p.rect(-((10 * w) / 40), 100, (10 * w) / 40, 64);
    p.rect(-((10 * w) / 98), 100, (10 * w) / 98, 64);
    if (IsSpecial(item))
        DrawValve(p, a, 28);
}

void radiator_column::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    const int32_t w = DrawnWidth(item);
    // The body is at least 500 wide; the valve stays at the item's own end.
    const int32_t h = std::max(w, 500) / 2;
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-h, 37, h, 145);
    for (int64_t x = 36 - int64_t(h); x < h; x += 36)
        p.line(static_cast<int32_t>(x), 37, static_cast<int32_t>(x), 145);
    p.line((-4 * h) / 5, 0, (-4 * h) / 5, 37);
    p.line((4 * h) / 5, 0, (4 * h) / 5, 37);
    if (IsSpecial(item))
        DrawValve(p, w / 2, 28);
}

} // namespace Tarvex::symbols
