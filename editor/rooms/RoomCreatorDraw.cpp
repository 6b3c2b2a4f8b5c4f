// The room creator on screen, in place of the floor: the pale reference
// floor, the floor with its rooms, the candidate corners, the walls chosen so
// far, the handles with their bands or the red marks of an invalid state, the
// completion preview with its tick, the hint boxes and the three animations.
// Nothing is cached: each paint maps what it needs and lets it go.

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/CRealRect.h"
#include "core/NumberFormat.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "drawing/MessageBox.h"
#include "drawing/ScopedDrawingTransform.h"
#include "editor/AppAnimations.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorPainting.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorDraw.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/DrawData.h"
#include "render/DrawDataInEditor.h"
#include "render/RoomPainting.h"
#include "strings/Strings.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// Colours are written 0xBBGGRR: the red marks of an invalid state are drawn with 0x0000FF.
constexpr int kDrawGhostColour = 0xC1E9C7;
constexpr int kDrawFloorWallColour = 0x718977;
constexpr int kDrawHintColour = 0x800000;
constexpr float kDrawHintFontSize = 11.0F;

CRealRect DrawSquare(const CRealPoint& centre, double half)
{
    return CRealRect(centre.m_x - half, centre.m_y - half, centre.m_x + half, centre.m_y + half);
}

CMPoint DrawRoundedPoint(const CRealPoint& point)
{
    return CMPoint(static_cast<int32_t>(std::lround(point.m_x)), static_cast<int32_t>(std::lround(point.m_y)));
}

// The entry marked dragged whose wall is being drawn; -1 when none.
int32_t DrawOpenCorner(const ChosenCorners& corners) { return DraggedCornerIndex(corners); }

bool DrawFirstEntryOnStartWall(const ChosenCorners& corners)
{
    return corners.size() >= 2 && (corners[0]->m_isAutomatic ? corners[1] : corners[0])->m_onStartWall;
}

// A hint box centred on the point with its pointer aimed at the same point:
// the pointer shows only where the box had to move to stay in view.
void DrawHintBox(Tarvex::Drawing& drawing, const std::string& text, const CMPoint& centre, int radius, int colour)
{
    const MessageBoxLayout layout = LayoutMessageBox(drawing, text, centre, kDrawHintFontSize);
    DrawMessagePointer(drawing, layout.boxRect, centre, radius, colour);
    DrawMessageBox(drawing, colour, layout, kDrawHintFontSize);
}

const std::vector<double>& DraggerKeyframes()
{
    // KeyframeValue gives each step 250 ms, so these 13 values, 12 steps, run for 3 seconds with
    // swings that die away. Ending at 1.0, the resting scale, avoids a jump when the animation is
    // dropped.
    static const std::vector<double> frames{1.0, 1.5, 1.0, 1.5, 1.0, 1.35, 1.0, 1.25, 1.0, 1.1, 1.0, 1.05, 1.0};
    return frames;
}

const std::vector<double>& GrabberKeyframes()
{
    static const std::vector<double> frames{1.0, 1.2, 1.0, 1.2, 1.0};
    return frames;
}

const std::vector<double>& TickKeyframes()
{
    // Sixteen pairs and a closing 1.0 make 33 values, 32 steps of 250 ms, which is 8 seconds.
    static const std::vector<double> frames = [] {
        std::vector<double> values;
        for (int i = 0; i < 16; ++i) {
            values.push_back(1.0);
            values.push_back(1.2);
        }
        values.push_back(1.0);
        return values;
    }();
    return frames;
}

} // namespace

// Moves in a straight line between neighbouring values, 250 ms apart. With {1.0, 1.5, 1.0}, t =
// 375 is halfway through the second step and gives 1.25; t = 500 has no next value, so ended is
// set and the last value returned. An empty list gives 1.0, a scale that changes nothing.
double KeyframeValue(const std::vector<double>& keyframes, uint32_t t, bool& ended)
{
    ended = false;
    const size_t k = t / 250;
    if (keyframes.size() < 2 || k + 1 >= keyframes.size()) {
        ended = true;
        return keyframes.empty() ? 1.0 : keyframes.back();
    }
    const double f = static_cast<double>(t % 250) / 250.0;
    return keyframes[k] + (keyframes[k + 1] - keyframes[k]) * f;
}

