/*
 * Works out where the next corner of a room being drawn goes, given the pointer. One short-lived
 * Snapper holds a candidate point that starts at the pointer and is moved by a fixed sequence of
 * steps. Early rules about the first wall, the last corner, the first corner and the start wall
 * can end the run at once. Otherwise the candidate is locked to an axis, aligned with other
 * corners, and then turned onto known directions and guide lines. The steps share the candidate, a
 * distance per axis, the snap kind and the targets, so each one depends on what the earlier ones
 * left there.
 */
#include "editor/rooms/SnapNextCorner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/Angles.h"
#include "core/CMLine.h"
#include "core/IntegerGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "mesh/MeshDirection.h"
#include "model/CFloor.h"
#include "model/CWall.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// An axis distance that no alignment has set.
constexpr int64_t s_unset = 9999999;
constexpr double s_fiveDegrees = 0.08726646259971647;
// Twice the normal tolerance, for a direction that the raw pointer has already matched in
// m_AxisAndDirection.
constexpr double s_tenDegrees = 0.17453292519943295;
constexpr double s_quarterTurn = kPi / 2.0;
// The first wall from scratch is at least this long.
constexpr int32_t s_firstWallLength = 500;
// A pointer this close beside the previous wall goes back to the last corner.
constexpr double s_previousWallDistance = 200.0;
// Directions are matched only this far from the last corner.
constexpr double s_directionDistance = 300.0;
// Candidate corners farther than this from the pointer give no guides.
constexpr double s_guideReach = 10000.0;
// Alignment with candidate corners and guide lines, in pixels.
constexpr int64_t s_alignPixels = 8;

// Callers use the result only as the direction of a line, not as a wall of that length.
CMPoint Turned(int32_t length, double angle)
{
    CMPoint vector(length, 0);
    RotateVector(vector, angle);
    return vector;
}

// Callers add up to three quarter turns to an angle without reducing it, so the wrap past a full
// turn is left to DirectionDifference.
bool Within(double angle, double other, double tolerance)
{
    return Tarvex::mesh::DirectionDifference(angle, other) < tolerance;
}

// A matched direction. The perpendicular field is the number of quarter turns modulo 2, so 1 means
// at right angles to the known direction. An angle of 0 also stands for no match.
struct Direction {
    double angle = 0.0;
    int32_t kind = 0;
    int32_t perpendicular = 0;
};

// Serves one pointer position and one run. It keeps references to the creator, its corner lists
// and the mapping, so it must not outlive them.
class Snapper {
public:
    Snapper(const RoomCreator& creator, const CQVRMapping& mapping, const CMPoint& pointer, int32_t lastIndex,
            int32_t thickness)
        : m_creator(creator),
          m_chosen(creator.m_chosenCorners),
          m_available(creator.m_availableCorners),
          m_scale(mapping.m_scale),
          m_mapping(mapping),
          m_pointer(pointer),
          m_thickness(thickness),
          m_candidate(pointer),
          m_allowed(creator.m_angleSnapAllowed ? 1 : 0)
    {
        // An index out of range leaves -1, and m_Run then takes the last real corner instead.
        if (lastIndex >= 0 && static_cast<size_t>(lastIndex) < m_chosen.size())
            m_lastIndex = lastIndex;
        // The product is formed in 64 bits before the division, so a large thickness at a large
        // scale does not overflow.
        m_thicknessPixels = int64_t(thickness) * m_scale / CQVRMapping::s_unitScale;
    }

