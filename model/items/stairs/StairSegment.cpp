/*
 * Lays out and draws the three kinds of stair segments: straight flights, quarter turns and half
 * landings. Each is the shape spanned by m_along and m_across from m_origin. The layout functions
 * run first and store separate geometry for the stairs' own floor and for the floor reached;
 * DrawStairSegments then paints the stored layouts in three passes, and a segment without a layout
 * draws nothing. Flights and turns read their settings through a weak pointer to the stairs, so
 * they fall back to default values once the stairs are gone.
 */
#include "model/items/stairs/StairSegment.h"

#include <algorithm>
#include <cmath>

#include "core/CRealLine.h"
#include "core/RealGeometry.h"
#include "drawing/Drawing.h"
#include "model/items/stairs/RoomItemStairsNormal.h"

namespace Tarvex {

namespace {

constexpr int kBlack = 0;
constexpr int kWhite = 0xFFFFFF;
constexpr int kGrey = 0xC0C0C0;

// How much wider the bottom step is on a widened side.
constexpr double kBottomStepExtra = 66.66666666666667;
// Half the side of a newel post, and the handrail's half width.
constexpr double kNewelHalf = 33.333333333333336;
constexpr double kRailHalf = 25.0;

// What the segments read of their stairs; the defaults of new stairs when
// the stairs are gone.
struct StairsValues {
    // 0 puts the bottom step at the start of the first flight, any other value at the end of a
    // flight that is the whole stairs.
    int32_t subType = 0;
    // 2 leaves the bottom step at its normal width, 1 widens it on both sides, and any other value
    // only on the across side.
    int32_t firstStep = 0;
    // 0 leaves out newel posts and handrail, and with them the direction arrow.
    int32_t innerRail = 1;
    // 0 hides the winder lines of a quarter turn, except on a broken one.
    int32_t angledTurn = 1;
    // Any value but 0 adds the arrow, on the own floor, to a flight that comes first.
    int32_t special = 0;
};

StairsValues ReadStairs(const std::weak_ptr<RoomItemStairsNormal>& weak)
{
    StairsValues values;
    if (auto stairs = weak.lock()) {
        values.subType = stairs->m_subType;
        values.firstStep = stairs->m_firstStep;
        values.innerRail = stairs->m_innerRail;
        values.angledTurn = stairs->m_angledTurn;
        values.special = stairs->m_special;
    }
    return values;
}

// One device pixel in plan units.
float PixelWidth(const Drawing& drawing)
{
    const double scale = static_cast<double>(drawing.m_mapping.m_scale);
    // Written so that a NaN scale also falls back to 1, like zero and negative ones. A scale of
    // 50000 gives 2 units per pixel.
    if (!(scale > 0.0))
        return 1.0f;
    return static_cast<float>(100000.0 / scale);
}

void Fill(Drawing& drawing, const std::vector<CRealPoint>& points, int colour)
{
    drawing.m_FillPolygonSkia(points, colour, 1, 1.0f);
}

void Outline(Drawing& drawing, const std::vector<CRealPoint>& points, int colour, float width)
{
    drawing.m_DrawPolygonSkia(points, colour, DashSolid, width, 1.0f);
}

void Line(Drawing& drawing, const CRealPoint& from, const CRealPoint& to, int colour, float width)
{
    drawing.m_DrawLine(from, to, colour, 1.0f, DashSolid, width);
}

void Lines(Drawing& drawing, const std::vector<StairLine>& lines, int colour, float width)
{
    for (const StairLine& line : lines)
        Line(drawing, line.point, line.point + line.vector, colour, width);
}

bool IsInside(const StairSegment& segment, const CRealPoint& point)
{
    return IsPointInRealPolygon(segment.m_GetOutline(), point);
}

} // namespace

// A run of 999.6 rounds to 1000 and gives 5 steps, 999 gives 4, 150 gives 1 and 5000 is held at
// 15. The result is at least 1, so m_BuildLayout can divide by it.
int32_t StairFlightStepCount(double run)
{
    // Whole units first (halves away from zero), then whole steps of 200.
    const double steps = std::floor(std::round(run) / 200.0);
    if (!(steps >= 1.0))
        return 1;
    if (steps > 15.0)
        return 15;
    return static_cast<int32_t>(steps);
}

// ---- StairSegment -------------------------------------------------------------

StairSegment::StairSegment(const std::weak_ptr<RoomItemStairsNormal>& stairs) : m_stairs(stairs) { }

StairSegment::~StairSegment() = default;

CRealPoint StairSegment::m_GetBreakHandlePoint(bool) const { return CRealPoint(); }

double StairSegment::m_GetDistanceAt(const CRealPoint&) const { return -1.0; }

std::vector<StairDebugPoint> StairSegment::m_GetDebugPoints() const
{
    if (!(m_across.m_Length() > 0.0))
        return {};
    return {{m_origin, 0x0000FF}, {m_origin + m_across, 0x008000}, {m_origin + m_along, 0xFF0000}};
}

int32_t StairSegment::m_GetMinStepsForBreak(const StairSegmentList&) const { return 1; }

StairLine StairSegment::m_GetEndLine() const { return {m_origin + m_along, m_across}; }

CRealPoint StairSegment::m_GetRunVector(double length) const { return ScaledRealVector(m_along, length); }

void StairSegment::m_CreateOwnFloorLayout(const StairSegmentList&, double, int32_t) { }

void StairSegment::m_CreateOtherFloorLayout(const StairSegmentList&, double, int32_t) { }

// The corner order, from m_origin along the run, across and back, is also the one used for each
// tread in m_BuildLayout.
std::vector<CRealPoint> StairSegment::m_GetOutline() const
{
    return {m_origin, m_origin + m_along, m_origin + m_along + m_across, m_origin + m_across};
}

// ---- flight -------------------------------------------------------------------

bool StairSegmentStraight::m_StartsWithBottomStep(const StairSegmentList& segments) const
{
    return !segments.empty() && segments.front().get() == this && ReadStairs(m_stairs).subType == 0;
}

bool StairSegmentStraight::m_EndsWithBottomStep(const StairSegmentList& segments) const
{
    // With a subtype other than 0 only stairs of a single flight get a bottom step; with two or
    // more segments neither test holds.
    return segments.size() == 1 && segments.back().get() == this && ReadStairs(m_stairs).subType != 0;
}

CRealPoint StairSegmentStraight::m_GetBreakHandlePoint(bool otherFloor) const
{
    const auto& layout = otherFloor ? m_otherFloorLayout : m_ownFloorLayout;
    return layout ? layout->m_breakHandle : CRealPoint();
}

double StairSegmentStraight::m_GetDistanceAt(const CRealPoint& point) const
{
    if (!IsInside(*this, point))
        return -1.0;
    // The distance from the starting edge at right angles to it, the same scale on which
    // m_BuildLayout takes its break distance.
    return CRealLine(m_origin, m_across).m_OffsetFromLine(point).m_Length();
}

int32_t StairSegmentStraight::m_GetMinStepsForBreak(const StairSegmentList& segments) const
{
    // The bottom step takes one step for itself, so a break needs a second one.
    return m_StartsWithBottomStep(segments) || m_EndsWithBottomStep(segments) ? 2 : 1;
}

std::vector<StairLine> StairSegmentStraight::m_GetEdgeLines(const StairSegmentList& segments) const
{
    std::vector<StairLine> lines{{m_origin, m_along}};
    if (!segments.empty() && segments.back().get() == this)
        lines.push_back({m_origin + m_along, m_across});
    return lines;
}

int32_t StairSegmentStraight::m_GetStepCount() const { return StairFlightStepCount(m_along.m_Length()); }

void StairSegmentStraight::m_CreateOwnFloorLayout(const StairSegmentList& segments, double breakDistance,
                                                  int32_t kind)
{
    m_ownFloorLayout = m_BuildLayout(segments, breakDistance, kind, false);
}

void StairSegmentStraight::m_CreateOtherFloorLayout(const StairSegmentList& segments, double breakDistance,
                                                    int32_t kind)
{
    m_otherFloorLayout = m_BuildLayout(segments, breakDistance, kind, true);
}

std::shared_ptr<StairSegmentStraightLayout>
StairSegmentStraight::m_BuildLayout(const StairSegmentList& segments, double x, int32_t kind, bool otherFloor) const
{
    auto layout = std::make_shared<StairSegmentStraightLayout>();
    layout->m_kind = kind;
    const StairsValues stairs = ReadStairs(m_stairs);
    const double run = m_along.m_Length();
    const int32_t n = m_GetStepCount();
    // The steps share the run evenly, so they need not be exactly 200: a run of 1100 has 5 steps
    // of 220, one of 4500 has 15 of 300.
    const double going = run / n;
    const CRealPoint step = ScaledRealVector(m_along, going);
    const CRealPoint acrossUnit = ScaledRealVector(m_across, 1.0);
    const CRealPoint alongUnit = ScaledRealVector(m_along, 1.0);
    const bool startsBottom = m_StartsWithBottomStep(segments);
    const bool endsBottom = m_EndsWithBottomStep(segments);
    const int32_t minSteps = m_GetMinStepsForBreak(segments);

    // Treads, the bottom step widened as firstStep asks.
    std::vector<std::vector<CRealPoint>> treads;
    treads.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // Corners 0 and 1 lie on the m_origin side, 2 and 3 on the across side, with 0 and 3 at
        // the tread's start. The widening and the break below pick corners by these numbers.
        CRealPoint p0 = m_origin + step * i;
        CRealPoint p1 = p0 + step;
        treads.push_back({p0, p1, p1 + m_across, p0 + m_across});
    }
    const int32_t bottom = startsBottom ? 0 : endsBottom ? n - 1 : -1;
    if (bottom >= 0 && stairs.firstStep != 2) {
        auto& tread = treads[static_cast<size_t>(bottom)];
        // A widened step reaches past m_GetOutline, so m_GetDistanceAt still returns -1 on the
        // extra part.
        const CRealPoint extra = ScaledRealVector(m_across, kBottomStepExtra);
        tread[2] += extra;
        tread[3] += extra;
        if (stairs.firstStep == 1) {
            tread[0] -= extra;
            tread[1] -= extra;
        }
    }

