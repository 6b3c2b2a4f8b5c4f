#pragma once
// The text layouts a Cairo surface keeps from one text to the next alike
// (DrawingEditorGtk::m_KeptTextLayout); seen only by the surface's own files.

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "core/HashCombine.h"
#include "Platforms/Gtk/CairoHandles.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"

struct DrawingEditorGtk::KeptLayouts {
    // More different texts than this start the list again.
    static constexpr std::size_t s_maxKept = 512;

    // The text, the font's cached description (kept for the surface's
    // lifetime), its size, the underline, the width and the alignment.
    using Key = std::tuple<std::string, const PangoFontDescription*, double, bool, int, int>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            std::size_t hash = std::hash<std::string>{}(std::get<0>(key));
            HashCombine(hash, std::hash<const void*>{}(std::get<1>(key)));
            HashCombine(hash, std::hash<double>{}(std::get<2>(key)));
            HashCombine(hash, std::get<3>(key) ? 1u : 0u);
            HashCombine(hash, std::hash<int>{}(std::get<4>(key)));
            HashCombine(hash, std::hash<int>{}(std::get<5>(key)));
            return hash;
        }
    };
    std::unordered_map<Key, CairoSupport::PangoLayoutHandle, KeyHash> layouts;
};
