/*
 * Derives what a room needs from its ring of walls: outline, bounds, convex pieces, title place,
 * areas and point tests. m_RunDerivedSequence works out the plain geometry in a fixed order, after
 * which a room calculator runs and the section links and shape hash are renewed from its result.
 * m_Recalculate calls the calculator only when the wall signature has changed, while
 * m_RecalculateAll calls it regardless. The plan is reached through a weak link to the floor, so
 * either may be absent and callers here handle null. Three of the point tests start from m_bounds,
 * so m_CalcBounds has to follow a change to the walls.
 */
#include "model/CRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/SameOwner.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/Measures.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CWallSection.h"
#include "model/ModelGeometry.h"
#include "model/PlanItemFactory.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"

using namespace Tarvex::model_geometry;

const uint32_t CRoom::s_palette[7]
    = {0x00E0F0FF, 0x00E0FFE0, 0x00FFE8E0, 0x00E0F8F8, 0x00F0E0FF, 0x00FFF0E0, 0x00E8E8E8};

const char* const CRoom::s_defaultPreRoomText = "";

// The room takes its id from the plan's counter, which is possible only if the floor and its plan
// can already be reached; otherwise m_id keeps its initial value. m_colorRoomFill keeps the index
// as given, not the reduced one.
CRoom::CRoom(const std::weak_ptr<CFloor>& floor, RoomList* /*ownerList*/, std::shared_ptr<CRoomItem> shape,
             int32_t colourIndex)
    : m_floor(floor), m_shapeItem(std::move(shape)), m_colorRoomFill(colourIndex)
{
    // A colour index read from a file may be negative: use a non-negative
    // remainder so that the palette is never read out of range.
    const int32_t index = ((colourIndex % 7) + 7) % 7;
    // An index of -1 gives (-1 + 7) % 7 = 6, the last entry, and 7 wraps round to entry 0.
    m_fillColour = s_palette[index];
    if (CQVRData* plan = m_GetData())
        m_id = plan->m_TakeRoomId();
}

// The lock ends with this call, so the pointer returned does not keep the floor alive: use it at
// once and do not store it.
CFloor* CRoom::m_GetFloor() const
{
    auto floor = m_floor.lock();
    return floor.get();
}

// Null when the room has no living floor, as well as when the floor itself has no plan.
CQVRData* CRoom::m_GetData() const
{
    CFloor* floor = m_GetFloor();
    return floor ? floor->m_GetData() : nullptr;
}

StandardThicknesses CRoom::m_GetThicknesses() const
{
    CQVRData* plan = m_GetData();
    return plan ? plan->m_GetThicknesses() : StandardThicknesses();
}

// A side is recognised by identity: the floor holds this very object in its m_sides list. A room
// without a floor is not a side.
bool CRoom::m_IsSide() const
{
    CFloor* floor = m_GetFloor();
    if (!floor)
        return false;
    return std::any_of(floor->m_sides.begin(), floor->m_sides.end(),
                       [this](const auto& side) { return side.get() == this; });
}

CNamedArea* CRoom::m_GetMainArea() const { return m_namedAreas.empty() ? nullptr : m_namedAreas.front().get(); }

void CRoom::m_AddListEntry(const std::shared_ptr<CQVRObject>& object) { m_attachedObjects.push_back(object); }

// ---- values -----------------------------------------------------------------

int CRoom::m_IsHabitable() const
{
    // An external room is not habitable, even when m_habitable holds an explicit value.
    if (m_isExternal != 0)
        return 0;
    // -1 means that nothing was set, and only then does the type of the main area decide.
    if (m_habitable != -1)
        return m_habitable;
    const CNamedArea* area = m_GetMainArea();
    if (!area)
        return 0;
    return area->m_areaType == CNamedArea::s_areaBedroom || area->m_areaType == CNamedArea::s_areaReception
            || area->m_areaType == CNamedArea::s_areaConservatory
        ? 1
        : 0;
}

int CRoom::m_IsHeated() const
{
    // An explicit value wins over the items; with -1 the room counts as heated as soon as one item
    // is a heat source.
    if (m_heated != -1)
        return m_heated;
    for (const auto& item : m_items)
        if (item && item->m_IsHeatSource())
            return 1;
    return 0;
}

