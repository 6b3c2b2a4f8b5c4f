#include "tests/support/PlanRoundTripCheck.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Angles.h"
#include "core/CRealPoint.h"
#include "core/NumberFormat.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/Measures.h"
#include "model/ModelServices.h"
#include "model/items/CRoomItem.h"
#include "model/items/RoomItemNote.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/json/PlanJson.h"
#include "tests/support/PlanGenerator.h"

using nlohmann::json;

namespace Tarvex::test_support {

namespace {

const json* ListOf(const json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? &*found : nullptr;
}

// The "id" of a file object, when it holds an integer one.
bool IdOf(const json& object, int32_t& id)
{
    if (!object.is_object())
        return false;
    const auto found = object.find("id");
    if (found == object.end() || !found->is_number_integer())
        return false;
    id = found->get<int32_t>();
    return true;
}

bool IntAt(const json& object, const char* key, int32_t& value)
{
    if (!object.is_object())
        return false;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return false;
    value = found->get<int32_t>();
    return true;
}

// Whether a floor object of the file says it is the main floor.
bool IsMainFloorObject(const json& floor)
{
    const json* flag = floor.is_object() && floor.contains("isMainFloor") ? &floor["isMainFloor"] : nullptr;
    return flag && ((flag->is_boolean() && flag->get<bool>()) || (flag->is_number() && flag->get<double>() != 0));
}

// The places of the file's floors that the read keeps when it takes out
// floors without rooms (a room needs three walls to stand): every floor but
// those, except the main floor (the first marked so, else the last), the
// top floor above it and the bottom floor below it.
std::vector<size_t> FloorsKept(const json& floors)
{
    std::vector<size_t> kept;
    for (size_t i = 0; i < floors.size(); ++i)
        kept.push_back(i);
    auto hasRooms = [&floors](size_t i) {
        const json* rooms = ListOf(floors[i], "rooms");
        for (size_t r = 0; rooms && r < rooms->size(); ++r) {
            const json* walls = ListOf((*rooms)[r], "walls");
            if (walls && walls->size() >= 3)
                return true;
        }
        return false;
    };
    for (size_t d = 0; d < kept.size();) {
        size_t main = kept.size() - 1;
        for (size_t k = 0; k < kept.size(); ++k)
            if (IsMainFloorObject(floors[kept[k]])) {
                main = k;
                break;
            }
        if (kept.size() == 1)
            main = 0;
        const bool keep = d == main || hasRooms(kept[d]) || (d + 1 == kept.size() && d > main) || (d == 0 && main > 0);
        if (keep)
            ++d;
        else
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(d));
    }
    return kept;
}

// The file's floors matched with the read plan's: floors without rooms may
// have been taken out. When the plan kept the floors the read's rule keeps,
// those are matched; otherwise, while the file has more floors than the
// plan, floors without rooms are passed over from the first on.
std::vector<std::pair<const json*, CFloor*>> MatchFloors(const json& file, const CQVRData& plan)
{
    std::vector<std::pair<const json*, CFloor*>> matched;
    const json* floors = ListOf(file, "floors");
    if (!floors)
        return matched;
    if (const std::vector<size_t> kept = FloorsKept(*floors); kept.size() == plan.m_floors.size()) {
        for (size_t i = 0; i < kept.size(); ++i)
            matched.emplace_back(&(*floors)[kept[i]], plan.m_floors[i].get());
        return matched;
    }
    size_t loaded = 0;
    for (size_t i = 0; i < floors->size(); ++i) {
        const json& floor = (*floors)[i];
        const json* rooms = ListOf(floor, "rooms");
        const size_t fileLeft = floors->size() - i;
        const size_t planLeft = plan.m_floors.size() - loaded;
        if (fileLeft > planLeft && (!rooms || rooms->empty()))
            continue;
        if (loaded >= plan.m_floors.size())
            break;
        matched.emplace_back(&floor, plan.m_floors[loaded++].get());
    }
    return matched;
}

struct MatchedRoom {
    const json* file;
    const CRoom* room;
    std::string name;
};

// True when the read room's walls stand where the file's walls stood: each
// wall holds the file's id at its place, or a new id (the read renumbers ids
// the plan repeats). The read may drop a wall whose side the stored mesh
// merged into the side before it and insert one for a side the mesh added,
// keeping the count; the walls after the dropped one then hold the ids of
// other places, and matching them by place would pair the wrong walls.
bool KeepsWallPlaces(const json& walls, const CRoom& room)
{
    if (walls.size() != room.m_walls.size())
        return false;
    std::vector<int32_t> fileIds(walls.size(), -1);
    std::vector<int32_t> readIds(walls.size(), -1);
    for (size_t i = 0; i < walls.size(); ++i) {
        IdOf(walls[i], fileIds[i]);
        if (room.m_walls[i])
            readIds[i] = room.m_walls[i]->m_id;
    }
    // The id at place i came from place j (or went there): j held it in one
    // list and not in the other.
    const auto movedBetween = [](const std::vector<int32_t>& from, const std::vector<int32_t>& to, size_t i) {
        for (size_t j = 0; j < from.size(); ++j)
            if (j != i && from[j] == to[i] && to[j] != to[i])
                return true;
        return false;
    };
    for (size_t i = 0; i < walls.size(); ++i)
        if (fileIds[i] >= 0 && readIds[i] != fileIds[i]
            && (movedBetween(readIds, fileIds, i) || movedBetween(fileIds, readIds, i)))
            return false;
    return true;
}

// The rooms (and sides) of matched floors whose lists kept their lengths,
// with those of their items and, when wallsMustMatch is set, of their walls
// and free walls. The read may settle a room's walls on the mesh (joining or
// splitting them) without touching its items, so items are matched in rooms
// whose walls changed. Walls are matched by place only while the read kept
// them all (their count and their ids).
std::vector<MatchedRoom> MatchRooms(const json& file, const CQVRData& plan, bool wallsMustMatch = true)
{
    std::vector<MatchedRoom> matched;
    const auto floors = MatchFloors(file, plan);
    for (size_t f = 0; f < floors.size(); ++f) {
        const auto& [fileFloor, floor] = floors[f];
        for (const auto& [key, list] : {std::pair{"rooms", &floor->m_rooms}, std::pair{"sides", &floor->m_sides}}) {
            const json* rooms = ListOf(*fileFloor, key);
            if (!rooms || rooms->size() != list->size())
                continue;
            for (size_t r = 0; r < rooms->size(); ++r) {
                const json& fileRoom = (*rooms)[r];
                const CRoom& room = *(*list)[r];
                const json* walls = ListOf(fileRoom, "walls");
                const json* extra = ListOf(fileRoom, "extraWalls");
                const json* items = ListOf(fileRoom, "items");
                const bool wallsKept = (walls ? walls->size() : 0) == room.m_walls.size()
                    && (extra ? extra->size() : 0) == room.m_extraWalls.size()
                    && (!walls || KeepsWallPlaces(*walls, room));
                if ((wallsMustMatch && !wallsKept) || (items ? items->size() : 0) != room.m_items.size())
                    continue;
                matched.push_back({&fileRoom, &room,
                                   "floor " + std::to_string(f) + " " + key + "[" + std::to_string(r) + "]"});
            }
        }
    }
    return matched;
}

// The first wall of the room (walls, then free walls) that the file gives
// the id; none when no wall of the room holds it.
const CWall* MeantWall(const MatchedRoom& matched, int32_t id)
{
    const CRoom& room = *matched.room;
    int32_t held = 0;
    if (const json* walls = ListOf(*matched.file, "walls"))
        for (size_t i = 0; i < walls->size(); ++i)
            if (IdOf((*walls)[i], held) && held == id)
                return room.m_walls[i].get();
    if (const json* walls = ListOf(*matched.file, "extraWalls"))
        for (size_t i = 0; i < walls->size(); ++i)
            if (IdOf((*walls)[i], held) && held == id)
                return room.m_extraWalls[i].get();
    return nullptr;
}

std::string Describe(const CWall* wall)
{
    return wall ? "wall id " + std::to_string(wall->m_id) : std::string("no wall");
}

// Each item object of the file with the item the read plan made of it, where
// both are found.
struct HeldItem {
    int32_t fileId;
    const CRoomItem* item;
};

void AddHeld(std::vector<HeldItem>& held, const json* object, const std::shared_ptr<CRoomItem>& item)
{
    int32_t id = 0;
    if (object && item && IdOf(*object, id))
        held.push_back({id, item.get()});
}

const json* Member(const json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

std::vector<HeldItem> HeldItems(const json& file, const CQVRData& plan, const std::vector<MatchedRoom>& rooms)
{
    std::vector<HeldItem> held;
    AddHeld(held, Member(file, "compass"), plan.m_compass);
    for (const auto& [fileFloor, floor] : MatchFloors(file, plan))
        AddHeld(held, Member(*fileFloor, "titleItem"), floor->m_titleItem);
    for (const MatchedRoom& matched : rooms) {
        const CRoom& room = *matched.room;
        AddHeld(held, Member(*matched.file, "shapeItem"), room.m_shapeItem);
        if (const json* items = ListOf(*matched.file, "items"))
            for (size_t i = 0; i < items->size(); ++i)
                AddHeld(held, &(*items)[i], room.m_items[i]);
        const json* areas = ListOf(*matched.file, "namedAreas");
        if (!areas || areas->size() != room.m_namedAreas.size())
            continue;
        for (size_t a = 0; a < areas->size(); ++a) {
            const json& fileArea = (*areas)[a];
            const CNamedArea& area = *room.m_namedAreas[a];
            AddHeld(held, Member(fileArea, "titleItem"), area.m_titleItem);
            if (area.m_mainMeasures) {
                AddHeld(held, Member(fileArea, "widthItem"), area.m_mainMeasures->m_widthItem);
                AddHeld(held, Member(fileArea, "lengthItem"), area.m_mainMeasures->m_lengthItem);
            }
            if (area.m_plusMeasures) {
                AddHeld(held, Member(fileArea, "plusWidthItem"), area.m_plusMeasures->m_widthItem);
                AddHeld(held, Member(fileArea, "plusLengthItem"), area.m_plusMeasures->m_lengthItem);
            }
            const json* hypers = ListOf(fileArea, "hypers");
            if (hypers && hypers->size() == area.m_hypers.size())
                for (size_t h = 0; h < hypers->size(); ++h)
                    AddHeld(held, &(*hypers)[h], area.m_hypers[h]);
        }
    }
    return held;
}

// A link by item id held as a number: it must now be the id of the item
// that held the file's id (of one of them, when the file repeated it), and
// name no item when none did.
void CheckItemIdLink(std::string& found, const std::string& what, int32_t fileId, int32_t readId,
                     const std::vector<HeldItem>& held, const CQVRData& plan)
{
    if (fileId < 0)
        return;
    bool anyHolder = false;
    for (const HeldItem& entry : held)
        if (entry.fileId == fileId) {
            anyHolder = true;
            if (entry.item->m_id == readId)
                return;
        }
    if (anyHolder) {
        found += what + ": id " + std::to_string(fileId) + " read as " + std::to_string(readId)
            + ", which the item that held it does not hold\n";
        return;
    }
    // The file names no item with that id (or none that could be matched):
    // the link must not now name an item the file did not.
    bool named = false;
    auto look = [&](const std::shared_ptr<CRoomItem>& item) { named = named || (item && item->m_id == readId); };
    look(plan.m_compass);
    for (const auto& floor : plan.m_floors) {
        look(floor->m_titleItem);
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list)
                for (const auto& item : room->m_items)
                    look(item);
    }
    bool fileHasAny = false;
    for (const HeldItem& entry : held)
        fileHasAny = fileHasAny || entry.fileId == readId;
    if (named && !fileHasAny && readId != fileId)
        found += what + ": id " + std::to_string(fileId) + ", which no item of the file holds, read as "
            + std::to_string(readId) + ", an item's id\n";
}

void CheckMeasurePoint(std::string& found, const MatchedRoom& matched, const std::string& where, const json& file,
                       const CMeasurePoint* point)
{
    int32_t id = 0;
    if (!point || !IntAt(file, "wallId", id))
        return;
    const CWall* meant = MeantWall(matched, id);
    const auto read = point->m_wall.lock();
    if (meant && read.get() != meant)
        found += matched.name + " " + where + ": wallId " + std::to_string(id) + " meant " + Describe(meant)
            + ", read as " + Describe(read.get()) + "\n";
}

void CheckMeasureLines(std::string& found, const MatchedRoom& matched, const std::string& where, const json* file,
                       const Measures* measures)
{
    if (!file || !measures)
        return;
    for (const auto& [key, line] : {std::pair{"mlWidth", measures->m_lines.m_width.get()},
                                    std::pair{"mlLength", measures->m_lines.m_length.get()}}) {
        const json* fileLine = Member(*file, key);
        if (!fileLine || !line)
            continue;
        if (const json* from = Member(*fileLine, "from"))
            CheckMeasurePoint(found, matched, where + " " + key + " from", *from, line->m_from.get());
        if (const json* to = Member(*fileLine, "to"))
            CheckMeasurePoint(found, matched, where + " " + key + " to", *to, line->m_to.get());
    }
}

} // namespace

