// Plain shapes and triangles sized by the item.

#include "drawing/symbols/SymbolPainter.h"
#include "drawing/symbols/Symbols.h"

namespace Tarvex::symbols {
namespace {

enum class Figure {
    Rect,
    Box,      // the rectangle as a polygon
    Triangle, // right angle at the back left corner
};

// The Draw methods fill this by position. The first four fields are all int32_t, so swapping two
// of them still compiles and silently exchanges their values.
struct ShapeStyle {
    int32_t penColour;
    int32_t penStyle;
    int32_t fillFlag;
    int32_t fillColour;
    Figure figure;
    bool raiseWidth; // at least 50 wide
};

// The shape is centred on x = 0 and runs from y = 0 at the back to the clamped depth. Halving
// truncates, so a width of 75 is drawn from -37 to 37.
void DrawShape(const ShapeStyle& s, Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform)
{
    // The depth entered is the depth before the clamp.
    item.m_SetSymbolMeasureDepth(item.m_GetSymbolDepth());
    int32_t w = CapWidth(item, 9000);
    // Without raiseWidth a narrow item skips this step, while its depth goes through ClampDepth
    // for every style.
    if (s.raiseWidth)
        w = RaiseWidth(item, 50);
    const int32_t l = ClampDepth(item, 50, 9000);

    SymbolPainter p(list, transform);
    p.pen(s.penColour, s.penStyle);
    list.m_SetFill(s.fillFlag, s.fillColour);
    switch (s.figure) {
    case Figure::Rect:
        p.rect(-w / 2, 0, w / 2, l);
        break;
    case Figure::Box:
        // The corners must follow the outline round, or the sides would cross. With w = 100 and l
        // = 60 they are (-50, 0), (50, 0), (50, 60) and (-50, 60).
        p.polygon({{-w / 2, 0}, {w / 2, 0}, {w / 2, l}, {-w / 2, l}});
        break;
    case Figure::Triangle:
        p.polygon({{-w / 2, 0}, {w / 2, 0}, {-w / 2, l}});
        break;
    }
}

} // namespace

void shape_black::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawShape({0, 0, 1, kNearBlack, Figure::Box, true}, item, list, transform);
}

void shape_transparent::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    // The fill flag is 0 here and in the dashed variant, and 1 in the other styles.
    DrawShape({0, 0, 0, kWhite, Figure::Rect, false}, item, list, transform);
}

void shape_transparent_dashed::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list,
                                    const ItemDrawTransform& transform) const
{
    DrawShape({0, 1, 0, kWhite, Figure::Rect, false}, item, list, transform);
}

void shape_white::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawShape({0, 0, 1, kWhite, Figure::Rect, true}, item, list, transform);
}

void shape_white_dashed::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawShape({0, 1, 1, kWhite, Figure::Rect, false}, item, list, transform);
}

void shape_white_no_outline::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list,
                                  const ItemDrawTransform& transform) const
{
    // The outline is still drawn, but in the same kWhite as the fill, so it does not stand out
    // from the shape.
    DrawShape({kWhite, 0, 1, kWhite, Figure::Rect, false}, item, list, transform);
}

void triangle_black::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawShape({0, 0, 1, kNearBlack, Figure::Triangle, false}, item, list, transform);
}

void triangle_white::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const
{
    DrawShape({0, 0, 1, kWhite, Figure::Triangle, false}, item, list, transform);
}

void triangle_white_no_outline::Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list,
                                     const ItemDrawTransform& transform) const
{
    DrawShape({kWhite, 0, 1, kWhite, Figure::Triangle, false}, item, list, transform);
}

} // namespace Tarvex::symbols
