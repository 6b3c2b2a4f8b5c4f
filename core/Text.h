#pragma once

// Text conversions shared by the writers: XML escaping, colour texts and
// UTF-8 to UTF-16.

#include <string>
#include <string_view>

class Text {
public:
    // Escaper of the saved-plan container and the description bullets: "&",
    // "'", '"', "<", ">" and the characters ¼ ½ ¾ £ become entities ("&amp;",
    // "&apos;", "&quot;", "&lt;", "&gt;", "&#188;", "&#189;", "&#190;",
    // "&#163;"). An entity already in the text ("&amp;", "&#163;" ...) is left
    // as it is, so escaping twice changes nothing. Never fails.
    static std::string m_EscapeXml(std::string_view text);

    // Escaper of the tag-text buffer (element values of the plan description):
    // "&", "<" and ">" always become entities, and with forAttribute set the
    // quotes too; entities already present stay; control bytes other than tab,
    // LF and CR, DEL and bytes that are not valid UTF-8 are dropped, so the
    // result is well-formed XML text. Other text, accented letters, "£" and
    // "m²" included, stays as UTF-8. Never fails.
    static std::string m_EscapeXmlTagText(std::string_view text, bool forAttribute = false);

    // Colour 0x00BBGGRR as six lower-case hex digits, red first.
    static std::string m_RGB2String(unsigned int colour);

    // Six hex digits (red, green, blue; either case) to 0x00BBGGRR; "White"
    // gives 0xFFFFFF and "Black" 0; any other text gives 0 and is logged.
    static unsigned int m_String2RGB(std::string_view text);

    // UTF-8 to UTF-16. Throws std::runtime_error "Failed to convert UTF-8 to
    // wide string." (and logs it) when the text is not valid UTF-8.
    static std::u16string StringToWide(std::string_view text);

    // UTF-8 to UTF-16 code units, characters above U+FFFF as surrogate pairs.
    // Invalid sequences are skipped; the result says whether there were any.
    static bool m_Utf8ToUtf16(std::string_view text, std::u16string& out);
};
