/*
 * Paints a mesh's faces, edges and vertices, with marks and labels that help the user see and
 * correct the plan's geometry. Fills work on outline groups, split into external and other groups
 * by one shared test, while floors and details go face by face. Shapes are given in plan units and
 * no transform is set here; only the warning boxes are laid out in pixels. Routines that size
 * something in pixels first check that the mapping has a positive scale and otherwise draw
 * nothing.
 */
#include "render/MeshFacePainting.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "core/NumberFormat.h"
#include "core/Prefetch.h"
#include "drawing/CPNGStore.h"
#include "drawing/Drawing.h"
#include "drawing/MessageBox.h"
#include "mesh/OutOfLineEdges.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/FloorOverlays.h"

namespace Tarvex {

namespace {

// Colours keep red in the lowest byte and blue in the third, so 0x0000FF is red and 0x00FFFF is
// yellow.
constexpr int kMeshWhite = 0xFFFFFF;
constexpr int kMeshBlack = 0x000000;
constexpr int kMeshRed = 0x0000FF;
constexpr int kMeshGreen = 0x00FF00;

CRealRect MeshDotRect(const CRealPoint& centre, double radius)
{
    return CRealRect(centre.m_x - radius, centre.m_y - radius, centre.m_x + radius, centre.m_y + radius);
}

bool MeshHasScale(const Drawing& drawing) { return drawing.m_mapping.m_scale > 0; }

// The inner outlines of a group: the hole polygons that follow the face
// polygons in the group's polygon list.
std::vector<std::vector<CRealPoint>> GroupHoles(const mesh::MeshOutline& group)
{
    const std::size_t holes = group.m_holeEdgeLoops.size();
    // With fewer polygons than loops the tail would start before the list does, so no holes are
    // given. With 5 polygons and 2 loops, the last 2 polygons are the holes.
    if (holes == 0 || group.m_polygons.size() < holes)
        return {};
    return std::vector<std::vector<CRealPoint>>(group.m_polygons.end() - static_cast<std::ptrdiff_t>(holes),
                                                group.m_polygons.end());
}

void FillMeshGroups(Drawing& drawing, const std::vector<mesh::MeshOutline>& groups, bool external, int colour)
{
    for (const auto& group : groups)
        if (IsExternalOutlineGroup(group) == external)
            drawing.m_FillPolygonWithHoles(group.m_outerCorners, GroupHoles(group), colour, 0, 1.0f);
}

// The first floor of the plan marked as its main floor.
bool IsPlanFirstMainFloor(const CFloor& floor)
{
    const CQVRData* plan = floor.m_GetData();
    if (plan == nullptr)
        return false;
    // The search ends at the first marked floor, so a second floor also marked as main gives
    // false.
    for (const auto& each : plan->m_floors)
        if (each && each->m_isMainFloor)
            return each.get() == &floor;
    return false;
}

void DrawPlainFaceFloor(Drawing& drawing, const mesh::MeshFace& face, const FaceFloorOptions& options)
{
    drawing.m_FillPolygonSkia(face.m_polygon, kMeshWhite, 0, 1.0f);
    const auto room = face.m_room.lock();
    // The room is tested before the comparison because an expired room and an unset current room
    // are both null and would otherwise match.
    if (!options.noHighlight && room && room.get() == options.currentRoom)
        drawing.m_DrawPolygonSkia(face.m_polygon, 0x00FFFF, DashSolid,
                                  static_cast<float>(drawing.m_mapping.m_PixelsToPlanReal(3)), 1.0f);
    else
        drawing.m_DrawPolygonSkia(face.m_polygon, 0xECECEC, DashSolid, 1.0f, 1.0f);
}

// A text of the mesh-detail overlays: font 0 at 10 pixels.
void DrawMeshDetailText(Drawing& drawing, const CRealPoint& centre, const std::string& text, int colour)
{
    TextStyle style;
    style.m_fontId = 0;
    style.m_size = drawing.m_mapping.m_PixelsToPlanReal(10);
    style.m_colour = static_cast<std::uint32_t>(colour);
    drawing.m_DrawTextInRect(CRealRect(centre.m_x, centre.m_y, centre.m_x, centre.m_y), text, style, 1);
}

// A whole number as text; a coordinate is truncated towards zero (held to
// the 32-bit range).
std::string MeshWholeNumberText(double value)
{
    if (!std::isfinite(value))
        return "0";
    // Clamping comes before the cast, since converting an out-of-range double to an integer is
    // undefined. So -3.7 gives -3 and 3000000000 gives 2147483647.
    const double clamped = std::fmax(-2147483648.0, std::fmin(2147483647.0, std::trunc(value)));
    return FormatInt("%d", static_cast<std::int32_t>(clamped));
}

// The direction scaled to the length; zero for a zero direction.
CRealPoint MeshScaledTo(const CRealPoint& direction, double length)
{
    // For example, (3, 4) scaled to 10 has length 5 and becomes (6, 8). The check also keeps a
    // zero or non-finite length out of the division.
    const double current = direction.m_Length();
    if (current <= 0.0 || !std::isfinite(current))
        return CRealPoint(0.0, 0.0);
    return direction * (length / current);
}

void DrawOneAngleLabel(Drawing& drawing, const AngleLabel& label, int margin)
{
    editor::DrawAngleLabel(drawing, drawing.m_mapping, label.first, label.corner, label.second, margin, label.colour);
}

} // namespace

bool IsExternalOutlineGroup(const mesh::MeshOutline& group)
{
    // Only the first face is asked. A group without faces, or with a null first face, counts as
    // not external and so is filled by FillNonExternalFaces.
    return !group.m_faces.empty() && group.m_faces.front() != nullptr && group.m_faces.front()->m_IsRoomExternal();
}

void FillExternalFacesWhite(Drawing& drawing, const std::vector<mesh::MeshOutline>& groups)
{
    FillMeshGroups(drawing, groups, true, kMeshWhite);
}

void DrawExternalFaceOutlines(Drawing& drawing, const std::vector<mesh::MeshOutline>& groups)
{
    for (const auto& group : groups)
        if (IsExternalOutlineGroup(group))
            drawing.m_DrawPolygonSkia(group.m_outerCorners, kMeshBlack, DashSolid, 1.0f, 1.0f);
}

void FillNonExternalFaces(Drawing& drawing, const std::vector<mesh::MeshOutline>& groups)
{
    FillMeshGroups(drawing, groups, false, kMeshBlack);
}

int GetFaceFlooringType(const CRoom& room)
{
    // A type set on the room wins. Otherwise the room's first named area decides, and the floor's
    // default (0 without a floor) covers area types not listed below.
    if (room.m_flooringType != 0)
        return room.m_flooringType;
    const CFloor* floor = room.m_GetFloor();
    int type = floor != nullptr ? floor->m_defaultFlooringType : 0;
    if (room.m_namedAreas.empty() || !room.m_namedAreas.front())
        return type;
    switch (room.m_namedAreas.front()->m_areaType) {
    case 2:
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        // This area type takes the floor's default only on the plan's first main floor; on other
        // floors, or without a floor, it gives 3.
        return floor != nullptr && IsPlanFirstMainFloor(*floor) ? type : 3;
    case 7:
        return 5;
    case 8:
        return 6;
    default:
        return type;
    }
}

void DrawFaceFloors(Drawing& drawing, const std::vector<mesh::MeshFace*>& faces, const FaceFloorOptions& options)
{
    if (!MeshHasScale(drawing))
        return;
    for (const mesh::MeshFace* face : faces) {
        if (face == nullptr)
            continue;
        if (options.textures && drawing.m_imageStore != nullptr) {
            const auto room = face->m_room.lock();
            // An expired room gives -1, as there is no flooring type to look up, and any negative
            // index falls through to the plain fill below.
            const int index
                = room ? drawing.m_imageStore->m_GetFloorTextureIndex(options.loader, GetFaceFlooringType(*room)) : -1;
            if (index >= 0) {
                drawing.m_FillPolygonTextured(face->m_polygon, index);
                // A textured face skips the plain routine, so it gets neither the grey outline nor
                // the current room's highlight.
                continue;
            }
        }
        DrawPlainFaceFloor(drawing, *face, options);
    }
}

void DrawMeshVertexMarkers(Drawing& drawing, const mesh::Mesh& mesh)
{
    const auto& vertices = mesh.m_vertices;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        PrefetchListedAhead(vertices, i);
        // The radius is in plan units, so the dots grow with the zoom and no scale check is
        // needed.
        if (const auto& vertex = vertices[i])
            drawing.m_FillEllipse(MeshDotRect(vertex->m_point, 30.0), 0xC0C0C0, 1.0f);
    }
}

