// The repairs that run once a plan is read: ids made unique, floor meshes
// read or rebuilt, rooms that cannot stand taken out, floors recalculated and
// empty floors removed. Each repair that takes something away records a load
// issue.

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/CurveControl.h"
#include "core/Angles.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/FloorMeshService.h"
#include "model/Measures.h"
#include "model/PlanHost.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"
#include "model/items/RoomItemNote.h"
#include "model/items/ItemJson.h"
#include "model/json/JsonValueParser.h"
#include "model/json/PlanJson.h"
#include "model/json/PlanLoadSteps.h"

using nlohmann::json;

namespace Tarvex::plan_json {

namespace {

using ItemVisitor = std::function<void(const std::shared_ptr<CRoomItem>&)>;

// Every item a room holds: its shape, its items, and each named area's
// title, size labels and description items.
void ForEachItemOfRoom(const CRoom& room, const ItemVisitor& visit)
{
    auto visitLive = [&visit](const std::shared_ptr<CRoomItem>& item) {
        if (item)
            visit(item);
    };
    visitLive(room.m_shapeItem);
    for (const auto& item : room.m_items)
        visitLive(item);
    for (const auto& area : room.m_namedAreas) {
        visitLive(area->m_titleItem);
        for (const auto* measures : {area->m_mainMeasures.get(), area->m_plusMeasures.get()})
            if (measures) {
                visitLive(measures->m_widthItem);
                visitLive(measures->m_lengthItem);
            }
        for (const auto& hyper : area->m_hypers)
            visitLive(hyper);
    }
}

template <typename Visit> void ForEachRoom(const CQVRData& plan, const Visit& visit)
{
    for (const auto& floor : plan.m_floors)
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list)
                visit(*room);
}

// Every item of the plan, in plan order: the compass, then per floor its
// title and its rooms' items.
void ForEachItem(const CQVRData& plan, const ItemVisitor& visit)
{
    if (plan.m_compass)
        visit(plan.m_compass);
    for (const auto& floor : plan.m_floors) {
        if (floor->m_titleItem)
            visit(floor->m_titleItem);
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list)
                ForEachItemOfRoom(*room, visit);
    }
}

template <typename Visit> void ForEachWallOfRoom(const CRoom& room, const Visit& visit)
{
    for (const auto& wall : room.m_walls)
        visit(static_cast<CWall&>(*wall));
    for (const auto& wall : room.m_extraWalls)
        visit(static_cast<CWall&>(*wall));
}

// Items that the reader made without reading an id into them (a room's shape
// or a floor's title the file does not store, size labels of an area made
// by default) hold an id taken from the counter, which an item read after
// them may own. Those whose id an item of the file holds join the list after
// the items with repeated ids (which come in the file's order), so the
// file's items keep the ids that links name, a repeated id gets the
// counter's value after the read, and only then do the made ones get new
// ids. A made item whose id no item of the file holds keeps it.
void ListItemsNotHoldingReadIds(CQVRData& plan, const std::function<void(const ItemVisitor&)>& forEach)
{
    std::unordered_set<const CRoomItem*> listed;
    for (const auto& weak : plan.m_itemsWithTakenIds)
        if (auto item = weak.lock())
            listed.insert(item.get());
    forEach([&](const std::shared_ptr<CRoomItem>& item) {
        if (plan.m_loadedItemIds.count(item->m_id) != 0 && !plan.m_HoldsLoadedId(*item)
            && listed.insert(item.get()).second)
            plan.m_itemsWithTakenIds.push_back(item);
    });
}

// Walls stored without an id, with a negative one, or with one an earlier
// wall of the plan holds get new ids. Links to walls were made by id while
// reading, to the first wall of the room that held it, and are pointers
// now, so they keep pointing where the file meant.
void GiveWallIds(CQVRData& plan, std::set<int32_t>& taken, const CRoom& room)
{
    ForEachWallOfRoom(room, [&](CWall& wall) {
        if (wall.m_id < 0 || !taken.insert(wall.m_id).second) {
            wall.m_id = plan.m_TakeWallId();
            taken.insert(wall.m_id);
        }
    });
}

