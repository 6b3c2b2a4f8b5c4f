/*
 * Turns a door's size, position and wall into plan symbols appended to a CMetaDraw list. Hinged
 * doors take two steps: a compute function fills a layout with points and rectangles, and a draw
 * function paints it; the other kinds work out their shapes while drawing. In local coordinates
 * the wall runs along x and spans y from minus its thickness to 0, with the door's position as
 * origin, and the transform places this on the plan. Pen and fill are state on the list, so the
 * order of calls decides both how a shape looks and what it covers.
 */
#include "model/items/openings/DoorSymbols.h"

#include <cmath>
#include <cstdlib>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/CWall.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/LayoutDoorBifold.h"
#include "model/items/openings/OpeningCoordinates.h"

namespace Tarvex {

namespace {

using openings::C;
using openings::T;
using openings::P;
using openings::R;

// The wall's thickness at the door and whether the wall counts as exterior;
// a free wall takes the internal thickness and is never exterior.
struct WallAtDoor {
    // Stays 0 for a door without a wall. Both wall faces then fall on y = 0, and a frame band of
    // 100 runs from -50 to 50.
    int32_t thickness = 0;
    bool exterior = false;
};

// The test for an extra wall comes first, so the door's own wall is not consulted at all in that
// case, neither for thickness nor for being exterior.
WallAtDoor GetWallAtDoor(const CRoomItemDoor& door, bool isExtraWall, StandardThicknesses thicknesses)
{
    WallAtDoor result;
    if (isExtraWall) {
        result.thickness = thicknesses.internal;
        return result;
    }
    if (auto wall = door.m_GetWall()) {
        result.thickness = wall->m_GetThicknessAt(door.m_onSide, thicknesses, &door);
        result.exterior = wall->m_IsExteriorAt(door.m_onSide);
    }
    return result;
}

// The frame band's depth: 100, or nine tenths of a thin internal wall for a
// framed door in a wall that is not exterior.
int32_t FrameDepth(bool showFrame, bool exterior, StandardThicknesses thicknesses)
{
    // All three conditions must hold: an internal thickness of 80 gives 72 for a framed interior
    // door, while the same door without a frame or in an exterior wall gets 100. At exactly 100
    // the full depth applies, not 90.
    if (showFrame && !exterior && thicknesses.internal < 100)
        return T(thicknesses.internal * 0.9);
    return 100;
}

// Gives 0 without a wall, so that a door of positive width cannot pass the fit test in SwingFor.
// The length is cut to whole units: a vector of (1000, 1000) gives 1414, which errs towards not
// fitting.
int64_t WallVectorLength(const CRoomItemDoor& door)
{
    auto wall = door.m_GetWall();
    if (!wall)
        return 0;
    const double x = wall->m_vector.m_x;
    const double y = wall->m_vector.m_y;
    return static_cast<int64_t>(std::sqrt(x * x + y * y));
}

// Common to single and double doors. The left side always needs half of the given width;
// rightReach says how far the opening extends to the right of the position, which is where the two
// kinds differ.
DoorSwing SwingFor(const CRoomItemDoor& door, int32_t width, int32_t position, bool showFrame, bool isExtraWall,
                   StandardThicknesses thicknesses, int64_t rightReach)
{
    bool exterior = false;
    if (!isExtraWall) {
        if (auto wall = door.m_GetWall())
            exterior = wall->m_IsExteriorAt(door.m_onSide);
    }
    const int32_t base = FrameDepth(showFrame, exterior, thicknesses);
    DoorSwing swing;
    // Without a frame a quarter of the depth is still kept at each side, so a depth of 100 leaves
    // a jamb of 25.
    swing.jamb = showFrame ? base : base / 4;
    const int64_t length = WallVectorLength(door);
    // Both ends include the jamb. A door 800 wide with jambs of 100 on a wall 3000 long fits at
    // positions from 500 to 2500, both included. The sums are made in 64 bits so that large
    // positions cannot overflow.
    swing.fits = int64_t(position) - swing.jamb - width / 2 >= 0
        && int64_t(position) + rightReach + swing.jamb <= length;
    return swing;
}

void Line(CMetaDraw& list, const ItemDrawTransform& transform, const CMPoint& from, const CMPoint& to)
{
    list.m_Append(MakeMetaItemLine(transform, from, to));
}

int32_t ExtraWallMargin(bool isExtraWall) { return isExtraWall ? 8 : 0; }

} // namespace

DoorSwing ComputeDoorSwing(const CRoomItemDoor& door, int32_t width, int32_t position, bool showFrame,
                           bool isExtraWall, StandardThicknesses thicknesses)
{
    return SwingFor(door, width, position, showFrame, isExtraWall, thicknesses, width / 2);
}

// The position is the middle of the left leaf, not of the whole opening. With leaves of 600 the
// opening reaches 300 to the left and 900 to the right, 1200 in all.
DoorSwing ComputeDoorDoubleSwing(const CRoomItemDoor& door, int32_t leafWidth, int32_t position, bool showFrame,
                                 bool isExtraWall, StandardThicknesses thicknesses)
{
    return SwingFor(door, leafWidth, position, showFrame, isExtraWall, thicknesses, 3 * int64_t(leafWidth) / 2);
}

// The leaf is hinged at the right edge, lies closed along the wall and opens towards positive y.
// The left edge is taken as h - w, not -h, so an odd width keeps its full size: 801 runs from -401
// to 400.
void ComputeDoorSingleLayout(DoorSingleLayout& layout, const CRoomItemDoor& door, int32_t width, bool showFrame,
                             bool isExtraWall, StandardThicknesses thicknesses)
{
    const int32_t s = ComputeDoorSwing(door, width, door.m_onSide, showFrame, isExtraWall, thicknesses).jamb;
    const WallAtDoor wall = GetWallAtDoor(door, isExtraWall, thicknesses);
    const int64_t t = wall.thickness;
    const int64_t d = FrameDepth(showFrame, wall.exterior, thicknesses);
    const int64_t w = width;
    const int64_t h = w / 2;
    // Centres the frame band in the wall. With a wall of 200 and a depth of 100 it starts at -150
    // and ends at -50, leaving 50 on either side.
    const int64_t y0 = -((d + t) / 2);
    layout.hinge = P(h, y0);
    layout.closedEnd = P(h - w, y0);
    layout.openEnd = P(h, y0 + w);
    // Reaches past the wall's far face so that the line there is covered too: a wall of 200 is cut
    // to -204, or to -212 for an extra wall.
    layout.cutOut = R(h - w - s, -(t + 4 + ExtraWallMargin(isExtraWall)), h + s, 0);
    if (s > 0) {
        layout.leftJamb = R(h - w - s, y0, h - w, y0 + d);
        layout.rightJamb = R(h, y0, h + s, y0 + d);
    }
    // The step is placed from the top of the right jamb, so the jambs must be set first. With that
    // top at -150 the step runs from -283 to -150.
    const int64_t r = layout.rightJamb.m_top;
    layout.step = R(h - w - s, r - 133, h + s, r);
}

// Uses the middle of the left leaf as origin, matching ComputeDoorDoubleSwing. Leaves of 600 put
// the hinges at -300 and 900, and both closed ends meet at 300.
void ComputeDoorDoubleLayout(DoorDoubleLayout& layout, const CRoomItemDoor& door, int32_t leafWidth, bool showFrame,
                             bool isExtraWall, StandardThicknesses thicknesses)
{
    ComputeDoorDoubleSwing(door, leafWidth, door.m_onSide, showFrame, isExtraWall, thicknesses);
    const WallAtDoor wall = GetWallAtDoor(door, isExtraWall, thicknesses);
    const int64_t t = wall.thickness;
    const int64_t d = FrameDepth(showFrame, wall.exterior, thicknesses);
    layout.frameDepth = C(d);
    const int64_t l = leafWidth;
    const int64_t xl = -(l / 2);
    const int64_t xr = 3 * l / 2;
    const int64_t y0 = -((d + t) / 2);
    // Must follow the same rule as the jamb in SwingFor; otherwise the drawn jambs would not match
    // the space reserved by the fit test.
    const int64_t s = showFrame ? d : d / 4;
    layout.leftHinge = P(xl, y0);
    layout.leftClosedEnd = P(xl + l, y0);
    layout.leftOpenEnd = P(xl, y0 + l);
    layout.rightHinge = P(xr, y0);
    layout.rightClosedEnd = P(xr - l, y0);
    layout.rightOpenEnd = P(xr, y0 + l);
    layout.cutOut = R(xl - s, -(t + 4 + ExtraWallMargin(isExtraWall)), xr + s, 0);
    layout.leftJamb = R(xl - s, y0, xl, y0 + d);
    layout.rightJamb = R(xr, y0, xr + s, y0 + d);
    layout.step = R(xl - s, y0 - 133, xr + s, y0);
}

// Paints from the bottom up: the cut-out hides the wall, then come the mask or the step, the
// swing, the open leaf and last the jambs. Moving the cut-out later would cover the symbol.
void DrawDoorSingleLayout(const DoorSingleLayout& layout, CMetaDraw& list, const ItemDrawTransform& transform,
                          bool exterior, bool mainFloor, bool isOuter, bool hasDoorFrame, bool hasDoorStep)
{
    list.m_AddPen(s_doorKnockOut, 0, 1);
    list.m_SetFill(1, s_doorKnockOut);
    list.m_AddRect(transform, layout.cutOut);
    if (isOuter) {
        // An outward door masks the swing triangle, which lies outside.
        list.m_SetFill(1, s_doorSwingArea);
        list.m_AddPen(s_doorMarkerWhite, 3, 0);
        list.m_AddPolygon(transform, {layout.closedEnd, layout.openEnd, layout.hinge});
        list.m_AddPen(0, 0, 0);
    } else {
        list.m_AddPen(0, 0, 0);
        // The step needs an exterior wall, the main floor and the door's own setting together, and
        // it is left out for outward doors because this branch is not reached.
        if (exterior && mainFloor && hasDoorStep) {
            list.m_SetFill(1, s_doorWhite);
            list.m_AddRect(transform, layout.step);
        }
    }
    list.m_SetFill(1, s_doorSwingArea);
    list.m_AddArc(transform, layout.closedEnd, layout.openEnd, layout.hinge, 1);
    list.m_SetFill(1, s_doorMarkerWhite);
    Line(list, transform, layout.openEnd, layout.hinge);
    if (hasDoorFrame) {
        list.m_SetFill(1, s_doorWhite);
        list.m_AddRect(transform, layout.leftJamb);
        list.m_AddRect(transform, layout.rightJamb);
        list.m_SetFill(1, s_doorMarkerWhite);
    }
}

namespace {

// Sets no pen or fill, so the caller's current ones decide whether the leaves look full or like an
// outline. The arc flags differ because the two leaves swing as mirror images.
void DrawDoubleLeaves(const DoorDoubleLayout& layout, CMetaDraw& list, const ItemDrawTransform& transform)
{
    list.m_AddArc(transform, layout.leftClosedEnd, layout.leftOpenEnd, layout.leftHinge, 0);
    list.m_AddArc(transform, layout.rightClosedEnd, layout.rightOpenEnd, layout.rightHinge, 1);
    Line(list, transform, layout.leftOpenEnd, layout.leftHinge);
    Line(list, transform, layout.rightOpenEnd, layout.rightHinge);
}

} // namespace

// Follows the painting order of the single door, but an outward door masks one triangle for each
// leaf, in the knock-out colour.
void DrawDoorDoubleLayout(const DoorDoubleLayout& layout, CMetaDraw& list, const ItemDrawTransform& transform,
                          bool exterior, bool mainFloor, bool isOuter, bool hasDoorFrame, bool hasDoorStep)
{
    list.m_AddPen(s_doorKnockOut, 0, 0);
    list.m_SetFill(1, s_doorKnockOut);
    list.m_AddRect(transform, layout.cutOut);
    list.m_AddPen(0, 0, 0);
    if (isOuter) {
        list.m_SetFill(1, s_doorKnockOut);
        list.m_AddPen(s_doorKnockOut, 0, 0);
        list.m_AddPolygon(transform, {layout.leftClosedEnd, layout.leftOpenEnd, layout.leftHinge});
        list.m_AddPolygon(transform, {layout.rightClosedEnd, layout.rightOpenEnd, layout.rightHinge});
        list.m_AddPen(0, 0, 0);
    } else {
        if (exterior && mainFloor && hasDoorStep) {
            list.m_SetFill(1, s_doorWhite);
            list.m_AddRect(transform, layout.step);
        }
        list.m_SetFill(0, s_doorWhite);
    }
    list.m_SetFill(1, s_doorSwingArea);
    DrawDoubleLeaves(layout, list, transform);
    if (hasDoorFrame) {
        list.m_SetFill(1, s_doorWhite);
        list.m_AddRect(transform, layout.leftJamb);
        list.m_AddRect(transform, layout.rightJamb);
        list.m_SetFill(1, s_doorMarkerWhite);
    }
}

// The simplified form: just the cut-out and the leaves, with no jambs, step or mask, whatever the
// door's settings are.
void DrawDoorDoubleOutline(const DoorDoubleLayout& layout, CMetaDraw& list, const ItemDrawTransform& transform)
{
    list.m_AddPen(s_doorKnockOut, 0, 0);
    list.m_SetFill(1, s_doorKnockOut);
    list.m_AddRect(transform, layout.cutOut);
    list.m_AddPen(0, 2, 0);
    list.m_SetFill(0, s_doorWhite);
    DrawDoubleLeaves(layout, list, transform);
}

void MetaDrawDoorSingle::Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
                              const DoorDrawArguments& a)
{
    DoorSingleLayout layout;
    ComputeDoorSingleLayout(layout, door, a.width, door.m_hasDoorFrame, a.isExtraWall, a.thicknesses);
    DrawDoorSingleLayout(layout, list, transform, a.exterior, a.mainFloor, door.m_isOuter != 0, door.m_hasDoorFrame,
                         door.m_hasDoorStep);
}