void DrawWallSplitMarks(Drawing& drawing, const std::vector<editor::WallSplitMark>& marks)
{
    if (!MeshHasScale(drawing))
        return;
    const auto width = static_cast<float>(drawing.m_mapping.m_PixelsToPlanReal(2));
    for (const auto& mark : marks) {
        if (mark.edge != nullptr && mark.edge->m_start != nullptr) {
            const CRealPoint vertex = mark.edge->m_start->m_point;
            drawing.m_FillEllipse(MeshDotRect(vertex, 30.0), kMeshBlack, 1.0f);
            // Laid over the black disc: with an opposite edge the smaller white disc leaves a
            // black ring 6 units wide, without one it covers the black completely.
            drawing.m_FillEllipse(MeshDotRect(vertex, mark.edge->m_GetOpposite() ? 24.0 : 30.0), kMeshWhite, 1.0f);
        }
        drawing.m_DrawLine(mark.line.m_origin, mark.line.m_GetEnd(), kMeshWhite, 1.0f, DashSolid, width);
    }
}

void DrawAngleLabels(Drawing& drawing, const std::vector<AngleLabel>& labels)
{
    if (!MeshHasScale(drawing))
        return;
    for (const auto& label : labels)
        DrawOneAngleLabel(drawing, label, 75);
}

