/*
 * Places, drags, snaps, rotates, draws and hit-tests stairs in the plan, both straight or turning
 * ones and spirals. The handle functions give out offsets tagged with a kind number, and the drag
 * functions turn a kind and a pointer position back into new values of the stairs, so the two sets
 * of numbers must stay in step. For straight and turning stairs those values are an anchor and a
 * chain of flight vectors; parts are rebuilt from them, and handles, edges and outlines are read
 * from the parts. The same stairs show on two floors, and the plan's current floor decides which
 * handles are offered, which field a drag writes and which side is drawn.
 */
#include "editor/items/StairsEditors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/Angles.h"
#include "core/CMLine.h"
#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"
#include "core/RealGeometry.h"
#include "drawing/CMetaDraw.h"
#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemHandles.h"
#include "editor/Tracker.h"
#include "editor/catalogue/ItemCreators.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/RecreateItemMetaDrawEditor.h"
#include "editor/items/StairsActions.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/stairs/CRoomItemStairs.h"
#include "model/items/stairs/CRoomItemStairsSpiral.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "model/items/stairs/StairSegment.h"

namespace Tarvex::editor {

namespace {

constexpr double kPi = std::numbers::pi;

CRealPoint ToReal(const CMPoint& point) { return CRealPoint(point.m_x, point.m_y); }

// Rounds to the nearest unit, halves away from zero, where a plain cast would cut towards zero.
// Values too large for a coordinate stop at the integer limits.
CMPoint Rounded(const CRealPoint& point)
{
    return CMPoint(SaturateToInt(std::round(point.m_x)), SaturateToInt(std::round(point.m_y)));
}

double Dot(const CRealPoint& a, const CRealPoint& b) { return a.m_x * b.m_x + a.m_y * b.m_y; }

// The component of the vector along the direction (0 for a zero direction);
// exact when the direction lies along an axis.
double ComponentAlong(const CRealPoint& vector, const CRealPoint& direction)
{
    // Along an axis the answer is a coordinate with its sign, so no root or division adds rounding
    // error: the vector (300, 40) along (0, -5) gives -40.
    if (direction.m_y == 0.0 && direction.m_x != 0.0)
        return direction.m_x > 0.0 ? vector.m_x : -vector.m_x;
    if (direction.m_x == 0.0 && direction.m_y != 0.0)
        return direction.m_y > 0.0 ? vector.m_y : -vector.m_y;
    const double length = direction.m_Length();
    return length > 0.0 ? Dot(vector, direction) / length : 0.0;
}

// The point's distance from the infinite line through the origin along the
// direction; exact for a line along an axis.
double DistanceFromLine(const CRealPoint& origin, const CRealPoint& direction, const CRealPoint& point)
{
    const CRealPoint offset = point - origin;
    if (direction.m_y == 0.0 && direction.m_x != 0.0)
        return std::fabs(offset.m_y);
    if (direction.m_x == 0.0 && direction.m_y != 0.0)
        return std::fabs(offset.m_x);
    // The cross product is the area of the parallelogram on both vectors, and dividing by the base
    // leaves its height. With direction (3, 4) and offset (5, 0) that is |5*4 - 0*3| / 5 = 4.
    const double length = direction.m_Length();
    // A zero direction describes no line, so the distance to the origin point stands in. Written
    // as a negated test, it catches a NaN length too.
    if (!(length > 0.0))
        return offset.m_Length();
    return std::fabs(offset.m_x * direction.m_y - offset.m_y * direction.m_x) / length;
}

// The vector from the point to its foot on the infinite line.
CRealPoint OffsetToLine(const CRealPoint& origin, const CRealPoint& direction, const CRealPoint& point)
{
    const CRealPoint offset = origin - point;
    if (direction.m_y == 0.0 && direction.m_x != 0.0)
        return CRealPoint(0.0, offset.m_y);
    if (direction.m_x == 0.0 && direction.m_y != 0.0)
        return CRealPoint(offset.m_x, 0.0);
    const double lengthSquared = Dot(direction, direction);
    if (!(lengthSquared > 0.0))
        return offset;
    // Taking away the part that runs along the line leaves the perpendicular part. For the line
    // through (0, 0) along (1, 1) and the point (2, 0), the offset is (-2, 0), along is -1 and the
    // result (-1, 1), which leads to the foot (1, 1).
    const double along = Dot(offset, direction) / lengthSquared;
    return offset - direction * along;
}

// A vector of the given length along the direction; the zero vector for a
// zero direction.
CRealPoint Along(const CRealPoint& direction, double length)
{
    // A zero vector has no direction to scale, so it is answered here before ScaledRealVector is
    // reached.
    if (!(direction.m_Length() > 0.0))
        return CRealPoint();
    return ScaledRealVector(direction, length);
}

// Exact quarter turns of an integer vector by the angle 0, pi/2, pi or 3pi/2.
CMPoint TurnExact(const CMPoint& vector, int quarterTurns)
{
    CMPoint result = vector;
    // One turn takes (x, y) to (-y, x), so (100, 0) becomes (0, 100). The double remainder brings
    // negative counts into 0 to 3, and the negation is done in 64 bits because the lowest 32-bit
    // value has no positive counterpart.
    for (int i = 0; i < ((quarterTurns % 4) + 4) % 4; ++i)
        result = CMPoint(CMPoint::m_ClampCoordinate(-int64_t(result.m_y)), result.m_x);
    return result;
}

// The quarter turns of a direction code: 0 pi/2, 1 3pi/2, 2 pi, 3 0.
int QuarterTurnsOf(int32_t direction)
{
    switch (direction) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 0;
    }
}

// The plan's pixels for the plan length at the mapping's integer scale.
double PlanToPixels(double length, const CQVRMapping& mapping)
{
    // At a scale of 5000, a plan length of 400 is 20 pixels.
    return length * static_cast<double>(mapping.m_scale) / 100000.0;
}

// Snap distance of 8 pixels in plan units.
double SnapDistance(const CQVRMapping& mapping)
{
    // The inverse of PlanToPixels for 8 pixels: 160 plan units at a scale of 5000. A scale of zero
    // or less gives 0, which avoids the division and leaves no room to snap.
    return mapping.m_scale > 0 ? 800000.0 / static_cast<double>(mapping.m_scale) : 0.0;
}

// When the angle lies within the given angle of one of the quarter turns
// pi/2, pi, 3pi/2 and 0 (tested in that order): true, and the result the
// table gives for that quarter turn.
bool SnapToQuarterTurn(double angle, double within, const double (&results)[4], double& result)
{
    // The order of these quarter turns is the order of the caller's results table, so both must
    // change together. When nothing matches, result is left untouched, and a caller may rely on
    // the value it put there before.
    const double quarters[4] = {kPi / 2.0, kPi, 3.0 * kPi / 2.0, 0.0};
    for (int i = 0; i < 4; ++i)
        if (std::fabs(NormaliseAngle(angle - quarters[i])) < within) {
            result = results[i];
            return true;
        }
    return false;
}

// Runs the drawing in plan coordinates: the scale transform is set for it
// when the surface is not already in that mode, and taken off after.
template <typename Draw> void InPlanCoordinates(Tarvex::Drawing& drawing, Draw draw)
{
    // A drawing already in plan mode is left as it is, so calls can nest: the inner one does not
    // take off the transform the outer one still needs.
    if (drawing.m_transformApplied != 0) {
        draw();
        return;
    }
    drawing.m_transformApplied = 1;
    drawing.m_SetScaleTransform();
    draw();
    drawing.m_transformApplied = 0;
    drawing.m_ResetTransform();
}

// Compares addresses only. When the selected item has gone, the lock gives null, which can't equal
// the address of an existing item.
bool IsSelected(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    return editor.m_state && editor.m_state->m_menuItem.lock().get() == &item;
}

bool PreviewIsOn(CQVRBaseApp_Edit& editor) { return editor.m_settings.m_Get("preview_stairwell") == "1"; }

const RoomItemStairsNormal* AsNormal(const CRoomItem& item) { return dynamic_cast<const RoomItemStairsNormal*>(&item); }

} // namespace

