// Feeds arbitrary bytes to the archive reader: texts with every length
// prefix, item and shape headers and the legacy record skippers. The reader
// may refuse the data with std::runtime_error; it must never read outside
// the data, allocate beyond it or loop without consuming it.

#include "core/CXArchive.h"
#include "core/CXMemFile.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

// Working file versions at which the legacy records change layout.
constexpr std::int32_t kVersions[] = {4100, 4904, 4907, 4913, 4914, 4922, 4925, 4933, 4935,
                                      4938, 4950, 530000, 530001, 530002, 530400, 532000, 7010100};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the version and the reads; the rest is the archive.
    std::uint8_t selector = data[0];
    std::int32_t version = kVersions[selector % (sizeof kVersions / sizeof kVersions[0])];
    CXMemFile file(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    CXArchive archive(&file);
    try {
        for (int step = 0; step < 64 && !archive.m_IsAtEnd(); ++step) {
            std::uint64_t before = archive.m_GetBytesRemaining();
            switch ((selector >> 5) + step % 8) {
            case 0:
            case 8: {
                std::string text = archive.m_ReadString();
                if (text.size() > before)
                    __builtin_trap();
                break;
            }
            case 1: {
                CXItemHeader header;
                if (archive.m_ReadItemHeader(header) && (header.m_kind < 0 || header.m_kind > 20))
                    __builtin_trap();
                break;
            }
            case 2: {
                std::int32_t id, kind;
                archive.m_ReadShapeHeader(id, kind);
                break;
            }
            case 3:
                archive.m_SkipLegacyItem(version);
                break;
            case 4:
                archive.m_SkipLegacyShape(version);
                break;
            case 5:
                archive.m_SkipLegacyPlot(version);
                break;
            case 6:
                archive.m_SkipLegacyDrawing(version);
                break;
            default:
                archive.m_ReadDouble();
                archive.m_ReadByte();
                break;
            }
            if (archive.m_GetBytesRemaining() > before)
                __builtin_trap();
        }
    } catch (const std::runtime_error&) {
        // Refused data is the expected outcome for most inputs.
    }
    return 0;
}