// ---- free pieces -----------------------------------------------------------------------

CMPoint DrawNextWallBand(Tarvex::Drawing& drawing, const CMPoint& a, const CMPoint& b, const CMPoint& v, int32_t t)
{
    const CQVRMapping& mapping = drawing.m_mapping;
    const double vx = v.m_x;
    const double vy = v.m_y;
    const double length = std::sqrt(vx * vx + vy * vy);
    const CRealPoint ra(a.m_x, a.m_y);
    const CRealPoint rb(b.m_x, b.m_y);
    const CRealPoint farA(ra.m_x + vx, ra.m_y + vy);
    CRealPoint farB(rb.m_x + vx, rb.m_y + vy);
    CRealPoint gradientFrom = rb;
    // A zero v has no direction to divide by; the far edge then stays at the plain sums and the
    // gradient starts at b.
    if (length > 0) {
        const double ux = vx / length;
        const double uy = vy / length;
        // b + v' lies as far along v as a + v: the far edge is square to v.
        const double along = (rb.m_x - ra.m_x) * ux + (rb.m_y - ra.m_y) * uy;
        // With a at (0, 0), b at (100, 30) and v = (0, 500), b already lies 30 along v, so it
        // moves on by 470 to (100, 500), level with a + v at (0, 500).
        const double reach = length - along;
        farB = CRealPoint(rb.m_x + ux * reach, rb.m_y + uy * reach);
        // The gradient starts t behind b, so the band has already lost some of its opacity where
        // it leaves the wall, and it reaches 0 at the far edge.
        gradientFrom = CRealPoint(rb.m_x - ux * t, rb.m_y - uy * t);
    }
    const std::vector<CRealPoint> points{mapping.m_PlanToScreenReal(ra), mapping.m_PlanToScreenReal(farA),
                                         mapping.m_PlanToScreenReal(farB), mapping.m_PlanToScreenReal(rb)};
    // The surface takes its gradient opacities as bytes.
    drawing.m_FillPolygonGradient(points, mapping.m_PlanToScreenReal(gradientFrom), mapping.m_PlanToScreenReal(farB),
                                  0xC04030, 150, 0xC04030, 0);
    // The middle of the far edge, in plan units; m_DrawGrabbers puts the main handle there.
    return DrawRoundedPoint(CRealPoint((farA.m_x + farB.m_x) / 2.0, (farA.m_y + farB.m_y) / 2.0));
}

void DrawReverseWallBand(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, const CRCChosenCorner& before,
                         int32_t width, int32_t t)
{
    // A zero wall vector gives no direction to draw in. Otherwise this is the band of
    // DrawNextWallBand turned round, starting from the corner's drag line, so that line must be up
    // to date before drawing.
    if (corner.m_wallVector.m_IsZero() || IsDiagonal(before.m_innerLine.m_direction))
        return;
    DrawNextWallBand(drawing, corner.m_dragLine.m_origin, corner.m_dragLine.m_GetEnd(),
                     Scaled(-corner.m_wallVector, width), t);
}

void DrawInvalidCornerMark(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, const CRCChosenCorner& wall)
{
    const CQVRMapping& mapping = drawing.m_mapping;
    const CMPoint direction = wall.m_outerLine.m_direction;
    // In whole units this holds just for a direction of (0, 0), when the outer line gives no
    // distinct end to place the mark by. Widening before abs keeps the result defined for the
    // smallest 32-bit value.
    const bool shortLine = std::abs(int64_t(direction.m_x)) < 1 && std::abs(int64_t(direction.m_y)) < 1;
    const CMPoint centre
        = shortLine ? corner.m_position : Midpoint(wall.m_innerLine.m_GetEnd(), wall.m_outerLine.m_GetEnd());
    const CRealPoint c = mapping.m_PlanToScreenReal(centre);
    drawing.m_DrawRect(DrawSquare(c, 20), 6.0F, 0x0000FF, 1.0F);
    const double r = 20.0;
    const double diagonal = r * std::sqrt(0.5);
    // The points 20 px from the centre at 135 and 315 degrees, then at 45
    // and 225 degrees (y down on screen).
    drawing.m_DrawLine(CRealPoint(c.m_x - diagonal, c.m_y - diagonal), CRealPoint(c.m_x + diagonal, c.m_y + diagonal),
                       0x0000FF, 1.0F, DashSolid, 2.0F);
    drawing.m_DrawLine(CRealPoint(c.m_x + diagonal, c.m_y - diagonal), CRealPoint(c.m_x - diagonal, c.m_y + diagonal),
                       0x0000FF, 1.0F, DashSolid, 2.0F);
}

