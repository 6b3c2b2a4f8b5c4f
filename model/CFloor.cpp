#include "model/CFloor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "model/CExtraWall.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/RoomPrefetch.h"
#include "model/FloorMeshService.h"
#include "model/ModelGeometry.h"
#include "model/PlanHost.h"
#include "model/PlanItemFactory.h"
#include "model/RoomCalculator.h"
#include "model/RoomDescriber.h"
#include "model/RoomDrawingPreparer.h"
#include "model/items/CRoomItem.h"
#include "model/json/PlanJson.h"

using namespace Tarvex::model_geometry;

std::shared_ptr<CFloor> CFloor::m_Create(CQVRData& plan)
{
    auto floor = std::make_shared<CFloor>(plan);
    if (plan.m_services.itemFactory)
        floor->m_titleItem = plan.m_services.itemFactory->m_CreateFloorTitle(floor);
    return floor;
}

CFloor::CFloor(CQVRData& plan)
    : m_plan(&plan), m_floorNumber(plan.m_floorCounter++), m_defaultFlooringTypeFor3d(plan.m_defaultFlooringTypeFor3d)
{
    m_isMainFloor = plan.m_floors.empty();
    if (plan.m_services.meshService)
        m_mesh = plan.m_services.meshService->m_CreateFloorMesh(*this);
}

std::shared_ptr<CRoom> CFloor::m_NewRoom()
{
    Tarvex::PlanItemFactory* factory = m_plan->m_services.itemFactory;
    std::shared_ptr<CRoomItem> shape = factory ? factory->m_CreateRoomShape(*m_plan) : nullptr;
    auto self = weak_from_this().lock();
    std::weak_ptr<CFloor> link;
    if (self)
        link = std::static_pointer_cast<CFloor>(self);
    auto room = std::make_shared<CRoom>(link, &m_rooms, shape, static_cast<int32_t>(m_rooms.size()));
    if (shape)
        shape->m_room = room;
    m_rooms.push_back(room);
    room->m_AddNamedArea(factory, CNamedArea::s_areaDefault, "");
    m_plan->m_changes.m_MarkFloor(*this, Tarvex::ChangeKind::Stored);
    return room;
}

bool CFloor::m_HasExcludedRooms() const
{
    if (!m_sides.empty())
        return true;
    return std::any_of(m_rooms.begin(), m_rooms.end(), [](const auto& room) {
        return room->m_extension == 4 || room->m_outside != 0 || room->m_isExternal != 0;
    });
}

std::vector<int32_t> CFloor::m_GetSquareAreaGroupNumbers() const
{
    std::set<int32_t> groups;
    for (const auto& room : m_rooms)
        if (room->m_squareAreaGroup > 1)
            groups.insert(room->m_squareAreaGroup);
    return {groups.begin(), groups.end()};
}

std::vector<std::pair<std::string, int64_t>> CFloor::m_GetAreaGroupTotals(const CQVRData& plan) const
{
    std::vector<std::pair<std::string, int64_t>> totals;
    std::vector<int32_t> order;
    std::map<int32_t, int64_t> areas;
    for (const auto& room : m_rooms) {
        if (room->m_squareAreaGroup < 1)
            continue;
        if (!areas.count(room->m_squareAreaGroup))
            order.push_back(room->m_squareAreaGroup);
        areas[room->m_squareAreaGroup] += room->m_CalcArea(CRoom::s_areaOutline | CRoom::s_areaItems, &plan);
    }
    for (int32_t group : order)
        totals.emplace_back(plan.m_GetSquareAreaGroupName(group), areas[group]);
    return totals;
}

int64_t CFloor::m_GetTotalArea(std::optional<int32_t> extension, const CQVRData& plan) const
{
    int64_t total = 0;
    for (const auto& room : m_rooms) {
        const int32_t effective = room->m_GetEffectiveExtension();
        if (effective == 4 || room->m_outside != 0 || room->m_isExternal != 0 || room->m_IsSide())
            continue;
        if (extension && effective != *extension)
            continue;
        total += room->m_CalcArea(CRoom::s_areaOutline | CRoom::s_areaItems | CRoom::s_areaSections, &plan);
    }
    return total;
}