    CornerSnap m_Run();

private:
    double m_Pixels(double plan) const { return plan * double(m_scale) / double(CQVRMapping::s_unitScale); }
    int64_t m_AxisPixels(int32_t a, int32_t b) const
    {
        // Widened before subtracting so that far apart coordinates do not overflow. The result is
        // cut to whole pixels: 7.9 and 7.1 both give 7, and a strict comparison then keeps the
        // corner met first.
        return std::llabs(int64_t(a) - b) * m_scale / CQVRMapping::s_unitScale;
    }
    CornerSnap m_Make(const CMPoint& point, int32_t kind, const std::shared_ptr<CRCCorner>& target) const;
    // Needs m_lastIndex to be 0 or more; callers check this first.
    const CRCChosenCorner& m_Last() const { return *m_chosen[static_cast<size_t>(m_lastIndex)]; }
    const CRCChosenCorner& m_PreviousOfLast() const
    {
        // The list is treated as a ring, so the corner before index 0 is the one at the end.
        const size_t index = m_lastIndex == 0 ? m_chosen.size() - 1 : static_cast<size_t>(m_lastIndex) - 1;
        return *m_chosen[index];
    }
    bool m_Suppressed(const std::shared_ptr<CRCCorner>& target, int32_t kind) const
    {
        // The target is matched by address together with the kind. The ends of the start wall are
        // asked about with a null target.
        return IsSnapSuppressed(m_creator.m_suppressedSnaps, target.get(), kind);
    }
    bool m_OnStartWall(CornerSnap& result);
    void m_AxisAndDirection();
    void m_AlignWithAvailableCorners(bool startWallEndsOnly);
    void m_AlignWithChosenCorners();
    bool m_CollinearWithLastWall();
    void m_ToDirection();
    void m_ToGuideLines();
    // Where the line through the point along the wall of the candidate
    // corner holds the point (within the thickness, on the wall's extent).
    bool m_OnWallLine(const CRCAvailableCorner& corner, const CMPoint& point, CMLine& wallLine) const;

    const RoomCreator& m_creator;
    const ChosenCorners& m_chosen;
    const AvailableCorners& m_available;
    int64_t m_scale;
    const CQVRMapping& m_mapping;
    CMPoint m_pointer;
    int32_t m_thickness;
    int64_t m_thicknessPixels = 0;
    int32_t m_lastIndex = -1;
    int32_t m_realCount = 0;
    // Position of the first real corner; set by m_Run only when there is one.
    CMPoint m_first;

    // Starts as the raw pointer and is moved by each step, while m_pointer stays as given and
    // remains the base for measuring alignment.
    CMPoint m_candidate;
    // The candidate after the axis locks only, kept as the fallback when the final snap turns out
    // to be suppressed.
    CMPoint m_candidateAfterLocks;
    // Distance in pixels to what each axis is aligned with. s_unset means the axis is free, and 0
    // means it is locked to the last corner, which no alignment can beat because the comparisons
    // are strict.
    int64_t m_xDistance = s_unset;
    int64_t m_yDistance = s_unset;
    Direction m_direction;
    int32_t m_allowed;
    // 0 is no snap; 1 and 2 are x and y alignment with a candidate corner, 3 and 4 the same with a
    // chosen corner, 5 the line of the last wall, 6 a crossing with a wall's line, 7 a direction,
    // 8 a guide line, 9 a guide line crossing an axis-parallel wall, 10 capture. Kind 1 also marks
    // an end of the start wall, and 3 the closing of the room.
    int32_t m_kind = 0;
    std::shared_ptr<CRCCorner> m_availableTarget;
    std::shared_ptr<CRCCorner> m_chosenTarget;
    std::shared_ptr<CRCCorner> m_guideTarget;
    // Stops chosen corners from replacing the kind and target that a candidate corner has set;
    // they may still move a free axis.
    bool m_availableAligned = false;
};

// Copies the direction and the angle flag as they are at the moment of the call, so results
// returned before m_AxisAndDirection carry no direction and the creator's own flag.
CornerSnap Snapper::m_Make(const CMPoint& point, int32_t kind, const std::shared_ptr<CRCCorner>& target) const
{
    CornerSnap snap;
    snap.point = point;
    snap.kind = kind;
    snap.target = target;
    snap.directionAngle = m_direction.angle;
    snap.directionKind = m_direction.kind;
    snap.perpendicular = m_direction.perpendicular;
    snap.pointer = m_pointer;
    snap.angleSnapAllowed = m_allowed;
    return snap;
}

