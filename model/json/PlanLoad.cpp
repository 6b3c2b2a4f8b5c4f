// Reading a whole plan from its JSON, the repairs after reading, and the
// document's JSON entry points.
//
// A plan is always read into a new document and handed over only when the
// whole load succeeded, so a file that fails half-way leaves the plan in
// memory as it was.
//
// Ids that link objects while a plan is read. Items register their ids as
// they are read (items of earlier floors and rooms first, each room's items
// in list order); a repeated id is given a new one by m_RenumberDuplicateItems
// once the whole plan is read. A free wall's "attachedToItemId" is resolved
// before that, within the wall's own room: it binds to the first item of the
// room's list that holds the id. From then on the link is a pointer, and the
// id written with the wall is the item's id of the moment, so a renumbered
// item keeps its walls.
//
// Links go only where the file points: an item, wall or room stored without
// an id holds kIdNotRead while the plan is read, so no link binds to it, and a link that names no object the file stored is
// dropped with a load issue rather than written back, where it would name
// whatever the renumbering gave that id.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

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
#include "model/PlanItemFactory.h"
#include "model/RoomCalculator.h"
#include "model/json/JsonValueParser.h"
#include "model/json/PlanJson.h"
#include "model/json/PlanLoadSteps.h"
#include "model/json/PlanTextIndex.h"
#include "model/json/UnreadRoomItem.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemJson.h"

using nlohmann::json;

namespace Tarvex::plan_json {

namespace {

void RequireObject(const json& value)
{
    if (!value.is_object())
        throw json::type_error::create(302, std::string("type must be object, but is ") + value.type_name(), nullptr);
}

constexpr std::array<std::string_view, 31> kRoomReadKeys{"ceilingHeight",
                                                         "createdFromPoints",
                                                         "createdFromUserSizes",
                                                         "createdFromWallCorners",
                                                         "currentNamedArea",
                                                         "describeWithSide",
                                                         "extension",
                                                         "extraWalls",
                                                         "flooringTypeFor3d",
                                                         "habitable",
                                                         "heated",
                                                         "hideWallSizes",
                                                         "id",
                                                         "isCupboard",
                                                         "isExternal",
                                                         "isRoomInRoof",
                                                         "lidarCaptureData",
                                                         "lightsCFL",
                                                         "lightsLowEnergy",
                                                         "lightsStandard",
                                                         "mainWallIndex",
                                                         "namedAreas",
                                                         "outside",
                                                         "priority",
                                                         "shapeItem",
                                                         "sizesInvalidated",
                                                         "squareAreaGroup",
                                                         "userContents",
                                                         "userPreRoom",
                                                         "userSizeAndShape",
                                                         "walls"};
static_assert(JsonKeysInOrder(kRoomReadKeys));
consteval std::size_t RoomKey(std::string_view key) { return JsonKeyIndex(kRoomReadKeys, key); }

constexpr std::array<std::string_view, 13> kNamedAreaReadKeys{"areaType",
                                                              "hypers",
                                                              "lengthItem",
                                                              "mainMeasures",
                                                              "plusLengthItem",
                                                              "plusMeasures",
                                                              "plusWidthItem",
                                                              "roomType",
                                                              "showSizeInParticulars",
                                                              "showSizeOnFloorPlan",
                                                              "showTitleOnFloorPlan",
                                                              "titleItem",
                                                              "widthItem"};
static_assert(JsonKeysInOrder(kNamedAreaReadKeys));
consteval std::size_t NamedAreaKey(std::string_view key) { return JsonKeyIndex(kNamedAreaReadKeys, key); }

// The keys that choose the kind of item to make.
constexpr std::array<std::string_view, 2> kItemKindKeys{"itemType", "subType"};
static_assert(JsonKeysInOrder(kItemKindKeys));

// The lists of a room that count against the plan's limits.
constexpr std::array<std::string_view, 4> kRoomCountedKeys{"extraWalls", "items", "namedAreas", "walls"};
static_assert(JsonKeysInOrder(kRoomCountedKeys));
consteval std::size_t CountedKey(std::string_view key) { return JsonKeyIndex(kRoomCountedKeys, key); }

bool ReadFlag(const json& object, const char* key, bool& value)
{
    int32_t number = value ? 1 : 0;
    if (!ReadJsonInt(object, key, number))
        return false;
    value = number != 0;
    return true;
}

std::vector<CRealPoint> ReadRealPoints(const json* found, const char* key)
{
    std::vector<CRealPoint> points;
    if (const json* list = CheckArray(found, key, Limits::s_pointsPerList)) {
        points.reserve(list->size());
        for (const json& element : *list) {
            RequireObject(element);
            CRealPoint point;
            ReadJsonDouble(element, "x", point.m_x);
            ReadJsonDouble(element, "y", point.m_y);
            CheckMagnitude(point.m_x, double(Limits::s_coordinate), "a point the room was made from");
            CheckMagnitude(point.m_y, double(Limits::s_coordinate), "a point the room was made from");
            points.push_back(point);
        }
    }
    return points;
}

// Items keep their anchor in plan coordinates, which drawing and placement
// compute with: it stays within the plan's range.
void CheckItemRead(const CRoomItem& item)
{
    CheckCoordinate(item.m_absAnchor.m_x, "an item anchor");
    CheckCoordinate(item.m_absAnchor.m_y, "an item anchor");
}

// The whole plan's counts against the plan's limits.
void CheckPlanTotals(std::size_t rooms, std::size_t walls, std::size_t items)
{
    auto check = [](std::size_t count, std::size_t limit, const char* what) {
        if (count > limit)
            throw std::runtime_error(std::string("The plan holds more ") + what + " than a plan may hold ("
                                     + std::to_string(limit) + ")");
    };
    check(rooms, Limits::s_roomsPerPlan, "rooms");
    check(walls, Limits::s_wallsPerPlan, "walls");
    check(items, Limits::s_itemsPerPlan, "items");
}

// Parses the span of the text (which the index found whole).
json ParseSpan(JsonValueParser& parser, std::string_view text, TextSpan span)
{
    return parser.m_Parse(text.substr(span.begin, span.end - span.begin));
}

// An object of the members given (parsed one by one); a repeated key keeps
// its last value, as the parser keeps it.
json ParseMembers(JsonValueParser& parser, std::string_view text, const std::vector<IndexedMember>& members)
{
    json object = json::object();
    for (const IndexedMember& member : members)
        object[std::string(member.key)] = ParseSpan(parser, text, member.value);
    return object;
}

class PlanReader {
public:
    explicit PlanReader(CQVRData& plan) : m_plan(plan), m_factory(plan.m_services.itemFactory) { }

