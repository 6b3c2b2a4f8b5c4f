// The recomputation every change of the room being drawn ends in: the
// candidate search, the snap of the dragger, the corner under it, the
// automatic corner, the corners' walls and labels, and the length snap of
// the wall being drawn.

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Angles.h"
#include "core/NumberFormat.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorSearch.h"
#include "editor/rooms/SnapNextCorner.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/CWallSection.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// The first entry that is not automatic; -1 when none.
int32_t FirstNotAutomatic(const ChosenCorners& corners)
{
    for (size_t i = 0; i < corners.size(); ++i)
        if (!corners[i]->m_isAutomatic)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t LastNotAutomatic(const ChosenCorners& corners)
{
    // The counter stays one above the index, because an unsigned value cannot drop below zero to
    // end the loop: with three entries it tests 2, 1 and 0.
    for (size_t i = corners.size(); i > 0; --i)
        if (!corners[i - 1]->m_isAutomatic)
            return static_cast<int32_t>(i - 1);
    return -1;
}

// The creator's walls and room side, as the last wall's out direction and
// the corner walls are worked out from them.
LastWallContext UpdateLastWallContext(const RoomCreator& creator, int32_t t)
{
    // Filled anew for each use, because the room side and the main wall can change between two
    // uses within one update.
    LastWallContext context;
    context.thickness = t;
    context.roomSide = creator.m_roomSideFlag;
    context.hasStartWall = creator.m_HasStartWall();
    context.firstWall = creator.m_mainWall;
    context.startWallCentreLine = creator.m_startWallCentreLine;
    context.whichEnd = creator.m_WhichEndOfStartWall(t);
    return context;
}

// A pan that is armed but has not moved yet does not count, so the corner still follows the
// pointer until then.
bool IsPanning(CQVRBaseApp_Edit& editor) { return editor.m_state && editor.m_state->m_panArmed && editor.m_state->m_panMoved; }

// A plan length rounded to whole metres, half away from zero as the text of
// a number with no decimals rounds it, in any locale.
int64_t RoundToMetres(int64_t millimetres)
{
    // 2499 gives 2000, 2500 gives 3000 and -2500 gives -3000.
    return static_cast<int64_t>(std::llround(static_cast<double>(millimetres) / 1000.0)) * 1000;
}

} // namespace

void RoomCreator::m_Update(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, bool force, int32_t t)
{
    m_snapGuide = false;
    // With no start wall and no corner yet, the search is skipped unless the caller forces it.
    if (m_HasStartWall() || !m_chosenCorners.empty() || force)
        m_ComputeAvailableCorners(editor, m_pointer, t);
    m_snap = SnapNextCorner(*this, mapping, m_draggerPosition, LastRealCornerIndex(m_chosenCorners), t);
    m_proposedCorner = m_snap.point;
    // Kind 0 leaves the older value in place, so m_lastSnap holds the latest snap of another kind.
    if (m_snap.kind != 0)
        m_lastSnap = m_snap;
    // Runs before the dragged corner is looked up, because it can add or remove that corner. It
    // can also reset m_snap.kind to 0, which the test further down has to see.
    m_UpdateCornerGeometry(editor, mapping, t);
    const int32_t dragged = DraggedCornerIndex(m_chosenCorners);
    if (dragged < 0)
        return;
    CRCChosenCorner& corner = *m_chosenCorners[static_cast<size_t>(dragged)];
    // Cleared first, so that the direction from an earlier snap does not stay on a corner that has
    // since moved away from that wall.
    corner.m_snappedWallDirection = CMPoint();
    m_angleSnapAllowed = m_snap.angleSnapAllowed != 0;
    if (m_snap.kind != 0) {
        if (const auto target = m_snap.m_GetTarget()) {
            m_snapGuide = true;
            m_snapGuidePoint = target->m_GetPosition();
            if (const auto available = std::dynamic_pointer_cast<CRCAvailableCorner>(target)) {
                const auto wall = std::dynamic_pointer_cast<CNormalWall>(available->m_wall.lock());
                if (wall && wall->m_GetRoom()) {
                    // The wall's direction is taken for kind 6, or when the wall starts less than
                    // one thickness from the corner: with t = 100 a start 80 away counts, one 100
                    // away does not. m_AddAutomaticCorner reads the direction later.
                    if (m_snap.kind == 6 || Distance(wall->m_start, corner.m_position) < t)
                        corner.m_snappedWallDirection = wall->m_vector;
                }
            }
        }
    }
    // Stored after the geometry pass, so the length snap and the automatic corner of this run
    // worked with the kind the corner held before.
    corner.m_snapKind = m_snap.kind;
}

