// The room creator's keys and its number pad: the key table, the grabber and
// start-wall keys, the pad opened by a digit, the steps of "+" and "-", the
// proposed corner after a key, and the opening and refreshing of the pad.

#include "editor/rooms/RoomCreatorOnKey.h"

#include <cmath>
#include <memory>

#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/KeyboardState.h"
#include "editor/RoomToolServices.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RCChosenNumberPad.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorFinish.h"
#include "model/CQVRData.h"
#include "ui/CQVRIfcUI.h"
#include "ui/UINumberPadCpp.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// Used for both grabbers, so an arrow key is judged from the middle of what the user sees rather
// than from an edge of the rectangle.
CMPoint KeyRectCentre(const CMRect& rect)
{
    return CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
}

// Folds a to z into upper case by offset, so 'q' (113) becomes 113 - 97 + 65 = 81, 'Q'. Digits,
// signs and the full stop pass unchanged, which lets the callers compare against one form only.
char KeyLetter(const KeyboardState& key)
{
    const auto c = static_cast<char>(key.m_char);
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The number pad's typed text is not empty.
bool KeyPadHoldsText(CQVRBaseApp_Edit& app)
{
    // The order of the tests matters: the typed text is asked for only once both the editor UI and
    // an open pad are known to exist.
    ui::CQVRIfcUI* ifc = ui::GetEditorUi(app);
    return ifc && ifc->m_GetNumberPadModel() && !ui::NumberPad::m_GetTypedText(app).empty();
}

} // namespace

// Returns true when the key counts as used, which can be so even if nothing changed, and false
// when it is left unhandled. The helpers do the work; most branches here add the redraw
// themselves.
bool RoomCreatorOnKey::KeyUp(CQVRBaseApp_Edit& app, RoomCreator& creator, const KeyboardState& key)
{
    if (app.m_HasModeFlag())
        return false;
    CQVRData* plan = app.m_GetData();
    if (plan == nullptr)
        return false;
    // Taken by value, so every step of this key converts with the same mapping.
    const CQVRMapping mapping = plan->m_mapping;
    const int32_t t = plan->m_GetThicknesses().internal;
    switch (key.m_kind) {
    case KeyboardState::Character: {
        const char c = KeyLetter(key);
        if (c == 'Q') {
            // The services may supply no action. The key is still used up and the view redrawn,
            // but nothing is queued.
            if (std::shared_ptr<CAction> start = app.m_GetRoomToolServices().m_MakeQuickDrawStart()) {
                app.m_QueueActionWithSource(std::move(start), "RoomCreatorOnKey::KeyUp-Q");
                app.m_WakeUp();
            }
            InvalidateWholeView(app);
            return true;
        }
        if (c == '+' || c == '-') {
            // A refused step, for example with no wall yet or a length that would reach zero,
            // skips the redraw but still uses up the key.
            if (m_StepLastWallLength(creator, c == '+' ? 1 : -1, plan->m_IsMetric(), t))
                InvalidateWholeView(app);
            return true;
        }
        if (c == '.' || (c >= '0' && c <= '9')) {
            m_OpenNumberPadWithKey(app, creator, key);
            InvalidateWholeView(app);
            return true;
        }
        if (c == 'A' || c == 'C') {
            m_OnGrabberKey(app, creator, mapping, key, t);
            InvalidateWholeView(app);
            return true;
        }
        // The only letters whose helper decides whether the key is used. On success the redraw
        // happens inside m_StepFromStartWall, so none is needed here.
        if (c == 'B' || c == 'T' || c == 'L' || c == 'R')
            return m_OnStartWallKey(app, creator, mapping, c, t);
        return false;
    }
    case KeyboardState::Delete:
    case KeyboardState::Backspace:
        if (CountRealCorners(creator.m_chosenCorners) > 0) {
            const auto [point, remains] = creator.m_RemoveLastCorner(app, mapping, t);
            // With corners left and small handles, the current pixel is set to the point returned
            // by the removal, so that pointer and proposed corner agree. Otherwise the proposed
            // corner is left alone here.
            if (remains && !creator.m_largeHandles) {
                app.m_pointerEvents.m_currentPixel = mapping.m_PlanToScreen(point);
                creator.m_SetProposedCorner(point, t);
            }
            InvalidateWholeView(app);
        }
        return true;
    case KeyboardState::Enter:
        // Completion is queued and not run within the key handler. The action receives the
        // creator's plain address, which does not keep the creator alive.
        app.m_QueueActionWithSource(std::make_shared<finish::RoomCreatorComplete>(&creator), "(unknown)");
        app.m_WakeUp();
        InvalidateWholeView(app);
        return true;
    case KeyboardState::Undo:
        creator.m_UndoLastCorner(app);
        InvalidateWholeView(app);
        return true;
    case KeyboardState::Left:
    case KeyboardState::Right:
    case KeyboardState::Up:
    case KeyboardState::Down:
        m_OnGrabberKey(app, creator, mapping, key, t);
        InvalidateWholeView(app);
        return true;
    default:
        return false;
    }
}

