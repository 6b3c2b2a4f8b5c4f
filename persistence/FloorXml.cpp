/*
 * Writes one floor of the plan description: its title, its indoor rooms in export order, then its
 * energy block. WriteFloorXml builds the heat-loss pieces once and hands them to WriteRoomXml for
 * each room, then calls WriteFloorEpc, which makes separate heat-loss information for each
 * extension and passes it to WriteExtensionXml. Tags are appended to one shared buffer as the
 * calls run, so call order is element order and each opened tag must be closed by the function
 * that opened it. The version in the context decides which attributes and extension elements
 * appear.
 */
#include "persistence/DescriptionXml.h"

#include "core/DescriptionMarkup.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "mesh/HeatLossRuns.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/EpcTotals.h"
#include "model/ExtensionInfo.h"
#include "model/FloorHeatLossQueries.h"
#include "model/Measures.h"
#include "model/RoomDescriber.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "persistence/CTagBuffer.h"
#include "persistence/EpcTotalsTags.h"
#include "strings/RoomTypeVocabulary.h"
#include "strings/Strings.h"

#include <cmath>
#include <cstdlib>

namespace {

// Changes only a to z, whatever the locale; other bytes, such as those of accented UTF-8 letters,
// pass through unchanged.
std::string UpperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The element name of a heat-loss type's run lengths: its British English name
// in upper case without blanks, "/", "." and "+".
std::string PerimeterElementName(const Tarvex::editor::Strings& english, std::int32_t type)
{
    // Built from the British English strings so that element names stay the same when the user
    // changes language. "Heat Loss" becomes "HEATLOSS".
    std::string name;
    for (char c : UpperAscii(DescriptionContext::m_HeatLossTypeName(english, type))) {
        if (c != ' ' && c != '/' && c != '.' && c != '+')
            name += c;
    }
    return name;
}

std::int32_t RoundedLength(double length)
{
    // The test is written as a negation so that NaN, which fails every comparison, also ends up as
    // 0 instead of reaching the cast. 2499.6 gives 2500.
    double rounded = std::round(length);
    if (!(rounded > INT32_MIN && rounded < INT32_MAX))
        return 0;
    return static_cast<std::int32_t>(rounded);
}

// A measure of the main area: the measure line's size when it was edited or
// set, else the extent of the area's rectangle.
std::int32_t MeasureOrExtent(const CMeasureLine* line, std::int32_t extent)
{
    // An edited line wins even when its size is 0, while an unedited one counts only with a
    // positive size. An unedited line of size 0 beside an extent of -4100 therefore gives 4100.
    if (line) {
        bool modified = (line->m_from && line->m_from->m_isModified) || (line->m_to && line->m_to->m_isModified);
        if (modified || line->m_size > 0)
            return line->m_size;
    }
    return extent < 0 ? -extent : extent;
}

} // namespace

std::string FloorTitleText(const DescriptionContext& context, const CFloor& floor, int level)
{
    // A title typed by the user comes first. Otherwise the level is shifted by 3 and clamped to
    // the list: level 0 takes name 3, and level -5 takes name 0. The sum is done in 64 bits so
    // that an extreme level cannot overflow.
    if (floor.m_titleItem && !floor.m_titleItem->m_description.empty())
        return floor.m_titleItem->m_description;
    std::vector<std::string> names = context.strings.m_LowerFloor();
    if (names.empty())
        return std::string();
    std::int64_t index = std::max<std::int64_t>(std::int64_t(level) + 3, 0);
    index = std::min<std::int64_t>(index, static_cast<std::int64_t>(names.size()) - 1);
    return names[static_cast<std::size_t>(index)];
}

