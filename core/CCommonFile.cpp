#include "core/CCommonFile.h"

#include "core/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char kSeparator = '/';
constexpr std::size_t kMaxSafeNameBytes = 150;

std::string ErrorPrefix(const std::string& path) { return "CCommonFile::m_AddToTextFile('" + path + "', ...) - "; }

std::string SystemErrorText(int error) { return std::strerror(error); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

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

mode_t CreationMode(CCommonFile::NewFileMode mode) { return mode == CCommonFile::NewFileMode::ownerOnly ? 0600 : 0666; }

// The file a replace writes: path itself or, for a symbolic link, the file
// at the end of its chain of links, which need not exist yet.
bool FollowLinks(const std::string& path, std::string& target, int& error)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec)))
            return true;
        fs::path link = fs::read_symlink(target, ec);
        if (ec) {
            error = ec.value();
            return false;
        }
        if (link.is_absolute()) {
            target = link.string();
        } else {
            std::size_t slash = target.rfind(kSeparator);
            target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link.string();
        }
    }
    error = ELOOP;
    return false;
}

constexpr std::size_t kSuffixLength = 6;
// A temporary file older than this that no writer holds is left over from a
// write that never ended (the program was killed or the machine stopped).
constexpr auto kStaleAge = std::chrono::minutes(10);

// Six letters or digits that make a temporary name unique.
std::string RandomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kSuffixLength] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        now ^= static_cast<std::uint64_t>(getpid()) << 32;
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(now);
            now = now * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }
    std::string suffix;
    for (unsigned char b : bytes)
        suffix += kLetters[b % (sizeof kLetters - 1)];
    return suffix;
}

// "." + name + "." + suffix, with name shortened (never inside a UTF-8
// character) so that the whole stays within the folder's name limit.
std::string TemporaryName(const std::string& folder, const std::string& name, const std::string& suffix)
{
    long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    std::size_t room = static_cast<std::size_t>(std::max<long>(limit, 14)) - suffix.size() - 2;
    std::size_t cut = std::min(name.size(), room);
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + string + literal chain.
    std::string hidden = ".";
    hidden.append(name, 0, cut).append(".").append(suffix);
    return hidden;
}

// Makes a new temporary for `name` in the folder under a fresh random name
// (`temp` is the folder prefix and the name) and locks it, so that another
// copy of the program cleaning the folder leaves it alone while it exists.
// -1 with errno set when none can be made.
int CreateLockedTemporary(const std::string& folder, const std::string& folderPrefix, const std::string& name,
                          mode_t mode, std::string& tempName, std::string& temp)
{
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = TemporaryName(folder, name, RandomSuffix());
        temp = folderPrefix + tempName;
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd >= 0)
        flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

