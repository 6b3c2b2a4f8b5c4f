// The offline plan list over outside names: every line of the input is a
// file name. Each name's display text (the older files' address part) is a
// piece of the name, holds no "$" when the name held one before its last
// dot, and is never longer than the name. The lines that make valid names
// are then created as files of a fresh folder (beside a sub-folder and a
// link named like plan files), and the listing may hold only plain files of
// that folder with a plan file's extension.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/CCommonFile.h"
#include "ui/dialogs/UIDlgOffline2.h"

using Tarvex::editor::ui::ListOfflinePlanFiles;
using Tarvex::editor::ui::OlderOfflineDisplayName;

namespace {

bool IsFileName(const std::string& name)
{
    return !name.empty() && name.size() < 200 && name != "." && name != ".."
           && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarvex-fuzz-offline-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        names.push_back(input.substr(start, end - start));
        start = end + 1;
    }

    for (const std::string& name : names) {
        const std::string shown = OlderOfflineDisplayName(name);
        if (shown.size() > name.size() || name.find(shown) == std::string::npos)
            __builtin_trap();
        const std::size_t dot = name.rfind('.');
        const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
        if (stem.find('$') != std::string::npos && shown.find('$') != std::string::npos)
            __builtin_trap();
    }

    const std::string& folder = Folder();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        std::filesystem::remove_all(entry.path(), error);
    std::set<std::string> files;
    for (const std::string& name : names) {
        if (!IsFileName(name) || files.size() >= 32)
            continue;
        std::ofstream(folder + name) << "x";
        if (std::filesystem::is_regular_file(folder + name, error))
            files.insert(name);
    }
    std::filesystem::create_directory(folder + "inner.qvrxml", error);
    std::filesystem::create_symlink("/etc/hostname", folder + "link.qvrxml", error);

    for (const std::string& listed : ListOfflinePlanFiles(folder)) {
        const std::string extension = CCommonFile::m_GetExtension(listed);
        struct stat info { };
        if (files.count(listed) == 0 || listed == "inner.qvrxml" || listed == "link.qvrxml"
            || ::lstat((folder + listed).c_str(), &info) != 0 || !S_ISREG(info.st_mode)
            || (extension != "qvrxml" && extension != "tarvex" && extension != "offline-json"))
            __builtin_trap();
    }
    return 0;
}
