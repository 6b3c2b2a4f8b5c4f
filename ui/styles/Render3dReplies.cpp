/*
 * Turns JSON replies about 3D renders into optional values, and works out the colour of a pulse
 * from a tick count. Each reader first checks that the reply is an object and returns nothing when
 * a field it needs is missing or has the wrong type. The functions share no state and can be
 * called in any order.
 */
#include "ui/styles/Render3dReplies.h"

#include <nlohmann/json.hpp>

namespace Tarvex::editor::ui {

namespace render_replies {

// A whole number of 0 or above; nothing for any other value.
std::optional<uint64_t> ReadCount(const nlohmann::json& value)
{
    // Tested first because is_number_integer also accepts unsigned values, and reading those as
    // int64_t would turn the largest ones negative.
    if (value.is_number_unsigned())
        return value.get<uint64_t>();
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number >= 0)
            return static_cast<uint64_t>(number);
    }
    return std::nullopt;
}

} // namespace render_replies

std::optional<uint64_t> ReadRenderRequestId(const nlohmann::json& reply)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto found = reply.find("threeDRequestId");
    if (found == reply.end())
        return std::nullopt;
    const std::optional<uint64_t> id = render_replies::ReadCount(*found);
    // Zero counts as no id here, whereas ReadPlanRenderStatus accepts a zero activeRequestId.
    if (!id || *id == 0)
        return std::nullopt;
    return id;
}

std::optional<bool> ReadRenderFinished(const nlohmann::json& reply)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto found = reply.find("finished");
    if (found == reply.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

std::optional<PlanRenderStatus> ReadPlanRenderStatus(const nlohmann::json& reply)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto rendered = reply.find("hasRendered");
    const auto active = reply.find("activeRequestId");
    // One of the two fields is enough; the other keeps its default.
    if (rendered == reply.end() && active == reply.end())
        return std::nullopt;
    PlanRenderStatus status;
    if (rendered != reply.end()) {
        if (!rendered->is_boolean())
            return std::nullopt;
        status.hasRendered = rendered->get<bool>();
    }
    if (active != reply.end()) {
        const std::optional<uint64_t> id = render_replies::ReadCount(*active);
        if (!id)
            return std::nullopt;
        status.activeRequestId = *id;
    }
    return status;
}

uint32_t RenderingPulseColour(uint32_t baseColour, uint32_t elapsedTicks)
{
    // k climbs from 0 to 1 and back over 2000 ticks, fading towards pure green: 0x804020 at tick
    // 1500 gives k 0.5 and 0x409F10.
    double k = static_cast<double>(elapsedTicks % 2000u) / 1000.0;
    if (k > 1.0)
        k = 2.0 - k;
    const double red = static_cast<double>(baseColour & 0xFFu);
    const double green = static_cast<double>((baseColour >> 8) & 0xFFu);
    const double blue = static_cast<double>((baseColour >> 16) & 0xFFu);
    const auto r = static_cast<uint32_t>(red - red * k);
    const auto g = static_cast<uint32_t>(green + (255.0 - green) * k);
    const auto b = static_cast<uint32_t>(blue - blue * k);
    return r | (g << 8) | (b << 16);
}

} // namespace Tarvex::editor::ui
