// Opening an older plan archive: header and version gate, document fields,
// the floors, the checks after reading, the trailing blocks, recalculation
// and the hand-over to the open document.

#include "persistence/ArchivePlan.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CXArchive.h"
#include "drawing/CQVRMapping.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CExtraWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/FloorMeshService.h"
#include "model/Measures.h"
#include "model/Perimeter.h"
#include "model/PlanHost.h"
#include "model/PlanSettings.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemTitle.h"
#include "model/json/PlanJson.h"
#include "persistence/ArchiveReaders.h"

namespace Tarvex {

namespace archive {

using plan_json::Limits;

namespace {

// A count equal to the limit still passes; the first one above it throws.
void CheckTotal(std::size_t count, std::size_t limit, const char* what)
{
    if (count > limit)
        throw std::runtime_error(std::string("The plan holds more ") + what + " than a plan may hold ("
                                 + std::to_string(limit) + ")");
}

} // namespace

// Each call counts the new element before testing it, so with a limit of N the call for element N
// + 1 throws. These totals run over the whole plan, while ReadCount bounds one list at a time.
void LoadCounts::m_AddRoom() { CheckTotal(++rooms, Limits::s_roomsPerPlan, "rooms"); }
void LoadCounts::m_AddWall() { CheckTotal(++walls, Limits::s_wallsPerPlan, "walls"); }
void LoadCounts::m_AddItem() { CheckTotal(++items, Limits::s_itemsPerPlan, "items"); }

// Reads a list's length and refuses it before the caller creates anything for it. bytesPerElement
// is the least room one element takes in the file: the floors pass 4, so a count of 1000 needs at
// least 4000 bytes still unread. A count of 0 is accepted.
std::size_t ReadCount(CXArchive& archive, std::size_t bytesPerElement, std::size_t limit, const char* what)
{
    int32_t count = archive.m_ReadInt();
    // The sign has to be tested first, because the casts below would turn a negative count into a
    // huge positive one.
    if (count < 0)
        throw std::runtime_error("The archive holds a negative count (" + std::to_string(count) + ") of " + what);
    // The product is taken in 64 bits, so a large count times a small element size cannot wrap
    // round and slip under the bytes remaining.
    if (uint64_t(count) * bytesPerElement > archive.m_GetBytesRemaining())
        throw std::runtime_error("The archive holds a count of " + std::to_string(count) + " " + what
                                 + " that the rest of the file cannot hold");
    if (static_cast<std::size_t>(count) > limit)
        throw std::runtime_error("The archive holds more " + std::string(what) + " than a plan may hold ("
                                 + std::to_string(limit) + ")");
    return static_cast<std::size_t>(count);
}

namespace {

// Strict check that the whole text is well-formed UTF-8; an empty text passes. MakeTextUtf8 relies
// on a false result to recognise single-byte text, so accepting malformed sequences here would
// leave such text unconverted.
bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xC3 >> 5 is 6, so two bytes follow the
        // two-byte pattern. A stray continuation byte such as 0x80 matches no pattern, gets 0 and
        // is refused, as is a sequence cut off by the end of the text.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, this is the lowest code that needs that many bytes. C0 AF
        // decodes to 0x2F, below 0x80, and is refused as overlong; the surrogates and codes above
        // 0x10FFFF are refused with it.
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Encodes one code in one to three bytes, which is enough for codes up to 0xFFFF: the caller
// passes a single byte or a 16-bit table entry. For example 0xE9 becomes C3 A9, and 0x20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes become U+FFFD.
constexpr uint16_t kWindows1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                       0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

// Text that is already valid UTF-8, plain ASCII included, stays untouched. Otherwise the whole
// text is taken as Windows-1252 and converted byte by byte. The result is valid UTF-8, so a second
// call changes nothing.
void MakeTextUtf8(std::string& text)
{
    if (IsValidUtf8(text))
        return;
    std::string out;
    out.reserve(text.size() * 2);
    for (char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        // Only 0x80 to 0x9F need the table: 0x80 takes entry 0, U+20AC. From 0xA0 up, and below
        // 0x80, the byte value is already the Unicode code.
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kWindows1252[c - 0x80] : c);
    }
    text = std::move(out);
}

// Used for texts the plan keeps or shows. Texts that are only skipped are read with m_ReadString
// directly, as their encoding does not matter.
std::string ReadText(CXArchive& archive)
{
    std::string text = archive.m_ReadString();
    MakeTextUtf8(text);
    return text;
}

// The index comes in as a signed 64-bit value so that a negative one is caught before the unsigned
// comparison. With a count of 0 every index throws.
void CheckIndex(int64_t index, std::size_t count, const char* what)
{
    if (index < 0 || static_cast<uint64_t>(index) >= count)
        throw std::out_of_range(std::string(what) + " " + std::to_string(index) + " is out of range");
}

} // namespace archive

namespace {

using archive::ReadCount;
using archive::ReadText;
using plan_json::Limits;

// ReadPlan treats files below the oldest version as version 1000, which its gate then refuses;
// files above the newest are refused once the writer's text is read, as the message quotes it.
constexpr int32_t kOldestVersion = 4100;
constexpr int32_t kNewestVersion = 2022110400;
// ReadPlan expects this value right after the document fields. A mismatch means that reading has
// fallen out of step with the file.
constexpr int32_t kEndMarker = 124356018;

// The plan host while a plan is read into a new document: the item creators,
// names, clock and log are the editor's; what would change the editor's view
// or selection waits until the plan is taken over.
class LoadingHost : public PlanHost {
public:
    // The host may be null: the methods then fall back to the base clock, no names, no creators,
    // or do nothing.
    explicit LoadingHost(PlanHost* host) : m_host(host) { }
    int64_t m_GetTickCount() override { return m_host ? m_host->m_GetTickCount() : PlanHost::m_GetTickCount(); }
    void m_AddToLog(const std::string& line) override
    {
        if (m_host)
            m_host->m_AddToLog(line);
    }
    std::vector<std::string> m_GetFloorNames() override { return m_host ? m_host->m_GetFloorNames() : std::vector<std::string>(); }
    void m_OnRoomLoaded(const std::shared_ptr<CRoom>& room) override
    {
        if (m_host)
            m_host->m_OnRoomLoaded(room);
    }
    std::shared_ptr<WallItemCreator> m_CreateNormalWallItemCreator(const std::shared_ptr<CNormalWall>& wall) override
    {
        return m_host ? m_host->m_CreateNormalWallItemCreator(wall) : nullptr;
    }
    std::shared_ptr<WallItemCreator> m_CreateExtraWallItemCreator(const std::shared_ptr<CExtraWall>& wall) override
    {
        return m_host ? m_host->m_CreateExtraWallItemCreator(wall) : nullptr;
    }

private:
    // Not owned. This object itself lives only as long as the call of LoadPlanFromArchive.
    PlanHost* m_host;
};

// Why a load stopped: the message for the user (may be empty, as some
// failures leave only a load issue).
struct LoadFailed {
    // When empty, LoadPlanFromArchive shows the plan's load issue instead and returns a general
    // message. The struct does not derive from std::exception, so handlers for that type let it
    // through.
    std::string result;
};

// What ReadPlan finds that has no place in the plan itself. The display flag belongs to the host
// and is passed on only after a successful load; planDisplayFlagRead tells a stored false from a
// flag the file did not set.
struct ReadOutcome {
    bool planDisplayFlagRead = false;
    bool planDisplayFlag = false;
    // One entry per floor in file order, kept for the recalculation after all blocks are read.
    std::vector<std::shared_ptr<CPerimeter>> perimeters;
};

using ItemVisit = std::vector<std::shared_ptr<CRoomItem>>;

// Appends the room's items in a fixed order, leaving out null ones. The order matters to
// GiveUniqueIds: of two items with the same id, the one collected first keeps it.
void CollectRoomItems(const CRoom& room, ItemVisit& items)
{
    auto add = [&items](const std::shared_ptr<CRoomItem>& item) {
        if (item)
            items.push_back(item);
    };
    add(room.m_shapeItem);
    for (const auto& item : room.m_items)
        add(item);
    for (const auto& area : room.m_namedAreas) {
        add(area->m_titleItem);
        // Either set of measures may be missing, hence the raw pointers and the null test.
        for (const auto* measures : {area->m_mainMeasures.get(), area->m_plusMeasures.get()})
            if (measures) {
                add(measures->m_widthItem);
                add(measures->m_lengthItem);
            }
        for (const auto& hyper : area->m_hypers)
            add(hyper);
    }
}

// Repeated item, wall and room ids get new ones (the first holder in plan
// order keeps its id), counting on from the largest id read; so do items
// stored without an id.
void GiveUniqueIds(CQVRData& plan)
{
    ItemVisit items;
    if (plan.m_compass)
        items.push_back(plan.m_compass);
    for (const auto& floor : plan.m_floors) {
        if (floor->m_titleItem)
            items.push_back(floor->m_titleItem);
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list)
                CollectRoomItems(*room, items);
    }
    // The counter is raised past the ids in use before new ones are given out. With ids 5, 9 and 5
    // and a counter of 3, it moves to 6 and then to 10, so the second 5 is renumbered from 10 on.
    // INT32_MAX is left out because adding 1 to it would overflow.
    for (const auto& item : items)
        if (item->m_id >= plan.m_itemCounter && item->m_id < INT32_MAX)
            plan.m_itemCounter = item->m_id + 1;
    // An id of 0 or below names no item: such items get new ids too.
    std::set<int32_t> seen;
    for (const auto& item : items)
        if (item->m_id <= 0 || !seen.insert(item->m_id).second) {
            item->m_id = plan.m_TakeItemId();
            // The new id is recorded too, so that a later item already holding it counts as a
            // repeat.
            seen.insert(item->m_id);
        }

