#pragma once

// What a plan file must keep when it is read, and what reading and writing
// it again must give: the test programs and the plan fuzz targets check the
// same. Each check answers with lines describing what failed, empty when
// everything holds; no test framework is used, so fuzz targets link it too.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "model/ModelForward.h"

namespace Tarvex {
struct ModelServices;
}

namespace Tarvex::test_support {

// Every link by id of the file goes, in the read plan, to the object the
// file meant: an item's "wallId" and a measure point's "wallId" to the first
// wall of the room holding that id, a free wall's "attachedToItemId" to the
// first item of its room holding it (to none when no item of the room holds
// it), a door's "leadsToRoomId" to the first room of its floor holding it, a
// note's "targetItemId" and the plan's "previousWindowIdForEpcData" to the
// id the read plan gives the item that held it in the file. Rooms, walls and
// items are matched by their place in the file's lists; rooms whose lists
// did not keep their lengths, or whose walls the read moved to other places
// (a wall dropped and another inserted), are left to CheckRoomsKept.
std::string CheckLinksAsStored(const nlohmann::json& file, const CQVRData& plan);

// The rooms of the file that can stand (three walls or more) and all its
// sides are in the read plan, with as many free walls and items as the file
// gave them, and at least as many walls as the sides their walls make on the
// mesh (or as the room's face in the file's stored mesh has, when fewer).
std::string CheckRoomsKept(const nlohmann::json& file, const CQVRData& plan);

// Every "wallId" of a written plan (of a room's or side's items, shape item,
// named areas' items and measure points) names a wall or free wall of its
// own room in that text; a negative one names none and passes.
std::string CheckWrittenWallLinks(const nlohmann::json& written);

struct RoundTripOutcome {
    // False when the file did not load; nothing else was checked then, and
    // the failure is the load's error.
    bool loaded = false;
    // What failed, one line each (the first few differences of the texts).
    std::string failure;
    // The texts the first and the second read wrote (empty where that step
    // was not reached), to compare by hand.
    std::string firstWritten;
    std::string secondWritten;
};

// Reads the file, writes it, reads that text and writes again: the two
// written texts are the same (but for the one change of a heat pump's
// visibility that its own object makes), the text writer writes the tree
// writer's bytes, ids are unique after each read, rooms and links are kept by
// each read, and the wall links of each written text name walls of their
// rooms (the checks above).
RoundTripOutcome CheckPlanRoundTrip(const nlohmann::json& file, const Tarvex::ModelServices& services);

// The quick form of the round trip, for a plan already read: its ids are
// unique, it writes, and the text it writes reads back (with the text
// reader, as plan files are opened) with unique ids and writes the same text
// again (but for the heat pump's visibility, as above). Empty when all
// holds; the fast plan fuzz targets check this of every input that loads.
std::string CheckWrittenReadsBack(CQVRData& plan, const Tarvex::ModelServices& services);

} // namespace Tarvex::test_support