    void m_ReadDocument(const json& object);
    // As m_ReadDocument, from the plan's text through its index: the
    // document's and floors' own values are parsed first, then each room is
    // parsed, read and freed in turn, its items parsed and read once every
    // room of the floor exists, as m_ReadDocument reads them from a tree.
    void m_ReadIndexedDocument(JsonValueParser& parser, std::string_view text, const PlanTextIndex& index);
    // Reads a room's own values, walls, free walls and named areas; its
    // items come later, once every room of the floor exists.
    std::shared_ptr<CRoom> m_ReadRoomBody(CFloor& floor, std::vector<std::shared_ptr<CRoom>>& list, const json& object);
    void m_ReadRoomInto(CRoom& room, const json& object);
    void m_ReadItems(CRoom& room, const json& object);
    // The items of a room from its "items" value (null when absent).
    void m_ReadItemList(CRoom& room, const json* found);
    void m_ResolveAttachments(CRoom& room);
    void m_AddIssue(const std::string& text, int code);

    // Counts the objects of one kind read so far against the plan's limit.
    void m_Count(std::size_t& count, std::size_t limit, const char* what)
    {
        if (++count > limit)
            throw std::runtime_error(std::string("The plan holds more ") + what + " than a plan may hold ("
                                     + std::to_string(limit) + ")");
    }
    std::size_t m_rooms = 0;
    std::size_t m_walls = 0;
    std::size_t m_items = 0;
    // Counts the rooms, walls and items the floors hold against the plan's
    // limits before any of them is made, so that a file above the limits is
    // refused at once rather than after building most of it.
    void m_CountEntries(const json& floors) const;
    void m_CountIndexedEntries(const PlanTextIndex& index) const;

    // The floors' objects, for the mesh step after every floor is read.
    std::vector<const json*> m_floorObjects;
    int32_t m_currentFloorIndex = 0;

private:
    // The saved item type of description (hyper) items, which they do not
    // write themselves.
    static constexpr int32_t s_hyperType = 21;
    std::shared_ptr<CRoomItem> m_ReadItem(CRoom& room, const json& object, const std::shared_ptr<CWall>& wall,
                                          int32_t defaultType);
    void m_ReadNamedArea(CRoom& room, const json& object);
    void m_ReadFloor(CFloor& floor, const json& object);
    // A floor's own values and title, read before its rooms.
    void m_ReadFloorValues(CFloor& floor, const json& object);
    void m_ReadIndexedFloor(JsonValueParser& parser, CFloor& floor, std::string_view text, const IndexedFloor& indexed);
    // The document's values before its floors.
    void m_ReadDocumentValues(const json& object);
    void m_ReadCompass(const json& object);