    // Normal and extra walls of all floors and sides share one set of ids. Unlike for items, 0 is
    // a valid wall id; only negative ones count as missing.
    std::set<int32_t> walls;
    for (const auto& floor : plan.m_floors)
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list) {
                auto give = [&](CWall& wall) {
                    if (wall.m_id < 0 || !walls.insert(wall.m_id).second) {
                        wall.m_id = plan.m_TakeWallId();
                        walls.insert(wall.m_id);
                    }
                };
                for (const auto& wall : room->m_walls)
                    give(*wall);
                for (const auto& wall : room->m_extraWalls)
                    give(*wall);
            }
    plan.m_AssignMissingRoomIds();

    // The limit is tested last because the steps above can themselves push ids past it.
    auto check = [](int32_t id) {
        if (id > Limits::s_id)
            throw std::runtime_error("The plan needs more ids than a plan may hold");
    };
    for (const auto& item : items)
        check(item->m_id);
    for (const auto& floor : plan.m_floors)
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list) {
                check(room->m_id);
                for (const auto& wall : room->m_walls)
                    check(wall->m_id);
                for (const auto& wall : room->m_extraWalls)
                    check(wall->m_id);
            }
}

// Checks each floor, refreshes it and drops empty floors that are not at the outer ends of the
// building. A floor that fails its check ends the load. It runs before the current floor is
// chosen, so the file's floor index is applied to the floors that remain.
void CheckAndRemoveFloors(CQVRData& plan)
{
    // The index moves on only when the floor stays, since a removal shifts the next floor into the
    // same position.
    for (std::size_t d = 0; d < plan.m_floors.size();) {
        // This copy keeps the floor alive while it is being taken out of the plan's list.
        auto floor = plan.m_floors[d];
        auto main = plan.m_GetMainFloor();
        if (!floor->m_CheckAfterLoad(plan, false)) {
            if (floor != main) {
                if (d + 1 == plan.m_floors.size()) {
                    plan.m_RemoveFloor(floor.get());
                } else {
                    floor->m_rooms.clear();
                    floor->m_NewRoom();
                }
            }
            // The empty text leaves the explanation to the plan's load issue, if the check
            // recorded one.
            throw LoadFailed{""};
        }
        floor->m_AfterLoadUpdate();
        floor->m_CalcExtent(true);
        floor->m_RefreshAfterLoad();
        if (floor != main && floor->m_rooms.empty()) {
            std::size_t mainIndex = 0;
            for (std::size_t i = 0; i < plan.m_floors.size(); ++i)
                if (plan.m_floors[i] == main)
                    mainIndex = i;
            // An empty floor may stay only as the last one above the main floor or the first one
            // below it. With the main floor at index 1 of four and floors 2 and 3 empty, floor 2
            // is removed; floor 3 moves to index 2, is then the last and stays.
            bool topAboveMain = d + 1 == plan.m_floors.size() && d > mainIndex;
            bool bottomBelowMain = d == 0 && d < mainIndex;
            if (!topAboveMain && !bottomBelowMain) {
                plan.m_RemoveFloor(floor.get());
                if (plan.m_floors.empty()) {
                    plan.m_AddLoadIssue("All floors were deleted during integrity checking.", -1);
                    throw LoadFailed{""};
                }
                continue;
            }
        }
        for (const auto& room : floor->m_rooms)
            for (const auto& item : room->m_items)
                if (item)
                    item->m_RebuildParts();
        ++d;
    }
}