std::string CheckLinksAsStored(const json& file, const CQVRData& plan)
{
    std::string found;
    const std::vector<MatchedRoom> rooms = MatchRooms(file, plan);
    // Every item the check can pair with its file object is a holder, also
    // in rooms whose walls the read changed: leaving out the first holder of
    // a repeated id would take the renumbered repeat for the link's item.
    const std::vector<HeldItem> held = HeldItems(file, plan, MatchRooms(file, plan, false));

    // The rooms of each floor for doors: the first room of the floor's room
    // list (not its sides) that the file gives the id. A room is the room
    // the file meant whatever the read did to its walls and items, so every
    // room of a list that kept its length counts: leaving out one whose
    // walls were joined would take a later room repeating its id for the
    // door's room.
    std::map<const CFloor*, std::vector<std::pair<const json*, const CRoom*>>> roomsOfFloor;
    for (const auto& [fileFloor, floor] : MatchFloors(file, plan)) {
        const json* fileRooms = ListOf(*fileFloor, "rooms");
        if (fileRooms && fileRooms->size() == floor->m_rooms.size())
            for (size_t r = 0; r < fileRooms->size(); ++r)
                roomsOfFloor[floor].emplace_back(&(*fileRooms)[r], floor->m_rooms[r].get());
    }

    for (const MatchedRoom& matched : rooms) {
        const CRoom& room = *matched.room;
        const json* items = ListOf(*matched.file, "items");
        for (size_t i = 0; items && i < items->size(); ++i) {
            const json& fileItem = (*items)[i];
            const CRoomItem& item = *room.m_items[i];
            const std::string where = matched.name + " item " + std::to_string(i);
            int32_t id = 0;
            if (IntAt(fileItem, "wallId", id) && item.m_IsWallItem()) {
                const CWall* meant = MeantWall(matched, id);
                const auto read = item.m_GetWall();
                if (meant && read.get() != meant)
                    found += where + ": wallId " + std::to_string(id) + " meant " + Describe(meant) + ", read as "
                        + Describe(read.get()) + "\n";
            }
            const json* door = Member(fileItem, "roomItemDoor");
            const auto* readDoor = dynamic_cast<const CRoomItemDoor*>(&item);
            if (door && readDoor && IntAt(*door, "leadsToRoomId", id)) {
                const CRoom* meant = nullptr;
                CFloor* floor = room.m_GetFloor();
                if (floor)
                    for (const auto& [fileRoom, candidate] : roomsOfFloor[floor]) {
                        int32_t otherId = 0;
                        if (IdOf(*fileRoom, otherId) && otherId == id) {
                            meant = candidate;
                            break;
                        }
                    }
                const auto read = readDoor->m_GetLeadsToRoom();
                if (meant && read.get() != meant)
                    found += where + ": leadsToRoomId " + std::to_string(id) + " meant room id "
                        + std::to_string(meant->m_id) + ", read as "
                        + (read ? "room id " + std::to_string(read->m_id) : std::string("no room")) + "\n";
            }
            const json* note = Member(fileItem, "note");
            const auto* readNote = dynamic_cast<const RoomItemNote*>(&item);
            if (note && readNote && IntAt(*note, "targetItemId", id))
                CheckItemIdLink(found, where + " targetItemId", id, readNote->m_targetItemId, held, plan);
        }

        const json* extra = ListOf(*matched.file, "extraWalls");
        for (size_t w = 0; extra && w < extra->size(); ++w) {
            int32_t id = -1;
            if (!IntAt((*extra)[w], "attachedToItemId", id) || id < 0)
                continue;
            const CRoomItem* meant = nullptr;
            int32_t itemId = 0;
            for (size_t i = 0; items && i < items->size() && !meant; ++i)
                if (IdOf((*items)[i], itemId) && itemId == id)
                    meant = room.m_items[i].get();
            const auto read = room.m_extraWalls[w]->m_attachedTo.lock();
            if (read.get() != meant)
                found += matched.name + " free wall " + std::to_string(w) + ": attachedToItemId " + std::to_string(id)
                    + " meant " + (meant ? "item id " + std::to_string(meant->m_id) : std::string("no item"))
                    + ", read as " + (read ? "item id " + std::to_string(read->m_id) : std::string("no item"))
                    + "\n";
        }

        const json* areas = ListOf(*matched.file, "namedAreas");
        if (areas && areas->size() == room.m_namedAreas.size())
            for (size_t a = 0; a < areas->size(); ++a) {
                const CNamedArea& area = *room.m_namedAreas[a];
                const std::string where = "area " + std::to_string(a);
                CheckMeasureLines(found, matched, where + " mainMeasures", Member((*areas)[a], "mainMeasures"),
                                  area.m_mainMeasures.get());
                CheckMeasureLines(found, matched, where + " plusMeasures", Member((*areas)[a], "plusMeasures"),
                                  area.m_plusMeasures.get());
            }
    }

    int32_t previous = -1;
    if (IntAt(file, "previousWindowIdForEpcData", previous))
        CheckItemIdLink(found, "previousWindowIdForEpcData", previous, plan.m_previousWindowIdForEpcData, held, plan);
    return found;
}