    // The broken part: the treads the break diagonal crosses.
    const bool broken = x > -1.0 && x < run && n >= minSteps;
    double treadStart = -1.0;
    if (broken) {
        // x lies in (-1, run): the step holding it is 0 .. n-1.
        const double at = std::trunc(n * x / run);
        // Step k holds the break, and the broken part normally takes in a neighbour on each side.
        // With a run of 2000, 10 steps and x = 1000, k is 5, first is 4 and last is 6: treads 0 to
        // 3 go before the break and 7 to 9 after it. An x between -1 and 0 counts as step 0.
        const int32_t k = at > 0.0 ? std::min(static_cast<int32_t>(std::min(at, 15.0)), n - 1) : 0;
        const int32_t last = std::min(k + 1, n - 1);
        int32_t first;
        if (startsBottom && k < 2) {
            // Keeps the bottom step whole. minSteps is 2 here, so there is a second tread to
            // break.
            first = 1;
        } else {
            // With a bottom step at the end the broken part starts no later than n - 3; for 2
            // steps that is -1, which the final max lifts to 0.
            first = std::min(k - 1, n - minSteps);
            if (endsBottom)
                first = std::min(first, n - minSteps - 1);
            first = std::max(first, 0);
        }
        for (int32_t i = 0; i < first; ++i)
            layout->m_treadsBefore.push_back(treads[static_cast<size_t>(i)]);
        for (int32_t i = last + 1; i < n; ++i)
            layout->m_treadsAfter.push_back(treads[static_cast<size_t>(i)]);

        const auto& firstTread = treads[static_cast<size_t>(first)];
        const auto& lastTread = treads[static_cast<size_t>(last)];
        // The break runs from the across side at the start of the first broken tread to the
        // m_origin side at the end of the last one.
        const CRealPoint start = firstTread[3];
        const CRealPoint end = lastTread[1];
        const CRealPoint c = (start + end) * 0.5;
        // The jog in the middle is offset by a twelfth of the width and a quarter of a step, so
        // 860 and 200 give about 72 and 50.
        const CRealPoint o = ScaledRealVector(m_across, m_across.m_Length() / 12.0);
        const CRealPoint q = ScaledRealVector(m_along, going / 4.0);
        layout->m_breakHandle = c;
        layout->m_firstBreakPart = {start, firstTread[0], end, c - o + q, c - o - q, c + o + q, c + o - q};
        // Uses the same four jog points in the same order as the first part, so the two outlines
        // meet along the break without a gap.
        layout->m_secondBreakPart = {end, c - o + q, c - o - q, c + o + q, c + o - q, start, lastTread[2]};

        // The tread edges inside the broken part, cut by the diagonal.
        const CRealLine diagonal(start, end - start);
        const double diagonalLength = diagonal.m_Length();
        // The broken part spans at most three treads, so only the end edges of its first two can
        // lie inside it. The end edge of a third already belongs to the outline.
        for (int32_t j : {first, std::min(first + 1, n - 1)}) {
            const auto& tread = treads[static_cast<size_t>(j)];
            CRealPoint crossing;
            if (!CRealLine(tread[1], tread[2] - tread[1]).m_Intersect(diagonal, crossing))
                continue;
            const double along = diagonal.m_DistanceAlong(crossing);
            if (along < 0.0 || along > diagonalLength)
                continue;
            layout->m_firstNosingParts.push_back({tread[1], crossing - tread[1]});
            layout->m_secondNosingParts.push_back({tread[2], crossing - tread[2]});
        }
        // On the own floor the handrail ends here, before the broken part; on the floor reached it
        // runs back to this point from the far end.
        treadStart = first * going;
    } else {
        // An unbroken flight keeps all its treads in m_treadsBefore; the empty m_firstBreakPart is
        // how the drawing recognises it.
        layout->m_treadsBefore = std::move(treads);
    }