// Rebuilds the corner list around m_proposedCorner, which callers set beforehand. The steps depend
// on their order: trailing automatic corners go, the dragged corner is moved or added, the far end
// at the start wall is placed, walls are worked out, a new automatic corner is appended, and then
// vectors, face lines, the length snap and labels follow.
void RoomCreator::m_UpdateCornerGeometry(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t)
{
    ChosenCorners& corners = m_chosenCorners;
    // Counted before the list is changed, so the tests below refer to the real corners at entry.
    const int32_t n = CountRealCorners(corners);
    const CMPoint proposed = m_proposedCorner;
    // m_AddAutomaticCorner appends a new one on each run; without this removal they would pile up
    // at the end. An automatic corner at the front stays as long as another kind follows it.
    while (!corners.empty() && corners.back()->m_isAutomatic)
        corners.pop_back();
    // Drag mode -1 means no corner should follow the pointer, so a dragged corner left at the end
    // is dropped, with any others behind the last real one.
    if (m_dragMode == -1 && !corners.empty() && corners.back()->m_isDragged)
        while (!corners.empty() && !corners.back()->m_IsReal())
            corners.pop_back();
    const int32_t lastReal = LastRealCornerIndex(corners);
    // A proposed point equal to the last real corner is left out, since it would make a wall of no
    // length. Panning leaves the corners where they are.
    if (n > 0 && m_dragMode != -1 && lastReal >= 0 && !(corners[static_cast<size_t>(lastReal)]->m_position == proposed)
        && !IsPanning(editor)) {
        CRCChosenCorner& last = *corners.back();
        if (!last.m_IsReal()) {
            last.m_position = proposed;
            last.m_innerPoint = proposed;
        } else {
            m_AddDraggedCorner(proposed, t);
            // The new corner starts without a snap: m_Update then shows no guide for it and stores
            // kind 0 on it.
            m_snap.kind = 0;
        }
        const size_t before = corners.size() >= 2 ? corners.size() - 2 : 0;
        // Cleared before m_ComputeRoomSide runs, because that method decides by this flag when the
        // corner is the first that is not automatic.
        corners[before]->m_onStartWall = false;
        corners.back()->m_pointerPosition = proposed;
        m_roomSideFlag = m_ComputeRoomSide(t);
        // The main wall is refreshed at once here, because m_UpdateCornerWalls below hands
        // m_mainWall on in its context.
        if (m_HasStartWall() && n == 1 && m_WhichEndOfStartWall(t) != -1)
            m_UpdateMainWallLines(t);
    }
    if (m_HasStartWall() && n > 0 && !corners.empty()) {
        const int32_t q = FirstNotAutomatic(corners);
        if (q >= 0) {
            const CRCChosenCorner& first = *corners[static_cast<size_t>(q)];
            const int32_t whichEnd = m_WhichEndOfStartWall(t);
            // The far end goes straight out from the first corner when no end of the start wall
            // applies, or when that corner lies on the start wall. With three or more corners, a
            // next corner less than 100 from the start wall's centre line has the same effect: 60
            // away does, 100 does not.
            bool straightOut = whichEnd == -1 || (corners.size() >= 2 && first.m_onStartWall);
            if (!straightOut && corners.size() >= 3) {
                const CRCChosenCorner& after = *corners[NextInRing(static_cast<size_t>(q), corners.size())];
                straightOut = OffsetFromLine(m_startWallCentreLine, after.m_position) < 100;
            }
            CMPoint farEnd;
            // Straight out means across the start wall by t + 900, so 1000 for t = 100. Otherwise
            // the far end is the main corner for end 1 and the reverse corner for the other end.
            if (straightOut)
                farEnd = first.m_position + Scaled(Perpendicular(m_startWallLine.m_direction), t + 900);
            else
                farEnd = whichEnd == 1 ? m_mainCorner->m_position : m_reverseCorner->m_position;
            corners.front()->m_position = farEnd;
            corners.front()->m_innerPoint = farEnd;
        }
    }
    m_UpdateCornerWalls(t);
    m_AddAutomaticCorner(mapping, t);
    // Follows m_AddAutomaticCorner so that the vectors take in the corner just appended.
    UpdateChosenWallVectors(corners);
    if (corners.size() < 2)
        return;
    const int32_t lastIndex = LastRealCornerIndex(corners);
    const bool lastAtProposed = lastIndex >= 0 && corners[static_cast<size_t>(lastIndex)]->m_position == proposed;
    CalcChosenFaceLines(corners, t, lastAtProposed, m_startWallLine, m_WhichEndOfStartWall(t), m_roomSideFlag);
    const int32_t dragged = DraggedCornerIndex(corners);
    // A corner that snapped to a target keeps its place; rounding its wall's length would pull it
    // off that target.
    if (dragged >= 0 && corners[static_cast<size_t>(dragged)]->m_snapKind == 0)
        m_SnapLabelledWallLength(static_cast<size_t>(dragged), mapping, proposed, t);
    if (n > 0 && lastIndex >= 0) {
        const size_t after = NextInRing(static_cast<size_t>(lastIndex), corners.size());
        const bool turn = m_IsTurnBeyondRightAngle(*corners[after], after, t);
        const auto [length, shown] = CalcChosenLabelRects(corners, mapping, lastAtProposed, turn);
        // When no label is shown, the length from an earlier run stays.
        if (shown)
            m_currentWallLength = length;
    }
    // With the automatic corner at the end, the one before it is the corner drawn last.
    // m_StepWithGrabber takes its direction from this drag line for the reverse grabber.
    if (corners.size() >= 3) {
        const size_t beforeLast = corners.size() - 2;
        corners[beforeLast]->m_dragLine
            = corners[beforeLast]->m_CalcDragLine(t, *corners[beforeLast - 1], *corners.back());
    }
}