// The 14 points outline an arrow along +x with tips at -11 and 11, which is then scaled, turned
// and moved. At scale 1.25 with cosine 0 and sine 1 the tip (11, 0) lands 13.75 below the centre,
// as y runs down. Cosine and sine must come from a unit vector, or they scale the arrow again.
std::vector<CRealPoint> MakeDoubleArrow(const CRealPoint& centre, double scale, double cosine, double sine)
{
    static constexpr double shape[14][2] = {{6, -1}, {6, -4}, {7, -4}, {11, 0},  {7, 4},   {6, 4},   {6, 1},
                                            {-6, 1}, {-6, 4}, {-7, 4}, {-11, 0}, {-7, -4}, {-6, -4}, {-6, -1}};
    std::vector<CRealPoint> points;
    points.reserve(14);
    for (const auto& p : shape) {
        const double x = p[0] * scale;
        const double y = p[1] * scale;
        points.emplace_back(centre.m_x + x * cosine - y * sine, centre.m_y + x * sine + y * cosine);
    }
    return points;
}

// ---- the creator's drawing ----------------------------------------------------------------

void RoomCreator::m_Draw(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer,
                         bool interactive)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr)
        return;
    const CQVRMapping& mapping = drawing.m_mapping;
    const int32_t t = plan->m_GetThicknesses().internal;
    ChosenCorners& corners = m_chosenCorners;
    const int32_t n = CountRealCorners(corners);

    // 1. Candidate squares, and whether the dragged point is at the last corner.
    m_PlaceAvailableCorners(mapping, t);
    // Tested only during a drag with at least one real corner. When it holds, the angles, bands,
    // main and reverse handles and invalid marks below are left out, and the wall drawing is told
    // through args.
    const bool near = n > 0 && m_dragMode != -1 && m_IsNearLastCorner(mapping, m_draggerPosition, t);

    // 2. The floors under the creator.
    m_DrawFloorLayer(editor, drawing);

    // 3. The open corner's turn, and the alignment guide.
    const int32_t open = DrawOpenCorner(corners);
    bool turn = false;
    if (open >= 0)
        turn = m_IsTurnBeyondRightAngle(*corners[static_cast<size_t>(open)], static_cast<size_t>(open), t);
    if (m_snapGuide)
        drawing.m_DrawLine(mapping.m_PlanToScreenReal(m_snapGuidePoint), mapping.m_PlanToScreenReal(m_proposedCorner),
                           0xA0F080, 1.0F, DashDashes, 2.0F);

    // 4. The walls and handles.
    if (n > 0) {
        const size_t last = static_cast<size_t>(LastRealCornerIndex(corners));
        const size_t before = PreviousInRing(last, corners.size());
        // The handle points on along the last wall, so it needs an entry before the last corner: a
        // second real corner or an entry on the start wall. It is hidden while something is
        // dragged.
        const bool draggerShown = interactive && m_dragMode == -1
            && (n >= 2 || (n == 1 && corners.size() >= 2 && DrawFirstEntryOnStartWall(corners)));

        const uint32_t now = editor.m_GetTickCount();
        // The scales and the ripple must be brought up to the current tick before the drawing
        // below reads them.
        m_UpdateDraggerAnimation(now);
        m_UpdateGrabberAnimation(now);

        if (draggerShown && m_draggerRipple > 0.1) {
            const CMPoint ahead = corners[last]->m_position
                + Scaled(corners[last]->m_position - corners[before]->m_position, PixelsAsPlan(mapping, 55));
            // The ripple grows and pales together: just above 0.1 the grey is 145 and the square
            // reaches 30 px from its centre, at 0.5 they are 185 and 150 px. Multiplying by
            // 0x010101 puts the same value in the three channels.
            const int grey = static_cast<int>(235 - (1 - m_draggerRipple) * 100);
            drawing.m_DrawRect(DrawSquare(mapping.m_PlanToScreenReal(ahead), 300 * m_draggerRipple), 1.0F,
                               grey * 0x010101, 1.0F);
        }

        CornerWallArgs args;
        args.near = near;
        args.turn = turn;
        args.thickness = t;
        args.unitKind = plan->m_IsMetric() ? kMeasurementMetres : kMeasurementFeetInches;
        args.typing = m_numberPadTyping;
        args.defaultFontSize = static_cast<double>(static_cast<float>(editor.m_GetFontSize(0)));
        DrawChosenCornerWalls(corners, editor, drawing, measurer, *this, args);

        if (!near) {
            DrawDraggedCornerAngles(corners, editor, *this, drawing, measurer, t, mapping);
            const int32_t first = FirstRealCornerIndex(corners);
            const bool closed = n >= 3 && corners[static_cast<size_t>(first)]->m_position == corners[last]->m_position;
            // The bands belong to the dragged entry and the wall before it; without a dragged
            // entry nothing is drawn. The reverse band also needs a start wall, a second floor or
            // a second real corner.
            const auto drawBands = [&] {
                if (open < 0)
                    return;
                const CRCChosenCorner& u = *corners[static_cast<size_t>(open)];
                const CRCChosenCorner& w = *corners[PreviousInRing(static_cast<size_t>(open), corners.size())];
                const int32_t f = PixelsAsPlan(mapping, 150);
                if (!u.m_wallVector.m_IsZero())
                    DrawNextWallBand(drawing, w.m_innerLine.m_GetEnd(), w.m_outerLine.m_GetEnd(),
                                     Scaled(u.m_wallVector, f), t);
                if (m_HasStartWall() || plan->m_floors.size() >= 2 || n > 1)
                    DrawReverseWallBand(drawing, u, w, f, t);
            };
            // The handles are for a valid, resting state once drawing has started; typing a length
            // or a closed ring replaces them by the bands. An invalid state marks the dragged
            // entry if there is one, otherwise the last real corner when there are two or more.
            if (m_wallsValid && m_dragMode == -1 && m_drawingStarted) {
                if ((n >= 2 && m_numberPadTyping) || closed)
                    drawBands();
                else
                    m_DrawGrabbers(editor, drawing, t);
            } else if (m_wallsValid) {
                drawBands();
            } else if (open >= 0) {
                DrawInvalidCornerMark(drawing, *corners[static_cast<size_t>(open)],
                                      *corners[PreviousInRing(static_cast<size_t>(open), corners.size())]);
            } else if (n >= 2) {
                DrawInvalidCornerMark(drawing, *corners[last], *corners[before]);
            }
        }

        if (draggerShown)
            m_DrawDragger(editor, drawing, *corners[last], *corners[before]);

        // One real corner for which the start-wall lookup answers -1 is marked by a filled square
        // as wide as the wall is thick: for t = 100 the half side is 50 plan units in pixels.
        if (n == 1 && m_HasStartWall() && m_WhichEndOfStartWall(t) == -1) {
            const CMPoint firstPosition = corners[static_cast<size_t>(FirstRealCornerIndex(corners))]->m_position;
            drawing.m_FillRect(DrawSquare(mapping.m_PlanToScreenReal(firstPosition), PlanAsPixels(mapping, t / 2)),
                               0x00C000, 1.0F);
        }
    }

    // 5. The start hints.
    if (n < 2) {
        std::vector<int32_t> shown = ListShownAvailableCorners(m_availableCorners, corners, !m_IsAtStart(t));
        m_DrawStartHints(editor, drawing, shown);
    }

    // 6. The room closes where a candidate captured the open corner.
    if (open >= 0 && corners[static_cast<size_t>(open)]->m_snapKind == 10) {
        // Three quarters of a filled candidate's half side in m_DrawCandidateCorners: if 40 plan
        // units are 10.6 px, floor gives 10 and the half side is 7.5; zoomed far out it stays at
        // 3.
        const double half = 0.75 * std::max(4.0, std::floor(PlanAsPixels(mapping, 40)));
        drawing.m_FillRect(DrawSquare(mapping.m_PlanToScreenReal(corners[static_cast<size_t>(open)]->m_position), half),
                           0x00C000, 1.0F);
    }
}

