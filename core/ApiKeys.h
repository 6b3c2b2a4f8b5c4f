#pragma once

// The keys the program sends to the cloud service and to the render service.
//
// No key is written in the program: each is read from the settings (keys
// "AppApiKey", "RenderServiceKey" and "ThreeDStatusKey"), either as plain text or in the masked
// form of MaskString so that it does not stand readable in a settings file.
// A key that is not configured is empty; the request that needs it must then
// fail with a clear message instead of being sent.

#include <string>
#include <string_view>

namespace Tarvex {
class SettingsSource;
}

// A configured key or hash, standing plain or masked (MaskString): the
// plain text, "" when absent or when the masked form is broken.
std::string GetConfiguredSecret(const Tarvex::SettingsSource& settings, std::string_view name);

// The application's API key ("ApiKey" of request bodies, render downloads).
std::string GetAppApiKey(const Tarvex::SettingsSource& settings);

// The render service's key.
std::string GetRenderServiceKey(const Tarvex::SettingsSource& settings);

// The key of the 3D render status calls ("apiKey" of their bodies). Never a
// calling app's key, and never written to a log.
std::string GetThreeDStatusKey(const Tarvex::SettingsSource& settings);

// The masked form of a text: "tvx1:" followed by lower-case hex digits of the
// bytes mixed with a fixed key stream. Masking only hides a text from a
// casual look; anyone with the program can unmask it.
std::string MaskString(std::string_view plain);

// The text that MaskString masked; "" when the text is not a masked form
// (wrong prefix, odd length, a character that is not a hex digit).
std::string UnmaskString(std::string_view masked);

// Whether a text has the masked form's prefix.
bool IsMaskedString(std::string_view text);