// Runs the rules from strongest to weakest, and the first that decides returns. The last corner
// must be settled first, since most later steps measure from it.
CornerSnap Snapper::m_Run()
{
    m_realCount = CountRealCorners(m_chosen);
    if (m_realCount > 0 && m_lastIndex < 0)
        m_lastIndex = LastRealCornerIndex(m_chosen);
    const int32_t firstIndex = FirstRealCornerIndex(m_chosen);
    const std::shared_ptr<CRCChosenCorner> first
        = firstIndex >= 0 ? m_chosen[static_cast<size_t>(firstIndex)] : nullptr;
    if (first)
        m_first = first->m_position;
    const bool hasStartWall = m_creator.m_HasStartWall();

    if (m_realCount > 0 && m_lastIndex >= 0) {
        const CMPoint last = m_Last().m_position;
        // The first wall of a room drawn from scratch.
        if (!hasStartWall && m_realCount == 1) {
            const auto floor = m_creator.m_floor.lock();
            if (!floor || floor->m_isMainFloor) {
                // On the main floor the first wall runs towards smaller x at the height of the
                // first corner. With that corner at x 2000, a pointer at 1400 gives 1400, while
                // one at 1600 is pushed out to 1500.
                if (int64_t(m_pointer.m_x) <= int64_t(m_first.m_x) - s_firstWallLength)
                    m_candidate = CMPoint(m_pointer.m_x, m_first.m_y);
                else
                    return m_Make(
                        CMPoint(CMPoint::m_ClampCoordinate(int64_t(m_first.m_x) - s_firstWallLength), m_first.m_y), 0,
                        nullptr);
            } else {
                const CMPoint d = m_creator.m_startWallLine.m_direction;
                // On other floors the first wall runs at right angles to the start wall line: a
                // direction of (1000, 0) becomes (0, -1000). The same minimum length applies along
                // it.
                const CMLine beside(m_first, CMPoint(d.m_y, -d.m_x));
                const int32_t along = beside.m_DistanceAlong(m_pointer);
                if (along >= s_firstWallLength)
                    m_candidate = beside.m_PointAtDistance(along);
                else
                    return m_Make(beside.m_PointAtDistance(s_firstWallLength), 0, nullptr);
            }
        }
        // Staying put near the last corner.
        const int64_t stay = std::max<int64_t>(16, 2 * int64_t(m_thickness) * m_scale / CQVRMapping::s_unitScale);
        // The radius is twice the thickness in pixels but at least 16: a thickness of 5 pixels
        // gives 16, one of 10 gives 20. Returning the last corner itself means no new wall.
        if (m_Pixels(Distance(m_pointer, last)) < double(stay))
            return m_Make(last, 0, nullptr);
        // Closing on the first corner.
        if (m_realCount >= 3 && Distance(m_pointer, m_first) < m_thickness)
            return m_Make(m_first, m_Suppressed(first, 3) ? 0 : 3, first);
        // Not back over the previous wall.
        if (m_realCount >= 2) {
            const CMPoint previous = m_PreviousOfLast().m_position;
            const CMLine wall(previous, last - previous);
            // A null wall has no direction to measure along, so it is left out. The test uses the
            // candidate, which the first-wall rule may have moved, and applies only short of the
            // last corner, so going on past it stays possible.
            if (!wall.m_IsNull() && OffsetFromLine(wall, m_candidate) < s_previousWallDistance
                && double(wall.m_DistanceAlong(m_candidate)) < Distance(previous, last))
                return m_Make(last, 0, nullptr);
        }
    }

    CornerSnap startWallSnap;
    // Must come before the axis locks, because a point on the start wall is projected onto its
    // centre line and not aligned with anything else.
    if (hasStartWall && m_OnStartWall(startWallSnap))
        return startWallSnap;

    m_AxisAndDirection();
    m_candidateAfterLocks = m_candidate;

    // Capture by a candidate corner.
    const int32_t whichEnd = m_creator.m_WhichEndOfStartWall(m_thickness);
    // When capture is off, the alignment below is also limited to the ends of the start wall.
    const bool capture = m_realCount >= 2 || (m_realCount == 1 && whichEnd != -1);
    if (capture) {
        std::shared_ptr<CRCAvailableCorner> captured;
        // The loop does not stop at a hit, so with several corners in reach the last in the list
        // wins, not the nearest.
        for (const auto& corner : m_available)
            if (Distance(corner->m_position, m_pointer) < m_thickness)
                captured = corner;
        if (captured) {
            // A suppressed capture still ends the run: the axis-locked candidate is returned with
            // kind 0, and the corner is still reported as target.
            const bool suppressed = m_Suppressed(captured, 10);
            CornerSnap snap = m_Make(suppressed ? m_candidate : captured->m_position, suppressed ? 0 : 10, captured);
            // Here the result carries the axis-locked candidate as its pointer, not the raw one.
            snap.pointer = m_candidate;
            return snap;
        }
    }
    // Candidate corners go before chosen ones, which then only fill an axis still free.
    m_AlignWithAvailableCorners(!capture);
    // The steps inside read the last corner, so they need a valid index.
    if (m_lastIndex >= 0) {
        m_AlignWithChosenCorners();
        if (m_realCount >= 2)
            m_CollinearWithLastWall();
        m_ToDirection();
        m_ToGuideLines();
    }

    // A guide line's corner outranks an aligned candidate corner, which outranks a chosen one. The
    // suppression test below needs this same target.
    std::shared_ptr<CRCCorner> target = m_guideTarget ? m_guideTarget
        : m_availableTarget                           ? m_availableTarget
                                                      : m_chosenTarget;
    // Suppression drops all moves made after the axis locks, not just the last one.
    if (m_kind != 0 && m_Suppressed(target, m_kind))
        return m_Make(m_candidateAfterLocks, 0, target);
    return m_Make(m_candidate, m_kind, target);
}