    // Handrail and newel post along the across side.
    if (stairs.innerRail != 0) {
        const CRealPoint a25 = ScaledRealVector(m_across, kRailHalf);
        const CRealPoint a33 = ScaledRealVector(m_across, kNewelHalf);
        const CRealPoint s33 = ScaledRealVector(m_along, kNewelHalf);
        CRealPoint newel;
        if (!otherFloor) {
            // d and e are the rail's two ends measured from m_origin. An unbroken run of 2000 with
            // steps of 200 and a bottom step at the start puts the newel at 200 and the rail's end
            // at 1975.
            const double d = startsBottom ? going : 0.0;
            newel = m_origin + m_across + alongUnit * d;
            const double e = broken ? treadStart : endsBottom ? run - going : run - kRailHalf;
            layout->m_rail = {newel - a25 + s33, newel - a25 + alongUnit * (e - d), newel + a25 + alongUnit * (e - d),
                              newel + a25 - s33};
        } else {
            // On the floor reached the newel stands at the far end and the rail runs backwards,
            // which is why b - p is negative: with an unbroken run of 2000 it is 25 - 2000 =
            // -1975.
            const double p = endsBottom ? run - going : run;
            newel = m_origin + m_across + alongUnit * p;
            const double b = broken ? treadStart : kRailHalf;
            layout->m_rail = {newel - a25 + s33, newel - a25 + alongUnit * (b - p), newel + a25 + alongUnit * (b - p),
                              newel + a25 - s33};
        }
        layout->m_newel = {newel - a33 - s33, newel + a33 - s33, newel + a33 + s33, newel - a33 + s33};

        // The direction arrow on the first tread of the stairs.
        if (!otherFloor && stairs.special != 0 && !segments.empty() && segments.front().get() == this) {
            // From the middle of the first tread come a shaft 80 wide and 240 long, then a head
            // 240 wide with its tip 400 on. With steps of 200 the tip lies 500 from the start of
            // the run.
            const CRealPoint c = m_origin + m_across * 0.5 + step * 0.5;
            const CRealPoint a = acrossUnit;
            const CRealPoint s = alongUnit;
            layout->m_arrow = {c - a * 40.0,
                               c - a * 40.0 + s * 240.0,
                               c - a * 120.0 + s * 240.0,
                               c + s * 400.0,
                               c + a * 120.0 + s * 240.0,
                               c + a * 40.0 + s * 240.0,
                               c + a * 40.0};
        }
    }
    return layout;
}