void MetaDrawDoorDouble::Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
                              const DoorDrawArguments& a)
{
    // A door narrower than two leaves of 250 is drawn with two such leaves.
    const int32_t leaf = a.width < 250 ? 250 : a.width / 2;
    // Drawing also changes the door here: its left measure takes the position along the wall, so
    // this call is not free of side effects.
    door.m_measureLeft = door.m_onSide;
    DoorDoubleLayout layout;
    ComputeDoorDoubleLayout(layout, door, leaf, door.m_hasDoorFrame, a.isExtraWall, a.thicknesses);
    if (a.simplified)
        DrawDoorDoubleOutline(layout, list, transform);
    else
        DrawDoorDoubleLayout(layout, list, transform, a.exterior, a.mainFloor, door.m_isOuter != 0,
                             door.m_hasDoorFrame, door.m_hasDoorStep);
}

// Only hides the wall across the width; no frame or leaf is added, and the door itself is not
// read.
void MetaDrawDoorOpening::Draw(CRoomItemDoor&, CMetaDraw& list, const ItemDrawTransform& transform,
                               const DoorDrawArguments& a)
{
    const int64_t w = a.width;
    list.m_AddPen(s_doorKnockOut, 0, 0);
    list.m_SetFill(1, s_doorKnockOut);
    list.m_AddRect(transform, R(-(w / 2), -(int64_t(a.thickness) + 4 + ExtraWallMargin(a.isExtraWall)), w / 2, 0));
}

