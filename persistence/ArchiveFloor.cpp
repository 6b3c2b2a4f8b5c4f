// Reading one floor of an older plan archive: its rooms and house sides,
// each room's walls, free walls, items, named areas and values, the floor's
// title and its stored perimeter.

#include <atomic>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "core/CWallCurve.h"
#include "core/CXArchive.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/Measures.h"
#include "model/Perimeter.h"
#include "model/PlanItemFactory.h"
#include "model/items/CRoomItemTitle.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/json/PlanJson.h"
#include "persistence/ArchiveReaders.h"
#include "strings/RoomTypeVocabulary.h"

namespace Tarvex::archive {

using plan_json::Limits;

namespace {

// One counter serves every plan loaded in the process and is never set back, so two plans read one
// after the other draw different numbers from it. It is atomic so that loads on several threads
// cannot draw the same one.
std::atomic<int32_t> s_unnumberedWallId{100000};

// Turns a plan without an item factory into an exception, so callers can use the reference without
// a check. LoadWalls and LoadRoomFromArchive ask for it before their loops, so even a room with no
// walls needs a factory.
PlanItemFactory& Factory(LoadState& state)
{
    PlanItemFactory* factory = state.plan.m_services.itemFactory;
    if (!factory)
        throw std::runtime_error("The plan cannot be read without an item factory");
    return *factory;
}

// The check's outcome is not returned, so callers use the value as it comes; `what` names the
// value for the check.
int32_t ReadCoordinate(CXArchive& archive, const char* what)
{
    int32_t value = archive.m_ReadInt();
    plan_json::CheckCoordinate(value, what);
    return value;
}

int32_t ReadVectorPart(CXArchive& archive)
{
    int32_t value = archive.m_ReadInt();
    plan_json::CheckMagnitude(value, Limits::s_vector, "a wall vector");
    return value;
}

// Keeps the plan's wall counter above every wall id read: with the counter at 40, id 57 moves it
// to 58, while id 12 leaves it alone. INT32_MAX is left out because adding one to it would
// overflow.
void RaiseWallCounter(CQVRData& plan, int32_t id)
{
    if (id >= plan.m_wallCounter && id < INT32_MAX)
        plan.m_wallCounter = id + 1;
}

// A title record that has no title item to go into is still consumed.
void SkipTitleRecord(CXArchive& archive, const CQVRData& plan)
{
    // The archive is read forward only, so the number, order and kinds of these reads must match a
    // title record exactly; one read too many or too few would shift everything after it.
    archive.m_ReadInt();
    archive.m_ReadString();
    archive.m_ReadString();
    archive.m_ReadInt();
    archive.m_ReadInt();
    archive.m_ReadString();
    archive.m_ReadInt();
    archive.m_ReadInt();
    archive.m_ReadInt();
    // Title records go by the plan's file version, here and in ReadTitle, where the other readers
    // go by state.version.
    if (plan.m_fileVersion >= 4102)
        archive.m_ReadString();
}

// Returns false when the item is null or not a title, but the record has been consumed by then.
// LoadFloorFromArchive relies on that to carry on after a floor title that could not be read,
// while LoadNamedArea gives up.
bool ReadTitle(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room, LoadState& state)
{
    auto* title = dynamic_cast<CRoomItemTitle*>(item.get());
    if (!title) {
        SkipTitleRecord(state.archive, state.plan);
        return false;
    }
    bool read = title->m_ReadFromArchive(state.archive, &state.plan, room, state.plan.m_fileVersion);
    // The title's own reader fills these texts, so they are converted in place here, after the
    // read.
    for (std::string* text : {&title->m_contentsMarked, &title->m_description, &title->m_caption, &title->m_tags})
        MakeTextUtf8(*text);
    plan_json::CheckId(title->m_id, "an item");
    plan_json::CheckCoordinate(title->m_absAnchor.m_x, "a title anchor");
    plan_json::CheckCoordinate(title->m_absAnchor.m_y, "a title anchor");
    return read;
}

// Gives an already read record to an item; false when the item is null or of another class. The
// item is handed the archive as well as the record, so each caller applies a record before it
// reads anything further.
bool ApplyHyper(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room,
                const HyperRecord& hyper, LoadState& state)
{
    auto* target = dynamic_cast<CRoomItemHyper*>(item.get());
    if (!target)
        return false;
    bool read = target->m_ReadFromArchive(state.archive, room, hyper.record, state.version);
    plan_json::CheckId(target->m_id, "an item");
    return read;
}

// ---- walls -----------------------------------------------------------------------

bool LoadWallBase(CWall& wall, const std::shared_ptr<CRoom>& room, LoadState& state)
{
    CXArchive& archive = state.archive;
    // The leading text is consumed without being compared, unlike the "<NW>" marker in
    // LoadNormalWall.
    archive.m_ReadString();
    wall.m_room = room;
    // From this version the shared part of a wall carries an id of its own, which replaces the one
    // that LoadNormalWall or LoadExtraWall has just set, including a number drawn for an
    // unnumbered wall.
    if (state.version >= 2022032300) {
        wall.m_id = archive.m_ReadInt();
        plan_json::CheckId(wall.m_id, "a wall");
        RaiseWallCounter(state.plan, wall.m_id);
    }
    wall.m_start.m_x = ReadCoordinate(archive, "a wall corner");
    wall.m_start.m_y = ReadCoordinate(archive, "a wall corner");
    wall.m_vector.m_x = ReadVectorPart(archive);
    wall.m_vector.m_y = ReadVectorPart(archive);
    // Archives up to 4904 hold a list of points here, three integers (12 bytes) each. They are not
    // kept but must be passed over: a count of 5 skips 15 integers.
    if (state.version <= 4904) {
        std::size_t count = ReadCount(archive, 12, Limits::s_pointsPerList, "old wall points");
        for (std::size_t i = 0; i < 3 * count; ++i)
            archive.m_ReadInt();
    }
    return true;
}

// Reads a wall in the order marker, id, sizes, flags, shared part, curve, sections, perimeter
// records. The wall must already be held by a shared pointer, since sections are appended through
// shared_from_this.
bool LoadNormalWall(CNormalWall& wall, const std::shared_ptr<CRoom>& room, LoadState& state)
{
    CXArchive& archive = state.archive;
    const int32_t v = state.version;
    // Another text here means the reader is out of step with the archive, so the wall is given up
    // at once instead of taking unrelated bytes for its values.
    if (archive.m_ReadString() != "<NW>") {
        state.plan.m_AddLoadIssue("KnownLoadIssue-TestVarious-CorruptedNormalWall", -1);
        return false;
    }
    int32_t id = archive.m_ReadInt();
    // Zero and negative ids mean the wall has no usable number; it gets a fresh one so that it can
    // still be found by id.
    if (id <= 0)
        id = TakeUnnumberedWallId();
    plan_json::CheckId(id, "a wall");
    wall.m_id = id;
    RaiseWallCounter(state.plan, id);
    wall.m_userSize = archive.m_ReadInt();
    if (v >= 4907)
        wall.m_deducedSize = archive.m_ReadInt();
    // The size fields by version: 4906 reads one integer reduced to 0 or 1 as the deduced size and
    // skips another; 4910 reads the deduced size itself and skips one; 4924 reads the deduced size
    // and skips nothing.
    if (v <= 4923) {
        if (v <= 4906)
            wall.m_deducedSize = archive.m_ReadInt() > 0 ? 1 : 0;
        archive.m_ReadInt();
    }
    int32_t curveFlag = 0;
    bool skipToBase = false;
    // Between the sizes and the shared part, versions before 4909 hold three unused integers and
    // nothing else. 4909 to 4915 hold one unused, m_movedTooFar and two unused; 4916 to 4934 hold
    // m_movedTooFar alone; from 4935 the curve flag follows it.
    if (v < 4916) {
        archive.m_ReadInt();
        if (v < 4909) {
            archive.m_ReadInt();
            archive.m_ReadInt();
            skipToBase = true;
        }
    }
    if (!skipToBase) {
        wall.m_movedTooFar = archive.m_ReadInt();
        if (v >= 4935) {
            curveFlag = archive.m_ReadInt();
        } else if (v < 4916) {
            archive.m_ReadInt();
            archive.m_ReadInt();
        }
    }
    if (!LoadWallBase(wall, room, state))
        return false;
    // The flag stands before the shared part and the curve after it, so the flag is carried across
    // LoadWallBase. Versions 4935 to 530000 have the flag but no curve data, and a set flag is
    // ignored there.
    if (curveFlag != 0 && v >= 530001) {
        wall.m_curve = std::make_shared<CWallCurve>();
        LoadWallCurveFromArchive(*wall.m_curve, archive, v);
    }
    if (v >= 2018042701) {
        std::size_t count = ReadCount(archive, 8, Limits::s_sectionsPerWall, "wall sections");
        for (std::size_t i = 0; i < count; ++i) {
            int32_t thickness = archive.m_ReadInt();
            plan_json::CheckMagnitude(thickness, Limits::s_coordinate, "a wall thickness");
            int32_t type = archive.m_ReadInt();
            // The section is appended empty and then filled with the two values read, 8 bytes for
            // each section in the archive.
            auto section = AppendWallSection(std::static_pointer_cast<CWall>(wall.shared_from_this()), nullptr, 0, 0);
            section->m_customThickness = thickness;
            section->m_wallType = type;
        }
    }
    if (v >= 2022042800) {
        // A record takes at least 4 bytes, its own entry count, and each entry takes 8. These
        // minimum sizes let ReadCount hold a count against the bytes that are there.
        std::size_t count = ReadCount(archive, 4, Limits::s_sectionsPerWall, "wall perimeter records");
        for (std::size_t i = 0; i < count; ++i) {
            WallPerimeterInfo info;
            std::size_t entries = ReadCount(archive, 8, Limits::s_pointsPerList, "wall perimeter entries");
            for (std::size_t e = 0; e < entries; ++e) {
                WallPerimeterEntry entry;
                entry.start = archive.m_ReadInt();
                entry.heatLossType = archive.m_ReadInt();
                info.entries.push_back(entry);
            }
            wall.m_wallPerimeterInfo.push_back(std::move(info));
        }
    }
    return true;
}

// Fills the room's walls and sets mainWall to the stored index of the main wall. The index is
// unchecked here, and mainWall is left untouched when false is returned; LoadRoomFromArchive does
// the range check.
bool LoadWalls(const std::shared_ptr<CRoom>& room, LoadState& state, int32_t& mainWall)
{
    CXArchive& archive = state.archive;
    std::size_t count = ReadCount(archive, 4, Limits::s_wallsPerRoom, "walls");
    PlanItemFactory& factory = Factory(state);
    for (std::size_t i = 0; i < count; ++i) {
        // The wall is counted before it is made, so the plan's totals come before the allocation.
        state.counts.m_AddWall();
        auto wall = factory.m_CreateNormalWall(room);
        if (!wall)
            throw std::runtime_error("The item factory made no wall");
        // The wall joins the room before it is read, so a failed read leaves a partly filled wall
        // in the list; the caller then fails the whole room.
        room->m_walls.push_back(wall);
        if (!LoadNormalWall(*wall, room, state))
            return false;
        // Versions before 4914 store one more integer after each wall, which is not kept.
        if (state.version < 4914)
            archive.m_ReadInt();
    }
    mainWall = archive.m_ReadInt();
    return true;
}

// Reads a free wall up to its shared part; the id of the item it is attached to comes next in the
// archive and is read by the caller. An id of zero or less is not replaced here as it is for a
// normal wall.
bool LoadExtraWall(CExtraWall& wall, const std::shared_ptr<CRoom>& room, LoadState& state)
{
    CXArchive& archive = state.archive;
    archive.m_ReadString();
    wall.m_id = archive.m_ReadInt();
    plan_json::CheckId(wall.m_id, "a wall");
    RaiseWallCounter(state.plan, wall.m_id);
    wall.m_hidden = archive.m_ReadInt();
    if (!LoadWallBase(wall, room, state))
        return false;
    // The archive stores a start and a vector, and the far corner is worked out from them: start x
    // 100 with vector x 30 sums to 130. The sum is made in 64 bits so that it cannot overflow
    // before it is clamped.
    wall.m_farCorner = CMPoint(CMPoint::m_ClampCoordinate(int64_t(wall.m_start.m_x) + wall.m_vector.m_x),
                               CMPoint::m_ClampCoordinate(int64_t(wall.m_start.m_y) + wall.m_vector.m_y));
    return true;
}

// ---- named areas ------------------------------------------------------------------------

// A room's walls by id, where the first of walls sharing an id stands for
// the id: measure points name their wall by id, and a room may hold thousands
// of both.
using WallsById = std::unordered_map<int32_t, std::shared_ptr<CNormalWall>>;

// Build this only once the walls have their final ids, as the map does not follow later changes.
// Null entries are passed over, and try_emplace leaves the earlier wall in place when an id
// repeats.
WallsById IndexWalls(const CRoom& room)
{
    WallsById walls;
    walls.reserve(room.m_walls.size());
    for (const auto& wall : room.m_walls)
        if (wall)
            walls.try_emplace(wall->m_id, wall);
    return walls;
}

void LoadMeasurePoint(CMeasurePoint& point, const WallsById& walls, CXArchive& archive)
{
    point.m_isModified = archive.m_ReadInt();
    point.m_type = archive.m_ReadInt();
    point.m_measurePoint.m_x = ReadCoordinate(archive, "a measure point");
    point.m_measurePoint.m_y = ReadCoordinate(archive, "a measure point");
    // The id is read in any case, to keep the archive's position. One that matches no wall of the
    // room is not an error: the point keeps whatever wall link it had.
    auto found = walls.find(archive.m_ReadInt());
    if (found != walls.end())
        point.m_wall = found->second;
}

// Reads the size, then the two end points, from before to. End points the line lacks are made
// first, while existing ones are filled in place, so pointers to them stay good.
void LoadMeasureLine(CMeasureLine& line, const WallsById& walls, CXArchive& archive)
{
    line.m_size = archive.m_ReadInt();
    if (!line.m_from)
        line.m_from = std::make_shared<CMeasurePoint>();
    if (!line.m_to)
        line.m_to = std::make_shared<CMeasurePoint>();
    LoadMeasurePoint(*line.m_from, walls, archive);
    LoadMeasurePoint(*line.m_to, walls, archive);
}

// The width line comes before the length line in the archive; swapping the two calls would
// exchange them without any error.
void LoadMeasureLines(Measures& measures, const WallsById& walls, CXArchive& archive)
{
    if (!measures.m_lines.m_width)
        measures.m_lines.m_width = std::make_unique<CMeasureLine>();
    if (!measures.m_lines.m_length)
        measures.m_lines.m_length = std::make_unique<CMeasureLine>();
    LoadMeasureLine(*measures.m_lines.m_width, walls, archive);
    LoadMeasureLine(*measures.m_lines.m_length, walls, archive);
}

// Finds the type for a text by walking the map in order of type, so when two types share a text
// the lower one wins. The match is exact, including case, and a text not found gives the unknown
// type.
int32_t LookUpRoomType(const std::map<int32_t, std::string>& names, const std::string& name)
{
    for (const auto& [type, text] : names)
        if (text == name)
            return type;
    return CNamedArea::s_roomTypeUnknown;
}

// Reads one area into an object that must already have its title item and measure items, since a
// missing one makes the load fail. The areas of a room must be read in order, because old versions
// take the room type from the first area's title.
bool LoadNamedArea(CNamedArea& area, const std::shared_ptr<CRoom>& room, const WallsById& walls, LoadState& state)
{
    CXArchive& archive = state.archive;
    const int32_t v = state.version;
    if (archive.m_ReadString() != "<NA>")
        return false;
    area.m_room = room;
    area.m_areaType = archive.m_ReadInt();
    if (v < 4944) {
        area.m_showSizeInParticulars = archive.m_ReadInt() != 0 ? 1 : 0;
        int32_t onPlan = archive.m_ReadInt();
        // Before 4908 the value is only a yes or no; from 4908 it is kept as stored. A stored 2
        // becomes 1 in version 4907 and stays 2 in 4908.
        area.m_showSizeOnFloorPlan = v < 4908 ? (onPlan != 0 ? 1 : 0) : onPlan;
    } else {
        area.m_showSizeInParticulars = archive.m_ReadInt();
        area.m_showSizeOnFloorPlan = archive.m_ReadInt();
    }
    area.m_showTitleOnFloorPlan = archive.m_ReadInt();

    area.m_hypers.clear();
    // A hyper record is at least an id, three one-byte texts and a kind.
    std::size_t count = ReadCount(archive, 11, Limits::s_hypersPerArea, "description items");
    PlanItemFactory& factory = Factory(state);
    for (std::size_t i = 0; i < count; ++i) {
        // The record is read before the item exists because its kind decides which item the
        // factory makes.
        HyperRecord record = OldLoader_ReadHyperRecord(archive, v);
        state.counts.m_AddItem();
        auto item = factory.m_CreateHyper(room, record.kind);
        if (!item || !ApplyHyper(item, room, record, state))
            return false;
        area.m_hypers.push_back(item);
    }
    // The list is cut only after the loop, since every stored record has to be consumed to reach
    // the title. Records beyond the ninth still count towards the plan's item total.
    if (area.m_hypers.size() > 9)
        area.m_hypers.resize(9);

    if (!ReadTitle(area.m_titleItem, room, state))
        return false;
    // Four records follow with no count in front: main width, main length, plus width, plus
    // length. An area without one of these items fails, as its record would have nowhere to go.
    for (const auto* measures : {area.m_mainMeasures.get(), area.m_plusMeasures.get()})
        for (int which = 0; which < 2; ++which) {
            HyperRecord record = OldLoader_ReadHyperRecord(archive, v);
            std::shared_ptr<CRoomItem> item;
            if (measures)
                item = which == 0 ? measures->m_widthItem : measures->m_lengthItem;
            if (!item || !ApplyHyper(item, room, record, state))
                return false;
        }
    // These blocks overlap by version: 4940, for example, has the 22 unused integers and then the
    // main measure lines, while 4943 drops the integers and adds the plus lines.
    if (v < 4943)
        for (int i = 0; i < 22; ++i)
            archive.m_ReadInt();
    if (v >= 4005 && v <= 4911)
        archive.m_ReadInt();
    if (v >= 4937) {
        if (!area.m_mainMeasures)
            return false;
        LoadMeasureLines(*area.m_mainMeasures, walls, archive);
        if (v >= 4943) {
            if (!area.m_plusMeasures)
                return false;
            LoadMeasureLines(*area.m_plusMeasures, walls, archive);
        }
    }
    // The room type is stored as a number in the newest archives, as a key text in those from
    // 2021121400, and not at all before. There it is worked out from the English room name.
    if (v >= 2022072400) {
        area.m_roomType = archive.m_ReadInt();
    } else if (v >= 2021121400) {
        area.m_roomType = LookUpRoomType(editor::GetRoomTypeKeys(), archive.m_ReadString());
    } else {
        std::string name;
        // The name comes from the title of the room's first area, whichever area is being read, so
        // all areas of such a room get the same type.
        if (!room->m_namedAreas.empty())
            if (auto* title = dynamic_cast<CRoomItemTitleRoom*>(room->m_namedAreas.front()->m_titleItem.get()))
                name = title->m_GetRoomName();
        area.m_roomType = LookUpRoomType(editor::GetRoomTypeNamesEnglish(), name);
    }
    return true;
}

// ---- room lists --------------------------------------------------------------------------

std::shared_ptr<CRoom> CreateRoom(CFloor& floor, CRoom::RoomList* list, LoadState& state)
{
    // Makes an empty room that a later LoadRoomFromArchive fills. With a null list the room
    // belongs to the caller alone and goes when the caller lets it go.
    state.counts.m_AddRoom();
    PlanItemFactory& factory = Factory(state);
    std::shared_ptr<CRoomItem> shape = factory.m_CreateRoomShape(state.plan);
    // The colour number is the room's place in the list, taken before the room is added: the third
    // room gets 2.
    int32_t colour = list ? static_cast<int32_t>(list->size()) : 0;
    auto room = std::make_shared<CRoom>(floor.m_GetShared(), list, shape, colour);
    if (shape)
        shape->m_room = room;
    // The archive brings its own areas, so any the room was made with are removed. The current
    // area is a plain pointer into that list and has to be cleared with it, or it would dangle.
    room->m_namedAreas.clear();
    room->m_currentNamedArea = nullptr;
    if (list)
        list->push_back(room);
    return room;
}

int32_t ReadRoomId(CXArchive& archive)
{
    int32_t id = archive.m_ReadInt();
    plan_json::CheckId(id, "a room");
    return id;
}

// A plot is stored in two passes: first the ids of all rooms, then their contents in the same
// order. All rooms are therefore made before the first one is filled.
ReadResult LoadPlot(CFloor& floor, CRoom::RoomList& list, LoadState& state)
{
    CXArchive& archive = state.archive;
    // An entry is an id and a skip flag (8 bytes) from 4920, and an id alone (4 bytes) before.
    std::size_t count = ReadCount(archive, state.version >= 4920 ? 8 : 4, Limits::s_roomsPerFloor, "rooms");
    bool discarded = false;
    // Rooms already in the list are not filled again; only those added by this call have contents
    // in the archive.
    std::size_t first = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        int32_t id = ReadRoomId(archive);
        int32_t skip = state.version >= 4920 ? archive.m_ReadInt() : 0;
        if (skip != 0) {
            discarded = true;
            continue;
        }
        CreateRoom(floor, &list, state)->m_id = id;
    }
    for (std::size_t i = first; i < list.size(); ++i) {
        ReadResult result = LoadRoomFromArchive(list[i], state);
        if (result.m_Failed())
            return result;
    }
    // However many entries were flagged, one further room and a legacy plot follow the kept rooms.
    // The room is read into an object outside every list just to move past it, and goes at the end
    // of this block.
    if (discarded) {
        auto dropped = CreateRoom(floor, nullptr, state);
        ReadResult result = LoadRoomFromArchive(dropped, state);
        if (result.m_Failed())
            return result;
        if (!archive.m_SkipLegacyPlot(state.version))
            return {"LoadPlot::Load failed", -1};
    }
    return {"", 1};
}

// Puts the place of the failure before the message and keeps the code.
ReadResult Prefixed(const std::string& prefix, const ReadResult& result) { return {prefix + result.text, result.code}; }

} // namespace

