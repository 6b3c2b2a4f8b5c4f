// Makes the picture of every image name of a list, at the normal scale and at
// twice that scale ("name.png" and "name@2x.png"), for the image pack:
//   tarvex_make_images <names> <sizes> <icons> <output folder> [<makers file>]
// Each name gets its picture from one maker, tried in this order:
//  - an item the plan draws (doors, windows, fittings, symbols): the item's
//    own drawing, scaled into the picture (ItemPictures.cpp);
//  - a command: the icon of the icon table, from the desktop's icon theme,
//    drawn in the toolbar's ink (IconPictures.cpp);
//  - everything else (boxes, bullets, logos, hints, floor coverings): drawn
//    here with Cairo.
// A name no maker knows gets the plain placeholder (a frame and the name) and
// is reported. The makers file, when given, lists "name maker" per line, so
// that a test can see which maker made each picture. The tool fails when an
// icon of the table is missing from the theme or a picture cannot be written.

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "tools/ImageMakers.h"

namespace tarvex_images {

// Takes the colour as 0xRRGGBB and hands Cairo each byte as a fraction of 255, so 0xF6F5F4 becomes
// 246, 245 and 244 over 255. The masks drop whatever stands above the red byte, so opacity comes
// in through alpha alone.
void SetColour(cairo_t* cr, uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// Leaves a closed path on the context and paints nothing, so a caller can fill it with
// cairo_fill_preserve and then stroke the same outline.
void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius above half a side would make neighbouring corners overlap. A box 6 high asked for a
    // radius of 5 gets 3, which makes its ends half circles.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, the first arc would be joined by a line to any point the context
    // still holds.
    cairo_new_sub_path(cr);
    // The corners run clockwise from the top right, and cairo_arc adds the straight side between
    // one arc and the next by itself.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Centres the text in the given box in both directions. No layout width is set, so long text is
// not wrapped: text wider than the box sticks out equally on both sides.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double pixels, bool bold,
              uint32_t colour)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "DejaVu Sans Bold" : "DejaVu Sans");
    // An absolute size is in device units and leaves the screen's resolution out of it, so the
    // same call gives the same letter height on every desktop. Pango counts in 1/PANGO_SCALE of a
    // unit, hence the factor.
    pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so this one can go at once; the layout
    // itself is released at the end.
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    int tw = 0;
    int th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    SetColour(cr, colour);
    cairo_move_to(cr, x + (w - tw) / 2.0, y + (h - th) / 2.0);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

namespace {

// ---------------------------------------------------------------------------
// Pictures drawn with Cairo

// A check box 13 pixels square, as the desktop draws one: a light box with
// a grey rim, blue with a white tick when ticked.
void TickBox(cairo_t* cr, double w, double h, bool ticked)
{
    // One unit less than the picture leaves room for the rim, which is stroked half inside and
    // half outside the path. In a 13 by 13 picture the side is 12 and starts at 0.5, so the rim
    // covers exactly the outermost pixels.
    const double s = std::min(w, h) - 1;
    const double x = (w - s) / 2;
    const double y = (h - s) / 2;
    RoundedRectangle(cr, x, y, s, s, 2.5);
    SetColour(cr, ticked ? kAccent : 0xFFFFFF);
    // The path must survive the fill, because the rim below is stroked along the same outline.
    cairo_fill_preserve(cr);
    SetColour(cr, ticked ? kAccentDark : 0x9A9996);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (ticked) {
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, 0xFFFFFF);
        // The tick's points are shares of the box, so it grows with the picture. With a side of 12
        // it runs from about (3.1, 6.7) down to (5.5, 9.1) and up to (9.9, 4.1).
        cairo_move_to(cr, x + s * 0.22, y + s * 0.52);
        cairo_line_to(cr, x + s * 0.42, y + s * 0.72);
        cairo_line_to(cr, x + s * 0.78, y + s * 0.30);
        cairo_stroke(cr);
    }
}