void RoomCreator::m_DrawFloorLayer(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing)
{
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor)
        return;
    // The reference floor's walls, a pale ghost under everything.
    if (const auto reference = plan->m_GetReferenceFloor(floor.get()))
        for (const auto& room : reference->m_rooms)
            if (room)
                editor.m_DrawRoomWalls(*room, drawing, kDrawGhostColour, kDrawGhostColour);

    // Drawn before the floor's own walls so that they stay on top. With fewer than two real
    // corners the start outlines are shown in place of the completion.
    if (m_preview && !m_preview->m_wallOutlines.empty() && m_CanAutoComplete() && m_dragMode == -1) {
        if (CountRealCorners(m_chosenCorners) < 2)
            m_DrawStartOutlines(drawing);
        else
            m_DrawCompletionPreview(editor, drawing);
    }

    for (const auto& room : floor->m_rooms)
        if (room)
            editor.m_DrawRoomWalls(*room, drawing, kDrawFloorWallColour, kDrawFloorWallColour);
    const auto floorData = editor.m_drawData ? editor.m_drawData->m_GetDrawDataForFloor(floor) : nullptr;
    if (floorData) {
        DrawVisibleRoomsOfFloor(*floorData, drawing, nullptr);
        // The transform lasts to the end of this block, so the white polygons, the other rooms and
        // the stairs items share it; DrawVisibleRoomsOfFloor runs before it.
        Tarvex::ScopedDrawingTransform transform(drawing);
        for (const auto& room : CopyFloorRooms(*floor))
            if (room)
                DrawRoomWhitePolygons(*room, drawing);
        DrawOtherRoomsOfFloor(*floorData, drawing, nullptr, MakeRoomPaintContext(editor));
        editor.m_DrawItems(GetStairsDrawDataFromNextFloor(*floorData, nullptr), drawing, false, false);
    }

    // Painted last, the candidates are not hidden by rooms or stairs.
    if (m_OffersCandidateCorners(editor, *floor))
        m_DrawCandidateCorners(drawing, plan->m_GetThicknesses().internal);
}

