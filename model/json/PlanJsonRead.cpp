// Readers of single plan objects: walls, sections, measures and the checks
// every reader shares.

#include "model/json/PlanJson.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CWallCurve.h"
#include "model/CExtraWall.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/MeasureLinePair.h"
#include "model/WallPerimeterInfo.h"
#include "model/items/ItemJson.h"

using nlohmann::json;

namespace Tarvex::plan_json {

// Walks the tree with a list of pending values instead of calling itself, so a very deep value
// cannot exhaust the stack in the check either. The value itself counts as level 1: 64 arrays
// inside one another pass, and a 65th throws failureText.
void CheckJsonNesting(const json& value, const char* failureText)
{
    constexpr size_t kMaxDepth = 64;
    std::vector<std::pair<const json*, size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        // The pair is copied out, not referenced: pop_back destroys the entry, and the pushes
        // below may move the vector's storage.
        auto [current, depth] = pending.back();
        pending.pop_back();
        // Scalars are dropped before the depth test, so a number inside the 64th array, at depth
        // 65, is still accepted.
        if (!current->is_structured())
            continue;
        if (depth > kMaxDepth)
            throw std::runtime_error(failureText);
        // Iterating an object gives its member values, so objects and arrays are walked alike. The
        // pointers stay valid because the tree is not changed during the walk.
        for (const auto& child : *current)
            pending.emplace_back(&child, depth + 1);
    }
}

// Lookup and check are separate so that a reader which has already gathered its members, as
// ReadNormalWall does, can call CheckArray without a second search.
const json* FindArray(const json& object, const char* key, std::size_t limit)
{
    return CheckArray(FindJsonValue(object, key), key, limit);
}

// The result points into the caller's tree and lives only as long as that tree. An empty array
// comes back as a non-null pointer, so callers simply loop zero times.
const json* CheckArray(const json* found, const char* key, std::size_t limit)
{
    // A list stored as null holds nothing, as an absent one.
    if (!found || found->is_null())
        return nullptr;
    // 302 is the library's own number for a wrong type, so callers see the same kind of error as
    // from a failed library conversion.
    if (!found->is_array())
        throw json::type_error::create(302, std::string("type must be array, but is ") + found->type_name(), nullptr);
    CheckEntryCount(found->size(), key, limit);
    return found;
}

// The limit itself is allowed: with a limit of 5000, 5000 entries pass and 5001 throw.
void CheckEntryCount(std::size_t size, const char* key, std::size_t limit)
{
    if (size > limit)
        throw std::runtime_error("The plan holds too many entries in \"" + std::string(key) + "\" ("
                                 + std::to_string(size) + ", at most " + std::to_string(limit) + ")");
}

const json& RequireKey(const json& object, const char* key, const char* what)
{
    return RequireFound(FindJsonValue(object, key), key, what);
}

// Only the pointer is tested. A value that was found but is a JSON null passes, and the conversion
// that follows has to deal with it.
const json& RequireFound(const json* found, const char* key, const char* what)
{
    if (!found)
        throw std::runtime_error("The plan has no \"" + std::string(key) + "\" in " + what);
    return *found;
}

// Both ends are included: 100000000 passes and 100000001 throws.
void CheckCoordinate(int32_t value, const char* what)
{
    if (value < -Limits::s_coordinate || value > Limits::s_coordinate)
        throw std::runtime_error(std::string("The plan has ") + what + " outside the plan's range ("
                                 + std::to_string(value) + ")");
}

// The limit must not be negative, or no value would pass.
void CheckMagnitude(int32_t value, int32_t limit, const char* what)
{
    if (value < -limit || value > limit)
        throw std::runtime_error(std::string("The plan has ") + what + " outside the range a plan allows ("
                                 + std::to_string(value) + ")");
}

void CheckMagnitude(double value, double limit, const char* what)
{
    // Written as a negated "in range" test because every comparison with NaN is false: "value <
    // -limit || value > limit" would let NaN through.
    if (!(value >= -limit && value <= limit))
        throw std::runtime_error(std::string("The plan has ") + what + " outside the range a plan allows");
}

