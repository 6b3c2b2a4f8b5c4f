// Plan text: parsing with bounds on size and nesting, and packed plans
// (base64 of a zlib stream of the plan's JSON text).

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/Compression.h"
#include "core/CoreLog.h"
#include "model/CQVRData.h"
#include "model/json/PlanJson.h"
#include "model/json/PlanLoadSteps.h"
#include "model/json/PlanTextIndex.h"

using nlohmann::json;

namespace Tarvex::plan_json {

// The deepest nesting of arrays and objects in the text, counted without
// parsing (brackets inside strings do not count); stops and throws as soon
// as the limit is passed.
void CheckPlanTextNesting(std::string_view text)
{
    std::size_t depth = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        switch (*at++) {
        case '"': {
            const std::size_t after = FindJsonStringEnd(text, static_cast<std::size_t>(at - text.data()));
            if (after == std::string_view::npos)
                return; // a string left open holds the rest of the text
            at = text.data() + after;
            break;
        }
        case '[':
        case '{':
            if (++depth > Limits::s_textNesting)
                throw std::runtime_error("The plan text nests deeper than a plan may (more than "
                                         + std::to_string(Limits::s_textNesting) + " levels)");
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
}

void CheckPlanTextSize(std::string_view text, std::size_t limit)
{
    if (text.size() > limit)
        throw std::runtime_error("The plan text is larger than a plan may be (" + std::to_string(text.size())
                                 + " bytes, at most " + std::to_string(limit) + ")");
}

void CheckPlanText(std::string_view text, std::size_t limit)
{
    CheckPlanTextSize(text, limit);
    CheckPlanTextNesting(text);
}

json ParsePlanText(std::string_view text, std::size_t limit)
{
    CheckPlanText(text, limit);
    return json::parse(text);
}

} // namespace Tarvex::plan_json

namespace {

// The packed text's plan text; throws when it is not base64 of a zlib
// stream or would inflate past what a plan may be.
std::string UnpackPlanText(const std::string& text)
{
    const CBase64::Decoded decoded = CBase64::m_Decode(text);
    if (!decoded.m_valid)
        throw std::runtime_error("invalid base64 at offset " + std::to_string(decoded.m_errorAt));
    // Inflating stops as soon as the text would pass what a plan may be.
    return InflateString(decoded.m_data, Tarvex::plan_json::Limits::s_textBytes);
}

} // namespace

json CQVRData::getJsonFromBase64(const std::string& text)
{
    try {
        return Tarvex::plan_json::ParsePlanText(UnpackPlanText(text));
    } catch (const std::exception& error) {
        Tarvex::CoreLog(std::string("CQVRData::getJsonFromBase64 failed: ") + error.what());
        return json();
    }
}

std::string CQVRData::getTextFromBase64(const std::string& text)
{
    try {
        return UnpackPlanText(text);
    } catch (const std::exception& error) {
        Tarvex::CoreLog(std::string("CQVRData::getTextFromBase64 failed: ") + error.what());
        return std::string();
    }
}
