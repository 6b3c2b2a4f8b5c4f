// The creator's preparation before each paint: where the candidate squares,
// the dragger and the grabbers lie on screen, whether the wall being drawn
// may end where it is, the one-shot animations of the handles, and the
// pointer's cursor.

#include <algorithm>
#include <memory>

#include "drawing/CQVRMapping.h"
#include "editor/AppAnimations.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/RoomPreparation.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorDraw.h"
#include "editor/rooms/RoomCreatorSearch.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/DrawData.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

CMRect PrepareSquareAround(const CMPoint& centre, int32_t half)
{
    return CMRect(centre.m_x - half, centre.m_y - half, centre.m_x + half, centre.m_y + half);
}

// A new animation over the editor's client rectangle, registered with the
// editor's animations.
std::shared_ptr<Animation> PrepareStartAnimation(CQVRBaseApp_Edit& editor)
{
    const CMRect client = editor.m_GetClientRect();
    auto animation = std::make_shared<Animation>(editor.m_GetTickCount(), client.m_left, client.m_top, client.m_right,
                                                 client.m_bottom);
    editor.m_animations.m_AddAnimation(editor, animation);
    return animation;
}

} // namespace

int32_t PixelsAsPlan(const CQVRMapping& mapping, int64_t pixels) { return mapping.m_PixelsToPlan(pixels); }

// Stays in doubles, so fractions of a pixel are kept: with m_scale at 5000 a length of 2010 gives
// 100.5 pixels.
double PlanAsPixels(const CQVRMapping& mapping, double length)
{
    return length * static_cast<double>(mapping.m_scale) / 100000.0;
}

void RoomCreator::m_PlaceAvailableCorners(const CQVRMapping& mapping, int32_t t)
{
    // Widened to 64 bits before the multiplication, since thickness times scale can pass the int32
    // range. The square reaches a wall's thickness to each side of the corner, but no less than 6
    // pixels, or 20 with large handles: at a scale of 5000 a thickness of 1000 gives 50, while one
    // of 100 gives 5 and is raised to 6.
    const int64_t thicknessPixels = int64_t(t) * mapping.m_scale / 100000;
    const int32_t half = static_cast<int32_t>(std::max<int64_t>(thicknessPixels, m_largeHandles ? 20 : 6));
    for (const auto& corner : m_availableCorners)
        if (corner)
            corner->m_viewRect = PrepareSquareAround(mapping.m_PlanToScreen(corner->m_position), half);
}

void RoomCreator::m_PrepareForDrawing(CQVRBaseApp_Edit& editor, Tarvex::DrawDataForFloor* floorData,
                                      const CQVRMapping& mapping, bool interactive)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr)
        return;
    const int32_t t = plan->m_GetThicknesses().internal;
    ChosenCorners& corners = m_chosenCorners;
    const int32_t n = CountRealCorners(corners);
    m_numberPadTyping = m_NumberPadHoldsText(editor);

    m_PlaceAvailableCorners(mapping, t);
    const bool near = n > 0 && m_dragMode != -1 && m_IsNearLastCorner(mapping, m_draggerPosition, t);

    // Item positions and draw data of the floors drawn under the creator,
    // made again only when the view, the plan or the floor data changed
    // since they were last made.
    const auto floor = plan->m_GetCurrentFloor();
    if (floor) {
        const PreparedFloorNote::View view{floor, plan->m_GetReferenceFloor(floor.get()), mapping,
                                           plan->m_GetThicknesses(), editor.m_IsEnergyViewOn()};
        if (!m_preparedFloor)
            m_preparedFloor = std::make_shared<PreparedFloorNote>();
        // Asked once, before m_Note below takes down the new view, so the item positions, the draw
        // data and the stairs all follow the same answer.
        const bool viewHeld = m_preparedFloor->m_HoldsView(*plan, view);
        if (!viewHeld) {
            if (view.reference)
                RepositionItemsInOtherRooms(*view.reference, nullptr);
            RepositionItemsInOtherRooms(*floor, nullptr);
        }
        // The draw data has a test of its own, because the records in the floorData passed in may
        // need making while the view still holds. It is made after the items have been
        // repositioned.
        if (floorData != nullptr && (!viewHeld || !m_preparedFloor->m_HoldsRecordsOf(*floorData)))
            editor.m_PrepareRoomsDrawData(*floorData, *floor, nullptr);
        if (!viewHeld)
            editor.m_RefreshStairsReachingFloor(*floor);
        m_preparedFloor->m_Note(*plan, view, floorData);
    }

    // May the wall being drawn end where it is?
    const int32_t dragged = DraggedCornerIndex(corners);
    const int32_t last = LastRealCornerIndex(corners);
    // A dragged corner is checked in preference to the last one. Either way the wall runs from the
    // entry before it in the ring. A lone corner has no wall yet, so it counts as valid.
    if (dragged >= 0) {
        const size_t index = static_cast<size_t>(dragged);
        m_wallsValid
            = m_IsWallEndClear(*corners[index], *corners[PreviousInRing(index, corners.size())], m_roomSideFlag, t);
    } else if (n >= 2) {
        const size_t index = static_cast<size_t>(last);
        m_wallsValid
            = m_IsWallEndClear(*corners[index], *corners[PreviousInRing(index, corners.size())], m_roomSideFlag, t);
    } else {
        m_wallsValid = true;
    }

    const bool firstOnStartWall
        = corners.size() >= 2 && (corners[0]->m_isAutomatic ? corners[1] : corners[0])->m_onStartWall;
    const bool draggerShown = interactive && m_dragMode == -1 && (n >= 2 || (n == 1 && firstOnStartWall));

    if (n > 0 && !near && m_dragMode == -1 && m_drawingStarted) {
        const int32_t first = FirstRealCornerIndex(corners);
        const bool closed = n > 2
            && corners[static_cast<size_t>(first)]->m_position == corners[static_cast<size_t>(last)]->m_position;
        // With one corner the grabbers are still placed while a length is typed; from two corners
        // on, typing leaves them where they were. So does an outline whose last corner lies on its
        // first.
        if (!(n > 1 && m_numberPadTyping) && !closed)
            m_PlaceGrabbers(editor, mapping, t);
    }

    if (draggerShown) {
        m_PlaceDragger(mapping);
        m_StartDraggerBounce(editor);
    }

    if (!editor.m_HasModeFlag())
        m_UpdateCursor(editor, interactive);
}

