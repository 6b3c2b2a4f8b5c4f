#pragma once

// A floor's heat-loss information: the straight sides of its outline loops,
// each with the sections of one heat-loss type that its mesh edges' entries
// describe, and the runs cut from them; with the queries that the EPC
// totals, the plan description and the energy view ask of them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mesh/HeatLossRuns.h"
#include "model/FloorHeatLossQueries.h"
#include "model/HeatLossEdgeMap.h"
#include "model/StandardThicknesses.h"
#include "model/WallPerimeterInfo.h"

namespace Tarvex {

// Built once by MakeFloorHeatLossInfo and never changed afterwards. The
// record owns the straights; its runs link them weakly.
class FloorHeatLossInfo : public FloorHeatLossQueries {
public:
    // The runs, in build order.
    mesh::HeatLossRuns m_infos;
    // The straights of every outline loop, in build order (also those whose
    // runs the extension filter left out).
    std::vector<std::shared_ptr<mesh::HeatLossStraight>> m_straights;
    // The plan's wall thicknesses when the record was built (the opening
    // areas' items are measured with them).
    StandardThicknesses m_thicknesses;

    const mesh::HeatLossRuns& m_GetRuns() const override { return m_infos; }
    LengthsByType m_GetRunLengthsByHeatLossType() const override;
    // Alternative runs whose room is not in the roof.
    double m_GetAlternativeWallLength() const override;
    // Per run, the items of its room standing on it (each counted once, for
    // the first run it stands on) add their bay extra length to the run's
    // type.
    BayLengthsByType m_GetBayLengthsByHeatLossType() const override;
    HeatLossRunAt m_FindHeatLossRunAt(const CWall& wall, int32_t position) const override;
    // Each alternative run (rooms in the roof included), its length rounded
    // times its room's ceiling height.
    int64_t m_GetAlternativeWallArea() const override;
    std::pair<int64_t, int64_t> m_GetAlternativeWallOpeningAreas(int32_t extension) const override;
    // The bay extra length on runs of the type.
    double m_CountOpeningsByHeatLossType(int32_t heatLossType) const override;

    // Window area and other opening area (square millimetres) of the
    // openings on alternative runs, of every room the runs' straights reach
    // (only rooms of the extension when one is given); each opening once.
    std::pair<int64_t, int64_t> m_GetAlternativeWallOpeningAreas(std::optional<int32_t> extension,
                                                                 StandardThicknesses thicknesses) const;
    // The net alternative-wall area as square metres with its unit; "** Please
    // check room heights **" when the runs have length but no area, "(No
    // alternative walls)" when there is none.
    std::string m_GetAlternativeWallAreaText(StandardThicknesses thicknesses) const;
    // The walls of the runs' edges, each once, in first-seen order.
    std::vector<std::shared_ptr<CWall>> m_GetWalls() const;
    // The runs whose edge lies on the wall.
    mesh::HeatLossRuns m_GetInfosForWall(const CWall& wall) const;
};

// The floor's heat-loss information over the mesh (the floor's heat-loss
// mesh when it has one, else its mesh): for each outline its outer loop,
// then its inner loops, each cut into straights and runs; the runs only of
// rooms of the extension when one is given. The edge map gives, for each
// edge of the mesh, the edge that holds its heat-loss entries; a loop with
// an edge it does not name adds nothing.
std::unique_ptr<FloorHeatLossInfo> MakeFloorHeatLossInfo(const CFloor& floor, const mesh::Mesh& mesh,
                                                         const HeatLossEdgeMap& edgeMap,
                                                         std::optional<int32_t> extension);

namespace mesh {

class MeshFace;

// The edge map of a floor mesh whose edges hold their own entries.
HeatLossEdgeMap MakeIdentityHeatLossEdgeMap(const Mesh& mesh);

// The straights of one outline loop with their sections from the heat-loss
// entries; empty when an edge is gone, has no wall, or has no live
// entry-holding edge in the map.
std::vector<std::shared_ptr<HeatLossStraight>>
BuildHeatLossStraights(const std::vector<std::shared_ptr<MeshEdge>>& loop, const HeatLossEdgeMap& edgeMap);

// The perimeter records that older plans kept on their walls, by wall.
using WallInfoMap = std::map<const CWall*, std::vector<const WallPerimeterInfo*>>;

// The same straights from the walls' perimeter records (plans of older
// releases); empty only when an edge is gone or has no wall. No wall height
// is carried.
std::vector<std::shared_ptr<HeatLossStraight>>
BuildHeatLossStraightsFromWallInfo(const std::vector<std::shared_ptr<MeshEdge>>& loop, const HeatLossEdgeMap& edgeMap,
                                   const WallInfoMap& wallInfos);

// The type after the room rules: a room in the roof keeps alternative and
// excludes every other type; glazed stays glazed only for a conservatory
// (extension 7 with a room type), else it is heat loss. A wall without a
// live room keeps the type.
int32_t GetEffectiveHeatLossType(int32_t heatLossType, const CWall& wall);

// The type of the first entry starting at the position on the edge that
// holds the edge's entries; 0 when the map has no such edge or no entry
// starts there.
int32_t FindEntryHeatLossType(const HeatLossEdgeMap& edgeMap, const MeshEdge& edge, int32_t start);

// The runs whose edge is the edge.
HeatLossRuns FilterHeatLossInfosByEdge(const HeatLossRuns& runs, const MeshEdge* edge);

// Rewrites the floor mesh's heat-loss entries from the floor's straights:
// the sections a straight read from its first edge's entries (types after
// the room rules, equal types merged, a later start-0 entry dropped) replace
// that edge's entries, each keeping its typed-size flag and wall height.
// Sections read from a straight's later edges stay on them, and edges that
// start no straight keep their entries; a side of heat loss all along is
// left with an empty list.
void UpdateHeatLossEntries(CFloor& floor);

// Starts afresh the heat-loss entries that lie on the face's edges (its
// room's energy flags changed): each edge of the face loses its own list. A
// straight that runs on past the face (a side joined with other rooms')
// keeps on its first edge the entries of the other rooms' stretches as they
// stand, and the face's own stretches become plain heat loss. The stretches
// are measured on the floor's heat-loss straights as they stand, from each
// straight's start corner, as its entries are, so a mesh just read is
// treated as a recalculated one. Each edge of a loop that cannot be cut into
// straights loses its list.
void ClearFaceHeatLossEntries(CFloor& floor, const MeshFace& face);

// Plans of older releases: the walls' perimeter records become heat-loss
// entries on the floor mesh (only when no edge holds entries yet), and
// entries beyond their straight's end are trimmed.
void ConvertOldHeatLossData(CFloor& floor);
void TrimHeatLossEntries(CFloor& floor);

} // namespace mesh

} // namespace Tarvex
