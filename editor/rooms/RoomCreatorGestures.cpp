// The creator's click targets and pointer gestures: the pointer move, the
// release in the plan, taps and drags of the handles, the first tap, the
// close on the first corner, a release near a handle's line, the copy of a
// room from the reference floor, and undoing the last corner.

#include <algorithm>
#include <cmath>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/ClickItem.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/items/RoomShapes.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorFinish.h"
#include "editor/rooms/SnapNextCorner.h"
#include "mesh/Mesh.h"
#include "mesh/MeshCopy.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/CWallSection.h"
#include "model/RoomCalculator.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// The thickness of inner walls as the plan sets it, or the default of StandardThicknesses while no
// plan is loaded, so callers get a usable width either way. The const_cast only serves to call
// m_GetData; the editor is not changed here.
int32_t Thickness(const CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = const_cast<CQVRBaseApp_Edit&>(editor).m_GetData();
    return plan ? plan->m_GetThicknesses().internal : StandardThicknesses{}.internal;
}

// Plan units to screen pixels, kept as a fraction so that small limits such as 4 px are compared
// without rounding. At a scale of 10000, a length of 500 gives 500 * 10000 / 100000 = 50 px.
double PixelLength(const CQVRMapping& mapping, double planLength)
{
    return planLength * static_cast<double>(mapping.m_scale) / 100000.0;
}

CMPoint RectCentre(const CMRect& rect)
{
    return CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
}

// The first entry that is not automatic, or the second when the first is.
bool FirstEntryOnStartWall(const ChosenCorners& corners)
{
    // A room begun on a start wall holds an automatic entry and a real one, so a shorter list
    // cannot be that case. The test also makes corners[1] valid below.
    if (corners.size() < 2)
        return false;
    const auto& first = corners[0]->m_isAutomatic ? corners[1] : corners[0];
    return first->m_onStartWall;
}

// Gives null when the handle is gone or the target is no RCHandle, so each caller tests the result
// before use. The pointer does not own the creator; use it within the event and do not store it.
RoomCreator* CreatorOf(const std::weak_ptr<CQVRObject>& target)
{
    const auto handle = std::dynamic_pointer_cast<RCHandle>(target.lock());
    return handle ? handle->m_creator : nullptr;
}

// A creator target: alive while its target locks; the coarse pixel test and
// the target's own rectangle.
class CreatorClickItem : public ClickItemPixels {
public:
    CreatorClickItem(const std::shared_ptr<CQVRObject>& target, int32_t kind, const CMRect& rect)
        : ClickItemPixels(target, kind, rect), m_target(target)
    {
    }
    // The target must still be alive besides both rectangle tests, because a click list can
    // outlive the handle or candidate it was built from.
    bool m_HitTestExact(CQVRBaseApp_Edit& /*editor*/, CQVRDrawTextMeasurer* /*measurer*/,
                        const CQVRMapping& mapping, const CMPoint& pixel) const override
    {
        return !m_target.expired() && m_HitTest(mapping, pixel, pixel) && PixelRectContains(m_rect, pixel);
    }
    bool m_KeepsNumberPad() const override { return true; }
    std::weak_ptr<CQVRObject> m_target;
};

} // namespace

// ---- the click items -------------------------------------------------------------------

class RCAvailableCornerClickItem : public CreatorClickItem {
public:
    RCAvailableCornerClickItem(const std::shared_ptr<CRCAvailableCorner>& corner, const CMRect& rect)
        : CreatorClickItem(corner, 15, rect)
    {
    }
    // Tests the candidate's present m_viewRect and not the rectangle given at construction, so a
    // candidate laid out again after the list was built is hit where it now stands. The coarse
    // test still uses the box from construction, and both must hold.
    bool m_HitTestExact(CQVRBaseApp_Edit& /*editor*/, CQVRDrawTextMeasurer* /*measurer*/,
                        const CQVRMapping& mapping, const CMPoint& pixel) const override
    {
        const auto corner = std::dynamic_pointer_cast<CRCAvailableCorner>(m_target.lock());
        return corner && m_HitTest(mapping, pixel, pixel) && PixelRectContains(corner->m_viewRect, pixel);
    }
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/) override
    {
        const auto corner = std::dynamic_pointer_cast<CRCAvailableCorner>(m_target.lock());
        if (corner && corner->m_creator)
            corner->m_creator->m_CloseNumPadIfIsOpen(cycle.m_GetApp());
    }
    // The press only closes the number pad; the corner is chosen on the click, at the plan point
    // under the pointer.
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override
    {
        const auto corner = std::dynamic_pointer_cast<CRCAvailableCorner>(m_target.lock());
        if (corner)
            corner->m_Choose(cycle.m_GetApp(), mapping.m_ScreenToPlan(pixel), Thickness(cycle.m_GetApp()));
    }
};

class RCMainGrabberClickItem : public CreatorClickItem {
public:
    RCMainGrabberClickItem(const std::shared_ptr<RCGrabber>& grabber) : CreatorClickItem(grabber, 16, grabber->m_rect)
    {
    }
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override
    {
        RoomCreator* creator = CreatorOf(m_target);
        if (creator == nullptr)
            return;
        CQVRBaseApp_Edit& editor = cycle.m_GetApp();
        creator->m_angleSnapAllowed = false;
        // With a single corner and no start wall there is no wall to extend yet, so the press lays
        // the first wall through m_SetFirstWall. Otherwise mode 16 is set and the following
        // pointer moves draw from the last corner. The first branch sets neither m_dragMode nor
        // m_firstMove itself.
        if (CountRealCorners(creator->m_chosenCorners) == 1 && !creator->m_HasStartWall()) {
            creator->m_roomSideFlag = true;
            creator->m_SetFirstWall(editor, mapping.m_ScreenToPlan(pixel), Thickness(editor));
        } else {
            creator->m_dragMode = 16;
            creator->m_firstMove = false;
        }
        creator->m_CloseNumPadIfIsOpen(editor);
    }
};

