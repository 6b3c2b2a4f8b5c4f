#include "strings/StringsSettings.h"

#include "core/SettingsSource.h"

namespace Tarvex::editor {

namespace {

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

StringsSettings ReadStringsSettings(const SettingsSource& settings)
{
    StringsSettings result;
    result.m_supportTelephone = Trimmed(settings.m_GetString(kSupportTelephoneSetting));
    std::string maker = Trimmed(settings.m_GetString(kMakerNameSetting, kDefaultMakerName));
    if (!maker.empty())
        result.m_makerName = std::move(maker);
    return result;
}

} // namespace Tarvex::editor
