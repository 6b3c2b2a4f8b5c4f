/*
 * Holds a whole plan: its ordered floors with their rooms, the id counters, the plan's texts and
 * settings, and the record of changes that tells which derived data is out of date. While a plan
 * is read, item ids are registered first and repeats renumbered afterwards. Recalculation goes
 * floor by floor, rooms before the floor itself and the mesh last. The services, such as the host
 * and the item factory, are optional, so they are checked for null before use.
 */
#include "model/CQVRData.h"

#include <algorithm>
#include <cstdio>

#include "core/SettingsSource.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/FloorMeshService.h"
#include "model/PlanHost.h"
#include "model/PlanItemFactory.h"
#include "model/PlanNames.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"
#include "model/items/fittings/CRoomItemCompass.h"

CQVRData::CQVRData(Tarvex::ModelServices services) : m_services(services) { }

CQVRData::~CQVRData() = default;

// ---- counters -------------------------------------------------------------------

void CQVRData::m_RegisterLoadedItemId(int32_t id, const std::shared_ptr<CRoomItem>& item)
{
    // The first item to register an id keeps it; a later one with the same id goes on the list for
    // renumbering.
    if (!m_loadedItemIds.emplace(id, item).second)
        m_itemsWithTakenIds.push_back(item);
    // Keeps the counter above each registered id: with the counter at 5, id 9 moves it to 10 and
    // id 3 leaves it. At INT32_MAX it stays put, as adding one would overflow.
    if (m_itemCounter <= id)
        m_itemCounter = id == INT32_MAX ? id : id + 1;
}

bool CQVRData::m_HoldsLoadedId(const CRoomItem& item) const
{
    // Compares the object and not just the id, because a repeat carries the same number as the
    // item that holds it.
    auto found = m_loadedItemIds.find(item.m_id);
    return found != m_loadedItemIds.end() && found->second.lock().get() == &item;
}

// Runs once all items are registered, since only then is the counter above every id read. Ids 4,
// 7, 7 with the counter at 8 become 4, 7, 8. Both lists are emptied at the end, so m_HoldsLoadedId
// answers false from then on.
void CQVRData::m_RenumberDuplicateItems()
{
    // In the order the items were listed (the file's order for repeated ids),
    // so that the first repeat gets the counter's value after the read.
    for (const auto& weak : m_itemsWithTakenIds)
        if (auto item = weak.lock())
            item->m_id = m_itemCounter++;
    m_itemsWithTakenIds.clear();
    m_loadedItemIds.clear();
}

// Gives a new id to each room or side whose id is zero, negative or already seen; the first holder
// of a repeated id keeps it.
void CQVRData::m_AssignMissingRoomIds()
{
    std::set<int32_t> seen;
    // A full pass before any id is handed out: the counter must pass the ids of rooms further down
    // the lists too, or a new id could equal one met later.
    for (const auto& floor : m_floors)
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list)
                if (room->m_id > 0)
                    m_roomCounter = std::max(m_roomCounter, room->m_id + 1);
    for (const auto& floor : m_floors)
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list)
                if (room->m_id <= 0 || !seen.insert(room->m_id).second) {
                    room->m_id = m_TakeRoomId();
                    // The new id is noted as well, so that a later room with the same number
                    // counts as a repeat.
                    seen.insert(room->m_id);
                }
}

// Only gathers the walls and assigns nothing. An id below zero means none yet; 0 counts as an id.
// The order is floor by floor, rooms before sides, and in each room the walls before the extra
// walls.
std::vector<std::shared_ptr<CWall>> CQVRData::m_CollectWallsNeedingIds() const
{
    std::vector<std::shared_ptr<CWall>> walls;
    for (const auto& floor : m_floors)
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list) {
                for (const auto& wall : room->m_walls)
                    if (wall->m_id < 0)
                        walls.push_back(wall);
                for (const auto& wall : room->m_extraWalls)
                    if (wall->m_id < 0)
                        walls.push_back(wall);
            }
    return walls;
}

// ---- floors ---------------------------------------------------------------------

std::shared_ptr<CFloor> CQVRData::m_GetMainFloor() const
{
    for (const auto& floor : m_floors)
        if (floor->m_isMainFloor)
            return floor;
    // With no floor flagged as main the last one serves; null only for a plan without floors.
    return m_floors.empty() ? nullptr : m_floors.back();
}