void DrawOutOfLineWarning(Drawing& drawing, const std::vector<const mesh::MeshEdge*>& edges)
{
    if (!MeshHasScale(drawing) || edges.empty())
        return;
    static const std::string text = "These corners are slightly out of line.\r\nPlease drag a corner to fix this.";
    // Laid out once at the origin just to learn the box's width, which the distance from each edge
    // depends on.
    const MessageBoxLayout measured = LayoutMessageBox(drawing, text, CMPoint(0, 0), 14.0f);
    const double boxWidth = measured.boxRect.m_right - measured.boxRect.m_left;
    const auto toPixel = [&drawing](const CRealPoint& plan) {
        const CRealPoint device = drawing.m_mapping.m_PlanToScreenReal(plan);
        return CMPoint(static_cast<int32_t>(std::lround(device.m_x)), static_cast<int32_t>(std::lround(device.m_y)));
    };
    for (const mesh::MeshEdge* edge : edges) {
        if (edge == nullptr || edge->m_start == nullptr || edge->m_GetEndVertex() == nullptr)
            continue;
        const CRealPoint a = edge->m_GetStartPoint();
        const CRealPoint b = edge->m_GetEndPoint();
        drawing.m_DrawLine(a, b, kMeshRed, 1.0f, DashSolid, 1.0f);
        const CRealPoint d = b - a;
        // Half the box's width plus 500 plan units. A box 2000 units wide beside an edge from (0,
        // 0) to (1000, 0) is therefore centred on (500, 1500).
        const double away = drawing.m_mapping.m_PixelsToPlanReal(boxWidth) / 2.0 + 500.0;
        // The offset is square to the edge, on the (-dy, dx) side. An edge of no length gives a
        // zero offset, so its box sits on the corner.
        const CRealPoint centre = (a + b) * 0.5 + MeshScaledTo(CRealPoint(-d.m_y, d.m_x), away);
        const MessageBoxLayout layout = LayoutMessageBox(drawing, text, toPixel(centre), 14.0f);
        DrawMessagePointer(drawing, layout.boxRect, toPixel(a), 10, kMeshRed);
        DrawMessagePointer(drawing, layout.boxRect, toPixel(b), 10, kMeshRed);
        // Drawn after both pointers so that the box and its text lie on top of them.
        DrawMessageBox(drawing, kMeshRed, layout, 14.0f);
    }
}

