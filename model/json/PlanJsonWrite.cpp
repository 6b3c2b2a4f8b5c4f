// Writers of the plan JSON.

#include "model/json/PlanJson.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "core/CWallCurve.h"
#include "core/PointJson.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/FloorMeshService.h"
#include "model/MeasureLinePair.h"
#include "model/Measures.h"
#include "model/items/CRoomItem.h"

using nlohmann::json;

namespace Tarvex::plan_json {

namespace {

// Turns a plan held in memory into a JSON tree, from the top down: the plan writer calls the floor
// writer, which calls the room writer for both rooms and sides, and that one calls the writers of
// walls, named areas and items. One list of problems is passed by reference down this path. An
// item or mesh that throws a standard exception adds a text to the list and the rest is still
// written, while an error from elsewhere leaves these functions and is caught by
// CQVRData::m_SaveDataToJson. The key names must stay the same as those the plan reader looks up.
json RealPointsToJson(const std::vector<CRealPoint>& points)
{
    // Starting from an explicit array makes an empty list come out as [], where a default json
    // value would be null.
    json list = json::array();
    for (const CRealPoint& point : points)
        list.push_back({{"x", point.m_x}, {"y", point.m_y}});
    return list;
}

// The size item's JSON, or null when the area has none (a plan made without
// an item factory).
json SizeItemJson(const std::shared_ptr<CRoomItem>& item, WriteProblems& problems)
{
    return item ? WriteItem(*item, problems) : json();
}

} // namespace

// Keeps one failing item from ending the whole write: its error becomes a problem text and the
// caller gets null. Callers handle that null in two ways: the lists leave the entry out, and
// single slots such as "titleItem" store it. An item that itself returns null is treated the same,
// but without a problem text.
json WriteItem(const CRoomItem& item, WriteProblems& problems)
{
    try {
        return item.m_WriteJson();
    } catch (const std::exception& error) {
        problems.push_back(ItemNotWrittenProblem(item, error));
        return json();
    }
}

// Builds the text from the item's id and the error's message: id 12 with the message "bad value"
// gives "KnownLoadIssue-ItemNotWritten-12 bad value".
std::string ItemNotWrittenProblem(const CRoomItem& item, const std::exception& error)
{
    return "KnownLoadIssue-ItemNotWritten-" + std::to_string(item.m_id) + " " + error.what();
}

json WriteMeasurePoint(const CMeasurePoint& point)
{
    json object = json::object();
    object["isModified"] = point.m_isModified;
    object["measurePoint"] = PointToJson(point.m_measurePoint);
    object["type"] = point.m_type;
    // The link to the wall is a pointer in memory and an id in the JSON. A point without a wall
    // gets no "wallId" key at all, rather than an id that could be taken for a real one.
    if (const CWall* wall = point.m_GetWall())
        object["wallId"] = wall->m_GetId();
    return object;
}

// An end that is not set is left out, so a line with neither end is written with its "size" alone.
json WriteMeasureLine(const CMeasureLine& line)
{
    json object = json::object();
    object["size"] = line.m_size;
    if (line.m_from)
        object["from"] = WriteMeasurePoint(*line.m_from);
    if (line.m_to)
        object["to"] = WriteMeasurePoint(*line.m_to);
    return object;
}

// The result is an object even when both lines are missing; it is then {} and not null.
json WriteMeasureLinePair(const MeasureLinePair& pair)
{
    json object = json::object();
    if (pair.m_width)
        object["mlWidth"] = WriteMeasureLine(*pair.m_width);
    if (pair.m_length)
        object["mlLength"] = WriteMeasureLine(*pair.m_length);
    return object;
}

json WriteSection(const CWallSection& section)
{
    json object = json::object();
    object["start"] = section.m_start;
    object["end"] = section.m_end;
    object["customThickness"] = section.m_customThickness;
    object["wallType"] = section.m_wallType;
    return object;
}

// The wall is stored as its start corner and a vector, with no end point of its own. The optional
// curve is written only when there is one, so a missing "curvedLine" key means the wall has none.
json WriteNormalWall(const CNormalWall& wall)
{
    json object = json::object();
    object["id"] = wall.m_id;
    object["corner"] = PointToJson(wall.m_start);
    object["vector"] = PointToJson(wall.m_vector);
    object["userSize"] = wall.m_userSize;
    object["wallSizeType"] = wall.m_wallSizeType;
    object["deducedSize"] = wall.m_deducedSize;
    object["movedTooFar"] = wall.m_movedTooFar;
    if (wall.m_curve)
        object["curvedLine"] = wall.m_curve->m_ToJson();
    json sections = json::array();
    // Empty section pointers are skipped, so positions in the written list can differ from those
    // in m_sections. Nothing written here refers to a section by its position.
    for (const auto& section : wall.m_sections)
        if (section)
            sections.push_back(WriteSection(*section));
    object["sections"] = std::move(sections);
    // Heat-loss entries of older plans are read but never written back: the
    // floor mesh carries them once a plan has been opened.
    return object;
}

json WriteExtraWall(const CExtraWall& wall)
{
    json object = json::object();
    object["id"] = wall.m_id;
    object["corner"] = PointToJson(wall.m_start);
    object["farCorner"] = PointToJson(wall.m_farCorner);
    object["hidden"] = wall.m_hidden;
    // The live link decides; the stored id only stands in for a link that a
    // plan being read has not resolved.
    auto owner = wall.m_attachedTo.lock();
    // If the wall was read with id 7 and its item was later renumbered to 40, the live link gives
    // 40, even while m_attachedToItemId still holds 7. Writing 7 could tie the wall to another
    // item at the next read.
    object["attachedToItemId"] = owner ? owner->m_id : wall.m_attachedToItemId;
    object["madeByItem"] = wall.m_madeByItem;
    return object;
}

json WriteNamedArea(const CNamedArea& area, WriteProblems& problems)
{
    json object = json::object();
    object["roomType"] = area.m_roomType;
    object["areaType"] = area.m_areaType;
    object["showTitleOnFloorPlan"] = area.m_showTitleOnFloorPlan;
    object["showSizeOnFloorPlan"] = area.m_showSizeOnFloorPlan;
    object["showSizeInParticulars"] = area.m_showSizeInParticulars;
    // The key is written even when there is no title, because the reader asks for "titleItem" in
    // each named area.
    object["titleItem"] = area.m_titleItem ? WriteItem(*area.m_titleItem, problems) : json();
    if (area.m_mainMeasures) {
        object["widthItem"] = SizeItemJson(area.m_mainMeasures->m_widthItem, problems);
        object["lengthItem"] = SizeItemJson(area.m_mainMeasures->m_lengthItem, problems);
        object["mainMeasures"] = WriteMeasureLinePair(area.m_mainMeasures->m_lines);
    }
    if (area.m_plusMeasures) {
        object["plusWidthItem"] = SizeItemJson(area.m_plusMeasures->m_widthItem, problems);
        object["plusLengthItem"] = SizeItemJson(area.m_plusMeasures->m_lengthItem, problems);
        object["plusMeasures"] = WriteMeasureLinePair(area.m_plusMeasures->m_lines);
    }
    json hypers = json::array();
    for (const auto& hyper : area.m_hypers)
        if (hyper) {
            json written = WriteItem(*hyper, problems);
            // A null must not enter the list: the reader requires each hyper to be an object and
            // would throw, failing the load of the whole plan. Losing one hyper is the smaller
            // harm.
            if (!written.is_null())
                hypers.push_back(std::move(written));
        }
    object["hypers"] = std::move(hypers);
    return object;
}

// Values are set one by one, but their order here has no effect on the saved text, since
// nlohmann::json keeps object keys sorted. The order within the lists does matter, because walls
// and named areas are referred to by position.
json WriteRoom(const CRoom& room, WriteProblems& problems)
{
    json object = json::object();
    object["id"] = room.m_id;
    object["priority"] = room.m_priority;
    object["extension"] = room.m_extension;
    object["outside"] = room.m_outside;
    object["isExternal"] = room.m_isExternal;
    object["squareAreaGroup"] = room.m_squareAreaGroup;
    object["isCupboard"] = room.m_isCupboard;
    object["isRoomInRoof"] = room.m_isRoomInRoof;
    object["habitable"] = room.m_habitable;
    object["heated"] = room.m_heated;
    object["hideWallSizes"] = room.m_hideWallSizes;
    object["sizesInvalidated"] = room.m_sizesInvalidated;
    object["ceilingHeight"] = room.m_ceilingHeight;
    object["describeWithSide"] = room.m_describeWithSide;
    // The reader takes this key before it makes the room, as the colour is handed to the CRoom
    // constructor. A room without the key gets its position in the list instead.
    object["colorRoomFill"] = room.m_colorRoomFill;
    object["flooringTypeFor3d"] = room.m_flooringTypeFor3d;
    object["lightsStandard"] = room.m_lightsStandard;
    object["lightsLowEnergy"] = room.m_lightsLowEnergy;
    object["lightsCFL"] = room.m_lightsCFL;
    object["userContents"] = room.m_userContents;
    object["userPreRoom"] = room.m_userPreRoom;
    object["userSizeAndShape"] = room.m_userSizeAndShape;
    object["createdFromPoints"] = RealPointsToJson(room.m_createdFromPoints);
    object["createdFromWallCorners"] = RealPointsToJson(room.m_createdFromWallCorners);
    object["createdFromUserSizes"] = room.m_createdFromUserSizes;
    // The room holds the capture as JSON text. Parsing it puts it into the tree as a nested value
    // instead of one long quoted string. Text that is not JSON throws here, and no writer on the
    // way up to WritePlan catches that.
    if (room.m_HasLidarCaptureData())
        object["lidarCaptureData"] = json::parse(room.m_lidarCaptureData);

    json walls = json::array();
    // Walls are written one for one, without skipping, so each keeps its position; the pointers
    // must not be null. Leaving one out would shift the later walls and make "mainWallIndex" point
    // at the wrong one.
    for (const auto& wall : room.m_walls)
        walls.push_back(WriteNormalWall(*wall));
    object["walls"] = std::move(walls);
    // The main wall is saved by its position counted from zero, so the third wall gives 2. The
    // reader takes a negative or too large index as no main wall.
    object["mainWallIndex"] = IndexIn(room.m_walls, room.m_mainWall.lock().get());

    json extraWalls = json::array();
    for (const auto& wall : room.m_extraWalls)
        extraWalls.push_back(WriteExtraWall(*wall));
    object["extraWalls"] = std::move(extraWalls);

    json areas = json::array();
    for (const auto& area : room.m_namedAreas)
        areas.push_back(WriteNamedArea(*area, problems));
    object["namedAreas"] = std::move(areas);
    // Depends on the areas above being written without gaps. When this index is out of range, the
    // reader falls back to the first area.
    object["currentNamedArea"] = IndexIn(room.m_namedAreas, room.m_currentNamedArea);

    json items = json::array();
    // Unlike walls, items may be skipped, since free walls refer to them by id and not by
    // position. A null entry would make the reader throw, as it does for hypers.
    for (const auto& item : room.m_items) {
        if (!item)
            continue;
        json written = WriteItem(*item, problems);
        if (!written.is_null())
            items.push_back(std::move(written));
    }
    object["items"] = std::move(items);
    // This may store null when the item fails to write; the reader passes over a null "shapeItem",
    // so the slot needs no check of its own.
    if (room.m_shapeItem)
        object["shapeItem"] = WriteItem(*room.m_shapeItem, problems);
    return object;
}

// Rooms and sides go through the same writer and differ only in the list they are stored under.
// Neither list may hold a null pointer.
json WriteFloor(const CFloor& floor, WriteProblems& problems)
{
    json object = json::object();
    json rooms = json::array();
    for (const auto& room : floor.m_rooms)
        rooms.push_back(WriteRoom(*room, problems));
    object["rooms"] = std::move(rooms);
    json sides = json::array();
    for (const auto& side : floor.m_sides)
        sides.push_back(WriteRoom(*side, problems));
    object["sides"] = std::move(sides);
    if (floor.m_titleItem)
        object["titleItem"] = WriteItem(*floor.m_titleItem, problems);
    object["isMainFloor"] = floor.m_isMainFloor;
    object["defaultFlooringTypeFor3d"] = floor.m_defaultFlooringTypeFor3d;
    object["floorIDForXML"] = floor.m_floorIDForXML;
    // The mesh is written by the mesh geometry; without it the floor has no
    // stored mesh and the reader builds one from the rooms.
    FloorMeshService* meshes = floor.m_plan ? floor.m_plan->m_services.meshService : nullptr;
    if (meshes && floor.m_mesh) {
        // The mesh has its own catch so that a failure costs the floor only its "mesh" key. The
        // rooms already in the object are kept, and the problem text tells what happened.
        try {
            json mesh = meshes->m_WriteMeshJson(*floor.m_mesh);
            if (!mesh.is_null())
                object["mesh"] = std::move(mesh);
        } catch (const std::exception& error) {
            problems.push_back(std::string("KnownLoadIssue-MeshNotWritten ") + error.what());
        }
    }
    return object;
}

json WritePlan(const CQVRData& plan, WriteProblems& problems)
{
    json object = json::object();
    // This is the version the writer uses, not the plan's own m_fileVersion, so a plan read from
    // an older file is saved under the writer's version.
    object["fileVersion"] = CQVRData::s_fileVersion;
    object["planGUID"] = plan.m_planGUID;
    object["coreSignature"] = plan.m_coreSignature;
    object["savedUsingSerial"] = plan.m_savedUsingSerial;
    object["address"] = plan.m_address;
    object["town"] = plan.m_town;
    object["postCode"] = plan.m_postCode;
    object["price"] = plan.m_price;
    object["propertyType"] = plan.m_propertyType;
    object["theirReference"] = plan.m_theirReference;
    object["extappTheirId"] = plan.m_extappTheirId;
    object["callingApp"] = plan.m_callingApp;
    object["fennlockOriginalID"] = plan.m_fennlockOriginalID;
    object["floorPlanShowsFeet"] = plan.m_settings.floorPlanShowsFeet;
    object["floorPlanShowsMetres"] = plan.m_settings.floorPlanShowsMetres;
    object["largestSizeFirst"] = plan.m_largestSizeFirst;
    object["fontSize"] = plan.m_settings.fontSize;
    object["baseTextHeight"] = plan.m_settings.baseTextHeight;
    object["editInMetresOrFeet"] = plan.m_editInMetresOrFeet;
    // Saved next to "editInMetresOrFeet", which wins on reading: the reader looks at this key only
    // when the other one is absent.
    object["editorSizeFormat"] = plan.m_GetEditorSizeFormat();
    // The current floor is saved as an index, so it holds only as long as the floors below are
    // written in the order of m_floors with none left out.
    object["currentFloorIndex"] = plan.m_IndexOfFloor(plan.m_GetCurrentFloor().get());
    object["zoomLevel"] = plan.m_zoomLevel;
    object["radNorth"] = plan.m_radNorth;
    object["showRadsOnMarketingPlan"] = plan.m_showRadsOnMarketingPlan;
    object["showHeatPumpsOnMarketingPlan"] = plan.m_showHeatPumpsOnMarketingPlan;
    object["standardThickness_internal"] = plan.m_settings.thicknesses.internal;
    object["standardThickness_external"] = plan.m_settings.thicknesses.external;
    object["customSquareAreaGroups"] = plan.m_customSquareAreaGroups;
    object["apply3dFlooringToAllFloors"] = plan.m_apply3dFlooringToAllFloors;
    object["defaultFlooringTypeFor3d"] = plan.m_defaultFlooringTypeFor3d;
    object["ukNation"] = plan.m_ukNation;
    object["previousWindowIdForEpcData"] = plan.m_previousWindowIdForEpcData;

    json extensions = json::array();
    // The map becomes a list of objects, with "number" taken from the map's key. The reader builds
    // the map again from that number and throws when an entry lacks it.
    for (const auto& [number, info] : plan.m_extensions)
        extensions.push_back({{"number", number},
                              {"construction", info.construction},
                              {"insulation", info.insulation},
                              {"roomCount", info.roomCount},
                              {"otherCount", info.otherCount}});
    object["extensions"] = std::move(extensions);

    // A plan without a compass gets no key, and a compass that fails to write is stored as null.
    // The reader makes no compass in either case.
    if (plan.m_compass)
        object["compass"] = WriteItem(*plan.m_compass, problems);

    json floors = json::array();
    for (const auto& floor : plan.m_floors)
        floors.push_back(WriteFloor(*floor, problems));
    object["floors"] = std::move(floors);
    return object;
}

} // namespace Tarvex::plan_json