// Only the upper end is tested; negative ids pass.
void CheckId(int32_t id, const char* what)
{
    if (id > Limits::s_id)
        throw std::runtime_error(std::string("The plan has ") + what + " id larger than a plan may hold ("
                                 + std::to_string(id) + ")");
}

namespace {

// The keys must stay in the order that JsonKeysInOrder demands; the static_assert stops the build
// when a new key is put in the wrong place. SectionKey is evaluated at compile time, so naming a
// member by its key costs nothing while reading.
constexpr std::array<std::string_view, 4> kSectionReadKeys{"customThickness", "end", "start", "wallType"};
static_assert(JsonKeysInOrder(kSectionReadKeys));
consteval std::size_t SectionKey(std::string_view key) { return JsonKeyIndex(kSectionReadKeys, key); }

constexpr std::array<std::string_view, 10> kWallReadKeys{
    "corner",   "curvedLine", "deducedSize",       "id",          "movedTooFar", "sections",
    "userSize", "vector",     "wallPerimeterInfo", "wallSizeType"};
static_assert(JsonKeysInOrder(kWallReadKeys));
consteval std::size_t WallKey(std::string_view key) { return JsonKeyIndex(kWallReadKeys, key); }

constexpr std::array<std::string_view, 6> kExtraWallReadKeys{"attachedToItemId", "corner", "farCorner",
                                                             "hidden",           "id",     "madeByItem"};
static_assert(JsonKeysInOrder(kExtraWallReadKeys));
consteval std::size_t ExtraWallKey(std::string_view key) { return JsonKeyIndex(kExtraWallReadKeys, key); }

constexpr std::array<std::string_view, 4> kMeasurePointReadKeys{"isModified", "measurePoint", "type", "wallId"};
static_assert(JsonKeysInOrder(kMeasurePointReadKeys));
consteval std::size_t MeasurePointKey(std::string_view key) { return JsonKeyIndex(kMeasurePointReadKeys, key); }

// Objects of the plan are read with the library's rule for a value that is
// not an object.
void RequireObject(const json& value)
{
    if (!value.is_object())
        throw json::type_error::create(302, std::string("type must be object, but is ") + value.type_name(), nullptr);
}

// The point is stored before it is checked, so after a throw it may hold a coordinate out of
// range. When ReadJsonPoint reports that it read nothing, there is nothing to check.
void ReadCheckedPoint(const json* found, CMPoint& point, const char* what)
{
    if (ReadJsonPoint(found, point)) {
        CheckCoordinate(point.m_x, what);
        CheckCoordinate(point.m_y, what);
    }
}

// One heat-loss entry of an older plan's wall: "start" any number or
// true/false, "heatLossType" a number, "hasUserSetSize" true/false only,
// "wallHeight" as "start".
} // namespace

// The entry is built as a local and returned whole, so a failure part way through never leaves a
// half-read entry in the caller's list.
WallPerimeterEntry ReadHeatLossSection(const json& object)
{
    RequireObject(object);
    WallPerimeterEntry entry;
    entry.start = JsonToInt(RequireKey(object, "start", "a heat-loss section"));
    entry.heatLossType = JsonToNumberInt(RequireKey(object, "heatLossType", "a heat-loss section"));
    ReadJsonBool(object, "hasUserSetSize", entry.hasUserSetSize);
    ReadJsonInt(object, "wallHeight", entry.wallHeight);
    return entry;
}

void WriteHeatLossSection(const WallPerimeterEntry& entry, json& object)
{
    // Setting null first drops whatever the object held, such as an old "wallHeight" that would
    // not be written again. The library turns a null into an object at the first keyed assignment.
    object = nullptr;
    object["start"] = entry.start;
    object["heatLossType"] = entry.heatLossType;
    object["hasUserSetSize"] = entry.hasUserSetSize;
    if (entry.wallHeight > 0)
        object["wallHeight"] = entry.wallHeight;
}

