// Any bytes as an auto-save file's content: the reader never fails and never
// gives more than a plan's size; plain JSON text comes back as it is, and a
// compressed text comes back whole.

#include "api/cloud/AutoSave.h"
#include "core/Compression.h"

#include <cstddef>
#include <cstdint>
#include <string>

using Tarvex::editor::cloud::AutoSave;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const AutoSave::Data read = AutoSave::m_ReadAutoSaveBytes(bytes);
    if (read.read == read.data.empty() || (!read.read && read.problem.empty()))
        __builtin_trap();
    if (!bytes.empty() && bytes.front() == '{' && read.data != bytes)
        __builtin_trap();
    if (!bytes.empty()) {
        const AutoSave::Data again = AutoSave::m_ReadAutoSaveBytes(CompressString(bytes));
        if (!again.read || again.data != bytes)
            __builtin_trap();
    }
    return 0;
}
