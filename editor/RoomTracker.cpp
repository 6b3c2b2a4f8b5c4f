/*
 * Turns a held press on a room into a drag and, on release, into a rebuilt room at the new place.
 * RoomHitByUser arms a timer; when it fires for a press still held, the press gives way to a
 * RoomTracker, whose constructor copies the floor's geometry once and does not refresh it during
 * the drag. Pointer movements pass through m_MoveTo, which fills the moved outline, the band, the
 * snapped edges and the overlap flag; m_DrawOverlay paints these and OnTrackerMouseUp acts on
 * them. Release reads that stored state and not the pointer, so the last movement decides the
 * place.
 */
#include "editor/RoomTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Angles.h"
#include "core/ClipperBridge.h"
#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/RoomHitByUser.h"
#include "editor/UiServices.h"
#include "editor/UndoData.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"

namespace Tarvex::editor {

namespace {

// One degree in radians: the tolerance within which two directions count as parallel.
constexpr double s_roomSnapDegree = 0.017453292519943295;
// A direction component smaller than this counts as zero, which makes the edge axis-parallel for
// the correction in m_FindSnap.
constexpr double s_roomSnapAxisEpsilon = 1.1920928955078125e-07;

bool RoomDraggingSwitchOn(const CQVRBaseApp_Edit& editor) { return editor.m_HasFeatureWord("allowRoomDragging"); }

// An integer difference; one that leaves the int32 range becomes 100000.
double RoomOffsetPart(int32_t to, int32_t from)
{
    // Widened before subtracting, since the difference of two int32 values can overflow:
    // 2000000000 - (-2000000000) is 4000000000, which the next line turns into 100000.
    const int64_t difference = int64_t(to) - from;
    const int64_t kept = difference > INT32_MAX || difference < INT32_MIN ? 100000 : difference;
    // Passing through float rounds large differences: above 16777216 not every whole number
    // survives, so 16777217 becomes 16777216.
    return static_cast<double>(static_cast<float>(kept));
}

// Where each edge of the room's face stands on the room's walls: the index
// of its wall and of its section (-1 for none).
struct WallLink {
    // Weak, so a recorded link does not keep an edge alive; RestoreWallLinks skips edges that are
    // gone.
    std::weak_ptr<Tarvex::mesh::MeshEdge> m_edge;
    int m_wall = -1;
    int m_section = -1;
};

// Walls and sections are matched by pointer identity, so this has to run while the edges still
// refer to the walls in room.m_walls, before m_ReadJson replaces them. A floor without a mesh, or
// a room without a face, gives an empty list, which RestoreWallLinks accepts.
std::vector<WallLink> RecordWallLinks(const CFloor& floor, const CRoom& room)
{
    std::vector<WallLink> links;
    const auto face = floor.m_mesh ? floor.m_mesh->m_FindFaceForRoom(&room) : nullptr;
    if (!face)
        return links;
    for (const auto& edge : face->m_GetEdges()) {
        WallLink link{edge};
        const auto wall = edge->m_wall.lock();
        for (std::size_t i = 0; wall && i < room.m_walls.size(); ++i)
            if (room.m_walls[i] == wall) {
                link.m_wall = static_cast<int>(i);
                const auto section = edge->m_wallSection.lock();
                for (std::size_t j = 0; section && j < wall->m_sections.size(); ++j)
                    if (wall->m_sections[j] == section)
                        link.m_section = static_cast<int>(j);
            }
        // Edges without a matching wall are recorded too, with -1, and are passed over when
        // restoring.
        links.push_back(link);
    }
    return links;
}

// Reading a room's settings makes its walls anew: its face's edges take the
// new walls and sections at the recorded places, and the sections across
// name them.
void RestoreWallLinks(const CFloor& floor, const CRoom& room, const std::vector<WallLink>& links)
{
    std::vector<std::shared_ptr<Tarvex::mesh::MeshEdge>> edges;
    for (const WallLink& link : links) {
        const auto edge = link.m_edge.lock();
        // The walls read back may be fewer than those recorded, so the index is checked against
        // the new list before use.
        if (!edge || link.m_wall < 0 || static_cast<std::size_t>(link.m_wall) >= room.m_walls.size())
            continue;
        const auto& wall = room.m_walls[static_cast<std::size_t>(link.m_wall)];
        edge->m_wall = wall;
        // Cleared first, so that an edge whose section index has no counterpart in the new wall
        // ends up with no section and not with one of the old wall.
        edge->m_wallSection.reset();
        if (link.m_section >= 0 && static_cast<std::size_t>(link.m_section) < wall->m_sections.size())
            edge->m_wallSection = wall->m_sections[static_cast<std::size_t>(link.m_section)];
        edges.push_back(edge);
        // The edge on the other side of the wall joins the list, so the linking below covers both
        // sides.
        if (const auto opposite = edge->m_GetOpposite())
            edges.push_back(opposite);
    }
    if (floor.m_mesh && !edges.empty())
        Tarvex::mesh::LinkEdgesToWallSections(edges);
}

// Within this of a quarter turn the geometry helpers turn vectors exactly by
// the quarter turn; a direction exactly along an axis is not affected.
bool RoomSnapNearQuarterTurn(double angle)
{
    const double quarter = std::numbers::pi / 2.0;
    // std::remainder gives the signed distance to the nearest quarter turn. An angle of 1.565
    // leaves about 0.0058 and is near; exactly pi / 2 leaves 0 and is not; 1.5 leaves about 0.071
    // and is too far.
    const double rest = std::fabs(std::remainder(angle, quarter));
    return rest < 0.011 && rest > 0.0;
}

// Writes into the caller's list, so the buffers the tracker keeps between movements are reused.
// The source stays untouched, which lets each movement start from the original points.
void TranslateRoomPoints(const std::vector<CRealPoint>& from, const CRealPoint& by, std::vector<CRealPoint>& to)
{
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        to[i] = CRealPoint(from[i].m_x + by.m_x, from[i].m_y + by.m_y);
}

} // namespace

// ---- the room press ----------------------------------------------------------------------------

bool RoomHitByUser::m_OffersRoomMove(CQVRBaseApp_Edit& editor) const
{
    if (!RoomDraggingSwitchOn(editor))
        return false;
    const CQVRData* plan = editor.m_GetData();
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!plan || !room)
        return false;
    const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor();
    if (!floor || floor->m_rooms.empty())
        return false;
    // The only room of a single-floor plan is not offered a move, whatever m_CanMoveRoom would
    // say.
    if (plan->m_floors.size() == 1 && plan->m_floors.front()->m_rooms.size() == 1)
        return false;
    return editor.m_CanMoveRoom(room);
}

