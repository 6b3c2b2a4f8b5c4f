#pragma once

// The readers of one older plan archive, shared by the parts of the loader
// (ArchivePlan.cpp, ArchiveFloor.cpp, ArchiveItems.cpp, ArchiveMesh.cpp).
// Not for use outside persistence/.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/ModelForward.h"
#include "model/items/CRoomItemHyper.h"

class CXArchive;
class CPerimeter;
class CPerimeterWall;
class CWallCurve;

namespace Tarvex::archive {

// The outcome of a reader: an empty text on success, else the error and its
// code (-1 when none is named).
struct ReadResult {
    std::string text;
    int code = -1;
    bool m_Failed() const { return !text.empty(); }
};

// What one load has made so far, against the plan's totals.
struct LoadCounts {
    std::size_t rooms = 0;
    std::size_t walls = 0;
    std::size_t items = 0;
    void m_AddRoom();
    void m_AddWall();
    void m_AddItem();
};

// The rooms of one floor by their ids as they stand, for the doors that name
// the room they lead to: the first room of the floor's list with an id stands
// for it. Built when a door first asks on a floor, built again when the
// floor's list has changed, and kept up as rooms take the ids of their own
// records.
class RoomsById {
public:
    std::shared_ptr<CRoom> m_Find(const CFloor& floor, int32_t id);
    // room has taken a new id; a room outside the index is left alone.
    void m_Renumbered(const CRoom& room);

private:
    void m_Build(const CFloor& floor);

    const CFloor* m_floor = nullptr;
    const void* m_listData = nullptr;
    std::size_t m_listSize = 0;
    // Each indexed room's place in the list and the id it is filed under.
    std::unordered_map<const CRoom*, std::pair<std::size_t, int32_t>> m_places;
    std::unordered_map<int32_t, std::set<std::size_t>> m_placesById;
};

// The state of one load: the archive, the working version and the plan
// being filled.
struct LoadState {
    CXArchive& archive;
    CQVRData& plan;
    int32_t version;
    LoadCounts counts;
    RoomsById roomsById;
};

// Reads an int32 count of elements of at least bytesPerElement bytes each:
// a negative count, one beyond the bytes left or one above limit throws a
// runtime error naming what is counted, before anything is made.
std::size_t ReadCount(CXArchive& archive, std::size_t bytesPerElement, std::size_t limit, const char* what);
// A text of the file, kept in the plan: valid UTF-8 stays as it is; other
// text is taken as Windows-1252, in which the old releases wrote.
std::string ReadText(CXArchive& archive);
void MakeTextUtf8(std::string& text);
// Throws when an index read for what does not name one of count elements.
void CheckIndex(int64_t index, std::size_t count, const char* what);

// The record before a hyper-style item, with its kind (0 ... 20).
struct HyperRecord {
    HyperArchiveRecord record;
    int32_t kind = 0;
};
HyperRecord OldLoader_ReadHyperRecord(CXArchive& archive, int32_t version);

// The floor reader: error, code and the floor's stored perimeter (empty when
// the file holds none).
struct FloorReadResult {
    ReadResult result;
    std::shared_ptr<CPerimeter> perimeter;
};
FloorReadResult LoadFloorFromArchive(CFloor& floor, LoadState& state);
ReadResult LoadRoomFromArchive(const std::shared_ptr<CRoom>& room, LoadState& state);
bool LoadWallCurveFromArchive(CWallCurve& curve, CXArchive& archive, int32_t version);
void LoadPerimeterWallFromArchive(CPerimeterWall& wall, CXArchive& archive);

// The items of a room whose item types were read (one step of the room reader).
ReadResult LoadRoomItems(const std::shared_ptr<CRoom>& room, const std::vector<int32_t>& types, LoadState& state);

// The floor meshes of the trailing blocks, one per floor; throws on failure.
void LoadPlanMeshes(CQVRData& plan, CXArchive& archive);
// Clears cached extents, recalculates walls and rooms and rebuilds the
// perimeters of floors that stored one (perimeters: one entry per floor).
void RecalculatePlanAfterArchiveLoad(CQVRData& plan, int32_t version,
                                     std::vector<std::shared_ptr<CPerimeter>>& perimeters);

// The program-wide counter of walls stored without an id (from 100000).
int32_t TakeUnnumberedWallId();

} // namespace Tarvex::archive
