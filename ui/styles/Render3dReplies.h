#pragma once

// The readers of the cloud service's replies about 3D renders, and the
// pulse of the "Rendering..." text. The readers are tolerant: a reply that
// is no object, lacks a key or holds it as another kind reads as nothing,
// and the caller then keeps the render state as it was.

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace Tarvex::editor::ui {

// "threeDRequestId" of a render request's reply: a non-zero whole number
// that fits 64 bits unsigned.
std::optional<uint64_t> ReadRenderRequestId(const nlohmann::json& reply);

// "finished" of a status check of one render: a boolean.
std::optional<bool> ReadRenderFinished(const nlohmann::json& reply);

// A status check of the plan: "hasRendered" (a boolean, missing reads as
// false) and "activeRequestId" (a whole number 0 or above, missing reads
// as 0); nothing when both are missing or either is of another kind.
struct PlanRenderStatus {
    bool hasRendered = false;
    uint64_t activeRequestId = 0;
};
std::optional<PlanRenderStatus> ReadPlanRenderStatus(const nlohmann::json& reply);

// The colour (0x00BBGGRR) of the "Rendering..." text the given number of
// ticks after the render was asked for: from the base colour to pure green
// and back every 2000 ticks.
uint32_t RenderingPulseColour(uint32_t baseColour, uint32_t elapsedTicks);

} // namespace Tarvex::editor::ui
