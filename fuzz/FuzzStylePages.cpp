// Arbitrary bytes as a style settings text from the service, read by every
// style page's reading (selected buttons, enabled rows, colours shown), and
// as the first bytes of a logo file. The readers never throw; a selection is
// one the page offers or none; rows that need the logo, a logo type or the
// wall shadows are enabled only with them; a text set through the page's
// writer reads back its value. Any other outcome aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/StyleSettings.h"
#include "ui/styles/StyleChoices.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckStyle(const std::string& style)
{
    using namespace Tarvex::editor;
    using namespace Tarvex::editor::ui;
    const int32_t scheme = SelectedColourScheme(style);
    if (scheme != -1 && scheme != 0 && scheme != 1 && scheme != 6 && scheme != 7 && scheme != 8)
        Fail("a colour scheme the page does not offer is selected");
    const ShadowChoices shadows = ReadShadowChoices(style);
    if (shadows.wallRowsEnabled != (shadows.direction != 0))
        Fail("the wall shadow rows disagree with the direction");
    for (const bool hasLogo : {false, true}) {
        const LogoChoices logo = ReadLogoChoices(style, hasLogo);
        if (logo.typeEnabled != hasLogo || (logo.placementEnabled && (!hasLogo || logo.type == 0))
            || (logo.layerEnabled && (!logo.placementEnabled || logo.placement != 0))
            || logo.sizeEnabled != logo.placementEnabled)
            Fail("a logo row is enabled without what it needs");
        if (logo.whiteSizeLink != 0
            && (logo.whiteSizeLink % 10 != 0 || static_cast<uint32_t>(logo.whiteSizeLink) * 100 != logo.size))
            Fail("a white size link that is not the stored size");
    }
    for (const int32_t format : {0, 1, 2}) {
        const MoreOptionChoices more = ReadMoreOptionChoices(style, format);
        if (more.transparencyAvailable != (format == 1))
            Fail("transparency offered for a format other than PNG");
        if (more.transparent != (GetStyleSetting(style, "trn") == "1"))
            Fail("transparency read from another text than 1");
    }
    const TextChoices text = ReadTextChoices(style);
    if (text.allCaps != (GetStyleSetting(style, "ac") == "x") || text.showAddress != (GetStyleSetting(style, "ad") == "1"))
        Fail("a text option read from another text");
    const CustomColours colours = ReadCustomColours(style);
    if (colours.floor > 0xFFFFFF || colours.wallFill > 0xFFFFFF || colours.wallOutline > 0xFFFFFF
        || colours.itemFill > 0xFFFFFF || colours.itemLines > 0xFFFFFF)
        Fail("a colour above 24 bits");
    // What a page writes reads back.
    const std::string written = SetStyleSetting(style, "wsd", "2");
    if (GetWallShadowDirection(written) != 2 || SelectedColourScheme(SetStyleSetting(style, "fc", "6")) != 6)
        Fail("a written choice does not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckStyle(bytes);
    const bool logo = Tarvex::editor::ui::IsLogoImage(bytes);
    if (logo && size < 3)
        Fail("a logo shorter than any signature");
    return 0;
}