int64_t CFloor::m_GetRoomInRoofArea(std::optional<int32_t> extension, const CQVRData& plan) const
{
    int64_t total = 0;
    for (const auto& room : m_rooms) {
        const int32_t effective = room->m_GetEffectiveExtension();
        if (effective == 4 || room->m_outside != 0 || room->m_isExternal != 0 || room->m_IsSide())
            continue;
        if (room->m_squareAreaGroup != 1 || room->m_isRoomInRoof == 0)
            continue;
        if (extension && effective != *extension)
            continue;
        total += room->m_CalcArea(CRoom::s_areaOutline | CRoom::s_areaItems | CRoom::s_areaSections, &plan);
    }
    return total;
}

int32_t CFloor::m_GetAverageCeilingHeight(std::optional<int32_t> extension, const CQVRData& plan) const
{
    // Area times height can pass 2^63 for a corrupt plan (areas of 10^16
    // square millimetres, heights near 2^31), so the sums are kept in 128 bits.
    __int128 weighted = 0;
    __int128 area = 0;
    for (const auto& room : m_rooms) {
        if (room->m_outside != 0 || room->m_isExternal != 0)
            continue;
        if (extension && room->m_GetEffectiveExtension() != *extension)
            continue;
        const int64_t roomArea = room->m_CalcArea(CRoom::s_areaOutline | CRoom::s_areaItems, &plan);
        weighted += static_cast<__int128>(roomArea) * room->m_GetCeilingHeight();
        area += roomArea;
    }
    if (area == 0)
        return 0;
    const __int128 average = weighted / area;
    if (average > INT32_MAX)
        return INT32_MAX;
    if (average < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(average);
}

std::vector<std::shared_ptr<CWall>> CFloor::m_FindWallsAtPoint(const CMPoint& point) const
{
    std::vector<std::shared_ptr<CWall>> walls;
    for (const auto& room : m_rooms)
        for (const auto& wall : room->m_walls) {
            const int32_t distance = wall->m_HitTestPosition(point);
            if (distance >= 0 && distance <= wall->m_GetInternalThickness())
                walls.push_back(wall);
        }
    return walls;
}

void CFloor::m_MoveBy(const CMPoint& offset)
{
    for (const auto& room : m_rooms)
        room->m_MoveBy(offset);
    if (m_mesh && m_plan->m_services.meshService)
        m_plan->m_services.meshService->m_MoveBy(*m_mesh, offset);
}

void CFloor::m_InvalidateDrawings()
{
    if (m_titleItem)
        m_titleItem->m_ClearCachedDrawing();
    for (const auto& room : m_rooms)
        for (const auto& area : room->m_namedAreas)
            if (area->m_titleItem)
                area->m_titleItem->m_ClearCachedDrawing();
}

bool CFloor::m_IsTitleClearOfRooms() const
{
    if (m_rooms.empty())
        return true;
    const CMRect title = m_titleItem ? m_titleItem->m_bounds : CMRect();
    if (m_mesh && m_plan->m_services.meshService)
        return !m_plan->m_services.meshService->m_RectMeetsFaces(*m_mesh, title);
    // Without a mesh the room rectangles stand in for the faces.
    for (const auto& room : m_rooms) {
        const CMRect& b = room->m_bounds;
        if (title.m_left <= b.m_right && b.m_left <= title.m_right && title.m_top <= b.m_bottom
            && b.m_top <= title.m_bottom)
            return false;
    }
    return true;
}

std::string CFloor::m_DescribeOutsideAreas() const
{
    std::string text;
    Tarvex::RoomDescriber* describer = m_plan->m_services.describer;
    if (!describer)
        return text;
    for (const auto& room : m_rooms)
        if (room->m_outside != 0)
            text += describer->m_BuildRoomDescriptionBlock(*room);
    return text;
}

void CFloor::m_SetDefaultTitle(int level)
{
    if (!m_plan->m_services.host || !m_titleItem)
        return;
    const std::vector<std::string> names = m_plan->m_services.host->m_GetFloorNames();
    if (names.empty())
        return;
    int64_t index = int64_t(level) + 3;
    if (index < 0)
        index = 0;
    if (index >= static_cast<int64_t>(names.size()))
        index = static_cast<int64_t>(names.size()) - 1;
    // A floor title shows its description: that is where its text goes.
    m_titleItem->m_description = names[static_cast<size_t>(index)];
}

bool CFloor::m_CheckRooms(const CQVRMapping& mapping)
{
    Tarvex::PlanHost* host = m_plan->m_services.host;
    for (int pass = 0; pass < 10; ++pass) {
        bool another = false;
        const auto rooms = m_rooms;
        for (const auto& room : rooms) {
            const RoomCheckResult result = room->m_CheckRoom(mapping);
            if (result.code == RoomCheckResult::s_anotherPass) {
                another = true;
            } else if (result.code != RoomCheckResult::s_ok) {
                if (host)
                    host->m_AddToLog("*****" + result.text + "\r\n");
                return false;
            }
        }
        if (!another)
            return true;
    }
    // Rooms that still change after ten passes are not settled: report it
    // rather than pass them as valid.
    if (host)
        host->m_AddToLog("*****CFloor::m_CheckRooms - the rooms did not settle in 10 passes\r\n");
    return false;
}

namespace {

// A wall's band steps where its sections meet and takes each section's
// thickness: the corners, made before the sections were built again, are
// made again for the rooms whose sections changed (a second pass would
// otherwise still move them).
void CalcCornersOfRoomsWithNewSections(const std::vector<std::shared_ptr<CRoom>>& rooms,
                                       StandardThicknesses thicknesses)
{
    for (const auto& room : rooms)
        if (room->m_sectionsChanged != 0)
            for (const auto& wall : room->m_walls)
                wall->m_CalcCorners(thicknesses);
}

} // namespace

void CFloor::m_RecalculateRooms(Tarvex::RoomCalculator& calculator, bool plainRoomsOnly, const CQVRMapping& mapping)
{
    const StandardThicknesses thicknesses = m_plan->m_GetThicknesses();
    for (const auto& room : m_rooms)
        for (const auto& wall : room->m_walls)
            wall->m_CalcCorners(thicknesses);
    // Sections change below, walls do not move: one index of the floor's
    // walls serves every room.
    const auto pass = calculator.m_OpenFloorPass(*this);
    for (const auto& room : m_rooms) {
        if (plainRoomsOnly
            && (room->m_extension == 4 || room->m_outside != 0 || room->m_IsSide() || room->m_isExternal != 0))
            continue;
        calculator.m_CalculateRoom(*room, m_plan, mapping);
    }
    CalcCornersOfRoomsWithNewSections(m_rooms, thicknesses);
    for (const auto& room : m_rooms)
        room->m_UpdateSectionLinks(thicknesses);
}

namespace {

// The rectangle around the ends of a room's walls.
struct WallBox {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = -1;
    int64_t bottom = -1;
};

WallBox BoxOfWalls(const CRoom& room)
{
    WallBox box;
    bool first = true;
    for (const auto& wall : room.m_walls)
        for (const CMPoint& point : {wall->m_start, wall->m_GetEndPoint()}) {
            if (first) {
                box = {point.m_x, point.m_y, point.m_x, point.m_y};
                first = false;
                continue;
            }
            box.left = std::min<int64_t>(box.left, point.m_x);
            box.top = std::min<int64_t>(box.top, point.m_y);
            box.right = std::max<int64_t>(box.right, point.m_x);
            box.bottom = std::max<int64_t>(box.bottom, point.m_y);
        }
    return box;
}

// The section search measures across with a normal rounded to a thousandth,
// which can take a wall up to two thousandths of the distance along farther
// off than its true distance: the reach grows by that part of both
// rectangles' sizes.
bool WithinReach(const WallBox& a, const WallBox& b, int64_t reach)
{
    const int64_t sizes = (a.right - a.left) + (a.bottom - a.top) + (b.right - b.left) + (b.bottom - b.top);
    const int64_t widened = reach + sizes / 250 + 2;
    return a.left - widened <= b.right && b.left - widened <= a.right && a.top - widened <= b.bottom
        && b.top - widened <= a.bottom;
}

// A link that was set to an object no longer alive (not one never set).
template <typename Target> bool LinkGone(const std::weak_ptr<Target>& link)
{
    const std::weak_ptr<Target> none;
    return link.expired() && (link.owner_before(none) || none.owner_before(link));
}

} // namespace

std::vector<std::shared_ptr<CRoom>> CFloor::m_RecalculateRoomsAround(Tarvex::RoomCalculator& calculator,
                                                                     const std::vector<const CRoom*>& changed,
                                                                     const CQVRMapping& mapping)
{
    const StandardThicknesses thicknesses = m_plan->m_GetThicknesses();
    // Two walls share a span only when one lies within the larger standard
    // thickness (and a unit) of the other, so their rooms' wall rectangles,
    // widened by that and a few units for rounding, overlap.
    const int64_t reach = int64_t(std::max(thicknesses.internal, thicknesses.external)) + 4;
    const std::size_t count = m_rooms.size();
    std::vector<WallBox> boxes;
    boxes.reserve(count);
    for (const auto& room : m_rooms)
        boxes.push_back(BoxOfWalls(*room));
    std::vector<char> isChanged(count, 0);
    std::vector<std::size_t> changedAt;
    for (std::size_t i = 0; i < count; ++i)
        if (std::find(changed.begin(), changed.end(), m_rooms[i].get()) != changed.end()) {
            isChanged[i] = 1;
            changedAt.push_back(i);
        }
    // The rooms whose sections can change: the changed rooms, those within
    // reach of them and those whose sections name a changed room's wall or
    // a wall that is gone.
    std::vector<char> calculated(count, 0);
    std::vector<std::size_t> calculatedAt;
    for (std::size_t i = 0; i < count; ++i) {
        bool take = isChanged[i] != 0;
        for (std::size_t k = 0; !take && k < changedAt.size(); ++k)
            take = WithinReach(boxes[i], boxes[changedAt[k]], reach);
        for (std::size_t w = 0; !take && w < m_rooms[i]->m_walls.size(); ++w)
            for (const auto& section : m_rooms[i]->m_walls[w]->m_sections) {
                const auto& link = section->m_otherWall.m_GetLink();
                if (LinkGone(link)) {
                    take = true;
                    break;
                }
                const auto other = link.lock();
                const auto otherRoom = other ? other->m_GetRoom() : nullptr;
                if (otherRoom && std::find(changed.begin(), changed.end(), otherRoom.get()) != changed.end()) {
                    take = true;
                    break;
                }
            }
        if (take) {
            calculated[i] = 1;
            calculatedAt.push_back(i);
        }
    }
    // The rooms whose section links can change: those and the rooms within
    // reach of them (whose sections can name their walls).
    std::vector<std::shared_ptr<CRoom>> touched;
    for (std::size_t i = 0; i < count; ++i) {
        bool take = calculated[i] != 0;
        for (std::size_t k = 0; !take && k < calculatedAt.size(); ++k)
            take = WithinReach(boxes[i], boxes[calculatedAt[k]], reach);
        if (take)
            touched.push_back(m_rooms[i]);
    }
    for (const std::size_t i : calculatedAt)
        for (const auto& wall : m_rooms[i]->m_walls)
            wall->m_CalcCorners(thicknesses);
    {
        // The section search looks walls up among the rooms within reach.
        const auto pass = calculator.m_OpenFloorPass(*this, touched);
        for (const std::size_t i : calculatedAt)
            calculator.m_CalculateRoom(*m_rooms[i], m_plan, mapping);
    }
    // Every other room keeps its sections: the whole pass would mark them
    // unchanged.
    for (std::size_t i = 0; i < count; ++i)
        if (calculated[i] == 0)
            m_rooms[i]->m_sectionsChanged = 0;
    std::vector<std::shared_ptr<CRoom>> recalculated;
    for (const std::size_t i : calculatedAt)
        recalculated.push_back(m_rooms[i]);
    CalcCornersOfRoomsWithNewSections(recalculated, thicknesses);
    for (const auto& room : touched)
        room->m_UpdateSectionLinks(thicknesses);
    return touched;
}

namespace {

// What a floor's mesh is built from: the standard thicknesses and, for each
// room and house side, its stored form (walls, sections, curves and the
// flags that leave a room out of heat loss among it) and the room, wall and
// section objects that the mesh links to. With keptDigests, a room the
// plan's change record did not mark since a digest of its text was kept on
// it (by the same record, under the same thicknesses) is taken by that
// digest instead of written again.
CFloor::MeshSource DescribeMeshSource(const CFloor& floor, bool keptDigests)
{
    CFloor::MeshSourceNote note(floor);
    const Tarvex::PlanChangeRecord& changes = floor.m_plan->m_changes;
    const StandardThicknesses thicknesses = floor.m_plan->m_GetThicknesses();
    std::string text;
    Tarvex::plan_json::WriteProblems problems;
    for (const auto* list : {&floor.m_rooms, &floor.m_sides}) {
        note.m_BeginList();
        for (const auto& room : *list) {
            if (!room) {
                note.m_AddMissingRoom();
                continue;
            }
            const CRoom::KeptTextDigest& kept = room->m_keptTextDigest;
            if (keptDigests && kept.kept && kept.record == &changes && kept.thicknesses == thicknesses
                && !changes.m_RoomItselfChangedSince(*room, kept.stamp, Tarvex::ChangeKind::Stored)) {
                note.m_AddKeptRoom(*room);
                continue;
            }
            // The text writer's bytes; a room it cannot write (text that is
            // not UTF-8) is written through its tree, with such text replaced.
            text.clear();
            if (!Tarvex::plan_json::WriteRoomText(*room, text, problems))
                text = Tarvex::plan_json::WriteRoom(*room, problems)
                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            note.m_AddRoom(*room, text);
        }
    }
    return note.m_Finish();
}

// Two 64-bit lanes mixed a word at a time, each piece closed by its length.
struct DigestLanes {
    uint64_t first = 0x243F6A8885A308D3ULL;
    uint64_t second = 0x13198A2E03707344ULL;

    void m_Mix(uint64_t word)
    {
        first = (first ^ word) * 0x9E3779B97F4A7C15ULL;
        first ^= first >> 29;
        second = (second + word) * 0xC2B2AE3D27D4EB4FULL;
        second = (second << 31) | (second >> 33);
    }

    void m_Digest(std::string_view piece)
    {
        std::size_t at = 0;
        for (; at + 8 <= piece.size(); at += 8) {
            uint64_t word = 0;
            std::memcpy(&word, piece.data() + at, 8);
            m_Mix(word);
        }
        uint64_t tail = 0;
        if (at < piece.size())
            std::memcpy(&tail, piece.data() + at, piece.size() - at);
        m_Mix(tail);
        m_Mix(static_cast<uint64_t>(piece.size()));
    }
};

// The objects DescribeMeshSource notes, in its order.
std::vector<std::weak_ptr<const void>> CollectMeshSourceObjects(const CFloor& floor)
{
    std::vector<std::weak_ptr<const void>> objects;
    for (const auto* list : {&floor.m_rooms, &floor.m_sides})
        for (const auto& room : *list) {
            if (!room)
                continue;
            objects.emplace_back(std::shared_ptr<const void>(room->shared_from_this()));
            for (const auto& wall : room->m_walls) {
                if (!wall)
                    continue;
                objects.emplace_back(std::shared_ptr<const void>(wall));
                for (const auto& section : wall->m_sections)
                    if (section)
                        objects.emplace_back(std::shared_ptr<const void>(section));
            }
        }
    return objects;
}

} // namespace

// The stored form is kept as a digest of its text (the thicknesses, marks of
// missing objects and, for each room, the digest of its JSON text, which the
// room keeps for the next note): two 64-bit lanes mixed a word at a time. A
// later note of the same rooms gives the same digest; any change of the text
// changes it but for odds of 2^-128, and the note holds 16 bytes instead of
// the rooms' text.
CFloor::MeshSourceNote::MeshSourceNote(const CFloor& floor)
    : m_plan(floor.m_plan), m_thicknesses(floor.m_plan->m_GetThicknesses())
{
    m_source.mesh = floor.m_mesh;
    m_pending = std::to_string(m_thicknesses.internal) + '/' + std::to_string(m_thicknesses.external);
}

void CFloor::MeshSourceNote::m_BeginList() { m_pending += '|'; }

void CFloor::MeshSourceNote::m_AddMissingRoom() { m_pending += '~'; }

// Only objects that exist are noted; a missing one is marked in the text.
template <typename Object> bool CFloor::MeshSourceNote::m_NoteObject(const Object& object)
{
    if (object)
        m_source.objects.emplace_back(std::shared_ptr<const void>(object));
    else
        m_pending += '~';
    return static_cast<bool>(object);
}

void CFloor::MeshSourceNote::m_AddRoom(const CRoom& room, std::string_view text)
{
    DigestLanes lanes;
    lanes.m_Digest(text);
    CRoom::KeptTextDigest& kept = room.m_keptTextDigest;
    kept.kept = true;
    kept.record = &m_plan->m_changes;
    kept.stamp = m_plan->m_changes.m_Now();
    kept.thicknesses = m_thicknesses;
    kept.first = lanes.first;
    kept.second = lanes.second;
    m_AddRoomDigest(room, lanes.first, lanes.second);
}

void CFloor::MeshSourceNote::m_AddKeptRoom(const CRoom& room)
{
    m_AddRoomDigest(room, room.m_keptTextDigest.first, room.m_keptTextDigest.second);
}

void CFloor::MeshSourceNote::m_AddRoomDigest(const CRoom& room, uint64_t first, uint64_t second)
{
    m_source.objects.emplace_back(std::shared_ptr<const void>(room.shared_from_this()));
    for (const auto& wall : room.m_walls)
        if (m_NoteObject(wall))
            for (const auto& section : wall->m_sections)
                m_NoteObject(section);
    m_Digest(m_pending);
    m_pending.clear();
    m_Mix(first);
    m_Mix(second);
}

void CFloor::MeshSourceNote::m_NoteOn(CFloor& floor)
{
    floor.m_meshSource = m_Finish();
    floor.m_meshSourceStamp = floor.m_plan->m_changes.m_Now();
}

CFloor::MeshSource CFloor::MeshSourceNote::m_Finish()
{
    m_Digest(m_pending);
    m_pending.clear();
    m_source.stored.assign(16, '\0');
    std::memcpy(m_source.stored.data(), &m_first, 8);
    std::memcpy(m_source.stored.data() + 8, &m_second, 8);
    return std::move(m_source);
}

void CFloor::MeshSourceNote::m_Digest(std::string_view piece)
{
    DigestLanes lanes{m_first, m_second};
    lanes.m_Digest(piece);
    m_first = lanes.first;
    m_second = lanes.second;
}

void CFloor::MeshSourceNote::m_Mix(uint64_t word)
{
    DigestLanes lanes{m_first, m_second};
    lanes.m_Mix(word);
    m_first = lanes.first;
    m_second = lanes.second;
}

bool CFloor::m_RecordShowsRoomsUnchanged() const
{
    const auto noted = m_meshSource.mesh.lock();
    return m_mesh && noted == m_mesh && !m_meshSource.stored.empty()
        && !m_plan->m_changes.m_FloorChangedSince(*this, m_meshSourceStamp, Tarvex::ChangeKind::Stored);
}

void CFloor::m_NoteMeshMatchesRooms() { m_NoteMeshSource(false); }

void CFloor::m_NoteMeshMatchesMarkedRooms() { m_NoteMeshSource(true); }

void CFloor::m_NoteMeshSource(bool keptDigests)
{
    // Nothing of the floor was marked since the last note of this mesh: the
    // rooms' stored form is the one described then (a recalculation of
    // unchanged rooms writes them as before), but their walls may hold new
    // section objects, which the note takes instead of the earlier ones.
    if (m_RecordShowsRoomsUnchanged()) {
        m_meshSource.objects = CollectMeshSourceObjects(*this);
    } else {
        try {
            m_meshSource = DescribeMeshSource(*this, keptDigests);
        } catch (const std::exception&) {
            // Rooms that cannot be described are never taken as unchanged.
            m_meshSource = MeshSource();
        }
    }
    m_meshSourceStamp = m_plan->m_changes.m_Now();
}

bool CFloor::m_MeshMatchesRooms() const
{
    const auto noted = m_meshSource.mesh.lock();
    if (!m_mesh || noted != m_mesh || m_meshSource.stored.empty())
        return false;
    // The change record answers when it saw no change of the floor; where
    // it did (or cannot tell), the rooms are described and compared.
    if (m_RecordShowsRoomsUnchanged())
        return true;
    MeshSource now;
    try {
        now = DescribeMeshSource(*this, false);
    } catch (const std::exception&) {
        return false;
    }
    if (now.stored != m_meshSource.stored || now.objects.size() != m_meshSource.objects.size())
        return false;
    // Every object noted then must still be alive, so an equal address is
    // the same object, never a new one made where a deleted one stood.
    for (std::size_t i = 0; i < now.objects.size(); ++i) {
        const auto then = m_meshSource.objects[i].lock();
        if (!then || then != now.objects[i].lock())
            return false;
    }
    return true;
}

bool CFloor::m_RebuildMeshIfRoomsChanged()
{
    if (!m_plan->m_services.meshService || m_MeshMatchesRooms())
        return false;
    m_RebuildMeshKeepingData();
    return true;
}

bool CFloor::m_RebuildMesh()
{
    Tarvex::FloorMeshService* service = m_plan->m_services.meshService;
    if (!service)
        return false;
    const auto previous = m_mesh;
    m_mesh = service->m_BuildMeshFromFloor(*this, m_plan->m_GetThicknesses());
    if (!m_mesh)
        m_mesh = service->m_CreateEmptyMesh();
    if (previous && m_mesh && previous != m_mesh)
        service->m_PassOnCheckRecord(*previous, *m_mesh);
    m_meshBuilt = true;
    m_NoteMeshMatchesRooms();
    if (m_HasExcludedRooms()) {
        m_UpdateHeatLossMesh();
        return true;
    }
    m_heatLossMesh.reset();
    return false;
}

void CFloor::m_RebuildMeshKeepingData()
{
    auto previous = m_mesh;
    m_RebuildMesh();
    Tarvex::FloorMeshService* service = m_plan->m_services.meshService;
    if (service && previous && m_mesh && previous != m_mesh)
        service->m_CopyHeatLossSections(*previous, *m_mesh);
}

std::shared_ptr<Tarvex::mesh::Mesh> CFloor::m_BuildHeatLossMesh()
{
    Tarvex::FloorMeshService* service = m_plan->m_services.meshService;
    if (!service || !m_mesh)
        return nullptr;
    return service->m_BuildHeatLossMesh(*this, *m_mesh);
}

void CFloor::m_UpdateHeatLossMesh() { m_heatLossMesh = m_BuildHeatLossMesh(); }

void CFloor::m_CalcExtent(bool force)
{
    CMRect extent;
    for (const auto& room : m_rooms) {
        if (room->m_outside != 0)
            continue;
        if (room->m_bounds.m_IsEmpty())
            room->m_CalcBounds();
        extent.m_Union(room->m_bounds);
    }
    const bool changed = !(extent == m_extent);
    m_extent = extent;
    if (changed || force) {
        m_drawExtent = CMRect();
        for (const auto& room : m_rooms)
            room->m_drawRect = CMRect();
        m_plan->m_CalcOverallExtent();
    }
}

CMRect CFloor::m_CalcDrawExtent(const CQVRMapping& /*mapping*/) const
{
    CMRect extent;
    const int32_t external = m_plan->m_GetThicknesses().external;
    for (const auto& room : m_rooms) {
        CMRect bounds
            = room->m_bounds.m_IsEmpty() ? CMPolygon(room->m_GetOutline()).m_GetBoundingRect() : room->m_bounds;
        if (bounds.m_IsEmpty())
            continue;
        bounds = CMRect(bounds.m_left - external, bounds.m_top - external, bounds.m_right + external,
                        bounds.m_bottom + external);
        extent.m_Union(bounds);
    }
    if (auto reference = m_plan->m_GetReferenceFloor(this))
        for (const auto& stairs : m_plan->m_GetStairsReachingFloor(this))
            extent.m_Union(stairs->m_bounds);
    if (m_titleItem)
        extent.m_Union(m_titleItem->m_bounds);
    return extent;
}

void CFloor::m_UpdateDrawExtent(const CQVRMapping& mapping)
{
    // The title is anchored above this extent, so its own bounds must not
    // count: a rectangle of no width still counts in a union, so the bounds
    // are cleared whole. The title's next drawing places them again.
    if (m_titleItem)
        m_titleItem->m_bounds = CMRect();
    m_drawExtent = m_CalcDrawExtent(mapping);
}

void CFloor::m_RefreshAsCurrent()
{
    auto previous = m_plan->m_currentFloor.lock();
    if (previous.get() == this)
        return;
    auto self = m_GetShared();
    m_plan->m_currentFloor = self;
    if (m_plan->m_services.host)
        m_plan->m_services.host->m_OnFloorMadeCurrent(self);
    m_plan->m_currentFloor = previous;
}

bool CFloor::m_PrepareRoomsForDrawing(Tarvex::RoomDrawingPreparer& preparer)
{
    auto self = weak_from_this().lock();
    if (!self)
        return false;
    auto floor = std::static_pointer_cast<CFloor>(self);
    const auto rooms = m_rooms;
    const bool walls = preparer.m_ReadsRoomWalls();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (walls)
            Tarvex::PrefetchRoomWallsAhead(rooms, i, true);
        else if (const CRoom* ahead = Tarvex::ListedOrNull(rooms, i + Tarvex::s_prefetchSteps)) {
            // What a kept room's preparation reads: its bounds and drawing
            // rectangles.
            Tarvex::PrefetchForRead(ahead);
            Tarvex::PrefetchForRead(&ahead->m_bounds);
            Tarvex::PrefetchForRead(&ahead->m_drawRect);
        }
        preparer.m_PrepareRoom(floor, rooms[i]);
    }
    return true;
}