// The sides a room's walls make, as the floor's mesh holds them: a wall of
// no length makes none, and where two sides in a row differ in direction by
// less than five degrees the mesh joins them into one (the joined side runs
// from the first one's start to the second one's end and may be joined
// again), the first such pair in wall order first. The mesh's corners are
// the crossings of lines beside the walls, rounded and aligned within a few
// units, so its sides' directions differ from the walls' by up to a degree:
// the count takes pairs within six degrees as joined.
size_t SidesOfWalls(const json& walls)
{
    std::vector<CRealPoint> corners;
    for (const json& wall : walls) {
        const json* corner = Member(wall, "corner");
        const json* vector = Member(wall, "vector");
        int32_t x = 0, y = 0, dx = 0, dy = 0;
        if (corner && vector && IntAt(*corner, "x", x) && IntAt(*corner, "y", y) && IntAt(*vector, "x", dx)
            && IntAt(*vector, "y", dy) && (dx != 0 || dy != 0))
            corners.emplace_back(x, y);
    }
    constexpr double kJoinedTurn = 6.0 * kPi / 180.0;
    auto direction = [&](size_t from) {
        const CRealPoint& a = corners[from % corners.size()];
        const CRealPoint& b = corners[(from + 1) % corners.size()];
        return std::atan2(b.m_y - a.m_y, b.m_x - a.m_x);
    };
    for (bool joined = true; joined && corners.size() > 3;) {
        joined = false;
        for (size_t i = 0; i < corners.size() && !joined; ++i)
            if (std::fabs(NormaliseAngle(direction(i + 1) - direction(i))) < kJoinedTurn) {
                corners.erase(corners.begin() + static_cast<std::ptrdiff_t>((i + 1) % corners.size()));
                joined = true;
            }
    }
    return corners.size();
}

