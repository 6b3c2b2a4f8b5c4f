#pragma once

// The editor's key/value settings: the text form of settings.txt (also used
// by the deployment's read-only config.txt), the map the editor keeps in
// memory, and the configuration file as a settings source.
//
// File format: one "key=value\r\n" line per entry with a non-empty value, in
// byte order of the keys; no header, no escaping, nothing trimmed. A reader
// splits at the first "=", ignores lines without "=" or without a value, and
// lets a later line win over an earlier one with the same key. A file with
// no "\r\n" at all has its lines ended by "\n"; otherwise a line ends at the
// first "\r" (a following "\n" is dropped with it).

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/SettingsSource.h"

namespace Tarvex::editor {

using SettingsEntries = std::map<std::string, std::string>;

// Calls set(key, value) for every line with a value, in file order.
template <typename SetFunction> void ForEachSettingsLine(std::string_view text, SetFunction set);

// The entries of a settings text.
SettingsEntries ParseSettingsText(std::string_view text);
// The text of the entries; empty values are left out.
std::string SettingsToText(const SettingsEntries& entries);

// The settings map: ordered by the bytes of the key; an empty value counts
// as absent. Code below the editor reads it as a SettingsSource.
class SettingsMap : public Tarvex::SettingsSource {
public:
    std::optional<std::string> m_GetValue(std::string_view key) const override;

    // The value, or "" when absent.
    std::string m_Get(std::string_view key) const;
    // An empty value removes the entry from the file when it is written.
    void m_Set(const std::string& key, std::string value) { m_values[key] = std::move(value); }
    std::string& operator[](const std::string& key) { return m_values[key]; }

    SettingsEntries m_values;
};

// The deployment's configuration: config.txt in a configuration folder, in
// the settings text's format, read once on first use and never written. A
// missing or unreadable file gives no values and one line on the core log;
// no value is ever logged. Its keys (keys and hashes plain or masked with
// MaskString):
//   "AppApiKey", "RenderServiceKey"     the cloud and render services' keys
//   "ThreeDStatusKey"                   the key of the 3D render status calls
//   "SupportTelephone", "MakerName"     texts of the support messages
//   "SupportEmail"                      the address load problems name
//   "CallingAppApiKey1", "CallingAppApiKey3" ... "CallingAppApiKey7"
//                                       each partner app's key, by its type
//   "ApiBaseUrl", "RenderBaseUrl"       where the cloud and render services
//                                       answer: "https://" and a host (plain
//                                       "http://" only for a loopback IP
//                                       address); none set: the editor works
//                                       offline
//   "ServiceCaFile"                     a PEM file of certificates trusted
//                                       beside the system's store
//   "RequestTimeoutCapMs"               the longest time-out of a request to
//                                       a loopback address (test services)
//   "DocumentationAddress"              the site of the documentation pages
//                                       the image download dialog opens
// A key that is not set is empty (or 0); what needs it fails clearly.
class ConfigFile : public Tarvex::SettingsSource {
public:
    explicit ConfigFile(std::string folder);

    std::optional<std::string> m_GetValue(std::string_view key) const override;
    const std::string& m_GetPath() const { return m_path; }

private:
    void m_Load() const;

    std::string m_path;
    mutable std::once_flag m_loaded;
    mutable SettingsEntries m_values;
};

// ---- template definition -----------------------------------------------------

template <typename SetFunction> void ForEachSettingsLine(std::string_view text, SetFunction set)
{
    const bool lineFeedsOnly = text.find("\r\n") == std::string_view::npos;
    const char end = lineFeedsOnly ? '\n' : '\r';
    while (!text.empty()) {
        const std::size_t stop = text.find(end);
        std::string_view line = text.substr(0, stop);
        if (stop == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(stop + 1);
            if (!lineFeedsOnly && !text.empty() && text.front() == '\n')
                text.remove_prefix(1);
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals + 1 == line.size())
            continue;
        set(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
}

} // namespace Tarvex::editor
