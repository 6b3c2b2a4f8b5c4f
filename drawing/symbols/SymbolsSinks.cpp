// The shower tray and the kitchen and butler sinks.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "drawing/symbols/SymbolPainter.h"
#include "drawing/symbols/Symbols.h"

namespace Tarvex::symbols {
namespace {

// A sink bowl with rounded corners.
struct Bowl {
    // The first four are the outer edges; the others mark where the straight sides stop and the
    // corners begin. The sides and arcs join up only while l, xa, xb, r and t, ya, yb, b are each
    // in rising order.
    int32_t l, t, r, b;
    int32_t xa, xb, ya, yb;

    // Each arc takes its start, its end, its centre and a direction. Going from top to left, left
    // to bottom or bottom to right needs 1; topRight runs the other way round, from top to right,
    // and needs 0. Swapping the end points therefore means flipping the flag too.
    void topLeft(SymbolPainter& p) const { p.arc(xa, t, l, ya, xa, ya, 1); }
    void topRight(SymbolPainter& p) const { p.arc(xb, t, r, ya, xb, ya, 0); }
    void bottomLeft(SymbolPainter& p) const { p.arc(l, yb, xa, b, xa, yb, 1); }
    void bottomRight(SymbolPainter& p) const { p.arc(xb, b, r, yb, xb, yb, 1); }
    void corners(SymbolPainter& p) const
    {
        topLeft(p);
        topRight(p);
        bottomLeft(p);
        bottomRight(p);
    }
    void sides(SymbolPainter& p) const
    {
        p.line(xa, t, xb, t);
        p.line(l, ya, l, yb);
        p.line(xa, b, xb, b);
        p.line(r, ya, r, yb);
    }
};

// The two bowls of a double sink, appended interleaved corner by corner.
void DrawDoubleBowls(SymbolPainter& p, int32_t ya, int32_t yb, int32_t bottom)
{
    // The bowls mirror each other about x = 0, and their corners are 85 wide (-380 to -295). The
    // callers choose ya, yb and bottom: 165, 335 and 420 make the corners 85 deep as well.
    const Bowl left = {-380, 80, -40, bottom, -295, -125, ya, yb};
    const Bowl right = {40, 80, 380, bottom, 125, 295, ya, yb};
    left.topLeft(p);
    right.topLeft(p);
    left.topRight(p);
    right.topRight(p);
    left.bottomLeft(p);
    right.bottomLeft(p);
    left.bottomRight(p);
    right.bottomRight(p);
    left.sides(p);
    right.sides(p);
}

// Drainer grooves from x1 to x2 at the seven heights, in the order given.
void DrawGrooves(SymbolPainter& p, int32_t x1, int32_t x2, const int32_t (&ys)[7])
{
    // The array type rejects more than seven heights, but a shorter list compiles and gets zeros,
    // which would draw grooves along y = 0.
    for (int32_t y : ys)
        p.line(x1, y, x2, y);
}

// Here a is the right edge of the sink, which keeps the taps beside a bowl placed from that edge.
// They reach from 30 to 150 and cross the bowl's rim at 80, so they are drawn after it. The fill
// has to be set again because both callers have switched it off, and it is left at 0 on return.
void DrawSingleTaps(SymbolPainter& p, int32_t a)
{
    p.fill(kWhite);
    p.rect(a - 320, 45, a - 290, 150);
    p.rect(a - 210, 45, a - 180, 150);
    p.circle(a - 260, 215, a - 230, 245);
    p.fill(0);
    p.circle(a - 320, 30, a - 290, 60);
    p.circle(a - 210, 30, a - 180, 60);
}

// The tap bodies use the fill the caller left, so it must still be kWhite here. The right-hand
// taps are the left-hand ones with the sign of x changed, which puts the larger x first.
void DrawDoubleTaps(SymbolPainter& p)
{
    p.rect(-270, 40, -240, 145);
    p.rect(-170, 40, -140, 145);
    p.rect(270, 40, 240, 145);
    p.rect(170, 40, 140, 145);
    p.circle(-220, 210, -190, 240);
    p.circle(220, 210, 190, 240);
    p.fill(0);
    p.circle(-270, 25, -240, 55);
    p.circle(-170, 25, -140, 55);
    p.circle(270, 25, 240, 55);
    p.circle(170, 25, 140, 55);
}

// A box with rounded corners (x: l, xa, xb, r; y: t, ya, yb, b): a white
// filler without outline under the current fill, then its black outline.
void DrawRoundedBox(SymbolPainter& p, int32_t l, int32_t xa, int32_t xb, int32_t r, int32_t t, int32_t ya, int32_t yb,
                    int32_t b)
{
    p.pen(kWhite, 3);
    // The polygon cuts straight across each corner between the ends of its arc, so the filler
    // stays inside the rounded outline. It covers what was drawn there before, so an outer box
    // must come before an inner one.
    p.polygon({{r, yb}, {xb, b}, {xa, b}, {l, yb}, {l, ya}, {xa, t}, {xb, t}, {r, ya}});
    p.pen(0);
    p.arc(r, yb, xb, b, xb, yb, 0);
    p.line(xb, b, xa, b);
    p.arc(xa, b, l, yb, xa, yb, 0);
    p.line(l, yb, l, ya);
    p.arc(l, ya, xa, t, xa, ya, 0);
    p.line(xa, t, xb, t);
    p.arc(xb, t, r, ya, xb, ya, 0);
    p.line(r, ya, r, yb);
}

} // namespace

void shower::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Read before RaiseWidth, because the depth limit below uses the width as entered. The 64-bit
    // type keeps the doubling from overflowing.
    const int64_t widthBefore = item.m_GetSymbolWidth();
    const int32_t W = RaiseWidth(item, 200);
    int64_t depth = item.m_GetSymbolDepth();
    if (depth < 200)
        depth = m_GetDefaultLength();
    // This limit comes after the default length and can take the depth below 200 again: a width of
    // 60 with a depth of 300 gives 120.
    if (2 * widthBefore < depth)
        depth = 2 * widthBefore;
    item.m_SetSymbolDepth(static_cast<int32_t>(std::clamp<int64_t>(depth, INT32_MIN, INT32_MAX)));
    const int32_t L = DrawnDepth(item);

