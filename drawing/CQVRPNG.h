#pragma once
// CQVRPNG: one image of the program's image pack (door and window pictures,
// floor textures, icons). The platform derives its decoded image from it;
// the image store keeps them and finds them by name.

#include <string>
#include <utility>

#include "core/CMPoint.h"

class CQVRPNG {
public:
    CQVRPNG() = default;
    explicit CQVRPNG(std::string name) : m_name(std::move(name)) { }
    CQVRPNG(const CQVRPNG&) = delete;
    CQVRPNG& operator=(const CQVRPNG&) = delete;
    virtual ~CQVRPNG() = default;

    // The picture's width and height in pixels; (0, 0) when it has none.
    virtual CMPoint m_GetPixelSize() const { return CMPoint(); }

    // The image's file name in the pack, e.g. "floor_wood.png".
    std::string m_name;
};