// Uses shared_from_this, so the press must already be owned by a shared_ptr. The timer keeps just
// a weak reference to it and does not prolong its life.
void RoomHitByUser::m_StartPressTimer(CQVRBaseApp_Edit& editor)
{
    if (m_OffersRoomMove(editor))
        editor.m_timers.m_AddPendingTimer(std::make_shared<OnPanStartTimer>(shared_from_this()),
                                          RoomTracker::s_pressHoldMs, "PanStart");
}

bool OnPanStartTimer::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Only the press that asked for the timer, and only while it is held.
    const std::shared_ptr<RoomHitByUser> press = m_press.lock();
    // Comparing with the editor's current press filters out a timer that outlived its press: after
    // a release, or once another press has taken its place, the two pointers differ and nothing
    // starts.
    if (press && editor.m_state->m_roomHit == press)
        press->m_StartRoomTracker(editor);
    return true;
}

void RoomHitByUser::m_StartRoomTracker(CQVRBaseApp_Edit& editor)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room)
        return;
    // Asked again although m_OffersRoomMove asked before the timer was set, because the room may
    // have changed while the press was held. Here a refusal is shown to the user instead of being
    // silent.
    if (!editor.m_CanMoveRoom(room)) {
        editor.m_GetUiServices().m_ShowCentredMessage(editor, "You can only move brand-new rooms.",
                                                         RoomTracker::s_messageMs);
        editor.m_WakeUp();
        return;
    }
    // The pressed point goes in as the recorded start, so m_OnTrackerStart leaves it alone and the
    // offset counts from where the press began.
    auto tracker = std::make_shared<RoomTracker>(room, m_planPoint, true);
    // An unusable tracker is dropped before the press is given up, so the press carries on as if
    // no move had been asked for.
    if (!tracker->m_IsUsable())
        return;
    // The press ends here: while it is held the editor refuses edits, which
    // would stop the automatic undo of an invalid move and Ctrl+Z.
    const std::shared_ptr<RoomHitByUser> keep = editor.m_state->m_roomHit;
    // The local copy above holds the press object through this reset; without it the reset could
    // destroy the object whose method is still running.
    editor.m_state->m_roomHit.reset();
    editor.m_SetTracker(std::move(tracker));
    RedrawPlanForDrag(editor);
}

