// Offline and auto-save file names and contents from outside: the input up
// to its first line feed is a file name, the rest the file's text. The
// readers never fail; an offline record of a JSON file is valid only with
// every key; names read as token texts, backup GUIDs and file-name GUIDs
// keep their shapes, and the names the store makes stay in their folder.

#include "api/AccessToken.h"
#include "api/cloud/AutoSave.h"
#include "api/cloud/OfflineFiles.h"
#include "editor/CloudServices.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using Tarvex::editor::cloud::AutoSave;
using Tarvex::editor::cloud::OfflineFileInfo;
using Tarvex::editor::cloud::OfflineFiles;

namespace {

bool IsDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string name = input.substr(0, cut);
    const std::string text = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    const OfflineFileInfo info = OfflineFileInfo::m_FromText(name, text);
    if (!OfflineFiles::m_IsExcludedFromUpload(name) && name.size() >= 13
        && name.compare(name.size() - 13, 13, ".offline-json") == 0 && info.valid && info.planText.empty()
        && text.find("\"xml\"") == std::string::npos)
        __builtin_trap();

    // A token text has four parts whose last three are ASCII digits.
    if (const std::string token = AutoSave::m_GetQIRTFromFileName(name); !token.empty()) {
        std::size_t parts = 1;
        for (const char c : token)
            parts += c == '-' ? 1 : 0;
        const std::size_t first = token.find('-');
        const std::size_t second = token.find('-', first + 1);
        const std::size_t third = token.find('-', second + 1);
        if (parts != 4 || !IsDigits(token.substr(first + 1, second - first - 1))
            || !IsDigits(token.substr(second + 1, third - second - 1)) || !IsDigits(token.substr(third + 1)))
            __builtin_trap();
        (void)GetIdsFromQIRT(token);
    }
    if (const std::string guid = AutoSave::m_GetGuidFromBackupName(name);
        !guid.empty() && !Tarvex::editor::IsFileNameGuid(guid))
        __builtin_trap();
    const std::string guid = Tarvex::editor::GuidForFileName(input);
    if (!Tarvex::editor::IsFileNameGuid(guid) || Tarvex::editor::GuidForFileName(guid) != guid)
        __builtin_trap();

    // Names made from the text stay in the offline folder.
    const std::string made = OfflineFiles::m_OfflineJsonName(text, 0);
    if (made.find('/') != std::string::npos || made.find('\0') != std::string::npos
        || made.compare(made.size() - 13, 13, ".offline-json") != 0)
        __builtin_trap();
    const std::string backup = OfflineFiles::m_BackupName(name);
    if (backup.size() <= name.size() && !name.empty())
        __builtin_trap();
    return 0;
}
