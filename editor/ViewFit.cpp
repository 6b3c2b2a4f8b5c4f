// Keeping the view in step with the plan and the window: fitting the current
// floor or room, a new window size, making a room current, throwing away
// cached drawings after an edit, and resetting toolbars, menus and trackers.

#include <cmath>
#include <cstdlib>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ViewMapping.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/MeasureLinePair.h"
#include "model/Measures.h"
#include "model/items/CRoomItem.h"

namespace {

// How far a zoom factor may be from 1 and still count as not zoomed; a smaller rounding difference
// starts no zoom reset.
constexpr double kZoomTolerance = 1.1920928955078125e-7;
// Upper limit of the scale a fit asks for. Without it a tiny room would be blown up to fill the
// window: 400 units across 1000 free pixels would give 2.5 instead of 0.125.
constexpr double kMaxFitScale = 0.125;

// Sizes of the 15 UI text roles for views at least 420 pixels high, and for
// smaller ones.
constexpr int32_t kLargeFontSizes[15] = {14, 18, 26, 14, 18, 13, 30, 30, 30, 32, 24, 8, 8, 14, 15};
// Both tables must keep 15 entries, the number m_GetFontSize copies. Entry 0 also serves roles out
// of range, and entry 6 sets the top edge of the plan area.
constexpr int32_t kSmallFontSizes[15] = {11, 13, 22, 11, 12, 11, 22, 22, 22, 40, 12, 3, 8, 11, 8};

// The sums are made in 64 bits, so two large coordinates cannot overflow. Halving drops the
// fraction: edges 0 and 25 give 12.
CMPoint CentreOf(const CMRect& rect)
{
    return CMPoint(static_cast<int32_t>((int64_t(rect.m_left) + rect.m_right) / 2),
                   static_cast<int32_t>((int64_t(rect.m_top) + rect.m_bottom) / 2));
}

int32_t AbsDifference(int32_t a, int32_t b) { return static_cast<int32_t>(std::llabs(int64_t(a) - b)); }

// Whether a measure pair was never laid across its room: the two ends of
// one of its lines (or of both) coincide, and the user set none of its ends.
bool IsUnplacedMeasurePair(const MeasureLinePair& pair)
{
    // One collapsed line is enough, but both lines are checked to the end: a missing line or end,
    // or an end the user set, on either of them answers false even when the other line is
    // collapsed.
    bool unplaced = false;
    for (const CMeasureLine* line : {pair.m_width.get(), pair.m_length.get()}) {
        if (!line || !line->m_from || !line->m_to)
            return false;
        if (line->m_from->m_isModified != 0 || line->m_to->m_isModified != 0)
            return false;
        unplaced = unplaced || line->m_from->m_measurePoint == line->m_to->m_measurePoint;
    }
    return unplaced;
}

// The main measures of the named areas whose measures were never laid across
// their room (a plan made by a program that does not lay them) are laid as
// an edit of the room's walls lays them, so that the titles give their
// rooms' sizes from the first frame. Measures laid before stay as they are,
// so a plan the editor wrote is shown as it was written.
void LayMeasuresNeverLaid(CQVRData& plan)
{
    for (const auto& floor : plan.m_floors)
        for (const auto& room : floor->m_rooms) {
            // Rooms without walls are passed over, so m_PlaceMeasures is called here just for
            // rooms that have some.
            if (!room || room->m_walls.empty())
                continue;
            for (const auto& area : room->m_namedAreas)
                if (area && area->m_mainMeasures && IsUnplacedMeasurePair(area->m_mainMeasures->m_lines))
                    room->m_PlaceMeasures(*area, plan.m_mapping, 1);
        }
}

} // namespace

bool CQVRBaseApp_Edit::m_IsPlanOpen() const { return m_data && m_data->m_documentOpen != 0; }

int32_t CQVRBaseApp_Edit::m_GetFontSize(int32_t role)
{
    // The table is chosen once and kept, so a new window height has no effect until m_OnSetExtent
    // empties m_fontSizes. A height of 420 takes the large sizes, 419 the small ones.
    if (m_fontSizes.empty()) {
        const CMRect client = m_GetClientRect();
        const int32_t* sizes = client.m_Height() >= 420 ? kLargeFontSizes : kSmallFontSizes;
        m_fontSizes.assign(sizes, sizes + 15);
    }
    if (role < 0 || role >= static_cast<int32_t>(m_fontSizes.size()))
        return m_fontSizes[0];
    return m_fontSizes[static_cast<size_t>(role)];
}

