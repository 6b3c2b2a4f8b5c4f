#pragma once

// The template texts of the phrase book, one per section key that has one.
// They are written one text file per key in templates/ and turned into
// constants when the program is built (EmbedTemplates.cmake), so a template
// edit is a one-file change and nothing is read from disk at run time.

#include <span>
#include <string_view>

namespace Tarvex::editor {

struct PhraseBookTemplate {
    // The section key, lower case: the text file's name without ".txt".
    std::string_view key;
    std::string_view text;
};

// Every template, ordered by key.
std::span<const PhraseBookTemplate> PhraseBookTemplates();

} // namespace Tarvex::editor
