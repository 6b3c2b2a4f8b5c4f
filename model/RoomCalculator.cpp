#include "model/RoomCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/ModelGeometry.h"
#include "model/PlanChangeRecord.h"
#include "model/items/CRoomItem.h"

using namespace Tarvex::model_geometry;

namespace Tarvex {

// The straight walls of one floor, grouped by the line direction they run
// along and filed in cells of (distance across the direction, distance along
// it), so that the walls near a wall are found by looking in a few cells.
// It only narrows the search: every wall it offers is checked exactly as a
// search over the whole floor checks it, and offered in the floor's order
// (rooms, then each room's walls), so the results are those of that search.
class FloorWallIndex {
public:
    explicit FloorWallIndex(const CFloor& floor) : FloorWallIndex(floor, floor.m_rooms) { }
    // An index of the walls of some rooms of the floor, given in floor order.
    FloorWallIndex(const CFloor& floor, const std::vector<std::shared_ptr<CRoom>>& rooms);

    const CFloor* m_GetFloor() const { return m_floor; }

    // The walls of other rooms than the wall's own that can share a span
    // with it, in floor order; false when the index cannot answer for this
    // wall (a wall of extreme coordinates, one it does not hold, or one that
    // moved since the index was made), and the whole floor is to be checked.
    bool m_Candidates(const CNormalWall& wall, int32_t length, double reach,
                      std::vector<const std::shared_ptr<CNormalWall>*>& out);

private:
    struct Entry {
        const std::shared_ptr<CNormalWall>* wall = nullptr;
        const CNormalWall* raw = nullptr;
        const CRoom* room = nullptr;
        CMPoint start;
        CMPoint vector;
        uint32_t group = 0;
        bool filed = false;
        double offset = 0;
        double along0 = 0;
        double along1 = 0;
    };
    struct Group {
        int64_t a = 0; // the reduced direction
        int64_t b = 0;
        double length = 0;
        double maxWallLength = 0;
        double cell = 1;
        // Walls so long that filing them in every cell they cross would
        // cost more than looking at them on every search.
        std::vector<uint32_t> longWalls;
        std::vector<uint32_t> all;
    };
    struct CellKey {
        uint32_t group;
        int64_t across;
        int64_t along;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        size_t operator()(const CellKey& key) const
        {
            uint64_t h = key.group;
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(key.across);
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(key.along);
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };

    // Across cells are this wide; the distances searched across are about
    // a wall's thickness.
    static constexpr double s_acrossCell = 256.0;
    // Beyond this, coordinates and their differences could leave the range
    // in which they are exact: such walls are offered to every search.
    static constexpr int64_t s_safeCoordinate = int64_t(1) << 29;
    static constexpr int32_t s_maxCellsPerWall = 64;

    static bool m_IsSafe(const CMPoint& p)
    {
        return std::llabs(p.m_x) <= s_safeCoordinate && std::llabs(p.m_y) <= s_safeCoordinate;
    }
    static std::pair<int64_t, int64_t> m_Direction(const CMPoint& v);
    double m_Offset(const Group& g, const CMPoint& p) const { return double(g.a * p.m_y - g.b * p.m_x) / g.length; }
    double m_Along(const Group& g, const CMPoint& p) const { return double(g.a * p.m_x + g.b * p.m_y) / g.length; }

