// Arbitrary text read as an access token and as an id digest, as tokens come
// from replies, settings and stored files: the readers never fail, a token
// that passes the check reads the same ids unchecked, a token fit for a
// request path has four parts (its ids may all be 0), and an id taken from the input comes back
// from its digest whatever the words.

#include "api/AccessToken.h"
#include "core/Hashes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const QIRTIds checked = CheckQIRT(text);
    const QIRTIds read = GetIdsFromQIRT(text);
    if (checked != QIRTIds{} && checked != read)
        __builtin_trap();
    // A token fit for a path always has its four parts.
    if (IsPathSafeQIRT(text) && !text.empty() && text.find('-') == std::string_view::npos)
        __builtin_trap();
    (void)UnhashIdWithSalts(text);

    // The first four bytes as an id, the rest split into the two words.
    if (size >= 4) {
        std::int32_t id = 0;
        std::memcpy(&id, data, 4);
        if (id < 0)
            id = -(id + 1);
        const std::string_view rest = text.substr(4);
        const std::string_view word1 = rest.substr(0, rest.size() / 2);
        const std::string_view word2 = rest.substr(rest.size() / 2);
        if (UnhashIdWithSalts(HashIdWithSalts(id, word1, word2)) != id)
            __builtin_trap();
        // A token of these ids made at a moment from the input checks unless
        // it was made in the first second of a year.
        const std::time_t moment = static_cast<std::time_t>(static_cast<uint32_t>(id) % 2000000000u);
        const std::string token = CreateQIRTAt(id % 100000 + 1, id % 977, id % 13, moment);
        const QIRTIds ids = CheckQIRT(token);
        if (QIRTTimeNumber(moment) > 0 && ids.accountId != id % 100000 + 1)
            __builtin_trap();
    }
    return 0;
}
