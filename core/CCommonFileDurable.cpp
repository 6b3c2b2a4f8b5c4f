/*
 * Adds one line to a text file by building the complete new content in a temporary beside it and
 * renaming that over the file. Each attempt takes a stamp of the file, reads the lines to keep,
 * writes the temporary through m_AddToTextFile and takes a second stamp. Only when both stamps
 * agree does the rename happen, followed by a flush of the folder. When they differ the temporary
 * is dropped and the work starts again from a fresh read.
 */
#include "core/CCommonFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace durable_append {

// What identifies the file that was read: a rename over it, or a write to
// it, changes one of these.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    dev_t device = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && inode == other.inode && device == other.device && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The stamp of the file; false (errno set) when it cannot be looked at for
// another reason than its absence.
bool Stamp(const std::string& path, FileStamp& stamp)
{
    struct stat info {};
    stamp = FileStamp();
    // A missing file counts as a successful look with exists false, so two looks at an absent file
    // compare equal and the first append can create it.
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    stamp.exists = true;
    stamp.inode = info.st_ino;
    stamp.device = info.st_dev;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return true;
}

// The file's lines, of a large file only the whole lines of its tail.
bool ReadKept(const std::string& path, const FileStamp& stamp, std::string& text, bool& trimmed, std::string& error)
{
    text.clear();
    trimmed = false;
    if (!stamp.exists)
        return true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(stamp.size);
    // With 1,500,000 bytes and a limit of 1,048,576, the read begins at offset 451,424; a smaller
    // file is read from offset 0.
    const std::size_t keep = size > CCommonFile::s_appendKeepBytes ? CCommonFile::s_appendKeepBytes : size;
    text.resize(keep);
    std::size_t done = 0;
    while (done < keep) {
        const ssize_t got = ::pread(fd, text.data() + done, keep - done, static_cast<off_t>(size - keep + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    text.resize(done);
    if (keep < size) {
        trimmed = true;
        // The tail usually begins inside a line, so everything up to and including its first line
        // break is dropped.
        const std::size_t lineEnd = text.find('\n');
        text.erase(0, lineEnd == std::string::npos ? text.size() : lineEnd + 1);
    }
    return true;
}

void SyncFolder(const std::string& path)
{
    const std::string found = CCommonFile::m_GetFolder(path);
    // m_GetFolder gives back the whole path when it holds no separator; a bare file name therefore
    // means the current folder.
    const std::string folder = found.empty() || found == path ? std::string(".") : found;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The name extends the target's own path because rename cannot cross file systems. The process id
// keeps processes apart and the atomic counter keeps calls within one process apart, for example
// "log.append-1234-0", then "log.append-1234-1".
std::string TemporaryPath(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    std::string temporary = path;
    temporary += ".append-";
    temporary += std::to_string(::getpid());
    temporary += "-";
    temporary += std::to_string(counter.fetch_add(1));
    return temporary;
}

} // namespace durable_append

std::string CCommonFile::m_AppendLineDurably(const std::string& path, std::string_view line, bool* trimmed)
{
    const std::string lead = "CCommonFile::m_AppendLineDurably('" + path + "') - ";
    if (trimmed)
        *trimmed = false;
    std::string error = "the file changed while it was written, three times";
    for (int attempt = 0; attempt < 3; ++attempt) {
        durable_append::FileStamp before;
        if (!durable_append::Stamp(path, before))
            return lead + std::strerror(errno);
        std::string text;
        bool cut = false;
        std::string readError;
        if (!durable_append::ReadKept(path, before, text, cut, readError))
            return lead + readError;
        // Without this break a last line left unfinished would merge with the new one: "a" plus
        // "b" must give two lines, not "ab".
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        text += line;
        text += '\n';
        const std::string temporary = durable_append::TemporaryPath(path);
        const std::string written = m_AddToTextFile(temporary, text, true, NewFileMode::ownerOnly);
        if (!written.empty()) {
            std::remove(temporary.c_str());
            return lead + written;
        }
        // The second stamp is taken after the slow write, which leaves only a short gap before the
        // rename. A look that fails also uses up the attempt.
        durable_append::FileStamp now;
        if (durable_append::Stamp(path, now) && now == before) {
            if (::rename(temporary.c_str(), path.c_str()) != 0) {
                const std::string reason = std::strerror(errno);
                std::remove(temporary.c_str());
                return lead + reason;
            }
            durable_append::SyncFolder(path);
            // Reported only after the rename, so a failed call leaves the caller's flag false even
            // if an attempt had cut the text.
            if (trimmed)
                *trimmed = cut;
            return std::string();
        }
        // Another writer was quicker: its line must not be lost.
        std::remove(temporary.c_str());
    }
    return lead + error;
}
