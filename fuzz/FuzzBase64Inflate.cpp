// Feeds arbitrary text to the base64 decoder and the decoded bytes (and the
// raw input) to the zlib inflater, as packed plan payloads arrive from files
// and servers. Decoding must report bad characters, inflating must fail with
// std::runtime_error on corrupt streams and never exceed its cap; encoding
// and compressing what was decoded must round-trip exactly.

#include "core/CBase64.h"
#include "core/Compression.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Smaller than the program's cap so that a run stays fast; the cap logic is
// the same.
constexpr std::size_t kFuzzCap = 4 * 1024 * 1024;

void Inflate(std::string_view bytes)
{
    try {
        std::string inflated = InflateString(bytes, kFuzzCap);
        if (inflated.size() > kFuzzCap)
            __builtin_trap();
    } catch (const std::runtime_error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);

    CBase64::Decoded decoded = CBase64::m_Decode(text);
    if (decoded.m_data.size() > size)
        __builtin_trap();
    if (!decoded.m_valid && decoded.m_errorAt >= size)
        __builtin_trap();

    CBase64::Decoded again = CBase64::m_Decode(Base64EncodeString(decoded.m_data));
    if (!again.m_valid || again.m_data != decoded.m_data)
        __builtin_trap();

    Inflate(decoded.m_data);
    Inflate(text);

    if (size < 4096) {
        std::string packed = CompressString(decoded.m_data, 1 + static_cast<int>(size % 9));
        if (InflateString(packed, kFuzzCap) != decoded.m_data)
            __builtin_trap();
    }
    return 0;
}