// Snaps the point and puts the corner there without a pointer move. The snap is kept in a local,
// not in m_snap, and its kind goes to the corner after the geometry pass, once that pass has had
// the chance to add the corner.
void RoomCreator::m_PlaceDraggedCorner(CQVRBaseApp_Edit& editor, const CMPoint& point, const CQVRMapping& mapping,
                                       int32_t t)
{
    // Any value but -1 would let m_UpdateCornerGeometry move or add the corner; with -1 it would
    // drop the dragged one.
    m_dragMode = 16;
    const CornerSnap snap = SnapNextCorner(*this, mapping, point, LastRealCornerIndex(m_chosenCorners), t);
    m_proposedCorner = snap.point;
    m_UpdateCornerGeometry(editor, mapping, t);
    m_SetDraggedCornerKind(snap.kind);
    m_roomSideFlag = m_ComputeRoomSide(t);
    m_AfterCornersChanged(editor, mapping, t);
    m_drawingStarted = true;
}

// Adds a wall of set length in the direction of a grabber: the direction runs from the middle of
// the last wall's end, or of the last corner's drag line, to the grabber's centre, and the target
// lies that way from the last real corner.
void RoomCreator::m_StepWithGrabber(CQVRBaseApp_Edit& editor, int32_t which, bool oneCorner,
                                    const CQVRMapping& mapping, int32_t t)
{
    const int32_t lastIndex = LastRealCornerIndex(m_chosenCorners);
    if (lastIndex < 0)
        return;
    const size_t last = static_cast<size_t>(lastIndex);
    const RCGrabber& grabber = which == 1 ? *m_mainGrabber : *m_reverseGrabber;
    const CMPoint centre = mapping.m_ScreenToPlan(CMPoint((grabber.m_rect.m_left + grabber.m_rect.m_right) / 2,
                                                          (grabber.m_rect.m_top + grabber.m_rect.m_bottom) / 2));
    CMPoint direction;
    int32_t extra = 1000;
    if (which == 1) {
        const CRCChosenCorner& previous = *m_chosenCorners[PreviousInRing(last, m_chosenCorners.size())];
        // The middle between the ends of the inner and outer face lines, so the direction starts
        // on the wall's centre and not on one of its faces.
        const CMPoint from = Midpoint(previous.m_innerLine.m_GetEnd(), previous.m_outerLine.m_GetEnd());
        direction = centre - from;
    } else {
        const CMLine& drag = m_chosenCorners[last]->m_dragLine;
        const CMPoint middle = drag.m_origin + CMPoint(drag.m_direction.m_x / 2, drag.m_direction.m_y / 2);
        direction = centre - middle;
        // The length is t + 900, or t + 1000 when oneCorner is set and there is exactly one real
        // corner: 1000 or 1100 for t = 100.
        extra = oneCorner && CountRealCorners(m_chosenCorners) == 1 ? 1000 : 900;
    }
    // A deviation of up to 3 from an axis is flattened so the new wall runs exactly along it: (2,
    // 500) becomes (0, 500).
    if (std::abs(int64_t(direction.m_x)) <= 3)
        direction.m_x = 0;
    else if (std::abs(int64_t(direction.m_y)) <= 3)
        direction.m_y = 0;
    const CMPoint target = m_chosenCorners[last]->m_position + Scaled(direction, t + extra);
    m_PlaceDraggedCorner(editor, target, mapping, t);
    const int32_t placed = LastRealCornerIndex(m_chosenCorners);
    if (placed < 0)
        return;
    // The same target is placed again with the corner now marked as dragged. The index is looked
    // up afresh after each placing, because placing can change the list.
    m_chosenCorners[static_cast<size_t>(placed)]->m_isDragged = true;
    m_PlaceDraggedCorner(editor, target, mapping, t);
    const int32_t again = LastRealCornerIndex(m_chosenCorners);
    if (again >= 0) {
        // Leaves the corner free of any snap, so that a later length snap is not held back by its
        // kind and the wall direction no longer counts in m_AddAutomaticCorner.
        m_chosenCorners[static_cast<size_t>(again)]->m_snapKind = 0;
        m_chosenCorners[static_cast<size_t>(again)]->m_snappedWallDirection = CMPoint();
    }
}