// Serves the arrow keys as well as A and C: any pending typed length is entered, the key is turned
// into a choice of grabber, a corner is stepped if the state allows it, and the creator is updated
// in every case.
void RoomCreatorOnKey::m_OnGrabberKey(CQVRBaseApp_Edit& app, RoomCreator& creator, const CQVRMapping& mapping,
                                      const KeyboardState& key, int32_t t)
{
    // A length typed meanwhile is entered first; the grabbers then stand
    // at the new last wall before the key's direction is read from them.
    if (KeyPadHoldsText(app)) {
        // KeyPadHoldsText has just found both the UI and the pad, so neither pointer is tested
        // again here.
        ui::GetEditorUi(app)->m_GetNumberPadModel()->m_OnButton(app);
        creator.m_PlaceGrabbers(app, mapping, t);
    }
    CQVRData* plan = app.m_GetData();
    const int32_t n = CountRealCorners(creator.m_chosenCorners);
    if (creator.m_drawingStarted && n >= 1 && plan != nullptr) {
        // Grabber 1 is the main one, 2 the reverse one. C always gives 1 and A always 2, while an
        // arrow depends on where the grabbers stand on screen.
        const int32_t grabber
            = m_KeyPointsToMainGrabber(creator, mapping, key, plan->m_floors.size()) ? 1 : 2;
        const bool emptyExtra = plan->m_IsCurrentExtraFloorEmpty();
        const int32_t end = creator.m_WhichEndOfStartWall(t);
        // On an empty extra floor a single corner is enough to step from. Otherwise the drag mode
        // must not be 18 and the start wall must report one of its two ends, 0 or 1.
        if ((emptyExtra && n == 1) || (creator.m_dragMode != 18 && (end == 0 || end == 1))) {
            creator.m_StepWithGrabber(app, grabber, emptyExtra, mapping, t);
            InvalidateWholeView(app);
        }
    }
    // Reset only now, because the test above still reads the drag mode.
    creator.m_dragMode = -1;
    creator.m_Update(app, mapping, plan == nullptr || plan->m_floors.empty(), t);
}

// Compares screen positions, where y grows downwards. With the main grabber at x = 80 and the
// reference at x = 120, Left gives true and Right gives false. Equal coordinates give false, which
// the caller takes as the reverse grabber.
bool RoomCreatorOnKey::m_KeyPointsToMainGrabber(const RoomCreator& creator, const CQVRMapping& mapping,
                                                const KeyboardState& key, size_t floorCount)
{
    const int32_t last = LastRealCornerIndex(creator.m_chosenCorners);
    if (last < 0)
        return false;
    const CRCChosenCorner& corner = *creator.m_chosenCorners[static_cast<size_t>(last)];
    // Where the reverse grabber is not allowed for this corner, the corner itself, converted to
    // the screen, serves as the point of comparison.
    const CMPoint r = creator.m_AllowsReverseGrabber(corner, floorCount) ? KeyRectCentre(creator.m_reverseGrabber->m_rect)
                                                                          : mapping.m_PlanToScreen(corner.m_position);
    const CMPoint g = KeyRectCentre(creator.m_mainGrabber->m_rect);
    switch (key.m_kind) {
    case KeyboardState::Character:
        return KeyLetter(key) == 'C';
    case KeyboardState::Left:
        return g.m_x < r.m_x;
    case KeyboardState::Right:
        return r.m_x < g.m_x;
    case KeyboardState::Up:
        return g.m_y < r.m_y;
    case KeyboardState::Down:
        return r.m_y < g.m_y;
    default:
        return false;
    }
}

// Works only before the first real corner is placed. T and B need a start wall whose ends share
// the same x, L and R one whose ends share the same y; a slanted wall answers to none of them and
// the key stays unused.
bool RoomCreatorOnKey::m_OnStartWallKey(CQVRBaseApp_Edit& app, RoomCreator& creator, const CQVRMapping& mapping,
                                        char letter, int32_t t)
{
    if (!creator.m_HasStartWall() || CountRealCorners(creator.m_chosenCorners) != 0
        || creator.m_availableCorners.size() < 2)
        return false;
    const CMPoint m = creator.m_mainCorner->m_position;
    const CMPoint v = creator.m_reverseCorner->m_position;
    int32_t end = 0;
    if (letter == 'T' || letter == 'B') {
        if (m.m_x != v.m_x)
            return false;
        // End 0 is the main corner, 1 the reverse corner. T takes the smaller y: with the main
        // corner at y = 500 and the reverse one at y = 100 it gives 1, and B gives 0. Equal values
        // give 0.
        end = letter == 'T' ? (v.m_y < m.m_y ? 1 : 0) : (m.m_y < v.m_y ? 1 : 0);
    } else {
        if (m.m_y != v.m_y)
            return false;
        end = letter == 'L' ? (v.m_x < m.m_x ? 1 : 0) : (m.m_x < v.m_x ? 1 : 0);
    }
    creator.m_StepFromStartWall(app, mapping, end, t);
    return true;
}

