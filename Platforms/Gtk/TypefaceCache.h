#pragma once
// The editor's cache of fonts for text drawing: one Pango font description per
// family and style, looked up once and kept for the editor's lifetime.

#include <memory>
#include <string>
#include <unordered_map>

#include "Platforms/Gtk/CairoHandles.h"

// A font style as the text drawing asks for it: weight 400 regular or 700
// bold, width 5 (normal), slant 0 upright or 1 italic.
struct FontStyle {
    int weight = 400;
    int width = 5;
    int slant = 0;
};

// The cache key of a family and style: the family, "|", then weight, width
// and slant separated by "," (for example "Tahoma|400,5,0").
std::string MakeTypefaceKey(const std::string& familyName, const FontStyle& style);

class TypefaceCache {
public:
    TypefaceCache();
    ~TypefaceCache();
    TypefaceCache(const TypefaceCache&) = delete;
    TypefaceCache& operator=(const TypefaceCache&) = delete;

    // The font description of the family and style, made on the first
    // request and the same object on every later one. The description has no
    // size; callers copy it before sizing it. Null for an empty family name,
    // and nothing is stored then, so a later request tries again.
    const PangoFontDescription* m_GetTypeface(const std::string& familyName, const FontStyle& style);

    // Number of families and styles looked up so far.
    size_t m_GetCount() const { return m_typefaces.size(); }

    // Chooses the rendering of single lines: sub-pixel positioning and
    // hinting when on, plain anti-aliasing without hinting when off.
    bool m_UseSubpixelText = true;

private:
    // Keeps the request as the last one found and hands its description on.
    const PangoFontDescription* m_Remember(const std::string& familyName, const FontStyle& style,
                                           const PangoFontDescription* description);

    std::unordered_map<std::string, CairoSupport::PangoFontDescriptionHandle> m_typefaces;
    // The family and style of the last request that found a description,
    // and that description: a frame draws run after run of texts in one
    // font, and building the key costs more than the text's own look-up.
    std::string m_lastFamily;
    FontStyle m_lastStyle;
    const PangoFontDescription* m_last = nullptr;
};
