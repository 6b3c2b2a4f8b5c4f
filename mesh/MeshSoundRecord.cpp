#include "mesh/MeshSoundRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "mesh/Mesh.h"

namespace Tarvex::mesh {

namespace {

constexpr uint32_t kNoRecordSlot = std::numeric_limits<uint32_t>::max();
constexpr std::size_t kNoRecordPlace = std::numeric_limits<std::size_t>::max();
// A box spanning more grid cells than this across, or beyond the cells'
// range, is compared with every box instead of being put in the grid; a
// record with more such boxes than kRecordMostWide is not kept.
constexpr double kRecordMaxCellsAcross = 64.0;
constexpr std::size_t kRecordMostWide = 16;
// With more faces changed or gone than this (or an eighth of the faces), the
// check of every face costs no more than looking at them one by one.
constexpr std::size_t kRecordFewestChanges = 32;
// How many places of the record's order past the next one a changed ring is
// looked for (faces taken out before it).
constexpr std::size_t kRecordLookAhead = 64;

bool SameRecordBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool SameRecordPoint(const CRealPoint& a, const CRealPoint& b) { return SameRecordBits(a.m_x, b.m_x) && SameRecordBits(a.m_y, b.m_y); }

bool SameRecordPoints(const std::vector<CRealPoint>& a, const std::vector<CRealPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameRecordPoint(a[i], b[i]))
            return false;
    return true;
}

uint64_t RecordCellKey(int64_t x, int64_t y)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

} // namespace

namespace {

enum class RingComparison { Same, Differs, Open };

// The face's ring walked as CollectClosedRingPoints walks it, compared with
// the points on the way.
RingComparison CompareRing(const MeshFace& face, const Mesh& mesh, const std::vector<CRealPoint>& expected)
{
    const auto first = face.m_edge.lock();
    if (!first || first->m_mesh != &mesh)
        return RingComparison::Open;
    const MeshEdge* start = first.get();
    const MeshEdge* edge = start;
    bool same = true;
    for (std::size_t count = 0, limit = mesh.m_edges.size(); count < limit; ++count) {
        // The edge's start point as m_GetStartPoint gives it (the origin
        // without a start vertex), read in place.
        const MeshVertex* vertex = edge->m_start;
        same = same && count < expected.size()
            && SameRecordBits(vertex ? vertex->m_point.m_x : 0.0, expected[count].m_x)
            && SameRecordBits(vertex ? vertex->m_point.m_y : 0.0, expected[count].m_y);
        const MeshEdge* next = edge->m_next.m_Peek();
        if (!next || next == edge)
            return RingComparison::Open;
        if (next == start)
            return same && count + 1 == expected.size() ? RingComparison::Same : RingComparison::Differs;
        edge = next;
    }
    return RingComparison::Open;
}

} // namespace

bool CollectClosedRingPoints(const MeshFace& face, const Mesh& mesh, std::vector<CRealPoint>& points)
{
    points.clear();
    const auto first = face.m_edge.lock();
    if (!first || first->m_mesh != &mesh)
        return false;
    // The walk of MeshFace::m_ForEachEdge, whose steps the mesh's edge count
    // bounds; it ends at an edge without a next edge, one that is its own
    // next, or the first edge.
    const MeshEdge* start = first.get();
    const MeshEdge* edge = start;
    for (std::size_t count = 0, limit = mesh.m_edges.size(); count < limit; ++count) {
        points.push_back(edge->m_GetStartPoint());
        const MeshEdge* next = edge->m_next.m_Peek();
        if (!next || next == edge)
            return false;
        if (next == start)
            return true;
        edge = next;
    }
    return false;
}

