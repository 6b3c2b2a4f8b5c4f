// Arbitrary text read as a plan image name, as "Details" come over HTTP to
// the render host: the reader never fails, and a name it accepts asks for a
// size within the bounds (pixels 100 to 2048 at 96 DPI, previews 1 to 800,
// inches 1 to 15 at 300 DPI), a known format and crop kind, and is plain: no
// path separator, blank or control character.

#include "editor/PlanImageRenderer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tarvex::editor;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto request = ParseImageDetails(text);
    if (!request)
        return 0;
    for (char c : text)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) <= ' ')
            __builtin_trap();
    int32_t lowest = s_imageMinPixels;
    int32_t highest = s_imageMaxPixels;
    if (request->m_dpi == 300) {
        lowest = s_imageMinInches * 300;
        highest = s_imageMaxInches * 300;
        if (request->m_preview != 0)
            __builtin_trap();
    } else if (request->m_dpi != 96) {
        __builtin_trap();
    } else if (request->m_preview != 0) {
        lowest = 1;
        highest = s_previewMaxPixels;
    }
    for (int32_t side : {request->m_width, request->m_height})
        if (side < lowest || side > highest)
            __builtin_trap();
    if (request->m_format < 0 || request->m_format > 2 || request->m_cropped < 0 || request->m_cropped > 2)
        __builtin_trap();
    if (request->m_floor && (*request->m_floor < -1 || *request->m_floor > 9999))
        __builtin_trap();
    return 0;
}
