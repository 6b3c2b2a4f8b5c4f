/*
 * Prepares fonts, text, widths and paragraphs for Pango layouts. The two font functions build a
 * description, limit the size through SafeSize and set the underline anew, so a layout can be used
 * again with another font. SetLayoutText and ValidUtf8 see to it that Pango gets valid UTF-8.
 */
#include "Platforms/Gtk/PangoText.h"

#include <algorithm>
#include <limits>

#include <pango/pangocairo.h>

#include "Platforms/Gtk/CairoHandles.h"

namespace PangoText {

namespace {
// Font sizes in pixels as Pango takes them: not negative, not beyond what a
// plan could show, and never a value that is not a number.
double SafeSize(double size)
{
    // Written as a negated comparison because any comparison with NaN is false: NaN ends up here
    // with zero and the negative sizes, where size <= 0 would let it through.
    if (!(size > 0))
        return 0.0;
    return std::min(size, 10000.0);
}

void SetUnderline(PangoLayout* layout, bool underline)
{
    if (!underline) {
        // Clears the attributes of an earlier use; without this a reused layout would stay
        // underlined.
        pango_layout_set_attributes(layout, nullptr);
        return;
    }
    const CairoSupport::PangoAttrListHandle attributes(pango_attr_list_new());
    // The list takes over the attribute, so only the list needs a handle. The layout holds its own
    // reference to the list, which outlives the handle.
    pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attributes.get());
}
} // namespace

void SetLayoutFont(PangoLayout* layout, const std::string& family, double size, bool bold, bool italic, bool underline)
{
    const CairoSupport::PangoFontDescriptionHandle description(pango_font_description_new());
    pango_font_description_set_family(description.get(), family.c_str());
    pango_font_description_set_weight(description.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description.get(), SafeSize(size) * PANGO_SCALE);
    pango_layout_set_font_description(layout, description.get());
    SetUnderline(layout, underline);
}

void SetLayoutFontFrom(PangoLayout* layout, const PangoFontDescription* cached, double size, bool underline)
{
    // The size is set on a copy, so the cached description stays as it is for its other users.
    // Without a cached one an empty description carries just the size.
    const CairoSupport::PangoFontDescriptionHandle description(cached != nullptr ? pango_font_description_copy(cached)
                                                                                 : pango_font_description_new());
    pango_font_description_set_absolute_size(description.get(), SafeSize(size) * PANGO_SCALE);
    pango_layout_set_font_description(layout, description.get());
    SetUnderline(layout, underline);
}

void SetLayoutText(PangoLayout* layout, const std::string& text)
{
    // Valid text, the usual case, is passed on without a copy. Given a length, the check also
    // fails on a zero byte within the text.
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        return;
    }
    const std::string valid = ValidUtf8(text);
    pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
}

std::string ValidUtf8(const std::string& text)
{
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return text;
    const CairoSupport::GString8 valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid.get();
}

int LayoutWidth(double width)
{
    // A width of -1 tells Pango not to wrap; zero, negative and NaN widths all lead here.
    if (!(width > 0))
        return -1;
    // The limit is applied before scaling so that the result fits an int: 2147483647 / 1024 is
    // 2097151, and times 1024 that is 2147482624. A width of 100.5 gives 102912.
    const double limit = static_cast<double>(std::numeric_limits<int>::max() / PANGO_SCALE);
    return static_cast<int>(std::min(width, limit) * PANGO_SCALE);
}

std::vector<std::string> SplitParagraphs(const std::string& text)
{
    std::string copy;
    copy.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only directly before a line feed; a lone one stays in the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        copy += text[i];
    }
    std::vector<std::string> paragraphs;
    if (copy.empty())
        return paragraphs;
    size_t start = 0;
    while (true) {
        const size_t lf = copy.find('\n', start);
        if (lf == std::string::npos) {
            // A line feed at the very end starts no further paragraph, while empty lines in
            // between are kept: "a\n\nb\n" gives "a", "" and "b", and "\n" alone gives one empty
            // paragraph.
            if (start < copy.size())
                paragraphs.push_back(copy.substr(start));
            break;
        }
        paragraphs.push_back(copy.substr(start, lf - start));
        start = lf + 1;
    }
    return paragraphs;
}

} // namespace PangoText
