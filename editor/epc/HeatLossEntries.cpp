/*
 * Edits a list of heat-loss sections in which an entry stores only its start: a section ends where
 * the next entry starts, the last one at the wall's end. Each edit finds its entry by the exact
 * start and makes its checks before the first write, so a refusal changes nothing. The type edits
 * finish by merging equal neighbours. All of this relies on the list being ordered by start.
 */
#include "editor/epc/HeatLossEntries.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Tarvex::editor {

namespace {

// Index of the first entry starting at `start`, or none.
std::optional<std::size_t> FindStart(const HeatLossEntries& entries, int32_t start)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].m_start == start)
            return i;
    return std::nullopt;
}

// Where the entries' starts may reach at most (exclusive): the start of the
// entry at `next`, else the end.
int32_t BoundAfter(const HeatLossEntries& entries, std::size_t next, int32_t end)
{
    return next < entries.size() ? entries[next].m_start : end;
}

} // namespace

HeatLossEntries EntriesAsRead(const HeatLossEntries& stored)
{
    if (stored.empty())
        return {mesh::MeshEdgeHeatLossSection{}};
    return stored;
}

void CollapseEqualNeighbours(HeatLossEntries& entries)
{
    for (std::size_t i = 1; i < entries.size();) {
        // The earlier entry survives with its own wall height and typed mark; those of the erased
        // one are lost. The index stays put after an erase because the following entry has moved
        // into its place.
        if (entries[i].m_heatLossType == entries[i - 1].m_heatLossType)
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

bool ApplyTypeToSection(HeatLossEntries& entries, int32_t start, int32_t type)
{
    const auto found = FindStart(entries, start);
    if (!found)
        return false;
    entries[*found].m_heatLossType = type;
    CollapseEqualNeighbours(entries);
    return true;
}

bool ApplyTypeToPiece(HeatLossEntries& entries, int32_t start, std::optional<int32_t> from,
                      std::optional<int32_t> to, int32_t type)
{
    const auto found = FindStart(entries, start);
    if (!found)
        return false;
    const std::size_t idx = *found;
    // A copy, since the inserts below may move the list's storage.
    const mesh::MeshEdgeHeatLossSection section = entries[idx];
    // The piece must lie inside the section, before the next start.
    const int32_t next = idx + 1 < entries.size() ? entries[idx + 1].m_start : std::numeric_limits<int32_t>::max();
    const auto inside = [&](int32_t distance) {
        // Added in 64 bits because the limit may be the largest 32-bit value. A distance of 0 or
        // one reaching the next start would leave an empty section.
        return distance > 0 && static_cast<int64_t>(start) + distance < static_cast<int64_t>(next);
    };
    if ((from && !inside(*from)) || (to && !inside(*to)) || (from && to && *from >= *to))
        return false;
    // Works out the position afresh for each insert, as an insert invalidates earlier iterators.
    const auto at = [&entries](std::size_t i) { return entries.begin() + static_cast<std::ptrdiff_t>(i); };
    const mesh::MeshEdgeHeatLossSection piece{start, type, false, section.m_wallHeight};
    if (!from && !to) {
        entries[idx].m_heatLossType = type;
    } else if (!from) {
        // The first piece: a new entry at the section's start, the old one
        // moved to the piece's end.
        entries.insert(at(idx), piece);
        // The insert pushed the old entry one place on. A section at 1000 with a piece up to 400
        // becomes the piece at 1000 and the old section at 1400.
        entries[idx + 1].m_start = start + *to;
    } else if (!to) {
        auto last = piece;
        last.m_start = start + *from;
        entries.insert(at(idx + 1), last);
    } else {
        // For a section at 1000 and a piece from 300 to 700, the old entry stays at 1000, the
        // piece starts at 1300 and the rest, with the old type, at 1700.
        auto middle = piece;
        middle.m_start = start + *from;
        auto rest = section;
        rest.m_start = start + *to;
        rest.m_hasUserSetSize = false;
        entries.insert(at(idx + 1), middle);
        entries.insert(at(idx + 2), rest);
    }
    CollapseEqualNeighbours(entries);
    return true;
}

bool SetSectionLength(HeatLossEntries& entries, int32_t start, int32_t runType, int32_t current, int32_t length,
                      int32_t total)
{
    if (length <= 0 || length > total)
        return false;
    const auto found = FindStart(entries, start);
    if (!found)
        return false;
    const std::size_t x = *found;
    if (start == 0) {
        // The first section becomes `length` long: the next start moves.
        if (x + 1 >= entries.size() || length >= BoundAfter(entries, x + 2, total))
            return false;
        // With starts 0, 2000 and 5000, a length of 3000 moves the second start to 3000; 5000 is
        // refused as it would meet the third.
        entries[x + 1].m_start = length;
        entries[x].m_hasUserSetSize = true;
        return true;
    }
    std::optional<std::size_t> own;
    for (std::size_t i = 0; i < entries.size() && !own; ++i)
        if (entries[i].m_start == start && entries[i].m_heatLossType == runType)
            own = i;
    if (!own)
        return false;
    const std::size_t i = *own;
    const int64_t sectionStart = entries[i].m_start;
    // Moving this section's start would change the typed length before it, so the next start moves
    // instead. A last section has no next start and takes the other branch.
    if (i > 0 && entries[i - 1].m_hasUserSetSize && i + 1 < entries.size()) {
        // After a typed section: this one keeps its start.
        const int64_t next = sectionStart + length;
        if (next >= BoundAfter(entries, i + 2, total))
            return false;
        entries[i + 1].m_start = static_cast<int32_t>(next);
    } else {
        // It keeps its end.
        const int64_t moved = sectionStart + current - length;
        const int64_t lower = i > 0 ? entries[i - 1].m_start : 0;
        if (moved <= lower || moved >= BoundAfter(entries, i + 1, total))
            return false;
        entries[i].m_start = static_cast<int32_t>(moved);
    }
    entries[i].m_hasUserSetSize = true;
    return true;
}

bool SetSectionWallHeight(HeatLossEntries& entries, int32_t start, int32_t height)
{
    if (height <= 0)
        return false;
    const auto found = FindStart(entries, start);
    if (!found)
        return false;
    entries[*found].m_wallHeight = height;
    return true;
}

} // namespace Tarvex::editor
