#pragma once

// Stand-ins for what the plan description reads from the later parts of the
// program: a describer whose texts the tests set, and a mesh service that
// hands out the heat-loss meshes, heat-loss information, edge pieces, item
// pieces and glazing gap texts the tests give it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mesh/HeatLossRuns.h"
#include "model/FloorHeatLossQueries.h"
#include "model/FloorMeshService.h"
#include "model/RoomDescriber.h"
#include "tests/support/FakeRoomItem.h"

namespace tarvex_test {

class FakeDescriber : public Tarvex::RoomDescriber {
public:
    // Texts by room id; empty when not given.
    std::map<int32_t, std::string> blocks;
    std::map<int32_t, std::string> descriptionTexts;
    std::map<int32_t, std::string> contents;
    std::vector<std::string> bullets;
    // Markers by (item kind, subtype).
    std::map<std::pair<int32_t, int32_t>, std::string> markers;

    std::string m_BuildRoomDescriptionBlock(const CRoom& room) override;
    std::string m_GetRoomDescriptionText(const CRoom& room) override;
    std::string m_BuildRoomContentsText(const CRoom& room) override;
    std::vector<std::string> m_BuildPropertyBullets(const CQVRData& plan) override;
    std::optional<std::string> m_GetMarkerForSubType(int32_t itemType, int32_t subType) override;
};

// Heat-loss information with set figures.
class FakeFloorHeatLoss : public Tarvex::FloorHeatLossQueries {
public:
    Tarvex::mesh::HeatLossRuns runs;
    double alternativeWallLength = 0.0;
    int64_t alternativeWallArea = 0;
    // Window and other opening areas by extension.
    std::map<int32_t, std::pair<int64_t, int64_t>> openingAreas;
    std::map<int32_t, double> openingsByType;

    const std::vector<std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo>>& m_GetRuns() const override { return runs; }
    LengthsByType m_GetRunLengthsByHeatLossType() const override;
    double m_GetAlternativeWallLength() const override { return alternativeWallLength; }
    BayLengthsByType m_GetBayLengthsByHeatLossType() const override { return {}; }
    // The mesh's own look-up over the runs.
    Tarvex::HeatLossRunAt m_FindHeatLossRunAt(const CWall& wall, int32_t position) const override;
    int64_t m_GetAlternativeWallArea() const override { return alternativeWallArea; }
    std::pair<int64_t, int64_t> m_GetAlternativeWallOpeningAreas(int32_t extension) const override;
    double m_CountOpeningsByHeatLossType(int32_t type) const override;
};

class FakeDescriptionMeshService : public Tarvex::FloorMeshService {
public:
    // The heat-loss mesh of each floor (none when not given).
    std::map<const CFloor*, std::shared_ptr<Tarvex::mesh::Mesh>> heatLossMeshes;
    // The heat-loss information of a floor for every extension (key nullopt)
    // or one; a copy is handed out, an empty one when not given.
    std::map<std::pair<const CFloor*, std::optional<int32_t>>, FakeFloorHeatLoss> infos;
    Tarvex::EdgeHeatLossPieces pieces;
    // By item id.
    std::map<int32_t, Tarvex::EdgeHeatLossPiece> itemPieces;
    std::map<int32_t, std::string> glazingGaps;

    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildHeatLossMesh(CFloor& floor, const Tarvex::mesh::Mesh& mesh) override;
    std::unique_ptr<Tarvex::FloorHeatLossQueries> m_MakeFloorHeatLossInfo(CFloor& floor,
                                                                          const Tarvex::mesh::Mesh* heatLossMesh,
                                                                          std::optional<int32_t> extension) override;
    Tarvex::EdgeHeatLossPieces m_BuildEdgeHeatLossPieces(const Tarvex::FloorHeatLossQueries& info,
                                                         const Tarvex::mesh::Mesh& heatLossMesh) override;
    std::optional<Tarvex::EdgeHeatLossPiece> m_FindItemHeatLossPiece(const Tarvex::EdgeHeatLossPieces& pieces,
                                                                     const CRoomItem& item) override;
    std::string m_GetGlazingGapText(const CRoomItem& item) override;
};

// A note as its saved form gives it: the text and the item it points at.
class NoteItem : public FakeRoomItem {
public:
    NoteItem(const std::shared_ptr<CRoom>& room, CQVRData* plan) : FakeRoomItem(room, plan) { typeCode = 44; }
    bool m_WriteOwnJson(nlohmann::json& object) const override;
    std::string text;
    int32_t target = -1;
};


} // namespace tarvex_test