    const CFloor* m_floor;
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_unfiled;
    std::vector<Group> m_groups;
    std::unordered_map<int64_t, std::vector<std::pair<std::pair<int64_t, int64_t>, uint32_t>>> m_groupByDirection;
    // (wall, entry) sorted by the wall's address; the first entry of a wall
    // counts.
    std::vector<std::pair<const CNormalWall*, uint32_t>> m_entryOfWall;
    // The cells as one open-addressed table of ranges in m_cellEntries, so
    // that a search on a large floor reads a few contiguous blocks rather
    // than a hash node and a list per cell.
    struct CellSlot {
        CellKey key{};
        uint32_t begin = 0;
        uint32_t end = 0; // begin == end: an empty slot
    };
    std::vector<CellSlot> m_cellTable;
    std::vector<uint32_t> m_cellEntries;
    const CellSlot* m_FindCell(const CellKey& key) const;
    // The first slot to try for a key: the hash mixed through so that
    // neighbouring cells do not crowd neighbouring slots.
    size_t m_FirstSlot(const CellKey& key) const
    {
        uint64_t x = CellHash()(key);
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        return static_cast<size_t>(x) & (m_cellTable.size() - 1);
    }
    // Walls are looked up in the floor's order: the entry after the last one
    // found is tried before the map.
    uint32_t m_nextEntry = 0;
    std::vector<uint32_t> m_found;
    bool m_stale = false;
};

std::pair<int64_t, int64_t> FloorWallIndex::m_Direction(const CMPoint& v)
{
    int64_t a = v.m_x;
    int64_t b = v.m_y;
    const int64_t g = std::gcd(a < 0 ? -a : a, b < 0 ? -b : b);
    a /= g;
    b /= g;
    if (a < 0 || (a == 0 && b < 0)) {
        a = -a;
        b = -b;
    }
    return {a, b};
}

FloorWallIndex::FloorWallIndex(const CFloor& floor, const std::vector<std::shared_ptr<CRoom>>& rooms) : m_floor(&floor)
{
    // The index lives beside the whole floor while it is recalculated (on
    // opening a plan, at the open's peak of memory): its lists are made to
    // measure rather than grown.
    std::size_t walls = 0;
    for (const auto& room : rooms)
        walls += room->m_walls.size();
    m_entries.reserve(walls);
    m_entryOfWall.reserve(walls);
    for (const auto& room : rooms) {
        for (const auto& wall : room->m_walls) {
            if (wall->m_IsCurved() || wall->m_vector.m_IsZero())
                continue; // never shares a span
            Entry entry;
            entry.wall = &wall;
            entry.raw = wall.get();
            entry.room = room.get();
            entry.start = wall->m_start;
            entry.vector = wall->m_vector;
            const auto index = static_cast<uint32_t>(m_entries.size());
            m_entryOfWall.emplace_back(wall.get(), index);
            const CMPoint end = wall->m_GetEndPoint();
            const bool safe = m_IsSafe(wall->m_start) && m_IsSafe(wall->m_vector) && m_IsSafe(end)
                && int64_t(end.m_x) == int64_t(wall->m_start.m_x) + wall->m_vector.m_x
                && int64_t(end.m_y) == int64_t(wall->m_start.m_y) + wall->m_vector.m_y;
            if (!safe) {
                m_entries.push_back(entry);
                m_unfiled.push_back(index);
                continue;
            }
            const auto direction = m_Direction(wall->m_vector);
            auto& bucket = m_groupByDirection[direction.first * 1000003 + direction.second];
            uint32_t group = 0;
            auto found
                = std::find_if(bucket.begin(), bucket.end(), [&](const auto& e) { return e.first == direction; });
            if (found == bucket.end()) {
                group = static_cast<uint32_t>(m_groups.size());
                Group g;
                g.a = direction.first;
                g.b = direction.second;
                g.length = std::sqrt(double(g.a) * double(g.a) + double(g.b) * double(g.b));
                m_groups.push_back(g);
                bucket.push_back({direction, group});
            } else {
                group = found->second;
            }
            const Group& g = m_groups[group];
            entry.group = group;
            entry.filed = true;
            entry.offset = m_Offset(g, wall->m_start);
            const double t0 = m_Along(g, wall->m_start);
            const double t1 = m_Along(g, end);
            entry.along0 = std::min(t0, t1);
            entry.along1 = std::max(t0, t1);
            m_entries.push_back(entry);
            m_groups[group].all.push_back(index);
        }
    }
    std::stable_sort(m_entryOfWall.begin(), m_entryOfWall.end(), [](const auto& x, const auto& y) {
        return std::less<const CNormalWall*>()(x.first, y.first);
    });
    // Along cells as long as the group's walls are on average.
    std::vector<std::pair<CellKey, uint32_t>> filed;
    for (uint32_t gi = 0; gi < m_groups.size(); ++gi) {
        Group& g = m_groups[gi];
        double total = 0;
        for (uint32_t i : g.all) {
            const double length = m_entries[i].along1 - m_entries[i].along0;
            total += length;
            g.maxWallLength = std::max(g.maxWallLength, length);
        }
        g.cell = std::max(64.0, total / double(std::max<size_t>(1, g.all.size())));
        for (uint32_t i : g.all) {
            const Entry& e = m_entries[i];
            const auto first = static_cast<int64_t>(std::floor(e.along0 / g.cell));
            const auto last = static_cast<int64_t>(std::floor(e.along1 / g.cell));
            if (last - first >= s_maxCellsPerWall) {
                g.longWalls.push_back(i);
                continue;
            }
            const auto across = static_cast<int64_t>(std::floor(e.offset / s_acrossCell));
            for (int64_t cell = first; cell <= last; ++cell)
                filed.push_back({CellKey{gi, across, cell}, i});
        }
    }
    // Each cell's walls side by side, then the table of their ranges.
    std::sort(filed.begin(), filed.end(), [](const auto& x, const auto& y) {
        if (x.first.group != y.first.group)
            return x.first.group < y.first.group;
        if (x.first.across != y.first.across)
            return x.first.across < y.first.across;
        if (x.first.along != y.first.along)
            return x.first.along < y.first.along;
        return x.second < y.second;
    });
    m_cellEntries.reserve(filed.size());
    size_t cells = 0;
    for (size_t k = 0; k < filed.size(); ++k)
        cells += (k == 0 || !(filed[k].first == filed[k - 1].first)) ? 1 : 0;
    size_t slots = 16;
    while (slots < 2 * cells)
        slots *= 2;
    m_cellTable.assign(cells > 0 ? slots : 0, CellSlot{});
    for (size_t k = 0; k < filed.size();) {
        const CellKey key = filed[k].first;
        const auto begin = static_cast<uint32_t>(m_cellEntries.size());
        for (; k < filed.size() && filed[k].first == key; ++k)
            m_cellEntries.push_back(filed[k].second);
        size_t slot = m_FirstSlot(key);
        while (m_cellTable[slot].begin != m_cellTable[slot].end)
            slot = (slot + 1) & (m_cellTable.size() - 1);
        m_cellTable[slot] = CellSlot{key, begin, static_cast<uint32_t>(m_cellEntries.size())};
    }
}

const FloorWallIndex::CellSlot* FloorWallIndex::m_FindCell(const CellKey& key) const
{
    if (m_cellTable.empty())
        return nullptr;
    size_t slot = m_FirstSlot(key);
    while (m_cellTable[slot].begin != m_cellTable[slot].end) {
        if (m_cellTable[slot].key == key)
            return &m_cellTable[slot];
        slot = (slot + 1) & (m_cellTable.size() - 1);
    }
    return nullptr;
}

bool FloorWallIndex::m_Candidates(const CNormalWall& wall, int32_t length, double reach,
                                  std::vector<const std::shared_ptr<CNormalWall>*>& out)
{
    out.clear();
    if (m_stale)
        return false;
    uint32_t ownIndex = m_nextEntry;
    if (ownIndex >= m_entries.size() || m_entries[ownIndex].raw != &wall) {
        const auto own = std::lower_bound(
            m_entryOfWall.begin(), m_entryOfWall.end(), &wall,
            [](const auto& entry, const CNormalWall* key) { return std::less<const CNormalWall*>()(entry.first, key); });
        if (own == m_entryOfWall.end() || own->first != &wall) {
            m_stale = true;
            return false;
        }
        ownIndex = own->second;
    }
    m_nextEntry = ownIndex + 1;
    const Entry& self = m_entries[ownIndex];
    if (!(self.start == wall.m_start) || !(self.vector == wall.m_vector)) {
        // The floor changed since the index was made.
        m_stale = true;
        return false;
    }
    if (!self.filed)
        return false;

    m_found.clear();
    const Group& g = m_groups[self.group];
    // A wall is taken when the distance of its start across the wall, as
    // measured with the wall's rounded outward normal, lies in
    // [-0.5, reach]. The rounding tilts that normal by less than 0.0015 of a
    // unit per unit, so the true distance across can exceed the measured one
    // by that part of the distance between the two starts, which for walls
    // that overlap along the line is at most the two lengths (plus the
    // distance across).
    constexpr double tilt = 0.002;
    const double limit = std::max(0.5, reach);
    const double lengths = double(length) + g.maxWallLength + 2.0;
    const double window = (limit + tilt * lengths) / (1.0 - tilt) + 2.0;
    const double from = self.along0 - 2.0;
    const double to = self.along1 + 2.0;
    // Walls of the group that run the same way as this one are never
    // opposite it: the search would turn them down (Dot >= 0).
    auto consider = [&](uint32_t i) {
        const Entry& e = m_entries[i];
        if (std::fabs(e.offset - self.offset) <= window && e.along1 >= from && e.along0 <= to
            && Dot(e.vector, self.vector) < 0)
            m_found.push_back(i);
    };
    const auto acrossFirst = static_cast<int64_t>(std::floor((self.offset - window) / s_acrossCell));
    const auto acrossLast = static_cast<int64_t>(std::floor((self.offset + window) / s_acrossCell));
    const auto alongFirst = static_cast<int64_t>(std::floor(from / g.cell));
    const auto alongLast = static_cast<int64_t>(std::floor(to / g.cell));
    const double cellCount = double(acrossLast - acrossFirst + 1) * double(alongLast - alongFirst + 1);
    if (cellCount > double(g.all.size())) {
        for (uint32_t i : g.all)
            consider(i);
    } else {
        for (int64_t across = acrossFirst; across <= acrossLast; ++across)
            for (int64_t along = alongFirst; along <= alongLast; ++along) {
                const CellSlot* cell = m_FindCell(CellKey{self.group, across, along});
                if (cell == nullptr)
                    continue;
                for (uint32_t k = cell->begin; k < cell->end; ++k)
                    consider(m_cellEntries[k]);
            }
        for (uint32_t i : g.longWalls)
            consider(i);
    }
    m_found.insert(m_found.end(), m_unfiled.begin(), m_unfiled.end());
    std::sort(m_found.begin(), m_found.end());
    m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
    const CRoom* ownRoom = wall.m_GetRoom().get();
    for (uint32_t i : m_found)
        if (m_entries[i].room != ownRoom)
            out.push_back(m_entries[i].wall);
    return true;
}

RoomCalculator::RoomCalculator() = default;
RoomCalculator::~RoomCalculator() = default;

RoomCalculator::FloorPass::FloorPass(RoomCalculator& calculator, std::unique_ptr<FloorWallIndex> previous)
    : m_calculator(calculator), m_previous(std::move(previous))
{
}

RoomCalculator::FloorPass::~FloorPass() { m_calculator.m_floorIndex = std::move(m_previous); }

RoomCalculator::FloorPass RoomCalculator::m_OpenFloorPass(const CFloor& floor)
{
    auto previous = std::move(m_floorIndex);
    m_floorIndex = std::make_unique<FloorWallIndex>(floor);
    return FloorPass(*this, std::move(previous));
}

RoomCalculator::FloorPass RoomCalculator::m_OpenFloorPass(const CFloor& floor,
                                                          const std::vector<std::shared_ptr<CRoom>>& rooms)
{
    auto previous = std::move(m_floorIndex);
    m_floorIndex = std::make_unique<FloorWallIndex>(floor, rooms);
    return FloorPass(*this, std::move(previous));
}

FloorWallIndex* RoomCalculator::m_FloorIndexFor(const CRoom& room) const
{
    if (m_floorIndex && m_floorIndex->m_GetFloor() == room.m_GetFloor())
        return m_floorIndex.get();
    return nullptr;
}

void RoomCalculator::m_RecalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping, int /*flag*/)
{
    room.m_Recalculate(plan, mapping);
}

void RoomCalculator::m_AfterRoomChanged(CRoom&) { }

StandardThicknesses RoomCalculator::m_ThicknessesForRoom(const CRoom& room, StandardThicknesses plan)
{
    if (room.m_isExternal != 0)
        plan.external = 100;
    return plan;
}

void RoomCalculator::m_CalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping)
{
    room.m_sectionsChanged = 0;
    bool changed = false;
    FloorWallIndex* index = m_FloorIndexFor(room);
    for (const auto& wall : room.m_walls)
        changed = CalculateWallSections(wall, plan, mapping, 0, index) || changed;
    const StandardThicknesses thicknesses = m_ThicknessesForRoom(room, room.m_GetThicknesses());
    for (const auto& wall : room.m_walls)
        wall->m_RecalcSectionRects(thicknesses);
    if (changed)
        room.m_sectionsChanged = 1;
    for (const auto& item : room.m_items)
        if (item && item->m_scriptName.empty())
            item->m_ClearCachedDrawing();
}