// The first call gives 100000, the next 100001; reading and stepping are one atomic operation.
int32_t TakeUnnumberedWallId() { return s_unnumberedWallId++; }

// ---- shared readers ---------------------------------------------------------------------

HyperRecord OldLoader_ReadHyperRecord(CXArchive& archive, int32_t version)
{
    // Reads only the record; ApplyHyper puts it into an item. Tags come after the kind, and
    // versions without either field leave them at their defaults.
    HyperRecord hyper;
    hyper.record.id = archive.m_ReadInt();
    hyper.record.contentsMarked = ReadText(archive);
    hyper.record.description = ReadText(archive);
    hyper.record.caption = ReadText(archive);
    if (version >= 4008) {
        hyper.kind = archive.m_ReadInt();
        // A kind outside 0 to 20 does not fail the load: 25 is taken as kind 0.
        if (hyper.kind < 0 || hyper.kind > 20)
            hyper.kind = 0;
    }
    if (version >= 4941)
        hyper.record.tags = ReadText(archive);
    return hyper;
}

bool LoadWallCurveFromArchive(CWallCurve& curve, CXArchive& archive, int32_t version)
{
    // Each control is stored as direction, then size. The reads must keep this order, as nothing
    // in the archive tells the four numbers apart.
    curve.m_control1.m_radDirection = archive.m_ReadDouble();
    curve.m_control1.m_nSize = archive.m_ReadDouble();
    curve.m_control2.m_radDirection = archive.m_ReadDouble();
    curve.m_control2.m_nSize = archive.m_ReadDouble();
    // This check sees the values as stored, before the loop below can put defaults in their place.
    for (double value : {curve.m_control1.m_radDirection, curve.m_control1.m_nSize, curve.m_control2.m_radDirection,
                         curve.m_control2.m_nSize})
        plan_json::CheckMagnitude(value, double(Limits::s_coordinate), "a curve control");
    // An adjustment the plan's own reader would drop is dropped here too, so
    // that the first save writes the curve that reopening it gives.
    for (CurveControl* control : {&curve.m_control1, &curve.m_control2})
        if (!plan_json::CurveControlInRange(*control))
            *control = CurveControl();
    if (!curve.m_curves)
        curve.m_curves.emplace();
    if (version >= 530002)
        curve.m_controlLinkedCurve = archive.m_ReadInt() != 0;
    // Only these two exact versions carry two more numbers, so this must not be turned into a
    // range: 530401 has none.
    if (version == 530400 || version == 532000) {
        archive.m_ReadDouble();
        archive.m_ReadDouble();
    }
    return true;
}

