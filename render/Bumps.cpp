/*
 * Lays four-cornered shapes along the outer face of a room's outside walls. FindRoomBumps finds
 * the room's face, walks the mesh's outer outlines for edges of that face and adds up to three
 * shapes to an edge: kind 0 at its start, 1 in the middle and 2 at its end. The turn test and the
 * outward direction both rely on the way the edges run. The old list is replaced even when nothing
 * is found.
 */
#include "render/Bumps.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Angles.h"
#include "core/RealGeometry.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex::editor {

namespace {

constexpr double kBumpAxisTolerance = 1.1920928955078125e-07; // 2^-23

double BumpEdgeAngle(const CRealPoint& vector) { return std::atan2(vector.m_y, vector.m_x); }

// The tolerance is 0.01 radians, a little over half a degree. The sense of the turn counts: from
// (1, 0) to (0, 1) passes, from (1, 0) to (0, -1) does not.
bool IsBumpRightTurn(const CRealPoint& from, const CRealPoint& to)
{
    return std::fabs(NormaliseAngle(BumpEdgeAngle(to) - BumpEdgeAngle(from)) - kPi / 2.0) <= 0.01;
}

// The edge's start moved across onto the line of the wall's outer face,
// which runs through the last point of the edge's outline.
CRealPoint BumpOuterStart(const mesh::MeshEdge& edge)
{
    const CRealPoint start = edge.m_GetStartPoint();
    const CRealPoint vector = edge.m_GetVector();
    const CRealPoint offset = edge.m_outlinePoints.back() - start;
    // Along an axis the part across the edge is a single coordinate, so no rotation and none of
    // its rounding is needed.
    if (std::fabs(vector.m_x) < kBumpAxisTolerance)
        return start + CRealPoint(offset.m_x, 0.0);
    if (std::fabs(vector.m_y) < kBumpAxisTolerance)
        return start + CRealPoint(0.0, offset.m_y);
    const double angle = BumpEdgeAngle(vector);
    CRealPoint across = offset;
    // Turned into the edge's own direction, x runs along the edge and y across it. Clearing x
    // keeps just the shift across, which is then turned back.
    RotateRealVector(across, -angle);
    across.m_x = 0.0;
    RotateRealVector(across, angle);
    return start + across;
}

// The first and last corners lie on the wall's face, the middle two stand out from it.
std::shared_ptr<Bump> MakeBump(int kind, const std::shared_ptr<mesh::MeshEdge>& edge, const CRealPoint& p0,
                               const CRealPoint& p1, const CRealPoint& p2, const CRealPoint& p3)
{
    auto bump = std::make_shared<Bump>();
    bump->kind = kind;
    bump->corners = {p0, p1, p2, p3};
    bump->edge = edge;
    return bump;
}

} // namespace

void FindRoomBumps(DrawDataForRoomInEditor& roomData)
{
    std::vector<std::shared_ptr<Bump>> bumps;
    auto room = roomData.m_room.lock();
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    const mesh::Mesh* mesh = floor ? floor->m_mesh.get() : nullptr;
    auto face = mesh ? mesh->m_FindFaceForRoom(room.get()) : nullptr;
    if (!face) {
        roomData.m_bumps = std::move(bumps);
        return;
    }
    for (const auto& outline : mesh->m_GetOuterOutlines()) {
        for (const auto& edge : outline) {
            if (!edge || edge->m_GetFace() != face)
                continue;
            auto previous = face->m_FindEdgeEndingAtVertex(edge->m_start);
            auto next = edge->m_GetNext();
            if (!previous || !next || edge->m_GetOpposite() || edge->m_outlinePoints.empty())
                continue;
            const CRealPoint vector = edge->m_GetVector();
            const double length = vector.m_Length();
            if (!(length / 3.0 > 500.0))
                continue;
            const CRealPoint s = BumpOuterStart(*edge);
            const CRealPoint e = s + vector;
            const CRealPoint t = ScaledRealVector(vector, length / 3.0);
            // Past the length test a quarter is over 375, so the depth comes out as 300. An edge
            // from (0, 0) to (3000, 0) has thirds of 1000 and points outwards along (0, -300).
            const CRealPoint n = ScaledRealVector(CRealPoint(vector.m_y, -vector.m_x), std::min(length / 4.0, 300.0));
            if (IsBumpRightTurn(previous->m_GetVector(), vector))
                bumps.push_back(MakeBump(0, edge, s, s + n, s + t + n, s + t));
            bumps.push_back(MakeBump(1, edge, s + t, s + t + n, e - t + n, e - t));
            if (IsBumpRightTurn(vector, next->m_GetVector()))
                bumps.push_back(MakeBump(2, edge, e - t, e - t + n, e + n, e));
        }
    }
    roomData.m_bumps = std::move(bumps);
}

} // namespace Tarvex::editor
