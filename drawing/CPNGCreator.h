#pragma once
// Makes an image that the image store does not hold yet, by its name.

#include <memory>
#include <string>

class CQVRPNG;

class CPNGCreator {
public:
    virtual ~CPNGCreator() = default;
    // The image of that name, or null when there is none.
    virtual std::unique_ptr<CQVRPNG> m_CreatePNG(const std::string& name) = 0;
};