// Projects the candidate onto the start wall's centre line and takes an end of the wall when the
// foot is near it. Applies freely before the first corner; with one corner it depends on where
// that corner stands or on the pointer being near the line. Returns false, leaving the result
// untouched, when it does not apply.
bool Snapper::m_OnStartWall(CornerSnap& result)
{
    const int64_t reach = m_creator.m_largeHandles ? 2400000 : 400000;
    // Dividing by the scale makes the reach shrink in plan units as the scale grows, but never
    // below the thickness. At scale 1000 the normal reach is 400; at 2000 it is 200, so a
    // thickness of 300 wins. A scale of 0 gives tolerance 0, which avoids the division and matches
    // no end.
    const double tolerance = m_scale == 0 ? 0.0 : double(std::max<int64_t>(reach / m_scale, int64_t(m_thickness)));
    const CMLine& centre = m_creator.m_startWallCentreLine;
    const bool applies = m_realCount == 0
        || (m_realCount == 1
            && (m_creator.m_WhichEndOfStartWall(m_thickness) == -1
                || double(centre.m_DistanceToPoint(m_candidate)) < tolerance));
    if (!applies)
        return false;
    const CMPoint foot = Foot(centre, m_candidate);
    CMPoint point = foot;
    int32_t kind = 0;
    // The main corner is tried first and wins when both ends are in reach.
    if (m_creator.m_mainCorner && Distance(foot, m_creator.m_mainCorner->m_position) < tolerance) {
        point = m_creator.m_mainCorner->m_position;
        kind = 1;
    } else if (m_creator.m_reverseCorner && Distance(foot, m_creator.m_reverseCorner->m_position) < tolerance) {
        point = m_creator.m_reverseCorner->m_position;
        kind = 1;
    }
    if (kind == 1 && m_Suppressed(nullptr, 1))
        kind = 0;
    result = m_Make(point, kind, nullptr);
    return true;
}

// Matches the pointer's angle with the known directions and locks one axis to the last corner. The
// lock is what makes walls come out straight along an axis.
void Snapper::m_AxisAndDirection()
{
    if (m_lastIndex < 0)
        return;
    const CMPoint last = m_Last().m_position;
    int64_t tolerance = std::max<int64_t>(10, m_thicknessPixels / 2);
    if (Distance(m_pointer, last) > s_directionDistance) {
        if (m_creator.m_angleSnapAllowed) {
            const double angle = GetVectorAngle(m_pointer - last);
            bool found = false;
            // The first match wins. The base angle is stored, with the turn kept only as its
            // parity: for a direction of 0.5, a pointer angle of 2.05 matches at one quarter turn
            // (2.07) and is stored as 0.5 with perpendicular 1.
            for (const SnapDirection& direction : m_creator.m_snapDirections) {
                for (int turn = 0; turn < 4 && !found; ++turn)
                    if (Within(angle, direction.angle + turn * s_quarterTurn, s_fiveDegrees)) {
                        m_direction = Direction{direction.angle, direction.kind, turn % 2};
                        found = true;
                    }
                if (found)
                    break;
            }
        } else {
            // Without angle snapping the axes pull harder: a thickness of 10 pixels gives 50, one
            // of 30 gives 75.
            tolerance = std::max<int64_t>(50, 2 * m_thicknessPixels + 15);
        }
    }
    const int64_t dx = m_AxisPixels(m_pointer.m_x, last.m_x);
    const int64_t dy = m_AxisPixels(m_pointer.m_y, last.m_y);
    // An axis locks only when it alone is close. With tolerance 10, offsets of 4 and 60 lock x;
    // offsets of 4 and 6 lock neither, as the wall's course is not yet clear.
    if (dx < tolerance && dy >= tolerance) {
        m_candidate = CMPoint(last.m_x, m_candidate.m_y);
        m_xDistance = 0;
        m_yDistance = s_unset;
        m_allowed = 0;
    } else if (dy < tolerance && dx >= tolerance) {
        m_candidate = CMPoint(m_candidate.m_x, last.m_y);
        m_xDistance = s_unset;
        m_yDistance = 0;
        m_allowed = 0;
    } else {
        m_xDistance = s_unset;
        m_yDistance = s_unset;
        // Replaces the creator's flag in the result: angles may snap only while no axis is locked.
        m_allowed = 1;
    }
}

