#pragma once

// The EPCTOTALS block of the plan description: one per floor and one for the
// whole plan.

#include <cstdint>

class CTagBuffer;
class EpcTotals;

// Writes the block for the description's version number (2025052600 and
// later: bulb counts instead of the lighting block; 2025032000 and later: the
// triple-glazed door count). Every element is written, zeros included.
void WriteEpcTotalsTags(const EpcTotals& totals, CTagBuffer& buffer, std::int64_t version);