void RoomCreator::m_StartDraggerBounce(CQVRBaseApp_Edit& editor)
{
    // The done flag lets the bounce start once, although this is called on each preparation that
    // shows the dragger.
    if (!m_showDraggerHint || m_draggerBounceDone)
        return;
    m_draggerScale = 1.0;
    m_draggerAnimation = PrepareStartAnimation(editor);
    m_draggerBounceDone = true;
}

void RoomCreator::m_PlaceGrabbers(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t)
{
    ChosenCorners& corners = m_chosenCorners;
    const int32_t lastIndex = LastRealCornerIndex(corners);
    if (lastIndex < 0)
        return;
    const size_t li = static_cast<size_t>(lastIndex);
    const CRCChosenCorner& l = *corners[li];
    const CRCChosenCorner& p = *corners[PreviousInRing(li, corners.size())];
    const size_t ni = li + 1 == corners.size() ? 0 : li + 1;
    const CRCChosenCorner& next = *corners[ni];

    // Starts the pulse once, when the entry after the last real corner is the automatic one that
    // ends the list. The scale is set before s is worked out below, so the pulse begins at the
    // full 33 pixels.
    if (next.m_isAutomatic && ni + 1 == corners.size() && m_firstMove && !m_grabberPulseDone) {
        m_grabberScale = 1.0;
        m_grabberAnimation = PrepareStartAnimation(editor);
        m_grabberPulseDone = true;
    }

    const int32_t s = static_cast<int32_t>(m_grabberScale * 33);
    // The plan length that covers 55 pixels, the inverse of PlanAsPixels: at a scale of 5000 it is
    // 1100, and 1100 * 5000 / 100000 is 55. A scale of zero gives 0 instead of a division by zero.
    const int32_t g = mapping.m_scale == 0 ? 0 : static_cast<int32_t>(5500000 / mapping.m_scale);

    const CMPoint main = l.m_CalcSlidePoint(g, p, next);
    m_mainGrabber->m_rect = PrepareSquareAround(mapping.m_PlanToScreen(main), 20);

    const CQVRData* plan = editor.m_GetData();
    // From here on only the reverse grabber is concerned. The early returns leave its rectangle as
    // it was, with the main grabber already placed.
    if (!m_AllowsReverseGrabber(l, plan ? plan->m_floors.size() : 0))
        return;
    const int32_t n = CountRealCorners(corners);
    const bool special = n == 1 && m_HasStartWall() && m_WhichEndOfStartWall(t) == -1;
    if (IsDiagonal(p.m_innerLine.m_direction) && !special)
        return;
    CMPoint point;
    if (special) {
        // The offset passed here is the main grabber's offset from the corner turned round, so it
        // points the opposite way.
        point = MidpointToLineProjection(p.m_innerLine.m_GetEnd(), p.m_outerLine.m_GetEnd(), l.m_position - main);
    } else if (n == 1 && !m_HasStartWall()) {
        point = MidpointToLineProjection(p.m_innerLine.m_GetEnd(), p.m_outerLine.m_GetEnd(),
                                         Scaled(Perpendicular(m_reverseStartLine.m_direction), g));
    } else if (next.m_position != l.m_position) {
        point = MidpointToLineProjection(l.m_dragLine.m_origin, l.m_dragLine.m_GetEnd(),
                                         Scaled(l.m_position - next.m_position, g));
    } else {
        return;
    }
    const CMPoint device = mapping.m_PlanToScreen(point);
    // The whole size is added to left and top below, so an odd size is not cut by the halving: 33
    // gives 16 pixels to the left of the centre and 17 to the right.
    const int32_t left = device.m_x - s / 2;
    const int32_t top = device.m_y - s / 2;
    m_reverseGrabber->m_rect = CMRect(left, top, left + s, top + s);
}

void RoomCreator::m_UpdateCursor(CQVRBaseApp_Edit& editor, bool interactive)
{
    // Kind 0 is set again on each call unless the pointer lies over a room of the reference floor
    // and over none of the current floor, with m_copyRoomBelow set and no real corner chosen yet.
    int32_t kind = 0;
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (interactive && plan && floor && m_copyRoomBelow && CountRealCorners(m_chosenCorners) == 0)
        if (const auto reference = plan->m_GetReferenceFloor(floor.get())) {
            const auto holds = [this](const CFloor& each) {
                return std::any_of(each.m_rooms.begin(), each.m_rooms.end(),
                                   [this](const std::shared_ptr<CRoom>& room) {
                                       return room && room->m_IsPointInside(m_draggerPosition);
                                   });
            };
            if (!holds(*floor) && holds(*reference))
                kind = 3;
        }
    editor.m_SetCursorKind(kind);
}

void RoomCreator::m_ReleaseAnimations()
{
    // Drops the creator's own pointers. The done flags keep their values, so the bounce and the
    // pulse do not start again because of this.
    m_draggerAnimation.reset();
    m_grabberAnimation.reset();
    m_tickAnimation.reset();
}

} // namespace Tarvex::editor::roomcreator