std::shared_ptr<CFloor> CQVRData::m_AddFloor(size_t position)
{
    auto floor = CFloor::m_Create(*this);
    // A position past the end appends, so a caller may pass any large number.
    if (position > m_floors.size())
        position = m_floors.size();
    m_floors.insert(m_floors.begin() + static_cast<std::ptrdiff_t>(position), floor);
    if (m_currentFloor.expired())
        m_currentFloor = floor;
    // Floor numbers, references and stairs between floors may change.
    m_changes.m_MarkEverything(Tarvex::ChangeKind::Stored);
    return floor;
}

void CQVRData::m_RemoveFloor(const CFloor* floor)
{
    auto it = std::find_if(m_floors.begin(), m_floors.end(), [floor](const auto& f) { return f.get() == floor; });
    if (it != m_floors.end())
        m_floors.erase(it);
    // Marked even when the floor was not in the list.
    m_changes.m_MarkEverything(Tarvex::ChangeKind::Stored);
}

int CQVRData::m_IndexOfFloor(const CFloor* floor) const
{
    for (size_t i = 0; i < m_floors.size(); ++i)
        if (m_floors[i].get() == floor)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<CFloor> CQVRData::m_GetAdjacentFloor(const CFloor* floor, bool previous) const
{
    // A floor that is not in the list has no neighbours, and neither end of the list wraps round
    // to the other.
    const int index = m_IndexOfFloor(floor);
    if (index < 0)
        return nullptr;
    if (previous)
        return index > 0 ? m_floors[static_cast<size_t>(index - 1)] : nullptr;
    return static_cast<size_t>(index + 1) < m_floors.size() ? m_floors[static_cast<size_t>(index + 1)] : nullptr;
}

// Goes one step from the floor towards the main floor, not straight to it. With five floors and
// the main one at index 2, floor 4 refers to floor 3 and floor 0 to floor 1. The main floor has no
// reference.
std::shared_ptr<CFloor> CQVRData::m_GetReferenceFloor(const CFloor* floor) const
{
    if (!floor || floor->m_isMainFloor)
        return nullptr;
    const int index = m_IndexOfFloor(floor);
    if (index < 0)
        return nullptr;
    int firstMain = -1;
    for (size_t i = 0; i < m_floors.size(); ++i)
        if (m_floors[i]->m_isMainFloor) {
            firstMain = static_cast<int>(i);
            break;
        }
    if (firstMain >= 0 && firstMain < index)
        return m_floors[static_cast<size_t>(index - 1)];
    // Reached when the first main floor comes later in the list, or when none is flagged; the last
    // floor then gets null.
    return m_GetAdjacentFloor(floor, false);
}

std::vector<std::shared_ptr<CRoomItem>> CQVRData::m_GetStairsReachingFloor(const CFloor* floor) const
{
    // Stairs belong to the floor that lists them, so those reaching this floor are found on its
    // two neighbours: subtype 1 on the next floor in the list, subtype 0 on the previous one.
    // Stairs whose item is gone are skipped.
    std::vector<std::shared_ptr<CRoomItem>> stairs;
    if (auto above = m_GetAdjacentFloor(floor, false))
        for (const auto& weak : above->m_stairs)
            if (auto item = weak.lock(); item && item->m_GetSubType() == 1)
                stairs.push_back(item);
    if (auto below = m_GetAdjacentFloor(floor, true))
        for (const auto& weak : below->m_stairs)
            if (auto item = weak.lock(); item && item->m_GetSubType() == 0)
                stairs.push_back(item);
    return stairs;
}

bool CQVRData::m_IsCurrentExtraFloorEmpty() const
{
    auto current = m_GetCurrentFloor();
    // The main floor never counts as extra, and with a single floor the answer is false even if it
    // has no rooms.
    return m_floors.size() >= 2 && current && current != m_GetMainFloor() && current->m_rooms.empty();
}

// ---- rooms ----------------------------------------------------------------------

std::vector<std::shared_ptr<CRoomItem>> CQVRData::m_GetAllRoomItems() const
{
    std::vector<std::shared_ptr<CRoomItem>> items;
    for (const auto& floor : m_floors)
        if (floor)
            for (const auto& room : floor->m_rooms)
                if (room)
                    for (const auto& item : room->m_items)
                        if (item)
                            items.push_back(item);
    return items;
}

std::shared_ptr<CRoom> CQVRData::m_GetCurrentRoom() const
{
    auto floor = m_GetCurrentFloor();
    return floor ? floor->m_currentRoom.lock() : nullptr;
}

void CQVRData::m_SetCurrentRoom(const std::shared_ptr<CRoom>& room)
{
    // Null clears the choice on the current floor only; a room also makes its own floor the
    // current one.
    if (!room) {
        if (auto floor = m_GetCurrentFloor())
            floor->m_currentRoom.reset();
        return;
    }
    CFloor* floor = room->m_GetFloor();
    if (!floor)
        return;
    floor->m_currentRoom = room;
    // The room gives a plain pointer, so the list is searched for the shared one. If the floor is
    // not in the list, the current floor stays as it was.
    const int index = m_IndexOfFloor(floor);
    if (index >= 0)
        m_currentFloor = m_floors[static_cast<size_t>(index)];
}

void CQVRData::m_ResetCurrentRoom()
{
    auto floor = m_GetCurrentFloor();
    if (floor) {
        floor->m_currentRoom.reset();
        floor->m_CalcExtent(false);
    }
    m_heldObject.reset();
    // Only notes that a fit is due; m_RefreshView carries it out later.
    if (m_services.host && m_services.host->m_ShouldRefitAfterRoomReset())
        m_fitPending = true;
}

namespace {

int CountRoomsOfType(const std::vector<std::shared_ptr<CFloor>>& floors, int32_t roomType)
{
    int count = 0;
    // Looks at the rooms and not the sides; a room without a main area is not counted.
    for (const auto& floor : floors)
        for (const auto& room : floor->m_rooms)
            if (const CNamedArea* area = room->m_GetMainArea(); area && area->m_roomType == roomType)
                ++count;
    return count;
}

// Strips whole CR LF pairs from both ends and leaves those inside. "\r\n\r\nA\r\nB\r\n" becomes
// "A\r\nB", while a lone "\n" at an end stays.
std::string TrimCrLfPairs(std::string text)
{
    while (text.size() >= 2 && text.compare(0, 2, "\r\n") == 0)
        text.erase(0, 2);
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.erase(text.size() - 2);
    return text;
}

} // namespace

int CQVRData::m_CountBedrooms() const { return CountRoomsOfType(m_floors, 1); }

int CQVRData::m_CountBathrooms() const { return CountRoomsOfType(m_floors, 2); }

// ---- plan operations ------------------------------------------------------------

void CQVRData::m_InitialiseNewPlan(const Tarvex::SettingsSource& settings)
{
    if (m_services.host)
        m_services.host->m_OnNewPlan();
    m_settings.floorPlanShowsFeet = settings.m_GetInt("FPShowsFeet", 1) != 0;
    m_settings.floorPlanShowsMetres = settings.m_GetInt("FPShowsMetres", 1) != 0;
    m_largestSizeFirst = settings.m_GetInt("LargestSizeFirst", 0) != 0;
    // Only the stored value 14, which is also the default, gives 1; any other value gives 0.
    m_editInMetresOrFeet = settings.m_GetInt("MetresOrFeet", 14) == 14 ? 1 : 0;
    m_showRadsOnMarketingPlan = settings.m_GetInt("ShowRads", 0) != 0;
    m_showHeatPumpsOnMarketingPlan = m_showRadsOnMarketingPlan;
    CalculatePlanFontSizes(m_settings);

    // From here the previous plan's contents are dropped. The floors must go before the new one is
    // added, or it would be put in front of the old ones.
    m_extensions.clear();
    m_writtenSizeAtRead = 0;
    m_address.clear();
    m_town.clear();
    m_postCode.clear();
    m_price.clear();
    m_propertyType.clear();
    m_theirReference.assign(1, '0'); // not = "0": GCC 12 warns falsely (-Wrestrict) on that assignment
    m_extappTheirId.clear();
    m_customSquareAreaGroups.clear();
    m_compass.reset();
    m_defaultFlooringTypeFor3d = -1;
    m_floors.clear();
    m_currentFloor.reset();
    m_changes.m_MarkEverything(Tarvex::ChangeKind::Stored);

    auto floor = m_AddFloor(0);
    m_currentFloor = floor;
    m_documentOpen = 1;
    // Set after the floor is added, so that a new plan starts as untouched; m_SetPlanChanged
    // clears it.
    m_untouched = 1;
    m_setUp = true;
    floor->m_CalcExtent(true);
    m_RefreshView();
}

void CQVRData::m_CloseDocument()
{
    // Turns m_RecalculatePlan off until a plan is opened again. The floor list is not emptied
    // here; m_InitialiseNewPlan does that.
    m_documentOpen = 0;
    m_changes.m_MarkEverything(Tarvex::ChangeKind::Stored);
    if (m_services.host)
        m_services.host->m_ClearDocumentState();
    m_title.clear();
    setPlanGUID("", "CQVRData::m_CloseDocument");
    m_saved = false;
    m_address.clear();
    m_town.clear();
    m_postCode.clear();
    m_price.clear();
    m_propertyType.clear();
    m_extappTheirId.clear();
    m_inUse = 0;
}

void CQVRData::m_SetPathName(const std::string& path)
{
    // Closed while the host deals with the path, so that a recalculation asked for in the meantime
    // returns at once.
    m_documentOpen = 0;
    if (m_services.host)
        m_services.host->m_AfterInitialLoad(path);
    m_documentOpen = 1;
    // The title is the file name without its last extension: "plans/House.v2.xyz" gives
    // "House.v2". Both kinds of slash separate folders, and a name without a dot is taken whole.
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    m_title = name;
}

void CQVRData::setPlanGUID(const std::string& guid, const std::string& calledBy)
{
    m_planGUID = guid;
    if (m_services.host)
        m_services.host->m_AddToLog("CQVRData::setPlanGUID to '" + guid + "'. calledBy = '" + calledBy + "'\r\n");
}

void CQVRData::m_SetAddress(const std::string& address) { m_address = TrimCrLfPairs(address); }

void CQVRData::m_SetDefault3dFlooringForAllFloors(int32_t type)
{
    // Kept on the plan and also written to each existing floor, replacing what the floor had.
    m_defaultFlooringTypeFor3d = type;
    for (const auto& floor : m_floors)
        if (floor)
            floor->m_defaultFlooringTypeFor3d = type;
}

std::string CQVRData::m_GetAddressText() const { return m_JoinAddressText(m_address, m_town, m_postCode); }

std::string CQVRData::m_JoinAddressText(const std::string& address, const std::string& town,
                                        const std::string& postCode)
{
    std::string text;
    // Empty parts leave no blank line: "A", "" and "C" give "A\r\nC".
    for (const std::string* part : {&address, &town, &postCode}) {
        if (part->empty())
            continue;
        if (!text.empty())
            text += "\r\n";
        text += *part;
    }
    return text;
}

// Puts the newest issue in front, separated by dots: "a" and then "b" with code 3 give "b(3).a". A
// negative code adds no number, and an empty text resets the record.
void CQVRData::m_AddLoadIssue(const std::string& text, int code)
{
    if (text.empty()) {
        m_loadIssue.clear();
        m_loadIssueCount = 0;
        return;
    }
    // Each issue costs at most the recorded text's bounded length, so a file
    // with very many issues still loads in time linear in their number.
    ++m_loadIssueCount;
    // Past the limit only a counter at the front changes. With a limit of 2, a third issue turns
    // "b.a" into "KnownLoadIssue-NotRecorded-1.b.a" and a fourth makes the 1 a 2.
    if (m_loadIssueCount > s_loadIssuesRecorded) {
        const std::string marker = "KnownLoadIssue-NotRecorded-";
        std::size_t keep = 0;
        // The first issue past the limit inserts the marker and replaces nothing; later ones
        // replace the old marker up to its dot. The marker text must therefore contain no dot of
        // its own.
        if (m_loadIssueCount > s_loadIssuesRecorded + 1)
            keep = m_loadIssue.find('.') + 1;
        m_loadIssue.replace(0, keep, marker + std::to_string(m_loadIssueCount - s_loadIssuesRecorded) + ".");
        return;
    }
    std::string note = text;
    if (code >= 0) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "(" + text + ")".
        note += '(';
        note += std::to_string(code);
        note += ')';
    }
    m_loadIssue = m_loadIssue.empty() ? note : note + "." + m_loadIssue;
}