// Ids given while the plan was read (to repeated ids and objects stored
// without one) count on from the largest id read; a plan whose ids end up
// above the largest id a plan may hold would not read back once written.
void CheckGivenIds(const CQVRData& plan)
{
    auto checkId = [](int32_t id) {
        if (id > Limits::s_id)
            throw std::runtime_error("The plan needs more ids than a plan may hold");
    };
    ForEachItem(plan, [&checkId](const std::shared_ptr<CRoomItem>& item) { checkId(item->m_id); });
    ForEachRoom(plan, [&checkId](const CRoom& room) {
        checkId(room.m_id);
        ForEachWallOfRoom(room, [&checkId](const CWall& wall) { checkId(wall.m_id); });
    });
}

// Links to items kept as ids (the window whose EPC data was shown last, a
// note's target) name an item only when an item of the file holds the id: any
// other id would, once written, name whatever the renumbering gives it. Such
// links are dropped, each with a load issue. Runs before the ids read are
// forgotten.
void DropLinksToIdsNotRead(CQVRData& plan)
{
    auto resolves = [&plan](int32_t id) { return id == -1 || plan.m_loadedItemIds.count(id) != 0; };
    if (!resolves(plan.m_previousWindowIdForEpcData)) {
        RecordLoadIssue(plan,
                        "KnownLoadIssue-PreviousWindowLinkDropped-"
                            + std::to_string(plan.m_previousWindowIdForEpcData),
                        -1);
        plan.m_previousWindowIdForEpcData = -1;
    }
    ForEachRoom(plan, [&](const CRoom& room) {
        for (const auto& item : room.m_items)
            if (auto* note = dynamic_cast<RoomItemNote*>(item.get()); note && !resolves(note->m_targetItemId)) {
                RecordLoadIssue(plan, "KnownLoadIssue-NoteTargetDropped-" + std::to_string(note->m_targetItemId),
                                room.m_id);
                note->m_targetItemId = -1;
            }
    });
}

// Links to items kept as ids whose item the repairs took out of the plan
// (with an empty floor, or a room that could not stand) are dropped too,
// each with a load issue: the written plan holds no item of that id, so the
// next read would drop them. Runs once the plan holds its last items.
void DropLinksToItemsTakenOut(CQVRData& plan)
{
    plan.m_DropLinksToMissingItems(
        [&plan](const std::string& link, int32_t room) { RecordLoadIssue(plan, "KnownLoadIssue-" + link, room); });
}

void GiveUniqueIds(CQVRData& plan)
{
    DropLinksToIdsNotRead(plan);
    ListItemsNotHoldingReadIds(plan, [&plan](const ItemVisitor& visit) { ForEachItem(plan, visit); });
    plan.m_RenumberDuplicateItems();
    std::set<int32_t> wallIds;
    ForEachRoom(plan, [&](const CRoom& room) { GiveWallIds(plan, wallIds, room); });
    plan.m_AssignMissingRoomIds();
    CheckGivenIds(plan);
}

// A room that cannot stand as a room has fewer than three walls.
bool IsBrokenRoom(const CRoom& room) { return room.m_walls.size() < 3; }

bool HasBrokenRooms(const CFloor& floor)
{
    return std::any_of(floor.m_rooms.begin(), floor.m_rooms.end(),
                       [](const auto& room) { return IsBrokenRoom(*room); });
}

