/*
 * Turns the stored anchor, width and control vectors into segments, and answers from those
 * segments where the stairs end and how large an opening they need. m_RebuildParts fills the
 * segment list through BuildStairSegments; the top line, top direction and stairwell are then read
 * from that list, so with an empty list they come back zero or empty. Changes to the control
 * vectors reach the segments only through the next rebuild. Reading from JSON also corrects a
 * first vector that is too short, and ends with m_AddToFloorStairs.
 */
#include "model/items/stairs/RoomItemStairsNormal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/Angles.h"
#include "core/CRealLine.h"
#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"
#include "core/NumberFormat.h"
#include "core/PointJson.h"
#include "core/RealGeometry.h"
#include "core/TextHelpers.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/stairs/StairShapes.h"
#include "model/json/PlanJson.h"

namespace Tarvex {

namespace {

CRealPoint ToReal(const CMPoint& point) { return CRealPoint(point.m_x, point.m_y); }

CMPoint RoundedPoint(const CRealPoint& point)
{
    return CMPoint(CMPoint::m_RoundToCoordinate(point.m_x), CMPoint::m_RoundToCoordinate(point.m_y));
}

int32_t Truncated(double value) { return CMPoint::m_TruncateToCoordinate(value); }

// A top-line vector component: the difference of two coordinates, with the
// 32-bit minimum standing for 100000 as everywhere in the integer geometry.
int32_t TopLineComponent(int32_t to, int32_t from)
{
    int32_t value = CMPoint::m_ClampCoordinate(int64_t(to) - from);
    return value == std::numeric_limits<int32_t>::min() ? CMPoint::s_overflowValue : value;
}

// Depths of a default stairwell: a single flight's, and the most a turned
// stairs' opening reaches back.
constexpr double kStairwellMinimumBack = 2000.0;
constexpr double kStairwellMaximumBack = 2500.0;

} // namespace

RoomItemStairsNormal::RoomItemStairsNormal(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItemStairs(room, document, subType)
{
}

// ---- segments -----------------------------------------------------------------

void RoomItemStairsNormal::m_RebuildParts()
{
    auto self = std::static_pointer_cast<RoomItemStairsNormal>(m_GetShared());
    StairShape built = BuildStairSegments(*this, self);
    m_shape = built.shape;
    m_segments = std::move(built.segments);
    // Leaves the previous bounds alone: with no corner to measure, the start values below would
    // themselves be turned into a rectangle.
    if (m_segments.empty())
        return;
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const auto& segment : m_segments) {
        for (const CRealPoint& corner : segment->m_GetOutline()) {
            left = std::min(left, corner.m_x);
            top = std::min(top, corner.m_y);
            right = std::max(right, corner.m_x);
            bottom = std::max(bottom, corner.m_y);
        }
    }
    m_bounds = CMRect(Truncated(left), Truncated(top), Truncated(right), Truncated(bottom));
}

void RoomItemStairsNormal::m_PrepareForMapping(ItemContext*, const CQVRMapping&)
{
    if (m_segments.empty())
        m_RebuildParts();
}

// Writes nothing until every test has passed, so each early return leaves anchor, vector and size
// as they were. Only a first segment with a turn count of 1 is corrected.
bool RoomItemStairsNormal::m_FixShortFirstFlight()
{
    if (m_controls.empty())
        return true;
    // A list of its own, without layouts (only the first segment's place and
    // turns are read): the stored segments are left to the next rebuild.
    const StairShape built
        = BuildStairSegmentGeometry(*this, std::static_pointer_cast<RoomItemStairsNormal>(weak_from_this().lock()));
    if (built.segments.empty())
        return true;
    // The length in whole units, kept as a double: a vector too long for a
    // coordinate is long enough whatever the width.
    const double length = std::trunc(ToReal(m_controls.front()).m_Length());
    const int32_t needed = built.segments.size() >= 2 ? m_GetStairWidth() : 200;
    const StairSegment& turn = *built.segments.front();
    // Scaling a slanting vector to whole units can leave it up to two units
    // short of the length asked for; such a vector counts as fixed, or every
    // reading of the plan would move the stairs again.
    if (length >= static_cast<double>(needed) - s_fixTolerance || turn.m_GetTurnCount() != 1)
        return true;
    // Steps forward by the old length and back by the needed one. For a turn starting at x = 1000
    // and running along +x, with a vector of 500 and a width of 860, the anchor becomes 1000 + 500
    // - 860 = 640, and the lengthened vector ends at 1500 as before.
    const CRealPoint anchor
        = turn.m_origin + ScaledRealVector(turn.m_along, length) - ScaledRealVector(turn.m_along, needed);
    // Rounded to whole units (halves away from zero), the anchor must stay
    // within the range the plan reader accepts.
    const double limit = static_cast<double>(plan_json::Limits::s_coordinate) + 0.5;
    // The comparison is strict because exactly half a unit past the limit would round to the next
    // whole unit. Negating it as a whole makes a NaN coordinate count as out of range too.
    if (!(std::abs(anchor.m_x) < limit && std::abs(anchor.m_y) < limit))
        return false;
    m_absAnchor = RoundedPoint(anchor);
    SetVectorLength(m_controls.front(), needed);
    m_size = needed;
    return true;
}

// ---- top line and stairwell ---------------------------------------------------

CMLine RoomItemStairsNormal::m_GetTopLine() const
{
    if (m_segments.empty())
        return CMLine();
    const StairLine end = m_segments.back()->m_GetEndLine();
    // Both ends are rounded before they are subtracted, so origin plus direction hits the rounded
    // end exactly. An end line from 10.4 to 20.6 gives 10 and 21 and so a direction of 11, where
    // rounding the vector 10.2 alone would give 10.
    const CMPoint start = RoundedPoint(end.point);
    const CMPoint finish = RoundedPoint(end.point + end.vector);
    return CMLine(start, CMPoint(TopLineComponent(finish.m_x, start.m_x), TopLineComponent(finish.m_y, start.m_y)));
}

CRealPoint RoomItemStairsNormal::m_GetTopDirection(double length) const
{
    if (m_segments.empty())
        return CRealPoint();
    // Asked of the segment rather than taken from its m_along, because a quarter turn is left in
    // the direction of m_across.
    return m_segments.back()->m_GetRunVector(length);
}

std::vector<CRealPoint> RoomItemStairsNormal::m_GetStairwellPolygon(CQVRData* plan) const
{
    if (m_segments.empty())
        return {};
    const CMLine top = m_GetTopLine();
    const CRealPoint start = ToReal(top.m_origin);
    const CRealPoint direction = ToReal(top.m_direction);
    const double length = direction.m_Length();
    const StairwellSides sides = m_GetStairwellInUse(plan);
    // Left lengthens the line before its start, right beyond its end. With a top line from (0, 0)
    // along (860, 0), a run towards +y, left 100, right 200 and back 2000, the corners are (-100,
    // 0), (1060, 0), (1060, -2000) and (-100, -2000).
    const CRealPoint p1 = start + ScaledRealVector(direction, -static_cast<double>(sides.left));
    const CRealPoint p2 = start + ScaledRealVector(direction, length + sides.right);
    const CRealPoint back = m_segments.back()->m_GetRunVector(sides.back);
    return {p1, p2, p2 - back, p1 - back};
}

// The cases are tried in order: a lone segment, a T of up to seven segments, seven or more
// segments, and last the stairs measured from their final turn. Sides that a case does not set
// keep the initial values of StairwellSides.
StairwellSides RoomItemStairsNormal::m_GetDefaultStairwell(CQVRData* plan) const
{
    StairwellSides sides;
    if (m_segments.empty())
        return sides;
    if (m_segments.size() == 1) {
        sides.back = static_cast<int32_t>(kStairwellMinimumBack);
        return sides;
    }
    const auto reached = m_GetRoomReached(plan);
    const StairSegment& last = *m_segments.back();
    const size_t count = m_segments.size();

    if (m_isTShaped != 0 && count < 8) {
        // Back to the far side of the first arm.
        if (count < 3) {
            sides.back = Truncated(last.m_across.m_Length());
            return sides;
        }
        const StairLine end = last.m_GetEndLine();
        const StairSegment& arm = *m_segments[2];
        const CRealPoint q = arm.m_origin + arm.m_along + arm.m_across;
        double back;
        if (std::fabs(end.vector.m_x) < 1.1920928955078125e-7)
            back = std::fabs(q.m_x - end.point.m_x);
        else if (std::fabs(end.vector.m_y) < 1.1920928955078125e-7)
            back = std::fabs(q.m_y - end.point.m_y);
        else
            back = CRealLine(end.point, end.vector).m_OffsetFromLine(q).m_Length();
        sides.back = Truncated(back);
        return sides;
    }

    // A T with eight or more segments also comes here, since the case above stops at seven. The
    // indexes 5 and 6 below rely on this count.
    if (count >= 7) {
        // Returns: across both returns and back over the turn and a return.
        sides.right = Truncated((m_segments[6]->m_origin - last.m_origin).m_Length()
                                - m_segments.front()->m_across.m_Length());
        sides.back = Truncated(m_segments[5]->m_along.m_Length() + last.m_along.m_Length());
        return sides;
    }

    // The last turn: back over the turn and the flight after it, at most
    // 2500 and not past a wall of the room reached (but at least 2000).
    const StairSegment* turn = nullptr;
    for (size_t i = count; i-- > 0;) {
        const int32_t turns = m_segments[i]->m_GetTurnCount();
        if (turns == 1 || turns == 2) {
            turn = m_segments[i].get();
            break;
        }
    }
    // Without a turn, or with the stairs ending on one, there is no flight after the turn to
    // measure, and the depth is the across length of that segment.
    if (!turn || turn == &last) {
        sides.back = Truncated((turn ? turn : &last)->m_across.m_Length());
        return sides;
    }
    const StairLine end = last.m_GetEndLine();
    const CRealPoint middle = end.point + end.vector * 0.5;
    const double width = turn->m_across.m_Length();
    const double flight = last.m_along.m_Length();
    // Points against the direction of travel. A width of 860 and a flight of 1000 give 1860, while
    // a flight of 2000 would give 2860 and is held at 2500.
    CRealPoint back = -ScaledRealVector(last.m_along, std::min(width + flight, kStairwellMaximumBack));
    if (reached) {
        const CMPoint from = RoundedPoint(middle);
        const CMPoint along = RoundedPoint(back);
        if (auto wall = reached->m_FindWallCrossingLine(CMLine(from, along))) {
            const CRealPoint wallStart = ToReal(wall->m_start);
            const CRealLine wallLine(wallStart, ToReal(wall->m_GetEndPoint()) - wallStart);
            const double distance = wallLine.m_OffsetFromLine(middle).m_Length();
            const double limit = std::max(kStairwellMinimumBack, distance);
            // Only shortens: a wall 2200 away cuts 2500 to 2200, one 1500 away cuts it to 2000,
            // and an opening of 1860 stays as it is.
            if (limit < back.m_Length())
                back = ScaledRealVector(back, limit);
        }
    }
    // A short last flight widens the opening to the right. A flight of 1000 gives 2000 - 1600 =
    // 400 with m_angledTurn set and 1000 without it; from 1400 or 2000 on, the side is left alone.
    const double right = kStairwellMinimumBack - (flight + (m_angledTurn != 0 ? 600.0 : 0.0));
    if (right > 0.0)
        sides.right = Truncated(right);
    sides.back = Truncated(back.m_Length());
    return sides;
}

// ---- caption ------------------------------------------------------------------

std::string RoomItemStairsNormal::m_GetCaption() const
{
    if (m_stairwell.back == 0)
        return {};
    return FormatWithTwoNumbers("Stairwell:[%d,%d,", m_stairwell.left, m_stairwell.right)
           + FormatInt("%d]", m_stairwell.back);
}

void RoomItemStairsNormal::m_SetCaption(const std::string& caption)
{
    if (caption.empty())
        return;
    auto [name, values] = SplitAtFirst(caption, ":");
    if (name != "Stairwell")
        return;
    std::erase_if(values, [](char c) { return c == '[' || c == ']'; });
    const auto pieces = SplitString(values, ",");
    // Checked before the first assignment, so a list with too few or too many values leaves all
    // three sides as they were.
    if (pieces.size() != 3)
        return;
    m_stairwell.left = StringToInt(pieces[0]);
    m_stairwell.right = StringToInt(pieces[1]);
    m_stairwell.back = StringToInt(pieces[2]);
}

// ---- placement ----------------------------------------------------------------

int32_t RoomItemStairsNormal::m_Mirror(bool acrossWall)
{
    const int32_t mirrored = CRoomItemStairs::m_Mirror(acrossWall);
    // The negation is done in 64 bits because the smallest 32-bit value has no positive
    // counterpart. Segments built before this loop keep the unmirrored shape until the next
    // rebuild.
    for (CMPoint& control : m_controls) {
        int32_t& value = acrossWall ? control.m_y : control.m_x;
        value = CMPoint::m_ClampCoordinate(-int64_t(value));
    }
    return mirrored;
}

ItemDrawTransform RoomItemStairsNormal::m_GetDrawTransform(Tarvex::ItemContext*) const
{
    // The segments carry rotate already; the drawing turns with the first
    // control vector instead.
    ItemDrawTransform transform(m_id, false, m_isOuter != 0, m_isMirrorImage != 0, m_GetWallAngle(), 0, m_position);
    if (!m_controls.empty()) {
        const double angle = GetVectorAngle(m_controls.front());
        if (std::fabs(NormaliseAngle(angle)) >= 0.01)
            transform.m_angle2 = NormaliseAngle(transform.m_angle2 + angle);
    }
    return transform;
}

// ---- files --------------------------------------------------------------------

void RoomItemStairsNormal::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItemStairs::m_AddJsonMembers(members);
    nlohmann::json controls = nlohmann::json::array();
    for (const CMPoint& control : m_controls)
        controls.push_back(PointToJsonCxCy(control));
    nlohmann::json stairs = nlohmann::json::object();
    stairs["foldback"] = m_foldback;
    // Writes the width in effect, so stairs with the stored value -1 come back from the file with
    // a fixed 860.
    stairs["width"] = m_GetStairWidth();
    stairs["breakAt"] = m_breakAt;
    stairs["breakOtherAt"] = m_breakOtherAt;
    stairs["angledTurn"] = m_angledTurn;
    stairs["innerRail"] = m_innerRail;
    stairs["firstStep"] = m_firstStep;
    stairs["isTShaped"] = m_isTShaped;
    stairs["controls"] = std::move(controls);
    stairs["stairwell"] = StairwellSidesToJson(m_stairwell);
    members["roomItemStairsNormal"] = std::move(stairs);
}