class RCReverseGrabberClickItem : public CreatorClickItem {
public:
    RCReverseGrabberClickItem(const std::shared_ptr<RCGrabber>& grabber)
        : CreatorClickItem(grabber, 17, grabber->m_rect)
    {
    }
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override
    {
        RoomCreator* creator = CreatorOf(m_target);
        if (creator == nullptr)
            return;
        CQVRBaseApp_Edit& editor = cycle.m_GetApp();
        const int32_t t = Thickness(editor);
        creator->m_angleSnapAllowed = false;
        ChosenCorners& corners = creator->m_chosenCorners;
        // Mode 17 is a plain drag from the reverse handle. The restart below applies only to a
        // lone real corner without a start wall; the test for an empty list comes first because
        // the restart writes to corners[0].
        if (corners.empty() || CountRealCorners(corners) != 1 || creator->m_HasStartWall()) {
            creator->m_dragMode = 17;
        } else {
            // Restart the room from the other end of its first wall.
            creator->m_startWallLine = creator->m_reverseStartLine;
            creator->m_roomSideFlag = false;
            // Half the thickness, square to the new start line, used twice: with t = 100 the
            // corner lies 50 off the end of the line, on the wall's centre, and its inner point
            // 100 off. The halving is in whole numbers, so t = 125 gives 62 and 124.
            const CMPoint v = Scaled(Perpendicular(creator->m_startWallLine.m_direction), t / 2);
            corners[0]->m_position = creator->m_startWallLine.m_GetEnd() + v;
            corners[0]->m_innerPoint = corners[0]->m_position + v;
            // The second entry is read here, so both grabber corners stay as they were while the
            // list holds a single one.
            if (corners.size() >= 2) {
                creator->m_mainCorner->m_position = corners[0]->m_position;
                creator->m_reverseCorner->m_position = corners[1]->m_position;
            }
            // After the restart the gesture goes on as mode 18, the same as the dragger's, and the
            // geometry is worked out at once with the pressed point as the proposed corner,
            // without waiting for a move.
            creator->m_dragMode = 18;
            creator->m_proposedCorner = mapping.m_ScreenToPlan(pixel);
            creator->m_UpdateCornerGeometry(editor, mapping, t);
        }
        creator->m_firstMove = false;
        creator->m_CloseNumPadIfIsOpen(editor);
    }
};

class RCDraggerClickItem : public CreatorClickItem {
public:
    RCDraggerClickItem(const std::shared_ptr<RCDragger>& dragger) : CreatorClickItem(dragger, 18, dragger->m_rect) { }
    void m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/) override
    {
        RoomCreator* creator = CreatorOf(m_target);
        if (creator == nullptr)
            return;
        CQVRBaseApp_Edit& editor = cycle.m_GetApp();
        const int32_t t = Thickness(editor);
        creator->m_angleSnapAllowed = false;
        ChosenCorners& corners = creator->m_chosenCorners;
        // Entries after the last real corner are dropped, so that the list ends in the corner the
        // dragger moves.
        while (!corners.empty() && !corners.back()->m_IsReal())
            corners.pop_back();
        creator->m_dragMode = 18;
        creator->m_drawingStarted = true;
        creator->m_showDraggerHint = false;
        creator->m_ReleaseAnimations();
        creator->m_numberPadWanted = true;
        // The only corner still sits on the start wall. Its flag is cleared before the start
        // corners, main wall lines and wall vectors are made again, so that they are built for a
        // corner that leaves the wall. FirstEntryOnStartWall has checked that there are two
        // entries, which makes corners[1] valid.
        if (CountRealCorners(corners) == 1 && FirstEntryOnStartWall(corners)) {
            (corners[0]->m_isAutomatic ? corners[1] : corners[0])->m_onStartWall = false;
            creator->m_CreateStartCorners(false, t);
            creator->m_UpdateMainWallLines(t);
            UpdateChosenWallVectors(corners);
        }
        creator->m_CloseNumPadIfIsOpen(editor);
    }
};

class RCWallSizeClickItem : public CreatorClickItem {
public:
    RCWallSizeClickItem(const std::shared_ptr<CRCChosenCorner>& corner) : CreatorClickItem(corner, -1, corner->m_labelRect)
    {
    }
    // Uses the label's present rectangle, so the hit area follows a label that was placed again
    // after the list was built.
    bool m_HitTestExact(CQVRBaseApp_Edit& /*editor*/, CQVRDrawTextMeasurer* /*measurer*/,
                        const CQVRMapping& mapping, const CMPoint& pixel) const override
    {
        const auto corner = std::dynamic_pointer_cast<CRCChosenCorner>(m_target.lock());
        return corner && m_HitTest(mapping, pixel, pixel) && PixelRectContains(corner->m_labelRect, pixel);
    }
};

class RCAutoCompleteClickItem : public CreatorClickItem {
public:
    RCAutoCompleteClickItem(const std::shared_ptr<RCTickToAutoComplete>& tick)
        : CreatorClickItem(tick, 18, tick->m_rect)
    {
    }
    // Unlike the other creator items, the tick does not keep the number pad: it ends the drawing,
    // so there is no length left to type.
    bool m_KeepsNumberPad() const override { return false; }
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/) override
    {
        RoomCreator* creator = CreatorOf(m_target);
        if (creator == nullptr)
            return;
        CQVRBaseApp_Edit& editor = cycle.m_GetApp();
        // The finish is queued and not run here, since finishing closes the creator while its own
        // tick is still handling the click. The action looks the creator up again when it runs.
        editor.m_QueueActionWithSource(std::make_shared<finish::RoomCreatorComplete>(creator), "(unknown)");
        editor.m_WakeUp();
    }
};

// The coarse box is 40 by 40 px round the centre of the candidate, whatever the size of its view
// rectangle; the item's exact test then narrows it to that rectangle.
std::unique_ptr<ClickItem> MakeCandidateCornerClickItem(const std::shared_ptr<CRCAvailableCorner>& candidate)
{
    const CMPoint centre = RectCentre(candidate->m_viewRect);
    return std::make_unique<RCAvailableCornerClickItem>(
        candidate, CMRect(centre.m_x - 20, centre.m_y - 20, centre.m_x + 20, centre.m_y + 20));
}

