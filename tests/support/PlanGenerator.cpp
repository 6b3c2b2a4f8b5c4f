#include "tests/support/PlanGenerator.h"

#include <array>
#include <map>
#include <random>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/Measures.h"
#include "model/items/CRoomItem.h"

using nlohmann::json;

namespace Tarvex::test_support {

namespace {

// The texts the plan's strings are drawn from.
const std::array<const char*, 12> kTexts = {
    "",
    "Kitchen",
    "Bedroom 2",
    "Say \"hello\"",
    "back\\slash",
    "Caf\xc3\xa9 \xc3\xa0 la m\xc3\xa8re",
    "\xe2\x82\xac 250,000",
    "\xf0\x9d\x84\x9e clef",
    "tab\tand\nnew line",
    "\x01\x1f control",
    "Wohnzimmer \xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f",
    "A very long description of a room that goes on for a while, with commas, full stops. And more.",
};

// mt19937 gives the same numbers everywhere; the distributions of the
// standard library do not, so the draws are made here.
class Draw {
public:
    explicit Draw(uint32_t seed) : m_random(seed) { }
    uint32_t below(uint32_t count) { return static_cast<uint32_t>(m_random() % count); }
    int32_t between(int32_t lowest, int32_t highest)
    {
        return lowest + static_cast<int32_t>(below(static_cast<uint32_t>(highest - lowest + 1)));
    }
    bool percent(uint32_t chance) { return below(100) < chance; }
    std::string text() { return kTexts[below(static_cast<uint32_t>(kTexts.size()))]; }
    // A double that the JSON text keeps exactly: a whole number of 1/1024.
    double fraction(int32_t lowest, int32_t highest) { return between(lowest * 1024, highest * 1024) / 1024.0; }

private:
    std::mt19937 m_random;
};

// Hands out ids: mostly the next one, sometimes none (the object is written
// without "id") and sometimes one already given.
class Ids {
public:
    Ids(Draw& draw, int32_t first) : m_draw(draw), m_next(first) { }
    void put(json& object, uint32_t missingChance, uint32_t repeatChance)
    {
        const uint32_t roll = m_draw.below(100);
        if (roll < missingChance)
            return;
        if (roll < missingChance + repeatChance && !m_given.empty()) {
            object["id"] = m_given[m_draw.below(static_cast<uint32_t>(m_given.size()))];
            return;
        }
        m_given.push_back(m_next);
        object["id"] = m_next++;
    }
    const std::vector<int32_t>& given() const { return m_given; }

private:
    Draw& m_draw;
    int32_t m_next;
    std::vector<int32_t> m_given;
};

struct Generator {
    Draw draw;
    Ids itemIds;
    Ids wallIds;
    Ids roomIds;

    explicit Generator(uint32_t seed)
        : draw(seed),
          itemIds(draw, draw.between(1, 40)),
          wallIds(draw, draw.between(1, 40)),
          roomIds(draw, draw.between(1, 10))
    {
    }

    json point(int32_t x, int32_t y) { return json{{"x", x}, {"y", y}}; }

