#pragma once

// Parses a JSON value into nlohmann's tree without nlohmann's own lexer: the
// text is walked with simdjson's on-demand reader (its structure found a
// block of bytes at a time, numbers and strings read without a character
// loop) and each value is put straight into the tree. The tree is the one
// nlohmann::json::parse builds from the same text, value for value and type
// for type (integers without a sign unsigned, with one signed, any number
// with a fraction or exponent or out of integer range a double, a repeated
// key keeping its last value). Whenever the fast reader refuses the text or
// cannot give exactly the library's value (a number it cannot convert, a
// string or structure it refuses), the text is parsed by nlohmann::json::parse,
// which gives its value or throws its own error: the result never depends on
// which path read the text. Not for use outside model/json.

#include <cstddef>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tarvex::plan_json {

class JsonValueParser {
public:
    // Texts longer than largestFastText are left to the library.
    explicit JsonValueParser(std::size_t largestFastText = s_largestFastText);
    ~JsonValueParser();
    JsonValueParser(const JsonValueParser&) = delete;
    JsonValueParser& operator=(const JsonValueParser&) = delete;

    // The tree of text, or the library's parse error.
    nlohmann::json m_Parse(std::string_view text);

    // Whether the last m_Parse was read by the fast reader (false when the
    // library parsed it), for the tests that compare both.
    bool m_LastWasFast() const { return m_lastFast; }

    // By default longer texts are left to the library: the fast reader
    // holds about seven bytes per byte of text while it reads (a padded
    // copy, an index entry per byte, room for the unescaped strings) beside
    // the tree it builds, which for a floor's stored mesh raised the plan
    // open's peak memory by half the file. A room's text is mostly shorter.
    static constexpr std::size_t s_largestFastText = 16 * 1024;

private:
    struct Reader;
    std::unique_ptr<Reader> m_reader;
    std::size_t m_largestFastText;
    bool m_lastFast = false;
};

// Frees a tree from its leaves up, each container emptied after its
// elements: the library's destructor, which moves every value of a tree onto
// a stack of its own before freeing it, is then left only empty containers.
// The tree is left an empty object or array (or the scalar it was).
void FreeTree(nlohmann::json& tree);

} // namespace Tarvex::plan_json
