#pragma once

// A binary file with the reads and writes the archive reader and the packers
// use. CXMemFile offers the same operations over bytes in memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CXFile {
public:
    // Bit 0 of an open mode: set for writing (the file is created or
    // emptied), clear for reading. Files are binary either way.
    static constexpr unsigned int modeWrite = 1;

    CXFile() = default;
    CXFile(const CXFile&) = delete;
    CXFile& operator=(const CXFile&) = delete;
    virtual ~CXFile();

    // Opens path; false when it cannot be opened. An open file is closed first.
    virtual bool Open(const std::string& path, unsigned int mode);
    virtual void Close();
    virtual bool IsOpen() const;

    // Reads up to count bytes at the position; returns how many were read.
    virtual std::size_t Read(void* buffer, std::size_t count);
    // Writes count bytes at the position; false when not all were written.
    virtual bool Write(const void* buffer, std::size_t count);

    // The length is taken once when the file opens and then kept up to date
    // through this object's own writes, so these ask the system nothing;
    // changes made to the file by others meanwhile are not seen.
    virtual std::uint64_t GetLength() const;
    virtual std::uint64_t GetPosition() const;
    // Moves to an absolute position; false when it cannot.
    virtual bool Seek(std::uint64_t position);
    void SeekToBegin() { Seek(0); }

    // Bytes between the position and the end.
    std::uint64_t GetBytesRemaining() const;

private:
    std::FILE* m_file = nullptr;
    std::uint64_t m_length = 0;
    std::uint64_t m_position = 0;
};
