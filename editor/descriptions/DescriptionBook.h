#pragma once

// Where the description contents take their section keys and template texts
// from. The built-in phrase book answers it in the program; tests give small
// books of their own.

#include <string>
#include <vector>

namespace Tarvex::editor {

class DescriptionBook {
public:
    DescriptionBook() = default;
    virtual ~DescriptionBook() = default;
    DescriptionBook(const DescriptionBook&) = delete;
    DescriptionBook& operator=(const DescriptionBook&) = delete;

    // The section keys, lower case, in the order the contents create their
    // sections.
    virtual std::vector<std::string> GetDescriptionSectionKeys() const = 0;
    // The template text of the key (compared after lower-casing it), or an
    // empty text when the key has none.
    virtual std::string GetDescriptionTemplate(const std::string& key) const = 0;
};

} // namespace Tarvex::editor
