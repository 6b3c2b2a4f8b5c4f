/*
 * Turns a length typed on the pad into a change of the wall that ends at the last real corner of
 * the room being drawn. The pad only borrows its creator, so the target queries and the entry
 * first ask m_IsTargetAlive before they read through the pointer. m_EnterValue then checks the
 * length and the corners, lets m_ApplyLength store the length and move the corner, and pans the
 * view if that corner left it. m_ApplyLength makes no check that the creator lives, so it relies
 * on its caller for that.
 */
#include "editor/rooms/RCChosenNumberPad.h"

#include "core/IntegerGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ViewMapping.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomTools.h"
#include "model/CQVRData.h"
#include "ui/CQVRIfcUI.h"

namespace Tarvex::editor::ui {

namespace {

// A typed length can carry the wall's far end past the window's edge: when
// the point lies outside the plan area (down to the bottom toolbar) less the
// view's keep-in-view margins, the view is panned just far enough to bring
// it back inside.
void KeepPointInView(CQVRBaseApp_Edit& app, const CMPoint& point)
{
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return;
    CQVRMapping& mapping = plan->m_mapping;
    CMRect area = app.m_GetPlanArea();
    const CMRect toolbar = app.m_GetBottomToolbarRect();
    if (!toolbar.m_IsEmpty())
        area.m_bottom = toolbar.m_top;
    const CMPoint pixel = mapping.m_PlanToScreen(point);
    // The point goes in as a rectangle without extent, its opposite edges equal, so the shift
    // depends on the position alone.
    const CMPoint shift = ShiftToKeepInView(CMRect(pixel.m_x, pixel.m_y, pixel.m_x, pixel.m_y), area);
    // No pan when the area is too small to hold the margins on both sides.
    if (area.m_Height() <= 2 * s_keepInViewMarginY || area.m_Width() <= 2 * s_keepInViewMarginX
        || (shift.m_x == 0 && shift.m_y == 0))
        return;
    const CMPoint origin = mapping.m_deviceOrigin;
    // The sums are made in 64 bits because a signed 32-bit overflow would be undefined behaviour;
    // the cast narrows them afterwards.
    app.m_PanTo(mapping, CMPoint(static_cast<int32_t>(int64_t(origin.m_x) + shift.m_x),
                                 static_cast<int32_t>(int64_t(origin.m_y) + shift.m_y)));
}

} // namespace

using roomcreator::ChosenCorners;
using roomcreator::CountRealCorners;
using roomcreator::CRCChosenCorner;
using roomcreator::LastRealCornerIndex;

RCChosenNumberPad::RCChosenNumberPad(CQVRBaseApp_Edit& app, roomcreator::RoomCreator* creator)
    : m_app(app), m_creator(creator)
{
}

bool RCChosenNumberPad::m_IsTargetAlive()
{
    // Only the address is compared and m_creator is not dereferenced, so the question can be asked
    // after the creator is destroyed. Room tool services of another type make the cast null, which
    // counts as not alive.
    const auto* tools = dynamic_cast<const RoomTools*>(&m_app.m_GetRoomToolServices());
    return m_creator != nullptr && tools != nullptr && tools->m_GetRoomCreator().get() == m_creator;
}

std::pair<int32_t, int32_t> RCChosenNumberPad::m_GetTargetDirection()
{
    if (!m_IsTargetAlive())
        return {0, 0};
    // The corner is the one where the edited wall starts, not the last real one. It is null while
    // m_numberPadWanted is false, and the direction is then zero.
    const auto corner = m_creator->m_GetNumberPadCorner(m_creator->m_numberPadWanted);
    if (!corner)
        return {0, 0};
    return {corner->m_innerLine.m_direction.m_x, corner->m_innerLine.m_direction.m_y};
}

CMRect RCChosenNumberPad::m_GetTargetRect(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/)
{
    if (!m_IsTargetAlive())
        return CMRect();
    const auto corner = m_creator->m_GetNumberPadCorner(m_creator->m_numberPadWanted);
    return corner ? corner->m_labelRect : CMRect();
}

bool RCChosenNumberPad::m_CanEnter(CQVRBaseApp_Edit& app)
{
    // The liveness test must stay first: the short circuit keeps m_dragMode from being read
    // through a dead pointer.
    return m_IsTargetAlive() && m_creator->m_dragMode == -1 && !app.m_IsDialogOpen();
}

std::shared_ptr<CAction> RCChosenNumberPad::m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping,
                                                         bool /*flag*/, int32_t internalThickness)
{
    if (!m_IsTargetAlive())
        return {};
    const int32_t length = m_GetTypedValue(app);
    // As the item pads: no wall is pulled back to nothing.
    if (length <= 0)
        return {};
    roomcreator::RoomCreator& creator = *m_creator;
    const ChosenCorners& corners = creator.m_chosenCorners;
    const int32_t n = CountRealCorners(corners);
    bool firstOnStartWall = false;
    for (const auto& corner : corners)
        if (!corner->m_isAutomatic) {
            firstOnStartWall = corner->m_onStartWall;
            break;
        }
    // One real corner is enough when it lies on the start wall and the list has a second entry to
    // serve as the wall's other end.
    if (n >= 2 || (n == 1 && corners.size() >= 2 && firstOnStartWall)) {
        m_entering = true;
        m_ApplyLength(app, length, mapping, internalThickness);
        m_entering = false;
        creator.m_numberPadWanted = true;
        // The index is looked up after the change, since the updates in m_ApplyLength work on this
        // same list and could leave an earlier index stale.
        const int32_t last = LastRealCornerIndex(corners);
        if (last >= 0)
            KeepPointInView(app, corners[static_cast<size_t>(last)]->m_position);
    }
    return {};
}