// ---- shared rules -----------------------------------------------------------------------------

std::shared_ptr<CFloor> GetStairsFloor(const CRoomItem& item)
{
    // Null when the stairs are in no room or when the room's floor has gone, so callers have to
    // test the result.
    const std::shared_ptr<CRoom> room = item.m_GetRoom();
    return room ? room->m_floor.lock() : nullptr;
}

// True when the plan shows the floor the stairs stand on. A missing plan or floor gives false,
// which callers treat like the floor the stairs reach.
bool IsStairsStartSide(const CQVRData* plan, const CRoomItem& item)
{
    const std::shared_ptr<CFloor> floor = GetStairsFloor(item);
    return plan && floor && plan->m_GetCurrentFloor() == floor;
}

// Cuts towards zero: 2.9 gives 2 and -2.9 gives -2. The limits are tested before the cast because
// casting a double outside the integer range is undefined; 3e9 gives 2147483647, and NaN gives 0.
int32_t SaturateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Subtracts in 64 bits, as two far apart coordinates can differ by more than 32 bits hold. Too
// large a difference stops at the maximum. One exactly at the minimum becomes
// CMPoint::s_overflowValue, and anything lower stops one above the minimum, so the plain minimum
// is not returned as an ordinary clamped result.
int32_t CoordinateDifference(int32_t to, int32_t from)
{
    const int64_t difference = int64_t(to) - from;
    if (difference <= std::numeric_limits<int32_t>::min())
        return difference == std::numeric_limits<int32_t>::min() ? CMPoint::s_overflowValue
                                                                 : std::numeric_limits<int32_t>::min() + 1;
    return static_cast<int32_t>(std::min<int64_t>(difference, std::numeric_limits<int32_t>::max()));
}

// A positive back marks a stairwell set on these stairs. Otherwise the default is taken whole, and
// stored left and right values are ignored.
StairwellSides GetStairwellInUse(const CRoomItemStairs& stairs, CQVRData* plan)
{
    return stairs.m_stairwell.back > 0 ? stairs.m_stairwell : stairs.m_GetDefaultStairwell(plan);
}

std::vector<CRealPoint> GetStairwellOutline(const CRoomItemStairs& stairs, CQVRData* plan)
{
    return stairs.m_GetStairwellPolygon(plan);
}

void DrawStairwellOutline(Tarvex::Drawing& drawing, const CRoomItemStairs& stairs, float opacity, CQVRData* plan)
{
    const std::vector<CRealPoint> outline = GetStairwellOutline(stairs, plan);
    if (outline.empty())
        return;
    InPlanCoordinates(drawing, [&] { drawing.m_DrawPolygonSkia(outline, 0xC00000, DashDashes, 20.0f, opacity); });
}

// Tells only that some stairs are in stairwell editing, not which ones. The state holds them
// weakly, so editing counts as over once they have gone.
bool IsEditingStairwell(CQVRBaseApp_Edit& editor)
{
    return editor.m_state && !editor.m_state->m_stairwellItem.expired();
}

std::vector<ItemHandleEntry> GetStairwellHandles(const CRoomItemStairs& stairs, CQVRData* plan)
{
    // Handles sit in the middle of three sides, as offsets from the stairs' position. Kinds 0, 1
    // and 2 are the left, right and back that DragStairwellHandle changes; the side from p[0] to
    // p[1] gets none. An outline of fewer than four points has no such sides and gives no handles.
    const std::vector<CRealPoint> p = GetStairwellOutline(stairs, plan);
    if (p.size() < 4)
        return {};
    const CRealPoint position = ToReal(stairs.m_position);
    const auto middle = [&](const CRealPoint& a, const CRealPoint& b) { return Rounded((a + b) * 0.5 - position); };
    return {{middle(p[0], p[3]), 0}, {middle(p[1], p[2]), 1}, {middle(p[2], p[3]), 2}};
}

void DragStairwellHandle(CRoomItemStairs& stairs, CQVRData* plan, int32_t kind, const CMPoint& point)
{
    if (kind < 0 || kind > 2)
        return;
    // Starting from the stairwell in use means that the first drag on a default stairwell also
    // stores the two sides that were not dragged. With a positive back, the stairs then keep these
    // values instead of the default.
    const StairwellSides current = GetStairwellInUse(stairs, plan);
    const CMLine exit = stairs.m_GetTopLine();
    const CRealPoint origin = ToReal(exit.m_origin);
    const CRealPoint direction = ToReal(exit.m_direction);
    const CRealPoint q = ToReal(point);
    StairwellSides sides = current;
    if (kind == 2) {
        // The distance has no sign, so the side of the exit line the pointer is on does not
        // matter. A result of 0 makes GetStairwellInUse fall back to the default.
        sides.back = SaturateToInt(DistanceFromLine(origin, direction, q));
    } else {
        // Left and right count outwards from the two ends of the exit line. On an exit 900 long, a
        // pointer at -200 gives a left of 200 and one at 1000 gives a right of 100; a pointer
        // between the ends gives a negative value.
        const double along = ComponentAlong(q - origin, direction);
        if (kind == 0)
            sides.left = SaturateToInt(-along);
        else
            sides.right = SaturateToInt(along - direction.m_Length());
    }
    stairs.m_stairwell = sides;
}

// ---- the common stairs editor ---------------------------------------------------------------

void RoomItemStairsEditor::m_OnDragEnded(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& start)
{
    // On the floor the stairs reach, a drag moves the floor and not the stairs. If they started at
    // x 1000 and were dropped at x 1300, the offset is -300: the floor moves by -300 and the
    // stairs return to 1000. Their place on that floor changes, while their place on their own
    // floor stays.
    CQVRData* plan = editor.m_GetData();
    if (!plan || IsStairsStartSide(plan, item))
        return;
    const CMPoint offset(CoordinateDifference(start.m_x, item.m_absAnchor.m_x),
                         CoordinateDifference(start.m_y, item.m_absAnchor.m_y));
    if (offset.m_x == 0 && offset.m_y == 0)
        return;
    if (const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor())
        floor->m_MoveBy(offset);
    item.m_absAnchor = start;
    item.m_RecalculatePosition();
    editor.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::RefreshPlan>(),
                                   "RoomItemStairsEditor::m_AfterMove-CQVRBaseApp_Edit::RefreshPlan");
    // RestoreMapping keeps its own copy of the mapping as it is now, so the view can be put back
    // even if the plan's mapping changes before the action runs.
    editor.m_QueueActionWithSource(std::make_shared<RestoreMapping>(plan->m_mapping),
                                   "RoomItemStairsEditor::m_AfterMove-RestoreMapping");
}