// The sides of the room's face in the floor's stored mesh, as the read
// that follows the face takes them: edges in a row that turn by less than a
// degree are one side. The stored mesh's corners are where the file says
// the room's sides meet, which may join sides whose walls turn by more than
// the count above allows (a corner the build moved onto a neighbouring
// room's corner). None (SIZE_MAX) when the floor stores no usable face for
// the room.
size_t SidesOfStoredFace(const json& floor, size_t room)
{
    constexpr size_t kNone = static_cast<size_t>(-1);
    const json* mesh = Member(floor, "mesh");
    const json* edges = mesh ? ListOf(*mesh, "edges") : nullptr;
    const json* faces = mesh ? ListOf(*mesh, "faces") : nullptr;
    const json* vertexText = mesh ? Member(*mesh, "vertices") : nullptr;
    if (!edges || !faces || !vertexText || !vertexText->is_string())
        return kNone;
    std::vector<CRealPoint> vertices;
    const std::string& text = vertexText->get_ref<const std::string&>();
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string vertex = text.substr(at, end - at);
        const size_t comma = vertex.find(',');
        const size_t second = comma == std::string::npos ? comma : vertex.find(',', comma + 1);
        if (second == std::string::npos)
            return kNone;
        vertices.emplace_back(StringToDouble(vertex.substr(0, comma)),
                              StringToDouble(vertex.substr(comma + 1, second - comma - 1)));
        at = end + 1;
    }
    int32_t first = -1;
    for (const json& face : *faces) {
        int32_t owner = -1;
        if (IntAt(face, "room", owner) && owner >= 0 && static_cast<size_t>(owner) == room) {
            if (first >= 0 || !IntAt(face, "edge", first))
                return kNone;
        }
    }
    if (first < 0)
        return kNone;
    std::vector<double> directions;
    int32_t edge = first;
    for (size_t steps = 0;; ++steps) {
        int32_t next = -1, start = -1, nextStart = -1;
        if (steps > edges->size() || edge < 0 || static_cast<size_t>(edge) >= edges->size()
            || !IntAt((*edges)[edge], "next", next) || !IntAt((*edges)[edge], "start", start) || next < 0
            || static_cast<size_t>(next) >= edges->size() || !IntAt((*edges)[next], "start", nextStart) || start < 0
            || nextStart < 0 || static_cast<size_t>(start) >= vertices.size()
            || static_cast<size_t>(nextStart) >= vertices.size())
            return kNone;
        const CRealPoint& a = vertices[static_cast<size_t>(start)];
        const CRealPoint& b = vertices[static_cast<size_t>(nextStart)];
        if (std::hypot(b.m_x - a.m_x, b.m_y - a.m_y) > 1e-3)
            directions.push_back(std::atan2(b.m_y - a.m_y, b.m_x - a.m_x));
        edge = next;
        if (edge == first)
            break;
    }
    constexpr double kOneDegree = kPi / 180.0;
    size_t corners = 0;
    for (size_t i = 0; i < directions.size(); ++i)
        if (std::fabs(NormaliseAngle(directions[(i + 1) % directions.size()] - directions[i])) >= kOneDegree)
            ++corners;
    return corners >= 3 ? corners : kNone;
}

