// Feeds arbitrary bytes to the image store as its image pack, read from a
// file as the program reads it at start and from memory: a pack the store
// refuses leaves it empty; a pack it takes holds one image per entry, each a
// picture within the store's size limit or no picture at all, and every name
// finds the last image of that name. Any failure aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>

#include "Platforms/Gtk/CQVRPNGGtk.h"
#include "Platforms/Gtk/PNGStoreGtk.h"
#include "core/CoreLog.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = std::string())
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

// The picture is either missing (no pixels, no size) or has pixels and a
// size within the store's limit.
void CheckImage(const CQVRPNGGtk& image)
{
    if (image.m_GetSurface() == nullptr) {
        if (image.m_width != 0 || image.m_height != 0)
            Fail("an image without pixels has a size", image.m_name);
        return;
    }
    if (image.m_width < 1 || image.m_height < 1 || image.m_width > CQVRPNGGtk::s_maxSide
        || image.m_height > CQVRPNGGtk::s_maxSide)
        Fail("an image's size is outside the store's limit", image.m_name);
}

void CheckStore(PNGStoreGtk& store, bool read)
{
    if (!read) {
        if (store.m_GetImageCount() != 0)
            Fail("a refused pack left images in the store");
        return;
    }
    for (int i = 0; i < store.m_GetImageCount(); ++i) {
        const auto* image = dynamic_cast<const CQVRPNGGtk*>(store.m_GetImage(i));
        if (image == nullptr)
            Fail("a pack entry is not a decoded image");
        CheckImage(*image);
    }
    std::map<std::string, int> last;
    for (int i = 0; i < store.m_GetImageCount(); ++i)
        last[store.m_GetImage(i)->m_name] = i;
    for (const auto& [name, index] : last)
        if (store.m_GetImageIndex(nullptr, name) != index)
            Fail("a name does not find the last image of that name", name);
}

// A file of this process's own, removed at exit.
const std::string& PackPath()
{
    static const std::string path = "/tmp/tarvex-fuzz-image-pack-" + std::to_string(getpid()) + ".pack";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The store logs each damaged pack; the log is not what is tested.
    Tarvex::SetCoreLogSink([](std::string_view) {});
    std::atexit([] { std::remove(PackPath().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    PNGStoreGtk fromMemory;
    const bool read = fromMemory.m_ReadPack(bytes);
    CheckStore(fromMemory, read);

    // The program's way: the pack file at start. An empty file is no pack.
    const std::string& path = PackPath();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    PNGStoreGtk fromFile(path);
    if (fromFile.m_GetImageCount() != fromMemory.m_GetImageCount())
        Fail("the pack file gave another store than its bytes");
    CheckStore(fromFile, !bytes.empty() && read);
    for (int i = 0; i < fromFile.m_GetImageCount(); ++i) {
        const auto* a = static_cast<const CQVRPNGGtk*>(fromMemory.m_GetImage(i));
        const auto* b = static_cast<const CQVRPNGGtk*>(fromFile.m_GetImage(i));
        if (a->m_name != b->m_name || a->m_width != b->m_width || a->m_height != b->m_height)
            Fail("the pack file gave another image than its bytes", a->m_name);
    }
    return 0;
}