void CQVRData::m_SetPlanChanged()
{
    // What the edit changed is not told here: everything, unless the edit
    // marked each room and floor itself.
    m_changes.m_NoteUnexplainedChange();
    m_saved = false;
    m_savedMarker = 0;
    m_untouched = 0;
    if (m_services.host)
        m_services.host->m_ClearImagePreviews();
    // Zero means no change yet, so a tick of 0 is stored as 1, and so is a change without a host.
    // Later changes keep the first tick.
    if (m_firstChangeTick == 0) {
        const int64_t tick = m_services.host ? m_services.host->m_GetTickCount() : 1;
        m_firstChangeTick = tick == 0 ? 1 : tick;
    }
}

void CQVRData::m_SetExternalThickness(int32_t thickness)
{
    if (thickness == m_settings.thicknesses.external)
        return;
    m_settings.thicknesses.external = thickness;
    for (const auto& floor : m_floors) {
        // The stored drawing rectangles were worked out with the old thickness, so they are
        // emptied for floors and rooms alike.
        floor->m_drawExtent = CMRect();
        for (const auto& room : floor->m_rooms)
            room->m_drawRect = CMRect();
    }
}

// ---- extensions and groups ------------------------------------------------------

void CQVRData::m_AddToExtensionRoomCount(int32_t extension, int32_t delta)
{
    // Creates the entry if it is missing, so the first room of an extension needs no preparation.
    ExtensionInfo& entry = m_extensions[extension];
    entry.number = extension;
    // Added in 64 bits and then held between 0 and INT32_MAX: a count of 2 with delta -5 becomes
    // 0.
    const int64_t count = int64_t(entry.roomCount) + delta;
    entry.roomCount = count < 0 ? 0 : (count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count));
}