namespace {

// Pass 0 paints the treads and break parts, pass 1 the rail, pass 2 the newel and the arrow. A
// hidden layout gets grey outlines without a white fill, so what was drawn beneath it stays
// visible.
void DrawFlightLayout(Drawing& drawing, const StairSegmentStraightLayout* layout, int pass, bool showHidden,
                      bool otherFloor)
{
    if (!layout)
        return;
    const bool hidden = layout->m_kind == StairLayoutHidden;
    if (hidden && !showHidden)
        return;
    const float pixel = PixelWidth(drawing);
    if (pass == 0) {
        const bool hasBreak = !layout->m_firstBreakPart.empty();
        auto drawTreads = [&](const std::vector<std::vector<CRealPoint>>& treads, float width) {
            for (const auto& tread : treads) {
                if (!hidden)
                    Fill(drawing, tread, kWhite);
                Outline(drawing, tread, hidden ? kGrey : kBlack, width);
            }
        };
        auto outlineGrey = [&](const std::vector<std::vector<CRealPoint>>& treads) {
            for (const auto& tread : treads)
                Outline(drawing, tread, kGrey, pixel);
        };
        const int partColour = hidden ? kGrey : kBlack;
        if (!hasBreak) {
            drawTreads(layout->m_treadsBefore, 1.0f);
            drawTreads(layout->m_treadsAfter, 1.0f);
        } else if (!otherFloor) {
            drawTreads(layout->m_treadsBefore, pixel);
            // The part that does not belong to this floor goes down first in grey, so the white
            // fill and black outline of the other part end up on top of it.
            if (showHidden) {
                Outline(drawing, layout->m_secondBreakPart, kGrey, pixel);
                Lines(drawing, layout->m_secondNosingParts, kGrey, pixel);
            }
            if (!hidden)
                Fill(drawing, layout->m_firstBreakPart, kWhite);
            Lines(drawing, layout->m_firstNosingParts, partColour, pixel);
            Outline(drawing, layout->m_firstBreakPart, partColour, pixel);
            if (showHidden)
                outlineGrey(layout->m_treadsAfter);
        } else {
            if (showHidden) {
                outlineGrey(layout->m_treadsBefore);
                Outline(drawing, layout->m_firstBreakPart, kGrey, pixel);
                Lines(drawing, layout->m_firstNosingParts, kGrey, pixel);
            }
            if (!hidden)
                Fill(drawing, layout->m_secondBreakPart, kWhite);
            Lines(drawing, layout->m_secondNosingParts, partColour, pixel);
            Outline(drawing, layout->m_secondBreakPart, partColour, pixel);
            drawTreads(layout->m_treadsAfter, pixel);
        }
        return;
    }
    if (!hidden && !layout->m_rail.empty()) {
        if (pass == 1) {
            Fill(drawing, layout->m_rail, kWhite);
            Outline(drawing, layout->m_rail, kBlack, pixel);
        } else if (pass == 2) {
            Fill(drawing, layout->m_newel, kWhite);
            Outline(drawing, layout->m_newel, kBlack, pixel);
        }
    }
    // Unlike the rail and the newel, the arrow is also drawn for a hidden layout when showHidden
    // is set.
    if (pass == 2 && !layout->m_arrow.empty())
        Fill(drawing, layout->m_arrow, kBlack);
}

} // namespace