void LoadPerimeterWallFromArchive(CPerimeterWall& wall, CXArchive& archive)
{
    std::size_t count = ReadCount(archive, 12, Limits::s_pointsPerList, "heat-loss stretches");
    for (std::size_t i = 0; i < count; ++i) {
        // The three values are read into locals because C++ does not fix the order in which call
        // arguments are evaluated; reading inside the call could swap them.
        int32_t first = archive.m_ReadInt();
        int32_t second = archive.m_ReadInt();
        int32_t third = archive.m_ReadInt();
        wall.m_heatLossInfos.push_back(std::make_shared<CHeatLossInfo>(first, second, third));
    }
}

// ---- rooms --------------------------------------------------------------------------------

ReadResult LoadRoomFromArchive(const std::shared_ptr<CRoom>& room, LoadState& state)
{
    // Fills a room made by CreateRoom in the archive's order: walls, free walls, items, named
    // areas, then single values. Later parts lean on earlier ones: attachments need the items, and
    // measure points need the walls. A failure leaves the room partly filled.
    CXArchive& archive = state.archive;
    const int32_t v = state.version;
    CRoom& r = *room;
    archive.m_ReadString();
    // The id is stored again with the contents and replaces the one from the plot's list, so
    // roomsById has to be told.
    r.m_id = ReadRoomId(archive);
    state.roomsById.m_Renumbered(r);

    int32_t mainWall = -1;
    if (!LoadWalls(room, state, mainWall))
        return {"m_LoadWalls failed", -1};
    // A house side stores a main wall index too, but it is neither checked nor used. Any other
    // room needs a valid one, so a room with no walls always fails: index 0 is already past the
    // end.
    if (!r.m_IsSide()) {
        if (mainWall < 0)
            return {"!m_IsSideOfHouse() && nMainWall < 0", -1};
        if (static_cast<std::size_t>(mainWall) >= r.m_walls.size())
            return {"!m_IsSideOfHouse() && nMainWall < 0", mainWall};
        r.m_mainWall = r.m_walls[static_cast<std::size_t>(mainWall)];
    }

    std::size_t extraCount = ReadCount(archive, 4, Limits::s_extraWallsPerRoom, "free walls");
    // The id of the item a free wall is attached to is stored with the wall, but the items come
    // later, so the ids wait here in the order of the walls.
    std::vector<int32_t> attachedIds;
    PlanItemFactory& factory = Factory(state);
    for (std::size_t i = 0; i < extraCount; ++i) {
        state.counts.m_AddWall();
        auto wall = r.m_CreateExtraWall(&factory);
        if (!wall)
            throw std::runtime_error("The item factory made no free wall");
        if (!LoadExtraWall(*wall, room, state))
            return {"ExtraWallLoadFailed", static_cast<int>(i)};
        attachedIds.push_back(archive.m_ReadInt());
    }

    std::size_t itemCount = ReadCount(archive, 4, Limits::s_itemsPerRoom, "items");
    if (r.m_IsSide() && itemCount > 0)
        return {"KnownLoadIssue-TestVarious-SideOfHouseContainsItems", -1};
    // All type codes stand together before the first item's data, so they are collected first and
    // handed to LoadRoomItems as a list.
    std::vector<int32_t> types;
    types.reserve(itemCount);
    for (std::size_t i = 0; i < itemCount; ++i)
        types.push_back(archive.m_ReadInt());
    ReadResult items = LoadRoomItems(room, types, state);
    if (items.m_Failed())
        return items;

    // The room's items by id, where the first of items sharing an id stands
    // for the id.
    std::unordered_map<int32_t, std::shared_ptr<CRoomItem>> itemsById;
    itemsById.reserve(r.m_items.size());
    for (const auto& item : r.m_items)
        if (item)
            itemsById.try_emplace(item->m_id, item);
    for (std::size_t i = 0; i < r.m_extraWalls.size() && i < attachedIds.size(); ++i) {
        int32_t id = attachedIds[i];
        // Item id -1 means a wall attached to nothing, and 0 is never valid and stops the load.
        // Any other id is looked up; if no item has it, the wall stays unattached with -1.
        if (id == 0)
            throw std::runtime_error("OldLoader_Room::m_LoadRoom: Invalid extra wall");
        auto& wall = *r.m_extraWalls[i];
        wall.m_attachedTo.reset();
        wall.m_attachedToItemId = -1;
        if (id == -1)
            continue;
        auto found = itemsById.find(id);
        if (found != itemsById.end()) {
            wall.m_attachedTo = found->second;
            wall.m_attachedToItemId = id;
        }
    }
    r.m_LinkWalls();

    std::size_t areaCount = ReadCount(archive, 4, Limits::s_namedAreasPerRoom, "named areas");
    // Built once for all areas of the room, after the walls have been read.
    const WallsById walls = IndexWalls(r);
    for (std::size_t i = 0; i < areaCount; ++i) {
        auto area = r.m_AddNamedArea(&factory, CNamedArea::s_areaDefault, "");
        if (!area || !LoadNamedArea(*area, room, walls, state))
            return {"KnownLoadIssue-m_LoadNamedAreaFailed ", static_cast<int>(i)};
    }
    int32_t currentArea = archive.m_ReadInt();
    // -1 means that no area is current; with three areas the accepted values are -1 to 2.
    if (currentArea < -1 || (currentArea >= 0 && static_cast<std::size_t>(currentArea) >= r.m_namedAreas.size()))
        return {"nCurrentNamedArea out of bounds", currentArea};
    r.m_currentNamedArea = currentArea >= 0 ? r.m_namedAreas[static_cast<std::size_t>(currentArea)].get() : nullptr;
    // Every room of the plan has a named area, and one of them is current.
    if (r.m_namedAreas.empty())
        r.m_AddNamedArea(&factory, CNamedArea::s_areaDefault, "");
    if (!r.m_currentNamedArea && !r.m_namedAreas.empty())
        r.m_currentNamedArea = r.m_namedAreas.front().get();

    // From here on, a read whose result is dropped stands for a value that is not kept. It has to
    // stay, under its version condition, or the values after it would be read from the wrong
    // place.
    if (v < 4911)
        archive.m_ReadInt();
    r.m_outside = archive.m_ReadInt();
    r.m_describeWithSide = archive.m_ReadInt();
    if (v < 4922)
        archive.m_ReadInt();
    r.m_colorRoomFill = archive.m_ReadInt();
    archive.m_ReadInt();
    archive.m_ReadInt();
    if (v < 4901)
        archive.m_ReadInt();
    r.m_isCupboard = archive.m_ReadInt();

    HyperRecord shape = OldLoader_ReadHyperRecord(archive, v);
    // The shape item was made with the room by CreateRoom; a factory that gave none makes the load
    // fail here.
    if (!ApplyHyper(r.m_shapeItem, room, shape, state))
        return {"m_ShapeItem->m_LoadHyper failed", -1};
    r.m_userContents = ReadText(archive);
    r.m_userPreRoom = ReadText(archive);
    r.m_userSizeAndShape = ReadText(archive);

    bool groupRead = false;
    if (v >= 4902) {
        if (v >= 4907)
            for (int i = 0; i < 5; ++i)
                archive.m_ReadInt();
        r.m_priority = archive.m_ReadInt();
        if (v >= 4913)
            r.m_hideWallSizes = archive.m_ReadInt();
        if (v >= 4918)
            r.m_sizesInvalidated = archive.m_ReadInt();
        if (v >= 4932)
            archive.m_ReadInt();
        // The room value without a JSON key: read and not kept.
        if (v >= 4936)
            archive.m_ReadInt();
        if (v >= 510301) {
            r.m_extension = archive.m_ReadInt();
            plan_json::CheckMagnitude(r.m_extension, Limits::s_id, "an extension");
            // Once the plan has its full number of extensions, only rooms of extensions already
            // known are counted. The room itself keeps its extension number either way.
            if (state.plan.m_extensions.count(r.m_extension) || state.plan.m_extensions.size() < Limits::s_extensions)
                state.plan.m_AddToExtensionRoomCount(r.m_extension, 1);
        }
        if (v >= 510305) {
            r.m_ceilingHeight = archive.m_ReadInt();
            plan_json::CheckMagnitude(r.m_ceilingHeight, Limits::s_coordinate, "a ceiling height");
        }
        if (v >= 510310) {
            int32_t value = archive.m_ReadInt();
            // From 256 up the value packs two settings of four bits, each stored one higher than
            // its meaning: 289 has low bits 1 and next bits 2, giving habitable 0 and heated 1.
            // Stored zero bits give -1. A smaller value is habitable alone and leaves heated as it
            // was.
            if (value < 256) {
                r.m_habitable = value;
            } else {
                r.m_habitable = (value & 15) - 1;
                r.m_heated = ((value >> 4) & 15) - 1;
            }
        }
        if (v >= 510311) {
            r.m_lightsStandard = archive.m_ReadInt();
            r.m_lightsLowEnergy = archive.m_ReadInt();
        }
        if (v >= 530000)
            r.m_isExternal = archive.m_ReadInt();
        if (v >= 7010100)
            r.m_isRoomInRoof = archive.m_ReadInt();
        if (v >= 2018042600) {
            r.m_squareAreaGroup = archive.m_ReadInt();
            groupRead = true;
        }
        if (v >= 2022110400)
            r.m_flooringTypeFor3d = archive.m_ReadInt();
    }
    // Archives without a stored group get one from m_isExternal, 1 for an inside room and 0 for an
    // external one, so this must come after that value is read.
    if (!groupRead)
        r.m_squareAreaGroup = r.m_isExternal == 0 ? 1 : 0;
    return {};
}

