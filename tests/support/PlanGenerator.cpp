/*
 * Builds made-up plan files as JSON from a seed, adds extra data to such plans, and reports ids
 * that a loaded plan holds more than once. One generator works from the plan down through floors
 * and rooms to walls, areas and items, with the random streams, the id counters and the right edge
 * of the last room shared between the levels. Links by id are made after the objects they can
 * point at. The mesh and wall records are separate later passes over the JSON, each with a random
 * stream of its own derived from the seed, so they leave the plan's own draws alone.
 */
#include "tests/support/PlanGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Angles.h"
#include "core/CRealPoint.h"
#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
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
    // Takes one number from the stream and keeps its remainder, so the result runs from 0 to count
    // - 1. The count must not be 0, as the remainder would then be undefined.
    uint32_t below(uint32_t count) { return static_cast<uint32_t>(m_random() % count); }
    // Both ends are included: between(-1, 1) asks for below(3), which gives 0 to 2, and returns
    // -1, 0 or 1. The highest value must not be less than the lowest, and the span plus one has to
    // fit in 32 bits.
    int32_t between(int32_t lowest, int32_t highest)
    {
        return lowest + static_cast<int32_t>(below(static_cast<uint32_t>(highest - lowest + 1)));
    }
    // below(100) gives 0 to 99, so a chance of 0 is never met and one of 100 always is. A number
    // is taken from the stream in either case, which keeps later draws in place when a chance is
    // changed.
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
    // Keeps a reference to the draw, which therefore has to outlive this object; the rolls for ids
    // come out of the same stream as the values around them.
    Ids(Draw& draw, int32_t first) : m_draw(draw), m_next(first) { }
    void put(json& object, uint32_t missingChance, uint32_t repeatChance)
    {
        // One roll decides between the three outcomes. With chances of 8 and 6, rolls 0 to 7 leave
        // the id out, 8 to 13 repeat an earlier one, and 14 to 99 give the next new one.
        const uint32_t roll = m_draw.below(100);
        if (roll < missingChance)
            return;
        // While nothing has been given yet there is no id to repeat, so such a roll falls through
        // and hands out the first one.
        if (roll < missingChance + repeatChance && !m_given.empty()) {
            // The repeated number is not added to the list again, so the list holds each id once,
            // however many objects carry it.
            object["id"] = m_given[m_draw.below(static_cast<uint32_t>(m_given.size()))];
            return;
        }
        // New ids are consecutive, so the list runs without gaps from the first number upwards.
        // linkItems relies on finding free numbers below and above that run.
        m_given.push_back(m_next);
        object["id"] = m_next++;
    }
    const std::vector<int32_t>& given() const { return m_given; }

private:
    Draw& m_draw;
    int32_t m_next;
    std::vector<int32_t> m_given;
};

// The order of the draws is part of the result. Adding, removing or moving one call on a stream
// changes what follows it in that stream, and so the plan that a seed stands for. Values for an
// optional shape belong in the second stream for that reason.
struct Generator {
    Draw draw;
    // The draws of the optional shapes come from a stream of their own, so
    // that a seed gives the same plan as before when they are all off.
    Draw more;
    // Chosen once at the start; the methods read it to decide whether to draw from the second
    // stream.
    PlanShapes shapes;
    // The plan's standard internal thickness, and the right-most corner of
    // the room made last.
    int32_t internalThickness = 100;
    // Written by room() and read by floor() straight after, to place the next room of an adjoining
    // row.
    int32_t lastRight = 0;
    // The three id counters must stay declared after the draw. Members are initialised in the
    // order of their declaration, and each counter takes its first number from that stream and
    // keeps a reference to it. The same reference is why a Generator should not be copied: the
    // copy's counters would go on drawing from the original.
    Ids itemIds;
    Ids wallIds;
    Ids roomIds;

