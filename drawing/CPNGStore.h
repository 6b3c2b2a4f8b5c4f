#pragma once
// The program's images (the image pack and images received later), kept in
// load order and found by name. An image's index is its position in the list
// and never changes while the store lives, so indices handed out stay valid
// when images are added.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/CQVRPNG.h"

class CPNGCreator;

class CPNGStore {
public:
    CPNGStore() = default;
    CPNGStore(const CPNGStore&) = delete;
    CPNGStore& operator=(const CPNGStore&) = delete;
    virtual ~CPNGStore();

    // Makes an image from the name read as a file path and appends it to the
    // list (the name index is not touched), even when the file is missing or
    // unreadable. Returns the image.
    virtual CQVRPNG* m_LoadImage(const std::string& name) = 0;

    // Index of the named image: from the name index; else the first image
    // whose name matches ignoring case (remembered under the given name);
    // else an image made by the loader (may be null) is appended. -1 when no
    // image comes, also remembered, so a failed name is not tried again.
    int m_GetImageIndex(CPNGCreator* loader, const std::string& name);

    // Index of the floor-covering image of a flooring type (0 to 6), loaded
    // through the loader on first use; -1 for any other type or an image
    // that does not load.
    int m_GetFloorTextureIndex(CPNGCreator* loader, int flooringType);

    // Puts the image into the store under its own name: it replaces the
    // image the name maps to, or is appended. Returns its index.
    int m_SetImage(std::unique_ptr<CQVRPNG> image);

    // The image at the index, or null outside the list.
    CQVRPNG* m_GetImage(int index) const;
    int m_GetImageCount() const { return static_cast<int>(m_images.size()); }

    // The loader the drawing surface passes to m_GetImageIndex (not owned;
    // may be null).
    CPNGCreator* m_loader = nullptr;

protected:
    // Appends an image and, when mapName is set, maps its name to it (a name
    // met again is re-pointed to the later image). Returns its index.
    int m_AppendImage(std::unique_ptr<CQVRPNG> image, bool mapName);
    // Empties the list and the name index.
    void m_Clear();

    std::vector<std::unique_ptr<CQVRPNG>> m_images;
    std::map<std::string, int> m_names;
};
