#pragma once

// The plan description XML: a text summary of a plan (property, floors,
// rooms, EPC and heat-loss data, outside areas, wall types) as one PROPERTY
// element of tag text. The short form, sent with every save, holds the
// header and the address; the full form, for partner apps, holds everything,
// in the layouts of the XML version the caller names (thresholds 2024112600,
// 2025032000 and 2025052600).
//
// What later parts of the program know is read through the plan's services:
// its RoomDescriber (description texts, bullets, item markers) and its
// FloorMeshService (heat-loss information, edge heat-loss pieces, the piece
// an item stands on, glazing gap texts). A plan without them writes the
// full form with empty texts and zero heat-loss figures.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/FloorMeshService.h"

class CFloor;
class CNamedArea;
class CQVRData;
class CRoom;
class CRoomItem;
class CTagBuffer;
class EpcTotals;
struct RoomExportItems;

namespace Tarvex {
class FloorHeatLossQueries;
namespace editor {
class Strings;
}
namespace mesh {
class Mesh;
class MeshFace;
}
} // namespace Tarvex

// What the description takes from the program rather than the plan.
struct DescriptionSources {
    // The program's version text (four numbers joined by dots).
    std::string programVersion;
    // The texts of the language in use (floor names, heat-loss type names);
    // British English when null.
    const Tarvex::editor::Strings* strings = nullptr;
};

// The state of one description being written.
struct DescriptionContext {
private:
    // Declared first: the references below are bound to them.
    std::unique_ptr<Tarvex::editor::Strings> m_ownStrings;
    std::unique_ptr<Tarvex::editor::Strings> m_english;

public:
    DescriptionContext(const DescriptionSources& sources, CQVRData& plan, std::int64_t version);
    ~DescriptionContext();
    DescriptionContext(const DescriptionContext&) = delete;
    DescriptionContext& operator=(const DescriptionContext&) = delete;

    const DescriptionSources& sources;
    CQVRData& plan;
    std::int64_t version;
    // The language in use, and British English for the element names that
    // are a file format.
    const Tarvex::editor::Strings& strings;
    const Tarvex::editor::Strings& english;
    // Item id to running number (NumberPlanItems).
    std::map<std::int32_t, std::int32_t> itemNumbers;

    // The floor's heat-loss information (for every extension, or one); an
    // empty one when the plan's mesh service makes none.
    std::unique_ptr<Tarvex::FloorHeatLossQueries> m_MakeHeatLossInfo(CFloor& floor, const Tarvex::mesh::Mesh* mesh,
                                                                     std::optional<std::int32_t> extension) const;
    // The heat-loss type's name in the language given (0 "Heat Loss" ... 6
    // "Glazed", other "(Unknown)").
    static std::string m_HeatLossTypeName(const Tarvex::editor::Strings& strings, std::int32_t type);
};

// ---- document (the description's header, property and outside) ---------
// Appends the whole PROPERTY element. The short form ignores the XML version.
void WriteDescriptionXml(CTagBuffer& buffer, const DescriptionSources& sources, CQVRData& plan,
                         std::string_view xmlVersion, bool shortForm);
void WriteDescriptionHeader(CTagBuffer& buffer, const DescriptionContext& context, std::string_view xmlVersion,
                            bool shortForm);
void WritePropertyInfo(CTagBuffer& buffer, const DescriptionContext& context, bool shortForm);
void WriteOutside(CTagBuffer& buffer, DescriptionContext& context);
std::string GetOutsideSideText(const DescriptionContext& context, const CFloor& floor, int side);
void WriteSideOfHouse(CTagBuffer& buffer, DescriptionContext& context, const CFloor& floor, int side);
// The summed gross alternative-wall area is in square millimetres.
void WriteWallTypes(CTagBuffer& buffer, const DescriptionContext& context, std::int64_t alternativeWallArea);
// The file id: h = h * 33 + c over the bytes of the text (signed), wrapping
// in 32 bits.
std::uint32_t DescriptionFileId(std::string_view titleAndSignature);

// ---- floors and rooms ------------------------------------------------------
// Writes one FLOOR element; returns the floor's gross alternative-wall area
// (square millimetres). The floor's EPC totals, which the element holds, are
// added to planTotals when given.
std::int64_t WriteFloorXml(CTagBuffer& buffer, DescriptionContext& context, CFloor& floor, int floorIndex, int level,
                           const Tarvex::mesh::Mesh* heatLossMesh, const Tarvex::FloorHeatLossQueries& heatLoss,
                           EpcTotals* planTotals = nullptr);
// The floor's title, or the floor name of its level.
std::string FloorTitleText(const DescriptionContext& context, const CFloor& floor, int level);
void WriteRoomXml(CTagBuffer& buffer, DescriptionContext& context, const CRoom& room, const std::string& positionId,
                  const Tarvex::mesh::Mesh* heatLossMesh, const Tarvex::EdgeHeatLossPieces& pieces,
                  const std::map<std::int32_t, std::int32_t>& itemNumbers);
void WriteRoomTitle(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room);
void WriteRoomSize(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room, const std::string& title);
void WriteRoomItemInfo(CTagBuffer& buffer, const CRoom& room);
std::int64_t WriteFloorEpc(CTagBuffer& buffer, DescriptionContext& context, CFloor& floor,
                           const Tarvex::mesh::Mesh* heatLossMesh, const Tarvex::FloorHeatLossQueries& heatLoss,
                           EpcTotals* planTotals = nullptr);
void WriteExtensionXml(CTagBuffer& buffer, const DescriptionContext& context, const CFloor& floor,
                       std::int32_t extension, const Tarvex::FloorHeatLossQueries& heatLoss);

// ---- room EPC block --------------------------------------------------------
void WriteRoomEpc(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room,
                  const Tarvex::mesh::Mesh& heatLossMesh, const Tarvex::EdgeHeatLossPieces& pieces);
// The COVERSROOMS block of a room's face: the rooms of the floor below it
// covers, and what it overhangs.
void WriteRoomBelow(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room,
                    const Tarvex::mesh::MeshFace& face);
// The id the next placeholder wall gets (from 10000, kept for the run of the
// program).
std::int32_t PeekPlaceholderWallId();

// ---- room items ------------------------------------------------------------
// The ITEMS block of the room's items, each with the notes attached to it,
// then the NOTES block of the room's other notes (nothing for a room without
// a face in its floor's mesh). A note's text and the item it is attached to
// are read from its saved form.
void WriteRoomItems(CTagBuffer& buffer, const DescriptionContext& context, const CRoom& room,
                    const Tarvex::EdgeHeatLossPieces& pieces, const std::map<std::int32_t, std::int32_t>& itemNumbers);
// The kind text of an item: its description marker for its subtype, tidied
// ("*p" and "*" and "-" removed, blanks to "_", lower case), else its script
// name.
// The NOTES block of the room's notes that are not among those written.
void WriteNotes(CTagBuffer& buffer, const RoomExportItems& summary, const std::vector<const CRoomItem*>& written);
std::string ItemKindText(const DescriptionContext& context, const CRoomItem& item);
