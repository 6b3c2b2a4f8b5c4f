#pragma once

// Edits of a straight's heat-loss entries (the list its first mesh edge
// holds, ordered by start): a type given to a section or to a piece of it,
// a section's length, a section's wall height. Each edit works on the list
// it is given and reports whether it changed it; a refused edit leaves the
// list as it was.

#include <cstdint>
#include <optional>
#include <vector>

#include "mesh/Mesh.h"

namespace Tarvex::editor {

using HeatLossEntries = std::vector<mesh::MeshEdgeHeatLossSection>;

// The edge's entries as the straight reads them: an empty list stands for
// one section of heat loss from the start.
HeatLossEntries EntriesAsRead(const HeatLossEntries& stored);

// Removes every entry whose type equals the type of the entry before it, so
// that neighbours of one type become one section.
void CollapseEqualNeighbours(HeatLossEntries& entries);

// The section starting at `start` takes the type; equal neighbours collapse.
bool ApplyTypeToSection(HeatLossEntries& entries, int32_t start, int32_t type);

// A piece of the section starting at `start` takes the type: the piece from
// `from` to `to` (distances from the section's start; no `from` for the
// first piece, no `to` for the last one). The rest of the section keeps its
// type; new entries take the section's wall height. Equal neighbours
// collapse.
bool ApplyTypeToPiece(HeatLossEntries& entries, int32_t start, std::optional<int32_t> from,
                      std::optional<int32_t> to, int32_t type);

// The section starting at `start` (of the run's type) becomes `length`
// long: the first section and a section after a typed one keep their start
// and move the next start; another keeps its end and moves its own start
// (`current` is its length now). Refused (false) when the length is not
// above 0, is longer than `total`, when no entry starts there, or when a
// start would reach a neighbouring start or `total` (the wall's end). The
// section's entry is marked as typed.
bool SetSectionLength(HeatLossEntries& entries, int32_t start, int32_t runType, int32_t current, int32_t length,
                      int32_t total);

// The section starting at `start` gets the wall height; false when the
// height is not above 0 or no entry starts there.
bool SetSectionWallHeight(HeatLossEntries& entries, int32_t start, int32_t height);

} // namespace Tarvex::editor