std::string CheckRoomsKept(const json& file, const CQVRData& plan)
{
    std::string found;
    const auto floors = MatchFloors(file, plan);
    for (size_t f = 0; f < floors.size(); ++f) {
        const auto& [fileFloor, floor] = floors[f];
        for (const auto& [key, list] : {std::pair{"rooms", &floor->m_rooms}, std::pair{"sides", &floor->m_sides}}) {
            const json* rooms = ListOf(*fileFloor, key);
            // Sides stay whatever their walls; rooms need three.
            const bool sides = list == &floor->m_sides;
            size_t standing = 0;
            for (size_t r = 0; rooms && r < rooms->size(); ++r) {
                const json* walls = ListOf((*rooms)[r], "walls");
                standing += sides || (walls && walls->size() >= 3);
            }
            if (list->size() != standing) {
                found += "floor " + std::to_string(f) + " " + key + ": the file has " + std::to_string(standing)
                    + (sides ? " sides" : " rooms of three walls or more") + ", the read plan "
                    + std::to_string(list->size()) + "\n";
                continue;
            }
            if (!rooms || rooms->size() != standing)
                continue;
            for (size_t r = 0; r < rooms->size(); ++r) {
                const CRoom& room = *(*list)[r];
                const std::string where = "floor " + std::to_string(f) + " " + key + "[" + std::to_string(r) + "]";
                for (const auto& [what, count] :
                     {std::pair{"walls", room.m_walls.size()}, std::pair{"extraWalls", room.m_extraWalls.size()},
                      std::pair{"items", room.m_items.size()}}) {
                    const json* fileList = ListOf((*rooms)[r], what);
                    size_t inFile = fileList ? fileList->size() : 0;
                    if (fileList && what == std::string("walls"))
                        inFile = std::min(SidesOfWalls(*fileList), sides ? inFile : SidesOfStoredFace(*fileFloor, r));
                    if (count < inFile || (what != std::string("walls") && count != inFile))
                        found += where + ": " + std::to_string(inFile) + " " + what + " in the file, "
                            + std::to_string(count) + " read\n";
                }
            }
        }
    }
    if (const json* floorsOfFile = ListOf(file, "floors"))
        if (floors.size() < floorsOfFile->size()) {
            size_t withRooms = 0;
            for (const json& floor : *floorsOfFile)
                if (const json* rooms = ListOf(floor, "rooms"); rooms && !rooms->empty())
                    ++withRooms;
            if (plan.m_floors.size() < withRooms)
                found += "the file has " + std::to_string(withRooms) + " floors with rooms, the read plan "
                    + std::to_string(plan.m_floors.size()) + " floors\n";
        }
    return found;
}

