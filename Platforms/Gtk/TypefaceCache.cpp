/*
 * Turns a family name and style into a Pango font description, building each combination once and
 * answering repeats from memory. A request is compared first with the last one found, then looked
 * up by its text key, and only then built. The last two routes end in m_Remember, which renews the
 * shortcut for the next call. The map owns the descriptions, so callers get borrowed pointers.
 */
#include "Platforms/Gtk/TypefaceCache.h"

#include <pango/pango.h>

std::string MakeTypefaceKey(const std::string& familyName, const FontStyle& style)
{
    return familyName + "|" + std::to_string(style.weight) + "," + std::to_string(style.width) + ","
        + std::to_string(style.slant);
}

TypefaceCache::TypefaceCache() = default;
TypefaceCache::~TypefaceCache() = default;

const PangoFontDescription* TypefaceCache::m_GetTypeface(const std::string& familyName, const FontStyle& style)
{
    if (m_last && style.weight == m_lastStyle.weight && style.width == m_lastStyle.width
        && style.slant == m_lastStyle.slant && familyName == m_lastFamily)
        return m_last;
    const std::string key = MakeTypefaceKey(familyName, style);
    auto found = m_typefaces.find(key);
    if (found != m_typefaces.end())
        return m_Remember(familyName, style, found->second.get());
    if (familyName.empty())
        return nullptr;

    // Fontconfig answers every family, substituting one it does not know
    // (Tahoma and Segoe UI become the nearest installed sans serif).
    CairoSupport::PangoFontDescriptionHandle description(pango_font_description_new());
    pango_font_description_set_family(description.get(), familyName.c_str());
    pango_font_description_set_weight(description.get(), static_cast<PangoWeight>(style.weight));
    pango_font_description_set_style(description.get(), style.slant != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Pango numbers its stretches from 0 to 8, so widths 1 to 9 move down by one: width 5 gives 4,
    // the normal stretch. Widths outside are held at the ends: 0 gives 0 and 12 gives 8.
    const int stretch = style.width < 1 ? 0 : (style.width > 9 ? 8 : style.width - 1);
    pango_font_description_set_stretch(description.get(), static_cast<PangoStretch>(stretch));
    auto& stored = m_typefaces[key];
    stored = std::move(description);
    return m_Remember(familyName, style, stored.get());
}

const PangoFontDescription* TypefaceCache::m_Remember(const std::string& familyName, const FontStyle& style,
                                                      const PangoFontDescription* description)
{
    m_lastFamily = familyName;
    m_lastStyle = style;
    m_last = description;
    return description;
}
