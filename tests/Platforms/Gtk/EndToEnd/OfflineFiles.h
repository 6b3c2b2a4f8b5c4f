// The offline plan files the program keeps in its data folder, as the
// end-to-end tests find them.

#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tarvex_e2e {

// The offline plan files (not their backups) of the data folder.
inline std::vector<std::filesystem::path> OfflineFiles(const std::string& data)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".offline-json")
            found.push_back(entry.path());
    return found;
}

} // namespace tarvex_e2e