void RoomCreator::m_DrawCandidateCorners(Tarvex::Drawing& drawing, int32_t t)
{
    const CQVRMapping& mapping = drawing.m_mapping;
    // In the start state just the ends of the start wall are listed; m_Draw passes the same flag
    // when it lists candidates for the hints.
    const bool all = !m_IsAtStart(t);
    const std::vector<int32_t> shown = ListShownAvailableCorners(m_availableCorners, m_chosenCorners, all);
    // The squares follow the zoom at 40 plan units to the half side, but not below 6 px for frames
    // and 4 px for filled ones, so they can still be seen when zoomed out.
    const double e = std::floor(PlanAsPixels(mapping, 40));
    const int32_t n = CountRealCorners(m_chosenCorners);
    for (const int32_t index : shown) {
        const CRCAvailableCorner& candidate = *m_availableCorners[static_cast<size_t>(index)];
        const CRealPoint centre = mapping.m_PlanToScreenReal(candidate.m_position);
        if (n == 0 && candidate.m_isStartWallEnd) {
            // Entry 0 gets a colour of its own unless it is marked m_noGuide, and m_DrawStartHints
            // picks its line colours by the same index, so the order of the list carries meaning.
            const int colour = index == 0 && !candidate.m_noGuide ? 0xFF0000 : 0x0000FF;
            // The frame is heavy for both ends in the start state, and later just for the end that
            // is the proposed corner.
            const float width = candidate.m_position == m_proposedCorner || !all ? 2.0F : 1.0F;
            drawing.m_DrawRect(DrawSquare(centre, std::max(e, 6.0)), width, colour, 1.0F);
        } else {
            drawing.m_FillRect(DrawSquare(centre, std::max(e, 4.0)), 0xC00000, 1.0F);
        }
    }
}

void RoomCreator::m_DrawStartOutlines(Tarvex::Drawing& drawing) const
{
    const CQVRMapping& mapping = drawing.m_mapping;
    std::vector<CRealPoint> firsts;
    for (const CMPolygon& outline : m_startOutlines)
        if (!outline.m_points.empty())
            firsts.push_back(mapping.m_PlanToScreenReal(outline.m_points.front()));
    // The first points of the outlines, in list order, form one polygon; it is filled first so
    // that the outlines lie over it.
    drawing.m_FillPolygonSkia(firsts, 0x64C8C8, 0, 1.0F);
    for (const CMPolygon& outline : m_startOutlines)
        drawing.m_FillPolygonSkia(mapping.m_PlanPolygonToScreen(outline), 0x509696, 0, 1.0F);
}

