#pragma once

// The three printf-style formats in which an area is shown, each "%s" standing
// for a figure already written as text.

#include <string>
#include <utility>

namespace Tarvex::editor {

class AreaFormatStrings {
public:
    AreaFormatStrings(std::string sqMetres, std::string sqFeet, std::string sqMetresAndFeet)
        : m_sqMetres(std::move(sqMetres)), m_sqFeet(std::move(sqFeet)), m_sqMetresAndFeet(std::move(sqMetresAndFeet))
    {
    }

    // Square metres only: one "%s", the square-metre figure.
    std::string m_sqMetres;
    // Square feet only: one "%s", the square-foot figure.
    std::string m_sqFeet;
    // Both: two "%s", the square-metre figure first, then the square-foot one.
    std::string m_sqMetresAndFeet;
};

} // namespace Tarvex::editor
