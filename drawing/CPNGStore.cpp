/*
 * Keeps images in a list and a name index beside it that maps names to list positions. A lookup
 * tries the index, then the list ignoring case, then the loader, and records the outcome under the
 * requested name. Replacing an image reuses its slot, and single images are never removed, so
 * positions hold until the store is cleared.
 */
#include "drawing/CPNGStore.h"

#include <cctype>
#include <iterator>

#include "drawing/CPNGCreator.h"

namespace {
bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
} // namespace

CPNGStore::~CPNGStore()
{
    m_names.clear();
    m_images.clear();
}

int CPNGStore::m_GetImageIndex(CPNGCreator* loader, const std::string& name)
{
    auto found = m_names.find(name);
    if (found != m_names.end())
        return found->second;

    for (size_t i = 0; i < m_images.size(); ++i) {
        // Slots may be null, since m_AppendImage also stores an empty pointer.
        if (m_images[i] && EqualsIgnoringCase(m_images[i]->m_name, name)) {
            m_names[name] = static_cast<int>(i);
            return static_cast<int>(i);
        }
    }

    int index = -1;
    if (loader != nullptr) {
        std::unique_ptr<CQVRPNG> image = loader->m_CreatePNG(name);
        // Name mapping is off because the requested name, which may differ from the image's own,
        // is mapped below.
        if (image)
            index = m_AppendImage(std::move(image), false);
    }
    m_names[name] = index;
    return index;
}

int CPNGStore::m_SetImage(std::unique_ptr<CQVRPNG> image)
{
    if (!image)
        return -1;
    const std::string name = image->m_name;
    auto found = m_names.find(name);
    // A name remembered as -1 fails this check, so the image is appended and the name re-pointed
    // to it. The match is case-sensitive.
    if (found != m_names.end() && found->second >= 0 && found->second < static_cast<int>(m_images.size())) {
        // Destroys the old image, so pointers from m_GetImage to it become invalid while the index
        // stays good.
        m_images[found->second] = std::move(image);
        return found->second;
    }
    return m_AppendImage(std::move(image), true);
}

CQVRPNG* CPNGStore::m_GetImage(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_images.size()))
        return nullptr;
    return m_images[index].get();
}

int CPNGStore::m_AppendImage(std::unique_ptr<CQVRPNG> image, bool mapName)
{
    const int index = static_cast<int>(m_images.size());
    // The name must be read before the image is moved into the list.
    if (mapName && image)
        m_names[image->m_name] = index;
    m_images.push_back(std::move(image));
    return index;
}

void CPNGStore::m_Clear()
{
    m_names.clear();
    m_images.clear();
}

int CPNGStore::m_GetFloorTextureIndex(CPNGCreator* loader, int flooringType)
{
    // Types 0 and 2 share one file name and so one index.
    static const char* const names[]
        = {"floor_wood.png",   "floor_carpet.png",  "floor_wood.png",        "floor_bathroom.png",
           "floor_garage.png", "floor_kitchen.png", "floor_conservatory.png"};
    if (flooringType < 0 || flooringType >= static_cast<int>(std::size(names)))
        return -1;
    return m_GetImageIndex(loader, names[flooringType]);
}