bool RoomItemStairsEditor::m_CreateMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    // Stairs outside a room, or in a room without a floor, get no menu.
    if (!item || !GetStairsFloor(*item))
        return false;
    return ItemEditorBase::m_CreateMenu(editor, item);
}

std::shared_ptr<ItemHandle> RoomItemStairsEditor::m_CreateHandle(const std::shared_ptr<CRoomItem>& item,
                                                                 const CMPoint& offset, int32_t kind)
{
    // Kind 5 is the break handle from GetNormalStairsHandles and needs its own handle class.
    // Renumbering it there means changing it here.
    if (kind == 5)
        return std::make_shared<ItemHandleStairsBreak>(item, offset, kind);
    return ItemEditorBase::m_CreateHandle(item, offset, kind);
}

void RoomItemStairsEditor::m_DrawTrackerExtras(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                               Tarvex::Drawing& surface)
{
    if (!IsEditingStairwell(editor))
        return;
    if (const auto* stairs = dynamic_cast<const CRoomItemStairs*>(&item))
        DrawStairwellOutline(surface, *stairs, 1.0f, editor.m_GetData());
}

void RoomItemStairsEditor::m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                              bool energyView)
{
    // The refresh comes before the registration, so the base class meets stairs that already have
    // bounds and a drawing on this floor.
    if (item && !IsStairsStartSide(editor.m_GetData(), *item))
        m_RefreshForOtherFloor(editor, item);
    ItemEditorBase::m_RegisterWithRoom(editor, item, energyView);
}

void RoomItemStairsEditor::m_RefreshForOtherFloor(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    auto stairs = std::dynamic_pointer_cast<CRoomItemStairs>(item);
    if (!stairs)
        return;
    const CMRect& bounds = stairs->m_bounds;
    // Four zeros are read as bounds not yet worked out. The stairs are left alone only when they
    // have both bounds and a drawing; if either is missing, they are redrawn and their parts
    // rebuilt.
    const bool noBounds = bounds.m_left == 0 && bounds.m_top == 0 && bounds.m_right == 0 && bounds.m_bottom == 0;
    if (!noBounds && stairs->m_GetMetaDraw() != nullptr)
        return;
    Tarvex::RecreateItemMetaDrawEditor recreator(editor);
    stairs->m_MoveAndRedraw(recreator, editor.m_GetItemContext());
    stairs->m_RebuildParts();
}

void RoomItemStairsEditor::m_DrawOutlineUnderHandles(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                                     const std::shared_ptr<CRoomItem>& item)
{
    // IsEditingStairwell does not say which stairs are edited, so the selection is tested as well.
    // Without that test, the outline would appear on other stairs drawn during editing.
    if (!item || !IsEditingStairwell(editor) || !IsSelected(editor, *item))
        return;
    if (const auto* stairs = dynamic_cast<const CRoomItemStairs*>(item.get()))
        DrawStairwellOutline(surface, *stairs, 1.0f, editor.m_GetData());
}

// ---- straight and turning stairs ---------------------------------------------------------------

int32_t GetStairsLayoutKind(const RoomItemStairsNormal& stairs)
{
    // Gives 0 for a straight flight, 1 for one turn, 2 for two turns and 3 for anything longer. A
    // second vector of length 10 is no flight: it is the side marker PlaceNewNormalStairs adds to
    // mirrored straight stairs, so these still count as 0.
    const std::size_t count = stairs.m_controls.size();
    if (count <= 1)
        return 0;
    if (count == 2)
        return CMLine(CMPoint(), stairs.m_controls[1]).m_Length() == 10 ? 0 : 1;
    return count == 3 ? 2 : 3;
}

// Builds new stairs from a press and a release: the press fixes the anchor, and the release gives
// the length of the first flight and the depth of the second. The steps depend on each other,
// because later flights are turned from the first one and so need its final direction.
void PlaceNewNormalStairs(RoomItemStairsNormal& stairs, const StairsLayoutValues& values, const CMPoint& press,
                          const CMPoint& release, const CQVRMapping& mapping)
{
    stairs.m_subType = 0;
    stairs.m_controls.clear();
    stairs.m_isTShaped = values.tShaped == 1 ? 1 : 0;
    const int quarters = QuarterTurnsOf(values.direction);
    // The anchor lies 430 to one side of the press, across the walking direction, and mirroring
    // swaps the side. With no turn, a press at (0, 0) gives (0, -430), or (0, 430) when mirrored.
    const CMPoint o = TurnExact(CMPoint(0, 430), quarters);
    CMPoint position = values.mirrored == 1 ? press + o : press - o;
    const std::shared_ptr<CWall> wall = stairs.m_GetWall();
    // Moves the point onto the wall's line when it is less than 40 pixels away, and tells whether
    // it did. The limit is in pixels, so its reach in plan units shrinks as the scale grows.
    const auto pullOntoWall = [&](CMPoint& point) {
        if (!wall)
            return false;
        const CMPoint away = wall->m_GetLine().m_OffsetFromLine(point);
        if (PlanToPixels(ToReal(away).m_Length(), mapping) >= 40.0)
            return false;
        point = point - away;
        return true;
    };
    pullOntoWall(position);
    stairs.m_absAnchor = position;
    stairs.m_RecalculatePosition();
    stairs.m_onSide = stairs.m_GetPositionOnWall(position);

    // Only the part of the drag along the walking direction counts. A click, a backward drag or
    // anything under 400 takes the standard length instead: 3000 for a single flight, 2400 for
    // turning stairs.
    int32_t length = CMLine(press, TurnExact(CMPoint(100, 0), quarters)).m_DistanceAlong(release);
    if (length < 400)
        length = values.flights == 1 ? 3000 : 2400;
    CMPoint first = TurnExact(CMPoint(length, 0), quarters);
    stairs.m_size = length;

    // Only walls at a slant need this, as quarter turns already fit walls along an axis. The
    // table's angle and the quarter turn already in the vector add up to a whole or half turn, so
    // adding the wall's angle leaves the flight parallel to the wall. Unmirrored direction 0, for
    // instance, is pi/2 + 3pi/2.
    if (wall && wall->m_vector.m_x != 0 && wall->m_vector.m_y != 0) {
        static constexpr double kExtra[2][4] = {{3.0 * kPi / 2.0, kPi / 2.0, kPi, 0.0},
                                                {kPi / 2.0, 3.0 * kPi / 2.0, kPi, 0.0}};
        const int m = values.mirrored == 1 ? 1 : 0;
        // The clamp keeps an unexpected direction code inside the table's four columns.
        const int d = std::clamp(values.direction, 0, 3);
        RotateVector(first, GetVectorAngle(wall->m_vector) + kExtra[m][d]);
        const bool adjust = (m == 0 && (d == 1 || d == 2)) || (m == 1 && (d == 0 || d == 2));
        // In these cases the anchor goes onto the wall if it is near enough. A point pulled there
        // earlier has almost no distance left and passes again. Otherwise it moves across the
        // wall's direction by the stair width less 100. The order of the test matters, because
        // pullOntoWall changes the position and must not run in the other cases.
        if (adjust && !pullOntoWall(position)) {
            CMPoint across(wall->m_vector.m_y, CMPoint::m_ClampCoordinate(-int64_t(wall->m_vector.m_x)));
            SetVectorLength(across, stairs.m_GetStairWidth() - 100);
            position = position + across;
        }
        stairs.m_absAnchor = position;
        stairs.m_RecalculatePosition();
    }
    stairs.m_controls.push_back(first);

    if (values.flights <= 1) {
        // The marker is 10 long and stands at a right angle to the flight: for (3000, 0) it is (0,
        // -10). GetStairsLayoutKind and GetNormalStairsHandles both test for exactly this length.
        if (values.mirrored == 1) {
            CMPoint side(first.m_y, CMPoint::m_ClampCoordinate(-int64_t(first.m_x)));
            SetVectorLength(side, 10);
            stairs.m_controls.push_back(side);
        }
        stairs.m_depth = 0;
        stairs.m_foldback = 0;
        return;
    }
    // The depth is how far the release lies from the line of the first flight. Too short a drag
    // takes a standard value: with two flights and a length of 2400, anything under 645 becomes
    // 3860 - 2400 = 1460. A length over 3860 would make that negative, hence the limit at 0 below.
    int32_t depth = CMLine(press, first).m_DistanceToPoint(release);
    if (values.flights == 2 && depth < 645)
        depth = 3860 - length;
    if (values.flights >= 3 && depth < 1720)
        depth = 2320;
    depth = std::max(depth, 0);
    stairs.m_depth = depth;
    // The second flight is the first turned by a quarter. From (2400, 0) it runs towards positive
    // y, or towards negative y when mirrored, and is then set to the depth.
    CMPoint second = values.mirrored == 1 ? CMPoint(first.m_y, CMPoint::m_ClampCoordinate(-int64_t(first.m_x)))
                                          : CMPoint(CMPoint::m_ClampCoordinate(-int64_t(first.m_y)), first.m_x);
    SetVectorLength(second, depth);
    stairs.m_controls.push_back(second);
    if (values.flights == 2) {
        stairs.m_foldback = 0;
        return;
    }
    stairs.m_foldback = 1260;
    // The third flight runs back against the first at a length of 1260. A slanted one is scaled in
    // real numbers and cut towards zero: a first flight of (1500, 2000) gives (-756, -1008). Both
    // coordinates are non-zero in that branch, so the length is too.
    CMPoint back(CMPoint::m_ClampCoordinate(-int64_t(first.m_x)), CMPoint::m_ClampCoordinate(-int64_t(first.m_y)));
    if (back.m_x == 0 || back.m_y == 0) {
        SetVectorLength(back, 1260);
    } else {
        const double length3 = ToReal(back).m_Length();
        back = CMPoint(SaturateToInt(back.m_x * 1260.0 / length3), SaturateToInt(back.m_y * 1260.0 / length3));
    }
    stairs.m_controls.push_back(back);
}