CMRect CQVRBaseApp_Edit::m_GetPlanArea()
{
    const CMRect client = m_GetClientRect();
    // The strip left free at the top follows the size of role 6: 30 + 3 = 33 pixels with the large
    // sizes, 22 + 3 = 25 with the small ones.
    return CMRect(0, m_GetFontSize(6) + 3, client.m_right, client.m_bottom);
}

bool CQVRBaseApp_Edit::m_IsSmallScreen()
{
    const int64_t height = m_GetClientRect().m_Height();
    // The limit depends on the device kind: a height of 720 is small for kinds 1 and 6 but not for
    // 0, 2, 3 and 4. Kind 5 is small at any height, an unknown kind at none.
    switch (m_deviceKind) {
    case 1:
    case 6:
        return height < 770;
    case 5:
        return true;
    case 0:
    case 2:
    case 3:
    case 4:
        return height < 700;
    default:
        return false;
    }
}

int32_t CQVRBaseApp_Edit::m_GrowExtent(CMRect& extent) { return Tarvex::editor::GrowExtent(extent); }

void CQVRBaseApp_Edit::m_FitScale(CQVRMapping& mapping, CRoom* room, int32_t width, int32_t height, bool recomputeScale,
                                  bool force, const CMRect& area, const CMRect& secondArea)
{
    // Margins of 75 pixels across and 105 down are kept free. For an area of 1075 by 805 and a
    // plan of 10000 by 5000 units, sx is 1000 / 10000 = 0.1 and sy is 700 / 5000 = 0.14; the
    // smaller, 0.1, lets both directions fit.
    if (recomputeScale) {
        const int64_t freeWidth = area.m_Width() - 75;
        const int64_t freeHeight = area.m_Height() - 105;
        // A height or width of zero takes 1.0 instead of dividing by it, and the cap then decides.
        // The absolute value keeps the scale from going negative in a window smaller than the
        // margins.
        const double sy = height > 0 ? std::fabs(static_cast<double>(freeHeight)) / height : 1.0;
        const double sx = width > 0 ? std::fabs(static_cast<double>(freeWidth)) / width : 1.0;
        mapping.m_SetScales(std::min(std::min(sx, sy), kMaxFitScale), mapping.m_zoomFactor);
        if (int64_t(width) * mapping.m_scale / 100000 > freeWidth && width > 0)
            mapping.m_SetScales(std::min(std::fabs(static_cast<double>(freeWidth)) / width, kMaxFitScale),
                               mapping.m_zoomFactor);
    }
    // A whole-floor fit passes no room and ends with the scale; a room fit also has the mapping
    // adjusted to the room.
    if (room)
        Tarvex::editor::KeepRoomInView(mapping, *room, force, area, secondArea);
}

CMRect CQVRBaseApp_Edit::m_PrepareRoomFit(CQVRMapping& mapping, const CMRect& roomRect, bool resetZoom,
                                          const CMRect& area, const CMRect& secondArea)
{
    // Goes back to the stored fit scale at zoom 1, and leaves the mapping's scales alone when the
    // zoom is already 1.
    if (resetZoom && std::fabs(mapping.m_zoomFactor - 1.0) > kZoomTolerance) {
        mapping.m_SetScales(mapping.m_fitScale, 1.0);
    }
    // Pairs with m_deviceOrigin, which ZoomToFitInArea sets to the middle of the area, so that the
    // room's centre lands there.
    mapping.m_planCentre = CentreOf(roomRect);
    const int32_t size
        = std::max(AbsDifference(roomRect.m_bottom, roomRect.m_top), AbsDifference(roomRect.m_right, roomRect.m_left));
    // Rooms of 3000 units or more use the whole area. The return also keeps the divisor below from
    // dividing by zero or turning negative.
    if (size >= 3000)
        return area;
    // The smaller the room, the wider the border left around it. The divisor is 8 up to size 1000,
    // where 16000 / 2000 gives 8 as well, so there is no jump; it is 16 at 2000 and 160 at 2900.
    const int32_t divisor = size < 1000 ? 8 : 16000 / (3000 - size);
    if (divisor <= 1)
        return area;
    // Taken off all four sides alike, though measured from the height. With a height of 800, a
    // room of size 500 loses 100 pixels a side, one of 2000 loses 50 and one of 2900 loses 5.
    const int32_t shrink = static_cast<int32_t>(secondArea.m_Height() / divisor);
    return CMRect(area.m_left + shrink, area.m_top + shrink, area.m_right - shrink, area.m_bottom - shrink);
}

