/*
 * Carries out the file operations on a byte string with one position shared by reads and writes. A
 * write leaves the position behind its last byte, so reading the data back needs a seek to the
 * start first. Both Open and Close discard the contents.
 */
#include "core/CXMemFile.h"

#include <algorithm>
#include <cstring>

CXMemFile::CXMemFile(std::string bytes) : m_bytes(std::move(bytes)) { }

bool CXMemFile::Open(const std::string&, unsigned int)
{
    Close();
    return true;
}

void CXMemFile::Close()
{
    m_bytes.clear();
    m_position = 0;
}

bool CXMemFile::IsOpen() const { return true; }

std::size_t CXMemFile::Read(void* buffer, std::size_t count)
{
    // Also keeps the subtraction below from wrapping after a seek past the end.
    if (m_position >= m_bytes.size())
        return 0;
    std::size_t n = std::min(count, m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

bool CXMemFile::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return true;
    // Bytes after the written range survive: 10 bytes, position 3 and count 4 need no resize.
    if (m_position + count > m_bytes.size())
        m_bytes.resize(m_position + count);
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position += count;
    return true;
}

std::uint64_t CXMemFile::GetLength() const { return m_bytes.size(); }

std::uint64_t CXMemFile::GetPosition() const { return m_position; }

bool CXMemFile::Seek(std::uint64_t position)
{
    // A position past the end is allowed, as for files; a write there fills
    // the gap with zeros.
    if (position > static_cast<std::uint64_t>(m_bytes.max_size()) / 2)
        return false;
    m_position = static_cast<std::size_t>(position);
    return true;
}