    // The inner edge lies f inside the tray, and e is twice the corner radius. With W = L = 900, e
    // is 257 and f is 75; the edge runs from g = -375 to m = 375 and from f to n = 825. The
    // corners end at h = -246, o = 246, l = 203 and t = 696, a radius of 128 or 129 after
    // truncation.
    const int32_t e = (2 * L) / 7;
    const int32_t f = L / 12;
    const int32_t g = f - W / 2;
    const int32_t h = (2 * g + e) / 2;
    const int32_t l = (e + 2 * f) / 2;
    const int32_t m = W / 2 - f;
    const int32_t o = (2 * m - e) / 2;
    const int32_t n = L - f;
    const int32_t t = (2 * n - e) / 2;

    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-W / 2, 0, W / 2, L);
    // A circle 40 across, 50 in from the inner edge; with f = 75 it spans y 125 to 165. The outer
    // two lines below start 15 beyond it.
    p.circle(-20, f + 50, 20, f + 90);
    // The tray's rounded inner edge.
    p.arc(g, l, h, f, h, l, 0);
    p.arc(o, f, m, l, o, l, 0);
    p.arc(g, t, h, n, h, t, 1);
    p.arc(o, n, m, t, o, t, 1);
    p.line(h, f, o, f);
    p.line(m, l, m, t);
    p.line(o, n, h, n);
    p.line(g, t, g, l);
    // From near the circle towards the far corners and the far edge.
    p.line(-60, f + 105, g + 50, t);
    p.line(60, f + 105, m - 50, t);
    p.line(0, f + 140, 0, n - 50);
}

void sink::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    const int32_t W = RaiseWidth(item, 700);
    item.m_SetSymbolDepth(500);
    const int32_t a = W / 2;
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-W / 2, 0, a, 500);
    p.fillOff(kWhite);
    // The bowl keeps its 340 by 340 size and its distance from the right edge, so extra width only
    // lengthens the grooves. At W = 700 it spans -70 to 270 with grooves from -270 to -150; at W =
    // 1000 it spans 80 to 420 with grooves from -420 to 0.
    const Bowl bowl = {a - 420, 80, a - 80, 420, a - 335, a - 165, 165, 335};
    bowl.corners(p);
    bowl.sides(p);
    DrawGrooves(p, -W / 2 + 80, a - 500, {80, 420, 250, 300, 360, 190, 140});
    if (IsSpecial(item))
        DrawSingleTaps(p, a);
}

void sink_drain::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    const int32_t W = RaiseWidth(item, 800);
    const int32_t L = RaiseDepth(item, 500);
    const int32_t a = W / 2;
    const int32_t r = a - 80;
    // The bowl is L - 160 high, and this makes it equally wide, growing leftwards as the depth
    // grows. With W = 800 and L = 500, r is 320 and x0 is -20; xa = 65 and xb = 235 then give
    // corners of 85, a quarter of the width.
    const int32_t x0 = r - std::abs(160 - L);
    const int32_t xm = (x0 + r) / 2;
    const int32_t xa = (x0 + xm) / 2;
    const int32_t xb = (xm + r) / 2;
    const int32_t ya = (L / 2 + 80) / 2;
    const int32_t yb = ((L - 80) + L / 2) / 2;
    // The slot follows the bowl's left edge: 120 wide, 30 away from it, with straight sides 225
    // long whatever the depth. At L = 500 they run from o = 140 to u = 365.
    const int32_t m = x0 - 150;
    const int32_t s = x0 - 30;
    const int32_t xc = (m + s) / 2;
    const int32_t o = (L - 220) / 2;
    const int32_t u = (L + 230) / 2;

    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-W / 2, 0, a, L);
    p.fillOff(kWhite);
    const Bowl bowl = {x0, 80, r, L - 80, xa, xb, ya, yb};
    bowl.corners(p);
    // The round ends of a slot beside the bowl.
    p.arc(m, o, s, o, xc, o, 0);
    p.arc(m, u, s, u, xc, u, 1);
    bowl.sides(p);
    p.line(m, o, m, u);
    p.line(s, o, s, u);
    // At L = 500 these heights equal the fixed list in sink::Draw. In a deeper sink 80, 140 and
    // 190 stay at the back while the others move with L.
    DrawGrooves(p, -W / 2 + 80, m - 80, {80, L - 80, L / 2, L - 200, L - 140, 190, 140});
    if (IsSpecial(item))
        DrawSingleTaps(p, a);
}

