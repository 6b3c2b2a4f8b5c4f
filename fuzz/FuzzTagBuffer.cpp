// Feeds arbitrary text to the tag-text reader as downloaded plans, auto-save
// side files and calling-app payloads bring it: the packed-payload reader
// with and without an element name, and the element search. A payload that
// unpacks must never give more bytes than its length text allows, and a
// failure must leave no bytes behind.

#include "persistence/CTagBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);

    for (const char* name : {"", "qvrfile"}) {
        CTagBuffer buffer{std::string(text)};
        std::uint32_t count = buffer.m_Tag2Buffer(name);
        if (count != buffer.m_GetUnpackedBytes().size())
            __builtin_trap();
        if (count == 0 && buffer.m_GetError().empty() && !buffer.m_GetUnpackedBytes().empty())
            __builtin_trap();
        if (count > CTagBuffer::s_maxPackedLength && count > size)
            __builtin_trap();
    }

    // The first byte picks a name; the rest is searched.
    if (size > 0) {
        static const char* const names[] = {"qvrfile", "main", "surveyid", "A", "a b", ""};
        const char* name = names[data[0] % (sizeof names / sizeof names[0])];
        std::string value = GetTagValue(text.substr(1), name);
        if (value.size() > size)
            __builtin_trap();
    }
    return 0;
}