// Rooms that cannot stand as rooms are taken out of the floor with their
// items; each removal is a load issue.
bool RemoveBrokenRooms(CFloor& floor)
{
    CQVRData& plan = *floor.m_plan;
    bool removed = false;
    for (size_t i = 0; i < floor.m_rooms.size();) {
        const auto& room = floor.m_rooms[i];
        if (!IsBrokenRoom(*room)) {
            ++i;
            continue;
        }
        RecordLoadIssue(plan,
                        "KnownLoadIssue-RoomWithTooFewWallsRemoved-" + std::to_string(room->m_items.size()) + "items",
                        room->m_id);
        floor.m_rooms.erase(floor.m_rooms.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    return removed;
}

// Sections are rebuilt from the walls of neighbouring rooms when the floor is
// recalculated. The rebuild keeps custom thicknesses by position; the wall
// types read with the sections are given back the same way: each new section
// takes the type of the read section that holds its middle.
struct ReadSectionTypes {
    std::shared_ptr<CNormalWall> wall;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> spans;
};

std::vector<ReadSectionTypes> TakeSectionTypes(const CFloor& floor)
{
    std::vector<ReadSectionTypes> taken;
    for (const auto* list : {&floor.m_rooms, &floor.m_sides})
        for (const auto& room : *list)
            for (const auto& wall : room->m_walls) {
                ReadSectionTypes entry{wall, {}};
                for (const auto& section : wall->m_sections)
                    if (section->m_wallType != 0)
                        entry.spans.emplace_back(section->m_start, section->m_end, section->m_wallType);
                if (!entry.spans.empty())
                    taken.push_back(std::move(entry));
            }
    return taken;
}

void GiveBackSectionTypes(const std::vector<ReadSectionTypes>& taken)
{
    for (const ReadSectionTypes& entry : taken)
        for (const auto& section : entry.wall->m_sections) {
            if (section->m_wallType != 0)
                continue;
            const int32_t middle = static_cast<int32_t>((int64_t(section->m_start) + section->m_end) / 2);
            for (const auto& [start, end, type] : entry.spans)
                if (start <= middle && middle <= end) {
                    section->m_wallType = type;
                    break;
                }
        }
}

// The curve adjustments a plan may store: a size factor from 0 to
// kCurveSizeLimit and a turn of at most kCurveTurnLimit either way. The editor
// makes curves with neutral adjustments, and a cupboard's wall takes over its
// host wall's curve, whose control vectors differ from its own defaults by
// little; far larger adjustments throw the curve far past its wall (a size of
// 1000 reaches a million plan units out) or turn it back on itself, and its
// thickened band folds over the room.
constexpr double kCurveSizeLimit = 4.0;
constexpr double kCurveTurnLimit = 1.5707963267948966;

} // namespace

bool CurveControlInRange(const CurveControl& control)
{
    return std::isfinite(control.m_nSize) && std::isfinite(control.m_radDirection) && control.m_nSize >= 0.0
        && control.m_nSize <= kCurveSizeLimit && std::fabs(NormaliseAngle(control.m_radDirection)) <= kCurveTurnLimit;
}

namespace {

// Each curved wall's adjustments outside that range are dropped (the end
// keeps its default curve) with a load issue, and every curved wall's curve is
// built from its lines before the floor's mesh is linked or built, so that
// the room's outline along the wall follows the wall's own curve.
void PrepareCurvedWalls(CQVRData& plan, CFloor& floor)
{
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    for (const auto* list : {&floor.m_rooms, &floor.m_sides})
        for (const auto& room : *list)
            for (const auto& wall : room->m_walls) {
                if (!wall || !wall->m_curve)
                    continue;
                for (CurveControl* control : {&wall->m_curve->m_control1, &wall->m_curve->m_control2})
                    if (!CurveControlInRange(*control)) {
                        RecordLoadIssue(plan, "KnownLoadIssue-CurveAdjustmentOutOfRange-" + std::to_string(wall->m_id),
                                        room->m_id);
                        *control = CurveControl();
                    }
                wall->m_UpdateCurve(thicknesses);
            }
}

// Each room's sections are computed once. The section search reads the other
// rooms' wall vectors, which the file stores and a room's recalculation
// derives again from the wall starts: they are all derived first, so that the
// search of each room sees every room of the floor in its final place, and
// the walls stay in place for the floor's wall index.
void RecalculateFloor(CFloor& floor)
{
    const std::vector<ReadSectionTypes> sectionTypes = TakeSectionTypes(floor);
    CQVRData& plan = *floor.m_plan;
    RoomCalculator base;
    RoomCalculator& calculator = plan.m_services.roomCalculator ? *plan.m_services.roomCalculator : base;
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    for (const auto* list : {&floor.m_rooms, &floor.m_sides})
        for (const auto& room : *list)
            room->m_CalcWallVectors();
    {
        const auto pass = calculator.m_OpenFloorPass(floor);
        for (const auto* list : {&floor.m_rooms, &floor.m_sides})
            for (const auto& room : *list) {
                room->m_RecalculateAll(&plan, plan.m_mapping, &calculator);
                for (const auto& wall : room->m_walls)
                    wall->m_UpdateCurve(thicknesses);
            }
    }
    // The rest of the floor's recalculation, with the sections as they are:
    // the rooms' corners, then their section rectangles and links.
    for (const auto& room : floor.m_rooms)
        for (const auto& wall : room->m_walls)
            wall->m_CalcCorners(thicknesses);
    for (const auto& room : floor.m_rooms) {
        const StandardThicknesses own = RoomCalculator::m_ThicknessesForRoom(*room, room->m_GetThicknesses());
        for (const auto& wall : room->m_walls)
            wall->m_RecalcSectionRects(own);
        for (const auto& item : room->m_items)
            if (item && item->m_scriptName.empty())
                item->m_ClearCachedDrawing();
    }
    for (const auto& room : floor.m_rooms)
        room->m_UpdateSectionLinks(thicknesses);
    GiveBackSectionTypes(sectionTypes);
    floor.m_CalcExtent(true);
}

// Builds of a floor's mesh from its rooms that the rooms are moved onto
// before they keep the places the last build gives them.
constexpr int kSettleBuilds = 3;

// The floor's mesh built from its rooms and the rooms moved onto it. With
// roomsLeft, for a reader that recalculates the floor next, the rooms'
// recalculation on the mesh that settles them may be left to the reader
// (m_SettleBuiltMeshForRecalculation), which roomsLeft then tells.
bool BuildAndSettleMesh(CFloor& floor, bool* roomsLeft)
{
    FloorMeshService* service = floor.m_plan->m_services.meshService;
    if (!service)
        return false;
    auto built = service->m_BuildMeshFromFloor(floor, floor.m_plan->m_GetThicknesses());
    if (!built)
        return false;
    floor.m_mesh = built;
    floor.m_meshBuilt = true;
    // The rooms are moved onto the built mesh as onto a stored one, so that
    // the plan reads back as it is written. A mesh the rooms cannot follow
    // (rooms that overlap give faces that fold back) is not linked when the
    // written plan is read either, but built again from the rooms as this
    // build left them: it is built so here too. The next read links that
    // mesh when the rooms can follow it (the first build's fold-back may
    // not come again from the rooms as they now stand), so the rooms are
    // moved onto it here as well; a few builds at most, after which the
    // rooms keep the places the last build gives them.
    for (int build = 1;; ++build) {
        bool left = false;
        if (roomsLeft ? service->m_SettleBuiltMeshForRecalculation(floor, left) : service->m_SettleBuiltMesh(floor)) {
            if (roomsLeft)
                *roomsLeft = left;
            break;
        }
        auto again = service->m_BuildMeshFromFloor(floor, floor.m_plan->m_GetThicknesses());
        if (!again)
            break;
        floor.m_mesh = again;
        if (build == kSettleBuilds)
            break;
    }
    if (floor.m_HasExcludedRooms())
        floor.m_UpdateHeatLossMesh();
    else
        floor.m_heatLossMesh.reset();
    return true;
}

// The stored mesh is read and linked to the rooms; a mesh that cannot be
// read (a missing list, a value of the wrong type) or linked is built again
// from the rooms, which keeps the plan but loses the stored heat-loss
// sections. The mesh is derived from the rooms, so no stored mesh ends the
// load. True when the link, or the settling of the rooms on a built mesh,
// left the rooms' recalculation where they stand on the mesh to this reader,
// which recalculates the floor next. held, when stored is its value, is
// freed once the mesh is read, before the link and the recalculation.
bool LoadFloorMesh(CFloor& floor, const json* stored, json& held, int index)
{
    CQVRData& plan = *floor.m_plan;
    FloorMeshService* service = floor.m_plan->m_services.meshService;
    bool roomsLeft = false;
    if (!stored || stored->is_null()) {
        BuildAndSettleMesh(floor, &roomsLeft);
        return roomsLeft;
    }
    bool linked = false;
    if (service) {
        if (auto mesh = service->m_CreateFloorMesh(floor)) {
            bool read = true;
            try {
                service->m_ReadMeshJson(*mesh, *stored);
            } catch (const json::exception&) {
                read = false;
            }
            FreeTree(held);
            held = nullptr;
            floor.m_mesh = mesh;
            linked = read && service->m_LinkStoredMesh(floor, roomsLeft);
        }
    }
    if (linked)
        return roomsLeft;
    roomsLeft = false;
    if (!BuildAndSettleMesh(floor, &roomsLeft))
        throw std::runtime_error("Error during floor->m_AfterLoadMeshFromJson");
    RecordLoadIssue(plan, "KnownLoadIssue-MeshRebuiltFromRooms", index);
    return roomsLeft;
}

// The rooms of a floor with their wall and item counts, taken before a step
// that may take rooms, walls or items away (linking the stored mesh repairs
// rooms to fit it), so that whatever the step removed is recorded.
struct FloorContents {
    struct Entry {
        std::shared_ptr<CRoom> room;
        size_t walls;
        size_t items;
    };
    std::vector<Entry> entries;

    explicit FloorContents(const CFloor& floor)
    {
        for (const auto* list : {&floor.m_rooms, &floor.m_sides})
            for (const auto& room : *list)
                entries.push_back({room, room->m_walls.size(), room->m_items.size()});
    }

    void m_RecordRemovals(const CFloor& floor, const char* step) const
    {
        CQVRData& plan = *floor.m_plan;
        std::unordered_set<const CRoom*> onFloor;
        for (const auto* list : {&floor.m_rooms, &floor.m_sides})
            for (const auto& room : *list)
                onFloor.insert(room.get());
        for (const Entry& entry : entries) {
            const CRoom& room = *entry.room;
            const bool kept = onFloor.count(&room) != 0;
            if (!kept) {
                RecordLoadIssue(plan,
                                std::string("KnownLoadIssue-RoomRemoved") + step + "-" + std::to_string(entry.items)
                                    + "items",
                                room.m_id);
                continue;
            }
            if (room.m_walls.size() < entry.walls)
                RecordLoadIssue(plan,
                                std::string("KnownLoadIssue-WallsRemoved") + step + "-"
                                    + std::to_string(entry.walls - room.m_walls.size()),
                                room.m_id);
            if (room.m_items.size() < entry.items)
                RecordLoadIssue(plan,
                                std::string("KnownLoadIssue-ItemsRemoved") + step + "-"
                                    + std::to_string(entry.items - room.m_items.size()),
                                room.m_id);
        }
    }
};

// Empty floors other than the main floor go, except the top floor above the
// main floor and the bottom floor below it.
void RemoveEmptyFloors(CQVRData& plan)
{
    for (size_t d = 0; d < plan.m_floors.size();) {
        auto floor = plan.m_floors[d];
        auto main = plan.m_GetMainFloor();
        const int mainIndex = plan.m_IndexOfFloor(main.get());
        const bool isLast = d + 1 == plan.m_floors.size();
        const bool keep = floor == main || !floor->m_rooms.empty() || (isLast && static_cast<int>(d) > mainIndex)
            || (d == 0 && mainIndex > 0);
        if (keep) {
            ++d;
            continue;
        }
        RecordLoadIssue(plan, "KnownLoadIssue-EmptyFloorRemoved", static_cast<int>(d));
        plan.m_floors.erase(plan.m_floors.begin() + static_cast<std::ptrdiff_t>(d));
    }
    if (plan.m_floors.empty())
        throw std::runtime_error("All floors were deleted during integrity checking.");
}

} // namespace

bool RebuildMeshFromRooms(CFloor& floor) { return BuildAndSettleMesh(floor, nullptr); }

void RecordLoadIssue(CQVRData& plan, const std::string& text, int code)
{
    plan.m_AddLoadIssue(text, code);
    std::string line = "CQVRData::m_LoadDataFromJson - " + text;
    if (code >= 0) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "(" + text + ")".
        line += '(';
        line += std::to_string(code);
        line += ')';
    }
    if (plan.m_services.host)
        plan.m_services.host->m_AddToLog(line + "\r\n");
}