void RoomCreator::m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list, const CQVRMapping& mapping)
{
    const int32_t t = Thickness(editor);
    const ChosenCorners& corners = m_chosenCorners;
    const int32_t n = CountRealCorners(corners);
    // True only during a drag: while the pointer is still close to the last corner, the new wall
    // is too short to carry a label or grabbers.
    const bool near = n > 0 && m_dragMode != -1 && m_IsNearLastCorner(mapping, m_draggerPosition, t);
    CQVRData* plan = editor.m_GetData();
    const auto floor = m_floor.lock();
    if (m_wallsValid && floor && m_OffersCandidateCorners(editor, *floor))
        for (const int32_t index : ListShownAvailableCorners(m_availableCorners, corners, !m_IsAtStart(t)))
            list.m_AddItem(MakeCandidateCornerClickItem(m_availableCorners[static_cast<size_t>(index)]));
    // The reference corner: the entry before the open corner, else before
    // the last real corner.
    const bool typing = m_NumberPadHoldsText(editor);
    // The label belongs to the entry before the one being moved. With four entries and the last
    // one open, base is 3 and r is 2; for base 0 the outline is followed round to the last entry.
    // A wall of length 200 or less gets no label target.
    if (n >= 2 && !near && !typing) {
        const int32_t open = DraggedCornerIndex(corners);
        const int32_t base = open >= 0 ? open : LastRealCornerIndex(corners);
        const size_t r = base == 0 ? corners.size() - 1 : static_cast<size_t>(base - 1);
        if (!corners[r]->m_isAutomatic && corners[r]->m_length > 200)
            list.m_AddItem(std::make_unique<RCWallSizeClickItem>(corners[r]));
    }
    const int32_t firstReal = FirstRealCornerIndex(corners);
    const int32_t lastReal = LastRealCornerIndex(corners);
    // The count is tested first, because both indices may be -1 when there is no real corner. An
    // outline counts as closed when its first and last real corners share exactly the same
    // position.
    const bool closed = n >= 3 && corners[static_cast<size_t>(firstReal)]->m_position
        == corners[static_cast<size_t>(lastReal)]->m_position;
    // Grabbers are offered between gestures only, on valid walls and an open outline. Text in the
    // number pad hides them from the second corner on; with a single corner they stay.
    if (!near && m_wallsValid && m_drawingStarted && m_dragMode == -1 && !closed && !(n >= 2 && typing))
        m_AddGrabberClickItems(list, plan ? plan->m_floors.size() : 0, t);
    if (m_dragMode == -1 && (n >= 2 || (n == 1 && corners.size() >= 2 && FirstEntryOnStartWall(corners)))) {
        // The list may be built before the next paint places the dragger.
        m_PlaceDragger(mapping);
        list.m_AddItem(std::make_unique<RCDraggerClickItem>(m_dragger));
    }
    // The preview owns the tick and it is used again at each listing; only its 32 px square is
    // worked out anew, so it follows panning and zooming.
    if (m_dragMode == -1 && n >= 2 && m_CanAutoComplete() && m_preview) {
        if (!m_preview->m_tick)
            m_preview->m_tick = std::make_shared<RCTickToAutoComplete>(this);
        const CMPoint c = mapping.m_PlanToScreen(m_preview->m_tickPosition);
        m_preview->m_tick->m_rect = CMRect(c.m_x - 16, c.m_y - 16, c.m_x + 16, c.m_y + 16);
        list.m_AddItem(std::make_unique<RCAutoCompleteClickItem>(m_preview->m_tick));
    }
}

void RoomCreator::m_AddGrabberClickItems(CClickList& list, size_t floorCount, int32_t t)
{
    // The main grabber is listed before the corner test, so it is offered even when no real corner
    // is found; the reverse one needs the last corner and the wall before it.
    list.m_AddItem(std::make_unique<RCMainGrabberClickItem>(m_mainGrabber));
    const int32_t last = LastRealCornerIndex(m_chosenCorners);
    if (last < 0)
        return;
    const CRCChosenCorner& corner = *m_chosenCorners[static_cast<size_t>(last)];
    const CRCChosenCorner& before = *m_chosenCorners[last == 0 ? m_chosenCorners.size() - 1 : size_t(last - 1)];
    // The reverse grabber needs a level or plumb wall before the last corner: a direction of (500,
    // 0) passes, (500, 3) does not. The exception is a lone corner on a start wall where
    // m_WhichEndOfStartWall gives -1, that is, at neither end.
    const CMPoint d = before.m_innerLine.m_direction;
    const bool straight = d.m_x == 0 || d.m_y == 0;
    const bool oneOnStretch
        = CountRealCorners(m_chosenCorners) == 1 && m_HasStartWall() && m_WhichEndOfStartWall(t) == -1;
    if (m_AllowsReverseGrabber(corner, floorCount) && (straight || oneOnStretch))
        list.m_AddItem(std::make_unique<RCReverseGrabberClickItem>(m_reverseGrabber));
}

bool RoomCreator::m_CanAutoComplete() const
{
    const ChosenCorners& corners = m_chosenCorners;
    const int32_t n = CountRealCorners(corners);
    const bool outlines = m_preview && !m_preview->m_wallOutlines.empty();
    const int32_t first = FirstRealCornerIndex(corners);
    const int32_t last = LastRealCornerIndex(corners);
    // With one real corner, first and last are the same entry and this is trivially true, so the
    // answers below that rely on it also ask for at least three corners.
    const bool closed
        = first >= 0 && corners[static_cast<size_t>(first)]->m_position == corners[static_cast<size_t>(last)]->m_position;
    // A free-standing room needs three real corners, and then either preview outlines or a closed
    // shape. Two corners are refused here even when the preview has outlines.
    if (!m_HasStartWall()) {
        if (n < 3)
            return false;
        return outlines || closed;
    }
    // On a start wall, that wall supplies one side, so two corners with outlines are enough, and
    // with fewer than two the start outlines decide. Two corners without outlines give false.
    // m_AddClickItems asks for two corners beforehand, so the case of fewer than two adds no tick
    // there.
    if (n > 2 && !outlines && closed)
        return true;
    return (n > 1 && outlines) || (n < 2 && !m_startOutlines.empty());
}

// ---- the pointer -------------------------------------------------------------------------

bool RoomCreator::m_IsNearLastCorner(const CQVRMapping& mapping, const CMPoint& point, int32_t t) const
{
    const int32_t last = LastRealCornerIndex(m_chosenCorners);
    if (last < 0)
        return false;
    const double distance = PixelLength(mapping, Distance(m_chosenCorners[static_cast<size_t>(last)]->m_position, point));
    // The limit is two wall thicknesses on screen but at least 16 px, so the zone stays usable
    // when zoomed out. With t = 100, a scale of 10000 gives 20 px; a scale of 5000 gives 10 px,
    // raised to 16.
    return distance < std::max(16.0, 2.0 * PixelLength(mapping, t));
}

