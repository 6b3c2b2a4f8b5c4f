#pragma once

// The plan JSON: writers and readers of the document, floors, rooms, walls,
// sections, named areas and measures.
//
// Writers return one JSON object per model object; nlohmann::json keeps the
// keys of an object in byte order, which is the order in the file. Readers
// fill objects that the plan reader has just made; they accept the library's
// conversions (integers from any number or true/false, texts from strings
// only) and fail with the library's type errors or with a runtime error whose
// text names what is wrong. Counts and coordinates are bounded (Limits) so
// that a damaged or hostile file cannot make the reader build an unbounded
// plan or overflow the plan geometry.
//
// Keys that the model chose itself where older formats named none:
//   document  "compass" (the compass item), "extensions" (array of
//             {"number", "construction", "insulation", "roomCount", "otherCount"})
//   room      "extraWalls", "shapeItem", "lidarCaptureData" (any JSON value,
//             kept and written back as read); the creation record's points are
//             {"x", "y"} objects of two numbers
//   wall      "id"; "corner" and "vector" are {"x", "y"} objects; sections
//             {"start", "end", "customThickness", "wallType"}
//   extra wall "id", "corner", "farCorner", "hidden", "attachedToItemId",
//             "madeByItem"
//   named area "mainMeasures", "plusMeasures" (each {"mlWidth", "mlLength"})
//   measure point "wallId" (the id of the wall of the room it is attached to)

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/ModelForward.h"
#include "model/WallPerimeterInfo.h"

class CurveControl;
class MeasureLinePair;

namespace Tarvex::plan_json {

// The largest counts a plan file may hold, and the range of plan coordinates
// (100 km either way of the origin) a wall, measure point or anchor may use.
struct Limits {
    static constexpr std::size_t s_floors = 200;
    static constexpr std::size_t s_roomsPerFloor = 5000;
    static constexpr std::size_t s_wallsPerRoom = 5000;
    static constexpr std::size_t s_extraWallsPerRoom = 20000;
    static constexpr std::size_t s_itemsPerRoom = 20000;
    static constexpr std::size_t s_namedAreasPerRoom = 500;
    static constexpr std::size_t s_hypersPerArea = 2000;
    static constexpr std::size_t s_sectionsPerWall = 5000;
    static constexpr std::size_t s_pointsPerList = 100000;
    static constexpr std::size_t s_textsPerList = 10000;
    static constexpr std::size_t s_extensions = 1000;
    // Whole-plan totals, far above any surveyed property, so that a file of
    // many small entries cannot make the plan in memory many times its size.
    static constexpr std::size_t s_roomsPerPlan = 20000;
    static constexpr std::size_t s_wallsPerPlan = 200000;
    static constexpr std::size_t s_itemsPerPlan = 200000;
    static constexpr int32_t s_coordinate = 100000000;
    // A wall's vector joins two corners of the range, so it may span twice it.
    static constexpr int32_t s_vector = 2 * s_coordinate;
    // Plan text (a plan file's contents, an auto-save, or a packed plan once
    // inflated): the largest plans surveyed are a few megabytes of JSON with
    // their meshes, so 32 MiB leaves room several times over, while a
    // hostile packed text is refused after inflating at most that much and
    // no text can make the parse take gigabytes. A plan is taken in only when
    // the text it writes fits as well (ReadPlanInto), so whatever the editor
    // saves of a plan it opened, it opens again. Plan objects nest about ten
    // levels deep and kept values (lidar capture data, unread items) at most
    // 64 more, so deeper text is refused before it is parsed.
    static constexpr std::size_t s_textBytes = std::size_t(32) * 1024 * 1024;
    static constexpr std::size_t s_textNesting = 100;
    // Sane ranges of values that drawing and later geometry compute with:
    // the zoom factor of the view, and the text size preset (0 to 4 today;
    // a later version may add a few).
    static constexpr double s_zoom = 1e6;
    static constexpr int32_t s_fontSize = 1000;
    // The largest room, wall or item id a plan may hold. The plan gives new
    // ids by counting on from the largest id read, so an id near the top of
    // the 32-bit range would leave it no room to count.
    static constexpr int32_t s_id = 2000000000;
};

// Problems met while writing; each becomes a load issue of the plan.
using WriteProblems = std::vector<std::string>;

nlohmann::json WritePlan(const CQVRData& plan, WriteProblems& problems);
nlohmann::json WriteFloor(const CFloor& floor, WriteProblems& problems);
nlohmann::json WriteRoom(const CRoom& room, WriteProblems& problems);
nlohmann::json WriteNormalWall(const CNormalWall& wall);
nlohmann::json WriteExtraWall(const CExtraWall& wall);
nlohmann::json WriteSection(const CWallSection& section);
nlohmann::json WriteNamedArea(const CNamedArea& area, WriteProblems& problems);
nlohmann::json WriteMeasureLinePair(const MeasureLinePair& pair);
nlohmann::json WriteMeasureLine(const CMeasureLine& line);
nlohmann::json WriteMeasurePoint(const CMeasurePoint& point);

// The position of object among the list's pointers; -1 when it is not there
// (a room's main wall or current named area, as written).
template <typename List> int IndexIn(const List& list, const void* object)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return static_cast<int>(i);
    return -1;
}

