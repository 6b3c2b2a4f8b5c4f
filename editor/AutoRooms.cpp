#include "editor/AutoRooms.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "core/ClipperBridge.h"
#include "core/RealGeometry.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/UndoData.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/Snapping.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/FloorMeshService.h"
#include "model/RoomCalculator.h"

namespace Tarvex::editor {

namespace {

// The ring around a block's bounding box is this wide.
constexpr double kAutoRoomRingWidth = 1000.0;
// Clipper units: coordinates closer than this are merged by the cleaning.
constexpr double kAutoRoomCleanDistance = 1415.0;
// A result corner this close to a corner of the ring's outer edge is on it.
constexpr double kAutoRoomRingTolerance = 0.1;
// The clipping origin is a floor point rounded to this many plan units, so
// that a coordinate divisible by 1000 Clipper units stays so relative to it
// (the snapping of the results prefers such values).
constexpr double kAutoRoomOriginGrid = 1000.0;

std::vector<CRealPoint> RunningPositive(std::vector<CRealPoint> outline)
{
    if (GetRealPolygonSignedArea(outline) < 0.0)
        std::reverse(outline.begin(), outline.end());
    return outline;
}

std::vector<CRealPoint> BoxPolygon(double left, double top, double right, double bottom)
{
    return RunningPositive(
        {CRealPoint(left, top), CRealPoint(right, top), CRealPoint(right, bottom), CRealPoint(left, bottom)});
}

// The outer edge of the ring comes back from the union as a path of its four
// corners; the library may start it at any of them and run either way.
bool IsRingOuterEdge(const std::vector<CRealPoint>& path, const std::vector<CRealPoint>& ringCorners)
{
    if (path.size() != 4)
        return false;
    std::vector<bool> matched(ringCorners.size(), false);
    for (const CRealPoint& point : path) {
        bool found = false;
        for (std::size_t i = 0; i < ringCorners.size() && !found; ++i) {
            if (!matched[i] && std::fabs(point.m_x - ringCorners[i].m_x) < kAutoRoomRingTolerance
                && std::fabs(point.m_y - ringCorners[i].m_y) < kAutoRoomRingTolerance) {
                matched[i] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

} // namespace

// ---- the offer ------------------------------------------------------------------------

AutoRoom::AutoRoom(std::vector<CRealPoint> outline) : m_outline(std::move(outline))
{
    m_labelPoint = GetPointInsideRealPolygon(m_outline, GetRealPolygonCentroid(m_outline));
}

std::vector<CRealPoint> AutoRoom::m_GetTargetSquare(const CRealPoint& point)
{
    constexpr double half = 125.0;
    return {CRealPoint(point.m_x - half, point.m_y - half), CRealPoint(point.m_x + half, point.m_y - half),
            CRealPoint(point.m_x + half, point.m_y + half), CRealPoint(point.m_x - half, point.m_y + half)};
}

bool IsAutoRoomOutlineOffered(const std::vector<CRealPoint>& outline, bool fewerAutoRooms)
{
    const double area = GetRealPolygonSignedArea(outline);
    if (fewerAutoRooms && (outline.size() <= 4 || area < kFewerAutoRoomsMinimumArea))
        return false;
    return area > kAutoRoomMinimumArea;
}

// ---- finding the offers of a floor --------------------------------------------------------

std::vector<std::vector<CRealPoint>> FindAutoRoomOutlines(const mesh::Mesh& mesh)
{
    std::vector<std::vector<CRealPoint>> offers;
    for (const mesh::MeshOutline& outline : mesh.m_outlines) {
        // The group's outline along its faces' edges, where a room made from
        // a pocket meets its neighbours' faces and so joins them; the outer
        // faces of the walls lie further out, and a room made between them
        // stood on its neighbours' walls without being joined to them.
        std::vector<CRealPoint> outer;
        for (const auto& edge : outline.m_GetOuterLoopEdges())
            if (edge && edge->m_start)
                outer.push_back(edge->m_GetStartPoint());
        if (outer.size() < 3)
            continue;
        const CRealRect box = GetRealBoundingBox(outer);
        const double ring = kAutoRoomRingWidth;
        const CRealPoint origin(std::round(outer.front().m_x / kAutoRoomOriginGrid) * kAutoRoomOriginGrid,
                                std::round(outer.front().m_y / kAutoRoomOriginGrid) * kAutoRoomOriginGrid);

        // Every subject runs the same way, so that the non-zero union covers
        // the enclosed areas instead of cancelling them out.
        std::vector<std::vector<CRealPoint>> subjects;
        subjects.push_back(BoxPolygon(box.m_left, box.m_top - ring, box.m_right, box.m_top));
        subjects.push_back(BoxPolygon(box.m_right, box.m_top - ring, box.m_right + ring, box.m_bottom + ring));
        subjects.push_back(BoxPolygon(box.m_left, box.m_bottom, box.m_right, box.m_bottom + ring));
        subjects.push_back(BoxPolygon(box.m_left - ring, box.m_top - ring, box.m_left, box.m_bottom + ring));
        subjects.push_back(RunningPositive(outer));

        for (const auto& loop : outline.m_holeEdgeLoops) {
            std::vector<CRealPoint> inner;
            inner.reserve(loop.size());
            for (const auto& edge : loop)
                if (edge && edge->m_start)
                    inner.push_back(edge->m_GetStartPoint());
            inner = RunningPositive(std::move(inner));
            offers.push_back(inner);
            subjects.push_back(std::move(inner));
        }

        std::vector<ClipperUnitsPath> paths = UnionRealPolygonsToUnitsFrom(subjects, origin);
        mesh::SnapPolygonCoordinates(paths);
        CleanClipperUnitsPaths(paths, kAutoRoomCleanDistance);

        const std::vector<CRealPoint> ringCorners
            = {CRealPoint(box.m_left - ring, box.m_top - ring), CRealPoint(box.m_right + ring, box.m_top - ring),
               CRealPoint(box.m_right + ring, box.m_bottom + ring), CRealPoint(box.m_left - ring, box.m_bottom + ring)};
        for (const ClipperUnitsPath& path : paths) {
            std::vector<CRealPoint> points = ClipperUnitsToRealPolygonFrom(path, origin);
            if (points.size() < 4 || IsRingOuterEdge(points, ringCorners))
                continue;
            offers.push_back(RunningPositive(std::move(points)));
        }
    }
    return offers;
}

// ---- the outline beside a wall ------------------------------------------------------------

std::vector<CRealPoint> GetWallAutoRoomOutline(const CWall& wall, int32_t position)
{
    const std::shared_ptr<mesh::MeshEdge> edge = wall.m_GetMeshEdgeAt(position);
    if (!edge || !edge->m_start || edge->m_GetOpposite())
        return {};
    const CRealPoint start = edge->m_GetStartPoint();
    const CRealPoint end = edge->m_GetEndPoint();
    const CRealPoint along = end - start;
    const double length = along.m_Length();
    CRealPoint across(along.m_y, -along.m_x);
    SetRealVectorLength(across, std::min(2000.0, length));
    return {end, start, start + across, start + across + along};
}

// ---- creating the room --------------------------------------------------------------------

bool AutoRoom::OnClickAutoRoom::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    if (!m_offer || !plan || !app.m_CanEdit(*plan))
        return true;
    const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor();
    if (!floor)
        return true;
    try {
        const std::vector<CRealPoint>& outline = m_offer->m_outline;
        const std::vector<int32_t> userSizes(outline.size(), 0);
        const std::vector<CRealPoint> wallCorners
            = mesh::OffsetRealPolygon(outline, -0.5 * plan->m_GetThicknesses().internal);
        const std::shared_ptr<CRoom> room = app.m_GetItemEditorServices().m_CreateRoomFromOutline(
            app, *floor, plan->m_mapping, outline, wallCorners, userSizes);
        if (!room)
            return true;
        app.m_SetCurrentRoom(*plan, room, false);
        if (plan->m_fitPending)
            app.m_ZoomToFit(0, plan->m_fitOptions.m_resetZoom, plan->m_fitOptions.m_recomputeScale,
                            plan->m_fitOptions.m_noExtent);
        const std::unique_ptr<RoomCalculator> calculator = app.m_CreateRoomCalculator();
        room->m_RecalculateAll(plan, plan->m_mapping, calculator.get());
        app.m_ClearClickList();
        app.m_RefreshPlan();
        app.m_SetCurrentRoom(*plan, room, false);

        // The new room is saved as an undo step; when it leaves the mesh
        // invalid that step is taken back behind it (only once it was saved).
        auto snapshot = std::make_shared<Undo::SaveUndo>("Create room");
        app.m_QueueActionWithSource(snapshot, "AutoRoom::OnClickAutoRoom::RunAction-SaveUndo");
        app.m_WakeUp();
        FloorMeshService* meshes = plan->m_services.meshService;
        if (floor->m_mesh && meshes && !meshes->m_IsValid(*floor->m_mesh)) {
            app.m_QueueActionWithSource(std::make_shared<Undo::UndoStep>(snapshot->m_outcome),
                                        "AutoRoom::OnClickAutoRoom::RunAction-Undo");
            app.m_WakeUp();
            app.m_testMessages.push_back("AutoRoom is invalid. See debug output for details.");
        }
    } catch (const std::exception& error) {
        app.m_AddToErrorLog(std::string("AutoRoom::OnClickAutoRoom::RunAction:\r\n") + error.what());
    }
    return true;
}

} // namespace Tarvex::editor

// ---- the editor's offers ---------------------------------------------------------------------

void CQVRBaseApp_Edit::m_AddAutoRoom(const std::vector<CRealPoint>& outline)
{
    // Feature switch 7: "fewerAutoRooms" (also turned on by "addBumps").
    constexpr std::size_t fewerAutoRooms = 7;
    if (Tarvex::editor::IsAutoRoomOutlineOffered(outline, m_HasFeature(fewerAutoRooms)))
        m_state->m_autoRooms.push_back(std::make_shared<Tarvex::editor::AutoRoom>(outline));
}

void CQVRBaseApp_Edit::m_FindAutoRooms(const Tarvex::mesh::Mesh& mesh)
{
    m_state->m_autoRooms.clear();
    std::vector<std::vector<CRealPoint>> outlines;
    try {
        outlines = Tarvex::editor::FindAutoRoomOutlines(mesh);
    } catch (const std::exception& error) {
        // A floor beyond the range of the clipping offers nothing.
        m_AddToLog(std::string("CQVRBaseApp_Edit::m_FindAutoRooms: ") + error.what());
        return;
    }
    for (const auto& outline : outlines)
        m_AddAutoRoom(outline);
}

std::shared_ptr<CAction> Tarvex::editor::InputServices::m_MakeAutoRoomAction(const std::shared_ptr<AutoRoom>& offer)
{
    if (!offer)
        return {};
    return std::make_shared<AutoRoom::OnClickAutoRoom>(offer);
}