void RadioButton(cairo_t* cr, double w, double h, bool selected)
{
    // Half a unit is kept free on each side for the rim: a 13 by 13 picture gets a radius of 6
    // around 6.5, and the stroke ends at the picture's edge.
    const double r = (std::min(w, h) - 1) / 2;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    SetColour(cr, selected ? kAccent : 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetColour(cr, selected ? kAccentDark : 0x9A9996);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (selected) {
        // The stroke above has emptied the path, so the dot starts as a shape of its own and no
        // line joins it to the rim.
        cairo_arc(cr, w / 2, h / 2, r * 0.4, 0, 2 * M_PI);
        SetColour(cr, 0xFFFFFF);
        cairo_fill(cr);
    }
}

void Bullet(cairo_t* cr, double w, double h, uint32_t colour)
{
    // The circle stays a quarter of a unit clear of the edge, so that its smoothed border is not
    // cut flat; an 8 by 8 picture gets a radius of 3.75.
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.25, 0, 2 * M_PI);
    SetColour(cr, colour);
    cairo_fill(cr);
}

// A small floor plan: two rooms side by side, a door gap and its swing.
void PlanGlyph(cairo_t* cr, double x, double y, double s, uint32_t colour, double line)
{
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    SetColour(cr, colour);
    // The glyph is s wide but only 0.8 s high, which callers allow for when they centre it.
    cairo_rectangle(cr, x, y, s, s * 0.8);
    cairo_stroke(cr);
    // The inner wall is drawn in two pieces, leaving a gap from 0.35 s to 0.62 s for the door.
    cairo_move_to(cr, x + s * 0.55, y);
    cairo_line_to(cr, x + s * 0.55, y + s * 0.35);
    cairo_move_to(cr, x + s * 0.55, y + s * 0.62);
    cairo_line_to(cr, x + s * 0.55, y + s * 0.8);
    cairo_stroke(cr);
    cairo_set_line_width(cr, line * 0.6);
    // The door leaf is 0.27 s long, the same as the gap and the arc's radius. The arc therefore
    // begins at the leaf's end and, turning clockwise on the screen, closes on the lower end of
    // the gap.
    cairo_move_to(cr, x + s * 0.55, y + s * 0.35);
    cairo_line_to(cr, x + s * 0.82, y + s * 0.35);
    cairo_arc(cr, x + s * 0.55, y + s * 0.35, s * 0.27, 0, M_PI / 2);
    cairo_stroke(cr);
}

void Logo(cairo_t* cr, double w, double h)
{
    // All measures come from the height; the width only bounds the text. At 200 by 50 the glyph is
    // 35 wide from x = 10, and the name is centred between x = 50 and 200 in letters of 21.
    const double s = h * 0.7;
    PlanGlyph(cr, h * 0.2, (h - s * 0.8) / 2, s, kAccent, std::max(2.0, h / 20));
    DrawText(cr, "Tarvex", h * 0.3 + s, 0, w - h * 0.3 - s, h, h * 0.42, true, kInk);
}

// A wide calm backdrop: a pale blue-grey wash with a faint plan grid.
void Background(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* wash = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(wash, 0, 0.93, 0.95, 0.97);
    cairo_pattern_add_color_stop_rgb(wash, 1, 0.80, 0.85, 0.90);
    cairo_set_source(cr, wash);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so ours can be dropped once the wash is
    // painted.
    cairo_pattern_destroy(wash);
    cairo_set_line_width(cr, 1);
    SetColour(cr, 0xFFFFFF, 0.5);
    // The half unit offset puts a line of width 1 on whole pixels instead of smearing it over two.
    for (double x = 0.5; x < w; x += 32) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    for (double y = 0.5; y < h; y += 32) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    // The whole grid is stroked as one path, so the half-transparent white is laid on once even
    // where lines cross. Stroking line by line would leave brighter dots at the crossings.
    cairo_stroke(cr);
}