std::vector<CRealPoint> RoomCreator::m_GetCompletionOutline(const CQVRMapping& mapping) const
{
    // Two runs make one closed polygon: the inner points of the chosen entries in order, then the
    // second point of each preview outline, leading back to the start. Reordering either run could
    // make the outline cross itself. Automatic entries are left out; dragged ones and those on the
    // start wall stay in.
    std::vector<CRealPoint> points;
    for (const auto& corner : m_chosenCorners)
        if (!corner->m_isAutomatic)
            points.push_back(mapping.m_PlanToScreenReal(corner->m_innerPoint));
    if (m_preview)
        for (const CMPolygon& outline : m_preview->m_wallOutlines)
            if (outline.m_points.size() >= 2)
                points.push_back(mapping.m_PlanToScreenReal(outline.m_points[1]));
    return points;
}

void RoomCreator::m_DrawCompletionPreview(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing)
{
    if (!m_preview)
        return;
    const CQVRMapping& mapping = drawing.m_mapping;
    constexpr float translucent = 50.0F / 255.0F;
    drawing.m_FillPolygonSkia(m_GetCompletionOutline(mapping), 0x64C8C8, 0, translucent);
    for (const CMPolygon& outline : m_preview->m_wallOutlines) {
        const std::vector<CRealPoint> points = mapping.m_PlanPolygonToScreen(outline);
        drawing.m_FillPolygonSkia(points, 0x509696, 0, translucent);
        drawing.m_DrawPolygonSkia(points, 0x509696, DashSolid, 1.0F, 1.0F);
    }

    // The tick, pulsing for 8 seconds after every change of the corners.
    const CMPoint c = mapping.m_PlanToScreen(m_preview->m_tickPosition);
    const uint32_t now = editor.m_GetTickCount();
    // m_tickPulseDone keeps the pulse from starting again at the next paint once the animation has
    // been dropped; it has to be cleared for a new pulse. Invalidating the rectangle asks for a
    // further paint.
    if (!m_tickAnimation && !m_tickPulseDone) {
        const CMRect rect(c.m_x - 20, c.m_y - 20, c.m_x + 20, c.m_y + 20);
        m_tickAnimation = std::make_shared<Animation>(now, rect.m_left, rect.m_top, rect.m_right, rect.m_bottom);
        editor.m_animations.m_AddAnimation(editor, m_tickAnimation);
        m_tickPulseDone = true;
        InvalidateViewRect(editor, &rect);
    }
    // With no animation, 2000 falls on index 8 of the keyframes, whose value is 1.0, so the tick
    // rests at its normal size.
    const uint32_t elapsed = m_tickAnimation ? now - m_tickAnimation->m_startTick : 2000;
    bool ended = false;
    double g = KeyframeValue(TickKeyframes(), elapsed, ended);
    if (ended) {
        m_tickAnimation.reset();
        g = 1.0;
    }
    const CRealPoint centre(c.m_x, c.m_y);
    // At rest the half side is 16 px and at the peak of 1.2 it is 19.2 cut to 19, which still fits
    // the 20 px given to the animation. The tick image itself keeps its size.
    drawing.m_FillRect(DrawSquare(centre, static_cast<int>(g * 32 * 0.5)), 0xFFFFFF, 1.0F);
    drawing.m_DrawImageByNameInRect("tick.png", CMRect(c.m_x - 12, c.m_y - 12, c.m_x + 12, c.m_y + 12), false, false);
}

void RoomCreator::m_UpdateDraggerAnimation(uint32_t now)
{
    m_draggerScale = 1.0;
    m_draggerRipple = 0.0;
    if (!m_draggerAnimation)
        return;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
    // it gives 512.
    const uint32_t elapsed = now - m_draggerAnimation->m_startTick;
    bool ended = false;
    const double value = KeyframeValue(DraggerKeyframes(), elapsed, ended);
    if (ended) {
        m_draggerAnimation.reset();
        return;
    }
    m_draggerScale = value;
    // A new ripple starts every 500 ms, which is one swell and return of the handle; 250 ms in, it
    // stands at 0.5.
    m_draggerRipple = static_cast<double>(elapsed % 500) / 500.0;
}