// Shortens the wall under the finger so that its end stays visible. Points near the corner give
// the corner itself; farther ones move 60 px back along the line to it, which keeps the direction.
// Without a real corner the point is returned as it came.
CMPoint RoomCreator::m_PullPointerToLastCorner(const CQVRMapping& mapping, const CMPoint& point, int32_t t) const
{
    const int32_t last = LastRealCornerIndex(m_chosenCorners);
    if (last < 0)
        return point;
    const CMPoint corner = m_chosenCorners[static_cast<size_t>(last)]->m_position;
    if (m_IsNearLastCorner(mapping, point, t))
        return corner;
    const CMPoint offset = point - corner;
    const double length = Distance(point, corner);
    // The wall ends 60 px short of the finger; closer than that it stays at
    // the corner instead of jumping to the far side.
    const double shorter = std::max(0.0, length - mapping.m_PixelsToPlanReal(60));
    if (length <= 0)
        return corner;
    // Both offsets are scaled by the same share. For an offset of (300, 400), length 500, and 60
    // px worth 100 plan units, the scale is 0.8 and the wall ends at (240, 320) from the corner.
    // lround treats both signs alike, so no direction is favoured.
    const double scale = shorter / length;
    return corner
        + CMPoint(static_cast<int32_t>(std::lround(offset.m_x * scale)), static_cast<int32_t>(std::lround(offset.m_y * scale)));
}

void RoomCreator::m_OnPointerMove(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& point,
                                  double speed, int64_t time)
{
    const int32_t t = Thickness(editor);
    ChosenCorners& corners = m_chosenCorners;
    // A dragger move that finds no open corner opens the last one again: trailing automatic
    // entries go, the entry left at the end is marked as dragged, and its length is released
    // unless it was typed. Later moves that find an open corner skip this.
    if (m_dragMode == 18 && corners.size() >= 3 && DraggedCornerIndex(corners) < 0) {
        while (!corners.empty() && corners.back()->m_isAutomatic)
            corners.pop_back();
        if (!corners.empty()) {
            corners.back()->m_isDragged = true;
            const int32_t last = LastRealCornerIndex(corners);
            if (last >= 0 && !corners[static_cast<size_t>(last)]->m_lengthTyped)
                corners[static_cast<size_t>(last)]->m_userLength = 0;
        }
    }
    // Lets the pointer break away from a snap. The first real move only stamps the time. A fast
    // move within 250 of that stamp puts the snap on the suppressed list, so that it does not
    // catch again during this gesture; after 250 the snap is just dropped. Stamped at 1000, a move
    // at 1100 with speed 2 suppresses, and one at 1300 only clears the kind. A repeated event at
    // the same point changes nothing.
    if (m_dragMode != -1 && !(point == m_lastSnap.pointer)) {
        if (m_lastSnap.firstMoveTime == 0) {
            m_lastSnap.firstMoveTime = time;
        } else if (time - m_lastSnap.firstMoveTime > 250) {
            m_lastSnap.kind = 0;
        } else if (speed > 1.5 && !IsSnapSuppressed(m_suppressedSnaps, m_lastSnap.m_GetTarget().get(), m_lastSnap.kind)) {
            m_suppressedSnaps.push_back(m_lastSnap);
            m_lastSnap.kind = 0;
        }
    }
    m_draggerPosition = point;
    // Only a drag from an existing corner is pulled back and stored in m_pointer; before the first
    // corner the dragger position stays right under the pointer.
    if (CountRealCorners(corners) > 0 && m_dragMode != -1) {
        m_draggerPosition = m_PullPointerToLastCorner(mapping, point, t);
        m_pointer = m_draggerPosition;
    }
    CQVRData* plan = editor.m_GetData();
    m_Update(editor, mapping, plan == nullptr || plan->m_floors.empty(), t);
}

// ---- releases ------------------------------------------------------------------------------

void RoomCreator::m_OnPointerUp(CQVRBaseApp_Edit& editor, const CMPoint& plan, const CMPoint& /*device*/)
{
    CQVRData* data = editor.m_GetData();
    if (data == nullptr)
        return;
    // A copy, so the whole release is measured with one scale and origin even if a call below
    // changes the plan's mapping.
    const CQVRMapping mapping = data->m_mapping;
    const int32_t t = Thickness(editor);
    // Suppression lasts for one gesture. It is cleared before the snap below, so a target passed
    // quickly on the way can still take the final corner.
    m_suppressedSnaps.clear();
    m_snap.kind = 0;
    const int32_t n = CountRealCorners(m_chosenCorners);
    if (n == 0) {
        m_OnFirstTap(editor, plan, nullptr);
        return;
    }
    // Pressed and released less than 4 px apart with a handle held counts as a tap. This comes
    // before the closing test, so tapping a handle near the first corner does not finish the room.
    if (m_dragMode != -1 && PixelLength(mapping, Distance(plan, editor.m_pointerEvents.m_pressPlanPoint)) < 4) {
        m_OnHandleTap(editor, mapping, mapping.m_PlanToScreen(plan), t);
        return;
    }
    const int32_t dragged = DraggedCornerIndex(m_chosenCorners);
    // The snap starts from the open corner, which was already pulled back from the finger, and
    // from the release point only when no corner is open.
    const CMPoint from = dragged >= 0 ? m_chosenCorners[static_cast<size_t>(dragged)]->m_position : plan;
    const CornerSnap snap = SnapNextCorner(*this, mapping, from, LastRealCornerIndex(m_chosenCorners), t);
    // Closing is tested whether or not a handle was held, and on the snapped point. With t = 100,
    // a point 199 from the first corner closes the room and one at 200 does not. Fewer than three
    // real corners could not enclose anything.
    if (n > 2) {
        const CMPoint first = m_chosenCorners[static_cast<size_t>(FirstRealCornerIndex(m_chosenCorners))]->m_position;
        if (Distance(snap.point, first) < 2.0 * t) {
            m_CloseRoomAt(editor, snap.point);
            return;
        }
    }
    if (m_dragMode == -1) {
        // A release without a handle asks for the number pad and counts as drawing whether or not
        // it hit a line; only a hit needs the view redrawn here.
        if (m_TapNearHandleLines(editor, mapping, plan, t))
            InvalidateWholeView(editor);
        m_numberPadWanted = true;
        m_drawingStarted = true;
    } else if (n > 1) {
        // This call ends the gesture itself, hence the return; reaching m_EndGesture below as well
        // would update and open the number pad twice.
        m_OnHandleDragEnd(editor, mapping, snap.point, t);
        return;
    } else {
        m_PlaceDraggedCorner(editor, snap.point, mapping, t);
        InvalidateWholeView(editor);
    }
    m_EndGesture(editor);
}