namespace {

// The fit itself, on the plan area given.
void ZoomToFitInArea(CQVRBaseApp_Edit& app, const CMRect& area, bool resetZoom, bool recomputeScale, bool noExtent)
{
    CQVRData* plan = app.m_GetData();
    if (!plan)
        return;
    CQVRMapping& mapping = plan->m_mapping;
    const std::shared_ptr<CRoom> room = plan->m_GetCurrentRoom();
    // The other branch uses the room without a test, so m_FitsWholeFloor has to answer true when
    // its second argument says there is no room.
    if (app.m_FitsWholeFloor(false, room != nullptr)) {
        const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor();
        // Stays a default rectangle when the caller asked for no extent or there is no current
        // floor; CalcExtent is handed it either way.
        CMRect extent;
        if (!noExtent && floor)
            extent = app.m_GetFloorExtent(*floor, mapping);
        const std::shared_ptr<CFloor> mainFloor = plan->m_GetMainFloor();
        const size_t mainRooms = mainFloor ? mainFloor->m_rooms.size() : 0;
        // The two flags passed on single out a plan of one floor with exactly one room, or with
        // none. A missing main floor counts as having no rooms.
        const bool oneFloor = plan->m_floors.size() == 1;
        const CMRect fitted = Tarvex::editor::CalcExtent(mapping, extent, *plan, floor.get(),
                                                         oneFloor && mainRooms == 1, oneFloor && mainRooms == 0);
        mapping.m_deviceOrigin = CentreOf(area);
        app.m_FitScale(mapping, nullptr, AbsDifference(fitted.m_right, fitted.m_left),
                       AbsDifference(fitted.m_bottom, fitted.m_top), recomputeScale, resetZoom, area, area);
    } else if (resetZoom || mapping.m_zoomFactor <= 1.0) {
        // Bounds are worked out here only when they are still empty; otherwise the stored ones are
        // used.
        if (room->m_bounds.m_IsEmpty())
            room->m_CalcBounds();
        const CMRect bounds = room->m_bounds;
        const CMRect roomArea = app.m_PrepareRoomFit(mapping, bounds, resetZoom, area, area);
        // The origin comes from the full area, while the narrowed roomArea only affects the scale
        // and the check that keeps the room in view.
        mapping.m_deviceOrigin = CentreOf(area);
        app.m_FitScale(mapping, room.get(), AbsDifference(bounds.m_right, bounds.m_left),
                       AbsDifference(bounds.m_bottom, bounds.m_top), recomputeScale, resetZoom, roomArea, area);
    }
    // Also reached when a room the user zoomed into was left as it was: the request counts as
    // done. The options go back to their defaults so that a later fit does not inherit them.
    plan->m_fitPending = false;
    plan->m_fitOptions = Tarvex::ZoomFitOptions();
}

} // namespace

void CQVRBaseApp_Edit::m_ZoomToFit(int32_t /*unused*/, bool resetZoom, bool recomputeScale, bool noExtent)
{
    ZoomToFitInArea(*this, m_GetPlanArea(), resetZoom, recomputeScale, noExtent);
}

void CQVRBaseApp_Edit::m_ZoomToFitAboveToolbar(int32_t /*unused*/, bool resetZoom, bool recomputeScale, bool noExtent)
{
    CMRect area = m_GetPlanArea();
    // An empty rectangle means no bottom toolbar takes up space, and the full plan area is used.
    const CMRect toolbar = m_GetBottomToolbarRect();
    if (!toolbar.m_IsEmpty())
        area.m_bottom = toolbar.m_top;
    ZoomToFitInArea(*this, area, resetZoom, recomputeScale, noExtent);
}

void CQVRBaseApp_Edit::m_OnSetExtent()
{
    // Must come first: the fit below takes its top edge from m_GetFontSize, which would otherwise
    // answer with sizes chosen for the old height.
    m_fontSizes.clear();
    m_UpdateToolbarAndHint();
    m_SetViewRect(m_GetClientRect());
    if (m_IsPlanOpen()) {
        // The view is fitted again at each new size until a room is current. From then on a resize
        // keeps the user's position and zoom.
        if (!m_state->m_viewPositioned) {
            m_ZoomToFit(0, false, true, false);
            if (m_data->m_GetCurrentRoom())
                m_state->m_viewPositioned = true;
        }
        m_RefreshPlan();
        Tarvex::editor::CloseMenu(m_itemMenu, *this);
        m_CloseDialogsOnResize();
    }
    m_ClearContentsSectionFlags();
    Tarvex::editor::InvalidateWholeView(*this);
}

