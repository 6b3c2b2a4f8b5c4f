#pragma once

// A file held in memory: the plan-opening code fills one with an unpacked
// archive plan, the image store writes its pack into one and reads it back.

#include "core/CXFile.h"

#include <string>
#include <string_view>

class CXMemFile : public CXFile {
public:
    // An empty memory file, open for reading and writing.
    CXMemFile() = default;
    // A memory file holding bytes, positioned at the start.
    explicit CXMemFile(std::string bytes);

    // Memory files are always open; Open starts an empty one (the path is not used).
    bool Open(const std::string& path, unsigned int mode) override;
    void Close() override;
    bool IsOpen() const override;

    std::size_t Read(void* buffer, std::size_t count) override;
    // Writes at the position, growing the file as needed.
    bool Write(const void* buffer, std::size_t count) override;

    std::uint64_t GetLength() const override;
    std::uint64_t GetPosition() const override;
    bool Seek(std::uint64_t position) override;

    const std::string& m_GetBytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};