SnapPoint CFloor::m_FindSnapPoint(const CMLine& line, const CRoom* leaveOut, bool rectangleMode,
                                  int32_t minimumDistance) const
{
    SnapPoint best;
    double bestDistance = 0.0;
    auto consider = [&](const CMPoint& a, const CMPoint& b) {
        CMPoint crossing;
        if (!IntersectLines(line, CMLine(a, b - a), crossing))
            return;
        if (DistanceToSegment(CMLine(a, b - a), crossing) > 1.0)
            return;
        const double along = AlongReal(line, crossing);
        if (along < 0.0 || (minimumDistance >= 0 && along < minimumDistance))
            return;
        if (!best.found || along < bestDistance) {
            best = {crossing.m_x, crossing.m_y, true};
            bestDistance = along;
        }
    };
    auto considerRect = [&](const CMRect& r) {
        if (r.m_IsEmpty())
            return;
        const CMPoint c[4]
            = {{r.m_left, r.m_top}, {r.m_right, r.m_top}, {r.m_right, r.m_bottom}, {r.m_left, r.m_bottom}};
        for (int i = 0; i < 4; ++i)
            consider(c[i], c[(i + 1) % 4]);
    };
    if (rectangleMode) {
        for (const auto& room : m_rooms)
            if (room.get() != leaveOut)
                considerRect(room->m_bounds);
        if (auto below = m_plan->m_GetAdjacentFloor(this, true))
            for (const auto& room : below->m_rooms)
                considerRect(room->m_bounds);
    } else {
        for (const auto& room : m_rooms) {
            if (room.get() == leaveOut || room->m_outside != 0)
                continue;
            for (const auto& wall : room->m_walls)
                consider(wall->m_start, wall->m_GetEndPoint());
        }
        for (const auto& stairs : m_plan->m_GetStairsReachingFloor(this))
            considerRect(stairs->m_bounds);
    }
    return best;
}