void Snapper::m_AlignWithAvailableCorners(bool startWallEndsOnly)
{
    std::shared_ptr<CRCAvailableCorner> aligned;
    bool xAligned = false;
    bool yAligned = false;
    for (const auto& corner : m_available) {
        if (startWallEndsOnly && !corner->m_isStartWallEnd)
            continue;
        const int64_t dx = m_AxisPixels(m_pointer.m_x, corner->m_position.m_x);
        const int64_t dy = m_AxisPixels(m_pointer.m_y, corner->m_position.m_y);
        // x and y are matched separately, so they may come from two different corners. The kind
        // and the aligned corner are those of the match made last.
        if (dx < s_alignPixels && dx < m_xDistance) {
            m_candidate.m_x = corner->m_position.m_x;
            m_xDistance = dx;
            m_kind = 1;
            aligned = corner;
            xAligned = true;
        }
        if (dy < s_alignPixels && dy < m_yDistance) {
            m_candidate.m_y = corner->m_position.m_y;
            m_yDistance = dy;
            m_kind = 2;
            aligned = corner;
            yAligned = true;
        }
    }
    m_availableTarget = aligned;
    m_availableAligned = aligned != nullptr;
    if (!aligned || aligned->m_position == m_candidate)
        return;
    // Of the candidates on the aligned line, the one nearest the point.
    double best = Distance(aligned->m_position, m_candidate);
    // Changes only the reported target, not the point. With the aligned corner at (100, 900) and
    // the candidate at (100, 200), a corner at (100, 400) becomes the target, being 200 away
    // instead of 700.
    for (const auto& corner : m_available) {
        if (startWallEndsOnly && !corner->m_isStartWallEnd)
            continue;
        const bool onLine = (xAligned && corner->m_position.m_x == m_candidate.m_x)
            || (yAligned && corner->m_position.m_y == m_candidate.m_y);
        if (!onLine)
            continue;
        const double distance = Distance(corner->m_position, m_candidate);
        if (distance < best) {
            best = distance;
            m_availableTarget = corner;
            if (distance == 0.0)
                break;
        }
    }
}

void Snapper::m_AlignWithChosenCorners()
{
    const int64_t tolerance = std::max<int64_t>(10, m_thicknessPixels / 2);
    const CMPoint last = m_Last().m_position;
    bool targetSet = false;
    auto take = [&](const std::shared_ptr<CRCChosenCorner>& corner, int32_t kind) {
        // Only the first match names the kind and target; a closer corner found later still moves
        // the candidate. The last corner is never named, though its coordinates can be used.
        if (!targetSet && !m_availableAligned && !(corner->m_position == last)) {
            m_kind = kind;
            m_chosenTarget = corner;
            targetSet = true;
        }
    };
    // Tested once before the loop, so corners inside it can still improve on each other.
    if (m_xDistance == s_unset)
        for (const auto& corner : m_chosen) {
            if (!corner->m_IsReal())
                continue;
            const int64_t dx = m_AxisPixels(m_pointer.m_x, corner->m_position.m_x);
            if (dx < tolerance && dx < m_xDistance) {
                m_candidate.m_x = corner->m_position.m_x;
                m_xDistance = dx;
                take(corner, 3);
            }
        }
    if (m_yDistance == s_unset)
        for (const auto& corner : m_chosen) {
            if (!corner->m_IsReal())
                continue;
            const int64_t dy = m_AxisPixels(m_pointer.m_y, corner->m_position.m_y);
            if (dy < tolerance && dy < m_yDistance) {
                m_candidate.m_y = corner->m_position.m_y;
                m_yDistance = dy;
                take(corner, 4);
            }
        }
}

