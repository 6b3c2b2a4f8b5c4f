// The editor's readers of outside text: the settings text (settings.txt and
// config.txt) and the image save formats the server sends as JSON.
//
// The first input byte picks the reader; the rest is its input.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzerFlags.h"

#include "editor/SaveFormat.h"
#include "editor/SettingsFile.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void FuzzSettingsText(std::string_view text)
{
    const Tarvex::editor::SettingsEntries entries = Tarvex::editor::ParseSettingsText(text);
    bool carriageReturns = false;
    for (const auto& [key, value] : entries) {
        Check(key.find('=') == std::string::npos);
        Check(!value.empty());
        carriageReturns
            = carriageReturns || key.find('\r') != std::string::npos || value.find('\r') != std::string::npos;
    }
    // What is written reads back the same (a lone carriage return, kept in
    // a file of line feeds only, ends a line once written).
    if (!carriageReturns)
        Check(Tarvex::editor::ParseSettingsText(Tarvex::editor::SettingsToText(entries)) == entries);
}

bool SameFormat(const Tarvex::editor::SaveFormat& a, const Tarvex::editor::SaveFormat& b)
{
    auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return a.m_styleSettings == b.m_styleSettings && a.m_allFloors == b.m_allFloors && a.m_dpi == b.m_dpi
        && same(a.m_width, b.m_width) && same(a.m_height, b.m_height) && a.m_format == b.m_format
        && a.m_cropped == b.m_cropped;
}

void FuzzSaveFormat(std::string_view text, bool is3d)
{
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return;
    Tarvex::editor::Save2D format2d;
    Tarvex::editor::Save3D format3d;
    Tarvex::editor::SaveFormat& format = is3d ? static_cast<Tarvex::editor::SaveFormat&>(format3d) : format2d;
    format.m_width = 4.5;
    const Tarvex::editor::Save2D before2d = format2d;
    const Tarvex::editor::Save3D before3d = format3d;
    try {
        format.m_ReadFromJson(json);
    } catch (const nlohmann::json::exception&) {
        // A value of the wrong kind leaves the format as it was.
        Check(is3d ? SameFormat(format3d, before3d) : SameFormat(format2d, before2d));
        return;
    }
    Check(format.m_dpi == 96 || format.m_dpi == 300);
    const double low = format.m_dpi == 96 ? 100.0 : 1.0;
    const double high = format.m_dpi == 96 ? 2048.0 : 15.0;
    Check(format.m_width >= low && format.m_width <= high);
    Check(format.m_height >= low && format.m_height <= high);
    Check(format.m_format >= 0 && format.m_format <= 2);
    Check(!is3d || format.m_cropped == 0);
    Check(format.m_format != 2 || (format.m_allFloors && format.m_dpi == 300));
    // The size texts of any value stay short.
    Check(Tarvex::editor::FormatImageSizeWithUnit(format.m_dpi, format.m_width).size() < 16);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_flags::AddModelTargetDefaults(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        FuzzSettingsText(text);
        break;
    case 1:
        FuzzSaveFormat(text, false);
        break;
    default:
        FuzzSaveFormat(text, true);
        break;
    }
    return 0;
}
