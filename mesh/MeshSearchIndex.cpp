/*
 * Finds a mesh's edges and vertices near a place without walking its lists, and remembers which
 * edges, vertices and faces must be looked at again after changes. Records carry a box, an order
 * number and the grid cells they were put in; searches gather candidates from the cells, test the
 * boxes and sort by order where list order matters. Changes noted through m_NoteChangedBox are
 * shared out to separate lists, which the checks turn into suspects or due faces.
 * ScopedMeshSearchIndex and HeldMeshSearchIndex attach an index to a mesh and put it aside
 * afterwards, so that the next edit refreshes it instead of building anew.
 */
#include "mesh/MeshSearchIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "mesh/Mesh.h"

namespace Tarvex::mesh {

namespace {

// Cells about a fifth of a room across: an edge covers a few, a search box a
// few more.
constexpr double kCellSize = 1024.0;
// Settled faces are kept in cells a few times wider: a face's box widened by
// the reach of a change covers a few of them.
constexpr double kSettledCellSize = 4096.0;
// The most boxes of changes an index kept aside carries into the next edit
// for its settled faces and joints.
constexpr std::size_t kMostKeptChanges = 4096;
// A box wider than this many cells, or beyond the grid's coordinates, is kept
// out of the grid and handed to every search.
constexpr int64_t kMostCellsAcross = 256;
// At 1e12 a cell number is at most about 9.8e8 with cells of 1024, which fits a signed 32-bit
// number; CellKey relies on this to give different cells different keys.
constexpr double kGridLimit = 1e12;

uint64_t CellKey(int64_t x, int64_t y)
{
    // Both go through uint32_t so that a negative y does not spread its sign bits over the half
    // that holds x: x = -1, y = 2 gives 0xFFFFFFFF00000002.
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

// The cells the box covers; false for a box too large for the grid.
bool CellRange(const MeshBox& box, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1, double cellSize = kCellSize)
{
    // This test comes before the casts below, since converting a NaN or a value too large for
    // int64_t is undefined.
    for (double value : {box.m_left, box.m_top, box.m_right, box.m_bottom})
        if (!std::isfinite(value) || std::fabs(value) > kGridLimit)
            return false;
    // Floor, not truncation, keeps the cells beside zero apart: with cells of 1024, a box from
    // -100 to 1500 covers cells -1, 0 and 1.
    x0 = static_cast<int64_t>(std::floor(box.m_left / cellSize));
    y0 = static_cast<int64_t>(std::floor(box.m_top / cellSize));
    x1 = static_cast<int64_t>(std::floor(box.m_right / cellSize));
    y1 = static_cast<int64_t>(std::floor(box.m_bottom / cellSize));
    // The last cell counts too, so cells 0 to 255 (256 across) still pass and 0 to 256 do not. The
    // limit bounds the work of the loops over cells, at 256 by 256 at most.
    return x1 - x0 < kMostCellsAcross && y1 - y0 < kMostCellsAcross;
}

// Drops the boxes that repeat another of the list bit for bit (an edit
// notes the same box for every change of an edge there); the list's order is
// not kept.
void DropRepeatedSearchBoxes(std::vector<MeshBox>& boxes)
{
    // Bit patterns give the sort a strict order even with NaN coordinates, which comparing doubles
    // would not. 0.0 and -0.0 count as different, which costs no more than a repeated search.
    const auto bits = [](const MeshBox& box) {
        return std::array<uint64_t, 4>{std::bit_cast<uint64_t>(box.m_left), std::bit_cast<uint64_t>(box.m_top),
                                       std::bit_cast<uint64_t>(box.m_right), std::bit_cast<uint64_t>(box.m_bottom)};
    };
    std::sort(boxes.begin(), boxes.end(), [&](const MeshBox& a, const MeshBox& b) { return bits(a) < bits(b); });
    boxes.erase(
        std::unique(boxes.begin(), boxes.end(), [&](const MeshBox& a, const MeshBox& b) { return bits(a) == bits(b); }),
        boxes.end());
}

} // namespace

// The lists keep the item's address, so it must stay where it is until m_Erase. The caller stores
// the returned placement in the item: m_ForEachNear reads it from there, and m_Erase needs it to
// find the same cells again.
template <typename T>
MeshSearchIndex::Placement MeshSearchIndex::CellLists<T>::m_Insert(const T* item, const MeshBox& box)
{
    Placement placement;
    placement.m_wide = !CellRange(box, placement.m_x0, placement.m_y0, placement.m_x1, placement.m_y1);
    if (placement.m_wide) {
        m_wide.push_back(item);
        return placement;
    }
    for (int64_t x = placement.m_x0; x <= placement.m_x1; ++x)
        for (int64_t y = placement.m_y0; y <= placement.m_y1; ++y)
            m_cells[CellKey(x, y)].push_back(item);
    return placement;
}

// Goes by the placement noted at insertion, not by the item's present box, so an edge that has
// already moved is still taken out of its old cells. Emptied cells are dropped, or the map would
// grow as edges move about.
template <typename T> void MeshSearchIndex::CellLists<T>::m_Erase(const T* item, const Placement& placement)
{
    if (placement.m_wide) {
        std::erase(m_wide, item);
        return;
    }
    for (int64_t x = placement.m_x0; x <= placement.m_x1; ++x)
        for (int64_t y = placement.m_y0; y <= placement.m_y1; ++y) {
            auto cell = m_cells.find(CellKey(x, y));
            if (cell == m_cells.end())
                continue;
            std::erase(cell->second, item);
            if (cell->second.empty())
                m_cells.erase(cell);
        }
}

// Hands over each item that shares a cell with the box, once, and every wide item. These are
// candidates only: the caller still compares the boxes. False means that the box does not fit the
// grid and nothing was handed over, so the caller must go through all records itself. The function
// must not insert or erase items, as the lists are being walked.
template <typename T>
template <typename F>
bool MeshSearchIndex::CellLists<T>::m_ForEachNear(const MeshBox& box, F&& function) const
{
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!CellRange(box, x0, y0, x1, y1))
        return false;
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
            if (auto cell = m_cells.find(CellKey(x, y)); cell != m_cells.end())
                for (const T* item : cell->second) {
                    // The first cell both cover, from the left and the top.
                    const Placement& placement = item->m_placement;
                    // An item in x cells 2 to 5 and y cell 1, searched with x cells 4 to 6 and y
                    // cells 0 to 3, is met in cells (4, 1) and (5, 1) but handed over only at (4,
                    // 1), so no set of items already seen is needed.
                    if (x == std::max(x0, placement.m_x0) && y == std::max(y0, placement.m_y0))
                        function(*item);
                }
    for (const T* item : m_wide)
        function(*item);
    return true;
}

void MeshSearchIndex::SuspectSet::m_Clear()
{
    m_started.clear();
    m_live.clear();
    m_added.clear();
}

// Takes over the starting entries as a sorted array that is never shifted: erasing an entry only
// redirects its link in m_live.
void MeshSearchIndex::SuspectSet::m_Start(std::vector<Entry> entries)
{
    m_Clear();
    // The list gives them in rising order but for an edge listed twice.
    if (!std::is_sorted(entries.begin(), entries.end()))
        std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    m_started = std::move(entries);
    // The one extra link past the last entry names itself and is never erased, so it ends every
    // chain and stands for no live entry left.
    m_live.resize(m_started.size() + 1);
    for (uint32_t i = 0; i < m_live.size(); ++i)
        m_live[i] = i;
}

// Follows the links from a position to the first entry at or after it that is not erased. With
// entries 1 and 2 of five erased, the links are 0, 2, 3, 3, 4, 5; from 1 the walk goes over 2 to
// 3, and the link of 1 is then set to 3, so the next walk takes one step. Links lead only upwards,
// so the walk ends.
uint32_t MeshSearchIndex::SuspectSet::m_FindLive(uint32_t at)
{
    uint32_t live = at;
    while (m_live[live] != live)
        live = m_live[live];
    // Each entry passed over names the live one from now on.
    while (m_live[at] != live)
        at = std::exchange(m_live[at], live);
    return live;
}

// The entry may be in either list, so both are tried. Erasing a started entry a second time sets
// its link back to the next position, which still leads to the same live entry.
void MeshSearchIndex::SuspectSet::m_Erase(const Entry& entry)
{
    m_added.erase(entry);
    const auto it = std::lower_bound(m_started.begin(), m_started.end(), entry);
    if (it != m_started.end() && *it == entry) {
        const auto at = static_cast<uint32_t>(it - m_started.begin());
        m_live[at] = at + 1;
    }
}

// Gives the smallest entry not below the given one, from the started and the added entries
// together, and false when neither list has one left.
bool MeshSearchIndex::SuspectSet::m_First(const Entry& from, Entry& found)
{
    const auto at = static_cast<uint32_t>(std::lower_bound(m_started.begin(), m_started.end(), from) - m_started.begin());
    // A cleared set has no links at all, not even the one past the end, so m_FindLive must not be
    // called on it.
    const uint32_t live = m_started.empty() ? 0 : m_FindLive(at);
    const auto added = m_added.lower_bound(from);
    const bool fromStarted = live < m_started.size();
    if (!fromStarted && added == m_added.end())
        return false;
    if (fromStarted && (added == m_added.end() || m_started[live] < *added))
        found = m_started[live];
    else
        found = *added;
    return true;
}

MeshBox MeshBox::Around(const CRealPoint& point, double distance)
{
    return MeshBox{point.m_x - distance, point.m_y - distance, point.m_x + distance, point.m_y + distance};
}

// The corners are sorted by coordinate, so an edge gives the same box in either direction and left
// never exceeds right.
MeshBox MeshBox::Spanning(const CRealPoint& a, const CRealPoint& b)
{
    return MeshBox{std::min(a.m_x, b.m_x), std::min(a.m_y, b.m_y), std::max(a.m_x, b.m_x), std::max(a.m_y, b.m_y)};
}

MeshBox MeshBox::m_Widened(double distance) const
{
    return MeshBox{m_left - distance, m_top - distance, m_right + distance, m_bottom + distance};
}

void MeshBox::m_Add(const MeshBox& other)
{
    m_left = std::min(m_left, other.m_left);
    m_top = std::min(m_top, other.m_top);
    m_right = std::max(m_right, other.m_right);
    m_bottom = std::max(m_bottom, other.m_bottom);
}

// Touching borders count as meeting. That lets a box of no size, such as the point (5, 5), find
// the edges whose boxes end there.
bool MeshBox::m_Meets(const MeshBox& other) const
{
    // A box with a coordinate that is no number meets every box.
    auto finite = [](const MeshBox& b) {
        return std::isfinite(b.m_left) && std::isfinite(b.m_top) && std::isfinite(b.m_right)
            && std::isfinite(b.m_bottom);
    };
    if (m_left <= other.m_right && other.m_left <= m_right && m_top <= other.m_bottom && other.m_top <= m_bottom)
        return true;
    // Infinite coordinates count here as well as NaN. Such a box may yield too many candidates but
    // does not hide one.
    return !finite(*this) || !finite(other);
}

// Edges and vertices are added in list order, so their rising order numbers stand for their
// positions. The checks start last, because m_StartChecks reads the orders from the records and
// clears the changes that adding them noted.
MeshSearchIndex::MeshSearchIndex(const Mesh& mesh)
{
    m_records.reserve(mesh.m_edges.size() * 2);
    for (const auto& edge : mesh.m_edges)
        m_EdgeAdded(edge);
    for (const auto& vertex : mesh.m_vertices)
        m_VertexAdded(vertex.get());
    m_StartChecks(mesh);
}

// Puts all checks back to the state where nothing has been looked at: all edges are suspects, the
// whole plane awaits the vertex check and no face is settled. The records and their cells are left
// alone. A null edge of the list enters with the order UINT64_MAX and is dropped when
// m_NextSuspect reaches it.
void MeshSearchIndex::m_StartChecks(const Mesh& mesh)
{
    m_changedBoxes.clear();
    for (auto& boxes : m_suspectBoxes)
        boxes.clear();
    // Every edge is to be looked at.
    std::vector<SuspectSet::Entry> entries;
    entries.reserve(mesh.m_edges.size());
    for (const auto& edge : mesh.m_edges)
        entries.emplace_back(m_GetOrder(edge.get()), edge.get());
    for (auto& suspects : m_suspects)
        suspects.m_Start(entries);
    // Every vertex is checked first.
    m_suspectBoxes[static_cast<int>(Check::vertexLinks)].push_back(
        MeshBox{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()});
    m_removedOrders.clear();
    m_jointsSettled = false;
    m_jointBoxes.clear();
    m_settledFaces.clear();
    m_settledCells.clear();
    m_wideSettledFaces.clear();
    m_keepingChanges = false;
    m_keptChanges.clear();
    m_heldOutlineBlocks.reset();
    m_firstEdgesSettled = false;
}

namespace {
bool s_keepingAside = true;
}

// Takes the kept index out of the mesh, so it cannot be handed out twice, and brings it up to the
// mesh's present lists. With keeping turned off, an index still kept is discarded here and a new
// one is built.
std::shared_ptr<MeshSearchIndex> MeshSearchIndex::TakeFor(Mesh& mesh)
{
    if (auto kept = std::exchange(mesh.m_keptSearchIndex, nullptr); kept && s_keepingAside) {
        kept->m_Refresh(mesh);
        return kept;
    }
    return std::make_shared<MeshSearchIndex>(mesh);
}

void MeshSearchIndex::KeepAside(Mesh& mesh, std::shared_ptr<MeshSearchIndex> index)
{
    // The links as the edit leaves them: what the next refresh compares the
    // edges' with. Links the edit set without telling the index (such as a
    // search's) are changes near their edges for the next edit's passes.
    if (index && s_keepingAside)
        for (auto& [key, record] : index->m_records)
            if (!record.m_edge.expired() && !HoldsLinksOf(record, *key)) {
                // The box goes into m_changedBoxes, which m_Refresh carries over. Taking the links
                // afterwards makes the record agree with the edge, so the refresh does not note
                // the same change again.
                index->m_NoteChangedBox(record.m_box);
                record.m_TakeLinks(*key);
            }
    mesh.m_keptSearchIndex = s_keepingAside ? std::move(index) : nullptr;
}

// Turning this off does not drop an index a mesh already keeps; that happens at the mesh's next
// TakeFor or KeepAside.
void MeshSearchIndex::SetKeepingAside(bool keep) { s_keepingAside = keep; }

namespace {
bool s_passesNearChanges = true;
}

void MeshSearchIndex::SetPassesNearChanges(bool on) { s_passesNearChanges = on; }

bool MeshSearchIndex::PassesNearChanges() { return s_passesNearChanges; }

// Walks the mesh's lists, repairs the records that no longer fit them, drops those of edges and
// vertices gone, and then restarts the checks while carrying over what is known of settled faces
// and joints. Each record met is stamped with this refresh's number, which is how the unseen ones
// are told apart.
void MeshSearchIndex::m_Refresh(const Mesh& mesh)
{
    const uint64_t refresh = ++m_refreshes;
    // Records this refresh did not see belong to edges or vertices gone
    // from the lists.
    const auto dropUnseen = [refresh](auto& records, const auto& unregister) {
        for (auto it = records.begin(); it != records.end();) {
            if (it->second.m_seen == refresh) {
                ++it;
                continue;
            }
            unregister(it->second);
            it = records.erase(it);
        }
    };
    // Edges: a record that names the listed edge itself (the same owner, so
    // not a dead edge's at the same address), follows the record of the
    // edge before it in the list and holds the edge's present points stays;
    // one whose points changed is registered again; any other is taken as
    // a new edge's, with the next order. A new index holds the same records
    // up to the values of their orders, which only compare.
    std::size_t listed = 0;
    // The first edge has no order before it to exceed. Comparing it with the zero in last would
    // turn away a record whose order is 0.
    bool first = true;
    uint64_t last = 0;
    for (const auto& edge : mesh.m_edges) {
        if (!edge)
            continue;
        auto it = m_records.find(edge.get());
        // Counts records, not list entries: an edge listed twice is counted once, so the total can
        // be compared with the number of records below.
        if (it != m_records.end() && it->second.m_seen != refresh)
            ++listed;
        // Orders must rise along the list. For kept orders 3, 7, 5, 9 the third edge fails against
        // 7 and gets a new order, say 12; the fourth then fails against 12 and gets 13. One edge
        // out of place thus renumbers those behind it, which keeps searches in list order.
        const bool same = it != m_records.end() && !it->second.m_edge.owner_before(edge)
            && !edge.owner_before(it->second.m_edge) && (first || it->second.m_order > last);
        if (!same) {
            if (it == m_records.end())
                ++listed;
            else
                m_NoteChangedBox(it->second.m_box);
            m_EdgeAdded(edge);
            // Looked up again because the edge may have had no record before, and adding one can
            // invalidate iterators.
            it = m_records.find(edge.get());
        } else {
            Record& record = it->second;
            const CRealPoint start = edge->m_GetStartPoint();
            const MeshBox box = MeshBox::Spanning(start, edge->m_GetEndPoint());
            // Written as a negated equality so that a NaN in the box counts as changed; a plain
            // test for equality would be false and the other way round would need care.
            if (!(start == record.m_start) || !(box.m_left == record.m_box.m_left)
                || !(box.m_top == record.m_box.m_top) || !(box.m_right == record.m_box.m_right)
                || !(box.m_bottom == record.m_box.m_bottom) || !HoldsLinksOf(record, *edge)) {
                // The old box must be noted before m_Register overwrites it. Both places count as
                // changed: what lay near the edge before, and what lies near it now.
                m_NoteChangedBox(record.m_box);
                m_Unregister(record);
                m_Register(edge.get(), record);
                m_NoteChangedBox(record.m_box);
            }
        }
        it->second.m_seen = refresh;
        last = it->second.m_order;
        first = false;
    }
    // Equal counts mean that every record was seen, so the scan for leftovers can be skipped.
    if (listed != m_records.size())
        dropUnseen(m_records, [this](Record& record) {
            m_NoteChangedBox(record.m_box);
            m_Unregister(record);
        });
    // Vertices likewise; a vertex record names its vertex by address only.
    listed = 0;
    first = true;
    last = 0;
    for (const auto& vertex : mesh.m_vertices) {
        if (!vertex)
            continue;
        auto it = m_vertexRecords.find(vertex.get());
        if (it != m_vertexRecords.end() && it->second.m_seen != refresh)
            ++listed;
        // An order that does not rise along the list gets the vertex a new one, as for edges.
        if (it == m_vertexRecords.end() || (!first && it->second.m_order <= last)) {
            if (it == m_vertexRecords.end())
                ++listed;
            m_VertexAdded(vertex.get());
            it = m_vertexRecords.find(vertex.get());
        } else if (!(it->second.m_point == vertex->m_point)) {
            m_UnregisterVertex(it->second);
            m_RegisterVertex(vertex.get(), it->second);
        }
        it->second.m_seen = refresh;
        last = it->second.m_order;
        first = false;
    }
    if (listed != m_vertexRecords.size())
        dropUnseen(m_vertexRecords, [this](VertexRecord& record) { m_UnregisterVertex(record); });
    // The settled faces and the changes not yet turned into due faces (those
    // of the last edit and those the refresh found) outlast the checks'
    // fresh start.
    auto settledFaces = std::move(m_settledFaces);
    // These are moved out first because m_StartChecks clears the members.
    auto settledCells = std::move(m_settledCells);
    auto wideSettledFaces = std::move(m_wideSettledFaces);
    auto changedBoxes = std::move(m_changedBoxes);
    auto jointBoxes = std::move(m_jointBoxes);
    const bool jointsSettled = m_jointsSettled;
    m_StartChecks(mesh);
    // (Past many changes the next passes start over instead.)
    if (changedBoxes.size() <= kMostKeptChanges) {
        // With 4096 noted boxes the settled faces survive; with 4097 both they and the boxes are
        // left out, so every face is due again. One must not be kept without the other: settled
        // faces without the changes would hide faces that need another look.
        m_settledFaces = std::move(settledFaces);
        m_settledCells = std::move(settledCells);
        m_wideSettledFaces = std::move(wideSettledFaces);
        m_changedBoxes = std::move(changedBoxes);
    }
    if (jointsSettled && jointBoxes.size() <= kMostKeptChanges) {
        m_jointsSettled = true;
        m_jointBoxes = std::move(jointBoxes);
    }
}

// The vertex must not be in the cells at this point: m_Insert overwrites the placement that
// m_Erase would need to remove the earlier entry.
void MeshSearchIndex::m_RegisterVertex(const MeshVertex* vertex, VertexRecord& record)
{
    record.m_key = vertex;
    record.m_point = vertex->m_point;
    record.m_placement = m_vertexCells.m_Insert(&record, MeshBox::Around(record.m_point, 0.0));
}

void MeshSearchIndex::m_UnregisterVertex(const VertexRecord& record)
{
    m_vertexCells.m_Erase(&record, record.m_placement);
}

// A vertex added again takes the next order, as if appended to the list, after its old cell entry
// is removed.
void MeshSearchIndex::m_VertexAdded(const MeshVertex* vertex)
{
    if (!vertex)
        return;
    auto [it, fresh] = m_vertexRecords.try_emplace(vertex);
    if (!fresh)
        m_UnregisterVertex(it->second);
    it->second.m_order = m_nextVertexOrder++;
    m_RegisterVertex(vertex, it->second);
    m_NoteChangedBox(MeshBox::Around(it->second.m_point, 0.0));
}

void MeshSearchIndex::m_VertexRemoved(const MeshVertex* vertex)
{
    auto it = m_vertexRecords.find(vertex);
    if (it == m_vertexRecords.end())
        return;
    m_UnregisterVertex(it->second);
    m_vertexRecords.erase(it);
}

// Appends without sorting or dropping repeats, so that callers can gather over several boxes
// first. A box that does not fit the grid falls back to all records.
void MeshSearchIndex::m_AddVerticesIn(const MeshBox& box,
                                      std::vector<std::pair<uint64_t, const MeshVertex*>>& found) const
{
    auto consider = [&](const VertexRecord& record) {
        if (MeshBox::Around(record.m_point, 0.0).m_Meets(box))
            found.emplace_back(record.m_order, record.m_key);
    };
    if (!m_vertexCells.m_ForEachNear(box, consider))
        for (const auto& entry : m_vertexRecords)
            consider(entry.second);
}

// Orders are sorted first in the pairs, so the vertices come in the order of the mesh's list,
// whatever cells they lie in.
std::vector<MeshVertex*> MeshSearchIndex::m_VerticesIn(const MeshBox& box) const
{
    std::vector<std::pair<uint64_t, const MeshVertex*>> found;
    m_AddVerticesIn(box, found);
    std::sort(found.begin(), found.end());
    std::vector<MeshVertex*> result;
    result.reserve(found.size());
    for (const auto& entry : found)
        result.push_back(const_cast<MeshVertex*>(entry.second));
    return result;
}

// Gives the vertices near noted changes in list order and empties the notes, so a second call
// gives none until something changes. After m_StartChecks the one infinite box does not fit the
// grid and brings in all vertices.
std::vector<MeshVertex*> MeshSearchIndex::m_TakeVerticesToCheck()
{
    auto& boxes = m_suspectBoxes[static_cast<int>(Check::vertexLinks)];
    // An edit reaches the links of the vertices at the ends of the edited
    // edges.
    constexpr double kVertexReach = 200.0;
    std::vector<std::pair<uint64_t, const MeshVertex*>> found;
    DropRepeatedSearchBoxes(boxes);
    for (const MeshBox& box : boxes)
        m_AddVerticesIn(box.m_Widened(kVertexReach), found);
    boxes.clear();
    std::sort(found.begin(), found.end());
    // Widened boxes often overlap, so a vertex can be found several times; sorting has put the
    // repeats side by side.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<MeshVertex*> result;
    result.reserve(found.size());
    for (const auto& entry : found)
        result.push_back(const_cast<MeshVertex*>(entry.second));
    return result;
}

// Puts the vertex back for the next m_TakeVerticesToCheck. Its box is widened there like any
// other, so neighbours within that reach come along.
void MeshSearchIndex::m_KeepVertexToCheck(const MeshVertex* vertex)
{
    if (auto it = m_vertexRecords.find(vertex); it != m_vertexRecords.end())
        m_suspectBoxes[static_cast<int>(Check::vertexLinks)].push_back(MeshBox::Around(it->second.m_point, 0.0));
}

// From here on changes are also copied to a list of their own, which lasts when the face and joint
// passes empty theirs. m_StartChecks ends the copying.
void MeshSearchIndex::m_KeepChanges()
{
    m_keepingChanges = true;
    m_keptChanges.clear();
}

// Every change goes to several lists because their readers empty them at different times. Joint
// boxes are gathered only once the joints have been settled.
void MeshSearchIndex::m_NoteChangedBox(const MeshBox& box)
{
    if (m_keepingChanges)
        m_keptChanges.push_back(box);
    m_changedBoxes.push_back(box);
    if (m_jointsSettled)
        m_jointBoxes.push_back(box);
    for (auto& boxes : m_suspectBoxes)
        boxes.push_back(box);
}

// Reads the edge as it is now. The caller must have taken an existing record out of the cells
// first, because the placement is overwritten here.
void MeshSearchIndex::m_Register(const MeshEdge* edge, Record& record)
{
    const CRealPoint start = edge->m_GetStartPoint();
    record.m_key = edge;
    record.m_start = start;
    record.m_box = MeshBox::Spanning(start, edge->m_GetEndPoint());
    record.m_placement = m_edgeCells.m_Insert(&record, record.m_box);
    record.m_TakeLinks(*edge);
}

// Whether the linked objects are alive is stored apart from the links: a weak link still has the
// same owner after its object dies, so comparing owners alone would miss that.
void MeshSearchIndex::Record::m_TakeLinks(const MeshEdge& edge)
{
    m_startVertex = edge.m_start;
    m_endVertex = edge.m_GetEndVertex();
    m_opposite = edge.m_opposite.m_GetLink();
    m_oppositeLive = !m_opposite.expired();
    m_face = edge.m_face;
    m_faceLive = !m_face.expired();
}

// Weak links are compared by owner, so a new object at a dead one's address does not pass for it.
// If the opposite edge has died since, the owners still match but m_oppositeLive no longer does,
// and the links count as changed.
bool MeshSearchIndex::HoldsLinksOf(const Record& record, const MeshEdge& edge)
{
    const auto same = [](const auto& a, const auto& b) { return !a.owner_before(b) && !b.owner_before(a); };
    const auto& opposite = edge.m_opposite.m_GetLink();
    return record.m_startVertex == edge.m_start && record.m_endVertex == edge.m_GetEndVertex()
        && same(record.m_opposite, opposite) && record.m_oppositeLive == !opposite.expired()
        && same(record.m_face, edge.m_face) && record.m_faceLive == !edge.m_face.expired();
}

void MeshSearchIndex::m_Unregister(const Record& record) { m_edgeCells.m_Erase(&record, record.m_placement); }

// An edge already recorded is taken out of its old cells and gets the next order, as if appended
// to the list.
void MeshSearchIndex::m_EdgeAdded(const std::shared_ptr<MeshEdge>& edge)
{
    if (!edge)
        return;
    ++m_changes;
    auto [it, fresh] = m_records.try_emplace(edge.get());
    if (!fresh)
        m_Unregister(it->second);
    it->second.m_edge = edge;
    it->second.m_order = m_nextOrder++;
    m_Register(edge.get(), it->second);
    m_NoteChangedBox(it->second.m_box);
}

// The edge serves only as a key and is not read. The suspects are keyed by order and edge, so they
// are erased while the record still gives the order, and the cells let go of the record before it
// is destroyed.
void MeshSearchIndex::m_EdgeRemoved(const MeshEdge* edge)
{
    auto it = m_records.find(edge);
    if (it == m_records.end())
        return;
    ++m_changes;
    m_NoteChangedBox(it->second.m_box);
    for (auto& suspects : m_suspects)
        suspects.m_Erase({it->second.m_order, edge});
    m_removedOrders.push_back(it->second.m_order);
    m_Unregister(it->second);
    m_records.erase(it);
}

// Call this after the change: the record still gives the old box, and the edge gives the new one.
// The order stays, so the edge keeps its place in searches and suspect entries remain valid.
void MeshSearchIndex::m_EdgeChanged(const MeshEdge* edge)
{
    auto it = m_records.find(edge);
    if (it == m_records.end())
        return;
    ++m_changes;
    m_NoteChangedBox(it->second.m_box);
    m_Unregister(it->second);
    m_Register(edge, it->second);
    m_NoteChangedBox(it->second.m_box);
}

// An edge's box reaches to the start of the next edge, so the edges before this one change too. If
// one runs from (0, 0) to (10, 0) and this start moves to (10, 5), its record still ends at (10,
// 0), is found there and is registered anew up to (10, 5).
void MeshSearchIndex::m_EdgeStartChanged(const MeshEdge* edge)
{
    auto it = m_records.find(edge);
    if (it == m_records.end())
        return;
    // Edges ending at the old start were registered there.
    const auto endingThere
        = m_EdgesMeeting(MeshBox::Around(it->second.m_start, 0.0),
                         [edge](const MeshEdge& candidate) { return candidate.m_next.lock().get() == edge; });
    // The matches were gathered in a list beforehand, because m_EdgeChanged alters the cells that
    // the search walks.
    for (const auto& candidate : endingThere)
        m_EdgeChanged(candidate.get());
    m_EdgeChanged(edge);
}

// Call this after the vertex has its new point. The edges are looked for at the old point, where
// their records still lie, and the test on their links leaves out others that merely pass there.
void MeshSearchIndex::m_VertexMoved(const MeshVertex* vertex, const CRealPoint& from)
{
    if (auto it = m_vertexRecords.find(vertex); it != m_vertexRecords.end()) {
        m_UnregisterVertex(it->second);
        m_RegisterVertex(vertex, it->second);
        m_NoteChangedBox(MeshBox::Around(from, 0.0));
        m_NoteChangedBox(MeshBox::Around(it->second.m_point, 0.0));
    }
    const auto atVertex = m_EdgesMeeting(MeshBox::Around(from, 0.0), [vertex](const MeshEdge& candidate) {
        return candidate.m_start == vertex || candidate.m_GetEndVertex() == vertex;
    });
    for (const auto& candidate : atVertex)
        m_EdgeChanged(candidate.get());
}

bool MeshSearchIndex::m_IsListed(const MeshEdge* edge) const { return m_records.count(edge) != 0; }

// Null for an edge without a record and for one whose object is gone.
std::shared_ptr<MeshEdge> MeshSearchIndex::m_GetShared(const MeshEdge* edge) const
{
    auto it = m_records.find(edge);
    return it == m_records.end() ? nullptr : it->second.m_edge.lock();
}

// Records of edges no longer alive are skipped, so the function may read the edge through m_key.
// The order of the calls follows the cells, not the list.
template <typename F> void MeshSearchIndex::m_ForEachEdgeMeeting(const MeshBox& box, F&& function) const
{
    auto consider = [&](const Record& record) {
        if (record.m_box.m_Meets(box) && !record.m_edge.expired())
            function(record);
    };
    if (!m_edgeCells.m_ForEachNear(box, consider))
        for (const auto& entry : m_records)
            consider(entry.second);
}

// Sorting by order gives the edges as a walk of the mesh's list would, so results do not depend on
// how the grid divides the plane.
std::vector<std::shared_ptr<MeshEdge>> MeshSearchIndex::m_EdgesMeeting(const MeshBox& box, EdgeTest accepts) const
{
    std::vector<std::pair<uint64_t, const Record*>> found;
    m_ForEachEdgeMeeting(box, [&](const Record& record) {
        if (accepts(*record.m_key))
            found.emplace_back(record.m_order, &record);
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<MeshEdge>> result;
    result.reserve(found.size());
    for (const auto& entry : found)
        if (auto shared = entry.second->m_edge.lock())
            result.push_back(std::move(shared));
    return result;
}

std::shared_ptr<MeshEdge> MeshSearchIndex::m_FirstEdgeMeeting(const MeshBox& box, EdgeTest accepts) const
{
    const Record* first = nullptr;
    m_ForEachEdgeMeeting(box, [&](const Record& record) {
        // The order is compared first, so the test runs only for edges that would come before the
        // best one so far.
        if ((!first || record.m_order < first->m_order) && accepts(*record.m_key))
            first = &record;
    });
    return first ? first->m_edge.lock() : nullptr;
}

bool MeshSearchIndex::m_AnyEdgeMeeting(const MeshBox& box, EdgeTest accepts) const
{
    bool any = false;
    // The walk cannot be stopped early, but after the first match the test is no longer called.
    m_ForEachEdgeMeeting(box, [&](const Record& record) { any = any || accepts(*record.m_key); });
    return any;
}

std::vector<const MeshFace*> MeshSearchIndex::m_FacesOfEdgesMeeting(const std::vector<MeshBox>& boxes) const
{
    std::vector<const MeshFace*> faces;
    for (const MeshBox& box : boxes)
        m_ForEachEdgeMeeting(box, [&](const Record& record) {
            if (auto face = record.m_key->m_face.lock())
                faces.push_back(face.get());
        });
    // Sorted by address merely to drop repeats, so the result is not in the order of the mesh's
    // faces.
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

uint64_t MeshSearchIndex::m_GetOrder(const MeshEdge* edge) const
{
    auto it = m_records.find(edge);
    return it == m_records.end() ? UINT64_MAX : it->second.m_order;
}

// Turns the boxes noted since the last call into suspects, then gives the first suspect whose
// order is at least the given one, or null. The edge stays a suspect until m_ClearSuspect, so a
// caller that does neither that nor raise the order gets the same edge again.
std::shared_ptr<MeshEdge> MeshSearchIndex::m_NextSuspect(Check check, uint64_t from)
{
    auto& suspects = m_suspects[static_cast<int>(check)];
    auto& boxes = m_suspectBoxes[static_cast<int>(check)];
    // An edit reaches the links of edges lying along the edited ones.
    constexpr double kSuspectReach = 200.0;
    DropRepeatedSearchBoxes(boxes);
    const uint64_t gathering = ++m_gatherings;
    for (const MeshBox& box : boxes)
        m_ForEachEdgeMeeting(box.m_Widened(kSuspectReach), [&](const Record& record) {
            // An edge near several changed boxes is inserted once per call; the stamp on its
            // record is cheaper than looking it up in the set each time.
            if (record.m_gathering == gathering)
                return;
            record.m_gathering = gathering;
            suspects.m_Insert({record.m_order, record.m_key});
        });
    boxes.clear();
    SuspectSet::Entry entry;
    // The null edge sorts ahead of real ones with the same order, so an edge with exactly the
    // given order is included.
    while (suspects.m_First({from, nullptr}, entry)) {
        if (auto edge = m_GetShared(entry.second))
            return edge;
        suspects.m_Erase(entry);
    }
    return nullptr;
}

void MeshSearchIndex::m_ClearSuspect(Check check, const MeshEdge* edge)
{
    m_suspects[static_cast<int>(check)].m_Erase({m_GetOrder(edge), edge});
}

void MeshSearchIndex::m_MarkSuspect(Check check, const MeshEdge* edge)
{
    if (m_IsListed(edge))
        m_suspects[static_cast<int>(check)].m_Insert({m_GetOrder(edge), edge});
}

// The noted boxes must go as well, or the next m_NextSuspect would make suspects of the edges near
// them. m_changedBoxes stays, so faces near the changes still become due.
void MeshSearchIndex::m_TakeAllAsSound()
{
    for (auto& boxes : m_suspectBoxes)
        boxes.clear();
    for (auto& suspects : m_suspects)
        suspects.m_Clear();
}

// Turns the noted changes into due faces by dropping the settled faces whose reach a changed box
// meets, then forgets the changes. It has to run before m_IsFaceDue gives answers that take them
// into account.
void MeshSearchIndex::m_MarkFacesNearChanges()
{
    if (m_changedBoxes.empty())
        return;
    for (const MeshBox& changed : m_changedBoxes) {
        int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!CellRange(changed, x0, y0, x1, y1, kSettledCellSize)) {
            // A box too large for the grid reaches every face it meets.
            for (auto it = m_settledFaces.begin(); it != m_settledFaces.end();)
                it = changed.m_Meets(it->second.m_reached) ? m_settledFaces.erase(it) : std::next(it);
            continue;
        }
        // An entry the change reaches goes: its face is due again, unless it
        // is no longer settled under that settling.
        const auto unsettles = [&](const Settled& entry) {
            if (!changed.m_Meets(entry.m_reached))
                return false;
            auto settled = m_settledFaces.find(entry.m_face);
            // A face settled as number 5 and later as 9 may still have its entry of 5 in some
            // cell. A change meeting only that entry removes it but leaves the face settled, since
            // 5 is not its current number.
            if (settled != m_settledFaces.end() && settled->second.m_number == entry.m_number)
                m_settledFaces.erase(settled);
            return true;
        };
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y) {
                auto cell = m_settledCells.find(CellKey(x, y));
                if (cell == m_settledCells.end())
                    continue;
                auto& entries = cell->second;
                std::erase_if(entries, unsettles);
                if (entries.empty())
                    m_settledCells.erase(cell);
            }
        // Wide faces are in no cell, so each change is compared with all of them.
        std::erase_if(m_wideSettledFaces, unsettles);
    }
    m_changedBoxes.clear();
}

// A face never noted as settled is due as well.
bool MeshSearchIndex::m_IsFaceDue(const MeshFace* face) const { return m_settledFaces.count(face) == 0; }

void MeshSearchIndex::m_NoteFaceSettled(const MeshFace* face, const MeshBox& box, double reach)
{
    const Settled settled{face, ++m_settlings, box.m_Widened(reach)};
    // Set before the entries are added, so the face's earlier entries already count as stale when
    // a full list is thinned out below.
    m_settledFaces[face] = settled;
    // A face settled again leaves its earlier entries stale; those of a list
    // about to grow are dropped first, so that a list holds about as many
    // entries as faces settled under it (the entries of a cell no change
    // reaches would otherwise pile up with every settling).
    const auto add = [this, &settled](std::vector<Settled>& entries) {
        // Thinning only when the list is full keeps its cost spread over many additions. A full
        // list of 8 with 6 stale entries shrinks to 2 and takes the new one without growing.
        if (entries.size() >= 8 && entries.size() == entries.capacity())
            std::erase_if(entries, [this](const Settled& entry) {
                const auto current = m_settledFaces.find(entry.m_face);
                return current == m_settledFaces.end() || current->second.m_number != entry.m_number;
            });
        entries.push_back(settled);
    };
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!CellRange(settled.m_reached, x0, y0, x1, y1, kSettledCellSize)) {
        // Kept out of the grid: every change is compared with it.
        add(m_wideSettledFaces);
        return;
    }
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
            add(m_settledCells[CellKey(x, y)]);
}

// Entries in the cells are left behind; without a settled face to match they have no effect and go
// when a change or a full list reaches them.
void MeshSearchIndex::m_NoteFaceDue(const MeshFace* face) { m_settledFaces.erase(face); }

void MeshSearchIndex::m_MarkChangedLinksIn(const MeshBox& box)
{
    m_NoteChangedBox(box);
    // Taking the links now keeps KeepAside and the next refresh from noting these edges one by
    // one. Only links are written; the box and placement, on which the cells depend, stay as they
    // are.
    m_ForEachEdgeMeeting(box, [](const Record& record) { const_cast<Record&>(record).m_TakeLinks(*record.m_key); });
}

// From here on m_NoteChangedBox gathers boxes for the joints, so changes made during the pass
// itself are kept for the next one.
void MeshSearchIndex::m_StartJointPass()
{
    m_jointsSettled = true;
    m_jointBoxes.clear();
}

std::vector<MeshBox> MeshSearchIndex::m_TakeJointBoxes() { return std::exchange(m_jointBoxes, {}); }

void MeshSearchIndex::m_AddVertexOrdersIn(const MeshBox& box,
                                          std::vector<std::pair<uint64_t, const MeshVertex*>>& found) const
{
    m_AddVerticesIn(box, found);
}

// With an index already attached, nothing is made and m_made stays null, so in nested scopes only
// the outermost takes the index down. A mesh with fewer than two faces gets none.
ScopedMeshSearchIndex::ScopedMeshSearchIndex(Mesh& mesh) : m_mesh(mesh)
{
    if (!m_mesh.m_searchIndex && m_mesh.m_faces.size() >= 2) {
        m_made = MeshSearchIndex::TakeFor(m_mesh);
        m_mesh.m_searchIndex = m_made;
    }
}

ScopedMeshSearchIndex::~ScopedMeshSearchIndex()
{
    // An index that has since been replaced in the mesh is not put aside, and the one attached now
    // is left alone.
    if (m_made && m_mesh.m_searchIndex == m_made) {
        m_mesh.m_searchIndex.reset();
        MeshSearchIndex::KeepAside(m_mesh, std::move(m_made));
    }
}

HeldMeshSearchIndex::HeldMeshSearchIndex(const std::shared_ptr<Mesh>& mesh) { m_Hold(mesh); }

// Lets go of any mesh held before, even when the new one is null, already has an index or has
// fewer than two faces. The index is attached before the two calls on the mesh, which work with
// it.
void HeldMeshSearchIndex::m_Hold(const std::shared_ptr<Mesh>& mesh)
{
    m_Release();
    if (!mesh || mesh->m_searchIndex || mesh->m_faces.size() < 2)
        return;
    m_mesh = mesh;
    m_made = MeshSearchIndex::TakeFor(*mesh);
    mesh->m_searchIndex = m_made;
    mesh->m_SettleSearchIndexChecks();
    mesh->m_KeepOutlineBlocks();
}

HeldMeshSearchIndex::~HeldMeshSearchIndex() { m_Release(); }

// May be called repeatedly, as the first call clears both members. If the mesh is already gone,
// the index is simply let go.
void HeldMeshSearchIndex::m_Release()
{
    if (auto mesh = m_mesh.lock(); mesh && m_made && mesh->m_searchIndex == m_made) {
        mesh->m_searchIndex.reset();
        MeshSearchIndex::KeepAside(*mesh, m_made);
    }
    m_made.reset();
    m_mesh.reset();
}

} // namespace Tarvex::mesh
