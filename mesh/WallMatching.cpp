#include "mesh/WallMatching.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/CMLine.h"
#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "mesh/MeshDirection.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"

namespace Tarvex::mesh {

namespace {

constexpr double kProbeDistance = 200.0;
constexpr double kCornerMatchDistance = 10.0;
constexpr double kNoWallDistance = 99999.0;

// A wall's direction from its end point minus its start, each coordinate
// taken through single precision.
CRealPoint WallDirection(const CWall& wall)
{
    const CMPoint end = wall.m_GetEndPoint();
    return CRealPoint(static_cast<double>(static_cast<float>(end.m_x)) - static_cast<float>(wall.m_start.m_x),
                      static_cast<double>(static_cast<float>(end.m_y)) - static_cast<float>(wall.m_start.m_y));
}

CRealPoint SinglePrecision(const CMPoint& point)
{
    return CRealPoint(static_cast<float>(point.m_x), static_cast<float>(point.m_y));
}

int32_t PositionOn(const CWall& wall, const CMPoint& point) { return wall.m_GetLine().m_DistanceAlong(point); }

std::shared_ptr<CWall> WallOfEdge(const MeshEdge* edge) { return edge ? edge->m_wall.lock() : nullptr; }

// True when the wall stands, in its room's order of walls, where the edge
// stands in its face's ring: right after the wall of the edge before it and
// right before the wall of the edge after it. The one wall that no other edge
// took is the edge's only then; otherwise it is a wall whose side the mesh
// dropped (a small turn merged into the side before it), and giving it to an
// edge elsewhere on the ring would make the room's walls double back.
bool FollowsRingOrder(const std::vector<std::shared_ptr<MeshEdge>>& ring, const MeshEdge& edge,
                      const std::shared_ptr<CWall>& wall)
{
    const auto at = std::find_if(ring.begin(), ring.end(), [&](const auto& other) { return other.get() == &edge; });
    if (at == ring.end())
        return false;
    const MeshEdge* before = at == ring.begin() ? ring.back().get() : std::prev(at)->get();
    const auto after = edge.m_GetNext();
    const auto wallBefore = WallOfEdge(before);
    const auto wallAfter = WallOfEdge(after.get());
    return wallBefore && wallAfter && wallBefore->m_next.lock() == wall && wall->m_next.lock() == wallAfter;
}

void AddOnce(std::vector<std::shared_ptr<CWall>>& list, const std::shared_ptr<CWall>& wall)
{
    if (wall && std::find(list.begin(), list.end(), wall) == list.end())
        list.push_back(wall);
}

} // namespace

// The listed edges of a mesh by the wall section each links (an edge whose
// section is gone under no section), by their list positions, while no edge
// is added or removed. Taken from the mesh when first asked: until then no
// link has moved through the holders, so they are what they would have been
// when made (a matching whose edges all hold sections never walks the list).
class SectionHolders {
public:
    explicit SectionHolders(const Mesh& mesh) : m_mesh(mesh) { }

    // The first edge of the list that links the section, as a walk over the
    // list finds it; null when none.
    MeshEdge* m_FirstHolder(const CWallSection* section)
    {
        m_Take();
        auto found = m_holders.find(section);
        return found == m_holders.end() || found->second.empty() ? nullptr : found->second.begin()->second;
    }

    // The edge's link moves from one section to another.
    void m_Relinked(MeshEdge* edge, const CWallSection* from, const CWallSection* to)
    {
        m_Take();
        auto position = m_positions.find(edge);
        if (position == m_positions.end() || from == to)
            return;
        m_holders[from].erase({position->second, edge});
        m_holders[to].insert({position->second, edge});
    }

