#pragma once

// Where the model, the strings and the editor read their settings from.
//
// Settings live in several places (the settings map in settings.txt, the
// profile file that stands in for the registry key "Tarvex v6", command-line
// switches). Code below the editor never reaches for a global: it is handed a
// SettingsSource, so tests can pass a map of their own.

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Tarvex {

class SettingsSource {
public:
    virtual ~SettingsSource() = default;

    // The stored text for key, or nothing when the key is not set.
    virtual std::optional<std::string> m_GetValue(std::string_view key) const = 0;

    std::string m_GetString(std::string_view key, std::string_view fallback = {}) const
    {
        auto value = m_GetValue(key);
        return value ? *value : std::string(fallback);
    }

    // Whole numbers are parsed without regard to the process locale; a value
    // that is not a number gives the fallback.
    int m_GetInt(std::string_view key, int fallback = 0) const
    {
        auto value = m_GetValue(key);
        if (!value)
            return fallback;
        int result = 0;
        const char* first = value->data();
        const char* last = first + value->size();
        while (first != last && *first == ' ')
            ++first;
        auto [end, ec] = std::from_chars(first, last, result);
        if (ec != std::errc() || end == first)
            return fallback;
        return result;
    }
};

// Settings held in memory: the default for tests and for code run before the
// settings files have been read.
class MapSettingsSource : public SettingsSource {
public:
    MapSettingsSource() = default;
    explicit MapSettingsSource(std::map<std::string, std::string, std::less<>> values) : m_values(std::move(values)) { }

    std::optional<std::string> m_GetValue(std::string_view key) const override
    {
        auto it = m_values.find(key);
        if (it == m_values.end())
            return std::nullopt;
        return it->second;
    }

    void m_SetValue(std::string key, std::string value) { m_values[std::move(key)] = std::move(value); }
    void m_RemoveValue(std::string_view key)
    {
        auto it = m_values.find(key);
        if (it != m_values.end())
            m_values.erase(it);
    }

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

} // namespace Tarvex