std::vector<std::shared_ptr<CRoom>> CFloor::m_GetRoomsInExportOrder() const
{
    std::vector<std::pair<int64_t, std::shared_ptr<CRoom>>> keyed;
    int64_t key = 90000;
    size_t first = 0;
    std::vector<std::shared_ptr<CRoom>> result;
    if (m_isMainFloor && !m_rooms.empty()) {
        result.push_back(m_rooms.front());
        first = 1;
    }
    for (size_t i = first; i < m_rooms.size(); ++i) {
        const auto& room = m_rooms[i];
        key = room->m_priority > 0 ? int64_t(room->m_priority) * 1000 : key + 1;
        keyed.emplace_back(key, room);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : keyed)
        result.push_back(entry.second);
    return result;
}

// ---- after a plan was read ------------------------------------------------------

bool CFloor::m_CheckAfterLoad(CQVRData& plan, bool /*viewFlag*/)
{
    for (const auto& room : m_rooms)
        if (room->m_walls.size() < 3)
            return false;
    return m_CheckRooms(plan.m_mapping);
}

void CFloor::m_AfterLoadUpdate()
{
    Tarvex::FloorMeshService* service = m_plan->m_services.meshService;
    if (service && m_mesh && !service->m_IsValid(*m_mesh))
        return;
    const StandardThicknesses thicknesses = m_plan->m_GetThicknesses();
    for (const auto& room : m_rooms)
        for (const auto& wall : room->m_walls)
            wall->m_CalcCorners(thicknesses);
    // Each wall's neighbours are looked up in the floor's wall index.
    Tarvex::RoomCalculator base;
    Tarvex::RoomCalculator& calculator = m_plan->m_services.roomCalculator ? *m_plan->m_services.roomCalculator : base;
    const auto pass = calculator.m_OpenFloorPass(*this);
    for (const auto& room : m_rooms)
        room->m_RecalculateAll(m_plan, m_plan->m_mapping, &calculator);
}

void CFloor::m_RefreshAfterLoad()
{
    Tarvex::RoomCalculator base;
    Tarvex::RoomCalculator& calculator = m_plan->m_services.roomCalculator ? *m_plan->m_services.roomCalculator : base;
    m_RecalculateRooms(calculator, false, m_plan->m_mapping);
    m_RebuildMeshKeepingData();
    m_CalcExtent(true);
}

bool CFloor::m_AfterAllLoaded()
{
    const auto rooms = m_rooms;
    for (const auto& room : rooms) {
        if (m_plan->m_services.host)
            m_plan->m_services.host->m_OnRoomLoaded(room);
        room->m_LinkWalls();
        room->m_CalcWallVectors();
        room->m_RemoveDegenerateWalls(m_plan, m_plan->m_mapping);
        if (room->m_walls.size() < 3)
            return false;
        room->m_Recalculate(m_plan, m_plan->m_mapping);
    }
    return true;
}
