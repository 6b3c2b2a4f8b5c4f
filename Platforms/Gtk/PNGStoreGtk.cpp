/*
 * Fills the image store from a pack file and links the pictures of double size to their single
 * ones. The constructor reads the whole file into memory and passes it to m_ReadPack, which
 * appends the entries in pack order and then calls m_PairDoubleSizeImages. An image's position in
 * m_images is its index, and m_names leads from a name to that index.
 */
#include "Platforms/Gtk/PNGStoreGtk.h"

#include <cstdlib>
#include <stdexcept>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "core/CoreLog.h"
#include "Platforms/Gtk/CQVRPNGGtk.h"

#ifndef TARVEX_BUILT_IMAGE_PACK
#define TARVEX_BUILT_IMAGE_PACK ""
#endif

PNGStoreGtk::PNGStoreGtk(const std::string& packPath)
{
    std::ifstream file(packPath, std::ios::binary);
    if (!file) {
        Tarvex::CoreLog("PNGStoreGtk::PNGStoreGtk - cannot open the image pack " + packPath);
        return;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        Tarvex::CoreLog("PNGStoreGtk::PNGStoreGtk - the image pack is empty: " + packPath);
        return;
    }
    m_ReadPack(bytes);
}

bool PNGStoreGtk::m_ReadPack(const std::string& bytes)
{
    m_Clear();
    try {
        CXMemFile memory(bytes);
        CXArchive archive(&memory);
        const int32_t count = archive.m_ReadInt();
        if (count < 0)
            throw std::runtime_error("negative image count");
        for (int32_t i = 0; i < count; ++i) {
            std::string name = archive.m_ReadString();
            const int32_t size = archive.m_ReadInt();
            // Tested before the cast below, which would turn -1 into 18446744073709551615 bytes.
            if (size < 0)
                throw std::runtime_error("negative image size");
            const std::string data = archive.m_ReadBytes(static_cast<uint64_t>(size));
            // An entry that is not a valid PNG keeps its place and its name;
            // drawing it fails.
            m_AppendImage(std::make_unique<CQVRPNGGtk>(std::move(name), data.data(), data.size()), true);
        }
        // Runs only after the last entry is in, so a double picture may stand before or after its
        // single one.
        m_PairDoubleSizeImages();
    } catch (const std::exception& error) {
        // Half a pack would leave indices that point at the wrong pictures:
        // keep none of it.
        m_Clear();
        Tarvex::CoreLog(std::string("PNGStoreGtk::m_ReadPack - the image pack is damaged: ") + error.what());
        return false;
    }
    return true;
}

void PNGStoreGtk::m_PairDoubleSizeImages()
{
    static const std::string suffix = "@2x.png";
    for (const auto& image : m_images) {
        if (!image)
            continue;
        const std::string& name = image->m_name;
        // The name must be longer than the suffix: a bare "@2x.png" has no image to belong to.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const auto single = m_names.find(name.substr(0, name.size() - suffix.size()) + ".png");
        if (single == m_names.end())
            continue;
        auto* target = dynamic_cast<CQVRPNGGtk*>(m_images[single->second].get());
        auto* source = dynamic_cast<CQVRPNGGtk*>(image.get());
        if (target != nullptr && source != nullptr)
            target->m_SetDoubleSurface(source->m_GetSurface());
    }
}

CQVRPNG* PNGStoreGtk::m_LoadImage(const std::string& name)
{
    const int index = m_AppendImage(CQVRPNGGtk::m_FromFile(name), false);
    return m_GetImage(index);
}

std::string PNGStoreGtk::m_DefaultPackPath()
{
    // A variable that is set but empty counts as not set.
    if (const char* path = std::getenv("TARVEX_IMAGE_PACK"); path != nullptr && *path != '\0')
        return path;
    return TARVEX_BUILT_IMAGE_PACK;
}
