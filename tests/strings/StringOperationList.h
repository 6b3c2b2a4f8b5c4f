#pragma once

// Every text operation of the interface that takes no argument and returns
// one text, in the order of the interface. The four operations with another
// shape (area formats, the two texts with an app name, the floor names) are
// tested on their own.

#include "strings/Strings.h"

#include <string>

namespace Tarvex::editor::test {

struct StringOperation {
    const char* m_name;
    std::string (Strings::*m_operation)() const;
};

inline constexpr StringOperation kPlainStringOperations[] = {
#define TARVEX_PLAIN_STRING(name) {#name, &Strings::name},
#include "strings/StringsPlainOperations.inc"
#undef TARVEX_PLAIN_STRING
};

} // namespace Tarvex::editor::test
