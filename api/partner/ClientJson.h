#pragma once

// The client JSON of a plan: the summary a calling partner app receives as
// the "data" of its JSON result. Version, address and sale texts, bedrooms
// and bullets; one object per floor with its rooms (EPC data, walls with
// their numbered heat-loss sections, the rooms they cover below, radiators,
// items and notes); the outside of the house; the plan's EPC figures.
//
// Building it only reads the plan: the heat-loss meshes, information and
// section maps it makes are dropped when it returns. Every object's members
// come out in byte order of their keys (nlohmann's objects are sorted maps). What the
// program rather than the plan gives (its version text and the language's
// texts) comes in a DescriptionSources, as for the plan description.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/FloorMeshService.h"
#include "persistence/DescriptionXml.h"

class CFloor;
class CQVRData;
class CRoom;
class CRoomItem;

namespace Tarvex::mesh {
class Mesh;
class MeshFace;
} // namespace Tarvex::mesh

namespace Tarvex::partner {

// The fixed version of the document's layout (a string, not a number).
inline constexpr const char* kClientJsonVersion = "2025091700";

// The state of one document being built.
struct ClientJsonContext {
    ClientJsonContext(const DescriptionSources& sources, CQVRData& plan);
    DescriptionContext description;
    CQVRData& plan;
    // Whether the placeholder wall ids were moved above the plan's wall ids
    // yet (once per document, before its first placeholder).
    bool placeholdersChecked = false;
};

// ---- document ------------------------------------------------------------
nlohmann::json BuildClientJson(const DescriptionSources& sources, CQVRData& plan);
// The epc object without "totals"; the area is the floors' summed gross
// alternative-wall area in square millimetres.
nlohmann::json BuildClientJsonEpc(const CQVRData& plan, int64_t grossAlternativeWallArea);
// Writes the extension's {"construction", "insulation"} under the key when
// either is not zero.
void AddExtensionToClientJson(const CQVRData& plan, nlohmann::json& epc, int32_t extension, const std::string& key);
// The outside object of the main floor (the first marked main, else the
// last); null without floors or when its four side texts are all empty.
nlohmann::json BuildClientJsonOutside(ClientJsonContext& context);
// The description text of one side of the floor (as the plan description
// writes it); empty when the floor has no house-side area there.
std::string BuildSideDescriptionText(const ClientJsonContext& context, const CFloor& floor, int side);
// One side object, or null when the side has neither text nor outside rooms.
nlohmann::json BuildClientJsonSide(ClientJsonContext& context, const CFloor& floor, int side);
// The floor object and the floor's gross alternative-wall area (square
// millimetres).
std::pair<nlohmann::json, int64_t> BuildClientJsonFloor(ClientJsonContext& context, CFloor& floor, int level,
                                                        const Tarvex::mesh::Mesh* heatLossMesh,
                                                        const Tarvex::FloorHeatLossQueries& heatLoss);
std::pair<nlohmann::json, int64_t> BuildClientJsonFloorEpc(ClientJsonContext& context, CFloor& floor,
                                                           const Tarvex::mesh::Mesh* heatLossMesh,
                                                           const Tarvex::FloorHeatLossQueries& heatLoss);
// The floor's title text, or the language's floor name for the level.
std::string ClientJsonFloorTitle(const ClientJsonContext& context, const CFloor& floor, int level);
// Each floor's level: its position less the first main floor's (the number
// of floors when none is main).
std::vector<int> ClientJsonFloorLevels(const CQVRData& plan);

// ---- rooms -----------------------------------------------------------------
// The room object; "epc" only with a heat-loss mesh.
nlohmann::json BuildClientJsonRoom(ClientJsonContext& context, const CRoom& room,
                                   const Tarvex::mesh::Mesh* heatLossMesh, const Tarvex::EdgeHeatLossPieces& sections);
nlohmann::json BuildClientJsonRoomEpc(ClientJsonContext& context, const CRoom& room,
                                      const Tarvex::mesh::Mesh& heatLossMesh,
                                      const Tarvex::EdgeHeatLossPieces& sections);
// The rooms of the floor below that the face covers and the area it
// overhangs; null for a room on the plan's first floor.
nlohmann::json BuildClientJsonCoveredRooms(const ClientJsonContext& context, const CRoom& room,
                                           const Tarvex::mesh::MeshFace& face);

// ---- items and notes ---------------------------------------------------------
// The room's items with their walls, sections, EPC data and notes, and its
// notes attached to no item; null for a room without a face in its floor's
// mesh.
nlohmann::json BuildClientJsonItemsAndNotes(const ClientJsonContext& context, const CRoom& room,
                                            const Tarvex::EdgeHeatLossPieces& sections);
// A note's text and the id of the item it is attached to (-1 none), as its
// saved form holds them.
struct ClientJsonNote {
    const CRoomItem* item = nullptr;
    std::string text;
    int32_t target = -1;
};
std::vector<ClientJsonNote> ReadClientJsonNotes(const CRoom& room);
// The notes attached to the item (none when the item is one of the notes).
std::vector<const ClientJsonNote*> FindNotesForItem(const std::vector<ClientJsonNote>& notes, const CRoomItem& item);
// The texts of the notes not among the used ones, in list order.
std::vector<std::string> CollectGeneralNotes(const std::vector<ClientJsonNote>& notes,
                                             const std::vector<const ClientJsonNote*>& used);
// An item description marker as a type text: trimmed, every "*p" then every
// "*" removed, blanks to "_", "-" removed, lower case.
std::string NormaliseItemTypeText(const std::string& marker);
// The item's basic type: 0 windows, 2 radiators, 6 doors, 44 notes, 49 the
// rest.
int32_t ClientJsonBasicType(const CRoomItem& item);

// ---- numbers and text --------------------------------------------------------
// An area in square millimetres as square metres to one decimal (area /
// 100000 rounded, halves away from zero, then / 10).
double SquareMetresToOneDecimal(int64_t area);
// A height in millimetres as metres to two decimals (height / 10 rounded,
// halves away from zero, then / 100).
double MetresToTwoDecimals(int32_t height);
// A wall's share of its length for one edge of its run: L x E / S rounded,
// with the edge's length E rounded first (halves away from zero in both); 0
// for a run without length.
int32_t WallShareOfEdge(double wallLength, double edgeLength, double runLength);
// The compact text of a document, invalid UTF-8 replaced.
std::string ClientJsonText(const nlohmann::json& document);

// The next placeholder wall id (program-wide, from 10000); tests put it back.
int32_t PeekClientJsonPlaceholderWallId();
void ResetClientJsonPlaceholderWallIdForTests(int32_t next = 10000);

} // namespace Tarvex::partner
