#include "tools/ImageMakers.h"

namespace tarvex_images {

struct ItemPictures::Plan { };

ItemPictures::ItemPictures() = default;
ItemPictures::~ItemPictures() = default;

Painter ItemPictures::m_Painter(const std::string&)
{
    return nullptr;
}

} // namespace tarvex_images
