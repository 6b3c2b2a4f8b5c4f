/*
 * Keeps image order settings consistent and turns them into text for display. Settings read from
 * JSON are collected first, stored together and then normalised, so the size limits are applied to
 * the resolution that finally holds. The resolution also decides the unit: the formatting
 * functions treat 300 as inches and any other value as pixels. The remaining functions query or
 * create the shared record of a 3D render, which may be absent.
 */
#include "editor/SaveFormat.h"

#include <nlohmann/json.hpp>

#include "core/NumberFormat.h"
#include "model/items/ItemJson.h"

namespace Tarvex::editor {

SaveFormat::~SaveFormat() = default;

namespace {

// "AllFloors": a number or a boolean, true only when it equals 1.
bool JsonToAllFloors(const nlohmann::json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    return Tarvex::JsonToDouble(value) == 1.0;
}

// The comparison is exact and case-sensitive; "JPG", "png" and unknown names all give 0.
int32_t FormatFromName(const std::string& name)
{
    if (name == "PNG")
        return 1;
    if (name == "PDF")
        return 2;
    return 0;
}

// Not greater than low (NaN included) gives low, above high gives high.
double Clamp(double value, double low, double high)
{
    // Written as a negated comparison because every comparison with NaN is false: "value <= low"
    // would let NaN through.
    if (!(value > low))
        return low;
    return value > high ? high : value;
}

} // namespace

void SaveFormat::m_ReadFromJson(const nlohmann::json& json)
{
    Tarvex::RequireJsonObject(json);
    // Read into copies so that a value of the wrong kind leaves the record
    // as it was.
    std::string styleSettings = m_styleSettings;
    // The copies start with the current values, so a key that is missing from the JSON leaves its
    // member unchanged.
    bool allFloors = m_allFloors;
    int32_t cropped = m_cropped;
    int32_t dpi = m_dpi;
    int32_t format = m_format;
    double height = m_height;
    double width = m_width;

    Tarvex::ReadJsonString(json, "StyleSettings", styleSettings);
    if (const nlohmann::json* value = Tarvex::FindJsonValue(json, "AllFloors"))
        allFloors = JsonToAllFloors(*value);
    Tarvex::ReadJsonNumberInt(json, "Cropped", cropped);
    Tarvex::ReadJsonInt(json, "DPI", dpi);
    if (const nlohmann::json* value = Tarvex::FindJsonValue(json, "Format"))
        format = FormatFromName(Tarvex::JsonToString(*value));
    Tarvex::ReadJsonDouble(json, "Height", height);
    Tarvex::ReadJsonDouble(json, "Width", width);

    // All reading that can throw is done by here, so the members change together or not at all.
    m_styleSettings = std::move(styleSettings);
    m_allFloors = allFloors;
    m_cropped = cropped;
    m_dpi = dpi;
    m_format = format;
    m_height = height;
    m_width = width;
    m_Normalise();
}

void SaveFormat::m_Normalise()
{
    // PDF comes first because it sets the resolution that picks the limits below. A PDF of 1024 x
    // 768 becomes 11 x 8; a square one counts as upright and becomes 8 x 11.
    if (m_format == 2) {
        m_dpi = 300;
        if (m_width > m_height) {
            m_width = 11.0;
            m_height = 8.0;
        } else {
            m_width = 8.0;
            m_height = 11.0;
        }
        m_allFloors = true;
    }
    if (m_is3d == 1)
        m_cropped = 0;
    // Sizes are not converted when the resolution changes, only clamped: 11 x 8 at 150 dpi becomes
    // 100 x 100 pixels at 96.
    if (m_dpi != 96 && m_dpi != 300)
        m_dpi = 96;
    if (m_dpi == 96) {
        m_width = Clamp(m_width, 100.0, 2048.0);
        m_height = Clamp(m_height, 100.0, 2048.0);
    } else {
        m_width = Clamp(m_width, 1.0, 15.0);
        m_height = Clamp(m_height, 1.0, 15.0);
    }
}

std::string FormatImageSizeNumber(int32_t dpi, double value)
{
    std::string text = FormatDecimalPlaces(value, 1);
    // Only a zero decimal is cut, so 1024.5 at 96 dpi keeps its digit. Inch sizes keep theirs in
    // any case.
    if (dpi != 300 && text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text;
}

bool Is3dRenderRequested(const PlanImageSettings& settings)
{
    return settings.m_render3dPending && settings.m_render3dPending->m_activeRequestId != 0;
}

bool Has3dRender(const PlanImageSettings& settings)
{
    return settings.m_render3dPending && settings.m_render3dPending->m_renderFinished;
}

// Copies of the settings share the record through its pointer, so a change made through this
// reference shows in them too, except in copies taken before the record existed.
PendingRender3d& Render3dState(PlanImageSettings& settings)
{
    if (!settings.m_render3dPending)
        settings.m_render3dPending = std::make_shared<PendingRender3d>();
    return *settings.m_render3dPending;
}

std::string FormatImageSize(int32_t dpi, double value)
{
    std::string text = FormatImageSizeNumber(dpi, value);
    if (dpi != 300)
        text += "px";
    return text;
}

std::string FormatImageSizeWithUnit(int32_t dpi, double value)
{
    std::string text = FormatImageSizeNumber(dpi, value);
    text += dpi == 300 ? "\"" : "px";
    return text;
}

std::string ImageFormatName(int32_t format, bool raster)
{
    switch (format) {
    case 0:
        return "JPG";
    case 1:
        return "PNG";
    case 2:
        // The raster flag matters for PDF alone; the other formats ignore it.
        return raster ? "JPG" : "PDF";
    default:
        return std::string();
    }
}

} // namespace Tarvex::editor
