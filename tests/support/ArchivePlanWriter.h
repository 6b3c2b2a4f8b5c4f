#pragma once

// Writes a plan in memory as an older plan archive of a chosen file version,
// for fixtures, the archive fuzz target's seeds and the benchmark. The
// program itself never writes this format; the layout is the one the
// archive reader reads at that version.
//
// The writer records where each block ends, so that tests can cut a file
// after any block, and takes a few overrides for the values hostile files
// put in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQVRData;

namespace tarvex_test {

struct ArchiveWriteOptions {
    int32_t version = 2022110400;
    // Writes the optional blocks after the end marker (GUID, thicknesses,
    // title sizes, reference, groups, meshes, the 3D and heat-pump values).
    bool trailingBlocks = true;
    bool meshes = true;
    // The editor's plan-display flag as the file holds it (in both places
    // the file's version has one).
    int32_t planDisplayFlag = 1;
    // Values a damaged file holds instead of the plan's own.
    std::optional<int32_t> floorCount;
    std::optional<int32_t> currentRoomIndex;
    std::optional<int32_t> mainWallIndex;
    std::optional<int32_t> currentNamedArea;
    std::optional<int32_t> wallCount;
    std::optional<int32_t> endMarker;
};

struct ArchiveWriteResult {
    std::string bytes;
    // Offsets just after: the header, the document fields, each floor, the
    // end marker and each trailing block written.
    std::vector<std::size_t> blockEnds;
};

ArchiveWriteResult WriteArchivePlan(CQVRData& plan, const ArchiveWriteOptions& options);

} // namespace tarvex_test
