#pragma once

// Text helpers the partner replies and documents share.

#include <cstddef>
#include <string>

namespace Tarvex::partner {

// The text with every occurrence of `from` replaced by `to`, left to right
// without overlaps; an empty `from` leaves the text as it is.
inline std::string ReplaceEvery(const std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    std::string out;
    std::size_t position = 0;
    for (;;) {
        const std::size_t found = text.find(from, position);
        if (found == std::string::npos)
            break;
        out.append(text, position, found - position);
        out += to;
        position = found + from.size();
    }
    out.append(text, position, std::string::npos);
    return out;
}

} // namespace Tarvex::partner