// ---- floors --------------------------------------------------------------------------------

FloorReadResult LoadFloorFromArchive(CFloor& floor, LoadState& state)
{
    // Reads a floor over whatever it held: rooms, sides, current room, title, flags and, for some
    // versions, a perimeter returned apart from the floor. On failure the result holds the reason,
    // and the floor keeps what was read up to then.
    CXArchive& archive = state.archive;
    const int32_t v = state.version;
    FloorReadResult out;
    archive.m_ReadString();
    floor.m_rooms.clear();
    floor.m_sides.clear();
    floor.m_currentRoom.reset();
    // Room ids are looked up within one floor, so entries from the floor before must not remain.
    state.roomsById = {};

    int32_t current = -1;
    if (v >= 4911) {
        ReadResult rooms = LoadPlot(floor, floor.m_rooms, state);
        if (rooms.m_Failed()) {
            out.result = Prefixed("RoomList::m_Load: ", rooms);
            return out;
        }
        ReadResult sides = LoadPlot(floor, floor.m_sides, state);
        if (sides.m_Failed()) {
            out.result = Prefixed("HouseSides::m_Load: ", sides);
            return out;
        }
        current = archive.m_ReadInt();
    } else {
        int32_t count = archive.m_ReadInt();
        if (count < 1) {
            out.result = {"pre-4911: room count out of bounds", -1};
            return out;
        }
        // Checked as every other count from here on.
        if (static_cast<std::size_t>(count) > Limits::s_roomsPerFloor
            || static_cast<uint64_t>(count) * 4 > archive.m_GetBytesRemaining())
            throw std::runtime_error("The archive holds a room count of " + std::to_string(count)
                                     + " that the file cannot hold");
        std::vector<std::shared_ptr<CRoom>> created;
        for (int32_t j = 0; j < count; ++j) {
            // Old main floors store rooms and house sides in one list, with places 1 to 4 being
            // the sides. m_isMainFloor must be set before this call, as the archive's own flag is
            // read only after the rooms.
            bool side = floor.m_isMainFloor && j >= 1 && j <= 4;
            auto room = CreateRoom(floor, side ? &floor.m_sides : &floor.m_rooms, state);
            room->m_id = ReadRoomId(archive);
            created.push_back(room);
        }
        // The contents follow in the same order, so each place is mapped back to its list. With
        // seven entries, place 0 is the first room, 1 to 4 are sides 0 to 3, and 5 and 6 are rooms
        // 1 and 2.
        for (int32_t j = 0; j < count; ++j) {
            if (!floor.m_isMainFloor) {
                out.result = {"pre-4911: not main floor", -1};
                return out;
            }
            std::shared_ptr<CRoom> room;
            if (j == 0)
                room = floor.m_rooms.empty() ? nullptr : floor.m_rooms.front();
            else if (j <= 4)
                room = static_cast<std::size_t>(j - 1) < floor.m_sides.size() ? floor.m_sides[std::size_t(j - 1)]
                                                                                : nullptr;
            else
                room = static_cast<std::size_t>(j - 4) < floor.m_rooms.size() ? floor.m_rooms[std::size_t(j - 4)]
                                                                                : nullptr;
            if (!room) {
                out.result = {"pre-4911: room count out of bounds", j};
                return out;
            }
            ReadResult result = LoadRoomFromArchive(room, state);
            if (result.m_Failed()) {
                out.result = Prefixed("pre-4911: ", result);
                return out;
            }
        }
        current = archive.m_ReadInt();
        // Only the first room or none can be current in these archives; values below -1 are caught
        // by the shared check further down.
        if (current > 0) {
            out.result = {"pre-4911: current room out of bounds", current};
            return out;
        }
    }
    // -1 is accepted and leaves the floor without a current room.
    if (current < -1 || (current >= 0 && static_cast<std::size_t>(current) >= floor.m_rooms.size())) {
        out.result = {"Current room out of bounds", current};
        return out;
    }
    if (current >= 0)
        floor.m_currentRoom = floor.m_rooms[static_cast<std::size_t>(current)];

    if (v < 4906) {
        // Only a count of zero or less can be read on from, as nothing here reads such records.
        int32_t hypers = archive.m_ReadInt();
        if (hypers > 0) {
            out.result = {"pre-4906: hypers out of bounds", hypers};
            return out;
        }
    }
    if (!ReadTitle(floor.m_titleItem, nullptr, state))
        state.plan.m_AddLoadIssue("Floor title failed to load", -1);
    archive.m_ReadInt();
    floor.m_isMainFloor = archive.m_ReadInt() != 0;

    // The order of the conditions matters: the integer telling whether a perimeter follows exists
    // only in these versions, and short-circuiting keeps it from being read in others.
    if (v >= 510302 && v <= 2022042699 && archive.m_ReadInt() != 0) {
        out.perimeter = std::make_shared<CPerimeter>(&floor);
        std::size_t count = ReadCount(archive, 4, Limits::s_wallsPerPlan, "perimeter walls");
        for (std::size_t i = 0; i < count; ++i)
            LoadPerimeterWallFromArchive(*out.perimeter->m_AddWall(), archive);
    }
    if (v >= 510308) {
        // Versions 510308 to 7010099 end the floor with a flag for an old kind of room in roof,
        // and a set flag fails the floor. Returning here is complete, since the remaining fields
        // belong to later versions.
        if (v < 7010100) {
            if (archive.m_ReadInt() != 0)
                out.result = {"KnownLoadIssue-TestVarious-OldRoomInRoof", -1};
            return out;
        }
        floor.m_floorIDForXML = archive.m_ReadInt();
    }
    if (v >= 2022110400)
        floor.m_defaultFlooringTypeFor3d = archive.m_ReadInt();
    return out;
}

} // namespace Tarvex::archive