int32_t CQVRData::m_GetExtensionConstruction(int32_t extension) const
{
    auto it = m_extensions.find(extension);
    // An extension without rooms reads as 0, except number 3. The stored code is not erased, so it
    // shows again once the extension has a room.
    if (it == m_extensions.end() || (it->second.roomCount == 0 && extension != 3))
        return 0;
    return it->second.construction;
}

int32_t CQVRData::m_GetExtensionInsulation(int32_t extension) const
{
    auto it = m_extensions.find(extension);
    if (it == m_extensions.end() || (it->second.roomCount == 0 && extension != 3))
        return 0;
    return it->second.insulation;
}

void CQVRData::m_SetExtensionConstruction(int32_t extension, int32_t code)
{
    // The code may be set before any room is counted; until then the getter returns 0 for
    // extensions other than 3.
    ExtensionInfo& entry = m_extensions[extension];
    entry.number = extension;
    entry.construction = code;
}

void CQVRData::m_SetExtensionInsulation(int32_t extension, int32_t code)
{
    ExtensionInfo& entry = m_extensions[extension];
    entry.number = extension;
    entry.insulation = code;
}

// Built-in names are numbered from 1 and custom ones from 7, so the third custom group is 9. A
// name found in both lists gets its built-in number, and an unknown one gives 0 and false.
std::pair<int32_t, bool> CQVRData::m_FindSquareAreaGroup(const std::string& name) const
{
    const auto& builtIn = GetSquareAreaGroupNames();
    for (size_t i = 0; i < builtIn.size(); ++i)
        if (builtIn[i] == name)
            return {static_cast<int32_t>(i + 1), true};
    for (size_t i = 0; i < m_customSquareAreaGroups.size(); ++i)
        if (m_customSquareAreaGroups[i] == name)
            return {static_cast<int32_t>(7 + i), true};
    return {0, false};
}