void sink_dbl_drain::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    const int32_t W = RaiseWidth(item, 1300);
    item.m_SetSymbolDepth(500);
    const int32_t L = 500;
    const int32_t a = W / 2;
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-W / 2, 0, 0, 500);
    p.rect(0, 0, a, 500);
    p.fill(kWhite);
    DrawDoubleBowls(p, 165, 335, 420);
    // Two round-ended slots.
    p.line(-530, 140, -530, 365);
    p.line(-410, 140, -410, 365);
    p.line(410, 140, 410, 365);
    p.line(530, 140, 530, 365);
    p.arc(-530, 140, -410, 140, -470, 140, 0);
    p.arc(-530, 365, -410, 365, -470, 365, 1);
    p.arc(410, 140, 530, 140, 470, 140, 0);
    p.arc(410, 365, 530, 365, 470, 365, 1);
    DrawGrooves(p, -W / 2 + 40, -570, {80, 420, 250, 300, 360, 190, 140});
    // The slots and bowls stay put, so extra width goes into the grooves. At W = 1300 these run
    // from 610 to 570, mirroring the left side.
    DrawGrooves(p, a - 40, 570, {80, 420, 250, 300, 360, 190, 140});
    if (IsSpecial(item))
        DrawDoubleTaps(p);
    // Hide the seam between the two halves.
    p.pen(kWhite);
    // Drawn last so that it covers both rectangles' edges at x = 0. Anything else placed across
    // that line earlier would be cut by it.
    p.line(0, 0, 0, L);
}

void sink_dbl_end_drain::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    const int32_t W = RaiseWidth(item, 1100);
    const int32_t L = RaiseDepth(item, 500);
    const int32_t a = W / 2;
    // N and R keep the bowl corners a quarter of the bowl's height. L = 500 gives 165 and 335; L =
    // 700 gives 215 and 485, so the corners become 135 deep but stay 85 wide.
    const int32_t M = L / 2;
    const int32_t N = (M + 80) / 2;
    const int32_t R = (L + M - 80) / 2;
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-W / 2, 0, 0, L);
    p.rect(0, 0, a, L);
    p.fill(kWhite);
    DrawDoubleBowls(p, N, R, L - 80);
    DrawGrooves(p, -W / 2 + 40, -420, {80, L - 80, M, L - 200, L - 140, 190, 140});
    DrawGrooves(p, a - 40, 420, {80, L - 80, M, L - 200, L - 140, 190, 140});
    if (IsSpecial(item))
        DrawDoubleTaps(p);
    // Hide the seam between the two halves.
    p.pen(kWhite);
    p.line(0, 0, 0, L);
}

// The item is not used: the sink has fixed coordinates, 665 wide and 500 deep, whatever size was
// entered.
void sink_butler::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    SymbolPainter p(list, transform);
    p.fill(kWhite);
    p.pen(0);
    DrawRoundedBox(p, -332, -302, 303, 333, 0, 30, 470, 500);  // the sink
    DrawRoundedBox(p, -288, -259, 260, 288, 52, 80, 434, 462); // the bowl
    p.pen(0);
    p.circle(-9, 291, 19, 319); // the plug
    p.pen(0);
    p.rect(-23, 17, 32, 35);   // the tap base
    p.circle(-62, 6, -20, 48); // the handles
    p.circle(30, 6, 72, 48);
    // The spout starts where the tap base ends and crosses the bowl's rim at 52, so it has to
    // follow the bowl.
    p.rect(-6, 35, 18, 180); // the spout
}

void sink_butler_double::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    SymbolPainter p(list, transform);
    p.fill(kWhite);
    p.pen(0);
    DrawRoundedBox(p, -425, -389, 390, 426, 0, 36, 464, 500);
    DrawRoundedBox(p, 26, 59, 355, 389, 53, 87, 432, 466);     // the right bowl
    DrawRoundedBox(p, -389, -355, -62, -29, 56, 90, 432, 466); // the left bowl
    p.circle(184, 291, 212, 319);                              // the plugs
    p.circle(-210, 291, -182, 319);
    p.rect(-31, 19, 24, 37);   // the tap base
    p.circle(-69, 8, -27, 50); // the handles
    p.circle(23, 8, 65, 50);
    // The spout fits the gap between the bowls, which runs from x = -29 to 26.
    p.rect(-13, 37, 11, 182); // the spout
}

} // namespace Tarvex::symbols
