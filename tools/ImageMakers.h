#pragma once
// The picture makers of tarvex_make_images: the shared colours and drawing
// helpers, and the makers of command pictures (the icon theme) and of item
// pictures (the plan's own drawing).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <cairo.h>

namespace tarvex_images {

// The toolbar's ink (the desktop theme's foreground) and its accent blue.
constexpr uint32_t kInk = 0x2E3436;
constexpr uint32_t kAccent = 0x3584E4;
constexpr uint32_t kAccentDark = 0x1C71D8;

void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r);
// Centres one line of text in the box.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double pixels, bool bold,
              uint32_t colour);

// Draws a picture of w x h units onto a context already scaled by the
// picture's scale (1 or 2), which is passed for makers that pick their
// source by pixel size.
using Painter = std::function<void(cairo_t*, double, double, int)>;

// Writes the picture at the scale as a PNG of (w * scale) x (h * scale)
// pixels on a transparent ground; false when it cannot be written.
bool WritePicture(const std::string& path, int w, int h, int scale, const Painter& paint);

// "name.png" -> "name@2x.png".
std::string DoubleName(const std::string& name);

// Command pictures: the named icon of the desktop's icon theme, its symbolic
// form drawn in the toolbar's ink (white or light for the names that ask for
// it), centred in the picture at the largest of the theme's usual sizes that
// fits with a margin.
class IconPictures {
public:
    IconPictures();
    ~IconPictures();
    IconPictures(const IconPictures&) = delete;
    IconPictures& operator=(const IconPictures&) = delete;
    // Throws when the theme has no icon of that name.
    Painter m_Painter(const std::string& imageName, const std::string& iconName);

private:
    struct Theme;
    std::unique_ptr<Theme> m_theme;
};

// Item pictures: the item's own drawing (or its plan symbol) scaled into the
// picture with a margin; null for a name that is no item.
class ItemPictures {
public:
    ItemPictures();
    ~ItemPictures();
    ItemPictures(const ItemPictures&) = delete;
    ItemPictures& operator=(const ItemPictures&) = delete;
    Painter m_Painter(const std::string& imageName);

private:
    struct Plan;
    std::unique_ptr<Plan> m_plan;
};

} // namespace tarvex_images