// The reverse of m_FindSquareAreaGroup: 8 gives the second custom group. Custom numbers start at 7
// whatever the length of the built-in list, so a built-in list of more than six names would hide
// custom groups. A number in neither range gives an empty text.
std::string CQVRData::m_GetSquareAreaGroupName(int32_t group) const
{
    const auto& builtIn = GetSquareAreaGroupNames();
    if (group >= 1 && group <= static_cast<int32_t>(builtIn.size()))
        return builtIn[static_cast<size_t>(group - 1)];
    if (group >= 7 && static_cast<size_t>(group - 7) < m_customSquareAreaGroups.size())
        return m_customSquareAreaGroups[static_cast<size_t>(group - 7)];
    return {};
}

// ---- view and recalculation -----------------------------------------------------

void CQVRData::m_TakeOverPlanFrom(CQVRData& fresh)
{
    // The replaced plan's record: its clock goes on in the new one, with
    // everything marked. A floor whose rooms were noted as matching its mesh
    // in the plan read, and not marked since, keeps that note.
    std::vector<const CFloor*> notedFloors;
    // Noted before the move, while the floors still point to the plan read and its change record
    // is intact. The floors are held by shared pointers, so their addresses still match
    // afterwards.
    for (const auto& floor : fresh.m_floors)
        if (floor && floor->m_plan == &fresh && floor->m_RecordShowsRoomsUnchanged())
            notedFloors.push_back(floor.get());
    // A copy, because the assignment below overwrites m_changes with the record of the plan read.
    const Tarvex::PlanChangeRecord replaced = m_changes;
    CQVRData::operator=(std::move(fresh));
    m_changes.m_ContinueAfter(replaced);
    for (const auto& floor : m_floors) {
        // The floors moved over still point to the plan they came from, so each is pointed to this
        // one.
        floor->m_plan = this;
        // The old stamp came from the other plan's clock; the note holds only with a time from the
        // clock that goes on here.
        if (std::find(notedFloors.begin(), notedFloors.end(), floor.get()) != notedFloors.end())
            floor->m_meshSourceStamp = m_changes.m_Now();
    }
    if (auto* compass = dynamic_cast<CRoomItemCompass*>(m_compass.get()))
        compass->m_SetDocument(this);
}

