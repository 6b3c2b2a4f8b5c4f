#include "core/CCommonFile.h"

#include "core/TextHelpers.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char kSeparator = '/';
constexpr std::size_t kMaxSafeNameBytes = 150;

std::string ErrorPrefix(const std::string& path)
{
    return "CCommonFile::m_AddToTextFile('" + path + "', ...) - ";
}

std::string SystemErrorText(int error)
{
    return std::strerror(error);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchFrom(std::string_view name, std::string_view pattern)
{
    // Iterative matcher with one back-tracking point for the last "*".
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> ListEntries(const std::string& folder, std::string_view wildcard, bool filesOnly)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec)
        return names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        if (!CCommonFile::m_MatchesWildcard(name, wildcard))
            continue;
        if (filesOnly) {
            std::error_code typeError;
            if (it->is_directory(typeError))
                continue;
        }
        names.push_back(std::move(name));
    }
    return names;
}

std::string EnvironmentFolder(const char* overrideName, const char* xdgName, const char* homeFallback)
{
    if (const char* value = std::getenv(overrideName); value && *value)
        return value;
    if (const char* value = std::getenv(xdgName); value && *value)
        return CCommonFile::m_CombinePath(value, "Tarvex");
    const char* home = std::getenv("HOME");
    std::string base = CCommonFile::m_CombinePath(home && *home ? home : ".", homeFallback);
    return CCommonFile::m_CombinePath(base, "Tarvex");
}

std::string WriteWholeFile(const std::string& path, std::string_view text)
{
    std::string folder = CCommonFile::m_GetFolder(path);
    if (folder == path)
        folder = "./";
    std::string pattern = CCommonFile::m_CombinePath(folder, "." + CCommonFile::m_GetFileName(path) + ".XXXXXX");
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return ErrorPrefix(path) + SystemErrorText(errno);
    struct stat existing {};
    mode_t mode = (stat(path.c_str(), &existing) == 0) ? (existing.st_mode & 07777) : 0644;
    fchmod(fd, mode);
    std::size_t written = 0;
    int error = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(temp.data(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        std::remove(temp.data());
        return ErrorPrefix(path) + SystemErrorText(error);
    }
    return std::string();
}

std::string AppendToFile(const std::string& path, std::string_view text)
{
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return ErrorPrefix(path) + SystemErrorText(errno);
    int error = 0;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size())
        error = errno ? errno : EIO;
    if (std::fclose(file) != 0 && error == 0)
        error = errno ? errno : EIO;
    if (error != 0)
        return ErrorPrefix(path) + SystemErrorText(error);
    return std::string();
}

} // namespace

std::string CCommonFile::m_AddToTextFile(const std::string& path, std::string_view text, bool replace)
{
    if (path.empty())
        return ErrorPrefix(path) + "no file name";
    return replace ? WriteWholeFile(path, text) : AppendToFile(path, text);
}

std::string CCommonFile::m_AddToTextFileRetry(const std::string& path, std::string_view text, bool replace)
{
    try {
        std::string error = m_AddToTextFile(path, text, replace);
        if (error.empty())
            return error;
    } catch (const std::exception&) {
        // Tried again below.
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return m_AddToTextFile(path, text, replace);
}

std::string CCommonFile::m_CombinePath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string path(folder);
    if (path.back() != kSeparator)
        path += kSeparator;
    path += name;
    return path;
}

bool CCommonFile::m_CreateFolder(const std::string& path)
{
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == kSeparator)
        folder.pop_back();
    if (folder.empty())
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

void CCommonFile::m_DeleteFilesInFolder(const std::string& folder)
{
    m_DeleteMatchingFiles(folder, "*.*");
}

void CCommonFile::m_DeleteMatchingFiles(const std::string& folder, std::string_view wildcard)
{
    for (const std::string& name : ListEntries(folder, wildcard, true)) {
        std::error_code ec;
        fs::remove(fs::path(m_CombinePath(folder, name)), ec);
    }
}

bool CCommonFile::m_FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> CCommonFile::m_FindFiles(const std::string& folder, std::string_view wildcard)
{
    return ListEntries(folder, wildcard, false);
}

std::vector<std::string> CCommonFile::m_ListFolder(const std::string& folder, std::string_view wildcard)
{
    return ListEntries(folder, wildcard, false);
}

std::vector<std::string> CCommonFile::m_ListFilesOfType(const std::string& folder, std::string_view extension,
                                                         std::string_view prefix)
{
    std::vector<std::string> names;
    for (std::string& name : ListEntries(folder, "*." + std::string(extension), true))
        if (StartsWith(name, prefix))
            names.push_back(std::move(name));
    return names;
}

namespace {

// Position of the dot that starts the extension of the last path element;
// a dot in a folder name (such as "~/.local/...") is not one.
std::size_t ExtensionDot(std::string_view name)
{
    std::size_t dot = name.rfind('.');
    std::size_t slash = name.rfind(kSeparator);
    if (dot != std::string_view::npos && slash != std::string_view::npos && dot < slash)
        return std::string_view::npos;
    return dot;
}

} // namespace

std::string CCommonFile::m_GetExtension(std::string_view name)
{
    std::size_t dot = ExtensionDot(name);
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string CCommonFile::m_RemoveExtension(std::string_view name)
{
    std::size_t dot = ExtensionDot(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string CCommonFile::m_GetFileName(std::string_view path)
{
    std::size_t slash = path.rfind(kSeparator);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string CCommonFile::m_GetFolder(std::string_view path)
{
    std::size_t slash = path.rfind(kSeparator);
    return std::string(slash == std::string_view::npos ? path : path.substr(0, slash + 1));
}

std::string CCommonFile::m_MakeValidFileName(std::string_view text)
{
    std::string spaced;
    spaced.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        bool forbidden = u < 0x20 || u == 0x7F || std::strchr("*\\/?<>:|\"", c) != nullptr;
        spaced += forbidden ? ' ' : c;
    }
    std::string collapsed;
    collapsed.reserve(spaced.size());
    for (char c : spaced)
        if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' '))
            collapsed += c;
    return TrimRight(TrimLeft(collapsed));
}

std::string CCommonFile::m_MakeSafeFileName(std::string_view text)
{
    std::string name = m_MakeValidFileName(text);
    std::size_t start = 0;
    while (start < name.size() && (name[start] == '.' || name[start] == ' '))
        ++start;
    name.erase(0, start);
    if (name.size() > kMaxSafeNameBytes) {
        std::size_t cut = kMaxSafeNameBytes;
        // Back up to the start of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    if (name.empty())
        name = "_";
    return name;
}

std::string CCommonFile::m_ReadTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string();
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::string();
    if (text.find("\r\n") != std::string::npos)
        return text;
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

std::string CCommonFile::m_GetDevelopmentRootOf(std::string_view programPath)
{
    constexpr std::string_view marker = "/_output_/";
    std::size_t pos = programPath.find(marker);
    if (pos == std::string_view::npos)
        return std::string();
    return std::string(programPath.substr(0, pos + 1));
}

std::string CCommonFile::m_GetDevelopmentRoot()
{
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::string();
    return m_GetDevelopmentRootOf(program.string());
}

std::string CCommonFile::m_GetLocalDataFolder()
{
    return EnvironmentFolder("TARVEX_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

std::string CCommonFile::m_GetConfigFolder()
{
    return EnvironmentFolder("TARVEX_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

bool CCommonFile::m_MatchesWildcard(std::string_view name, std::string_view wildcard)
{
    if (wildcard == "*.*" || wildcard == "*")
        return true;
    return MatchFrom(name, wildcard);
}
