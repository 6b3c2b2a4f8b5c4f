// Writes a plain placeholder PNG for every image name of a list, so that the
// program can be built and run without the real pictures:
//   tarvex_make_placeholders <names file> <output folder>
// Each image is 48 x 48 pixels: a light grey square with a grey frame and the
// image's name. Blank lines and lines starting with "#" are skipped.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <cairo.h>
#include <pango/pangocairo.h>

namespace {
bool WritePlaceholder(const std::string& name, const std::string& path)
{
    const int size = 48;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0xE8 / 255.0, 0xE8 / 255.0, 0xE8 / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0x80 / 255.0, 0x80 / 255.0, 0x80 / 255.0);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 1, 1, size - 2, size - 2);
    cairo_stroke(cr);

    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans");
    pango_font_description_set_absolute_size(font, 7 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, (size - 6) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    const std::string label = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
    pango_layout_set_text(layout, label.c_str(), -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_move_to(cr, 3, std::max(3, (size - height) / 2));
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);

    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tarvex_make_placeholders <names file> <output folder>\n";
        return 2;
    }
    std::ifstream names(argv[1]);
    if (!names) {
        std::cerr << "tarvex_make_placeholders: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    int count = 0;
    std::string line;
    while (std::getline(names, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Only plain file names: a name may not leave the output folder.
        if (line.find('/') != std::string::npos || line.find('\\') != std::string::npos || line == "."
            || line == "..") {
            std::cerr << "tarvex_make_placeholders: skipping " << line << "\n";
            continue;
        }
        const std::string path = (std::filesystem::path(argv[2]) / line).string();
        if (!WritePlaceholder(line, path)) {
            std::cerr << "tarvex_make_placeholders: cannot write " << path << "\n";
            return 1;
        }
        ++count;
    }
    std::cout << "tarvex_make_placeholders: " << count << " images in " << argv[2] << "\n";
    return 0;
}