void StairSegmentStraight::m_DrawOwnFloorLayout(Drawing& drawing, int pass, bool showHidden) const
{
    DrawFlightLayout(drawing, m_ownFloorLayout.get(), pass, showHidden, false);
}

void StairSegmentStraight::m_DrawOtherFloorLayout(Drawing& drawing, int pass, bool showHidden) const
{
    DrawFlightLayout(drawing, m_otherFloorLayout.get(), pass, showHidden, true);
}

std::shared_ptr<StairSegmentStraight> MakeStraightSegment(const std::weak_ptr<RoomItemStairsNormal>& stairs)
{
    auto segment = std::make_shared<StairSegmentStraight>(stairs);
    // Until m_CreateOtherFloorLayout replaces it, this empty hidden layout stands for the floor
    // reached and paints nothing, since it holds no treads or outlines. No own-floor layout is set
    // here.
    segment->m_otherFloorLayout = std::make_shared<StairSegmentStraightLayout>();
    segment->m_otherFloorLayout->m_kind = StairLayoutHidden;
    return segment;
}

// ---- quarter turn -------------------------------------------------------------

CRealPoint StairSegmentSingleTurn::m_GetBreakHandlePoint(bool otherFloor) const
{
    const auto& layout = otherFloor ? m_otherFloorLayout : m_ownFloorLayout;
    return layout ? layout->m_breakHandle : CRealPoint();
}