    // The common keys of a room item; some are left out now and then, as a
    // writer of another version would.
    json commonItem(int32_t itemType, int32_t subType, const std::vector<int32_t>& wallIdsOfRoom, CMPoint at)
    {
        json item = json::object();
        itemIds.put(item, 8, 6);
        item["itemType"] = itemType;
        item["subType"] = subType;
        item["absAnchor"] = point(at.m_x, at.m_y);
        item["actualHeight"] = draw.between(0, 2400);
        item["caption"] = draw.text();
        item["contentsMarked"] = draw.text();
        item["depth"] = draw.between(0, 900);
        item["describeInArea"] = draw.between(0, 2);
        item["description"] = draw.text();
        item["draftProofing"] = draw.between(0, 1);
        item["fromWall"] = draw.between(0, 200);
        item["hasTypedDescription"] = draw.between(0, 1);
        item["isMirrorImage"] = draw.between(0, 1);
        item["isOuter"] = draw.between(0, 1);
        item["isPreRoom"] = draw.between(0, 1);
        item["measureDepth"] = draw.between(0, 1);
        item["measureLeft"] = draw.between(0, 1);
        item["measureSize"] = draw.between(0, 1);
        item["mixerType"] = draw.between(0, 3);
        item["onSide"] = draw.between(0, 3000);
        item["openingsForEPCActual"] = draw.between(0, 4);
        item["rotate"] = draw.fraction(-4, 4);
        item["scriptName"] = draw.text();
        item["size"] = draw.between(100, 2000);
        item["special"] = draw.between(0, 3);
        item["tags"] = draw.text();
        if (draw.percent(80))
            item["showOnPlanType"] = draw.between(0, 3);
        if (!wallIdsOfRoom.empty() && draw.percent(70))
            item["wallId"] = wallIdsOfRoom[draw.below(static_cast<uint32_t>(wallIdsOfRoom.size()))];
        return item;
    }

    json title(CMPoint at)
    {
        json item = json::object();
        itemIds.put(item, 10, 5);
        item["contentsMarked"] = draw.text();
        item["description"] = draw.text();
        item["movedByUser"] = draw.between(0, 1);
        item["typedDescription"] = draw.between(0, 1);
        item["caption"] = draw.text();
        item["describeInArea"] = draw.between(0, 1);
        item["absAnchor"] = point(at.m_x, at.m_y);
        item["tags"] = draw.text();
        item["customTitleSize"] = draw.between(0, 300);
        return item;
    }

    json hyper(int32_t kind, bool sizeLabel)
    {
        json item = json::object();
        itemIds.put(item, 10, 5);
        item["itemType"] = 21;
        item["subType"] = kind;
        item["caption"] = draw.text();
        item["contentsMarked"] = draw.text();
        item["description"] = draw.text();
        item["hasTypedDescription"] = draw.between(0, 1);
        item["tags"] = draw.text();
        if (sizeLabel)
            item["roomItemSize"] = json{{"autoMax", draw.percent(50)}};
        return item;
    }

    json measureLine(const std::vector<int32_t>& wallIdsOfRoom, CMPoint from, CMPoint to)
    {
        auto end = [&](CMPoint at) {
            json object = {{"isModified", draw.between(0, 1)},
                           {"type", draw.between(0, 2)},
                           {"measurePoint", point(at.m_x, at.m_y)}};
            if (!wallIdsOfRoom.empty() && draw.percent(60))
                object["wallId"] = wallIdsOfRoom[draw.below(static_cast<uint32_t>(wallIdsOfRoom.size()))];
            return object;
        };
        return json{{"size", draw.between(0, 9000)}, {"from", end(from)}, {"to", end(to)}};
    }

    json namedArea(const std::vector<int32_t>& wallIdsOfRoom, CMPoint centre, CMPoint corner)
    {
        json area = json::object();
        area["areaType"] = std::array<int32_t, 5>{0, 1, 6, 8, 14}[draw.below(5)];
        area["roomType"] = draw.between(0, 93);
        area["showTitleOnFloorPlan"] = draw.between(0, 1);
        area["showSizeOnFloorPlan"] = draw.between(0, 1);
        area["showSizeInParticulars"] = draw.between(0, 1);
        area["titleItem"] = title(centre);
        area["widthItem"] = hyper(18, true);
        area["lengthItem"] = hyper(18, true);
        area["plusWidthItem"] = hyper(18, true);
        area["plusLengthItem"] = hyper(18, true);
        if (draw.percent(70))
            area["mainMeasures"] = json{{"mlWidth", measureLine(wallIdsOfRoom, corner, centre)},
                                        {"mlLength", measureLine(wallIdsOfRoom, centre, corner)}};
        json hypers = json::array();
        // Description items of every kind turn up across the seeds.
        for (uint32_t n = draw.below(2); n > 0; --n)
            hypers.push_back(hyper(draw.between(0, 40), false));
        area["hypers"] = std::move(hypers);
        return area;
    }