bool IsSuffixCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The name a temporary of TemporaryName stands for ("" when the entry is not
// named as one): "." + name + "." + six letters or digits.
std::string_view TemporaryTarget(std::string_view entry)
{
    if (entry.size() < kSuffixLength + 3 || entry.front() != '.')
        return {};
    const std::size_t dot = entry.size() - kSuffixLength - 1;
    if (entry[dot] != '.')
        return {};
    for (std::size_t i = dot + 1; i < entry.size(); ++i)
        if (!IsSuffixCharacter(entry[i]))
            return {};
    return entry.substr(1, dot - 1);
}

// Removes the temporaries that earlier writes into the folder left behind:
// only entries named as this program names them, standing for the file
// being written (by its possibly shortened name) or for a file that the
// folder holds; only the user's own plain files older than kStaleAge; and
// never one that a writer holds its lock on (a copy of the program writing
// at this moment).
void RemoveStaleTemporaries(const std::string& folderPrefix, const std::string& folder, std::string_view cutName,
                            const std::string& ownTemporary)
{
    const auto now = std::chrono::system_clock::now();
    for (const std::string& entry : ListEntries(folder, ".*", true)) {
        const std::string_view target = TemporaryTarget(entry);
        if (target.empty() || entry == ownTemporary)
            continue;
        struct stat info { };
        if (target != cutName
            && (stat((folderPrefix + std::string(target)).c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
            continue;
        const std::string path = folderPrefix + entry;
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
            continue;
        const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
        if (now - modified < kStaleAge)
            continue;
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened { };
        if (fstat(fd, &opened) == 0 && opened.st_ino == info.st_ino && opened.st_dev == info.st_dev
            && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(fd);
    }
}

// Writes the whole of text to fd; 0 or the error number.
int WriteAll(int fd, std::string_view text, std::size_t& written)
{
    written = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes the whole of text to a new file's fd, flushes it to disk and
// closes it; 0 or the first error number.
int WriteSyncAndClose(int fd, std::string_view text)
{
    std::size_t written = 0;
    int error = WriteAll(fd, text, written);
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Flushes the folder's entries to disk, so that a rename in it survives a
// power cut. File systems that cannot sync a folder are not an error.
int SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        error = errno;
    close(fd);
    return error;
}

std::string WriteWholeFile(const std::string& path, std::string_view text, CCommonFile::NewFileMode newMode,
                           bool& writeFailed)
{
    std::string target;
    int error = 0;
    if (!FollowLinks(path, target, error))
        return ErrorPrefix(path) + SystemErrorText(error);

    std::size_t slash = target.rfind(kSeparator);
    std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string folderPrefix = slash == std::string::npos ? std::string() : folder;

    // An existing file keeps its permissions; a new one gets the caller's,
    // less the umask (which open applies).
    struct stat existing { };
    bool exists = stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    mode_t createMode = exists ? 0600 : CreationMode(newMode);

    std::string temp;
    std::string tempName;
    const int fd = CreateLockedTemporary(folder, folderPrefix, name, createMode, tempName, temp);
    if (fd < 0)
        return ErrorPrefix(path) + SystemErrorText(errno);
    RemoveStaleTemporaries(folderPrefix, folder, TemporaryTarget(tempName), tempName);

    if (exists && fchmod(fd, existing.st_mode & 07777) != 0) {
        error = errno;
        close(fd);
    } else {
        error = WriteSyncAndClose(fd, text);
    }
    writeFailed = error != 0;
    if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temp.c_str());
        return ErrorPrefix(path) + SystemErrorText(error);
    }
    if (int syncError = SyncFolder(folder); syncError != 0)
        return ErrorPrefix(path) + SystemErrorText(syncError);
    return std::string();
}

std::string AppendToFile(const std::string& path, std::string_view text, CCommonFile::NewFileMode newMode,
                         bool& writeFailed)
{
    bool created = false;
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, CreationMode(newMode));
        created = fd >= 0;
        // A link to a missing file (or a file made meanwhile): append through it.
        if (fd < 0 && errno == EEXIST)
            fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, CreationMode(newMode));
    }
    if (fd < 0)
        return ErrorPrefix(path) + SystemErrorText(errno);

    struct stat before { };
    int error = fstat(fd, &before) != 0 ? errno : 0;
    std::size_t written = 0;
    if (error == 0)
        error = WriteAll(fd, text, written);
    if (error != 0 && written > 0) {
        // Take the part that was written off again, so that the file is as
        // it was and a retry appends the text once. When some other writer
        // appended meanwhile the file is left alone rather than cut.
        struct stat after { };
        if (fstat(fd, &after) == 0 && after.st_size == before.st_size + static_cast<off_t>(written)
            && ftruncate(fd, before.st_size) != 0) {
            // Nothing more to do: the error below already says the append failed.
        }
    }
    if (close(fd) != 0 && error == 0)
        error = errno;
    writeFailed = error != 0;
    if (error != 0) {
        if (created)
            unlink(path.c_str());
        return ErrorPrefix(path) + SystemErrorText(error);
    }
    return std::string();
}

} // namespace

std::string CCommonFile::m_AddToTextFile(const std::string& path, std::string_view text, bool replace, NewFileMode mode,
                                         bool* writeFailed)
{
    bool failedWriting = false;
    std::string error;
    if (path.empty())
        error = ErrorPrefix(path) + "no file name";
    else
        error = replace ? WriteWholeFile(path, text, mode, failedWriting)
                        : AppendToFile(path, text, mode, failedWriting);
    if (writeFailed)
        *writeFailed = failedWriting;
    return error;
}