    // Both streams start from the one seed, with some bits of the second flipped so that the two
    // do not run alike. The first ids are drawn here, before any value of the plan, so plans do
    // not all count from 1.
    Generator(uint32_t seed, const PlanShapes& chosen)
        : draw(seed),
          more(seed ^ 0x5bd1e995u),
          shapes(chosen),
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
        // The keys up to the wall id come from the first stream whatever the item type, so values
        // here need not suit the kind of item. Roughly one item in twelve has no id.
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
        // The wall is picked from the ids written for this room's walls. In a room where no wall
        // got an id the roll is skipped as well, since the empty test comes first.
        if (!wallIdsOfRoom.empty() && draw.percent(70))
            item["wallId"] = wallIdsOfRoom[draw.below(static_cast<uint32_t>(wallIdsOfRoom.size()))];
        // The subtype passed in was drawn for any kind and is replaced here by one within the
        // range of this kind. It is still drawn beforehand, so the first stream runs the same with
        // this shape on or off.
        if (shapes.itemObjects) {
            item["subType"] = subTypeOf(itemType);
            // Now and then the kind's own object is missing, as a writer of
            // another version leaves it out.
            if (!shapes.missingOwnObjects || more.percent(90))
                addOwnObject(item, itemType, item["subType"].get<int32_t>());
        }
        return item;
    }

    json cxcy(int32_t x, int32_t y) { return json{{"cx", x}, {"cy", y}}; }

    // Draws from the second stream, as it is called for the optional item objects alone. The
    // result decides in addOwnObject whether a window gets corners and whether a door gets its
    // bifold object.
    int32_t subTypeOf(int32_t itemType)
    {
        switch (itemType) {
        case 0: // windows: normal, square bay, angled bay, bow, skylight
            return more.between(0, 4);
        case 6: // doors: single, double, patio, opening, sliding, folding, bifold
            return more.between(0, 6);
        case 2:
            return more.between(0, 12);
        case 9: // a bath of subType -1 stands free
        case 25:
        case 31:
        case 48:
            return more.between(-1, 1);
        default:
            return more.between(0, 3);
        }
    }

    json stairwell() { return json{{"back", more.between(0, 300)}, {"left", more.between(0, 300)}, {"right", more.between(0, 300)}}; }

    // The control sizes lie between 0 and 2 here, while the curved walls made in room() use sizes
    // up to 2000. The two are written with the same keys but are not interchangeable.
    json curve()
    {
        return json{{"controlLinkedCurve", more.percent(50)},
                    {"curveControl1", {{"nSize", more.fraction(0, 2)}, {"radDirection", more.fraction(-3, 3)}}},
                    {"curveControl2", {{"nSize", more.fraction(0, 2)}, {"radDirection", more.fraction(-3, 3)}}}};
    }

    // The object of the item's own class, with each value in the range the
    // kind uses. Links of doors and notes are added once the whole plan is
    // made (linkItems).
    void addOwnObject(json& item, int32_t itemType, int32_t subType)
    {
        switch (itemType) {
        case 0: {
            // Subtypes 1 to 3, the two bays and the bow, get up to four corners. For the others
            // the array is still written, but empty, and no number is drawn for it.
            json corners = json::array();
            if (subType >= 1 && subType <= 3)
                for (int32_t i = more.between(0, 4); i > 0; --i)
                    corners.push_back(cxcy(more.between(-1500, 1500), more.between(0, 900)));
            item["roomItemWindow"] = {{"glazed", more.between(0, 9)},     {"glazingDepth", more.between(0, 3)},
                                      {"glazing", more.between(0, 4)},    {"corners", std::move(corners)},
                                      {"shutterType", more.between(0, 3)}, {"frameType", more.between(0, 4)},
                                      {"age", more.between(0, 5)}};
            break;
        }
        case 1:
            // About a third of the fireplaces get a chimney of exactly 0, a value that the range
            // from 100 would not reach.
            item["roomItemFireplace"] = {{"chimney", more.percent(30) ? 0 : more.between(100, 1500)},
                                         {"fireplaceType", more.between(0, 5)},
                                         {"hasHearth", more.between(0, 1)},
                                         {"hasOpenFireplace", more.between(0, 1)}};
            break;
        case 2:
            item["roomItemRadiator"] = {{"hasTRV", more.percent(50)},
                                        {"convectorCount", more.between(0, 3)},
                                        {"columnCount", more.between(0, 4)},
                                        {"finishType", more.between(0, 3)}};
            break;
        case 3: {
            // Up to three control points, which may lie on either side of the item's origin; an
            // empty list is one of the four outcomes.
            json controls = json::array();
            for (int32_t i = more.between(0, 3); i > 0; --i)
                controls.push_back(cxcy(more.between(-3000, 3000), more.between(-3000, 3000)));
            item["roomItemStairsNormal"] = {{"foldback", more.between(0, 1)},
                                            {"width", more.between(600, 1200)},
                                            {"breakAt", more.between(-1, 12)},
                                            {"breakOtherAt", more.between(-1, 12)},
                                            {"angledTurn", more.between(0, 1)},
                                            {"innerRail", more.between(0, 1)},
                                            {"firstStep", more.between(0, 400)},
                                            {"isTShaped", more.between(0, 1)},
                                            {"controls", std::move(controls)},
                                            {"stairwell", stairwell()}};
            break;
        }
        case 4:
        case 28: {
            // Width and depth are drawn first because each is used in two corners. A width of 1200
            // and a depth of 600 give (0, 0), (1200, 0), (1200, 600) and (0, 600), a closed
            // rectangle that starts at the item's own origin.
            const int32_t width = more.between(300, 2500);
            const int32_t depth = more.between(300, 900);
            item["roomItemCupboard"] = {{"doorSubType", more.between(0, 5)},
                                        {"corners", json::array({cxcy(0, 0), cxcy(width, 0), cxcy(width, depth),
                                                                 cxcy(0, depth)})}};
            break;
        }
        case 6:
            item["roomItemDoor"] = {{"glazed", more.between(0, 9)},       {"glazingDepth", more.between(0, 3)},
                                    {"glazing", more.between(0, 4)},      {"hasDoorFrame", more.percent(50)},
                                    {"hasDoorStep", more.percent(50)},    {"isInsulated", more.percent(50)}};
            // A bifold door carries two objects, the common door object and this one for its
            // panels. Either side may have 0 panels, and both may at once.
            if (subType == 6)
                item["roomItemDoorBifold"] = {{"leftPanels", more.between(0, 4)}, {"rightPanels", more.between(0, 4)}};
            break;
        case 9:
            item["roomItemBath"] = {{"vSize", cxcy(more.between(1200, 1900), more.between(600, 900))}};
            break;
        case 15:
            item["roomItemWorktop"] = {{"size2", more.between(300, 900)}};
            break;
        case 31:
            item["roomItemCustom"] = {{"showOnWhat", more.between(0, 3)}};
            break;
        case 48:
            // The same object as for type 31, but the two further values go on the item itself and
            // not inside the object.
            item["roomItemCustom"] = {{"showOnWhat", more.between(0, 3)}};
            item["capacity"] = more.between(0, 300000);
            item["specificHeatLoss"] = more.between(0, 5000);
            break;
        case 37:
            item["roomItemStairsSpiral"] = {{"spiralBottom", more.fraction(-4, 4)},
                                            {"spiralTop", more.fraction(-4, 4)},
                                            {"stairwell", stairwell()}};
            break;
        case 38:
            item["roomItemStairsCurved"] = {{"breakAtStep", more.between(-1, 14)},
                                            {"breakOtherAtStep", more.between(-1, 14)},
                                            {"curvedline", curve()}};
            break;
        case 43:
            item["roomItemSvg"]
                = {{"svgName", std::array<const char*, 3>{"fire-door", "no-such-symbol", ""}[more.below(3)]}};
            break;
        case 44:
            // The target starts as -1 and is replaced by linkItems for some of the notes, once the
            // ids of the whole plan are known. The text size is a whole number of quarters from 10
            // to 100, which a double holds exactly.
            item["note"] = {{"arrowheadZ", more.between(0, 1)},
                            {"backgroundAlpha", more.between(0, 255)},
                            {"boxCenterFromAnchor", cxcy(more.between(-2000, 2000), more.between(-2000, 2000))},
                            {"style",
                             {{"arrowColour", more.between(0, 0xffffff)},
                              {"borderColour", more.between(0, 0xffffff)},
                              {"boxColour", more.between(0, 0xffffff)},
                              {"boxStyle", more.between(0, 2)},
                              {"noteType", more.between(0, 2)},
                              {"showOnEPCPlan", more.percent(50)},
                              {"showOnMarketingPlan", more.percent(50)},
                              {"textColour", more.between(0, 0xffffff)},
                              {"textSize", more.between(40, 400) / 4.0}}},
                            {"targetItemId", -1},
                            {"text", more.text()},
                            {"version", 2021051200}};
            break;
        case 45:
            item["roomItemASHP"] = {{"showOnWhat", 2}};
            break;
        case 47:
            item["roomItemGSHP"] = {{"showOnWhat", 2}};
            break;
        case 46:
            item["line"] = {{"arrows", more.between(0, 3)},
                            {"colour", more.between(0, 0xffffff)},
                            {"endFromAnchor", cxcy(more.between(-3000, 3000), more.between(-3000, 3000))},
                            {"fromZ", more.between(0, 3000)},
                            {"hopOverOtherLines", more.percent(50)},
                            {"showOnEPCPlan", more.percent(50)},
                            {"showOnMarketingPlan", more.percent(50)},
                            {"showSize", more.percent(50)},
                            {"thickness", more.between(5, 60)},
                            {"toZ", more.between(0, 3000)},
                            {"type", more.between(0, 3)},
                            {"underWalls", more.percent(50)},
                            {"version", 2021051200}};
            break;
        // Types without a case keep just the common keys, with the subtype drawn for them. An item
        // type that gains an object of its own needs a case here and, if its subtypes are limited,
        // one in subTypeOf.
        default:
            break;
        }
    }

    json title(CMPoint at)
    {
        // Titles share the item counter with room items and labels, so a repeated id may link
        // objects of quite different kinds. The position is the caller's; the other values are
        // drawn without regard to each other.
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

    // Labels are all written with item type 21, and the kind goes into the subtype. The size
    // object is added for the width and length labels of an area; the room's shape item and the
    // free labels go without it.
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
        // Makes one end of the line. The wall it names is drawn from the room's walls without
        // looking at where the point lies, so the two need not agree.
        auto end = [&](CMPoint at) {
            json object = {{"isModified", draw.between(0, 1)},
                           {"type", draw.between(0, 2)},
                           {"measurePoint", point(at.m_x, at.m_y)}};
            if (!wallIdsOfRoom.empty() && draw.percent(60))
                object["wallId"] = wallIdsOfRoom[draw.below(static_cast<uint32_t>(wallIdsOfRoom.size()))];
            return object;
        };
        // The elements of a braced list are evaluated from left to right, so the size is drawn
        // first, then the start, then the end. The size is not worked out from the two points.
        return json{{"size", draw.between(0, 9000)}, {"from", end(from)}, {"to", end(to)}};
    }

    json namedArea(const std::vector<int32_t>& wallIdsOfRoom, CMPoint centre, CMPoint corner)
    {
        // The title sits at the centre, and the two measure lines run between that centre and the
        // room's first corner, in opposite directions.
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
        // About three areas in ten have no measure lines at all, so a reader also meets areas
        // where the key is missing.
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

    // A room of six corners whose first side turns twice by a few degrees
    // (2 to 6, either way) before it meets the far side.
    std::vector<CMPoint> smallTurnCorners(int32_t originX, int32_t originY, int32_t height)
    {
        // The turns are drawn in degrees and used in radians. The second direction is counted from
        // the first, so turns of 4 and 3 degrees the same way end at 7, and turns of 4 and -4 end
        // parallel to the first side again.
        const double degree = kPi / 180.0;
        const double first = (more.percent(50) ? 1 : -1) * more.between(2, 6) * degree;
        const double second = first + (more.percent(50) ? 1 : -1) * more.between(2, 6) * degree;
        const int32_t straight = more.between(600, 3000);
        const double along = more.between(500, 2500);
        const double further = more.between(500, 2500);
        const CMPoint turn1(originX + straight, originY);
        // Rounded to whole units, so the angle between two sides can differ slightly from the one
        // drawn. The angles stay within 12 degrees of the x axis, so x grows at each step and the
        // last of these points is the right-most one.
        const CMPoint turn2(turn1.m_x + static_cast<int32_t>(std::lround(along * std::cos(first))),
                            turn1.m_y + static_cast<int32_t>(std::lround(along * std::sin(first))));
        const CMPoint end(turn2.m_x + static_cast<int32_t>(std::lround(further * std::cos(second))),
                          turn2.m_y + static_cast<int32_t>(std::lround(further * std::sin(second))));
        // Keeps the far side clear of the turned one. With both stretches at 2500 and turns of 6
        // degrees each, the end lies at most about 261 + 520 = 781 from originY, while the far
        // side is at least 1600 away.
        const int32_t bottom = originY + std::max(height, 1000) + 600;
        return {{originX, originY}, turn1, turn2, end, {end.m_x, bottom}, {originX, bottom}};
    }

    json room(int32_t originX, int32_t originY)
    {
        // Walls are made before areas and items, and items before free walls, because each later
        // group picks its links from the ids that the earlier one has written.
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
            // The table is in thousandths of the width and height. A width of 2000 puts the third
            // corner at originX + 3000, and the sixth, where there is one, at originX - 1000, so
            // these rooms reach beyond the width drawn. With five corners the last side runs
            // straight from the fifth back to the first.
            const int32_t count = draw.between(5, 6);
            const std::array<std::array<int32_t, 2>, 6> unit
                = {{{0, 0}, {1000, 0}, {1500, 700}, {1000, 1400}, {0, 1400}, {-500, 700}}};
            for (int32_t i = 0; i < count; ++i)
                corners.push_back({originX + unit[i][0] * width / 1000, originY + unit[i][1] * height / 1000});
        }
        // The outline above is drawn first even when it is then replaced, so the first stream has
        // moved on by the same amount at this point. The height drawn is used again for the new
        // outline.
        if (shapes.smallTurns && more.percent(35))
            corners = smallTurnCorners(originX, originY, height);
        json walls = json::array();
        std::vector<int32_t> wallIdsOfRoom;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const CMPoint start = corners[i];
            // The last wall ends at the first corner, so the wall vectors add up to zero. For a
            // rectangle of 4000 by 3000 they are (4000, 0), (0, 3000), (-4000, 0) and (0, -3000).
            const CMPoint end = corners[(i + 1) % corners.size()];
            json wall = json::object();
            wallIds.put(wall, 10, 6);
            // Walls written without an id cannot be linked to and stay off the list. A repeated id
            // is listed again, and may belong to a wall of an earlier room as well.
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
            // One section from the start of the wall, whose end is drawn without regard to the
            // wall's length and may lie past it. The custom thickness is either 0 or 150.
            if (draw.percent(30))
                wall["sections"] = json::array({json{{"start", 0},
                                                     {"end", draw.between(100, 5000)},
                                                     {"customThickness", draw.between(0, 1) * 150},
                                                     {"wallType", draw.between(0, 3)}}});
            walls.push_back(std::move(wall));
        }
        room["walls"] = std::move(walls);
        // Runs from -1 to the index of the last wall, so it must follow the final choice of
        // outline.
        room["mainWallIndex"] = draw.between(-1, static_cast<int32_t>(corners.size()) - 1);
        json created = json::array();
        // Holds about half of the corners, moved by up to 1 in x and by exactly 0.5 in y, so the
        // list is often shorter than that of the walls and its values are not whole numbers.
        for (const CMPoint& corner : corners)
            if (draw.percent(50))
                created.push_back(json{{"x", corner.m_x + draw.fraction(-1, 1)}, {"y", corner.m_y + 0.5}});
        room["createdFromPoints"] = std::move(created);
        room["createdFromUserSizes"] = json::array({draw.between(0, 9000), draw.between(0, 9000)});
        if (draw.percent(10))
            room["lidarCaptureData"] = json{{"scan", json::array({1, 2.5, "three", nullptr, json{{"deep", {true}}}})}};

        lastRight = std::max_element(corners.begin(), corners.end(), [](const CMPoint& a, const CMPoint& b) {
                        return a.m_x < b.m_x;
                    })->m_x;
        // Taken from the width and height drawn, whichever outline is in use. Titles, items and
        // free walls are all placed from this point.
        const CMPoint centre(originX + width / 2, originY + height / 2);
        json areas = json::array();
        for (uint32_t n = draw.below(3); n > 0; --n)
            areas.push_back(namedArea(wallIdsOfRoom, centre, corners.front()));
        room["namedAreas"] = std::move(areas);
        // Drawn apart from the number of areas, of which there are at most two, so it can also be
        // an index past the last area.
        room["currentNamedArea"] = draw.between(0, 2);

        // Room items of every saved type code (0 to 48) across the seeds.
        json items = json::array();
        // Collects the ids that this room's items were written with, for the free walls below to
        // attach to. It stays empty when no item got one.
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
            // Free walls take their ids from the same counter as the room's walls, but are not
            // added to the room's list, so items and measure lines are not given links to them on
            // purpose.
            wallIds.put(wall, 10, 6);
            wall["corner"] = point(centre.m_x, centre.m_y);
            wall["farCorner"] = point(centre.m_x + draw.between(-900, 900), centre.m_y + draw.between(-900, 900));
            wall["hidden"] = draw.between(0, 1);
            // The flag and the item id go together: an attached wall names an item of this room
            // and is marked as made by it, any other has -1 and no mark. Without items to attach
            // to, no roll is made.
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
        // Puts the floors 20000 apart in y. Even the tallest outline, 1.4 times a height of 9000,
        // is 12600 and does not reach the next floor.
        const int32_t baseY = index * 20000;
        if (shapes.adjoiningRooms) {
            // A row of rooms, each one wall's thickness to the right of the
            // one before, so that they share walls.
            int32_t left = -20000;
            // The second stream may add up to two rooms to the two at most of the first, so a row
            // has zero to four.
            for (uint32_t n = draw.below(3) + more.below(3); n > 0; --n) {
                // The shift of -500, 0 or 500 in y lets neighbours share part of a wall and not
                // just its whole length.
                rooms.push_back(room(left, baseY + more.between(-1, 1) * 500));
                // room() has just set the right edge. If it is -15000 and the internal thickness
                // is 100, the next room starts at -14900.
                left = lastRight + internalThickness;
            }
        } else {
            // The rooms already in the list give the position, so they start at -20000 and then
            // -10000.
            for (uint32_t n = draw.below(3); n > 0; --n)
                rooms.push_back(room(static_cast<int32_t>(rooms.size()) * 10000 - 20000, baseY));
        }
        floor["rooms"] = std::move(rooms);
        json sides = json::array();
        // Built like any other room but placed far to the left of the row. It also overwrites the
        // stored right edge, so it has to come after the row is finished.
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
        // The keys are filled in an order that matters: the thickness must be known before floors
        // are built, and the floors must exist before anything links to their items.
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
        // The even or odd values drawn above are replaced by odd ones: 2 * 25 + 1 = 51 up to 151
        // inside, and 151 up to 401 outside. Half of an odd thickness is not a whole number, so
        // rounding comes into play.
        if (shapes.oddThicknesses) {
            plan["standardThickness_internal"] = 2 * more.between(25, 75) + 1;
            plan["standardThickness_external"] = 2 * more.between(75, 200) + 1;
        }
        // Read back from the plan so that it holds whichever of the two values was kept; floor()
        // uses it as the gap between adjoining rooms.
        internalThickness = plan["standardThickness_internal"].get<int32_t>();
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
        // Three plans in ten have two floors, the others one. The loop draws the count once, in
        // its first part.
        for (int32_t n = draw.percent(30) ? 2 : 1, i = 0; i < n; ++i)
            floors.push_back(floor(i));
        plan["floors"] = std::move(floors);
        plan["currentFloorIndex"] = draw.between(-1, 2);
        // A link by id to an item of the plan.
        const auto& given = itemIds.given();
        // Is -1 in about a third of the plans and when no item has an id. Otherwise any item id
        // may come up, titles and labels included, not just those of windows.
        plan["previousWindowIdForEpcData"]
            = given.empty() || draw.percent(30) ? -1 : given[draw.below(static_cast<uint32_t>(given.size()))];
        // Comes last because it needs the finished floors and the full list of ids. It draws from
        // the second stream only.
        if (shapes.itemLinks || shapes.danglingLinks)
            linkItems(plan);
        return plan;
    }

    // Doors lead to rooms of their floor and notes point at items of the
    // plan; some free walls name an item id that no object of the file holds
    // (one a reader might hand to an item stored without id).
    void linkItems(json& plan)
    {
        const auto& given = itemIds.given();
        // One above the highest id given, or 1 when there is none. It is at once the upper limit
        // of the search for a free number and the start of the fallback.
        const int32_t unheld = given.empty() ? 1 : *std::max_element(given.begin(), given.end()) + 1;
        // Room ids are collected for the whole floor before any door is linked, so a door can lead
        // to a room that comes later in the list, to one of the sides, or to its own room.
        for (json& floor : plan["floors"]) {
            std::vector<int32_t> roomIdsOfFloor;
            for (const char* list : {"rooms", "sides"})
                for (const json& room : floor[list])
                    if (room.contains("id"))
                        roomIdsOfFloor.push_back(room["id"].get<int32_t>());
            for (const char* list : {"rooms", "sides"})
                for (json& room : floor[list]) {
                    for (json& item : room["items"]) {
                        // Leaves the items alone when the dangling links are the only reason for
                        // this call; the free walls further down are still handled.
                        if (!shapes.itemLinks)
                            break;
                        if (item.contains("roomItemDoor") && !roomIdsOfFloor.empty() && more.percent(60))
                            item["roomItemDoor"]["leadsToRoomId"]
                                = roomIdsOfFloor[more.below(static_cast<uint32_t>(roomIdsOfFloor.size()))];
                        // The target is any id given in the plan, possibly on another floor or the
                        // note's own.
                        if (item.contains("note") && !given.empty() && more.percent(60))
                            item["note"]["targetItemId"] = given[more.below(static_cast<uint32_t>(given.size()))];
                    }
                    if (shapes.danglingLinks)
                        for (json& wall : room["extraWalls"])
                            if (more.percent(15)) {
                                // An id below the next one no object holds:
                                // one that a counter may have handed out.
                                int32_t id = unheld + more.between(0, 3);
                                // With ids 5 to 20 given, the draws run from 1 to 21, and 1 to 4
                                // and 21 count as free. After eight misses the fallback stays,
                                // which is 21 to 24 here, so the search cannot run on.
                                for (int tries = 0; tries < 8; ++tries) {
                                    const int32_t below = more.between(1, unheld);
                                    if (std::find(given.begin(), given.end(), below) == given.end()) {
                                        id = below;
                                        break;
                                    }
                                }
                                // Replaces whatever link room() gave this wall and marks the wall
                                // as made by an item, even if it was free before.
                                wall["attachedToItemId"] = id;
                                wall["madeByItem"] = true;
                            }
                }
        }
    }
};