void RoomCreator::m_OnHandleTap(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& device, int32_t t)
{
    CQVRData* plan = editor.m_GetData();
    const bool emptyExtra = plan && plan->m_IsCurrentExtraFloorEmpty();
    const int32_t n = CountRealCorners(m_chosenCorners);
    bool invalidate = true;
    // On an empty extra floor with one corner, the grabber is chosen by where the tap landed: 1
    // inside the main grabber, 2 anywhere else. The drag mode is not consulted.
    if (emptyExtra && n == 1) {
        m_StepWithGrabber(editor, PixelRectContains(m_mainGrabber->m_rect, device) ? 1 : 2, true, mapping, t);
    } else if (m_dragMode == 18 || m_WhichEndOfStartWall(t) < 0) {
        // The dragger, or a tap while the corner is at no end of a start wall, fixes the open
        // corner where it already is. Without an open corner nothing has changed, so the redraw is
        // skipped.
        const int32_t open = DraggedCornerIndex(m_chosenCorners);
        invalidate = open >= 0;
        if (open >= 0)
            m_PlaceDraggedCorner(editor, m_chosenCorners[static_cast<size_t>(open)]->m_position, mapping, t);
    } else {
        m_StepWithGrabber(editor, m_dragMode == 16 ? 1 : 2, emptyExtra, mapping, t);
    }
    if (invalidate)
        InvalidateWholeView(editor);
    m_EndGesture(editor);
}

void RoomCreator::m_OnHandleDragEnd(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& point,
                                    int32_t t)
{
    const int32_t lastIndex = LastRealCornerIndex(m_chosenCorners);
    if (lastIndex >= 0 && m_chosenCorners.size() >= 2) {
        const size_t last = static_cast<size_t>(lastIndex);
        const CMPoint l = m_chosenCorners[last]->m_position;
        const CMPoint p = m_chosenCorners[last == 0 ? m_chosenCorners.size() - 1 : last - 1]->m_position;
        // The line runs from the last real corner back along its wall. A release on that wall,
        // less than t to the side and at most t past the corner, adds nothing. With t = 100, the
        // corner at (1000, 0) and the wall coming from (0, 0), a release at (1050, 20) is ignored,
        // while (1200, 0) and (500, 150) are placed.
        const CMLine line(l, p - l);
        if (OffsetFromLine(line, point) >= t || line.m_DistanceAlong(point) < -t) {
            m_PlaceDraggedCorner(editor, point, mapping, t);
            InvalidateWholeView(editor);
        }
    }
    m_EndGesture(editor);
}

void RoomCreator::m_OnFirstTap(CQVRBaseApp_Edit& editor, const CMPoint& point,
                               const std::shared_ptr<CRCAvailableCorner>& candidate)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr)
        return;
    const CQVRMapping mapping = plan->m_mapping;
    const int32_t t = plan->m_GetThicknesses().internal;
    // Copying wins over a tapped candidate, and a candidate over a start on the start wall. The
    // copy is taken at the dragger position and not at the tapped point.
    if (m_copyRoomBelow) {
        CopyRoomFromReferenceFloor(editor, *plan, m_floor.lock(), mapping, m_draggerPosition);
    } else if (candidate) {
        m_StartFromCandidate(editor, *candidate);
    } else {
        const int32_t w = m_StartWallThickness(t);
        const CornerSnap snap = SnapNextCorner(*this, mapping, point, -1, w);
        m_proposedCorner = snap.point;
        // Without a start wall line there is nothing to start against.
        if (!m_startWallCentreLine.m_IsNull() && OffsetFromLine(m_startWallCentreLine, snap.point) < w) {
            // The automatic entry stands 1000 units off the snapped point, square to the start
            // wall, and goes in before the real corner so that this corner has a wall leading to
            // it. The room side is worked out only once both are in the list.
            auto automatic = m_MakeChosenCorner(
                snap.point + Scaled(Perpendicular(m_startWallLine.m_direction), 1000), w);
            automatic->m_isAutomatic = true;
            m_chosenCorners.push_back(automatic);
            m_chosenCorners.push_back(m_MakeChosenCorner(snap.point, t));
            m_roomSideFlag = m_ComputeRoomSide(t);
            m_AfterCornersChanged(editor, mapping, t);
            // At an end of the start wall the direction of the next wall is already settled, so
            // another corner is placed t + 1000 along the first corner's wall vector. That vector
            // is read after m_AfterCornersChanged has handled the first two entries, and the call
            // is repeated for the third.
            if (m_WhichEndOfStartWall(t) >= 0) {
                const CRCChosenCorner& first = *m_chosenCorners[static_cast<size_t>(FirstRealCornerIndex(m_chosenCorners))];
                m_chosenCorners.push_back(m_MakeChosenCorner(first.m_position + Scaled(first.m_wallVector, t + 1000), t));
                m_AfterCornersChanged(editor, mapping, t);
                m_Update(editor, mapping, plan->m_floors.empty(), t);
            }
            InvalidateWholeView(editor);
        }
    }
    editor.m_UpdateToolbarAndHint();
    m_EndGesture(editor);
}

void RoomCreator::m_StartFromCandidate(CQVRBaseApp_Edit& editor, const CRCAvailableCorner& candidate)
{
    m_proposedCorner = candidate.m_position;
    const auto owner = candidate.m_wall.lock();
    // The wall and its sections may have changed since the candidate was offered, so the weak link
    // and the index are checked before use. The proposed corner set above stays even when the
    // method stops here.
    if (!owner || candidate.m_sectionIndex < 0 || size_t(candidate.m_sectionIndex) >= owner->m_sections.size())
        return;
    const auto section = owner->m_sections[static_cast<size_t>(candidate.m_sectionIndex)];
    const auto wall = section ? section->m_wall.lock() : nullptr;
    CQVRData* plan = editor.m_GetData();
    if (!wall || plan == nullptr)
        return;
    const int32_t t = plan->m_GetThicknesses().internal;
    const auto wallRoom = wall->m_GetRoom();
    // A candidate from a room on another floor is one to build over, not beside, and takes the
    // other route. A wall without a room is treated as belonging to this floor.
    if (wallRoom && wallRoom->m_GetFloor() != m_floor.lock().get()) {
        m_StartOverCandidate(editor, *plan, *wall, *section, t);
        return;
    }
    const CMLine w = wall->m_GetLine();
    const CMLine s = section->m_line;
    // The new room lies across the wall, so its lines are set off by t and run the opposite way.
    // If the offset of a wall from (0, 0) to (4000, 0) with t = 100 is (0, 100), the start line
    // runs from (4000, 100) back to (0, 100) and the centre line lies at 50.
    const CMPoint nw = Scaled(Perpendicular(w.m_direction), t);
    const CMPoint ns = Scaled(Perpendicular(s.m_direction), t);
    const CMPoint half(nw.m_x / 2, nw.m_y / 2);
    const CMPoint back = CMPoint(-w.m_direction.m_x, -w.m_direction.m_y);
    const CMPoint sBack = CMPoint(-s.m_direction.m_x, -s.m_direction.m_y);
    m_startWallLine = CMLine(w.m_GetEnd() + nw, back);
    m_reverseStartLine = CMLine(s.m_GetEnd() + ns, sBack);
    m_startWallCentreLine = CMLine(w.m_GetEnd() + half, back);
    const CMLine sectionCentre(s.m_GetEnd() + CMPoint(ns.m_x / 2, ns.m_y / 2), sBack);
    // A section that runs along its wall gives parallel centre lines, which do not cross; the
    // corner is then the start of the start wall's centre line, level with the wall's end.
    const CMPoint k = IsParallel(m_startWallCentreLine.m_direction, sectionCentre.m_direction)
        ? m_startWallCentreLine.m_origin
        : m_startWallCentreLine.m_Intersect(sectionCentre);
    // One wall length back from the first corner. With the wall above and k at (4000, 50), it
    // lands at (0, 50), and taking off half the thickness puts its inner point at (0, 0), on the
    // wall's own line.
    auto automatic = m_MakeChosenCorner(k + back, t);
    automatic->m_isAutomatic = true;
    automatic->m_innerPoint = automatic->m_position - half;
    m_chosenCorners.push_back(automatic);
    m_chosenCorners.push_back(m_MakeChosenCorner(k, t));
    const CQVRMapping mapping = plan->m_mapping;
    m_AfterCornersChanged(editor, mapping, t);
    m_UpdateCornerWalls(t);
    UpdateChosenWallVectors(m_chosenCorners);
}