namespace {

double ControlLength(const RoomItemStairsNormal& stairs, std::size_t index)
{
    // A flight that does not exist has length 0, so callers need not check the number of controls
    // first.
    return index < stairs.m_controls.size() ? ToReal(stairs.m_controls[index]).m_Length() : 0.0;
}

CRealPoint BreakHandlePoint(const RoomItemStairsNormal& stairs, bool startSide)
{
    const StairSegmentList& parts = stairs.m_segments;
    // The first part broken on the asked floor supplies the point. With no break, the handle waits
    // 300 past the end of the last part, in the middle of its width, so the list must not be
    // empty.
    for (const auto& part : parts)
        if (part && (startSide ? part->m_ownFloorBroken : part->m_otherFloorBroken))
            return part->m_GetBreakHandlePoint(!startSide);
    const StairSegment& last = *parts.back();
    const double w = stairs.m_GetStairWidth();
    return last.m_origin + Along(last.m_along, last.m_along.m_Length() + 300.0) + Along(last.m_across, w / 2.0);
}

} // namespace

std::vector<ItemHandleEntry> GetNormalStairsHandles(const RoomItemStairsNormal& stairs, bool startSide)
{
    const StairSegmentList& parts = stairs.m_segments;
    if (parts.empty() || !parts.front())
        return {};
    const StairSegment& first = *parts.front();
    const CRealPoint S = first.m_origin;
    const CRealPoint& W = first.m_across;
    const CRealPoint& F = first.m_along;
    const double w = stairs.m_GetStairWidth();
    const std::size_t count = stairs.m_controls.size();
    // The lower limits of 400 and 200 apply only to where the handles go, so that those of very
    // short flights do not fall on one another. The stairs' own values stay as they are.
    const double l1 = std::max(ControlLength(stairs, 0), 400.0);
    const double second = ControlLength(stairs, 1);
    const bool sideMarker = count == 2 && CMLine(CMPoint(), stairs.m_controls[1]).m_Length() == 10;
    const double l2 = std::max((count == 2 && !sideMarker) || count > 2 ? second : 0.0, 200.0);
    // The side handle belongs in the middle of the far side, which is as long as the third flight,
    // or as wide as the stairs without one. With flights of 2400 and 1460 and a width of 860, it
    // lies 1460 across and 2400 - 430 = 1970 along.
    const double a = sideMarker || count < 3 ? w : ControlLength(stairs, 2);
    const int32_t kind = GetStairsLayoutKind(stairs);
    const CRealPoint position = ToReal(stairs.m_position);
    std::vector<ItemHandleEntry> handles;
    // Takes points measured from the start of the first part and stores them as offsets from the
    // stairs' position. Points already in plan coordinates must therefore have S taken off first,
    // as done for kinds 4 and 5.
    const auto add = [&](const CRealPoint& relative, int32_t handleKind) {
        handles.push_back({Rounded(S + relative - position), handleKind});
    };
    if (startSide)
        add(Along(W, w / 2.0), 0);
    if (stairs.m_isTShaped != 0)
        add(Along(W, w / 2.0) + Along(F, l1), 1);
    else
        add(Along(W, std::max(W.m_Length(), l2) / 2.0) + Along(F, l1), 1);
    if (kind != 0)
        add(Along(W, l2) + Along(F, l1 - a / 2.0), 2);
    // Turning and widening are offered only on the floor the stairs stand on, like the start
    // handle above.
    if (startSide) {
        add(Along(W, -w / 2.0), 6);
        add(Along(W, w) + Along(F, F.m_Length() / (parts.size() >= 2 ? 2.0 : 3.0)), 3);
    }
    if (kind == 2) {
        const StairSegment* end = parts.back().get();
        // The parent is an index into the parts. Where it is valid, the handle moves from the last
        // part to the end of the one before it in the chain; otherwise the last part itself is
        // used.
        if (end->m_parent >= 0 && static_cast<std::size_t>(end->m_parent) < parts.size())
            end = parts[static_cast<std::size_t>(end->m_parent)].get();
        if (end)
            add(end->m_origin + end->m_along + Along(end->m_across, w / 2.0) - S, 4);
    }
    add(BreakHandlePoint(stairs, startSide) - S, 5);
    return handles;
}