// The length of each edge of a stored mesh, from its start vertex to the
// start of its next edge; 0 where a link is missing.
std::vector<double> StoredEdgeLengths(const json& mesh)
{
    // The vertices are stored as one text, with a space between vertices and a comma between x and
    // y. An entry with fewer than two parts adds no vertex.
    std::vector<CRealPoint> vertices;
    for (const std::string& entry : SplitString(mesh.value("vertices", std::string()), " ")) {
        const std::vector<std::string> parts = SplitString(entry, ",");
        if (parts.size() >= 2)
            vertices.emplace_back(StringToDouble(parts[0]), StringToDouble(parts[1]));
    }
    const json& edges = mesh.at("edges");
    auto startOf = [&](size_t edge, CRealPoint& at) {
        // The default is one past the last vertex, so a missing start fails the same range test as
        // an index that is too high.
        const size_t vertex = edges[edge].value("start", vertices.size());
        if (vertex >= vertices.size())
            return false;
        at = vertices[vertex];
        return true;
    };
    std::vector<double> lengths;
    for (size_t i = 0; i < edges.size(); ++i) {
        // Defaults to the number of edges, which the test below rejects before it is used as an
        // index.
        const size_t next = edges[i].value("next", edges.size());
        CRealPoint start;
        CRealPoint end;
        // Adds one length for each edge, 0 included, so that the caller can look lengths up by
        // edge index. An edge from (0, 0) whose next edge starts at (3000, 4000) gets 5000.
        lengths.push_back(next < edges.size() && startOf(i, start) && startOf(next, end)
                              ? std::hypot(end.m_x - start.m_x, end.m_y - start.m_y)
                              : 0.0);
    }
    return lengths;
}