void RoomCreator::m_SetFirstWall(CQVRBaseApp_Edit& editor, const CMPoint& point, int32_t t)
{
    // The main and reverse corners are taken over from the first two corners before the geometry
    // pass, which may place the far end of the wall from them.
    if (m_chosenCorners.size() >= 2) {
        m_mainCorner->m_position = m_chosenCorners[0]->m_position;
        m_reverseCorner->m_position = m_chosenCorners[1]->m_position;
    }
    m_dragMode = 18;
    m_proposedCorner = point;
    m_UpdateCornerGeometry(editor, m_mapping, t);
    m_firstMove = false;
}

// Brings what depends on the corners up to date after a change: start corners, room side, pointer,
// main wall, and outside a drag also the preview and the number pad.
void RoomCreator::m_AfterCornersChanged(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t thickness)
{
    // The tick pulses again after every change.
    m_tickPulseDone = false;
    ChosenCorners& corners = m_chosenCorners;
    const int32_t firstReal = FirstRealCornerIndex(corners);
    if (firstReal >= 0) {
        if (CountRealCorners(corners) >= 2 && m_HasStartWall()) {
            const CRCChosenCorner& after = *corners[NextInRing(static_cast<size_t>(firstReal), corners.size())];
            // A second real corner closer to the start wall's centre line than one thickness lies
            // on that wall itself, for example 60 away at a thickness of 100. The start corners
            // are then made anew, and the search, geometry and room side are repeated on the new
            // list.
            if (after.m_IsReal() && OffsetFromLine(m_startWallCentreLine, after.m_position) < thickness) {
                m_CreateStartCorners(true, thickness);
                m_ComputeAvailableCorners(editor, m_proposedCorner, thickness);
                m_UpdateCornerGeometry(editor, mapping, thickness);
                m_roomSideFlag = m_ComputeRoomSide(thickness);
            }
        }
        const int32_t last = LastRealCornerIndex(corners);
        // m_Update searches for candidates around m_pointer, so the next search starts from the
        // corner just placed.
        if (last >= 0)
            m_pointer = corners[static_cast<size_t>(last)]->m_position;
    }
    m_UpdateMainWallLines(thickness);
    UpdateChosenWallVectors(corners);
    // During a drag the preview and the number pad wait for its end.
    if (DraggedCornerIndex(corners) >= 0)
        return;
    CQVRData* plan = editor.m_GetData();
    const auto current = plan ? plan->m_GetCurrentFloor() : nullptr;
    m_preview->m_CheckAutoComplete(editor, *this, mapping, current.get(), thickness);
    m_RefreshNumberPad(editor, m_GetNumberPadCorner(true));
}

