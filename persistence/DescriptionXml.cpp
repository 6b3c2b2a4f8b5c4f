/*
 * Writes the description export of a plan as tag text into one CTagBuffer. WriteDescriptionXml
 * drives the work: header and property details come first, and the short form ends there. The full
 * form then numbers the plan's items, writes the floors one after another and adds the outside,
 * the wall types and the EPC totals. The alternative wall area and the totals are gathered while
 * the floors are written, so the parts that show them have to come later. The plan's describer and
 * mesh service may be absent; their texts and heat-loss figures are then empty.
 */
#include "persistence/DescriptionXml.h"

#include "core/DescriptionMarkup.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "core/TextHelpers.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/EpcTotals.h"
#include "model/ExtensionInfo.h"
#include "model/FloorHeatLossQueries.h"
#include "model/ModelServices.h"
#include "model/PlanItemNumbering.h"
#include "model/RoomDescriber.h"
#include "model/items/CRoomItem.h"
#include "persistence/CTagBuffer.h"
#include "persistence/EpcTotalsTags.h"
#include "strings/Strings_en_gb.h"

#include <algorithm>
#include <vector>

namespace {

// Heat-loss information of a floor that has none: no runs, no lengths.
class NoHeatLoss : public Tarvex::FloorHeatLossQueries {
public:
    const std::vector<std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo>>& m_GetRuns() const override { return m_runs; }
    LengthsByType m_GetRunLengthsByHeatLossType() const override { return {}; }
    double m_GetAlternativeWallLength() const override { return 0.0; }
    BayLengthsByType m_GetBayLengthsByHeatLossType() const override { return {}; }
    Tarvex::HeatLossRunAt m_FindHeatLossRunAt(const CWall&, int32_t) const override { return {}; }

private:
    // Stays empty; it is a member because m_GetRuns returns a reference, which has to outlive the
    // call.
    std::vector<std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo>> m_runs;
};

// Every occurrence, left to right, in one pass.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t start = 0;
    while (true) {
        std::size_t found = text.find(from, start);
        if (found == std::string_view::npos)
            break;
        result.append(text.substr(start, found - start));
        result.append(to);
        // Going on behind the match means that replaced text is not searched again: "...." with
        // ".." turned into "." becomes "..", not ".". from must not be empty, since an empty match
        // would never move start on.
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

// The first floor whose isMainFloor flag is set, else the last floor.
int MainFloorIndex(const CQVRData& plan)
{
    for (std::size_t i = 0; i < plan.m_floors.size(); ++i) {
        if (plan.m_floors[i] && plan.m_floors[i]->m_isMainFloor)
            return static_cast<int>(i);
    }
    // Gives -1 for a plan without floors, and the last floor may be a null entry. A caller that
    // uses the result as an index has to check for both, as WriteOutside does.
    return static_cast<int>(plan.m_floors.size()) - 1;
}

// Code 0 and other codes outside 1 to 6 give "unknown". The words are fixed attribute values of
// the export, whatever language the context's strings are in.
const char* ConstructionText(std::int32_t code)
{
    switch (code) {
    case 1: return "granite";
    case 2: return "sandstone";
    case 3: return "solid_brick";
    case 4: return "cavity";
    case 5: return "timber_frame";
    case 6: return "system_build";
    default: return "unknown";
    }
}

// Codes outside 1 to 4 give "unknown". The older form of the wall types writes the bare code
// instead.
const char* InsulationText(std::int32_t code)
{
    switch (code) {
    case 1: return "external";
    case 2: return "filled_cavity";
    case 3: return "internal";
    case 4: return "as_built";
    default: return "unknown";
    }
}

// Starts with a blank so that calls can be chained after an element name.
std::string Attribute(std::string_view name, std::string_view value)
{
    std::string text = " ";
    text += name;
    text += "=\"";
    text += Text::m_EscapeXmlTagText(value, true);
    text += '"';
    return text;
}

} // namespace

// The texts come from the sources if they have any, else from an English set made here; english is
// made in either case. m_ownStrings and m_english are assigned while strings and english are set
// up, so they have to be declared before them: members are initialised in the order of
// declaration.
DescriptionContext::DescriptionContext(const DescriptionSources& sourcesIn, CQVRData& planIn, std::int64_t versionIn)
    : sources(sourcesIn), plan(planIn), version(versionIn),
      strings(sourcesIn.strings ? *sourcesIn.strings : *(m_ownStrings = std::make_unique<Tarvex::editor::Strings_en_gb>())),
      english(*(m_english = std::make_unique<Tarvex::editor::Strings_en_gb>()))
{
}

// Defaulted here, where the included text classes are complete types, as an owning pointer needs
// to destroy what it holds.
DescriptionContext::~DescriptionContext() = default;

std::unique_ptr<Tarvex::FloorHeatLossQueries> DescriptionContext::m_MakeHeatLossInfo(
    CFloor& floor, const Tarvex::mesh::Mesh* mesh, std::optional<std::int32_t> extension) const
{
    std::unique_ptr<Tarvex::FloorHeatLossQueries> info;
    if (plan.m_services.meshService)
        info = plan.m_services.meshService->m_MakeFloorHeatLossInfo(floor, mesh, extension);
    // Covers both a missing mesh service and one that returns nothing, so the result is never
    // null; WriteDescriptionXml dereferences it unchecked.
    if (!info)
        info = std::make_unique<NoHeatLoss>();
    return info;
}

// The texts are a parameter, so a caller can take the name from the context's strings or from its
// English set. Types outside 0 to 6 get the text for unknown.
std::string DescriptionContext::m_HeatLossTypeName(const Tarvex::editor::Strings& texts, std::int32_t type)
{
    switch (type) {
    case 0: return texts.m_HeatLoss();
    case 1: return texts.m_PartyWall();
    case 2: return texts.m_Alternative();
    case 3: return texts.m_HeatedCorridor();
    case 4: return texts.m_UHCorrAltWall();
    case 5: return texts.m_Excluded();
    case 6: return texts.m_Glazed();
    default: return texts.m_Unknown3();
    }
}

std::uint32_t DescriptionFileId(std::string_view text)
{
    // Each step is hash * 33 plus the byte, modulo 2 to the power of 32: "AB" gives 65 * 33 + 66 =
    // 2211. The cast through signed char counts bytes from 128 up as negative (0xC3 as -61) even
    // where plain char is unsigned, so a text has the same id on every platform.
    std::uint32_t hash = 0;
    for (char c : text)
        hash = hash * 33u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return hash;
}

void WriteDescriptionXml(CTagBuffer& buffer, const DescriptionSources& sources, CQVRData& plan,
                         std::string_view xmlVersion, bool shortForm)
{
    // The 0 of the short form is not used: the header and the property details do not look at the
    // version, and the function returns before the parts that do.
    DescriptionContext context(sources, plan, shortForm ? 0 : VersionStringToNumber(xmlVersion));
    buffer.m_OpenTag("PROPERTY");
    WriteDescriptionHeader(buffer, context, xmlVersion, shortForm);
    WritePropertyInfo(buffer, context, shortForm);
    if (shortForm) {
        buffer.m_CloseTag("PROPERTY");
        return;
    }

    // Has to be filled before the floors and the outside are written, since their writers are
    // handed this context.
    context.itemNumbers = NumberPlanItems(plan);
    const int mainIndex = MainFloorIndex(plan);
    std::int64_t alternativeWallArea = 0;
    EpcTotals planTotals;
    for (std::size_t i = 0; i < plan.m_floors.size(); ++i) {
        const auto& floor = plan.m_floors[i];
        if (!floor)
            continue;
        // heatLoss is made from a raw pointer to this mesh. Declared first, the mesh is destroyed
        // after heatLoss at the end of each pass.
        std::shared_ptr<Tarvex::mesh::Mesh> heatLossMesh = floor->m_BuildHeatLossMesh();
        std::unique_ptr<Tarvex::FloorHeatLossQueries> heatLoss =
            context.m_MakeHeatLossInfo(*floor, heatLossMesh.get(), std::nullopt);
        // The place in the list, so a skipped null floor still uses up a number. The difference to
        // mainIndex is the level relative to the main floor: with three floors and the second as
        // main floor, -1, 0 and 1.
        const int index = static_cast<int>(i);
        alternativeWallArea += WriteFloorXml(buffer, context, *floor, index, index - mainIndex, heatLossMesh.get(),
                                             *heatLoss, &planTotals);
    }
    WriteOutside(buffer, context);
    WriteWallTypes(buffer, context, alternativeWallArea);
    WriteEpcTotalsTags(planTotals, buffer, context.version);
    buffer.m_CloseTag("PROPERTY");
}

void WriteDescriptionHeader(CTagBuffer& buffer, const DescriptionContext& context, std::string_view xmlVersion,
                            bool shortForm)
{
    const CQVRData& plan = context.plan;
    if (shortForm) {
        buffer.m_AddTag("QVRVERSION", context.sources.programVersion);
        // The size of the list, which includes null entries that the floor loop of the full form
        // would skip.
        buffer.m_AddTag("FLOORCOUNT", static_cast<std::int32_t>(plan.m_floors.size()));
        return;
    }
    buffer.m_AddTag("XMLVERSION", xmlVersion);
    buffer.m_AddTag("QVRVERSION", context.sources.programVersion);
    buffer.m_AddTag("HASDESCRIPTIONS", 1);
    buffer.m_AddTag("SERIAL", plan.m_savedUsingSerial);
    buffer.m_AddTag("TPCID", plan.m_installationId);
    buffer.m_AddTag("FILENAME", plan.m_title);
    // The id is unsigned and can exceed 2147483647, which the int32 form of m_AddTag could not
    // show, so it is passed as text.
    buffer.m_AddTag("FILEID", UInt64ToString(DescriptionFileId(plan.m_title + plan.m_coreSignature)));
}

void WritePropertyInfo(CTagBuffer& buffer, const DescriptionContext& context, bool shortForm)
{
    CQVRData& plan = context.plan;
    // Keeps the address on one line, as each element is: "Flat 2\r\nMill Lane" becomes "Flat 2 |
    // Mill Lane". A lone line feed is left as it is.
    const std::string address = ReplaceAll(plan.m_address, "\r\n", " | ");
    if (shortForm) {
        buffer.m_AddTag("ADDRESS", address);
        buffer.m_AddTag("TOWN", plan.m_town);
        buffer.m_AddTag("POSTCODE", plan.m_postCode);
        if (!plan.m_theirReference.empty())
            buffer.m_AddTag("EXTERNALREF", plan.m_theirReference);
        return;
    }
    buffer.m_OpenTag("PROPINFO");
    buffer.m_AddTag("ADDRESS", address);
    buffer.m_AddTag("TOWN", plan.m_town);
    buffer.m_AddTag("POSTCODE", plan.m_postCode);
    buffer.m_AddTag("PRICE", plan.m_price);
    buffer.m_AddTag("TYPE", plan.m_propertyType);
    if (!plan.m_theirReference.empty())
        buffer.m_AddTag("EXTERNALREF", plan.m_theirReference);
    // Padded with blanks to three characters, so 3 is written as "  3", unlike the plain number of
    // ROOMS below.
    buffer.m_AddTag("BEDROOMS", FormatInt("%3d", plan.m_CountBedrooms()));
    buffer.m_AddTag("BATHROOMS", FormatInt("%3d", plan.m_CountBathrooms()));
    std::vector<std::string> bullets;
    if (plan.m_services.describer)
        bullets = plan.m_services.describer->m_BuildPropertyBullets(plan);
    buffer.m_OpenTag("BULLETS");
    // At most ten bullets are written. With none, the block still appears as an opening and a
    // closing line, since it has no attributes for m_CloseTag to collapse.
    for (std::size_t i = 0; i < bullets.size() && i < 10; ++i)
        buffer.m_AddTag("BULLET", bullets[i]);
    buffer.m_CloseTag("BULLETS");
    std::int64_t rooms = 0;
    for (const auto& floor : plan.m_floors) {
        if (floor)
            rooms += static_cast<std::int64_t>(floor->m_rooms.size());
    }
    // Summed in 64 bits and capped, because m_AddTag takes an int32 and a plain cast could turn a
    // larger sum negative.
    buffer.m_AddTag("ROOMS", static_cast<std::int32_t>(std::min<std::int64_t>(rooms, INT32_MAX)));
    buffer.m_CloseTag("PROPINFO");
}

void WriteOutside(CTagBuffer& buffer, DescriptionContext& context)
{
    const int index = MainFloorIndex(context.plan);
    if (index < 0 || !context.plan.m_floors[static_cast<std::size_t>(index)])
        return;
    const CFloor& floor = *context.plan.m_floors[static_cast<std::size_t>(index)];
    std::string text;
    for (int side = 0; side < 4; ++side)
        text += GetOutsideSideText(context, floor, side);
    // With no text for any of the four sides the details are left out as well, even if rooms are
    // set to be described with a side.
    if (text.empty())
        return;
    // The description texts carry their markup (bold room titles, plural
    // marks); the export shows them without it.
    buffer.m_AddTag("OUTSIDE", Tarvex::StripDescriptionMarkup(text));
    buffer.m_OpenTag("OUTSIDEDETAILS");
    for (int side = 0; side < 4; ++side)
        WriteSideOfHouse(buffer, context, floor, side);
    buffer.m_CloseTag("OUTSIDEDETAILS");
}

std::string GetOutsideSideText(const DescriptionContext& context, const CFloor& floor, int side)
{
    if (side < 0 || static_cast<std::size_t>(side) >= floor.m_sides.size() || !floor.m_sides[side])
        return std::string();
    Tarvex::RoomDescriber* describer = context.plan.m_services.describer;
    std::string text = describer ? describer->m_BuildRoomDescriptionBlock(*floor.m_sides[side]) : std::string();
    // The separator is added only behind a text, so a side without a description does not begin
    // with ". ".
    if (!text.empty())
        text += ". ";
    text += floor.m_DescribeOutsideAreas();
    // The order matters: line breaks become sentence ends first, and the later steps clean up what
    // that doubles. "Patio\r\n\r\nShed" becomes "Patio. . Shed" and then "Patio. Shed";
    // "Patio.\r\nShed" becomes "Patio.. Shed" and then "Patio. Shed". Double blanks go before ". .
    // " is looked for, or ".  . " would be missed.
    text = ReplaceAll(text, "\r\n", ". ");
    text = ReplaceAll(text, "  ", " ");
    text = ReplaceAll(text, ". . ", ". ");
    text = ReplaceAll(text, "..", ".");
    return text;
}

void WriteSideOfHouse(CTagBuffer& buffer, DescriptionContext& context, const CFloor& floor, int side)
{
    // A floor without its house-side rooms has nothing to describe the side by.
    if (side < 0 || static_cast<std::size_t>(side) >= floor.m_sides.size() || !floor.m_sides[side])
        return;
    const CRoom& sideRoom = *floor.m_sides[side];
    Tarvex::RoomDescriber* describer = context.plan.m_services.describer;
    const std::string contents = describer ? describer->m_GetRoomDescriptionText(sideRoom) : std::string();
    auto onThisSide = [side](const std::shared_ptr<CRoom>& room) {
        return room && room->m_outside != 0 && room->m_describeWithSide == side;
    };
    // Either an outside room or a description of the side itself is enough to write the element.
    bool hasOutsideRooms = std::any_of(floor.m_rooms.begin(), floor.m_rooms.end(), onThisSide);
    if (!hasOutsideRooms && contents.empty())
        return;

    // Indexed by side, so the order has to match that of floor.m_sides and the values of
    // m_describeWithSide. side must be 0 to 3, as WriteOutside passes it.
    static const char* const sideTypes[] = {"Front", "Left", "Right", "Rear"};
    buffer.m_OpenTag("SIDEOFHOUSE");
    buffer.m_AddTag("SIDETYPE", sideTypes[side]);
    buffer.m_AddTag("CONTENTS", Tarvex::StripDescriptionMarkup(contents));
    const CNamedArea* area = sideRoom.m_GetMainArea();
    // Only the first hyper of the main area is used. A tag of "{a}{b}" gives two SIDEINFO entries;
    // an empty one writes no CUSTOMINFO at all.
    if (area && !area->m_hypers.empty() && area->m_hypers.front())
        buffer.m_AddBraceList("CUSTOMINFO", area->m_hypers.front()->m_GetMainTag(), "SIDEINFO");
    // Outside rooms are written without heat-loss pieces or numbers; these empty objects fill the
    // parameters for them.
    const Tarvex::EdgeHeatLossPieces noPieces;
    const std::map<std::int32_t, std::int32_t> noNumbers;
    for (const auto& room : floor.m_GetRoomsInExportOrder()) {
        if (onThisSide(room))
            WriteRoomXml(buffer, context, *room, std::string(), nullptr, noPieces, noNumbers);
    }
    buffer.m_CloseTag("SIDEOFHOUSE");
}

void WriteWallTypes(CTagBuffer& buffer, const DescriptionContext& context, std::int64_t alternativeWallArea)
{
    const CQVRData& plan = context.plan;
    if (context.version < 2025052600) {
        buffer.m_AddTag("GREENDEAL", 0);
        buffer.m_OpenTag("WALLTYPES");
        // Number 3 is the alternative wall, written below with its area, so EXT3 and EXT4 stand
        // for 5 and 6.
        static const std::pair<const char*, std::int32_t> walls[] = {{"MAIN", 0}, {"EXT1", 1},  {"EXT2", 2},
                                                                    {"EXT3", 5}, {"EXT4", 6}, {"NSCON", 7}};
        for (const auto& [name, extension] : walls) {
            buffer.m_OpenTag(name);
            buffer.m_AddTag("CONSTRUCTION", plan.m_GetExtensionConstruction(extension));
            buffer.m_AddTag("INSULATION", plan.m_GetExtensionInsulation(extension));
            buffer.m_CloseTag(name);
        }
        buffer.m_OpenTag("ALTERNATIVE");
        buffer.m_AddTag("CONSTRUCTION", plan.m_GetExtensionConstruction(3));
        buffer.m_AddTag("INSULATION", plan.m_GetExtensionInsulation(3));
        buffer.m_AddTag("AREA", FormatSquareMetres(alternativeWallArea));
        buffer.m_CloseTag("ALTERNATIVE");
        buffer.m_CloseTag("WALLTYPES");
        return;
    }
    buffer.m_OpenTag("EXTENSIONS");
    // Writes the extensions the plan holds, where the older form above writes a fixed set of names
    // whether or not the plan has them.
    for (const auto& [number, info] : plan.m_extensions) {
        std::string name = "EXTENSION " + Attribute("type", ExtensionCode(number)) +
                           Attribute("construction", ConstructionText(info.construction)) +
                           Attribute("insulation", InsulationText(info.insulation));
        if (number == 3)
            name += Attribute("area", FormatSquareMetres(alternativeWallArea));
        // Everything is in the attributes, so the empty value makes m_AddTag write one
        // self-closing line.
        buffer.m_AddTag(name, "");
    }
    buffer.m_CloseTag("EXTENSIONS");
}