std::string CheckWrittenWallLinks(const json& written)
{
    std::string found;
    const json* floors = ListOf(written, "floors");
    for (size_t f = 0; floors && f < floors->size(); ++f)
        for (const char* key : {"rooms", "sides"}) {
            const json* rooms = ListOf((*floors)[f], key);
            for (size_t r = 0; rooms && r < rooms->size(); ++r) {
                const json& room = (*rooms)[r];
                std::vector<int32_t> wallIds;
                for (const char* walls : {"walls", "extraWalls"})
                    if (const json* list = ListOf(room, walls))
                        for (const json& wall : *list)
                            if (int32_t id = 0; IdOf(wall, id))
                                wallIds.push_back(id);
                const std::string where = "floor " + std::to_string(f) + " " + key + "[" + std::to_string(r) + "] ";
                // A negative id names no wall; any other must name one of
                // the room's.
                auto check = [&](const json* object, const std::string& what) {
                    int32_t id = -1;
                    if (object && IntAt(*object, "wallId", id) && id >= 0
                        && std::find(wallIds.begin(), wallIds.end(), id) == wallIds.end())
                        found += where + what + ": wallId " + std::to_string(id) + " names no wall of the room\n";
                };
                check(Member(room, "shapeItem"), "shapeItem");
                if (const json* items = ListOf(room, "items"))
                    for (size_t i = 0; i < items->size(); ++i)
                        check(&(*items)[i], "item " + std::to_string(i));
                const json* areas = ListOf(room, "namedAreas");
                for (size_t a = 0; areas && a < areas->size(); ++a) {
                    const json& area = (*areas)[a];
                    const std::string name = "area " + std::to_string(a) + " ";
                    for (const char* item : {"titleItem", "widthItem", "lengthItem", "plusWidthItem", "plusLengthItem"})
                        check(Member(area, item), name + item);
                    if (const json* hypers = ListOf(area, "hypers"))
                        for (size_t h = 0; h < hypers->size(); ++h)
                            check(&(*hypers)[h], name + "hyper " + std::to_string(h));
                    for (const char* measures : {"mainMeasures", "plusMeasures"})
                        for (const char* line : {"mlWidth", "mlLength"})
                            for (const char* end : {"from", "to"}) {
                                const json* pair = Member(area, measures);
                                const json* points = pair ? Member(*pair, line) : nullptr;
                                check(points ? Member(*points, end) : nullptr,
                                      name + measures + " " + line + " " + end);
                            }
                }
            }
        }
    return found;
}

