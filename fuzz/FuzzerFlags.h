#pragma once

// Default libFuzzer flags of a target, added in LLVMFuzzerInitialize (which
// libFuzzer calls before it reads its flags from the command line). A flag
// the command line gives itself is left as given.
//
// The targets over the model and the editor reach tens of thousands of
// coverage features; libFuzzer's entropic schedule then spent most of each
// run updating its feature frequencies (five times the input's own time
// with the plan text target), so those targets run without it by default:
// "-entropic=1" on the command line turns it back on.

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace fuzz_flags {

inline void AddDefaults(int* argc, char*** argv, std::initializer_list<const char*> flags)
{
    if (argc == nullptr || argv == nullptr || *argv == nullptr)
        return;
    // libFuzzer keeps pointers into the list; it lives as long as the process.
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    for (const char* flag : flags) {
        const char* equals = std::strchr(flag, '=');
        const std::string_view name(flag, equals ? static_cast<size_t>(equals - flag) + 1 : std::strlen(flag));
        bool given = false;
        for (size_t i = 1; i < arguments.size(); ++i)
            given = given || std::string_view(arguments[i]).substr(0, name.size()) == name;
        if (!given)
            arguments.push_back(const_cast<char*>(flag));
    }
    *argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    *argv = arguments.data();
}

// The defaults of the targets over the model and the editor.
inline void AddModelTargetDefaults(int* argc, char*** argv) { AddDefaults(argc, argv, {"-entropic=0"}); }

} // namespace fuzz_flags
