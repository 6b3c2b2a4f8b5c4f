#pragma once

// Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class CBase64 {
public:
    struct Decoded {
        std::string m_data;        // the decoded bytes
        bool m_valid = true;       // false when decoding stopped at a bad character
        std::size_t m_errorAt = 0; // offset of that character in the text
    };

    // The base64 text of length bytes.
    static std::string m_Encode(const void* bytes, std::size_t length);

    // Decodes length characters of text. Characters 7 to 13 (tab, line
    // breaks ...) and blanks are skipped; "=" ends the data (a final group
    // with one "=" gives two bytes, with two "=" one byte). Decoding stops at
    // the first character outside the alphabet and reports it; a final lone
    // character, which cannot carry a byte, is reported too.
    static Decoded m_Decode(const char* text, std::size_t length);
    static Decoded m_Decode(std::string_view text) { return m_Decode(text.data(), text.size()); }
};

// The base64 text of a byte text.
std::string Base64EncodeString(std::string_view bytes);

// (base64 of the whole file, true); ("", false) when it cannot be read or is
// not a regular file of at most CCommonFile::s_imageFileBytes.
std::pair<std::string, bool> ReadFileAsBase64(const std::string& path);