// Gives the distance walked from the start of the stairs to the point, or -1 when there are no
// parts or when the point is beside a single flight. DragNormalStairsHandle stores the result as
// it is, -1 included.
int32_t GetStairsBreakPosition(const RoomItemStairsNormal& stairs, const CRealPoint& point)
{
    const StairSegmentList& parts = stairs.m_segments;
    if (parts.empty() || !parts.front())
        return -1;
    const StairSegment& first = *parts.front();
    // A break can't come closer to the start than this, which is 200 for each step the first part
    // demands. A point in front of the first step, within the width of the stairs, gets this
    // lowest position directly.
    const double c = 200.0 * first.m_GetMinStepsForBreak(parts);
    const CRealPoint relative = point - first.m_origin;
    const double across = ComponentAlong(relative, first.m_across);
    if (across > -0.5 && across < first.m_across.m_Length() + 0.5) {
        if (ComponentAlong(relative, first.m_along) < 0.1)
            return SaturateToInt(c);
    } else if (parts.size() == 1) {
        return -1;
    }
    double total = 0.0;
    for (const auto& part : parts) {
        if (!part)
            continue;
        // A negative distance means that the point is not on this part, so its length is added and
        // the next one is tried. With a first part of 2000, a point 300 into the second gives
        // 2300. A point on no part gives the full length.
        const double at = part->m_GetDistanceAt(point);
        if (at >= 0.0)
            return SaturateToInt(std::max(c, total + at));
        total += part->m_along.m_Length();
    }
    return SaturateToInt(total);
}

void DragNormalStairsHandle(RoomItemStairsNormal& stairs, int32_t kind, const CMPoint& point, bool startSide,
                            const CQVRMapping& mapping)
{
    const StairSegmentList& parts = stairs.m_segments;
    if (parts.empty() || !parts.front() || stairs.m_controls.empty())
        return;
    // These are copies on purpose: m_RebuildParts renews the list that parts refers to, and the
    // code after it still needs the old start and directions.
    const CRealPoint S = parts.front()->m_origin;
    const CRealPoint W = parts.front()->m_across;
    const CRealPoint F = parts.front()->m_along;
    const CRealPoint q = ToReal(point);
    const double w = stairs.m_GetStairWidth();
    const double snap = SnapDistance(mapping);
    const std::shared_ptr<CRoom> room = stairs.m_GetRoom();
    const CRealPoint position = ToReal(stairs.m_absAnchor);
    switch (kind) {
    // Dragging the start keeps the top fixed and moves the anchor. From 3000, a pointer 500 up the
    // flight leaves 2500, and the anchor goes to 2500 before the top. The change is tried first
    // and taken back if the result does not hold.
    case 0: {
        const double current = ControlLength(stairs, 0);
        const CRealPoint top = S + Along(F, current);
        const double s = ComponentAlong(q - S, F);
        const double minimum = parts.size() == 1 ? 200.0 : w;
        const double length = std::max(current - s, minimum);
        const CMPoint oldAnchor = stairs.m_absAnchor;
        const CMPoint oldControl = stairs.m_controls[0];
        const int32_t oldSize = stairs.m_size;
        const int32_t newLength = SaturateToInt(length);
        stairs.m_absAnchor = Rounded(top - Along(F, length));
        SetVectorLength(stairs.m_controls[0], newLength);
        stairs.m_size = newLength;
        stairs.m_RecalculatePosition();
        stairs.m_RebuildParts();
        // The list is the rebuilt one by now. A single flight under 400 is refused rather than
        // lengthened, and so is a first part without turns whose top has moved by more than 0.1.
        bool refuse = parts.size() == 1 && newLength < 400;
        if (!stairs.m_segments.empty() && stairs.m_segments.front()->m_GetTurnCount() == 0) {
            const StairSegment& rebuilt = *stairs.m_segments.front();
            refuse = refuse || ((rebuilt.m_origin + rebuilt.m_along) - top).m_Length() > 0.1;
        }
        if (refuse) {
            stairs.m_absAnchor = oldAnchor;
            stairs.m_controls[0] = oldControl;
            stairs.m_size = oldSize;
            stairs.m_RecalculatePosition();
            // The parts were rebuilt from the refused values, so putting the old values back is
            // not enough without a second rebuild.
            stairs.m_RebuildParts();
        }
        stairs.m_RecalculatePosition();
        return;
    }
    case 1: {
        int32_t length = SaturateToInt(std::max(ComponentAlong(q - S, F), 200.0));
        const CRealPoint end = S + Along(F, length);
        if (room)
            for (const auto& wall : room->m_walls) {
                // Only a wall parallel to the steps can stop the flight's end. The first one
                // within 8 pixels wins, and the length is then measured from the anchor to the
                // wall, so that the end lies on the wall and not at the pointer.
                if (!wall || !AreVectorsParallel(ToReal(wall->m_vector), W))
                    continue;
                const CRealPoint start = ToReal(wall->m_start);
                const CRealPoint direction = ToReal(wall->m_vector);
                if (DistanceFromLine(start, direction, end) <= snap) {
                    length = SaturateToInt(DistanceFromLine(start, direction, position));
                    break;
                }
            }
        stairs.m_size = length;
        SetVectorLength(stairs.m_controls[0], length);
        stairs.m_ClearCachedDrawing();
        stairs.m_RebuildParts();
        return;
    }
    case 2: {
        if (stairs.m_controls.size() < 2)
            return;
        int32_t depth = SaturateToInt(ComponentAlong(q - S, W));
        // The far corner is tested against walls that run along the first flight, the counterpart
        // of the end handle's test. The handle is not offered on straight stairs, whose second
        // control can be the side marker.
        const CRealPoint corner = S + Along(F, stairs.m_size) + Along(W, depth);
        if (room)
            for (const auto& wall : room->m_walls) {
                if (!wall || !AreVectorsParallel(ToReal(wall->m_vector), F))
                    continue;
                const CRealPoint start = ToReal(wall->m_start);
                const CRealPoint direction = ToReal(wall->m_vector);
                if (DistanceFromLine(start, direction, corner) <= snap) {
                    depth = SaturateToInt(DistanceFromLine(start, direction, position));
                    break;
                }
            }
        // Stairs with two turns need room for the flight back beside the first, so the least depth
        // is twice the width: 1720 for a width of 860, against 859 with one turn.
        const int32_t minimum = GetStairsLayoutKind(stairs) == 2 ? SaturateToInt(2.0 * w) : SaturateToInt(w - 1.0);
        depth = std::max(depth, minimum);
        stairs.m_depth = depth;
        SetVectorLength(stairs.m_controls[1], depth);
        stairs.m_ClearCachedDrawing();
        stairs.m_RebuildParts();
        return;
    }
    case 3:
        stairs.m_width = std::min(SaturateToInt(ComponentAlong(q - S, W)), 3000);
        break;
    case 4: {
        if (stairs.m_controls.size() < 3)
            return;
        // The controls are chained, so the anchor plus the first two gives the corner where the
        // third flight begins. The pointer's foot on that flight's line sets its length, which
        // must exceed the width: with 860, a foot 700 away gives 861 and one 1300 away gives 1300.
        const CMPoint corner = stairs.m_absAnchor + stairs.m_controls[0] + stairs.m_controls[1];
        const CMLine line(corner, stairs.m_controls[2]);
        const CMPoint across(CMPoint::m_ClampCoordinate(-int64_t(stairs.m_controls[2].m_y)), stairs.m_controls[2].m_x);
        const CMPoint foot = line.m_Intersect(CMLine(point, across));
        const int32_t distance = SaturateToInt((ToReal(foot) - ToReal(corner)).m_Length());
        const int32_t width = SaturateToInt(w);
        stairs.m_foldback = distance > width ? distance : width + 1;
        SetVectorLength(stairs.m_controls[2], stairs.m_foldback);
        break;
    }
    case 5: {
        const int32_t at = GetStairsBreakPosition(stairs, q);
        (startSide ? stairs.m_breakAt : stairs.m_breakOtherAt) = at;
        break;
    }
    case 6: {
        // W already contains the current rotation, so taking that off gives the direction the
        // handle has when unrotated. The pointer's direction from the anchor less this base is the
        // new rotation: with a base of -pi/2, a pointer at angle 0 gives pi/2.
        const double base = std::atan2(-W.m_y, -W.m_x) - stairs.m_rotate;
        const CRealPoint towards = q - position;
        const double angle = std::atan2(towards.m_y, towards.m_x) - base;
        static constexpr double kQuarters[4] = {kPi / 2.0, kPi, 3.0 * kPi / 2.0, 0.0};
        double snapped = angle;
        SnapToQuarterTurn(angle, s_rotationSnap, kQuarters, snapped);
        stairs.m_rotate = snapped;
        break;
    }
    default:
        return;
    }
    // Width, third flight, break and rotation share this last step. The cases above return early
    // because they rebuild for themselves.
    stairs.m_RebuildParts();
    stairs.m_RecalculatePosition();
}