void RoomCalculator::m_CalculateFloor(CFloor& floor, const CQVRMapping& mapping, int plainRoomsOnly)
{
    floor.m_RecalculateRooms(*this, plainRoomsOnly != 0, mapping);
    for (const auto& room : floor.m_rooms)
        room->m_ReconnectWalls();
    floor.m_calculated = true;
}

std::vector<std::shared_ptr<CRoom>> RoomCalculator::m_CalculateRoomsAround(CFloor& floor,
                                                                           const std::vector<const CRoom*>& changed,
                                                                           const CQVRMapping& mapping)
{
    auto touched = floor.m_RecalculateRoomsAround(*this, changed, mapping);
    // Only a room whose walls were marked to be joined again does anything
    // here; the look over every room is cheap.
    for (const auto& room : floor.m_rooms)
        room->m_ReconnectWalls();
    floor.m_calculated = true;
    return touched;
}

namespace {

struct Span {
    int32_t start = 0;
    int32_t end = 0;
    std::shared_ptr<CNormalWall> other;
};

// Spans of the wall that face an opposite wall of another room of the floor
// across at most the largest standard thickness. With an index only the
// walls it offers are checked, in the same order.
std::vector<Span> FindSharedSpans(const CNormalWall& wall, const CFloor& floor, StandardThicknesses thicknesses,
                                  FloorWallIndex* index)
{
    std::vector<Span> spans;
    const auto room = wall.m_GetRoom();
    const int32_t length = wall.m_GetLength();
    if (length <= 0 || wall.m_IsCurved())
        return spans;
    const CMLine line = wall.m_GetLine();
    const CMPoint outward = wall.m_GetOutwardNormal(1000);
    const double reach = std::max(thicknesses.internal, thicknesses.external) + 1.0;
    auto check = [&](const std::shared_ptr<CNormalWall>& other) {
        if (other->m_IsCurved() || other->m_vector.m_IsZero())
            return;
        if (Cross(other->m_vector, wall.m_vector) != 0 || Dot(other->m_vector, wall.m_vector) >= 0)
            return;
        const double across = double(Dot(other->m_start - wall.m_start, outward)) / 1000.0;
        if (across < -0.5 || across > reach)
            return;
        const double a = AlongReal(line, other->m_start);
        const double b = AlongReal(line, other->m_GetEndPoint());
        const int32_t from = Clamp32(std::max(0.0, std::min(a, b)));
        const int32_t to = Clamp32(std::min(double(length), std::max(a, b)));
        if (to - from >= 1)
            spans.push_back({from, to, other});
    };
    std::vector<const std::shared_ptr<CNormalWall>*> candidates;
    if (index && index->m_Candidates(wall, length, reach, candidates)) {
        for (const auto* other : candidates)
            check(*other);
    } else {
        for (const auto& otherRoom : floor.m_rooms) {
            if (otherRoom == room)
                continue;
            for (const auto& other : otherRoom->m_walls)
                check(other);
        }
    }
    std::sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.start < y.start; });
    // Overlapping spans keep the part of the later one beyond the earlier.
    std::vector<Span> result;
    for (const Span& span : spans) {
        if (!result.empty() && span.start < result.back().end) {
            if (span.end <= result.back().end)
                continue;
            result.push_back({result.back().end, span.end, span.other});
        } else {
            result.push_back(span);
        }
    }
    return result;
}

} // namespace

