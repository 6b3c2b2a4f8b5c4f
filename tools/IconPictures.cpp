// Command pictures from the desktop's icon theme. GTK's own icon theme
// loader finds them: it follows the freedesktop theme rules (inheritance,
// the nearest size, the "-symbolic" forms), renders the theme's SVG icons at
// any pixel size through the image loaders GTK already uses, and recolours a
// symbolic icon to a given colour, so the program needs no SVG library of its
// own. No display is needed.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include "strings/Strings_de_de.h"
#include "strings/Strings_en_gb.h"
#include "tools/ImageMakers.h"

namespace tarvex_images {

namespace {

constexpr const char* kThemeName = "Adwaita";

// The ink of the icon: light for the pictures drawn on dark or coloured
// buttons, the accent for the e-mail picture, else the toolbar's ink.
uint32_t IconColour(const std::string& imageName)
{
    if (imageName.find("white") != std::string::npos || imageName.find("_light") != std::string::npos)
        return 0xFFFFFF;
    if (imageName.find("blue") != std::string::npos)
        return kAccent;
    return kInk;
}

// The largest of the theme's usual icon sizes that leaves a margin in a
// side of that many pixels.
int IconSize(double side)
{
    for (const int size : {64, 48, 32, 24, 22, 20, 16, 14, 12})
        if (size <= side - 2 || (size <= side && side <= 16))
            return size;
    return std::max(8, static_cast<int>(side));
}

} // namespace

struct IconPictures::Theme {
    GtkIconTheme* theme = nullptr;
    Tarvex::editor::Strings_en_gb english;
    Tarvex::editor::Strings_de_de german;
};

IconPictures::IconPictures() : m_theme(std::make_unique<Theme>())
{
    m_theme->theme = gtk_icon_theme_new();
    gtk_icon_theme_set_custom_theme(m_theme->theme, kThemeName);
}

IconPictures::~IconPictures()
{
    if (m_theme->theme != nullptr)
        g_object_unref(m_theme->theme);
}

Painter IconPictures::m_Painter(const std::string& imageName, const std::string& iconName)
{
    GtkIconTheme* theme = m_theme->theme;
    const std::string symbolic = iconName + "-symbolic";
    {
        GtkIconInfo* info = gtk_icon_theme_lookup_icon(theme, symbolic.c_str(), 16, GtkIconLookupFlags(0));
        if (info == nullptr)
            throw std::runtime_error("the icon theme " + std::string(kThemeName) + " has no icon " + iconName + " (for "
                                     + imageName + ")");
        g_object_unref(info);
    }
    const uint32_t colour = IconColour(imageName);
    // Draws the icon of that size (in units) with its top left corner at
    // (x, y).
    auto drawIcon = [theme, symbolic](cairo_t* cr, double x, double y, int size, int scale, uint32_t rgb) {
        GtkIconInfo* info
            = gtk_icon_theme_lookup_icon_for_scale(theme, symbolic.c_str(), size, scale, GTK_ICON_LOOKUP_FORCE_SIZE);
        if (info == nullptr)
            throw std::runtime_error("the icon theme lost " + symbolic);
        GdkRGBA ink{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
        GError* error = nullptr;
        GdkPixbuf* pixbuf = gtk_icon_info_load_symbolic(info, &ink, nullptr, nullptr, nullptr, nullptr, &error);
        g_object_unref(info);
        if (pixbuf == nullptr) {
            const std::string message = error != nullptr ? error->message : "unknown error";
            if (error != nullptr)
                g_error_free(error);
            throw std::runtime_error("cannot render " + symbolic + ": " + message);
        }
        cairo_save(cr);
        cairo_translate(cr, x, y);
        const double pixels = gdk_pixbuf_get_width(pixbuf);
        cairo_scale(cr, size / pixels, size / pixels);
        gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        g_object_unref(pixbuf);
    };

    // The bottom toolbar's lettered buttons: a button face, the icon and
    // the command's word in the language the name is for.
    if (imageName.rfind("button_cancel", 0) == 0 || imageName.rfind("button_finish", 0) == 0) {
        const bool german = imageName.find("_german") != std::string::npos;
        const Tarvex::editor::Strings& strings
            = german ? static_cast<const Tarvex::editor::Strings&>(m_theme->german) : m_theme->english;
        const bool finish = imageName.rfind("button_finish", 0) == 0;
        const std::string word = finish ? strings.m_Finish() : strings.m_Cancel();
        return [drawIcon, word, finish](cairo_t* cr, double w, double h, int scale) {
            RoundedRectangle(cr, 1, 1, w - 2, h - 2, 5);
            SetColour(cr, finish ? kAccent : 0xF6F5F4);
            cairo_fill_preserve(cr);
            SetColour(cr, finish ? kAccentDark : 0xC0BFBC);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            drawIcon(cr, 5, std::floor((h - 16) / 2), 16, scale, finish ? 0xFFFFFF : kInk);
            DrawText(cr, word, 22, 0, w - 25, h, word.size() > 7 ? 9 : 11, true, finish ? 0xFFFFFF : kInk);
        };
    }
    return [drawIcon, colour](cairo_t* cr, double w, double h, int scale) {
        const int size = IconSize(std::min(w, h));
        drawIcon(cr, std::floor((w - size) / 2), std::floor((h - size) / 2), size, scale, colour);
    };
}

} // namespace tarvex_images
