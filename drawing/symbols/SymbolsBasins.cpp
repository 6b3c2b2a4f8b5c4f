// Wash basins: front, oval, square and corner basins, and the corner bath
// and shower that share the corner basins' bowl.

#include <cstdlib>

#include "drawing/symbols/SymbolPainter.h"
#include "drawing/symbols/Symbols.h"

namespace Tarvex::symbols {
namespace {

// Paints the plan symbols of wash basins, a corner bath and a corner shower, with x centred on the
// item and y running away from the back edge at 0. Front, oval and square basins pair a table of
// coordinates with one shared routine, so normal and small versions differ in data alone. The
// corner fittings derive their lengths in CornerBowl, which DrawCornerBowl turns into the outline.
// Later shapes cover earlier ones, so the order of painter calls is part of each drawing. Taps
// depend on IsSpecial throughout.
struct Box {
    int32_t l, t, r, b;
};

struct Segment {
    int32_t x1, y1, x2, y2;
};

// --- front basins -------------------------------------------------------------

struct FrontBasin {
    // The inner bowl's arc ends at (+-c, y2) but is centred at y3, so its radius is the distance
    // between them: 180 across and 100 down give about 206. That is why e is 205: the side lines
    // at +-e run down to y7 and meet the arc where it is widest.
    int32_t a, y1, c, y2, y3, y4, y5, e, y6, y7;
    Box plug, tap1, tap2, head1, head2;
};

// The right-hand boxes mirror the left ones in x, so their l is greater than their r. Code that
// reads a Box must not assume ordered corners.
const FrontBasin s_basin = {250,
                            126,
                            180,
                            30,
                            130,
                            128,
                            132,
                            205,
                            80,
                            130,
                            {-15, 200, 15, 230},
                            {-80, 25, -50, 130},
                            {80, 25, 50, 130},
                            {-80, 10, -50, 40},
                            {80, 10, 50, 40}};
// About three quarters of s_basin, rounded to whole units: 250 becomes 187 and 180 becomes 135. A
// change of shape there has to be carried over here by hand.
const FrontBasin s_basinSmall = {187,
                                 94,
                                 135,
                                 22,
                                 97,
                                 96,
                                 99,
                                 154,
                                 60,
                                 97,
                                 {-11, 150, 11, 172},
                                 {-60, 19, -37, 97},
                                 {60, 19, 37, 97},
                                 {-60, 7, -37, 30},
                                 {60, 7, 37, 30}};

void DrawFrontBasin(const FrontBasin& k, bool special, CMetaDraw& list, const ItemDrawTransform& transform)
{
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.arc(-k.a, k.y1, k.a, k.y1, 0, k.y1, 1); // the outer bowl
    p.arc(-k.c, k.y2, k.c, k.y2, 0, k.y3, 1); // the inner bowl
    p.fill(kWhite);
    p.pen(kWhite);
    p.rect(-k.a, 3, k.a, k.y4); // a white deck hiding the bowls' back
    p.pen(0);
    p.line(-k.a, 0, k.a, 0);
    // The white deck has just painted over the sides down to y4, so they are redrawn to y5, a
    // little past both the deck and the start of the outer arc at y1.
    p.line(-k.a, 0, -k.a, k.y5);
    p.line(k.a, 0, k.a, k.y5);
    p.line(-k.e, k.y6, k.e, k.y6);
    p.line(k.e, k.y6, k.e, k.y7);
    p.line(-k.e, k.y6, -k.e, k.y7);
    if (special) {
        p.pen(0);
        p.circle(k.plug.l, k.plug.t, k.plug.r, k.plug.b);
        p.fill(kWhite);
        p.rect(k.tap1.l, k.tap1.t, k.tap1.r, k.tap1.b);
        p.rect(k.tap2.l, k.tap2.t, k.tap2.r, k.tap2.b);
        // The heads come after the taps because they overlap the taps' rear ends: in s_basin a tap
        // starts at y 25 and its head spans 10 to 40.
        p.fill(0);
        p.circle(k.head1.l, k.head1.t, k.head1.r, k.head1.b);
        p.circle(k.head2.l, k.head2.t, k.head2.r, k.head2.b);
    }
}

// --- oval basins ----------------------------------------------------------------

struct OvalBasin {
    // Each outline is two overlapping circles, one the mirror of the other, joined by straight
    // edges. The middle box spans the overlap and wipes out the arcs that cross inside it.
    Box outer1, outer2, inner1, inner2, middle;
    Segment edge1, edge2;
    Box tap1, tap2, plug, head1, head2;
    Segment front1, front2;
};

const OvalBasin s_basinOval
    = {{-270, 0, 100, 370}, {270, 0, -100, 370}, {-220, 50, 50, 320},   {220, 50, -50, 320},  {-100, 1, 100, 369},
       {-100, 1, 100, 1},   {-100, 50, 100, 50}, {-70, 25, -40, 130},   {70, 25, 40, 130},    {-15, 205, 15, 220},
       {-70, 15, -40, 35},  {70, 15, 40, 35},    {-101, 369, 104, 369}, {-100, 319, 104, 319}};
const OvalBasin s_basinOvalSmall
    = {{-202, 0, 75, 277}, {202, 0, -75, 277}, {-165, 37, 37, 240}, {165, 37, -37, 240}, {-75, 1, 75, 277},
       {-75, 1, 75, 1},    {-75, 37, 75, 37},  {-52, 19, -30, 97},  {52, 19, 30, 97},    {-11, 154, 11, 165},
       {-52, 11, -30, 26}, {52, 11, 30, 26},   {-75, 277, 78, 277}, {-75, 239, 78, 239}};

void DrawOvalBasin(const OvalBasin& k, bool special, CMetaDraw& list, const ItemDrawTransform& transform)
{
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.circle(k.outer1.l, k.outer1.t, k.outer1.r, k.outer1.b);
    p.circle(k.outer2.l, k.outer2.t, k.outer2.r, k.outer2.b);
    p.circle(k.inner1.l, k.inner1.t, k.inner1.r, k.inner1.b);
    p.circle(k.inner2.l, k.inner2.t, k.inner2.r, k.inner2.b);
    p.fill(kWhite);
    p.pen(kWhite);
    // Must follow all four circles and precede the straight edges. In s_basinOval the circles are
    // centred at x +-85, so where the box cuts them at +-100 the outer ones are at about y 1 and
    // 369 and the inner ones at about 51 and 319, close to where the edges are drawn.
    p.rect(k.middle.l, k.middle.t, k.middle.r, k.middle.b);
    p.pen(0);
    p.line(k.edge1.x1, k.edge1.y1, k.edge1.x2, k.edge1.y2);
    p.line(k.edge2.x1, k.edge2.y1, k.edge2.x2, k.edge2.y2);
    if (special) {
        p.rect(k.tap1.l, k.tap1.t, k.tap1.r, k.tap1.b);
        p.rect(k.tap2.l, k.tap2.t, k.tap2.r, k.tap2.b);
        p.circle(k.plug.l, k.plug.t, k.plug.r, k.plug.b);
        p.fill(0);
        p.circle(k.head1.l, k.head1.t, k.head1.r, k.head1.b);
        p.circle(k.head2.l, k.head2.t, k.head2.r, k.head2.b);
    }
    p.line(k.front1.x1, k.front1.y1, k.front1.x2, k.front1.y2);
    p.line(k.front2.x1, k.front2.y1, k.front2.x2, k.front2.y2);
}

// --- square basins --------------------------------------------------------------

struct SquareBasin {
    // The bowl keeps inset clear at the sides and front but starts at y0 behind, which leaves a
    // deeper shelf for the taps.
    int32_t inset, y0;
    Box tap1, tap2, plug, head1, head2;
};

const SquareBasin s_basinSqr
    = {50, 90, {-70, 25, -40, 130}, {70, 25, 40, 130}, {-15, 200, 15, 230}, {-70, 10, -40, 40}, {70, 10, 40, 40}};
const SquareBasin s_basinSqrSmall
    = {37, 67, {-52, 19, -30, 97}, {52, 19, 30, 97}, {-11, 150, 11, 172}, {-52, 7, -30, 30}, {52, 7, 30, 30}};

// Drawn from the symbol's own default sizes, whatever the item's size.
void DrawSquareBasin(const SquareBasin& k, int32_t d, int32_t dl, bool special, CMetaDraw& list,
                     const ItemDrawTransform& transform)
{
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-d / 2, 0, d / 2, dl);
    // The corners stay in order only while d exceeds twice the inset and dl exceeds y0 plus the
    // inset, that is 100 and 140 for s_basinSqr.
    p.rect(-d / 2 + k.inset, k.y0, d / 2 - k.inset, dl - k.inset);
    if (special) {
        p.rect(k.tap1.l, k.tap1.t, k.tap1.r, k.tap1.b);
        p.rect(k.tap2.l, k.tap2.t, k.tap2.r, k.tap2.b);
        p.circle(k.plug.l, k.plug.t, k.plug.r, k.plug.b);
    }
    p.fill(0);
    if (special) {
        p.circle(k.head1.l, k.head1.t, k.head1.r, k.head1.b);
        p.circle(k.head2.l, k.head2.t, k.head2.r, k.head2.b);
    }
}

// --- corner fittings ------------------------------------------------------------

// The lengths of the shared corner bowl of an item W wide whose walls are the
// back edge and the line x = -W/2.
struct CornerBowl {
    // p is the gap from both walls to the bowl, s is twice the radius of its small rounded
    // corners, and k is the gap kept at the far ends of the two walls.
    int32_t w, p, s, k;
    int32_t x0, gx, fy, l, h, m, o;

