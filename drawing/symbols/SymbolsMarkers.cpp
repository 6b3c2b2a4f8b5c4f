// Letters, labelled circles, energy-assessment markers, plain circles and
// ellipses, arrows, the compass rose and the other single-figure symbols.

#include "drawing/symbols/SymbolPainter.h"
#include "drawing/symbols/Symbols.h"

namespace Tarvex::symbols {
namespace {

// A letter or abbreviation alone.
void DrawLetters(CMetaDraw& list, const ItemDrawTransform& transform, const char* text, int32_t y, int32_t height)
{
    SymbolPainter p(list, transform);
    // Text is drawn with the pen and fill in force, so both are set to 0 first.
    p.pen(0);
    p.fill(0);
    p.text(text, 0, y, height);
}

// A white circle touching the back edge with a label in it.
void DrawLabelledCircle(CMetaDraw& list, const ItemDrawTransform& transform, int32_t radius, const char* text,
                        int32_t x, int32_t y, int32_t height)
{
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    // The box runs from y 0 to twice the radius, so the centre is at (0, radius) and the circle
    // meets the wall at one point.
    p.circle(-radius, 0, radius, 2 * radius);
    // The label has its own position because it is not placed exactly at the centre: the circles
    // of radius 150 are centred at y 150, yet their labels are given y 160 or 170.
    p.text(text, x, y, height);
}

// A white box the width of the item with an abbreviation in its middle. The
// item is at least 500 wide; some markers are also at least 500 deep.
void DrawEnergyMarker(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform,
                      const CCustomMetaDraw& symbol, const char* text, int32_t height, bool raiseDepth)
{
    // The item is changed as well as drawn: the minimum width is set on it before its width is
    // worked out.
    item.m_SetSymbolMinWidth(500);
    // The lower limit comes from the symbol's own default width, which is why each marker passes
    // itself in.
    const int32_t width = RaiseWidth(item, symbol.m_GetDefaultWidth());
    // Without raiseDepth the item's own depth is used, however shallow, and the label simply
    // follows its middle.
    const int32_t depth = raiseDepth ? RaiseDepth(item, symbol.m_GetDefaultLength()) : DrawnDepth(item);
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-width / 2, 0, width / 2, depth);
    p.text(text, 0, depth / 2, height);
}

// A circle of diameter W touching the back edge.
void DrawPlainCircle(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform,
                     int32_t penColour, int32_t fillColour)
{
    // The width serves as the depth too. The item's own depth is neither read nor changed, so a
    // circle cannot be stretched into an ellipse; DrawPlainEllipse is for that.
    const int32_t width = DrawnWidth(item);
    SymbolPainter p(list, transform);
    p.pen(penColour);
    p.fill(fillColour);
    p.circle(-width / 2, 0, width / 2, width);
}

// An ellipse filling the item, at most 9000 wide and 50 to 9000 deep.
void DrawPlainEllipse(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform,
                      int32_t penColour, int32_t fillColour)
{
    // Width has an upper limit only, while depth is held at both ends, so a very flat item still
    // gives an ellipse 50 deep.
    const int32_t width = CapWidth(item, 9000);
    const int32_t depth = ClampDepth(item, 50, 9000);
    SymbolPainter p(list, transform);
    p.pen(penColour);
    p.fill(fillColour);
    p.ellipse(-width / 2, 0, width / 2, depth);
}

} // namespace

// --- letters ----------------------------------------------------------------

void symbol_c::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawLetters(list, transform, "C", 230, 300);
}

void cpd::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Three letters are set lower in height than a single one, 250 against 300, and further from
    // the back edge.
    DrawLetters(list, transform, "CPD", 300, 250);
}

void fp::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawLetters(list, transform, "FP", 230, 300);
}

void symbol_w::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Takes the same steps as DrawLetters with the position and height used for C and FP, but
    // written out here, so a change to that helper does not reach this letter.
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(0);
    p.fill(0);
    p.text("W", 0, 230, 300);
}

// --- labelled circles ---------------------------------------------------------

void boiler_b::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // The boiler circles have radius 250 and the detector and extinguisher ones 150. The label's y
    // of 250 is the centre, and its x is 10 to the right of it.
    DrawLabelledCircle(list, transform, 250, "B", 10, 250, 250);
}

void boiler_hwc::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // The longer label is given a height of 170 instead of 250, in a circle of the same size.
    DrawLabelledCircle(list, transform, 250, "HWC", 10, 250, 170);
}

void boiler_wc::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawLabelledCircle(list, transform, 250, "WC", 10, 250, 250);
}

void cod_detector::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Four characters in the small circle: the height drops to 100 and the shift to the right to
    // 7.
    DrawLabelledCircle(list, transform, 150, "CO/D", 7, 160, 100);
}

void dry_extinguisher::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawLabelledCircle(list, transform, 150, "D/E", 10, 170, 130);
}

void fire_blanket::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawLabelledCircle(list, transform, 150, "F/B", 10, 160, 130);
}