    json room(int32_t originX, int32_t originY)
    {
        json room = json::object();
        roomIds.put(room, 8, 5);
        for (const char* key : {"priority", "extension", "outside", "isExternal", "squareAreaGroup", "isCupboard",
                                "isRoomInRoof", "habitable", "hideWallSizes", "sizesInvalidated", "describeWithSide",
                                "lightsStandard", "lightsLowEnergy", "lightsCFL"})
            room[key] = draw.between(0, 3);
        room["heated"] = draw.between(-1, 1);
        room["ceilingHeight"] = draw.between(2000, 3500);
        room["colorRoomFill"] = draw.between(0, 20);
        room["flooringTypeFor3d"] = draw.between(-1, 6);
        room["userContents"] = draw.text();
        room["userPreRoom"] = draw.text();
        room["userSizeAndShape"] = draw.text();

        // A rectangle, or a polygon of five or six corners around a centre.
        std::vector<CMPoint> corners;
        const int32_t width = draw.between(1000, 9000);
        const int32_t height = draw.between(1000, 9000);
        if (draw.percent(60)) {
            corners = {{originX, originY},
                       {originX + width, originY},
                       {originX + width, originY + height},
                       {originX, originY + height}};
        } else {
            const int32_t count = draw.between(5, 6);
            const std::array<std::array<int32_t, 2>, 6> unit
                = {{{0, 0}, {1000, 0}, {1500, 700}, {1000, 1400}, {0, 1400}, {-500, 700}}};
            for (int32_t i = 0; i < count; ++i)
                corners.push_back({originX + unit[i][0] * width / 1000, originY + unit[i][1] * height / 1000});
        }
        json walls = json::array();
        std::vector<int32_t> wallIdsOfRoom;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const CMPoint start = corners[i];
            const CMPoint end = corners[(i + 1) % corners.size()];
            json wall = json::object();
            wallIds.put(wall, 10, 6);
            if (wall.contains("id"))
                wallIdsOfRoom.push_back(wall["id"].get<int32_t>());
            wall["corner"] = point(start.m_x, start.m_y);
            wall["vector"] = point(end.m_x - start.m_x, end.m_y - start.m_y);
            wall["userSize"] = draw.between(0, 9000);
            wall["wallSizeType"] = draw.between(0, 2);
            wall["deducedSize"] = draw.between(0, 1);
            wall["movedTooFar"] = draw.between(0, 1);
            if (draw.percent(15))
                wall["curvedLine"] = json{
                    {"controlLinkedCurve", draw.percent(50)},
                    {"curveControl1", {{"nSize", draw.fraction(0, 2000)}, {"radDirection", draw.fraction(-3, 3)}}},
                    {"curveControl2", {{"nSize", draw.fraction(0, 2000)}, {"radDirection", draw.fraction(-3, 3)}}}};
            if (draw.percent(30))
                wall["sections"] = json::array({json{{"start", 0},
                                                     {"end", draw.between(100, 5000)},
                                                     {"customThickness", draw.between(0, 1) * 150},
                                                     {"wallType", draw.between(0, 3)}}});
            walls.push_back(std::move(wall));
        }
        room["walls"] = std::move(walls);
        room["mainWallIndex"] = draw.between(-1, static_cast<int32_t>(corners.size()) - 1);
        json created = json::array();
        for (const CMPoint& corner : corners)
            if (draw.percent(50))
                created.push_back(json{{"x", corner.m_x + draw.fraction(-1, 1)}, {"y", corner.m_y + 0.5}});
        room["createdFromPoints"] = std::move(created);
        room["createdFromUserSizes"] = json::array({draw.between(0, 9000), draw.between(0, 9000)});
        if (draw.percent(10))
            room["lidarCaptureData"] = json{{"scan", json::array({1, 2.5, "three", nullptr, json{{"deep", {true}}}})}};

