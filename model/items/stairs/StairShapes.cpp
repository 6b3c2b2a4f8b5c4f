/*
 * Turns the control vectors of normal stairs into a list of segments placed end to end, then picks
 * where the break line falls for each of the two floors and has the segments build their layouts.
 * The geometry step only places the parallelograms and pairs mirrored parts through m_parent.
 * Indices are numbered afterwards, before the layouts, because the layout pass matches segments to
 * the break by index. List order is walking order with a mirrored part straight after its partner,
 * and both the break search and the layout pass depend on that.
 */
#include "model/items/stairs/StairShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/RealGeometry.h"
#include "model/items/stairs/RoomItemStairsNormal.h"

namespace Tarvex {

namespace {

// The segment holds only a weak reference to the stairs, so it does not keep them alive. Index,
// parent and layouts are left for the callers to fill in.
template <class Segment>
std::shared_ptr<Segment> MakeSegment(const std::weak_ptr<RoomItemStairsNormal>& link, const CRealPoint& origin,
                                     const CRealPoint& across, const CRealPoint& along)
{
    auto segment = std::make_shared<Segment>(link);
    segment->m_origin = origin;
    segment->m_across = across;
    segment->m_along = along;
    return segment;
}

// Appends the segment and returns its index.
int32_t Append(StairSegmentList& list, std::shared_ptr<StairSegment> segment)
{
    list.push_back(std::move(segment));
    return static_cast<int32_t>(list.size() - 1);
}

// The length of c2 cut to whole units, and the third part's run from it.
double WholeLength(const CRealPoint& vector) { return std::trunc(vector.m_Length()); }

// The result is a run, not a flag: 1500 with a width of 900 gives 600, while a remainder under one
// unit gives 0. The callers still append a segment in that case.
double ThirdRun(double wholeLength, double width) { return wholeLength - width < 1.0 ? 0.0 : wholeLength - width; }

// The T-shaped rule, after the first flight: a half landing, two arms and,
// with a third control vector, two quarter turns and two returns.
int32_t BuildTShape(StairSegmentList& list, const std::weak_ptr<RoomItemStairsNormal>& link, const CRealPoint& anchor,
                    const CRealPoint& t, const CRealPoint& u, double g, double w, size_t n, const CRealPoint& c2)
{
    // The landing has the stair width in both directions. Its along vector is taken from u, so u
    // must have a length here even when there is no first flight.
    auto landing = MakeSegment<StairSegmentDoubleTurn>(link, anchor + u, t, ScaledRealVector(u, w));
    const CRealPoint landingEnd = landing->m_origin + landing->m_along;
    const CRealPoint landingAlong = landing->m_along;
    Append(list, landing);
    if (!(g > w))
        return 3;

    // A quarter turn at the end of an arm takes one more width out of g. With g = 3000 and w = 900
    // the arms run 2100 with two control vectors and 1200 with three; between w and 2w the latter
    // is held to 0.
    const double armRun = n == 2 ? std::max(g - w, 0.0) : std::max(g - 2 * w, 0.0);
    const CRealPoint armAlong = ScaledRealVector(t, armRun);
    auto arm1 = MakeSegment<StairSegmentStraight>(link, landingEnd + t, -landingAlong, armAlong);
    auto arm2 = MakeSegment<StairSegmentStraight>(link, landingEnd, -landingAlong, -armAlong);
    const int32_t arm1Index = Append(list, arm1);
    // Only the second of a pair gets a parent, and the parent is a list index. The partner has to
    // be appended first, because its index shifts by one when a first flight exists.
    arm2->m_parent = arm1Index;
    Append(list, arm2);
    if (n == 2)
        return 3;

    const CRealPoint back = -ScaledRealVector(u, w);
    auto turn1 = MakeSegment<StairSegmentSingleTurn>(link, arm1->m_origin + arm1->m_along, back, t);
    auto turn2 = MakeSegment<StairSegmentSingleTurn>(link, arm2->m_origin + arm2->m_along, back, -t);
    const int32_t turn1Index = Append(list, turn1);
    turn2->m_parent = turn1Index;
    Append(list, turn2);

    const double whole = WholeLength(c2);
    if (!(w < whole))
        return 3;
    // Only the length of c2 counts; the returns run opposite to u, whatever direction c2 has.
    const CRealPoint returnAlong = -ScaledRealVector(u, ThirdRun(whole, w));
    auto return1 = MakeSegment<StairSegmentStraight>(link, turn1->m_origin + turn1->m_along + turn1->m_across, -t,
                                                     returnAlong);
    auto return2 = MakeSegment<StairSegmentStraight>(link, turn2->m_origin + turn2->m_along + turn2->m_across, t,
                                                     returnAlong);
    const int32_t return1Index = Append(list, return1);
    return2->m_parent = return1Index;
    Append(list, return2);
    return 4;
}

} // namespace

StairShape BuildStairSegmentGeometry(const RoomItemStairsNormal& stairs,
                                     const std::weak_ptr<RoomItemStairsNormal>& link)
{
    StairShape result;
    StairSegmentList& list = result.segments;
    const size_t n = stairs.m_controls.size();
    if (n == 0)
        return result;

    const CRealPoint anchor(stairs.m_absAnchor.m_x, stairs.m_absAnchor.m_y);
    const double w = stairs.m_GetStairWidth();
    CRealPoint c[3];
    // At most three vectors are read. They are turned by the rotation of the stairs, while the
    // anchor is used as it stands.
    for (size_t i = 0; i < 3 && i < n; ++i) {
        c[i] = CRealPoint(stairs.m_controls[i].m_x, stairs.m_controls[i].m_y);
        RotateRealVector(c[i], stairs.m_rotate);
    }

    if (n == 1) {
        // Without a second vector the width is laid along c[0] turned by a quarter: (3000, 0) with
        // w = 900 gives an across vector of (0, 900).
        Append(list,
               MakeSegment<StairSegmentStraight>(link, anchor, ScaledRealVector(CRealPoint(-c[0].m_y, c[0].m_x), w),
                                                 c[0]));
        return result;
    }
    const double g = c[1].m_Length();
    // This test comes before the T-shape test, so such stairs stay a single flight whatever that
    // flag or a third vector says.
    if (g > 9.0 && g < 11.0) {
        // The second vector only says on which side the width lies.
        Append(list, MakeSegment<StairSegmentStraight>(link, anchor, ScaledRealVector(c[1], w), c[0]));
        return result;
    }

    const CRealPoint t = ScaledRealVector(c[1], w);
    // c[0] reaches to the far side of the turn or landing, so the flight gets what is left after
    // one width: 3000 with w = 900 leaves 2100. At or below the width there is no first flight and
    // the turn starts at the anchor.
    CRealPoint u = ScaledRealVector(c[0], std::max(c[0].m_Length() - w, 0.0));
    if (c[0].m_Length() > w)
        Append(list, MakeSegment<StairSegmentStraight>(link, anchor, t, u));

    if (stairs.m_isTShaped != 0) {
        // A zero vector has no direction to scale, so u becomes one unit along c[0], which also
        // moves the landing by that unit.
        if (u.m_Length() < 0.01)
            u = ScaledRealVector(c[0], 1.0);
        result.shape = BuildTShape(list, link, anchor, t, u, g, w, n, c[2]);
        return result;
    }

    auto turn1 = MakeSegment<StairSegmentSingleTurn>(link, anchor + u, t, ScaledRealVector(c[0], w));
    Append(list, turn1);
    if (g > w) {
        const double run = n == 2 ? std::max(g - w, 0.0) : std::max(g - 2 * w, 0.0);
        // The flight starts at the turn's far corner and its width points back. With anchor (0,
        // 0), c[0] = (3000, 0), c[1] = (0, 3000) and w = 900, the turn starts at (2100, 0) and
        // this flight at (3000, 900), with across (-900, 0).
        Append(list,
               MakeSegment<StairSegmentStraight>(link, turn1->m_origin + turn1->m_along + t, -turn1->m_along,
                                                 ScaledRealVector(c[1], run)));
        if (n == 2) {
            result.shape = 1;
            return result;
        }
    }
    if (n != 3) {
        result.shape = 3;
        return result;
    }

    const StairSegment& last = *list.back();
    auto turn2 = MakeSegment<StairSegmentSingleTurn>(link, last.m_origin + last.m_along, -ScaledRealVector(c[0], w), t);
    Append(list, turn2);
    const double whole = WholeLength(c[2]);
    // As with the T shape, only the length of c[2] is used and the flight runs back against c[0].
    // A length of 2500.6 with w = 900 gives a run of 1600.
    if (w < whole)
        Append(list,
               MakeSegment<StairSegmentStraight>(link, turn2->m_origin + turn2->m_along + turn2->m_across, -t,
                                                 -ScaledRealVector(c[0], ThirdRun(whole, w))));
    result.shape = 2;
    return result;
}

StairBreak FindStairBreak(const StairSegmentList& segments, double distance, bool isTShaped, bool forOtherFloor)
{
    if (segments.empty())
        return {};
    // A distance of zero or more is a set position; a negative one asks for the default further
    // down.
    if (distance >= 0.0) {
        double before = 0.0;
        for (size_t i = 0; i < segments.size(); ++i) {
            const StairSegment& segment = *segments[i];
            const double run = segment.m_along.m_Length();
            if (before + run < distance) {
                before += run;
                continue;
            }
            const double within = distance - before;
            // With runs of 2000 and 900, a distance of 2400 falls 400 into the second segment. A
            // distance of exactly 2000 stays in the first, at its very end, and gives no break. A
            // refused position is not moved to a neighbouring segment.
            if (within < run - 0.1 && segment.m_GetStepCount() >= segment.m_GetMinStepsForBreak(segments))
                return {static_cast<int32_t>(i), within};
            return {};
        }
        return {};
    }

    size_t chosen = 0;
    if (!forOtherFloor) {
        bool found = false;
        for (size_t i = segments.size(); i-- > 0;) {
            // Searching from the back finds the last quarter turn; mirrored turns are passed over
            // so that the break lands on the partner they follow.
            if (segments[i]->m_parent == -1 && segments[i]->m_GetTurnCount() == 1) {
                chosen = i;
                found = true;
                break;
            }
        }
        if (!found)
            chosen = isTShaped && segments.size() > 2 ? 2 : 0;
    }
    // The default is the middle of the chosen segment, without the step count test used for set
    // positions. For the other floor that is the first segment.
    return {static_cast<int32_t>(chosen), segments[chosen]->m_along.m_Length() / 2.0};
}

StairShape BuildStairSegments(const RoomItemStairsNormal& stairs, const std::weak_ptr<RoomItemStairsNormal>& link)
{
    StairShape result = BuildStairSegmentGeometry(stairs, link);
    StairSegmentList& list = result.segments;
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->m_index = static_cast<int32_t>(i);

    const bool isTShaped = stairs.m_isTShaped != 0;
    const StairBreak own = FindStairBreak(list, stairs.m_breakAt, isTShaped, false);
    const StairBreak other = FindStairBreak(list, stairs.m_breakOtherAt, isTShaped, true);

    // Everything before the break segment keeps the running kind, the break
    // segment is broken, and the kind changes after it; a mirrored arm
    // follows its partner.
    auto assign = [&](const StairBreak& at, int32_t startKind, int32_t kindAfter, bool otherFloor) {
        int32_t kind = startKind;
        std::vector<int32_t> kinds;
        kinds.reserve(list.size());
        for (const auto& segment : list) {
            // The test for -1 is needed because segments without a partner have m_parent -1 and
            // would otherwise match a missing break.
            const bool holdsBreak = at.index != -1 && (segment->m_index == at.index || segment->m_parent == at.index);
            if (holdsBreak) {
                if (otherFloor) {
                    segment->m_otherFloorBroken = true;
                    segment->m_CreateOtherFloorLayout(list, at.distance, StairLayoutBroken);
                } else {
                    segment->m_ownFloorBroken = true;
                    segment->m_CreateOwnFloorLayout(list, at.distance, StairLayoutBroken);
                }
                // If segment 2 of six holds the break and 3 mirrors it, the own floor gets
                // visible, visible, broken, broken, hidden, hidden. Without a break the start kind
                // holds to the end.
                kind = kindAfter;
            } else {
                int32_t segmentKind = kind;
                if (segment->m_parent >= 0 && static_cast<size_t>(segment->m_parent) < kinds.size())
                    segmentKind = kinds[static_cast<size_t>(segment->m_parent)];
                if (otherFloor)
                    segment->m_CreateOtherFloorLayout(list, -1.0, segmentKind);
                else
                    segment->m_CreateOwnFloorLayout(list, -1.0, segmentKind);
            }
            kinds.push_back(kind);
        }
    };
    // The two floors complement each other: the own floor shows the part before its break, the
    // other floor the part after its own. Without breaks the own floor is wholly visible and the
    // other wholly hidden.
    assign(own, StairLayoutVisible, StairLayoutHidden, false);
    assign(other, StairLayoutHidden, StairLayoutVisible, true);
    return result;
}

} // namespace Tarvex
