#pragma once

// The radiator and heat-emitter type table: the name shown to the surveyor
// and the key the exports write. Any number outside 0 to 11 is an
// alternative heater.

#include <cstdint>
#include <string>

std::string GetRadiatorTypeName(int32_t radiatorType);
std::string GetRadiatorTypeExportKey(int32_t radiatorType);