// Sends a candidate on the line of an axis-parallel last wall back to the last corner, so that no
// second wall continues the first. After a wall from (0, 0) to (1000, 0), a candidate at (1500, 0)
// becomes (1000, 0). Needs at least two real corners.
bool Snapper::m_CollinearWithLastWall()
{
    const CMPoint last = m_Last().m_position;
    const CMPoint previous = m_PreviousOfLast().m_position;
    const bool horizontal = previous.m_y == last.m_y && !(previous == last);
    const bool vertical = previous.m_x == last.m_x && !(previous == last);
    if ((horizontal && m_candidate.m_y == last.m_y) || (vertical && m_candidate.m_x == last.m_x)) {
        m_candidate = last;
        m_kind = 5;
        m_chosenTarget = m_chosen[static_cast<size_t>(m_lastIndex)];
        return true;
    }
    return false;
}

bool Snapper::m_OnWallLine(const CRCAvailableCorner& corner, const CMPoint& point, CMLine& wallLine) const
{
    const auto wall = corner.m_wall.lock();
    if (!wall)
        return false;
    // The line starts at the corner and not at the wall's own start, so the extent checked below
    // runs from the corner along the wall's vector.
    wallLine = CMLine(corner.m_position, wall->m_vector);
    if (OffsetFromLine(wallLine, point) >= m_thickness)
        return false;
    const int32_t along = wallLine.m_DistanceAlong(point);
    return along >= 0 && along <= wall->m_GetLength();
}

// Moves a diagonal wall onto a known direction from the last corner. With both axes free the point
// slides to the line; with an axis aligned, that coordinate is kept and the other follows.
void Snapper::m_ToDirection()
{
    const CMPoint last = m_Last().m_position;
    if (!IsDiagonal(m_candidate - last))
        return;
    const double b = GetVectorAngle(m_candidate - last);
    int64_t lineTolerance = s_alignPixels;
    bool haveAngle = false;
    Direction found;
    // The direction matched by the raw pointer is preferred, with a wider angle and 30 pixels of
    // reach instead of 8. The test against 0.01 leaves out the unmatched value 0.
    if (m_direction.angle > 0.01 && Within(b, m_direction.angle, s_tenDegrees)) {
        found = Direction{m_direction.angle, 0, 0};
        lineTolerance = 30;
        haveAngle = true;
    }
    if (!haveAngle)
        for (const SnapDirection& direction : m_creator.m_snapDirections)
            for (int turn = 0; turn < 4; ++turn) {
                // Unlike in m_AxisAndDirection, the turned angle itself is stored, and a later
                // match replaces an earlier one.
                const double turned = direction.angle + turn * s_quarterTurn;
                if (Within(b, turned, s_fiveDegrees)) {
                    found = Direction{turned, direction.kind, turn % 2};
                    haveAngle = true;
                }
            }
    if (!haveAngle)
        return;
    const CMLine line(last, Turned(5000, found.angle));
    const CMPoint foot = Foot(line, m_candidate);
    if (Distance(m_candidate, foot) >= double(m_mapping.m_PixelsToPlan(lineTolerance)))
        return;
    if (m_xDistance == s_unset && m_yDistance == s_unset) {
        for (const auto& corner : m_available) {
            const auto wall = corner->m_wall.lock();
            // A parallel wall is skipped because its line gives no single crossing point with the
            // direction.
            if (!wall || corner->m_noGuide || Distance(corner->m_position, m_pointer) >= s_guideReach
                || !IsDiagonal(wall->m_vector) || IsParallel(wall->m_vector, line.m_direction))
                continue;
            CMLine wallLine;
            if (m_OnWallLine(*corner, m_candidate, wallLine)) {
                m_candidate = line.m_Intersect(wallLine);
                m_kind = 6;
                m_availableTarget = corner;
                return;
            }
        }
        if (m_kind != 0)
            return;
        m_direction = found;
        m_candidate = foot;
        m_kind = 7;
        m_availableTarget.reset();
        m_chosenTarget.reset();
    } else {
        // When both axes are aligned, x is kept and y gives way. From (0, 0) along (1, 1), a
        // candidate at (700, 690) with x aligned becomes (700, 700).
        const bool xLocked = m_xDistance != s_unset;
        const CMLine across(m_candidate, xLocked ? CMPoint(0, 1000) : CMPoint(1000, 0));
        m_candidate = line.m_Intersect(across);
    }
    if (m_kind == 7 && m_realCount >= 2)
        m_CollinearWithLastWall();
}