double StairSegmentSingleTurn::m_GetDistanceAt(const CRealPoint& point) const
{
    if (!IsInside(*this, point))
        return -1.0;
    // The same value for every point inside, so it makes no difference where in the turn the point
    // lies: with a width of 860 it is 430.
    return m_across.m_Length() / 2.0;
}

std::vector<StairLine> StairSegmentSingleTurn::m_GetEdgeLines(const StairSegmentList&) const
{
    return {{m_origin + m_along, m_across}};
}

// A turn is entered along m_along and left along m_across, so the end line is the edge on the
// across side, running from the far corner back to the inner one.
StairLine StairSegmentSingleTurn::m_GetEndLine() const { return {m_origin + m_along + m_across, -m_along}; }

CRealPoint StairSegmentSingleTurn::m_GetRunVector(double length) const { return ScaledRealVector(m_across, length); }

void StairSegmentSingleTurn::m_CreateOwnFloorLayout(const StairSegmentList&, double breakDistance, int32_t kind)
{
    m_ownFloorLayout = m_BuildLayout(breakDistance, kind);
}

void StairSegmentSingleTurn::m_CreateOtherFloorLayout(const StairSegmentList&, double breakDistance, int32_t kind)
{
    m_otherFloorLayout = m_BuildLayout(breakDistance, kind);
}

