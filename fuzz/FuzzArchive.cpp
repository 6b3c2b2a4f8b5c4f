// Feeds arbitrary bytes to the archive reader: texts with every length
// prefix, item and shape headers and the legacy record skippers. The reader
// may refuse the data with std::runtime_error; it must never read outside
// the data, allocate beyond it or loop without consuming it.
//
// The same bytes are read twice, from a memory file and from a file on disk
// (the way plans are opened), and both readings must agree step by step:
// what each step returned or refused and the bytes left after it.

#include "core/CXArchive.h"
#include "core/CXFile.h"
#include "core/CXMemFile.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Working file versions at which the legacy records change layout.
constexpr std::int32_t kVersions[] = {4100, 4904, 4907,   4913,   4914,   4922,   4925,   4933,   4935,
                                      4938, 4950, 530000, 530001, 530002, 530400, 532000, 7010100};

void Append(std::string& trace, std::uint64_t value)
{
    trace += std::to_string(value);
    trace += ' ';
}

// Runs the reads the selector picks over file and returns what they gave.
std::string ReadArchive(CXFile& file, std::uint8_t selector)
{
    std::int32_t version = kVersions[selector % (sizeof kVersions / sizeof kVersions[0])];
    CXArchive archive(&file);
    std::string trace;
    try {
        for (int step = 0; step < 64 && !archive.m_IsAtEnd(); ++step) {
            std::uint64_t before = archive.m_GetBytesRemaining();
            switch ((selector >> 5) + step % 8) {
            case 0:
            case 8: {
                std::string text = archive.m_ReadString();
                if (text.size() > before)
                    __builtin_trap();
                trace += text;
                break;
            }
            case 1: {
                CXItemHeader header;
                bool read = archive.m_ReadItemHeader(header);
                if (read && (header.m_kind < 0 || header.m_kind > 20))
                    __builtin_trap();
                Append(trace, read);
                trace += header.m_tag + header.m_caption + header.m_contentsMarked + header.m_description;
                Append(trace, static_cast<std::uint32_t>(header.m_id));
                Append(trace, static_cast<std::uint32_t>(header.m_kind));
                break;
            }
            case 2: {
                std::int32_t id = 0, kind = 0;
                Append(trace, archive.m_ReadShapeHeader(id, kind));
                Append(trace, static_cast<std::uint32_t>(id));
                Append(trace, static_cast<std::uint32_t>(kind));
                break;
            }
            case 3:
                Append(trace, archive.m_SkipLegacyItem(version));
                break;
            case 4:
                Append(trace, archive.m_SkipLegacyShape(version));
                break;
            case 5:
                Append(trace, archive.m_SkipLegacyPlot(version));
                break;
            case 6:
                Append(trace, archive.m_SkipLegacyDrawing(version));
                break;
            default: {
                double value = archive.m_ReadDouble();
                std::uint64_t bits = 0;
                static_assert(sizeof bits == sizeof value);
                __builtin_memcpy(&bits, &value, sizeof bits);
                Append(trace, bits);
                Append(trace, archive.m_ReadByte());
                break;
            }
            }
            std::uint64_t after = archive.m_GetBytesRemaining();
            if (after > before)
                __builtin_trap();
            Append(trace, after);
        }
    } catch (const std::runtime_error& e) {
        // Refused data is the expected outcome for most inputs.
        trace += e.what();
    }
    return trace;
}

// A file in memory that the file-backed reader opens by name, so that no
// disk is written for each input.
const std::string& DiskFileName()
{
    static const std::string name = [] {
        int fd = memfd_create("tarvex-fuzz-archive", MFD_CLOEXEC);
        if (fd < 0)
            __builtin_trap();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the version and the reads; the rest is the archive.
    std::uint8_t selector = data[0];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    CXMemFile memory(bytes);
    std::string fromMemory = ReadArchive(memory, selector);

    CXFile writer;
    if (!writer.Open(DiskFileName(), CXFile::modeWrite) || !writer.Write(bytes.data(), bytes.size()))
        __builtin_trap();
    writer.Close();
    CXFile disk;
    if (!disk.Open(DiskFileName(), 0) || disk.GetLength() != bytes.size())
        __builtin_trap();
    std::string fromDisk = ReadArchive(disk, selector);

    if (fromMemory != fromDisk)
        __builtin_trap();
    return 0;
}
