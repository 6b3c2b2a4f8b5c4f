#pragma once

// JSON forms of integer points: {"x": x, "y": y} and, for window corners,
// {"cx": x, "cy": y}.

#include "core/CMPoint.h"

#include <nlohmann/json_fwd.hpp>

nlohmann::json PointToJson(const CMPoint& point);
nlohmann::json PointToJsonCxCy(const CMPoint& point);

// Readers of the two forms. A missing key reads as 0; a value that is not a
// number (or true/false) throws std::runtime_error. Fractions truncate.
CMPoint PointFromJson(const nlohmann::json& json);
CMPoint PointFromJsonCxCy(const nlohmann::json& json);