void foam_extinguisher::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawLabelledCircle(list, transform, 150, "F/E", 10, 160, 130);
}

void heat_detector::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawLabelledCircle(list, transform, 150, "H/D", 10, 160, 130);
}

void smoke_detector::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawLabelledCircle(list, transform, 150, "S/D", 10, 160, 130);
}

void water_extinguisher::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawLabelledCircle(list, transform, 150, "W/E", 10, 160, 130);
}

// --- energy-assessment markers ------------------------------------------------

void energy_ashp::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Throughout these markers four-character labels are 150 high and three-character ones 200.
    // Keep to that when adding one, since the height is not worked out from the text.
    DrawEnergyMarker(item, list, transform, *this, "ASHP", 150, false);
}

void energy_boiler::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "BLR", 200, false);
}

void energy_cu::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Passing true also raises the depth to the default length. The consumer of this choice is the
    // box and the label's y alike, since both are taken from the raised depth.
    DrawEnergyMarker(item, list, transform, *this, "CONS", 150, true);
}

void energy_elecmeter::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "EMtr", 150, true);
}

void energy_flue::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "FLU", 200, false);
}

void energy_gasmeter::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "GMtr", 150, false);
}

void energy_gshp::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "GSHP", 150, false);
}

void energy_hatch::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "LHT", 200, true);
}

void energy_prog::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "PRG", 200, false);
}

void energy_stat::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "RSt", 200, false);
}

void energy_stopcock::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "SCck", 150, true);
}

void energy_ufhm::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "UFHM", 150, false);
}

void energy_watercyl::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawEnergyMarker(item, list, transform, *this, "WCyl", 150, false);
}

// --- plain circles and ellipses -----------------------------------------------

void circle::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawPlainCircle(item, list, transform, 0, kWhite);
}

void circle_black::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // The outline is colour 0 and the inside kNearBlack, so the two are separate values even
    // though the figure looks solid.
    DrawPlainCircle(item, list, transform, 0, kNearBlack);
}

void circle_white_no_outline::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list,
                                   const ItemDrawTransform& transform) const
{
    // There is still a pen, but it matches the fill. The figure therefore blanks out what was
    // drawn beneath it without showing an edge.
    DrawPlainCircle(item, list, transform, kWhite, kWhite);
}

void ellipse_white::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawPlainEllipse(item, list, transform, 0, kWhite);
}

void ellipse_black::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Shares the size limits of the white ellipse; only the fill differs.
    DrawPlainEllipse(item, list, transform, 0, kNearBlack);
}

void ellipse_white_no_outline::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list,
                                    const ItemDrawTransform& transform) const
{
    DrawPlainEllipse(item, list, transform, kWhite, kWhite);
}

// --- single figures -------------------------------------------------------------

void arrow_in::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Behind the back edge: an arrowhead pointing at the wall, "IN" beyond
    // its tail.
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(0);
    // Negative y is on the far side of the back edge. The tip at -150 stops short of the wall, and
    // the base is at -350.
    p.polygon({{-100, -350}, {0, -150}, {100, -350}});
    // The shaft starts at the middle of the arrowhead's base and runs 100 further out; the label
    // is placed another 100 beyond its end.
    p.line(0, -350, 0, -450);
    p.fill(0);
    p.text("IN", 0, -550, 200);
}

void measurement_arrow::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kNearBlack);
    // The tip is exactly on the item's origin, so the item's position is the point being marked.
    // The base lies 200 in front of it.
    p.polygon({{-100, 200}, {0, 0}, {100, 200}});
}

void bidet::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    // The sizes are fixed and the item is not consulted, so resizing it has no effect on the
    // figure.
    p.rect(-200, 0, 200, 320);
    p.pen(0);
    p.line(-200, 0, 200, 0);
    p.line(-200, 0, -200, 305);
    p.line(200, 0, 200, 305);
    p.line(-100, 100, 100, 100);
    p.line(-100, 100, -100, 300);
    p.line(100, 100, 100, 300);
    // The centre is 15 further out than the ends, so the radius is about 200.6 and the front
    // reaches about y 520. The inner curve is a plain half circle of radius 100 that reaches y
    // 400.
    p.arc(-200, 305, 200, 305, 0, 320, 1);
    p.arc(-100, 300, 100, 300, 0, 300, 1);
}

void boiler_b_sqr::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // The minimum is 480 here, not the 500 of the energy markers, and neither dimension is raised
    // to the symbol's default.
    item.m_SetSymbolMinWidth(480);
    const int32_t width = DrawnWidth(item);
    const int32_t depth = DrawnDepth(item);
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-width / 2, 0, width / 2, depth);
    p.text("B", 0, depth / 2, 200);
}

void fire_exit::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Both dimensions are raised to the defaults, so the box does not become smaller than the size
    // the fixed text height of 130 goes with.
    const int32_t width = RaiseWidth(item, m_GetDefaultWidth());
    const int32_t depth = RaiseDepth(item, m_GetDefaultLength());
    SymbolPainter p(list, transform);
    p.pen(0);
    p.fill(kWhite);
    p.rect(-width / 2, 0, width / 2, depth);
    p.text("Fire Exit", 0, depth / 2, 130);
}