// Works out the stretch of the first wall and its two faces, each half a thickness from the centre
// line, then fits the faces to the wall that follows. With no real or dragged corner the old lines
// stay.
void RoomCreator::m_UpdateMainWallLines(int32_t t)
{
    const ChosenCorners& corners = m_chosenCorners;
    const int32_t real = CountRealCorners(corners);
    const int32_t k = real + (DraggedCornerIndex(corners) >= 0 ? 1 : 0);
    if (k == 0)
        return;
    const bool hasStart = m_HasStartWall();
    // The whole stretch between the main and reverse corners applies until a second corner, real
    // or dragged, exists.
    CMPoint from = m_mainCorner->m_position;
    CMPoint to = m_reverseCorner->m_position;
    const int32_t f = FirstRealCornerIndex(corners);
    if (k > 1 && f >= 0) {
        const size_t first = static_cast<size_t>(f);
        const CMPoint fp = corners[first]->m_position;
        if (hasStart) {
            const int32_t q = FirstNotAutomatic(corners);
            const int32_t whichEnd = m_WhichEndOfStartWall(t);
            if (corners.size() >= 2 && q >= 0 && corners[static_cast<size_t>(q)]->m_onStartWall) {
                from = corners[PreviousInRing(first, corners.size())]->m_position;
                to = fp;
            } else if (whichEnd == -1) {
                // The stretch of the start wall.
            } else {
                from = whichEnd == 1 ? m_mainCorner->m_position : m_reverseCorner->m_position;
                to = fp;
            }
        } else {
            from = fp;
            to = corners[NextInRing(first, corners.size())]->m_position;
        }
    }
    m_mainWall = CMLine(from, to - from);
    const CMPoint direction = m_mainWall.m_direction;
    CMPoint offset;
    if (hasStart) {
        // Half of the start wall's own thickness, which may differ from t: 200 gives 100. The room
        // side flag turns the offset round, so the two faces change places.
        offset = Scaled(Perpendicular(direction), m_StartWallThickness(t) / 2);
        if (m_roomSideFlag)
            offset = CMPoint(-offset.m_x, -offset.m_y);
    } else if (direction.m_y == 0) {
        // A horizontal first wall keeps the fixed offset across it.
        offset = CMPoint(0, -(t / 2));
    } else {
        // The faces lie half a wall to either side of the first wall
        // whatever its direction: the perpendicular towards negative y, or
        // negative x for a vertical wall.
        offset = Scaled(Perpendicular(direction), t / 2);
        if (offset.m_y > 0 || (offset.m_y == 0 && offset.m_x > 0))
            offset = CMPoint(-offset.m_x, -offset.m_y);
    }
    // The order matters: the first face is fitted to the corners' inner points below, the second
    // to their outer points.
    std::array<CMLine, 2> faces{CMLine(m_mainWall.m_origin + offset, direction),
                                CMLine(m_mainWall.m_origin - offset, direction)};
    if (k >= 2 && f >= 0) {
        const size_t first = static_cast<size_t>(f);
        const CRCChosenCorner& fc = *corners[first];
        const CRCChosenCorner& gc = *corners[NextInRing(first, corners.size())];
        // While the next corner is still within one thickness of the centre line, it continues the
        // start wall, and there is no crossing wall to fit the faces to.
        const bool nearCentre = hasStart && OffsetFromLine(m_startWallCentreLine, gc.m_position) < t;
        if (!nearCentre) {
            if (hasStart) {
                const int32_t lastNa = LastNotAutomatic(corners);
                const int32_t q = FirstNotAutomatic(corners);
                bool forwards = q >= 0 && corners[static_cast<size_t>(q)]->m_onStartWall;
                if (!forwards && lastNa >= 0) {
                    // The sign of the dot product tells whether the last corner lies on the first
                    // face's side of the wall. It is worked out in 64 bits because 50000 times
                    // 50000 already exceeds 32.
                    const CMPoint rel = corners[static_cast<size_t>(lastNa)]->m_position - m_mainWall.m_origin;
                    forwards = int64_t(rel.m_x) * offset.m_x + int64_t(rel.m_y) * offset.m_y > 0;
                }
                // The faces' origins move along the wall by half a thickness, with its direction
                // or against it: 50 for t = 100.
                const CMPoint shift = Scaled(direction, forwards ? t / 2 : -(t / 2));
                for (CMLine& face : faces) {
                    const CMLine across(face.m_origin + shift, Perpendicular(direction));
                    if (!IsParallel(face.m_direction, across.m_direction))
                        face.m_origin = face.m_Intersect(across);
                }
            }
            const CMLine inner(fc.m_innerPoint, gc.m_innerPoint - fc.m_innerPoint);
            const CMLine outer(fc.m_outerPoint, gc.m_outerPoint - fc.m_outerPoint);
            // The face now ends where it crosses the inner line of the next wall. Null or parallel
            // lines have no single crossing, so the face then keeps its length.
            if (!inner.m_IsNull() && !IsParallel(faces[0].m_direction, inner.m_direction))
                faces[0].m_direction = faces[0].m_Intersect(inner) - faces[0].m_origin;
            if (!outer.m_IsNull() && !IsParallel(faces[1].m_direction, outer.m_direction))
                faces[1].m_direction = faces[1].m_Intersect(outer) - faces[1].m_origin;
        }
    }
    // Fitting can leave a face with no length; it then takes the main wall's direction again.
    for (CMLine& face : faces)
        if (face.m_direction.m_IsZero())
            face.m_direction = direction;
    m_mainWallFaces = faces;
}