void CQVRBaseApp_Edit::m_PrepareOpenDocument() { m_PrepareOpenedPlan(*m_data); }

void CQVRBaseApp_Edit::m_PrepareOpenedPlan(CQVRData& plan)
{
    // Set before m_SetCurrentRoom, which skips the fit and the room's setup for a plan not yet
    // prepared.
    plan.m_preparedForDrawing = true;
    LayMeasuresNeverLaid(plan);
    std::shared_ptr<CRoom> room;
    const std::shared_ptr<CFloor> floor = plan.m_GetCurrentFloor();
    if (floor)
        room = floor->m_currentRoom.lock();
    m_SetCurrentRoom(plan, room, false);
    // With a current room, m_SetCurrentRoom has already carried out a pending fit and cleared the
    // mark. This covers a plan without one, where the request is still waiting.
    if (plan.m_fitPending)
        m_ZoomToFit(0, plan.m_fitOptions.m_resetZoom, plan.m_fitOptions.m_recomputeScale, plan.m_fitOptions.m_noExtent);
    m_RefreshPlan();
    // Every read of the plan (an opened file, an undo, the reload after a
    // turn or a flip) recalculated its floors and made their meshes anew:
    // the automatic rooms offered are those of the current floor as it now
    // stands, not of the floor that was read over; the room a menu offered
    // beside a wall or door went with that menu.
    if (floor && floor->m_mesh)
        m_FindAutoRooms(*floor->m_mesh);
    else
        m_state->m_autoRooms.clear();
    m_state->m_menuAutoRoom.reset();
}

bool CQVRBaseApp_Edit::m_NeedsFirstPreparation(const CQVRData& plan) const
{
    return !plan.m_preparedForDrawing || !m_state->m_viewPositioned;
}

void CQVRBaseApp_Edit::m_SetCurrentRoom(CQVRData& plan, const std::shared_ptr<CRoom>& room, bool /*flag*/)
{
    // Compared before the plan takes the new room; afterwards the two would be equal and the zoom
    // would not be reset for a change of room.
    const bool changed = room != plan.m_GetCurrentRoom();
    plan.m_SetCurrentRoom(room);
    if (auto floor = plan.m_GetCurrentFloor())
        floor->m_CalcExtent(false);
    // The room becomes the selection as well; a null room therefore clears it.
    plan.m_selectedObject = room;
    // Only asks for a fit. It is carried out below if there is a room and the plan is prepared,
    // else the mark stays for m_PrepareOpenedPlan.
    if (m_NeedsFirstPreparation(plan)) {
        plan.m_fitPending = true;
        plan.m_fitOptions.m_resetZoom = changed;
        plan.m_fitOptions.m_recomputeScale = true;
    }
    if (room && plan.m_preparedForDrawing) {
        if (plan.m_fitPending)
            m_ZoomToFitAboveToolbar(0, plan.m_fitOptions.m_resetZoom, plan.m_fitOptions.m_recomputeScale,
                                    plan.m_fitOptions.m_noExtent);
        m_ClearClickList();
        if (auto current = plan.m_GetCurrentRoom())
            m_InitHypers(current);
        if (auto floor = plan.m_GetCurrentFloor())
            m_GetFloorExtent(*floor, plan.m_mapping);
        if (!m_KeepsToolbarsAfterRoomChange())
            m_UpdateToolbarAndHint();
    }
    m_RelayoutBottomRightLinks();
}

void CQVRBaseApp_Edit::m_RefreshPlan()
{
    if (!m_IsPlanOpen())
        return;
    // Done before the energy-view test, so cached room drawings are dropped in that view too,
    // while the click list, the room's setup and the floor extent are left alone.
    m_InvalidateNearbyFloors();
    if (m_IsEnergyViewOn())
        return;
    m_ClearClickList();
    if (auto room = m_data->m_GetCurrentRoom())
        m_InitHypers(room);
    if (auto floor = m_data->m_GetCurrentFloor()) {
        m_GetFloorExtent(*floor, m_data->m_mapping);
        if (floor->m_titleItem)
            floor->m_titleItem->m_ClearCachedDrawing();
    }
}

void CQVRBaseApp_Edit::m_RecalculateAndRefresh(CQVRData& plan)
{
    // Runs before m_RefreshPlan, so that the extent and drawings renewed there follow the plan's
    // new state.
    plan.m_RefreshView();
    m_RefreshPlan();
}