// An item's JSON; null (and a problem) when the item cannot write itself.
nlohmann::json WriteItem(const CRoomItem& item, WriteProblems& problems);
// The problem of an item whose object could not be made.
std::string ItemNotWrittenProblem(const CRoomItem& item, const std::exception& error);

// Writes the plan's JSON text into text: the bytes that dumping WritePlan's
// tree gives, and the same problems. Returns false (text and problems left
// empty) when anything fails; the tree writer then decides what happens.
bool WritePlanText(const CQVRData& plan, std::string& text, WriteProblems& problems);
// Told of each room's text as a plan's text is written: the rooms of each
// floor, then its sides, each list begun by m_BeginList.
class RoomTextVisitor {
public:
    virtual ~RoomTextVisitor() = default;
    virtual void m_BeginList(const CFloor& floor) = 0;
    virtual void m_Room(const CFloor& floor, const CRoom& room, std::string_view text) = 0;
};

// The length of the text WritePlanText writes, measured without holding the
// whole text; false when WritePlanText fails. The visitor, when given, is
// told of each room's text.
bool WritePlanTextSize(const CQVRData& plan, std::size_t& size, RoomTextVisitor* visitor = nullptr);
// The length of the text a plan tree dumps to (compact, text that is not
// UTF-8 replaced, as the editor writes its snapshots and auto-saves),
// counted without holding the text.
std::size_t DumpedTextSize(const nlohmann::json& tree);

// Appends a room's JSON text (the bytes dumping WriteRoom's tree gives) and
// its problems; false (text and problems as they were) when anything fails.
bool WriteRoomText(const CRoom& room, std::string& text, WriteProblems& problems);

// Parses plan text, from a file or an inflated packed plan. Text longer
// than Limits::s_textBytes or nesting deeper than Limits::s_textNesting is
// refused before parsing, with a runtime error that says so; text that is
// not JSON fails with the library's parse error.
nlohmann::json ParsePlanText(std::string_view text, std::size_t limit = Limits::s_textBytes);

// Reads a whole plan into a plan that has just been made (no floors yet) and
// runs the repairs and after-load steps (see PlanLoad.cpp). Throws on input
// that cannot be a plan, and on a plan whose written text would be longer
// than Limits::s_textBytes (or the limit given); the plan is then only fit
// to be thrown away.
void ReadPlanInto(CQVRData& fresh, const nlohmann::json& json, std::size_t textLimit = Limits::s_textBytes);

