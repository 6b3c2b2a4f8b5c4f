#pragma once

// The phrase book built into the program: the section keys with which every
// new description contents starts, and the description template of each key
// that has one. The book is constant: both functions return copies, take no
// lock and read nothing from outside.

#include <memory>
#include <string>
#include <vector>

#include "editor/descriptions/DescriptionBook.h"

namespace Tarvex::editor {

// The 96 section keys, lower case, in alphabetical order.
std::vector<std::string> GetDescriptionSectionKeys();

// The template of the key after lower-casing it byte by byte (C-locale
// rules), compared exactly; an empty text for a key without a template, a
// key with blanks, an empty key or any other word.
std::string GetDescriptionTemplate(const std::string& key);

// The built-in book as the description contents take it.
class PhraseBook final : public DescriptionBook {
public:
    std::vector<std::string> GetDescriptionSectionKeys() const override;
    std::string GetDescriptionTemplate(const std::string& key) const override;
};

std::shared_ptr<const DescriptionBook> MakePhraseBook();

} // namespace Tarvex::editor