CMPoint SnapDraggedStairs(const RoomItemStairsNormal& stairs, const CRealPoint& candidate, const CQVRMapping& mapping)
{
    CRealPoint result = candidate;
    const std::shared_ptr<CRoom> room = stairs.m_GetRoom();
    if (room && !stairs.m_segments.empty()) {
        // The edges come from the parts at the present anchor, so they are shifted to where the
        // candidate would put them.
        const CRealPoint shift = candidate - ToReal(stairs.m_absAnchor);
        std::vector<StairLine> kept;
        for (const auto& part : stairs.m_segments) {
            if (!part)
                continue;
            for (StairLine edge : part->m_GetEdgeLines(stairs.m_segments)) {
                edge.point = edge.point + shift;
                // Parts in a row often share an edge line. Without this test, each copy would add
                // the same correction, and two edges 50 from a wall would move the stairs by 100.
                const bool repeated = std::any_of(kept.begin(), kept.end(), [&](const StairLine& other) {
                    return AreVectorsParallel(edge.vector, other.vector)
                           && DistanceFromLine(other.point, other.vector, edge.point) < 0.1;
                });
                if (!repeated)
                    kept.push_back(edge);
            }
        }
        const double snap = SnapDistance(mapping);
        for (const auto& wall : room->m_walls) {
            if (!wall)
                continue;
            const CRealPoint start = ToReal(wall->m_start);
            const CRealPoint direction = ToReal(wall->m_vector);
            for (const StairLine& edge : kept) {
                if (!AreVectorsParallel(edge.vector, direction))
                    continue;
                const CRealPoint offset = OffsetToLine(start, direction, edge.point);
                const double length = offset.m_Length();
                // Corrections are added up, so stairs dropped near a corner settle against both
                // walls. Each is measured from the candidate and not from the result so far.
                if (length > 0.0 && length <= snap)
                    result = result + offset;
            }
        }
    }
    return Rounded(result);
}

bool HitTestNormalStairs(const RoomItemStairsNormal& stairs, const CMPoint& point)
{
    // The bounds are a quick first test. The outlines decide, so a click into the gap between the
    // flights of turning stairs is no hit.
    if (!stairs.m_bounds.m_ContainsPoint(point))
        return false;
    const CRealPoint q = ToReal(point);
    return std::any_of(stairs.m_segments.begin(), stairs.m_segments.end(), [&](const auto& part) {
        return part && IsPointInRealPolygon(part->m_GetOutline(), q);
    });
}

std::vector<ItemHandleEntry> RoomItemStairsNormalEditor::m_GetHandles(const CRoomItem& item) const
{
    const RoomItemStairsNormal* stairs = AsNormal(item);
    if (!stairs)
        return {};
    // Without an editor at hand, the side is judged by the plan the floor belongs to. A missing
    // floor counts as the floor reached, which leaves out the start, width and rotation handles.
    const std::shared_ptr<CFloor> floor = GetStairsFloor(item);
    return GetNormalStairsHandles(*stairs, IsStairsStartSide(floor ? floor->m_plan : nullptr, item));
}

std::vector<ItemHandleEntry> RoomItemStairsNormalEditor::m_GetHandlesFor(CQVRBaseApp_Edit& editor,
                                                                         const CRoomItem& item) const
{
    const RoomItemStairsNormal* stairs = AsNormal(item);
    if (!stairs)
        return {};
    if (IsEditingStairwell(editor))
        return GetStairwellHandles(*stairs, editor.m_GetData());
    return GetNormalStairsHandles(*stairs, IsStairsStartSide(editor.m_GetData(), item));
}

void RoomItemStairsNormalEditor::m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan)
{
    const std::shared_ptr<CRoomItem> item = handle.m_item.lock();
    auto stairs = std::dynamic_pointer_cast<RoomItemStairsNormal>(item);
    CQVRData* data = editor.m_GetData();
    if (!stairs || !data)
        return;
    // Stairwell handles use kinds 0 to 2, which mean other things for the stairs themselves. This
    // test must match the one in m_GetHandlesFor, or a drag would change the wrong values.
    if (IsEditingStairwell(editor)) {
        DragStairwellHandle(*stairs, data, handle.m_kind, plan);
        return;
    }
    stairs->m_ClearCachedDrawing();
    DragNormalStairsHandle(*stairs, handle.m_kind, plan, IsStairsStartSide(data, *stairs), data->m_mapping);
    // The parts must be up to date before the redraw, and not every kind of handle leads to a
    // rebuild in DragNormalStairsHandle.
    stairs->m_RebuildParts();
    Tarvex::RecreateItemMetaDrawEditor recreator(editor);
    stairs->m_MoveAndRedraw(recreator, editor.m_GetItemContext());
}

bool RoomItemStairsNormalEditor::m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                            const std::shared_ptr<CRoomItem>& item, bool /*alternative*/,
                                            bool /*allRecords*/)
{
    const auto* stairs = item ? AsNormal(*item) : nullptr;
    if (!stairs)
        return false;
    const bool ownFloor = IsStairsStartSide(editor.m_GetData(), *item);
    InPlanCoordinates(surface, [&] { DrawStairSegments(surface, *stairs, ownFloor); });
    return true;
}

void RoomItemStairsNormalEditor::m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                                 const std::shared_ptr<CRoomItem>& item, bool /*energyView*/)
{
    const auto* stairs = item ? AsNormal(*item) : nullptr;
    if (!stairs)
        return;
    const bool ownFloor = IsStairsStartSide(editor.m_GetData(), *item);
    InPlanCoordinates(surface, [&] { DrawStairSegments(surface, *stairs, ownFloor); });
    // The preview is faint, at an opacity of 0.2, and only on the floor reached. The full outline
    // for editing is drawn after it and so lies on top.
    if (!ownFloor && PreviewIsOn(editor))
        DrawStairwellOutline(surface, *stairs, 0.2f, editor.m_GetData());
    m_DrawOutlineUnderHandles(editor, surface, item);
}