void RoomCreator::m_StartOverCandidate(CQVRBaseApp_Edit& editor, CQVRData& plan, const CWall& wall,
                                       const CWallSection& section, int32_t t)
{
    // The room begins at the tapped corner, the start of the section, over
    // the room below it. The wall before it (the automatic entry) runs along
    // the wall that ends there: the previous wall when the section starts
    // its wall, else a wall square to it from outside.
    const CMLine s = section.m_line;
    const CMPoint ns = Scaled(Perpendicular(s.m_direction), t);
    const CMPoint sBack = CMPoint(-s.m_direction.m_x, -s.m_direction.m_y);
    // Only a section at the very start of its wall meets the previous wall; one that starts
    // further along would get the wrong direction from it. A missing or zero-length previous wall
    // also falls back to the square direction, with length t + 1000.
    const auto previous = section.m_start <= 0 ? wall.m_previous.lock() : nullptr;
    const CMPoint incoming = previous && !previous->m_vector.m_IsZero()
        ? previous->m_vector
        : Scaled(Perpendicular(s.m_direction), t + 1000);
    const CMPoint ni = Scaled(Perpendicular(incoming), t);
    const CMPoint back = CMPoint(-incoming.m_x, -incoming.m_y);
    // Here the line starts at the beginning of the section, not at its end, and runs back against
    // the incoming wall, since the first corner is where that wall arrives.
    m_startWallLine = CMLine(s.m_origin + ni, back);
    m_reverseStartLine = CMLine(s.m_GetEnd() + ns, sBack);
    m_startWallCentreLine = CMLine(s.m_origin + CMPoint(ni.m_x / 2, ni.m_y / 2), back);
    // The first corner: where the centre lines of the wall before it and of
    // the section's wall cross.
    const CMLine sectionCentre(s.m_origin + CMPoint(ns.m_x / 2, ns.m_y / 2), s.m_direction);
    // When the incoming wall and the section run straight on, their centre lines do not cross, and
    // the start of the section's centre line serves as the corner.
    const CMPoint k = IsParallel(m_startWallCentreLine.m_direction, sectionCentre.m_direction)
        ? sectionCentre.m_origin
        : m_startWallCentreLine.m_Intersect(sectionCentre);
    // Stepping back by the whole incoming vector makes the wall from this entry to the first
    // corner run in the incoming direction.
    auto automatic = m_MakeChosenCorner(k + back, t);
    automatic->m_isAutomatic = true;
    automatic->m_innerPoint = automatic->m_position - CMPoint(ni.m_x / 2, ni.m_y / 2);
    m_chosenCorners.push_back(automatic);
    m_chosenCorners.push_back(m_MakeChosenCorner(k, t));
    const CQVRMapping mapping = plan.m_mapping;
    m_AfterCornersChanged(editor, mapping, t);
    m_UpdateCornerWalls(t);
    UpdateChosenWallVectors(m_chosenCorners);
}

void RoomCreator::m_CloseRoomAt(CQVRBaseApp_Edit& editor, const CMPoint& point)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr)
        return;
    m_PlaceDraggedCorner(editor, point, plan->m_mapping, plan->m_GetThicknesses().internal);
    InvalidateWholeView(editor);
    // The last corner is placed before the action is queued, so the finish finds it in the list.
    // Queuing also leaves the creator in place for m_EndGesture, which still updates it below.
    editor.m_QueueActionWithSource(std::make_shared<finish::AutoCompleteAndCreateRoomNoValidation>(this), "(unknown)");
    editor.m_WakeUp();
    m_EndGesture(editor);
}

