// The plan's JSON text written straight from the model.
//
// The text is byte for byte what dumping the tree of WritePlan gives: every
// object writes its keys in the order nlohmann::json keeps them (byte order
// of the keys), numbers and strings are written as the library writes them.
// Items (a room's items, its shape item, the items of its named areas, a
// floor's title, the compass) write their common members straight into the
// text; the members an item's type adds, curves and kept lidar data still
// make a small tree of their own, which the library's serializer writes into
// the same text; a floor's mesh writes itself. The problems met are reported
// in the order WritePlan reports them.
//
// Should anything fail on the way (a value the tree writer would have turned
// into a "null" plan, or a string that is not UTF-8, which the library's dump
// refuses), the text is made by the tree writer instead, so that the result
// and the problems reported stay exactly those of m_SaveDataToJson().dump().

#include "model/json/PlanJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/CWallCurve.h"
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
#include "model/items/ItemJsonMembers.h"
#include "model/json/JsonTextWriter.h"

using nlohmann::json;

namespace Tarvex::plan_json {

namespace {

void AppendProblems(WriteProblems& to, WriteProblems& from)
{
    for (std::string& problem : from)
        to.push_back(std::move(problem));
}

// An item's members taken for writing. As WriteItem does, an item whose
// members cannot be taken is reported and written as none (null).
struct ItemToWrite {
    const CRoomItem* item = nullptr;
    ItemJsonText prepared;
};

ItemToWrite PrepareItemToWrite(const CRoomItem* item, WriteProblems& problems)
{
    ItemToWrite result;
    if (!item)
        return result;
    try {
        result.prepared = item->m_PrepareJsonText();
        result.item = item;
    } catch (const std::exception& error) {
        problems.push_back(ItemNotWrittenProblem(*item, error));
    }
    return result;
}

class PlanTextWriter {
public:
    // With counting set, the text written so far is counted and dropped
    // after each room (but for its last byte, which the next separator
    // looks at), so that measuring a plan's text never holds all of it.
    explicit PlanTextWriter(std::string& out, bool counting = false, RoomTextVisitor* visitor = nullptr)
        : m_w(out), m_out(out), m_counting(counting), m_visitor(visitor)
    {
    }

    void m_Plan(const CQVRData& plan, WriteProblems& problems);
    void m_Room(const CRoom& room, WriteProblems& problems);
    // The bytes written: those dropped while counting and those still held.
    std::size_t m_Written() const { return m_dropped + m_out.size(); }

private:
    void m_Floor(const CFloor& floor, WriteProblems& problems);
    // Writes the floor's rooms or sides, telling the visitor of each.
    void m_RoomList(const CFloor& floor, const std::vector<std::shared_ptr<CRoom>>& rooms, WriteProblems& problems)
    {
        if (m_visitor)
            m_visitor->m_BeginList(floor);
        for (const auto& room : rooms) {
            m_w.m_Element();
            const std::size_t start = m_out.size();
            m_Room(*room, problems);
            if (m_visitor)
                m_visitor->m_Room(floor, *room, std::string_view(m_out).substr(start));
            m_DropCounted();
        }
    }
    void m_DropCounted()
    {
        if (!m_counting || m_out.size() < 2)
            return;
        m_dropped += m_out.size() - 1;
        m_out.erase(0, m_out.size() - 1);
    }
    void m_NamedArea(const CNamedArea& area, WriteProblems& problems);
    void m_NormalWall(const CNormalWall& wall);
    void m_ExtraWall(const CExtraWall& wall);
    void m_Section(const CWallSection& section);
    void m_MeasureLinePair(const MeasureLinePair& pair);
    void m_MeasureLine(const CMeasureLine& line);
    void m_MeasurePoint(const CMeasurePoint& point);
    void m_RealPoints(std::string_view key, const std::vector<CRealPoint>& points);
    // Writes the item as the value of the key that was just written: null
    // for none, or for an item that writes no object.
    void m_ItemValue(ItemToWrite& item)
    {
        if (!item.item || !item.item->m_WriteJsonText(m_w, item.prepared))
            m_w.m_Null();
    }
    void m_ItemMember(std::string_view key, const CRoomItem* item, WriteProblems& problems)
    {
        ItemToWrite prepared = PrepareItemToWrite(item, problems);
        m_w.m_Key(key);
        m_ItemValue(prepared);
    }
    // Writes the item as an element of a list; an item that cannot be
    // taken or writes no object is left out of the list.
    void m_ItemElement(ItemToWrite& item)
    {
        if (!item.item)
            return;
        const std::size_t mark = m_out.size();
        m_w.m_Element();
        if (!item.item->m_WriteJsonText(m_w, item.prepared))
            m_out.resize(mark);
    }

