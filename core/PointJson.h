#pragma once

// JSON forms of integer points: {"x": x, "y": y} and, for window corners,
// {"cx": x, "cy": y}.

#include "core/CMPoint.h"

#include <nlohmann/json_fwd.hpp>

nlohmann::json PointToJson(const CMPoint& point);
nlohmann::json PointToJsonCxCy(const CMPoint& point);

// Readers of the two forms. A missing key reads as 0; true and false read as
// 1 and 0; fractions truncate. Anything else, or a value beyond the 32-bit
// range, throws std::runtime_error.
CMPoint PointFromJson(const nlohmann::json& json);
CMPoint PointFromJsonCxCy(const nlohmann::json& json);