    CornerBowl(int32_t width, int32_t p_, int32_t s_, int32_t k_) : w(width), p(p_), s(s_), k(k_)
    {
        // The order matters: gx needs x0, m needs l and o needs h. With w 1400, p 175, s 400 and k
        // 311 this gives x0 -525, gx -325, fy 375, l 389, h 1089, m 189 and o 889.
        x0 = -w / 2 + p;
        gx = (2 * x0 + s) / 2;
        fy = (s + 2 * p) / 2;
        l = w / 2 - k;
        h = w - k;
        m = (2 * l - s) / 2;
        o = (2 * h - s) / 2;
    }
};

void DrawCornerBowl(const CornerBowl& c, bool withBathRect, SymbolPainter& p)
{
    p.pen(0);
    p.fill(kWhite);
    // A square of side s in the bowl's rear corner, centred on (gx, fy).
    if (withBathRect)
        p.rect(c.x0, c.p, c.x0 + c.s, c.p + c.s);
    // A quarter circle of radius W about the corner.
    p.arc(c.w / 2, 0, -c.w / 2, c.w, -c.w / 2, 0, 0);
    p.line(-c.w / 2, 0, c.w / 2, 0);
    p.line(-c.w / 2, 0, -c.w / 2, c.w);
    p.line(c.x0, c.fy, c.x0, c.o);
    p.line(c.gx, c.p, c.m, c.p);
    p.fill(kWhite);
    p.arc(c.x0, c.fy, c.gx, c.p, c.gx, c.fy, 0);
    p.arc(c.m, c.p, c.l, c.fy, c.m, c.fy, 0);
    // This corner is traced the opposite way round from the other three arcs, hence the last
    // argument of 1.
    p.arc(c.x0, c.o, c.gx, c.h, c.gx, c.o, 1);
    // The front curve shares its centre (gx, fy) with the rear corner. Both ends lie w - k - p -
    // s/2 from it, 714 in the example above, so it is a true quarter circle.
    p.arc(c.l, c.fy, c.gx, c.h, c.gx, c.fy, 0);
}

// The corner basins are always their default size, deep as they are wide.
CornerBowl SetCornerBasinSize(Tarvex::IMetaDrawItem& item, int32_t size, int32_t p, int32_t s, int32_t k)
{
    // Drawing writes the size back to the item, replacing whatever width and depth it had.
    item.m_SetSymbolWidth(size);
    item.m_SetSymbolDepth(size);
    return CornerBowl(size, p, s, k);
}

} // namespace

