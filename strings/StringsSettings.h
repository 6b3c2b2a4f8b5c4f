#pragma once

// Values that some messages carry and that differ between installations: the
// support telephone number and the maker's name. They are read from the
// settings so that a deployment can set its own.

#include <string>
#include <string_view>

namespace Tarvex {
class SettingsSource;
}

namespace Tarvex::editor {

// Setting keys.
inline constexpr std::string_view kSupportTelephoneSetting = "SupportTelephone";
inline constexpr std::string_view kMakerNameSetting = "MakerName";

// The maker's name when the settings give none.
inline constexpr std::string_view kDefaultMakerName = "Quenmark";

struct StringsSettings {
    // Empty when no number is configured: the messages then name none.
    std::string m_supportTelephone;
    std::string m_makerName{kDefaultMakerName};
};

// Reads both values; surrounding blanks are dropped, and an empty maker's
// name falls back to the default.
StringsSettings ReadStringsSettings(const SettingsSource& settings);

} // namespace Tarvex::editor