// Makes the room current and, for a tap that qualifies, opens or closes its menu. The room is
// taken as a parameter and not from the press's own weak reference.
void RoomHitByUser::m_OnRoomTrackerUp(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                      const CMPoint& pressPixel, const CMPoint& releasePixel)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan || !room)
        return;
    plan->m_SetCurrentRoom(nullptr);
    // A tap stays under 3 pixels on both axes: from (100, 100) to (102, 98) is a tap, to (103,
    // 100) is not. The int64 widening keeps the subtraction from overflowing.
    const bool tap = std::llabs(int64_t(pressPixel.m_x) - releasePixel.m_x) < 3
        && std::llabs(int64_t(pressPixel.m_y) - releasePixel.m_y) < 3;
    const bool energyView = editor.m_IsEnergyViewOn();
    // The floor's current room is set in the energy view as well, while the editor's own selection
    // below is left out there.
    if (const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor())
        floor->m_currentRoom = room;
    if (!energyView)
        editor.m_SetCurrentRoom(*plan, room, false);
    if (plan->m_fitPending)
        editor.m_ZoomToFit(0, plan->m_fitOptions.m_resetZoom, plan->m_fitOptions.m_recomputeScale,
                           plan->m_fitOptions.m_noExtent);
    editor.m_InitHypers(room);
    const std::shared_ptr<CRoom> previous = m_currentRoom.lock();
    // Outside the energy view, a single tap on a room other than the one in m_currentRoom just
    // selects it; the menu needs a double click or a tap on the room already held there. An
    // expired m_currentRoom gives null, which cannot equal the checked room.
    if (tap && (editor.m_pointerEvents.m_doubleClick || energyView || previous == room)) {
        // With the menu already open, the same tap closes it, so repeated taps toggle it. When no
        // menu action could be made, nothing is queued.
        if (m_itemMenuOpen) {
            editor.m_CloseItemMenu();
        } else if (std::shared_ptr<CAction> menu
                   = editor.m_GetItemMenuServices().m_MakeRoomMenuAction(editor, room, energyView)) {
            editor.m_QueueActionWithSource(std::move(menu), "PointerEvents::m_OnRoomTrackerUp");
            editor.m_WakeUp();
        }
    } else if (plan->m_GetCurrentRoom()) {
        editor.m_InitHypers(room);
    }
    RedrawPlanForDrag(editor);
}

} // namespace Tarvex::editor

bool CQVRBaseApp_Edit::m_CanMoveRoom(const std::shared_ptr<CRoom>& room)
{
    // The outline kept from creation is required because OnTrackerMouseUp rebuilds the room from
    // m_createdFromPoints. A room with items is refused.
    if (!room || !Tarvex::editor::RoomDraggingSwitchOn(*this) || !room->m_items.empty()
        || room->m_createdFromPoints.empty())
        return false;
    const CFloor* floor = room->m_GetFloor();
    if (!floor)
        return false;
    if (floor->m_rooms.size() > 1)
        return true;
    const std::shared_ptr<CFloor> main = m_data ? m_data->m_GetMainFloor() : nullptr;
    // Reached when the room is alone on its floor. Such a room may move on a floor other than the
    // main one, or when there is no main floor; alone on the main floor it stays.
    return !main || main.get() != floor;
}

