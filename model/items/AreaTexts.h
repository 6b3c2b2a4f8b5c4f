#pragma once

// Area texts of titles: "Approx. 12.3 sq. metres" and the like.
//
// Areas are square millimetres. Figures are rounded half away from zero at
// the first decimal and written without leading blanks.

#include <cstdint>
#include <string>

#include "strings/AreaFormatStrings.h"

// The British English formats: square metres, square feet, both.
Tarvex::editor::AreaFormatStrings MakeApproxAreaFormats();

// The area in square metres with one decimal ("0.0" for nothing).
std::string FormatAreaSqMetres(int64_t squareMillimetres);
// The area in square feet with one decimal.
std::string FormatAreaSqFeet(int64_t squareMillimetres);

// The first format with the square-metre figure, the second with the
// square-foot figure, the third with both (square metres first).
std::string FormatAreaMetresOnly(const Tarvex::editor::AreaFormatStrings& formats, int64_t squareMillimetres);
std::string FormatAreaFeetOnly(const Tarvex::editor::AreaFormatStrings& formats, int64_t squareMillimetres);
std::string FormatAreaBoth(const Tarvex::editor::AreaFormatStrings& formats, int64_t squareMillimetres);
