#pragma once
// The text layouts a Cairo surface keeps from one text to the next alike
// (DrawingEditorGtk::m_KeptTextLayout); seen only by the surface's own files.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/HashCombine.h"
#include "Platforms/Gtk/CairoHandles.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"

struct DrawingEditorGtk::KeptLayouts {
    // More different texts than this start the list again.
    static constexpr std::size_t s_maxKept = 512;

    // What a layout is made for besides its text: the font's cached
    // description (kept for the surface's lifetime), its size, the
    // underline, the width and the alignment.
    struct Facts {
        const PangoFontDescription* font = nullptr;
        double size = 0;
        bool underline = false;
        int width = 0;
        int alignment = 0;

        bool operator==(const Facts&) const = default;
    };
    // The text seen where it stands, with its facts: a text is looked up
    // through this view without a copy; only a layout kept anew copies it.
    struct KeyView {
        std::string_view text;
        Facts facts;

        bool operator==(const KeyView&) const = default;
    };
    // The key as kept, owning its text.
    struct Key {
        explicit Key(const KeyView& view) : text(view.text), facts(view.facts) { }
        KeyView m_View() const { return {text, facts}; }

        std::string text;
        Facts facts;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const
        {
            std::size_t hash = std::hash<std::string_view>{}(key.text);
            HashCombine(hash, std::hash<const void*>{}(key.facts.font));
            HashCombine(hash, std::hash<double>{}(key.facts.size));
            HashCombine(hash, key.facts.underline ? 1u : 0u);
            HashCombine(hash, std::hash<int>{}(key.facts.width));
            HashCombine(hash, std::hash<int>{}(key.facts.alignment));
            return hash;
        }
        std::size_t operator()(const Key& key) const { return (*this)(key.m_View()); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a.m_View() == b.m_View(); }
        bool operator()(const KeyView& a, const Key& b) const { return a == b.m_View(); }
        bool operator()(const Key& a, const KeyView& b) const { return a.m_View() == b; }
    };
    std::unordered_map<Key, CairoSupport::PangoLayoutHandle, KeyHash, KeyEqual> layouts;
};