// Treats a tap in open space as a drag along the nearest handle line, trying the main grabber's
// axis, then the reverse grabber's, then the last wall. The first that fits sets the drag mode and
// a target, which is snapped and applied like a real drag. False means none fitted and the corners
// are unchanged.
bool RoomCreator::m_TapNearHandleLines(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& point,
                                       int32_t t)
{
    ChosenCorners& corners = m_chosenCorners;
    const int32_t n = CountRealCorners(corners);
    const int32_t lastIndex = LastRealCornerIndex(corners);
    if (n == 0 || lastIndex < 0)
        return false;
    const CMPoint lastCorner = corners[static_cast<size_t>(lastIndex)]->m_position;
    const double px50 = mapping.m_PixelsToPlanReal(50);
    const int32_t px60 = mapping.m_PixelsToPlan(60);
    // Keeps the larger part of the vector, so the axis is level or plumb; a tie goes to level.
    // With t = 100, (300, -200) becomes a level axis of length 1000. The widening to 64 bits keeps
    // abs defined for the lowest 32-bit value.
    auto majorAxis = [&](CMPoint v) {
        if (std::abs(int64_t(v.m_x)) >= std::abs(int64_t(v.m_y)))
            v.m_y = 0;
        else
            v.m_x = 0;
        return Scaled(v, t + 900);
    };
    const CMPoint mainStart = mapping.m_ScreenToPlan(RectCentre(m_mainGrabber->m_rect));
    const CMLine mainAxis(mainStart, majorAxis(mainStart - lastCorner));
    const CMLine& drag = corners[static_cast<size_t>(lastIndex)]->m_dragLine;
    const CMPoint dragMiddle = drag.m_origin + CMPoint(drag.m_direction.m_x / 2, drag.m_direction.m_y / 2);
    const CMPoint reverseStart = mapping.m_ScreenToPlan(RectCentre(m_reverseGrabber->m_rect));
    const CMLine reverseAxis(reverseStart, majorAxis(reverseStart - dragMiddle));
    bool found = false;
    CMPoint target;
    const int32_t mainAlong = mainAxis.m_DistanceAlong(point);
    const int32_t reverseAlong = reverseAxis.m_DistanceAlong(point);
    // The tap must be more than 200 units beyond the grabber and within 50 px of its axis. The
    // distance is measured from the grabber but the wall starts at the corner, so 60 px are added:
    // with 60 px worth 600 units, a tap 1500 along gives a wall of 2100.
    if (!mainAxis.m_IsNull() && mainAlong > 200 && OffsetFromLine(mainAxis, point) < px50) {
        m_dragMode = 16;
        target = lastCorner + Scaled(mainAxis.m_direction, px60 + mainAlong);
        found = true;
    } else if (!reverseAxis.m_IsNull() && reverseAlong > 200 && OffsetFromLine(reverseAxis, point) < px50) {
        m_dragMode = 17;
        // Drawing from the reverse side starts at the middle of the drag line, so the last corner
        // is moved there before the target is measured from it.
        corners[static_cast<size_t>(lastIndex)]->m_position = dragMiddle;
        target = dragMiddle + Scaled(reverseAxis.m_direction, px60 + reverseAlong);
        found = true;
    } else if (n > 1 && lastIndex >= 1) {
        const CMPoint before = corners[static_cast<size_t>(lastIndex - 1)]->m_position;
        const CMLine line(before, lastCorner - before);
        const int32_t along = line.m_DistanceAlong(point);
        // A tap along the last wall changes its length instead of adding a wall. From (0, 0) to
        // (4000, 0), a tap at (2500, 30) within the 50 px opens the last corner again and aims it
        // at (2500, 0). The sideways part is dropped, so the wall keeps its direction.
        if (OffsetFromLine(line, point) < px50 && along > 200) {
            m_dragMode = 18;
            while (!corners.empty() && corners.back()->m_isAutomatic)
                corners.pop_back();
            corners.back()->m_isDragged = true;
            const int32_t real = LastRealCornerIndex(corners);
            if (real >= 0 && !corners[static_cast<size_t>(real)]->m_lengthTyped)
                corners[static_cast<size_t>(real)]->m_userLength = 0;
            target = line.m_PointAtDistance(along);
            found = true;
        }
    }
    if (!found) {
        // Puts the dragger and pointer back on the last corner, since the release had moved
        // neither of them to a usable place.
        m_draggerPosition = lastCorner;
        m_pointer = lastCorner;
        return false;
    }
    const CornerSnap snap = SnapNextCorner(*this, mapping, target, LastRealCornerIndex(corners), t);
    m_proposedCorner = snap.point;
    m_UpdateCornerGeometry(editor, mapping, t);
    m_SetDraggedCornerKind(snap.kind);
    // The index is looked up again because entries may have been dropped above and the geometry
    // update works on the same list.
    const int32_t real = LastRealCornerIndex(corners);
    if (real >= 0) {
        m_draggerPosition = corners[static_cast<size_t>(real)]->m_position;
        m_pointer = m_draggerPosition;
    }
    m_roomSideFlag = m_ComputeRoomSide(t);
    m_AfterCornersChanged(editor, mapping, t);
    return true;
}

void RoomCreator::m_EndGesture(CQVRBaseApp_Edit& editor)
{
    // The drag ends even without a plan. The mode is reset before m_Update and the number pad, so
    // both see the creator at rest.
    m_dragMode = -1;
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr)
        return;
    m_Update(editor, plan->m_mapping, plan->m_floors.empty(), plan->m_GetThicknesses().internal);
    m_OpenNumberPad(editor);
}

void RoomCreator::m_PlaceDragger(const CQVRMapping& mapping)
{
    const ChosenCorners& corners = m_chosenCorners;
    const int32_t n = CountRealCorners(corners);
    // The same condition as for listing the dragger in m_AddClickItems; change both together, or
    // the item is listed with an old rectangle. When it fails, the rectangle is left as it was.
    const bool shown = m_dragMode == -1 && (n >= 2 || (n == 1 && corners.size() >= 2 && FirstEntryOnStartWall(corners)));
    const int32_t last = LastRealCornerIndex(corners);
    if (!shown || last < 0)
        return;
    const CMPoint l = corners[static_cast<size_t>(last)]->m_position;
    const CMPoint p = corners[last == 0 ? corners.size() - 1 : size_t(last - 1)]->m_position;
    // The plan length of 55 px, the reverse of PixelLength: at a scale of 10000 it is 550 units.
    // The dragger sits that far beyond the last corner in the direction of its wall. A scale of
    // zero gives length 0 instead of a division by zero.
    const int32_t length = mapping.m_scale == 0 ? 0 : static_cast<int32_t>(5500000 / mapping.m_scale);
    const CMPoint point = mapping.m_PlanToScreen(l + Scaled(l - p, length));
    m_dragger->m_rect = CMRect(point.m_x - 20, point.m_y - 20, point.m_x + 20, point.m_y + 20);
}

// ---- undo ------------------------------------------------------------------------------------

void RoomCreator::m_UndoLastCorner(CQVRBaseApp_Edit& editor)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr)
        return;
    const int32_t n = CountRealCorners(m_chosenCorners);
    const int32_t t = plan->m_GetThicknesses().internal;
    // With no corner left, undo closes the creator. That is queued with a weak pointer, since this
    // method is still running on the creator it would close.
    if (n == 0) {
        editor.m_QueueActionWithSource(std::make_shared<CloseRoomCreator>(weak_from_this()),
            "RoomCreator::m_UndoLastCorner");
        editor.m_WakeUp();
    } else if (n <= 2 && plan->m_IsCurrentExtraFloorEmpty()) {
        // On an empty extra floor the first one or two corners are not taken back singly; the
        // creator starts afresh and the number pad goes with them.
        m_Restart(editor, plan->m_mapping, t);
        editor.m_DeleteNumberPad();
        editor.m_UpdateToolbarAndHint();
        if (const auto room = plan->m_GetCurrentRoom())
            editor.m_InitHypers(room);
    } else {
        const auto [point, remains] = m_RemoveLastCorner(editor, plan->m_mapping, t);
        // The pointer is moved to the corner that is now last, so that it does not stay at the
        // removed one. Without a remaining corner it is left alone.
        if (remains)
            editor.m_pointerEvents.m_currentPixel = plan->m_mapping.m_PlanToScreen(point);
    }
    InvalidateWholeView(editor);
}