namespace {

// A heat pump is always written as shown on the EPC plan in its own object,
// which wins over the common "showOnPlanType" on reading: one read from a
// file without that object and shown elsewhere comes back on the EPC plan.
// That change, and only that, is allowed between the two writings.
json WithoutHeatPumpVisibility(const json& written, const json& differences)
{
    json kept = json::array();
    for (const json& operation : differences) {
        const std::string path = operation.value("path", std::string());
        const std::string key = "/showOnPlanType";
        if (operation.value("op", std::string()) == "replace" && operation.value("value", json()) == 2
            && path.size() > key.size() && path.compare(path.size() - key.size(), key.size(), key) == 0) {
            const json::json_pointer item(path.substr(0, path.size() - key.size()));
            const json& object = written.at(item);
            const json type = object.value("itemType", json());
            if (type == 45 || type == 47)
                continue;
        }
        kept.push_back(operation);
    }
    return kept;
}

// The first few differences, each with the value the first text had there.
std::string FirstDifferences(const json& first, const json& differences)
{
    std::string text;
    size_t shown = 0;
    for (const json& operation : differences) {
        if (shown++ == 4) {
            text += "  ... " + std::to_string(differences.size() - 4) + " more\n";
            break;
        }
        const std::string path = operation.value("path", std::string());
        std::string was = "(none)";
        try {
            was = first.at(json::json_pointer(path)).dump();
        } catch (const std::exception&) {
        }
        if (was.size() > 160)
            was = was.substr(0, 160) + "...";
        std::string now = operation.contains("value") ? operation["value"].dump() : std::string("(none)");
        if (now.size() > 160)
            now = now.substr(0, 160) + "...";
        text += "  " + operation.value("op", std::string()) + " " + path + ": " + was + " -> " + now + "\n";
    }
    return text;
}

std::string Prefixed(const std::string& prefix, const std::string& lines)
{
    return lines.empty() ? lines : prefix + "\n" + lines;
}

// The text reader (a room at a time) reads text as the tree reader read its
// tree into a plan that had the load issues given and wrote written.
std::string CompareTextRead(const std::string& text, const std::string& issues, const std::string& written,
                            const Tarvex::ModelServices& services)
{
    auto plan = std::make_shared<CQVRData>(services);
    try {
        plan->m_LoadDataFromText(text);
    } catch (const std::exception& error) {
        return std::string("the text reader failed where the tree reader read: ") + error.what() + "\n";
    }
    std::string failure;
    if (plan->m_loadIssue != issues)
        failure += "the text reader noted the load issues \"" + plan->m_loadIssue + "\" where the tree reader noted \""
            + issues + "\"\n";
    if (plan->m_SaveDataToJson().dump() != written)
        failure += "the plan the text reader read writes other bytes than the tree reader's\n";
    return failure;
}

} // namespace