void RoomItemStairsNormalEditor::m_ApplySettingsText(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                                     const CMPoint& plan, bool mirror,
                                                     const std::shared_ptr<NewItemSettings>& settings)
{
    // The catalogue's script name is not copied onto stairs.
    if (settings)
        m_OnSettingsApplied(item, settings);
    // Called even without settings. m_PlaceNewItem then finds no creator and leaves the stairs as
    // they are.
    m_PlaceNewItem(editor, item, press, plan, settings, mirror);
}

void RoomItemStairsNormalEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                                const CMPoint& plan, const std::shared_ptr<NewItemSettings>& settings,
                                                bool /*mirror*/)
{
    auto* stairs = dynamic_cast<RoomItemStairsNormal*>(&item);
    CQVRData* data = editor.m_GetData();
    const auto* creator
        = settings ? dynamic_cast<const RoomItemStairsNormalEditorCreator*>(settings->m_creator.get()) : nullptr;
    if (!stairs || !data || !creator)
        return;
    const CQVRMapping mapping = data->m_mapping;
    // The creator's values are passed by position, so their order must follow the declaration of
    // StairsLayoutValues.
    PlaceNewNormalStairs(*stairs, {creator->m_side, creator->m_turn, creator->m_tShape, creator->m_layout}, press, plan,
                         mapping);
    stairs->m_ClearCachedDrawing();
    stairs->m_RebuildParts();
}

void RoomItemStairsNormalEditor::m_RebuildDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    // Handles are offsets from the position and are read from the parts, so both have to be
    // renewed before the handles are updated.
    item->m_RecalculatePosition();
    item->m_RebuildParts();
    GetItemHandles(editor).m_UpdateHandles(editor, item, m_GetHandlesFor(editor, *item));
}

void RoomItemStairsNormalEditor::m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan,
                                                const CMPoint& press)
{
    auto* stairs = dynamic_cast<RoomItemStairsNormal*>(&item);
    CQVRData* data = editor.m_GetData();
    if (!stairs || !data) {
        ItemEditorBase::m_SnapPosition(editor, item, plan, press);
        return;
    }
    const CMPoint start = editor.m_state->m_itemDragStart;
    // Counted from the anchor at the start of the drag, so earlier snaps do not add up. With a
    // start of (1000, 1000), a press at (1200, 1100) and the pointer at (1500, 1100), the
    // candidate is (1300, 1000).
    const CRealPoint candidate = ToReal(start) + (ToReal(plan) - ToReal(press));
    const CMPoint snapped = SnapDraggedStairs(*stairs, candidate, data->m_mapping);
    // A press without movement must not pull the stairs to a nearby wall.
    if (std::fabs(candidate.m_x - start.m_x) < 0.001 && std::fabs(candidate.m_y - start.m_y) < 0.001)
        return;
    stairs->m_absAnchor = snapped;
    stairs->m_RecalculatePosition();
    stairs->m_RebuildParts();
}

void RoomItemStairsNormalEditor::m_OnRotated(CRoomItem& item, bool clockwise)
{
    auto* stairs = dynamic_cast<RoomItemStairsNormal*>(&item);
    if (!stairs)
        return;
    // A quarter turn about the plan's origin: clockwise takes (300, 100) to (100, -300), the other
    // way to (-100, 300). The anchor and the flights turn alike, which keeps the shape of the
    // stairs.
    const auto turn = [clockwise](CMPoint& point) {
        point = clockwise ? CMPoint(point.m_y, CMPoint::m_ClampCoordinate(-int64_t(point.m_x)))
                          : CMPoint(CMPoint::m_ClampCoordinate(-int64_t(point.m_y)), point.m_x);
    };
    turn(stairs->m_absAnchor);
    for (CMPoint& control : stairs->m_controls)
        turn(control);
    stairs->m_RecalculatePosition();
}

CMPoint RoomItemStairsNormalEditor::m_GetPointBeyondExit(const CRoomItem& item) const
{
    const RoomItemStairsNormal* stairs = AsNormal(item);
    if (!stairs)
        return item.m_absAnchor;
    const CMLine exit = stairs->m_GetTopLine();
    const CRealPoint middle = ToReal(exit.m_origin) + ToReal(exit.m_direction) * 0.5;
    // The last flight gives the direction to step off, 500 past the middle of the exit. Without
    // controls, the vector is zero and the point stays in the middle.
    const CRealPoint last = stairs->m_controls.empty() ? CRealPoint() : ToReal(stairs->m_controls.back());
    return Rounded(middle + Along(last, 500.0));
}

// ---- spiral stairs ---------------------------------------------------------------------------

int32_t GetSpiralSizeFor(double distance, int64_t scale)
{
    int32_t r = std::clamp(SaturateToInt(distance), 500, 2000);
    // Near the standard radius of 1000 the size snaps to it, within 10 pixels in whole-number
    // arithmetic. At a scale of 5000, 1150 is 7 pixels off and becomes 1000, while 1200 is 10
    // pixels off and stays.
    if (std::llabs(int64_t(r) - 1000) * scale / 100000 < 10)
        r = 1000;
    return r;
}

double GetSpiralAngleFor(int32_t dx, int32_t dy)
{
    // Axes and diagonals get exact angles, and the rest goes through single precision. A pointer
    // right on the centre, with both differences 0, counts as pi.
    double m = 0.0;
    if (dy == 0)
        m = dx > 0 ? 0.0 : kPi;
    else if (dx == 0)
        m = dy > 0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
    else if (dx == dy)
        m = dx > 0 ? kPi / 4.0 : 5.0 * kPi / 4.0;
    else if (dx == -dy)
        m = dx > 0 ? 7.0 * kPi / 4.0 : 3.0 * kPi / 4.0;
    else
        m = static_cast<double>(std::atan2(static_cast<float>(dy), static_cast<float>(dx)));
    // Stored angles run a quarter turn ahead of the pointer's, because the handle of an unturned
    // spiral sits at (0, -size). A pointer there has the angle 3pi/2 and gives 0. Directions less
    // than about 10 degrees from an axis take its exact value.
    static constexpr double kStored[4] = {kPi, 3.0 * kPi / 2.0, 0.0, kPi / 2.0};
    double stored = 0.0;
    if (SnapToQuarterTurn(m, 0.17453292519943295, kStored, stored))
        return stored;
    return NormaliseAngle(m + kPi / 2.0);
}

