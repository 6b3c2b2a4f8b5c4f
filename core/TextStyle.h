#pragma once

// How a text is drawn: font, size, weight, colour and flags. Copied by value.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// The resolved form of a TextStyle that drawing surfaces use.
struct FontSpec {
    std::string m_fontName;
    double m_size = 0;
    std::int32_t m_weight = 0;
    std::uint32_t m_colour = 0;
    bool m_italic = false;
    bool m_underline = false;

    // A weight of 1 is bold; every other weight draws regular.
    bool m_IsBold() const { return m_weight == 1; }
};

// The editor's font name for a font id.
using FontNameProvider = std::function<std::string(std::int32_t fontId)>;

// Width and height in pixels of a text in a font: the platform's text
// measurer.
using TextMeasureFunction = std::function<std::pair<int, int>(std::string_view text, const FontSpec& font)>;

struct TextStyle {
    std::int32_t m_fontId = 0;  // 0 "Tahoma", 1 "Arial", 2 "Segoe UI", 3 "Courier New"
    double m_size = 0;          // points
    std::int32_t m_weight = 0;  // 1 is bold
    std::uint32_t m_colour = 0; // 0x00BBGGRR
    std::uint8_t m_italic = 0;
    std::uint8_t m_underline = 0;
    // A text of several lines that takes its parent's whole content size and
    // is drawn as a paragraph block.
    std::uint8_t m_paragraph = 0;

    bool m_IsBold() const { return m_weight == 1; }

    // (width, height) in pixels of text drawn in this style.
    std::pair<int, int> m_MeasureText(const FontNameProvider& fontNames, const TextMeasureFunction& measure,
                                      std::string_view text) const;

    FontSpec m_ToFontSpec(const FontNameProvider& fontNames) const;

    // The font names of the four font ids ("" for any other id).
    static std::string m_StandardFontName(std::int32_t fontId);
};