// A rounded button face of the bottom toolbar's kind.
void ButtonFace(cairo_t* cr, double w, double h, uint32_t fill, uint32_t rim)
{
    RoundedRectangle(cr, 1, 1, w - 2, h - 2, 5);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, rim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A freehand outline of a room with a pencil at its open end.
void FreehandGlyph(cairo_t* cr, double x, double y, double s, uint32_t colour)
{
    SetColour(cr, colour);
    cairo_set_line_width(cr, std::max(1.5, s / 14));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The outline is left open on purpose: it starts at the left side, bends round clockwise and
    // stops at the bottom, where the filled dot marks the end.
    cairo_move_to(cr, x + s * 0.15, y + s * 0.55);
    cairo_curve_to(cr, x + s * 0.1, y + s * 0.1, x + s * 0.6, y + s * 0.05, x + s * 0.8, y + s * 0.25);
    cairo_curve_to(cr, x + s * 0.95, y + s * 0.45, x + s * 0.7, y + s * 0.85, x + s * 0.45, y + s * 0.85);
    cairo_stroke(cr);
    cairo_arc(cr, x + s * 0.45, y + s * 0.85, s * 0.08, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Walls drawn one after the other: three straight walls with corner marks.
void WallByWallGlyph(cairo_t* cr, double x, double y, double s, uint32_t colour)
{
    SetColour(cr, colour);
    cairo_set_line_width(cr, std::max(2.0, s / 9));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Three sides only, the last one stopping at 0.6 s, so that the room looks unfinished.
    cairo_move_to(cr, x + s * 0.15, y + s * 0.85);
    cairo_line_to(cr, x + s * 0.15, y + s * 0.15);
    cairo_line_to(cr, x + s * 0.85, y + s * 0.15);
    cairo_line_to(cr, x + s * 0.85, y + s * 0.6);
    cairo_stroke(cr);
    SetColour(cr, kAccent);
    // The marks come after the walls so that they lie over the corners and the open ends.
    for (const auto& [cx, cy] : {std::pair{0.15, 0.85}, {0.15, 0.15}, {0.85, 0.15}, {0.85, 0.6}}) {
        cairo_arc(cr, x + s * cx, y + s * cy, s * 0.1, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// A hint over the plan: a soft yellow note with a rounded rim and a glyph.
void HintNote(cairo_t* cr, double w, double h, bool freehand)
{
    RoundedRectangle(cr, 1, 1, w - 2, h - 2, 8);
    SetColour(cr, 0xFFF8D8, 0.95);
    cairo_fill_preserve(cr);
    SetColour(cr, 0xC8B560);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Each glyph is a square that keeps 8 units clear of the note's top and bottom.
    const double s = h - 16;
    // As many glyphs as fit, at most three, each taking its side plus a gap of 12. A note of 300
    // by 60 has a side of 44 and room for five, so it shows three, at x = 8, 64 and 120; one of 50
    // by 60 has room for none and stays an empty note.
    for (int i = 0; i < static_cast<int>((w - 16) / (s + 12)) && i < 3; ++i) {
        const double x = 8 + i * (s + 12);
        if (freehand)
            FreehandGlyph(cr, x, 8, s, kInk);
        else
            WallByWallGlyph(cr, x, 8, s, kInk);
        // A dash joins a glyph to its successor, with 2 units free at both ends of the gap. In the
        // 300 by 60 note the second glyph ends at 108, well before the limit of 292, so the first
        // dash is drawn; the third glyph never gets one.
        if (i < 2 && x + 2 * s + 12 < w - 8) {
            SetColour(cr, 0x9A9996);
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, x + s + 2, h / 2);
            cairo_line_to(cr, x + s + 10, h / 2);
            cairo_stroke(cr);
        }
    }
}

// The button that switches the energy view on: the energy rating's seven
// bands, green to red; off: the plan's outline.
void EnergyBands(cairo_t* cr, double w, double h)
{
    static const uint32_t bands[] = {0x008054, 0x19B459, 0x8DCE46, 0xFFD500, 0xFCAA65, 0xEF8023, 0xE9153B};
    // Five units stay free above and below, and the rest is shared by the seven bands; a height of
    // 45 makes each band 5 high.
    const double band = (h - 10) / 7.0;
    for (int i = 0; i < 7; ++i) {
        // The lengths grow evenly from 45% to 93% of the width less 12, which leaves room for the
        // point added at the right end. With a width of 52 the first band is 18 long and the last
        // 37.2, each plus half a band's height for the point.
        const double len = (w - 12) * (0.45 + 0.08 * i);
        // Half a unit is taken off at the top and bottom of each band, so neighbours are one unit
        // apart.
        cairo_move_to(cr, 6, 5 + i * band + 0.5);
        cairo_line_to(cr, 6 + len, 5 + i * band + 0.5);
        cairo_line_to(cr, 6 + len + band / 2, 5 + (i + 0.5) * band);
        cairo_line_to(cr, 6 + len, 5 + (i + 1) * band - 0.5);
        cairo_line_to(cr, 6, 5 + (i + 1) * band - 0.5);
        cairo_close_path(cr);
        SetColour(cr, bands[i]);
        cairo_fill(cr);
    }
}

// "2D" or "3D" on a plan card.
void DimensionCard(cairo_t* cr, double w, double h, const std::string& text)
{
    RoundedRectangle(cr, 1.5, 1.5, w - 3, h - 3, 4);
    SetColour(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetColour(cr, kAccent);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    DrawText(cr, text, 0, 0, w, h, h * 0.42, true, kAccent);
}

// A grip: a round white handle with a ring and arrows out of it.
void Grabber(cairo_t* cr, double w, double h)
{
    const double r = std::min(w, h) / 2 - 1;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    SetColour(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetColour(cr, kAccent);
    cairo_set_line_width(cr, std::max(1.5, r / 8));
    cairo_stroke(cr);
    SetColour(cr, kAccent);
    for (int i = 0; i < 4; ++i) {
        // The quarter turns point right, down, left and up, as y grows downwards.
        const double a = i * M_PI / 2;
        const double cx = w / 2 + std::cos(a) * r * 0.55;
        const double cy = h / 2 + std::sin(a) * r * 0.55;
        const double t = r * 0.22;
        // Each arrowhead is a triangle around a point 0.55 r from the centre: the tip lies
        // outwards, and the two back corners are turned 2.2 radians (about 126 degrees) to either
        // side. It reaches from about 0.42 r to 0.77 r, inside the ring.
        cairo_move_to(cr, cx + std::cos(a) * t, cy + std::sin(a) * t);
        cairo_line_to(cr, cx + std::cos(a + 2.2) * t, cy + std::sin(a + 2.2) * t);
        cairo_line_to(cr, cx + std::cos(a - 2.2) * t, cy + std::sin(a - 2.2) * t);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// Floor coverings, drawn to be tiled under a room.
void Floor(cairo_t* cr, double w, double h, const std::string& kind)
{
    cairo_set_line_width(cr, 1);
    if (kind == "wood") {
        SetColour(cr, 0xD9B98C);
        cairo_paint(cr);
        SetColour(cr, 0xB8926A);
        // Only the upper edge of each board is drawn; the lower edge is the next board's, or the
        // next tile's. The number of boards is even, so the two joint positions keep alternating
        // where tiles meet.
        for (int row = 0; row < 6; ++row) {
            const double y = row * h / 6;
            cairo_move_to(cr, 0, y + 0.5);
            cairo_line_to(cr, w, y + 0.5);
            const double x = (row % 2 == 0 ? 0.3 : 0.75) * w;
            cairo_move_to(cr, x + 0.5, y);
            cairo_line_to(cr, x + 0.5, y + h / 6);
        }
        cairo_stroke(cr);
    } else if (kind == "carpet") {
        SetColour(cr, 0xC9C2B4);
        cairo_paint(cr);
        SetColour(cr, 0xB8B09F);
        // Rows lie at y = 1, 4, 7 and so on, odd and even in turn, so every other row is shifted
        // by 1.5, half the distance between dots.
        for (double y = 1; y < h; y += 3)
            for (double x = (static_cast<int>(y) % 2) * 1.5; x < w; x += 3)
                cairo_rectangle(cr, x, y, 1, 1);
        cairo_fill(cr);
    } else if (kind == "bathroom" || kind == "kitchen") {
        SetColour(cr, kind == "bathroom" ? 0xDDE8EE : 0xEDE6DA);
        cairo_paint(cr);
        SetColour(cr, kind == "bathroom" ? 0xA9BDC8 : 0xC4B69E);
        // The width sets the tile for both directions, which keeps the tiles square. Lines are
        // drawn at the left and upper edges only, so repeated pictures join without a double line;
        // vertically this needs a height that is a multiple of w / 4.
        const double tile = w / 4;
        for (double x = 0; x < w; x += tile) {
            cairo_move_to(cr, x + 0.5, 0);
            cairo_line_to(cr, x + 0.5, h);
        }
        for (double y = 0; y < h; y += tile) {
            cairo_move_to(cr, 0, y + 0.5);
            cairo_line_to(cr, w, y + 0.5);
        }
        cairo_stroke(cr);
    } else if (kind == "garage") {
        SetColour(cr, 0xC8C8C4);
        cairo_paint(cr);
        SetColour(cr, 0xB0B0AA);
        // The specks look scattered but come from a fixed formula, so every run gives the same
        // picture. In a 64 by 64 picture the one for i = 5 lands at (185 mod 64, 140 mod 64) =
        // (57, 12).
        for (int i = 0; i < 40; ++i) {
            const double x = std::fmod(i * 37.0, w);
            const double y = std::fmod(i * 23.0 + i * i, h);
            cairo_rectangle(cr, x, y, 1.5, 1.5);
        }
        cairo_fill(cr);
    } else {
        // Any other kind ends here, "conservatory" among them: slabs half the picture wide, each
        // outline set in by 1.5 so that a joint shows between them, also across repeated pictures.
        SetColour(cr, 0xE4E0D4);
        cairo_paint(cr);
        SetColour(cr, 0xC0B8A4);
        const double tile = w / 2;
        for (double x = 0; x < w; x += tile)
            for (double y = 0; y < h; y += tile) {
                cairo_rectangle(cr, x + 1.5, y + 1.5, tile - 3, tile - 3);
                cairo_stroke(cr);
            }
    }
}

// The line tool: a line with an arrowhead, corner to corner.
void ArrowLine(cairo_t* cr, double w, double h)
{
    // A square 6 units clear of the shorter side's edges; at 48 by 48 the line goes from (6, 42)
    // towards (42, 6).
    const double s = std::min(w, h) - 12;
    const double x0 = (w - s) / 2;
    const double y0 = (h + s) / 2;
    const double x1 = (w + s) / 2;
    const double y1 = (h - s) / 2;
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    // The shaft stops short of the tip, inside the head, so that its round end does not blunt the
    // point. At 48 by 48 it ends at (38, 10), within the triangle (42, 6), (32, 9), (39, 16).
    cairo_line_to(cr, x1 - 4, y1 + 4);
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x1 - 10, y1 + 3);
    cairo_line_to(cr, x1 - 3, y1 + 10);
    cairo_close_path(cr);
    cairo_fill(cr);
}

using CairoPainter = std::function<void(cairo_t*, double, double)>;

// Keyed by the full file name, ".png" included. The table is built on the first call and lives
// until the program ends, so iterators from separate calls belong to the same map and may be
// compared.
const std::map<std::string, CairoPainter>& CairoPictures()
{
    static const std::map<std::string, CairoPainter> pictures = {
        {"tickboxticked.png", [](cairo_t* cr, double w, double h) { TickBox(cr, w, h, true); }},
        {"tickboxunticked.png", [](cairo_t* cr, double w, double h) { TickBox(cr, w, h, false); }},
        {"radioselected.png", [](cairo_t* cr, double w, double h) { RadioButton(cr, w, h, true); }},
        {"radiounselected.png", [](cairo_t* cr, double w, double h) { RadioButton(cr, w, h, false); }},
        {"bullet_small.png", [](cairo_t* cr, double w, double h) { Bullet(cr, w, h, kInk); }},
        {"bullet_white.png", [](cairo_t* cr, double w, double h) { Bullet(cr, w, h, 0xFFFFFF); }},
        {"tarvex_logo.png", Logo},
        {"tarvex_logo_start_dialog.png", Logo},
        {"start_dialog_background.png", Background},
        {"grabber.png", Grabber},
        {"lineimage.png", ArrowLine},
        {"get2d.png", [](cairo_t* cr, double w, double h) { DimensionCard(cr, w, h, "2D"); }},
        {"get3d.png", [](cairo_t* cr, double w, double h) { DimensionCard(cr, w, h, "3D"); }},
        {"switch_to_epc_view.png", EnergyBands},
        {"switch_to_epc_view_german.png", EnergyBands},
        {"switch_to_std_view.png",
         [](cairo_t* cr, double w, double h) {
             // The glyph's height is 0.8 of its width, so the two directions are centred
             // differently: at 48 by 48 it is 38 wide and starts at (5, 8.8).
             const double s = std::min(w, h) - 10;
             PlanGlyph(cr, (w - s) / 2, (h - s * 0.8) / 2, s, kInk, 2);
         }},
        {"switch_to_std_view_german.png",
         [](cairo_t* cr, double w, double h) {
             const double s = std::min(w, h) - 10;
             PlanGlyph(cr, (w - s) / 2, (h - s * 0.8) / 2, s, kInk, 2);
         }},
        {"quickdraw.png",
         [](cairo_t* cr, double w, double h) {
             ButtonFace(cr, w, h, 0xF6F5F4, 0xC0BFBC);
             // A square glyph 3 units clear of the top and bottom, centred across the button; on a
             // face of 120 by 40 it is 34 wide and starts at x = 43.
             FreehandGlyph(cr, (w - (h - 6)) / 2, 3, h - 6, kInk);
         }},
        {"quickdraw_german.png",
         [](cairo_t* cr, double w, double h) {
             ButtonFace(cr, w, h, 0xF6F5F4, 0xC0BFBC);
             FreehandGlyph(cr, (w - (h - 6)) / 2, 3, h - 6, kInk);
         }},
        {"wallbywall.png",
         [](cairo_t* cr, double w, double h) {
             ButtonFace(cr, w, h, 0xF6F5F4, 0xC0BFBC);
             WallByWallGlyph(cr, (w - (h - 6)) / 2, 3, h - 6, kInk);
         }},
        {"wallbywall_german.png",
         [](cairo_t* cr, double w, double h) {
             ButtonFace(cr, w, h, 0xF6F5F4, 0xC0BFBC);
             WallByWallGlyph(cr, (w - (h - 6)) / 2, 3, h - 6, kInk);
         }},
        {"quickdraw_tooltip.png", [](cairo_t* cr, double w, double h) { HintNote(cr, w, h, true); }},
        {"quickdraw_tooltip_german.png", [](cairo_t* cr, double w, double h) { HintNote(cr, w, h, true); }},
        {"quickdraw_message_touchmode.png", [](cairo_t* cr, double w, double h) { HintNote(cr, w, h, true); }},
        {"quickdraw_message_touchmode_german.png", [](cairo_t* cr, double w, double h) { HintNote(cr, w, h, true); }},
        {"quickdraw_message_touchmode_iphone.png", [](cairo_t* cr, double w, double h) { HintNote(cr, w, h, true); }},
        {"quickdraw_message_touchmode_iphone_german.png",
         [](cairo_t* cr, double w, double h) { HintNote(cr, w, h, true); }},
        {"roomcreator_message.png", [](cairo_t* cr, double w, double h) { HintNote(cr, w, h, false); }},
        {"roomcreator_message_german.png", [](cairo_t* cr, double w, double h) { HintNote(cr, w, h, false); }},
        {"floor_wood.png", [](cairo_t* cr, double w, double h) { Floor(cr, w, h, "wood"); }},
        {"floor_carpet.png", [](cairo_t* cr, double w, double h) { Floor(cr, w, h, "carpet"); }},
        {"floor_bathroom.png", [](cairo_t* cr, double w, double h) { Floor(cr, w, h, "bathroom"); }},
        {"floor_kitchen.png", [](cairo_t* cr, double w, double h) { Floor(cr, w, h, "kitchen"); }},
        {"floor_garage.png", [](cairo_t* cr, double w, double h) { Floor(cr, w, h, "garage"); }},
        {"floor_conservatory.png", [](cairo_t* cr, double w, double h) { Floor(cr, w, h, "conservatory"); }},
    };
    return pictures;
}

// ---------------------------------------------------------------------------
// The placeholder: a grey frame with the image's name.

void Placeholder(cairo_t* cr, double w, double h, const std::string& name)
{
    SetColour(cr, 0xE8E8E8);
    cairo_paint(cr);
    SetColour(cr, 0x808080);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_stroke(cr);
    // The name is shown without its last four characters, which PlainFileName has checked to be
    // ".png".
    DrawText(cr, name.substr(0, name.size() - 4), 0, 0, w, h, 7, false, 0x333333);
}

// ---------------------------------------------------------------------------
// Tables

std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        // Carriage returns and spaces are cut from the end, so a list saved with Windows line ends
        // gives the same names. Blanks at the start stay, so an indented '#' does not mark a
        // comment.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

// Separators are refused because main joins the name to the output folder. The ending must be
// ".png" in small letters with something before it, since Placeholder and DoubleName cut off four
// characters unchecked.
bool PlainFileName(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." && name != ".."
        && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

} // namespace

// Painters work in units of the normal size whatever the scale; the scale is also passed on for
// those that render to a surface of their own first, as the item pictures do.
bool WritePicture(const std::string& path, int w, int h, int scale, const Painter& paint)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    paint(cr, w, h, scale);
    // Cairo keeps the first error in the context and ignores later drawing, so this one test
    // covers the creation of the surface as well as all of the painting. It must come before the
    // context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    const bool written = drawn && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

std::string DoubleName(const std::string& name) { return name.substr(0, name.size() - 4) + "@2x.png"; }

} // namespace tarvex_images

int main(int argc, char** argv)
{
    using namespace tarvex_images;
    // A wrong call returns 2, a failure during the run 1.
    if (argc != 5 && argc != 6) {
        std::cerr << "usage: tarvex_make_images <names> <sizes> <icons> <output folder> [<makers file>]\n";
        return 2;
    }
    try {
        const std::vector<std::string> names = ReadLines(argv[1]);
        std::map<std::string, std::pair<int, int>> sizes;
        for (const std::string& line : ReadLines(argv[2])) {
            std::istringstream fields(line);
            std::string name;
            int w = 0;
            int h = 0;
            // Three fields are needed: name, width and height. Sizes are bounded at 4096, so the
            // double picture has at most 8192 pixels a side. A later line for the same name
            // replaces the earlier one.
            if (!(fields >> name >> w >> h) || w <= 0 || h <= 0 || w > 4096 || h > 4096)
                throw std::runtime_error("bad size line: " + line);
            sizes[name] = {w, h};
        }
        std::map<std::string, std::string> icons;
        for (const std::string& line : ReadLines(argv[3])) {
            std::istringstream fields(line);
            std::string name;
            std::string icon;
            if (!(fields >> name >> icon))
                throw std::runtime_error("bad icon line: " + line);
            icons[name] = icon;
        }

        const std::filesystem::path folder(argv[4]);
        std::filesystem::create_directories(folder);
        IconPictures iconTheme;
        // Must outlive every painter it hands out, because an item's painter keeps a plain pointer
        // to the plan held in here.
        ItemPictures items;
        std::ostringstream makers;
        int placeholders = 0;
        for (const std::string& name : names) {
            // A refused name is reported and passed over; it does not make the run fail.
            if (!PlainFileName(name)) {
                std::cerr << "tarvex_make_images: skipping " << name << "\n";
                continue;
            }
            // A name without a line in the size list is drawn at 48 by 48.
            const auto size = sizes.count(name) != 0 ? sizes[name] : std::pair{48, 48};
            std::string maker;
            Painter paint;
            // The icon table is asked first, so a name listed there gets its icon even when an
            // item or a drawing of that name exists too.
            if (const auto icon = icons.find(name); icon != icons.end()) {
                maker = "icon:" + icon->second;
                paint = iconTheme.m_Painter(name, icon->second);
            } else if (Painter item = items.m_Painter(name)) {
                // A null painter, given when the catalogue has no such entry or its item draws
                // nothing, lets the name fall through to the drawings below.
                maker = "item";
                paint = std::move(item);
            } else if (const auto drawn = CairoPictures().find(name); drawn != CairoPictures().end()) {
                maker = "drawn";
                // Adapts the drawing to a painter by dropping the scale, which WritePicture has
                // already set on the context.
                paint = [drawer = drawn->second](cairo_t* cr, double w, double h, int) { drawer(cr, w, h); };
            } else {
                maker = "placeholder";
                paint = [name](cairo_t* cr, double w, double h, int) { Placeholder(cr, w, h, name); };
                ++placeholders;
                std::cerr << "tarvex_make_images: no picture for " << name << ", a placeholder is packed\n";
            }
            // The picture is painted anew for each scale, not enlarged, so lines and letters stay
            // sharp in the double one; 48 by 48 gives files of 48 and 96 pixels a side.
            for (const int scale : {1, 2}) {
                const std::string file = (folder / (scale == 1 ? name : DoubleName(name))).string();
                if (!WritePicture(file, size.first, size.second, scale, paint))
                    throw std::runtime_error("cannot write " + file);
            }
            makers << name << " " << maker << "\n";
        }
        // Reached only when every picture has been written, as a failure above jumps to the
        // handler; a makers file therefore describes a complete run.
        if (argc == 6) {
            std::ofstream out(argv[5], std::ios::trunc);
            out << makers.str();
            // A file that could not be opened leaves the stream failed, so this test after the
            // writing catches that case too.
            if (!out)
                throw std::runtime_error(std::string("cannot write ") + argv[5]);
        }
        std::cout << "tarvex_make_images: " << names.size() << " pictures at two scales in " << argv[4] << " ("
                  << placeholders << " placeholders)\n";
    } catch (const std::exception& error) {
        // Pictures written before the failure stay in the output folder.
        std::cerr << "tarvex_make_images: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