    CQVRData& m_plan;
    PlanItemFactory* m_factory;
};

void PlanReader::m_CountEntries(const json& floors) const
{
    auto sizeOf = [](const json* found) -> std::size_t { return found && found->is_array() ? found->size() : 0; };
    std::size_t rooms = 0;
    std::size_t walls = 0;
    std::size_t items = 0;
    for (const json& floor : floors)
        for (const char* list : {"rooms", "sides"}) {
            const json* found = floor.is_object() ? FindJsonValue(floor, list) : nullptr;
            if (!found || !found->is_array())
                continue;
            rooms += found->size();
            for (const json& room : *found) {
                const JsonMembers lists(room, kRoomCountedKeys);
                walls += sizeOf(lists[CountedKey("walls")]) + sizeOf(lists[CountedKey("extraWalls")]);
                items += sizeOf(lists[CountedKey("items")]);
                const json* areas = lists[CountedKey("namedAreas")];
                if (areas && areas->is_array())
                    for (const json& area : *areas)
                        items += sizeOf(FindJsonValue(area, "hypers"));
            }
        }
    CheckPlanTotals(rooms, walls, items);
}

void PlanReader::m_CountIndexedEntries(const PlanTextIndex& index) const
{
    std::size_t rooms = 0;
    std::size_t walls = 0;
    std::size_t items = 0;
    for (const IndexedFloor& floor : index.floors)
        for (const auto* list : {&floor.rooms, &floor.sides}) {
            rooms += list->size();
            for (const IndexedRoom& room : *list) {
                walls += room.walls;
                items += room.itemCount;
            }
        }
    CheckPlanTotals(rooms, walls, items);
}

void PlanReader::m_AddIssue(const std::string& text, int code) { RecordLoadIssue(m_plan, text, code); }

std::shared_ptr<CRoomItem> PlanReader::m_ReadItem(CRoom& room, const json& object, const std::shared_ptr<CWall>& wall,
                                                  int32_t defaultType)
{
    RequireObject(object);
    m_Count(m_items, Limits::s_itemsPerPlan, "items");
    auto shared = room.m_GetShared();
    int32_t itemType = defaultType;
    int32_t subType = 0;
    const JsonMembers members(object, kItemKindKeys);
    bool typed = ReadJsonInt(members[0], itemType);
    ReadJsonInt(members[1], subType);
    std::shared_ptr<CRoomItem> item;
    if (defaultType == s_hyperType && itemType == s_hyperType)
        item = m_factory->m_CreateHyper(shared, subType);
    else if (typed)
        item = m_factory->m_CreateItemOnWall(shared, itemType, subType, wall, CMPoint(), "");
    if (!item) {
        // Kept as read, so that the next save writes it back.
        auto unread = std::make_shared<UnreadRoomItem>(shared, &m_plan);
        unread->m_id = kItemIdNotRead;
        unread->m_ReadJson(&m_plan, object);
        if (m_plan.m_services.host)
            m_plan.m_services.host->m_AddToLog("Couldn't create item during load. Json is:\r\n" + unread->m_keptJson
                                               + "\r\n");
        m_AddIssue("KnownLoadIssue-ItemKeptUnread-" + std::to_string(itemType), room.m_id);
        return unread;
    }
    item->m_SetDefaultSize();
    item->m_id = kItemIdNotRead;
    item->m_ReadJson(&m_plan, object);
    CheckItemRead(*item);
    return item;
}

void PlanReader::m_ReadNamedArea(CRoom& room, const json& object)
{
    RequireObject(object);
    const JsonMembers members(object, kNamedAreaReadKeys);
    int32_t areaType = CNamedArea::s_areaDefault;
    ReadJsonInt(members[NamedAreaKey("areaType")], areaType);
    // Every plan the editor writes carries the title and the four size items.
    const json& title = RequireFound(members[NamedAreaKey("titleItem")], "titleItem", "a named area");
    const json& width = RequireFound(members[NamedAreaKey("widthItem")], "widthItem", "a named area");
    const json& length = RequireFound(members[NamedAreaKey("lengthItem")], "lengthItem", "a named area");
    const json& plusWidth = RequireFound(members[NamedAreaKey("plusWidthItem")], "plusWidthItem", "a named area");
    const json& plusLength = RequireFound(members[NamedAreaKey("plusLengthItem")], "plusLengthItem", "a named area");

    auto area = room.m_AddNamedArea(m_factory, areaType, "");
    area->m_areaType = areaType;
    ReadJsonInt(members[NamedAreaKey("roomType")], area->m_roomType);
    ReadJsonInt(members[NamedAreaKey("showTitleOnFloorPlan")], area->m_showTitleOnFloorPlan);
    ReadJsonInt(members[NamedAreaKey("showSizeOnFloorPlan")], area->m_showSizeOnFloorPlan);
    ReadJsonInt(members[NamedAreaKey("showSizeInParticulars")], area->m_showSizeInParticulars);

    auto readInto = [this](const std::shared_ptr<CRoomItem>& item, const json& value, const char* key) {
        if (!item)
            throw std::runtime_error(std::string("The item factory made no item for \"") + key + "\"");
        item->m_ReadJson(&m_plan, value);
        CheckItemRead(*item);
    };
    readInto(area->m_titleItem, title, "titleItem");
    readInto(area->m_mainMeasures->m_widthItem, width, "widthItem");
    readInto(area->m_mainMeasures->m_lengthItem, length, "lengthItem");
    readInto(area->m_plusMeasures->m_widthItem, plusWidth, "plusWidthItem");
    readInto(area->m_plusMeasures->m_lengthItem, plusLength, "plusLengthItem");
    if (const json* measures = members[NamedAreaKey("mainMeasures")])
        ReadMeasureLinePair(area->m_mainMeasures->m_lines, &room, *measures);
    if (const json* measures = members[NamedAreaKey("plusMeasures")])
        ReadMeasureLinePair(area->m_plusMeasures->m_lines, &room, *measures);

    // m_AddNamedArea may have made hyper items for the area type; the file's
    // list replaces them.
    area->m_hypers.clear();
    if (const json* hypers = CheckArray(members[NamedAreaKey("hypers")], "hypers", Limits::s_hypersPerArea))
        for (const json& element : *hypers)
            area->m_hypers.push_back(m_ReadItem(room, element, nullptr, s_hyperType));
}

void PlanReader::m_ReadRoomInto(CRoom& room, const json& object)
{
    RequireObject(object);
    const JsonMembers members(object, kRoomReadKeys);
    if (ReadJsonInt(members[RoomKey("id")], room.m_id))
        CheckId(room.m_id, "a room");
    ReadJsonInt(members[RoomKey("priority")], room.m_priority);
    ReadJsonInt(members[RoomKey("extension")], room.m_extension);
    ReadJsonInt(members[RoomKey("outside")], room.m_outside);
    ReadJsonInt(members[RoomKey("isExternal")], room.m_isExternal);
    ReadJsonInt(members[RoomKey("squareAreaGroup")], room.m_squareAreaGroup);
    ReadJsonInt(members[RoomKey("isCupboard")], room.m_isCupboard);
    ReadJsonInt(members[RoomKey("isRoomInRoof")], room.m_isRoomInRoof);
    ReadJsonInt(members[RoomKey("habitable")], room.m_habitable);
    ReadJsonInt(members[RoomKey("heated")], room.m_heated);
    ReadJsonInt(members[RoomKey("hideWallSizes")], room.m_hideWallSizes);
    ReadJsonInt(members[RoomKey("sizesInvalidated")], room.m_sizesInvalidated);
    if (ReadJsonInt(members[RoomKey("ceilingHeight")], room.m_ceilingHeight))
        CheckMagnitude(room.m_ceilingHeight, Limits::s_coordinate, "a ceiling height");
    ReadJsonInt(members[RoomKey("describeWithSide")], room.m_describeWithSide);
    ReadJsonInt(members[RoomKey("flooringTypeFor3d")], room.m_flooringTypeFor3d);
    ReadJsonInt(members[RoomKey("lightsStandard")], room.m_lightsStandard);
    ReadJsonInt(members[RoomKey("lightsLowEnergy")], room.m_lightsLowEnergy);
    // Only when present: older plans lack it and keep the room's value.
    ReadJsonInt(members[RoomKey("lightsCFL")], room.m_lightsCFL);
    ReadJsonString(members[RoomKey("userContents")], room.m_userContents);
    ReadJsonString(members[RoomKey("userPreRoom")], room.m_userPreRoom);
    ReadJsonString(members[RoomKey("userSizeAndShape")], room.m_userSizeAndShape);
    room.m_lidarCaptureData.clear();
    if (const json* capture = members[RoomKey("lidarCaptureData")]; capture && !capture->is_null()) {
        CheckJsonNesting(*capture, "The plan holds lidar capture data nested too deeply to be kept");
        room.m_lidarCaptureData = capture->dump(-1, ' ', false, json::error_handler_t::replace);
    }
    room.m_createdFromPoints = ReadRealPoints(members[RoomKey("createdFromPoints")], "createdFromPoints");
    room.m_createdFromWallCorners
        = ReadRealPoints(members[RoomKey("createdFromWallCorners")], "createdFromWallCorners");
    room.m_createdFromUserSizes.clear();
    if (const json* sizes
        = CheckArray(members[RoomKey("createdFromUserSizes")], "createdFromUserSizes", Limits::s_pointsPerList))
        for (const json& size : *sizes)
            room.m_createdFromUserSizes.push_back(JsonToInt(size));

    auto shared = room.m_GetShared();
    room.m_walls.clear();
    if (const json* walls = CheckArray(members[RoomKey("walls")], "walls", Limits::s_wallsPerRoom)) {
        room.m_walls.reserve(walls->size());
        for (const json& element : *walls) {
            m_Count(m_walls, Limits::s_wallsPerPlan, "walls");
            auto wall = m_factory->m_CreateNormalWall(shared);
            if (!wall)
                throw std::runtime_error("The item factory made no wall");
            room.m_walls.push_back(wall);
            wall->m_id = kWallIdNotRead;
            ReadNormalWall(*wall, element);
            if (wall->m_id >= m_plan.m_wallCounter && wall->m_id < INT32_MAX)
                m_plan.m_wallCounter = wall->m_id + 1;
        }
    }
    room.m_LinkWalls();
    int32_t mainWallIndex = -1;
    ReadJsonInt(members[RoomKey("mainWallIndex")], mainWallIndex);
    room.m_mainWall.reset();
    if (mainWallIndex >= 0 && static_cast<size_t>(mainWallIndex) < room.m_walls.size())
        room.m_mainWall = room.m_walls[static_cast<size_t>(mainWallIndex)];

    room.m_extraWalls.clear();
    if (const json* walls = CheckArray(members[RoomKey("extraWalls")], "extraWalls", Limits::s_extraWallsPerRoom))
        for (const json& element : *walls) {
            m_Count(m_walls, Limits::s_wallsPerPlan, "walls");
            auto wall = room.m_CreateExtraWall(m_factory);
            if (!wall)
                throw std::runtime_error("The item factory made no free wall");
            wall->m_id = kWallIdNotRead;
            ReadExtraWall(*wall, element);
            if (wall->m_id >= m_plan.m_wallCounter && wall->m_id < INT32_MAX)
                m_plan.m_wallCounter = wall->m_id + 1;
        }

    room.m_namedAreas.clear();
    room.m_currentNamedArea = nullptr;
    if (const json* areas = CheckArray(members[RoomKey("namedAreas")], "namedAreas", Limits::s_namedAreasPerRoom))
        for (const json& element : *areas)
            m_ReadNamedArea(room, element);
    if (room.m_namedAreas.empty())
        room.m_AddNamedArea(m_factory, CNamedArea::s_areaDefault, "");
    int32_t currentArea = 0;
    ReadJsonInt(members[RoomKey("currentNamedArea")], currentArea);
    if (currentArea < 0 || static_cast<size_t>(currentArea) >= room.m_namedAreas.size())
        currentArea = 0;
    room.m_currentNamedArea = room.m_namedAreas[static_cast<size_t>(currentArea)].get();

    if (const json* shape = members[RoomKey("shapeItem")]; shape && !shape->is_null()) {
        if (!room.m_shapeItem)
            room.m_shapeItem = m_factory->m_CreateRoomShape(m_plan);
        if (room.m_shapeItem) {
            room.m_shapeItem->m_room = shared;
            room.m_shapeItem->m_ReadJson(&m_plan, *shape);
            CheckItemRead(*room.m_shapeItem);
        } else {
            m_AddIssue("KnownLoadIssue-ShapeItemNotMade", room.m_id);
        }
    }
}

std::shared_ptr<CRoom> PlanReader::m_ReadRoomBody(CFloor& floor, std::vector<std::shared_ptr<CRoom>>& list,
                                                  const json& object)
{
    RequireObject(object);
    m_Count(m_rooms, Limits::s_roomsPerPlan, "rooms");
    int32_t colour = static_cast<int32_t>(list.size());
    ReadJsonInt(object, "colorRoomFill", colour);
    std::shared_ptr<CRoomItem> shape = m_factory->m_CreateRoomShape(m_plan);
    auto room = std::make_shared<CRoom>(floor.m_GetShared(), &list, shape, colour);
    if (shape)
        shape->m_room = room;
    // A room stored without an id is given one once the plan is read; until
    // then no door can lead to it by an id the file never gave it.
    room->m_id = kRoomIdNotRead;
    list.push_back(room);
    m_ReadRoomInto(*room, object);
    return room;
}

void PlanReader::m_ReadItems(CRoom& room, const json& object) { m_ReadItemList(room, FindJsonValue(object, "items")); }

void PlanReader::m_ReadItemList(CRoom& room, const json* found)
{
    room.m_items.clear();
    const json* items = CheckArray(found, "items", Limits::s_itemsPerRoom);
    if (!items)
        return;
    std::shared_ptr<CWall> wall = room.m_mainWall.lock();
    if (!wall && !room.m_walls.empty())
        wall = room.m_walls.front();
    room.m_items.reserve(items->size());
    for (const json& element : *items)
        room.m_items.push_back(m_ReadItem(room, element, wall, -1));
}

void PlanReader::m_ResolveAttachments(CRoom& room)
{
    for (const auto& wall : room.m_extraWalls) {
        wall->m_attachedTo.reset();
        if (wall->m_attachedToItemId < 0)
            continue;
        for (const auto& item : room.m_items)
            if (item && item->m_id == wall->m_attachedToItemId) {
                wall->m_attachedTo = item;
                break;
            }
        if (wall->m_attachedTo.expired()) {
            m_AddIssue("KnownLoadIssue-FreeWallItemLinkDropped-" + std::to_string(wall->m_attachedToItemId),
                       room.m_id);
            wall->m_attachedToItemId = -1;
        }
    }
}

void PlanReader::m_ReadFloorValues(CFloor& floor, const json& object)
{
    ReadFlag(object, "isMainFloor", floor.m_isMainFloor);
    ReadJsonInt(object, "defaultFlooringTypeFor3d", floor.m_defaultFlooringTypeFor3d);
    ReadJsonInt(object, "floorIDForXML", floor.m_floorIDForXML);
    if (const json* title = FindJsonValue(object, "titleItem"); title && !title->is_null()) {
        if (floor.m_titleItem) {
            floor.m_titleItem->m_ReadJson(&m_plan, *title);
            CheckItemRead(*floor.m_titleItem);
        } else
            m_AddIssue("KnownLoadIssue-FloorTitleNotMade", m_plan.m_IndexOfFloor(&floor));
    }
}

void PlanReader::m_ReadFloor(CFloor& floor, const json& object)
{
    m_ReadFloorValues(floor, object);
    floor.m_rooms.clear();
    floor.m_sides.clear();
    const json* rooms = FindArray(object, "rooms", Limits::s_roomsPerFloor);
    const json* sides = FindArray(object, "sides", Limits::s_roomsPerFloor);
    // Every room of the floor exists before any item is read: doors look up
    // the room they lead to by its id.
    if (rooms)
        for (const json& element : *rooms)
            m_ReadRoomBody(floor, floor.m_rooms, element);
    if (sides)
        for (const json& element : *sides)
            m_ReadRoomBody(floor, floor.m_sides, element);
    for (size_t i = 0; rooms && i < floor.m_rooms.size(); ++i)
        m_ReadItems(*floor.m_rooms[i], (*rooms)[i]);
    for (size_t i = 0; sides && i < floor.m_sides.size(); ++i)
        m_ReadItems(*floor.m_sides[i], (*sides)[i]);
    for (const auto* list : {&floor.m_rooms, &floor.m_sides})
        for (const auto& room : *list)
            m_ResolveAttachments(*room);
}

void PlanReader::m_ReadIndexedFloor(JsonValueParser& parser, CFloor& floor, std::string_view text,
                                    const IndexedFloor& indexed)
{
    m_ReadFloorValues(floor, ParseMembers(parser, text, indexed.members));
    floor.m_rooms.clear();
    floor.m_sides.clear();
    if (indexed.hasRooms)
        CheckEntryCount(indexed.rooms.size(), "rooms", Limits::s_roomsPerFloor);
    if (indexed.hasSides)
        CheckEntryCount(indexed.sides.size(), "sides", Limits::s_roomsPerFloor);
    // Each room's tree lives only while the room is read; its items are
    // left out (read as null) and parsed once every room exists.
    std::string roomText;
    auto readBodies = [&](const std::vector<IndexedRoom>& rooms, std::vector<std::shared_ptr<CRoom>>& list) {
        for (const IndexedRoom& room : rooms) {
            if (room.items.m_IsSet()) {
                roomText.assign(text.substr(room.object.begin, room.items.begin - room.object.begin));
                roomText.append("null");
                roomText.append(text.substr(room.items.end, room.object.end - room.items.end));
                json body = parser.m_Parse(roomText);
                m_ReadRoomBody(floor, list, body);
                FreeTree(body);
            } else {
                json body = ParseSpan(parser, text, room.object);
                m_ReadRoomBody(floor, list, body);
                FreeTree(body);
            }
        }
    };
    readBodies(indexed.rooms, floor.m_rooms);
    readBodies(indexed.sides, floor.m_sides);
    auto readItems = [&](const std::vector<IndexedRoom>& rooms, const std::vector<std::shared_ptr<CRoom>>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (!rooms[i].items.m_IsSet()) {
                m_ReadItemList(*list[i], nullptr);
                continue;
            }
            json items = ParseSpan(parser, text, rooms[i].items);
            m_ReadItemList(*list[i], &items);
            FreeTree(items);
        }
    };
    readItems(indexed.rooms, floor.m_rooms);
    readItems(indexed.sides, floor.m_sides);
    for (const auto* list : {&floor.m_rooms, &floor.m_sides})
        for (const auto& room : *list)
            m_ResolveAttachments(*room);
}

void PlanReader::m_ReadIndexedDocument(JsonValueParser& parser, std::string_view text, const PlanTextIndex& index)
{
    if (!m_factory)
        throw std::runtime_error("The plan cannot be read without an item factory");
    const json object = ParseMembers(parser, text, index.members);
    m_ReadDocumentValues(object);
    if (index.hasFloors)
        CheckEntryCount(index.floors.size(), "floors", Limits::s_floors);
    if (index.floors.empty())
        throw std::runtime_error("There are no floors in this property");
    m_CountIndexedEntries(index);
    for (const IndexedFloor& indexed : index.floors) {
        auto floor = CFloor::m_Create(m_plan);
        m_plan.m_floors.push_back(floor);
        m_ReadIndexedFloor(parser, *floor, text, indexed);
    }
    m_ReadCompass(object);
}

void PlanReader::m_ReadDocument(const json& object)
{
    if (!object.is_object())
        throw std::runtime_error(std::string("The plan is not a JSON object but ") + object.type_name());
    if (!m_factory)
        throw std::runtime_error("The plan cannot be read without an item factory");
    m_ReadDocumentValues(object);

    const json* floors = FindArray(object, "floors", Limits::s_floors);
    if (!floors || floors->empty())
        throw std::runtime_error("There are no floors in this property");
    m_CountEntries(*floors);
    for (const json& element : *floors) {
        RequireObject(element);
        auto floor = CFloor::m_Create(m_plan);
        m_plan.m_floors.push_back(floor);
        m_floorObjects.push_back(&element);
        m_ReadFloor(*floor, element);
    }
    m_ReadCompass(object);
}

void PlanReader::m_ReadDocumentValues(const json& object)
{
    ReadJsonInt(object, "fileVersion", m_plan.m_fileVersion);
    ReadJsonString(object, "planGUID", m_plan.m_planGUID);
    ReadJsonString(object, "coreSignature", m_plan.m_coreSignature);
    ReadJsonString(object, "savedUsingSerial", m_plan.m_savedUsingSerial);
    ReadJsonString(object, "address", m_plan.m_address);
    ReadJsonString(object, "town", m_plan.m_town);
    ReadJsonString(object, "postCode", m_plan.m_postCode);
    ReadJsonString(object, "price", m_plan.m_price);
    ReadJsonString(object, "propertyType", m_plan.m_propertyType);
    ReadJsonString(object, "theirReference", m_plan.m_theirReference);
    ReadJsonString(object, "extappTheirId", m_plan.m_extappTheirId);
    ReadJsonInt(object, "callingApp", m_plan.m_callingApp);
    m_plan.m_fennlockOriginalID = 0;
    ReadJsonInt(object, "fennlockOriginalID", m_plan.m_fennlockOriginalID);
    ReadFlag(object, "floorPlanShowsFeet", m_plan.m_settings.floorPlanShowsFeet);
    ReadFlag(object, "floorPlanShowsMetres", m_plan.m_settings.floorPlanShowsMetres);
    ReadFlag(object, "largestSizeFirst", m_plan.m_largestSizeFirst);
    if (ReadJsonInt(object, "fontSize", m_plan.m_settings.fontSize))
        CheckMagnitude(m_plan.m_settings.fontSize, Limits::s_fontSize, "a text size");
    // Text sizes are derived from it in 32 bits: it stays within plan lengths.
    if (ReadJsonInt(object, "baseTextHeight", m_plan.m_settings.baseTextHeight))
        CheckCoordinate(m_plan.m_settings.baseTextHeight, "a base text height");
    // The size format is derived from the unit choice; it only decides when
    // a plan carries no unit choice of its own (1 metres, 0 feet and inches).
    if (!ReadJsonInt(object, "editInMetresOrFeet", m_plan.m_editInMetresOrFeet)) {
        int32_t format = 1;
        if (ReadJsonInt(object, "editorSizeFormat", format))
            m_plan.m_editInMetresOrFeet = format != 0 ? 1 : 0;
    }
    ReadJsonInt(object, "currentFloorIndex", m_currentFloorIndex);
    if (ReadJsonDouble(object, "zoomLevel", m_plan.m_zoomLevel))
        CheckMagnitude(m_plan.m_zoomLevel, Limits::s_zoom, "a zoom level");
    ReadJsonDouble(object, "radNorth", m_plan.m_radNorth);
    ReadFlag(object, "showRadsOnMarketingPlan", m_plan.m_showRadsOnMarketingPlan);
    ReadFlag(object, "showHeatPumpsOnMarketingPlan", m_plan.m_showHeatPumpsOnMarketingPlan);
    if (ReadJsonInt(object, "standardThickness_internal", m_plan.m_settings.thicknesses.internal))
        CheckMagnitude(m_plan.m_settings.thicknesses.internal, Limits::s_coordinate, "a wall thickness");
    if (ReadJsonInt(object, "standardThickness_external", m_plan.m_settings.thicknesses.external))
        CheckMagnitude(m_plan.m_settings.thicknesses.external, Limits::s_coordinate, "a wall thickness");
    m_plan.m_customSquareAreaGroups.clear();
    if (const json* groups = FindArray(object, "customSquareAreaGroups", Limits::s_textsPerList))
        for (const json& name : *groups)
            m_plan.m_customSquareAreaGroups.push_back(JsonToString(name));
    ReadFlag(object, "apply3dFlooringToAllFloors", m_plan.m_apply3dFlooringToAllFloors);
    ReadJsonInt(object, "defaultFlooringTypeFor3d", m_plan.m_defaultFlooringTypeFor3d);
    m_plan.m_ukNation = 0;
    ReadJsonInt(object, "ukNation", m_plan.m_ukNation);
    m_plan.m_previousWindowIdForEpcData = -1;
    ReadJsonInt(object, "previousWindowIdForEpcData", m_plan.m_previousWindowIdForEpcData);

    m_plan.m_extensions.clear();
    if (const json* extensions = FindArray(object, "extensions", Limits::s_extensions))
        for (const json& element : *extensions) {
            RequireObject(element);
            ExtensionInfo info;
            info.number = JsonToInt(RequireKey(element, "number", "an extension"));
            ReadJsonInt(element, "construction", info.construction);
            ReadJsonInt(element, "insulation", info.insulation);
            ReadJsonInt(element, "roomCount", info.roomCount);
            ReadJsonInt(element, "otherCount", info.otherCount);
            m_plan.m_extensions[info.number] = info;
        }
}

void PlanReader::m_ReadCompass(const json& object)
{
    if (const json* compass = FindJsonValue(object, "compass"); compass && !compass->is_null()) {
        m_plan.m_EnsureCompass();
        if (m_plan.m_compass) {
            m_plan.m_compass->m_ReadJson(&m_plan, *compass);
            CheckItemRead(*m_plan.m_compass);
        } else
            m_AddIssue("KnownLoadIssue-CompassNotMade", -1);
    }
}

// What the plan writes is what the next open reads, so a plan is taken in
// only when its text fits the text limit. The counts a plan may hold do not
// bound that text on their own: texts and kept values are written back byte
// for byte, so a text just under the limit written back with the keys the
// file left out (each item, label and area writes every key) passes it, and a
// few kilobytes of short items write tens of megabytes. The plan is written
// once to measure it: a plan that opens is one whose file and auto-save open
// again.
//
// The after-load steps leave the rooms matching each floor's mesh, which each
// floor notes from the rooms' texts as the plan is written to be measured.
void CheckWrittenSizeAndNoteMeshes(CQVRData& plan, std::size_t limit)
{
    // The notes of the floors, in the order the writer goes through them.
    struct MeshNotes : RoomTextVisitor {
        std::vector<std::pair<const CFloor*, CFloor::MeshSourceNote>> notes;
        void m_BeginList(const CFloor& floor) override
        {
            if (notes.empty() || notes.back().first != &floor)
                notes.emplace_back(&floor, CFloor::MeshSourceNote(floor));
            notes.back().second.m_BeginList();
        }
        void m_Room(const CFloor&, const CRoom& room, std::string_view text) override
        {
            notes.back().second.m_AddRoom(room, text);
        }
    } meshNotes;
    std::size_t size = 0;
    // Measured as the editor writes it, which gives every plan its own file
    // version.
    const int32_t readVersion = std::exchange(plan.m_fileVersion, CQVRData::s_fileVersion);
    const bool measured = WritePlanTextSize(plan, size, &meshNotes);
    plan.m_fileVersion = readVersion;
    // A plan the text writer cannot write is left to the writer that saves it;
    // its floors note their rooms themselves.
    if (!measured || meshNotes.notes.size() != plan.m_floors.size()) {
        for (const auto& floor : plan.m_floors)
            floor->m_NoteMeshMatchesRooms();
        return;
    }
    if (size > limit)
        throw std::runtime_error("The plan would be larger than a plan may be once saved (" + std::to_string(size)
                                 + " bytes, at most " + std::to_string(limit) + ")");
    for (std::size_t d = 0; d < plan.m_floors.size(); ++d)
        meshNotes.notes[d].second.m_NoteOn(*plan.m_floors[d]);
    plan.m_writtenSizeAtRead = size;
}

// The steps after the plan's document is read, for either reader.
void FinishRead(CQVRData& plan, const StoredFloorMesh& storedMesh, int32_t currentFloorIndex, std::size_t textLimit)
{
    RepairAfterRead(plan, storedMesh, currentFloorIndex);
    CalculatePlanFontSizes(plan.m_settings);
    plan.m_loading = 0;
    plan.m_documentOpen = 1;
    plan.m_loaded = true;
    plan.m_preparedForDrawing = false;
    CheckWrittenSizeAndNoteMeshes(plan, textLimit);
}

// Checks text as json::parse checks it, without building a tree: throws the
// library's error (the one json::parse throws) when the text is not JSON.
struct TextCheck {
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    template <typename Error> bool parse_error(std::size_t, const std::string&, const Error& error) { throw error; }
};

} // namespace

