#include "core/CXFile.h"

CXFile::~CXFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool CXFile::Open(const std::string& path, unsigned int mode)
{
    Close();
    m_file = std::fopen(path.c_str(), (mode & modeWrite) ? "wb" : "rb");
    return m_file != nullptr;
}

void CXFile::Close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

bool CXFile::IsOpen() const
{
    return m_file != nullptr;
}

std::size_t CXFile::Read(void* buffer, std::size_t count)
{
    if (!m_file || count == 0)
        return 0;
    return std::fread(buffer, 1, count, m_file);
}

bool CXFile::Write(const void* buffer, std::size_t count)
{
    if (!m_file)
        return false;
    return count == 0 || std::fwrite(buffer, 1, count, m_file) == count;
}

std::uint64_t CXFile::GetLength() const
{
    if (!m_file)
        return 0;
    long position = std::ftell(m_file);
    if (position < 0 || std::fseek(m_file, 0, SEEK_END) != 0)
        return 0;
    long end = std::ftell(m_file);
    std::fseek(m_file, position, SEEK_SET);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

std::uint64_t CXFile::GetPosition() const
{
    if (!m_file)
        return 0;
    long position = std::ftell(m_file);
    return position < 0 ? 0 : static_cast<std::uint64_t>(position);
}

bool CXFile::Seek(std::uint64_t position)
{
    if (!m_file)
        return false;
    return std::fseek(m_file, static_cast<long>(position), SEEK_SET) == 0;
}

std::uint64_t CXFile::GetBytesRemaining() const
{
    std::uint64_t length = GetLength();
    std::uint64_t position = GetPosition();
    return position < length ? length - position : 0;
}
