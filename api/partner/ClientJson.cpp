/*
 * Turns a plan into one JSON document: head fields, a list of floors with their rooms, the outside
 * of the house and energy figures. BuildClientJson drives the work: it builds a heat-loss mesh and
 * a query object for each floor and hands both down to the floor, room and wall builders. A
 * ClientJsonContext travels with the calls and carries the plan, the description sources and the
 * flag that guards placeholder wall ids. Builders of optional parts return a null value for
 * "nothing to say", and the caller decides whether to drop the key or write the null. Areas come
 * in as square millimetres and leave as square metres.
 */
#include "api/partner/ClientJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "api/partner/PartnerText.h"
#include "core/ClipperBridge.h"
#include "core/CoreLog.h"
#include "core/DescriptionMarkup.h"
#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "core/TextHelpers.h"
#include "mesh/Mesh.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/EpcTotals.h"
#include "model/ExtensionInfo.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/Measures.h"
#include "model/RoomDescriber.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemTypes.h"
#include "model/items/RadiatorTypes.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "persistence/HeatLossKeys.h"
#include "strings/RoomTypeVocabulary.h"

namespace Tarvex::partner {

namespace client_json {

// Placeholder walls of rooms without a face in the heat-loss mesh take ids
// from here for the whole run of the program, so two documents never share
// one.
int32_t s_nextPlaceholderWallId = 10000;

// Clipper cleaning distance of the covered-room overlaps: about 1.4 plan
// units in Clipper's units.
constexpr double kCleanDistance = 1415.0;

// The position is the side number that also indexes m_sides and is matched against
// m_describeWithSide, so the order must stay as it is.
const char* const kSideNames[4] = {"Front", "Left", "Right", "Rear"};

// A measure of the main area: the measure line's size when an end was
// edited or the size is set, else the extent of the area's rectangle.
int32_t MeasureOrExtent(const CMeasureLine* line, int32_t extent)
{
    // An edited end wins even when the size is 0: the result is then 0, not the extent. An
    // untouched line of size 0 counts as no line.
    if (line) {
        const bool modified = (line->m_from && line->m_from->m_isModified) || (line->m_to && line->m_to->m_isModified);
        if (modified || line->m_size > 0)
            return line->m_size;
    }
    // The caller subtracts top from bottom and left from right without knowing which is larger:
    // top 500 and bottom -2500 give -3000, returned as 3000.
    return extent < 0 ? -extent : extent;
}

// Rounds halves away from zero and gives 0 for whatever does not fit, so that one bad length
// cannot spoil the document.
int32_t RoundedInt(double value)
{
    const double rounded = std::round(value);
    // Written as a negated test because comparisons with NaN are false, which sends NaN to the 0
    // as well. Casting a value outside the int32_t range would be undefined. Both limits are
    // exclusive, so 2147483647 itself also gives 0.
    if (!(rounded > -2147483648.0 && rounded < 2147483647.0))
        return 0;
    return static_cast<int32_t>(rounded);
}

// The highest wall id of the plan: every room's and house side's walls, and
// the plan's wall counter.
int64_t HighestWallId(const CQVRData& plan)
{
    // The counter is read as the next id to be given out, so the last one used is one lower.
    // Widening comes before the subtraction so that it cannot overflow.
    int64_t highest = static_cast<int64_t>(plan.m_wallCounter) - 1;
    for (const auto& floor : plan.m_floors) {
        if (!floor)
            continue;
        // Going through pointers to the two lists lets one loop body serve rooms and house sides
        // without copying either list.
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list) {
                if (!room)
                    continue;
                for (const auto& wall : room->m_walls)
                    if (wall)
                        highest = std::max<int64_t>(highest, wall->m_GetId());
                for (const auto& wall : room->m_extraWalls)
                    if (wall)
                        highest = std::max<int64_t>(highest, wall->m_GetId());
            }
    }
    return highest;
}

// The first call for a context moves the shared counter past the plan's own ids; later calls for
// that context only count on. With a highest wall id of 12000 and the counter at 10000, the first
// placeholder is 12001.
int32_t TakePlaceholderWallId(ClientJsonContext& context)
{
    // The flag keeps the walk over the plan's walls to once per document. Walls added to the plan
    // after the first placeholder was taken are not considered.
    if (!context.placeholdersChecked) {
        context.placeholdersChecked = true;
        const int64_t highest = HighestWallId(context.plan);
        // The counter is only ever raised here. Lowering it would hand out ids that an earlier
        // document has already used.
        if (highest >= 10000 && s_nextPlaceholderWallId <= highest)
            s_nextPlaceholderWallId = highest < 2147483647 ? static_cast<int32_t>(highest + 1) : 2147483647;
    }
    // At 2147483647 the counter stays put, since a further step would overflow a signed integer;
    // from then on this value is returned each time.
    const int32_t id = s_nextPlaceholderWallId;
    if (s_nextPlaceholderWallId < 2147483647)
        ++s_nextPlaceholderWallId;
    return id;
}

// One further key depends on the type: "columns" for 8, "finish" for 4 and "convectors" for the
// rest. A reader must therefore look at "rad_type" before it expects one of them.
nlohmann::json RadiatorObject(const CRoomItem& item)
{
    nlohmann::json object = nlohmann::json::object();
    object["id"] = item.m_id;
    const int32_t type = item.m_GetSubType();
    object["rad_type"] = GetRadiatorTypeExportKey(type);
    // The cast gives null when the item is not of the radiator class; the counts then fall back to
    // 0 and the finish to "White".
    const auto* radiator = dynamic_cast<const CRoomItemRadiator*>(&item);
    if (type == 8)
        object["columns"] = radiator ? radiator->m_columnCount : 0u;
    else if (type == 4)
        object["finish"] = radiator && radiator->m_finishType != 0 ? "Other" : "White";
    else
        object["convectors"] = radiator ? radiator->m_convectorCount : 0u;
    return object;
}

} // namespace client_json