namespace {

// Accepts null and gives null back, so the callers can pass the pointer of an empty item without
// testing it first.
CRoomItemStairsSpiral* AsSpiral(CRoomItem* item) { return dynamic_cast<CRoomItemStairsSpiral*>(item); }

// Replays the list through the meta-item editors, as the item is drawn.
bool ReplayList(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const CRoomItem& item, CMetaDraw& list)
{
    ItemEditors* editors = FindItemEditors(editor);
    if (!editors || list.m_GetCount() == 0)
        return false;
    // The marks are set anew before each replay, since the list is kept by the item and would
    // otherwise show the state of an earlier one.
    list.m_selected = editor.m_state && editor.m_state->m_menuItem.lock().get() == &item ? 1 : 0;
    list.m_secondMark = ItemEditor::m_IsPointerOnItem(editor, item) ? 1 : 0;
    MetaReplayOptions options;
    options.inPlan = surface.m_transformApplied != 0;
    options.planKindValue = editor.m_energyViewSelection.value_or(0);
    const CMRect& bounds = item.m_bounds;
    // The sum is taken in 64 bits, as two large coordinates can overflow 32 before the halving.
    options.textScaleCentre = CMPoint(static_cast<int32_t>((int64_t(bounds.m_left) + bounds.m_right) / 2),
                                      static_cast<int32_t>((int64_t(bounds.m_top) + bounds.m_bottom) / 2));
    ReplayThroughMetaEditors(editors->m_GetMetaItemEditors(), surface, list, editor.m_GetTextMeasurer(), options);
    return true;
}

} // namespace

std::vector<ItemHandleEntry> RoomItemStairsSpiralEditor::m_GetHandles(const CRoomItem& item) const
{
    const auto* spiral = dynamic_cast<const CRoomItemStairsSpiral*>(&item);
    if (!spiral)
        return {};
    const std::shared_ptr<CFloor> floor = GetStairsFloor(item);
    const bool startSide = IsStairsStartSide(floor ? floor->m_plan : nullptr, item);
    const ItemDrawTransform transform = spiral->m_GetDrawTransform(nullptr, !startSide);
    // The one handle lies on the rim, at (0, -size) in the spiral's own coordinates, and the
    // transform for the floor shown turns it into place.
    return {{transform.m_TransformPoint(CMPoint(0, CMPoint::m_ClampCoordinate(-int64_t(spiral->m_size)))), 1}};
}

std::vector<ItemHandleEntry> RoomItemStairsSpiralEditor::m_GetHandlesFor(CQVRBaseApp_Edit& editor,
                                                                         const CRoomItem& item) const
{
    const auto* spiral = dynamic_cast<const CRoomItemStairsSpiral*>(&item);
    if (!spiral)
        return {};
    const bool startSide = IsStairsStartSide(editor.m_GetData(), item);
    const ItemDrawTransform transform = spiral->m_GetDrawTransform(editor.m_GetItemContext(), !startSide);
    return {{transform.m_TransformPoint(CMPoint(0, CMPoint::m_ClampCoordinate(-int64_t(spiral->m_size)))), 1}};
}

void RoomItemStairsSpiralEditor::m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan)
{
    const std::shared_ptr<CRoomItem> item = handle.m_item.lock();
    CRoomItemStairsSpiral* spiral = AsSpiral(item.get());
    CQVRData* data = editor.m_GetData();
    if (!spiral || !data)
        return;
    const int32_t dx = CoordinateDifference(plan.m_x, spiral->m_absAnchor.m_x);
    const int32_t dy = CoordinateDifference(plan.m_y, spiral->m_absAnchor.m_y);
    // One drag sets size and angle together. A pointer at (0, -1400) from the centre gives a size
    // of 1400 and an angle of 0, if the scale leaves 1400 outside the snap to 1000.
    spiral->m_size = GetSpiralSizeFor(std::trunc(std::hypot(double(dx), double(dy))), data->m_mapping.m_scale);
    const double angle = GetSpiralAngleFor(dx, dy);
    // The size is shared by both floors, but each end has its own angle, so turning the spiral on
    // one floor leaves the other end as it was.
    if (IsStairsStartSide(data, *spiral))
        spiral->m_spiralBottom = angle;
    else
        spiral->m_spiralTop = angle;
    spiral->m_ClearCachedDrawing();
}

bool RoomItemStairsSpiralEditor::m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                            const std::shared_ptr<CRoomItem>& item, bool alternative,
                                            bool allRecords)
{
    CRoomItemStairsSpiral* spiral = AsSpiral(item.get());
    if (!spiral)
        return false;
    if (IsStairsStartSide(editor.m_GetData(), *spiral))
        return ItemEditorBase::m_DrawItem(editor, surface, item, alternative, allRecords);
    // The base class draws the spiral on its own floor; the floor reached has a separate drawing.
    // The result is true even when that drawing is missing, as it only tells that the item was a
    // spiral.
    if (CMetaDraw* reached = spiral->m_GetReachedFloorDrawing())
        ReplayList(editor, surface, *spiral, *reached);
    return true;
}

void RoomItemStairsSpiralEditor::m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                                 const std::shared_ptr<CRoomItem>& item, bool energyView)
{
    CRoomItemStairsSpiral* spiral = AsSpiral(item.get());
    if (!spiral)
        return;
    if (IsStairsStartSide(editor.m_GetData(), *spiral))
        ItemEditorBase::m_DrawHighlight(editor, surface, item, energyView);
    else if (CMetaDraw* reached = spiral->m_GetReachedFloorDrawing())
        ReplayList(editor, surface, *spiral, *reached);
    m_DrawOutlineUnderHandles(editor, surface, item);
}

void RoomItemStairsSpiralEditor::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                                const CMPoint& /*plan*/,
                                                const std::shared_ptr<NewItemSettings>& /*settings*/, bool /*mirror*/)
{
    CRoomItemStairsSpiral* spiral = AsSpiral(&item);
    CQVRData* data = editor.m_GetData();
    if (!spiral || !data)
        return;
    spiral->m_subType = 0;
    // A size under 500 marks a spiral not placed yet. The size becomes 1000 at the end, so another
    // call for the same item keeps its centre and angles.
    if (spiral->m_size < 500) {
        spiral->m_spiralBottom = 0.0;
        spiral->m_spiralTop = 0.0;
        // The centre lies 430 from the press towards negative y, then moves onto the wall's line
        // when that is less than 40 pixels away.
        CMPoint centre(press.m_x, CMPoint::m_ClampCoordinate(int64_t(press.m_y) - 430));
        if (const std::shared_ptr<CWall> wall = spiral->m_GetWall()) {
            const CMPoint away = wall->m_GetLine().m_OffsetFromLine(centre);
            if (PlanToPixels(ToReal(away).m_Length(), data->m_mapping) < 40.0)
                centre = centre - away;
        }
        spiral->m_absAnchor = centre;
        spiral->m_RecalculatePosition();
        spiral->m_onSide = spiral->m_GetPositionOnWall(centre);
    }
    spiral->m_size = 1000;
    spiral->m_depth = 0;
}

CMPoint RoomItemStairsSpiralEditor::m_GetPointBeyondExit(const CRoomItem& item) const
{
    const auto* spiral = dynamic_cast<const CRoomItemStairsSpiral*>(&item);
    if (!spiral)
        return item.m_absAnchor;
    const CMLine exit = spiral->m_GetTopLine();
    // A spiral has no last flight to follow, so the 500 past the exit are taken in the direction
    // of its top angle.
    CRealPoint beyond(500.0, 0.0);
    RotateRealVector(beyond, spiral->m_spiralTop);
    return Rounded(ToReal(exit.m_origin) + ToReal(exit.m_direction) * 0.5 + beyond);
}

} // namespace Tarvex::editor
