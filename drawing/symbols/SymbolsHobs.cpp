// Ring hobs and range cookers, drawn at fixed coordinates.

#include <initializer_list>

#include "drawing/symbols/SymbolPainter.h"
#include "drawing/symbols/Symbols.h"

namespace Tarvex::symbols {
namespace {

struct Box {
    int32_t l, t, r, b;
};

void DrawRingHob(CMetaDraw& list, const ItemDrawTransform& transform, const Box& body,
                 std::initializer_list<Box> circles)
{
    SymbolPainter p(list, transform);
    p.fill(kWhite);
    p.pen(0);
    p.rect(body.l, body.t, body.r, body.b);
    for (const Box& c : circles)
        p.circle(c.l, c.t, c.r, c.b);
}

// The grip of a hotplate lid's handle: 23 small ellipses, 6 wide and 16
// high, side by side from x = from to x = to; the last five sit one lower.
void DrawGrip(SymbolPainter& p, int32_t from, int32_t to)
{
    constexpr int count = 23;
    const int32_t span = to - 6 - from;
    for (int i = 0; i < count; ++i) {
        // Left edges spread evenly, each step 3 or 4 units.
        const int32_t left = from + (span * i * 2 + (count - 1)) / (2 * (count - 1));
        const int32_t top = i >= count - 5 ? 431 : 430;
        p.ellipse(left, top, left + 6, top + 16);
    }
}

} // namespace

void hob_fivering::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawRingHob(list, transform, {-365, 0, 365, 500},
                {{-301, 50, -153, 198},
                 {-257, 94, -197, 154},
                 {-71, 161, 89, 321},
                 {-290, 281, -164, 407},
                 {171, 56, 285, 170},
                 {156, 269, 300, 413},
                 {-40, 460, -22, 478},
                 {29, 460, 47, 478},
                 {89, 460, 107, 478},
                 {-109, 460, -91, 478},
                 {-257, 314, -197, 374},
                 {198, 311, 258, 371},
                 {198, 84, 258, 144},
                 {-21, 212, 39, 272}});
}

void hob_fourring::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawRingHob(list, transform, {-250, 0, 250, 500},
                {{-190, 47, -42, 195},
                 {-145, 93, -89, 149},
                 {-180, 266, -54, 392},
                 {57, 60, 171, 174},
                 {-40, 460, -22, 478},
                 {29, 460, 47, 478},
                 {89, 460, 107, 478},
                 {-109, 460, -91, 478},
                 {38, 247, 182, 391},
                 {86, 89, 142, 145},
                 {-145, 301, -89, 357},
                 {82, 291, 138, 347}});
}

void hob_aga::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    SymbolPainter p(list, transform);
    p.fill(kWhite);
    p.pen(0);
    p.rect(-449, 0, 451, 500);
    p.fillOff(kWhite);
    // Left hotplate lid with its handle.
    p.fill(kWhite);
    p.circle(-383, 66, -43, 406);
    p.fillOff(kWhite);
    p.line(-274, 395, -274, 438);
    p.line(-144, 393, -144, 436);
    p.fill(kWhite);
    DrawGrip(p, -251, -168);
    p.fillOff(kWhite);
    p.line(-276, 438, -252, 438);
    p.line(-142, 436, -167, 436);
    // The front rail.
    p.line(-349, 499, -377, 533);
    p.line(-420, 534, 424, 534);
    p.line(354, 499, 382, 533);
    // Right hotplate lid with its handle.
    p.fill(kWhite);
    p.circle(47, 66, 387, 406);
    p.fillOff(kWhite);
    p.line(156, 395, 156, 438);
    p.line(286, 392, 286, 436);
    p.fill(kWhite);
    DrawGrip(p, 179, 263);
    p.fillOff(kWhite);
    p.line(154, 438, 178, 438);
    p.line(288, 436, 264, 436);
}

void hob_agafiveoven::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    SymbolPainter p(list, transform);
    p.fill(kWhite);
    p.pen(0);
    p.rect(-739, 0, 739, 500);
    p.fillOff(kWhite);
    p.pen(0);
    // Middle hotplate lid with its handle.
    p.fill(kWhite);
    p.circle(-170, 66, 170, 406);
    p.fillOff(kWhite);
    p.line(-62, 395, -62, 438);
    p.line(68, 393, 68, 436);
    p.fill(kWhite);
    p.pen(0);
    DrawGrip(p, -38, 45);
    p.fillOff(kWhite);
    p.line(-64, 438, -39, 438);
    p.line(70, 436, 46, 436);
    // The front rail.
    p.pen(0);
    p.line(-637, 499, -665, 533);
    p.line(-739, 534, -275, 534);
    p.line(647, 500, 675, 534);
    // Right hotplate lid with its handle.
    p.fill(kWhite);
    p.pen(0);
    p.circle(315, 66, 655, 406);
    p.fillOff(kWhite);
    p.line(424, 395, 424, 438);
    p.line(554, 392, 554, 436);
    p.fill(kWhite);
    p.pen(0);
    DrawGrip(p, 447, 530);
    p.fillOff(kWhite);
    p.line(422, 438, 446, 438);
    p.line(556, 436, 531, 436);
    // A panel at the left with a second rail and four vertical lines.
    p.fill(kWhite);
    p.rect(-611, 75, -313, 414);
    p.fillOff(kWhite);
    p.pen(0);
    p.line(-358, 500, -330, 534);
    p.line(-240, 533, 733, 533);
    p.line(-159, 500, -187, 534);
    p.line(-567, 108, -567, 386);
    p.line(-497, 108, -497, 386);
    p.line(-432, 108, -432, 386);
    p.line(-367, 108, -367, 386);
}

} // namespace Tarvex::symbols