    // The holders as the mesh's links stand now, when not taken yet.
    void m_Take()
    {
        if (m_taken)
            return;
        m_taken = true;
        for (std::size_t i = 0; i < m_mesh.m_edges.size(); ++i) {
            MeshEdge* edge = m_mesh.m_edges[i].get();
            m_positions.try_emplace(edge, i);
            m_holders[edge->m_wallSection.lock().get()].insert({i, edge});
        }
    }

private:
    const Mesh& m_mesh;
    bool m_taken = false;
    std::unordered_map<const MeshEdge*, std::size_t> m_positions;
    std::unordered_map<const CWallSection*, std::set<std::pair<std::size_t, MeshEdge*>>> m_holders;
};

CMPoint RoundToPlanPoint(const CRealPoint& point)
{
    return CMPoint(static_cast<int32_t>(std::lround(point.m_x)), static_cast<int32_t>(std::lround(point.m_y)));
}

void MeshEdge::m_SetOffsetsFromWall(StandardThicknesses thicknesses, const CWallSection* section)
{
    if (m_mesh)
        m_mesh->m_NoteChanged();
    if (!section)
        return;
    const int32_t thickness = section->m_customThickness;
    if (thickness == 0 || thickness == thicknesses.external) {
        m_innerOffset = 0.0;
        m_outerOffset = 0.0;
    } else if (m_GetOpposite()) {
        m_innerOffset = thickness * 0.5;
        m_outerOffset = 0.0;
    } else {
        m_innerOffset = 0.0;
        m_outerOffset = thickness - thicknesses.internal * 0.5;
    }
}

void MeshEdge::m_LinkSectionAt(StandardThicknesses thicknesses, const CMPoint& point,
                               const std::shared_ptr<CWall>& wall)
{
    if (!wall || !m_mesh)
        return;
    auto section = wall->m_GetSectionAt(PositionOn(*wall, point));
    MeshEdge* holder = nullptr;
    if (SectionHolders* holders = m_mesh->m_sectionHolders) {
        holder = holders->m_FirstHolder(section.get());
    } else {
        for (const auto& edge : m_mesh->m_edges)
            if (edge->m_wallSection.lock() == section) {
                holder = edge.get();
                break;
            }
    }
    if (holder && holder->m_GetLength() >= m_GetLength())
        return;
    if (holder) {
        holder->m_wallSection.reset();
        if (m_mesh->m_sectionHolders)
            m_mesh->m_sectionHolders->m_Relinked(holder, section.get(), nullptr);
    }
    if (m_mesh->m_sectionHolders)
        m_mesh->m_sectionHolders->m_Relinked(this, m_wallSection.lock().get(), section.get());
    m_wallSection = section;
    if (section)
        m_SetOffsetsFromWall(thicknesses, section.get());
}

bool MeshFace::m_LinkEdgeToRoomWall(MeshEdge& edge, StandardThicknesses thicknesses)
{
    auto room = m_room.lock();
    auto next = edge.m_GetNext();
    if (!room || !next)
        return false;
    const CRealPoint startCorner = edge.m_GetInnerStartCorner(thicknesses);
    const CRealPoint endCorner = next->m_GetInnerStartCorner(thicknesses);
    edge.m_wall.reset();
    edge.m_wallSection.reset();
    for (const auto& wall : room->m_walls) {
        if (wall->m_sections.empty()) {
            auto opposite = edge.m_GetOpposite();
            AppendWallSection(wall, WallOfEdge(opposite.get()), 0, wall->m_GetRealSize());
            edge.m_wallSection = wall->m_sections.back();
        } else if ((startCorner - SinglePrecision(wall->m_start)).m_Length() < kCornerMatchDistance) {
            edge.m_wallSection = wall->m_sections.front();
        } else if ((endCorner - SinglePrecision(wall->m_GetEndPoint())).m_Length() < kCornerMatchDistance) {
            edge.m_wallSection = wall->m_sections.back();
        }
        if (auto section = edge.m_wallSection.lock()) {
            edge.m_wall = wall;
            edge.m_SetOffsetsFromWall(thicknesses, section.get());
            return true;
        }
    }
    return false;
}

void MatchWallSectionsToEdgeRuns(const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    // The faces in the order their first edges come.
    std::vector<std::shared_ptr<MeshFace>> faces;
    std::unordered_set<const MeshFace*> seen;
    for (const auto& edge : edges)
        if (auto face = edge ? edge->m_GetFace() : nullptr)
            if (seen.insert(face.get()).second)
                faces.push_back(face);
    // The other-side walls are taken once every run has given its edges
    // their wall: an edge split by a neighbour's corner gets its wall only
    // when its own face's run is matched, which may come after the
    // neighbour's, and the neighbour's section must still name that wall.
    std::vector<std::pair<std::shared_ptr<CWallSection>, std::shared_ptr<MeshEdge>>> sides;
    for (const auto& face : faces)
        for (const auto& weakRun : face->m_GetEdgeRuns()) {
            std::vector<std::shared_ptr<MeshEdge>> run;
            for (const auto& weak : weakRun)
                if (auto edge = weak.lock())
                    run.push_back(edge);
            if (run.empty())
                continue;
            auto wall = std::dynamic_pointer_cast<CNormalWall>(run.front()->m_wall.lock());
            if (!wall)
                continue;
            const std::size_t n = run.size();
            while (wall->m_sections.size() > n)
                wall->m_sections.pop_back();
            while (wall->m_sections.size() < n)
                wall->m_sections.push_back(wall->m_CreateSection(wall, nullptr, 0, 0));
            for (std::size_t i = 0; i < n; ++i) {
                const auto& edge = run[i];
                const auto& section = wall->m_sections[i];
                section->m_start = i == 0 ? 0 : PositionOn(*wall, RoundToPlanPoint(edge->m_GetStartPoint()));
                section->m_end
                    = i + 1 == n ? wall->m_GetRealSize() : PositionOn(*wall, RoundToPlanPoint(edge->m_GetEndPoint()));
                sides.emplace_back(section, edge);
                edge->m_wall = wall;
                edge->m_wallSection = section;
            }
        }
    for (const auto& [section, edge] : sides)
        section->m_otherWall = WallOfEdge(edge->m_GetOpposite().get());
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_FindUnmatchedEdges(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                                  StandardThicknesses thicknesses)
{
    // The matching below moves section links only through m_LinkSectionAt,
    // which keeps the holders up to date.
    SectionHolders holders(*this);
    SectionHolders* outer = m_sectionHolders;
    // Holders of an outer matching are taken before this one moves a link.
    if (outer)
        outer->m_Take();
    m_sectionHolders = &holders;
    struct Restore {
        Mesh& mesh;
        SectionHolders* outer;
        ~Restore() { mesh.m_sectionHolders = outer; }
    } restore{*this, outer};
    for (const auto& edge : edges)
        if (auto section = edge->m_wallSection.lock(); section && edge->m_wall.lock())
            edge->m_SetOffsetsFromWall(thicknesses, section.get());

    std::vector<std::shared_ptr<MeshEdge>> open;
    for (const auto& edge : edges) {
        if (edge->m_wallSection.lock())
            continue;
        auto face = edge->m_GetFace();
        if (!face)
            throw std::runtime_error("Edge has no face");
        const CRealPoint start = edge->m_GetStartPoint();
        const CRealPoint direction = edge->m_GetVector();
        CRealPoint near = direction;
        SetRealVectorLength(near, kProbeDistance);
        if (AttachEdgeToRoomWall(*face, *edge, start + near, thicknesses))
            continue;
        CRealPoint far = direction;
        SetRealVectorLength(far, direction.m_Length() - kProbeDistance);
        if (AttachEdgeToRoomWall(*face, *edge, start + far, thicknesses))
            continue;
        open.push_back(edge);
    }

    std::vector<std::shared_ptr<MeshEdge>> result;
    for (const auto& edge : open) {
        auto face = edge->m_GetFace();
        auto room = face ? face->m_room.lock() : nullptr;
        bool matched = false;
        if (room) {
            const auto faceEdges = face->m_GetEdges();
            const bool othersHaveWalls = std::all_of(faceEdges.begin(), faceEdges.end(), [&](const auto& other) {
                return other == edge || other->m_wall.lock() != nullptr;
            });
            if (faceEdges.size() == room->m_walls.size() && othersHaveWalls) {
                const auto left = GetRoomWallsWithoutEdge(*face, faceEdges);
                if (left.size() == 1 && FollowsRingOrder(faceEdges, *edge, left.front())) {
                    edge->m_wall = left.front();
                    edge->m_LinkSectionAt(thicknesses, RoundToPlanPoint(edge->m_GetMidPoint()), left.front());
                    matched = true;
                }
            }
        }
        if (!matched)
            result.push_back(edge);
    }
    return result;
}

bool AttachEdgeToRoomWall(MeshFace& face, MeshEdge& edge, const CRealPoint& probe, StandardThicknesses thicknesses)
{
    auto room = face.m_room.lock();
    if (!room)
        return false;
    const CMPoint point = RoundToPlanPoint(probe);
    const CQVRMapping mapping;
    const CRealPoint direction = edge.m_GetVector();
    // The hit test reaches past a wall's ends, so a probe near a corner
    // where the walls turn by a degree or two hits both walls, each in the
    // edge's direction: the wall the probe lies along is the edge's, before
    // one it lies beyond the end of; the first of the hit walls otherwise.
    // The direction, the cheaper test, is taken before the hit test (which
    // changes nothing): the walls taken are those of m_FindWallsAt in the
    // edge's direction, in their order.
    std::shared_ptr<CWall> hit;
    for (const auto& wall : room->m_walls) {
        if (!AreVectorsSameDirection(WallDirection(*wall), direction)
            || !wall->m_HitTest(mapping, point, CWall::s_hitPartWall))
            continue;
        const int32_t position = PositionOn(*wall, point);
        const bool along = position >= 0 && position <= wall->m_GetRealSize();
        if (!hit || along) {
            hit = wall;
            if (along)
                break;
        }
    }
    if (hit) {
        edge.m_wall = hit;
        edge.m_LinkSectionAt(thicknesses, point, hit);
        return true;
    }
    auto wall = FindWallForEdge(*room, edge);
    if (!wall)
        return false;
    edge.m_wall = wall;
    edge.m_LinkSectionAt(thicknesses, point, wall);
    auto section = edge.m_wallSection.lock();
    return section && section == wall->m_GetSectionAt(PositionOn(*wall, point));
}

std::shared_ptr<CWall> FindWallForEdge(const CRoom& room, const MeshEdge& edge)
{
    if (!edge.m_GetNext())
        return nullptr;
    const CMPoint middle = RoundToPlanPoint(edge.m_GetMidPoint());
    const double angle = MeshEdgeDirection(edge);
    std::shared_ptr<CWall> best;
    double bestDistance = kNoWallDistance;
    for (const auto& wall : room.m_walls) {
        const int32_t position = PositionOn(*wall, middle);
        if (position < 0 || position > wall->m_GetRealSize())
            continue;
        if (!DirectionsAgree(VectorDirection(WallDirection(*wall)), angle, kOneDegree))
            continue;
        const CMPoint offset = wall->m_GetLine().m_OffsetFromLine(middle);
        const double distance
            = std::trunc(std::hypot(static_cast<double>(offset.m_x), static_cast<double>(offset.m_y)));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = wall;
        }
    }
    return best;
}

std::vector<std::shared_ptr<CWall>> GetRoomWallsWithoutEdge(const MeshFace& face,
                                                            const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    std::vector<std::shared_ptr<CWall>> result;
    auto room = face.m_room.lock();
    if (!room)
        return result;
    for (const auto& wall : room->m_walls) {
        const bool linked = std::any_of(edges.begin(), edges.end(),
                                        [&](const auto& edge) { return edge && edge->m_wall.lock() == wall; });
        if (!linked)
            result.push_back(wall);
    }
    return result;
}

void LinkEdgesToWallSections(const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    for (const auto& edge : edges) {
        auto section = edge->m_wallSection.lock();
        if (!section)
            continue;
        auto opposite = edge->m_GetOpposite();
        auto across = opposite ? opposite->m_wallSection.lock() : nullptr;
        if (across) {
            auto acrossWall = across->m_wall.lock();
            if (section->m_otherWall.lock() != acrossWall)
                section->m_otherWall = acrossWall;
            if (!acrossWall)
                continue;
            const CMPoint middle = RoundToPlanPoint(edge->m_GetMidPoint());
            if (auto facing = acrossWall->m_GetSectionAt(PositionOn(*acrossWall, middle))) {
                auto ownWall = section->m_wall.lock();
                if (facing->m_otherWall.lock() != ownWall)
                    facing->m_otherWall = ownWall;
            }
        } else if (section->m_otherWall.lock()) {
            section->m_otherWall.reset();
        }
    }
}

std::vector<std::shared_ptr<CWall>> UpdateWallAndSectionLocations(const std::vector<std::shared_ptr<MeshEdge>>& edges)
{
    std::vector<std::shared_ptr<CWall>> curved;
    auto moveStart = [&](CWall& wall, const CMPoint& start, const std::shared_ptr<CWall>& shared) {
        if (wall.m_start == start)
            return;
        if (wall.m_IsCurved())
            AddOnce(curved, shared);
        if (auto previous = wall.m_previous.lock(); previous && previous->m_IsCurved())
            AddOnce(curved, previous);
        wall.m_start = start;
    };
    for (const auto& edge : edges) {
        if (edge->m_outlinePoints.size() < 2)
            continue;
        const CMPoint innerStart = RoundToPlanPoint(edge->m_outlinePoints[1]);
        const CMPoint innerEnd = RoundToPlanPoint(edge->m_outlinePoints[0]);
        if (auto section = edge->m_wallSection.lock()) {
            auto wall = section->m_wall.lock();
            if (!wall)
                continue;
            const bool first = !wall->m_sections.empty() && wall->m_sections.front() == section;
            bool mayMove = first;
            if (first) {
                auto face = edge->m_GetFace();
                auto previous = face ? face->m_FindEdgeEndingAtVertex(edge->m_start) : nullptr;
                const bool straight
                    = previous && DirectionsAgree(MeshEdgeDirection(*previous), MeshEdgeDirection(*edge), kOneDegree);
                auto opposite = straight ? section->m_GetOppositeSection() : nullptr;
                if (opposite
                    && PositionOn(*wall, section->m_line.m_origin)
                        != PositionOn(*wall, opposite->m_line.m_origin + opposite->m_line.m_direction))
                    mayMove = false;
            } else {
                const int32_t start = PositionOn(*wall, innerStart);
                if (section->m_start != start)
                    section->m_start = start;
            }
            if (mayMove) {
                moveStart(*wall, innerStart, wall);
                if (section->m_start != 0)
                    section->m_start = 0;
            }
            const int32_t end = PositionOn(*wall, innerEnd);
            if (section->m_end != end)
                section->m_end = end;
            continue;
        }
        auto wall = edge->m_wall.lock();
        if (!wall || PositionOn(*wall, innerStart) != 0)
            continue;
        moveStart(*wall, innerStart, wall);
        auto opposite = edge->m_GetOpposite();
        auto other = WallOfEdge(opposite.get());
        const int32_t end = PositionOn(*wall, innerEnd);
        if (wall->m_sections.empty()) {
            AppendWallSection(wall, other, 0, end);
        } else {
            const auto& section = wall->m_sections.front();
            if (section->m_otherWall.lock() != other)
                section->m_otherWall = other;
            section->m_end = end;
        }
    }
    return curved;
}

bool Mesh::m_ClearPartialWallThicknesses()
{
    bool cleared = false;
    for (const auto& edge : m_edges) {
        auto opposite = edge->m_GetOpposite();
        auto section = edge->m_wallSection.lock();
        if (!opposite || !section || section->m_customThickness <= 0)
            continue;
        if (edge->m_IsSeparateSideOnBothFaces())
            continue;
        edge->m_innerOffset = 0.0;
        opposite->m_innerOffset = 0.0;
        section->m_SetCustomThickness(0);
        if (auto across = opposite->m_wallSection.lock())
            across->m_SetCustomThickness(0);
        cleared = true;
    }
    return cleared;
}

} // namespace Tarvex::mesh