std::shared_ptr<MeshSoundRecord> MeshSoundRecord::Make(const Mesh& mesh, std::vector<std::vector<CRealPoint>>&& polygons)
{
    const std::size_t n = polygons.size();
    if (n < 2 || n != mesh.m_faces.size() || n >= kNoRecordSlot)
        return nullptr;
    auto record = std::make_shared<MeshSoundRecord>();
    record->m_origin = OverlapTestOrigin(mesh);
    record->m_slots.resize(n);
    record->m_order.resize(n);
    // Cells about the size of an average box, as the check of every face
    // takes them.
    double sizes = 0.0;
    std::size_t counted = 0;
    for (std::size_t k = 0; k < n; ++k) {
        Slot& slot = record->m_slots[k];
        slot.face = mesh.m_faces[k].get();
        slot.area = FaceArea::Of(polygons[k]);
        slot.polygon = std::move(polygons[k]);
        slot.position = k;
        slot.live = true;
        if (!slot.area.m_empty && slot.area.m_finite) {
            sizes += std::max(slot.area.m_right - slot.area.m_left, slot.area.m_bottom - slot.area.m_top) + 2.0;
            ++counted;
        }
    }
    record->m_cell = counted == 0 ? 1.0 : std::max(1.0, sizes / static_cast<double>(counted));
    for (std::size_t k = 0; k < n; ++k)
        record->m_order[k] = static_cast<uint32_t>(k);
    // The grid waits for the first look (a mesh checked once, such as a
    // copy tried out, needs none).
    return record;
}

MeshSoundRecord::Cells MeshSoundRecord::m_CellsOf(const FaceArea& area) const
{
    Cells cells;
    const double left = area.m_left - 1.0;
    const double top = area.m_top - 1.0;
    const double right = area.m_right + 1.0;
    const double bottom = area.m_bottom + 1.0;
    if (area.m_empty || !area.m_finite || (right - left) / m_cell > kRecordMaxCellsAcross
        || (bottom - top) / m_cell > kRecordMaxCellsAcross || std::fabs(left / m_cell) > 1e9
        || std::fabs(right / m_cell) > 1e9 || std::fabs(top / m_cell) > 1e9 || std::fabs(bottom / m_cell) > 1e9) {
        cells.wide = true;
        return cells;
    }
    cells.left = static_cast<int64_t>(std::floor(left / m_cell));
    cells.top = static_cast<int64_t>(std::floor(top / m_cell));
    cells.right = static_cast<int64_t>(std::floor(right / m_cell));
    cells.bottom = static_cast<int64_t>(std::floor(bottom / m_cell));
    return cells;
}

void MeshSoundRecord::m_Place(uint32_t index)
{
    Slot& slot = m_slots[index];
    const Cells cells = m_CellsOf(slot.area);
    slot.wide = cells.wide;
    slot.cellLeft = cells.left;
    slot.cellTop = cells.top;
    slot.cellRight = cells.right;
    slot.cellBottom = cells.bottom;
    if (cells.wide) {
        m_wide.push_back(index);
        return;
    }
    for (int64_t x = cells.left; x <= cells.right; ++x)
        for (int64_t y = cells.top; y <= cells.bottom; ++y)
            m_grid[RecordCellKey(x, y)].push_back(index);
}