// As ParsePlanText followed by ReadPlanInto, without the whole text's tree:
// each room is parsed, read and freed in turn, so that opening a plan holds
// little more than the plan it builds. The checks, repairs and errors are
// those of ParsePlanText and ReadPlanInto; text that is not JSON fails with
// the library's parse error, as the whole text's parse gives it. The plan is
// then only fit to be thrown away.
void ReadPlanTextInto(CQVRData& fresh, std::string_view text, std::size_t textLimit = Limits::s_textBytes);

// Builds a floor's mesh from its rooms and moves the rooms onto it, as a read
// of the written plan will (a mesh the rooms cannot follow is built again
// from the rooms as they then stand, a few times at most). Every reader uses
// it for a floor whose file holds no mesh. False when no mesh can be built.
bool RebuildMeshFromRooms(CFloor& floor);

// True for a curve adjustment a plan may hold: a size factor from 0 to 4 and
// a turn of at most a quarter turn either way. Readers drop one outside that
// range (the end keeps its default curve).
bool CurveControlInRange(const CurveControl& control);

// Readers of single objects, for objects made by the caller. The wall
// readers read the line, id and own values; links to neighbours are the
// room's business.
void ReadNormalWall(CNormalWall& wall, const nlohmann::json& json);
void ReadExtraWall(CExtraWall& wall, const nlohmann::json& json);
void ReadSection(CWallSection& section, const nlohmann::json& json);
// One heat-loss section record, as a mesh edge's "hli" array and a wall's
// "wallPerimeterInfo" hold it: "start" and "wallHeight" take any number
// (fractions truncated towards zero) or a boolean (1 or 0), "heatLossType"
// any number, "hasUserSetSize" a boolean only; a value beyond 32 bits fails
// with the JSON library's out-of-range error, a wrong kind with its type
// error, a missing "start" or "heatLossType" with the plan's missing-key
// error. A type number without a key text is kept as it is. The writer sets
// "wallHeight" only when above 0.
WallPerimeterEntry ReadHeatLossSection(const nlohmann::json& object);
void WriteHeatLossSection(const WallPerimeterEntry& entry, nlohmann::json& object);
void ReadMeasureLinePair(MeasureLinePair& pair, const CRoom* room, const nlohmann::json& json);
void ReadMeasureLine(CMeasureLine& line, const CRoom* room, const nlohmann::json& json);
void ReadMeasurePoint(CMeasurePoint& point, const CRoom* room, const nlohmann::json& json);

// The value under key as an array, or null when absent or stored as null; a
// present value that is not an array fails with "type must be array, but is ...". More elements
// than the limit fail with a text that names the key.
const nlohmann::json* FindArray(const nlohmann::json& object, const char* key, std::size_t limit);
// As FindArray, for a value found beforehand under key (null when absent).
const nlohmann::json* CheckArray(const nlohmann::json* found, const char* key, std::size_t limit);
// Throws the text FindArray gives when a list under key holds more than
// limit entries.
void CheckEntryCount(std::size_t size, const char* key, std::size_t limit);
// The value under key, failing with "the plan has no \"key\" in <what>" when
// it is missing.
const nlohmann::json& RequireKey(const nlohmann::json& object, const char* key, const char* what);
// As RequireKey, for a value found beforehand under key (null when absent).
const nlohmann::json& RequireFound(const nlohmann::json* found, const char* key, const char* what);
// Throws when a coordinate lies outside the plan's range.
void CheckCoordinate(int32_t value, const char* what);
// Throws when a value read for what lies outside [-limit, limit]; the
// double form also refuses values that are not finite.
void CheckMagnitude(int32_t value, int32_t limit, const char* what);
void CheckMagnitude(double value, double limit, const char* what);
// Throws when an id read for a room, wall or item ("a room", ...) is larger
// than a plan may hold.
void CheckId(int32_t id, const char* what);
// Throws a runtime error with the text when a value that the plan keeps
// unread (and writes back) nests deeper than 64 levels: writing it out
// recurses once per level, so a hostile file could exhaust the stack.
void CheckJsonNesting(const nlohmann::json& value, const char* failureText);

} // namespace Tarvex::plan_json