namespace Tarvex::editor {

// ---- the room move ---------------------------------------------------------------------------------

RoomTracker::RoomTracker(const std::shared_ptr<CRoom>& room, const CMPoint& startPoint, bool startRecorded)
    : m_room(room), m_startPoint(startPoint), m_startRecorded(startRecorded)
{
    // Each early return below leaves m_usable false, and m_MoveTo, m_DrawOverlay and the release
    // all test it, so a half-filled tracker does nothing.
    const CFloor* floor = room ? room->m_GetFloor() : nullptr;
    const mesh::Mesh* floorMesh = floor ? floor->m_mesh.get() : nullptr;
    const std::shared_ptr<mesh::MeshFace> face = floorMesh ? floorMesh->m_FindFaceForRoom(room.get()) : nullptr;
    if (!face)
        return;
    m_corners = face->m_GetCornerPoints();
    m_faceOutline = face->m_GetVertexPoints();
    if (m_faceOutline.empty() || m_corners.empty())
        return;
    // The band is one closed polygon: the outline forwards, its first point again, then the offset
    // outline backwards and its starting point again. With outline A B C D and offset a b c d the
    // order is A B C D A d c b a d. The opposite directions leave a strip between the two outlines
    // instead of a filled area.
    const std::vector<CRealPoint> offset = mesh::OffsetRealPolygon(m_corners, s_bandWidth);
    m_band = m_faceOutline;
    m_band.push_back(m_faceOutline.front());
    m_band.insert(m_band.end(), offset.rbegin(), offset.rend());
    if (!offset.empty())
        m_band.push_back(offset.back());

    // Outlines of the other faces, for the overlap test. The room's own face is left out, or the
    // room would collide with the place it came from.
    std::vector<std::vector<CRealPoint>> others;
    for (const auto& other : floorMesh->m_faces) {
        if (!other)
            continue;
        for (const auto& edge : other->m_GetEdges()) {
            // The two lists grow together, so one index names both an edge's geometry and its mesh
            // object; Snap::m_floorEdge relies on this. The room's own edges are included, so the
            // original place also attracts the room.
            m_floorEdgeObjects.push_back(edge);
            const CRealPoint start = edge->m_GetStartPoint();
            const CRealPoint end = edge->m_GetEndPoint();
            m_floorEdges.push_back({start, CRealPoint(end.m_x - start.m_x, end.m_y - start.m_y)});
        }
        if (other != face)
            others.push_back(other->m_GetVertexPoints());
    }
    for (std::size_t j = 0; j < m_floorEdges.size(); ++j) {
        const FloorEdgeRecord& edge = m_floorEdges[j];
        const double angle = std::atan2(edge.m_direction.m_y, edge.m_direction.m_x);
        const bool alongY = std::fabs(edge.m_direction.m_x) < s_roomSnapAxisEpsilon;
        const bool alongX = !alongY && std::fabs(edge.m_direction.m_y) < s_roomSnapAxisEpsilon;
        // An edge enters the angle index only if its angle agrees exactly with the axis its
        // correction uses. A direction of (0, 0) counts as along Y, yet atan2 gives 0 and not a
        // quarter turn, so it goes to m_unindexedEdges.
        if ((alongY && std::fabs(angle) != std::numbers::pi / 2.0)
            || (alongX && angle != 0.0 && std::fabs(angle) != std::numbers::pi)) {
            m_unindexedEdges.push_back(j);
            continue;
        }
        // The signed distance of the edge's line from the origin, equal for parallel lines
        // wherever the edge lies on them. For an edge along X at y = 300 the angle is 0 and the
        // value is 0 * x + 1 * 300 = 300.
        m_edgesByAngle[angle].m_lines.emplace_back(
            -std::sin(angle) * edge.m_start.m_x + std::cos(angle) * edge.m_start.m_y, j);
    }
    // m_FindSnap runs a binary search over these lists, which needs them sorted by offset.
    for (auto& [angle, group] : m_edgesByAngle)
        std::sort(group.m_lines.begin(), group.m_lines.end());
    try {
        // Relative to a point of the room: far plans stay within the paths.
        m_othersUnion = std::make_unique<ClipperAreaOverlap>(others, m_faceOutline.front(), s_cleanDistance);
    } catch (const std::exception&) {
        return;
    }
    // Starting at the original place lets a release without any movement count as unmoved.
    m_movedOutline = m_faceOutline;
    m_movedBand = m_band;
    m_usable = true;
}

// Defined here and not in the header, where ClipperAreaOverlap is just declared: destroying the
// unique_ptr needs the complete type.
RoomTracker::~RoomTracker() = default;

void RoomTracker::m_OnTrackerStart(CQVRBaseApp_Edit& /*editor*/, const CMPoint& plan)
{
    // A start point given to the constructor wins; otherwise the first point reported here becomes
    // the origin of the offset.
    if (!m_startRecorded) {
        m_startPoint = plan;
        m_startRecorded = true;
    }
}

// Tries each edge between neighbouring corners against the nearly parallel floor edges and keeps
// the shortest correction. The correction points from the floor line to the corner, so the caller
// subtracts it: a corner at y = 304 over a line at y = 300 gives (0, 4), and the room moves by -4.
std::optional<RoomTracker::Snap> RoomTracker::m_FindSnap(const std::vector<CRealPoint>& corners, double maxDistance,
                                                         const CRealPoint* avoid) const
{
    const std::size_t count = corners.size();
    if (count == 0)
        return std::nullopt;
    double best = 999999.0;
    std::optional<Snap> found;
    const double avoidAngle = avoid ? std::atan2(avoid->m_y, avoid->m_x) : 0.0;
    const double avoidBack = avoid ? std::atan2(-avoid->m_y, -avoid->m_x) : 0.0;
    // A parallel line farther across than this cannot give a correction
    // within reach (one unit of slack for rounding).
    const double reach = std::min(maxDistance, best) + 1.0;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < count; ++i) {
        const CRealPoint& from = corners[i];
        // The modulo closes the polygon: the last corner pairs with the first.
        const CRealPoint& to = corners[(i + 1) % count];
        const double dx = to.m_x - from.m_x;
        const double dy = to.m_y - from.m_y;
        const double angle = std::atan2(dy, dx);
        if (avoid
            && (std::fabs(angle - avoidAngle) < s_roomSnapDegree || std::fabs(angle - avoidBack) < s_roomSnapDegree))
            continue;
        const double back = std::atan2(-dy, -dx);
        // The floor edges whose direction is within a degree of the corner
        // edge's either way, and whose line passes within reach of C[i].
        candidates.clear();
        // The index holds directed angles, so a floor edge running the other way lies in a
        // different group, half a turn away; both directions are looked up.
        for (const double direction : {angle, back}) {
            for (auto group = m_edgesByAngle.upper_bound(direction - s_roomSnapDegree);
                 group != m_edgesByAngle.end() && group->first < direction + s_roomSnapDegree; ++group) {
                if (std::fabs(group->first - direction) >= s_roomSnapDegree)
                    continue;
                const auto& lines = group->second.m_lines;
                if (RoomSnapNearQuarterTurn(group->first)) {
                    // Turned as a quarter turn, the correction is not the
                    // distance across the line: every line is read.
                    for (const auto& line : lines)
                        candidates.push_back(line.second);
                    continue;
                }
                const double across = -std::sin(group->first) * from.m_x + std::cos(group->first) * from.m_y;
                // Index 0 makes this the smallest pair at that offset, so a line exactly at the
                // lower limit is still found.
                auto line
                    = std::lower_bound(lines.begin(), lines.end(), std::make_pair(across - reach, std::size_t(0)));
                for (; line != lines.end() && line->first <= across + reach; ++line)
                    candidates.push_back(line->second);
            }
        }
        candidates.insert(candidates.end(), m_unindexedEdges.begin(), m_unindexedEdges.end());
        // In the floor's edge order, as a scan of every edge would meet them.
        std::sort(candidates.begin(), candidates.end());
        // std::unique drops just adjacent repeats, so it depends on the sort above. The order also
        // settles ties: with equal distances the lowest floor edge index wins, as the comparison
        // with best is strict.
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const std::size_t j : candidates) {
            const FloorEdgeRecord& edge = m_floorEdges[j];
            const double b = std::atan2(edge.m_direction.m_y, edge.m_direction.m_x);
            // Needed for the unindexed edges, which were added without any look at their angle.
            if (std::fabs(b - angle) >= s_roomSnapDegree && std::fabs(b - back) >= s_roomSnapDegree)
                continue;
            CRealPoint u;
            if (std::fabs(edge.m_direction.m_x) < s_roomSnapAxisEpsilon) {
                u = CRealPoint(from.m_x - edge.m_start.m_x, 0.0);
            } else if (std::fabs(edge.m_direction.m_y) < s_roomSnapAxisEpsilon) {
                u = CRealPoint(0.0, from.m_y - edge.m_start.m_y);
            } else {
                // The part of C[i] - Q across the edge's line, turned as
                // the geometry helpers turn (quarter turns exactly).
                u = CRealPoint(from.m_x - edge.m_start.m_x, from.m_y - edge.m_start.m_y);
                // Turning by the negative angle lays the edge along X, so clearing x removes the
                // part along the edge, and turning back leaves the perpendicular part. For a 45
                // degree line through the origin and a corner at (0, 10), this gives (-5, 5);
                // subtracting it puts the corner at (5, 5), on the line.
                RotateRealVector(u, -NormaliseAngle(b));
                u.m_x = 0.0;
                RotateRealVector(u, b);
            }
            const double length = std::sqrt(u.m_x * u.m_x + u.m_y * u.m_y);
            // Strict, so a distance equal to maxDistance does not snap, and a maxDistance of 0
            // turns snapping off.
            if (length < maxDistance && length < best) {
                best = length;
                found = Snap{u, i, j};
            }
        }
    }
    // A zero distance beats any other, so when the nearest line is already touched the search
    // reports no snap. In m_MoveTo the second search is then skipped as well.
    if (!found || best <= 0.0)
        return std::nullopt;
    return found;
}