    JsonTextWriter m_w;
    std::string& m_out;
    bool m_counting;
    RoomTextVisitor* m_visitor;
    std::size_t m_dropped = 0;
};

void PlanTextWriter::m_MeasurePoint(const CMeasurePoint& point)
{
    m_w.m_Open('{');
    m_w.m_Member("isModified", point.m_isModified);
    m_w.m_Point("measurePoint", point.m_measurePoint);
    m_w.m_Member("type", point.m_type);
    if (const CWall* wall = point.m_GetWall())
        m_w.m_Member("wallId", wall->m_GetId());
    m_w.m_Close('}');
}

void PlanTextWriter::m_MeasureLine(const CMeasureLine& line)
{
    m_w.m_Open('{');
    if (line.m_from) {
        m_w.m_Key("from");
        m_MeasurePoint(*line.m_from);
    }
    m_w.m_Member("size", line.m_size);
    if (line.m_to) {
        m_w.m_Key("to");
        m_MeasurePoint(*line.m_to);
    }
    m_w.m_Close('}');
}

void PlanTextWriter::m_MeasureLinePair(const MeasureLinePair& pair)
{
    m_w.m_Open('{');
    if (pair.m_length) {
        m_w.m_Key("mlLength");
        m_MeasureLine(*pair.m_length);
    }
    if (pair.m_width) {
        m_w.m_Key("mlWidth");
        m_MeasureLine(*pair.m_width);
    }
    m_w.m_Close('}');
}

void PlanTextWriter::m_Section(const CWallSection& section)
{
    m_w.m_Open('{');
    m_w.m_Member("customThickness", section.m_customThickness);
    m_w.m_Member("end", section.m_end);
    m_w.m_Member("start", section.m_start);
    m_w.m_Member("wallType", section.m_wallType);
    m_w.m_Close('}');
}

void PlanTextWriter::m_NormalWall(const CNormalWall& wall)
{
    m_w.m_Open('{');
    m_w.m_Point("corner", wall.m_start);
    if (wall.m_curve) {
        m_w.m_Key("curvedLine");
        m_w.m_Json(wall.m_curve->m_ToJson());
    }
    m_w.m_Member("deducedSize", wall.m_deducedSize);
    m_w.m_Member("id", wall.m_id);
    m_w.m_Member("movedTooFar", wall.m_movedTooFar);
    m_w.m_Key("sections");
    m_w.m_Open('[');
    for (const auto& section : wall.m_sections)
        if (section) {
            m_w.m_Element();
            m_Section(*section);
        }
    m_w.m_Close(']');
    m_w.m_Member("userSize", wall.m_userSize);
    m_w.m_Point("vector", wall.m_vector);
    m_w.m_Member("wallSizeType", wall.m_wallSizeType);
    m_w.m_Close('}');
}

void PlanTextWriter::m_ExtraWall(const CExtraWall& wall)
{
    m_w.m_Open('{');
    // The live link decides; the stored id only stands in for a link that a
    // plan being read has not resolved.
    auto owner = wall.m_attachedTo.lock();
    m_w.m_Member("attachedToItemId", owner ? owner->m_id : wall.m_attachedToItemId);
    m_w.m_Point("corner", wall.m_start);
    m_w.m_Point("farCorner", wall.m_farCorner);
    m_w.m_Member("hidden", wall.m_hidden);
    m_w.m_Member("id", wall.m_id);
    m_w.m_Member("madeByItem", wall.m_madeByItem);
    m_w.m_Close('}');
}

void PlanTextWriter::m_NamedArea(const CNamedArea& area, WriteProblems& problems)
{
    // The items' members are taken first, in the order WriteNamedArea takes
    // them, so that their problems come in that order.
    const auto prepare = [&problems](const std::shared_ptr<CRoomItem>& item) {
        return PrepareItemToWrite(item.get(), problems);
    };
    ItemToWrite title = prepare(area.m_titleItem);
    ItemToWrite width;
    ItemToWrite length;
    if (area.m_mainMeasures) {
        width = prepare(area.m_mainMeasures->m_widthItem);
        length = prepare(area.m_mainMeasures->m_lengthItem);
    }
    ItemToWrite plusWidth;
    ItemToWrite plusLength;
    if (area.m_plusMeasures) {
        plusWidth = prepare(area.m_plusMeasures->m_widthItem);
        plusLength = prepare(area.m_plusMeasures->m_lengthItem);
    }
    std::vector<ItemToWrite> hypers;
    hypers.reserve(area.m_hypers.size());
    for (const auto& hyper : area.m_hypers)
        hypers.push_back(PrepareItemToWrite(hyper.get(), problems));

    m_w.m_Open('{');
    m_w.m_Member("areaType", area.m_areaType);
    m_w.m_Key("hypers");
    m_w.m_Open('[');
    for (ItemToWrite& hyper : hypers)
        m_ItemElement(hyper);
    m_w.m_Close(']');
    if (area.m_mainMeasures) {
        m_w.m_Key("lengthItem");
        m_ItemValue(length);
        m_w.m_Key("mainMeasures");
        m_MeasureLinePair(area.m_mainMeasures->m_lines);
    }
    if (area.m_plusMeasures) {
        m_w.m_Key("plusLengthItem");
        m_ItemValue(plusLength);
        m_w.m_Key("plusMeasures");
        m_MeasureLinePair(area.m_plusMeasures->m_lines);
        m_w.m_Key("plusWidthItem");
        m_ItemValue(plusWidth);
    }
    m_w.m_Member("roomType", area.m_roomType);
    m_w.m_Member("showSizeInParticulars", area.m_showSizeInParticulars);
    m_w.m_Member("showSizeOnFloorPlan", area.m_showSizeOnFloorPlan);
    m_w.m_Member("showTitleOnFloorPlan", area.m_showTitleOnFloorPlan);
    m_w.m_Key("titleItem");
    m_ItemValue(title);
    if (area.m_mainMeasures) {
        m_w.m_Key("widthItem");
        m_ItemValue(width);
    }
    m_w.m_Close('}');
}

void PlanTextWriter::m_RealPoints(std::string_view key, const std::vector<CRealPoint>& points)
{
    m_w.m_Key(key);
    m_w.m_Open('[');
    for (const CRealPoint& point : points) {
        m_w.m_Element();
        m_w.m_Open('{');
        m_w.m_Member("x", point.m_x);
        m_w.m_Member("y", point.m_y);
        m_w.m_Close('}');
    }
    m_w.m_Close(']');
}

void PlanTextWriter::m_Room(const CRoom& room, WriteProblems& problems)
{
    // Kept capture data is parsed first, as WriteRoom does: data that does
    // not parse stops the writing before the room's items are written.
    json lidar;
    if (room.m_HasLidarCaptureData())
        lidar = json::parse(room.m_lidarCaptureData);

    m_w.m_Open('{');
    m_w.m_Member("ceilingHeight", room.m_ceilingHeight);
    m_w.m_Member("colorRoomFill", room.m_colorRoomFill);
    m_RealPoints("createdFromPoints", room.m_createdFromPoints);
    m_w.m_Key("createdFromUserSizes");
    m_w.m_Open('[');
    for (const auto size : room.m_createdFromUserSizes) {
        m_w.m_Element();
        m_w.m_Value(size);
    }
    m_w.m_Close(']');
    m_RealPoints("createdFromWallCorners", room.m_createdFromWallCorners);
    m_w.m_Member("currentNamedArea", IndexIn(room.m_namedAreas, room.m_currentNamedArea));
    m_w.m_Member("describeWithSide", room.m_describeWithSide);
    m_w.m_Member("extension", room.m_extension);
    m_w.m_Key("extraWalls");
    m_w.m_Open('[');
    for (const auto& wall : room.m_extraWalls) {
        m_w.m_Element();
        m_ExtraWall(*wall);
    }
    m_w.m_Close(']');
    m_w.m_Member("flooringTypeFor3d", room.m_flooringTypeFor3d);
    m_w.m_Member("habitable", room.m_habitable);
    m_w.m_Member("heated", room.m_heated);
    m_w.m_Member("hideWallSizes", room.m_hideWallSizes);
    m_w.m_Member("id", room.m_id);
    m_w.m_Member("isCupboard", room.m_isCupboard);
    m_w.m_Member("isExternal", room.m_isExternal);
    m_w.m_Member("isRoomInRoof", room.m_isRoomInRoof);

    // The items' problems follow those of the named areas, as in WriteRoom.
    WriteProblems itemProblems;
    m_w.m_Key("items");
    m_w.m_Open('[');
    for (const auto& item : room.m_items) {
        ItemToWrite prepared = PrepareItemToWrite(item.get(), itemProblems);
        m_ItemElement(prepared);
    }
    m_w.m_Close(']');
    if (room.m_HasLidarCaptureData()) {
        m_w.m_Key("lidarCaptureData");
        m_w.m_Json(lidar);
    }
    m_w.m_Member("lightsCFL", room.m_lightsCFL);
    m_w.m_Member("lightsLowEnergy", room.m_lightsLowEnergy);
    m_w.m_Member("lightsStandard", room.m_lightsStandard);
    m_w.m_Member("mainWallIndex", IndexIn(room.m_walls, room.m_mainWall.lock().get()));
    m_w.m_Key("namedAreas");
    m_w.m_Open('[');
    for (const auto& area : room.m_namedAreas) {
        m_w.m_Element();
        m_NamedArea(*area, problems);
    }
    m_w.m_Close(']');
    AppendProblems(problems, itemProblems);
    m_w.m_Member("outside", room.m_outside);
    m_w.m_Member("priority", room.m_priority);
    if (room.m_shapeItem)
        m_ItemMember("shapeItem", room.m_shapeItem.get(), problems);
    m_w.m_Member("sizesInvalidated", room.m_sizesInvalidated);
    m_w.m_Member("squareAreaGroup", room.m_squareAreaGroup);
    m_w.m_Member("userContents", room.m_userContents);
    m_w.m_Member("userPreRoom", room.m_userPreRoom);
    m_w.m_Member("userSizeAndShape", room.m_userSizeAndShape);
    m_w.m_Key("walls");
    m_w.m_Open('[');
    for (const auto& wall : room.m_walls) {
        m_w.m_Element();
        m_NormalWall(*wall);
    }
    m_w.m_Close(']');
    m_w.m_Close('}');
}

void PlanTextWriter::m_Floor(const CFloor& floor, WriteProblems& problems)
{
    m_w.m_Open('{');
    m_w.m_Member("defaultFlooringTypeFor3d", floor.m_defaultFlooringTypeFor3d);
    m_w.m_Member("floorIDForXML", floor.m_floorIDForXML);
    m_w.m_Member("isMainFloor", floor.m_isMainFloor);
    // The mesh is written by the mesh geometry; without it the floor has no
    // stored mesh and the reader builds one from the rooms. Its problem comes
    // after those of the rooms, as in WriteFloor.
    WriteProblems meshProblems;
    FloorMeshService* meshes = floor.m_plan ? floor.m_plan->m_services.meshService : nullptr;
    if (meshes && floor.m_mesh) {
        // A mesh that fails leaves no part of itself in the plan's text. It
        // is the floor's largest value: written in place to be kept (a copy
        // would hold it twice), and written aside to be counted, its size
        // counted and its text dropped at once.
        auto write = [&](std::string& out) {
            try {
                return meshes->m_WriteMeshText(*floor.m_mesh, out);
            } catch (const std::exception& error) {
                meshProblems.push_back(std::string("KnownLoadIssue-MeshNotWritten ") + error.what());
                return false;
            }
        };
        if (m_counting) {
            std::string mesh;
            if (write(mesh)) {
                m_w.m_Key("mesh");
                // The last byte stays for the next separator to look at.
                if (!mesh.empty()) {
                    m_dropped += m_out.size() + mesh.size() - 1;
                    m_out.assign(1, mesh.back());
                }
            }
        } else {
            const std::size_t start = m_out.size();
            m_w.m_Key("mesh");
            if (!write(m_out))
                m_out.resize(start);
        }
    }
    m_w.m_Key("rooms");
    m_w.m_Open('[');
    m_RoomList(floor, floor.m_rooms, problems);
    m_w.m_Close(']');
    m_w.m_Key("sides");
    m_w.m_Open('[');
    m_RoomList(floor, floor.m_sides, problems);
    m_w.m_Close(']');
    if (floor.m_titleItem)
        m_ItemMember("titleItem", floor.m_titleItem.get(), problems);
    AppendProblems(problems, meshProblems);
    m_w.m_Close('}');
}

void PlanTextWriter::m_Plan(const CQVRData& plan, WriteProblems& problems)
{
    m_w.m_Open('{');
    m_w.m_Member("address", plan.m_address);
    m_w.m_Member("apply3dFlooringToAllFloors", plan.m_apply3dFlooringToAllFloors);
    m_w.m_Member("baseTextHeight", plan.m_settings.baseTextHeight);
    m_w.m_Member("callingApp", plan.m_callingApp);
    if (plan.m_compass)
        m_ItemMember("compass", plan.m_compass.get(), problems);
    m_w.m_Member("coreSignature", plan.m_coreSignature);
    m_w.m_Member("currentFloorIndex", plan.m_IndexOfFloor(plan.m_GetCurrentFloor().get()));
    m_w.m_Key("customSquareAreaGroups");
    m_w.m_Open('[');
    for (const std::string& group : plan.m_customSquareAreaGroups) {
        m_w.m_Element();
        m_w.m_String(group);
    }
    m_w.m_Close(']');
    m_w.m_Member("defaultFlooringTypeFor3d", plan.m_defaultFlooringTypeFor3d);
    m_w.m_Member("editInMetresOrFeet", plan.m_editInMetresOrFeet);
    m_w.m_Member("editorSizeFormat", plan.m_GetEditorSizeFormat());
    m_w.m_Member("extappTheirId", plan.m_extappTheirId);
    m_w.m_Key("extensions");
    m_w.m_Open('[');
    for (const auto& [number, info] : plan.m_extensions) {
        m_w.m_Element();
        m_w.m_Open('{');
        m_w.m_Member("construction", info.construction);
        m_w.m_Member("insulation", info.insulation);
        m_w.m_Member("number", number);
        m_w.m_Member("otherCount", info.otherCount);
        m_w.m_Member("roomCount", info.roomCount);
        m_w.m_Close('}');
    }
    m_w.m_Close(']');
    m_w.m_Member("fennlockOriginalID", plan.m_fennlockOriginalID);
    m_w.m_Member("fileVersion", CQVRData::s_fileVersion);
    m_w.m_Member("floorPlanShowsFeet", plan.m_settings.floorPlanShowsFeet);
    m_w.m_Member("floorPlanShowsMetres", plan.m_settings.floorPlanShowsMetres);
    m_w.m_Key("floors");
    m_w.m_Open('[');
    for (const auto& floor : plan.m_floors) {
        m_w.m_Element();
        m_Floor(*floor, problems);
    }
    m_w.m_Close(']');
    m_w.m_Member("fontSize", plan.m_settings.fontSize);
    m_w.m_Member("largestSizeFirst", plan.m_largestSizeFirst);
    m_w.m_Member("planGUID", plan.m_planGUID);
    m_w.m_Member("postCode", plan.m_postCode);
    m_w.m_Member("previousWindowIdForEpcData", plan.m_previousWindowIdForEpcData);
    m_w.m_Member("price", plan.m_price);
    m_w.m_Member("propertyType", plan.m_propertyType);
    m_w.m_Member("radNorth", plan.m_radNorth);
    m_w.m_Member("savedUsingSerial", plan.m_savedUsingSerial);
    m_w.m_Member("showHeatPumpsOnMarketingPlan", plan.m_showHeatPumpsOnMarketingPlan);
    m_w.m_Member("showRadsOnMarketingPlan", plan.m_showRadsOnMarketingPlan);
    m_w.m_Member("standardThickness_external", plan.m_settings.thicknesses.external);
    m_w.m_Member("standardThickness_internal", plan.m_settings.thicknesses.internal);
    m_w.m_Member("theirReference", plan.m_theirReference);
    m_w.m_Member("town", plan.m_town);
    m_w.m_Member("ukNation", plan.m_ukNation);
    m_w.m_Member("zoomLevel", plan.m_zoomLevel);
    m_w.m_Close('}');
}

} // namespace

bool WritePlanText(const CQVRData& plan, std::string& text, WriteProblems& problems)
{
    text.clear();
    try {
        PlanTextWriter writer(text);
        writer.m_Plan(plan, problems);
        return true;
    } catch (const std::exception&) {
        text.clear();
        problems.clear();
        return false;
    }
}

bool WritePlanTextSize(const CQVRData& plan, std::size_t& size, RoomTextVisitor* visitor)
{
    std::string text;
    WriteProblems problems;
    try {
        PlanTextWriter writer(text, true, visitor);
        writer.m_Plan(plan, problems);
        size = writer.m_Written();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// An output of the JSON library's serializer that only counts what it is given.
class CountingOutput final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    void write_character(char /*c*/) override { ++m_count; }
    void write_characters(const char* /*s*/, std::size_t length) override { m_count += length; }
    std::size_t m_count = 0;
};

} // namespace

std::size_t DumpedTextSize(const nlohmann::json& tree)
{
    auto output = std::make_shared<CountingOutput>();
    nlohmann::detail::serializer<nlohmann::json> serializer(output, ' ', nlohmann::json::error_handler_t::replace);
    serializer.dump(tree, false, false, 0);
    return output->m_count;
}

bool WriteRoomText(const CRoom& room, std::string& text, WriteProblems& problems)
{
    const std::size_t start = text.size();
    const std::size_t problemCount = problems.size();
    try {
        // The room's object opens with its brace: nothing before it is
        // looked at.
        PlanTextWriter writer(text);
        writer.m_Room(room, problems);
    } catch (const std::exception&) {
        text.resize(start);
        problems.resize(problemCount);
        return false;
    }
    return true;
}

} // namespace Tarvex::plan_json

std::string CQVRData::m_SaveDataToText()
{
    std::string text;
    Tarvex::plan_json::WriteProblems problems;
    if (!Tarvex::plan_json::WritePlanText(*this, text, problems))
        // The tree writer gives the same text, problems and failures.
        return m_SaveDataToJson().dump();
    for (const std::string& problem : problems)
        m_AddLoadIssue(problem, -1);
    return text;
}
