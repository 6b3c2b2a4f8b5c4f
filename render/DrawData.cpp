#include "render/DrawData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "core/CMLine.h"
#include "core/Prefetch.h"
#include "core/CRealLine.h"
#include "core/RealGeometry.h"
#include "core/SameOwner.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "mesh/HeatLossRuns.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/FloorHeatLossQueries.h"
#include "model/PlanItemNumbering.h"
#include "model/items/CRoomItem.h"

namespace Tarvex {

namespace {

// Whether the weak pointer was taken from the live object's owner: records
// hold their objects by pointers taken from the objects' own owners, so this
// is the test lock() == object without touching the object's control block
// (which a large floor no longer holds in the caches).
template <typename Object>
bool TakenFromOwnerOf(const std::weak_ptr<Object>& weak, const std::shared_ptr<Object>& object)
{
    return object && SameOwner(weak, object);
}

template <typename Record, typename Object>
std::shared_ptr<Record> FindLive(const std::vector<std::shared_ptr<Record>>& records,
                                 std::weak_ptr<Object> Record::*member, const std::shared_ptr<Object>& object)
{
    for (const auto& record : records)
        if (TakenFromOwnerOf((*record).*member, object))
            return record;
    return nullptr;
}

bool IsNamedAreaTitle(const CRoom& room, const CRoomItem* item)
{
    for (const auto& area : room.m_namedAreas)
        if (area && area->m_titleItem.get() == item)
            return true;
    return false;
}

} // namespace

// ---- room records ---------------------------------------------------------

DrawDataForRoom::DrawDataForRoom(const std::shared_ptr<CRoom>& room, DrawDataForFloor* parent)
    : m_room(room), m_parent(parent)
{
}

DrawDataForRoom::~DrawDataForRoom() = default;

std::shared_ptr<DrawDataForItem> DrawDataForRoom::m_GetDrawDataForItem(const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return nullptr;
    if (auto found = FindLive(m_items, &DrawDataForItem::m_item, item))
        return found;
    auto room = m_room.lock();
    if (!room)
        return nullptr;
    auto record = item->m_CreateDrawData();
    if (!IsNamedAreaTitle(*room, item.get()))
        m_items.push_back(record);
    return record;
}

// ---- floor records --------------------------------------------------------

DrawDataForFloor::DrawDataForFloor(DrawData* parent, const std::shared_ptr<CFloor>& floor)
    : m_parent(parent), m_floor(floor)
{
    std::shared_ptr<CRoomItem> title = floor ? floor->m_titleItem : nullptr;
    m_floorItem = title ? title->m_CreateDrawData() : std::make_shared<DrawDataForItem>(nullptr);
    // A frame asks for a record of (nearly) every room.
    if (floor) {
        m_rooms.reserve(floor->m_rooms.size());
        m_roomIndex.reserve(floor->m_rooms.size());
    }
}

DrawDataForFloor::~DrawDataForFloor()
{
    // The room records let go in their order, as the list would, with the
    // records and item records a few rooms ahead asked for first: a large
    // floor's records no longer sit in the caches when the next frame drops
    // them.
    for (std::size_t i = 0; i < m_rooms.size(); ++i) {
        PrefetchForRead(ListedOrNull(m_rooms, i + 8));
        if (const DrawDataForRoom* ahead = ListedOrNull(m_rooms, i + 6))
            PrefetchForRead(ahead->m_items.data());
        if (const DrawDataForRoom* ahead = ListedOrNull(m_rooms, i + 3))
            for (const auto& item : ahead->m_items)
                PrefetchForRead(item.get());
        m_rooms[i].reset();
    }
}

std::shared_ptr<DrawDataForRoom> DrawDataForFloor::CreateDrawDataForRoom(const std::shared_ptr<CRoom>& room)
{
    return std::make_shared<DrawDataForRoom>(room, this);
}

std::shared_ptr<DrawDataForRoom> DrawDataForFloor::m_GetDrawDataForRoom(const std::shared_ptr<CRoom>& room)
{
    if (!room)
        return nullptr;
    if (const auto at = m_roomIndex.find(room.get()); at != m_roomIndex.end() && at->second < m_rooms.size()) {
        const auto& record = m_rooms[at->second];
        if (record && TakenFromOwnerOf(record->m_room, room))
            return record;
    }
    if (m_indexedRecords != m_rooms.size())
        for (std::size_t i = 0; i < m_rooms.size(); ++i)
            if (const auto& record = m_rooms[i]; record && TakenFromOwnerOf(record->m_room, room)) {
                m_roomIndex[room.get()] = i;
                return record;
            }
    auto record = CreateDrawDataForRoom(room);
    const bool complete = m_indexedRecords == m_rooms.size();
    m_roomIndex[room.get()] = m_rooms.size();
    m_rooms.push_back(record);
    if (complete)
        m_indexedRecords = m_rooms.size();
    return record;
}

std::shared_ptr<DrawDataForItem> DrawDataForFloor::m_FindDrawDataForItem(const std::shared_ptr<CRoomItem>& item)
{
    auto floor = m_floor.lock();
    if (!floor || !item)
        return nullptr;
    if (item == floor->m_titleItem)
        return m_floorItem;
    if (m_rooms.empty() && !floor->m_rooms.empty()) {
        for (const auto& room : floor->m_rooms)
            if (auto roomRecord = m_GetDrawDataForRoom(room))
                if (auto record = roomRecord->m_GetDrawDataForItem(item))
                    return record;
    } else {
        for (size_t i = 0; i < m_rooms.size(); ++i)
            if (auto record = m_rooms[i]->m_GetDrawDataForItem(item))
                return record;
    }
    if (floor->m_plan) {
        const auto reaching = floor->m_plan->m_GetStairsReachingFloor(floor.get());
        if (std::find(reaching.begin(), reaching.end(), item) != reaching.end())
            if (auto roomRecord = m_GetDrawDataForRoom(item->m_GetRoom()))
                return roomRecord->m_GetDrawDataForItem(item);
    }
    return nullptr;
}

// ---- root -----------------------------------------------------------------

DrawData::DrawData(const CQVRData& plan) : m_numberedPlan(&plan) { }

const std::map<std::int32_t, std::int32_t>& DrawData::m_GetItemNumbers() const
{
    if (!m_itemNumbers)
        m_itemNumbers = NumberPlanItems(*m_numberedPlan);
    return *m_itemNumbers;
}

DrawData::~DrawData() = default;

std::shared_ptr<DrawDataForFloor> DrawData::CreateDrawDataForFloor(const std::shared_ptr<CFloor>& floor)
{
    auto record = std::make_shared<DrawDataForFloor>(this, floor);
    m_floors.push_back(record);
    return record;
}

std::shared_ptr<DrawDataForFloor> DrawData::m_GetDrawDataForFloor(const std::shared_ptr<CFloor>& floor)
{
    if (!floor)
        return nullptr;
    if (auto found = FindLive(m_floors, &DrawDataForFloor::m_floor, floor))
        return found;
    return CreateDrawDataForFloor(floor);
}

std::shared_ptr<DrawDataForItem> DrawData::m_FindDrawDataForItem(const std::shared_ptr<CRoomItem>& item)
{
    for (size_t i = 0; i < m_floors.size(); ++i)
        if (auto record = m_floors[i]->m_FindDrawDataForItem(item))
            return record;
    return nullptr;
}

// ---- item labels ----------------------------------------------------------

namespace {

// Distance of the point along the edge, from its start vertex towards its
// end; 0 where it cannot be computed.
double DistanceAlongEdge(const mesh::MeshEdge& edge, const CRealPoint& point)
{
    const double distance = CRealLine(edge.m_GetStartPoint(), edge.m_GetVector()).m_DistanceAlong(point);
    return std::isfinite(distance) ? distance : 0.0;
}

// Position of the edge in its mesh's edge list; after every listed edge
// when it is not listed.
size_t EdgeRank(const mesh::MeshEdge& edge)
{
    if (!edge.m_mesh)
        return SIZE_MAX;
    const auto& edges = edge.m_mesh->m_edges;
    for (size_t i = 0; i < edges.size(); ++i)
        if (edges[i].get() == &edge)
            return i;
    return edges.size();
}

// Which mesh the edge belongs to, as a place in the layout order that is
// the same on every run: the mesh of the label's floor, then that floor's
// heat-loss mesh, then any other.
int MeshRank(const mesh::MeshEdge& edge, const ItemLabel& label)
{
    auto wall = label.wall.lock();
    auto room = wall ? wall->m_room.lock() : nullptr;
    const CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (floor && edge.m_mesh) {
        if (edge.m_mesh == floor->m_mesh.get())
            return 0;
        if (edge.m_mesh == floor->m_heatLossMesh.get())
            return 1;
    }
    return 2;
}

// The label's place in the layout order: the edge's mesh, its rank there,
// its end points (which tell apart edges that no list orders) and the
// distance along it. Nothing in it depends on where objects lie in memory.
auto SortKey(const mesh::MeshEdge& edge, const ItemLabel& label)
{
    // A coordinate that is not a number would leave the order undefined.
    const auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
    const CRealPoint start = edge.m_GetStartPoint();
    const CRealPoint end = edge.m_GetEndPoint();
    return std::make_tuple(MeshRank(edge, label), EdgeRank(edge), finite(start.m_x), finite(start.m_y), finite(end.m_x),
                           finite(end.m_y), DistanceAlongEdge(edge, label.position));
}

std::shared_ptr<mesh::MeshEdge> FindLabelEdge(const ItemLabel& label, const FloorHeatLossQueries* heatLoss)
{
    auto wall = label.wall.lock();
    if (!wall || !wall->m_IsNormalWall())
        return nullptr;
    if (heatLoss)
        for (const auto& run : heatLoss->m_GetRuns())
            if (run)
                if (auto edge = run->m_edge.lock(); edge && edge->m_wall.lock() == wall)
                    return edge;
    const CMPoint anchor(CMPoint::m_RoundToCoordinate(label.leaderStart.m_x),
                         CMPoint::m_RoundToCoordinate(label.leaderStart.m_y));
    return wall->m_GetMeshEdgeAt(wall->m_GetLine().m_DistanceAlong(anchor));
}

int MeasureWidth(CQVRDrawTextMeasurer& measurer, const ItemLabel& label)
{
    return measurer.m_MeasureText(label.text, "Arial", label.textHeight, false, false, false).width;
}

} // namespace

bool ItemLabelComesFirst(const ItemLabel& a, const ItemLabel& b)
{
    auto edgeA = a.edge.lock();
    auto edgeB = b.edge.lock();
    if (!edgeA || !edgeB)
        return edgeA && !edgeB;
    return SortKey(*edgeA, a) < SortKey(*edgeB, b);
}

void LayOutItemLabels(CQVRDrawTextMeasurer& measurer, const FloorHeatLossQueries* heatLoss,
                      std::vector<ItemLabel>& labels)
{
    for (auto& label : labels)
        if (auto edge = FindLabelEdge(label, heatLoss))
            label.edge = edge;

    // The order of ItemLabelComesFirst, with each label's key worked out
    // once: finding an edge's rank walks its mesh's edge list.
    using Key = decltype(SortKey(std::declval<const mesh::MeshEdge&>(), std::declval<const ItemLabel&>()));
    std::vector<std::pair<std::optional<Key>, size_t>> order;
    order.reserve(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        auto edge = labels[i].edge.lock();
        order.emplace_back(edge ? std::optional<Key>(SortKey(*edge, labels[i])) : std::nullopt, i);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (!a.first || !b.first)
            return a.first && !b.first;
        return *a.first < *b.first;
    });
    std::vector<ItemLabel> sorted;
    sorted.reserve(labels.size());
    for (const auto& entry : order)
        sorted.push_back(std::move(labels[entry.second]));
    labels = std::move(sorted);

    size_t previous = 0;
    size_t current = 1;
    while (current < labels.size()) {
        ItemLabel& before = labels[previous];
        ItemLabel& label = labels[current];
        auto edge = label.edge.lock();
        if (edge && edge == before.edge.lock()) {
            const double v = DistanceAlongEdge(*edge, before.position);
            const double w = DistanceAlongEdge(*edge, label.position);
            const int beforeWidth = MeasureWidth(measurer, before);
            const int width = MeasureWidth(measurer, label);
            if (v + beforeWidth * 0.5 > w - width * 0.5) {
                label.position += ScaledRealVector(label.leaderVector, 1.2 * label.textHeight);
                label.leaderVector
                    = ScaledRealVector(label.leaderVector, label.leaderVector.m_Length() + 1.5 * label.textHeight);
                if ((label.leaderStart - before.leaderStart).m_Length() < 50.0) {
                    const CRealPoint along = ScaledRealVector(edge->m_GetVector(), 200.0);
                    label.leaderVector += along;
                    label.position += along;
                }
                previous += 2;
                current += 2;
                continue;
            }
        }
        ++previous;
        ++current;
    }
}

} // namespace Tarvex