std::string CCommonFile::m_AddToTextFileRetry(const std::string& path, std::string_view text, bool replace,
                                              NewFileMode mode)
{
    try {
        std::string error = m_AddToTextFile(path, text, replace, mode);
        if (error.empty())
            return error;
    } catch (const std::exception&) {
        // Tried again below.
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return m_AddToTextFile(path, text, replace, mode);
}

namespace {

std::string NewFileErrorPrefix(const std::string& folder)
{
    return "CCommonFile::m_WriteNewFile('" + folder + "', ...) - ";
}

std::string NumberedName(std::string_view stem, std::string_view extension, unsigned number, bool numberFirst)
{
    std::string name(stem);
    if (number != 0 || numberFirst)
        name.append("-").append(std::to_string(number));
    name.append(extension);
    return name;
}

// How many names are tried before the folder is taken to be unusable.
constexpr unsigned kNewFileNames = 100000;

// Takes the first free name by O_EXCL and writes the text into it: for file
// systems without hard links. A failure removes the file it made.
CCommonFile::NewFile WriteNewFileDirectly(const std::string& folder, std::string_view stem,
                                          std::string_view extension, unsigned first, bool numberFirst,
                                          std::string_view text, CCommonFile::NewFileMode mode)
{
    CCommonFile::NewFile result;
    for (unsigned n = first; n - first < kNewFileNames; ++n) {
        const std::string name = NumberedName(stem, extension, n, numberFirst);
        const std::string path = CCommonFile::m_CombinePath(folder, name);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, CreationMode(mode));
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            result.error = NewFileErrorPrefix(folder) + SystemErrorText(errno);
            return result;
        }
        if (const int error = WriteSyncAndClose(fd, text); error != 0) {
            unlink(path.c_str());
            result.error = NewFileErrorPrefix(folder) + SystemErrorText(error);
            return result;
        }
        SyncFolder(folder.empty() ? std::string(".") : folder);
        result.name = name;
        result.number = n;
        return result;
    }
    result.error = NewFileErrorPrefix(folder) + "no free name";
    return result;
}

CCommonFile::NewFile WriteNewFileOnce(const std::string& folder, std::string_view stem, std::string_view extension,
                                      unsigned first, bool numberFirst, std::string_view text,
                                      CCommonFile::NewFileMode mode)
{
    CCommonFile::NewFile result;
    const std::string folderName = folder.empty() ? std::string(".") : folder;
    std::string folderPrefix = folder;
    if (!folderPrefix.empty() && folderPrefix.back() != kSeparator)
        folderPrefix += kSeparator;
    // The temporary is named as the replace of m_AddToTextFile names its
    // own, for the first name tried, so that one left by a killed writer is
    // cleared as theirs are.
    const std::string firstName = NumberedName(stem, extension, first, numberFirst);
    std::string tempName;
    std::string temp;
    const int fd = CreateLockedTemporary(folderName, folderPrefix, firstName, CreationMode(mode), tempName, temp);
    if (fd < 0) {
        result.error = NewFileErrorPrefix(folder) + SystemErrorText(errno);
        return result;
    }
    RemoveStaleTemporaries(folderPrefix, folderName, TemporaryTarget(tempName), tempName);
    if (const int error = WriteSyncAndClose(fd, text); error != 0) {
        unlink(temp.c_str());
        result.error = NewFileErrorPrefix(folder) + SystemErrorText(error);
        return result;
    }
    for (unsigned n = first; n - first < kNewFileNames; ++n) {
        const std::string name = NumberedName(stem, extension, n, numberFirst);
        if (link(temp.c_str(), (folderPrefix + name).c_str()) == 0) {
            unlink(temp.c_str());
            SyncFolder(folderName);
            result.name = name;
            result.number = n;
            return result;
        }
        if (errno == EEXIST)
            continue;
        const int linkError = errno;
        unlink(temp.c_str());
        if (linkError == EPERM || linkError == ENOTSUP || linkError == ENOSYS
            || linkError == EMLINK)
            return WriteNewFileDirectly(folder, stem, extension, first, numberFirst, text, mode);
        result.error = NewFileErrorPrefix(folder) + SystemErrorText(linkError);
        return result;
    }
    unlink(temp.c_str());
    result.error = NewFileErrorPrefix(folder) + "no free name";
    return result;
}

} // namespace