bool CalculateWallSections(const std::shared_ptr<CNormalWall>& wall, CQVRData* plan, const CQVRMapping& mapping,
                           int flag)
{
    return CalculateWallSections(wall, plan, mapping, flag, nullptr);
}

bool CalculateWallSections(const std::shared_ptr<CNormalWall>& wall, CQVRData* plan, const CQVRMapping& /*mapping*/,
                           int /*flag*/, FloorWallIndex* index)
{
    if (!wall)
        return false;
    auto room = wall->m_GetRoom();
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    const StandardThicknesses thicknesses = plan ? plan->m_GetThicknesses() : StandardThicknesses();
    const int32_t length = wall->m_GetLength();
    std::vector<Span> spans;
    if (floor)
        spans = FindSharedSpans(*wall, *floor, thicknesses, index && index->m_GetFloor() == floor ? index : nullptr);
    // The whole wall, shared spans and the exterior gaps between them.
    std::vector<Span> wanted;
    int32_t position = 0;
    for (const Span& span : spans) {
        if (span.start > position)
            wanted.push_back({position, span.start, nullptr});
        wanted.push_back(span);
        position = span.end;
    }
    if (position < length || wanted.empty())
        wanted.push_back({position, length, nullptr});

    const auto& old = wall->m_sections;
    bool same = old.size() == wanted.size();
    for (size_t i = 0; same && i < old.size(); ++i)
        same = old[i]->m_start == wanted[i].start && old[i]->m_end == wanted[i].end
            && old[i]->m_otherWall.lock() == wanted[i].other;
    if (same)
        return false;

    auto previousSections = wall->m_sections;
    wall->m_sections.clear();
    for (const Span& span : wanted) {
        auto section = AppendWallSection(wall, span.other, span.start, span.end);
        // A custom thickness and a wall type (both set by the user) stay
        // with the span that holds its old middle.
        const int32_t middle = static_cast<int32_t>((int64_t(span.start) + span.end) / 2);
        for (const auto& before : previousSections) {
            if (before->m_start > middle || middle > before->m_end)
                continue;
            if (before->m_customThickness > 0)
                section->m_customThickness = before->m_customThickness;
            if (before->m_wallType != 0)
                section->m_wallType = before->m_wallType;
        }
    }
    wall->m_cachedThickness = -1;
    return true;
}