void DrawGuideLine(Drawing& drawing, const CRealPoint& point, const CRealPoint& vertex)
{
    constexpr int guideGreen = 0x00C800;
    drawing.m_DrawLine(vertex, point, guideGreen, 1.0f, DashSolid, 40.0f);
    // The dots reach 30 units from their centres and the line only 20 to each side, so both ends
    // stand out.
    drawing.m_FillEllipse(MeshDotRect(vertex, 30.0), guideGreen, 1.0f);
    drawing.m_FillEllipse(MeshDotRect(point, 30.0), guideGreen, 1.0f);
}

void DrawGuideLines(Drawing& drawing, const std::vector<CRealPoint>& vertices, const CRealPoint& point)
{
    for (const auto& vertex : vertices)
        DrawGuideLine(drawing, point, vertex);
}

// The call must stay qualified: without mesh:: the name would find this function and recurse
// without end.
bool IsNearlyAlignedSide(const CRealPoint& from, const CRealPoint& to) { return mesh::IsNearlyAlignedSide(from, to); }

void MarkNearlyAlignedSides(Drawing& drawing, const std::vector<CRealPoint>& polygon)
{
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const CRealPoint& from = polygon[i];
        // The index wraps round, so the side from the last point back to the first is checked too.
        const CRealPoint& to = polygon[(i + 1) % polygon.size()];
        if (IsNearlyAlignedSide(from, to))
            drawing.m_DrawLine(from, to, kMeshRed, 1.0f, DashSolid, 60.0f);
    }
}

void DrawMeshDetails(Drawing& drawing, const mesh::Mesh& mesh)
{
    if (!MeshHasScale(drawing))
        return;
    const double step = drawing.m_mapping.m_PixelsToPlanReal(20);
    // Counts the face labels drawn, not positions in the mesh's list: a null face, or one whose
    // first edge is skipped, uses up no number.
    int faceCounter = 0;
    for (const auto& face : mesh.m_faces) {
        if (!face)
            continue;
        const auto edges = face->m_GetEdges();
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const auto& edge = edges[i];
            if (!edge || edge->m_start == nullptr || edge->m_GetEndVertex() == nullptr)
                continue;
            const CRealPoint s = edge->m_GetStartPoint();
            const CRealPoint e = edge->m_GetEndPoint();
            const CRealPoint d = e - s;
            const double length = d.m_Length();
            // Edges without a wall section get a thick red stripe that stops short of the ends. On
            // an edge 1000 long it runs from 240 to 520; on one 400 long, from 240 to the end
            // vertex.
            if (!edge->m_wallSection.lock()) {
                const CRealPoint from = s + MeshScaledTo(d, 240.0);
                const CRealPoint to = length <= 480.0 ? e : s + MeshScaledTo(d, length - 480.0);
                drawing.m_DrawLine(from, to, kMeshRed, 1.0f, DashSolid, 60.0f);
            }
            // Drawn over the stripe so that the edge itself stays visible; the nearly aligned mark
            // below then covers it in red.
            drawing.m_DrawLine(s, e, kMeshGreen, 1.0f, DashSolid, 1.0f);
            if (IsNearlyAlignedSide(s, e))
                drawing.m_DrawLine(s, e, kMeshRed, 1.0f, DashSolid, 60.0f);
            const CRealPoint normal = MeshScaledTo(CRealPoint(-d.m_y, d.m_x), step);
            // Two edges running opposite ways between the same vertices get their numbers on
            // opposite sides, and at 0.4 of the way from different ends, so the numbers stay
            // apart.
            const CRealPoint at = s + d * 0.4 + normal;
            DrawMeshDetailText(drawing, at, MeshWholeNumberText(static_cast<double>(i)), kMeshGreen);
            // The face label sits one more step out, 40 pixels from the edge, clear of the edge
            // number.
            if (i == 0)
                DrawMeshDetailText(drawing, at + normal, "Face " + MeshWholeNumberText(faceCounter++), 0x800000);
        }
    }
}

