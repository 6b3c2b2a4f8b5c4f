#pragma once

// Writes JSON text straight into a string, byte for byte as the JSON
// library's dump() writes the same values: the plan's text writer and the
// mesh's use it so that a plan written without a tree reads as the tree
// writer's text. Include it only in the files that write text (it brings the
// JSON library's serializer).

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/CMPoint.h"

namespace Tarvex::plan_json {

// Appends JSON to a text. Objects and arrays are opened and closed by the
// caller; Key and Element put the comma before all but the first member.
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out)
        : m_out(out), m_serializer(nlohmann::detail::output_adapter<char, std::string>(out), ' ')
    {
    }

    void m_Open(char bracket) { m_out.push_back(bracket); }
    void m_Close(char bracket) { m_out.push_back(bracket); }

    // A key of the plan's own (plain ASCII, nothing to escape).
    void m_Key(std::string_view key)
    {
        m_Separate();
        m_out.push_back('"');
        m_out.append(key);
        m_out.append("\":", 2);
    }

    void m_Element() { m_Separate(); }

    void m_Null() { m_out.append("null", 4); }

    void m_Bool(bool value)
    {
        if (value)
            m_out.append("true", 4);
        else
            m_out.append("false", 5);
    }

    template <typename Integer> void m_Integer(Integer value)
    {
        std::array<char, 24> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        m_out.append(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    }

    // The library's shortest round-trip form ("1.0", "0.1", "1e+20"), and
    // null for values that are not finite.
    void m_Double(double value)
    {
        if (!std::isfinite(value)) {
            m_Null();
            return;
        }
        std::array<char, 64> buffer{};
        char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        m_out.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
    }

    void m_String(const std::string& value)
    {
        // Printable ASCII without quote or backslash is written as it is;
        // anything else goes through the library's escaping and UTF-8 check.
        for (const char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
                m_Json(nlohmann::json(value));
                return;
            }
        }
        m_out.push_back('"');
        m_out.append(value);
        m_out.push_back('"');
    }

    void m_Json(const nlohmann::json& value) { m_serializer.dump(value, false, false, 0); }

    template <typename Value> void m_Value(const Value& value)
    {
        if constexpr (std::is_same_v<Value, bool>)
            m_Bool(value);
        else if constexpr (std::is_enum_v<Value>)
            m_Integer(static_cast<std::underlying_type_t<Value>>(value));
        else if constexpr (std::is_integral_v<Value>)
            m_Integer(value);
        else if constexpr (std::is_floating_point_v<Value>)
            m_Double(static_cast<double>(value));
        else if constexpr (std::is_same_v<Value, std::string>)
            m_String(value);
        else
            m_Json(nlohmann::json(value));
    }

    template <typename Value> void m_Member(std::string_view key, const Value& value)
    {
        m_Key(key);
        m_Value(value);
    }

    void m_Point(std::string_view key, const CMPoint& point)
    {
        m_Key(key);
        m_out.append("{\"x\":", 5);
        m_Integer(point.m_x);
        m_out.append(",\"y\":", 5);
        m_Integer(point.m_y);
        m_out.push_back('}');
    }

private:
    void m_Separate()
    {
        const char last = m_out.back();
        if (last != '{' && last != '[')
            m_out.push_back(',');
    }

    std::string& m_out;
    nlohmann::detail::serializer<nlohmann::json> m_serializer;
};

} // namespace Tarvex::plan_json
