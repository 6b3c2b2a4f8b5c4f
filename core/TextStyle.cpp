/*
 * Resolves a stored text style into the font description that drawing surfaces use, and measures
 * text with it. Font names come from the caller's provider, or from the built-in table when no
 * provider is set.
 */
#include "core/TextStyle.h"

namespace {

std::string FontNameOf(const FontNameProvider& fontNames, std::int32_t fontId)
{
    // Only a missing provider leads to the built-in table; an empty name returned by a provider is
    // passed on as it is.
    return fontNames ? fontNames(fontId) : TextStyle::m_StandardFontName(fontId);
}

} // namespace

std::pair<int, int> TextStyle::m_MeasureText(const FontNameProvider& fontNames, const TextMeasureFunction& measure,
                                             std::string_view text) const
{
    if (!measure)
        return {0, 0};
    return measure(text, m_ToFontSpec(fontNames));
}

FontSpec TextStyle::m_ToFontSpec(const FontNameProvider& fontNames) const
{
    FontSpec spec;
    spec.m_fontName = FontNameOf(fontNames, m_fontId);
    spec.m_size = m_size;
    spec.m_weight = m_weight;
    spec.m_colour = m_colour;
    spec.m_italic = m_italic != 0;
    spec.m_underline = m_underline != 0;
    return spec;
}

std::string TextStyle::m_StandardFontName(std::int32_t fontId)
{
    switch (fontId) {
    case 0:
        return "Tahoma";
    case 1:
        return "Arial";
    case 2:
        return "Segoe UI";
    case 3:
        return "Courier New";
    default:
        return std::string();
    }
}