void RoomCreatorOnKey::m_OpenNumberPadWithKey(CQVRBaseApp_Edit& app, RoomCreator& creator, const KeyboardState& key)
{
    ChosenCorners& corners = creator.m_chosenCorners;
    // A dragged corner stays where it stands, as a real corner.
    if (!corners.empty()) {
        CRCChosenCorner* dragged = nullptr;
        // The dragged corner is either the last entry or the one before it, when an automatic
        // corner has been appended behind it.
        if (corners.back()->m_isDragged)
            dragged = corners.back().get();
        else if (corners.size() >= 2 && corners.back()->m_isAutomatic && corners[corners.size() - 2]->m_isDragged)
            dragged = corners[corners.size() - 2].get();
        if (dragged != nullptr) {
            dragged->m_isDragged = false;
            // Clearing the snap also matters later: m_StepLastWallLength moves the last corner
            // only when its snap kind is 0.
            dragged->m_snapKind = 0;
        }
    }
    creator.m_drawingStarted = true;
    // Both flags are set even if no pad can open yet; m_OpenNumberPad reads this one when it looks
    // for a corner to measure.
    creator.m_numberPadWanted = true;
    ui::CQVRIfcUI* ifc = ui::GetEditorUi(app);
    // A length needs a wall, hence two real corners. A pad that is already open is neither
    // replaced nor given the key here.
    if (ifc == nullptr || CountRealCorners(corners) < 2 || ifc->m_GetNumberPadModel() != nullptr)
        return;
    // The key that opened the pad is passed on to it, so typing 7 is not lost as the first digit.
    if (ui::UINumberPadCpp* pad = ifc->m_OpenNumberPad(app, std::make_unique<ui::RCChosenNumberPad>(app, &creator)))
        pad->m_OnKey(app, key);
}

// Rounds the last wall's length to the display unit, then adds one step. Returns false, with
// nothing changed, when there is no wall, no step or no positive result.
bool RoomCreatorOnKey::m_StepLastWallLength(RoomCreator& creator, int32_t step, bool metres, int32_t t)
{
    ChosenCorners& corners = creator.m_chosenCorners;
    if (step == 0 || CountRealCorners(corners) < 2)
        return false;
    const auto last = static_cast<size_t>(LastRealCornerIndex(corners));
    CRCChosenCorner& r = *corners[last];
    // A wall's length is stored in the corner where it starts, so the last wall belongs to the
    // corner before the last real one, wrapping to the end of the list from index 0.
    CRCChosenCorner& s = *corners[last == 0 ? corners.size() - 1 : last - 1];
    // A wall without a typed length steps from the length it shows.
    const int32_t u = s.m_lengthTyped ? s.m_userLength : s.m_length;
    int32_t next = 0;
    if (metres) {
        // In metric, 1234 rounds to 123 tens, so "+" gives 1240 and "-" gives 1220.
        const auto whole = static_cast<int32_t>(std::lround(static_cast<double>(u) / 10.0));
        next = 10 * whole + 10 * step;
    } else {
        // The length goes through its feet and inches text first, so the step starts from the
        // value as displayed. Integer division makes the step 25 or -25.
        next = FeetInchesToMillimetres(FormatMeasurement(u, kMeasurementFeetInches, false)) + (254 * step) / 10;
    }
    // No wall is stepped down to nothing.
    if (next <= 0)
        return false;
    // The corner moves along the wall by the difference, 6 when 1234 becomes 1240, and the inner
    // point moves with it. A snapped corner keeps its place and only the length is recorded.
    if (r.m_snapKind == 0) {
        CMPoint v = WithOverflowSubstitute(r.m_position - s.m_position);
        SetVectorLength(v, next - u);
        r.m_position += v;
        r.m_innerPoint += v;
    }
    s.m_userLength = next;
    s.m_lengthTyped = true;
    creator.m_UpdateCornerWalls(t);
    UpdateChosenWallVectors(corners);
    return true;
}

