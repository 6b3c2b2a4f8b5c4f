/*
 * Fills StringsSettings from the settings source, both values trimmed; the maker's name is
 * overwritten only if something remains, so a blank one keeps the default.
 */
#include "strings/StringsSettings.h"

#include "core/SettingsSource.h"
#include "core/TextHelpers.h"

namespace Tarvex::editor {

StringsSettings ReadStringsSettings(const SettingsSource& settings)
{
    StringsSettings result;
    result.m_supportTelephone = Trim(settings.m_GetString(kSupportTelephoneSetting));
    std::string maker = Trim(settings.m_GetString(kMakerNameSetting, kDefaultMakerName));
    if (!maker.empty())
        result.m_makerName = std::move(maker);
    return result;
}

} // namespace Tarvex::editor
