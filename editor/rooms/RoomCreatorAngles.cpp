// The pass that draws every chosen corner's wall, and the two angle labels
// at the corner where a dragged diagonal wall starts.

#include <cmath>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/CQVRMapping.h"
#include "drawing/TextLabel.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreatorDraw.h"
#include "mesh/MeshDirection.h"

namespace Tarvex::editor::roomcreator {

using namespace math;

namespace {

// Used both to measure a text and to build its label, so the rectangle worked out from the
// measured size fits the text that is drawn.
constexpr double kAngleFontSize = 10.0;

// Degrees rounded to the nearest tenth, "45.0°" whatever the locale.
std::string AngleText(double degrees) { return FormatDecimalPlaces(std::round(degrees * 10.0) / 10.0, 1) + "\xC2\xB0"; }

// The reference corner: the entry before the open corner; else the last real
// corner with one, the entry before it with more; -1 with no real corner.
int32_t AngleReferenceCorner(const ChosenCorners& corners)
{
    // Needs a non-empty list, because back() is read straight away; DrawChosenCornerWalls returns
    // before calling this with no corners.
    const size_t count = corners.size();
    const bool lastDragged = corners.back()->m_isDragged;
    // An automatic corner may follow the dragged one, so the open corner is then the last entry
    // but one. With four entries, entry 3 automatic and entry 2 dragged, the result is entry 1.
    const bool beforeDragged = count >= 2 && corners.back()->m_isAutomatic && corners[count - 2]->m_isDragged;
    if (lastDragged || beforeDragged) {
        const size_t dragged = lastDragged ? count - 1 : count - 2;
        return static_cast<int32_t>(PreviousInRing(dragged, count));
    }
    const int32_t n = CountRealCorners(corners);
    // The caller compares this with its loop index, so -1 matches no entry and no wall is marked.
    if (n < 1)
        return -1;
    const int32_t f = LastRealCornerIndex(corners);
    if (n == 1)
        return f;
    // The step back goes over list entries, not over real corners, so the entry it lands on need
    // not be a real one.
    return static_cast<int32_t>(PreviousInRing(static_cast<size_t>(f), count));
}

} // namespace

// Compares exact positions, without a tolerance. With no real corner the index is negative and the
// answer is false, which also keeps the cast to size_t from turning it into a huge index.
bool IsLastCornerAtProposed(const ChosenCorners& corners, const RoomCreator& creator)
{
    const int32_t last = LastRealCornerIndex(corners);
    return last >= 0 && corners[static_cast<size_t>(last)]->m_position == creator.m_proposedCorner;
}

// Hands each corner to m_DrawCornerWall with its neighbours on both sides, treating the list as a
// closed ring. Returns the number of entries gone through, 0 for an empty list.
size_t DrawChosenCornerWalls(const ChosenCorners& corners, CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing,
                             CQVRDrawTextMeasurer* measurer, RoomCreator& creator,
                             const RoomCreator::CornerWallArgs& args)
{
    if (corners.empty())
        return 0;
    const int32_t n = CountRealCorners(corners);
    const int32_t marked = AngleReferenceCorner(corners);
    const size_t count = corners.size();
    // After the last entry the next one is entry 0, so a list of one corner gets itself as its
    // next corner.
    for (size_t i = 0; i < count; ++i)
        creator.m_DrawCornerWall(editor, *corners[i], *corners[PreviousInRing(i, count)],
                                 *corners[i + 1 == count ? 0 : i + 1], n, args, drawing, measurer,
                                 static_cast<int32_t>(i) == marked);
    return count;
}

// Takes two directions in radians and gives the smaller angle between them, then what is left of a
// half turn. Directions of 45 and 180 degrees differ by -135, which normalises to 225; that is
// above 180, so it folds to 135 and the texts read 135.0° and 45.0°.
std::pair<std::string, std::string> CornerAngleTexts(double directionAngle, double referenceAngle)
{
    double g = NormaliseAnglePositive(directionAngle - referenceAngle);
    if (g > kPi)
        g = NormaliseAnglePositive(kTwoPi - g);
    double degrees = g * 180.0 / kPi;
    while (degrees > 180.0)
        degrees -= 180.0;
    // The second text comes from g itself, so the two angles add up to 180 degrees before each is
    // rounded on its own.
    return {AngleText(degrees), AngleText((kPi - g) * 180.0 / kPi)};
}

// Looks for a dragged corner e, takes the corner c before it as the place of the labels and b
// before that for the other wall. The result is the number of entries examined, not of labels
// drawn.
size_t DrawDraggedCornerAngles(const ChosenCorners& corners, CQVRBaseApp_Edit& editor, const RoomCreator& creator,
                               Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer, int32_t thickness,
                               const CQVRMapping& mapping)
{
    const size_t count = corners.size();
    // With three entries or more, e, c and b are three different entries of the ring.
    if (count < 3)
        return 0;
    // The editor's own measurer stands in for a missing one; should that be null too, the test in
    // the loop skips every corner before place can use it.
    if (measurer == nullptr)
        measurer = editor.m_GetTextMeasurer();
    const double defaultFontSize = static_cast<double>(static_cast<float>(editor.m_GetFontSize(0)));
    const LabelColours colours = GetLabelColours(5);
    for (size_t i = 0; i < count; ++i) {
        const CRCChosenCorner& e = *corners[i];
        const CRCChosenCorner& c = *corners[PreviousInRing(i, count)];
        const CRCChosenCorner& b = *corners[PreviousInRing(PreviousInRing(i, count), count)];
        const CMPoint d = e.m_position - c.m_position;
        if (!e.m_isDragged || !IsDiagonal(d) || IsLastCornerAtProposed(corners, creator) || measurer == nullptr)
            continue;

        // The wall before: leaving C backwards, or along the start wall with
        // only one real corner.
        CMPoint r = b.m_position - c.m_position;
        // End 1 reads m_mainCorner and end 0 reads m_reverseCorner. With another value, or when
        // that corner is unset, r keeps pointing from c to b.
        const int32_t end = creator.m_WhichEndOfStartWall(thickness);
        if (CountRealCorners(corners) == 1 && (end == 0 || end == 1)) {
            const auto& other = end == 1 ? creator.m_mainCorner : creator.m_reverseCorner;
            if (other)
                r = other->m_position - c.m_position;
        }

        // The corner's bisector: C through K.
        const CMPoint u = Scaled(d, 1000);
        // u and v have the same length, so the perpendiculars at their ends meet on the bisector.
        // For walls along (1, 0) and (0, 1) they are x = 1000 and y = 1000 from c, and k lies at
        // (1000, 1000), halfway between the walls.
        const CMPoint v = Scaled(r, 1000);
        const CMPoint k
            = CMLine(c.m_position + u, Perpendicular(d)).m_Intersect(CMLine(c.m_position + v, Perpendicular(r)));

        const auto [firstText, secondText] = CornerAngleTexts(GetVectorAngle(d), GetVectorAngle(r));

        // Marked when the dragged wall follows one of the snap directions.
        const double dAngle = GetVectorAngle(d);
        // Each snap direction counts in all four quarter turns. The tolerance of 0.01 radians is
        // about 0.57 degrees, so with a direction of 0 a wall at 90.5 degrees is still marked.
        bool marked = false;
        for (const SnapDirection& direction : creator.m_snapDirections)
            for (int quarter = 0; quarter < 4; ++quarter)
                if (Tarvex::mesh::DirectionDifference(dAngle, direction.angle + quarter * kPi / 2.0) <= 0.01)
                    marked = true;

        // A: 30 px along the dragged wall; n: from A towards the bisector.
        const CMPoint a
            = c.m_position + Scaled(d, mapping.m_scale == 0 ? 0 : static_cast<int32_t>(3000000 / mapping.m_scale));
        // The distance to a is fixed on the screen, so in plan units it depends on the zoom: a
        // scale of 50000 gives 3000000 / 50000 = 60 units.
        const CMPoint h = CMLine(a, Perpendicular(d)).m_Intersect(CMLine(c.m_position, k - c.m_position));
        const double hx = double(h.m_x) - a.m_x;
        const double hy = double(h.m_y) - a.m_y;
        const double hLength = std::sqrt(hx * hx + hy * hy);
        // If h falls on a there is no direction to normalise; the zero vector then places both
        // labels at a instead of dividing by zero.
        const double nx = hLength > 0 ? hx / hLength : 0.0;
        const double ny = hLength > 0 ? hy / hLength : 0.0;

        // Measures in pixels, moves away from a in plan units, then converts the point back to
        // device pixels for the rectangle. The offset is half the text width plus half the wall
        // thickness, so it grows with both.
        const auto place = [&](const std::string& text, double sign, bool centred) {
            const auto size = measurer->m_MeasureText(text, "Tahoma", kAngleFontSize, marked, !marked, false);
            const double offset = mapping.m_PixelsToPlanReal(size.width / 2.0) + thickness / 2.0;
            const CRealPoint point(a.m_x + sign * nx * offset, a.m_y + sign * ny * offset);
            const CRealPoint device = mapping.m_PlanToScreenReal(point);
            const int32_t x = static_cast<int32_t>(std::lround(device.m_x));
            const int32_t y = static_cast<int32_t>(std::lround(device.m_y));
            // Adding the full width to the rounded left edge keeps odd sizes whole: a width of 25
            // runs from x - 12 to x + 13. The uncentred rectangle has its bottom right corner on
            // the point.
            const CMRect rect = centred ? CMRect(x - size.width / 2, y - size.height / 2,
                                                 x - size.width / 2 + size.width, y - size.height / 2 + size.height)
                                        : CMRect(x - size.width, y - size.height, x, y);
            const TextLabel label = MakeTextLabel(*measurer, defaultFontSize, text, rect, marked, kAngleFontSize);
            DrawTextLabel(drawing, defaultFontSize, marked, label, colours);
        };
        // The first text goes to the side of the bisector, the second to the opposite side of the
        // dragged wall.
        place(firstText, 1.0, true);
        place(secondText, -1.0, false);
    }
    return count;
}

} // namespace Tarvex::editor::roomcreator