void MetaDrawDoorFolding::Draw(CRoomItemDoor&, CMetaDraw& list, const ItemDrawTransform& transform,
                               const DoorDrawArguments& a)
{
    const int64_t t = a.thickness;
    const int64_t xl = -(int64_t(a.width) / 2);
    const int64_t xr = a.width / 2;
    const CMRect leftJamb = R(xl, -t, xl + 90, 0);
    const CMRect rightJamb = R(xr - 90, -t, xr, 0);
    // Below a width of 180 the two jambs overlap and the difference turns negative. Its absolute
    // value is then at most 180, which still gives no fold.
    const int64_t span = std::llabs((xr - 90) - (xl + 90));
    const int64_t folds = span / 200;

    list.m_AddPen(s_doorKnockOut, 0, 0);
    list.m_SetFill(1, s_doorKnockOut);
    list.m_AddRect(transform, R(xl + 90, -(t + 4 + ExtraWallMargin(a.isExtraWall)), xr - 90, 0));
    list.m_AddPen(0, 0, 0);
    list.m_SetFill(1, s_doorWhite);
    list.m_AddRect(transform, leftJamb);
    list.m_AddRect(transform, rightJamb);
    // An opening narrower than one fold between the jambs shows no folds.
    if (folds == 0)
        return;
    // Stretches the folds to fill the span exactly. A width of 1000 leaves 820 between the jambs,
    // hence 4 folds of 205. The return above also keeps this division from having a zero divisor.
    const double foldWidth = static_cast<double>(span) / static_cast<double>(folds);
    // A fold rises by half its width, so starting a quarter of the width below the wall's middle
    // centres the zigzag on it. For a wall of 100 and folds of 205 it runs from -101 to 1.
    const int64_t base = -(t / 2) - T(foldWidth * 0.25);
    for (int64_t i = 0; i < folds; ++i) {
        // Both edges come from the index, not from a running sum, so neighbouring folds share an
        // end point and rounding does not build up towards the right jamb.
        const int64_t left = T(static_cast<double>(i) * foldWidth) + xl + 90;
        const int64_t right = T(static_cast<double>(i + 1) * foldWidth) + xl + 90;
        const CMPoint apex = P((left + right) / 2, base + (right - left) / 2);
        Line(list, transform, P(left, base), apex);
        Line(list, transform, apex, P(right, base));
    }
}