void ReadSection(CWallSection& section, const json& object)
{
    RequireObject(object);
    const JsonMembers members(object, kSectionReadKeys);
    ReadJsonInt(members[SectionKey("start")], section.m_start);
    ReadJsonInt(members[SectionKey("end")], section.m_end);
    // The range is tested only for a thickness that came from the file, not for the value the
    // section was made with.
    if (ReadJsonInt(members[SectionKey("customThickness")], section.m_customThickness))
        CheckMagnitude(section.m_customThickness, Limits::s_coordinate, "a wall thickness");
    ReadJsonInt(members[SectionKey("wallType")], section.m_wallType);
}

// Fills the wall in place, so a throw leaves it partly read. The curve, sections and heat-loss
// lists are emptied before their keys are looked at: a wall whose JSON lacks them ends up without
// them, whatever it held before.
void ReadNormalWall(CNormalWall& wall, const json& object)
{
    RequireObject(object);
    const JsonMembers members(object, kWallReadKeys);
    if (ReadJsonInt(members[WallKey("id")], wall.m_id))
        CheckId(wall.m_id, "a wall");
    ReadCheckedPoint(members[WallKey("corner")], wall.m_start, "a wall corner");
    // A vector joins two corners of the plan's range, so it may span twice
    // the range: every wall the plan can hold is read back once written.
    if (ReadJsonPoint(members[WallKey("vector")], wall.m_vector)) {
        // Corners at x -100000000 and 100000000 give 200000000, the largest component that passes.
        CheckMagnitude(wall.m_vector.m_x, Limits::s_vector, "a wall vector");
        CheckMagnitude(wall.m_vector.m_y, Limits::s_vector, "a wall vector");
    }
    ReadJsonInt(members[WallKey("userSize")], wall.m_userSize);
    ReadJsonInt(members[WallKey("wallSizeType")], wall.m_wallSizeType);
    ReadJsonInt(members[WallKey("deducedSize")], wall.m_deducedSize);
    ReadJsonInt(members[WallKey("movedTooFar")], wall.m_movedTooFar);

    wall.m_curve.reset();
    if (const json* curve = members[WallKey("curvedLine")]; curve && !curve->is_null()) {
        // The curve is read into an object of its own and handed to the wall only when m_FromJson
        // has returned, so a failed read leaves the wall with no curve.
        auto read = std::make_shared<CWallCurve>();
        read->m_FromJson(*curve);
        wall.m_curve = std::move(read);
    }

    wall.m_sections.clear();
    if (const json* sections = CheckArray(members[WallKey("sections")], "sections", Limits::s_sectionsPerWall)) {
        // The wall must already be owned by a shared_ptr, otherwise shared_from_this throws
        // std::bad_weak_ptr. This is reached only when "sections" holds an array, even an empty
        // one.
        auto self = std::static_pointer_cast<CWall>(wall.shared_from_this());
        for (const json& element : *sections) {
            // The section is made with zeros and then filled in place by ReadSection.
            auto section = AppendWallSection(self, nullptr, 0, 0);
            ReadSection(*section, element);
        }
    }

    // The value is a list of lists: each inner array becomes one WallPerimeterInfo, and the same
    // limit applies to the outer list and to each inner one.
    wall.m_wallPerimeterInfo.clear();
    if (const json* lists
        = CheckArray(members[WallKey("wallPerimeterInfo")], "wallPerimeterInfo", Limits::s_sectionsPerWall)) {
        for (const json& list : *lists) {
            // An inner list stored as null is an error here, unlike the outer one, which
            // CheckArray takes as absent.
            if (!list.is_array())
                throw json::type_error::create(302, std::string("type must be array, but is ") + list.type_name(),
                                               nullptr);
            if (list.size() > Limits::s_sectionsPerWall)
                throw std::runtime_error("The plan holds too many heat-loss sections on a wall");
            // An empty inner array still adds an info without entries, so the infos keep the
            // positions their lists have in the file.
            WallPerimeterInfo info;
            for (const json& entry : list)
                info.entries.push_back(ReadHeatLossSection(entry));
            wall.m_wallPerimeterInfo.push_back(std::move(info));
        }
    }
}