void RCChosenNumberPad::m_ApplyLength(CQVRBaseApp_Edit& app, int32_t length, const CQVRMapping& mapping, int32_t t)
{
    roomcreator::RoomCreator& creator = *m_creator;
    ChosenCorners& corners = creator.m_chosenCorners;
    const int32_t last = LastRealCornerIndex(corners);
    if (last < 0 || corners.size() < 2)
        return;
    CRCChosenCorner& r = *corners[static_cast<size_t>(last)];
    // The wall starts at the entry before the last real corner, wrapping round at the front. With
    // the last real corner at index 1 this is entry 0; with it at index 0 in a list of two it is
    // entry 1.
    CRCChosenCorner& s = *corners[last == 0 ? corners.size() - 1 : static_cast<size_t>(last - 1)];
    // The length is stored on the entry where the wall starts, even when the snap kind below keeps
    // the corner in place.
    s.m_userLength = length;
    s.m_lengthTyped = true;
    if (r.m_snapKind == 0 || r.m_snapKind == 7) {
        // The corner moves along the wall until its inner face is that long.
        CMPoint v = WithOverflowSubstitute(r.m_position - s.m_position);
        // The difference is measured between the inner points, while the direction comes from the
        // corner positions. With an inner length of 2950 and 3000 typed, v becomes 50 long and
        // both points of the corner shift by it, which keeps their offset to each other.
        const auto d = static_cast<int32_t>(roomcreator::math::Distance(s.m_innerPoint, r.m_innerPoint));
        SetVectorLength(v, length - d);
        r.m_position += v;
        r.m_innerPoint += v;
        creator.m_UpdateCornerGeometry(app, mapping, t);
        creator.m_AfterCornersChanged(app, mapping, t);
    }
    creator.m_drawingStarted = true;
    CQVRData* plan = app.m_GetData();
    // The update runs whether or not the corner moved, and is forced when there is no plan or the
    // plan has no floors.
    creator.m_Update(app, mapping, plan == nullptr || plan->m_floors.empty(), t);
}

} // namespace Tarvex::editor::ui

namespace Tarvex::editor::roomcreator {

bool RoomCreator::m_NumberPadHoldsText(CQVRBaseApp_Edit& editor) const
{
    ui::CQVRIfcUI* ifc = ui::GetEditorUi(editor);
    const auto* pad = ifc ? dynamic_cast<const ui::RCChosenNumberPad*>(ifc->m_GetNumberPadModel()) : nullptr;
    // The pad must belong to this creator; text typed while another model is open does not count.
    return pad && pad->m_creator == this && !ui::NumberPad::m_GetTypedText(editor).empty();
}

} // namespace Tarvex::editor::roomcreator