std::int64_t WriteFloorXml(CTagBuffer& buffer, DescriptionContext& context, CFloor& floor, int floorIndex, int level,
                           const Tarvex::mesh::Mesh* heatLossMesh, const Tarvex::FloorHeatLossQueries& heatLoss,
                           EpcTotals* planTotals)
{
    buffer.m_OpenTag("FLOOR id=\"" + FormatInt("%d", floor.m_floorIDForXML) + "\"");
    buffer.m_AddTag("FLOORTITLE", FloorTitleText(context, floor, level));

    // Stays empty without a mesh or a mesh service; rooms are still written then, with the empty
    // pieces passed on.
    Tarvex::EdgeHeatLossPieces pieces;
    if (heatLossMesh && context.plan.m_services.meshService)
        pieces = context.plan.m_services.meshService->m_BuildEdgeHeatLossPieces(heatLoss, *heatLossMesh);
    for (const auto& room : floor.m_GetRoomsInExportOrder()) {
        if (!room || room->m_outside != 0)
            continue;
        // The position is the room's index in the floor's stored list, not its place in the export
        // order. On floor index 0, a room exported first but stored third gets "0/2"; a room whose
        // id is not found gets -1.
        std::int64_t position = -1;
        for (std::size_t i = 0; i < floor.m_rooms.size(); ++i) {
            if (floor.m_rooms[i] && floor.m_rooms[i]->m_id == room->m_id) {
                position = static_cast<std::int64_t>(i);
                break;
            }
        }
        WriteRoomXml(buffer, context, *room, FormatWithTwoNumbers("%d/%d", floorIndex, position), heatLossMesh, pieces,
                     context.itemNumbers);
    }
    // Returned to the caller, so that gross areas can be summed over floors.
    std::int64_t alternativeWallArea = WriteFloorEpc(buffer, context, floor, heatLossMesh, heatLoss, planTotals);
    buffer.m_CloseTag("FLOOR");
    return alternativeWallArea;
}

void WriteRoomXml(CTagBuffer& buffer, DescriptionContext& context, const CRoom& room, const std::string& positionId,
                  const Tarvex::mesh::Mesh* heatLossMesh, const Tarvex::EdgeHeatLossPieces& pieces,
                  const std::map<std::int32_t, std::int32_t>& itemNumbers)
{
    // The key stays empty when the room has no main area or its type has no entry, and the
    // attribute is then left out, as it is for versions before 2024112600.
    std::string key;
    if (const CNamedArea* area = room.m_GetMainArea()) {
        const auto keys = Tarvex::editor::GetRoomTypeKeys();
        auto found = keys.find(area->m_roomType);
        if (found != keys.end())
            key = found->second;
    }
    std::string opening = "ROOM id=\"" + FormatInt("%d", room.m_id) + "\"";
    if (!key.empty() && context.version >= 2024112600)
        opening += " underlying_room_type=\"" + Text::m_EscapeXmlTagText(key, true) + "\"";
    buffer.m_OpenTag(opening);

    const std::string preRoom = room.m_GetPreRoomText();
    if (!preRoom.empty())
        buffer.m_AddTag("PREROOM", preRoom + " to:");
    WriteRoomTitle(buffer, context, room);
    if (Tarvex::RoomDescriber* describer = context.plan.m_services.describer) {
        const std::string contents = describer->m_BuildRoomContentsText(room);
        if (!contents.empty())
            buffer.m_AddTag("CONTENTS", Tarvex::StripDescriptionMarkup(contents));
    }
    WriteRoomItemInfo(buffer, room);
    buffer.m_AddTag("ROOMPOS", positionId);
    if (heatLossMesh)
        WriteRoomEpc(buffer, context, room, *heatLossMesh, pieces);
    WriteRoomItems(buffer, context, room, pieces, itemNumbers);
    buffer.m_CloseTag("ROOM");
}

void WriteRoomTitle(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room)
{
    std::string title;
    const CNamedArea* area = room.m_GetMainArea();
    if (area) {
        if (auto titleItem = std::dynamic_pointer_cast<CRoomItemTitleRoom>(area->m_titleItem))
            title = titleItem->m_GetRoomName();
    }
    // A name that begins with a bracket is treated as no name. ROOMTITLE is still written, empty,
    // and the heading built from it has no name either.
    if (!title.empty() && title.front() == '(')
        title.clear();
    buffer.m_AddTag("ROOMTITLE", title);
    buffer.m_AddTag("ROOMTYPE", area ? area->m_roomType : 0);
    if (area && area->m_titleItem)
        buffer.m_AddBraceList("CUSTOMROOMTYPE", area->m_titleItem->m_GetMainTag(), "ROOMINFO");
    WriteRoomSize(buffer, context, room, title);
}

