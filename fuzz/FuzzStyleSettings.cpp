// Arbitrary bytes as a style settings text, a key and a value (split at the
// first two NUL bytes): reading never fails, and setting a key then reading
// the result gives the map read from the text with that change, less the
// entries that hold their default and, when "fc" leaves the custom scheme,
// the custom colours. Writing is canonical: setting the same again changes
// nothing.

#include "editor/StyleSettings.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tarvex::editor;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t first = all.find('\0');
    const std::string_view text = all.substr(0, first);
    std::string_view key;
    std::string_view value;
    if (first != std::string_view::npos) {
        const std::string_view rest = all.substr(first + 1);
        const size_t second = rest.find('\0');
        key = rest.substr(0, second);
        if (second != std::string_view::npos)
            value = rest.substr(second + 1);
    }
    // A key holding ";" or "=" is not one key of the text.
    if (key.empty() || key.find_first_of(";=") != std::string_view::npos || value.find(';') != std::string_view::npos)
        return 0;
    auto expected = ParseStyleSettings(text);
    if (value.empty())
        expected.erase(std::string(key));
    else
        expected[std::string(key)] = std::string(value);
    if (key == "fc" && value != "8")
        for (const char* custom : {"cfc", "cwf", "cwo", "cfl", "iwc"})
            expected.erase(custom);
    for (auto it = expected.begin(); it != expected.end();) {
        const bool isDefault = it->first == "wsl" ? it->second == "2"
            : it->first == "wss"                  ? it->second == "1"
                                                  : it->second == "0";
        it = isDefault ? expected.erase(it) : std::next(it);
    }
    const std::string written = SetStyleSetting(text, key, value);
    if (written.empty() || ParseStyleSettings(written) != expected)
        __builtin_trap();
    if (SetStyleSetting(written, key, value) != written)
        __builtin_trap();
    return 0;
}
