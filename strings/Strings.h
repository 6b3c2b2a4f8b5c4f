#pragma once

// The localised text interface: one operation per text that the editor shows.
//
// Every operation returns a newly made UTF-8 text owned by the caller. A line
// break inside a text is CR LF; blanks at either end belong to the text,
// because many texts are pieces that callers join with names and numbers.
// Operations whose texts read alike in English stay separate operations,
// because the German table may word them differently.
//
// Two tables implement it: Strings_en_gb (British English) and Strings_de_de
// (German). CreateStringsForLanguage picks one from the language setting.

#include "strings/AreaFormatStrings.h"

#include <string>
#include <vector>

namespace Tarvex::editor {

class Strings {
public:
    virtual ~Strings();

    Strings(const Strings&) = delete;
    Strings& operator=(const Strings&) = delete;

    // How many tables exist right now (both languages together). The editor
    // keeps exactly one; tests use this to check that replacing the table
    // destroys the old one.
    static int m_CountLiveTables();

    // The area formats: square metres, square feet, then both ("%s" each).
    virtual AreaFormatStrings m_ApproxSqMetresSqFeet() const = 0;
    // The plain texts, one operation each, in the order the two language
    // tables (Strings_en_gb.cpp, Strings_de_de.cpp) define them.
#define TARVEX_PLAIN_STRING(name) virtual std::string name() const = 0;
#include "strings/StringsPlainOperations.inc"
#undef TARVEX_PLAIN_STRING
    // The calling app's name is inserted twice.
    virtual std::string m_AlreadyEditingNon(const std::string& appName) const = 0;
    // The calling app's name is inserted before the closing full stop.
    virtual std::string m_PleaseFinishAbandonPlanThen(const std::string& appName) const = 0;
    // The 13 floor names from three levels below ground up to "any higher
    // floor"; entry level + 3, clamped to 0..12, names a floor.
    virtual std::vector<std::string> m_LowerFloor() const = 0;

protected:
    Strings();
};

} // namespace Tarvex::editor