void toilet::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    SymbolPainter p(list, transform);
    p.fill(kWhite);
    p.pen(0);
    // The bowl starts at y 105 and the cistern ends at 182, so the cistern has to be drawn last to
    // cover the back of the bowl. The seat opening starts at 217 and stays clear of it.
    p.ellipse(-191, 105, 191, 625); // the bowl
    p.ellipse(-108, 217, 108, 553); // the seat opening
    p.rect(-250, 0, 250, 182);      // the cistern against the wall
}

void sofa_single::Draw(Tarvex::IMetaDrawItem&, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    SymbolPainter p(list, transform);
    p.pen(0);
    // This fill serves both figures below. The back and arms leave a gap between x -300 and 300
    // from y 100 on, which the cushion fills, reaching 200 past the arms to y 600.
    p.fill(kWhite);
    // The back and the two arms, the first point repeated to close it.
    p.polygon(
        {{-400, 0}, {400, 0}, {400, 400}, {300, 400}, {300, 100}, {-300, 100}, {-300, 400}, {-400, 400}, {-400, 0}});
    // The seat cushion.
    p.flaggedPolygon({{-300, 100, 0}, {-300, 500, 1}, {-200, 600, 0}, {200, 600, 1}, {300, 500, 0}, {300, 100, 0}});
}

// --- the compass rose -------------------------------------------------------------

void compass::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // Centred on the item's origin; sized by the width alone.
    const int32_t w = DrawnWidth(item);
    // Each length derives from w. With w 700 the ring's radius r is 400, the tips are at +-933,
    // and h, the half width of a point at its base, is 200. The rose is thus wider than the item:
    // 8/3 of w from tip to tip.
    const int32_t r = (4 * w) / 7;
    const int32_t tip = (4 * w) / 3;
    const int32_t negTip = (-4 * w) / 3;
    const int32_t h = r / 2;
    // u is half the width of the letter N, and v and t are the inner edges of its stems. With w
    // 700 they are 50, 31 and -31, which makes each stem 19 wide.
    const int32_t u = r / 4;
    const int32_t v = (5 * u) / 8;
    const int32_t t = (5 * (-u)) / 8;

    SymbolPainter p(list, transform);
    p.pen(0);
    p.fillOff(kWhite);
    p.fill(0);
    // Each point of the rose is half black and half white.
    p.polygon({{0, negTip}, {h, 0}, {0, 0}});
    // The four black halves fall in the upper right and lower left quarters, taking negative y as
    // up. The white halves below use the same tips with the sign of h reversed and so fill the
    // other two quarters.
    p.polygon({{0, tip}, {-h, 0}, {0, 0}});
    p.polygon({{tip, 0}, {0, -h}, {0, 0}});
    p.polygon({{negTip, 0}, {0, h}, {0, 0}});
    p.fillOff(kWhite);
    p.fill(kWhite);
    p.polygon({{0, negTip}, {-h, 0}, {0, 0}});
    p.polygon({{0, tip}, {h, 0}, {0, 0}});
    p.polygon({{tip, 0}, {0, h}, {0, 0}});
    p.polygon({{negTip, 0}, {0, -h}, {0, 0}});
    // This fill is used for the disc and again for the letter N, so it must stay in force until
    // the final white disc.
    p.fill(0);
    // A full black disc, which becomes a ring once the smaller white disc is painted at the end.
    p.circle(-r, -r, r, r);

    // Outlines each point again, with a spine from the centre to the tip and two sides down to the
    // base, because the fills and the disc have been painted over the earlier edges.
    p.line(0, 0, 0, negTip);
    p.line(0, negTip, -h, 0);
    p.line(0, negTip, h, 0);
    p.line(0, 0, 0, tip);
    p.line(0, tip, h, 0);
    p.line(0, tip, -h, 0);
    p.line(0, 0, tip, 0);
    p.line(tip, 0, 0, h);
    p.line(tip, 0, 0, -h);
    p.line(0, 0, negTip, 0);
    p.line(negTip, 0, 0, -h);
    p.line(negTip, 0, 0, h);

    // The letter N beyond the north tip.
    p.polygon({{-u, (-6 * w) / 4},
               {-u, (-7 * w) / 4},
               {t, (-7 * w) / 4},
               {v, (-39 * w) / 25},
               {v, (-7 * w) / 4},
               {u, (-7 * w) / 4},
               {u, (-6 * w) / 4},
               {v, (-6 * w) / 4},
               {t, (-42 * w) / 25},
               {t, (-6 * w) / 4}});

    p.fill(kWhite);
    // Inset by r/15 on every side, so the ring's thickness grows with the symbol. With w 700, r is
    // 400 and r/15 is 26, which leaves a white disc of radius 374. It has to come after the black
    // disc or the ring would be filled in.
    p.circle(r / 15 - r, r / 15 - r, r - r / 15, r - r / 15);
}

} // namespace Tarvex::symbols