// Appends the corner that suggests where the next wall goes, behind the dragged corner or else the
// last real one. Earlier automatic corners at the end have to be gone by now, as
// m_UpdateCornerGeometry sees to.
void RoomCreator::m_AddAutomaticCorner(const CQVRMapping& /*mapping*/, int32_t t)
{
    ChosenCorners& corners = m_chosenCorners;
    const int32_t real = CountRealCorners(corners);
    if (real == 0)
        return;
    const int32_t dragged = DraggedCornerIndex(corners);
    const size_t base = static_cast<size_t>(dragged >= 0 ? dragged : LastRealCornerIndex(corners));
    const CRCChosenCorner& b = *corners[base];
    CMPoint offset;
    // A single placed corner at a start wall has no wall of its own to turn from, so the start
    // wall gives the direction: along it when the corner is at neither end, across it otherwise.
    if (real == 1 && !b.m_isDragged && m_HasStartWall()) {
        const CMPoint along = m_startWallLine.m_direction;
        offset = Scaled(m_WhichEndOfStartWall(t) == -1 ? along : Perpendicular(along), t + 900);
    } else {
        offset = CalcLastWallOutDirection(corners, base, PreviousInRing(base, corners.size()),
                                          UpdateLastWallContext(*this, t));
    }
    auto automatic = m_MakeChosenCorner(b.m_position + offset, t);
    automatic->m_isAutomatic = true;
    corners.push_back(automatic);
    const size_t qi = corners.size() - 2;
    CRCChosenCorner& q = *corners[qi];
    // In a ring of two, the corner before and the corner after are the same one, the automatic
    // corner.
    const CRCChosenCorner& beforeQ = corners.size() == 2 ? *automatic : *corners[qi - 1];
    const int32_t kind = q.m_snapKind;
    // Set for the first real corner, one with a snapped wall direction, one on the start wall, or
    // one of the listed snap kinds; kinds 0, 5, 7 and 8 do not set it by themselves.
    const bool leads = static_cast<int32_t>(qi) == FirstRealCornerIndex(corners) || !q.m_snappedWallDirection.m_IsZero()
        || q.m_onStartWall || kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 9 || kind == 10;
    q.m_UpdatePoints(beforeQ, automatic->m_position - q.m_position, m_roomSideFlag, leads);
    // Has to be set before the section search below, which compares a nearby wall's direction with
    // it.
    q.m_wallVector = automatic->m_position - q.m_position;
    const auto section = m_FindExteriorSectionNearCorner(m_mapping);
    q.m_thickness = section ? section->m_GetThickness(StandardThicknesses{t, t}) : t;
}

