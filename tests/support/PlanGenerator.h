#pragma once

// Seeded plan JSON for tests and fuzzing: the same seed gives the same text
// on every machine. Plans vary in floors, rooms (sides too), walls (curved
// ones, sections, free walls attached to items), named areas with their
// titles, size labels and description items of every kind, room items of
// every saved type code, and plan values; texts include quotes, escapes,
// non-ASCII and empty ones. Some objects are stored the way other writers
// store them: ids missing or repeated, a room without "shapeItem", a floor
// without "titleItem". Links by id ("wallId", "attachedToItemId",
// "previousWindowIdForEpcData") name objects of the plan.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "model/ModelForward.h"

namespace Tarvex::test_support {

// Shapes a generated plan may take beyond the plans above; each is drawn
// from a stream of its own, so a seed with all of them off gives the same
// plan as GeneratePlanJson(seed).
struct PlanShapes {
    // Each room item carries the object of its own class ("roomItemDoor",
    // "note", "line", ...) with values in the kind's ranges and a subType of
    // the kind (every window and door kind) ...
    bool itemObjects = false;
    // ... and now and then one is left out.
    bool missingOwnObjects = false;
    // Doors lead to rooms of their floor, notes point at items.
    bool itemLinks = false;
    // Some free walls name an item id that no object of the file holds.
    bool danglingLinks = false;
    // The rooms of a floor stand in a row one internal wall apart, so that
    // they share walls.
    bool adjoiningRooms = false;
    // Some rooms have a side that turns twice by 2 to 6 degrees.
    bool smallTurns = false;
    // Odd standard internal and external thicknesses.
    bool oddThicknesses = false;
    // Stored floor meshes (AddStoredMeshData) get heat-loss sections on
    // some edges, starting at the edge's start or anywhere along it, and
    // room walls perimeter records (AddWallPerimeterRecords) ...
    bool heatLoss = false;
    // ... and inner and outer offsets of their own on others.
    bool offsets = false;

    // Every shape on.
    static PlanShapes All();
};

nlohmann::json GeneratePlanJson(uint32_t seed);
nlohmann::json GeneratePlanJson(uint32_t seed, const PlanShapes& shapes);

// Gives the stored meshes of the plan's floors ("mesh", as the mesh writer
// writes them) heat-loss sections and offsets as the shapes ask, drawn from
// the seed.
void AddStoredMeshData(nlohmann::json& plan, uint32_t seed, const PlanShapes& shapes);

// Gives some room walls perimeter records ("wallPerimeterInfo", as plans of
// the older format carry them) when the shapes ask for heat loss: lists of
// heat-loss entries whose first entry starts at 0 or anywhere along the
// wall, drawn from the seed.
void AddWallPerimeterRecords(nlohmann::json& plan, uint32_t seed, const PlanShapes& shapes);

// Ids that two objects of the plan share (items with items, walls with
// walls, rooms with rooms), as one line each; empty when every id is unique.
std::string FindRepeatedIds(const CQVRData& plan);

} // namespace Tarvex::test_support