void basin::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawFrontBasin(s_basin, IsSpecial(item), list, transform);
}

void basin_small::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawFrontBasin(s_basinSmall, IsSpecial(item), list, transform);
}

void basin_oval::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawOvalBasin(s_basinOval, IsSpecial(item), list, transform);
}

void basin_oval_small::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawOvalBasin(s_basinOvalSmall, IsSpecial(item), list, transform);
}

void basin_sqr::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawSquareBasin(s_basinSqr, m_GetDefaultWidth(), m_GetDefaultLength(), IsSpecial(item), list, transform);
}

void basin_sqr_small::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawSquareBasin(s_basinSqrSmall, m_GetDefaultWidth(), m_GetDefaultLength(), IsSpecial(item), list, transform);
}

void basin_corner::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    const CornerBowl bowl = SetCornerBasinSize(item, m_GetDefaultWidth(), 58, 134, 104);
    SymbolPainter p(list, transform);
    DrawCornerBowl(bowl, false, p);
    if (!IsSpecial(item))
        return;
    p.fill(kWhite);
    // Fixed coordinates work here because the item has just been forced to the default size. The
    // taps slant, and each head below sits on a tap's end nearer the back edge.
    p.polygon({{-145, 55}, {-70, 105}, {-55, 85}, {-130, 35}});
    p.polygon({{-200, 100}, {-115, 155}, {-100, 135}, {-185, 80}});
    p.fill(0);
    p.circle(-150, 30, -120, 60);
    p.circle(-205, 75, -175, 105);
    p.fillOff(kWhite);
    p.circle(-40, 190, -10, 205);
}