void MetaDrawDoorPatio::Draw(CRoomItemDoor&, CMetaDraw& list, const ItemDrawTransform& transform,
                             const DoorDrawArguments& a)
{
    const int64_t t = a.thickness;
    const int64_t xl = -(int64_t(a.width) / 2);
    const int64_t xr = a.width / 2;
    const int64_t xc = (xl + xr) / 2;
    list.m_AddPen(0, 0, 0);
    list.m_SetFill(1, s_doorWhite);
    list.m_AddRect(transform, R(xl, -t, xr, 0));
    Line(list, transform, P(xc, -t), P(xc, 0));
    // The two panes lie on two tracks, set back from opposite faces of the
    // wall by a sixth of its thickness.
    list.m_AddRect(transform, R(xl, -t, xl + 90, 0));
    list.m_AddRect(transform, R(xl + 90, -t, xl + 140, 0));
    // For a width of 2000 and a wall of 240 this pane covers x from -860 to 0 and y from -200 to
    // 0; the right pane covers 0 to 860 and -240 to -40.
    list.m_AddRect(transform, R(xl + 140, -t + t / 6, xc, 0));
    list.m_AddRect(transform, R(xr - 90, -t, xr, 0));
    list.m_AddRect(transform, R(xr - 140, -t, xr - 90, 0));
    list.m_AddRect(transform, R(xc, -t, xr - 140, -(t / 6)));
}

