/*
 * Turns a stored description into export text by replacing fixed tokens.
 */
#include "core/DescriptionMarkup.h"

#include "core/TextHelpers.h"

namespace Tarvex {

std::string StripDescriptionMarkup(std::string_view description)
{
    std::string text(description);
    for (const char* token : {"*p*", "*w*", "<+b>", "<-b>"})
        text = ReplaceAllOf(text, token, "");
    text = ReplaceAllOf(text, "~s~", "(s)");
    // Done last, because a token at the front would otherwise stand before the first letter.
    return CapitaliseFirstLetter(text);
}

} // namespace Tarvex