void RoomItemStairsNormal::m_ReadJson(CQVRData* loadContext, const nlohmann::json& json)
{
    CRoomItemStairs::m_ReadJson(loadContext, json);
    if (const nlohmann::json* stairs = FindClassObject(json, "roomItemStairsNormal")) {
        ReadJsonInt(*stairs, "foldback", m_foldback);
        ReadJsonInt(*stairs, "width", m_width);
        ReadJsonInt(*stairs, "breakAt", m_breakAt);
        ReadJsonInt(*stairs, "breakOtherAt", m_breakOtherAt);
        ReadJsonInt(*stairs, "angledTurn", m_angledTurn);
        ReadJsonInt(*stairs, "innerRail", m_innerRail);
        ReadJsonNumberInt(*stairs, "firstStep", m_firstStep);
        ReadJsonInt(*stairs, "isTShaped", m_isTShaped);
        if (const nlohmann::json* controls = FindJsonValue(*stairs, "controls")) {
            // Fails with the library's "type must be array" for anything else.
            for (const nlohmann::json& element : controls->get<std::vector<nlohmann::json>>()) {
                RequireJsonObject(element);
                CMPoint control;
                ReadJsonInt(element, "cx", control.m_x);
                ReadJsonInt(element, "cy", control.m_y);
                // Appended to what the list already holds, so reading counts on stairs whose
                // control list is still empty.
                m_controls.push_back(control);
            }
        }
        // Has to come after the width and the controls, which it works from. The fix runs with or
        // without a load context; the context is only needed to report stairs that were left
        // short.
        if (!m_FixShortFirstFlight() && loadContext)
            loadContext->m_AddLoadIssue("KnownLoadIssue-StairsFirstFlightLeftShortAtTheEdge", m_id);
        StairwellSidesFromJson(*stairs, m_stairwell);
    }
    m_AddToFloorStairs();
}

void RoomItemStairsNormal::m_LoadFromArchive(OldLoader_RoomItem_Interface& loader)
{
    loader.m_ReadStairsNormal(*this);
    m_AddToFloorStairs();
}

} // namespace Tarvex