// The floors' meshes are built while the floors are checked, before the
// trailing blocks give the plan's wall thicknesses. A floor whose mesh the
// file does not hold is built again with those thicknesses, and its rooms
// settle on it by the step a plan read from its JSON without a stored mesh
// takes, so that the plan saved from this one reads back the same.
void BuildMeshesNotRead(CQVRData& plan, const std::vector<std::shared_ptr<Tarvex::mesh::Mesh>>& built)
{
    // Floors are matched by position, so none may be added or removed between taking the list and
    // this call. An unchanged pointer means the trailing blocks brought no mesh for that floor.
    for (std::size_t i = 0; i < plan.m_floors.size() && i < built.size(); ++i)
        if (plan.m_floors[i]->m_mesh == built[i])
            Tarvex::plan_json::RebuildMeshFromRooms(*plan.m_floors[i]);
}

// The blocks follow one another without tags, so they can only be read in this order. The file may
// end before a later block; the fields from there on then keep their present values.
void ReadTrailingBlocks(CQVRData& plan, CXArchive& archive, int32_t v)
{
    if (archive.m_IsAtEnd())
        return;
    std::string first = ReadText(archive);
    // Before this version the first text is a list of key=value entries parted by semicolons and
    // cut off at the marker. From "a=1;guid=X//JSON//..." the list is "a=1;guid=X" and the GUID is
    // X. Later files store the GUID as the whole text.
    if (v < 2022040200) {
        std::string list = first.substr(0, first.find("//JSON//"));
        std::size_t start = 0;
        // The bound includes the list's size, so an empty list or a trailing semicolon yields one
        // empty entry, which has no equals sign and is passed over.
        while (start <= list.size()) {
            std::size_t end = list.find(';', start);
            std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::size_t equals = entry.find('=');
            if (equals != std::string::npos && entry.substr(0, equals) == "guid" && plan.m_planGUID.empty())
                plan.setPlanGUID(entry.substr(equals + 1), "OldLoader_Main::m_LoadMoreAvailableData-2");
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    } else {
        plan.setPlanGUID(first, "OldLoader_Main::m_LoadMoreAvailableData-1");
    }

    if (archive.m_IsAtEnd())
        return;
    int32_t internal = archive.m_ReadInt();
    int32_t external = archive.m_ReadInt();
    plan_json::CheckMagnitude(internal, Limits::s_coordinate, "a wall thickness");
    plan_json::CheckMagnitude(external, Limits::s_coordinate, "a wall thickness");
    // Values below 1 count as not set and take the defaults: a stored 0 or -5 gives 100 inside and
    // 200 outside. The magnitude checks above look at the values as stored.
    plan.m_settings.thicknesses.internal = internal < 1 ? 100 : internal;
    plan.m_settings.thicknesses.external = external < 1 ? 200 : external;

    if (archive.m_IsAtEnd())
        return;
    // The file has one size per floor, followed by one per named area of that floor's rooms. Each
    // integer is read even when there is no title item to take it; skipping one would shift all
    // later reads.
    for (const auto& floor : plan.m_floors) {
        int32_t size = archive.m_ReadInt();
        if (auto* title = dynamic_cast<CRoomItemTitle*>(floor->m_titleItem.get()))
            title->m_customTitleSize = size;
        for (const auto& room : floor->m_rooms)
            for (const auto& area : room->m_namedAreas) {
                int32_t areaSize = archive.m_ReadInt();
                if (auto* title = dynamic_cast<CRoomItemTitle*>(area->m_titleItem.get()))
                    title->m_customTitleSize = areaSize;
            }
    }

    if (archive.m_IsAtEnd())
        return;
    plan.m_extappTheirId = ReadText(archive);

    if (archive.m_IsAtEnd())
        return;
    // Read as unsigned, so a negative count such as -1 becomes 4294967295 and falls under the same
    // limit as one that is too large.
    uint32_t groups = static_cast<uint32_t>(archive.m_ReadInt());
    if (groups >= 100) {
        if (plan.m_services.host)
            plan.m_services.host->m_AddToLog("KnownLoadIssue-TooManyCustomSquareAreaGroups-" + std::to_string(groups)
                                             + "\r\n");
        // No load issue is added, so the plan can still open. The rest of the file is left unread,
        // as the start of the next block is not known; BuildMeshesNotRead then rebuilds the
        // floors' meshes.
        return;
    }
    for (uint32_t i = 0; i < groups; ++i)
        plan.m_customSquareAreaGroups.push_back(archive::ReadText(archive));

    if (archive.m_IsAtEnd())
        return;
    // A mesh that cannot be read does not throw further. The text goes to the plan's load issue,
    // which ReadPlan tests once the trailing blocks are done.
    try {
        archive::LoadPlanMeshes(plan, archive);
    } catch (const std::exception& error) {
        std::string text = std::string("m_LoadMesh error: ") + error.what();
        std::fputs((text + "\n").c_str(), stderr);
        plan.m_AddLoadIssue("", 0);
        plan.m_AddLoadIssue(text, -1);
        return;
    }

    if (archive.m_IsAtEnd())
        return;
    // Read only to get past it to the fields behind.
    archive.m_ReadString();
    if (archive.m_IsAtEnd())
        return;
    plan.m_callingApp = archive.m_ReadInt();
    if (archive.m_IsAtEnd())
        return;
    plan.m_apply3dFlooringToAllFloors = archive.m_ReadByte() != 0;
    plan.m_defaultFlooringTypeFor3d = archive.m_ReadInt();
    if (archive.m_IsAtEnd())
        return;
    plan.m_showHeatPumpsOnMarketingPlan = archive.m_ReadByte() != 0;
}

// Steps up to the recalculation; throws LoadFailed (or any std::exception)
// when the plan cannot be opened.
void ReadPlan(CQVRData& plan, CXArchive& archive, bool repairCheck, ReadOutcome& outcome)
{
    plan.m_theirReference.clear();
    plan.m_extappTheirId.clear();
    plan.m_largestSizeFirst = false;
    plan.m_AddLoadIssue("", 0);
    plan.m_savedUsingSerial = "(Unknown)";

    // Header.
    archive.m_ReadInt();
    const int32_t fileVersion = archive.m_ReadInt();
    plan.m_fileVersion = fileVersion;
    int32_t v = fileVersion;
    // This integer exists from 4007 on and may only be 0 or 1.
    if (fileVersion >= 4007) {
        int32_t check = archive.m_ReadInt();
        if (check != 0 && check != 1)
            throw std::runtime_error("Corrupted file (1)");
    }
    if (fileVersion >= 4009)
        plan.m_installationId = ReadText(archive);
    if (fileVersion < kOldestVersion) {
        // None of the fields in the other branch are read for such files. The value lies below the
        // gate's 3201, so they are refused; m_fileVersion keeps the number found in the file.
        v = 1000;
    } else {
        // Here and below, many integers are read and dropped. They must still be consumed under
        // exactly these version conditions, or each later field is read from the wrong position.
        if (v < 4103)
            archive.m_ReadInt();
        std::string serial = archive.m_ReadString();
        // The length is measured on the raw bytes, before the conversion, which can make a text
        // longer.
        plan.m_savedUsingSerial = serial.size() < 10 ? "(Unknown)" : serial;
        archive::MakeTextUtf8(plan.m_savedUsingSerial);
        if (v >= 4101)
            archive.m_ReadInt();
        if (v >= 4945) {
            archive.m_ReadInt();
            archive.m_ReadInt();
        }
        if (v >= 4948)
            plan.m_coreSignature = ReadText(archive);
        if (v >= 4946)
            archive.m_ReadInt();
    }

    // Version gate.
    if (v < 3201)
        throw LoadFailed{"This file was created using an earlier version of Tarvex, and cannot be opened."};
    // Comes before the test for newer versions because their message quotes it.
    std::string writer = ReadText(archive);
    if (v > kNewestVersion)
        throw LoadFailed{"This file was created using a later version of Tarvex (" + writer
                         + "), and cannot be opened."};

    // Document fields.
    try {
        plan.m_address = ReadText(archive);
        plan.m_town = ReadText(archive);
        plan.m_postCode = ReadText(archive);
        plan.m_price = ReadText(archive);
        plan.m_propertyType = ReadText(archive);
    } catch (const std::exception& error) {
        // A failure in these first texts is recorded under its own tag, so that it is shown as a
        // load issue rather than as a general archive error.
        plan.m_AddLoadIssue(std::string("KnownLoadIssue-StartStrings-") + error.what(), -1);
        throw LoadFailed{""};
    }
    archive.m_ReadString();
    archive.m_ReadString();
    plan.m_theirReference = ReadText(archive);
    archive.m_ReadInt();
    archive.m_ReadInt(); // the plan integer: kept nowhere else
    plan.m_settings.floorPlanShowsFeet = archive.m_ReadBool();
    plan.m_settings.floorPlanShowsMetres = archive.m_ReadBool();
    // Files before 4928 store the flag here, and those from 4927 on have another one further down.
    // Version 4927 has both: a later nonzero value sets the flag to true, and a later 0 leaves
    // what was read here.
    if (v < 4928) {
        outcome.planDisplayFlagRead = true;
        outcome.planDisplayFlag = archive.m_ReadBool();
    }
    if (v < 4931)
        archive.m_ReadInt();
    int32_t fontSize = archive.m_ReadInt();
    plan.m_settings.fontSize = fontSize < 1 ? 1 : fontSize;
    plan_json::CheckMagnitude(plan.m_settings.fontSize, Limits::s_fontSize, "a text size");
    CalculatePlanFontSizes(plan.m_settings);
    // Versions 4900 to 4925 do not store this height.
    if (v >= 4926 || (v >= 4397 && v <= 4899)) {
        plan.m_settings.baseTextHeight = archive.m_ReadInt();
        plan_json::CheckCoordinate(plan.m_settings.baseTextHeight, "a base text height");
    }
    // Calculated again because the base text height may only now have come from the file.
    CalculatePlanFontSizes(plan.m_settings);
    // The ranges include both ends and overlap. At version 4930 this integer, the next one and the
    // pair after them are all present, four in a row, while 4931 drops the second and gains others
    // below.
    if (v >= 4930 && v <= 4946)
        archive.m_ReadInt();
    if (v >= 4362 && v <= 4930)
        archive.m_ReadInt();
    if (v < 4929) {
        archive.m_ReadInt();
    } else {
        archive.m_ReadInt();
        archive.m_ReadInt();
    }
    if (v >= 5101)
        archive.m_ReadInt();
    if (v >= 4931) {
        archive.m_ReadInt();
        archive.m_ReadInt();
    }
    plan.m_editInMetresOrFeet = archive.m_ReadInt() == 14 ? 1 : 0;
    archive.m_ReadInt();
    std::size_t floorCount = ReadCount(archive, 4, Limits::s_floors, "floors");

    // Floors.
    plan.m_currentFloor.reset();
    plan.m_roomCounter = 0;
    // All floors are created before the first one is filled, and then read in the same order with
    // one LoadState.
    for (std::size_t i = 0; i < floorCount; ++i)
        plan.m_floors.push_back(CFloor::m_Create(plan));
    archive::LoadState state{archive, plan, v, {}, {}};
    for (const auto& floor : plan.m_floors) {
        archive::FloorReadResult read = archive::LoadFloorFromArchive(*floor, state);
        outcome.perimeters.push_back(read.perimeter);
        if (read.result.m_Failed()) {
            plan.m_AddLoadIssue(read.result.text, read.result.code);
            throw LoadFailed{""};
        }
    }

    // Identities and defaults.
    // One pass: collecting again after each id would take a time that grows
    // with the square of the walls a file can hold.
    for (const auto& wall : plan.m_CollectWallsNeedingIds())
        wall->m_id = plan.m_TakeWallId();
    plan.m_AssignMissingRoomIds();
    // A plan with a single floor has it as its main floor, whatever the file says.
    if (plan.m_floors.size() == 1 && !plan.m_floors.front()->m_isMainFloor)
        plan.m_floors.front()->m_isMainFloor = true;
    if (plan.m_floors.empty()) {
        // An issue recorded earlier is kept, as it is closer to the cause.
        if (plan.m_loadIssue.empty())
            plan.m_AddLoadIssue("There are no floors in this property.", -1);
        throw LoadFailed{""};
    }
    if (!plan.m_GetCurrentFloor())
        plan.m_currentFloor = plan.m_floors.front();

    CheckAndRemoveFloors(plan);

    // Current floor and room, zoom.
    int32_t floorIndex = archive.m_ReadInt();
    // An index outside the remaining floors falls back to the first one; the list was tested for
    // being empty above.
    if (floorIndex < 0 || static_cast<std::size_t>(floorIndex) >= plan.m_floors.size())
        floorIndex = 0;
    plan.m_currentFloor = plan.m_floors[static_cast<std::size_t>(floorIndex)];
    plan.m_ResetCurrentRoom();
    if (plan.m_fitPending)
        plan.m_FitToView();
    plan.m_RefreshCurrentFloor();
    archive.m_ReadInt();
    plan.m_zoomLevel = archive.m_ReadDouble();
    plan_json::CheckMagnitude(plan.m_zoomLevel, Limits::s_zoom, "a zoom level");
    int32_t currentRoomId = archive.m_ReadInt();
    auto floor = plan.m_GetCurrentFloor();
    std::shared_ptr<CRoom> currentRoom;
    // The file's room id is looked up before GiveUniqueIds can renumber anything. If no room on
    // this floor has it, the floor's own current room is taken.
    for (const auto& room : floor->m_rooms)
        if (room->m_id == currentRoomId) {
            currentRoom = room;
            break;
        }
    if (!currentRoom)
        currentRoom = floor->m_currentRoom.lock();
    if (currentRoom)
        plan.m_SetCurrentRoom(currentRoom);
    if (plan.m_fitPending)
        plan.m_FitToView();
    double scale = plan.m_mapping.m_fitScale * plan.m_zoomLevel * double(CQVRMapping::s_unitScale);
    // A product that is not finite or does not fit a 32-bit integer leaves the mapping's scales as
    // they were.
    if (std::isfinite(scale) && std::fabs(scale) < double(std::numeric_limits<int32_t>::max()))
        plan.m_mapping.m_SetScales(plan.m_mapping.m_fitScale, plan.m_zoomLevel);

    // Version-dependent document fields.
    std::size_t unused = ReadCount(archive, 1, Limits::s_textsPerList, "texts");
    for (std::size_t i = 0; i < unused; ++i)
        archive.m_ReadString();
    archive.m_ReadInt();
    if (v >= 4915)
        plan.m_radNorth = archive.m_ReadDouble();
    plan_json::CheckMagnitude(plan.m_radNorth, 1e6, "a north direction");
    if (v >= 4921 && archive.m_ReadInt() != 0) {
        plan.m_EnsureCompass();
        // This tests the compass just made, not the file's data; its id is replaced by the stored
        // one below. GiveUniqueIds collects the compass first, so it keeps that id if another item
        // repeats it.
        if (!plan.m_compass || plan.m_compass->m_id <= 0)
            throw LoadFailed{""};
        plan.m_compass->m_id = archive.m_ReadInt();
        plan_json::CheckId(plan.m_compass->m_id, "an item");
        plan.m_compass->m_size = archive.m_ReadInt();
        plan_json::CheckMagnitude(plan.m_compass->m_size, Limits::s_coordinate, "a compass size");
        int32_t x = archive.m_ReadInt();
        int32_t y = archive.m_ReadInt();
        plan_json::CheckCoordinate(x, "an item anchor");
        plan_json::CheckCoordinate(y, "an item anchor");
        plan.m_compass->m_absAnchor = CMPoint(x, y);
    }
    if (v >= 4927) {
        // Here only a set value counts: 0 leaves the editor's flag as it is.
        if (archive.m_ReadInt() != 0) {
            outcome.planDisplayFlagRead = true;
            outcome.planDisplayFlag = true;
        }
        if (v < 4947)
            archive.m_ReadInt();
        archive.m_ReadInt();
        archive.m_ReadInt();
    }
    plan.m_showRadsOnMarketingPlan = v >= 4939 ? archive.m_ReadInt() != 0 : false;
    if (v >= 4940)
        archive.m_ReadString();
    if (v >= 510303)
        archive.m_ReadInt();
    if (v >= 510309) {
        // Both integers of each pair are read whatever their values, but a pair of zeros leaves
        // m_extensions alone. The number is the position in the file, so the third pair becomes
        // number 2.
        int entries = v < 531800 ? 5 : 7;
        for (int32_t e = 0; e < entries; ++e) {
            int32_t construction = archive.m_ReadInt();
            int32_t insulation = archive.m_ReadInt();
            if (construction != 0 || insulation != 0) {
                ExtensionInfo& info = plan.m_extensions[e];
                info.number = e;
                info.construction = construction;
                info.insulation = insulation;
                info.roomCount = 0;
            }
        }
    }
    if (v >= 510501)
        archive.m_ReadInt();
    if (v >= 7010100) {
        plan.m_largestSizeFirst = archive.m_ReadInt() != 0;
        archive.m_ReadInt();
    }
    if (archive.m_ReadInt() != kEndMarker)
        throw LoadFailed{"Checksum error during load - cannot open file."};

    GiveUniqueIds(plan);
    // Remembers each floor's mesh so that BuildMeshesNotRead can tell which ones the file
    // replaced. Holding the shared pointers also keeps the old meshes alive, so a new mesh cannot
    // take an old one's address and pass for it.
    std::vector<std::shared_ptr<Tarvex::mesh::Mesh>> builtMeshes;
    for (const auto& each : plan.m_floors)
        builtMeshes.push_back(each->m_mesh);
    ReadTrailingBlocks(plan, archive, v);
    BuildMeshesNotRead(plan, builtMeshes);

    // Anything recorded up to here, a mesh error included, refuses the plan even though reading
    // went through.
    if (!plan.m_loadIssue.empty())
        throw LoadFailed{""};
    for (const auto& each : plan.m_floors)
        if (!each->m_AfterAllLoaded())
            throw LoadFailed{"Error during AfterAllLoaded"};

    archive::RecalculatePlanAfterArchiveLoad(plan, v, outcome.perimeters);
    // The recalculation gives walls whose neighbours changed new sections;
    // they take one section per edge of the floor's mesh again, as after the
    // recalculation of a plan read from its text, so that the first save
    // writes the sections that reopening it gives.
    if (plan.m_services.meshService)
        for (const auto& each : plan.m_floors)
            plan.m_services.meshService->m_RelinkAfterRecalculation(*each);
    // Only floors with perimeter records on at least one wall go through the refresh below.
    for (const auto& each : plan.m_floors) {
        bool carries = false;
        for (const auto& room : each->m_rooms)
            for (const auto& wall : room->m_walls)
                carries = carries || !wall->m_wallPerimeterInfo.empty();
        if (!carries)
            continue;
        each->m_RefreshAfterLoad();
        // The refresh built the floor's mesh again from the rooms as they
        // stand; the rooms settle on it as on any built mesh, then take one
        // section per edge after that recalculation, as reading the written
        // plan moves them onto the mesh it stores. Without it a room whose
        // corners the build places elsewhere (a sharp spike's inner corner
        // lies far from its vertex) moved on reopening.
        if (plan.m_services.meshService) {
            plan.m_services.meshService->m_SettleBuiltMesh(*each);
            plan.m_services.meshService->m_RelinkAfterRecalculation(*each);
        }
        // The walls' perimeter records become the mesh's heat-loss entries
        // now: the plan's writer does not keep them.
        if (plan.m_services.meshService) {
            plan.m_services.meshService->m_ConvertOldHeatLossData(*each);
            plan.m_services.meshService->m_TrimHeatLossEntries(*each);
        }
    }
    if (repairCheck) {
        RoomCalculator ownCalculator;
        // Without a calculator from the services, a local one serves for this check.
        RoomCalculator& calculator = plan.m_services.roomCalculator ? *plan.m_services.roomCalculator : ownCalculator;
        // A text returned here is the message for the user; an empty one means the walls passed.
        std::string walls = plan.m_CheckWallsAndRecalculate(calculator);
        if (!walls.empty())
            throw LoadFailed{walls};
    }
    // Ids given since the first pass (rooms made by the checks) stay unique.
    GiveUniqueIds(plan);
}

} // namespace

