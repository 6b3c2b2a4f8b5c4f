#pragma once

// Texts and label sizes shared by doors and windows.

#include <cstdint>
#include <string>

class CQVRData;

namespace Tarvex {

// The export format version whose texts the EPC objects use.
inline constexpr const char* s_epcFormatVersion = "2025.05.26.0";

// The text height of an opening's labels: five sixths of the plan's base
// text height when that is positive, otherwise from the chosen text size
// (178, 214 and 283 for 5, 6 and 8 points, size * 214 / 6 for any other).
int32_t OpeningTextHeight(const CQVRData* plan);

// The short glazing label an opening draws: at most four characters of its
// glazing abbreviation.
std::string OpeningGlazingLabel(int32_t glazed);

// "No" for 2, "Yes" for 3, empty for any other draught-proofing code.
std::string DraughtProofingText(int32_t code);

// A whole number as decimal text, independent of the locale.
std::string DecimalText(int32_t value);

} // namespace Tarvex