void ReadPlanInto(CQVRData& plan, const json& object, std::size_t textLimit)
{
    PlanReader reader(plan);
    plan.m_loading = 1;
    plan.m_AddLoadIssue("", 0);
    reader.m_ReadDocument(object);
    const std::vector<const json*>& floors = reader.m_floorObjects;
    FinishRead(
        plan, [&floors](std::size_t floor, json&) { return FindJsonValue(*floors[floor], "mesh"); },
        reader.m_currentFloorIndex, textLimit);
}

void ReadPlanTextInto(CQVRData& plan, std::string_view text, std::size_t textLimit)
{
    CheckPlanTextSize(text, textLimit);
    // The index takes no text nesting deeper than a plan may, counting the
    // levels as the nesting check does: only a text it does not take is
    // checked for its nesting.
    PlanTextIndex index;
    if (!IndexPlanText(text, index, Limits::s_textNesting)) {
        CheckPlanTextNesting(text);
        // Not the plain shape of a plan file: read from the whole tree, which
        // also gives the library's error for text that is not JSON.
        ReadPlanInto(plan, json::parse(text), textLimit);
        return;
    }
    try {
        PlanReader reader(plan);
        plan.m_loading = 1;
        plan.m_AddLoadIssue("", 0);
        {
            // The parser's buffers go once the rooms are read: the steps
            // after reading hold the whole plan and its meshes.
            JsonValueParser parser;
            reader.m_ReadIndexedDocument(parser, text, index);
        }
        FinishRead(
            plan,
            [&](std::size_t floor, json& holder) -> const json* {
                const TextSpan mesh = index.floors[floor].mesh;
                if (!mesh.m_IsSet())
                    return nullptr;
                JsonValueParser parser;
                holder = ParseSpan(parser, text, mesh);
                return &holder;
            },
            reader.m_currentFloorIndex, textLimit);
    } catch (const std::exception&) {
        // Parsing the whole text first would have failed before any of the
        // plan was read: text that is not JSON fails with the parse error.
        TextCheck check;
        json::sax_parse(text, &check);
        throw;
    }
}

} // namespace Tarvex::plan_json