CCommonFile::NewFile CCommonFile::m_WriteNewFile(const std::string& folder, std::string_view stem,
                                                 std::string_view extension, unsigned first, bool numberFirst,
                                                 std::string_view text, NewFileMode mode)
{
    NewFile result = WriteNewFileOnce(folder, stem, extension, first, numberFirst, text, mode);
    if (!result.error.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        result = WriteNewFileOnce(folder, stem, extension, first, numberFirst, text, mode);
    }
    return result;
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

bool CCommonFile::m_CreateFolder(const std::string& path, NewFileMode mode)
{
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == kSeparator)
        folder.pop_back();
    if (folder.empty())
        return false;
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    // Parents first, each made with the mode, so that no folder on the way
    // is more open than the one asked for.
    fs::path target(folder);
    std::vector<fs::path> missing;
    for (fs::path part = target; !part.empty() && !fs::exists(part, ec); part = part.parent_path()) {
        missing.push_back(part);
        if (part == part.parent_path())
            break;
    }
    const mode_t permissions = mode == NewFileMode::ownerOnly ? 0700 : 0777;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), permissions) != 0 && errno != EEXIST)
            return false;
    return fs::is_directory(folder, ec);
}

void CCommonFile::m_DeleteFilesInFolder(const std::string& folder) { m_DeleteMatchingFiles(folder, "*.*"); }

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
        name.push_back('_');
    return name;
}

CCommonFile::FileRead CCommonFile::m_ReadFile(const std::string& path, std::size_t limit)
{
    using Status = FileRead::Status;
    FileRead result;
    limit = std::min(limit, std::numeric_limits<std::size_t>::max() - 1);
    // Without O_NONBLOCK, opening a pipe waits until something writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat info { };
    if (fstat(fd, &info) != 0) {
        result.status = Status::readFailed;
        result.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = Status::notAFile;
        result.error = S_ISDIR(info.st_mode) ? EISDIR : 0;
    } else if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
        result.status = Status::tooLarge;
        result.error = EFBIG;
    } else {
        result.status = Status::read;
        std::string& bytes = result.bytes;
        // The size and one byte more, which the read that finds the end
        // asks for: a file that did not grow is read without the text ever
        // moving to a larger (doubled) block.
        bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
        constexpr std::size_t kChunk = std::size_t(1) << 20;
        for (;;) {
            // One byte past the limit tells a file that grew over it.
            std::size_t want = std::min(kChunk, limit + 1 - bytes.size());
            if (bytes.capacity() > bytes.size())
                want = std::min(want, bytes.capacity() - bytes.size());
            const std::size_t had = bytes.size();
            bytes.resize(had + want);
            const ssize_t n = ::read(fd, bytes.data() + had, want);
            if (n < 0 && errno == EINTR) {
                bytes.resize(had);
                continue;
            }
            if (n < 0) {
                result.status = Status::readFailed;
                result.error = errno;
                break;
            }
            bytes.resize(had + static_cast<std::size_t>(n));
            if (n == 0)
                break;
            if (bytes.size() > limit) {
                result.status = Status::tooLarge;
                result.error = EFBIG;
                break;
            }
        }
        if (result.status != Status::read)
            std::string().swap(bytes);
    }
    close(fd);
    return result;
}

std::string CCommonFile::m_ReadTextFile(const std::string& path, std::size_t limit)
{
    FileRead file = m_ReadFile(path, limit);
    if (!file.m_Read())
        return std::string();
    std::string& text = file.bytes;
    if (text.find("\r\n") != std::string::npos)
        return std::move(text);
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