// Apart from storing the point, this fixes the last wall's length while a corner is being dragged
// from a start wall, then rebuilds the walls before the vectors.
void RoomCreator::m_SetProposedCorner(const CMPoint& point, int32_t t)
{
    m_proposedCorner = point;
    const int32_t last = LastRealCornerIndex(m_chosenCorners);
    if (DraggedCornerIndex(m_chosenCorners) >= 0 && m_HasStartWall() && CountRealCorners(m_chosenCorners) >= 2
        && last >= 0) {
        // The labelled length of the last wall now counts as set.
        const size_t before = last == 0 ? m_chosenCorners.size() - 1 : static_cast<size_t>(last - 1);
        m_chosenCorners[before]->m_userLength = m_currentWallLength;
        m_roomSideFlag = m_ComputeRoomSide(t);
    }
    m_UpdateCornerWalls(t);
    UpdateChosenWallVectors(m_chosenCorners);
}

void RoomCreator::m_StepFromStartWall(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t end, int32_t t)
{
    const CMPoint from = end == 0 ? m_mainCorner->m_position : m_reverseCorner->m_position;
    // The target lies square to the start wall, 2000 away from the chosen end.
    const CMPoint point = from + Scaled(Perpendicular(m_startWallLine.m_direction), 2000);
    if (CountRealCorners(m_chosenCorners) == 0) {
        // A first tap 2000 away from the start wall would place nothing: the
        // room starts with a tap on the chosen end of the wall, which also
        // sets the first wall square to it, and that wall's far corner then
        // moves out to 2000 along its own line.
        m_OnPointerUp(editor, from, mapping.m_PlanToScreen(from));
        // Looked up after the tap, since the tap itself adds the corners. If it left fewer than
        // two, only the proposed corner is set below.
        const int32_t last = LastRealCornerIndex(m_chosenCorners);
        if (CountRealCorners(m_chosenCorners) >= 2 && last >= 0) {
            CRCChosenCorner& corner = *m_chosenCorners[static_cast<size_t>(last)];
            // Shifting both points by one offset keeps the inner point's distance from the corner:
            // a corner at (0, 500) with target (0, 2000) moves both by (0, 1500).
            const CMPoint offset = point - corner.m_position;
            corner.m_position += offset;
            corner.m_innerPoint += offset;
            m_UpdateCornerGeometry(editor, mapping, t);
            m_AfterCornersChanged(editor, mapping, t);
        }
    } else {
        m_OnPointerUp(editor, point, mapping.m_PlanToScreen(point));
    }
    m_SetProposedCorner(point, t);
    InvalidateWholeView(editor);
}

void RoomCreator::m_OpenNumberPad(CQVRBaseApp_Edit& editor)
{
    ui::CQVRIfcUI* ifc = ui::GetEditorUi(editor);
    CQVRData* plan = editor.m_GetData();
    if (ifc == nullptr || plan == nullptr)
        return;
    // With a corner to measure, any old pad is removed before a new one is opened. Without one, a
    // pad is only taken away.
    if (m_GetNumberPadCorner(m_numberPadWanted)) {
        editor.m_DeleteNumberPad();
        editor.m_UpdateToolbarAndHint();
        ifc->m_OpenNumberPad(editor, std::make_unique<ui::RCChosenNumberPad>(editor, this));
        InvalidateWholeView(editor);
        return;
    }
    if (m_GetNumberPadState(*plan) != 0)
        editor.m_DeleteNumberPad();
}

// Acts only on a pad that is already open. The corner merely decides between replacing the pad and
// closing it; the new pad is built from the creator.
void RoomCreator::m_RefreshNumberPad(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRCChosenCorner>& corner)
{
    ui::CQVRIfcUI* ifc = ui::GetEditorUi(editor);
    if (ifc == nullptr || ifc->m_GetNumberPadModel() == nullptr)
        return;
    // The pad whose length is being applied stays: it closes right after,
    // and replacing it now would free it under its own Enter.
    if (const auto* own = dynamic_cast<const ui::RCChosenNumberPad*>(ifc->m_GetNumberPadModel()); own && own->m_entering)
        return;
    CQVRData* plan = editor.m_GetData();
    const auto room = plan ? plan->m_GetCurrentRoom() : nullptr;
    if (corner) {
        ifc->m_OpenNumberPad(editor, std::make_unique<ui::RCChosenNumberPad>(editor, this));
        InvalidateWholeView(editor);
        return;
    }
    editor.m_DeleteNumberPad();
    editor.m_UpdateToolbarAndHint();
    // Done only after the pad is gone, and only if the plan has a current room.
    if (room)
        editor.m_InitHypers(room);
}

} // namespace Tarvex::editor::roomcreator