// Rounds the length of the wall that ends at the given corner and moves the corner by the
// difference. It needs at least three corners, and a wall whose start is not the proposed point
// itself.
void RoomCreator::m_SnapLabelledWallLength(size_t index, const CQVRMapping& mapping, const CMPoint& point, int32_t t)
{
    ChosenCorners& corners = m_chosenCorners;
    if (corners.size() <= 2 || index >= corners.size())
        return;
    CRCChosenCorner& previous = *corners[PreviousInRing(index, corners.size())];
    if (previous.m_position == point)
        return;
    // From a scale of 20000 upwards the length is left as drawn.
    if (mapping.m_scale * 100 / 100000 >= 20)
        return;
    const int32_t length = previous.m_length;
    CMLine wall = previous.m_innerLine;
    const int32_t snapped = m_SnapWallLength(length, point, wall);
    if (snapped == length)
        return;
    // Taken before the length changes, so that the difference gives the shift: going from 3010 to
    // 3000 moves the end back by 10 along the wall.
    const CMPoint oldEnd = wall.m_GetEnd();
    previous.m_length = snapped;
    SetVectorLength(wall.m_direction, snapped);
    previous.m_innerLine = wall;
    const CMPoint newEnd = wall.m_GetEnd();
    const CMPoint moved = newEnd - oldEnd;
    CRCChosenCorner& corner = *corners[index];
    corner.m_innerPoint = newEnd;
    corner.m_position = corner.m_position + moved;
    CRCChosenCorner& next = *corners[NextInRing(index, corners.size())];
    // The automatic corner moves by the same amount, so the suggested wall keeps its direction and
    // length.
    if (next.m_isAutomatic) {
        next.m_position = next.m_position + moved;
        next.m_innerPoint = next.m_innerPoint + moved;
    }
    // The corner has moved since the walls were worked out, so they and the vectors are computed
    // once more.
    m_UpdateCornerWalls(t);
    UpdateChosenWallVectors(corners);
}

// A length whose text is one centimetre off a whole, quarter, half or three-quarter metre is drawn
// to that value; others come back unchanged, which the caller takes as nothing to do.
int32_t RoomCreator::m_SnapWallLength(int32_t length, const CMPoint& point, const CMLine& wall)
{
    const std::string text = FormatMeasurement(length, kMeasurementMetres, false);
    // Keeps the substr start below from wrapping under zero on a short text.
    if (text.size() < 4)
        return length;
    const std::string ending = text.substr(text.size() - 4);
    const int64_t x = wall.m_DistanceAlong(point);
    int64_t base = -1;
    if (ending == ".01m" || ending == ".99m")
        base = 0;
    else if (ending == ".49m" || ending == ".51m")
        base = 500;
    else if (ending == ".24m" || ending == ".26m")
        base = 250;
    else if (ending == ".74m" || ending == ".76m")
        base = 750;
    if (base < 0)
        return length;
    // Rounds the point's distance along the wall, not the length passed in. For a text ending in
    // .49m and a distance of 3490, base 500 leaves 2990, which rounds to 3000 and gives 3500.
    return static_cast<int32_t>(RoundToMetres(x - base) + base);
}

void RoomCreator::m_UpdateCornerWalls(int32_t t)
{
    UpdateChosenCornerPoints(m_chosenCorners, UpdateLastWallContext(*this, t));
}