using namespace client_json;

ClientJsonContext::ClientJsonContext(const DescriptionSources& sources, CQVRData& planIn)
    : description(sources, planIn, 0), plan(planIn)
{
}

// Reads the next id without taking it, unlike TakePlaceholderWallId.
int32_t PeekClientJsonPlaceholderWallId() { return s_nextPlaceholderWallId; }

// Sets only the shared counter. A context that has already compared it with its plan does not
// compare again, so set it before the document is begun.
void ResetClientJsonPlaceholderWallIdForTests(int32_t next) { s_nextPlaceholderWallId = next; }

// Dividing by 100000 gives tenths of a square metre, which are rounded and then scaled: 12345678
// becomes 123.45678, then 123, then 12.3.
double SquareMetresToOneDecimal(int64_t area) { return std::round(static_cast<double>(area) / 100000.0) / 10.0; }

// Millimetres are rounded to whole centimetres first: 2345 becomes 234.5, then 235, then 2.35.
double MetresToTwoDecimals(int32_t height) { return std::round(height / 10.0) / 100.0; }

// Spreads a wall's length over the edges of its run in proportion to their lengths. A wall of 4000
// with an edge of 2999.6 in a run of 6000 gives 4000 * 3000 / 6000 = 2000. Each share is rounded
// by itself, so the shares may miss the wall's length by a little.
int32_t WallShareOfEdge(double wallLength, double edgeLength, double runLength)
{
    // Covers an empty run, whose length is 0, and NaN too; the division below needs a positive
    // length.
    if (!(runLength > 0.0))
        return 0;
    return RoundedInt(wallLength * std::round(edgeLength) / runLength);
}