void WriteRoomSize(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room, const std::string& title)
{
    std::string heading;
    // A side gets only its title and a colon, with no SIZE block. For other rooms the name is put
    // in capitals and the size text added unchanged: "Kitchen" with "3.2m x 2.1m" gives "KITCHEN
    // 3.2m x 2.1m". Indoor rooms get the separating blank even when no size follows.
    if (room.m_IsSide()) {
        heading = title + ": ";
    } else {
        heading = UpperAscii(title);
        if (room.m_outside == 0)
            heading += ' ';
        const std::string size = room.m_GetTitleText();
        // A size the user wrote is free text, so no LENGTH or WIDTH is given beside it.
        if (!room.m_userSizeAndShape.empty()) {
            buffer.m_OpenTag("SIZE");
            buffer.m_AddTag("USERSIZE", size);
            buffer.m_CloseTag("SIZE");
            heading += size;
        } else if (!size.empty()) {
            std::int32_t length = 0;
            std::int32_t width = 0;
            if (const CNamedArea* area = room.m_GetMainArea()) {
                const CMRect& rect = area->m_titleRect;
                const Tarvex::Measures* measures = area->m_mainMeasures.get();
                length = MeasureOrExtent(measures ? measures->m_lines.m_length.get() : nullptr,
                                         rect.m_bottom - rect.m_top);
                width = MeasureOrExtent(measures ? measures->m_lines.m_width.get() : nullptr,
                                        rect.m_right - rect.m_left);
            }
            buffer.m_OpenTag("SIZE");
            buffer.m_AddTag("SIZETEXT", size);
            buffer.m_AddTag("LENGTH", FormatMeasurement(length, 1, context.plan.m_sizeShortForm));
            buffer.m_AddTag("WIDTH", FormatMeasurement(width, 1, context.plan.m_sizeShortForm));
            buffer.m_CloseTag("SIZE");
            heading += size;
        }
    }
    buffer.m_AddTag("ROOMHEADING", heading);
}

void WriteRoomItemInfo(CTagBuffer& buffer, const CRoom& room)
{
    // The tags of all items are joined first and handed over in one call, so the room gets a
    // single ITEMS list.
    std::string tags;
    for (const auto& item : room.m_items) {
        if (item)
            tags += item->m_GetMainTag();
    }
    buffer.m_AddBraceList("ITEMS", tags, "ITEMINFO");
}

std::int64_t WriteFloorEpc(CTagBuffer& buffer, DescriptionContext& context, CFloor& floor,
                           const Tarvex::mesh::Mesh* heatLossMesh, const Tarvex::FloorHeatLossQueries& heatLoss,
                           EpcTotals* planTotals)
{
    buffer.m_OpenTag("FLOOREPC");
    // Gross sums the alternative-wall area of the extensions, with negative areas taken as 0; net
    // also subtracts their openings. An area of 12,000,000 with 2,000,000 of windows and 1,500,000
    // of others adds 12,000,000 to gross and 8,500,000 to net. Net is written here, gross is
    // returned.
    std::int64_t gross = 0;
    std::int64_t net = 0;
    for (const auto& [extension, info] : context.plan.m_extensions) {
        // Extension 3 is left out of the sums, and the fixed list for older versions below omits
        // it too.
        if (extension == 3)
            continue;
        auto extensionInfo = context.m_MakeHeatLossInfo(floor, heatLossMesh, extension);
        std::int64_t area = std::max<std::int64_t>(extensionInfo->m_GetAlternativeWallArea(), 0);
        gross += area;
        auto [windows, others] = extensionInfo->m_GetAlternativeWallOpeningAreas(extension);
        net += area - (windows >= 1 ? windows : 0) - (others >= 1 ? others : 0);
        if (context.version >= 2025052600)
            WriteExtensionXml(buffer, context, floor, extension, *extensionInfo);
    }
    // Older layouts expect the same seven extension elements whether or not the plan has those
    // extensions, so the list is fixed instead of taken from the plan.
    if (context.version < 2025052600) {
        for (std::int32_t extension : {0, 1, 2, 4, 5, 6, 7}) {
            auto extensionInfo = context.m_MakeHeatLossInfo(floor, heatLossMesh, extension);
            WriteExtensionXml(buffer, context, floor, extension, *extensionInfo);
        }
    }
    if (net > 0)
        buffer.m_AddTag("ALTWALLAREA", FormatSquareMetres(net));
    // Fresh totals for this floor, counted with the heat-loss information passed in, not that of a
    // single extension. They are written first and then added to the plan's totals.
    EpcTotals totals;
    floor.m_AddToEpcTotals(totals, heatLoss);
    WriteEpcTotalsTags(totals, buffer, context.version);
    if (planTotals)
        planTotals->m_Add(totals);
    buffer.m_CloseTag("FLOOREPC");
    return gross;
}