// Drops the drawings of the current floor and of its direct neighbours in the floor list. With
// three floors and the first one current, that is floors 0 and 1.
void CQVRBaseApp_Edit::m_InvalidateNearbyFloors()
{
    if (!m_data)
        return;
    const auto floor = m_data->m_GetCurrentFloor();
    if (!floor)
        return;
    const auto& floors = m_data->m_floors;
    size_t index = 0;
    while (index < floors.size() && floors[index] != floor)
        ++index;
    auto invalidate = [this](const CFloor& each) {
        for (const auto& room : each.m_rooms)
            room->m_InvalidateDrawings(m_data->m_mapping);
    };
    invalidate(*floor);
    // If the current floor is not in the list, index equals the size and no neighbour is touched.
    if (index < floors.size()) {
        if (index > 0)
            invalidate(*floors[index - 1]);
        if (index + 1 < floors.size())
            invalidate(*floors[index + 1]);
    }
}

CMRect CQVRBaseApp_Edit::m_RecalcFloorExtent(CFloor& floor, const CQVRMapping& mapping)
{
    // Emptied before the extent is calculated, so that the title's old place does not stretch the
    // new one.
    if (floor.m_titleItem)
        floor.m_titleItem->m_bounds = CMRect();
    floor.m_drawExtent = floor.m_CalcDrawExtent(mapping);
    if (!m_data)
        return floor.m_drawExtent;
    // With a plan open the result is the plan's extent, not the floor's; the floor's own is kept
    // in m_drawExtent and returned only without a plan.
    CMRect result = m_data->m_extent;
    // The compass is joined as a true union, so a fit covers it.
    if (floor.m_isMainFloor && m_data->m_compass) {
        result.m_Union(m_data->m_compass->m_bounds);
        // Stored back, so later readers of the plan's extent get the compass too. Joining the same
        // bounds again changes nothing.
        m_data->m_extent = result;
    }
    return result;
}

void CQVRBaseApp_Edit::m_UpdateToolbarAndHint()
{
    if (!m_IsPlanOpen())
        return;
    m_UpdateTopToolbar();
    // The sixth sub-layer holds the toolbars; its first flag has them
    // prepared again.
    m_layers->m_main.m_subLayers[5].prepare = true;
    if (m_IsNumberPadOpen())
        m_ReleaseAddRoomHint();
    else
        m_UpdateAddRoomHint();
}

void CQVRBaseApp_Edit::m_ResetInteraction()
{
    // The contents are looked after on the first reset only; the flag is set before the call, so a
    // reset made from within it would not repeat it.
    if (!m_state->m_firstPreparationDone) {
        m_state->m_firstPreparationDone = true;
        m_CreateContentsIfMissing();
    }
    m_ClearClickList();
    m_state->m_ClearHover();
    m_ClearItemMenuCache();
    m_ClearClickList();
}

void CQVRBaseApp_Edit::m_ResetToolbars(bool all)
{
    Tarvex::editor::InvalidateWholeView(*this);
    // Without all, a reset is no more than a repaint; window title, number pad and toolbars stay.
    if (!all)
        return;
    m_ResetWindowTitle();
    m_DeleteNumberPad();
    if (m_IsPlanOpen()) {
        m_UpdateToolbarAndHint();
        if (auto room = m_data->m_GetCurrentRoom())
            m_InitHypers(room);
        m_UpdateTopToolbar();
    }
}

void CQVRBaseApp_Edit::m_CloseNumberPad()
{
    // The pad goes first, because m_UpdateToolbarAndHint asks whether one is open and would
    // release the add-room hint instead of updating it.
    m_DeleteNumberPad();
    m_UpdateToolbarAndHint();
    if (m_data)
        if (auto room = m_data->m_GetCurrentRoom())
            m_InitHypers(room);
    m_CloseItemMenu();
}

void CQVRBaseApp_Edit::m_CloseItemMenu()
{
    // The remembered item and the open menu are closed separately, since either can exist without
    // the other. When neither does, no repaint is asked for.
    if (!m_state->m_menuItem.expired()) {
        m_state->m_menuItem.reset();
        Tarvex::editor::InvalidateWholeView(*this);
    }
    if (m_itemMenu) {
        Tarvex::editor::CloseMenu(m_itemMenu, *this);
        Tarvex::editor::InvalidateWholeView(*this);
    }
}

void CQVRBaseApp_Edit::m_Deselect(const std::shared_ptr<CRoom>& room)
{
    // Sets the room up again and does nothing for null. The plan's selected object and current
    // room are not changed here.
    if (room)
        m_InitHypers(room);
}