// Returns the flag for callers to store. Without a start wall or a real corner the current value
// stands.
bool RoomCreator::m_ComputeRoomSide(int32_t t) const
{
    const ChosenCorners& corners = m_chosenCorners;
    const int32_t real = CountRealCorners(corners);
    if (!m_HasStartWall() || real == 0)
        return m_roomSideFlag;
    const int32_t qi = FirstNotAutomatic(corners);
    if (qi >= 0) {
        const CRCChosenCorner& q = *corners[static_cast<size_t>(qi)];
        const CRCChosenCorner& n = *corners[NextInRing(static_cast<size_t>(qi), corners.size())];
        // For a first corner on the start wall, or a dragged second corner less than 10 from the
        // main wall, the order along the start wall decides: 2000 against 1500 gives true, and so
        // do equal distances.
        if ((corners.size() >= 2 && q.m_onStartWall)
            || (real == 1 && DraggedCornerIndex(corners) >= 0 && OffsetFromLine(m_mainWall, n.m_position) < 10))
            return m_startWallLine.m_DistanceAlong(q.m_position) >= m_startWallLine.m_DistanceAlong(n.m_position);
    }
    // End 0 gives true; end 1 and the value -1 both give false.
    return m_WhichEndOfStartWall(t) == 0;
}

bool RoomCreator::m_IsTurnBeyondRightAngle(const CRCChosenCorner& corner, size_t index, int32_t t) const
{
    const ChosenCorners& corners = m_chosenCorners;
    if (corners.size() < 3 || index >= corners.size())
        return false;
    const CRCChosenCorner& previous = *corners[PreviousInRing(index, corners.size())];
    const CMPoint c = corner.m_position;
    const CMPoint p = previous.m_position;
    // A wall along an axis, or a corner without a snap, does not count as such a turn.
    if (c.m_x == p.m_x || c.m_y == p.m_y || corner.m_snapKind == 0)
        return false;
    const CMPoint origin = m_mainWall.m_origin;
    // The proposed corner has to line up with the main wall's origin in x or y, and lie more than
    // one thickness from that wall.
    if (m_proposedCorner.m_x != origin.m_x && m_proposedCorner.m_y != origin.m_y)
        return false;
    if (OffsetFromLine(m_mainWall, m_proposedCorner) <= t)
        return false;
    const double a = GetVectorAngle(origin - c);
    const double b = GetVectorAngle(c - p);
    // Adding half a turn to b gives the direction from the corner back to the previous one, so the
    // difference is the angle between that wall and the line to the main wall's origin. With a =
    // 250 and b = 0 degrees it is 70, not beyond a right angle; with the room side flag off it
    // becomes -70, taken as 290, which is.
    double turn = a - (b + kPi);
    if (!m_roomSideFlag)
        turn = -turn;
    return NormaliseAnglePositive(turn) > kPi / 2;
}

std::shared_ptr<CWallSection> RoomCreator::m_FindExteriorSectionNearCorner(const CQVRMapping& /*mapping*/) const
{
    const auto floor = m_floor.lock();
    if (!floor || m_chosenCorners.size() < 2)
        return nullptr;
    // The second to last corner is the one in front of the automatic corner, so
    // m_AddAutomaticCorner calls this after appending.
    const CRCChosenCorner& q = *m_chosenCorners[m_chosenCorners.size() - 2];
    // The first room of the floor with a wall near the pointer.
    const auto wall = m_FloorSearch(*floor).m_FirstRoomWithWallNear(q.m_pointerPosition).second;
    if (!wall)
        return nullptr;
    // A wall that is near but runs in another direction says nothing about the thickness of this
    // one.
    if (!IsParallel(wall->m_vector, q.m_wallVector))
        return nullptr;
    // The corner is projected onto the wall to pick the section there. An interior section gives
    // an empty result, and the caller then falls back to t.
    const auto section = wall->m_GetSectionAt(wall->m_GetLine().m_DistanceAlong(q.m_position));
    return section && section->m_IsExterior() ? section : nullptr;
}

} // namespace Tarvex::editor::roomcreator