std::shared_ptr<StairSegmentSingleTurnLayout> StairSegmentSingleTurn::m_BuildLayout(double x, int32_t kind) const
{
    auto layout = std::make_shared<StairSegmentSingleTurnLayout>();
    layout->m_kind = kind;
    const CRealPoint inner = m_origin + m_across;
    const CRealPoint outer = m_origin + m_along;
    layout->m_outline = m_GetOutline();
    // Two lines from the inner corner split the square into three winders.
    layout->m_firstWinderLine = {inner, m_origin + m_along * 0.5 - inner};
    layout->m_secondWinderLine = {inner, outer + m_across * 0.5 - inner};
    // Only whether there is a break counts; its distance is not used, since the break of a turn
    // has one fixed place.
    if (x > -1.0) {
        // The break runs along the diagonal from the inner to the outer
        // corner, with a jog across its middle.
        const CRealPoint alongUnit = ScaledRealVector(m_along, 1.0);
        const CRealPoint diagonal = m_along - m_across;
        const double half = diagonal.m_Length() / 2.0;
        // This is 50 times the root of two, so in a square turn k1 and k2 lie 100 apart in both
        // directions. For a width of 860 half is about 608, which puts k2 about 537 and k1 about
        // 679 from the inner corner.
        const double jog = 70.71067811865476;
        const CRealPoint k1 = inner + ScaledRealVector(diagonal, half + jog);
        const CRealPoint k1b = k1 - alongUnit * 100.0;
        const CRealPoint k2 = inner + ScaledRealVector(diagonal, half - jog);
        const CRealPoint k2b = k2 + alongUnit * 100.0;
        layout->m_breakHandle = inner + diagonal * 0.5;
        layout->m_firstHalf = {m_origin, outer, k1, k1b, k2b, k2, inner};
        layout->m_secondHalf = {outer, outer + m_across, inner, k2, k2b, k1b, k1};
    }
    if (kind != StairLayoutHidden && ReadStairs(m_stairs).innerRail != 0) {
        const CRealPoint a33 = ScaledRealVector(m_across, kNewelHalf);
        const CRealPoint s33 = ScaledRealVector(m_along, kNewelHalf);
        layout->m_newel = {inner - a33 - s33, inner + a33 - s33, inner + a33 + s33, inner - a33 + s33};
    }
    return layout;
}

void StairSegmentSingleTurn::m_DrawLayout(Drawing& drawing, const StairSegmentSingleTurnLayout* layout, int pass,
                                          bool showHidden, bool otherFloor) const
{
    if (!layout)
        return;
    if (layout->m_kind == StairLayoutHidden && !showHidden)
        return;
    const float pixel = PixelWidth(drawing);
    if (pass == 2) {
        if (!layout->m_newel.empty()) {
            Fill(drawing, layout->m_newel, kWhite);
            Outline(drawing, layout->m_newel, kBlack, pixel);
        }
        return;
    }
    if (pass != 0)
        return;
    const bool winders = ReadStairs(m_stairs).angledTurn != 0;
    const StairLine& firstLine = layout->m_firstWinderLine;
    const StairLine& secondLine = layout->m_secondWinderLine;
    auto winder = [&](const StairLine& line, int colour) {
        Line(drawing, line.point, line.point + line.vector, colour, pixel);
    };
    const CRealPoint outer = m_origin + m_along;
    const CRealPoint far = outer + m_across;
    const CRealPoint inner = m_origin + m_across;
    switch (layout->m_kind) {
    case StairLayoutVisible:
        Fill(drawing, layout->m_outline, kWhite);
        Outline(drawing, layout->m_outline, kBlack, pixel);
        if (winders) {
            winder(firstLine, kBlack);
            winder(secondLine, kBlack);
        }
        break;
    case StairLayoutHidden:
        Outline(drawing, layout->m_outline, kGrey, pixel);
        if (winders) {
            winder(firstLine, kGrey);
            winder(secondLine, kGrey);
        }
        break;
    default:
        // A broken turn always shows its winder lines: the break runs
        // between them.
        if (!otherFloor) {
            Fill(drawing, layout->m_firstHalf, kWhite);
            winder(firstLine, kBlack);
            Outline(drawing, layout->m_firstHalf, kBlack, pixel);
            // Grey lines complete the half beyond the break: its winder line and its two outer
            // edges.
            if (showHidden) {
                winder(secondLine, kGrey);
                Line(drawing, outer, far, kGrey, pixel);
                Line(drawing, far, inner, kGrey, pixel);
            }
        } else {
            if (showHidden) {
                winder(firstLine, kGrey);
                Line(drawing, m_origin, outer, kGrey, pixel);
            }
            Fill(drawing, layout->m_secondHalf, kWhite);
            winder(secondLine, kBlack);
            Outline(drawing, layout->m_secondHalf, kBlack, pixel);
        }
        break;
    }
}

void StairSegmentSingleTurn::m_DrawOwnFloorLayout(Drawing& drawing, int pass, bool showHidden) const
{
    m_DrawLayout(drawing, m_ownFloorLayout.get(), pass, showHidden, false);
}

