/*
 * Wraps a C stdio stream and keeps a length and a position of its own beside it. Open measures the
 * length; reads, writes and seeks move the position in step with the stream. The length and
 * position queries use these two fields alone. Close resets both, so a closed object reports 0 for
 * each.
 */
#include "core/CXFile.h"

#include <sys/stat.h>

CXFile::~CXFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool CXFile::Open(const std::string& path, unsigned int mode)
{
    Close();
    m_file = std::fopen(path.c_str(), (mode & modeWrite) ? "wb" : "rb");
    if (!m_file)
        return false;
    struct stat info { };
    // fstat gives the size without moving the stream, so a plain file needs no seek back to the
    // start.
    if (fstat(fileno(m_file), &info) == 0 && S_ISREG(info.st_mode)) {
        m_length = static_cast<std::uint64_t>(info.st_size);
    } else if (fseeko(m_file, 0, SEEK_END) == 0) {
        // Not a plain file: ask once where its end is.
        off_t end = ftello(m_file);
        m_length = end < 0 ? 0 : static_cast<std::uint64_t>(end);
        fseeko(m_file, 0, SEEK_SET);
    }
    return true;
}

void CXFile::Close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_length = 0;
    m_position = 0;
}

bool CXFile::IsOpen() const { return m_file != nullptr; }

std::size_t CXFile::Read(void* buffer, std::size_t count)
{
    if (!m_file || count == 0)
        return 0;
    std::size_t n = std::fread(buffer, 1, count, m_file);
    // A short read advances by the bytes delivered, not by those asked for.
    m_position += n;
    return n;
}

bool CXFile::Write(const void* buffer, std::size_t count)
{
    if (!m_file)
        return false;
    if (count == 0)
        return true;
    std::size_t n = std::fwrite(buffer, 1, count, m_file);
    m_position += n;
    // Overwriting leaves the length alone: at length 10 and position 8, writing 4 bytes gives 12.
    if (m_position > m_length)
        m_length = m_position;
    return n == count;
}

std::uint64_t CXFile::GetLength() const { return m_length; }

std::uint64_t CXFile::GetPosition() const { return m_position; }

bool CXFile::Seek(std::uint64_t position)
{
    // off_t is signed, so a larger position would turn negative in the cast below.
    if (!m_file || position > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    if (fseeko(m_file, static_cast<off_t>(position), SEEK_SET) != 0)
        return false;
    m_position = position;
    return true;
}

std::uint64_t CXFile::GetBytesRemaining() const
{
    std::uint64_t length = GetLength();
    std::uint64_t position = GetPosition();
    // Seek may have gone past the end, where the unsigned subtraction would wrap.
    return position < length ? length - position : 0;
}