// Goes through the floors in order and, on each, the rooms before the sides. The floors and rooms
// are used without a null test, so the plan must not hold empty pointers there.
template <typename Visit> void ForEachRoomOf(const CQVRData& plan, const Visit& visit)
{
    for (const auto& floor : plan.m_floors)
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list)
                visit(*room);
}

} // namespace

// Each call works with a fresh Generator, so ids and draws do not carry over from one plan to the
// next.
json GeneratePlanJson(uint32_t seed) { return Generator(seed, PlanShapes()).plan(); }

json GeneratePlanJson(uint32_t seed, const PlanShapes& shapes) { return Generator(seed, shapes).plan(); }

// Works on meshes that are already in the plan. Generator writes none, so a plan straight from
// GeneratePlanJson comes through unchanged; the meshes have to be put in first.
void AddStoredMeshData(json& plan, uint32_t seed, const PlanShapes& shapes)
{
    Draw draw(seed ^ 0x27d4eb2fu);
    for (json& floor : plan["floors"]) {
        if (!floor.contains("mesh") || !floor["mesh"].is_object())
            continue;
        // This access adds a null entry when the mesh has no edges, and must come before the
        // lengths are taken, because StoredEdgeLengths expects the key to be there. A null has
        // size 0, so the loop is then skipped.
        json& edges = floor["mesh"]["edges"];
        const std::vector<double> lengths = StoredEdgeLengths(floor["mesh"]);
        for (size_t i = 0; i < edges.size(); ++i) {
            json& edge = edges[i];
            if (shapes.heatLoss && draw.percent(35)) {
                // Makes one section at the given start. The height is left out in about four of
                // ten sections, so both forms occur.
                auto section = [&](int32_t start) {
                    json object = {{"start", start},
                                   {"heatLossType", draw.between(0, 9)},
                                   {"hasUserSetSize", draw.percent(30)}};
                    if (draw.percent(60))
                        object["wallHeight"] = draw.between(1800, 3200);
                    return object;
                };
                // Mostly from the edge's start; now and then the first
                // section starts anywhere along the edge, up to its far end.
                const int32_t length = static_cast<int32_t>(lengths[i]);
                // An edge without a usable length gets its section at 0 without a roll, which also
                // keeps the range from 1 to the length below from being empty.
                const bool fromStart = length <= 0 || draw.percent(70);
                json sections = json::array({section(fromStart ? 0 : draw.between(1, length))});
                // A further section where the edge is long enough for one.
                if (length > 600 && draw.percent(50)) {
                    // Keeps the second section at least 200 from the first and from the far end.
                    // On an edge of 1000 with the first at 0 it starts between 200 and 800; with
                    // the first at 700 the earliest place is 900, beyond 800, and none is added.
                    const int32_t after = sections[0]["start"].get<int32_t>() + 200;
                    if (after < length - 200)
                        sections.push_back(section(draw.between(after, length - 200)));
                }
                edge["hli"] = std::move(sections);
            }
            if (shapes.offsets && draw.percent(25)) {
                const int32_t inner = std::array<int32_t, 4>{0, 25, 50, 75}[draw.below(4)];
                // Both edges of a pair get the same inner offset. If the loop later reaches the
                // opposite edge and rolls again, it writes the new value to both, so they still
                // agree.
                edge["int"] = inner;
                if (edge.contains("opp")) {
                    const size_t opposite = edge["opp"].get<size_t>();
                    if (opposite < edges.size())
                        edges[opposite]["int"] = inner;
                } else {
                    // The outer offset goes to edges without an opposite one, and is drawn apart
                    // from the inner offset.
                    edge["ext"] = std::array<int32_t, 5>{0, 50, 100, 150, 250}[draw.below(5)];
                }
            }
        }
    }
}

