#pragma once

// The language choice: which text table the editor shows.

#include <cstdint>
#include <memory>
#include <string_view>

namespace Tarvex {
class SettingsSource;
}

namespace Tarvex::editor {

class Strings;

// Values of the editor's language setting. Only 1 selects German; every
// other value selects British English.
inline constexpr std::int32_t kLanguageEnglish = 0;
inline constexpr std::int32_t kLanguageGerman = 1;

// The language for the user's default locale name: German only for exactly
// "de-DE" (not "de-AT", "de-CH" or "de-de"), British English otherwise.
std::int32_t LanguageForLocaleName(std::string_view localeName);

// Makes the table for the language setting (German for 1, British English for
// anything else), with the support number and maker's name from settings,
// installs it as currentTable and only then destroys the table that was
// there before.
void CreateStringsForLanguage(const std::int32_t& language, std::unique_ptr<Strings>& currentTable,
                              const SettingsSource& settings);

} // namespace Tarvex::editor