std::string ClientJsonText(const nlohmann::json& document)
{
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw and lose the whole document. An indent of -1 keeps the text on one line.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---- document ------------------------------------------------------------------

std::vector<int> ClientJsonFloorLevels(const CQVRData& plan)
{
    // Levels count from the first floor flagged as main: four floors with the main one at index 1
    // give -1, 0, 1, 2. When none is flagged, the count stands in for the index, so three floors
    // give -3, -2, -1.
    const std::size_t count = plan.m_floors.size();
    std::size_t main = count;
    for (std::size_t i = 0; i < count; ++i)
        if (plan.m_floors[i] && plan.m_floors[i]->m_isMainFloor) {
            main = i;
            break;
        }
    // Empty floor slots get a level too, because the caller looks levels up by the floor's index
    // in the plan.
    std::vector<int> levels;
    for (std::size_t i = 0; i < count; ++i)
        levels.push_back(static_cast<int>(i) - static_cast<int>(main));
    return levels;
}

nlohmann::json BuildClientJson(const DescriptionSources& sources, CQVRData& plan)
{
    ClientJsonContext context(sources, plan);
    nlohmann::json document = nlohmann::json::object();
    document["tarvexVersion"] = sources.programVersion;
    document["clientJsonVersion"] = kClientJsonVersion;
    // Only the pair of carriage return and line feed is replaced; a line feed on its own stays in
    // the text.
    document["address"] = ReplaceEvery(plan.m_address, "\r\n", " | ");
    document["town"] = plan.m_town;
    document["postcode"] = plan.m_postCode;
    document["price"] = plan.m_price;
    document["propertyType"] = plan.m_propertyType;
    document["clientReference"] = plan.m_theirReference;
    document["bedrooms"] = plan.m_CountBedrooms();
    // Without a describer, or when it yields no bullets, the key is left out rather than written
    // as an empty list.
    if (RoomDescriber* describer = plan.m_services.describer) {
        const std::vector<std::string> bullets = describer->m_BuildPropertyBullets(plan);
        if (!bullets.empty())
            document["bullets"] = bullets;
    }

    nlohmann::json floors = nlohmann::json::array();
    // Holds one entry per floor slot, null for an empty one, so that the totals loop further down
    // can use the same index as m_floors.
    std::vector<std::unique_ptr<FloorHeatLossQueries>> infos;
    // The query objects are made from raw mesh pointers, so this list owns the meshes until the
    // totals at the end have been taken.
    std::vector<std::shared_ptr<mesh::Mesh>> meshes;
    const std::vector<int> levels = ClientJsonFloorLevels(plan);
    int64_t gross = 0;
    for (std::size_t i = 0; i < plan.m_floors.size(); ++i) {
        const auto& floor = plan.m_floors[i];
        if (!floor) {
            infos.push_back(nullptr);
            continue;
        }
        // The mesh may come back null; the floor builder then goes on without heat-loss pieces and
        // its rooms get no "epc" object.
        std::shared_ptr<mesh::Mesh> heatLossMesh = floor->m_BuildHeatLossMesh();
        std::unique_ptr<FloorHeatLossQueries> info =
            context.description.m_MakeHeatLossInfo(*floor, heatLossMesh.get(), std::nullopt);
        auto [object, area] = BuildClientJsonFloor(context, *floor, levels[i], heatLossMesh.get(), *info);
        floors.push_back(std::move(object));
        // The sum is needed only after the last floor, when it becomes the area of the
        // "alternative" entry.
        gross += area;
        infos.push_back(std::move(info));
        meshes.push_back(std::move(heatLossMesh));
    }
    document["floors"] = std::move(floors);

    nlohmann::json outside = BuildClientJsonOutside(context);
    if (!outside.is_null())
        document["outside"] = std::move(outside);

    nlohmann::json epc = BuildClientJsonEpc(plan, gross);
    EpcTotals planTotals;
    for (std::size_t i = 0; i < plan.m_floors.size(); ++i) {
        if (!plan.m_floors[i] || !infos[i])
            continue;
        // The same query object already served the floor's own "epcTotals". Here each floor is
        // counted into a fresh object, which is then added to the plan's sum.
        EpcTotals floorTotals;
        plan.m_floors[i]->m_AddToEpcTotals(floorTotals, *infos[i]);
        planTotals.m_Add(floorTotals);
    }
    epc["totals"] = planTotals.m_ToJson();
    document["epc"] = std::move(epc);
    return document;
}

// Writes the key only when at least one of the two values is set, so a missing key means that both
// are 0.
void AddExtensionToClientJson(const CQVRData& plan, nlohmann::json& epc, int32_t extension, const std::string& key)
{
    const int32_t construction = plan.m_GetExtensionConstruction(extension);
    const int32_t insulation = plan.m_GetExtensionInsulation(extension);
    if (construction == 0 && insulation == 0)
        return;
    epc[key]["construction"] = construction;
    epc[key]["insulation"] = insulation;
}

nlohmann::json BuildClientJsonEpc(const CQVRData& plan, int64_t grossAlternativeWallArea)
{
    nlohmann::json epc = nlohmann::json::object();
    // The numbers do not follow the names: "ext3" is 5 and "ext5" is 8, so a key cannot be worked
    // out from its number. Extension 4 has no row; rooms carrying it are exported as "Excl".
    const std::pair<const char*, int32_t> extensions[] = {{"main", 0}, {"ext1", 1}, {"ext2", 2},
                                                          {"ext3", 5}, {"ext4", 6}, {"ext5", 8},
                                                          {"ext6", 9}, {"nsCon", 7}, {"alternative", 3}};
    for (const auto& [key, number] : extensions)
        AddExtensionToClientJson(plan, epc, number, key);
    // Indexing creates the "alternative" object when the table loop left it out, so it may hold an
    // area and nothing else. The area is the gross one, before openings are taken off: 12500000
    // gives 12.5.
    if (grossAlternativeWallArea > 0)
        epc["alternative"]["area_sqm"] = static_cast<double>(grossAlternativeWallArea) / 1000000.0;
    return epc;
}

nlohmann::json BuildClientJsonOutside(ClientJsonContext& context)
{
    const CQVRData& plan = context.plan;
    if (plan.m_floors.empty())
        return nullptr;
    // Just one floor describes the outside: the first one flagged as main, or the last slot of the
    // list if none is. That last slot may be empty, hence the second null test.
    std::shared_ptr<CFloor> main;
    for (const auto& floor : plan.m_floors)
        if (floor && floor->m_isMainFloor) {
            main = floor;
            break;
        }
    if (!main)
        main = plan.m_floors.back();
    if (!main)
        return nullptr;
    std::string text;
    for (int side = 0; side < 4; ++side)
        text += BuildSideDescriptionText(context, *main, side);
    // The joined text of the four sides decides alone whether there is an "outside" object. Rooms
    // set against a side do not bring it about by themselves.
    if (text.empty())
        return nullptr;
    nlohmann::json outside = nlohmann::json::object();
    outside["description"] = StripDescriptionMarkup(text);
    // Receives four entries in side order. A side with neither text nor rooms adds a null, which
    // keeps the position equal to the side number.
    nlohmann::json details = nlohmann::json::array();
    for (int side = 0; side < 4; ++side)
        details.push_back(BuildClientJsonSide(context, *main, side));
    outside["outsideDetails"] = std::move(details);
    return outside;
}

std::string BuildSideDescriptionText(const ClientJsonContext& context, const CFloor& floor, int side)
{
    return GetOutsideSideText(context.description, floor, side);
}

nlohmann::json BuildClientJsonSide(ClientJsonContext& context, const CFloor& floor, int side)
{
    std::string text;
    // m_sides may be shorter than four or hold empty slots; such a side has no text of its own but
    // can still list rooms.
    if (side >= 0 && static_cast<std::size_t>(side) < floor.m_sides.size() && floor.m_sides[side]) {
        if (RoomDescriber* describer = context.plan.m_services.describer)
            text = describer->m_GetRoomDescriptionText(*floor.m_sides[side]);
    }
    // Serves both the early test and the loop below, so that the two agree on which rooms belong
    // to the side.
    auto onThisSide = [side](const std::shared_ptr<CRoom>& room) {
        return room && room->m_outside != 0 && room->m_describeWithSide == side;
    };
    const bool hasRooms = std::any_of(floor.m_rooms.begin(), floor.m_rooms.end(), onThisSide);
    if (!hasRooms && text.empty())
        return nullptr;
    nlohmann::json object = nlohmann::json::object();
    object["type"] = side >= 0 && side < 4 ? kSideNames[side] : "";
    object["description"] = StripDescriptionMarkup(text);
    nlohmann::json rooms = nlohmann::json::array();
    // Rooms written here get no mesh and no pieces, so BuildClientJsonRoom leaves out their "epc"
    // object.
    const Tarvex::EdgeHeatLossPieces none;
    for (const auto& room : floor.m_GetRoomsInExportOrder())
        if (onThisSide(room))
            rooms.push_back(BuildClientJsonRoom(context, *room, nullptr, none));
    if (!rooms.empty())
        object["rooms"] = std::move(rooms);
    return object;
}

std::string ClientJsonFloorTitle(const ClientJsonContext& context, const CFloor& floor, int level)
{
    return FloorTitleText(context.description, floor, level);
}

std::pair<nlohmann::json, int64_t> BuildClientJsonFloor(ClientJsonContext& context, CFloor& floor, int level,
                                                        const Tarvex::mesh::Mesh* heatLossMesh,
                                                        const Tarvex::FloorHeatLossQueries& heatLoss)
{
    nlohmann::json object = nlohmann::json::object();
    object["id"] = floor.m_floorIDForXML;
    object["level"] = level;
    object["title"] = ClientJsonFloorTitle(context, floor, level);
    // Stays empty without a mesh or a mesh service. Walls with sections then get an empty
    // "heatLoss" list instead of no list.
    Tarvex::EdgeHeatLossPieces sections;
    if (heatLossMesh && context.plan.m_services.meshService)
        sections = context.plan.m_services.meshService->m_BuildEdgeHeatLossPieces(heatLoss, *heatLossMesh);
    nlohmann::json rooms = nlohmann::json::array();
    for (const auto& room : floor.m_GetRoomsInExportOrder()) {
        // Rooms with m_outside set are left to BuildClientJsonSide; writing them here as well
        // could list them twice.
        if (!room || room->m_outside != 0)
            continue;
        rooms.push_back(BuildClientJsonRoom(context, *room, heatLossMesh, sections));
    }
    object["rooms"] = std::move(rooms);
    auto [epc, gross] = BuildClientJsonFloorEpc(context, floor, heatLossMesh, heatLoss);
    object["epc"] = std::move(epc);
    return {std::move(object), gross};
}

// Returns the gross area beside the JSON: the floor shows the net figure, while the plan sums the
// gross one. A wall area of 20000000 with 3000000 of windows and 2000000 of other openings gives
// gross 20000000 and an "altWallArea_sqm" of 15.0.
std::pair<nlohmann::json, int64_t> BuildClientJsonFloorEpc(ClientJsonContext& context, CFloor& floor,
                                                           const Tarvex::mesh::Mesh* heatLossMesh,
                                                           const Tarvex::FloorHeatLossQueries& heatLoss)
{
    int64_t gross = 0;
    int64_t net = 0;
    for (const auto& entry : context.plan.m_extensions) {
        const int32_t extension = entry.first;
        // 3 is the number of the "alternative" entry itself in BuildClientJsonEpc, so its own
        // walls are not counted in this sum.
        if (extension == 3)
            continue;
        // Made anew for each extension, unlike the passed-in query object, which was made without
        // one and serves the floor's totals below.
        const auto info = context.description.m_MakeHeatLossInfo(floor, heatLossMesh, extension);
        const int64_t area = info->m_GetAlternativeWallArea();
        if (area > 0) {
            gross += area;
            net += area;
        }
        const auto [windows, others] = info->m_GetAlternativeWallOpeningAreas(extension);
        if (windows > 0)
            net -= windows;
        if (others > 0)
            net -= others;
    }
    nlohmann::json epc = nlohmann::json::object();
    // Openings can bring the net down to 0 or lower; the key is then left out, while the gross
    // area is still returned.
    if (net > 0)
        epc["altWallArea_sqm"] = static_cast<double>(net) / 1000000.0;
    EpcTotals totals;
    floor.m_AddToEpcTotals(totals, heatLoss);
    epc["epcTotals"] = totals.m_ToJson();
    return {std::move(epc), gross};
}

// ---- rooms ----------------------------------------------------------------------

nlohmann::json BuildClientJsonRoom(ClientJsonContext& context, const CRoom& room,
                                   const Tarvex::mesh::Mesh* heatLossMesh, const Tarvex::EdgeHeatLossPieces& sections)
{
    nlohmann::json object = nlohmann::json::object();
    object["id"] = room.m_id;
    const CNamedArea* area = room.m_GetMainArea();
    if (area) {
        // A type missing from the table, or one with an empty key, simply leaves
        // "underlying_room_type" out.
        const auto keys = Tarvex::editor::GetRoomTypeKeys();
        const auto found = keys.find(area->m_roomType);
        if (found != keys.end() && !found->second.empty())
            object["underlying_room_type"] = found->second;
    }
    const std::string preRoom = room.m_GetPreRoomText();
    if (!preRoom.empty())
        object["preRoom"] = preRoom;

    std::string title;
    if (area)
        if (auto titleItem = std::dynamic_pointer_cast<CRoomItemTitleRoom>(area->m_titleItem))
            title = titleItem->m_GetRoomName();
    // A title that begins with a bracket counts as none. "roomTitle" is still written, as an empty
    // string.
    if (!title.empty() && title.front() == '(')
        title.clear();
    object["roomTitle"] = title;
    object["roomType"] = area ? area->m_areaType : 0;

    // The three branches exclude each other: a house side gets a heading, a size text typed by the
    // user replaces the measured size, and only the remaining rooms are measured.
    if (room.m_IsSide()) {
        object["roomHeading"] = title;
    } else if (!room.m_userSizeAndShape.empty()) {
        object["userSizeAndShape"] = room.m_userSizeAndShape;
    } else {
        const std::string size = room.m_GetTitleText();
        if (!size.empty()) {
            // Both stay 0 for a room without a main area. Otherwise length follows the rectangle's
            // vertical extent and width its horizontal one, unless a measure line overrides them.
            int32_t length = 0;
            int32_t width = 0;
            if (area) {
                const CMRect& rect = area->m_titleRect;
                const Tarvex::Measures* measures = area->m_mainMeasures.get();
                length = MeasureOrExtent(measures ? measures->m_lines.m_length.get() : nullptr,
                                         rect.m_bottom - rect.m_top);
                width = MeasureOrExtent(measures ? measures->m_lines.m_width.get() : nullptr,
                                        rect.m_right - rect.m_left);
            }
            nlohmann::json sizeObject = nlohmann::json::object();
            sizeObject["text"] = size;
            sizeObject["length"] = FormatMeasurement(length, 1, context.plan.m_sizeShortForm);
            sizeObject["width"] = FormatMeasurement(width, 1, context.plan.m_sizeShortForm);
            object["size"] = std::move(sizeObject);
        }
    }
    if (RoomDescriber* describer = context.plan.m_services.describer) {
        const std::string contents = describer->m_BuildRoomContentsText(room);
        if (!contents.empty())
            object["contents"] = StripDescriptionMarkup(contents);
    }
    if (heatLossMesh)
        object["epc"] = BuildClientJsonRoomEpc(context, room, *heatLossMesh, sections);
    // The key is present for every room; its value is null when the room has no face in the
    // floor's own mesh.
    object["itemsAndNotes"] = BuildClientJsonItemsAndNotes(context, room, sections);
    return object;
}

nlohmann::json BuildClientJsonRoomEpc(ClientJsonContext& context, const CRoom& room,
                                      const Tarvex::mesh::Mesh& heatLossMesh,
                                      const Tarvex::EdgeHeatLossPieces& sections)
{
    const CQVRData* plan = &context.plan;
    const CNamedArea* area = room.m_GetMainArea();
    // A main area of type 0 forces 4, which is written as "Excl", whatever extension the room
    // itself names.
    const int32_t extension = area && area->m_roomType == 0 ? 4 : room.m_extension;
    nlohmann::json epc = nlohmann::json::object();
    epc["extension"] = extension == 4 ? std::string("Excl") : ExtensionCode(extension);
    const int64_t outline = room.m_CalcArea(CRoom::s_areaOutline, plan);
    const int64_t items = room.m_CalcArea(CRoom::s_areaItems, plan);
    // Outline and items are added at full precision, while the window figure is rounded: 12000000
    // and 640000 give 12.64 here and 0.6 below.
    epc["internalArea"] = (static_cast<double>(outline) + static_cast<double>(items)) / 1000000.0;
    epc["includesWindowArea"] = SquareMetresToOneDecimal(items);
    double internalWalls = 0.0;
    // The value stays 0.0 for excluded, outside, side and external rooms, so the key is there for
    // each room.
    if (extension != 4 && room.m_outside == 0 && !room.m_IsSide() && room.m_isExternal == 0)
        internalWalls = SquareMetresToOneDecimal(room.m_CalcArea(CRoom::s_areaSections, plan));
    epc["internalWallArea"] = internalWalls;
    epc["ceilingHeight"] = MetresToTwoDecimals(room.m_GetCeilingHeight());
    epc["habitable"] = room.m_IsHabitable() ? (room.m_IsHeated() ? "heated" : "unheated") : "no";
    epc["bulbs_incandescent"] = room.m_lightsStandard;
    epc["bulbs_led"] = room.m_lightsLowEnergy;
    epc["bulbs_cfl"] = room.m_lightsCFL;
    epc["wallSizes"] = room.m_GetWallsText();

    nlohmann::json walls = nlohmann::json::array();
    const std::shared_ptr<mesh::MeshFace> face = heatLossMesh.m_FindFaceForRoom(&room);
    // Stands in four walls of 1000 so that a reader still finds a wall list. Returning here also
    // means that such a room gets neither "coversRooms" nor "radiators".
    if (!face) {
        for (int index = 0; index < 4; ++index) {
            nlohmann::json wall = nlohmann::json::object();
            wall["id"] = TakePlaceholderWallId(context);
            wall["index"] = index;
            wall["mm"] = 1000;
            walls.push_back(std::move(wall));
        }
        epc["walls"] = std::move(walls);
        return epc;
    }
    // A wall's "index" is its place in this list, not in its run, so skipped runs and edges leave
    // gaps in the numbers.
    const auto edges = face->m_GetEdges();
    for (const auto& run : face->m_GetEdgeRuns()) {
        auto first = run.empty() ? nullptr : run.front().lock();
        const std::shared_ptr<CWall> runWall = first ? first->m_wall.lock() : nullptr;
        // The first edge's wall supplies the length for the whole run, so a run without one cannot
        // be shared out and is passed over.
        if (!runWall)
            continue;
        const double wallLength = runWall->m_GetLength();
        // Has to be complete before the next loop, because each edge's share is divided by it.
        double runLength = 0.0;
        for (const auto& link : run)
            if (auto edge = link.lock())
                runLength += edge->m_GetLength();
        for (const auto& link : run) {
            auto edge = link.lock();
            const std::shared_ptr<CWall> wall = edge ? edge->m_wall.lock() : nullptr;
            if (!wall)
                continue;
            nlohmann::json object = nlohmann::json::object();
            // The id comes from this edge's own wall, although the length being shared is that of
            // the run's first wall.
            object["id"] = wall->m_GetId();
            const int index = IndexOfSharedPtr(edges, edge);
            object["index"] = index < 0 ? 0 : index;
            object["mm"] = WallShareOfEdge(wallLength, edge->m_GetLength(), runLength);
            if (auto opposite = edge->m_GetOpposite())
                if (auto oppositeFace = opposite->m_GetFace())
                    if (auto oppositeRoom = oppositeFace->m_room.lock())
                        object["oppositeRoom"] = oppositeRoom->m_id;
            // No "heatLoss" key means that neither the edge nor its wall has a section; an empty
            // list means that there are sections but no pieces were found for the edge.
            if (edge->m_wallSection.lock() || !wall->m_sections.empty()) {
                nlohmann::json heatLoss = nlohmann::json::array();
                // The lookup is by the edge's address, so the pieces must have been built from the
                // same mesh as this face.
                const auto found = sections.find(edge.get());
                if (found != sections.end())
                    for (const auto& section : found->second) {
                        nlohmann::json entry = nlohmann::json::object();
                        entry["heatLossId"] = section.heatLossId;
                        entry["type"] = HeatLossTypeToKey(section.heatLossType);
                        entry["length"] = section.length;
                        heatLoss.push_back(std::move(entry));
                    }
                object["heatLoss"] = std::move(heatLoss);
            }
            walls.push_back(std::move(object));
        }
    }
    epc["walls"] = std::move(walls);

    nlohmann::json covered = BuildClientJsonCoveredRooms(context, room, *face);
    if (!covered.is_null())
        epc["coversRooms"] = std::move(covered);
    const RoomExportItems summary = room.m_CollectItemsForExport();
    if (!summary.radiators.empty()) {
        nlohmann::json radiators = nlohmann::json::array();
        for (const auto& link : summary.radiators)
            if (auto radiator = link.lock())
                radiators.push_back(RadiatorObject(*radiator));
        epc["radiators"] = std::move(radiators);
    }
    return epc;
}

nlohmann::json BuildClientJsonCoveredRooms(const ClientJsonContext& context, const CRoom& room,
                                           const Tarvex::mesh::MeshFace& face)
{
    const CFloor* floor = room.m_GetFloor();
    const int index = floor ? context.plan.m_IndexOfFloor(floor) : -1;
    // The lowest floor has nothing under it; the null makes the caller leave "coversRooms" out.
    if (index < 1)
        return nullptr;
    const auto& below = context.plan.m_floors[static_cast<std::size_t>(index - 1)];
    nlohmann::json object = nlohmann::json::object();
    // Orientation-free: the overlap and the face are compared by size.
    const double area = std::abs(GetRealPolygonSignedArea(face.m_polygon));
    // Remains 0 when the floor below or its mesh is missing, and the whole face is then reported
    // as overhang.
    double total = 0.0;
    nlohmann::json roomsBelow = nlohmann::json::array();
    if (below && below->m_mesh && !face.m_polygon.empty()) {
        // Both polygons relative to a point of this face: Clipper's range is
        // a few kilometres, a plan's much wider.
        const CRealPoint origin = face.m_polygon.front();
        for (const auto& lower : below->m_mesh->m_faces) {
            if (!lower || lower->m_polygon.empty())
                continue;
            double overlap = 0.0;
            try {
                // Signed areas are added before the sign is dropped, because Clipper gives holes
                // the opposite orientation: a piece of 10000000 with a hole of -2000000 counts as
                // 8000000.
                double sum = 0.0;
                for (const auto& piece :
                     IntersectAndCleanRealPolygons(face.m_polygon, lower->m_polygon, origin, kCleanDistance))
                    sum += GetRealPolygonSignedArea(piece);
                overlap = std::abs(sum);
            } catch (const std::out_of_range&) {
                Tarvex::CoreLog("Client JSON: room " + FormatInt("%d", room.m_id)
                                + " lies too far from a room of the floor below to compare them");
                // The pair is treated as not overlapping: it adds nothing to the total, and the
                // other rooms below are still compared.
                continue;
            }
            // Rooms that merely touch, with an overlap of 0, would otherwise be listed as lying
            // below.
            if (!(overlap > 0.0))
                continue;
            total += overlap;
            // A face without a room still counts against the overhang.
            if (auto lowerRoom = lower->m_room.lock()) {
                nlohmann::json entry = nlohmann::json::object();
                entry["id"] = lowerRoom->m_id;
                entry["sqm"] = overlap / 1000000.0;
                roomsBelow.push_back(std::move(entry));
            }
        }
    }
    if (!roomsBelow.empty())
        object["roomsBelow"] = std::move(roomsBelow);
    // Gaps of up to one per cent count as fully covered, since outlines seldom match exactly. For
    // a face of 20000000, a total of 19900000 gives 0.0 and one of 15000000 gives 5.0.
    object["overhang_sqm"] = total < 0.99 * area ? (area - total) / 1000000.0 : 0.0;
    return object;
}

// ---- items and notes -------------------------------------------------------------

std::vector<ClientJsonNote> ReadClientJsonNotes(const CRoom& room)
{
    // Text and target are taken from the note's saved JSON, and each field is tested for presence
    // and type, so an odd value leaves that field at its default.
    std::vector<ClientJsonNote> notes;
    for (const auto& link : room.m_CollectItemsForExport().notes) {
        auto note = link.lock();
        if (!note)
            continue;
        ClientJsonNote fields;
        // Kept even when nothing else can be read, because FindNotesForItem uses it to tell that
        // an item is itself a note. The pointer does not own the note.
        fields.item = note.get();
        nlohmann::json saved;
        try {
            saved = note->m_WriteJson();
        } catch (const std::exception&) {
            // A note that cannot be written out stays in the list without text, so one failure
            // does not end the whole export.
            notes.push_back(fields);
            continue;
        }
        const auto object = saved.find("note");
        if (object != saved.end() && object->is_object()) {
            const auto text = object->find("text");
            if (text != object->end() && text->is_string())
                fields.text = text->get<std::string>();
            const auto target = object->find("targetItemId");
            if (target != object->end() && target->is_number_integer()) {
                const int64_t id = target->get<int64_t>();
                // The id is read as 64 bits and tested before narrowing; a larger number would
                // otherwise wrap and could match the wrong item.
                if (id >= INT32_MIN && id <= INT32_MAX)
                    fields.target = static_cast<int32_t>(id);
            }
        }
        notes.push_back(fields);
    }
    return notes;
}

// Returns pointers into the given list, which must not grow or move while they are in use.
std::vector<const ClientJsonNote*> FindNotesForItem(const std::vector<ClientJsonNote>& notes, const CRoomItem& item)
{
    std::vector<const ClientJsonNote*> found;
    // An item that is itself one of the notes gets none attached, even if another note targets its
    // id.
    for (const auto& note : notes)
        if (note.item == &item)
            return found;
    for (const auto& note : notes)
        if (note.target == item.m_id)
            found.push_back(&note);
    return found;
}

// Compares addresses rather than texts, so two notes with the same wording stay separate. The
// pointers must therefore come from this same list.
std::vector<std::string> CollectGeneralNotes(const std::vector<ClientJsonNote>& notes,
                                             const std::vector<const ClientJsonNote*>& used)
{
    std::vector<std::string> texts;
    for (const auto& note : notes)
        if (std::find(used.begin(), used.end(), &note) == used.end())
            texts.push_back(note.text);
    return texts;
}

std::string NormaliseItemTypeText(const std::string& marker)
{
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    std::size_t begin = 0;
    while (begin < marker.size() && blank(marker[begin]))
        ++begin;
    std::size_t end = marker.size();
    while (end > begin && blank(marker[end - 1]))
        --end;
    std::string text = marker.substr(begin, end - begin);
    // "*p" has to go before "*", or the letter p would be left behind. " *pBay Window-Seat* " is
    // trimmed, loses its marks, and becomes "Bay_Window-Seat", then "Bay_WindowSeat" and finally
    // "bay_windowseat".
    text = ReplaceEvery(text, "*p", "");
    text = ReplaceEvery(text, "*", "");
    text = ReplaceEvery(text, " ", "_");
    text = ReplaceEvery(text, "-", "");
    // Only ASCII capitals change, whatever the locale, so the bytes of UTF-8 letters pass through
    // untouched.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int32_t ClientJsonBasicType(const CRoomItem& item)
{
    switch (static_cast<ItemTypeCode>(item.m_GetItemTypeCode())) {
    case ItemTypeCode::Window:
        return 0;
    case ItemTypeCode::Radiator:
        return 2;
    case ItemTypeCode::Door:
        return 6;
    case ItemTypeCode::Note:
        return 44;
    // Each other item kind shares this one number; the "type" text of the row tells them apart.
    default:
        return 49;
    }
}

nlohmann::json BuildClientJsonItemsAndNotes(const ClientJsonContext& context, const CRoom& room,
                                            const Tarvex::EdgeHeatLossPieces& sections)
{
    const CFloor* floor = room.m_GetFloor();
    // Uses the floor's own mesh, not the heat-loss mesh behind the room's "epc" object, so
    // "wallIndex" counts the edges of this face.
    const std::shared_ptr<mesh::MeshFace> face =
        floor && floor->m_mesh ? floor->m_mesh->m_FindFaceForRoom(&room) : nullptr;
    if (!face)
        return nullptr;
    const auto edges = face->m_GetEdges();
    const std::vector<ClientJsonNote> notes = ReadClientJsonNotes(room);
    std::vector<const ClientJsonNote*> used;
    RoomDescriber* describer = context.plan.m_services.describer;
    FloorMeshService* meshes = context.plan.m_services.meshService;

    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : room.m_items) {
        if (!item)
            continue;
        nlohmann::json row = nlohmann::json::object();
        const std::vector<const ClientJsonNote*> attached = FindNotesForItem(notes, *item);
        // Remembers which notes found their item, so that CollectGeneralNotes can list the others.
        used.insert(used.end(), attached.begin(), attached.end());
        row["id"] = item->m_id;
        row["width"] = item->m_size;
        row["height"] = item->m_GetActualHeight();
        row["depth"] = item->m_depth;
        row["basicType"] = ClientJsonBasicType(*item);
        // An item without a live wall: wall id -1; a wall that is not an
        // outline wall of the room: index 0.
        int32_t wallId = -1;
        int wallIndex = 0;
        if (item->m_HasWall()) {
            if (const std::shared_ptr<CWall> wall = item->m_GetWall()) {
                wallId = wall->m_GetId();
                // Only a normal wall on the room's outline has an edge here; m_onSide picks the
                // edge on the item's side of the wall. For other walls the id is still written.
                if (wall->m_IsNormalWall() && room.m_FindWall(wall.get())) {
                    const int index = IndexOfSharedPtr(edges, wall->m_GetMeshEdgeAt(item->m_onSide));
                    wallIndex = index < 0 ? 0 : index;
                }
            }
        }
        row["wallId"] = wallId;
        row["wallIndex"] = wallIndex;
        auto [key, value] = item->m_GetEpcJson();
        // The item picks its own key name; an empty one means that it has nothing to add.
        if (!key.empty())
            row[key] = std::move(value);
        if (meshes)
            if (auto section = meshes->m_FindItemHeatLossPiece(sections, *item); section && section->heatLossId >= 0) {
                row["heatLossId"] = section->heatLossId;
                row["heatLossType"] =
                    DescriptionContext::m_HeatLossTypeName(context.description.strings, section->heatLossType);
            }
        std::optional<std::string> marker;
        if (describer)
            marker = describer->m_GetMarkerForSubType(item->m_GetItemType(), item->m_GetSubType());
        std::string type = marker ? NormaliseItemTypeText(*marker) : std::string();
        // The script name steps in when there is no describer, no marker, or a marker that is
        // empty after normalising, such as "*".
        row["type"] = type.empty() ? item->m_GetScriptName() : type;
        if (marker && !attached.empty()) {
            nlohmann::json texts = nlohmann::json::array();
            for (const ClientJsonNote* note : attached)
                texts.push_back(note->text);
            row["notes"] = std::move(texts);
        }
        items.push_back(std::move(row));
    }

    nlohmann::json object = nlohmann::json::object();
    if (!items.empty())
        object["items"] = std::move(items);
    // Notes that matched no item of this room end up here, whether they have no target or name an
    // item that is not in the list.
    if (!notes.empty() && used.size() != notes.size()) {
        const std::vector<std::string> general = CollectGeneralNotes(notes, used);
        if (!general.empty())
            object["generalNotes"] = general;
    }
    // An empty list marks a room that has a face but nothing in it, as opposed to the null for a
    // room without a face.
    if (object.empty())
        object["items"] = nlohmann::json::array();
    return object;
}

} // namespace Tarvex::partner