void RoomCreator::m_UpdateGrabberAnimation(uint32_t now)
{
    m_grabberScale = 1.0;
    if (!m_grabberAnimation)
        return;
    bool ended = false;
    // Five values make four steps, so the handles pulse for one second.
    const double value = KeyframeValue(GrabberKeyframes(), now - m_grabberAnimation->m_startTick, ended);
    if (ended)
        m_grabberAnimation.reset();
    else
        m_grabberScale = value;
}

void RoomCreator::m_DrawDragger(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, const CRCChosenCorner& last,
                                const CRCChosenCorner& before)
{
    const CQVRMapping& mapping = drawing.m_mapping;
    const CMPoint direction = last.m_position - before.m_position;
    // The handle sits 55 px ahead of the corner at any zoom, the same place m_Draw uses for the
    // ripple; the two distances must agree.
    const CMPoint d = Scaled(direction, PixelsAsPlan(mapping, 55));
    const CMPoint centre = last.m_position + d;
    const CRealPoint screenCentre = mapping.m_PlanToScreenReal(centre);
    drawing.m_DrawLine(mapping.m_PlanToScreenReal(last.m_position), screenCentre, 0x808080, 1.0F, DashDashes, 1.0F);

    // A length of 100 keeps two decimals in whole units: direction (300, 400) becomes (60, 80),
    // and so cosine 0.6 and sine 0.8.
    const CMPoint unit = Scaled(direction, 100);
    const std::vector<CRealPoint> arrow
        = MakeDoubleArrow(screenCentre, 1.25 * m_draggerScale, unit.m_x / 100.0, unit.m_y / 100.0);
    drawing.m_FillPolygonSkia(arrow, 0xFFFFFF, 0, 1.0F);
    drawing.m_DrawPolygonSkia(arrow, 0x000000, DashSolid, 1.0F, 1.0F);

    const CRealRect square = DrawSquare(screenCentre, 3 * m_draggerScale);
    drawing.m_FillRect(square, 0xFFFFFF, 1.0F);
    drawing.m_DrawRect(square, 1.0F, 0x000000, 1.0F);

    if (m_showDraggerHint)
        if (const auto* strings = editor.m_GetStrings())
            DrawHintBox(drawing, strings->m_DragSetSizeWall(),
                        mapping.m_PlanToScreen(centre + Scaled(direction, PixelsAsPlan(mapping, 70))), 0,
                        kDrawHintColour);
}