void MetaDrawDoorSliding::Draw(CRoomItemDoor&, CMetaDraw& list, const ItemDrawTransform& transform,
                               const DoorDrawArguments& a)
{
    const int64_t xl = -(int64_t(a.width) / 2);
    const int64_t xr = a.width / 2;
    const int64_t xc = (xl + xr) / 2;
    const int64_t yb = -(int64_t(a.thickness) + 4 + ExtraWallMargin(a.isExtraWall));
    // Half of the cut-out's depth, not of the wall's, so the track shifts slightly with the
    // margin: a wall of 96 gives -50, and -54 as an extra wall.
    const int64_t ym = yb / 2;
    list.m_AddPen(s_doorKnockOut, 0, 0);
    list.m_SetFill(1, s_doorKnockOut);
    list.m_AddRect(transform, R(xl, yb, xr, 0));
    list.m_AddPen(0, 0, 0);
    list.m_SetFill(1, s_doorWhite);
    // The panels lie on either side of the track line and overlap by 100 around the centre, from
    // -50 to 50.
    list.m_AddRect(transform, R(xc - xr, ym - 50, xc + 50, ym));
    list.m_AddRect(transform, R(xc - 50, ym, xr + xc, ym + 50));
}

namespace {

// Picks the layout routine by side and panel count. The panel thickness is a parameter so that the
// same geometry can serve both the visible panels and the thicker click area.
void LayOutSide(LayoutDoorBifold& layout, bool left, uint32_t count, int32_t share, int32_t width, int32_t thickness,
                int32_t panelThickness)
{
    switch (count) {
    case 1:
        left ? layout.m_LayOutLeftOne(share, width, thickness, panelThickness)
             : layout.m_LayOutRightOne(share, width, thickness, panelThickness);
        break;
    case 2:
        left ? layout.m_LayOutLeftTwo(share, width, thickness, panelThickness)
             : layout.m_LayOutRightTwo(share, width, thickness, panelThickness);
        break;
    case 3:
        left ? layout.m_LayOutLeftThree(share, width, thickness, panelThickness)
             : layout.m_LayOutRightThree(share, width, thickness, panelThickness);
        break;
    default:
        // Any other count keeps its share of the width and draws nothing.
        break;
    }
}

} // namespace