void basin_corner_small::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // The bowl lengths are three quarters of basin_corner's, but the taps and heads below keep
    // nearly the full size and are only moved.
    const CornerBowl bowl = SetCornerBasinSize(item, m_GetDefaultWidth(), 43, 100, 78);
    SymbolPainter p(list, transform);
    DrawCornerBowl(bowl, false, p);
    if (!IsSpecial(item))
        return;
    p.fill(kWhite);
    p.polygon({{-115, 45}, {-40, 95}, {-25, 75}, {-100, 25}});
    p.polygon({{-155, 90}, {-80, 140}, {-65, 120}, {-145, 70}});
    p.fill(0);
    p.circle(-125, 20, -95, 50);
    p.circle(-160, 65, -130, 95);
    p.fillOff(kWhite);
    p.circle(-40, 160, -10, 175);
}

void corner_bath::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    item.m_SetSymbolMinWidth(500);
    const int32_t w = DrawnWidth(item);
    item.m_SetSymbolDepth(w);
    const CornerBowl c(w, w / 8, (2 * w) / 7, (2 * w) / 9);
    SymbolPainter p(list, transform);
    DrawCornerBowl(c, true, p);
    if (!IsSpecial(item))
        return;
    // The radius of the front curve, from its centre (gx, fy).
    const int32_t u = std::abs(c.h - c.fy);
    // 707/1000 stands for the cosine of 45 degrees, so (q, r) lies on the diagonal just outside
    // the front curve. With w 1400, u is 714, v is 504 + 25 = 529, and the point is (204, 904).
    // The taps reach back from there towards the plug at (gx, fy).
    const int32_t v = (707 * u) / 1000 + 25;
    const int32_t q = c.gx + v;
    const int32_t r = c.fy + v;
    p.fill(kWhite);
    p.polygon({{q - 59, r + 47}, {q - 143, r - 32}, {q - 120, r - 55}, {q - 41, r + 23}});
    p.polygon({{q + 31, r - 38}, {q - 55, r - 120}, {q - 32, r - 143}, {q + 49, r - 62}});
    p.circle(c.gx - 20, c.fy - 20, c.gx + 20, c.fy + 20);
    p.fill(0);
    p.circle(q - 65, r + 20, q - 35, r + 50);
    p.circle(q + 25, r - 65, q + 55, r - 35);
}

void corner_shower::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    item.m_SetSymbolMinWidth(500);
    const int32_t w = DrawnWidth(item);
    item.m_SetSymbolDepth(w);
    const CornerBowl c(w, w / 10, w / 5, w / 6);
    SymbolPainter p(list, transform);
    DrawCornerBowl(c, false, p);
    p.circle(c.gx - 20, c.fy - 20, c.gx + 20, c.fy + 20);
    // Three lines fan out from the drain, the first two starting s/2 from its centre. With w 900
    // they run from (-270, 270) to (-270, 570), from (-180, 180) to (120, 180), and diagonally
    // from (-180, 270) to (43, 493).
    p.line(c.gx, c.p + c.s, c.gx, c.h - c.s);
    p.line(c.x0 + c.s, c.fy, c.l - c.s, c.fy);
    p.line(c.x0 + c.s, c.p + c.s, c.l - (2 * w) / 7, c.h - (2 * w) / 7);
}

} // namespace Tarvex::symbols