int GetRoomOutlineColour(int roomPosition)
{
    // Each position takes three values of k of its own. Position 0 has k = 1 and gives red 201,
    // green 204 and blue 109. The colours repeat after 50 positions, because the remainders depend
    // on k modulo 150.
    const long long k = 3LL * roomPosition + 1;
    const long long red = k * 1451 % 150 + 100;
    const long long green = (k + 1) * 2377 % 150 + 100;
    const long long blue = (k + 2) * 3253 % 150 + 100;
    // Each part lies between 100 and 249 for positions from 0 up, so it fits its byte and the
    // shifted parts do not overlap.
    return static_cast<int>(red | (green << 8) | (blue << 16));
}

void DrawWallOutlinesByRoom(Drawing& drawing, const mesh::Mesh& mesh)
{
    if (mesh.m_floor == nullptr)
        return;
    int position = 0;
    for (const auto& room : mesh.m_floor->m_rooms) {
        // The position advances before the null check, so an empty slot uses up a colour and the
        // rooms after it keep theirs.
        const int colour = GetRoomOutlineColour(position++);
        if (!room)
            continue;
        for (const auto& wall : room->m_walls) {
            if (!wall)
                continue;
            std::vector<CRealPoint> points;
            for (const auto& point : wall->m_outline.m_points)
                points.emplace_back(point.m_x, point.m_y);
            drawing.m_DrawPolygonSkia(points, colour, DashSolid, 15.0f, 1.0f);
        }
    }
}

void DrawPointCoordinates(Drawing& drawing, const std::vector<CRealPoint>& points)
{
    if (!MeshHasScale(drawing))
        return;
    const double leader = drawing.m_mapping.m_PixelsToPlanReal(40);
    const double gap = drawing.m_mapping.m_PixelsToPlanReal(10);
    // Thirty degrees in radians. The leader is the side to the next point turned by this angle,
    // which keeps it off the side itself: a direction of (1000, 0) turns to about (866, 500).
    const double turn = 0.5235987755982988;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CRealPoint& p = points[i];
        // Wraps to the first point after the last. A single point is its own next, so its leader
        // has no length and the text sits on the point.
        const CRealPoint& next = points[(i + 1) % points.size()];
        if (IsNearlyAlignedSide(p, next))
            drawing.m_DrawLine(p, next, kMeshRed, 1.0f, DashSolid, 60.0f);
        const CRealPoint d = next - p;
        const CRealPoint turned(d.m_x * std::cos(turn) - d.m_y * std::sin(turn),
                                d.m_x * std::sin(turn) + d.m_y * std::cos(turn));
        const CRealPoint g = MeshScaledTo(turned, leader);
        drawing.m_DrawLine(p, p + g, kMeshGreen, 1.0f, DashSolid, 1.0f);
        const std::string text = MeshWholeNumberText(p.m_x) + ", " + MeshWholeNumberText(p.m_y);
        // The text is centred on a point 50 pixels out: the 40 of the leader and a gap of 10 along
        // the same direction.
        DrawMeshDetailText(drawing, p + g + MeshScaledTo(turned, gap), text, 0x008000);
    }
}

} // namespace Tarvex