int32_t CRoom::m_GetCeilingHeight() const
{
    // The stored height may be negative and only its size is returned, so -2400 gives 2400.
    // INT32_MIN is taken apart because its absolute value does not fit in an int32_t.
    return m_ceilingHeight == INT32_MIN ? INT32_MAX : std::abs(m_ceilingHeight);
}

// A room whose main area has no room type reports extension 4 whatever m_extension holds; a room
// without areas reports its stored number.
int32_t CRoom::m_GetEffectiveExtension() const
{
    const CNamedArea* area = m_GetMainArea();
    if (area && area->m_roomType == CNamedArea::s_roomTypeNone)
        return 4;
    return m_extension;
}

// The stored m_extension is tested here, not the result of m_GetEffectiveExtension, so a main area
// without a room type does not exclude the room by itself.
bool CRoom::m_IsExcluded() const { return m_extension == 4 || m_outside != 0 || m_isExternal != 0 || m_IsSide(); }

std::string CRoom::m_GetPreRoomText() const { return m_userPreRoom.empty() ? s_defaultPreRoomText : m_userPreRoom; }

std::string CRoom::m_GetTitleText() const
{
    std::string text;
    // A text typed by the user replaces the caption and the size together; nothing is appended to
    // it.
    if (!m_userSizeAndShape.empty()) {
        text = m_userSizeAndShape;
    } else {
        if (m_shapeItem)
            text = m_shapeItem->m_GetCaption();
        const CNamedArea* area = m_GetMainArea();
        CQVRData* plan = m_GetData();
        // Whether a size is shown follows from the units the drawn plan shows, not from the unit
        // the user edits in.
        if (area && plan
            && area->m_ShowsSize(plan->m_settings.floorPlanShowsMetres, plan->m_settings.floorPlanShowsFeet)) {
            const std::string size = area->m_GetSizeText(plan->m_sizeShortForm);
            if (!size.empty())
                text += " " + size;
        }
    }
    // With no caption the text starts with the space put before the size, so leading spaces are
    // cut. A text of spaces alone becomes empty.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// ---- geometry -----------------------------------------------------------------

std::vector<CMPoint> CRoom::m_GetWallCorners() const
{
    // One point for each wall, in wall order; a curved wall counts as the straight line between
    // its corners. m_GetOutline follows the curves instead.
    std::vector<CMPoint> corners;
    corners.reserve(m_walls.size());
    for (const auto& wall : m_walls)
        corners.push_back(wall->m_start);
    return corners;
}

std::vector<CMPoint> CRoom::m_GetOutline() const
{
    std::vector<CMPoint> outline;
    outline.reserve(m_walls.size());
    for (const auto& wall : m_walls) {
        // The curve points stand in for the start of the wall. A curved wall whose points have not
        // been worked out yet still gives its start, so the corner is not lost from the outline.
        if (wall->m_IsCurved() && !wall->m_curvePoints.empty())
            outline.insert(outline.end(), wall->m_curvePoints.begin(), wall->m_curvePoints.end());
        else
            outline.push_back(wall->m_start);
    }
    return outline;
}

int CRoom::m_GetWindingSign() const
{
    // As DoubleArea(m_GetWallCorners()), without the list of corners: every
    // wall's outward normal asks this.
    const int64_t area
        = DoubleAreaOf(m_walls.size(), [this](size_t i) -> const CMPoint& { return m_walls[i]->m_start; });
    // A zero area counts as positive, so the result is 1 or -1 and never 0. m_CalcWallDrawPoints
    // relies on this when it uses 0 for "not worked out yet".
    return area >= 0 ? 1 : -1;
}

void CRoom::m_CalcWallDrawPoints(const CQVRMapping& mapping)
{
    // Worked out at the first wall (a room of no walls asks nothing).
    StandardThicknesses thicknesses;
    int sign = 0;
    // This room's owner: a wall whose room link was taken from it names this
    // room (rooms are owned by their own shared pointers, never aliased).
    const std::weak_ptr<CQVRObject> self = weak_from_this();
    // A room not held by a shared pointer has an empty self link, which cannot identify it as the
    // owner of a wall; its walls then look up their own values.
    const bool owned = !self.expired();
    for (const auto& wall : m_walls) {
        if (!wall)
            continue;
        if (sign == 0) {
            thicknesses = m_GetThicknesses();
            sign = m_GetWindingSign();
        }
        // A wall that names another room (or none) as its own takes that
        // room's values.
        if (owned && SameOwner(wall->m_room, self))
            wall->m_CalcDrawPoints(mapping, thicknesses, sign);
        else
            wall->m_CalcDrawPoints(mapping);
    }
}

// The flags choose which parts are summed, so one call can return the floor inside the walls, the
// area added by items, the strips under the wall sections, or a sum of these.
int64_t CRoom::m_CalcArea(int flags, const CQVRData* /*plan*/) const
{
    int64_t area = 0;
    if (flags & s_areaOutline) {
        // The doubled area is negative for one winding direction, so the sign is dropped before
        // halving: 4000 by 3000 gives 24,000,000 either way and adds 12,000,000.
        const int64_t doubled = DoubleArea(m_GetOutline());
        area += (doubled < 0 ? -doubled : doubled) / 2;
    }
    if (flags & s_areaItems)
        for (const auto& item : m_items)
            if (item)
                area += item->m_GetAddedFloorArea();
    if (flags & s_areaSections) {
        const StandardThicknesses thicknesses = m_GetThicknesses();
        for (const auto& wall : m_walls)
            for (const auto& section : wall->m_sections)
                area += int64_t(section->m_end - section->m_start) * section->m_GetThickness(thicknesses);
    }
    return area;
}

// The walls are laid end to end from the origin, with typed sizes replacing drawn lengths on
// axis-parallel walls. In a 4000 by 3000 room with only its first wall typed as 4100, the chain is
// (0,0), (4100,0), (4100,3000), (100,3000) and its area 12,150,000. The sign follows the winding,
// unlike the outline part of m_CalcArea.
int64_t CRoom::m_GetTypedSizeArea() const
{
    std::vector<CMPoint> chain;
    CMPoint point;
    for (const auto& wall : m_walls) {
        chain.push_back(point);
        CMPoint step = wall->m_vector;
        if (IsAxisParallel(step) && wall->m_userSize >= 1)
            step = ScaledTo(step, wall->m_userSize);
        // The point reached after the last wall is not added to the chain: the area closes from
        // the last corner to the first, even when the typed sizes do not meet.
        point += step;
    }
    return DoubleArea(chain) / 2;
}

void CRoom::m_CalcBounds()
{
    m_bounds = CMPolygon(m_GetOutline()).m_GetBoundingRect();
    // The drawn rectangle belonged to the former outline, so it is emptied together with the
    // change of bounds.
    m_drawRect = CMRect();
}

void CRoom::m_CalcMainAngle()
{
    size_t straight = 0;
    std::shared_ptr<CNormalWall> longest;
    for (const auto& wall : m_walls) {
        if (IsAxisParallel(wall->m_vector))
            ++straight;
        // Strictly longer, so the first of several equally long walls sets the angle.
        if (!longest || wall->m_GetLength() > longest->m_GetLength())
            longest = wall;
    }
    // When at least half of the walls are axis-parallel the room counts as upright: two of four
    // are enough, two of five are not.
    if (!longest || straight * 2 >= m_walls.size()) {
        m_mainAngle = 0.0;
        return;
    }
    // The longest wall's direction, folded into a quarter turn around 0.
    double angle = std::fmod(AngleOf(longest->m_vector), kPi / 2.0);
    // A wall at 170 degrees leaves 80 after the remainder, which becomes -10; one at 120 degrees
    // leaves 30 and stays.
    if (angle > kPi / 4.0)
        angle -= kPi / 2.0;
    m_mainAngle = angle;
}

namespace {

// Goes round the closed outline and compares the direction of the turn at each corner; one left
// and one right turn together make it not convex.
bool IsConvex(const std::vector<CMPoint>& points)
{
    const size_t count = points.size();
    if (count < 4)
        return true;
    int sign = 0;
    for (size_t i = 0; i < count; ++i) {
        const int64_t turn
            = Cross(points[(i + 1) % count] - points[i], points[(i + 2) % count] - points[(i + 1) % count]);
        // A corner lying on a straight line turns neither way and must not settle the sign or
        // contradict it.
        if (turn == 0)
            continue;
        const int s = turn > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

std::vector<CRealPoint> ToReal(const std::vector<CMPoint>& points)
{
    std::vector<CRealPoint> result;
    result.reserve(points.size());
    for (const CMPoint& p : points)
        result.emplace_back(p.m_x, p.m_y);
    return result;
}

} // namespace

// Splits the outline into pieces for placing the title, and sets the text bounds. An outline of
// fewer than three points leaves no pieces, and m_PositionTitle then leaves the title alone.
void CRoom::m_CalcPolygonPieces()
{
    m_polygonPieces.clear();
    std::vector<CMPoint> outline = m_GetOutline();
    m_textBounds = CMPolygon(outline).m_GetBoundingRect();
    if (outline.size() >= 3) {
        if (IsConvex(outline)) {
            m_polygonPieces.push_back(ToReal(outline));
        } else {
            // Ear clipping: the triangles are the convex pieces.
            const int sign = DoubleArea(outline) >= 0 ? 1 : -1;
            std::vector<CMPoint> rest = outline;
            // Each pass either clips one corner or leaves the loop, so at most size - 3 passes
            // clip anything and this limit is only a backstop.
            size_t guard = rest.size() * rest.size() + 10;
            while (rest.size() > 3 && guard-- > 0) {
                bool clipped = false;
                for (size_t i = 0; i < rest.size(); ++i) {
                    const CMPoint& a = rest[(i + rest.size() - 1) % rest.size()];
                    const CMPoint& b = rest[i];
                    const CMPoint& c = rest[(i + 1) % rest.size()];
                    const int64_t turn = Cross(b - a, c - b);
                    // A corner that is straight or turns against the winding of the outline points
                    // into the room, or has no area, and cannot be cut off as a triangle.
                    if (turn == 0 || (turn > 0 ? 1 : -1) != sign)
                        continue;
                    // One triangle for the tests of every point, which stop
                    // at the first point inside it.
                    const std::vector<CMPoint> triangle{a, b, c};
                    // The triangle may be cut only if no other corner lies in it. Points are
                    // compared by value, so a corner that repeats the position of a, b or c does
                    // not block the cut.
                    const bool empty = std::none_of(rest.begin(), rest.end(), [&](const CMPoint& p) {
                        return !(p == a) && !(p == b) && !(p == c) && PointInPolygon(triangle, p, true);
                    });
                    if (!empty)
                        continue;
                    m_polygonPieces.push_back(ToReal(triangle));
                    // a, b and c refer into rest and are invalid after the erase, so the scan must
                    // stop here and start again from the first corner. The piece was made from the
                    // copies in triangle.
                    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
                    clipped = true;
                    break;
                }
                if (!clipped)
                    break;
            }
            // What remains is normally the last triangle: an L-shaped room of six corners gives
            // three clipped triangles and this one. When no corner could be clipped, the whole
            // remainder is kept as one piece and may not be convex.
            m_polygonPieces.push_back(ToReal(rest));
        }
    }
    // Bays widen the bounds for text only; they are not added to the pieces, so the title is still
    // centred within the walls.
    for (const auto& item : m_items) {
        if (!item)
            continue;
        const CMPolygon bay = item->m_GetBayOutline();
        if (!bay.m_IsEmpty())
            m_textBounds.m_Union(bay.m_GetBoundingRect());
    }
}

// Reads m_polygonPieces, so m_CalcPolygonPieces must have run for the current walls. The title
// keeps its size and only changes place.
void CRoom::m_PositionTitle()
{
    CNamedArea* area = m_GetMainArea();
    if (!area || m_polygonPieces.empty())
        return;
    // The centre of the largest piece.
    const std::vector<CRealPoint>* best = nullptr;
    // Starting below zero lets even a piece without area be chosen, so best is set once there is
    // any piece.
    double bestArea = -1.0;
    for (const auto& piece : m_polygonPieces) {
        double doubled = 0.0;
        for (size_t i = 0; i < piece.size(); ++i) {
            const CRealPoint& a = piece[i];
            const CRealPoint& b = piece[(i + 1) % piece.size()];
            doubled += a.m_x * b.m_y - b.m_x * a.m_y;
        }
        if (std::fabs(doubled) > bestArea) {
            bestArea = std::fabs(doubled);
            best = &piece;
        }
    }
    // The centre is the average of the corners, not the centre of gravity. For a piece from (0,0)
    // to (4000,3000) it is (2000,1500), and a title 1000 wide and 200 high gets left 1500, top
    // 1400, right 2500, bottom 1600.
    double x = 0.0;
    double y = 0.0;
    for (const CRealPoint& p : *best) {
        x += p.m_x;
        y += p.m_y;
    }
    x /= static_cast<double>(best->size());
    y /= static_cast<double>(best->size());
    const int64_t halfWidth = area->m_titleRect.m_Width() / 2;
    const int64_t halfHeight = area->m_titleRect.m_Height() / 2;
    // Right and bottom are the new left and top plus the full size, not the half, so an odd width
    // is kept: 101 puts 50 on the left and 51 on the right.
    area->m_titleRect = CMRect(Clamp32(x - double(halfWidth)), Clamp32(y - double(halfHeight)),
                               Clamp32(x - double(halfWidth) + double(area->m_titleRect.m_Width())),
                               Clamp32(y - double(halfHeight) + double(area->m_titleRect.m_Height())));
}

namespace {

// Only the low 32 bits of the value count, and the unsigned arithmetic wraps by definition. The
// result depends on the order of the calls, so the same walls starting at another one normally
// hash differently.
void Mix(uint32_t& hash, int64_t value)
{
    hash = hash * 31u + static_cast<uint32_t>(value);
    hash ^= hash >> 15;
}

} // namespace

// Covers the sections and whether each is exterior, besides the walls. It therefore has to be
// taken after the calculator and the section links, as m_RunCalculator does.
int32_t CRoom::m_CalcShapeHash() const
{
    uint32_t hash = 987654321u;
    for (const auto& wall : m_walls) {
        Mix(hash, wall->m_start.m_x);
        Mix(hash, wall->m_start.m_y);
        Mix(hash, wall->m_vector.m_x);
        Mix(hash, wall->m_vector.m_y);
        for (const auto& section : wall->m_sections) {
            Mix(hash, section->m_start);
            Mix(hash, section->m_end);
            Mix(hash, section->m_IsExterior() ? 1 : 0);
        }
    }
    return static_cast<int32_t>(hash);
}

// Compares the walls with those of the last call and stores the new signature at once, so a second
// call without a change returns false. Sections are left out: they do not by themselves make
// m_Recalculate run the calculator.
bool CRoom::m_UpdateWallSignature()
{
    uint32_t hash = 987654321u;
    for (const auto& wall : m_walls) {
        Mix(hash, wall->m_start.m_x);
        Mix(hash, wall->m_start.m_y);
        Mix(hash, wall->m_vector.m_x);
        Mix(hash, wall->m_vector.m_y);
        Mix(hash, wall->m_IsCurved() ? 1 : 0);
    }
    const int32_t signature = static_cast<int32_t>(hash);
    const bool changed = signature != m_wallSignature;
    m_wallSignature = signature;
    return changed;
}

// Shifts the room without running the calculator, so stored positions have to take the offset
// here. Returns false, with nothing touched, for a zero offset.
bool CRoom::m_MoveBy(const CMPoint& offset)
{
    if (offset.m_IsZero())
        return false;
    for (const auto& wall : m_walls) {
        wall->m_start += offset;
        for (CMPoint& point : wall->m_curvePoints)
            point += offset;
    }
    for (const auto& wall : m_extraWalls) {
        wall->m_start += offset;
        wall->m_farCorner += offset;
    }
    // Only items that do not belong to a wall take the offset here, and their cached drawing is
    // dropped because it shows the old place.
    for (const auto& item : m_items)
        if (item && !item->m_IsWallItem()) {
            item->m_absAnchor += offset;
            item->m_position += offset;
            item->m_ClearCachedDrawing();
        }
    for (const auto& area : m_namedAreas) {
        // The title moves along with the room and is not centred anew, so its place relative to
        // the walls is kept.
        area->m_titleRect = CMRect(area->m_titleRect.m_left + offset.m_x, area->m_titleRect.m_top + offset.m_y,
                                   area->m_titleRect.m_right + offset.m_x, area->m_titleRect.m_bottom + offset.m_y);
        if (area->m_titleItem) {
            area->m_titleItem->m_absAnchor += offset;
            area->m_titleItem->m_position += offset;
            area->m_titleItem->m_ClearCachedDrawing();
        }
    }
    // The derived values are worked out from the moved walls, so these calls must come after the
    // offsets above.
    m_CalcWallVectors();
    m_CalcExtraWallVectors();
    m_CalcPolygonPieces();
    if (CQVRData* plan = m_GetData())
        plan->m_wallsChanged = 1;
    m_CalcBounds();
    for (const auto& area : m_namedAreas)
        for (Tarvex::Measures* measures : {area->m_mainMeasures.get(), area->m_plusMeasures.get()}) {
            if (!measures)
                continue;
            for (CMeasureLine* line : {measures->m_lines.m_width.get(), measures->m_lines.m_length.get()}) {
                if (!line)
                    continue;
                for (CMeasurePoint* end : {line->m_from.get(), line->m_to.get()})
                    if (end) {
                        // The measure lines are not worked out again here, so both the measured
                        // point and its label are shifted by hand.
                        end->m_measurePoint += offset;
                        end->m_labelPosition += offset;
                    }
            }
        }
    // The signature contains the wall starts, so a move changes it. Storing it now keeps the next
    // m_Recalculate from taking the move for a new shape and running the calculator.
    m_UpdateWallSignature();
    m_shapeHash = m_CalcShapeHash();
    return true;
}

bool CRoom::m_IsPointInside(const CMPoint& point) const
{
    if (!m_bounds.m_ContainsPoint(point))
        return false;
    const bool plainRectangle = m_walls.size() == 4
        && std::all_of(m_walls.begin(), m_walls.end(),
                       [](const auto& wall) { return !wall->m_IsCurved() && IsAxisParallel(wall->m_vector); });
    // For four straight axis-parallel walls the bounds are the room itself, so the test above has
    // already answered.
    if (plainRectangle)
        return true;
    return PointInPolygon(m_GetOutline(), point, true);
}

// Tests the outline even for a plain rectangle, where m_IsPointInside settles for the bounds.
bool CRoom::m_IsPointInsideOutline(const CMPoint& point) const
{
    return m_bounds.m_ContainsPoint(point) && PointInPolygon(m_GetOutline(), point, true);
}

bool CRoom::m_IsPointOnOpenWall(const CMPoint& point) const
{
    // On the wall's band: along the wall between its ends and across it
    // from its room-side line to its outside face (a unit's tolerance on
    // either side), where the section there has no wall on its far side.
    for (const auto& wall : m_walls) {
        const double along = AlongReal(wall->m_GetLine(), point);
        if (along < 0.0 || along > wall->m_GetLength())
            continue;
        const int32_t position = Clamp32(along);
        // The normal is asked for at length 1000 to keep precision in whole units, and the product
        // is divided by 1000 again: a point 60 outside the wall line gives 60.0. With a thickness
        // of 100, values above -1 and below 101 are on the band.
        const CMPoint outward = wall->m_GetOutwardNormal(1000);
        const double across = double(Dot(point - wall->m_start, outward)) / 1000.0;
        if (across <= -1.0 || across >= wall->m_GetThicknessAt(position, wall->m_GetPlanThicknesses()) + 1.0)
            continue;
        auto section = wall->m_GetSectionAt(position);
        if (section && section->m_HasNoWallOnOtherSide())
            return true;
    }
    return false;
}

bool CRoom::m_IsPointOnSharedWall(const CMPoint& point) const
{
    if (!m_bounds.m_ContainsPoint(point))
        return false;
    for (const auto& wall : m_walls) {
        const double along = AlongReal(wall->m_GetLine(), point);
        // Unlike the open-wall test, only points less than one unit from the wall line count, not
        // the whole thickness.
        if (along < 0.0 || along > wall->m_GetLength() || wall->m_GetDistanceToPoint(point) >= 1)
            continue;
        auto section = wall->m_GetSectionAt(Clamp32(along));
        if (section && !section->m_HasNoWallOnOtherSide())
            return true;
    }
    return false;
}

// ---- recalculation --------------------------------------------------------------

void CRoom::m_UpdateWallUserSizes()
{
    for (const auto& wall : m_walls) {
        // Anything below 1 means no typed size; it is brought to 0 and its size type cleared with
        // it, so later tests see one form.
        if (wall->m_userSize < 1) {
            wall->m_userSize = 0;
            wall->m_wallSizeType = 0;
        }
        wall->m_deducedSize = 0;
    }
    // The outline closes, so along each axis the walls of one direction are as
    // long as those of the other: when all but one wall of an axis have a
    // typed size, the remaining one follows from them.
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<std::shared_ptr<CNormalWall>> onAxis;
        for (const auto& wall : m_walls) {
            // A sloping or zero-length wall belongs to neither axis and takes no part in the
            // count.
            const bool horizontal = wall->m_vector.m_y == 0 && wall->m_vector.m_x != 0;
            const bool vertical = wall->m_vector.m_x == 0 && wall->m_vector.m_y != 0;
            if ((axis == 0 && horizontal) || (axis == 1 && vertical))
                onAxis.push_back(wall);
        }
        if (onAxis.size() < 2)
            continue;
        std::shared_ptr<CNormalWall> free;
        int untyped = 0;
        for (const auto& wall : onAxis)
            if (wall->m_userSize < 1) {
                ++untyped;
                free = wall;
            }
        // This is a mark, not a length. In a rectangle with one of its two horizontal walls typed,
        // the other is marked; with neither typed, none is.
        if (untyped == 1)
            free->m_deducedSize = 1;
    }
}

void CRoom::m_UpdateDimensionedWalls(const CQVRMapping& /*mapping*/)
{
    // Cleared before the test for hidden sizes, so a room that hides them ends with an empty list
    // rather than the former one.
    m_dimensionedWalls.clear();
    if (m_hideWallSizes != 0)
        return;
    for (const auto& wall : m_walls)
        if (wall->m_GetLength() > 0)
            m_dimensionedWalls.push_back(wall);
}

// Turns the measured lengths of the walls that show a size into typed sizes; sizes already typed
// stay. A room that hides its wall sizes is left unchanged, since its list is empty.
void CRoom::m_FixShownWallSizes(const CQVRMapping& mapping)
{
    m_UpdateDimensionedWalls(mapping);
    for (const auto& weak : m_dimensionedWalls)
        if (auto wall = weak.lock())
            if (wall->m_userSize < 1)
                wall->m_userSize = wall->m_GetLength();
}

void CRoom::m_UpdateSectionLinks(StandardThicknesses thicknesses)
{
    const StandardThicknesses own = Tarvex::RoomCalculator::m_ThicknessesForRoom(*this, thicknesses);
    std::vector<std::shared_ptr<CWallSection>> exterior;
    for (const auto& wall : m_walls) {
        for (const auto& section : wall->m_sections) {
            section->m_opposite = section->m_GetOppositeSection();
            section->m_UpdateGeometry(own);
            // The old link is dropped for every section, so one that is no longer exterior does
            // not keep pointing into the ring.
            section->m_nextExterior.reset();
            if (section->m_IsExterior())
                exterior.push_back(section);
        }
    }
    // The exterior sections form a closed ring in wall order: A to B, B to C, C back to A. A
    // single one links to itself.
    for (size_t i = 0; i < exterior.size(); ++i)
        exterior[i]->m_nextExterior = exterior[(i + 1) % exterior.size()];
}

// The order matters: the typed sizes read the wall vectors, and the title needs the pieces. The
// calculator is not part of this and comes after it.
void CRoom::m_RunDerivedSequence()
{
    m_CalcWallVectors();
    m_CalcExtraWallVectors();
    m_UpdateWallUserSizes();
    m_ClearMetaDraws();
    m_CalcBounds();
    m_CalcPolygonPieces();
    m_PositionTitle();
    m_CalcMainAngle();
}

// The calculator passed in comes first, then the one among the plan's services, then a plain local
// one that lives until the end of this call.
void CRoom::m_RunCalculator(CQVRData* plan, const CQVRMapping& mapping, Tarvex::RoomCalculator* calculator)
{
    Tarvex::RoomCalculator base;
    if (!calculator)
        calculator = plan && plan->m_services.roomCalculator ? plan->m_services.roomCalculator : &base;
    calculator->m_CalculateRoom(*this, plan, mapping);
    // The links are made from the sections as the calculator leaves them, and the shape hash below
    // reads them after that.
    m_UpdateSectionLinks(m_GetThicknesses());
    // The editor validates the walls of a floor whose walls changed.
    if (plan)
        plan->m_wallsChanged = 1;
    m_shapeHash = m_CalcShapeHash();
}

// The derived values are renewed at each call, but the calculator runs only when the walls differ
// from the last signature. Draw points and the list of dimensioned walls are not renewed here.
void CRoom::m_Recalculate(CQVRData* plan, const CQVRMapping& mapping, Tarvex::RoomCalculator* calculator)
{
    m_RunDerivedSequence();
    if (m_UpdateWallSignature())
        m_RunCalculator(plan, mapping, calculator);
}

void CRoom::m_RecalculateAll(CQVRData* plan, const CQVRMapping& mapping, Tarvex::RoomCalculator* calculator)
{
    m_RunDerivedSequence();
    // The answer is ignored because the calculator runs anyway; the call stores the signature so
    // that a following m_Recalculate does not repeat the work.
    m_UpdateWallSignature();
    m_RunCalculator(plan, mapping, calculator);
    for (const auto& wall : m_walls)
        wall->m_CalcDrawPoints(mapping);
    m_UpdateDimensionedWalls(mapping);
}

namespace {

// True only for a real crossing, where the ends of each segment lie strictly on opposite sides of
// the other. A shared end, a touch or an overlap along one line gives a zero product and does not
// count.
bool SegmentsCross(const CMPoint& a1, const CMPoint& a2, const CMPoint& b1, const CMPoint& b2)
{
    const int64_t d1 = Cross(a2 - a1, b1 - a1);
    const int64_t d2 = Cross(a2 - a1, b2 - a1);
    const int64_t d3 = Cross(b2 - b1, a1 - b1);
    const int64_t d4 = Cross(b2 - b1, a2 - b1);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

} // namespace

// Stops at the first finding. s_anotherPass means that the room was changed and must be checked
// again, since later tests were not reached; the other codes set here report a state that was left
// as it is.
RoomCheckResult CRoom::m_CheckRoom(const CQVRMapping& /*mapping*/)
{
    RoomCheckResult result;
    if (m_walls.size() < 3) {
        result.code = RoomCheckResult::s_tooFewWalls;
        result.text = "CRoom::m_CheckRoom - room " + std::to_string(m_id) + " has fewer than three walls";
        return result;
    }
    const size_t count = m_walls.size();
    for (size_t i = 0; i < count; ++i) {
        // The neighbour links must match the order of m_walls, with the ends joined: in a room of
        // four, wall 3 is followed by wall 0 and wall 0 is preceded by wall 3.
        if (m_walls[i]->m_next.lock() != m_walls[(i + 1) % count]
            || m_walls[i]->m_previous.lock() != m_walls[(i + count - 1) % count]) {
            // Mend the ring and let the floor look again.
            m_LinkWalls();
            m_CalcWallVectors();
            result.code = RoomCheckResult::s_anotherPass;
            result.text = "CRoom::m_CheckRoom - walls of room " + std::to_string(m_id) + " relinked";
            return result;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (m_walls[i]->m_GetEndPoint() == m_walls[i]->m_start) {
            // Removing a wall from a room of three would leave two, below the minimum tested
            // above, so there it is only reported.
            if (count > 3) {
                // The items go to the next wall before the removal, while index i still names
                // their wall. Returning afterwards avoids going on with indices that have shifted.
                m_MoveItemsToNextWall(i);
                m_RemoveWallAt(i);
                m_CalcWallVectors();
                result.code = RoomCheckResult::s_anotherPass;
                result.text = "CRoom::m_CheckRoom - zero-length wall removed from room " + std::to_string(m_id);
            } else {
                result.code = RoomCheckResult::s_zeroLengthWall;
                result.text = "CRoom::m_CheckRoom - room " + std::to_string(m_id) + " has a zero-length wall";
            }
            return result;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (m_walls[i]->m_IsCurved())
            continue;
        // Neighbouring walls share a corner and are not compared, which also rules out the first
        // with the last. In a room of four only 0 with 2 and 1 with 3 are tested. Curved walls are
        // passed over, as the line between their ends is not their course.
        for (size_t j = i + 2; j < count; ++j) {
            if (i == 0 && j == count - 1)
                continue;
            if (m_walls[j]->m_IsCurved())
                continue;
            if (SegmentsCross(m_walls[i]->m_start, m_walls[i]->m_GetEndPoint(), m_walls[j]->m_start,
                              m_walls[j]->m_GetEndPoint())) {
                result.code = RoomCheckResult::s_wallsDoNotClose;
                result.text = "CRoom::m_CheckRoom - walls of room " + std::to_string(m_id) + " cross each other";
                return result;
            }
        }
    }
    return result;
}