namespace {

bool CarriesPerimeterRecords(const CFloor& floor)
{
    for (const auto& room : floor.m_rooms)
        for (const auto& wall : room->m_walls)
            if (wall && !wall->m_wallPerimeterInfo.empty())
                return true;
    return false;
}

} // namespace

void RepairAfterRead(CQVRData& plan, const StoredFloorMesh& storedMesh, int32_t currentFloorIndex)
{
    GiveUniqueIds(plan);
    if (plan.m_floors.size() == 1)
        plan.m_floors.front()->m_isMainFloor = true;

    for (size_t d = 0; d < plan.m_floors.size(); ++d) {
        CFloor& floor = *plan.m_floors[d];
        // The walls' vectors are derived from their starts before the mesh
        // is matched to them, as the floor's recalculation derives them: the
        // matching measures each wall along its vector, and a file's own
        // vectors (missing, or not reaching the next wall) would match the
        // edges otherwise than the next read of the written plan does.
        for (const auto* list : {&floor.m_rooms, &floor.m_sides})
            for (const auto& room : *list)
                room->m_CalcWallVectors();
        PrepareCurvedWalls(plan, floor);
        // The stored mesh names rooms by their place in the room list, so it
        // is read before any room is taken out.
        const FloorContents beforeMesh(floor);
        json holder;
        bool roomsLeft = LoadFloorMesh(floor, storedMesh(d, holder), holder, static_cast<int>(d));
        beforeMesh.m_RecordRemovals(floor, "WhileLinkingMesh");
        FloorMeshService* service = plan.m_services.meshService;
        // The link left the rooms' recalculation on the mesh, which the
        // floor's recalculation below repeats, and the mesh's outlines made
        // after it, to this reader. The mesh made again without rooms that
        // are taken out is made from the link as it would have ended.
        const auto finishLink = [&] {
            if (std::exchange(roomsLeft, false) && service)
                service->m_FinishStoredMeshLink(floor);
        };
        if (roomsLeft && HasBrokenRooms(floor)) {
            RecalculateRoomsWhereTheyStand(floor);
            finishLink();
        }
        if (RemoveBrokenRooms(floor)) {
            // The mesh is made again without the rooms taken out, and the
            // rooms left settle on it as on any built mesh before the floor
            // is recalculated, so that they stand as the next read of the
            // written plan leaves them.
            floor.m_RebuildMeshKeepingData();
            if (service)
                service->m_SettleBuiltMesh(floor);
        }
        const FloorContents beforeRecalculation(floor);
        RecalculateFloor(floor);
        finishLink();
        if (service)
            service->m_RelinkAfterRecalculation(floor);
        beforeRecalculation.m_RecordRemovals(floor, "WhileRecalculating");
        // Walls of an older plan's floor may carry perimeter records, which
        // the writer does not keep: they become the mesh's heat-loss entries.
        if (service && CarriesPerimeterRecords(floor)) {
            service->m_ConvertOldHeatLossData(floor);
            service->m_TrimHeatLossEntries(floor);
        }
    }
    const size_t floorsRead = plan.m_floors.size();
    RemoveEmptyFloors(plan);
    DropLinksToItemsTakenOut(plan);

    int32_t current = currentFloorIndex;
    if (plan.m_floors.size() != floorsRead || current < 0 || static_cast<size_t>(current) >= plan.m_floors.size())
        current = 0;
    plan.m_currentFloor = plan.m_floors[static_cast<size_t>(current)];
}