// ---- the document's entry points ----------------------------------------------

json CQVRData::m_SaveDataToJson()
{
    Tarvex::plan_json::WriteProblems problems;
    json written;
    try {
        written = Tarvex::plan_json::WritePlan(*this, problems);
    } catch (const std::exception& error) {
        problems.push_back(std::string("CQVRData::m_SaveDataToJson - ") + error.what());
        written = json();
    }
    for (const std::string& problem : problems)
        m_AddLoadIssue(problem, -1);
    return written;
}

namespace {

// Reads a plan into a new document with read and, once the whole plan was
// read, makes it this document's plan.
template <typename Read> void LoadPlan(CQVRData& plan, const Read& read)
{
    auto fresh = std::make_shared<CQVRData>(plan.m_services);
    // The view stays as it is: the plan is recalculated in it.
    fresh->m_mapping = plan.m_mapping;
    read(*fresh);
    plan.m_TakeOverPlanFrom(*fresh);
}

} // namespace

void CQVRData::m_LoadDataFromText(std::string_view text)
{
    LoadPlan(*this, [text](CQVRData& fresh) { Tarvex::plan_json::ReadPlanTextInto(fresh, text); });
    m_AfterPlanLoaded();
}

void CQVRData::m_LoadDataFromJson(const json& object)
{
    LoadPlan(*this, [&object](CQVRData& fresh) { Tarvex::plan_json::ReadPlanInto(fresh, object); });
    m_AfterPlanLoaded();
}

