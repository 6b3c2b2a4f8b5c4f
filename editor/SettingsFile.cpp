/*
 * Converts settings between text and a sorted map, and offers two sources that look values up by
 * key. SettingsMap is filled and changed in memory, while ConfigFile reads its file at the first
 * lookup and keeps the result for its lifetime.
 */
#include "editor/SettingsFile.h"

#include <cstring>

#include "core/CCommonFile.h"
#include "core/CoreLog.h"

namespace Tarvex::editor {

SettingsEntries ParseSettingsText(std::string_view text)
{
    SettingsEntries entries;
    // Assigning through the index operator lets a later line replace an earlier one; emplace would
    // keep the first. "A=1", "B=", "A=2" on separate lines give just A = "2".
    ForEachSettingsLine(text, [&](std::string key, std::string value) { entries[std::move(key)] = std::move(value); });
    return entries;
}

std::string SettingsToText(const SettingsEntries& entries)
{
    std::string text;
    for (const auto& [key, value] : entries) {
        if (value.empty())
            continue;
        text += key;
        text += '=';
        text += value;
        text += "\r\n";
    }
    return text;
}

std::optional<std::string> SettingsMap::m_GetValue(std::string_view key) const
{
    auto it = m_values.find(std::string(key));
    // An empty entry can exist here, as the index operator inserts one for an unknown key, so it
    // is treated like a missing one.
    if (it == m_values.end() || it->second.empty())
        return std::nullopt;
    return it->second;
}

std::string SettingsMap::m_Get(std::string_view key) const { return m_GetValue(key).value_or(std::string()); }

ConfigFile::ConfigFile(std::string folder) : m_path(CCommonFile::m_CombinePath(folder, "config.txt")) { }

std::optional<std::string> ConfigFile::m_GetValue(std::string_view key) const
{
    // Threads that arrive during the first load wait for it; afterwards the map is only read and
    // needs no lock.
    std::call_once(m_loaded, [this] { m_Load(); });
    auto it = m_values.find(std::string(key));
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

void ConfigFile::m_Load() const
{
    // Whatever the path holds (a folder, a pipe, a huge or unreadable file),
    // the configuration just gives no values.
    const CCommonFile::FileRead file = CCommonFile::m_ReadFile(m_path, CCommonFile::s_textFileBytes);
    if (!file.m_Read()) {
        const std::string reason = file.status == CCommonFile::FileRead::Status::notAFile ? "not a file"
            : file.error != 0                                                          ? std::strerror(file.error)
                                                                                       : "cannot be read";
        Tarvex::CoreLog("ConfigFile - no configuration read from '" + m_path + "': " + reason);
        // The load still counts as done, so the file is not tried again and the message is logged
        // once.
        return;
    }
    m_values = ParseSettingsText(file.bytes);
}

} // namespace Tarvex::editor