namespace {

uint64_t Mixed(uint64_t hash, uint64_t word)
{
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
    return hash ^ (hash >> 29);
}

uint64_t Mixed(uint64_t hash, const void* object) { return Mixed(hash, reinterpret_cast<std::uintptr_t>(object)); }

uint64_t Mixed(uint64_t hash, const CMPoint& point)
{
    return Mixed(hash, (uint64_t(uint32_t(point.m_x)) << 32) | uint32_t(point.m_y));
}

// What the room calculation of the room and of its neighbours reads of it
// and writes on it.
uint64_t DigestForCalculation(const CRoom& room)
{
    uint64_t hash = Mixed(0x243F6A8885A308D3ULL, room.m_walls.size());
    hash = Mixed(hash, uint64_t(uint32_t(room.m_isExternal)));
    for (const auto& wall : room.m_walls) {
        hash = Mixed(Mixed(Mixed(hash, wall.get()), wall->m_start), wall->m_vector);
        hash = Mixed(hash, uint64_t(wall->m_IsCurved() ? 1 : 0) << 32 | wall->m_sections.size());
        for (const auto& section : wall->m_sections) {
            hash = Mixed(Mixed(hash, section.get()), section->m_otherWall.lock().get());
            hash = Mixed(hash, (uint64_t(uint32_t(section->m_start)) << 32) | uint32_t(section->m_end));
            hash = Mixed(hash, (uint64_t(uint32_t(section->m_customThickness)) << 32) | uint32_t(section->m_wallType));
        }
    }
    return hash;
}

} // namespace