void CQVRData::m_AfterPlanLoaded()
{
    // Each floor noted its rooms as its mesh's source once read
    // (CheckWrittenSizeAndNoteMeshes).
    if (m_services.host)
        m_services.host->m_CheckPlanGUID();
}

json CFloor::m_WriteJson() const
{
    Tarvex::plan_json::WriteProblems problems;
    json written = Tarvex::plan_json::WriteFloor(*this, problems);
    if (m_plan)
        for (const std::string& problem : problems)
            m_plan->m_AddLoadIssue(problem, -1);
    return written;
}

bool CFloor::m_AfterLoadMeshFromJson()
{
    Tarvex::FloorMeshService* service = m_plan ? m_plan->m_services.meshService : nullptr;
    return service && m_mesh && service->m_AfterLoadMeshFromJson(*this);
}

json CRoom::m_WriteJson() const
{
    Tarvex::plan_json::WriteProblems problems;
    json written = Tarvex::plan_json::WriteRoom(*this, problems);
    if (CQVRData* plan = m_GetData())
        for (const std::string& problem : problems)
            plan->m_AddLoadIssue(problem, -1);
    return written;
}

void CRoom::m_ReadJson(const json& object)
{
    CQVRData* plan = m_GetData();
    if (!plan)
        throw std::runtime_error("CRoom::m_ReadJson - the room is on no plan");
    Tarvex::plan_json::PlanReader reader(*plan);
    if (!plan->m_services.itemFactory)
        throw std::runtime_error("The plan cannot be read without an item factory");
    reader.m_ReadRoomInto(*this, object);
    reader.m_ReadItems(*this, object);
    reader.m_ResolveAttachments(*this);
    // Ids repeated within the room, and items and walls stored without one,
    // get new ids; the plan keeps no ids noted from this read.
    Tarvex::plan_json::GiveRoomUniqueIds(*plan, *this);
}