std::pair<CMPoint, bool> RoomCreator::m_RemoveLastCorner(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping,
                                                         int32_t t)
{
    ChosenCorners& corners = m_chosenCorners;
    if (CountRealCorners(corners) > 0) {
        m_dragMode = -1;
        // Entries after the last real corner go first, then that corner: automatic, A, B,
        // automatic becomes automatic, A. If only the automatic start entry is left, its start
        // wall flag is cleared as well.
        while (!corners.empty() && !corners.back()->m_IsReal())
            corners.pop_back();
        if (!corners.empty())
            corners.pop_back();
        if (!corners.empty() && CountRealCorners(corners) == 0)
            corners.back()->m_onStartWall = false;
        if (!corners.empty())
            m_proposedCorner = corners.back()->m_position;
    }
    m_UpdateCornerGeometry(editor, mapping, t);
    if (CountRealCorners(corners) > 0) {
        int32_t index = -1;
        // The corner that is now last gets its snap worked out again, because the wall that
        // followed it is gone. Its typed length and snapped direction are forgotten first, so that
        // it can be drawn anew.
        for (size_t i = corners.size(); i > 0; --i)
            if (!corners[i - 1]->m_isAutomatic) {
                index = static_cast<int32_t>(i - 1);
                break;
            }
        if (index >= 0) {
            CRCChosenCorner& corner = *corners[static_cast<size_t>(index)];
            corner.m_snappedWallDirection = CMPoint();
            corner.m_userLength = 0;
            corner.m_lengthTyped = false;
            // Marked as dragged just for the search, so that it is snapped as an open corner; left
            // set, it would count as one still being moved.
            corner.m_isDragged = true;
            const int32_t previous = index == 0 ? static_cast<int32_t>(corners.size()) - 1 : index - 1;
            const CornerSnap snap = SnapNextCorner(*this, mapping, corner.m_position, previous, t);
            corner.m_isDragged = false;
            if (snap.kind != 0)
                if (const auto available = std::dynamic_pointer_cast<CRCAvailableCorner>(snap.m_GetTarget())) {
                    const auto wall = available->m_wall.lock();
                    // The direction of the candidate's wall is taken over only for kind 6 or when
                    // that wall starts less than t from the corner. A wall that merely passes
                    // further off does not steer the next one.
                    if (wall && wall->m_GetRoom() && (snap.kind == 6 || Distance(wall->m_start, corner.m_position) < t))
                        corner.m_snappedWallDirection = wall->m_vector;
                }
            corner.m_snapKind = snap.kind;
        }
        m_roomSideFlag = m_ComputeRoomSide(t);
    } else {
        m_roomSideFlag = true;
    }
    // Old automatic entries are removed before a new one is added; otherwise they would pile up
    // with each undo.
    while (!corners.empty() && corners.back()->m_isAutomatic)
        corners.pop_back();
    m_AddAutomaticCorner(mapping, t);
    UpdateChosenWallVectors(corners);
    m_AfterCornersChanged(editor, mapping, t);
    if (m_HasStartWall())
        m_CreateStartCorners(false, t);
    m_ComputeAvailableCorners(editor, m_proposedCorner, t);
    const int32_t last = LastRealCornerIndex(corners);
    if (last < 0)
        return {CMPoint(), false};
    m_draggerPosition = corners[static_cast<size_t>(last)]->m_position;
    m_Update(editor, mapping, false, t);
    return {m_draggerPosition, true};
}

// ---- copying a room from the reference floor -------------------------------------------

void FinishRoomsCopiedToFloor(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor, const CFloor& reference,
                              const CQVRMapping& mapping)
{
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    // All walls get their corners before any room is calculated, so a room does not meet
    // neighbours whose corners are still old. Without a calculator both steps are skipped and the
    // rest still runs.
    if (const auto calculator = editor.m_CreateRoomCalculator()) {
        for (const auto& room : floor.m_rooms)
            for (const auto& wall : room->m_walls)
                wall->m_CalcCorners(thicknesses);
        for (const auto& room : floor.m_rooms)
            calculator->m_CalculateRoom(*room, &plan, mapping);
    }
    for (const auto& room : floor.m_rooms) {
        room->m_UpdateSectionLinks(thicknesses);
        room->m_ReconnectWalls();
    }
    floor.m_changed = 1;
    for (const auto& room : floor.m_rooms)
        room->m_UpdateDimensionedWalls(mapping);
    // The floor gets its own copy of the reference mesh before the rebuild, so the rebuild works
    // on that copy and leaves the reference floor's mesh alone. Without a reference mesh, the
    // floor keeps the one it has and that is rebuilt.
    if (reference.m_mesh)
        floor.m_mesh = std::shared_ptr<Tarvex::mesh::Mesh>(Tarvex::mesh::CopyMesh(*reference.m_mesh).m_mesh.release());
    floor.m_RebuildMesh();
}

bool CopyRoomFromReferenceFloor(CQVRBaseApp_Edit& editor, CQVRData& plan, const std::shared_ptr<CFloor>& floor,
                                const CQVRMapping& mapping, const CMPoint& point)
{
    if (!floor)
        return false;
    // A point inside a room of this floor is refused, so a second tap on the same spot does not
    // stack another copy there.
    for (const auto& room : floor->m_rooms)
        if (room->m_IsPointInside(point))
            return false;
    const auto reference = plan.m_GetReferenceFloor(floor.get());
    if (!reference)
        return false;
    std::shared_ptr<CRoom> source;
    for (const auto& room : reference->m_rooms)
        if (room->m_IsPointInside(point)) {
            source = room;
            break;
        }
    if (!source)
        return false;
    // Only the source room is copied, but the finishing step goes over all rooms of the floor, as
    // the new walls can affect the links of those already there. The result is true once a source
    // room was found, even if no copy came back; only the plan refresh depends on the copy.
    const auto copy = RoomEditor::m_CopyRoomToFloor(editor, *floor, *source);
    FinishRoomsCopiedToFloor(editor, plan, *floor, *reference, mapping);
    if (copy)
        editor.m_RefreshPlan();
    return true;
}

} // namespace Tarvex::editor::roomcreator
