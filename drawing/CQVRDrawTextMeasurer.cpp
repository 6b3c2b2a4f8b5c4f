#include "drawing/CQVRDrawTextMeasurer.h"

namespace {
// True when byte index n of the text starts a character (or is its end), so
// that cutting there leaves valid UTF-8.
bool IsCharacterBoundary(const std::string& text, size_t n)
{
    if (n >= text.size())
        return true;
    return (static_cast<unsigned char>(text[n]) & 0xC0) != 0x80;
}

// Number of characters (not bytes) of the UTF-8 text.
size_t CountCharacters(const std::string& text)
{
    size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}
} // namespace

std::string CQVRDrawTextMeasurer::m_FitTextToWidth(const std::string& text, const std::string& fontName, double size,
                                                   bool bold, const std::string& ellipsis, int maxWidth)
{
    // Counted in characters: a three-letter word with an umlaut ("Bär" is
    // four bytes) is as short as any other.
    if (CountCharacters(text) <= 3)
        return text;
    if (m_MeasureText(text, fontName, size, bold, false, false).width <= maxWidth)
        return text;
    for (size_t n = text.size() - 1; n >= 1; --n) {
        // A cut inside a multi-byte character would draw a broken glyph.
        if (!IsCharacterBoundary(text, n))
            continue;
        std::string candidate = text.substr(0, n) + ellipsis;
        if (m_MeasureText(candidate, fontName, size, bold, false, false).width <= maxWidth)
            return candidate;
    }
    return text;
}