// Reads the archive into a new plan and hands it over only when everything has succeeded, so after
// a failed load the open document still has its old plan. Returns an empty text on success and a
// message otherwise.
std::string LoadPlanFromArchive(CQVRData& plan, CXArchive& archive, const std::string& path, bool repairCheck,
                                bool keepPath)
{
    const ModelServices services = plan.m_services;
    PlanHost* host = services.host;
    const bool readOnly = plan.m_readOnly;
    // The open document stays read-only while the load runs; both ways out restore the earlier
    // value.
    plan.m_readOnly = true;

    LoadingHost loadingHost(host);
    ModelServices loadingServices = services;
    loadingServices.host = &loadingHost;
    auto fresh = std::make_shared<CQVRData>(loadingServices);
    // ReadPlan combines the stored zoom with the mapping's fit scale, so the new plan starts from
    // the open document's mapping.
    fresh->m_mapping = plan.m_mapping;
    fresh->m_loading = 1;

    std::string result;
    bool success = false;
    ReadOutcome outcome;
    try {
        ReadPlan(*fresh, archive, repairCheck, outcome);
        success = true;
    } catch (const LoadFailed& failed) {
        result = failed.result;
    } catch (const std::exception& error) {
        // When there is no file or its end was reached, the data ran out, and the error's own text
        // is left out of the message.
        result = archive.m_GetFile() == nullptr || archive.m_IsAtEnd()
                     ? std::string("The file is corrupted.")
                     : std::string("An archive error occurred: ") + error.what();
    }

    if (!success) {
        if (result.empty()) {
            if (!fresh->m_loadIssue.empty()) {
                if (host)
                    host->m_ShowLoadProblem(fresh->m_loadIssue);
            } else if (host) {
                host->m_ReportLoadFailure("Load failed: (unknown reason)");
            }
            // The caller takes an empty text as success, so a failure has to return something even
            // after the host has shown the details.
            result = "Load failed.";
        }
        plan.m_readOnly = readOnly;
        return result;
    }

    // The whole plan was read: it becomes the document's plan.
    if (host)
        host->m_CloseNumberPad();
    // The real services must be back before the hand-over: the loading host is a local object, and
    // a plan still pointing to it would hold a dangling pointer after the return.
    fresh->m_services = services;
    fresh->m_loading = 0;
    // The new plan has no name of its own, so the open document's name and title are copied in
    // before the hand-over.
    if (keepPath) {
        fresh->m_fileName = plan.m_fileName;
        fresh->m_title = plan.m_title;
    }
    plan.m_TakeOverPlanFrom(*fresh);
    if (host) {
        host->m_ClearDocumentState();
        // A file that did not set the flag leaves the editor's own setting as it is.
        if (outcome.planDisplayFlagRead)
            host->m_SetPlanDisplayFlag(outcome.planDisplayFlag);
        host->m_CheckPlanGUID();
        // These calls need the plan already taken over, as they pass its new current room to the
        // host.
        host->m_SetCurrentRoom(plan.m_GetCurrentRoom());
        host->m_Deselect(plan.m_GetCurrentRoom());
    }
    plan.m_documentOpen = 1;
    plan.m_loaded = true;
    plan.m_preparedForDrawing = false;
    if (host)
        host->m_RefreshPlan();
    if (!keepPath)
        plan.m_SetPathName(path);
    if (auto floor = plan.m_GetCurrentFloor())
        floor->m_CalcExtent(true);
    if (host)
        host->m_ResetToolbars(true);
    plan.m_readOnly = readOnly;
    return result;
}

} // namespace Tarvex
