// The JSON value parser on simdjson's on-demand reader (see JsonValueParser.h).

#include "model/json/JsonValueParser.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <simdjson.h>

using nlohmann::json;

namespace Tarvex::plan_json {

namespace value_parser {

namespace ondemand = simdjson::ondemand;

// A token without the spaces the reader keeps after it.
std::string_view Trimmed(std::string_view token)
{
    while (!token.empty()
           && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

// The token of a value (given as it is) or of a document (given with an
// error code); empty when the reader has none.
std::string_view TokenOf(std::string_view token) { return token; }

std::string_view TokenOf(simdjson::simdjson_result<std::string_view> result)
{
    std::string_view token;
    if (std::move(result).get(token) != simdjson::SUCCESS)
        return {};
    return token;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the token is a number as JSON writes one: an optional minus, an
// integer part without leading zeros, an optional fraction and exponent,
// each with at least one digit. integer tells whether it has neither.
bool IsJsonNumber(std::string_view token, bool& integer)
{
    std::size_t at = 0;
    const std::size_t size = token.size();
    auto digits = [&] {
        const std::size_t first = at;
        while (at < size && IsDigit(token[at]))
            ++at;
        return at > first;
    };
    if (at < size && token[at] == '-')
        ++at;
    if (at < size && token[at] == '0')
        ++at;
    else if (!digits())
        return false;
    integer = at == size;
    if (at < size && token[at] == '.') {
        ++at;
        if (!digits())
            return false;
    }
    if (at < size && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < size && (token[at] == '+' || token[at] == '-'))
            ++at;
        if (!digits())
            return false;
    }
    return at == size;
}

// A number's token as the library reads it: digits alone are an integer
// (signed when it starts with a minus, unsigned otherwise) when it fits in
// 64 bits; any other number, and an integer that does not fit, is a double,
// rounded to the nearest as the library's conversion rounds it. False when
// the conversion does not give that value exactly (out of range): the
// library parses the text then.
bool ReadNumberToken(std::string_view token, json& out)
{
    bool integer = false;
    if (!IsJsonNumber(token, integer))
        return false;
    const char* const first = token.data();
    const char* const last = first + token.size();
    if (integer) {
        if (token.front() == '-') {
            int64_t value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && end == last) {
                out = value;
                return true;
            }
        } else {
            uint64_t value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && end == last) {
                out = value;
                return true;
            }
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return false;
    out = value;
    return true;
}

// A scalar of a document or of a value within one; false when the reader
// refuses it or its value cannot be given exactly.
template <typename Source> bool ReadScalar(Source& source, ondemand::json_type type, json& out)
{
    switch (type) {
    case ondemand::json_type::string: {
        std::string_view text;
        if (source.get_string().get(text) != simdjson::SUCCESS)
            return false;
        out = std::string(text);
        return true;
    }
    case ondemand::json_type::number: {
        // The number's form is checked and its token converted here. A
        // value within a container is left unread: the container's
        // iteration steps over it. A document's own value is read, so that
        // the reader stands past it for the check of the text's end.
        const std::string_view token = Trimmed(TokenOf(source.raw_json_token()));
        if constexpr (!std::is_same_v<Source, ondemand::value>) {
            ondemand::number number{};
            if (source.get_number().get(number) != simdjson::SUCCESS)
                return false;
        }
        return ReadNumberToken(token, out);
    }
    case ondemand::json_type::boolean: {
        const std::string_view token = Trimmed(TokenOf(source.raw_json_token()));
        bool flag = false;
        if ((token != "true" && token != "false") || source.get_bool().get(flag) != simdjson::SUCCESS)
            return false;
        out = flag;
        return true;
    }
    case ondemand::json_type::null: {
        bool null = false;
        if (Trimmed(TokenOf(source.raw_json_token())) != "null" || source.is_null().get(null) != simdjson::SUCCESS
            || !null)
            return false;
        out = nullptr;
        return true;
    }
    default:
        return false;
    }
}

// Containers nested deeper than this are left to the library (whose parse
// does not recurse): the reader here recurses once per level.
constexpr int s_maxDepth = 256;

bool ReadValue(ondemand::value value, json& out, int depth)
{
    if (depth > s_maxDepth)
        return false;
    ondemand::json_type type{};
    if (value.type().get(type) != simdjson::SUCCESS)
        return false;
    if (type == ondemand::json_type::object) {
        ondemand::object object;
        if (value.get_object().get(object) != simdjson::SUCCESS)
            return false;
        out = json::object();
        auto& members = *out.get_ptr<json::object_t*>();
        for (auto field : object) {
            std::string_view key;
            if (field.unescaped_key().get(key) != simdjson::SUCCESS)
                return false;
            // Keys mostly come in the map's order (the plan's writer writes
            // them so), which the hint at the end makes a constant-time
            // insertion; a repeated key finds its slot, and its last value
            // replaces the earlier one.
            json& slot = members.emplace_hint(members.end(), std::string(key), nullptr)->second;
            ondemand::value member;
            if (field.value().get(member) != simdjson::SUCCESS || !ReadValue(member, slot, depth + 1))
                return false;
        }
        return true;
    }
    if (type == ondemand::json_type::array) {
        ondemand::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS)
            return false;
        out = json::array();
        auto& elements = *out.get_ptr<json::array_t*>();
        for (auto element : array) {
            ondemand::value item;
            if (element.get(item) != simdjson::SUCCESS)
                return false;
            elements.emplace_back();
            if (!ReadValue(item, elements.back(), depth + 1))
                return false;
        }
        return true;
    }
    return ReadScalar(value, type, out);
}

} // namespace value_parser

struct JsonValueParser::Reader {
    simdjson::ondemand::parser parser;
    // The text with the padding the reader reads past its end.
    std::vector<char> padded;

    bool m_Read(std::string_view text, json& out)
    {
        namespace ondemand = simdjson::ondemand;
        padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
        std::memcpy(padded.data(), text.data(), text.size());
        std::memset(padded.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        ondemand::document document;
        if (parser.iterate(simdjson::padded_string_view(padded.data(), text.size(), padded.size())).get(document)
            != simdjson::SUCCESS)
            return false;
        ondemand::json_type type{};
        if (document.type().get(type) != simdjson::SUCCESS)
            return false;
        if (type == ondemand::json_type::object || type == ondemand::json_type::array) {
            ondemand::value value;
            if (document.get_value().get(value) != simdjson::SUCCESS || !value_parser::ReadValue(value, out, 1))
                return false;
        } else if (!value_parser::ReadScalar(document, type, out)) {
            return false;
        }
        // Nothing but spaces may follow the value: the reader is then past
        // the text's last token.
        return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
    }
};

JsonValueParser::JsonValueParser(std::size_t largestFastText)
    : m_reader(std::make_unique<Reader>()), m_largestFastText(largestFastText)
{
}

JsonValueParser::~JsonValueParser() = default;

json JsonValueParser::m_Parse(std::string_view text)
{
    json out;
    m_lastFast = text.size() <= m_largestFastText && m_reader->m_Read(text, out);
    if (m_lastFast)
        return out;
    return json::parse(text);
}

void FreeTree(json& tree)
{
    if (auto* members = tree.get_ptr<json::object_t*>()) {
        for (auto& member : *members)
            FreeTree(member.second);
        members->clear();
    } else if (auto* elements = tree.get_ptr<json::array_t*>()) {
        for (json& element : *elements)
            FreeTree(element);
        elements->clear();
    }
}

} // namespace Tarvex::plan_json
