#pragma once

// The program's auto-save files as the window and end-to-end tests read
// them back.

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Compression.h"

namespace tarvex_test {

// The newest auto-save snapshot in the folder, as JSON (null when none or
// when it cannot be read).
inline nlohmann::json NewestAutoSave(const std::string& folder)
{
    std::filesystem::path newest;
    std::filesystem::file_time_type newestTime{};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".autosave" && (newest.empty() || entry.last_write_time() > newestTime)) {
            newest = entry.path();
            newestTime = entry.last_write_time();
        }
    if (newest.empty())
        return nullptr;
    std::ifstream file(newest, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    try {
        return nlohmann::json::parse(InflateString(bytes.str()));
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace tarvex_test