void ReadExtraWall(CExtraWall& wall, const json& object)
{
    RequireObject(object);
    const JsonMembers members(object, kExtraWallReadKeys);
    if (ReadJsonInt(members[ExtraWallKey("id")], wall.m_id))
        CheckId(wall.m_id, "a free wall");
    ReadCheckedPoint(members[ExtraWallKey("corner")], wall.m_start, "a free wall's corner");
    ReadCheckedPoint(members[ExtraWallKey("farCorner")], wall.m_farCorner, "a free wall's far corner");
    ReadJsonInt(members[ExtraWallKey("hidden")], wall.m_hidden);
    ReadJsonInt(members[ExtraWallKey("attachedToItemId")], wall.m_attachedToItemId);
    // The flag goes through an integer that starts from its present value; any number other than 0
    // then sets it.
    int32_t madeByItem = wall.m_madeByItem ? 1 : 0;
    ReadJsonInt(members[ExtraWallKey("madeByItem")], madeByItem);
    wall.m_madeByItem = madeByItem != 0;
    // The vector is not read but derived, so it must come after both corners: (100, 50) to (400,
    // 50) gives (300, 0). With both corners in range, each component stays within 200000000 and
    // cannot overflow.
    wall.m_vector = wall.m_farCorner - wall.m_start;
}

// The room serves only to turn "wallId" into a wall, so its walls must be there before its measure
// points are read. With a null room the point gets no wall.
void ReadMeasurePoint(CMeasurePoint& point, const CRoom* room, const json& object)
{
    RequireObject(object);
    const JsonMembers members(object, kMeasurePointReadKeys);
    ReadJsonInt(members[MeasurePointKey("isModified")], point.m_isModified);
    ReadJsonInt(members[MeasurePointKey("type")], point.m_type);
    ReadCheckedPoint(members[MeasurePointKey("measurePoint")], point.m_measurePoint, "a measure point");
    int32_t wallId = -1;
    // Cleared before the lookup so that a point being read again does not keep a wall from
    // earlier.
    point.m_wall.reset();
    if (ReadJsonInt(members[MeasurePointKey("wallId")], wallId) && room && wallId != kIdNotRead)
        point.m_wall = room->m_FindWallById(wallId);
}

// An end point the line already has is filled in place, and a missing one is made only when its
// key is present. A line without "from" or "to" therefore keeps that end as it was, possibly null.
void ReadMeasureLine(CMeasureLine& line, const CRoom* room, const json& object)
{
    RequireObject(object);
    ReadJsonInt(object, "size", line.m_size);
    if (const json* from = FindJsonValue(object, "from")) {
        if (!line.m_from)
            line.m_from = std::make_shared<CMeasurePoint>();
        ReadMeasurePoint(*line.m_from, room, *from);
    }
    if (const json* to = FindJsonValue(object, "to")) {
        if (!line.m_to)
            line.m_to = std::make_shared<CMeasurePoint>();
        ReadMeasurePoint(*line.m_to, room, *to);
    }
}

// Passes the room down through ReadMeasureLine to ReadMeasurePoint, which needs it to find walls.
// Either line may remain null when its key is absent, so users of the pair must test for that.
void ReadMeasureLinePair(MeasureLinePair& pair, const CRoom* room, const json& object)
{
    RequireObject(object);
    if (const json* width = FindJsonValue(object, "mlWidth")) {
        if (!pair.m_width)
            pair.m_width = std::make_unique<CMeasureLine>();
        ReadMeasureLine(*pair.m_width, room, *width);
    }
    if (const json* length = FindJsonValue(object, "mlLength")) {
        if (!pair.m_length)
            pair.m_length = std::make_unique<CMeasureLine>();
        ReadMeasureLine(*pair.m_length, room, *length);
    }
}

} // namespace Tarvex::plan_json