void RoomCreator::m_DrawGrabbers(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, int32_t t)
{
    const CQVRMapping& mapping = drawing.m_mapping;
    ChosenCorners& corners = m_chosenCorners;
    const int32_t lastIndex = LastRealCornerIndex(corners);
    if (lastIndex < 0)
        return;
    const size_t li = static_cast<size_t>(lastIndex);
    const CRCChosenCorner& l = *corners[li];
    const CRCChosenCorner& p = *corners[PreviousInRing(li, corners.size())];
    const int32_t n = CountRealCorners(corners);
    const int32_t b = static_cast<int32_t>(m_grabberScale * 33);
    const int32_t g = PixelsAsPlan(mapping, 55);

    // Where the handle was last placed serves as its position when the wall vector is zero and no
    // band is drawn; the reverse band below may still need it.
    const CMRect& placed = m_mainGrabber->m_rect;
    CMPoint grabber
        = mapping.m_ScreenToPlan(CMPoint((placed.m_left + placed.m_right) / 2, (placed.m_top + placed.m_bottom) / 2));
    if (!l.m_wallVector.m_IsZero()) {
        grabber = DrawNextWallBand(drawing, p.m_innerLine.m_GetEnd(), p.m_outerLine.m_GetEnd(),
                                   Scaled(l.m_wallVector, g), t);
        const CMPoint device = mapping.m_PlanToScreen(grabber);
        // Adding b to the left edge, not b / 2 to the centre, keeps odd sizes whole: 33 runs from
        // -16 to 17.
        drawing.m_DrawImageByNameInRect(
            "grabber.png",
            CMRect(device.m_x - b / 2, device.m_y - b / 2, device.m_x - b / 2 + b, device.m_y - b / 2 + b), true,
            false);
        if (m_firstMove)
            if (const auto* strings = editor.m_GetStrings())
                DrawHintBox(drawing, strings->m_DragAddNextWall(),
                            mapping.m_PlanToScreen(grabber + Scaled(l.m_wallVector, PixelsAsPlan(mapping, 70))), 0,
                            kDrawHintColour);
    }

    const CQVRData* plan = editor.m_GetData();
    if (!m_AllowsReverseGrabber(l, plan ? plan->m_floors.size() : 0))
        return;
    // In this case the reverse band runs from the main handle back through the corner and does not
    // use the previous wall's direction, so the diagonal test below does not apply.
    const bool special = n == 1 && m_HasStartWall() && m_WhichEndOfStartWall(t) == -1;
    if (IsDiagonal(p.m_innerLine.m_direction) && !special)
        return;
    // Outside the special case, a single corner with a start wall has its band square to
    // m_reverseStartLine; otherwise the last wall's vector is turned round.
    if (special)
        DrawNextWallBand(drawing, p.m_innerLine.m_GetEnd(), p.m_outerLine.m_GetEnd(), Scaled(l.m_position - grabber, g),
                         t);
    else if (n > 1 || !m_HasStartWall())
        DrawReverseWallBand(drawing, l, p, g, t);
    else
        DrawNextWallBand(drawing, p.m_innerLine.m_GetEnd(), p.m_outerLine.m_GetEnd(),
                         Scaled(Perpendicular(m_reverseStartLine.m_direction), g), t);
    // Unlike the main handle, this one is drawn in its stored rectangle, so that must be placed
    // beforehand, and the pulse scale is not applied to it here.
    drawing.m_DrawImageByNameInRect("grabber.png", m_reverseGrabber->m_rect, true, false);
}

void RoomCreator::m_DrawStartHints(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing,
                                   const std::vector<int32_t>& candidates)
{
    if (CountRealCorners(m_chosenCorners) > 0)
        return;
    CQVRData* plan = editor.m_GetData();
    const auto* strings = editor.m_GetStrings();
    if (plan == nullptr || strings == nullptr)
        return;
    const auto floor = plan->m_GetCurrentFloor();
    // Away from the main floor and without a start wall there is no wall to point at, so one box
    // stands in the middle of the view, and none when m_copyRoomBelow is set.
    if (!m_HasStartWall() && floor && floor != plan->m_GetMainFloor()) {
        if (m_copyRoomBelow)
            return;
        const CMRect client = editor.m_GetClientRect();
        const CMPoint centre((client.m_left + client.m_right) / 2, (client.m_top + client.m_bottom) / 2);
        DrawHintBox(drawing, strings->m_ChooseCornerStart(), centre, -1, 0x008000);
        return;
    }
    const CQVRMapping& mapping = drawing.m_mapping;
    // The hint sits level with the middle of the start wall, 100 px off it on the side opposite to
    // Perpendicular. A wall from (0, 0) along (5000, 0) has its middle at (2500, 0).
    const CMPoint half(m_startWallLine.m_direction.m_x / 2, m_startWallLine.m_direction.m_y / 2);
    const CMPoint h = m_startWallLine.m_origin + half
        - Scaled(Perpendicular(m_startWallCentreLine.m_direction), PixelsAsPlan(mapping, 100));
    const CRealPoint target = mapping.m_PlanToScreenReal(h);
    // The lines from the start wall's ends are drawn before the box, so that the box covers the
    // point where they meet.
    for (const int32_t index : candidates) {
        const CRCAvailableCorner& candidate = *m_availableCorners[static_cast<size_t>(index)];
        if (!candidate.m_isStartWallEnd)
            continue;
        drawing.m_DrawLine(mapping.m_PlanToScreenReal(candidate.m_position), target, index == 0 ? 0xFF0000 : 0x0000FF,
                           1.0F, DashSolid, 2.0F);
    }
    DrawHintBox(drawing, strings->m_ChooseStartPoint() + strings->m_PreferablyOneThese(), mapping.m_PlanToScreen(h), 0,
                kDrawHintColour);
}

} // namespace Tarvex::editor::roomcreator