bool RoomTracker::m_Overlaps(const std::vector<CRealPoint>& outline) const
{
    if (!m_othersUnion)
        return false;
    try {
        return m_othersUnion->m_Overlaps(outline);
    } catch (const std::exception&) {
        // Dragged beyond what the paths can hold: never dropped there.
        return true;
    }
}

void RoomTracker::m_MoveTo(const CMPoint& plan, int64_t scale)
{
    if (!m_usable)
        return;
    // Measured from the start point at every movement and not added to the last one, so earlier
    // snaps and rounding do not build up.
    m_offset = CRealPoint(RoomOffsetPart(plan.m_x, m_startPoint.m_x), RoomOffsetPart(plan.m_y, m_startPoint.m_y));
    TranslateRoomPoints(m_corners, m_offset, m_movedCorners);
    m_snappedEdges.clear();
    m_snappedOffset = m_offset;
    // The reach shrinks as the scale grows: 50000 gives 20 plan units, 100000 gives 10. A scale of
    // zero or less gives 0 and so no snapping, and avoids the division.
    const double maxDistance = scale > 0 ? 1000000.0 / static_cast<double>(scale) : 0.0;
    if (const std::optional<Snap> first = m_FindSnap(m_movedCorners, maxDistance, nullptr)) {
        m_snappedOffset.m_x -= first->m_correction.m_x;
        m_snappedOffset.m_y -= first->m_correction.m_y;
        m_snappedEdges.push_back(m_floorEdgeObjects[first->m_floorEdge]);
        const CRealPoint& a = m_movedCorners[first->m_corner];
        const CRealPoint& b = m_movedCorners[(first->m_corner + 1) % m_movedCorners.size()];
        // The direction of the corner edge that snapped. Leaving out edges parallel to it makes
        // the second search look for a correction in another direction.
        const CRealPoint avoid(b.m_x - a.m_x, b.m_y - a.m_y);
        // Searches from the same unsnapped corners as the first, and both corrections are
        // subtracted from the offset. With an offset of (500, 200) and corrections (0, 4) and (3,
        // 0) the room ends at (497, 196).
        if (const std::optional<Snap> second = m_FindSnap(m_movedCorners, maxDistance, &avoid)) {
            m_snappedOffset.m_x -= second->m_correction.m_x;
            m_snappedOffset.m_y -= second->m_correction.m_y;
            m_snappedEdges.push_back(m_floorEdgeObjects[second->m_floorEdge]);
        }
    }
    TranslateRoomPoints(m_faceOutline, m_snappedOffset, m_movedOutline);
    TranslateRoomPoints(m_band, m_snappedOffset, m_movedBand);
    // Tested after snapping, on the outline that is drawn and later dropped.
    m_overlaps = m_Overlaps(m_movedOutline);
}