        const CMPoint centre(originX + width / 2, originY + height / 2);
        json areas = json::array();
        for (uint32_t n = draw.below(3); n > 0; --n)
            areas.push_back(namedArea(wallIdsOfRoom, centre, corners.front()));
        room["namedAreas"] = std::move(areas);
        room["currentNamedArea"] = draw.between(0, 2);

        // Room items of every saved type code (0 to 48) across the seeds.
        json items = json::array();
        std::vector<int32_t> itemIdsOfRoom;
        for (uint32_t n = draw.below(5); n > 0; --n) {
            json item = commonItem(draw.between(0, 48), draw.between(0, 3), wallIdsOfRoom,
                                   CMPoint(centre.m_x + draw.between(-500, 500), centre.m_y));
            if (item.contains("id"))
                itemIdsOfRoom.push_back(item["id"].get<int32_t>());
            items.push_back(std::move(item));
        }
        room["items"] = std::move(items);

        json extraWalls = json::array();
        for (uint32_t n = draw.below(3); n > 0; --n) {
            json wall = json::object();
            wallIds.put(wall, 10, 6);
            wall["corner"] = point(centre.m_x, centre.m_y);
            wall["farCorner"] = point(centre.m_x + draw.between(-900, 900), centre.m_y + draw.between(-900, 900));
            wall["hidden"] = draw.between(0, 1);
            const bool attached = !itemIdsOfRoom.empty() && draw.percent(60);
            wall["attachedToItemId"]
                = attached ? itemIdsOfRoom[draw.below(static_cast<uint32_t>(itemIdsOfRoom.size()))] : -1;
            wall["madeByItem"] = attached;
            extraWalls.push_back(std::move(wall));
        }
        room["extraWalls"] = std::move(extraWalls);
        if (draw.percent(75)) {
            json shape = hyper(18, false);
            room["shapeItem"] = std::move(shape);
        }
        return room;
    }

    json floor(int32_t index)
    {
        json floor = json::object();
        json rooms = json::array();
        const int32_t baseY = index * 20000;
        for (uint32_t n = draw.below(3); n > 0; --n)
            rooms.push_back(room(static_cast<int32_t>(rooms.size()) * 10000 - 20000, baseY));
        floor["rooms"] = std::move(rooms);
        json sides = json::array();
        if (draw.percent(20))
            sides.push_back(room(-60000, baseY));
        floor["sides"] = std::move(sides);
        if (draw.percent(80))
            floor["titleItem"] = title(CMPoint(0, baseY - 1000));
        floor["isMainFloor"] = draw.percent(40);
        floor["defaultFlooringTypeFor3d"] = draw.between(-1, 6);
        floor["floorIDForXML"] = draw.between(0, 5);
        return floor;
    }