void MetaDrawDoorBifold::Draw(CRoomItemDoor& door, CMetaDraw& list, const ItemDrawTransform& transform,
                              const DoorDrawArguments& a)
{
    const int64_t t = a.thickness;
    const int64_t xl = -(int64_t(a.width) / 2);
    const int64_t xr = a.width / 2;
    LayoutDoorBifold layout;
    layout.m_cutOut = R(xl, -(t + 4), xr, 0);
    int64_t panelWidth = a.width;
    if (door.m_hasDoorFrame) {
        // Thin walls get a frame of eight tenths of their thickness, so it stays inside the wall:
        // 100 gives 80, from -90 to -10. From 120 upwards the depth is fixed at 120.
        const int64_t depth = t < 120 ? T(static_cast<double>(t) * 0.8) : 120;
        layout.m_leftFrame = R(xl, -((depth + t) / 2), xl + 80, (depth - t) / 2);
        layout.m_rightFrame = R(xr - 80, -((depth + t) / 2), xr, (depth - t) / 2);
        panelWidth -= 160;
    }
    // The counts come from m_door, while the frame setting is read from the door argument. Without
    // m_door both counts are 0.
    const uint32_t leftCount = m_door ? m_door->m_leftPanels : 0;
    const uint32_t rightCount = m_door ? m_door->m_rightPanels : 0;
    // The counts come from plan files unchecked: their sum is taken in 64
    // bits, and with no panels at all only the cut-out and frames are drawn.
    const int64_t total = int64_t(leftCount) + int64_t(rightCount);
    int32_t leftShare = 0;
    int32_t rightShare = 0;
    if (total > 0) {
        // Splits the width by panel count: 2000 with frames leaves 1840, so 3 left and 1 right
        // panels get 1380 and 460. Division rounds down, so the shares may add up to slightly less
        // than the width. A 32-bit count times a 32-bit width still fits in 64 bits.
        leftShare = C(int64_t(leftCount) * panelWidth / total);
        rightShare = C(int64_t(rightCount) * panelWidth / total);
        LayOutSide(layout, true, leftCount, leftShare, C(panelWidth), C(t), 50);
        LayOutSide(layout, false, rightCount, rightShare, C(panelWidth), C(t), 50);
    }
    layout.m_Draw(list, transform);

    // Thin panels are hard to hit when zoomed out: each side also answers to
    // clicks over a chain as thick as 20 screen pixels.
    if (a.hitLength > 50 && total > 0) {
        const bool sides[2] = {true, false};
        for (bool left : sides) {
            const CMPolygon outline = left ? layout.m_GetLeftOutline() : layout.m_GetRightOutline();
            if (outline.m_IsEmpty())
                continue;
            // A separate layout with the same shares, so the click area follows the drawn panels
            // and the visible layout keeps its thickness of 50. Only its outline is used.
            LayoutDoorBifold hit;
            LayOutSide(hit, left, left ? leftCount : rightCount, left ? leftShare : rightShare, C(panelWidth), C(t),
                       a.hitLength);
            list.m_AddHitPolygon(transform, left ? hit.m_GetLeftOutline() : hit.m_GetRightOutline());
        }
    }
}

// An outward door moves the point by one full t. With h = 200 and t = 100, y is 50 for an inward
// door and 150 for an outward one.
CMPoint MetaDrawGlazingDoorSingle::m_GetGlazing(const CRoomItemDoor& door, int32_t h, int32_t t,
                                                StandardThicknesses thicknesses) const
{
    int64_t y = int64_t(h) / 2 - t / 2;
    if (door.m_isOuter != 0)
        y += t;
    return P(thicknesses.internal / 2, y);
}

CMPoint MetaDrawGlazingDoorDouble::m_GetGlazing(const CRoomItemDoor& door, int32_t h, int32_t t,
                                                StandardThicknesses) const
{
    // The floor of 150 joins the quarter rule without a jump, since a quarter of 600 is also 150.
    const int32_t x = door.m_size > 600 ? door.m_size / 4 : 150;
    return P(x, door.m_isOuter != 0 ? int64_t(h) + t : int64_t(t));
}

CMPoint MetaDrawGlazingDoorPatio::m_GetGlazing(const CRoomItemDoor&, int32_t h, int32_t t, StandardThicknesses) const
{
    return P(0, -(int64_t(t) / 2) - h / 2);
}

CMPoint MetaDrawGlazingDoorOpening::m_GetGlazing(const CRoomItemDoor&, int32_t, int32_t, StandardThicknesses) const
{
    return CMPoint(0, 0);
}

// Starts at a third of h and adds three quarters of t for an outward door: h = 90 and t = 100 give
// 30 or 105.
CMPoint MetaDrawGlazingDoorFoldingSliding::m_GetGlazing(const CRoomItemDoor& door, int32_t h, int32_t t,
                                                        StandardThicknesses) const
{
    int64_t y = h / 3;
    if (door.m_isOuter != 0)
        y += 3 * int64_t(t) / 4;
    return P(0, y);
}

} // namespace Tarvex
