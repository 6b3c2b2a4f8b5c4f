#pragma once

// The style pages' requests to the cloud service: posts with the plan's
// token whose result runs even when the service refuses them (the request
// layer still makes its report and alert), and the test of such a result.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/ApiCallAction.h"

namespace Tarvex::editor {
class CurrentCycle;
}

namespace Tarvex::editor::ui {

// Posts "/qirt/" + token + path (ordinary mode, the timeout given); false
// when there is no request layer.
bool PostStyleRequest(CurrentCycle& cycle, const std::string& path, const nlohmann::json& body, int32_t timeoutMs,
                      std::shared_ptr<api::ApiCallAction> result);
// Posts "/qirt/" + token + path with no retry file.
bool PostStyleRequestNoRetry(CurrentCycle& cycle, const std::string& path, const nlohmann::json& body,
                             int32_t timeoutMs, std::shared_ptr<api::ApiCallAction> result);
// Whether the result is a refusal: an error text, a status other than 200, a
// reply that is no JSON object or one with a non-empty "strFailed".
bool StyleReplyRefused(const api::ApiCallAction& result);
// Why, for the log.
std::string StyleRefusalText(const api::ApiCallAction& result);

} // namespace Tarvex::editor::ui
