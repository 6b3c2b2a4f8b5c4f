#include "ui/export/RgbEntry.h"

#include "core/Text.h"
#include "core/TextHelpers.h"

namespace Tarvex::editor::ui {

std::optional<unsigned int> ReadRgbEntry(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text != "White" && text != "Black")
        return std::nullopt;
    // Six characters that are not all hexadecimal digits would read as black.
    if (text.size() == 6)
        for (char c : text)
            if (HexDigitValue(c) < 0)
                return std::nullopt;
    return Text::m_String2RGB(text);
}

} // namespace Tarvex::editor::ui