void StairSegmentSingleTurn::m_DrawOtherFloorLayout(Drawing& drawing, int pass, bool showHidden) const
{
    m_DrawLayout(drawing, m_otherFloorLayout.get(), pass, showHidden, true);
}

// ---- half landing -------------------------------------------------------------

CRealPoint StairSegmentDoubleTurn::m_GetBreakHandlePoint(bool otherFloor) const
{
    const auto& layout = otherFloor ? m_otherFloorLayout : m_ownFloorLayout;
    return layout ? layout->m_centre : CRealPoint();
}

double StairSegmentDoubleTurn::m_GetDistanceAt(const CRealPoint& point) const
{
    if (!IsInside(*this, point))
        return -1.0;
    return m_across.m_Length() / 2.0;
}

std::vector<StairLine> StairSegmentDoubleTurn::m_GetEdgeLines(const StairSegmentList&) const
{
    return {{m_origin + m_along, m_across}};
}

namespace {

std::shared_ptr<StairSegmentDoubleTurnLayout> BuildLandingLayout(const StairSegment& segment, int32_t kind)
{
    auto layout = std::make_shared<StairSegmentDoubleTurnLayout>();
    layout->m_kind = kind;
    layout->m_outline = segment.m_GetOutline();
    // Half the across length is used in both directions, so the handle's depth along the run
    // follows from the width and not from the length of m_along.
    const double half = segment.m_across.m_Length() / 2.0;
    layout->m_centre = segment.m_origin + ScaledRealVector(segment.m_across, 1.0) * half
        + ScaledRealVector(segment.m_along, 1.0) * half;
    return layout;
}

void DrawLandingLayout(Drawing& drawing, const StairSegmentDoubleTurnLayout* layout, bool showHidden)
{
    if (!layout)
        return;
    if (layout->m_kind == StairLayoutHidden && !showHidden)
        return;
    const float pixel = PixelWidth(drawing);
    // Any kind other than visible is drawn as a bare grey outline, a broken landing included; with
    // showHidden off a hidden one has already returned above.
    if (layout->m_kind == StairLayoutVisible) {
        Fill(drawing, layout->m_outline, kWhite);
        Outline(drawing, layout->m_outline, kBlack, pixel);
    } else {
        Outline(drawing, layout->m_outline, kGrey, pixel);
    }
}

} // namespace

void StairSegmentDoubleTurn::m_CreateOwnFloorLayout(const StairSegmentList&, double, int32_t kind)
{
    m_ownFloorLayout = BuildLandingLayout(*this, kind);
}

void StairSegmentDoubleTurn::m_CreateOtherFloorLayout(const StairSegmentList&, double, int32_t kind)
{
    m_otherFloorLayout = BuildLandingLayout(*this, kind);
}

void StairSegmentDoubleTurn::m_DrawOwnFloorLayout(Drawing& drawing, int, bool showHidden) const
{
    DrawLandingLayout(drawing, m_ownFloorLayout.get(), showHidden);
}

void StairSegmentDoubleTurn::m_DrawOtherFloorLayout(Drawing& drawing, int, bool showHidden) const
{
    DrawLandingLayout(drawing, m_otherFloorLayout.get(), showHidden);
}

// ---- drawing the stairs -------------------------------------------------------

void DrawStairSegments(Drawing& drawing, const RoomItemStairsNormal& stairs, bool ownFloor)
{
    // The pass is the outer loop so that the treads of all flights are down before the first rail,
    // and the rails before the first newel. Done segment by segment, the white treads of one
    // flight could cover the post of the flight before it.
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& segment : stairs.m_segments) {
            if (!segment)
                continue;
            if (ownFloor)
                segment->m_DrawOwnFloorLayout(drawing, pass, true);
            else
                segment->m_DrawOtherFloorLayout(drawing, pass, true);
        }
    }
}

} // namespace Tarvex
