#pragma once

// The exported heat-loss sections of a floor: the outside walls cut into
// numbered pieces of one heat-loss type, each lying on one mesh edge, as the
// plan description and the calling-app JSON list them. Built fresh for each
// floor of an export from the floor's heat-loss information.

#include <memory>
#include <optional>
#include <string>

#include "mesh/HeatLossRuns.h"
#include "model/FloorMeshService.h"

namespace Tarvex::mesh {

// The edge chain and type changes of the first run after the run at the
// position (the list taken round from its end) whose chain starts at least
// 0.001 away, in x or in y, from where the given run's chain starts; empty
// when no run does.
std::shared_ptr<HeatLossStraight> FindNextRunWithOtherStart(const HeatLossRuns& runs, std::size_t position);

// The order in which a floor's sections are numbered: the start points of
// their runs' straights by x, then by y (each equal within 0.01), then the
// start vertices of the edges they lie on the same way. Sections alike in all
// of that tie.
bool ExportedHeatLossSectionLess(const EdgeHeatLossPiece& a, const MeshEdge* aEdge, const EdgeHeatLossPiece& b,
                                 const MeshEdge* bEdge);

// The sections of every edge the floor's runs cover, numbered across the
// floor from 0 in ExportedHeatLossSectionLess order.
EdgeHeatLossPieces BuildHeatLossSectionMap(const HeatLossRuns& runs);

// The section with the lowest number whose straight holds the point (less
// than 0.01 from its line, between -0.01 and its length + 0.01 along it);
// none when no section does.
std::optional<EdgeHeatLossPiece> FindHeatLossSectionAtPoint(const EdgeHeatLossPieces& sections,
                                                            const CRealPoint& point);
// The section under a wall item, at the point of its wall at its onSide
// distance; none for an item without a live wall.
std::optional<EdgeHeatLossPiece> FindItemHeatLossSection(const EdgeHeatLossPieces& sections, const CRoomItem& item);

// The text of a glazing gap code: 1 "6mm", 2 "12mm", 3 "16mm+", any other
// "Unknown".
std::string GlazingGapText(int32_t code);

} // namespace Tarvex::mesh
