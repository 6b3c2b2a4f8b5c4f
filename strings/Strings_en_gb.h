#pragma once

// The British English texts.

#include "strings/Strings.h"
#include "strings/StringsSettings.h"

namespace Tarvex::editor {

class Strings_en_gb final : public Strings {
public:
    // The support telephone number and the maker's name that some
    // messages carry come from the settings.
    explicit Strings_en_gb(StringsSettings settings = {});

    AreaFormatStrings m_ApproxSqMetresSqFeet() const override;
#define TARVEX_PLAIN_STRING(name) std::string name() const override;
#include "strings/StringsPlainOperations.inc"
#undef TARVEX_PLAIN_STRING
    std::string m_AlreadyEditingNon(const std::string& appName) const override;
    std::string m_PleaseFinishAbandonPlanThen(const std::string& appName) const override;
    std::vector<std::string> m_LowerFloor() const override;

private:
    StringsSettings m_settings;
};

} // namespace Tarvex::editor