void CQVRData::m_EnsureCompass()
{
    // Makes the compass at most once; without an item factory there is none and callers find it
    // null.
    if (!m_compass && m_services.itemFactory)
        m_compass = m_services.itemFactory->m_CreateCompass(*this);
}

void CQVRData::m_InvalidateAllTitles()
{
    for (const auto& floor : m_floors) {
        if (floor->m_titleItem)
            floor->m_titleItem->m_ClearCachedDrawing();
        for (const auto& room : floor->m_rooms)
            for (const auto& area : room->m_namedAreas)
                if (area->m_titleItem)
                    area->m_titleItem->m_ClearCachedDrawing();
    }
}

void CQVRData::m_RefreshView()
{
    if (m_services.host)
        m_services.host->m_SetCurrentRoom(m_GetCurrentRoom());
    // The host learns of the current room first, then a fit left pending is carried out.
    if (m_fitPending)
        m_FitToView();
}

void CQVRData::m_RefreshCurrentFloor()
{
    if (m_services.host)
        m_services.host->m_BeginFloorRefresh();
    if (auto floor = m_GetCurrentFloor())
        floor->m_RefreshAsCurrent();
    if (m_services.host)
        m_services.host->m_EndFloorRefresh();
}

void CQVRData::m_FitToView()
{
    if (m_services.host)
        m_services.host->m_ZoomToFit(m_fitOptions);
    // Cleared even without a host, so the request does not linger.
    m_fitPending = false;
}

// An empty text means success. It stops at the first floor whose rooms fail the check; the floors
// before it have already been recalculated.
std::string CQVRData::m_CheckWallsAndRecalculate(Tarvex::RoomCalculator& calculator)
{
    for (const auto& floor : m_floors) {
        if (!floor->m_CheckRooms(m_mapping))
            return "The walls were not valid.";
        floor->m_RecalculateRooms(calculator, false, m_mapping);
        if (floor->m_titleItem)
            floor->m_titleItem->m_ClearCachedDrawing();
    }
    return {};
}