void WriteExtensionXml(CTagBuffer& buffer, const DescriptionContext& context, const CFloor& floor,
                       std::int32_t extension, const Tarvex::FloorHeatLossQueries& heatLoss)
{
    const CQVRData& plan = context.plan;
    // Extension 4 has its own code here; the others take theirs from ExtensionCode.
    const std::string code = extension == 4 ? std::string("Excl") : ExtensionCode(extension);
    buffer.m_OpenTag("EXTENSION type=\"" + Text::m_EscapeXmlTagText(code, true) + "\"");
    buffer.m_AddTag("AREA", FormatSquareMetres(floor.m_GetTotalArea(extension, plan)));
    buffer.m_AddTag("ROOMINROOF", FormatSquareMetres(floor.m_GetRoomInRoofArea(extension, plan)));
    buffer.m_AddTag("HEIGHT", FormatMetresTwoDecimals(floor.m_GetAverageCeilingHeight(extension, plan), false));

    buffer.m_OpenTag("PERIMETERS");
    double total = heatLoss.m_GetAlternativeWallLength();
    for (const auto& run : heatLoss.m_GetRuns()) {
        if (run && (run->m_heatLossType == 0 || run->m_heatLossType == 4))
            total += run->m_GetLength();
    }
    for (std::int32_t type : {0, 2, 4})
        total += heatLoss.m_CountOpeningsByHeatLossType(type);
    buffer.m_AddTag("TOTALHEATLOSS", RoundedLength(total));
    // The lengths per type below use only the runs that belong to this extension.
    const Tarvex::mesh::HeatLossRuns runs = Tarvex::mesh::FilterHeatLossInfosByExtension(heatLoss.m_GetRuns(), extension);
    for (std::int32_t type : {0, 1, 2, 3, 4, 6}) {
        const std::string name = PerimeterElementName(context.english, type);
        if (name.empty())
            continue;
        double length = 0.0;
        for (const auto& run : runs) {
            if (run && run->m_heatLossType == type)
                length += run->m_GetLength();
        }
        // Rounded once after summing, so two runs of 1000.4 give 2001, not 2000. A type without
        // runs is still written, as 0.
        buffer.m_AddTag(name, RoundedLength(length));
    }
    buffer.m_CloseTag("PERIMETERS");

    // Unlike the figures above, these three elements are left out when their area is not positive.
    const std::int64_t alternativeWallArea = heatLoss.m_GetAlternativeWallArea();
    if (alternativeWallArea > 0)
        buffer.m_AddTag("EXTALTWALLAREA", FormatSquareMetres(alternativeWallArea));
    auto [windows, others] = heatLoss.m_GetAlternativeWallOpeningAreas(extension);
    if (windows > 0)
        buffer.m_AddTag("EXTALTWINDOWAREA", FormatSquareMetres(windows));
    if (others > 0)
        buffer.m_AddTag("EXTALTDOORAREA", FormatSquareMetres(others));
    buffer.m_CloseTag("EXTENSION");
}