FloorRoomsState::FloorRoomsState(const CFloor& floor)
    : m_floor(&floor), m_thicknesses(floor.m_plan ? floor.m_plan->m_GetThicknesses() : StandardThicknesses())
{
    m_rooms.reserve(floor.m_rooms.size());
    for (const auto& room : floor.m_rooms)
        m_rooms.emplace_back(room.get(), DigestForCalculation(*room));
}

bool FloorRoomsState::m_ChangedRooms(const CFloor& floor, std::vector<const CRoom*>& changed) const
{
    changed.clear();
    if (&floor != m_floor || !floor.m_plan || !(floor.m_plan->m_GetThicknesses() == m_thicknesses))
        return false;
    // The rooms taken, in their order, with new rooms anywhere between them.
    std::size_t next = 0;
    for (const auto& room : floor.m_rooms) {
        if (next < m_rooms.size() && m_rooms[next].first == room.get()) {
            if (m_rooms[next].second != DigestForCalculation(*room))
                changed.push_back(room.get());
            ++next;
            continue;
        }
        changed.push_back(room.get());
    }
    // A room taken out or moved in the list: the whole floor.
    return next == m_rooms.size();
}

bool MarkRoomsChangedSince(CFloor& floor, const FloorRoomsState& before)
{
    if (!floor.m_plan)
        return false;
    std::vector<const CRoom*> changed;
    const bool known = before.m_ChangedRooms(floor, changed);
    if (known && changed.empty())
        return false;
    std::sort(changed.begin(), changed.end());
    PlanChangeRecord& changes = floor.m_plan->m_changes;
    for (const auto& room : floor.m_rooms)
        if (room && (!known || std::binary_search(changed.begin(), changed.end(), room.get())))
            changes.m_MarkRoom(*room, ChangeKind::Stored);
    changes.m_MarkFloor(floor, ChangeKind::Stored);
    return true;
}

void RecalculateRoomsWhereTheyStand(CFloor& floor)
{
    if (!floor.m_plan)
        return;
    CQVRData& plan = *floor.m_plan;
    for (const auto& room : floor.m_rooms)
        room->m_CalcWallVectors();
    RoomCalculator base;
    RoomCalculator& calculator = plan.m_services.roomCalculator ? *plan.m_services.roomCalculator : base;
    const auto pass = calculator.m_OpenFloorPass(floor);
    for (const auto& room : floor.m_rooms)
        room->m_Recalculate(&plan, plan.m_mapping, &calculator);
}

} // namespace Tarvex