void CQVRData::m_RecalculatePlan(const CQVRMapping& mapping, bool /*energyView*/)
{
    if (m_documentOpen == 0)
        return;
    if (auto current = m_GetCurrentFloor())
        current->m_UpdateDrawExtent(mapping);
    m_RefreshView();
    // The fallback has to live as long as the reference below, so it is declared outside any
    // condition.
    Tarvex::RoomCalculator base;
    Tarvex::RoomCalculator& calculator = m_services.roomCalculator ? *m_services.roomCalculator : base;
    for (const auto& floor : m_floors) {
        // Rooms that are still those the mesh was made from or linked to
        // keep the mesh: the recalculation gives their walls sections again,
        // which are matched to the mesh's edges as after a plan is read.
        const bool meshMatchedRooms = m_services.meshService && floor->m_MeshMatchesRooms();
        {
            // Each wall's neighbours are looked up in the floor's wall index.
            const auto pass = calculator.m_OpenFloorPass(*floor);
            for (const auto& room : floor->m_rooms)
                room->m_RecalculateAll(this, mapping, &calculator);
        }
        calculator.m_CalculateFloor(*floor, mapping, 0);
        // The mesh is the only holder of the heat-loss sections: a floor
        // whose rooms did not change keeps its mesh, a rebuilt one takes
        // the sections over edge by edge.
        if (meshMatchedRooms) {
            // Relinked before the match is noted, since the walls have just been given new
            // sections.
            m_services.meshService->m_RelinkAfterRecalculation(*floor);
            floor->m_NoteMeshMatchesRooms();
        } else {
            floor->m_RebuildMeshIfRoomsChanged();
        }
        // Comes after the relinking or rebuilding, so that the entries are updated from the mesh
        // in its final state.
        if (m_services.meshService)
            m_services.meshService->m_UpdateHeatLossEntries(*floor);
    }
    // Remembered for m_CheckWallsAndRecalculate, which is given no mapping of its own.
    m_mapping = mapping;
}

void CQVRData::m_CalcOverallExtent()
{
    // Built up in a local rectangle from nothing, so the overall extent can shrink as well as
    // grow.
    CMRect extent;
    for (const auto& floor : m_floors)
        extent.m_Union(floor->m_extent);
    m_extent = extent;
}

// ---- signatures -----------------------------------------------------------------

std::string CQVRData::m_CalcCoreSignature() const
{
    // Room 4 with wall starts (0, 0) and (100, 0) gives "R4:0,0;100,0;|". Only ids and wall starts
    // count, so a changed item or curve leaves the text as it was, while a moved corner changes
    // it.
    std::string signature;
    for (const auto& floor : m_floors)
        for (const auto& room : floor->m_rooms) {
            signature += 'R'; // appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "R" + text
            signature += std::to_string(room->m_id);
            signature += ':';
            for (const auto& wall : room->m_walls)
                signature += std::to_string(wall->m_start.m_x) + "," + std::to_string(wall->m_start.m_y) + ";";
            signature += "|";
        }
    return signature;
}

// Returns the share of rooms found unchanged in both, measured against the longer list: 3 equal
// rooms out of 4 and 5 give 0.6. Order does not matter unless the texts are identical, which
// returns 1 at once.
double CQVRData::m_CompareSignatures(const std::string& first, const std::string& second) const
{
    if (first == second)
        return 1.0;
    auto split = [](const std::string& text) {
        std::vector<std::string> rooms;
        size_t start = 0;
        // A room counts only when its bar is there; text after the last bar is left out.
        for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
            rooms.push_back(text.substr(start, bar - start));
            start = bar + 1;
        }
        return rooms;
    };
    const auto a = split(first);
    auto b = split(second);
    int same = 0;
    for (const auto& room : a) {
        auto it = std::find(b.begin(), b.end(), room);
        if (it != b.end()) {
            ++same;
            // Each match is taken out, so that two equal rooms in the first text need two in the
            // second.
            b.erase(it);
        }
    }
    // Splits the second text again because b has lost its matched rooms by now.
    const int total = static_cast<int>(std::max(a.size(), split(second).size()));
    if (m_services.host) {
        char line[128];
        std::snprintf(line, sizeof line, "%d of %d of the rooms are the same as when the signature was created.", same,
                      total);
        m_services.host->m_AddToLog(std::string(line) + "\r\n");
    }
    // Two differing texts without any bar hold no rooms; they give 0 and avoid dividing by zero.
    return total == 0 ? 0.0 : static_cast<double>(same) / total;
}