void GiveRoomUniqueIds(CQVRData& plan, CRoom& room)
{
    ListItemsNotHoldingReadIds(plan, [&room](const ItemVisitor& visit) { ForEachItemOfRoom(room, visit); });
    plan.m_RenumberDuplicateItems();
    std::set<int32_t> wallIds;
    ForEachRoom(plan, [&](const CRoom& other) {
        if (&other != &room)
            ForEachWallOfRoom(other, [&wallIds](const CWall& wall) { wallIds.insert(wall.m_id); });
    });
    GiveWallIds(plan, wallIds, room);
}

} // namespace Tarvex::plan_json

bool CQVRData::m_DropLinksToMissingItems(const std::function<void(const std::string&, int32_t)>& dropped)
{
    std::unordered_set<int32_t> held;
    Tarvex::plan_json::ForEachItem(*this,
                                   [&held](const std::shared_ptr<CRoomItem>& item) { held.insert(item->m_id); });
    auto holds = [&held](int32_t id) { return id == -1 || held.count(id) != 0; };
    bool any = false;
    if (!holds(m_previousWindowIdForEpcData)) {
        if (dropped)
            dropped("PreviousWindowTakenOut-" + std::to_string(m_previousWindowIdForEpcData), -1);
        m_previousWindowIdForEpcData = -1;
        any = true;
    }
    Tarvex::plan_json::ForEachRoom(*this, [&](const CRoom& room) {
        for (const auto& item : room.m_items)
            if (auto* note = dynamic_cast<RoomItemNote*>(item.get()); note && !holds(note->m_targetItemId)) {
                if (dropped)
                    dropped("NoteTargetTakenOut-" + std::to_string(note->m_targetItemId), room.m_id);
                note->m_targetItemId = -1;
                any = true;
            }
    });
    return any;
}