void AddWallPerimeterRecords(json& plan, uint32_t seed, const PlanShapes& shapes)
{
    // Returns before any draw or change, so the plan stays exactly as it was when heat loss is not
    // asked for.
    if (!shapes.heatLoss)
        return;
    Draw draw(seed ^ 0x165667b1u);
    for (json& floor : plan["floors"]) {
        if (!floor.contains("rooms") || !floor["rooms"].is_array())
            continue;
        // Covers the rooms of a floor but not its sides. Floors and rooms without a proper list
        // are passed over without a draw.
        for (json& room : floor["rooms"]) {
            if (!room.contains("walls") || !room["walls"].is_array())
                continue;
            for (json& wall : room["walls"]) {
                if (!draw.percent(20))
                    continue;
                // Stays 0 for a wall without a vector; the wall can still get records, with starts
                // counted from there.
                int32_t length = 0;
                if (wall.contains("vector") && wall["vector"].is_object())
                    length = static_cast<int32_t>(
                        std::hypot(wall["vector"].value("x", 0.0), wall["vector"].value("y", 0.0)));
                json records = json::array();
                // A wall gets one or two records of zero to three entries each, so an empty record
                // is possible.
                for (uint32_t n = 1 + draw.below(2); n > 0; --n) {
                    // Entries in order of start, the first at 0 or anywhere
                    // along the wall, some beyond its far end.
                    json entries = json::array();
                    int32_t start = draw.percent(40) ? 0 : draw.between(1, std::max(1, length + 100));
                    for (uint32_t m = draw.below(4); m > 0; --m) {
                        entries.push_back(json{{"start", start}, {"heatLossType", draw.between(0, 9)}});
                        // Adds at least 1, so the starts in a record keep rising and no two are
                        // equal. On a wall of 4000 a step is at most 2000, and three entries from
                        // 4100 can reach 8100. For a length of 0 or 1 the half is 0, and the lower
                        // limit of 1 keeps the range valid.
                        start += draw.between(1, std::max(1, length / 2));
                    }
                    records.push_back(std::move(entries));
                }
                wall["wallPerimeterInfo"] = std::move(records);
            }
        }
    }
}