RoundTripOutcome CheckPlanRoundTrip(const json& file, const Tarvex::ModelServices& services)
{
    RoundTripOutcome outcome;
    auto first = std::make_shared<CQVRData>(services);
    try {
        first->m_LoadDataFromJson(file);
    } catch (const std::exception& error) {
        outcome.failure = error.what();
        return outcome;
    }
    outcome.loaded = true;
    const std::string firstIssues = first->m_loadIssue;
    std::string& failure = outcome.failure;
    failure += Prefixed("ids repeat after the first read:", FindRepeatedIds(*first));
    failure += Prefixed("the first read lost:", CheckRoomsKept(file, *first));
    failure += Prefixed("links of the file after the first read:", CheckLinksAsStored(file, *first));

    const json written = first->m_SaveDataToJson();
    if (written.is_null()) {
        failure += "a plan that loaded did not write: " + first->m_loadIssue + "\n";
        return outcome;
    }
    const std::string text = written.dump();
    outcome.firstWritten = written.dump(1);
    if (first->m_SaveDataToText() != text)
        failure += "the text writer wrote other bytes than the tree writer\n";
    failure += Prefixed("wall links of the first writing:", CheckWrittenWallLinks(written));
    // A file made in memory may hold text that is not UTF-8, which has no
    // JSON text to read.
    std::string fileText;
    try {
        fileText = file.dump();
    } catch (const json::exception&) {
        fileText.clear();
    }
    if (!fileText.empty())
        failure += Prefixed("the file's text:", CompareTextRead(fileText, firstIssues, text, services));

    auto second = std::make_shared<CQVRData>(services);
    try {
        second->m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(text));
    } catch (const std::exception& error) {
        failure += std::string("the written plan did not read back: ") + error.what() + "\n";
        return outcome;
    }
    const std::string secondIssues = second->m_loadIssue;
    failure += Prefixed("ids repeat after the second read:", FindRepeatedIds(*second));
    failure += Prefixed("the second read lost:", CheckRoomsKept(written, *second));
    failure += Prefixed("links of the written plan after the second read:", CheckLinksAsStored(written, *second));
    const json rewritten = second->m_SaveDataToJson();
    outcome.secondWritten = rewritten.dump(1);
    failure += Prefixed("wall links of the second writing:", CheckWrittenWallLinks(rewritten));
    failure += Prefixed("the written text:", CompareTextRead(text, secondIssues, rewritten.dump(), services));
    if (rewritten.dump() != text) {
        const json differences = WithoutHeatPumpVisibility(written, json::diff(written, rewritten));
        if (!differences.empty())
            failure += "the second writing differs from the first in " + std::to_string(differences.size())
                + " places:\n" + FirstDifferences(written, differences);
    }
    return outcome;
}

std::string CheckWrittenReadsBack(CQVRData& plan, const Tarvex::ModelServices& services)
{
    std::string failure = Prefixed("ids repeat after reading:", FindRepeatedIds(plan));
    const std::string text = plan.m_SaveDataToText();
    if (text == "null")
        return failure + "a plan that loaded did not write: " + plan.m_loadIssue + "\n";
    auto again = std::make_shared<CQVRData>(services);
    try {
        again->m_LoadDataFromText(text);
    } catch (const std::exception& error) {
        return failure + "the written plan did not read back: " + error.what() + "\n";
    }
    failure += Prefixed("ids repeat after reading the written plan:", FindRepeatedIds(*again));
    const std::string rewritten = again->m_SaveDataToText();
    if (rewritten != text) {
        // Only now are the trees worth making, to say where the texts differ.
        try {
            const json written = Tarvex::plan_json::ParsePlanText(text);
            const json differences
                = WithoutHeatPumpVisibility(written, json::diff(written, Tarvex::plan_json::ParsePlanText(rewritten)));
            if (!differences.empty())
                failure += "the second writing differs from the first in " + std::to_string(differences.size())
                    + " places:\n" + FirstDifferences(written, differences);
        } catch (const std::exception& error) {
            failure += std::string("the second writing differs from the first and does not parse: ") + error.what()
                + "\n";
        }
    }
    return failure;
}

} // namespace Tarvex::test_support
