#pragma once
// The program's image store on Linux, filled from the image pack: a file of a
// 32-bit count followed, per image, by its name (an archive string), a 32-bit
// byte count and the bytes of a PNG file (all integers little-endian).
//
// An entry whose name ends in @2x.png (door@2x.png) is the picture of the
// entry without the @2x (door.png) at twice the size: it stays an entry of
// its own and is also handed to that image, which a surface of scale 2 draws
// instead (CQVRPNGGtk::m_GetDoubleSurface).
//
// A pack that is missing, truncated or otherwise damaged gives an empty store
// and one logged line; constructing the store never throws.

#include <string>

#include "drawing/CPNGStore.h"

class PNGStoreGtk : public CPNGStore {
public:
    // An empty store.
    PNGStoreGtk() = default;
    // The store of the pack file at the path.
    explicit PNGStoreGtk(const std::string& packPath);

    // Replaces the store's images by those of the pack bytes; false (and an
    // empty store) when the pack is damaged.
    bool m_ReadPack(const std::string& bytes);

    // An image made from the name read as a file path, appended to the list
    // without a name entry, also when the file cannot be read.
    CQVRPNG* m_LoadImage(const std::string& name) override;

    // The pack built with the program: the path in TARVEX_IMAGE_PACK when
    // that is set, else the one the build wrote.
    static std::string m_DefaultPackPath();

private:
    // Hands every picture at twice the size to its image.
    void m_PairDoubleSizeImages();
};