bool RoomTracker::m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& plan)
{
    CloseItemMenuForDrag(editor);
    m_MoveTo(plan, mapping.m_scale);
    MarkDragOverlayChanged(editor);
    return true;
}

bool RoomTracker::OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& /*plan*/)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CRoom> room = m_room.lock();
    CQVRData* plan = editor.m_GetData();
    const std::shared_ptr<CFloor> floor = room && room->m_floor.lock() ? room->m_floor.lock() : nullptr;
    // The whole outline is shifted by one offset, so its first point speaks for all of them. An
    // empty outline, as in an unusable tracker, counts as unmoved and keeps the index 0 from being
    // read.
    const bool unmoved = m_movedOutline.empty()
        || (std::fabs(m_movedOutline[0].m_x - m_faceOutline[0].m_x) < 0.001
            && std::fabs(m_movedOutline[0].m_y - m_faceOutline[0].m_y) < 0.001);
    if (m_usable && !m_overlaps && !unmoved && room && floor && plan) {
        // Taken from the snapped outline and not from the pointer, so the room lands where it was
        // last shown.
        const CRealPoint delta(m_movedOutline[0].m_x - m_faceOutline[0].m_x,
                               m_movedOutline[0].m_y - m_faceOutline[0].m_y);
        std::vector<CRealPoint> points;
        TranslateRoomPoints(room->m_createdFromPoints, delta, points);
        std::vector<CRealPoint> corners;
        TranslateRoomPoints(room->m_createdFromWallCorners, delta, corners);
        const std::vector<int32_t> sizes = room->m_createdFromUserSizes;
        nlohmann::json saved;
        try {
            // Written before the room leaves the floor. If this throws, saved stays null, and the
            // is_object test further down skips the settings while the move goes on.
            saved = room->m_WriteJson();
        } catch (const std::exception&) {
        }
        // The vertices are gathered before the calls below change the mesh.
        if (floor->m_mesh) {
            std::vector<CRealPoint> vertices;
            vertices.reserve(floor->m_mesh->m_vertices.size());
            for (const auto& vertex : floor->m_mesh->m_vertices)
                if (vertex)
                    vertices.push_back(vertex->m_point);
            std::set<int> aligned;
            AlignPointsToVertices(corners, vertices, aligned);
        }
        std::size_t index = floor->m_rooms.size();
        std::shared_ptr<CRoom> moved;
        try {
            editor.m_GetMeshEditorServices().m_ApplyMeshFaceChange(editor, *floor, room);
            const auto place = std::find(floor->m_rooms.begin(), floor->m_rooms.end(), room);
            // Remembers the room's place in the list, so a failed move can put it back in the same
            // order.
            index = static_cast<std::size_t>(place - floor->m_rooms.begin());
            if (place != floor->m_rooms.end())
                floor->m_rooms.erase(place);
            // The floor is recalculated without the room before the new one is made, so the old
            // and the new room do not stand on it together.
            editor.m_GetMeshEditorServices().m_RecalculateCurrentFloor(editor);
            moved = editor.m_GetItemEditorServices().m_CreateRoomFromOutline(editor, *floor, mapping, points, corners, sizes);
        } catch (const std::exception& error) {
            // A failure leaves the floor as it was, not without the room.
            editor.m_AddToErrorLog(std::string("RoomTracker::OnTrackerMouseUp:\r\n") + error.what());
            moved.reset();
        }
        if (!moved) {
            // Nothing could be made at the new place: the room stays.
            if (std::find(floor->m_rooms.begin(), floor->m_rooms.end(), room) == floor->m_rooms.end())
                floor->m_rooms.insert(
                    floor->m_rooms.begin() + static_cast<std::ptrdiff_t>(std::min(index, floor->m_rooms.size())), room);
            // Has its own try because this recalculation can fail too, and the error should be
            // logged without leaving the handler.
            try {
                editor.m_GetMeshEditorServices().m_RecalculateCurrentFloor(editor);
            } catch (const std::exception& error) {
                editor.m_AddToErrorLog(std::string("RoomTracker::OnTrackerMouseUp:\r\n") + error.what());
            }
        } else {
            if (saved.is_object()) {
                try {
                    // The room's own settings come along; its walls are the
                    // new ones.
                    const nlohmann::json own = moved->m_WriteJson();
                    // The saved values of these keys describe walls at the old place, so the new
                    // room's values replace them; a key the new room does not write is removed.
                    for (const char* key : {"walls", "extraWalls", "mainWallIndex"}) {
                        if (own.contains(key))
                            saved[key] = own[key];
                        else
                            saved.erase(key);
                    }
                    // Recorded just before m_ReadJson, while the edges still match the walls by
                    // pointer.
                    const std::vector<WallLink> links = RecordWallLinks(*floor, *moved);
                    moved->m_ReadJson(saved);
                    RestoreWallLinks(*floor, *moved, links);
                } catch (const std::exception&) {
                }
            }
            // Set after m_ReadJson, so the shifted outline stands whatever the saved settings
            // held. The next move of this room starts from these lists.
            moved->m_createdFromPoints = points;
            moved->m_createdFromWallCorners = corners;
            moved->m_createdFromUserSizes = sizes;
            floor->m_currentRoom = moved;
            editor.m_SetCurrentRoom(*plan, moved, false);
            if (plan->m_fitPending)
                editor.m_ZoomToFit(0, plan->m_fitOptions.m_resetZoom, plan->m_fitOptions.m_recomputeScale,
                                   plan->m_fitOptions.m_noExtent);
            editor.m_RefreshPlan();
            auto save = std::make_shared<Undo::SaveUndo>("Move room");
            // Taken before the move below empties save; the undo step needs the outcome of this
            // very save.
            const std::shared_ptr<const bool> outcome = save->m_outcome;
            editor.m_QueueActionWithSource(std::move(save), "RoomTracker::OnTrackerMouseUp");
            editor.m_WakeUp();
            // The undo is queued behind the save, so the invalid move is recorded first and then
            // taken back.
            if (floor->m_mesh && !floor->m_mesh->m_IsValid()) {
                editor.m_QueueActionWithSource(std::make_shared<Undo::UndoStep>(outcome),
                                               "RoomTracker::OnTrackerMouseUp::Undo");
                editor.m_WakeUp();
                editor.m_testMessages.push_back("Moved room is invalid. See debug output for details.");
            }
        }
    }
    // Also reached when nothing was moved, so a refused or empty drag refreshes the toolbar and
    // the plan too.
    editor.m_UpdateTopToolbar();
    RedrawPlanForDrag(editor);
    return true;
}

void RoomTracker::m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* /*measurer*/,
                                bool /*energyView*/, CClickList& /*clickList*/)
{
    const CQVRData* plan = editor.m_GetData();
    // The room is held weakly and may disappear during the drag; then nothing is drawn.
    if (m_room.expired() || !plan || !m_usable)
        return;
    surface.m_SetMapping(plan->m_mapping);
    surface.m_SetScaleTransform();
    for (const auto& weak : m_snappedEdges)
        if (const auto edge = weak.lock())
            surface.m_FillPolygonSkia(edge->m_outlinePoints, 0x00FF00, 0, 0.5f);
    // Both fills change colour on m_overlaps, the same flag that makes OnTrackerMouseUp refuse the
    // drop, so the display announces what a release will do.
    surface.m_FillPolygonSkia(m_movedBand, m_overlaps ? 0x0000FF : 0x404040, 0, 0.9f);
    surface.m_FillPolygonSkia(m_movedOutline, m_overlaps ? 0x0000FF : 0xFF0000, 0, 0.2f);
    surface.m_ResetTransform();
}

} // namespace Tarvex::editor
