#pragma once

#include <cstdint>
#include <string>

// The short glazing text doors and windows draw beside themselves:
// 1 "None", 2 "Half", 3 "Part", 5 "Dbl", 6 "Trpl", 7 "Sec", 8 "SecLo";
// every other code (single glazing, not set) "Sgl".
std::string GlazingAbbreviation(int32_t glazingType);