    json plan()
    {
        json plan = json::object();
        plan["fileVersion"] = CQVRData::s_fileVersion;
        plan["planGUID"] = draw.percent(80) ? "0f8fad5b-d9cb-469f-a165-70867728950e" : "";
        plan["coreSignature"] = draw.text();
        plan["savedUsingSerial"] = draw.text();
        plan["address"] = draw.text();
        plan["town"] = draw.text();
        plan["postCode"] = draw.text();
        plan["price"] = draw.text();
        plan["propertyType"] = draw.text();
        plan["theirReference"] = draw.text();
        plan["extappTheirId"] = draw.text();
        plan["callingApp"] = draw.between(0, 3);
        plan["fennlockOriginalID"] = draw.between(0, 99999);
        plan["floorPlanShowsFeet"] = draw.percent(50);
        plan["floorPlanShowsMetres"] = draw.percent(50);
        plan["largestSizeFirst"] = draw.percent(50);
        plan["fontSize"] = draw.between(0, 4);
        plan["baseTextHeight"] = draw.percent(70) ? 0 : draw.between(50, 400);
        plan["editInMetresOrFeet"] = draw.between(0, 1);
        plan["zoomLevel"] = draw.fraction(0, 8);
        plan["radNorth"] = draw.fraction(-3, 3);
        plan["showRadsOnMarketingPlan"] = draw.percent(50);
        plan["showHeatPumpsOnMarketingPlan"] = draw.percent(50);
        plan["standardThickness_internal"] = draw.between(50, 150);
        plan["standardThickness_external"] = draw.between(150, 400);
        json groups = json::array();
        for (uint32_t n = draw.below(3); n > 0; --n)
            groups.push_back(draw.text());
        plan["customSquareAreaGroups"] = std::move(groups);
        plan["apply3dFlooringToAllFloors"] = draw.percent(50);
        plan["defaultFlooringTypeFor3d"] = draw.between(-1, 6);
        plan["ukNation"] = draw.between(0, 4);
        json extensions = json::array();
        for (uint32_t n = draw.below(3); n > 0; --n)
            extensions.push_back(json{{"number", draw.between(0, 9)},
                                      {"construction", draw.between(0, 5)},
                                      {"insulation", draw.between(0, 5)},
                                      {"roomCount", draw.between(0, 5)},
                                      {"otherCount", draw.between(0, 5)}});
        plan["extensions"] = std::move(extensions);
        json floors = json::array();
        for (int32_t n = draw.percent(30) ? 2 : 1, i = 0; i < n; ++i)
            floors.push_back(floor(i));
        plan["floors"] = std::move(floors);
        plan["currentFloorIndex"] = draw.between(-1, 2);
        // A link by id to an item of the plan.
        const auto& given = itemIds.given();
        plan["previousWindowIdForEpcData"]
            = given.empty() || draw.percent(30) ? -1 : given[draw.below(static_cast<uint32_t>(given.size()))];
        return plan;
    }
};

template <typename Visit> void ForEachRoomOf(const CQVRData& plan, const Visit& visit)
{
    for (const auto& floor : plan.m_floors)
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list)
                visit(*room);
}

} // namespace

json GeneratePlanJson(uint32_t seed) { return Generator(seed).plan(); }

std::string FindRepeatedIds(const CQVRData& plan)
{
    std::map<int32_t, int> items;
    std::map<int32_t, int> walls;
    std::map<int32_t, int> rooms;
    auto item = [&items](const std::shared_ptr<CRoomItem>& held) {
        if (held)
            ++items[held->m_id];
    };
    item(plan.m_compass);
    for (const auto& floor : plan.m_floors)
        item(floor->m_titleItem);
    ForEachRoomOf(plan, [&](const CRoom& room) {
        ++rooms[room.m_id];
        item(room.m_shapeItem);
        for (const auto& held : room.m_items)
            item(held);
        for (const auto& area : room.m_namedAreas) {
            item(area->m_titleItem);
            for (const auto* measures : {area->m_mainMeasures.get(), area->m_plusMeasures.get()})
                if (measures) {
                    item(measures->m_widthItem);
                    item(measures->m_lengthItem);
                }
            for (const auto& hyper : area->m_hypers)
                item(hyper);
        }
        for (const auto& wall : room.m_walls)
            ++walls[wall->m_id];
        for (const auto& wall : room.m_extraWalls)
            ++walls[wall->m_id];
    });
    std::string found;
    for (const auto& [what, counts] : {std::pair{"item", &items}, std::pair{"wall", &walls}, std::pair{"room", &rooms}})
        for (const auto& [id, count] : *counts)
            if (count > 1)
                found += std::string(what) + " id " + std::to_string(id) + " is held " + std::to_string(count)
                    + " times\n";
    return found;
}

} // namespace Tarvex::test_support