// Looks for candidate corners seen from the pointer along a known direction, and moves the
// candidate onto the line through such a corner. Runs only if nothing but a direction has snapped
// so far.
void Snapper::m_ToGuideLines()
{
    const CMPoint last = m_Last().m_position;
    if (m_realCount < 2 || (m_kind != 0 && m_kind != 7) || m_creator.m_snapDirections.empty() || m_candidate == last)
        return;
    double best = std::numeric_limits<double>::max();
    for (const SnapDirection& direction : m_creator.m_snapDirections) {
        // Two passes are enough, since a line at a half turn is the same line.
        for (int pass = 0; pass < 2; ++pass) {
            const double angle = direction.angle + pass * s_quarterTurn;
            const CMLine guide(m_pointer, Turned(1000, angle));
            const Direction record{angle, direction.kind, pass};
            for (const auto& corner : m_available) {
                if (corner->m_noGuide || Distance(corner->m_position, m_pointer) >= s_guideReach
                    || (corner->m_isStartWallEnd && corner->m_position == m_first))
                    continue;
                const double w = m_Pixels(guide.m_DistanceToPoint(corner->m_position));
                if (!(w < double(s_alignPixels) && w < best))
                    continue;
                // Recorded before the next test, so a corner that fails it still shuts out corners
                // farther from the guide. Later, closer corners work on the candidate as already
                // moved.
                best = w;
                const CMLine through(corner->m_position, Turned(5000, angle));
                const CMPoint foot = Foot(through, m_candidate);
                if (Distance(m_candidate, foot) >= double(m_mapping.m_PixelsToPlan(s_alignPixels)))
                    continue;
                // An axis-parallel wall keeps its axis and only its length changes. From (0, 0) to
                // (1000, 0), with a corner at (1400, 410) and direction (1, 1), the end moves to
                // (990, 0).
                if (m_candidate.m_x == last.m_x || m_candidate.m_y == last.m_y) {
                    m_candidate = through.m_Intersect(CMLine(last, m_candidate - last));
                    m_kind = 9;
                    m_guideTarget = corner;
                    m_direction = record;
                    continue;
                }
                m_candidate = foot;
                bool onWall = false;
                for (const auto& other : m_available) {
                    const auto wall = other->m_wall.lock();
                    if (!wall || other->m_noGuide || Distance(other->m_position, foot) >= s_guideReach
                        || !IsDiagonal(wall->m_vector) || IsParallel(wall->m_vector, last - m_candidate))
                        continue;
                    CMLine wallLine;
                    if (m_OnWallLine(*other, foot, wallLine)) {
                        // Slides the end along the new wall to where it meets the other wall's
                        // line, so both the wall's course and the crossing hold.
                        m_candidate = CMLine(m_candidate, last - m_candidate).m_Intersect(wallLine);
                        m_kind = 6;
                        m_guideTarget = other;
                        m_direction = record;
                        onWall = true;
                        break;
                    }
                }
                // A candidate already on a direction keeps kind 7 and its recorded direction,
                // although its point has moved to the guide line.
                if (!onWall && m_kind == 0) {
                    m_kind = 8;
                    m_guideTarget = corner;
                    m_direction = record;
                }
            }
        }
    }
}

} // namespace

// Each call builds a new Snapper, so nothing carries over between pointer positions. A lastIndex
// of -1 means the last real corner.
CornerSnap SnapNextCorner(const RoomCreator& creator, const CQVRMapping& mapping, const CMPoint& pointer,
                          int32_t lastIndex, int32_t thickness)
{
    return Snapper(creator, mapping, pointer, lastIndex, thickness).m_Run();
}

} // namespace Tarvex::editor::roomcreator
