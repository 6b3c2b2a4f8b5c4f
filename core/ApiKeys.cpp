/*
 * Reads the program's secrets from the settings and converts between plain and masked text. The
 * named getters go through GetConfiguredSecret, which unmasks a value only when it carries the
 * prefix. Masking and unmasking XOR with the same position-dependent byte stream, so both sides
 * must keep prefix, seed and constants in step.
 */
#include "core/ApiKeys.h"

#include "core/TextHelpers.h"
#include "core/SettingsSource.h"

#include <cstdint>

namespace {

constexpr std::string_view kMaskPrefix = "tvx1:";

// The key stream: a small linear congruential sequence from a fixed seed, one
// byte per position.
std::uint8_t MaskByte(std::size_t position)
{
    // Each call restarts from the seed, so a byte depends on its position alone. Changing a
    // constant here makes masked values already stored in settings unmask to different text.
    std::uint32_t state = 0x5A17C3E9u;
    for (std::size_t i = 0; i <= position % 257; ++i)
        state = state * 1664525u + 1013904223u;
    // The generator part repeats every 257 positions and the XORed position every 256, so together
    // they repeat only after 65792 bytes.
    return static_cast<std::uint8_t>((state >> 24) ^ (position & 0xFF));
}

} // namespace

std::string GetConfiguredSecret(const Tarvex::SettingsSource& settings, std::string_view name)
{
    std::string value = settings.m_GetString(name);
    // A plain value that begins with the prefix is treated as masked too.
    if (IsMaskedString(value))
        return UnmaskString(value);
    return value;
}

bool IsMaskedString(std::string_view text) { return text.substr(0, kMaskPrefix.size()) == kMaskPrefix; }

std::string MaskString(std::string_view plain)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string masked(kMaskPrefix);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        std::uint8_t byte = static_cast<std::uint8_t>(plain[i]) ^ MaskByte(i);
        masked += digits[byte >> 4];
        masked += digits[byte & 0xF];
    }
    return masked;
}

std::string UnmaskString(std::string_view masked)
{
    if (!IsMaskedString(masked))
        return std::string();
    std::string_view hex = masked.substr(kMaskPrefix.size());
    if (hex.size() % 2 != 0)
        return std::string();
    std::string plain;
    plain.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigitValue(hex[i]);
        int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::string();
        // Two digits make one byte, so the digits at 2 and 3 use stream position 1, as in
        // MaskString.
        plain += static_cast<char>(static_cast<std::uint8_t>(high * 16 + low) ^ MaskByte(i / 2));
    }
    return plain;
}

std::string GetAppApiKey(const Tarvex::SettingsSource& settings) { return GetConfiguredSecret(settings, "AppApiKey"); }

std::string GetRenderServiceKey(const Tarvex::SettingsSource& settings)
{
    return GetConfiguredSecret(settings, "RenderServiceKey");
}

std::string GetThreeDStatusKey(const Tarvex::SettingsSource& settings)
{
    return GetConfiguredSecret(settings, "ThreeDStatusKey");
}
