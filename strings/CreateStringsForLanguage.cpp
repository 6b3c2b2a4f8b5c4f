#include "strings/CreateStringsForLanguage.h"

#include "strings/Strings_de_de.h"
#include "strings/Strings_en_gb.h"

#include <utility>

namespace Tarvex::editor {

std::int32_t LanguageForLocaleName(std::string_view localeName)
{
    return localeName == "de-DE" ? kLanguageGerman : kLanguageEnglish;
}

void CreateStringsForLanguage(const std::int32_t& language, std::unique_ptr<Strings>& currentTable,
                              const SettingsSource& settings)
{
    const std::int32_t chosen = language;
    StringsSettings values = ReadStringsSettings(settings);
    std::unique_ptr<Strings> table;
    if (chosen == kLanguageGerman)
        table = std::make_unique<Strings_de_de>(std::move(values));
    else
        table = std::make_unique<Strings_en_gb>(std::move(values));

    // Install the new table first; the old one dies when `table` goes out of
    // scope, after the editor already holds the new one.
    std::swap(currentTable, table);
}

} // namespace Tarvex::editor