void MeshSoundRecord::m_Unplace(uint32_t index)
{
    const Slot& slot = m_slots[index];
    const auto drop = [index](std::vector<uint32_t>& list) {
        if (auto it = std::find(list.begin(), list.end(), index); it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (slot.wide) {
        drop(m_wide);
        return;
    }
    for (int64_t x = slot.cellLeft; x <= slot.cellRight; ++x)
        for (int64_t y = slot.cellTop; y <= slot.cellBottom; ++y)
            if (auto it = m_grid.find(RecordCellKey(x, y)); it != m_grid.end()) {
                drop(it->second);
                if (it->second.empty())
                    m_grid.erase(it);
            }
}

template <typename Visit> void MeshSoundRecord::m_ForSlotsNear(const Cells& cells, Visit&& visit)
{
    if (cells.wide) {
        for (uint32_t slot : m_order)
            visit(slot);
        return;
    }
    m_visited.resize(m_slots.size(), 0);
    if (++m_search == 0) {
        std::fill(m_visited.begin(), m_visited.end(), 0);
        m_search = 1;
    }
    const auto once = [&](uint32_t slot) {
        if (m_visited[slot] == m_search)
            return;
        m_visited[slot] = m_search;
        visit(slot);
    };
    for (int64_t x = cells.left; x <= cells.right; ++x)
        for (int64_t y = cells.top; y <= cells.bottom; ++y)
            if (auto it = m_grid.find(RecordCellKey(x, y)); it != m_grid.end())
                for (uint32_t slot : it->second)
                    once(slot);
    for (uint32_t slot : m_wide)
        once(slot);
}

bool MeshSoundRecord::m_FindSound(const Mesh& mesh)
{
    m_lastLook = {};
    if (!m_placed) {
        for (uint32_t slot : m_order)
            m_Place(slot);
        m_placed = true;
    }
    if (m_wide.size() > kRecordMostWide)
        return false;
    const std::size_t n = mesh.m_faces.size();
    if (n < 2 || n >= kNoRecordSlot || !SameRecordPoint(OverlapTestOrigin(mesh), m_origin))
        return false;
    const std::size_t mostChanges = std::max(kRecordFewestChanges, n / 8);

    // 1. Each face's ring against its record: the slot of each unchanged
    // face, and the changed or new faces with their points. A face's record
    // is looked for at the next place of the record's order; when the ring
    // differs from that one and it is no record of the same face, a few
    // places further on (faces taken out before it).
    struct Changed {
        std::size_t position;
        std::vector<CRealPoint> polygon;
        FaceArea area;
        Cells cells;
    };
    std::vector<uint32_t> slotAt(n, kNoRecordSlot);
    std::vector<std::size_t> now(m_slots.size(), kNoRecordPlace);
    std::vector<Changed> changed;
    std::vector<CRealPoint> points;
    std::size_t cursor = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const MeshFace* face = mesh.m_faces[k].get();
        if (!face)
            return false;
        uint32_t slot = kNoRecordSlot;
        const RingComparison atCursor = cursor < m_order.size()
            ? CompareRing(*face, mesh, m_slots[m_order[cursor]].polygon)
            : RingComparison::Differs;
        if (atCursor == RingComparison::Open)
            return false;
        if (atCursor == RingComparison::Same) {
            slot = m_order[cursor];
        } else {
            if (!CollectClosedRingPoints(*face, mesh, points))
                return false;
            const bool sameFace = cursor < m_order.size() && m_slots[m_order[cursor]].face == face;
            for (std::size_t w = cursor + 1; !sameFace && w < m_order.size() && w <= cursor + kRecordLookAhead; ++w) {
                const Slot& ahead = m_slots[m_order[w]];
                if (SameRecordPoints(ahead.polygon, points)) {
                    slot = m_order[w];
                    break;
                }
                if (ahead.face == face)
                    break;
            }
        }
        if (slot != kNoRecordSlot) {
            now[slot] = k;
            slotAt[k] = slot;
            cursor = m_slots[slot].position + 1;
            continue;
        }
        if (changed.size() >= mostChanges)
            return false;
        Changed entry{k, points, FaceArea::Of(points), {}};
        entry.cells = m_CellsOf(entry.area);
        if (entry.cells.wide)
            return false;
        changed.push_back(std::move(entry));
    }
    std::vector<uint32_t> gone;
    for (uint32_t slot : m_order)
        if (now[slot] == kNoRecordPlace) {
            if (m_slots[slot].wide || changed.size() + gone.size() >= mostChanges)
                return false;
            gone.push_back(slot);
        }

    // 2. The faces to test as overlap subjects: the changed or new ones, the
    // unchanged ones that a changed or new face after them meets, and those
    // that a gone face after them met.
    std::vector<char> subject(n, 0);
    for (const Changed& entry : changed) {
        subject[entry.position] = 1;
        m_ForSlotsNear(entry.cells, [&](uint32_t slot) {
            if (now[slot] < entry.position && m_slots[slot].area.m_SharesAreaWith(entry.area))
                subject[now[slot]] = 1;
        });
    }
    for (uint32_t g : gone) {
        const Slot& was = m_slots[g];
        const Cells cells{was.cellLeft, was.cellTop, was.cellRight, was.cellBottom, false};
        m_ForSlotsNear(cells, [&](uint32_t slot) {
            if (now[slot] != kNoRecordPlace && m_slots[slot].position < was.position
                && m_slots[slot].area.m_SharesAreaWith(was.area))
                subject[now[slot]] = 1;
        });
    }

    // 3. Each of them tested as the check of every face tests it: with the
    // later faces whose boxes share an area with its own, in list order.
    const auto changedAt = [&](std::size_t position) -> Changed& {
        return *std::lower_bound(changed.begin(), changed.end(), position,
                                 [](const Changed& entry, std::size_t p) { return entry.position < p; });
    };
    std::vector<std::pair<std::size_t, const std::vector<CRealPoint>*>> later;
    std::size_t subjects = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!subject[k])
            continue;
        ++subjects;
        const bool unchanged = slotAt[k] != kNoRecordSlot;
        const Changed* entry = unchanged ? nullptr : &changedAt(k);
        const std::vector<CRealPoint>& polygon = unchanged ? m_slots[slotAt[k]].polygon : entry->polygon;
        const FaceArea& area = unchanged ? m_slots[slotAt[k]].area : entry->area;
        const Cells cells = unchanged ? m_CellsOf(area) : entry->cells;
        later.clear();
        m_ForSlotsNear(cells, [&](uint32_t slot) {
            if (now[slot] != kNoRecordPlace && now[slot] > k && m_slots[slot].area.m_SharesAreaWith(area))
                later.emplace_back(now[slot], &m_slots[slot].polygon);
        });
        for (const Changed& other : changed)
            if (other.position > k && other.area.m_SharesAreaWith(area))
                later.emplace_back(other.position, &other.polygon);
        std::sort(later.begin(), later.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        try {
            if (SubjectMeetsLaterFaces(polygon, later.size(),
                                       [&](std::size_t i) -> const std::vector<CRealPoint>& { return *later[i].second; },
                                       m_origin))
                return false;
        } catch (const std::out_of_range&) {
            return false;
        }
    }
    // The rings of the changed or new faces; every other ring has the points
    // it had when it passed.
    for (const Changed& entry : changed)
        if (!mesh.m_faces[entry.position]->m_CheckEdgeRing())
            return false;

    // 4. The record brought to the mesh as it is.
    for (uint32_t g : gone) {
        m_Unplace(g);
        m_slots[g] = Slot{};
        m_freeSlots.push_back(g);
    }
    for (std::size_t k = 0; k < n; ++k) {
        uint32_t index = slotAt[k];
        if (index == kNoRecordSlot) {
            if (!m_freeSlots.empty()) {
                index = m_freeSlots.back();
                m_freeSlots.pop_back();
            } else {
                index = static_cast<uint32_t>(m_slots.size());
                m_slots.emplace_back();
            }
            Changed& entry = changedAt(k);
            Slot& slot = m_slots[index];
            slot.polygon = std::move(entry.polygon);
            slot.area = entry.area;
            slot.live = true;
            m_Place(index);
            slotAt[k] = index;
        }
        Slot& slot = m_slots[index];
        slot.position = k;
        slot.face = mesh.m_faces[k].get();
    }
    m_order = std::move(slotAt);
    m_lastLook = {true, changed.size(), gone.size(), subjects};
    return true;
}

bool Mesh::m_CheckFacesAreSound() const
{
    if (m_soundRecord && m_soundRecord->m_FindSound(*this))
        return true;
    // The check of every face; when every ring closes, on the points the
    // record is made of.
    std::vector<std::vector<CRealPoint>> polygons(m_faces.size());
    bool closed = true;
    for (std::size_t k = 0; k < m_faces.size() && closed; ++k)
        closed = m_faces[k] && CollectClosedRingPoints(*m_faces[k], *this, polygons[k]);
    if (!closed)
        return m_CheckFacesDoNotOverlap() && CheckFaceEdgesAreValid();
    if (m_faces.size() >= 2 && !PolygonsDoNotOverlap(polygons, OverlapTestOrigin(*this)))
        return false;
    if (!CheckFaceEdgesAreValid())
        return false;
    if (auto record = MeshSoundRecord::Make(*this, std::move(polygons)))
        m_soundRecord = std::move(record);
    return true;
}

} // namespace Tarvex::mesh