// Turns the shapes on by name, one by one. A new shape that is off by default needs a line here
// too, or plans made with all shapes will go without it.
PlanShapes PlanShapes::All()
{
    PlanShapes shapes;
    shapes.itemObjects = true;
    shapes.missingOwnObjects = true;
    shapes.itemLinks = true;
    shapes.danglingLinks = true;
    shapes.adjoiningRooms = true;
    shapes.smallTurns = true;
    shapes.oddThicknesses = true;
    shapes.heatLoss = true;
    shapes.offsets = true;
    return shapes;
}

std::string FindRepeatedIds(const CQVRData& plan)
{
    // Counted per kind, because an item, a wall and a room may have the same number without being
    // a repeat.
    std::map<int32_t, int> items;
    std::map<int32_t, int> walls;
    std::map<int32_t, int> rooms;
    // Counts places, not distinct objects: one item held in two places is counted twice. Empty
    // pointers are passed over, which covers optional items such as a floor's title.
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
            // An area may lack either set of measures, so the raw pointers are tested before their
            // items are read.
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
        // Free walls are counted in the same map as the room's walls, so an id shared between the
        // two is reported.
        for (const auto& wall : room.m_extraWalls)
            ++walls[wall->m_id];
    });
    std::string found;
    // Lists items, then walls, then rooms, each in rising order of id because the maps are sorted.
    // An item id 7 found twice gives the line "item id 7 is held 2 times".
    for (const auto& [what, counts] : {std::pair{"item", &items}, std::pair{"wall", &walls}, std::pair{"room", &rooms}})
        for (const auto& [id, count] : *counts)
            if (count > 1)
                found += std::string(what) + " id " + std::to_string(id) + " is held " + std::to_string(count)
                    + " times\n";
    // Empty when no id is repeated, so a test can compare it with an empty text and print the
    // lines if that fails.
    return found;
}

} // namespace Tarvex::test_support
